// Wide windows and the arcade's 4:3 pictures: which rule applies (side bars,
// a stretched 4:3 picture, the wide cards, the chapter-clear screen), the
// composition of chosen layers and the chapter-clear screen's background
// widened by its own tile pattern.
#include <cmath>
#include <cstring>

#include "game/hud/hud.h"
#include "game/hud/hud_layout.h"
#include "game/hud/tile_extend.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

// FNV-1a over the picture and the sizes it is widened for.
std::uint64_t widenKey(const std::vector<std::uint8_t>& pic, int winW, int winH, int wideW,
                       bool sidesOnly) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  // Whole 8-byte words go first, copied out by memcpy because the byte buffer need not be aligned
  // for 64-bit reads; up to 7 bytes are left for the second loop.
  std::size_t i = 0;
  for (; i + 8 <= pic.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, pic.data() + i, 8);
    mix(word);
  }
  for (; i < pic.size(); ++i) mix(pic[i]);
  for (const int v : {winW, winH, wideW, sidesOnly ? 1 : 0, static_cast<int>(pic.size())})
    mix(static_cast<std::uint32_t>(v));
  return h;
}

}  // namespace

// wideW is set as soon as the window is measured, so a result of 0 can still come with a width.
// The tests run in order of precedence: the mode flag beats the clear screen, which beats the
// cards of modes 4 and 5.
int Hud::wideScreen(const Runtime& rt, int w, int h, int& wideW) const {
  wideW = 0;
  if (!wideView || !widen2D || pauseSel >= 0) return 0;
  const FrameWidths g = frameWidths(w, h, frameAspect);
  wideW = g.wideW;
  if (!g.wide()) return 0;
  if (rt.mem.host(port::A::kModeFlags) && (rt.mem.u8(port::A::kModeFlags) & 0x20)) return 1;
  if (rt.clearState.active) return 3;
  const std::uint16_t mode = rt.mem.u16(port::A::kMode);
  return (mode == 4 || mode == 5) && wideCardShown(rt) ? 2 : 0;
}

bool Hud::composeLayers(const Runtime& rt, const std::uint8_t* cells, bool over, int mask,
                        std::vector<std::uint8_t>& out) {
  return composePlain(rt, cells, over, mask, out, nullptr, 0);
}

bool Hud::tileExtend(const std::vector<std::uint8_t>& pic, int pw, int ph, int winW, int winH,
                     int wideW, bool sidesOnly) {
  if (pw <= 0 || ph <= 0 || winH <= 0 || pic.size() != std::size_t(pw) * std::size_t(ph) * 4)
    return false;
  const std::uint64_t key = widenKey(pic, winW, winH, wideW, sidesOnly);
  // The answer is kept with its key, refusals included, so an unchanged picture skips the period
  // search. An extendWidth of 0 means nothing has been worked out yet.
  if (key != extendKey || extendWidth == 0) {
    extendKey = key;
    std::vector<std::uint32_t>& words = extendWords;
    words.resize(std::size_t(pw) * std::size_t(ph));
    std::memcpy(words.data(), pic.data(), pic.size());
    const int px = tilePeriod(words.data(), pw, ph, false),
              py = tilePeriod(words.data(), pw, ph, true);
    const float scale = static_cast<float>(winH) / static_cast<float>(ph);
    // The columns missing on each side, in picture pixels, rounded up so that no gap stays at the
    // edge. A 320 x 240 picture in a 720 high window has scale 3; wideW 1280 then gives (426.67 -
    // 320) / 2 = 53.33, so 54, and a width of 428.
    const int ext = px == 0
                        ? 0
                        : static_cast<int>(std::ceil(
                              (static_cast<float>(wideW) / scale - static_cast<float>(pw)) * 0.5f));
    // -1 stands for no period and makes the call return false; -2 means the picture already fills
    // the width, which returns true without an upload.
    extendWidth = px == 0 ? -1 : ext < 1 ? -2 : pw + 2 * ext;
    if (extendWidth > 0)
      tileWiden(words.data(), pw, ph, ext, px, py, sidesOnly, extendDistances, extendPic);
  }
  if (extendWidth == -1) return false;
  if (extendWidth > 0) upload(extendPic, extendWidth, ph, winW, winH, 0, false, 3, wideW);
  return true;
}

}  // namespace vesk::game
