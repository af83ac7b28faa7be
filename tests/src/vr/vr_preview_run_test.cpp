// The VR runs on the synthetic game: the real VR wiring, the desktop
// preview back end and the game view of the test's regions, run in a child
// process (the preview, SDL's video and the scene's once-a-process look-ups
// stay there), its report lines and the headset's HUD panel read back: the
// self-test of --vr-preview-test, and a --render run's pause box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "render/gl.h"
#include "render/renderer.h"
#include "src/loop/game_parts.h"
#include "src/headless/headless_run.h"
#include "src/headless/headless_runner.h"
#include "src/start/session.h"
#include "src/vr/vr_wiring.h"
#include "tests/src/headless_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/fresh_process.h"
#include "tests/support/gl_context.h"
#include "vr/vr_scene.h"

namespace vesk {
namespace {

struct VrPreviewRun : test::HeadlessFixture {
  static void SetUpTestSuite() { test::pinMesa(); }

  // The run's exit code, its lines that begin with "vr", those that begin
  // with "QUEST", and the headset's HUD panel after the last frame (RGB,
  // rows top first; none without a scene).
  struct Result {
    int code = -1;
    std::vector<std::string> lines, quest;
    int panelWidth = 0, panelHeight = 0;
    std::vector<std::uint8_t> panel;
  };
  Result run(const std::vector<std::string>& args) {
    const std::string report = root.file("report.txt"), panel = root.file("panel.rgb");
    clearStreams();
    std::remove(panel.c_str());  // none from an earlier run
    const int status = test::runInChild([&] {
      GameParts parts;
      VrWiring wiring;
      installVr(wiring, parts);
      entry.vrSelfTest = parts.entry.vrSelfTest;
      SessionHooks hooks;
      hooks.vr = parts.session.vr;
      HeadlessHooks headless;
      headless.runHeadless = [&wiring, &panel](const HeadlessRun& r) {
        const int code = runHeadless(r);
        std::ofstream shown(panel, std::ios::binary);
        if (const vr::Scene* scene = wiring.current) {
          gl::BindFramebuffer(GL_FRAMEBUFFER, scene->panelFbo);
          const std::vector<std::uint8_t> rgb =
              Renderer::readBack(scene->panelWidth, scene->panelHeight);
          shown << scene->panelWidth << ' ' << scene->panelHeight << '\n';
          shown.write(reinterpret_cast<const char*>(rgb.data()),
                      static_cast<std::streamsize>(rgb.size()));
        }
        return code;
      };
      headless.prepareView = offscreenView;
      LoopHooks loop;
      const std::vector<std::string> full = settleRun(args);
      int code = 0;
      {
        Session w(hooks);
        code = headlessRun(*s, w, loop, headless, full);
      }
      std::ofstream(report) << code << "\n" << text(out);
      return 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    Result r;
    std::ifstream in(report);
    in >> r.code;
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("vr")) r.lines.push_back(line);
      else if (line.starts_with("QUEST")) r.quest.push_back(line);
    std::ifstream shown(panel, std::ios::binary);
    if (shown >> r.panelWidth >> r.panelHeight && shown.get() == '\n')
      r.panel.assign(std::istreambuf_iterator<char>(shown), {});
    return r;
  }
};

// The synthetic game stays in its attract: every frame goes to the headset,
// but no aim is checked on a game in play, so the verdict outside the Quest
// simulation (which needs no round trips) is a failure. The menu hands line
// names the Hands in Menus choice of the player's settings (on unless set
// off).
TEST_F(VrPreviewRun, TheSyntheticGameDrawsVrFramesAndSaysItsVerdict) {
  const struct {
    std::vector<std::string> args;
    int frames, code;
    const char* verdict;
    const char* settings;
    const char* menuHands;
  } cases[] = {
      {{"--frames", "40", "--vr-preview-test"}, 40, 1, "vr preview test: FAILED", "", "on"},
      {{"--frames", "12", "--vr-preview-test", "--quest-sim"}, 12, 0, "vr preview test: ok", "vrmenuhands=0\n",
       "off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verdict);
    prefs.write("launcher.ini", c.settings);
    const Result r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    const std::vector<std::string> want = {
        "vr: preview backend on (" + root.path().string() + "/data/vr)",
        "vr preview test: " + std::to_string(c.frames) +
            " frames (+ 0 on the cinema screen, not checked), 0 round trips checked, mean error 0.000, worst "
            "0.000 arcade units, 0 over 6 units; 0 with the gun's view blocked (not counted); gun ray depth hits 0",
        "vr offscreen test: pulls 0 shot / 0 reload / 0 ignored (offscreen_reload = below); aim on the screen 0 "
        "frames, 0 of them taken as off",
        "vr shot flash test: 0 flash / spark draws moved out to the hit (mean 0.00 m; shot_flash_at_hit on)",
        "vr fade test: 0 frames with a full-screen fade over the whole eye",
        "vr hands test: shown 0 frames; shown outside control 0, hidden in control 0 (both must be 0); paused 0, "
        "first-person cut-scenes 0",
        "vr fix test: 0 fireball draws moved out to 1.2 m; 0 frames with the player's space's pitch held at 60 "
        "degrees; 0 frames the left hand left out near the head",
        std::string("vr menu hands test: 0 big-screen frames, 0 with the hands drawn (Hands in Menus ") +
            c.menuHands + ")",
        "vr fade-in test: 0 creatures faded in (first seen outside the flat view; fade_in 0.25 s), 0 frames with "
        "one fading",
        "vr hud test: a creature in the panel's view 0 frames; nearer than panel_distance 0, nearer than the panel "
        "as drawn 0 (hud_distance = fixed), nearer than hud_min_distance + 0.25 m 0; the panel pulled in 0 "
        "frames, nearest 3.00 m",
        c.verdict,
    };
    // The self-test's own lines come first; the run's follow from the back
    // end's start.
    std::vector<std::string> got;
    bool started = false;
    for (const std::string& line : r.lines) {
      started = started || line.starts_with("vr: preview backend on");
      if (started) got.push_back(line);
    }
    EXPECT_EQ(got, want);
  }
}

// A --render run of the Quest simulation counts its pixels per eye by the
// eye buffers that vr.ini's resolution_scale asks for: 1680 x 1760 scaled,
// each side rounded down to an even number.
TEST_F(VrPreviewRun, TheQuestBudgetCountsThePixelsOfTheScaledEyeBuffers) {
  const struct {
    const char* ini;
    const char* pixels;
  } cases[] = {
      {"", "pixels 2956800 (2.96 M; x2 eyes x 90 Hz = 532 Mpx/s before overdraw)"},
      {"[vr]\nresolution_scale = 0.5\n", "pixels 739200 (0.74 M; x2 eyes x 90 Hz = 133 Mpx/s before overdraw)"},
      {"[vr]\nresolution_scale = 0.77\n", "pixels 1752076 (1.75 M; x2 eyes x 90 Hz = 315 Mpx/s before overdraw)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    root.write("data/vr/vr.ini", c.ini);
    const Result r = run({"--frames", "2", "--render", "--size", "64x48", "--quest-sim"});
    EXPECT_EQ(r.code, 0);
    ASSERT_FALSE(r.quest.empty());
    EXPECT_TRUE(r.quest[0].starts_with("QUEST BUDGET: ")) << r.quest[0];
    EXPECT_NE(r.quest[0].find(c.pixels), std::string::npos) << r.quest[0];
  }
}

// VESK_PAUSE_TEST in a --render run on the headset: the pause box is drawn
// on the HUD panel, in its middle, as in the flat picture; a row below 0
// fills the box's lines but draws none.
TEST_F(VrPreviewRun, ThePauseTestDrawsItsBoxOnTheHeadsetsHudPanel) {
  // The switch is read once a process: the runs go in a fresh one.
  test::inFreshProcess([&] {
    const std::vector<std::string> args = {"--frames", "3",    "--render", "--size",
                                           "64x48",    "--vr", "preview"};
    const Result plain = run(args);
    ASSERT_EQ(plain.code, 0);
    const int w = plain.panelWidth, h = plain.panelHeight;
    ASSERT_GT(w, 0) << "the headset's scene ran";
    ASSERT_EQ(plain.panel.size(), std::size_t(w) * h * 3);
    // The pixels that differ from the plain run's panel: how many, and the
    // rectangle round them.
    struct Changed {
      int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    };
    const auto changed = [&](const Result& r) {
      Changed c;
      EXPECT_EQ(r.code, 0);
      EXPECT_EQ(r.panel.size(), plain.panel.size());
      if (r.panel.size() != plain.panel.size()) return c;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const std::size_t i = (std::size_t(y) * w + x) * 3;
          if (std::equal(&r.panel[i], &r.panel[i] + 3, &plain.panel[i])) continue;
          ++c.count;
          c.left = std::min(c.left, x);
          c.right = std::max(c.right, x);
          c.top = std::min(c.top, y);
          c.bottom = std::max(c.bottom, y);
        }
      return c;
    };
    ::setenv("VESK_PAUSE_TEST", "-1", 1);
    EXPECT_EQ(changed(run(args)).count, 0) << "no box";
    ::setenv("VESK_PAUSE_TEST", "1", 1);
    const Changed box = changed(run(args));
    ::unsetenv("VESK_PAUSE_TEST");
    EXPECT_GT(box.count, 1000) << "the box's lines";
    EXPECT_LT(box.left, w / 2);
    EXPECT_GT(box.right, w / 2);
    EXPECT_LT(box.top, h / 2);
    EXPECT_GT(box.bottom, h / 2);
    EXPECT_GT(box.left, w / 4) << "about the middle, not the whole panel";
    EXPECT_LT(box.right, w * 3 / 4);
  });
}

}  // namespace
}  // namespace vesk
