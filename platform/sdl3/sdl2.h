// Included by the layer's sources only: the SDL3 declarations first, then
// SDL2's own header, whose names stay in the global namespace.
#pragma once
#include <SDL3/SDL.h>
#include <SDL.h>

#include <vector>

namespace vesk::sdl3 {
// Drops what the layer keeps about a window that is destroyed.
void forgetWindowMode(SDL_Window* window);

// SDL2 numbers joysticks from 0, SDL3 from 1 (0 is none there).
inline SDL_JoystickID idFrom2(::SDL_JoystickID id) {
  return id < 0 ? 0 : static_cast<SDL_JoystickID>(id) + 1;
}
inline ::SDL_JoystickID idTo2(SDL_JoystickID id) { return static_cast<::SDL_JoystickID>(id) - 1; }
// Scancodes and key codes: 0 to 257 agree; SDL2's media, browser and system
// keys from 258 on are renumbered (those SDL3 lacks go to its reserved
// range from 400, so each keeps a number of its own).
SDL_Scancode scancodeFrom2(int scancode);
int scancodeTo2(SDL_Scancode scancode);
SDL_Keycode keycodeFrom2(::SDL_Keycode key);
::SDL_Keycode keycodeTo2(SDL_Keycode key);

// SDL2's device index of a connected joystick, or -1.
int deviceIndexOf(SDL_JoystickID id);

// What SDL2's virtual joysticks lack and the layer keeps for them.
struct VirtualExtras {
  std::vector<int> fingers;                         // per touchpad
  std::vector<SDL_VirtualJoystickSensorDesc> sensors;
  std::vector<bool> enabled;                        // per sensor
};
// Null for a joystick that is not one of the layer's virtual joysticks.
VirtualExtras* virtualExtras(SDL_JoystickID id);
// Calls the virtual joystick's sensor callback when the first sensor is
// switched on or the last off.
void virtualSensorsChanged(SDL_JoystickID id);
// Queues the touchpad and sensor events of virtual joysticks; called after
// SDL2's joystick update so that they follow its button and axis events.
void flushVirtualEvents();
bool virtualEventsWaiting();
}  // namespace vesk::sdl3
