/*
 * Plays the weapons by itself by pushing mouse events into SDL's queue, so shots take the same
 * event route as a player's clicks. One static HandTest carries the period, the shot count and a
 * pending release from tick to tick. Each call does at most one thing: release the button, reload,
 * or pick the nearest target and shoot. A line on standard output records every shot.
 */
#include "game/session/hand_test.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "game/session/aim_skip.h"
#include "game/session/autofire.h"
#include "game/session/gun_rules.h"
#include "game/view/game_view.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kRoutine = 0, kCamX = 56, kCamY = 60, kCamZ = 64, kAlive = 200;
constexpr const char* kModes[] = {"creature", "ground", "wall"};

struct HandTest {
  int period = 0;  // 0 off
  int shots = 0;
  std::uint64_t lastShot = 0;
  bool buttonUp = false;  // the press of the last call waits for its release
};

HandTest& state() {
  static HandTest t = [] {
    HandTest h;
    if (const char* v = SDL_getenv("VESK_HAND_TEST")) {
      const long n = std::strtol(v, nullptr, 10);
      // Text that is not a number, 0 and negative values turn the test off; 1 to 4 become 4, and
      // larger values are taken as they are.
      h.period = n <= 0 ? 0 : n < 5 ? 4 : static_cast<int>(n);
    }
    return h;
  }();
  return t;
}

void pushButton(SDL_Window* window, Uint8 button, bool down, float x, float y) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
  e.button.windowID = SDL_GetWindowID(window);
  e.button.which = 0;  // the system mouse
  e.button.button = button;
  e.button.down = down;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void pushMotion(SDL_Window* window, float x, float y) {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_MOTION;
  e.motion.windowID = SDL_GetWindowID(window);
  e.motion.which = 0;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

}  // namespace

void handTestMouse(Runtime& rt, SDL_Window* window, int w, int h) {
  HandTest& t = state();
  if (t.period == 0) return;
  // Handled before the checks of mode and player, so a button pressed on the last tick of play is
  // still released.
  if (t.buttonUp) {
    t.buttonUp = false;
    pushButton(window, SDL_BUTTON_LEFT, false, 0, 0);
    return;
  }
  if (rt.weaponsOn == 0 || rt.mem.s16(port::A::kMode) != 4) return;
  if (rt.frameNumber - t.lastShot < static_cast<std::uint64_t>(t.period)) return;
  const std::uint32_t player = rt.seat_record(0);
  if (rt.mem.u8(player + gun::kState) != gun::kInPlay) return;
  // Taken before a target is sought, so a tick that finds none also waits a full period before the
  // next try.
  t.lastShot = rt.frameNumber;
  if (rt.mem.u8(player + gun::kRounds) == 0) {
    // Press and release of the reload click are queued together, so buttonUp stays false and the
    // next call has nothing to release.
    pushButton(window, SDL_BUTTON_RIGHT, true, 0, 0);
    pushButton(window, SDL_BUTTON_RIGHT, false, 0, 0);
    return;
  }
  std::uint32_t target = 0;
  float nearest = 0;
  for (const std::uint32_t obj : rt.depthObjects) {
    const float z = rt.mem.f32(obj + kCamZ);
    // Dividing by depth projects the object: camera x 100 at depth 200 lands at 248, outside the
    // limit of 220, and is passed over. Testing !(z > 10) first also rejects a depth that is not a
    // number and keeps the division away from 0.
    if (rt.mem.u16(obj + kAlive) == 0 || aimSkipped(rt.mem.u32(obj + kRoutine), rt.frameNumber) || !(z > 10) ||
        std::fabs(rt.mem.f32(obj + kCamX) * 496 / z) >= 220 || std::fabs(rt.mem.f32(obj + kCamY) * 496 / z) >= 170)
      continue;
    if (target == 0 || z < nearest) target = obj, nearest = z;
  }
  const auto& aimPoint = autofireServices().aimPoint;
  float ax = 0, ay = 0;
  // Without a target or an aim point the shot count does not advance, so the same kind of shot is
  // tried next time.
  if (target == 0 || !aimPoint || !aimPoint(rt, target, t.shots, ax, ay, 248)) return;
  const int mode = t.shots % 3;
  const float cx = rt.mem.f32(target + kCamX), cy = rt.mem.f32(target + kCamY), cz = rt.mem.f32(target + kCamZ);
  if (mode == 1) {
    // The ground before it: at its height, 25 units nearer in the floor plane.
    float gx = cx, gz = cz;
    // For a target at x 0, height 15 and depth 100, d is 100 and the depth drops to 75, so ay
    // grows from 74.4 to 99.2. Targets within 30 units keep their own position.
    const float d = std::hypot(cx, cz);
    if (d > 30) gx -= 25 * cx / d, gz -= 25 * cz / d;
    // The step towards the camera can leave the point almost beside it, where the projection would
    // blow up; the shot is given up.
    if (gz < 5) return;
    ax = gx * 496 / gz;
    ay = cy * 496 / gz;
  } else if (mode == 2) {
    ax += ax < 0 ? -90.0f : 90.0f;  // the wall beside it, away from the centre
  }
  // The shifts above can push the aim off the picture, so it is bounded before being turned into
  // window pixels.
  ax = std::clamp(ax, -230.0f, 230.0f);
  ay = std::clamp(ay, -180.0f, 180.0f);
  float px = 0, py = 0;
  GameView::fromArcade(ax, ay, w, h, px, py);
  // The motion is queued ahead of the press, so the pointer arrives before the shot is handled.
  pushMotion(window, px, py);
  pushButton(window, SDL_BUTTON_LEFT, true, px, py);
  t.buttonUp = true;
  std::printf("HANDTEST frame %llu shot %d mode %s obj %X (camera %.0f %.0f %.0f) aim %.0f %.0f pixel %.0f %.0f\n",
              static_cast<unsigned long long>(rt.frameNumber), t.shots, kModes[mode], target, static_cast<double>(cx),
              static_cast<double>(cy), static_cast<double>(cz), static_cast<double>(ax), static_cast<double>(ay),
              static_cast<double>(px), static_cast<double>(py));
  // Counts only shots really sent; the remainder by 3 picks the next kind.
  ++t.shots;
}

}  // namespace vesk::game
