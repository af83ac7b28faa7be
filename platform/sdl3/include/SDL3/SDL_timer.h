#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// Milliseconds and nanoseconds since the layer was first used.
Uint64 SDL_GetTicks(void);
Uint64 SDL_GetTicksNS(void);
Uint64 SDL_GetPerformanceCounter(void);
Uint64 SDL_GetPerformanceFrequency(void);
void SDL_Delay(Uint32 ms);
void SDL_DelayNS(Uint64 ns);
// Waits as close to the given time as possible: sleeps, then spins the rest.
void SDL_DelayPrecise(Uint64 ns);

}  // namespace vesk::sdl3
