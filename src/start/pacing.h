// Frame pacing: the swap interval, the frame limiter and the periods that the
// main loop paces its frames and ticks by, chosen from the frame-rate, vsync
// and variable-refresh settings and the display's refresh rate.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>

namespace vesk {
namespace game {
class LaunchConfig;
}

// main's pacing state for the whole run.
struct Pacing {
  int swapInterval = -1;                // the interval last set; -1 none yet
  std::uint64_t limiterPeriod = 0;      // ns a rendered frame lasts at least; 0 no limiter
  std::uint64_t plainLimiterPeriod = 0; // the same without the vsync allowance
  std::uint64_t vsyncPeriod = 0;        // ns vsync paces at; 0 when it does not pace
  std::uint64_t framePeriod = 16666667; // ns of one frame at the render rate, or the menus' own
  int renderRate = 60;                  // frames a second; 0 unlimited
  bool paceByTick = false;              // variable refresh: frames follow the game's tick
  bool swapNoWait = false;              // the swap was found not to wait for vsync
  bool oldPacing = false;               // VESK_OLD_PACING: no limiter of a vsync multiple
};

// What pacing depends on besides the settings.
struct PacingRun {
  int renderFps = -1;  // --render-fps, -1 not given
  bool inputTest = false;
  SDL_Window* window = nullptr;
  bool vr = false, vrPacesFrames = false, vrMenuPanel = false;
  bool bossTick = false, pcMode = false;  // the game clock runs at 60 Hz under Auto
  bool qwel = false;
  double qwelSpeed = 1.0;
};

// The refresh rate of the window's display in its current mode; 60 when it
// is unknown or not above 1.
double displayRefresh(SDL_Window* window);

// Sets the swap interval through setSwapInterval (false: refused) and writes
// the pacing state; the settings' frame rate 57 stands for the arcade's
// 57.52 Hz.
void setUpPacing(Pacing& p, const game::LaunchConfig& settings, const PacingRun& run,
                 const std::function<bool(int interval)>& setSwapInterval);

}  // namespace vesk
