// Small steps between the menus and the session: the PC Mode page's picks
// taken for the game, the gallery's choice kept in the settings, a window
// point on the gallery's split screen in the gallery's layout units, a step
// through the gallery within a category, and the splash pack's pictures.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/slots.h"

namespace vesk {
namespace game {
class LaunchConfig;
}

// The PC Mode page as the front end shows it: two or four seats, each
// seat's pick (0 none) and whether seats 2 to 4 are the computer's.
struct PcModePage {
  int seats = 2;
  std::array<int, 4> picks{};
  std::array<bool, 3> computer{};  // seats 2, 3, 4
};

// The page's picks into chars and the computer's seats into cpuSeats (bit
// 1 seat 2, bit 2 seat 3, bit 3 seat 4); a page of two seats keeps seats
// 3 and 4's earlier picks and has no computer seat.
void pcModeTakePicks(const PcModePage& page, std::array<int, 4>& chars, std::uint32_t& cpuSeats);

// The gallery's split screen in window pixels: its scale, the left edges of
// its three panels (200, 240 and 200 units wide) and its top. The middle
// panel's units begin at 200, the right one's at 440.
constexpr int kSplitMiddleFrom = 200, kSplitRightFrom = 440;
struct GallerySplit {
  float scale = 1, left = 0, middle = 0, right = 0, top = 0;
};

// The point (x, y) in layout units: ux 0 to 640 over the three panels, -1
// between or beside them (then false); uy is set in every case.
bool galleryPoint(const GallerySplit& split, float x, float y, int& ux, int& uy);
// The split screen over a window of width x height pixels.
GallerySplit gallerySplit(float width, float height);

// The gallery's choice: whether it is open, its selected entry's key and
// its background.
struct GalleryChoice {
  bool open = false;
  std::string key;
  int background = 0;
};

// While the gallery is open: its entry's key becomes gallery= and its
// background gallerybg= of the running settings and the setup window's,
// and the setup window's are saved to launcher.ini in the settings folder.
void gallerySelectionSave(const GalleryChoice& gallery, game::LaunchConfig& running, game::LaunchConfig& setup,
                          const std::string& settingsFolder);

// The entry `step` places from the selected one among the entries of its
// category (the entries' categories in their order); the selected one when
// that leaves the category. The pending step is taken (0) either way.
int galleryStep(const std::vector<int>& categories, int selected, int& step);

// The front end's two custom splash pictures: a slot emptied, and the
// pictures of a folder loaded into them (how many, with the loader's
// message).
struct SplashSlots {
  std::function<void(int slot)> clear;
  std::function<int(const std::string& folder, std::string& message)> loadFolder;
};
VESK_SLOTS(SplashSlots, clear, loadFolder)

// Empties both slots, then loads the splash pack's folder (none: false);
// true when at least one picture loaded.
bool splashModLoad(const SplashSlots& slots, const std::string& splashModDir);

}  // namespace vesk
