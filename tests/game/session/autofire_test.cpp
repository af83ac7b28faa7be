// Autofire: its aim at the targets on the screen (the nearest, or every
// third shot one by its index), its rhythm, the routines it leaves alone,
// the reload of an empty gun and a tick without allocations; each case with
// the switches it reads once, in a fresh process.
#include "game/session/autofire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/counting_new.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::test::exitedWith;
using vesk::test::runInChild;

// Base address of the test's target objects, which are laid out 0x100 bytes apart.
constexpr std::uint32_t kObjects = 0x520000;

// A board in play with seat 0 holding `rounds`, and targets whose aim point
// is where they show on the screen.
struct AutofireBoard : vesk::test::RuntimeBoard {
  // Mode 4 is play, a 5 in the seat record's first byte puts the seat in play, and byte 61 holds
  // the rounds in its gun.
  explicit AutofireBoard(int rounds) {
    mem.set16(vesk::port::A::kMode, 4);
    mem.set8(rt.seat_record(0), 5);
    mem.set8(rt.seat_record(0) + 61, static_cast<std::uint8_t>(rounds));
    // Stands in for the game's aim point with a plain perspective projection: x 20 at depth 50
    // lands at 20 * 496 / 50 = 198.4. It returns true even for points off the screen, so leaving
    // those out is up to autofire itself.
    vesk::game::autofireServices().aimPoint = [](vesk::game::Runtime& r, std::uint32_t obj, int, float& x, float& y,
                                                  float) {
      const float z = r.mem.f32(obj + 64);
      x = r.mem.f32(obj + 56) * 496 / z;
      y = r.mem.f32(obj + 60) * 496 / z;
      return true;
    };
  }
  // A target at camera-space (x, y, z) running a routine.
  void target(std::uint32_t routine, float x, float y, float z) {
    // The address comes from the list's size before the push, so the first target is at 0x520000
    // and the third at 0x520200.
    const std::uint32_t obj = kObjects + 0x100 * static_cast<std::uint32_t>(rt.depthObjects.size());
    mem.set32(obj, routine);
    mem.setf32(obj + 56, x);
    mem.setf32(obj + 60, y);
    mem.setf32(obj + 64, z);
    rt.depthObjects.push_back(obj);
  }
};

TEST(Autofire, TheTargetIsTheNearestOnTheScreenAndEveryThirdShotOneByIndex) {
  // The checks run in a child process, so the globals and services they change are gone
  // afterwards; exit code 0 means that no check failed.
  EXPECT_EQ(runInChild([] {
              AutofireBoard b(6);
              vesk::game::gAutofireQuiet = true;
              b.target(0x100, 0, 0, 0.5f);    // too near: z not above 1
              b.target(0x200, 20, 0, 50);     // on the screen, far
              b.target(0x300, 100, 0, 10);    // off the screen: 100 x 496 / 10 > 248
              b.target(0x400, 2, 1, 20);      // on the screen, nearest
              b.target(0x500, 0, 7, 15);      // off: 7 x 496 / 15 > 192
              float x = 0, y = 0;
              // The default rhythm is one shot per 15 frames, so frame 16 gives no target.
              const bool notMultiple = !vesk::game::autofireTarget(b.rt, 16, x, y);
              const bool first = vesk::game::autofireTarget(b.rt, 15, x, y);  // shot 1: the nearest
              const float x1 = x;
              // Two targets are on the screen, 0x200 at index 0 and 0x400 at index 1. Shot 2 takes
              // index 0, the far one at x 198.4, although 0x400 is nearer.
              const bool third = vesk::game::autofireTarget(b.rt, 30, x, y);  // shot 2: index 2 mod 2 = 0
              const float x2 = x;
              // Shot 5 must move x from the 198.4 left by shot 2 to 49.6, so a call that left x
              // alone would fail the check.
              const bool fifth = vesk::game::autofireTarget(b.rt, 75, x, y);  // shot 5: index 5 mod 2 = 1
              return vesk::test::failedChecks({notMultiple, first, std::abs(x1 - 2 * 496 / 20.0f) < 1e-3f, third,
                               std::abs(x2 - 20 * 496 / 50.0f) < 1e-3f, fifth, std::abs(x - 2 * 496 / 20.0f) < 1e-3f});
            }),
            exitedWith(0));
}

TEST(Autofire, FiresEveryFifthFrameAndNeverAtASkippedRoutine) {
  EXPECT_EQ(runInChild([] {
              // Set before the first call, because the switch is read once. The two entries cover
              // hex with and without the 0x prefix, and a space after the comma.
              setenv("VESK_AIM_SKIP", "0x400, 6ab", 1);
              AutofireBoard b(6);
              b.target(0x400, 2, 1, 20);  // nearest, but skipped
              b.target(0x6AB, 2, 1, 25);  // skipped too
              b.target(0x200, 20, 0, 50);
              // With 5 in place of the default 15, the shots fall on frames 5, 10, 15 and 20.
              vesk::game::gAutofireEvery = 5;
              std::array<bool, 4> held{};
              testing::internal::CaptureStdout();
              std::vector<int> fired;
              bool skippedAimed = false;
              for (int frame = 1; frame <= 20; ++frame) {
                vesk::game::autofire(b.rt, static_cast<std::uint64_t>(frame), held);
                if (b.rt.gunInput[0].fire) fired.push_back(frame);
                // The targets are told apart by x: the permitted one is at 198.4, the skipped ones
                // at 49.6 and 39.68.
                if (b.rt.gunInput[0].fire && std::abs(b.rt.gunInput[0].x - 20 * 496 / 50.0f) > 1e-3f) skippedAimed = true;
              }
              // The rfind from position 0 below tests for a prefix, so the first line printed must
              // be that of frame 5 and later ones are not compared. The object 0x520200 is the
              // third target added, and x 198.4 is printed as 198.
              const std::string out = testing::internal::GetCapturedStdout();
              return vesk::test::failedChecks({fired == std::vector<int>{5, 10, 15, 20}, !skippedAimed,
                               out.rfind("frame 5: fire at 198 0 (z 50.0) obj 0x520200 routine 0x200\n", 0) == 0});
            }),
            exitedWith(0));
}

TEST(Autofire, AnEmptyGunReloadsAtTheNextMultipleUnlessReloadsAreOff) {
  // Each setting gets its own child, since the switch is read once per process and could not be
  // changed for a second round.
  for (const bool noReload : {false, true}) {
    EXPECT_EQ(runInChild([noReload] {
                // Set inside the child, so the variable does not reach the parent or later tests.
                if (noReload) setenv("VESK_NO_RELOAD", "1", 1);
                AutofireBoard b(0);
                b.target(0x200, 20, 0, 50);
                std::array<bool, 4> held{};
                std::vector<int> pulls;
                bool onScreen = false;
                for (int frame = 1; frame <= 30; ++frame) {
                  vesk::game::autofire(b.rt, static_cast<std::uint64_t>(frame), held);
                  if (b.rt.gunInput[0].fire) pulls.push_back(frame);
                  // Gathered over all 30 frames: the reload pulls at 15 and 30 must be made off
                  // the screen, even though a target is in view.
                  onScreen = onScreen || b.rt.gunInput[0].onScreen;
                }
                return vesk::test::failedChecks({pulls == (noReload ? std::vector<int>{} : std::vector<int>{15, 30}), !onScreen});
              }),
              exitedWith(0))
        << "VESK_NO_RELOAD " << noReload;
  }
}

TEST(Autofire, TheFiringSeatTakesTurnsAndTheOtherIsCleared) {
  EXPECT_EQ(runInChild([] {
              AutofireBoard b(6);
              // Seat 1 needs both the in-play byte and rounds in its gun; without them it would
              // not be a second seat that can take a turn.
              b.mem.set8(b.rt.seat_record(1), 5);
              b.mem.set8(b.rt.seat_record(1) + 61, 6);
              b.target(0x200, 20, 0, 50);
              vesk::game::gAutofireQuiet = true;
              // The held flags start as true so that the check on held[0] shows the call clearing
              // it.
              std::array<bool, 4> held{true, true, false, false};
              b.rt.gunInput[1].fire = 1;
              vesk::game::autofire(b.rt, 15, held);  // 15 / 15 odd: seat 1
              const bool second = b.rt.gunInput[1].fire && !b.rt.gunInput[0].fire && !held[0];
              // Seat 1 still has its fire flag from frame 15; this call must clear it as well as
              // fire for seat 0.
              vesk::game::autofire(b.rt, 30, held);  // even: seat 0
              return vesk::test::failedChecks({second, b.rt.gunInput[0].fire == 1 && b.rt.gunInput[1].fire == 0});
            }),
            exitedWith(0));
}

TEST(Autofire, ATickInSurvivalOrAtThePickupsAllocatesNothing) {
  EXPECT_EQ(runInChild([] {
              AutofireBoard b(6);
              vesk::game::gAutofireQuiet = true;
              // Eight targets at growing depth; the last lands at 14 * 496 / 27 = 257, past the
              // 248 limit, so the ticks meet targets both on and off the screen.
              for (int i = 0; i < 8; ++i)
                b.target(0x200 + static_cast<std::uint32_t>(i), 2.0f * i, 1, 20.0f + i);
              vesk::game::AutofireServices& af = vesk::game::autofireServices();
              // The service stubs capture these two by reference, so the phases below can switch
              // by a plain assignment, with no service replaced while allocations are counted.
              bool survival = true, shop = false;
              af.survival = [&survival](vesk::game::Runtime&) { return survival; };
              af.survivalShop = [&shop](vesk::game::Runtime&) { return shop; };
              af.buySign = [](vesk::game::Runtime&, int, float& x, float& y) {
                x = -135;
                y = 90;
                return true;
              };
              af.automatic = [](vesk::game::Runtime&, int seat) { return seat == 1; };
              // Three pickups, of which index 0 reports no screen position and the others stand at
              // x 200 and 100, so a pickup that cannot be aimed at is covered too.
              af.pickups = [](vesk::game::Runtime&) { return 3; };
              af.pickupScreen = [](vesk::game::Runtime&, int i, float& x, float& y) {
                x = 300.0f - 100.0f * static_cast<float>(i);
                y = 0;
                return i != 0;
              };
              b.mem.set8(b.rt.seat_record(1), 5);
              b.mem.set8(b.rt.seat_record(1) + 61, 6);
              std::array<bool, 4> held{};
              // Both ends are included, so consecutive ranges leave no gap in the frame numbers.
              const auto ticks = [&](int from, int to) {
                for (int f = from; f <= to; ++f)
                  vesk::game::autofire(b.rt, static_cast<std::uint64_t>(f), held);
              };
              ticks(0, 15);  // the target list has its room now
              // Counting starts after the warm-up, which takes in the shot at frame 15, so
              // one-time work is left out. The three phases are survival, survival with the shop
              // open, and play outside survival; each spans several multiples of 15, so shots are
              // covered as well as idle ticks.
              vesk::test::gCounting = true;
              ticks(16, 90);
              shop = true;
              ticks(91, 150);
              survival = false;
              ticks(151, 240);
              // Stopped before the result is gathered, so that work after the ticks is not
              // counted.
              vesk::test::gCounting = false;
              return vesk::test::failedChecks({vesk::test::gAllocations.load() == 0});
            }),
            exitedWith(0));
}

}  // namespace
