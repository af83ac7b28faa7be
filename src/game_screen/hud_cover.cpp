/*
 * Measures how much of the picture's middle the HUD covers, by comparing the frame before and
 * after it is drawn. hudCoverSampled decides whether a frame counts, hudCover gives its
 * percentage, and hudCoverRecord adds that to the shared gHudCover tally, which the report reads
 * later. Frames covered by a full-screen card are counted apart and stay out of the mean and the
 * maximum.
 */
#include "src/game_screen/hud_cover.h"

#include <algorithm>
#include <cstdlib>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/game_screen/layout_reports.h"

namespace vesk {
namespace {

constexpr int kChanged = 12;          // a channel difference above this is the HUD's
constexpr double kCardCover = 60;     // from this cover on the frame shows a full-screen card
constexpr int kLinesPrinted = 60;
constexpr double kMarginLow = 0.15, kMarginHigh = 0.85;

bool changed(const std::uint8_t* a, const std::uint8_t* b) {
  // The largest of the three channel differences decides, so a change in one colour alone is
  // enough; a difference of exactly 12 is not.
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) > kChanged;
}

}  // namespace

bool hudCoverSampled(const game::Runtime& rt, bool vr, bool filter) {
  const HudCover& c = gHudCover;
  // A negative threshold means the tally is off.
  if (c.threshold < 0 || vr || filter) return false;
  // A step of 0 or less samples each frame that passes the other tests; a step of 30 takes frames
  // 0, 30, 60 and so on.
  if (c.every > 0 && rt.frameNumber % static_cast<std::uint64_t>(c.every) != 0) return false;
  if (rt.mem.u16(port::A::kMode) != 4 || rt.mem.u32(port::A::kShotsLive) == 0) return false;
  return game::Hud::coverShown(rt) == 0;
}

double hudCover(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                int width, int height) {
  // For a 640x480 picture this gives rows 72 to 407 and columns 96 to 543, so 150528 pixels, and 1
  // % cover is about 1505 of them.
  const int y0 = static_cast<int>(height * kMarginLow), y1 = static_cast<int>(height * kMarginHigh);
  const int x0 = static_cast<int>(width * kMarginLow), x1 = static_cast<int>(width * kMarginHigh);
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  if (y0 >= y1 || x0 >= x1 || before.size() < size || after.size() < size) return 0;
  long long count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
      if (changed(&before[at], &after[at])) ++count;
    }
  return static_cast<double>(count) * 100 / (static_cast<double>(y1 - y0) * (x1 - x0));
}

void hudCoverRecord(std::FILE* out, std::uint64_t frame, const std::vector<std::uint8_t>& before,
                    const std::vector<std::uint8_t>& after, int width, int height,
                    const std::string& shotFolder) {
  HudCover& c = gHudCover;
  if (c.folder.empty()) c.folder = shotFolder;
  const double cover = hudCover(before, after, width, height);
  if (cover >= kCardCover) {
    ++c.cardsLeftOut;
    return;
  }
  ++c.sampled;
  c.sum += cover;
  if (cover > c.threshold) {
    ++c.above;
    // Caps the printed lines only; the count of frames above the threshold goes on.
    if (c.printed < kLinesPrinted) {
      ++c.printed;
      std::fprintf(out, "HUDCOVER frame %llu: %.1f %% of the middle 70 %% (over %.1f %%)\n",
                   static_cast<unsigned long long>(frame), cover, c.threshold);
    }
  }
  // A tie keeps the earlier frame. From here on the frame is the new worst and its picture is
  // copied.
  if (cover <= c.max) return;
  c.max = cover;
  c.maxFrame = frame;
  c.width = width;
  c.height = height;
  c.pixels = after;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  if (before.size() < size || c.pixels.size() < size) return;
  // The marking runs over the whole picture, margins included, although the percentage counts only
  // the middle. Changed pixels become magenta.
  for (std::size_t at = 0; at < size; at += 3)
    if (changed(&before[at], &after[at])) {
      c.pixels[at] = 255;
      c.pixels[at + 1] = 0;
      c.pixels[at + 2] = 255;
    }
}

}  // namespace vesk
