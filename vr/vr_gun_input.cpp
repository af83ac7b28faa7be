// The controllers as the game's light gun: the hands' rays become aim
// points on the game's screen, the triggers pulls (with hysteresis), and
// pointing down, the grips, the face buttons and the reload gestures
// reloads; the stick switches weapons and the buttons join, select and open
// the menu.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "vr/vr_scene.h"

namespace vesk::vr {
namespace {

constexpr float kPressOn = 0.6f, kPressHold = 0.4f;
constexpr float kOff = 4000;
constexpr float kUp[3] = {0, 1, 0};
// Frame 60 thus falls at about one second, however fast the test really runs.
constexpr std::uint64_t kTestFrameNs = 16'666'667;

// A trigger or grip with hysteresis: pressed above 0.6, held above 0.4.
bool pressed(float value, bool was) { return value > kPressOn || (was && value > kPressHold); }

// A trigger with its hysteresis and the latch of its pull; true on a new pull.
bool newPull(float trigger, bool& on, bool& latched) {
  // Trigger values of 0.65, 0.5, 0.65 make one pull; the value must fall to 0.4 or below before
  // another counts.
  on = pressed(trigger, on);
  const bool fresh = on && !latched;
  latched = on;
  return fresh;
}

float clampOff(float v) { return std::clamp(v, -kOff, kOff); }

// Where the ray met the flat game screen stands in for the projected aim.
void applyScreen(AimResult& aim, const Scene::ScreenAim& s, bool screenView, float halfWidth) {
  const bool inside = s.hit && std::fabs(s.x) < halfWidth && std::fabs(s.y) < 192;
  // The screen view keeps the true coordinates even outside the picture, and pointing down still
  // counts.
  if (screenView) {
    aim.onScreen = inside;
    aim.x = clampOff(s.x);
    aim.y = s.hit ? clampOff(s.y) : 0;
    aim.pointingDown = s.down;
    aim.behind = !s.hit;
    return;
  }
  if (inside) {
    aim.x = s.x;
    aim.y = s.y;
  } else {
    // A miss is parked far to the side the ray passed on, at mid height, so it reads as off
    // screen. Pointing down is cleared below, so it cannot reload in this mode.
    aim.y = 0;
    aim.x = s.x >= 0 ? kOff : -kOff;
  }
  aim.onScreen = inside;
  aim.pointingDown = aim.behind = false;
}

}  // namespace

void Scene::takeHands() {
  if (!backend) return;
  backend->setLeftHanded(leftHanded);
  backend->beginFrame(state);
  // From here on index 1 is the gun hand and index 0 the off hand, whichever physical hand holds
  // them.
  if (leftHanded) std::swap(state.hands[0], state.hands[1]);
}

void Scene::gunInput(const GameCamera& cam, bool screenView, float screenHalfWidth,
                     std::uint64_t frameNumber) {
  const Hand& gun = state.hands[1];
  const Hand& off = state.hands[0];
  // Haptics address the physical controller, so the swap made in takeHands has to be undone here.
  const int gunController = leftHanded ? 0 : 1, offController = leftHanded ? 1 : 0;
  const auto buzz = [&](int controller) {
    if (backend) backend->haptic(controller, 0.7f, 0.06f);
  };
  const auto aimOf = [&](const HandRay& ray, const ScreenAim& screen) {
    AimResult a = aimFromRay(cam, ray.origin, ray.dir, ray.distance, kUp, settings.reloadPitch);
    std::copy(ray.point, ray.point + 3, a.point);
    if (screen.valid) applyScreen(a, screen, screenView, screenHalfWidth);
    return a;
  };
  Aim& in = aimInput;

  // The gun hand.
  gunAim = aimOf(rays[1], screenAims[0]);
  in.valid = gun.active;
  in.x = clampOff(gunAim.x);
  in.y = clampOff(gunAim.y);
  in.onScreen = gunAim.onScreen;
  const std::int32_t p = pullAction(gunAim, cam.halfWidth, cam.halfHeight, settings.offscreenReload);
  in.pullIgnored = p == kPullNothing;
  // The latch is spent even when the pull does nothing, so a trigger squeezed there adds no pull
  // when the aim later moves on. The count adds up until takeAim collects it.
  if (newPull(gun.trigger, gunTriggerOn, gunPullLatched)) {
    if (p != kPullNothing) {
      ++in.pulls;
      buzz(gunController);
    }
    ++(p == kPullShoot ? pullsShot : p == kPullReload ? pullsReload : pullsIgnored);
  }
  in.triggerHeld = gunPullLatched && p != kPullNothing;
  const bool gunDown = rays[1].valid && gunAim.pointingDown;
  if (gunDown && settings.reloadDown && !gunDownLatched) in.reload = in.reloadGun = true;
  // Updated whether or not the setting is on, so enabling it while the gun already points down
  // does not reload.
  gunDownLatched = gunDown;
  in.dual = dual;

  // The off hand's gun.
  if (rays[0].valid) {
    offAim = aimOf(rays[0], screenAims[1]);
    in.offValid = true;
    in.offX = clampOff(offAim.x);
    in.offY = clampOff(offAim.y);
    in.offOnScreen = offAim.onScreen;
    const std::int32_t q = pullAction(offAim, cam.halfWidth, cam.halfHeight, settings.offscreenReload);
    in.offPullIgnored = q == kPullNothing;
    if (newPull(off.trigger, offTriggerOn, offPullLatched) && q != kPullNothing) {
      ++in.offPulls;
      buzz(offController);
    }
    in.offTriggerHeld = offPullLatched && q != kPullNothing;
    if (offAim.pointingDown && settings.reloadDown && !offDownLatched) in.reload = in.reloadOff = true;
    offDownLatched = offAim.pointingDown;
  } else {
    // Without a ray the second gun drops its uncollected pulls and its latches, so a trigger still
    // pressed when the ray returns counts as a new pull.
    in.offValid = in.offOnScreen = in.offPullIgnored = in.offTriggerHeld = false;
    in.offPulls = 0;
    in.offX = in.offY = 0;
    offTriggerOn = offPullLatched = offDownLatched = false;
  }
  // With only the off hand tracked, its aim stands in for the main one; the pull counts stay
  // separate.
  if (rays[0].valid && !rays[1].valid) {
    in.valid = true;
    in.x = in.offX;
    in.y = in.offY;
    in.onScreen = in.offOnScreen;
    in.pullIgnored = in.offPullIgnored;
  }
  // Replaces the aim only after the pulls have been judged, so what a pull does still follows from
  // the real rays.
  if (scriptedAim) {
    in.x = in.offX = scriptedAimX;
    in.y = in.offY = scriptedAimY;
    in.onScreen = true;
    in.offOnScreen = in.offValid;
  }

  // Grips and face buttons.
  offSqueezeOn = pressed(off.squeeze, offSqueezeOn);
  if (offSqueezeOn && !offSqueezeLatched) in.reload = in.reloadOff = true;
  offSqueezeLatched = offSqueezeOn;
  gunSqueezeOn = pressed(gun.squeeze, gunSqueezeOn);
  // Grip and face buttons share one latch: pressing A while the grip is held gives no second
  // reload.
  const bool gunReload = gunSqueezeOn || gun.buttonA || gun.buttonB;
  if (gunReload && !gunReloadLatched) in.reload = in.reloadGun = true;
  gunReloadLatched = gunReload;

  // Reload gestures, on the run's own clock in the scripted test.
  const std::int64_t t =
      std::int64_t(testRun ? frameNumber * kTestFrameNs : state.displayTime);
  const bool gestures = settings.shakeReload || settings.flickReload;
  const auto gesture = [&](ReloadGestures& g, const Hand& hand, bool& side, const char* name) {
    if (!g.update(hand.grip, t, settings.shakeReload, settings.shakeSensitivity,
                  settings.flickReload, settings.flickSensitivity))
      return;
    const auto frame = static_cast<unsigned long long>(frameNumber);
    // The detector has already started its quiet time by now, so an ignored gesture is used up and
    // not saved for later.
    if (controlRun > 0) {
      in.reload = side = true;
      SDL_Log("vr: %s reload (the %s gun), frame %llu", g.last, name, frame);
    } else {
      SDL_Log("vr: %s ignored (a cut-scene: no skip), frame %llu", g.last, frame);
    }
  };
  if (dual && off.active && gestures) gesture(offGestures, off, in.reloadOff, leftHanded ? "right" : "left");
  else offGestures = ReloadGestures{};
  if (gun.active && gestures) gesture(gunGestures, gun, in.reloadGun, leftHanded ? "left" : "right");
  else gunGestures = ReloadGestures{};

  // The weapon switch on the gun hand's stick.
  const float sx = gun.stick[0], sy = gun.stick[1];
  // One push gives one step, however long it is held; the stick must come back inside 0.3 before
  // the next. Mostly vertical pushes are left out.
  if (!stickLatched && std::fabs(sx) > 0.7f && std::fabs(sx) > std::fabs(sy)) {
    in.weaponStep = sx > 0 ? 1 : -1;
    stickLatched = true;
  } else if (stickLatched && std::fabs(sx) < 0.3f) {
    stickLatched = false;
  }

  if (off.buttonA && !joinLatched) in.join = true;
  joinLatched = off.buttonA;
  const bool high = gun.trigger > kPressOn || off.trigger > kPressOn || gun.buttonA || off.buttonA;
  const bool low = gun.trigger > kPressHold || off.trigger > kPressHold || gun.buttonA || off.buttonA;
  if (high && !selectLatched) in.select = true;
  // Both triggers and both A buttons act as one control. While the gun trigger rests at 0.5 after
  // a full pull, pulling the other trigger selects nothing new.
  selectLatched = high || (low && selectLatched);
  const bool menu = off.buttonB || off.menu || gun.menu;
  if (menu && !menuLatched) menuPressed = true;
  menuLatched = menu;
}

// Takes whatever is held now as already handled, so it raises no event until it is released. The
// lower threshold is used on purpose: a trigger at 0.5 counts as held, and squeezing it further is
// not a new pull.
void Scene::reseedLatches() {
  const Hand& gun = state.hands[1];
  const Hand& off = state.hands[0];
  gunTriggerOn = gunPullLatched = gun.trigger > kPressHold;
  offTriggerOn = offPullLatched = off.trigger > kPressHold;
  offSqueezeOn = offSqueezeLatched = off.squeeze > kPressHold;
  gunSqueezeOn = gun.squeeze > kPressHold;
  gunReloadLatched = gunSqueezeOn || gun.buttonA || gun.buttonB;
  joinLatched = off.buttonA;
  menuLatched = off.buttonB || off.menu || gun.menu;
  // Set even with nothing pressed; the next gunInput clears it once all the inputs are low.
  selectLatched = true;
}

Scene::Aim Scene::takeAim() {
  const Aim out = aimInput;
  // Only the one-shot events are cleared. Positions, validity and held triggers describe the
  // present state and stay, so a second call before the next gunInput repeats the aim but no pull
  // or reload.
  aimInput.pulls = aimInput.offPulls = aimInput.weaponStep = 0;
  aimInput.reload = aimInput.reloadOff = aimInput.reloadGun = false;
  aimInput.join = aimInput.select = false;
  return out;
}

bool Scene::takeMenu() {
  const bool was = menuPressed;
  menuPressed = false;
  return was;
}

}  // namespace vesk::vr
