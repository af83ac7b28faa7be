// What the game does for light guns in the second game: the white shot
// flash for CRT guns, the white border for guns that find the screen by its
// edge, and which of the two each combination of settings turns on; before
// them, the counts of the pad and binding self-test cases that ran.
#include <array>
#include <cstdio>

#include "game/input/bind_self_test.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_aids.h"
#include "src/input_test/input_test_later.h"
#include "src/loop/main_loop.h"

namespace vesk::later {
namespace {

constexpr int kPadCount = 1170, kBindCount = 1200;
// The pad self-test's checks of a whole run.
constexpr int kPadCases = 114;
constexpr int kSave = 1443, kFirstShot = 1444, kRestore = 1451, kPictures = 1450;
constexpr std::array<int, 3> kShots{1444, 1445, 1449};
constexpr int kFlashOn = 2;
// The flash wanted on the frames 1444 + n: white, and the frames left.
constexpr std::array<bool, 7> kWant{true, true, true, true, false, true, true};
constexpr std::array<int, 7> kLeft{3, 2, 1, 0, 0, 3, 2};
// The shot state byte on a live input frame.
constexpr int kLiveShotState = 2;

}  // namespace

void flashEvents(InputTest& test, game::Runtime&) {
  game::LaunchConfig* live = test.links.live;
  if (!live) return;
  const int frame = test.t.frame;
  if (frame == kSave) {
    test.t.later.savedFlash = live->gunflash;
    live->gunflash = kFlashOn;
  } else if (frame == kRestore) {
    live->gunflash = test.t.later.savedFlash;
  }
  for (const int at : kShots)
    if (frame == at) test.clickMouse(0, 1);
}

void flashChecks(InputTest& test, game::Runtime& rt, int width, int height) {
  const int frame = test.t.frame;
  char text[200];
  if (frame == kPadCount) {
    std::snprintf(text, sizeof text, "pads: %d of %d pad-case checks ran", test.t.later.padCases, kPadCases);
    test.recordCheck(test.t.later.padCases == kPadCases, text);
  } else if (frame == kBindCount) {
    std::snprintf(text, sizeof text, "bindings: %d of %d binding-case checks ran", test.t.later.bindCases,
                  game::BindTest::kChecks);
    test.recordCheck(test.t.later.bindCases == game::BindTest::kChecks, text);
  }
  const int n = frame - kFirstShot;
  if (n < 0 || n >= int(kWant.size())) return;
  MainLoop* loop = test.links.loop;
  const bool white = loop && loop->flash.on;
  const int left = loop ? loop->flash.framesLeft : -1;
  const int phase = rt.mem.u8(port::A::kShotState);
  std::snprintf(text, sizeof text, "shot flash: frame +%d: %s (left %d), wanted %s (left %d); gun_flash_phase %d", n,
                white ? "white" : "not", left, kWant[std::size_t(n)] ? "white" : "not", kLeft[std::size_t(n)], phase);
  test.recordCheck(white == kWant[std::size_t(n)] && left == kLeft[std::size_t(n)] && phase == kLiveShotState, text);
  if (frame != kPictures || !test.links.live) return;
  const game::LaunchConfig& live = *test.links.live;
  const std::vector<AidCheck> pictures = aidPictureChecks(live, width, height);
  for (const AidCheck& c : pictures) test.recordCheck(c.ok, c.text);
  const AidCheck byType = aidsByType(live, height, sindenAutoBorder(live, height));
  test.recordCheck(byType.ok, byType.text);
}

}  // namespace vesk::later
