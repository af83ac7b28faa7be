/*
 * Holds the developer reports on screen layout: a table-driven test of the area the gun can aim
 * in, a list of texts that run past the screen's edge, and the HUD cover summary. The aim area
 * test runs at once and returns an exit code. The other two are switched on by their start
 * functions, gather data while the game draws, and print when the process exits.
 */
#include "src/game_screen/layout_reports.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "render/overlay.h"
#include "render/png.h"
#include "src/start/dev_switches.h"
#include "util/display.h"

namespace vesk {

// The one tally shared by the sampling code, which fills it, and the report at exit, which reads
// it.
HudCover gHudCover;

namespace {

struct AimAreaCase {
  const char* name;
  SDL_Rect bounds;
  int x, y, w, h;
  bool underGamescope;
  int aspect;  // 1: the arcade picture's 496 / 384, 2: 1.6, 0: neither
};

constexpr AimAreaCase kAimAreaCases[] = {
    {"Windows Borderless 1920x1080 (window 1 px taller)", {0, 0, 1920, 1080}, 0, 0, 1920, 1081,
     false, 0},
    {"gamescope: window 1920x1081 (desktop mode 1920x1080), X screen 1280x800",
     {0, 0, 1280, 800}, 0, 0, 1920, 1081, true, 0},
    {"gamescope: window 1280x801 left at 0,140 of a 1280x800 screen", {0, 0, 1280, 800}, 0, 140,
     1280, 801, true, 0},
    {"Deck 1280x800, Aspect 4:3, Borderless", {0, 0, 1280, 800}, 0, 0, 1280, 801, false, 1},
};

// A pointer position off the screen: outside the area by its one-pixel
// border, or (across) past the picture's half-width limit.
struct Found {
  // The inner value is the first off-screen column or row away from the edges; -1 means none was
  // found.
  int count = 0, inner = -1;
};

// One pass of a row: its printed line; true when it found an inner column
// or row off the screen.
bool aimAreaPass(std::FILE* out, const AimAreaCase& c, bool after) {
  // The gamescope rule is applied only in the "after" pass, so the two printed lines of a row can
  // be compared.
  const util::Area gun = util::visibleArea(c.bounds, c.x, c.y, c.w, c.h, after && c.underGamescope);
  const int w = c.w, h = c.h;
  // An empty gun area falls back to the whole window.
  const util::Area area = gun.w < 1 ? util::Area{0, 0, w, h} : gun;

  double left = 0, right = w, top = 0, bottom = h;
  if (after) {
    left = area.x, right = area.x + area.w, top = area.y, bottom = area.y + area.h;
    if (c.aspect == 1 || c.aspect == 2) {
      const double ratio = c.aspect == 1 ? 496.0 / 384.0 : 1.6;
      const long pw = std::lround(h * ratio);
      // Side bars exist only when the window is wider than the picture. At 1280x801 with aspect 1
      // the picture is 1035 wide, the bar 122, and the picture runs from x 122 to 1157.
      if (w > pw) {
        const long bar = (w - pw) / 2;
        const double x0 = std::max(left, static_cast<double>(bar));
        const double x1 = std::min(static_cast<double>(bar + pw), right);
        // The range is narrowed only if the picture and the visible area overlap; otherwise the
        // area's own range stays.
        if (x1 > x0) left = x0, right = x1;
      }
    }
  }

  // Half the window's width in units where half its height is 192: 1280x801 gives about 306.8. The
  // caps are the same measure for the narrower pictures, 192 * 496 / 384 = 248 and 192 * 1.6 =
  // 307.2. The max avoids a division by zero.
  double limit = static_cast<double>(w) * 192 / std::max(h, 1);
  if (c.aspect == 1) limit = std::min(limit, 248.0);
  if (c.aspect == 2) limit = std::min(limit, 307.2);
  const float L = static_cast<float>(limit - 0.001);

  const float ax = static_cast<float>(area.x), ay = static_cast<float>(area.y);
  const float aw = static_cast<float>(area.w), ah = static_cast<float>(area.h);
  const float midX = static_cast<float>(w) / 2, midY = static_cast<float>(h) / 2;
  Found across, down;
  for (int col = 0; col < w; ++col) {
    // Pixel centres are tested, along the middle row here and down the middle column in the second
    // loop.
    const float x = static_cast<float>(col) + 0.5f;
    const bool off = ax + 1 > x || x > ax + aw - 2 || ay + 1 > midY || midY > ay + ah - 2 ||
                     std::fabs((x - midX) * 192 / midY) >= L;
    if (!off) continue;
    ++across.count;
    // Three columns at each edge are tolerated, because the area's border always costs a few: with
    // an area 1920 wide from 0, columns 0, 1918 and 1919 count as off.
    if (across.inner < 0 && col >= 3 && col < w - 3) across.inner = col;
  }
  for (int row = 0; row < h; ++row) {
    const float y = static_cast<float>(row) + 0.5f;
    const bool off = ax + 1 > midX || midX > ax + aw - 2 || ay + 1 > y || y > ay + ah - 2;
    if (!off) continue;
    ++down.count;
    if (down.inner < 0 && row >= 3 && row < h - 3) down.inner = row;
  }
  // The pad's crosshair may go past the range by 5 % of the height, about 40 pixels at 801. This
  // is printed only and has no part in the result.
  const double margin = 0.05 * h;
  std::fprintf(out,
               "  %s: gun area %d,%d %dx%d; mouse off screen: %d of %d across (inner from x %d), "
               "%d of %d down (inner from y %d); pad crosshair x %.0f..%.0f, y %.0f..%.0f\n",
               after ? "after " : "before", gun.x, gun.y, gun.w, gun.h, across.count, w,
               across.inner, down.count, h, down.inner, left - margin, right + margin,
               top - margin, bottom + margin);
  return across.inner >= 0 || down.inner >= 0;
}

}  // namespace

int aimAreaTest(std::FILE* out) {
  int failed = 0;
  for (const AimAreaCase& c : kAimAreaCases) {
    std::fprintf(out, "%s\n", c.name);
    aimAreaPass(out, c, false);
    const bool inner = aimAreaPass(out, c, true);
    // Only the gamescope rows can fail the test, and only by their "after" pass; the other rows
    // are printed for reading.
    if (c.underGamescope && inner) ++failed;
  }
  std::fprintf(out, "aim area test: %d failed\n", failed);
  return failed == 0 ? 0 : 1;
}

void textFitReport(std::FILE* out) {
  int texts = 0, pictures = 0;
  for (const TextFitMiss& miss : textFitMisses()) {
    // Misses of pictures are told from those of texts by this prefix alone, so it must stay the
    // same as where the entry is recorded.
    const bool picture = std::string_view(miss.text).starts_with("[picture ");
    ++(picture ? pictures : texts);
    std::fprintf(out, "%s %4d px  (%dx%d)  %s\n", picture ? "TEXTFIT-PICTURE" : "TEXTFIT",
                 miss.overflow, miss.screenW, miss.screenH, miss.text.c_str());
  }
  std::fprintf(out, "text-fit: %d texts past the screen's edge, %d pictures (%ld texts / pictures drawn)\n",
               texts, pictures, static_cast<long>(gTextFitChecked));
  std::fflush(out);
}

void hudCoverReport(std::FILE* out) {
  const HudCover& c = gHudCover;
  // With no frame sampled the mean is printed as 0 instead of dividing by zero, and a maximum
  // still below 0 is shown as 0.
  std::fprintf(out,
               "hud-cover: %d frames sampled, mean %.1f %%, max %.1f %% at frame %llu, %d above "
               "%.1f %% (%d full-screen cards left out)\n",
               c.sampled, c.sampled > 0 ? c.sum / c.sampled : 0.0, std::max(c.max, 0.0),
               static_cast<unsigned long long>(c.maxFrame), c.above, c.threshold, c.cardsLeftOut);
  std::fflush(out);
  if (c.pixels.empty() || c.folder.empty()) return;
  // An error in making the folder is not reported here; the write is tried either way.
  std::error_code ignored;
  std::filesystem::create_directories(c.folder, ignored);
  writePng(c.folder + "/hudcover_worst_f" + std::to_string(c.maxFrame) + ".png", c.width,
           c.height, c.pixels);
}

// Each report is registered once, however often its option is given.
void startTextFit() {
  gTextFit = true;
  [[maybe_unused]] static const int registered = [] {
    // The list is made before the report is registered, so that it is
    // destroyed only after the report has read it.
    textFitMisses();
    return std::atexit([] { textFitReport(stdout); });
  }();
}

void setHudCover(double threshold) {
  // Raised to at least 0, because hudCoverSampled takes a negative threshold as off.
  gHudCover.threshold = std::max(threshold, 0.0);
  if (const char* every = devSwitch("VESK_HUD_COVER_EVERY")) {
    // Text that is not a number reads as 0, which, like 1 or a negative value, means each frame is
    // sampled.
    const int n = std::atoi(every);
    gHudCover.every = n < 2 ? 1 : n;
  }
}

// Adds the report at exit; setHudCover alone sets up the tally without it. A repeated call changes
// the threshold but does not print a second report.
void startHudCover(double threshold) {
  setHudCover(threshold);
  [[maybe_unused]] static const int registered = std::atexit([] { hudCoverReport(stdout); });
}

}  // namespace vesk
