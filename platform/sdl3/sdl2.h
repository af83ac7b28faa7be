// Included by the layer's sources only: the SDL3 declarations first, then
// SDL2's own header, whose names stay in the global namespace.
#pragma once
#include <SDL3/SDL.h>
#include <SDL.h>

#include <vector>

#include "platform/sdl3/sdl2_functions.h"

// SDL2 and the many libraries it needs are loaded on the first call of one
// of its functions, not as the program starts, so a run that opens no window
// (`vesk --version`, the tools) never pays for them. The layer calls SDL2
// through these objects, sdl2::SDL_Init(flags) for ::SDL_Init(flags).
namespace vesk::sdl2 {
// Loads SDL2 and resolves its functions, once, from whichever thread comes
// first. Without SDL2 the program stops here with the loader's message.
void load();

template <class F>
struct Function;
template <class R, class... A>
struct Function<R (*)(A...)> {
  R (*address)(A...);
  R operator()(A... a) const {
    load();
    return address(a...);
  }
};
// A function with a format: the arguments after it are passed on as given.
template <class R, class... A>
struct Function<R (*)(A..., ...)> {
  R (*address)(A..., ...);
  template <class... V>
  R operator()(A... a, V... v) const {
    load();
    return address(a..., v...);
  }
};

#define VESK_SDL2_DECLARE(name) extern Function<decltype(&::name)> name;
VESK_SDL2_FUNCTIONS(VESK_SDL2_DECLARE)
#undef VESK_SDL2_DECLARE
extern Function<int (*)(const char*, ...)> SDL_SetError;
}  // namespace vesk::sdl2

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
// SDL2's clock starts anew with its next start: the events' stamps find
// where it starts on the layer's clock again.
void sdl2ClockRestarts();
bool virtualEventsWaiting();
}  // namespace vesk::sdl3
