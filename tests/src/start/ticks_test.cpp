// The game's fixed ticks on a virtual clock: passes at a display's rhythm,
// late passes, pauses and the fast-play mode, with a tick that only counts.
#include "src/start/ticks.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/session/whizzo_clock.h"

namespace {

using vesk::TickClock;
using vesk::TickPass;
using vesk::TickSchedule;
using vesk::game::WhizzoClock;

// Every time in these tests counts in whole nanoseconds, passed in as a number, so no test waits
// on a real clock.
constexpr std::uint64_t kSecond = 1000000000;

// Passes at the given times; each runs the ticks that are due.
struct TickLoop {
  WhizzoClock clock;
  TickSchedule s;
  // Read at each tick through the captured this, so a test may change it between passes; it
  // matters only when clock.level is not 0.
  int phase = vesk::game::kWhizzoPlay;
  std::uint64_t frames = 0;  // Runtime::frame() calls

  // The level goes into the clock alone. The period comes from a default TickClock, so the
  // fast-play speed shows up only through the units that account() returns for each tick.
  explicit TickLoop(int gamespeed = 0, int level = 0) {
    clock.level = level;
    s.start(vesk::gameTickPeriod(gamespeed, {}), 0);
  }
  // Returns how many ticks ran. The first callback runs one tick and hands back its length in
  // units; the second, asked whether to stop, always says no here.
  std::uint32_t pass(std::uint64_t now, bool paused = false) {
    TickPass p;
    p.now = now;
    p.paused = paused;
    p.whizzo = clock.level != 0;
    return vesk::runTicks(
        s, p, clock,
        [this] {
          ++frames;
          return clock.account(phase);
        },
        [] { return false; });
  }
};

// The time of display refresh n at rate hz, in whole nanoseconds.
std::uint64_t refresh(std::uint64_t n, std::uint64_t hz) { return n * kSecond / hz; }

TEST(Ticks, PeriodsAndRatesOfTheGameClock) {
  // A period is numerator / divisor nanoseconds, kept as a fraction because 1000000000 / 60 is not
  // whole. Speed 0.5 doubles 17384000 to 34768000, and speed 2 halves the other numerator to
  // 500000000, which gives 120 Hz. Speeds 3 and 0.2 leave the period as it was.
  const struct {
    int mode;
    TickClock clock;
    std::uint64_t numerator, divisor;
    double hz;
  } kCases[] = {
      {0, {}, 17384000, 1, 57.52416014726185},
      {1, {}, 1000000000, 60, 60.0},
      {-1, {}, 17384000, 1, 57.52416014726185},
      {-1, {.pcMode = true}, 1000000000, 60, 60.0},
      {-1, {.bossTick = true}, 1000000000, 60, 60.0},
      {0, {.qwel = true, .qwelSpeed = 0.5}, 34768000, 1, 28.762080073630925},
      {0, {.qwel = true, .qwelSpeed = 3}, 17384000, 1, 57.52416014726185},
      {0, {.qwel = true, .qwelSpeed = 0.2}, 17384000, 1, 57.52416014726185},
      {1, {.qwel = true, .qwelSpeed = 2}, 500000000, 60, 120.0},
      {0, {.qwelSpeed = 0.5}, 17384000, 1, 57.52416014726185},  // not in the typing mode
  };
  for (const auto& c : kCases) {
    const vesk::TickPeriod p = vesk::gameTickPeriod(c.mode, c.clock);
    EXPECT_EQ(p.numerator, c.numerator) << c.mode << " " << c.clock.qwelSpeed;
    EXPECT_EQ(p.divisor, c.divisor) << c.mode;
    EXPECT_DOUBLE_EQ(vesk::gameTickHz(c.mode, c.clock), c.hz) << c.mode << " " << c.clock.qwelSpeed;
  }
}

TEST(Ticks, WhizzoUnitsByLevelAndPhase) {
  // Rows are levels, columns are phases. 42 units make a tick of the normal length and fewer make
  // it shorter: 21 means twice the rate. Level 0 and phase 0 stay at 42.
  const int kUnits[4][4] = {{42, 42, 42, 42}, {42, 35, 35, 32}, {42, 28, 28, 24}, {42, 28, 24, 21}};
  for (int level = 0; level < 4; ++level)
    for (int phase = 0; phase < 4; ++phase)
      EXPECT_EQ(WhizzoClock::unitsOf(level, phase), kUnits[level][phase]) << level << phase;
  EXPECT_EQ(WhizzoClock::unitsOf(7, vesk::game::kWhizzoMagician), 42) << "an unknown level is off";
  WhizzoClock c;
  c.level = 3;
  EXPECT_EQ(c.account(vesk::game::kWhizzoBoss), 24);
  EXPECT_EQ(c.account(vesk::game::kWhizzoBoss), 24);
  EXPECT_EQ(c.account(vesk::game::kWhizzoNormal), 42);
  // 24 + 24 + 42: the totals add up over phases, while phaseTicks and phaseUnits keep the two boss
  // ticks apart at index 2.
  EXPECT_EQ(c.units, 90u);
  EXPECT_EQ(c.phaseTicks[2], 2u);
  EXPECT_EQ(c.phaseUnits[2], 48u);
  EXPECT_EQ(c.lastPhase, 0);
}

TEST(Ticks, ASixtyHertzDisplayAtTheArcadeRateSkipsOnePassIn24) {
  TickLoop loop;
  int idle = 0, sleeping = 0;
  // A hundred seconds of refreshes: about 5752 ticks fall due in 6000 passes, which leaves some
  // 248 idle, one in 24.2.
  const int kPasses = 60 * 100;
  for (int n = 1; n <= kPasses; ++n) {
    const std::uint64_t now = refresh(n, 60);
    const std::uint32_t ticks = loop.pass(now);
    EXPECT_LE(ticks, 2u);
    if (ticks == 0) {
      ++idle;
      // Nothing new to draw: the pass sleeps until the tick instead.
      const std::uint64_t sleep = vesk::idleSleep(loop.s, now);
      if (sleep > 0 && sleep <= loop.s.period) ++sleeping;
    }
  }
  EXPECT_NEAR(static_cast<double>(kPasses) / idle, 60 / (60 - 57.52416), 0.3);
  EXPECT_EQ(sleeping, idle);
  EXPECT_NEAR(static_cast<double>(loop.frames), 100 * 57.52416, 1.0);
}

TEST(Ticks, TheExactCarryKeepsTheRatesOverTenSeconds) {
  for (const auto& [mode, hz] : {std::pair{0, 57.52416014726185}, std::pair{1, 60.0}}) {
    TickLoop loop(mode);
    for (int n = 1; n <= 144 * 10; ++n) loop.pass(refresh(n, 144));
    // One tick more or less over ten seconds shifts the measured rate by 0.1 Hz, hence 0.11.
    EXPECT_NEAR(static_cast<double>(loop.frames) / 10, hz, 0.11) << mode;  // within one tick
    EXPECT_NEAR(static_cast<double>(loop.s.next), 10.0 * kSecond, static_cast<double>(loop.s.period));
  }
}

TEST(Ticks, LatePassesCatchUpOrDropWhatIsTooFarBehind) {
  // With a period of 17.384 ms, 100 ms is about 5.8 periods and 200 ms about 11.5. The late pass
  // runs four either way; the small rest is made up later, while the larger one, about 7.5, is
  // lost.
  for (const auto& [late, expectDropped] : {std::pair{100, false}, std::pair{200, true}}) {
    TickLoop loop;
    std::uint64_t now = 0;
    // The assignment inside the call leaves now at the last refresh, exactly one second, from
    // which the delay is measured.
    for (int n = 1; n <= 60; ++n) loop.pass(now = refresh(n, 60));
    const std::uint64_t before = loop.frames, from = now;
    now += static_cast<std::uint64_t>(late) * 1000000;
    EXPECT_EQ(loop.pass(now), 4u) << late << " ms late";
    for (int n = 1; n <= 60; ++n) loop.pass(now + refresh(n, 60));
    // Due over the stretch: its length in periods.
    const double due = static_cast<double>(now + kSecond - from) / 17384000.0;
    // Includes the four ticks of the late pass, since before was taken ahead of it.
    const double ran = static_cast<double>(loop.frames - before);
    if (expectDropped)
      EXPECT_NEAR(due - ran, 200 / 17.384 - 4, 1.0) << "the periods beyond four are dropped";
    else
      EXPECT_NEAR(due - ran, 0, 1.0) << "caught up in the passes that follow";
  }
}

TEST(Ticks, AfterAPauseTheGameGoesOnFromWhereItStood) {
  // A 144 Hz refresh lasts 6.9 ms, well under half a period, so one tick at most may be due; a 60
  // Hz refresh lasts 16.7 ms, nearly a whole period, so two are allowed.
  for (const auto& [hz, most] : {std::pair{144, 1u}, std::pair{60, 2u}}) {
    TickLoop loop;
    // Shared by all three stages so that time never jumps: at 60 Hz, passes 1 to 60 run, 61 to 120
    // are paused and 121 resumes.
    std::uint64_t n = 1;
    for (; n <= static_cast<std::uint64_t>(hz); ++n) loop.pass(refresh(n, hz));
    const std::uint64_t frames = loop.frames;
    for (const std::uint64_t end = n + hz; n < end; ++n) EXPECT_EQ(loop.pass(refresh(n, hz), true), 0u);
    EXPECT_EQ(loop.frames, frames) << "no tick while paused";
    // The first pass after a second's pause runs what is due since the last
    // paused pass (with the quarter period it may run early), not a burst.
    EXPECT_LE(loop.pass(refresh(n, hz)), most) << hz << " Hz";
  }
}

TEST(Ticks, NightmareAtTheFinalBossRunsTwiceAsFastAndAtMostEightAPass) {
  TickLoop loop(0, 3);
  loop.phase = vesk::game::kWhizzoMagician;
  for (int n = 1; n <= 600; ++n) loop.pass(refresh(n, 60));
  // 57.524 Hz * 42 / 21 units.
  EXPECT_NEAR(static_cast<double>(loop.frames) / 10, 115.05, 0.11);
  // A pass 200 ms late: at most eight ticks in the fast-play mode.
  EXPECT_EQ(loop.pass(refresh(600, 60) + 200000000), 8u);
}

TEST(Ticks, TheInputTestRunsOneTickAPassWhateverTheTime) {
  TickLoop loop;
  TickPass p;
  p.inputTest = true;
  // 1000 ns is far less than a period and 5 s far more, yet each pass must run exactly one tick.
  for (const std::uint64_t now : {std::uint64_t{0}, std::uint64_t{1000}, 5 * kSecond}) {
    p.now = now;
    EXPECT_EQ(vesk::runTicks(loop.s, p, loop.clock, [] { return std::uint16_t{42}; }, [] { return false; }), 1u);
  }
  p.inputTest = false;
  p.fastForward = true;  // a held skip: thirty ticks, the time unchecked
  EXPECT_EQ(vesk::runTicks(loop.s, p, loop.clock, [] { return std::uint16_t{42}; }, [] { return false; }), 30u);
  EXPECT_EQ(loop.s.next, p.now) << "a fast-forward restarts the schedule";
  p.fastForward = false;
  // Ten seconds behind, more than two ticks are due, so only the stop callback can end the pass at
  // two. The tick after which it answers true still counts.
  p.now += 10 * kSecond;
  int calls = 0;
  EXPECT_EQ(vesk::runTicks(loop.s, p, loop.clock, [&] { ++calls; return std::uint16_t{42}; }, [&] { return calls == 2; }), 2u)
      << "a tick that stops the pass";
}

TEST(Ticks, ATickWhoseFrameCannotRunEndsThePassUncounted) {
  TickLoop loop;
  TickPass p;
  // The schedule also starts at 0, so a tick is due at once and the callback is really tried.
  p.now = 0;
  int calls = 0;
  // The return type must be spelled out: from std::nullopt alone the lambda would return
  // std::nullopt_t, not an optional that can hold units.
  const auto waiting = [&]() -> std::optional<std::uint16_t> {
    ++calls;
    return std::nullopt;
  };
  EXPECT_EQ(vesk::runTicks(loop.s, p, loop.clock, waiting, [] { return false; }), 0u);
  EXPECT_EQ(calls, 1) << "an online game waiting for the other computer: one try a pass";
  EXPECT_EQ(loop.s.totalTicks, 0u);
  EXPECT_EQ(loop.s.next, 0u) << "the schedule waits with the game";
}

}  // namespace
