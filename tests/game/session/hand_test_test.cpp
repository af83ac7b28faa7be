// The hand test's clicks: a press at the nearest live target and its
// release on the very next tick, a reload click when the gun is empty.
#include "game/session/hand_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/session/autofire.h"
#include "tests/support/child_process.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::test::exitedWith;
using vesk::test::runInChild;

// Plays 14 ticks of the hand test against one target and records which mouse events each tick puts
// in the SDL queue. It runs in a child process because the environment variable, SDL, the replaced
// aim service and the captured output would otherwise reach other tests. The exit code tells the
// failures apart: 100 for SDL, 1 for the clicks, 2 for the printed line.
TEST(HandTest, EachShotIsAPressAndAReleaseOnConsecutiveTicks) {
  EXPECT_EQ(runInChild([] {
              // With 6 the clicks begin on frames 10, 16 and 22, six ticks apart.
              setenv("VESK_HAND_TEST", "6", 1);
              if (!SDL_Init(SDL_INIT_EVENTS)) return 100;
              vesk::test::RuntimeBoard b;
              b.mem.set16(vesk::port::A::kMode, 4);
              b.rt.weaponsOn = 1;
              b.mem.set8(b.rt.seat_record(0), 5);
              b.mem.set8(b.rt.seat_record(0) + 61, 6);
              constexpr std::uint32_t kTarget = 0x520000;
              b.mem.set16(kTarget + 200, 1);
              // This 40 comes back as the third camera number of the expected line.
              b.mem.setf32(kTarget + 64, 40);
              b.rt.depthObjects = {kTarget};
              // A fixed aim of 0, 0 makes the pixel known: the middle of 640 x 480, which is 320,
              // 240.
              vesk::game::autofireServices().aimPoint = [](vesk::game::Runtime&, std::uint32_t, int, float& x,
                                                           float& y, float) {
                x = 0;
                y = 0;
                return true;
              };
              testing::internal::CaptureStdout();
              std::vector<std::string> ticks;
              for (std::uint64_t frame = 10; frame < 24; ++frame) {
                b.rt.frameNumber = frame;
                vesk::game::handTestMouse(b.rt, nullptr, 640, 480);
                std::string seen;
                // The queue is emptied every tick, so an event is credited to the tick that raised
                // it.
                for (SDL_Event e; SDL_PollEvent(&e);) {
                  if (e.type == SDL_EVENT_MOUSE_BUTTON_DOWN) seen += e.button.button == SDL_BUTTON_LEFT ? "L" : "R";
                  if (e.type == SDL_EVENT_MOUSE_BUTTON_UP) seen += e.button.button == SDL_BUTTON_LEFT ? "l" : "r";
                }
                // Emptied after the second shot's release, so the click due on frame 22 becomes a
                // right press and release within one tick.
                if (frame == 17) b.mem.set8(b.rt.seat_record(0) + 61, 0);
                ticks.push_back(seen);
              }
              const std::string out = testing::internal::GetCapturedStdout();
              SDL_Quit();
              // Frame 10 shoots, 11 releases, 16 shoots, 17 releases, 22 reloads.
              const std::vector<std::string> want = {"L", "l", "", "", "", "", "L", "l",
                                                     "", "", "", "", "Rr", ""};
              if (ticks != want) return 1;
              // Finding the text at position 0 makes this a prefix check; later output is not
              // compared.
              return out.rfind("HANDTEST frame 10 shot 0 mode creature obj 520000 (camera 0 0 40) aim 0 0 pixel 320 240\n",
                               0) == 0
                         ? 0
                         : 2;
            }),
            exitedWith(0));
}

}  // namespace
