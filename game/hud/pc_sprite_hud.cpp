// The PC look's 2D screen: the board's 2D layers drawn a second way, every
// arcade cell as the 1998 PC edition's sprite for it at 10/8 of its place in
// a 640 x 480 picture, with the name entry's screen and the texts the PC
// edition draws in its own fonts (the score rows, the message line, the
// continue count, the demo line).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "assets/vmc.h"
#include "game/hud/hud.h"
#include "game/hud/hud_layout.h"
#include "game/mods/builtin_mods.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using port::A;
using Pic = std::vector<std::uint8_t>;

constexpr int kPcW = 640, kPcH = 480;
constexpr std::size_t kPcBytes = std::size_t(kPcW) * kPcH * 4;
constexpr std::size_t kCellTables = 4 * hud::kPlaneCells;

// The sprites the PC HUD cannot do without: the two seats' sights.
constexpr int kNeededSprites[2] = {0x45E, 0x45F};

// The 2D chip's registers: per layer pair the enable word of the odd layer
// and the window masks (8 bytes a pixel row), and the scroll words.
constexpr std::uint32_t kWindowMasks[2] = {0x100C000, 0x100D000};
constexpr std::uint32_t kScrollX = 0x100A000, kScrollY = 0x100A008;

// The code of the region's hidden cell, a 32-bit word per text region.
constexpr std::uint32_t kRegionTables = 0xCA000;
constexpr std::uint32_t kRegionHiddenCodes = 0xCA700;

constexpr std::uint32_t kCountdownCode = 0x040;
// The boss codename cards and the cells each is shifted by to show only
// its codename.
constexpr unsigned kCodenameFirst = 0x0DF;
constexpr int kCodenameShift[5] = {11, 16, 11, 12, 11};

// The PC fonts: sprite base + character code.
constexpr int kSmallFont = 381, kMessageFont = 699;
// "Continues " in its own glyphs, and the digits after it.
constexpr int kDigitSprites = 0xAC;
struct Glyph {
  char c;
  int sprite;
};
constexpr Glyph kContinueGlyphs[] = {{'C', 0xC5}, {'e', 0xBD}, {'i', 0xBE}, {'n', 0xBF},
                                     {'o', 0xC0}, {'s', 0xC1}, {'t', 0xC2}, {'u', 0xC3}};
constexpr char kContinueWord[] = "Continues ";
constexpr char kDemoLine[] = "Press SPACE to skip Demo";

// The name entry's models: the name underline and the selection frame,
// drawn as bars in their colours, and the models drawn as sprites (at 1.4
// times the model's size unless it keeps its own), a range of codes on a
// run of sprites. The two marks show their lit sprites (2 higher) under a
// selection frame; END is three letter sprites.
constexpr std::int32_t kNameUnderline = 0xAC8, kNameFrame = 0xAC9, kNameEnd = 0xAD0;
constexpr std::uint8_t kUnderlineRgba[4] = {200, 190, 170, 255};
constexpr std::uint8_t kFrameRgba[4] = {255, 214, 64, 255};
constexpr float kNameScale = 1.4f;
struct NameSprites {
  std::int32_t first, last;
  int sprite;
  bool ownScale, litUnderFrame;
};
constexpr NameSprites kNameSprites[] = {
    {0xADB, 0xAF4, 0x5A5, false, false},  // the letter keys A to Z
    {0xAD1, 0xADA, 0x59B, true, false},   // the count-down digits
    {0xACA, 0xACA, 0x5C1, false, false}, {0xACB, 0xACB, 0x5C0, false, false},
    {0xACC, 0xACC, 0x5C2, false, false}, {0xACD, 0xACD, 0x5BF, false, false},
    {0xACE, 0xACF, 0xD8, false, true},
};
// END: the letters E, N and D, 26 model units apart.
constexpr int kEndLetters[3] = {0x5A9, 0x5B2, 0x5A8};
constexpr float kEndSpacing = 26;

// The player record: state (4 the continue count-down) and score.
constexpr std::uint32_t kStateCountdown = 4;

bool scoreTop() {
  static const bool top = std::getenv("VESK_SCORE_TOP") != nullptr;
  return top;
}

// The advance of a glyph sprite: a missing or blank glyph is 8 pixels.
int advance(const assets::PcSprites& s, int sprite, char c) {
  const int w = c == ' ' ? 0 : s.width(sprite);
  return w > 0 ? w + 1 : 8;
}

int fontSprite(int base, char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x21 && u <= 0x7E ? base + u : 0;
}

int textWidth(const assets::PcSprites& s, int base, const std::string& text) {
  int w = 0;
  for (char c : text) w += advance(s, fontSprite(base, c), c);
  return w;
}

// The text in a PC font at (x, y), each glyph tinted first when tint says.
template <class Tint>
void drawText(const assets::PcSprites& s, Pic& pic, int base, const std::string& text, int x, int y,
              const Tint& tint) {
  for (char c : text) {
    const int sprite = fontSprite(base, c);
    if (sprite && s.width(sprite) > 0) {
      tint();
      s.draw(pic, sprite, x, y);
    }
    x += advance(s, sprite, c);
  }
}

void clearSized(Pic& pic) {
  if (pic.size() == kPcBytes)
    std::fill(pic.begin(), pic.end(), 0);
  else
    pic.assign(kPcBytes, 0);
}

// Blends the sprite drawn into the scratch over the target at half its
// alpha, over the rectangle [x0, x1) x [y0, y1).
void blendHalf(Pic& target, const Pic& scratch, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = (std::size_t(y) * kPcW + std::size_t(x)) * 4;
      const std::uint8_t* s = scratch.data() + at;
      std::uint8_t* d = target.data() + at;
      const float a = s[3] / 510.0f;
      if (a <= 0) continue;
      const float da = d[3] / 255.0f;
      const float outA = a + da * (1 - a);
      for (int k = 0; k < 3; ++k)
        d[k] = static_cast<std::uint8_t>(
            std::clamp((d[k] * da * (1 - a) + s[k] * a) / outA + 0.5f, 0.0f, 255.0f));
      d[3] = static_cast<std::uint8_t>(std::clamp(outA * 255 + 0.5f, 0.0f, 255.0f));
    }
}

// The sprite scaled by nearest texels, centred on (px, py), opaque texels
// copied whole; nothing for a scale of 0.05 or less.
void drawScaled(const assets::PcSprites& s, Pic& pic, int sprite, float px, float py, float scale) {
  const int w = s.width(sprite), h = s.height(sprite);
  if (w <= 0 || h <= 0 || scale <= 0.05f) return;
  const Pic image = s.image(sprite);
  if (image.size() < std::size_t(w) * std::size_t(h) * 4) return;
  const int sw = std::max(1, static_cast<int>(std::lroundf(static_cast<float>(w) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lroundf(static_cast<float>(h) * scale)));
  const int x0 = static_cast<int>(std::lroundf(px - static_cast<float>(sw) * 0.5f));
  const int y0 = static_cast<int>(std::lroundf(py - static_cast<float>(sh) * 0.5f));
  for (int j = std::max(0, -y0); j < sh && y0 + j < kPcH; ++j) {
    const int ty = std::min(static_cast<int>(std::int64_t(j) * h / sh), h - 1);
    for (int i = std::max(0, -x0); i < sw && x0 + i < kPcW; ++i) {
      const int tx = std::min(static_cast<int>(std::int64_t(i) * w / sw), w - 1);
      const std::uint8_t* t =
          image.data() + (std::size_t(ty) * std::size_t(w) + std::size_t(tx)) * 4;
      if (t[3])
        std::memcpy(pic.data() + (std::size_t(y0 + j) * kPcW + std::size_t(x0 + i)) * 4, t, 4);
    }
  }
}

// The pixels of columns x0 to x1 and rows y0 to y1 (inclusive, clipped to
// the picture) set to the colour.
void fillBox(Pic& pic, int x0, int y0, int x1, int y1, const std::uint8_t rgba[4]) {
  for (int y = std::max(y0, 0); y <= std::min(y1, kPcH - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, kPcW - 1); ++x)
      std::memcpy(pic.data() + (std::size_t(y) * kPcW + std::size_t(x)) * 4, rgba, 4);
}

// The name entry's screen from the runtime's list of its models of the
// frame, placed from the arcade's centred coordinates (y up).
void drawNameEntry(const assets::PcSprites& s, Pic& pic,
                   const std::vector<Runtime::PcNameModel>& models) {
  const auto place = [](const Runtime::PcNameModel& m) {
    return std::pair{m.screenX * 1.25f + 320, 240 - m.screenY * 1.25f};
  };
  const auto underFrame = [&](const Runtime::PcNameModel& m) {
    return std::any_of(models.begin(), models.end(), [&](const Runtime::PcNameModel& f) {
      return f.model == kNameFrame && std::fabs(f.screenX - m.screenX) <= 1.0f &&
             std::fabs(f.screenY - m.screenY) <= 1.0f;
    });
  };
  for (const Runtime::PcNameModel& m : models)
    if (m.model == kNameUnderline) {
      const auto [px, py] = place(m);
      const int x = static_cast<int>(std::lroundf(px)), y = static_cast<int>(std::lroundf(py));
      fillBox(pic, x - 25, y - 2, x + 24, y + 1, kUnderlineRgba);
    }
  for (const Runtime::PcNameModel& m : models) {
    const auto [px, py] = place(m);
    if (m.model == kNameEnd) {
      for (int k = 0; k < 3; ++k)
        drawScaled(s, pic, kEndLetters[k], px + float(k - 1) * kEndSpacing * m.size, py,
                   m.size * kNameScale);
    } else if (m.model == kNameFrame) {
      const int x = static_cast<int>(std::lroundf(px)), y = static_cast<int>(std::lroundf(py));
      fillBox(pic, x - 24, y - 25, x + 23, y - 24, kFrameRgba);
      fillBox(pic, x - 24, y + 23, x + 23, y + 24, kFrameRgba);
      fillBox(pic, x - 24, y - 25, x - 23, y + 24, kFrameRgba);
      fillBox(pic, x + 22, y - 25, x + 23, y + 24, kFrameRgba);
    }
    for (const NameSprites& n : kNameSprites)
      if (m.model >= n.first && m.model <= n.last) {
        const int lit = n.litUnderFrame && underFrame(m) ? 2 : 0;
        drawScaled(s, pic, n.sprite + (m.model - n.first) + lit, px, py,
                   n.ownScale ? m.size : m.size * kNameScale);
      }
  }
}

// The cell's piece: cut-off columns and rows, visible width and height.
struct Piece {
  int cutLeft, cutTop, width, height;
};
Piece pieceOf(std::uint32_t p) {
  return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF), int(p >> 24)};
}

}  // namespace

void Hud::setPcDir(const std::string& dir, int blood) {
  if (dir == pcDir && blood == pcBlood && pcSpritesTried) return;
  pcDir = dir;
  pcBlood = blood;
  pcSpritesTried = false;
  if (!dir.empty()) loadPcSprites();
}

void Hud::loadPcSprites() {
  pcSpritesTried = true;
  esTexturesLoaded = pcSpanishTextures();
  esSearchKey.assign(1, '-');  // no path is "-" (assign: a false -O3 warning on = "-")
  std::string error = "no PC folder";
  if (!pcDir.empty() && pcSprites.load(pcDir, error, 1, pcBlood, "")) {
    for (int sprite : kNeededSprites)
      if (!pcSprites.drawable(sprite)) {
        std::fprintf(stderr,
                     "PC HUD sprites: sprite 0x%X cannot be drawn from these PC files: the HUD's "
                     "own drawing\n",
                     sprite);
        pcSprites = assets::PcSprites();
        return;
      }
    return;
  }
  pcSprites = assets::PcSprites();
  placeholder[3].setText({"PC HUD sprites: " + error + " (placeholder)"}, 1);
}

void Hud::labelLookPc(const Runtime& rt, Pic& pic, unsigned code, int x, int y) {
  const int slot = labelSwapSeat(rt, code);
  if (slot < 0) return;
  // The other slot's label is the reference of the colours.
  SeatImg& ref = labelSprite[std::size_t(slot)][1];
  if (ref.rgba.empty())
    ref = spriteImg(rt.mem, true, pcSprites,
                    rt.mem.u32(hud::kLabelCodes + hud::kLabelBytes * std::uint32_t(1 - slot)));
  if (code >= unsigned(kArcadeCodes) || !kArcadeToPcSprite[code] || ref.rgba.empty()) return;
  const int sprite = kArcadeToPcSprite[code];
  rankRecolour(pic.data(), kPcW, kPcH, x, y, pcSprites.width(sprite), pcSprites.height(sprite),
               slot, ref.rgba.data(), std::size_t(ref.w) * std::size_t(ref.h), 1 - slot);
}

void Hud::drawPc2D(const Runtime& rt, int winW, int winH) {
  assets::PcSprites& spr = pcSprites;
  spr.useBrown = rt.greyActive && !spr.brownPages.empty();
  clearSized(pic2D);

  const RainbowBloodSettings& rainbow = rainbowBloodSettings();
  const bool rainbowOn = rainbow.enabled && !rt.greyActive;
  const bool rainbowHud = rainbowOn && rainbow.hud >= 2;
  float rgb[3];
  spr.setBloodTexelTint(rainbowOn && rainbowColour(rt, 0.0f, rgb, false) ? rgb : nullptr);

  for (Pic& side : pcSidePics) std::fill(side.begin(), side.end(), 0);
  const std::uint16_t mode = rt.mem.u16(A::kMode);
  const bool playMode = (mode & ~1) == 4;

  // Full-screen 2D screens stretched over a wide window: which picture
  // each layer goes to.
  const FrameWidths g = frameWidths(winW, winH, frameAspect);
  std::array<Pic*, 4> layerPic = {&pic2D, &pic2D, &pic2D, &pic2D};
  bool stretched = false;
  if (wideView && widen2D && pauseSel < 0 && g.wide()) {
    if (rt.mem.u8(A::kModeFlags) & 0x20) {
      layerPic = {&pic2D, &wideExtraPic, &widePic, &widePic};
      stretched = true;
    } else if (rt.clearState.active) {
      if (rt.models_pc()) {
        layerPic = {&pic2D, &pic2D, &wideExtraPic, &wideExtraPic};
        stretched = true;
      }
    } else if (playMode && wideCardShown(rt)) {
      layerPic = {&pic2D, &pic2D, &widePic, &widePic};
      stretched = true;
    }
  }
  if (stretched) {
    clearSized(widePic);
    clearSized(wideExtraPic);
  }
  bool drawnMain = false, drawnWide = false, drawnExtra = false;
  std::array<bool, 2> drawnSide = {false, false};
  const bool bySide = wideSides && !rt.clearState.active && !stretched;
  // The picture a cell's side byte names, marked as drawn.
  const auto sideTarget = [&](std::size_t cell) -> Pic& {
    const std::uint8_t side = cell < rt.cellSide.size() ? rt.cellSide[cell] : 0;
    if (side == 1 || side == 2) {
      Pic& pic = pcSidePics[side - 1u];
      if (pic.size() != kPcBytes) pic.assign(kPcBytes, 0);
      drawnSide[side - 1u] = true;
      return pic;
    }
    drawnMain = true;
    return pic2D;
  };
  const auto mark = [&](const Pic* pic) {
    if (pic == &widePic)
      drawnWide = true;
    else if (pic == &wideExtraPic)
      drawnExtra = true;
    else
      drawnMain = true;
  };

  const bool mapped2D = rt.mem.host(board2d::kLayers) != nullptr;
  const bool scrolls = rt.mem.host(kScrollX) != nullptr;
  const bool tables = rt.cellSprite.size() >= kCellTables && rt.cellClip.size() >= kCellTables;
  const bool regionCodes = playMode && rt.mem.host(kRegionTables);
  const std::uint32_t regionHidden =
      regionCodes ? rt.mem.u32(kRegionHiddenCodes + 4 * std::uint32_t(rt.text_region())) : 0;
  const bool spanishText = !pcSpanishTextures().empty();
  for (int layer = 3; layer >= 0 && tables && !hideHud; --layer) {
    if ((layer & 1) && (!mapped2D || rt.mem.u32(kWindowMasks[layer >> 1]) == 0)) continue;
    int sx = 0, sy = 0;
    if (scrolls) {
      sy = rt.mem.s16(kScrollY + 2 * std::uint32_t(layer));
      sx = rt.mem.u16(kScrollX + 2 * std::uint32_t(layer));
    }
    if (sy < 0) continue;
    for (int r = 0; r < 64; ++r)
      for (int c = 0; c < 64; ++c) {
        const std::size_t cell = std::size_t(layer) * hud::kPlaneCells + std::size_t(r) * 64 + c;
        const std::uint32_t word = rt.cellSprite[cell];
        const unsigned code = word & 0xFFFF;
        if (!word || code >= unsigned(kArcadeCodes)) continue;
        const int y9 = (8 * r - sy) & 0x1FF, x9 = (8 * c - sx) & 0x1FF;
        const int y = y9 >= 384 ? y9 - 512 : y9, x = x9 >= 496 ? x9 - 512 : x9;
        const int px = x * 10 / 8, py = y * 10 / 8;
        if (mapped2D && y9 <= 383 && x9 <= 495) {
          const std::uint16_t bits = rt.mem.u16(kWindowMasks[layer >> 1] + 8 * std::uint32_t(y) +
                                                2 * std::uint32_t(x / 128));
          if (((bits >> (15 - (x / 8) % 16)) & 1) != unsigned(layer & 1)) continue;
        }
        if (playMode && (code == kCountdownCode || (regionCodes && code == regionHidden))) continue;
        const int sprite = kArcadeToPcSprite[code];
        if (!sprite) continue;
        Pic* target = layerPic[std::size_t(layer)];
        if (bySide) {
          target = &sideTarget(cell);
        } else {
          mark(target);
        }

        const std::uint8_t kind = cell < rt.cellKind.size() ? rt.cellKind[cell] : 0;
        if (rainbowOn) {
          float tint[3];
          if (kind == 2 && rainbowColour(rt, (float(x + y) / 880.0f) * 0.5f, tint, false))
            spr.setTint(1, tint);
          else if (kind == 1 && rainbowHud && rainbowColour(rt, x >= 248 ? 0.5f : 0.0f, tint, true))
            spr.setTint(2, tint);
        }

        const std::uint32_t p = rt.cellClip[cell];
        const int sw = spr.width(sprite), sh = spr.height(sprite);
        if (code >= kCodenameFirst && code < kCodenameFirst + 5 && codenamesOnly &&
            !(spanishText && spr.onPage(sprite, [](int page) {
              return pcSpanishTextPage(std::uint32_t(page));
            }))) {
          Piece q = p ? pieceOf(p) : Piece{0, 0, (sw + 9) / 10, (sh + 9) / 10};
          const int k = kCodenameShift[code - kCodenameFirst];
          spr.draw(*target, sprite, px - (q.cutLeft + k) * 10, py - q.cutTop * 10, px, py,
                   px + q.width * 10, py + q.height * 10, kPcW);
        } else if (p) {
          const Piece q = pieceOf(p);
          const int cs =
              sh == (q.cutTop + q.height) * 8 && sw == (q.cutLeft + q.width) * 8 ? 8 : 10;
          spr.draw(*target, sprite, px - q.cutLeft * cs, py - q.cutTop * cs, px, py,
                   px + q.width * cs, py + q.height * cs, kPcW);
        } else if (smoothHitMarks && kind == 2) {
          // Only the sprite's rectangle of the scratch is used, and cleared.
          const int x0 = std::max(px, 0), y0 = std::max(py, 0);
          const int x1 = std::min(px + sw, kPcW), y1 = std::min(py + sh, kPcH);
          if (pcBlendPic.size() != kPcBytes) pcBlendPic.assign(kPcBytes, 0);
          for (int j = y0; j < y1; ++j)
            std::memset(pcBlendPic.data() + (std::size_t(j) * kPcW + std::size_t(x0)) * 4, 0,
                        std::size_t(std::max(x1 - x0, 0)) * 4);
          spr.draw(pcBlendPic, sprite, px, py, x0, y0, x1, y1, kPcW);
          blendHalf(*target, pcBlendPic, x0, y0, x1, y1);
        } else {
          spr.draw(*target, sprite, px, py);
          labelLookPc(rt, *target, code, px, py);
        }
        spr.setTint(0, nullptr);
      }
  }

  // The score rows of the character set that prints scores as text.
  if (playMode && !hideHud && mapped2D && rt.mem.u32(A::kCharacterSet) == 7) {
    const bool top = scoreTop();
    const int row = top ? 4 : 36;
    const int columns[2] = {top ? 14 : 2, top ? 40 : 50};
    for (int pass = 0; pass < 2; ++pass) {
      const int col = columns[pass];
      std::string text;
      for (int k = 0; k < 11; ++k) {
        const std::uint16_t w = rt.mem.u16(board2d::kLayers + std::uint32_t(row) * 128 +
                                           std::uint32_t(col) * 2 + 2 * std::uint32_t(k));
        const int ch = w & 0xFF;
        text += (w & 0x8000) && ch >= 0x20 && ch <= 0x7E ? char(ch) : ' ';
      }
      if (text.rfind("SCORE:", 0) != 0) continue;
      Pic* target = &pic2D;
      if (wideSides && !rt.clearState.active && !top)
        target = &sideTarget(std::size_t(row) * 64 + std::size_t(col));
      else
        drawnMain = true;
      const int x =
          pass == 1 && !top ? col * 10 + 110 - textWidth(spr, kSmallFont, text) : col * 10;
      drawText(spr, *target, kSmallFont, text, x, row * 10, [&] {
        float tint[3];
        if (rainbowHud && rainbowColour(rt, pass ? 0.5f : 0.0f, tint, true)) spr.setTint(2, tint);
      });
      spr.setTint(0, nullptr);
    }
  }

  if (rt.name_entry_active() && !rt.pcNameModels.empty()) {
    drawNameEntry(spr, pic2D, rt.pcNameModels);
    drawnMain = true;
  }

  const auto none = [] {};
  // The lowest message of the arcade's text tiles.
  if (!hideGameText && !subActive) {
    const std::string* message = nullptr;
    int messageRow = 0;
    for (const auto& [at, text] : rt.cellTexts)
      if (!text.empty() && (!message || at.second > messageRow)) {
        message = &text;
        messageRow = at.second;
      }
    if (message) {
      drawText(spr, pic2D, kMessageFont, *message,
               (kPcW - textWidth(spr, kMessageFont, *message)) / 2, 360, none);
      drawnMain = true;
    }
  }

  std::vector<PcLine> lines;
  const std::uint32_t seats[2] = {A::kSeats, A::kSeats + A::kSeatBytes};
  const bool counting[2] = {rt.mem.u32(seats[0]) == kStateCountdown,
                            rt.mem.u32(seats[1]) == kStateCountdown};
  if (mode == 4 && !hideHud && (counting[0] || counting[1])) {
    // PC Mode's continues left; else the arcade's continue counter, which
    // lives in the first player's record whichever seat counts down.
    const int count = rt.pcMode ? rt.credits : 9 - std::max(0, rt.mem.s32(seats[0] + 8)) % 10;
    if (count > 0) {
      if (lang::active()) {
        lines.push_back({kContinueWord + std::to_string(count), 312, 446});
      } else {
        const auto glyphOf = [](char c) {
          for (const Glyph& g : kContinueGlyphs)
            if (g.c == c) return g.sprite;
          return 0;
        };
        int w = 0;
        for (const char* c = kContinueWord; *c; ++c) w += advance(spr, glyphOf(*c), *c);
        int x = (624 - w) / 2;
        for (const char* c = kContinueWord; *c; ++c) {
          const int sprite = glyphOf(*c);
          if (sprite && spr.width(sprite) > 0) spr.draw(pic2D, sprite, x, 450);
          x += advance(spr, sprite, *c);
        }
        spr.draw(pic2D, kDigitSprites + count, x, 446);
        drawnMain = true;
      }
    }
  }

  if (!hideHud && rt.inAttract && (mode == 2 || mode == 3 || mode == 9) &&
      (rt.frameNumber / 30) % 2 == 0) {
    if (lang::active()) {
      lines.push_back({kDemoLine, 320, 360});
    } else {
      drawText(spr, pic2D, kSmallFont, kDemoLine,
               (kPcW - textWidth(spr, kSmallFont, kDemoLine)) / 2, 360, none);
      drawnMain = true;
    }
  }

  spr.setBloodTexelTint(nullptr);

  if (drawnWide) upload(widePic, kPcW, kPcH, winW, winH, 0, false, 2, g.wideW);
  if (drawnExtra) upload(wideExtraPic, kPcW, kPcH, winW, winH, 0, false, 1, g.wideW);
  if (drawnMain) upload(pic2D, kPcW, kPcH, winW, winH, 0, false, 0, 0);
  const float d = static_cast<float>(g.fw / 2 - (winH * kPcW / kPcH) / 2);
  for (int s = 0; s < 2; ++s)
    if (drawnSide[std::size_t(s)])
      upload(pcSidePics[std::size_t(s)], kPcW, kPcH, winW, winH, s == 0 ? -d : d, false, 0, 0);

  drawPcLines(lines, winW, winH);
}

void Hud::drawPcLines(const std::vector<PcLine>& lines, int winW, int winH) {
  const float k = static_cast<float>(winH) / kPcH;
  const int size = std::max(1, static_cast<int>(2 * k + 0.5f));
  for (std::size_t n = 0; n < lines.size() && n < pcLineOverlays.size(); ++n) {
    Overlay& o = pcLineOverlays[n];
    o.setText({lines[n].text}, size);
    o.drawAnchored(winW, winH, (static_cast<float>(lines[n].x) - 320) * k + winW * 0.5f,
                   static_cast<float>(lines[n].y) * k, 0.5f, 0.0f);
  }
}

}  // namespace vesk::game
