// Small steps between the menus and the session: the PC Mode page's picks
// taken for the game, and a window point on the gallery's split screen in
// the gallery's layout units.
#pragma once

#include <array>

namespace vesk {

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
void pcModeTakePicks(const PcModePage& page, std::array<int, 4>& chars, int& cpuSeats);

// The gallery's split screen in window pixels: its scale, the left edges of
// its three panels (200, 240 and 200 units wide) and its top.
struct GallerySplit {
  float scale = 1, left = 0, middle = 0, right = 0, top = 0;
};

// The point (x, y) in layout units: ux 0 to 640 over the three panels, -1
// between or beside them (then false); uy is set in every case.
bool galleryPoint(const GallerySplit& split, float x, float y, int& ux, int& uy);

}  // namespace vesk
