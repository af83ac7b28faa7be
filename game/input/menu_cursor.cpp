/*
 * Gathers gamepad touchpad and gyro input into pointer motion and a click for the menus. event()
 * passes finger events to touchpad() and gyro samples to gyro(). Both add to the shared sums dx_
 * and dy_, in units of the menu picture's width, until take() hands them out and clears them. Each
 * pad has its own entry in pads_ for its finger, left trigger and sensor time, so differences are
 * never formed between samples of two pads.
 */
#include "game/input/menu_cursor.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

namespace vesk::game {
namespace {

constexpr int kTriggerHeld = 16000;
constexpr float kGyroQuiet = 0.02f;     // rad/s below which a rate moves nothing
constexpr float kMaxStep = 0.05f;       // seconds between two gyro samples at most
constexpr float kGyroTurn = 0.7f;       // radians of turn across the menu's width
constexpr float kTouchGain = 0.6f;      // of the menu's width for the pad's width, slowly
constexpr float kFastStep = 0.05f;      // a touch step this long or longer is fastest
constexpr float kTouchVertical = 0.6f;  // the pad is wider than high

float percent(std::int32_t speed) { return static_cast<float>(std::clamp(speed, 10, 300)) / 100; }

}  // namespace

bool MenuCursor::event(const SDL_Event& e, const MenuCursorConfig& config, float scale) {
  switch (e.type) {
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
      // The trigger is followed even with the gyro off, so mode 1 knows its state as soon as it is
      // chosen.
      if (e.gaxis.axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER)
        pads_[e.gaxis.which].leftTrigger = e.gaxis.value > kTriggerHeld;
      return false;
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
      if (!config.touch || e.gbutton.button != SDL_GAMEPAD_BUTTON_TOUCHPAD) return false;
      if (e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN) {
        click_ = true;
        lastPad = e.gbutton.which;
        ++clicks;
      }
      // The release is used up as well, so the caller does not see half of a press.
      return true;
    case SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN:
    case SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION:
    case SDL_EVENT_GAMEPAD_TOUCHPAD_UP:
      return config.touch && touchpad(e.gtouchpad, config, scale);
    case SDL_EVENT_GAMEPAD_SENSOR_UPDATE:
      if (e.gsensor.sensor == SDL_SENSOR_GYRO) gyro(e.gsensor, e.common.timestamp, config, scale);
      return false;
    default:
      return false;
  }
}

bool MenuCursor::touchpad(const SDL_GamepadTouchpadEvent& t, const MenuCursorConfig& config,
                          float scale) {
  if (t.finger != 0) return true;  // a second finger is ignored
  PadState& p = pads_[t.which];
  if (t.type == SDL_EVENT_GAMEPAD_TOUCHPAD_UP) {
    p.fingerDown = false;
  } else if (t.type == SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN || !p.fingerDown) {
    // A motion without a known finger down also only sets the starting point, so the pointer does
    // not jump.
    p.fingerDown = true;
    p.lastX = t.x;
    p.lastY = t.y;
  } else {
    // With a scale of 1000 at 100 %, a step of 0.01 gives g = 1.4 * 600 = 840, so 8.4 pixels; from
    // 0.05 on the factor stays at 3.
    const float d = std::hypot(t.x - p.lastX, t.y - p.lastY);
    // Faster swipes go further, up to three times as far.
    const float g =
        (std::min(d, kFastStep) * 40 + 1) * scale * kTouchGain * percent(config.touchSpeed);
    dx_ += (t.x - p.lastX) * g;
    dy_ += (t.y - p.lastY) * g * kTouchVertical;
    p.lastX = t.x;
    p.lastY = t.y;
    lastPad = t.which;
    ++touchMoves;
  }
  return true;
}

void MenuCursor::gyro(const SDL_GamepadSensorEvent& s, std::uint64_t eventTime,
                      const MenuCursorConfig& config, float scale) {
  PadState& p = pads_[s.which];
  const std::uint64_t t = s.sensor_timestamp ? s.sensor_timestamp : eventTime;
  float dt = 0;
  if (p.lastSensorTime != 0 && p.lastSensorTime < t)
    dt = std::min(static_cast<float>(t - p.lastSensorTime) * 1e-9f, kMaxStep);
  // Stored before the on/off test, so pressing the trigger does not count the time before it as
  // turning.
  p.lastSensorTime = t;
  const bool on = config.gyro >= 2 || (config.gyro == 1 && p.leftTrigger);
  if (!on || dt <= 0) return;
  // A scale of 1400 at 100 % and 10 ms give k = 20, so a yaw of 0.5 rad/s moves 10 pixels.
  const float k = scale / kGyroTurn * percent(config.gyroSpeed) * dt;
  const float pitch = s.data[0], yaw = s.data[1];
  if (std::fabs(yaw) > kGyroQuiet) dx_ -= yaw * k;
  if (std::fabs(pitch) > kGyroQuiet) dy_ -= pitch * k;
  lastPad = s.which;
  ++gyroMoves;
}

bool MenuCursor::take(float& dx, float& dy, bool& click) {
  dx = dx_;
  dy = dy_;
  click = click_;
  const bool any = dx_ != 0 || dy_ != 0 || click_;
  dx_ = dy_ = 0;
  click_ = false;
  return any;
}

}  // namespace vesk::game
