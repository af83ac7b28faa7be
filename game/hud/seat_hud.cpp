// The HUD of the third and fourth seats in four-seat co-op, which the
// arcade program does not draw: the first seat's layout at the top left for
// the third seat, the second seat's at the top right for the fourth, built
// each frame from the arcade's own pictures (or the PC edition's sprites)
// and recoloured with the seat's ramp, the seat's hit notices among them;
// and the first two seats' pop-up notices that the cell filters take out of
// the arcade layer, redrawn in blue.
#include <algorithm>
#include <cstring>

#include "game/hud/hud.h"
#include "game/hud/hud_layout.h"
#include "game/hud/priv_layer.h"
#include "game/hud/seat_canvas.h"
#include "game/hud/sight_art.h"
#include "game/mods/builtin_mods.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using port::A;
using Pic = std::vector<std::uint8_t>;

// The player record: its state and the fields the HUD shows.
constexpr std::uint32_t kContinuing = 4, kInPlay = 5, kWaiting = 9;
constexpr std::uint32_t kLives = 12, kRounds = 61, kReloadWanted = 62, kContinueCount = 160;
// The HUD state byte: 2 the seats' HUD is up; 4 the banner blinks; with 3
// or 5 no reload sign shows.
constexpr int kHudUp = 2, kHudBanner = 4;

// The data ROM's page; the 2D memory's line masks (8 bytes a pixel line,
// column c at bit 15 - (c & 15) of word c >> 4), two tables.
constexpr std::uint32_t kDataRom = 0x2000000;
constexpr std::uint32_t kLineMasks[2] = {0x100C020, 0x100D020};
constexpr int kLastLine = 383;

// The arcade's pictures and tables of the seats' HUD.
constexpr unsigned kContinuePicture = 275, kStartPrompt = 64, kBanner = 263, kRound = 16;
constexpr unsigned kLivesSign = 428, kLivesDigits = 385, kNineLives = 394, kHolder = 20;
constexpr unsigned kReloadSign = 54, kRedFlames = 183, kBlueFlames = 168;
constexpr unsigned kFirstLabel = 14, kSecondLabel = 15;
constexpr std::uint32_t kCountdownDigits = 0xCA720, kFlamePhases = 0xCA6F0, kReloadHints = 0xCA700;

// The band the HUD takes: 7 rows by 26 columns from its first column, at
// the first of 16 tops that the 2D layers leave free.
constexpr int kBandRows = 7, kBandCols = 26, kBandTops = 16, kClearTop = 7;
// The rows of the first two seats' HUD that the band repeats from its top.
constexpr int kArcadeBandRow = 38;
// The reload sign moves down past a partner's sign that would overlap it.
constexpr int kPartnerClear = 21, kPartnerRow = 31;

// Where a seat's pieces stand: the third seat's columns, then the fourth's.
struct SeatColumns {
  int band;
  int continuePicture, digit;  // also the start prompt's column
  int banner;
  int firstRound, roundStep;
  int livesSign, livesDigit;
  int holder, flame, iconStep;
  int reload;
};
constexpr SeatColumns kColumns[2] = {{1, 2, 24, 1, 2, 2, 10, 12, 6, 7, 4, 4},
                                     {36, 36, 58, 41, 59, -2, 47, 49, 52, 53, -4, 35}};

// The first two seats' notices, redrawn in blue.
constexpr std::uint8_t kNoticeRamp[5][3] = {
    {2, 8, 36}, {12, 36, 120}, {36, 100, 225}, {120, 186, 255}, {228, 240, 255}};

// The groups of pieces: 0 as drawn; 1 recoloured with the seat's ramp (the
// life icons, whose art is blue); 2 the hit notice, whose art is red.
constexpr int kNoticeGroup = 2, kGroups = 3;

struct Piece {
  int col, row;
  unsigned art;
  int group;
};

bool blinkOn(std::uint64_t n) { return n % 60 <= 44; }

// The bit of column c at pixel line y in either line mask.
bool lineMaskSet(port::Mem& mem, int y, int c) {
  for (const std::uint32_t table : kLineMasks) {
    const std::uint32_t at = table + 8 * std::uint32_t(y) + 2 * std::uint32_t(c >> 4);
    if (mem.host(at) && (mem.u16(at) >> (15 - (c & 15)) & 1)) return true;
  }
  return false;
}
bool linesTaken(port::Mem& mem, int row, int col, int step) {
  const int y = row < 0 ? 0 : std::min(8 * row, kLastLine);
  for (int k = 0; k < 3; ++k)
    if (lineMaskSet(mem, y, col + k * step)) return true;
  return false;
}

std::uint16_t cellWord(port::Mem& mem, std::uint32_t layer, int col, int row) {
  return mem.u16(layer + 128 * std::uint32_t(row) + 2 * std::uint32_t(col));
}

// The first band top that the 2D layers leave free: plane 0 empty, plane 2
// empty but for the pictures of the first two seats' pop-ups.
int bandTop(const Runtime& rt, int firstCol) {
  struct Box {
    int col = 0, row = 0, w = 0, h = 0;
  };
  Box popups[2];
  for (int s = 0; s < 2; ++s) {
    std::uint32_t code = 0;
    int col = 0, row = 0;
    if (!Hud::popupShown(rt, s, code, col, row)) continue;
    const std::uint32_t map = rt.mem.u32(board2d::kSpriteSheets + 12 * code);
    popups[s] = {col, row, rt.mem.u16(map), rt.mem.u16(map + 2)};
  }
  const auto inPopup = [&](int c, int r) {
    return std::any_of(std::begin(popups), std::end(popups), [&](const Box& b) {
      return c >= b.col && c < b.col + b.w && r >= b.row && r < b.row + b.h;
    });
  };
  const auto occupied = [&](int top) {
    for (int r = top; r < top + kBandRows; ++r)
      for (int c = firstCol; c < firstCol + kBandCols; ++c)
        if (cellWord(rt.mem, board2d::kLayers, c, r) != 0 ||
            (cellWord(rt.mem, board2d::kLayer2, c, r) != 0 && !inPopup(c, r)))
          return true;
    return false;
  };
  for (int top = 1; top <= kBandTops; ++top)
    if (!occupied(top)) return top;
  return 1;
}

// A seat's reload sign is up: in play, a reload wanted, lives left, signs
// on and the HUD state not 3 (for the drawn seat's own sign not 5 either).
bool reloadSignUp(const Runtime& rt, std::uint32_t rec, bool own) {
  const int hud = rt.mem.u8(A::kLetterboxTarget);
  return rt.mem.u32(rec) == kInPlay && rt.mem.u8(rec + kReloadWanted) != 0 &&
         rt.mem.s32(rec + kLives) != 0 && hud != 3 && !(own && hud == 5) &&
         rt.mem.u32(A::kShotsLive) != 0;
}

// Pixels of alpha above 0 laid over dst at (x, y): straight alpha, the
// higher alpha kept; pixels outside dst are skipped.
void layOver(Pic& dst, int dw, int dh, const std::uint8_t* src, int sw, int sh, int x, int y) {
  for (int j = 0; j < sh; ++j)
    for (int i = 0; i < sw; ++i) {
      const int tx = x + i, ty = y + j;
      const std::uint8_t* s = src + (std::size_t(j) * std::size_t(sw) + std::size_t(i)) * 4;
      if (s[3] == 0 || tx < 0 || ty < 0 || tx >= dw || ty >= dh) continue;
      std::uint8_t* d = dst.data() + (std::size_t(ty) * std::size_t(dw) + std::size_t(tx)) * 4;
      for (int k = 0; k < 3; ++k) d[k] = std::uint8_t((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
      d[3] = std::max(s[3], d[3]);
    }
}

int brightness(const std::uint8_t* p) { return 299 * p[0] + 587 * p[1] + 114 * p[2]; }

// The label of a third or fourth seat: a first or second seat's label with
// its digit replaced by the seat's count-down digit, scaled to the label's
// height and given the old digit's colours by brightness rank.
SeatImg buildLabel(port::Mem& mem, bool pc, const assets::PcSprites& sprites, int seat, bool fromFirst) {
  const SeatImg l = spriteImg(mem, pc, sprites, fromFirst ? kFirstLabel : kSecondLabel);
  const SeatImg d = spriteImg(mem, pc, sprites, mem.u16(kCountdownDigits + 2 + 2 * std::uint32_t(seat)));
  if (l.w == 0 || d.w == 0) return {};
  const auto px = [](auto& img, int x, int y) {
    return img.rgba.data() + (std::size_t(y) * std::size_t(img.w) + std::size_t(x)) * 4;
  };
  const auto clearColumn = [&](int x) {
    for (int y = 0; y < l.h; ++y)
      if (px(l, x, y)[3] != 0) return false;
    return true;
  };
  int c = -1;
  for (int x = fromFirst ? 1 : l.w / 3; x < 2 * l.w / 3 && c < 0; ++x)
    if (clearColumn(x)) c = x;
  if (c < 0) c = l.w / 2;

  const int dw = std::max(1, d.w * l.h / std::max(1, d.h));
  SeatImg out;
  out.w = dw + 1 + l.w - c;
  out.h = l.h;
  out.rgba.assign(std::size_t(out.w) * std::size_t(out.h) * 4, 0);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < dw; ++x) std::memcpy(px(out, x, y), px(d, x * d.w / dw, y * d.h / l.h), 4);

  std::vector<const std::uint8_t*> from;
  std::vector<std::uint8_t*> to;
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < c; ++x)
      if (px(l, x, y)[3] > 128) from.push_back(px(l, x, y));
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < dw; ++x)
      if (px(out, x, y)[3] != 0) to.push_back(px(out, x, y));
  if (!from.empty() && !to.empty()) {
    const auto darker = [](const std::uint8_t* a, const std::uint8_t* b) { return brightness(a) < brightness(b); };
    std::stable_sort(from.begin(), from.end(), darker);
    std::stable_sort(to.begin(), to.end(), darker);
    for (std::size_t i = 0; i < to.size(); ++i) std::copy_n(from[i * from.size() / to.size()], 3, to[i]);
  }

  // The rest of the old label after the digit.
  Pic rest(std::size_t(l.w - c) * std::size_t(l.h) * 4);
  for (int y = 0; y < l.h; ++y)
    std::memcpy(rest.data() + std::size_t(y) * std::size_t(l.w - c) * 4, px(l, c, y),
                std::size_t(l.w - c) * 4);
  layOver(out.rgba, out.w, out.h, rest.data(), l.w - c, l.h, dw + 1, 0);
  return out;
}

Recolour ramp(const std::uint8_t (&colours)[5][3], std::uint8_t pick) {
  Recolour r;
  r.mode = Recolour::kRamp;
  r.rampSelect = pick;
  std::copy(&colours[0][0], &colours[0][0] + 15, &r.ramp[0][0]);
  return r;
}

// The pieces drawn into a fresh canvas; true when any drew. The PC look
// draws each piece's PC sprite; the arcade look puts them all into the
// private layer and composes it once.
bool drawPieces(port::Mem& mem, const assets::PcSprites& sprites, const SeatCanvas& c, PrivLayer& layer,
                const std::vector<Piece>& pieces, int group, Pic& pic) {
  pic.assign(std::size_t(c.w) * std::size_t(c.h) * 4, 0);
  bool drawn = false;
  if (c.pc) {
    for (const Piece& p : pieces) {
      if (p.group != group || p.art >= unsigned(kArcadeCodes) || kArcadeToPcSprite[p.art] == 0) continue;
      sprites.draw(pic, kArcadeToPcSprite[p.art], c.cell * p.col, c.cell * p.row);
      drawn = true;
    }
    return drawn;
  }
  layer.reset();
  for (const Piece& p : pieces)
    if (p.group == group) drawn = layer.put(mem, p.art, p.col, p.row) || drawn;
  return drawn && layer.compose(pic);
}

}  // namespace

Recolour seatHudRecolour(const Runtime& rt, int seat) {
  Recolour r = ramp(kPlayerRamp[seat == 3 ? 1 : 0], Recolour::kBlueDominant);
  if (rainbowBloodSettings().hud < 2 || rt.greyActive) return r;
  float rgb[3] = {};
  if (!rainbowColour(rt, seat == 2 ? 0.25f : 0.75f, rgb, true)) return r;
  for (int k = 0; k < 3; ++k) {
    const float c = rgb[k];
    const float steps[5] = {c * 0.06f, c * 0.38f, c * 0.80f, c + 0.45f * (1 - c), c + 0.88f * (1 - c)};
    for (int i = 0; i < 5; ++i)
      r.ramp[i][k] = static_cast<std::uint8_t>(std::clamp(steps[i] * 255 + 0.5f, 0.0f, 255.0f));
  }
  return r;
}

void Hud::drawSeatHud(const Runtime& rt, int winW, int winH) {
  port::Mem& mem = rt.mem;
  const std::uint32_t sub = mem.u32(A::kSubMode);
  if (mem.u16(A::kMode) != 4 || sub == 7 || sub == 8) return;
  const int hudState = mem.u8(A::kLetterboxTarget);
  const bool clear = rt.clearState.active;
  const bool hudShown = hudState == kHudUp || clear;
  const bool pc = pcHudArt(rt);
  if (pc ? pcSprites.sprites.empty() : !mem.host(board2d::kLayers) || !mem.host(kDataRom)) return;
  const SeatCanvas canvas = seatCanvas(pc);
  static PrivLayer seatLayer, noticeLayer;
  static Pic groupPic;
  std::vector<Piece> pieces;

  for (int seat = 2; seat < 4; ++seat) {
    const int i = seat - 2;
    const SeatColumns& at = kColumns[i];
    int src = seat;
    if (rt.chars_on()) {
      const int character = rt.pm_seat_char(seat);
      src = character == 1 ? 0 : character == 2 ? 1 : seat;
    }
    bool ownLook = src < 2;
    const RainbowBloodSettings& rainbow = rainbowBloodSettings();
    if (ownLook && rainbow.enabled && rainbow.hud >= 2) ownLook = rt.greyActive;

    const std::uint32_t rec = rt.seat_record(seat);
    const std::uint32_t state = mem.u32(rec);
    if (state != kContinuing && state != kInPlay && state != kWaiting) continue;
    const int top = clear ? kClearTop : bandTop(rt, at.band);
    const std::int32_t lives = mem.s32(rec + kLives);
    const std::uint32_t frames = mem.u32(A::kFrameCounter);

    pieces.clear();
    bool label = false;
    if (state == kContinuing) {
      if (!rt.pm_on() || rt.pm_can_continue())
        pieces.push_back({at.continuePicture, top + 1, kContinuePicture, 0});
      const std::int32_t count = mem.s32(rec + kContinueCount);
      const int d = std::clamp(count / 4096, 0, 9);
      pieces.push_back({at.digit, top + 1, mem.u16(kCountdownDigits + 2 * std::uint32_t(d)), 0});
    } else if (state == kWaiting) {
      const int row = rt.survivalRunning ? top + 4 : top + 1;
      if (!pc && (mem.u32(A::kSpriteClock) >> 5) % 3 != 2 && !rt.typingMode &&
          !(rt.seatPromptOff >> seat & 1) && !linesTaken(mem, row, at.continuePicture, 8))
        pieces.push_back({at.continuePicture, row, kStartPrompt, 0});
    } else if (hudState == kHudBanner && !clear) {
      if (blinkOn(frames) && !linesTaken(mem, 0, at.banner, 7)) pieces.push_back({at.banner, 0, kBanner, 0});
    } else if (hudShown) {
      const int rounds = mem.u8(rec + kRounds);
      if (mem.u32(A::kAmmoInUse) != 0 && rounds != 0)
        for (int k = 0; k < std::min(rounds, rt.pm_on() ? 12 : 6); ++k)
          pieces.push_back({at.firstRound + k * at.roundStep, top, kRound, 0});
      int icons = 1;
      if (lives >= 6) {
        pieces.push_back({at.livesSign, top + 4, kLivesSign, 0});
        pieces.push_back({at.livesDigit, top + 4, lives < 9 ? kLivesDigits + unsigned(lives) : kNineLives, 0});
      } else {
        icons = std::max(0, std::min<int>(lives, mem.u8(A::kMostLives)));
      }
      const unsigned flames = src == 0 && ownLook ? kRedFlames : kBlueFlames;
      for (int k = 0; k < icons; ++k) {
        pieces.push_back({at.holder + k * at.iconStep, top + 5, kHolder, 1});
        const std::uint32_t phase = mem.u32(kFlamePhases + 4 * std::uint32_t(k)) + frames;
        pieces.push_back({at.flame + k * at.iconStep, top + 4, flames + phase / 6 % 7, 1});
      }
      label = true;
    }

    // The reload sign, its hint after two seconds (arcade look only), moved
    // below a partner's sign that it would meet.
    std::uint64_t& start = reloadBlinkStart[std::size_t(i)];
    if (reloadSignUp(rt, rec, true)) {
      const std::uint64_t now = rt.frameNumber + 1;
      if (start == 0 || start > now) start = now;
      const std::uint64_t elapsed = now - start;
      if (blinkOn(elapsed)) {
        int row = top + 9;
        bool hint = elapsed >= 120 && !pc;
        if (reloadSignUp(rt, rt.seat_record(seat - 2), false) && row + (hint ? 10 : 5) >= kPartnerClear) {
          row = kPartnerRow;
          hint = false;
        }
        pieces.push_back({at.reload, row, kReloadSign, 0});
        if (hint)
          pieces.push_back({at.reload, row + 7, mem.u32(kReloadHints + 4 * std::uint32_t(rt.text_region())), 0});
      }
    } else {
      start = 0;
    }
    // The seat's hit notice, where the game would put the partner seat's in
    // its rows, moved into the band.
    std::uint32_t notice = 0;
    int noticeCol = 0, noticeRow = 0;
    if (seatNoticeShown(rt, seat, notice, noticeCol, noticeRow))
      pieces.push_back({noticeCol, noticeRow - kArcadeBandRow + top, notice, kNoticeGroup});

    seatPic.assign(std::size_t(canvas.w) * std::size_t(canvas.h) * 4, 0);
    for (int group = 0; group < kGroups; ++group) {
      if (!drawPieces(mem, pcSprites, canvas, seatLayer, pieces, group, groupPic)) continue;
      if (group == 1 && !ownLook) {
        const Recolour r = seatHudRecolour(rt, seat);
        recolourRgba(groupPic.data(), groupPic.size() / 4, r);
      }
      // The notice in the seat's colour; a seat that plays the first or
      // second seat's character shows that seat's notice colour.
      if (group == kNoticeGroup && !(ownLook && src == 0)) {
        Recolour r = ownLook ? ramp(kNoticeRamp, Recolour::kRedDominant) : seatHudRecolour(rt, seat);
        r.rampSelect = Recolour::kRedDominant;
        recolourRgba(groupPic.data(), groupPic.size() / 4, r);
      }
      layOver(seatPic, canvas.w, canvas.h, groupPic.data(), canvas.w, canvas.h, 0, 0);
    }
    if (label) {
      const bool fromFirst = src == 0 && ownLook;
      SeatImg& cached = seatLabels[std::size_t(i)][pc ? 1 : 0][fromFirst ? 1 : 0];
      if (cached.w == 0) cached = buildLabel(mem, pc, pcSprites, seat, fromFirst);
      if (cached.w != 0) {
        SeatImg l = cached;
        if (!ownLook) {
          Recolour r = seatHudRecolour(rt, seat);
          r.rampSelect = Recolour::kAll;
          recolourRgba(l.rgba.data(), l.rgba.size() / 4, r);
        }
        const int x = seat == 2 ? 2 * canvas.cell : 61 * canvas.cell - l.w;
        layOver(seatPic, canvas.w, canvas.h, l.rgba.data(), l.w, l.h, x, (top + 4) * canvas.cell);
      }
    }
    const float shift = seatSideShift(*this, canvas, winW, winH);
    upload(seatPic, canvas.w, canvas.h, winW, winH, seat == 2 ? -shift : shift, false, 0, 0);
  }

  for (int s = 0; s < 2; ++s) {
    std::uint32_t art = 0;
    int col = 0, row = 0;
    if (!p2Notice(rt, s, art, col, row)) continue;
    if (!drawPieces(mem, pcSprites, canvas, noticeLayer, {{col, row, art, 0}}, 0, groupPic)) continue;
    recolourRgba(groupPic.data(), groupPic.size() / 4, ramp(kNoticeRamp, Recolour::kRedDominant));
    upload(groupPic, canvas.w, canvas.h, winW, winH, 0, false, 0, 0);
  }
}

}  // namespace vesk::game
