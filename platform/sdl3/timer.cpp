#include "platform/sdl3/sdl2.h"

#include <chrono>
#include <thread>

namespace vesk::sdl3 {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point start() {
  static const Clock::time_point t = Clock::now();
  return t;
}

// Touch the start time when the layer loads, so the ticks count from there.
const auto gStarted = start();

}  // namespace

Uint64 SDL_GetTicksNS(void) {
  return static_cast<Uint64>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start()).count());
}

Uint64 SDL_GetTicks(void) { return SDL_GetTicksNS() / 1000000u; }
Uint64 SDL_GetPerformanceCounter(void) { return sdl2::SDL_GetPerformanceCounter(); }
Uint64 SDL_GetPerformanceFrequency(void) { return sdl2::SDL_GetPerformanceFrequency(); }
void SDL_Delay(Uint32 ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
void SDL_DelayNS(Uint64 ns) { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); }

void SDL_DelayPrecise(Uint64 ns) {
  // Sleeping overshoots by up to a scheduler slice; sleep short of the goal in
  // small steps and spin the last stretch.
  constexpr Uint64 kSpin = 1'000'000;  // 1 ms
  const Uint64 goal = SDL_GetTicksNS() + ns;
  for (Uint64 now = SDL_GetTicksNS(); now + kSpin < goal; now = SDL_GetTicksNS())
    std::this_thread::sleep_for(std::chrono::nanoseconds((goal - now - kSpin) / 2 + 1));
  // Yielding here would hand the core away on a loaded machine and overshoot
  // by a whole slice; the last stretch is a plain spin.
  while (SDL_GetTicksNS() < goal) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

}  // namespace vesk::sdl3
