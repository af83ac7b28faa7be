/*
 * Turns what the menus hold into settings, seats and gallery positions, without state of its own.
 * gallerySplit makes the layout that galleryPoint reads to place a window point; the other
 * functions stand alone.
 */
#include "src/loop/menu_glue.h"

#include <SDL3/SDL.h>

#include <cstddef>

#include "game/gallery/gallery.h"
#include "game/settings/launch_config.h"

namespace vesk {
namespace {

// The three panels' widths in units.
constexpr float kSideWidth = 200, kMiddleWidth = 240;

}  // namespace

void pcModeTakePicks(const PcModePage& page, std::array<int, 4>& chars, std::uint32_t& cpuSeats) {
  cpuSeats = 0;
  if (page.seats == 4) {
    // computer starts at seat 2, hence seat - 1. With computer {true, false, true} and picks in
    // all seats, bits 1 and 3 are set, so 10; a seat without a pick gets no bit.
    for (std::size_t seat = 1; seat < 4; ++seat)
      if (page.computer[seat - 1] && page.picks[seat] != 0) cpuSeats |= 1u << seat;
    chars = page.picks;
    return;
  }
  chars[0] = page.picks[0];
  chars[1] = page.picks[1];
}

bool galleryPoint(const GallerySplit& split, float x, float y, int& ux, int& uy) {
  const float s = split.scale;
  uy = static_cast<int>((y - split.top) / s);
  const struct {
    float from, width;
    int units;
  } panels[] = {{split.left, kSideWidth, 0}, {split.middle, kMiddleWidth, kSplitMiddleFrom}, {split.right, kSideWidth, kSplitRightFrom}};
  for (const auto& p : panels) {
    // Half-open, so panels that touch share no point. With scale 2 and the middle panel from 400,
    // x 500 gives 50 + 200 = 250.
    if (x >= p.from && x < p.from + p.width * s) {
      ux = static_cast<int>((x - p.from) / s) + p.units;
      return true;
    }
  }
  ux = -1;
  return false;
}

GallerySplit gallerySplit(float width, float height) {
  GallerySplit split;
  float columns[3] = {0, 0, 0};
  game::Gallery::splitRect(width, height, split.scale, columns, split.top);
  split.left = columns[0];
  split.middle = columns[1];
  split.right = columns[2];
  return split;
}

void gallerySelectionSave(const GalleryChoice& gallery, game::LaunchConfig& running, game::LaunchConfig& setup,
                          const std::string& settingsFolder) {
  if (!gallery.open) return;
  running.gallery = setup.gallery = gallery.key;
  running.gallerybg = setup.gallerybg = gallery.background;
  // The folder goes straight before the name, so it must end with a separator.
  setup.save(settingsFolder + "launcher.ini");
}

int galleryStep(const std::vector<int>& categories, int selected, int& step) {
  const int wanted = step;
  step = 0;
  if (selected < 0 || static_cast<std::size_t>(selected) >= categories.size()) return selected;
  std::vector<int> same;
  int position = 0;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (categories[i] != categories[static_cast<std::size_t>(selected)]) continue;
    if (static_cast<int>(i) == selected) position = static_cast<int>(same.size());
    same.push_back(static_cast<int>(i));
  }
  // For categories 1, 2, 1, 1 with entry 0 selected, same holds 0, 2, 3: a step of 2 lands on
  // entry 3, a step of 3 stays on 0.
  const int target = position + wanted;
  return target >= 0 && target < static_cast<int>(same.size()) ? same[static_cast<std::size_t>(target)] : selected;
}

bool splashModLoad(const SplashSlots& slots, const std::string& splashModDir) {
  // Cleared first, so a pack with one picture or none leaves nothing of the earlier one.
  for (int slot = 0; slot < 2; ++slot)
    if (slots.clear) slots.clear(slot);
  if (splashModDir.empty() || !slots.loadFolder) return false;
  std::string message;
  const int loaded = slots.loadFolder(splashModDir, message);
  SDL_Log("[mods] splash screen: %s", message.c_str());
  return loaded >= 1;
}

}  // namespace vesk
