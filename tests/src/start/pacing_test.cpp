// Frame pacing over a stand-in display of a given refresh rate and a swap
// interval that the driver may refuse: the worked examples of the frame-rate,
// vsync and variable-refresh settings, to the nanosecond.
#include "src/start/pacing.h"

#include <gtest/gtest.h>

#include <set>

#include "game/settings/launch_config.h"
#include "tests/support/fake_displays.h"

namespace {

using vesk::Pacing;
using vesk::PacingRun;
using vesk::test::FakeDisplays;

struct PacingTest : ::testing::Test {
  FakeDisplays fake;
  vesk::game::LaunchConfig settings;
  PacingRun run;
  std::set<int> refused;  // intervals the driver refuses
  std::vector<int> asked;

  void SetUp() override {
    fake.list = {{"Monitor", {0, 0, 1920, 1080}, {}}};
    vesk::util::setDisplayBackend(&fake);
    run.window = fake.window();
  }
  void TearDown() override { vesk::util::setDisplayBackend(nullptr); }

  Pacing pace() {
    Pacing p;
    vesk::setUpPacing(p, settings, run, [this](int interval) {
      asked.push_back(interval);
      return !refused.count(interval);
    });
    return p;
  }
};

TEST_F(PacingTest, FrameRateSettingsOnASixtyHertzDisplay) {
  const struct {
    const char* what;
    int framerate;
    bool vsync;
    int interval, rate;
    std::uint64_t frame, limiter, vsyncPeriod;
  } kCases[] = {
      // 57.52 Hz is not within 3 % of a divisor of 60: vsync every refresh, no allowance.
      {"arcade", 57, true, 1, 57, 17384000, 17384000, 0},
      {"display", 0, true, 1, 66, 15151515, 15432098, 16666666},
      {"display without vsync", 0, false, 0, 60, 16666666, 16666666, 0},
      {"30", 30, true, 2, 30, 33333333, 30864197, 33333333},
      {"60", 60, true, 1, 60, 16666666, 15432098, 16666666},
      {"144 without vsync", 144, false, 0, 144, 6944444, 6944444, 0},
      {"unlimited", -1, true, 0, 0, 16666666, 0, 0},
  };
  for (const auto& c : kCases) {
    settings.framerate = c.framerate;
    settings.vsync = c.vsync;
    const Pacing p = pace();
    EXPECT_EQ(p.swapInterval, c.interval) << c.what;
    EXPECT_EQ(p.renderRate, c.rate) << c.what;
    EXPECT_EQ(p.framePeriod, c.frame) << c.what;
    EXPECT_EQ(p.limiterPeriod, c.limiter) << c.what;
    EXPECT_EQ(p.vsyncPeriod, c.vsyncPeriod) << c.what;
    EXPECT_FALSE(p.paceByTick) << c.what;
  }
}

TEST_F(PacingTest, ARefusedIntervalOfTwoFallsBackToOneWithoutTheAllowance) {
  settings.framerate = 30;
  refused = {2};
  const Pacing p = pace();
  EXPECT_EQ(asked, (std::vector<int>{2, 1}));
  EXPECT_EQ(p.swapInterval, 1);
  EXPECT_EQ(p.limiterPeriod, 33333333u);
  EXPECT_EQ(p.plainLimiterPeriod, 33333333u);
  EXPECT_EQ(p.vsyncPeriod, 0u);

  // No interval at all: the limiter alone.
  refused = {1, 2};
  asked.clear();
  const Pacing alone = pace();
  EXPECT_EQ(alone.swapInterval, 0);
  EXPECT_EQ(alone.limiterPeriod, 33333333u);
}

TEST_F(PacingTest, VariableRefreshFollowsTheGameTick) {
  settings.vrr = 1;
  settings.gamespeed = -1;  // Auto: 60 Hz in PC Mode
  run.pcMode = true;
  Pacing p = pace();
  EXPECT_TRUE(p.paceByTick);
  EXPECT_EQ(p.swapInterval, 0);
  EXPECT_EQ(p.renderRate, 60);
  EXPECT_EQ(p.framePeriod, 16666666u);
  EXPECT_EQ(p.limiterPeriod, 16666666u);

  settings.gamespeed = 0;  // the arcade's clock
  p = pace();
  EXPECT_EQ(p.renderRate, 58);
  EXPECT_EQ(p.framePeriod, 17384000u);
  EXPECT_EQ(p.limiterPeriod, 17384000u);

  // The typing mode at double speed halves the tick.
  run.qwel = true;
  run.qwelSpeed = 2;
  p = pace();
  EXPECT_EQ(p.framePeriod, 8692000u);
  EXPECT_EQ(p.renderRate, 115);
}

TEST_F(PacingTest, ExplicitRatesAndTheDisplaysRefresh) {
  run.renderFps = 60;  // --render-fps 60: vsync, no divisor search
  Pacing p = pace();
  EXPECT_EQ(p.swapInterval, 1);
  EXPECT_EQ(p.limiterPeriod, 16666666u);
  EXPECT_EQ(p.vsyncPeriod, 0u);

  run.renderFps = -1;
  fake.desktopHz = 144;
  settings.framerate = 0;
  settings.vsync = 1;
  p = pace();
  EXPECT_EQ(p.renderRate, 158);
  EXPECT_EQ(p.vsyncPeriod, 6944444u);

  fake.desktopHz = 0;  // unknown: 60 Hz
  p = pace();
  EXPECT_EQ(p.renderRate, 66);
}

}  // namespace
