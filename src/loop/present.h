// The pieces of showing a game frame that are arithmetic: the interpolation
// factor between the last two game frames, the phase lock that follows the
// display's refresh, the detector of a swap that does not wait for it, the
// side bars of a narrower picture and the screenshot's file name.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "src/start/pacing.h"

namespace vesk {

// How far the shown frame lies between the previous game frame and the
// newest: reaching 1 a quarter period after the next tick is due. With the
// old pacing it follows the clock instead. a: the last advance (doubled in
// slow motion).
float interpolationAlpha(std::uint64_t now, std::uint64_t next, std::uint64_t period,
                         std::uint64_t a, bool oldPacing, std::uint64_t clock);

// The smoothed time of the last display refresh: the estimate moves on by
// the vsync period and an eighth of the error, or starts again at the last
// present when the error is beyond half a period.
std::uint64_t presentEstimate(std::uint64_t estimate, std::uint64_t lastPresent,
                              std::uint64_t vsyncPeriod);

// Notices a swap that returns at once although vsync should pace it: over
// 240 passes the mean interval is below 95 % of the vsync period. Then the
// limiter paces alone, and the detector turns itself off.
class SwapDetector {
 public:
  // One drawn pass that is not paused; true when it switched the pacing.
  bool pass(std::uint64_t lastPresent, std::uint64_t vsyncPeriod, Pacing& pacing);

 private:
  std::uint64_t windowStart_ = 0;
  int count_ = 0;
};

// The black bars beside a picture of the aspect setting's shape (1: 496:384,
// 2: 16:10); none for other settings or a picture as wide as the drawable.
struct PillarBars {
  int picture = 0, left = 0, right = 0;
};
PillarBars pillarBars(int aspect, int width, int height);
// Clears the bars to black with the scissor test (GL context current).
void clearPillarBars(int aspect, int width, int height);

// The local time as screenshot names carry it: "%Y%m%d_%H%M%S", fifteen
// characters.
std::string timestamp(std::time_t t = std::time(nullptr));

// A name without a separator or "..": a file of the folder it is put in.
bool plainFileName(const std::string& name);

// The screenshot's path in the folder: the requested name, else
// "vesk_<stamp>_f<frame>", with ".png". A requested name that is not a plain
// file name (a separator or "..") gives none.
std::optional<std::string> screenshotPath(const std::string& folder, const std::string& requested,
                                          const std::string& stamp, std::uint64_t frame);

// Writes a screenshot of width x height RGB pixels. An automatic (time-stamped)
// name that a file already has gets "_2", "_3", ..., so two pictures of one
// second both stay; a given name is replaced. The path written, or empty
// after logging the failure.
std::string writeShot(const std::string& path, bool automatic, int width, int height,
                      const std::vector<std::uint8_t>& rgb);

}  // namespace vesk
