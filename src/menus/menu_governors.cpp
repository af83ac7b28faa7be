/*
 * Decides how fast the menus run and whether the live background is slowed or dropped, and
 * measures and writes up the menu tour. Each governor sums its frames and GPU samples until 180
 * frames are in, judges that window and leaves its verdict in the shared MenuRate. It does not
 * touch the pacing itself: applyMenuFrameRate turns the verdict into a swap interval and a frame
 * period on its next call. The lateness that feeds the governors is judged against a frame period
 * in turn.
 */
#include "src/menus/menu_governors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "util/printf_text.h"

namespace vesk {
namespace {

constexpr int kWindow = 180;
constexpr double kLateGap = 1.5;     // periods
constexpr double kSlowGapMs = 1000.0 / 48;
constexpr double kMultipleSlack = 0.03;
// With a vsync multiple the swap does the waiting, so the limiter runs 8 % faster and stays out of
// its way: at 60 fps its period is 15.4 ms against the swap's 16.7 ms.
constexpr double kMultipleLimiter = 1.08;

}  // namespace

int menuFpsAuto(const MenuRate& rate) {
  const int fps = rate.gpuClass == 1 || rate.liveOff || rate.gpuMid ? 60 : 120;
  return rate.cap > 0 && rate.cap < fps ? rate.cap : fps;
}

void applyMenuFrameRate(MenuRate& rate, Pacing& pacing, int menufps, bool vsync, int framerate,
                        double refresh, const std::function<bool(int interval)>& setSwapInterval) {
  // A refresh of 1 Hz or less counts as 60, which also keeps a zero out of the divisions below.
  const double r = refresh > 1 ? refresh : 60;
  const int wanted = menufps > 0 ? menufps : menuFpsAuto(rate);
  const double b = std::min(r, static_cast<double>(wanted));
  int interval = 0;
  bool multiple = false;
  // Without vsync, or with an unlimited frame rate, the swap does not wait.
  if (vsync && framerate >= 0) {
    const double ratio = r / b;
    const long d = std::lround(ratio);
    // The slack grows with the multiple. 119.88 Hz at 60 fps gives a ratio of 1.998, within 0.06
    // of 2, so every second refresh is used; 144 Hz gives 2.4, so the interval is 1 and the
    // limiter holds 60.
    multiple = d >= 1 && std::fabs(ratio - static_cast<double>(d)) < kMultipleSlack * static_cast<double>(d);
    interval = multiple ? static_cast<int>(d) : 1;
  }
  const int was = pacing.swapInterval;
  if (interval != pacing.swapInterval) {
    // A driver may refuse intervals of 2 and up. Then multiple must go false as well, or the frame
    // period below would rely on a swap that waits for one refresh only.
    if (!setSwapInterval(interval) && interval >= 2) {
      setSwapInterval(1);
      interval = 1;
      multiple = false;
    }
    pacing.swapInterval = interval;
  }
  pacing.framePeriod = static_cast<std::uint64_t>(
      multiple ? 1e9 / (r / interval * kMultipleLimiter) : 1e9 / b);
  const int fps = static_cast<int>(std::lround(b));
  if (fps != rate.current || interval != was) {
    const std::string how = multiple        ? "vsync every " + std::to_string(interval) + " refreshes"
                            : interval != 0 ? "vsync, limiter"
                                            : "vsync off";
    SDL_Log("menu frame rate: %d fps (%s; the display %.0f Hz; %s)", fps, menufps > 0 ? "set" : "Auto", r,
            how.c_str());
  }
  rate.current = fps;
}

bool lateMenuFrame(double gapMs, bool focused, std::uint64_t framePeriod) {
  // At 60 fps with the limiter the period is 16.7 ms, so a gap above 25 ms is late.
  return focused && gapMs > kLateGap * static_cast<double>(framePeriod) / 1e6;
}

void FrameRateGovernor::frame(bool lateFrame, MenuRate& rate, int menufps) {
  ++frames;
  if (lateFrame) ++late;
  if (frames < kWindow) return;
  const double mean = gpuN > 0 ? gpu / gpuN : 0;
  // Late windows must follow each other: more than 60 late frames of 180 add one, 60 or fewer
  // start the count again at 0.
  lateWindows = late > frames / 3 ? lateWindows + 1 : 0;
  if (menufps == 0) {
    // One step a window, 120 to 60 and later 60 to 30. The step to 30 takes late frames as a
    // reason only on an integrated or software GPU; a graphics card needs a mean above 12 ms.
    if (rate.current >= 61 && (mean > 6.0 || lateWindows >= 2)) {
      rate.cap = 60;
    } else if (rate.current >= 31 && rate.current <= 60 &&
               (mean > 12.0 || (lateWindows >= 2 && rate.gpuClass == 1))) {
      rate.cap = 30;
    }
  }
  if (rate.cap != 0 && rate.cap < rate.current)
    SDL_Log("menu frame rate: Auto: the menu's GPU %.1f ms a frame, %d of %d frames late: %d fps", mean, late,
            frames, rate.cap);
  frames = late = gpuN = 0;
  gpu = 0;
}

void LiveGovernor::frame(bool counted, bool lateFrame, MenuRate& rate, int livebg) {
  if (counted) {
    ++frames;
    if (lateFrame) ++late;
  }
  // Frames that are not counted leave the window as it stands, so it can span a visit to other
  // pages.
  if (frames < kWindow) return;
  const double mean = gpuN > 0 ? gpu / gpuN : 0;
  if (mean > 6.0 && !rate.live30) {
    rate.live30 = true;
    SDL_Log("live background: the menu's GPU time %.1f ms a frame: the attract at 30 pictures a second", mean);
  }
  // Only Auto (livebg 0) may switch the background off, while the 30 pictures above apply to any
  // setting. A mean of 11 ms sets both flags in the same window.
  if (livebg == 0 && !rate.liveOff && (mean > 10.0 || late > frames / 3)) {
    rate.liveOff = true;
    SDL_Log("live background: Auto: the menu runs slow (GPU %.1f ms a frame, %d of %d frames late): off", mean,
            late, frames);
  }
  frames = late = gpuN = 0;
  gpu = 0;
}

std::optional<TourKey> tourWalkKey(int n, int frames) {
  if (n < 10 || (n % 12 != 6 && n % 12 != 8)) return std::nullopt;
  // A release lets go of the key its press two frames before chose, even
  // when the half of the page lies between them.
  const bool down = n % 12 == 6;
  // With 40 frames, frame 18 presses Down and frame 20 lets go of it; judged by its own number,
  // frame 20 would release Up and leave Down held.
  const int pressedAt = down ? n : n - 2;
  return TourKey{pressedAt < frames / 2 ? SDLK_DOWN : SDLK_UP, down};
}

void MenuTourStats::frame(int n, double cpuMs, double gapMs, double liveMs, std::uint64_t upload, double fill) {
  if (n == 0) open = cpuMs;
  // The cost of opening the page stays out of the means: frame 0's CPU time is kept apart and
  // frames 1 to 9 are dropped.
  if (n < 10) return;
  ++frames;
  cpuSum += cpuMs;
  cpuMost = std::max(cpuMost, cpuMs);
  gapSum += gapMs;
  gapMost = std::max(gapMost, gapMs);
  liveSum += liveMs;
  uploadSum += upload;
  uploadMost = std::max(uploadMost, upload);
  fillSum += fill;
  if (gapMs > kSlowGapMs) ++slow;
}

void MenuTourStats::gpuSample(double ms) {
  // Counted apart from frames, as GPU results come in later and not every frame is timed.
  ++gpuFrames;
  gpuSum += ms;
  gpuMost = std::max(gpuMost, ms);
}

std::string menuTourReport(const TourReportHead& head, const std::vector<MenuTourStats>& pages) {
  auto mean = [](double sum, int n) { return n > 0 ? sum / n : 0.0; };
  std::string out = util::printfText("menu tour (%dx%d, %s, %s models, live attract %s): ms a frame, mean (most)\n",
                           head.width, head.height, head.renderer.c_str(), head.models.c_str(),
                           head.live.c_str());
  out += util::printfText("  %-22s %16s %8s %16s %10s %14s %13s %5s %6s\n", "page", "CPU", "live", "GPU", "open",
                "upload KB/f", "frame gap", "slow", "fill");
  double slowestCpu = 0, slowestGpu = 0;
  for (const MenuTourStats& p : pages) {
    const double cpu = mean(p.cpuSum, p.frames), gpu = mean(p.gpuSum, p.gpuFrames);
    // CPU and GPU maxima are taken separately and may belong to different pages.
    slowestCpu = std::max(slowestCpu, cpu);
    slowestGpu = std::max(slowestGpu, gpu);
    out += util::printfText("  %-22s %7.2f (%6.2f) %8.2f %7.2f (%6.2f) %10.1f %6.0f (%5.0f) %5.1f (%5.1f) %5d %6.2f\n",
                  p.label.c_str(), cpu, p.cpuMost, mean(p.liveSum, p.frames), gpu, p.gpuMost, p.open,
                  mean(static_cast<double>(p.uploadSum) / 1024, p.frames),
                  static_cast<double>(p.uploadMost) / 1024, mean(p.gapSum, p.frames), p.gapMost, p.slow,
                  mean(p.fillSum, p.frames));
  }
  out += util::printfText("menu tour: the slowest page's mean CPU %.2f ms, GPU %.2f ms\n", slowestCpu, slowestGpu);
  return out;
}

bool MenuSequence::wants(int n) const {
  // From 10 to 20 with every 5 gives frames 10, 15 and 20; a negative to has no end. The remainder
  // needs every to be at least 1, which parseMenuSequence sees to.
  return n >= from && (to < 0 || n <= to) && (n - from) % every == 0;
}

std::string MenuSequence::file(int n, std::uint32_t ms) const {
  return folder + util::printfText("/menu_%05d_%06u.png", n, ms);
}

std::optional<MenuSequence> parseMenuSequence(const std::string& value) {
  const std::size_t comma = value.find(',');
  MenuSequence seq;
  seq.folder = value.substr(0, comma);
  if (seq.folder.empty()) return std::nullopt;
  // Numbers left out keep their defaults: "shots,10" starts at frame 10, has no end and takes each
  // frame.
  if (comma != std::string::npos)
    std::sscanf(value.c_str() + comma + 1, "%d,%d,%d", &seq.from, &seq.to, &seq.every);
  seq.every = std::max(seq.every, 1);
  return seq;
}

}  // namespace vesk
