/*
 * Declares the start and stop of SDL's subsystems, chosen by flags that are single bits and so can
 * be joined: SDL_INIT_VIDEO | SDL_INIT_GAMEPAD is 0x2020.
 */
#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

using SDL_InitFlags = Uint32;
// These bits have the same values as SDL2's own flags; SDL_INIT_GAMEPAD is SDL2's game controller
// bit.
inline constexpr SDL_InitFlags SDL_INIT_AUDIO = 0x00000010u;
inline constexpr SDL_InitFlags SDL_INIT_VIDEO = 0x00000020u;
inline constexpr SDL_InitFlags SDL_INIT_JOYSTICK = 0x00000200u;
inline constexpr SDL_InitFlags SDL_INIT_HAPTIC = 0x00001000u;
inline constexpr SDL_InitFlags SDL_INIT_GAMEPAD = 0x00002000u;
inline constexpr SDL_InitFlags SDL_INIT_EVENTS = 0x00004000u;
inline constexpr SDL_InitFlags SDL_INIT_SENSOR = 0x00008000u;

bool SDL_Init(SDL_InitFlags flags);
bool SDL_InitSubSystem(SDL_InitFlags flags);
void SDL_QuitSubSystem(SDL_InitFlags flags);
SDL_InitFlags SDL_WasInit(SDL_InitFlags flags);
void SDL_Quit(void);

}  // namespace vesk::sdl3
