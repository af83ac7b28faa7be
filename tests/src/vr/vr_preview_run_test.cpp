// The VR self-test run of --vr-preview-test on the synthetic game: the real
// VR wiring, the desktop preview back end and the game view of the test's
// regions, run in a child process (the preview, SDL's video and the scene's
// once-a-process look-ups stay there), its report lines read back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "src/loop/game_parts.h"
#include "src/headless/headless_run.h"
#include "src/headless/headless_runner.h"
#include "src/start/session.h"
#include "src/vr/vr_wiring.h"
#include "tests/src/headless_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/gl_context.h"

namespace vesk {
namespace {

struct VrPreviewRun : test::HeadlessFixture {
  static void SetUpTestSuite() { test::pinMesa(); }

  // The run's exit code and its lines that begin with "vr".
  struct Result {
    int code = -1;
    std::vector<std::string> lines;
  };
  Result run(const std::vector<std::string>& args) {
    const std::string report = root.file("report.txt");
    clearStreams();
    const int status = test::runInChild([&] {
      GameParts parts;
      VrWiring wiring;
      installVr(wiring, parts);
      entry.vrSelfTest = parts.entry.vrSelfTest;
      SessionHooks hooks;
      hooks.vr = parts.session.vr;
      HeadlessHooks headless;
      headless.runHeadless = [](const HeadlessRun& r) { return runHeadless(r); };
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
    return r;
  }
};

// The synthetic game stays in its attract: every frame goes to the headset,
// but no aim is checked on a game in play, so the verdict outside the Quest
// simulation (which needs no round trips) is a failure.
TEST_F(VrPreviewRun, TheSyntheticGameDrawsVrFramesAndSaysItsVerdict) {
  const struct {
    std::vector<std::string> args;
    int frames, code;
    const char* verdict;
  } cases[] = {
      {{"--frames", "40", "--vr-preview-test"}, 40, 1, "vr preview test: FAILED"},
      {{"--frames", "12", "--vr-preview-test", "--quest-sim"}, 12, 0, "vr preview test: ok"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verdict);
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
        "vr menu hands test: 0 big-screen frames, 0 with the hands drawn (Hands in Menus off)",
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

}  // namespace
}  // namespace vesk
