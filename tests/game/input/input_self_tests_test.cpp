// The gamepad and binding self-tests together in a stand-in of the scripted
// input run, called in the run's order on every frame from the pad script's
// first to the settings script's last.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/input/bind_self_test.h"
#include "game/input/pad_self_test.h"
#include "tests/support/input_script_run.h"
#include "util/printf_text.h"

namespace vesk::game {
namespace {

class InputSelfTests : public ::testing::Test, public test::InputScriptRun {};

TEST_F(InputSelfTests, TheRunsReportHoldsOnlyOkLines) {
  PadTest padTest;
  BindTest bindTest;
  int bindChecks = 0;
  for (int f = PadTest::kFirstFrame; f <= PadTest::kFixFrame0 + PadTest::kLastFix; ++f) {
    // The binding test's checks are counted for the run's total.
    auto bindCheck = [&, c = checker(f)](bool ok, const std::string& text) {
      ++bindChecks;
      c(ok, text);
    };
    auto bindCount = [&, c = counter(f)](int s1, int s2, int r1, int r2, int st1, int st2,
                                         const std::string& label) {
      ++bindChecks;
      c(s1, s2, r1, r2, st1, st2, label);
    };
    PadTest::Ctx p = padCtx(f);
    BindTest::Ctx b{rt,        seats,
                    pads,      config,
                    pause,     kW,
                    kH,        bindCheck,
                    bindCount, [this](SDL_Scancode code, bool down) { pressKey(code, down); }};
    frame(
        [&] {
          padTest.before(f, p);
          padTest.fixBefore(f - PadTest::kFixFrame0, p);
          bindTest.before(f, b);
        },
        [&] {
          padTest.after(f, p);
          padTest.fixAfter(f - PadTest::kFixFrame0, p);
          bindTest.after(f, b);
          if (f == 1200)
            check(f, bindChecks == BindTest::kChecks,
                  util::printfText("bindings: %d of %d binding-case checks ran", bindChecks,
                                   BindTest::kChecks));
        });
  }
  EXPECT_EQ(failures(), std::vector<std::string>{});
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "ok   frame 1200: bindings: 64 of 64 binding-case checks ran"),
            report.end());
  EXPECT_EQ(report.back(), "ok   frame 1866: padfix: 32 of 32 checks ran");
}

}  // namespace
}  // namespace vesk::game
