/*
 * Holds the timing and file-name rules of showing a frame. The interpolation factor and the
 * refresh estimate are plain functions of their arguments; the swap detector keeps a window
 * between passes and rewrites the pacing when the swap turns out not to wait. Times are unsigned
 * counts of nanoseconds, so differences that can be negative are taken in signed or floating
 * types.
 */
#include "src/loop/present.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "render/gl.h"
#include "render/png.h"
#include "util/file_io.h"

namespace vesk {
namespace {

constexpr int kDetectorPasses = 240;
constexpr std::uint64_t kDetectorSpan = 4800;  // vsync periods a window may last

}  // namespace

float interpolationAlpha(std::uint64_t now, std::uint64_t next, std::uint64_t period,
                         std::uint64_t a, bool oldPacing, std::uint64_t clock) {
  const double span = static_cast<double>(std::max<std::uint64_t>(a, 1));
  // With period and a both 16 and next 100, now 88 gives 8 / 16 = 0.5 and now 96 gives 1: the
  // factor is full a quarter period before the next tick is due.
  const double at = oldPacing ? static_cast<double>(clock) + static_cast<double>(a) -
                                    static_cast<double>(next)
                              : static_cast<double>(now) - static_cast<double>(next) +
                                    static_cast<double>(period / 4) + static_cast<double>(a);
  return static_cast<float>(std::clamp(at / span, 0.0, 1.0));
}

std::uint64_t presentEstimate(std::uint64_t estimate, std::uint64_t lastPresent,
                              std::uint64_t vsyncPeriod) {
  if (estimate == 0) return lastPresent;
  // With an estimate of 1000, a period of 160 and a present at 1176, the error is 16, so the
  // result is 1160 + 2 = 1162.
  const auto e = static_cast<std::int64_t>(lastPresent) -
                 static_cast<std::int64_t>(estimate + vsyncPeriod);
  const auto half = static_cast<std::int64_t>(vsyncPeriod / 2);
  if (e < -half || e > half) return lastPresent;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(estimate + vsyncPeriod) + e / 8);
}

bool SwapDetector::pass(std::uint64_t lastPresent, std::uint64_t vsyncPeriod, Pacing& pacing) {
  if (vsyncPeriod == 0) return false;
  bool switched = false;
  // The first pass only opens a window. One that outlasts 4800 periods, as after a long stall, is
  // discarded and a new one begins.
  if (windowStart_ != 0 && lastPresent - windowStart_ <= kDetectorSpan * vsyncPeriod) {
    if (++count_ < kDetectorPasses) return false;
    const double mean = static_cast<double>(lastPresent - windowStart_) / kDetectorPasses;
    // At 60 Hz the limit is 15.83 ms a pass. Setting the vsync period to 0 makes a later call that
    // is given it return at once.
    if (mean < 0.95 * static_cast<double>(vsyncPeriod)) {
      pacing.swapNoWait = true;
      pacing.limiterPeriod = pacing.plainLimiterPeriod;
      pacing.vsyncPeriod = 0;
      SDL_Log(
          "frame pacing: the swap does not wait for the display (%.2f ms a frame, the refresh "
          "%.2f ms): the frame limiter paces",
          mean / 1e6, static_cast<double>(vsyncPeriod) / 1e6);
      switched = true;
    }
  }
  windowStart_ = lastPresent;
  count_ = 0;
  return switched;
}

PillarBars pillarBars(int aspect, int width, int height) {
  const double ratio = aspect == 1 ? 496.0 / 384.0 : aspect == 2 ? 1.6 : 0;
  if (ratio == 0) return {};
  const int picture = static_cast<int>(std::lround(height * ratio));
  if (picture >= width) return {};
  // The right bar takes the odd pixel: aspect 1 at 1920 x 1080 gives a picture of 1395 and bars of
  // 262 and 263.
  const int left = (width - picture) / 2;
  return {picture, left, width - picture - left};
}

void clearPillarBars(int aspect, int width, int height) {
  const PillarBars bars = pillarBars(aspect, width, height);
  if (bars.picture == 0) return;
  gl::Enable(GL_SCISSOR_TEST);
  gl::ClearColor(0, 0, 0, 1);
  gl::Scissor(0, 0, bars.left, height);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  gl::Scissor(width - bars.right, 0, bars.right, height);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  // Left on, the scissor would confine later drawing to the right bar; the clear colour stays
  // black.
  gl::Disable(GL_SCISSOR_TEST);
}

std::string timestamp(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &tm);
  return text;
}

bool plainFileName(const std::string& name) {
  // Two dots are refused anywhere in the name, so "a..b" fails too.
  return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

std::optional<std::string> screenshotPath(const std::string& folder, const std::string& requested,
                                          const std::string& stamp, std::uint64_t frame) {
  if (requested.empty())
    return folder + "/vesk_" + stamp + "_f" + std::to_string(frame) + ".png";
  if (!plainFileName(requested)) return std::nullopt;
  return folder + "/" + requested + ".png";
}

std::string writeShot(const std::string& path, bool automatic, int width, int height,
                      const std::vector<std::uint8_t>& rgb) {
  const std::string name = automatic ? claimFreeName(path) : path;
  if (!name.empty() && writePng(name, width, height, rgb)) return name;
  // Only an automatic name is removed after a failed write; a given path may hold an earlier
  // picture.
  if (!name.empty() && automatic) std::remove(name.c_str());
  SDL_Log("screenshot: could not write %s", (name.empty() ? path : name).c_str());
  return {};
}

}  // namespace vesk
