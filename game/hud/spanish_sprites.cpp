// The 2003 Spanish release's art in the arcade 2D layers: which arcade codes
// its text pages change, the cut of those cells out of the frame's copy of
// the 2D memory, and the layers composed with the Spanish pictures put back
// at the arcade's scale.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/arcade_2d.h"
#include "assets/vmc.h"
#include "game/hud/hud.h"
#include "game/hud/hud_layout.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using assets::Arcade2D;
using Pic = std::vector<std::uint8_t>;

constexpr int kPcW = 640, kPcH = 480;
constexpr std::size_t kCellTables = 4 * hud::kPlaneCells;
constexpr int kStatusSprites = 2048;
// The verdict on a PC sprite, kept because several arcade codes may lead to the same one.
enum : std::uint8_t { kSame = 0, kChanged = 1, kUndecided = 2 };

// The codes known to change in the Spanish release, for the Spanish CD alone.
constexpr std::uint16_t kFound[] = {0x00E, 0x00F, 0x032, 0x033, 0x034, 0x035, 0x036, 0x086, 0x088,
                                    0x08C, 0x0DA, 0x0DB, 0x0DC, 0x0DD, 0x0DE, 0x0DF, 0x0E0, 0x0E1,
                                    0x0E2, 0x0E3, 0x107, 0x108, 0x113, 0x120, 0x121, 0x122, 0x123,
                                    0x124, 0x1C9, 0x1CA, 0x1DC, 0x22B, 0x243, 0x244, 0x245, 0x246,
                                    0x268, 0x269, 0x26A, 0x26C, 0x089, 0x26B};
// Codes the comparison never takes from the Spanish pages.
constexpr std::uint16_t kNeverCompared[] = {0x008, 0x08D, 0x1DE, 0x1E2};
// The sprite whose sameness in both sets tells the Spanish CD alone.
constexpr int kWitnessSprite = 0x421;
// The logo whose dark texels are see-through in the Spanish art.
constexpr unsigned kDarkKeyed = 0x107;

int brightest(const std::uint8_t* px) { return std::max({px[0], px[1], px[2]}); }

// Texels whose brightest channel is below `limit` made fully transparent.
void clearDark(Pic& pic, int limit) {
  for (std::size_t i = 0; i + 3 < pic.size(); i += 4)
    if (brightest(&pic[i]) < limit) std::fill_n(&pic[i], 4, 0);
}

// Takes a byte offset; memcpy keeps the read valid at any alignment.
std::uint16_t word(const std::uint8_t* block, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, block + at, sizeof v);
  return v;
}

bool traceOn() {
  static const bool on = std::getenv("VESK_TRACE_ES") != nullptr;
  return on;
}

// Whether the Spanish picture a differs enough from the base picture b to
// be drawn; a's dark texels over b's holes are cleared first.
bool differs(Pic& a, const Pic& b) {
  // n counts the texels drawn in either picture, d those that differ.
  int n = 0, d = 0;
  for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
    std::uint8_t* p = &a[i];
    const std::uint8_t* q = &b[i];
    if (p[3] && !q[3] && brightest(p) < 25) std::fill_n(p, 4, 0);
    const bool ao = p[3] != 0, bo = q[3] != 0;
    if (ao || bo) ++n;
    if (ao && !bo) {
      ++d;
    } else if (ao && bo) {
      // One channel more than 48 apart is enough, and the break keeps a texel from counting twice.
      for (int k = 0; k < 3; ++k)
        if (std::abs(int(p[k]) - int(q[k])) > 48) {
          ++d;
          break;
        }
    } else if (bo) {
      ++d;
    }
  }
  // At least 8 texels and at least one in a hundred: of 2000 drawn texels 20 must differ, while of
  // 300 the floor of 8 decides.
  return d >= 8 && d * 100 >= n;
}

}  // namespace

// Works out which arcade codes get a Spanish picture (esDrawn, by code) and keeps those pictures
// (esPictures, by PC sprite). pcSprites must already hold the Spanish pages.
void Hud::findEsSprites() {
  // Noted before any early return, so that spanishCut does not repeat a failed search every frame;
  // esDrawn left empty tells it there is nothing to draw.
  esSearchKey = pcSpanishTextures();
  esDrawn.clear();
  esPictures.clear();
  if (esSearchKey.empty() || pcSprites.sprites.empty()) return;
  assets::PcSprites base;
  std::string error;
  bool loaded = false;
  {
    // The 1998 sprites for the comparison, read on this thread alone without
    // the Spanish pages: the program's file stays as it is for the workers
    // that read it meanwhile.
    const SpanishTexturesKept without("");
    loaded = base.load(pcDir, error, 1, pcBlood, "");
  }
  if (!loaded) return;

  esDrawn.assign(kArcadeCodes, 0);
  // If the witness sprite is equal in both sets, the fixed list of codes is used; otherwise the
  // sprites are compared one by one.
  const bool alone = pcSprites.image(kWitnessSprite) == base.image(kWitnessSprite);
  std::string trace;
  if (alone) {
    for (const std::uint16_t code : kFound) {
      const int sprite = kArcadeToPcSprite[code];
      // Sprite number 0 means the arcade code has no PC counterpart.
      if (!sprite || !pcSprites.drawable(sprite)) continue;
      esDrawn[code] = 1;
      Pic pic = pcSprites.image(sprite);
      if (code == kDarkKeyed) clearDark(pic, 25);
      esPictures[sprite] = std::move(pic);
    }
  } else {
    std::vector<std::uint8_t> status(kStatusSprites, kUndecided);
    const auto textPage = [](int page) { return pcSpanishTextPage(std::uint32_t(page)); };
    for (unsigned code = 0; code < unsigned(kArcadeCodes); ++code) {
      if (std::find(std::begin(kNeverCompared), std::end(kNeverCompared), code) !=
          std::end(kNeverCompared))
        continue;
      const int sprite = kArcadeToPcSprite[code];
      // Only sprites on one of the Spanish text pages are compared; the status table also bounds
      // the sprite number.
      if (!sprite || sprite >= kStatusSprites || !pcSprites.drawable(sprite) ||
          !pcSprites.onPage(sprite, textPage))
        continue;
      std::uint8_t& s = status[std::size_t(sprite)];
      if (s == kUndecided) {
        // A copy, because differs clears stray dark texels in it, and the copy so cleaned is the
        // one kept for drawing.
        Pic a = pcSprites.image(sprite);
        const bool sameSize = pcSprites.width(sprite) == base.width(sprite) &&
                              pcSprites.height(sprite) == base.height(sprite);
        // A different size settles it without looking at texels, which could not be paired up
        // anyway.
        s = !sameSize || differs(a, base.image(sprite)) ? kChanged : kSame;
        if (s == kChanged) {
          if (code == kDarkKeyed) clearDark(a, 25);
          esPictures[sprite] = std::move(a);
        }
      }
      // Later codes of the same sprite arrive here with the stored verdict and are marked without
      // a second comparison.
      if (s != kChanged) continue;
      esDrawn[code] = 1;
      char item[24];
      std::snprintf(item, sizeof item, " %X>%X", code, unsigned(sprite));
      trace += item;
    }
  }
  if (std::getenv("VESK_TRACE_ES"))
    std::printf("[spanish] arcade models: %d arcade sprites drawn from the Spanish pages%s:%s\n",
                static_cast<int>(std::count(esDrawn.begin(), esDrawn.end(), 1)),
                alone ? " (the Spanish CD alone: the known list)" : "", trace.c_str());
}

// Takes the tiles of the sprites to be replaced out of a copy of the 2D memory and lists them in
// esCuts for composeEs. Returns mem2D itself when nothing was cut, else esLayers, which holds only
// until the next call. Run it before composeEs in each frame, as the list is rebuilt here.
const std::uint8_t* Hud::spanishCut(const Runtime& rt, const std::uint8_t* mem2D) {
  esCuts.clear();
  if (pcLook(rt) || !mem2D) return mem2D;
  const std::string textures = pcSpanishTextures();
  if (textures.empty()) return mem2D;
  // Loading comes first, because the search compares the sprites that are loaded.
  if (!pcSpritesTried || esTexturesLoaded != textures) layers->loadPcSprites(*this);
  if (esSearchKey != textures) findEsSprites();
  // The size tests cover every cell index computed below.
  if (pcSprites.sprites.empty() || esDrawn.empty() || rt.cellSprite.size() < kCellTables ||
      rt.cellClip.size() < kCellTables)
    return mem2D;

  port::Mem& mem = rt.mem;
  bool copied = false;
  std::string trace;
  for (int L = 0; L < 4; ++L) {
    // Read as a signed number: a layer with a negative vertical scroll is skipped whole.
    const int sy = static_cast<std::int16_t>(word(mem2D, Arcade2D::kVScroll + 2 * std::size_t(L)));
    if (sy < 0) continue;
    const int sx = word(mem2D, Arcade2D::kHScroll + 2 * std::size_t(L));
    for (int r = 0; r < 64; ++r)
      for (int c = 0; c < 64; ++c) {
        // Layers follow one another, each in rows of 64 cells: layer 1, row 2, column 3 is
        // kPlaneCells + 131.
        const std::size_t cell =
            std::size_t(L) * hud::kPlaneCells + std::size_t(r) * 64 + std::size_t(c);
        const std::uint32_t v = rt.cellSprite[cell];
        const unsigned code = v & 0xFFFF;
        if (!v || code >= unsigned(kArcadeCodes) || !esDrawn[code]) continue;
        // The plane is 512 pixels round. Row 60 unscrolled gives 480, which is past the 384
        // visible lines and so becomes -32: the sprite starts above the screen and may still reach
        // into it.
        const int y9 = (8 * r - sy) & 0x1FF, y = y9 >= 384 ? y9 - 512 : y9;
        // x9 is the plain wrapped column for the test below, x the one to draw at: column 63
        // unscrolled gives 504 and -8.
        const int x9 = (8 * c - sx) & 0x1FF, x = ((8 * c - sx + 16) & 0x1FF) - 16;
        // The select table has entries for visible cells only, so a sprite that starts off screen
        // skips the test.
        if (y9 <= 383 && x9 < 496) {
          // Each pair of layers shares a table with 8 bytes per line and one bit per 8 pixels,
          // highest bit first. For x = 200 that is word 1, bit 6; the bit must equal the layer's
          // place in its pair, or the other layer is showing there.
          const std::uint16_t bits = word(
              mem2D, Arcade2D::kCellSelect[L >> 1] + 8 * std::size_t(y) + 2 * std::size_t(x / 128));
          if (((bits >> (15 - (x / 8) % 16)) & 1) != unsigned(L & 1)) continue;
        }
        const std::uint32_t map = mem.u32(board2d::kSpriteSheets + 12 * code);
        if (!map || !mem.host(map)) continue;
        const board2d::Sheet sheet = board2d::sheetAt(mem, map);
        // A clip packs four bytes, lowest first: cells cut at the left, cells cut at the top,
        // width, height. 0x04080201 is a piece 8 wide and 4 high from column 1, row 2 of the
        // sheet; zero means the whole sheet.
        const std::uint32_t p = rt.cellClip[cell];
        const int vw = p ? int((p >> 16) & 0xFF) : sheet.width;
        const int vh = p ? int(p >> 24) : sheet.height;
        const int cutLeft = int(p & 0xFF), cutTop = int((p >> 8) & 0xFF);
        if (!vw || !vh) continue;
        bool cleared = false;
        std::uint8_t front = 0;
        // Stops at the edge of the plane and of the sheet, without wrapping round to the other
        // side.
        for (int dr = 0; dr < vh && r + dr < 64 && cutTop + dr < sheet.height; ++dr)
          for (int dc = 0; dc < vw && c + dc <= 63 && cutLeft + dc < sheet.width; ++dc) {
            // Empty cells of the sheet are left alone, so tiles of other sprites seen through them
            // survive.
            if (!sheet.code(mem, cutTop + dr, cutLeft + dc)) continue;
            // The block is copied at the first tile to clear, so a frame without such sprites
            // costs no copy.
            if (!copied) {
              esLayers.assign(mem2D, mem2D + hud::kCellBlockBytes);
              copied = true;
            }
            const std::size_t at = Arcade2D::kTileMaps + std::size_t(L) * board2d::kLayerBytes +
                                   std::size_t((r + dr) & 63) * 128 + std::size_t(c + dc) * 2;
            const std::uint16_t w = word(esLayers.data(), at);
            // The top bit of the first tile still present tells whether the sprite goes in front;
            // it has to be read before the tile is cleared.
            if (w && !cleared) {
              front = static_cast<std::uint8_t>(w >> 15);
              cleared = true;
            }
            esLayers[at] = esLayers[at + 1] = 0;
          }
        // No tile was left in the map, so the arcade would show nothing here and the Spanish
        // picture is not drawn either.
        if (!cleared) continue;
        const std::uint8_t side =
            wideSides && !rt.clearState.active && cell < rt.cellSide.size() ? rt.cellSide[cell] : 0;
        esCuts.push_back({L, x, y, kArcadeToPcSprite[code], p, side, front});
        if (traceOn()) {
          char item[24];
          std::snprintf(item, sizeof item, " %d:%X", L, code);
          trace += item;
        }
      }
  }
  // Prints only when the list differs from the last one printed, not every frame.
  if (traceOn() && trace != esTraceLast) {
    std::printf("[spanish %llu] drawn:%s\n", static_cast<unsigned long long>(rt.frameNumber),
                trace.c_str());
    esTraceLast = trace;
  }
  return copied && !esCuts.empty() ? esLayers.data() : mem2D;
}

// Composes the layers as composePlain does and lays the pictures listed by spanishCut among them.
// The cells should be the block spanishCut returned, or the arcade tiles would still be there
// under the pictures. Returns whether anything was drawn.
bool Hud::composeEs(const Runtime& rt, const std::uint8_t* cells, bool over, int mask, Pic& out,
                    const std::uint8_t* sideCells, int sideValue) {
  // A cut belongs to this call if it has the wanted priority, its layer is in the mask and, when
  // sides are composed apart, its side agrees.
  const auto matches = [&](const EsCut& cut) {
    return (cut.front != 0) == over && (mask >> cut.layer & 1) &&
           (!sideCells || cut.side == sideValue);
  };
  if (std::none_of(esCuts.begin(), esCuts.end(), matches))
    return composePlain(rt, cells, over, mask, out, sideCells, sideValue);

  out.assign(Arcade2D::kPictureBytes, 0);
  bool any = false;
  // From layer 3 up to layer 0, each on top of the one before. Composing them singly lets a
  // Spanish picture cover its own layer and still be covered by the layers above.
  for (int L = 3; L >= 0; --L) {
    if (!(mask >> L & 1)) continue;
    if (composePlain(rt, cells, over, 1 << L, esLayerPic, sideCells, sideValue)) {
      for (std::size_t i = 0; i + 3 < out.size() && i + 3 < esLayerPic.size(); i += 4)
        if (esLayerPic[i + 3]) std::copy_n(&esLayerPic[i], 4, &out[i]);
      any = true;
    }
    // The bounds of what is drawn into esPcPic; xmax still at -1 afterwards means no texel was.
    int xmin = kPcW, ymin = kPcH, xmax = -1, ymax = -1;
    bool cleared = false;
    for (const EsCut& cut : esCuts) {
      if (cut.layer != L || !matches(cut)) continue;
      const auto found = esPictures.find(cut.sprite);
      const int w = pcSprites.width(cut.sprite), h = pcSprites.height(cut.sprite);
      if (found == esPictures.end() || w <= 0 || h <= 0 ||
          found->second.size() < std::size_t(w) * std::size_t(h) * 4)
        continue;
      // The PC-sized canvas is emptied once per layer, and only if the layer has a picture to
      // draw.
      if (!cleared) {
        esPcPic.assign(std::size_t(kPcW) * kPcH * 4, 0);
        cleared = true;
      }
      // An arcade cell of 8 pixels is 10 on the PC screen, so x = 200 becomes 250.
      const int px = cut.x * 10 / 8, py = cut.y * 10 / 8;
      int left = px, top = py, bx1 = px + w, by1 = py + h;
      if (cut.piece) {
        const int cutLeft = int(cut.piece & 0xFF), cutTop = int((cut.piece >> 8) & 0xFF);
        const int vw = int((cut.piece >> 16) & 0xFF), vh = int(cut.piece >> 24);
        // The pictures come with cells of 8 or of 10 pixels. 8 is taken only if the piece then
        // ends exactly at the picture's right and bottom edges: 2 cells cut and 6 shown fit a
        // width of 64.
        const int cs = (vw + cutLeft) * 8 == w && (cutTop + vh) * 8 == h ? 8 : 10;
        // The origin moves back by the cut cells, so that the first visible cell lands on px, py.
        left = px - cutLeft * cs;
        top = py - cutTop * cs;
        bx1 = px + vw * cs;
        by1 = py + vh * cs;
      }
      // Clipped to the piece, the picture and the screen together, which keeps both indexes below
      // in range.
      const int x0 = std::max({px, left, 0}), y0 = std::max({py, top, 0});
      const int x1 = std::min({bx1, left + w, kPcW}), y1 = std::min({by1, top + h, kPcH});
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const std::uint8_t* s =
              &found->second[(std::size_t(y - top) * std::size_t(w) + std::size_t(x - left)) * 4];
          if (!s[3]) continue;
          std::copy_n(s, 4, &esPcPic[(std::size_t(y) * kPcW + std::size_t(x)) * 4]);
          xmin = std::min(xmin, x);
          ymin = std::min(ymin, y);
          xmax = std::max(xmax, x);
          ymax = std::max(ymax, y);
        }
    }
    if (xmax < 0) continue;
    // Down to the arcade's scale: each arcade pixel the mean of its PC box.
    const int ax0 = std::max(0, xmin * 4 / 5), ay0 = std::max(0, ymin * 4 / 5);
    // Rounded outwards, so that arcade pixels only partly covered at the edge are included.
    const int ax1 = std::min(Arcade2D::kWidth - 1, (xmax * 4 + 4) / 5);
    const int ay1 = std::min(Arcade2D::kHeight - 1, (ymax * 4 + 4) / 5);
    // Four arcade pixels cover five PC pixels, so every fourth box is two wide: pixel 0 takes
    // column 0, pixel 3 takes columns 3 and 4, pixel 4 takes column 5.
    const auto boxOf = [](int a, int limit, int& lo, int& hi) {
      lo = a + a / 4;
      hi = std::min(std::max(lo + 1, (a + 1) + (a + 1) / 4), limit);
    };
    for (int ay = ay0; ay <= ay1; ++ay) {
      int r0, r1;
      boxOf(ay, kPcH, r0, r1);
      for (int ax = ax0; ax <= ax1; ++ax) {
        int c0, c1;
        boxOf(ax, kPcW, c0, c1);
        unsigned sum[3] = {}, sumA = 0, n = 0;
        for (int y = r0; y < r1; ++y)
          for (int x = c0; x < c1; ++x) {
            const std::uint8_t* s = &esPcPic[(std::size_t(y) * kPcW + std::size_t(x)) * 4];
            // Weighted by alpha, so that clear texels in the box do not darken the edges.
            for (int k = 0; k < 3; ++k) sum[k] += unsigned(s[k]) * s[3];
            sumA += s[3];
            ++n;
          }
        // An empty box leaves the layers below as they are and avoids a division by zero.
        if (!sumA || !n) continue;
        std::uint8_t* o = &out[(std::size_t(ay) * Arcade2D::kWidth + std::size_t(ax)) * 4];
        // Laid over what is there in proportion to the box's mean alpha: one solid and one clear
        // texel give 127, and over a solid pixel 128 of the old stays, for a total of 255.
        const unsigned a = sumA / n, old = (255 - a) * o[3] / 255, total = a + old;
        for (int k = 0; k < 3; ++k)
          o[k] = static_cast<std::uint8_t>(((sum[k] / sumA) * a + o[k] * old) / total);
        o[3] = static_cast<std::uint8_t>(total);
        any = true;
      }
    }
  }
  return any;
}

}  // namespace vesk::game
