// Two additions to the first two seats' arcade HUD: the lives count of a
// seat with six lives or more (its digit with a small sign before it, made
// from the sign picture at the digit's size and in its colour), and the VR
// second gun's rounds above the first seat's HUD.
#include <algorithm>

#include "game/hud/hud.h"
#include "game/hud/priv_layer.h"
#include "game/hud/seat_canvas.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using port::A;
using Pic = std::vector<std::uint8_t>;

constexpr std::uint32_t kStateInPlay = 5;
constexpr std::uint32_t kLivesOffset = 12;
constexpr int kFewestCounted = 6;

// The lives row: the sign, then the digit (385 + lives, 9 at most).
constexpr int kLivesRow = 42;
constexpr int kSignCols[2] = {10, 47}, kDigitCols[2] = {12, 49};
constexpr unsigned kSignPicture = 428, kDigitPictures = 385;

// The second gun's rounds: the round picture (its cell map's address in
// the picture table), the PC sprite, two cells (20 pixels) apart.
constexpr unsigned kRoundPicture = 16;
constexpr std::uint32_t kRoundMapAddress = 0xA6658;
constexpr int kRoundPcSprite = 1098;
constexpr int kHudTopRow = 38;

using Canvas = SeatCanvas;

// A rectangle [x0, x1) x [y0, y1) of pixels of alpha 128 or more.
struct Box {
  int x0, y0, x1, y1;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
  bool empty() const { return x1 <= x0; }
};
Box opaqueBox(const Pic& pic, int w, int h) {
  Box b{w, h, 0, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pic[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] >= 128) {
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
      }
  return b;
}

const std::uint8_t* pixel(const Pic& pic, int w, int x, int y) {
  return pic.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
}

// The sign redrawn sw x sh into pic, bottom-aligned one pixel left of the
// digit: each target pixel takes its cell of the sign's box, set when a
// third of the cell is opaque, in the ink when a third is bright.
void redrawSign(Pic& pic, const Canvas& c, const Box& digit, const Pic& sign, const Box& s, int sw,
                int sh, const std::uint8_t ink[3], int brightest) {
  for (int i = 0; i < sh; ++i)
    for (int j = 0; j < sw; ++j) {
      const int x = digit.x0 - 1 - sw + j, y = digit.y1 - sh + i;
      if (x < 0 || y < 0 || x >= c.w || y >= c.h) continue;
      const int r0 = s.y0 + i * s.h() / sh, r1 = std::max(r0 + 1, s.y0 + (i + 1) * s.h() / sh);
      const int c0 = s.x0 + j * s.w() / sw, c1 = std::max(c0 + 1, s.x0 + (j + 1) * s.w() / sw);
      int n = 0, opaque = 0, bright = 0;
      for (int yy = r0; yy < r1; ++yy)
        for (int xx = c0; xx < c1; ++xx) {
          ++n;
          const std::uint8_t* p = pixel(sign, c.w, xx, yy);
          if (p[3] < 128) continue;
          ++opaque;
          if (3 * std::max({p[0], p[1], p[2]}) >= brightest) ++bright;
        }
      if (3 * opaque < n) continue;
      std::uint8_t* t = pic.data() + (std::size_t(y) * std::size_t(c.w) + std::size_t(x)) * 4;
      const bool lit = 3 * bright >= n;
      for (int k = 0; k < 3; ++k) t[k] = lit ? ink[k] : 0;
      t[3] = 255;
    }
}

// Picture n of the arcade program drawn alone at cell (col, row) of a
// cleared canvas: in the PC look as its PC sprite, else through the private
// layer; false when nothing stands for it or nothing drew.
bool drawPicture(port::Mem& mem, const assets::PcSprites& sprites, const Canvas& c, Pic& pic,
                 unsigned picture, int col, int row) {
  pic.assign(std::size_t(c.w) * std::size_t(c.h) * 4, 0);
  if (c.pc) {
    const int sprite = picture < unsigned(kArcadeCodes) ? kArcadeToPcSprite[picture] : 0;
    if (sprite) sprites.draw(pic, sprite, col * c.cell, row * c.cell);
    return sprite != 0;
  }
  static PrivLayer layer;
  layer.reset();
  return layer.put(mem, picture, col, row) && layer.compose(pic);
}

}  // namespace

void Hud::drawLivesCount(const Runtime& rt, int winW, int winH) {
  if (rt.mem.u16(A::kMode) != 4 || !rt.mem.host(board2d::kLayers)) return;
  if (rt.mem.u8(A::kLetterboxTarget) != 2 && !rt.clearState.active) return;
  const bool pc = pcHudArt(rt);
  if (pc && pcSprites.sprites.empty()) return;
  const Canvas c = seatCanvas(pc);
  static Pic xImg;
  for (int seat = 0; seat < 2; ++seat) {
    const std::uint32_t rec = A::kSeats + A::kSeatBytes * std::uint32_t(seat);
    const std::int32_t lives = rt.mem.s32(rec + kLivesOffset);
    if (rt.mem.u32(rec) != kStateInPlay || lives < kFewestCounted) continue;
    const unsigned digitPicture = kDigitPictures + unsigned(std::min(lives, 9));
    if (!drawPicture(rt.mem, pcSprites, c, seatPic, digitPicture, kDigitCols[seat], kLivesRow))
      continue;
    const Box digit = opaqueBox(seatPic, c.w, c.h);
    if (digit.empty()) continue;

    if (drawPicture(rt.mem, pcSprites, c, xImg, kSignPicture, kSignCols[seat], kLivesRow)) {
      const Box sign = opaqueBox(xImg, c.w, c.h);
      if (!sign.empty()) {
        // The ink: the digit's brightest pixel; the sign's brightest channel.
        std::uint8_t ink[3] = {0, 0, 0};
        int best = -1;
        for (int y = digit.y0; y < digit.y1; ++y)
          for (int x = digit.x0; x < digit.x1; ++x) {
            const std::uint8_t* p = pixel(seatPic, c.w, x, y);
            if (p[3] >= 128 && p[0] + p[1] + p[2] > best) {
              best = p[0] + p[1] + p[2];
              std::copy(p, p + 3, ink);
            }
          }
        int brightest = 1;
        for (int y = sign.y0; y < sign.y1; ++y)
          for (int x = sign.x0; x < sign.x1; ++x) {
            const std::uint8_t* p = pixel(xImg, c.w, x, y);
            if (p[3] >= 128) brightest = std::max<int>(brightest, std::max({p[0], p[1], p[2]}));
          }
        int sh = digit.h() * 3 / 4;
        if (sh < 5) sh = 4;
        int scaled = sign.w() * sh / std::max(1, sign.h());
        if (scaled < 5) scaled = 4;
        const int sw = digit.w() < 7 ? 4 : std::min(digit.w() * 8 / 10, scaled);
        if (sw > 0) redrawSign(seatPic, c, digit, xImg, sign, sw, sh, ink, brightest);
      }
    }
    const float shift = rt.clearState.active ? 0 : seatSideShift(*this, c, winW, winH);
    upload(seatPic, c.w, c.h, winW, winH, seat == 0 ? -shift : shift, false, 0, 0);
  }
}

void Hud::drawVrLeftRounds(const Runtime& rt, int winW, int winH) {
  if (!rt.vrDual || rt.mem.u16(A::kMode) != 4 || !rt.mem.host(board2d::kLayers)) return;
  if (rt.mem.u32(A::kAmmoInUse) == 0 || rt.mem.u8(A::kLetterboxTarget) != 2 ||
      rt.mem.u32(A::kSeats) != kStateInPlay)
    return;
  const bool pc = pcHudArt(rt);
  if (pc && pcSprites.sprites.empty()) return;
  const Canvas c = seatCanvas(pc);
  // Just above the first seat's HUD, by the round picture's height.
  const std::uint32_t map = rt.mem.u32(kRoundMapAddress);
  int row = 36;
  if (map && rt.mem.host(map)) {
    const int h = rt.mem.u16(map + 2);
    row = h >= 1 ? kHudTopRow - std::min(h, 4) : kHudTopRow - 1;
  }
  const int n = std::min<int>(rt.vrLeftRounds, rt.pcMode ? 12 : 6);
  seatPic.assign(std::size_t(c.w) * std::size_t(c.h) * 4, 0);
  if (rt.vrLeftRounds == 0) return;
  if (pc) {
    for (int k = 1; k <= n; ++k) pcSprites.draw(seatPic, kRoundPcSprite, 20 * k, c.cell * row);
  } else {
    static PrivLayer layer;
    layer.reset();
    bool put = false;
    for (int k = 1; k <= n; ++k) put = layer.put(rt.mem, kRoundPicture, 2 * k, row) || put;
    if (!put || !layer.compose(seatPic)) return;
  }
  upload(seatPic, c.w, c.h, winW, winH, -seatSideShift(*this, c, winW, winH), false, 0, 0);
}

}  // namespace vesk::game
