// What the guns can see of the game: the part of the window that lies on
// its display, the part of it that the game picture covers, the picture's
// half width in the game's screen units, and the white aids that light guns
// need (a border round the picture, a whole white frame on a shot).
#pragma once

#include <SDL3/SDL.h>

#include "util/display.h"

namespace vesk::game {

class LaunchConfig;

// The part of the window the guns can see, in window units from its
// top-left corner; a width of 0 or less is not known: the whole window.
extern util::Area gGunArea;

// gGunArea for a window of w x h units: the whole window full screen, under
// gamescope or when the display's bounds or the window's place are not to
// be had, else the part of it on its display.
void gunVisibleArea(SDL_Window* window, int w, int h);
// The part of gGunArea (or of the whole window) that the game picture
// covers when the aspect leaves bars at the sides (1 "4:3", 2 "16:10").
util::Area gunPictureArea(int aspect, int w, int h);
// The visible picture's half width in game screen units.
float gameHalfW(int aspect, int w, int h);

// The white border round a drawable of w x h pixels, or a whole white frame
// while `full`; touches nothing when there is neither.
void drawGunAids(const LaunchConfig& cfg, int w, int h, bool full);

// The white flash of a shot: a frame of the pull and the three after it;
// one that runs finishes, and no other starts inside it.
struct GunFlash {
  int framesLeft = 0;
  bool on = false;
  // Once a game frame, after the seats' game input is written: `start` is
  // the flash setting with the game in play and a human seat firing.
  void frame(bool start);
};

}  // namespace vesk::game
