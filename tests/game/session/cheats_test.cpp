// The cheats before each tick: switched off online with one notice, the
// game they reach marked once, the next game unmarked, and the infinite
// ammunition's refill; each case in a fresh process, as the switches and
// their state are kept for the run.
#include "game/session/cheats.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/settings/launch_config.h"
#include "tests/support/child_process.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::exitedWith;
using vesk::test::runInChild;

// A board already in mode 4, the mode of play; the tests change the mode to leave a game and start
// the next.
struct InPlay : vesk::test::RuntimeBoard {
  InPlay() { mode(4); }
  void mode(int m) { mem.set16(A::kMode, static_cast<std::uint16_t>(m)); }
};

TEST(Cheats, OnlineTheyAreSwitchedOffWithOneNotice) {
  EXPECT_EQ(runInChild([] {
              // Switches on cheat 0 through the environment, so the online call has something to
              // turn off; it has to be set before the cheats are first read.
              setenv("VESK_CHEATS", "invinc", 1);
              InPlay b;
              testing::internal::CaptureStdout();
              // Three ticks must give one notice: the captured text is compared whole, so a
              // repeated line would fail.
              for (int i = 0; i < 3; ++i) vesk::game::applyCheats(b.rt, true);
              const std::string out = testing::internal::GetCapturedStdout();
              const auto& c = vesk::game::cheats();
              // Going online clears switch 0 but leaves switch 3 at 1, and the game is not marked
              // as cheated.
              return vesk::test::failedChecks({out == "cheats: off (online game)\n", c[0] == 0, c[3] == 1, b.rt.invincible == 0,
                               !b.rt.cheatUsed});
            }),
            exitedWith(0));
}

TEST(Cheats, AGameIsMarkedOnceAndTheNextStartsUnmarked) {
  EXPECT_EQ(runInChild([] {
              InPlay b;
              // A reference to the live switches, so writing to c takes effect at the next
              // applyCheats.
              auto& c = vesk::game::cheats();
              testing::internal::CaptureStdout();
              vesk::game::applyCheats(b.rt, false);
              const bool cleanAtFirst = !b.rt.cheatUsed && b.rt.invincible == 0;
              b.rt.frameNumber = 1234;
              c[0] = 1;
              vesk::game::applyCheats(b.rt, false);
              // The second tick with the cheat still on must not print again; the whole output is
              // compared at the end.
              vesk::game::applyCheats(b.rt, false);
              const bool marked = b.rt.cheatUsed && b.rt.invincible == 1 && b.rt.infiniteAmmo == 0;
              // Out of play the invincible flag drops although switch 0 is still 1: the flag
              // follows both the switch and the mode.
              b.mode(3);
              vesk::game::applyCheats(b.rt, false);
              const bool offOutOfPlay = b.rt.invincible == 0;
              // Switched off before play resumes; otherwise the next tick would mark the new game
              // at once and hide whether the old mark was cleared.
              c[0] = 0;
              b.mode(4);
              vesk::game::applyCheats(b.rt, false);
              const bool nextUnmarked = !b.rt.cheatUsed;
              // A different cheat in the second game brings a second notice with its own frame
              // number, so the notice is given once per game and not once per run.
              c[1] = 1;
              b.rt.frameNumber = 5000;
              vesk::game::applyCheats(b.rt, false);
              const std::string out = testing::internal::GetCapturedStdout();
              return vesk::test::failedChecks({cleanAtFirst, marked, offOutOfPlay, nextUnmarked,
                               out == "cheats: on at frame 1234 (invincibility 1, infinite ammo 0): no high scores "
                                      "this game\ncheats: on at frame 5000 (invincibility 0, infinite ammo 1): no "
                                      "high scores this game\n"});
            }),
            exitedWith(0));
}

TEST(Cheats, InfiniteAmmunitionRefillsOnlyWhileAmmunitionIsInUse) {
  EXPECT_EQ(runInChild([] {
              setenv("VESK_CHEATS", "ammo", 1);
              InPlay b;
              const std::uint32_t seat0 = b.rt.seat_record(0), seat1 = b.rt.seat_record(1);
              b.mem.set8(seat0, 5);
              // A partly used gun, 2 rounds in byte 61 and a 1 in byte 62, so that a refill shows
              // in both bytes.
              b.mem.set8(seat0 + 61, 2);
              b.mem.set8(seat0 + 62, 1);
              b.mem.set8(seat1 + 61, 1);  // seat 1 is not in play
              testing::internal::CaptureStdout();
              vesk::game::applyCheats(b.rt, false);
              // The cheat is on, but kAmmoInUse is not set yet, so the rounds must stay at 2.
              const bool notInUse = b.mem.u8(seat0 + 61) == 2;
              b.mem.set32(A::kAmmoInUse, 1);
              vesk::game::applyCheats(b.rt, false);
              // Ends the capture and drops the text, as this test does not check the notice.
              testing::internal::GetCapturedStdout();
              // With ammunition in use, seat 0 goes from 2 rounds to 6 and its byte 62 to 0. Seat
              // 1 keeps its single round, because its first byte was never set to 5.
              return vesk::test::failedChecks({notInUse, b.mem.u8(seat0 + 61) == 6, b.mem.u8(seat0 + 62) == 0,
                               b.mem.u8(seat1 + 61) == 1, b.rt.infiniteAmmo == 1});
            }),
            exitedWith(0));
}

}  // namespace
