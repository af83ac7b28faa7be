// The CPU player as the program binds it: the --bot player with its skills
// and counters, the team factory, the watchdog of a run and the aim rules
// handed to the autofire aid.
#include "src/cpu_player_wiring.h"

#include <gtest/gtest.h>

#include "game/session/autofire.h"
#include "tests/support/runtime_board.h"

namespace {

TEST(CpuPlayerWiring, TheBotPlayerTheTeamTheWatchdogAndTheAimAreBound) {
  vesk::CpuPlayerWiring wiring;
  vesk::GameParts parts;
  vesk::installCpuPlayer(wiring, parts);
  // The first three of these are called below, so the test stops here when one is not bound.
  ASSERT_TRUE(parts.session.bot && parts.start.boot.team && parts.session.watchdog && parts.session.crashHandler);

  {
    auto bot = parts.session.bot(12, 2, {1.0, -1.0, 0.5, 0.5, 0.5});
    const vesk::CpuPlayer::Skills k = bot->skills();
    EXPECT_EQ(k.p1Skill, 1.0);
    EXPECT_EQ(k.reaction, 8);
    EXPECT_EQ(k.gap, 5);
    EXPECT_EQ(k.p2Skill, 0.0);
    EXPECT_TRUE(parts.loop.game.botRunning());
    vesk::test::RuntimeBoard board;
    board.mem.set32(board.rt.seat_record(0), 5);
    board.mem.set8(board.rt.seat_record(0) + 61, 0);
    // Frames 1 to 199 are run on the seat record set above, and at least one reload must be
    // counted within them.
    for (std::uint64_t f = 1; f < 200; ++f) bot->frame(board.rt, f);
    EXPECT_GE(bot->counters().reloads, 1);
    parts.loop.game.botRestarted();
  }
  EXPECT_FALSE(parts.loop.game.botRunning());

  vesk::test::RuntimeBoard board;
  // 0b100 has only bit 2 set, and the array's one nonzero entry is at index 2: the seat asked
  // about below.
  auto team = parts.start.boot.team(0b100, {0, 0, 3, 0}, 307.2f);
  // The gun starts with nonzero values, so a fire of 0 shows that the call cleared it although it
  // returned false.
  vesk::game::Runtime::GunInput gun{1, 1, 9, 9, 1};
  board.rt.inAttract = true;
  EXPECT_FALSE(team->seatInput(board.rt, 2, 1, gun));
  EXPECT_EQ(gun.fire, 0);

  auto dog = parts.session.watchdog();
  board.rt.frameNumber = 20;
  dog->check(board.rt);
  EXPECT_EQ(dog->problem(), "");
  dog->reset();
  EXPECT_EQ(dog->maxima().draws, 0u);

  board.mem.setf32(0x580000 + 56, 1);
  board.mem.setf32(0x580000 + 64, 4);
  float x = 0, y = 0;
  ASSERT_TRUE(vesk::game::autofireServices().aimPoint);
  EXPECT_TRUE(vesk::game::autofireServices().aimPoint(board.rt, 0x580000, 0, x, y, 248));
  EXPECT_EQ(x, 124);
  // The services are shared by the whole process, while wiring and parts end with this test, so
  // the binding is taken out again.
  vesk::game::autofireServices().aimPoint = nullptr;
}

}  // namespace
