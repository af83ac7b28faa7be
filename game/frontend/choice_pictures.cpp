// Pictures of a settings row's choices (the crosshairs of a sight row): made
// by the row's `itemArt`, kept in a cache keyed by the values they depend
// on, and drawn shrunk into a box of the classic canvas.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/frontend/frontend.h"
#include "game/hud/sight_art.h"

namespace vesk::game {

namespace {

// Finds or makes the picture of a row's choice and paints it onto the four-byte-per-pixel canvas.
// The item's draw step takes its box from the widget tree, asks for the picture at a fixed height,
// and has it blended around the middle of the box. A picture that could not be made is kept as an
// empty one, and the draw step passes over it.
constexpr std::size_t kMostPictures = 256;
constexpr int kPictureHeight = 480;  // the pictures are made for the 480-unit page

}  // namespace

std::shared_ptr<const SightArt> Frontend::rowArt(int row, int choice, int seat, int height) {
  if (!artRows || row < 0 || row >= static_cast<int>(artRows->size())) return nullptr;
  const auto& make = (*artRows)[std::size_t(row)].itemArt;
  if (!make) return nullptr;
  std::string key = artKey;
  for (const int part : {row, choice, seat, height}) key.append("#").append(std::to_string(part));
  if (const auto found = artCache.find(key); found != artCache.end()) return found->second;
  // The whole cache goes at once, so it peaks at 257 entries; a picture already handed out lives
  // on through its shared pointer.
  if (artCache.size() > kMostPictures) artCache.clear();
  auto art = std::make_shared<SightArt>();
  // Whatever a failing maker left behind is wiped, and the empty picture is cached, so the maker
  // is not called again for this key.
  if (!make(choice, seat, height, *art)) *art = SightArt{};
  return artCache[key] = std::move(art);
}

void Frontend::drawCItemIcon(Widget& w) {
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  const std::shared_ptr<const SightArt> art = rowArt(w.row, w.id, rangeSeat, kPictureHeight);
  if (art && art->width > 0)
    cSightArt(*art, x + width / 2, y + height / 2, std::min(width, height) - 2);
}

void Frontend::cSightArt(const SightArt& art, int cx, int cy, int box) {
  if (art.width <= 0 || art.height <= 0 || !canvas ||
      art.pixels.size() < std::size_t(art.width) * std::size_t(art.height) * 4)
    return;
  const int largest = std::max(art.drawWidth, art.drawHeight);
  const double s = box >= 1 && box < largest ? double(box) / largest : 1.0;
  const int w = std::max(1, int(std::lround(art.drawWidth * s)));
  const int h = std::max(1, int(std::lround(art.drawHeight * s)));
  // The scaled hot spot, not the picture's corner, lands on (cx, cy).
  const int left = cx - int(std::lround(art.hotX * s)), top = cy - int(std::lround(art.hotY * s));
  const std::size_t pitch = std::size_t(std::max(logicalWidth, 1)) * 4;
  const int rows = int(canvas->size() / pitch);
  for (int j = 0; j < h; ++j) {
    const int ty = top + j;
    if (ty < 0 || ty >= rows) continue;
    // Samples at the middle of each target row: 64 source rows into 32 give row 1 for j = 0 and
    // row 63 for j = 31.
    const int sy = std::min(art.height - 1, int(std::floor(art.height * (j + 0.5) / h)));
    for (int i = 0; i < w; ++i) {
      const int tx = left + i;
      if (tx < 0 || tx >= logicalWidth) continue;
      const int sx = std::min(art.width - 1, int(std::floor(art.width * (i + 0.5) / w)));
      const std::uint8_t* src =
          art.pixels.data() + 4 * (std::size_t(sy) * std::size_t(art.width) + std::size_t(sx));
      const unsigned a = src[3];
      if (!a) continue;
      std::uint8_t* dst = canvas->data() + std::size_t(ty) * pitch + std::size_t(tx) * 4;
      for (int c = 0; c < 3; ++c)
        dst[c] = static_cast<std::uint8_t>((src[c] * a + dst[c] * (255 - a) + 127) / 255);
      dst[3] = 255;
    }
  }
}

}  // namespace vesk::game
