// SDL events made by hand for the input tests, in SDL3's shape.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>

namespace vesk::test {

// A key by its scancode alone: key.key and key.mod stay 0, so code that matches key codes needs
// keyDown.
inline SDL_Event keyEvent(std::int32_t scancode, bool down = true, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  e.key.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.down = down;
  e.key.repeat = repeat;
  return e;
}

// A key going down by its key code, with modifiers.
inline SDL_Event keyDown(SDL_Keycode key, SDL_Keymod mod = 0) {
  SDL_Event e{};
  e.type = SDL_EVENT_KEY_DOWN;
  e.key.key = key;
  e.key.down = true;
  e.key.mod = mod;
  return e;
}

// The mouse moved to the point.
inline SDL_Event mouseMotion(float x, float y) {
  // Only the position is filled in; the relative motion, xrel and yrel, stays 0.
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_MOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// A left click at the point: the press and the release.
inline std::array<SDL_Event, 2> leftClick(float x, float y) {
  SDL_Event down{};
  down.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.down = true;
  down.button.x = x;
  down.button.y = y;
  // Copying the press gives the release the same button and point, so only the type and the down
  // state change.
  SDL_Event up = down;
  up.type = SDL_EVENT_MOUSE_BUTTON_UP;
  up.button.down = false;
  return {down, up};
}

// The pad builders share the default id 7, so events from different builders belong to one pad
// unless a test says otherwise.
inline SDL_Event padButton(int button, bool down = true, SDL_JoystickID which = 7,
                           std::uint64_t ns = 0) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_GAMEPAD_BUTTON_DOWN : SDL_EVENT_GAMEPAD_BUTTON_UP;
  e.common.timestamp = ns;
  e.gbutton.which = which;
  e.gbutton.button = static_cast<Uint8>(button);
  e.gbutton.down = down;
  return e;
}

// The value has to fit a Sint16, -32768 to 32767: the cast turns 32768 into -32768, the opposite
// end of the axis.
inline SDL_Event padAxis(int axis, int value, SDL_JoystickID which = 7, std::uint64_t ns = 0) {
  SDL_Event e{};
  e.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
  e.common.timestamp = ns;
  e.gaxis.which = which;
  e.gaxis.axis = static_cast<Uint8>(axis);
  e.gaxis.value = static_cast<Sint16>(value);
  return e;
}

// Takes one of SDL's touchpad down, motion or up types; SDL gives x and y as fractions of the pad,
// 0 to 1. The touchpad index stays 0, the first one.
inline SDL_Event padTouch(Uint32 type, int finger, float x, float y, SDL_JoystickID which = 7) {
  SDL_Event e{};
  e.type = type;
  e.gtouchpad.which = which;
  e.gtouchpad.finger = finger;
  e.gtouchpad.x = x;
  e.gtouchpad.y = y;
  e.gtouchpad.pressure = type == SDL_EVENT_GAMEPAD_TOUCHPAD_UP ? 0.0f : 1.0f;
  return e;
}

// Here ns is the sensor's own clock; common.timestamp stays 0, unlike in padButton and padAxis.
inline SDL_Event padSensor(int sensor, std::uint64_t ns, float x, float y, float z,
                           SDL_JoystickID which = 7) {
  SDL_Event e{};
  e.type = SDL_EVENT_GAMEPAD_SENSOR_UPDATE;
  e.gsensor.which = which;
  e.gsensor.sensor = sensor;
  e.gsensor.data[0] = x;
  e.gsensor.data[1] = y;
  e.gsensor.data[2] = z;
  e.gsensor.sensor_timestamp = ns;
  return e;
}

// A press with no release after it, at point (0, 0).
inline SDL_Event mouseDown(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  e.button.button = button;
  e.button.down = true;
  return e;
}

}  // namespace vesk::test
