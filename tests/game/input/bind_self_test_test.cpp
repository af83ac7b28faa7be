// The binding self-test in a stand-in of the scripted input run: its 45
// checks of the first frame, the rebinding frames through key events and a
// virtual pad, all 64 checks, and the settings put back afterwards.
#include "game/input/bind_self_test.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/input_script_run.h"

namespace vesk::game {
namespace {

class BindSelfTest : public ::testing::Test, public test::InputScriptRun {
 protected:
  BindTest::Ctx ctx(int frame) {
    return BindTest::Ctx{rt,
                         seats,
                         pads,
                         config,
                         pause,
                         kW,
                         kH,
                         checker(frame),
                         counter(frame),
                         [this](SDL_Scancode code, bool down) { pressKey(code, down); }};
  }
  void run(BindTest& test, int from, int to) {
    for (int f = from; f <= to; ++f) {
      BindTest::Ctx c = ctx(f);
      frame([&] { test.before(f, c); }, [&] { test.after(f, c); });
    }
  }

  BindTest test;
};

TEST_F(BindSelfTest, OnlyItsPauseFrameHoldsTheGame) {
  for (int f : {1171, 1172, 1181, 1183, 1198}) EXPECT_FALSE(test.noGameFrame(f)) << f;
  EXPECT_TRUE(test.noGameFrame(1182));
}

TEST_F(BindSelfTest, TheFirstFramesFortyFiveChecksPass) {
  const LaunchConfig before = config;
  run(test, 1172, 1172);
  EXPECT_EQ(checks, 45);
  EXPECT_EQ(failures(), std::vector<std::string>{});
  EXPECT_EQ(config, before);  // the capture checks work on copies
  EXPECT_EQ(gamepads(), 0);  // the pad models are gone again
}

TEST_F(BindSelfTest, ARunWithBindingLinesFailsOnlyTheDefaultsCheck) {
  config.keyBinds[2].keys[4] = {SDL_SCANCODE_G, 0};
  run(test, 1172, 1172);
  ASSERT_EQ(failures().size(), 1u);
  EXPECT_EQ(failures()[0],
            "FAIL frame 1172: bindings: a launcher.ini without them = the defaults (this run's "
            "settings)");
}

TEST_F(BindSelfTest, TheWholeScriptMakesItsSixtyFourChecksAndPutsEverythingBack) {
  const LaunchConfig before = config;
  run(test, 1165, 1171);  // frames before its own change nothing
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(config, before);
  run(test, 1172, 1200);
  EXPECT_EQ(checks, BindTest::kChecks);
  EXPECT_EQ(failures(), std::vector<std::string>{});
  EXPECT_EQ(config, before);
  EXPECT_EQ(gamepads(), 0);
  EXPECT_FALSE(pause.open);
}

TEST_F(BindSelfTest, AnAbortedRunLeavesNoVirtualPad) {
  {
    BindTest aborted;
    run(aborted, 1186, 1190);
    EXPECT_EQ(gamepads(), 1);
  }
  EXPECT_EQ(gamepads(), 0);
}

}  // namespace
}  // namespace vesk::game
