// The VR preview's self-test report: the verdict's rules over the scene's
// counters, which lines each setting adds, and the lines scripts parse.
#include "src/start/vr_self_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vesk {
namespace {

// A run that passes: 100 round trips of mean error 0.5 with 2 over 6 units
// (the most that 50 x over <= trips allows), 10 of 500 aims taken as off.
VrTestCounts goodRun() {
  VrTestCounts c;
  c.frames = 600;
  c.roundTrips = 100;
  c.errorSum = 50;
  c.worst = 7.25;
  c.over6 = 2;
  c.aimOnScreen = 500;
  c.aimTakenOff = 10;
  return c;
}

// Two guns that each shot and hit alone and together, the left one aimed
// well.
void goodDual(VrTestCounts& c) {
  c.rightAlone = {5, 5, 3};
  c.leftAlone = {4, 4, 2};
  c.both = {6, 6, 2};
  c.bothLeftHits = 1;
  c.leftRoundTrips = 40;
  c.leftErrorSum = 20;
}

void goodMagazines(VrTestCounts& c) {
  c.dualMagazines = true;
  c.leftRoundsSpent = 12;
  c.leftOwnReloads = 2;
  c.emptyTicks = 30;
  c.reloadsLeftAlone = c.reloadsRightAlone = 1;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(VrSelfTest, TheVerdictFollowsTheCountersAndTheSettings) {
  struct Case {
    const char* name;
    std::function<void(VrTestCounts&)> change;
    bool questSim = false, dual = false, ok = true;
  };
  const Case cases[] = {
      {"a good run", [](VrTestCounts&) {}},
      {"3 of 100 round trips over 6 units", [](VrTestCounts& c) { c.over6 = 3; }, false, false,
       false},
      {"a mean error of 2", [](VrTestCounts& c) { c.errorSum = 200; }, false, false, false},
      {"no round trip", [](VrTestCounts& c) { c.roundTrips = 0; }, false, false, false},
      {"no round trip in the Quest simulation", [](VrTestCounts& c) { c.roundTrips = 0; }, true},
      {"11 of 500 aims taken as off", [](VrTestCounts& c) { c.aimTakenOff = 11; }, false, false,
       false},
      {"the CPU ray with half its rays agreeing",
       [](VrTestCounts& c) {
         c.cpuRay = true;
         c.rays = 10;
         c.raysAgree = 5;
       }},
      {"the CPU ray with fewer agreeing",
       [](VrTestCounts& c) {
         c.cpuRay = true;
         c.rays = 10;
         c.raysAgree = 4;
       },
       false, false, false},
      {"the CPU ray allows 8 of 100 over 6 units, not 9",
       [](VrTestCounts& c) {
         c.cpuRay = true;
         c.rays = c.raysAgree = 1;
         c.over6 = 9;
       },
       false, false, false},
      {"the CPU ray needs round trips even in the simulation",
       [](VrTestCounts& c) {
         c.cpuRay = true;
         c.rays = c.raysAgree = 1;
         c.roundTrips = 0;
       },
       true, false, false},
      {"hands shown outside control", [](VrTestCounts& c) { c.handsOutsideControl = 1; }, false,
       false, false},
      {"hands hidden in control", [](VrTestCounts& c) { c.handsHiddenInControl = 1; }, false, false,
       false},
      {"left-handed, every tracked frame on the left",
       [](VrTestCounts& c) {
         c.leftHanded = true;
         c.gunTracked = c.gunOnLeft = 10;
       }},
      {"left-handed, one frame on the right",
       [](VrTestCounts& c) {
         c.leftHanded = true;
         c.gunTracked = 10;
         c.gunOnLeft = 9;
       },
       false, false, false},
      {"left-handed, never tracked", [](VrTestCounts& c) { c.leftHanded = true; }, false, false,
       false},
      {"the cinema screen never shown", [](VrTestCounts& c) { c.cinema = true; }, false, false,
       false},
      {"the cinema screen shown",
       [](VrTestCounts& c) {
         c.cinema = true;
         c.cinemaFrames = 1;
       }},
      {"two guns", goodDual, false, true},
      {"two guns, the left never hit alone",
       [](VrTestCounts& c) {
         goodDual(c);
         c.leftAlone.hits = 0;
       },
       false, true, false},
      {"two guns, the left aimed badly",
       [](VrTestCounts& c) {
         goodDual(c);
         c.leftErrorSum = 80;
       },
       false, true, false},
      {"two guns with magazines need no shot together",
       [](VrTestCounts& c) {
         goodDual(c);
         goodMagazines(c);
         c.both.shots = 0;
       },
       false, true},
      {"magazines where no reload of the right gun alone came",
       [](VrTestCounts& c) {
         goodDual(c);
         goodMagazines(c);
         c.reloadsRightAlone = 0;
       },
       false, true, false},
      {"the screen view passes without round trips of the picture",
       [](VrTestCounts& c) {
         c.screenView = true;
         c.roundTrips = 0;
         c.screenPlay = 300;
         c.screenTrips = 100;
         c.screenErrorSum = 40;
         c.screenOver2 = 2;
       }},
      {"the screen view with its mean error at 0.5",
       [](VrTestCounts& c) {
         c.screenView = true;
         c.screenPlay = 300;
         c.screenTrips = 100;
         c.screenErrorSum = 50;
       },
       false, false, false},
      {"the screen view without play on the screen",
       [](VrTestCounts& c) {
         c.screenView = true;
         c.screenTrips = 100;
       },
       false, false, false},
  };
  for (const Case& c : cases) {
    VrTestCounts counts = goodRun();
    c.change(counts);
    const VrTestReport report = vrTestReport(counts, c.questSim, c.dual);
    EXPECT_EQ(report.ok, c.ok) << c.name;
    const std::vector<std::string> lines = linesOf(report.lines);
    ASSERT_FALSE(lines.empty()) << c.name;
    EXPECT_EQ(lines.back(), std::string("vr preview test: ") + (c.ok ? "ok" : "FAILED")) << c.name;
  }
}

TEST(VrSelfTest, EachSettingAddsItsLines) {
  const auto starts = [](const VrTestReport& r) {
    std::vector<std::string> words;
    for (const std::string& line : linesOf(r.lines))
      words.push_back(line.substr(3, line.find(" test") - 3));
    return words;
  };
  VrTestCounts c = goodRun();
  const std::vector<std::string> always = {"preview", "offscreen", "shot flash", "fade",
                                           "hands",   "fix",       "menu hands", "fade-in",
                                           "hud",     "preview"};
  EXPECT_EQ(starts(vrTestReport(c, false, false)), always);
  c.cpuRay = c.leftHanded = c.vignette = c.cinema = c.screenView = true;
  goodMagazines(c);
  EXPECT_EQ(starts(vrTestReport(c, false, true)),
            (std::vector<std::string>{"preview", "offscreen", "cpu ray", "shot flash", "fade",
                                      "hands", "fix", "menu hands", "fade-in", "left-handed",
                                      "vignette", "hud", "dual", "dual magazines", "dual", "cinema",
                                      "screen view", "preview"}));
}

TEST(VrSelfTest, TheLinesThatScriptsRead) {
  VrTestCounts c = goodRun();
  c.cinemaFrames = 40;
  c.blocked = 3;
  c.depthHits = 97;
  c.panelDistance = 1.5;
  c.nearest = 0.8;
  goodDual(c);
  const std::vector<std::string> lines = linesOf(vrTestReport(c, false, true).lines);
  EXPECT_EQ(lines.front(),
            "vr preview test: 600 frames (+ 40 on the cinema screen, not checked), 100 round trips "
            "checked, mean error "
            "0.500, worst 7.250 arcade units, 2 over 6 units; 3 with the gun's view blocked (not "
            "counted); gun ray "
            "depth hits 97");
  EXPECT_EQ(lines[8],
            "vr hud test: a creature in the panel's view 0 frames; nearer than panel_distance 0, "
            "nearer than the panel "
            "as drawn 0 (hud_distance = fixed), nearer than hud_min_distance + 0.25 m 0; the panel "
            "pulled in 0 frames, "
            "nearest 1.50 m")
      << "never pulled in: the nearest is the setting's distance";
  EXPECT_EQ(lines[9],
            "vr dual test: right alone 5 pulls / 5 shots / 3 hits, left alone 4 / 4 / 2, both 6 / "
            "6 / right 2 + left 1 "
            "hits; left gun round trips 40, mean error 0.500, depth hits 0");
  EXPECT_EQ(lines[10], "vr dual test: ok (right gun 5 hits, left gun 3 hits)");
}

}  // namespace
}  // namespace vesk
