// The arcade board's 2D layer rebuilt each frame from the emulated 2D
// memory: composed under and over the world, with the wide modes (cards
// stretched or edge-filled, seat panels at the frame's edges), the effects
// (smooth hit marks, swapped seat labels, the rainbow mod) and the queries of
// VR's flat panel.
#include <algorithm>
#include <cstring>

#include "assets/arcade_2d.h"
#include "game/hud/hud.h"
#include "game/hud/hud_layout.h"
#include "game/mods/builtin_mods.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "render/gl.h"

namespace vesk::game {

namespace {

using assets::Arcade2D;
using port::A;
using Pic = std::vector<std::uint8_t>;

constexpr int kW = Arcade2D::kWidth, kH = Arcade2D::kHeight;
// Four planes' worth of cells. rt.cellKind and rt.cellSide must reach this size before the rainbow
// and side passes use them, because cells are addressed across all four planes.
constexpr std::size_t kCellTables = 4 * hud::kPlaneCells;
// The seat labels' columns, 12 bytes a slot.
constexpr std::uint32_t kLabelColumns = 0xCA6D0;
// The score rows of the character set that prints scores as text.
constexpr std::uint32_t kScoreRows[2] = {0x1001204, 0x1001264};

// Both helpers point straight into the emulated memory. drawArcade2D and drawUnder test the tile
// pages for null before any composing starts.
const std::uint8_t* tilesOf(const Runtime& rt) { return rt.mem.host(hud::kTilePages); }
const std::uint8_t* paletteOf(const Runtime& rt) { return rt.mem.host(A::kSpritePalettes); }

// Any alpha but zero counts, so a hit mark that translucent2D has set to 128 is still opaque to
// the passes after it.
bool opaque(const std::uint8_t* px) { return px[3] != 0; }
// Alpha is left out of the comparison on purpose: a mark already made half see-through must still
// match its mask in rainbowMarks.
bool sameColour(const std::uint8_t* a, const std::uint8_t* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The average of two texels, half see-through.
void halfBetween(std::uint8_t* px, const std::uint8_t* a, const std::uint8_t* b) {
  // The added 1 rounds halves up: 10 and 13 give 12.
  for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>((a[k] + b[k] + 1) >> 1);
  px[3] = 128;
}

// The cast drops the fraction, so callers add 0.5 first to round: 200.7 becomes 201.2 and then
// 201.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

// A cheap test that spares composing a whole mask picture when no cell has the kind; an empty
// table gives false.
bool anyKind(const Runtime& rt, std::uint8_t kind) {
  return std::find(rt.cellKind.begin(), rt.cellKind.end(), kind) != rt.cellKind.end();
}

// Kind 2: the red excess of hit marks along diagonal bands of the rainbow.
void rainbowMarks(const Runtime& rt, const Pic& mask, Pic& pic) {
  // The bands are worked out once per call. Their phase runs from 0 at j = 0 to 0.5 at j = 110, so
  // j = 55 gets 0.25.
  float bands[111][3] = {};
  for (int j = 0; j < 111; ++j)
    rainbowColour(rt, static_cast<float>(8 * j) / 880.0f * 0.5f, bands[j], false);
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) {
      const std::size_t at = (std::size_t(r) * kW + std::size_t(x)) * 4;
      std::uint8_t* px = pic.data() + at;
      // The mask holds the marks alone and pic the whole picture. Equal colours mean that the mark
      // is what shows here; a pixel covered by other art differs and is left as it is.
      if (!opaque(mask.data() + at) || !opaque(px) || !sameColour(mask.data() + at, px)) continue;
      // Only the red above the stronger of green and blue is replaced, so grey and white pixels
      // have nothing to give and stay.
      const int m = std::max(px[1], px[2]);
      if (px[0] <= m) continue;
      const float s = static_cast<float>(px[0] - m);
      // Pixels with the same r + x share a band, which makes the bands diagonal and 8 pixels wide.
      const float* c = bands[(r + x) / 8];
      // Red falls back to m and the excess is shared out by the band's colour. With (200, 40, 30)
      // and a band of (0, 1, 0), m is 40 and s is 160, which gives (40, 200, 30).
      px[0] = channel(c[0] * s + static_cast<float>(m) + 0.5f);
      px[1] = channel(c[1] * s + static_cast<float>(px[1]) + 0.5f);
      px[2] = channel(c[2] * s + static_cast<float>(px[2]) + 0.5f);
    }
}

// Kind 1: red or blue HUD art along a five-stop ramp of the rainbow colour,
// the left half's colour to column 248 and the right half's after it.
void rainbowArt(const Runtime& rt, const Pic& mask, Pic& pic) {
  float halves[2][3] = {};
  rainbowColour(rt, 0.0f, halves[0], true);
  rainbowColour(rt, 0.5f, halves[1], true);
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) {
      const std::size_t at = (std::size_t(r) * kW + std::size_t(x)) * 4;
      std::uint8_t* px = pic.data() + at;
      if (!opaque(mask.data() + at) || !opaque(px) || !sameColour(mask.data() + at, px)) continue;
      const int R = px[0], G = px[1], B = px[2];
      // Green and blue must both lie more than 16 below red. Unless red is above 229, green must
      // also be under half of it, which keeps orange art out: (220, 150, 0) fails as 300 is not
      // below 220.
      const bool red = G + 16 < R && B + 16 < R && (R > 229 || 2 * G < R);
      const bool blue = R + 16 < B && G + 16 < B;
      if (!red && !blue) continue;
      // Half the strongest channel plus half the luma, scaled to 0..4 to give a place on the ramp.
      // Pure red gives (0.5 + 0.1495) * 4, about 2.6.
      const float light =
          std::clamp(static_cast<float>(std::max({R, G, B})) * 0.5f / 255.0f +
                         (0.299f * static_cast<float>(R) + 0.587f * static_cast<float>(G) +
                          0.114f * static_cast<float>(B)) /
                             255.0f * 0.5f,
                     0.0f, 1.0f) *
          4.0f;
      // The limit keeps i + 1 inside the five stops when light is exactly 4.
      const int i = std::min(3, static_cast<int>(light));
      const float* c = halves[x < 248 ? 0 : 1];
      for (int k = 0; k < 3; ++k) {
        const float u = c[k];
        // The stops go from nearly black through the full colour at index 2 to nearly white, so
        // outlines stay dark and highlights pale. Pure red lies about 0.6 of the way from stop 2
        // to stop 3: a channel with u = 1 stays 255, one with u = 0 becomes 69.
        const float stops[5] = {0.08f * u, 0.4f * u, u, u + 0.45f * (1 - u), u + 0.85f * (1 - u)};
        px[k] = channel((stops[i] + (stops[i + 1] - stops[i]) * (light - static_cast<float>(i))) *
                            255.0f +
                        0.5f);
      }
    }
}

}  // namespace

bool Hud::composePlain(const Runtime& rt, const std::uint8_t* cells, bool over, int mask, Pic& out,
                       const std::uint8_t* sideCells, int sideValue) {
  const std::uint8_t* block = cells;
  // Bit k of mask keeps plane k. The planes to drop are flagged in a copy, since cells may be the
  // emulated memory itself, which must not change. With mask 12, planes 0 and 1 are flagged and 2
  // and 3 are drawn.
  if ((mask & 15) != 15) {
    layersCopy.assign(cells, cells + hud::kCellBlockBytes);
    for (int k = 0; k < 4; ++k)
      if (!(mask & (1 << k))) layersCopy[Arcade2D::kVScroll + 2 * std::size_t(k) + 1] |= 0x80;
    block = layersCopy.data();
  }
  return Arcade2D::compose(block, tilesOf(rt), paletteOf(rt), over, out, sideCells, sideValue);
}

void Hud::translucent2D(const Runtime& rt, const std::uint8_t* cells, bool over, Pic* const* pics,
                        int n) {
  // The hit marks are composed alone into hitMarkPic, which then serves as the mask for every
  // picture in pics.
  if (!cells || !smoothHitMarks || !anyKind(rt, 2)) return;
  if (!Arcade2D::compose(cells, tilesOf(rt), paletteOf(rt), over, hitMarkPic, rt.cellKind.data(),
                         2))
    return;
  if (hitMarkPic.size() < Arcade2D::kPictureBytes || n <= 0) return;
  const auto at = [](int x, int r) { return (std::size_t(r) * kW + std::size_t(x)) * 4; };
  for (int k = 0; k < n; ++k) {
    if (pics[k]->size() < Arcade2D::kPictureBytes) continue;
    std::uint8_t* p = pics[k]->data();
    const std::uint8_t* m = hitMarkPic.data();
    for (int r = 0; r < kH; ++r)
      for (int x = 0; x < kW; ++x) {
        std::uint8_t* px = p + at(x, r);
        if (opaque(m + at(x, r))) {
          // Only the alpha changes, so the mark's colour can still be averaged into the holes
          // beside it and matched by rainbow2D later.
          if (opaque(px) && sameColour(px, m + at(x, r))) px[3] = 128;
          continue;
        }
        if (opaque(px)) continue;
        // A hole of the arcade's dot pattern between two marks.
        if (x > 0 && x < kW - 1 && opaque(m + at(x - 1, r)) && opaque(m + at(x + 1, r))) {
          // Marks are looked up in the mask, which is not written here, so a filled hole never
          // counts as a mark and the filling cannot spread. The neighbours must also be opaque in
          // the picture, as their colours are taken from there.
          if (opaque(p + at(x - 1, r)) && opaque(p + at(x + 1, r)))
            halfBetween(px, p + at(x - 1, r), p + at(x + 1, r));
          continue;
        }
        // Tried only where the left and right neighbours are not both marks.
        if (r > 0 && r < kH - 1 && opaque(m + at(x, r - 1)) && opaque(m + at(x, r + 1)) &&
            opaque(p + at(x, r - 1)) && opaque(p + at(x, r + 1)))
          halfBetween(px, p + at(x, r - 1), p + at(x, r + 1));
      }
  }
}

void Hud::labelLook2D(const Runtime& rt, Pic* const* pics, int n) {
  port::Mem& mem = rt.mem;
  for (int s = 0; s < 2; ++s) {
    const auto slot = static_cast<std::uint32_t>(s);
    const std::uint32_t code = mem.u32(hud::kLabelCodes + hud::kLabelBytes * slot);
    // Only a label whose swapped look belongs to this very slot is recoloured.
    if (labelSwapSeat(rt, code) != s) continue;
    const std::int32_t x = mem.s32(kLabelColumns + 12 * slot);
    if (x > 63 || x < 0) continue;
    // The slot's code and column alone do not prove that the label is on screen: the cell at row
    // 42 of plane 0 must hold it too. Row 42 is pixel row 336, the one given to rankRecolour
    // below.
    if (planeCell(rt, 0, 42 * board2d::kCells + x) != (code | 0x10000)) continue;
    // The map starts with its width and height in cells of 8 pixels, so a label 3 cells wide
    // covers 24 pixels.
    const std::uint32_t map = mem.u32(board2d::kSpriteSheets + 12 * code);
    const int cw = mem.u16(map), ch = mem.u16(map + 2);
    SeatImg& sprite = labelSprite[std::size_t(s)][0];
    // The other slot's label is the reference of the colours.
    if (sprite.rgba.empty())
      sprite = spriteImg(mem, true, pcSprites,
                         mem.u32(hud::kLabelCodes + hud::kLabelBytes * (1 - slot)));
    for (int k = 0; k < n; ++k)
      if (pics[k]->size() >= Arcade2D::kPictureBytes)
        rankRecolour(pics[k]->data(), kW, kH, 8 * x, 336, 8 * cw, 8 * ch, s, sprite.rgba.data(),
                     sprite.rgba.size() / 4, s == 0);
  }
}

void Hud::rainbow2D(const Runtime& rt, const std::uint8_t* cells, bool over, Pic* const* pics,
                    int n) {
  const RainbowBloodSettings& rainbow = rainbowBloodSettings();
  // The size test also guards the score cells marked below, which are written into a copy of this
  // table.
  if (!cells || !rainbow.enabled || rt.greyActive || rt.cellKind.size() < kCellTables) return;
  bool hitMarks = anyKind(rt, 2);
  bool hudArt = rainbow.hud > 1 && anyKind(rt, 1);
  // A copy, so that marking the score rows as kind 1 leaves the runtime's own table alone.
  rainbowKinds.assign(rt.cellKind.begin(), rt.cellKind.end());
  if (rainbow.hud > 1 && rt.mem.host(board2d::kLayers) && rt.mem.u32(A::kCharacterSet) == 7) {
    for (const std::uint32_t row : kScoreRows) {
      char text[11];
      for (std::uint32_t k = 0; k < 11; ++k) {
        // The low byte of a cell is taken as its character; anything unprintable becomes a space
        // before the comparison.
        const int c = rt.mem.u16(row + 2 * k) & 0xFF;
        text[k] = c >= 0x20 && c <= 0x7E ? static_cast<char>(c) : ' ';
      }
      if (std::memcmp(text, "SCORE:", 6) != 0) continue;
      // Cells are two bytes each, so half the byte offset from the start of the layers is the
      // index into the kinds. All 11 cells are marked, the digits' places after "SCORE:" included.
      const std::size_t first = (row - board2d::kLayers) / 2;
      std::fill_n(rainbowKinds.begin() + static_cast<std::ptrdiff_t>(first), 11, 1);
      hudArt = true;
    }
  }
  for (const int kind : {2, 1}) {
    if (!(kind == 2 ? hitMarks : hudArt)) continue;
    // The mask is composed from the cells, so it carries the board's own colours. Pixels that an
    // earlier effect gave another colour no longer match it and are skipped.
    if (!Arcade2D::compose(cells, tilesOf(rt), paletteOf(rt), over, rainbowPic, rainbowKinds.data(),
                           kind))
      continue;
    for (int k = 0; k < n; ++k) {
      if (pics[k]->size() < Arcade2D::kPictureBytes || rainbowPic.size() < Arcade2D::kPictureBytes)
        continue;
      if (kind == 2)
        rainbowMarks(rt, rainbowPic, *pics[k]);
      else
        rainbowArt(rt, rainbowPic, *pics[k]);
    }
  }
}

void Hud::drawArcade2D(const Runtime& rt, int w, int h) {
  if (rt.mem.host(board2d::kLayers) && rt.mem.host(hud::kTilePages))
    drawArcadePass(rt, w, h, true, false);
}

// Returns false before anything is cleared when there is nothing to draw under the world; once the
// frame is cleared the result is true.
bool Hud::drawUnder(const Runtime& rt, int w, int h, const Rgb& clearRgb) {
  const auto clearFrame = [&] {
    gl::Viewport(0, 0, w, h);
    gl::ClearColor(clearRgb[0], clearRgb[1], clearRgb[2], 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  };
  if (pcLook(rt)) {
    const std::uint32_t sub = rt.mem.u32(A::kSubMode);
    if (pcSprites.sprites.empty() || rt.mem.u16(A::kMode) != 5 || (sub != 2 && sub != 3))
      return false;
    clearFrame();
    layers->drawPc2D(*this, rt, w, h);
    underFrame = static_cast<std::int64_t>(rt.frameNumber);
    return true;
  }
  const std::uint8_t* block = rt.mem.host(board2d::kLayers);
  if (!block || !rt.mem.host(hud::kTilePages)) return false;
  // Set only while the cells are filtered and composed below, then reset before either way out, so
  // that it does not leak into later passes.
  subActive = pauseSel < 0 && layers->subPlan(*this, rt).hideArcadeLines;
  const std::uint8_t* cells = hideHud || hideGameText || subActive ? filteredTiles(rt) : block;
  cells = codenameTiles(rt, layers->spanishCut(*this, rt, withoutP2Notice(rt, cells)));
  // Composing comes before clearing, so a failure leaves the frame untouched. drawArcadePass then
  // reuses pic2D in its plain mode; the card and side modes compose again.
  const bool drawn = composeEs(rt, cells, false, 15, pic2D);
  subActive = false;
  if (!drawn) return false;
  clearFrame();
  drawArcadePass(rt, w, h, false, true);
  return true;
}

// Picks a mode from the game's state, gets the cells, then composes, applies the effects and
// uploads. With reuse set, it relies on drawUnder having just prepared the cells and pic2D.
bool Hud::drawArcadePass(const Runtime& rt, int w, int h, bool over, bool reuse) {
  enum class Mode { Plain, Card, Sides } mode = Mode::Plain;
  bool stretchMiddle = false;
  const FrameWidths g = frameWidths(w, h, frameAspect);
  const std::uint16_t gameMode = rt.mem.u16(A::kMode);
  bool sideTest = true;
  if (wideView && widen2D && pauseSel < 0 && g.wide()) {
    // Cards and an active clear state rule out the side panels; only when neither holds is the
    // side test below turned on again.
    sideTest = false;
    if (rt.mem.u8(A::kModeFlags) & 0x20) {
      mode = Mode::Card;
      stretchMiddle = true;
    } else if (rt.clearState.active) {
      mode = Mode::Plain;
    } else if ((gameMode == 4 || gameMode == 5) && wideCardShown(rt)) {
      mode = Mode::Card;
    } else {
      sideTest = true;
    }
  }
  // One cell with a side other than 0 is enough, but a table that is too short counts as having
  // none.
  if (sideTest && wideSides && !rt.clearState.active && rt.cellSide.size() >= kCellTables &&
      std::any_of(rt.cellSide.begin(), rt.cellSide.end(), [](std::uint8_t v) { return v != 0; }))
    mode = Mode::Sides;

  const std::uint8_t* block = rt.mem.host(board2d::kLayers);
  const std::uint8_t* cells;
  if (hideHud || hideGameText || subActive)
    cells = reuse ? filteredCells.data() : withoutP2Notice(rt, filteredTiles(rt));
  else
    cells = reuse ? block : withoutP2Notice(rt, block);
  cells = codenameTiles(rt, layers->spanishCut(*this, rt, cells));

  Pic* const one[1] = {&pic2D};
  // Runs after each compose, as composing rebuilds the picture without the effects. The rainbow
  // comes last and ignores alpha, so it still finds the marks that were made see-through.
  const auto effects = [&](Pic* const* pics, int n) {
    translucent2D(rt, cells, over, pics, n);
    labelLook2D(rt, pics, n);
    rainbow2D(rt, cells, over, pics, n);
  };
  switch (mode) {
    case Mode::Card:
      // The planes go down in order from the back: 2 and 3 (mask 12) over the wide width, plane 1
      // by itself (mask 2) when the middle is stretched, and last plane 0, or 0 and 1 together
      // (mask 3), at the normal width.
      if (composeEs(rt, cells, over, 12, pic2D)) {
        effects(one, 1);
        upload(pic2D, kW, kH, w, h, 0, false, 2, g.wideW);
      }
      if (stretchMiddle && composeEs(rt, cells, over, 2, pic2D)) {
        effects(one, 1);
        upload(pic2D, kW, kH, w, h, 0, false, 1, g.wideW);
      }
      if (!composeEs(rt, cells, over, stretchMiddle ? 1 : 3, pic2D)) return false;
      effects(one, 1);
      upload(pic2D, kW, kH, w, h, 0, false, 0, 0);
      return true;
    case Mode::Sides: {
      std::array<bool, 3> drawn{};
      // The Spanish art was cut from the cells: each panel puts its own back.
      if (esCuts.empty())
        Arcade2D::composeSides(cells, tilesOf(rt), paletteOf(rt), over, rt.cellSide.data(),
                               sidePics, drawn);
      else
        for (int k = 0; k < 3; ++k)
          drawn[std::size_t(k)] =
              composeEs(rt, cells, over, 15, sidePics[std::size_t(k)], rt.cellSide.data(), k);
      Pic* const three[3] = {&sidePics[0], &sidePics[1], &sidePics[2]};
      effects(three, 3);
      // Panel 0 stays in the middle, while panels 1 and 2 move by the same amount to the left and
      // to the right.
      const float shift = panelShift(g.fw, h, kW, kH);
      if (drawn[0]) upload(sidePics[0], kW, kH, w, h, 0, false, 0, 0);
      if (drawn[1]) upload(sidePics[1], kW, kH, w, h, -shift, false, 0, 0);
      if (drawn[2]) upload(sidePics[2], kW, kH, w, h, shift, false, 0, 0);
      return drawn[2];
    }
    case Mode::Plain:
      break;
  }
  // With reuse, pic2D already holds this picture from drawUnder and only lacks the effects.
  if (!reuse && !composeEs(rt, cells, over, 15, pic2D)) return false;
  effects(one, 1);
  upload(pic2D, kW, kH, w, h, 0, false, 0, 0);
  return true;
}

// Whether the game's state calls for the flat picture, judged from the mode values alone, with no
// look at the pixels.
bool Hud::vrScreen2D(const Runtime& rt) {
  if (rt.mem.u8(A::kModeFlags) & 0x20) return true;
  switch (rt.mem.u16(A::kMode)) {
    case 4: {
      const std::uint32_t sub = rt.mem.u32(A::kSubMode);
      return sub == 8 || sub == 9 || sub == 10 || wideCardShown(rt);
    }
    case 5:
      return wideCardShown(rt);
    case 7:
      return true;
    default:
      return false;
  }
}

// Modes 4 and 5 are refused first. Mode 2 counts from a title clock of 180 on; before that, and in
// the modes not named, the edges of the last composed picture decide.
bool Hud::vrAttract2D(const Runtime& rt) const {
  const std::uint16_t mode = rt.mem.u16(A::kMode);
  if (mode == 4 || mode == 5) return false;
  if (mode == 6) return true;
  if (mode == 2 && rt.mem.s32(A::kTitleClock) > 179) return true;
  // pic2D is tried at both sizes, the board's own and 640 x 480. The answer therefore depends on
  // what was last composed into it.
  return edgesOpaque(pic2D, kW, kH) || edgesOpaque(pic2D, 640, 480);
}

}  // namespace vesk::game
