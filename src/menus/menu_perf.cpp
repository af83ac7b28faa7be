/*
 * Sums the timings of a fixed run of menu frames and returns one report line from the call that
 * completes the run, nothing before or after it.
 */
#include "src/menus/menu_perf.h"

#include <algorithm>
#include <cstdlib>

#include "util/printf_text.h"

namespace vesk {

int menuPerfFrames(const char* value) {
  const int n = value ? std::atoi(value) : 0;
  // Null or non-numeric text counts as 0 and so gives 150, as "59" does; "60" stays 60.
  return n < 60 ? 150 : n;
}

std::optional<std::string> MenuPerf::frame(double cpuMs, double liveMs, double totalMs, const MenuPerfLook& look) {
  if (seen >= frames) return std::nullopt;
  if (++seen > kWarmUp) {
    cpu += cpuMs;
    live += liveMs;
    total += totalMs;
    cpuMost = std::max(cpuMost, cpuMs);
    totalMost = std::max(totalMost, totalMs);
  }
  if (seen < frames) return std::nullopt;
  // Warm-up frames count towards the run but not the sums, so the divisor leaves them out; the
  // floor of 1 avoids dividing by zero.
  const double n = std::max(1, frames - kWarmUp);
  return util::printfText(
      "menu perf (%s, %dx%d, live attract %s, %s models): CPU %.2f ms a frame (most %.2f; the live attract %.2f), "
      "CPU + GPU (glFinish) %.2f ms (most %.2f); live: %llu pictures, game frame %llu\n",
      look.cpuComposing ? "CPU composing" : "GPU layers", look.width, look.height, look.liveAttract ? "on" : "off",
      look.pcModels ? "PC" : "arcade", cpu / n, cpuMost, live / n, total / n, totalMost, look.livePictures,
      look.gameFrame);
}

}  // namespace vesk
