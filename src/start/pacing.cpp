/*
 * Turns the frame-rate, vsync and variable-refresh settings and the display's refresh rate into a
 * swap interval and a set of nanosecond periods. setUpPacing picks a target rate, looks for a swap
 * interval that meets it, and derives the periods from the interval that was accepted. It reads
 * oldPacing, swapNoWait and the previous swapInterval from the state it writes, so the two flags
 * must be set before the call.
 */
#include "src/start/pacing.h"

#include <cmath>

#include "game/settings/launch_config.h"
#include "util/display.h"

namespace vesk {
namespace {

constexpr std::uint64_t kArcadeTickNs = 17384000;  // the arcade's 57.52 Hz
constexpr double kSecondNs = 1e9;

}  // namespace

double displayRefresh(SDL_Window* window) {
  util::DisplayBackend& b = util::displayBackend();
  const SDL_DisplayMode* mode =
      util::windowExclusive(window) ? b.fullscreenMode(window) : nullptr;
  if (!mode) mode = b.desktopMode(b.displayForWindow(window));
  return mode && mode->refresh_rate > 1 ? mode->refresh_rate : 60.0;
}

void setUpPacing(Pacing& p, const game::LaunchConfig& settings, const PacingRun& run,
                 const std::function<bool(int)>& setSwapInterval) {
  const double refresh = displayRefresh(run.window);
  const int framerate = settings.framerate;
  const bool fpsGiven = run.renderFps >= 0;

  // The render rate a and the exact rate g (0: none).
  int a = 0;
  double g = 0;
  bool vsync = false;
  if (fpsGiven) {
    a = run.renderFps;
    vsync = a == 60;
  } else if (framerate > 0) {
    a = framerate;
    // One second over 17384000 ns is about 57.52, so the setting 57 gives a period of about
    // 17384000 ns, where a plain 57 would give 17543859.
    g = framerate == 57 ? kSecondNs / kArcadeTickNs : a;
    vsync = settings.vsync;
  } else if (framerate == 0) {
    // With vsync the limit lies a tenth above the refresh, 66 for 60 Hz, so that the swap and not
    // the limiter holds the rate. A negative framerate skips every branch and leaves a at 0, no
    // limit.
    a = static_cast<int>(std::lroundf(static_cast<float>(settings.vsync ? refresh * 1.1 : refresh)));
    vsync = settings.vsync;
  }
  if (run.inputTest && !fpsGiven) a = 60;

  // Variable refresh: without VR the frames follow the game's tick.
  if (settings.vrr && !fpsGiven && !run.inputTest) {
    p.paceByTick = !run.vr;
    if (!run.vr) {
      vsync = false;
      const bool sixty =
          settings.gamespeed == 1 || (settings.gamespeed == -1 && (run.bossTick || run.pcMode));
      std::uint64_t base = sixty ? 1000000000 : kArcadeTickNs;
      if (run.qwel && run.qwelSpeed != 1 && run.qwelSpeed > 0.2 && run.qwelSpeed < 3)
        base = static_cast<std::uint64_t>(static_cast<double>(base) / run.qwelSpeed);
      // At sixty, base is the time of 60 ticks, otherwise of one, hence the factor 60. A qwelSpeed
      // of 1.5 cuts 1000000000 to 666666666 and raises g to about 90.
      g = (sixty ? 60 * kSecondNs : kSecondNs) / static_cast<double>(base);
      a = static_cast<int>(std::lround(g));
    }
  } else {
    p.paceByTick = false;
    vsync = vsync && !run.inputTest;
  }

  // The swap interval: a whole divisor of the refresh when the rate is one.
  int interval = vsync ? 1 : 0;
  bool divisor = false;
  if (vsync && a > 0 && !fpsGiven && !p.oldPacing) {
    const double r = framerate == 0 ? refresh : g > 0 ? g : a;
    const double d = refresh / r;
    const double c = std::round(d);
    // 120 Hz at rate 60 gives d = 2 and interval 2. 144 Hz gives 2.4, which is 0.4 off where 0.06
    // is allowed, so the interval stays 1 and the limiter keeps the rate.
    if (c >= 1 && std::abs(d - c) < 0.03 * c) {
      interval = static_cast<int>(c);
      divisor = true;
    }
  }
  // An unchanged interval is not set again, and a refusal matters only when vsync is wanted. A
  // refused 2 or more is retried as 1.
  if (interval != p.swapInterval && !setSwapInterval(interval) && vsync) {
    if (interval >= 2 && setSwapInterval(1)) {
      interval = 1;
      divisor = std::abs(refresh / a - 1) < 0.03;
    } else {
      SDL_Log("vsync: %s (the frame limiter alone keeps the rate)", SDL_GetError());
      interval = 0;
      divisor = false;
    }
  }
  p.swapInterval = interval;

  std::uint64_t period = 0;
  if (a > 0)
    period = g > 0 && (a == framerate || p.paceByTick)
                 ? static_cast<std::uint64_t>(kSecondNs / g)
                 : 1000000000ull / static_cast<unsigned>(a);
  p.limiterPeriod = p.plainLimiterPeriod = p.framePeriod = period;
  p.renderRate = a;
  p.vsyncPeriod = 0;
  if (divisor && !p.swapNoWait) {
    // The limiter runs 8% faster than the swap so that it never holds a frame past its vsync: 120
    // Hz at interval 2 gives 15432098 ns against 16666666.
    p.limiterPeriod = static_cast<std::uint64_t>(kSecondNs / (refresh / interval * 1.08));
    p.vsyncPeriod = static_cast<std::uint64_t>(kSecondNs / refresh * interval);
  }
  if (p.framePeriod == 0) p.framePeriod = static_cast<std::uint64_t>(kSecondNs / refresh);
  // This comes last because it overrides the periods chosen above; plainLimiterPeriod keeps its
  // value.
  if (run.vr && run.vrPacesFrames) {
    p.limiterPeriod = 0;
    p.renderRate = 0;
    p.vsyncPeriod = 0;
    if (run.vrMenuPanel) p.framePeriod = 1;
    setSwapInterval(0);
    p.swapInterval = 0;
  }
}

}  // namespace vesk
