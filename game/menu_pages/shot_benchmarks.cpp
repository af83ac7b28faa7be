// The screenshot harness's timings of the page it built: the Jukebox page
// turned, the action benchmark (rows scrolled by the wheel, a row's list
// opened and closed) and the frame benchmark (still and moving focus, drawn
// for the screen and for GPU layers, then a new blood splatter). They time only the front end's own
// update and drawing and print to the standard output.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "game/menu_pages/frontend_shot.h"

namespace vesk::game {
namespace {

double msSince(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

void shotActionBench(Frontend& f, unsigned ms, int frames, int list, bool log) {
  frames = std::max(frames, 2);
  std::vector<std::uint8_t> canvas;
  f.gpuLayers = true;
  f.render(canvas);
  for (const char* pass : {"rows scrolled", "dropdown open / close"}) {
    const bool dropdown = pass[0] == 'd';
    double sum = 0, most = 0, built = 0;
    for (int i = 0; i < frames; ++i) {
      FrontendInput in;
      const auto t0 = std::chrono::steady_clock::now();
      if (!dropdown) in.wheel = i % 2 == 1 ? 1 : -1;
      else if (i % 2 == 0) f.openList(list);
      else in.back = true;
      f.update(in, ms + 20 + 20 * static_cast<unsigned>(i));
      const auto t1 = std::chrono::steady_clock::now();
      f.render(canvas);
      const auto t2 = std::chrono::steady_clock::now();
      if (log)
        std::printf("  %d: list %d focus %s %.2f ms\n", i, f.dropdownOpen() ? 1 : 0, f.focusText().c_str(),
                    msSince(t0, t2));
      sum += msSince(t0, t2);
      most = std::max(most, msSince(t0, t2));
      built += msSince(t0, t1);
    }
    std::printf("front end: %s %.2f ms a frame (most %.2f; the page built %.2f; %d x %d pixels)\n",
                pass, sum / frames, most, built / frames, f.canvasPixelsW(), f.canvasPixelsH());
  }
  f.gpuLayers = false;
}

void shotJukeboxTurn(Frontend& f, int to, std::optional<int> frames) {
  const int from = gShotJbSel;
  std::vector<std::uint8_t> canvas;
  if (frames) {
    const int n = std::max(*frames, 2);
    f.gpuLayers = true;
    f.render(canvas);
    double sum = 0, most = 0;
    for (int i = 0; i < n; ++i) {
      gShotJbSel = i % 2 == 0 ? to : from;
      const auto t0 = std::chrono::steady_clock::now();
      f.refreshJukebox();
      f.render(canvas);
      const double ms = msSince(t0, std::chrono::steady_clock::now());
      sum += ms;
      most = std::max(most, ms);
    }
    std::printf("front end: Jukebox page turned %.2f ms a frame (most %.2f; %d x %d pixels)\n",
                sum / n, most, f.canvasPixelsW(), f.canvasPixelsH());
    f.gpuLayers = false;
  }
  gShotJbSel = from;
  f.refreshJukebox();
  f.render(canvas);
  gShotJbSel = to;
  f.refreshJukebox();
}

void shotFrameBench(Frontend& f, unsigned ms, int frames) {
  frames = std::max(frames, 1);
  std::vector<std::uint8_t> canvas;
  for (int k = 0; k < 4; ++k) {
    f.gpuLayers = k >= 2;
    f.render(canvas);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      FrontendInput in;
      in.down = k % 2 == 1 && i % 2 == 0;
      f.update(in, ms + 20 * static_cast<unsigned>(i));
      f.render(canvas);
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("front end: %s%s %.2f ms a frame (%d x %d pixels)\n", k % 2 == 1 ? "focus moving" : "still",
                k >= 2 ? " (GPU layers, CPU part)" : "", msSince(t0, t1) / frames, f.canvasPixelsW(),
                f.canvasPixelsH());
  }
  // A new page splatter, as a worker makes it when the seed changes, timed alone.
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<std::uint8_t> splatter =
      Frontend::splatterLayer(f.logicalWidth, static_cast<float>(f.canvasPixelsH()) / 480.0f, f.splatterSeed + 1,
                              Frontend::kAccentRed);
  std::printf("front end: a new splatter %.1f ms (on a worker; %zu bytes)\n",
              msSince(t0, std::chrono::steady_clock::now()), splatter.size());
  f.gpuLayers = false;
}

}  // namespace vesk::game
