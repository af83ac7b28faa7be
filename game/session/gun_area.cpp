/*
 * Works out which part of the window a gun can point at and draws the white aids for light guns.
 * gunVisibleArea stores its result in gGunArea, which gunPictureArea then narrows to the picture
 * between the side bars. Until it has been called, the area's width is 0 and the whole window
 * stands in. GunFlash only counts frames; drawing is left to drawGunAids.
 */
#include "game/session/gun_area.h"

#include <algorithm>
#include <cmath>

#include "game/input/light_gun_settings.h"
#include "render/gl.h"

namespace vesk::game {

util::Area gGunArea;

void gunVisibleArea(SDL_Window* window, int w, int h) {
  // Set first, so that each early return below leaves the whole window in force.
  gGunArea = {0, 0, w, h};
  if (util::underGamescope() || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return;
  const SDL_DisplayID display = SDL_GetDisplayForWindow(window);
  SDL_Rect bounds{};
  int x = 0, y = 0;
  if (display == 0 || !SDL_GetDisplayBounds(display, &bounds) || !SDL_GetWindowPosition(window, &x, &y)) return;
  gGunArea = util::visibleArea(bounds, x, y, w, h, false);
}

util::Area gunPictureArea(int aspect, int w, int h) {
  util::Area area = gGunArea.w > 0 ? gGunArea : util::Area{0, 0, w, h};
  if (aspect != 1 && aspect != 2) return area;
  const double k = aspect == 1 ? 496.0 / 384.0 : 1.6;
  // At 1920 x 1080 with aspect 1 the picture is 1395 wide, so left is 262 and the picture ends at
  // 1657.
  const int p = static_cast<int>(std::lround(h * k));
  if (p >= w) return area;
  const int left = (w - p) / 2;
  const int x0 = std::max(area.x, left), x1 = std::min(left + p, area.x + area.w);
  // When the visible part lies wholly on a side bar there is no overlap, and the area stays as it
  // was instead of becoming empty.
  if (x1 > x0) {
    area.x = x0;
    area.w = x1 - x0;
  }
  return area;
}

float gameHalfW(int aspect, int w, int h) {
  // The half height is 192 units: 1920 x 1080 gives 341.3, cut to 307.2 for aspect 2 or 248 for
  // aspect 1. A height below 2 divides by 1.
  const float r = static_cast<float>(w) * 192 / static_cast<float>(h < 2 ? 1 : h);
  if (aspect == 2) return std::min(r, 307.2f);
  if (aspect == 1) return std::min(r, 248.0f);
  return r;
}

void drawGunAids(const LaunchConfig& cfg, int w, int h, bool full) {
  const int g = full ? 0 : gunBorderPx(cfg, h);
  if (!full && g < 1) return;
  // The scissor box confines each clear to its strip. The clear colour is still white on return.
  gl::Enable(GL_SCISSOR_TEST);
  gl::ClearColor(1, 1, 1, 1);
  if (full) {
    gl::Scissor(0, 0, w, h);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  } else {
    const int strips[4][4] = {{0, 0, w, g}, {0, h - g, w, g}, {0, 0, g, h}, {w - g, 0, g, h}};
    for (const auto& s : strips) {
      gl::Scissor(s[0], s[1], s[2], s[3]);
      gl::Clear(GL_COLOR_BUFFER_BIT);
    }
  }
  gl::Disable(GL_SCISSOR_TEST);
}

void GunFlash::frame(bool start) {
  // A start gives four lit calls, with framesLeft at 3, 2, 1 and 0; the fifth call goes dark
  // unless it brings a new start.
  if (start && framesLeft == 0) {
    on = true;
    framesLeft = 3;
    return;
  }
  on = framesLeft > 0;
  if (framesLeft > 0) --framesLeft;
}

}  // namespace vesk::game
