// The free camera's input from keys, mouse and pads.
#include "src/game_screen/free_cam_input.h"

#include <algorithm>
#include <cmath>

namespace vesk {
namespace {

// Mouse look is an angle per pixel and does not depend on the frame rate: a drag of 100 pixels
// turns the camera by 0.4 radians.
constexpr float kLookPerPixel = 0.004f;   // radians
constexpr float kStickTurn = 2;           // radians a second at full tilt
constexpr float kDeadZone = 0.2f;
constexpr float kAxisFull = 32767;

// The keys that move the camera and change its speed.
constexpr SDL_Scancode kCamKeys[] = {
    SDL_SCANCODE_W,     SDL_SCANCODE_A,      SDL_SCANCODE_S,    SDL_SCANCODE_D,
    SDL_SCANCODE_Q,     SDL_SCANCODE_E,      SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,   SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT,
    SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL,
};

float axis(SDL_Gamepad* pad, SDL_GamepadAxis a) {
  // The lowest raw value, -32768, divides to slightly under -1, hence the clamp. Values inside the
  // dead zone become 0 and those outside keep their size, so the output starts at about 0.2
  // instead of rising from 0.
  const float v = static_cast<float>(SDL_GetGamepadAxis(pad, a)) / kAxisFull;
  return std::fabs(v) < kDeadZone ? 0 : std::clamp(v, -1.0f, 1.0f);
}
float button(SDL_Gamepad* pad, SDL_GamepadButton b) { return SDL_GetGamepadButton(pad, b) ? 1.0f : 0.0f; }

}  // namespace

bool freeCamEvent(FreeCamKeys& keys, const SDL_Event& e, bool leftDrags) {
  switch (e.type) {
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
      if (e.button.button != SDL_BUTTON_RIGHT && !(leftDrags && e.button.button == SDL_BUTTON_LEFT))
        return false;
      keys.drag = e.button.down;
      return true;
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
      // Other keys are left to the caller. The check also keeps the index below within the 512
      // entries of held, since only the listed scancodes get through.
      if (std::find(std::begin(kCamKeys), std::end(kCamKeys), e.key.scancode) == std::end(kCamKeys))
        return false;
      keys.held[static_cast<std::size_t>(e.key.scancode)] = e.key.down;
      return true;
    case SDL_EVENT_MOUSE_MOTION:
      // Motion without a drag is not taken, so the caller can still use it for something else.
      if (!keys.drag) return false;
      keys.look[0] += e.motion.xrel;
      keys.look[1] += e.motion.yrel;
      return true;
    case SDL_EVENT_MOUSE_WHEEL:
      keys.zoom += e.wheel.y;
      return true;
    default:
      return false;
  }
}

FreeCamInput freeCamInput(FreeCamKeys& keys, bool fast, float dt) {
  int count = 0;
  const bool* board = SDL_GetKeyboardState(&count);
  // A key counts when either source has it down, so key events that never reach SDL's keyboard
  // state work too. The result is 1 or 0 so that opposite keys cancel by subtraction.
  const auto down = [&](SDL_Scancode c) {
    const bool pressed = board != nullptr && c < count && board[c];
    return pressed || keys.held[static_cast<std::size_t>(c)] ? 1.0f : 0.0f;
  };
  FreeCamInput in;
  in.moveRight = down(SDL_SCANCODE_D) + down(SDL_SCANCODE_RIGHT) - down(SDL_SCANCODE_A) - down(SDL_SCANCODE_LEFT);
  in.moveUp = down(SDL_SCANCODE_E) - down(SDL_SCANCODE_Q);
  in.moveForward = down(SDL_SCANCODE_W) + down(SDL_SCANCODE_UP) - down(SDL_SCANCODE_S) - down(SDL_SCANCODE_DOWN);
  in.fast = down(SDL_SCANCODE_LSHIFT) + down(SDL_SCANCODE_RSHIFT) > 0;
  in.slow = down(SDL_SCANCODE_LCTRL) + down(SDL_SCANCODE_RCTRL) > 0;
  in.yaw = keys.look[0] * kLookPerPixel;
  // Negated because yrel grows downwards: dragging the mouse up raises the pitch.
  in.pitch = keys.look[1] * -kLookPerPixel;
  in.zoom = keys.zoom;
  // Motion and wheel steps are used up by this frame; left in place, they would turn and zoom the
  // camera again on the next one. The held keys stay until their release event.
  keys.look[0] = keys.look[1] = 0;
  keys.zoom = 0;

  int pads = 0;
  SDL_JoystickID* ids = SDL_GetGamepads(&pads);
  for (int i = 0; i < pads; ++i) {
    SDL_Gamepad* pad = SDL_GetGamepadFromID(ids[i]);
    // SDL lists connected pads, and gives null for one that has not been opened.
    if (pad == nullptr) continue;
    in.moveRight += axis(pad, SDL_GAMEPAD_AXIS_LEFTX);
    in.moveForward -= axis(pad, SDL_GAMEPAD_AXIS_LEFTY);
    in.moveUp += axis(pad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) - axis(pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER) +
                 button(pad, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER) - button(pad, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER);
    // A stick gives a rate, so it is scaled by the time step: full tilt at 1/60 s adds about 0.033
    // radians. The mouse part above is already an angle and is not scaled.
    in.yaw += axis(pad, SDL_GAMEPAD_AXIS_RIGHTX) * kStickTurn * dt;
    in.pitch -= axis(pad, SDL_GAMEPAD_AXIS_RIGHTY) * kStickTurn * dt;
  }
  SDL_free(ids);
  in.fast = in.fast || fast;
  // Keys and pads add up, for example D with the right arrow gives 2, so the sums are brought back
  // to full speed only after all sources are in.
  for (float* move : {&in.moveRight, &in.moveUp, &in.moveForward}) *move = std::clamp(*move, -1.0f, 1.0f);
  return in;
}

float freeCamDt(std::uint64_t now, std::uint64_t& lastStep, bool inputTest) {
  float dt = 0;
  if (inputTest)
    dt = 1.0f / 60;
  else if (lastStep != 0 && now > lastStep)
    dt = static_cast<float>(now - lastStep) / 1e9f;
  lastStep = now;
  return dt;
}

}  // namespace vesk
