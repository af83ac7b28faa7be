// The typing mode's seam bound to a CPU player object.
#include "game/bot/typing_seam.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/bot_board.h"

namespace {

using vesk::game::Bot;
using vesk::game::TypingBot;
using vesk::test::BotBoard;

TEST(TypingSeam, TheSeamAnswersWithTheCpuPlayersKindsThreatsTracksAndAim) {
  BotBoard b;
  auto bot = std::make_shared<Bot>(7, 1);
  TypingBot seam;
  // The checks below go through the seam and never call bot directly, so they test the binding
  // itself.
  vesk::game::bindTypingBot(seam, bot);
  b.name(0x41000, "fireball_fly");
  b.name(0x42000, "hostage_walk");
  const std::uint32_t shot = b.object(0, 0x41000, 1, 0, 30);
  const std::uint32_t person = b.object(1, 0x42000, 0, 0, 10);
  b.mem.setf32(person + 144, 1);
  EXPECT_EQ(seam.kind(b.rt, shot), TypingBot::kProjectile);
  EXPECT_EQ(seam.kind(b.rt, person), TypingBot::kHostage);

  // The object's memory changes between the two track calls, which gives the seam a movement to
  // turn into a speed. An address no object was made at, such as 0x12345, answers 0.
  seam.track(b.rt, 1);
  b.mem.setf32(shot + 64, 20);
  seam.track(b.rt, 2);
  EXPECT_FLOAT_EQ(seam.speedOf(shot), 3.0f);
  EXPECT_EQ(seam.speedOf(0x12345), 0.0f);

  // danger starts false and x starts at 0, so the checks pass only if threatOf writes both through
  // its arguments.
  bool danger = false;
  float x = 0, y = 0;
  EXPECT_FLOAT_EQ(seam.threatOf(b.rt, shot, danger, x, y), 1250);
  EXPECT_TRUE(danger);
  EXPECT_FLOAT_EQ(x, 24.8f);
  EXPECT_TRUE(seam.aim(b.rt, shot, 0, x, y, 248));
  EXPECT_TRUE(seam.covers(b.rt, shot, 0, 0));
  EXPECT_FALSE(seam.part(b.rt, shot, 0, x, y));
  EXPECT_FALSE(seam.hitPart(b.rt, shot, 0));
}

}  // namespace
