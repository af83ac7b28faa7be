/*
 * Gives access to game controllers through a common layout of buttons, axes, touchpads and
 * sensors. A pad is first known by its joystick id, from the list or from an added event; opening
 * that id gives the SDL_Gamepad handle which the state, rumble, light and sensor calls take.
 * Events carry the id, so SDL_GetGamepadFromID leads back from an event to the open handle. Each
 * opened handle is given back with SDL_CloseGamepad.
 */
#pragma once
#include <SDL3/SDL_joystick.h>
#include <SDL3/SDL_sensor.h>
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

struct SDL_Gamepad;

// SDL2 numbers its controller types differently (its Xbox 360 is 1, here it is 2), so a type has
// to be translated between the two and not cast.
enum SDL_GamepadType {
  SDL_GAMEPAD_TYPE_UNKNOWN = 0,
  SDL_GAMEPAD_TYPE_STANDARD,
  SDL_GAMEPAD_TYPE_XBOX360,
  SDL_GAMEPAD_TYPE_XBOXONE,
  SDL_GAMEPAD_TYPE_PS3,
  SDL_GAMEPAD_TYPE_PS4,
  SDL_GAMEPAD_TYPE_PS5,
  SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO,
  SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT,
  SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT,
  SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR,
  SDL_GAMEPAD_TYPE_COUNT
};

// A pad's buttons by their place: south is the bottom face button.
enum SDL_GamepadButton {
  // Being -1, this makes SOUTH 0 and TOUCHPAD 20, the same numbers as SDL2's buttons. The count is
  // therefore 26 and can size an array indexed by button.
  SDL_GAMEPAD_BUTTON_INVALID = -1,
  SDL_GAMEPAD_BUTTON_SOUTH,
  SDL_GAMEPAD_BUTTON_EAST,
  SDL_GAMEPAD_BUTTON_WEST,
  SDL_GAMEPAD_BUTTON_NORTH,
  SDL_GAMEPAD_BUTTON_BACK,
  SDL_GAMEPAD_BUTTON_GUIDE,
  SDL_GAMEPAD_BUTTON_START,
  SDL_GAMEPAD_BUTTON_LEFT_STICK,
  SDL_GAMEPAD_BUTTON_RIGHT_STICK,
  SDL_GAMEPAD_BUTTON_LEFT_SHOULDER,
  SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER,
  SDL_GAMEPAD_BUTTON_DPAD_UP,
  SDL_GAMEPAD_BUTTON_DPAD_DOWN,
  SDL_GAMEPAD_BUTTON_DPAD_LEFT,
  SDL_GAMEPAD_BUTTON_DPAD_RIGHT,
  SDL_GAMEPAD_BUTTON_MISC1,
  SDL_GAMEPAD_BUTTON_RIGHT_PADDLE1,
  SDL_GAMEPAD_BUTTON_LEFT_PADDLE1,
  SDL_GAMEPAD_BUTTON_RIGHT_PADDLE2,
  SDL_GAMEPAD_BUTTON_LEFT_PADDLE2,
  SDL_GAMEPAD_BUTTON_TOUCHPAD,
  SDL_GAMEPAD_BUTTON_MISC2,  // 21 to 25 never occur over SDL2
  SDL_GAMEPAD_BUTTON_MISC3,
  SDL_GAMEPAD_BUTTON_MISC4,
  SDL_GAMEPAD_BUTTON_MISC5,
  SDL_GAMEPAD_BUTTON_MISC6,
  SDL_GAMEPAD_BUTTON_COUNT
};

// Sticks -32768 to 32767; triggers 0 to 32767.
enum SDL_GamepadAxis {
  // The axes start at 0 after this, so valid indexes are 0 to 5 and the count is 6.
  SDL_GAMEPAD_AXIS_INVALID = -1,
  SDL_GAMEPAD_AXIS_LEFTX,
  SDL_GAMEPAD_AXIS_LEFTY,
  SDL_GAMEPAD_AXIS_RIGHTX,
  SDL_GAMEPAD_AXIS_RIGHTY,
  SDL_GAMEPAD_AXIS_LEFT_TRIGGER,
  SDL_GAMEPAD_AXIS_RIGHT_TRIGGER,
  SDL_GAMEPAD_AXIS_COUNT
};

// The connected gamepads' ids, ended by 0; free with SDL_free.
SDL_JoystickID* SDL_GetGamepads(int* count);
bool SDL_IsGamepad(SDL_JoystickID instance_id);
SDL_Gamepad* SDL_OpenGamepad(SDL_JoystickID instance_id);
void SDL_CloseGamepad(SDL_Gamepad* gamepad);
SDL_Gamepad* SDL_GetGamepadFromID(SDL_JoystickID instance_id);
bool SDL_GamepadConnected(SDL_Gamepad* gamepad);
SDL_JoystickID SDL_GetGamepadID(SDL_Gamepad* gamepad);

const char* SDL_GetGamepadName(SDL_Gamepad* gamepad);
// The ForID calls take an instance id, so a pad can be named or sorted by type before it is
// opened.
const char* SDL_GetGamepadNameForID(SDL_JoystickID instance_id);
SDL_GamepadType SDL_GetGamepadType(SDL_Gamepad* gamepad);
// SDL's short text of a type ("ps5", "switchpro", ...); null beyond the types.
const char* SDL_GetGamepadStringForType(SDL_GamepadType type);
SDL_GamepadType SDL_GetGamepadTypeForID(SDL_JoystickID instance_id);
Uint16 SDL_GetGamepadVendor(SDL_Gamepad* gamepad);
Uint16 SDL_GetGamepadProduct(SDL_Gamepad* gamepad);
int SDL_GetGamepadPlayerIndex(SDL_Gamepad* gamepad);
bool SDL_SetGamepadPlayerIndex(SDL_Gamepad* gamepad, int player_index);

bool SDL_GetGamepadButton(SDL_Gamepad* gamepad, SDL_GamepadButton button);
Sint16 SDL_GetGamepadAxis(SDL_Gamepad* gamepad, SDL_GamepadAxis axis);

// Each strength spans the whole Uint16 range, 0 for still and 65535 for full; the duration is in
// milliseconds.
bool SDL_RumbleGamepad(SDL_Gamepad* gamepad, Uint16 low_frequency_rumble,
                       Uint16 high_frequency_rumble, Uint32 duration_ms);
bool SDL_SetGamepadLED(SDL_Gamepad* gamepad, Uint8 red, Uint8 green, Uint8 blue);
bool SDL_SendGamepadEffect(SDL_Gamepad* gamepad, const void* data, int size);

bool SDL_GamepadHasSensor(SDL_Gamepad* gamepad, SDL_SensorType type);
// Sensors are off until enabled, so SDL_EVENT_GAMEPAD_SENSOR_UPDATE needs this call first.
bool SDL_SetGamepadSensorEnabled(SDL_Gamepad* gamepad, SDL_SensorType type, bool enabled);
float SDL_GetGamepadSensorDataRate(SDL_Gamepad* gamepad, SDL_SensorType type);
int SDL_GetNumGamepadTouchpads(SDL_Gamepad* gamepad);
int SDL_GetNumGamepadTouchpadFingers(SDL_Gamepad* gamepad, int touchpad);

}  // namespace vesk::sdl3
