/*
 * Checks the aiming arithmetic with fixed numbers and needs no headset or window. selfTest first
 * tries single rays with known answers, then round trips from screen to world and back, then what
 * a trigger pull does, and finally the gesture scenarios. All of them add to the caller's one
 * count of checks, failures are printed as they happen, and the number of failures is returned.
 */
#include "vr/vr_self_test.h"

#include <algorithm>
#include <cmath>

#include "vr/vr_math.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

constexpr float kOrigin[3] = {0, 0, 0};
constexpr float kUp[3] = {0, 1, 0};

// checks refers to the caller's variable, so the gesture scenarios can go on counting in it;
// failed is the counter's own and has their failures added at the end. A passing check prints
// nothing.
struct Counter {
  int& checks;
  int failed = 0;
  std::FILE* out;
  void check(bool ok, const char* label, double a = 0, double b = 0) {
    ++checks;
    if (ok) return;
    ++failed;
    std::fprintf(out, "vr aim test FAILED: %s (%g, %g)\n", label, a, b);
  }
};

// 200 screen points seen from random cameras and aimed at from a hand near
// each camera must map back to themselves.
void roundTrip(Counter& c) {
  // The fixed seed repeats the same 200 rays on every run, so a failure can be reproduced. The
  // order of the draws matters too: inserting one shifts all later values.
  TestRandom r{12345};
  float worst = 0;
  for (int i = 0; i < 200; ++i) {
    float f[12];
    for (float& v : f) v = r.next();
    const float pos[3] = {1000 * f[0] - 500, 100 * f[1] - 50, 1000 * f[2] - 500};
    const GameCamera cam = gameCameraFrom(pos, 6.2f * f[3] - 3.1f, 1.2f * f[4] - 0.6f, 400 * f[5] + 300);
    // For draws from 0 to 1, sx covers -240 to 240 and sy -185 to 185, just inside the half sizes
    // of 248 and 192 used in pulls, so each point should also count as on the screen.
    const float sx = 480 * f[6] - 240, sy = 370 * f[7] - 185, d = 385 * f[8] + 15;
    const float a = 8 * f[9] - 4, b = 5 * f[10] - 4, k = 6 * f[11] - 1;
    float target[3], start[3], dir[3];
    arcadeToWorld(cam, sx, sy, d, target);
    // The columns of the camera's rotation are its own axes, so a, b and k move the hand along
    // them, away from the eye.
    for (int j = 0; j < 3; ++j)
      start[j] = pos[j] + a * cam.rotation[3 * j] + b * cam.rotation[3 * j + 1] + k * cam.rotation[3 * j + 2];
    sub(target, start, dir);
    // The ray's full length is given as the distance so that it ends on the target. From a hand
    // beside the eye, another distance along the same line would generally appear at another
    // screen point.
    const AimResult aim = aimFromRay(cam, start, dir, length(dir), kUp, 89);
    const float error = std::max(std::fabs(aim.x - sx), std::fabs(aim.y - sy));
    worst = std::max(worst, error);
    // The message shows only the x pair; if the two agree, look at y or onScreen.
    c.check(error < 0.05f && aim.onScreen, "round trip", sx, aim.x);
  }
  std::fprintf(c.out, "vr aim test: round trip worst error %.5f arcade units (200 rays)\n", double(worst));
}

void pulls(Counter& c) {
  const GameCamera cam = gameCameraFrom(kOrigin, 0.2f, 0.05f, 496);
  const struct {
    const char* label;
    float dir[3];
    float distance;
    int offscreen;
    std::int32_t action;
  } cases[] = {
      {"pull on the screen", {13.053546f, 5.4095874f, 58.31245f}, 60, 0, kPullShoot},
      {"pull beside the screen: nothing", {52.908134f, 1.9106447f, 28.232595f}, 60, 0, kPullNothing},
      {"pull beside the screen, any: reload", {52.908134f, 1.9106447f, 28.232595f}, 60, 1, kPullReload},
      {"pull above the screen: nothing", {10.267797f, 30.477589f, 50.652634f}, 60, 0, kPullNothing},
      {"pull below the screen: reload", {10.899335f, -24.293934f, 53.768108f}, 60, 0, kPullReload},
      {"pull below, a little to the side: reload", {39.176529f, -21.68132f, 39.938953f}, 60, 0, kPullReload},
      {"pull far beside, a little low: nothing", {59.636848f, -5.9301038f, 2.8774118f}, 60, 0, kPullNothing},
      {"pull behind: nothing", {0.1f, 0, -1}, 30, 0, kPullNothing},
      {"pull pointing down: reload", {0, -1, 0.3f}, 30, 0, kPullReload},
  };
  for (const auto& p : cases) {
    const AimResult aim = aimFromRay(cam, kOrigin, p.dir, p.distance, kUp, 55);
    c.check(pullAction(aim, 248, 192, p.offscreen) == p.action, p.label);
  }
  // The pull action of a fixed aim on each side of the reload zone's edge,
  // and of an aim on the screen with any pull off it reloading.
  AimResult edge;
  // This is x = 320 at y = -202, which must still reload; one unit further, at 321, the pull must
  // do nothing.
  edge.x = 1.25f * 248 + 10;
  edge.y = -192 - 10;
  const bool inside = pullAction(edge, 248, 192, 0) == kPullReload;
  edge.x += 1;
  const bool outside = pullAction(edge, 248, 192, 0) == kPullNothing;
  AimResult on;
  on.onScreen = true;
  const bool shoot = pullAction(on, 248, 192, 1) == kPullShoot;
  c.check(inside, "pull on the reload zone's edge");
  c.check(outside, "pull past the reload zone's edge");
  c.check(shoot, "pull on the screen, any");
}

}  // namespace

int selfTest(int& checks, std::FILE* out) {
  checks = 0;
  Counter c{checks, 0, out};
  const GameCamera a = gameCameraFrom(kOrigin, 0, 0, 496);
  const float ahead[3] = {0, 0, 1};
  AimResult r = aimFromRay(a, kOrigin, ahead, 50, kUp, 55);
  c.check(std::fabs(r.x) < 0.001f && std::fabs(r.y) < 0.001f && r.onScreen, "centre", r.x, r.y);
  roundTrip(c);

  GameCamera b = gameCameraFrom(kOrigin, 0.3f, 0.1f, 496);
  const float side[3] = {59.565018f, 9.5745945f, 52.538902f};
  r = aimFromRay(b, kOrigin, side, 80, kUp, 55);
  c.check(!r.onScreen && std::fabs(r.x - 300) < 0.01f, "off the 4:3 screen", r.x, r.y);
  // Half of a 16:9 screen 192 units high to its middle: 192 * 16 / 9 = 341.33. The ray lands at x
  // = 300, so the same aim passes from off to on the screen by this change alone.
  b.halfWidth = 341.33334f;
  r = aimFromRay(b, kOrigin, side, 80, kUp, 55);
  c.check(r.onScreen, "on the 16:9 screen", r.x, r.y);
  // down still leans a little ahead, about 73 degrees below the horizontal, which sets it apart
  // from the ray that points behind.
  const float back[3] = {0.1f, 0, -1}, down[3] = {0, -1, 0.3f};
  r = aimFromRay(a, kOrigin, back, 30, kUp, 55);
  c.check(r.behind && !r.onScreen, "behind", r.x, r.y);
  r = aimFromRay(a, kOrigin, down, 30, kUp, 55);
  c.check(r.pointingDown && !r.onScreen, "down", r.x, r.y);
  pulls(c);

  c.failed += gestureScenarios(checks, out);
  std::fprintf(out, "vr aim test: %d checks, %d failed\n", checks, c.failed);
  return c.failed;
}

}  // namespace vesk::vr
