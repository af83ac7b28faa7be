// The main loop's time: every clock reading, pacing sleep and buffer swap
// goes through one clock, so that the loop can run on a virtual clock.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <ctime>

namespace vesk {

class LoopClock {
 public:
  virtual ~LoopClock() = default;
  virtual std::uint64_t now() = 0;           // nanoseconds
  std::uint64_t nowMs() { return now() / 1'000'000; }
  virtual void sleep(std::uint64_t ns) = 0;  // spins the last part, so the wake is on time
  virtual void swap() = 0;                   // shows the drawn frame
  // The calendar time that names screenshots.
  virtual std::time_t calendar() { return std::time(nullptr); }
};

// SDL's nanosecond clock, SDL_DelayPrecise and the window's buffer swap.
class WindowClock final : public LoopClock {
 public:
  explicit WindowClock(SDL_Window* window) : window_(window) {}
  std::uint64_t now() override { return SDL_GetTicksNS(); }
  void sleep(std::uint64_t ns) override { SDL_DelayPrecise(ns); }
  void swap() override { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_;
};

}  // namespace vesk
