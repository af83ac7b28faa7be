// The CPU player's tick over a synthetic board: which seats it steps, how
// they join and continue, and classic play's reloads and shots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/bot/bot.h"
#include "tests/support/bot_board.h"

namespace {

using vesk::game::Bot;
using vesk::game::Runtime;
using vesk::test::BotBoard;

// A persona that never rests, never shoots wild, never gives up its seat
// by chance and reacts at once.
void steady(Bot& bot, int seat) {
  Bot::Persona& p = bot.persona[static_cast<std::size_t>(seat)];
  p.rest = 0;
  p.wildShot = 0;
  p.earlyReload = 0;
  p.slowReload = 0;
  p.hostageRisk = 0;
  p.reaction = 0;
  p.skill = 1;
  p.nearest = 1;
}

// Mask 0b10 gives the bot seat 1 alone, so seat 0 stands for a person. Both guns start with fire
// and extra set, and only the bot's own seat may come out cleared.
TEST(BotFrame, TeamModeStepsOnlyItsSeatsAndStandsStillInTheAttract) {
  BotBoard b;
  Bot bot(Bot::teamSeed(0b10, {0, 2, 0, 0}), 2);
  bot.teammates(0b10, {0, 2, 0, 0});
  b.rt.gunInput[0] = {1, 1, 10, 10, 0};
  b.rt.gunInput[1] = {1, 1, 10, 10, 1};
  b.state(1, 9);
  b.rt.inAttract = true;
  // Planted so that the reset in the attract shows: the 0 expected below cannot just be the
  // starting value.
  bot.seat[1].joinPending = 1;
  bot.frame(b.rt, 100);
  EXPECT_EQ(b.rt.gunInput[0].fire, 1);  // a person's seat is left alone
  EXPECT_EQ(b.rt.gunInput[1].fire, 0);
  EXPECT_EQ(b.rt.gunInput[1].extra, 0);
  EXPECT_EQ(bot.seat[1].lastState, -1);
  EXPECT_EQ(bot.seat[1].joinPending, 0);

  // Out of the attract the seat sees its state change and plans its join
  // 20 to 60 frames later; start is pressed on 32 steps from then on.
  b.rt.inAttract = false;
  // The change from -1 to 9 is seen on frame 101, so the drawn delay puts joinAt between 101 + 20
  // = 121 and 101 + 60 = 161.
  bot.frame(b.rt, 101);
  EXPECT_EQ(bot.seat[1].lastState, 9);
  ASSERT_EQ(bot.seat[1].joinPending, 1);
  const std::uint64_t at = bot.seat[1].joinAt;
  EXPECT_GE(at, 121u);
  EXPECT_LE(at, 161u);
  std::vector<std::uint64_t> pressed;
  // The loop runs on to at + 79, well past the last press, so a start held too long would spoil
  // the count. 32 rising frame numbers from at to at + 31 also leave no room for a gap.
  for (std::uint64_t f = 102; f < at + 80; ++f) {
    Runtime::GunInput gun;
    if (bot.seatInput(b.rt, 1, f, gun)) pressed.push_back(f);
  }
  ASSERT_EQ(pressed.size(), 32u);
  EXPECT_EQ(pressed.front(), at);
  EXPECT_EQ(pressed.back(), at + 31);
  EXPECT_EQ(b.rt.startLatch[1], 0);  // seatInput never presses itself
}

// With one player seat 1 is cleared but not stepped, so its lastState stays -1; with two it also
// takes in state 5.
TEST(BotFrame, ClassicModeClearsTheSecondSeatButStepsItOnlyWithTwoPlayers) {
  for (int players : {1, 2}) {
    BotBoard b;
    Bot bot(8, players);
    b.rt.gunInput[1] = {1, 1, 5, 5, 1};
    b.state(0, 5);
    b.state(1, 5);
    bot.frame(b.rt, 10);
    EXPECT_EQ(b.rt.gunInput[1].fire, 0);
    EXPECT_EQ(b.rt.gunInput[1].extra, 0);
    EXPECT_EQ(bot.seat[0].lastState, 5);
    EXPECT_EQ(bot.seat[1].lastState, players == 2 ? 5 : -1);
  }
}

TEST(BotFrame, JoinsAndContinuesAreCountedFromSeenStateChanges) {
  BotBoard b;
  Bot bot(2, 1);
  steady(bot, 0);
  // Frames 1 to 7 see one state each. Leaving 5 for 4 or 1 counts nothing, and neither does the
  // closing 5 -> 5, which is no change.
  const std::uint32_t states[] = {9, 5, 4, 5, 1, 5, 5};
  std::uint64_t f = 1;
  for (std::uint32_t s : states) {
    b.state(0, s);
    bot.frame(b.rt, f++);
  }
  // From -1 to 9 nothing is counted; 9 -> 5 a join; 4 -> 5 and 1 -> 5
  // continues.
  EXPECT_EQ(bot.joins, 1);
  EXPECT_EQ(bot.continues, 2);
}

TEST(BotFrame, AnEmptyGunIsReloadedOffTheScreenAfterTheWait) {
  BotBoard b;
  Bot bot(21, 1);
  steady(bot, 0);
  b.state(0, 5);
  b.rounds(0, 0);
  std::uint64_t reloadFrame = 0;
  // Stops at the first fire, so exactly one reload is expected. If none comes, reloadFrame stays 0
  // and fails the lower bound.
  for (std::uint64_t f = 1; f < 200 && reloadFrame == 0; ++f) {
    bot.frame(b.rt, f);
    const Runtime::GunInput& g = b.rt.gunInput[0];
    if (g.fire) {
      ASSERT_EQ(g.onScreen, 0);
      reloadFrame = f;
    }
  }
  // Frame 1 is the first to see the empty gun; a wait of 4 to 20 frames gives frames 5 to 21.
  EXPECT_GE(reloadFrame, 1u + 4);
  EXPECT_LE(reloadFrame, 1u + 20);  // never a slow reload with that persona
  EXPECT_EQ(bot.reloads, 1);
  EXPECT_GE(bot.seat[0].nextShot, reloadFrame + 4);
  EXPECT_LE(bot.seat[0].nextShot, reloadFrame + 12);
}

TEST(BotFrame, ClassicShotsAimAtTheTargetAndKeepAtLeastTwoFramesApart) {
  BotBoard b;
  Bot bot(33, 1);
  steady(bot, 0);
  bot.persona[0].gap = 0;  // with a draw of -3 still 2 frames
  b.state(0, 5);
  // 200 rounds last even for a shot on every second one of the 399 frames.
  b.rounds(0, 200);
  // The screen x is 496 * x / depth, here 496 * 1 / 10 = 49.6.
  const std::uint32_t enemy = b.object(0, 0x41000, 1, 0, 10);  // (49.6, 0)
  std::vector<std::uint64_t> shotFrames;
  for (std::uint64_t f = 1; f < 400; ++f) {
    bot.frame(b.rt, f);
    const Runtime::GunInput& g = b.rt.gunInput[0];
    if (g.fire && g.onScreen) {
      shotFrames.push_back(f);
      EXPECT_LT(std::fabs(g.x - 49.6f), 40.0f) << f;
      EXPECT_LT(std::fabs(g.y), 40.0f) << f;
    }
  }
  EXPECT_EQ(bot.seat[0].target, enemy);
  ASSERT_GT(shotFrames.size(), 20u);
  for (std::size_t i = 1; i < shotFrames.size(); ++i) EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 2u);
  EXPECT_EQ(bot.shots, static_cast<int>(shotFrames.size()));
}

TEST(BotFrame, AHostageIsNoCandidateWithoutRiskAndADecoyNever) {
  BotBoard b;
  Bot bot(34, 1);
  steady(bot, 0);
  b.state(0, 5);
  b.rounds(0, 200);
  b.name(0x42000, "hostage_walk");
  b.name(0x42100, "iron_ball_hitbox");
  b.object(0, 0x42000, 0, 0, 10);
  b.object(1, 0x42100, 1, 1, 10);
  for (std::uint64_t f = 1; f < 300; ++f) {
    bot.frame(b.rt, f);
    // Only fire on the screen is ruled out; fire off the screen would be a reload.
    EXPECT_EQ(b.rt.gunInput[0].onScreen && b.rt.gunInput[0].fire, 0) << f;
  }
  EXPECT_EQ(bot.seat[0].target, 0u);
}

TEST(BotFrame, OneSeedPlaysOneGame) {
  auto run = [] {
    BotBoard b;
    Bot bot(99, 2);
    b.state(0, 5);
    b.state(1, 5);
    b.rounds(0, 3);
    b.object(0, 0x41000, 1, 0, 10);
    b.object(1, 0x41000, -2, 1, 20);
    std::vector<float> trail;
    for (std::uint64_t f = 1; f < 600; ++f) {
      bot.frame(b.rt, f);
      for (int s = 0; s < 2; ++s) {
        const Runtime::GunInput& g = b.rt.gunInput[static_cast<std::size_t>(s)];
        if (g.fire) trail.insert(trail.end(), {static_cast<float>(f), static_cast<float>(s), g.x, g.y});
        // The test plays the game's part: fire off the screen refills the gun to 6, and a shot
        // takes one round from the count at byte 61 of the seat's record, not going below 0. The
        // bot's next steps depend on that count.
        if (g.fire && !g.onScreen) b.rounds(s, 6);
        if (g.fire && g.onScreen) b.rounds(s, std::max(0, b.mem.u8(b.record(s) + 61) - 1));
      }
    }
    return trail;
  };
  const std::vector<float> a = run();
  // Two empty trails would be equal as well, so the comparison means something only if shots were
  // fired.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, run());
}

TEST(BotFrame, SeatInputLeavesTheRuntimesRecordAsItWas) {
  BotBoard b;
  Bot bot(5, 1);
  b.state(0, 5);
  b.rounds(0, 0);
  b.rt.inAttract = false;
  const Runtime::GunInput kept{1, 0, 12, -7, 1};
  b.rt.gunInput[0] = kept;
  Runtime::GunInput out{1, 1, 3, 3, 1};
  for (std::uint64_t f = 1; f < 200; ++f) {
    // out is a separate record, so the seat can aim and reload while gunInput[0] keeps its values.
    // The reload count after the loop proves that the seat was really played.
    bot.seatInput(b.rt, 0, f, out);
    ASSERT_EQ(b.rt.gunInput[0].x, kept.x);
    ASSERT_EQ(b.rt.gunInput[0].onScreen, kept.onScreen);
    ASSERT_EQ(b.rt.gunInput[0].extra, kept.extra);
  }
  EXPECT_GE(bot.reloads, 1);
  b.rt.inAttract = true;
  // Filled with junk again, so that the zeros below must come from the attract branch.
  out = {1, 1, 3, 3, 1};
  EXPECT_FALSE(bot.seatInput(b.rt, 0, 300, out));
  EXPECT_EQ(out.fire, 0);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(bot.seat[0].lastState, -1);
}

}  // namespace
