// The extra modes' layers in their order, and the small ones: horde's
// points pop-ups, multi-kill call-out, award banner and seat counters; boss
// time attack's clock in the PC edition's digit sprites; the typing mode's
// note. Each is its own picture.
#include <algorithm>
#include <string>

#include "game/hud/hud.h"
#include "game/hud/mode_canvas.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using port::A;

// RGB colours for the score text. Gold marks the larger pop-ups, the call-out, the award's title
// and a fresh multiplier; dim marks a counter whose last kill is no longer fresh.
constexpr std::uint8_t kWhite[3] = {255, 255, 255}, kGold[3] = {255, 214, 90}, kDim[3] = {165, 165, 165},
                       kRed[3] = {255, 70, 50};

// Pop-ups blink from their 38th frame; the call-out from its 60th, the
// award banner from its 210th; a seat's counter dims 90 frames after a kill.
constexpr int kPopBlink = 38, kChainBlink = 60, kAwardBlink = 210, kFreshKill = 90;
// The boss clock's digit sprites (0 to 9) and colon, and its row.
constexpr int kClockDigits = 172, kClockColon = 182, kClockRow = 440;

// The translation, unless it leaves ASCII (the score font draws ASCII).
std::string guarded(const std::string& text) {
  const std::string t = lang::tr(text);
  // The cast matters where char is signed: a byte of 0x80 or more would otherwise compare as
  // negative and pass for ASCII.
  return std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) ? text : t;
}

// The search goes on after the inserted text, so a translation that contains the name it replaces
// is not replaced again without end. An empty from must not be passed.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

// The view is filled first because the layers read modeView for the modes' state. Survival's layer
// is also drawn when only the weapon set is active, with the survival state still 0.
void Hud::drawModeHuds(const Runtime& rt, int winW, int winH) {
  modeView.fill(rt);
  if (modeView.boss.active) drawBossClock(rt, winW, winH);
  if (modeView.survival.state != 0 || modeView.weapons.active) drawSurvival(rt, winW, winH, 0);
  if (modeView.horde.size > 0) drawHorde(rt, winW, winH);
  if (showQwelNote) drawQwelNote(rt, winW, winH);
}

// Pop-ups, call-out and banner share one centred picture. The seat counters then reuse its buffer
// one at a time, because left and right seats are shifted in opposite directions when uploaded.
void Hud::drawHorde(const Runtime& rt, int w, int h) {
  if (rt.mem.u16(A::kMode) != 4 || rt.mem.u8(A::kLetterboxTarget) != 2 || rt.clearState.active) return;
  ModeCanvas m;
  if (!modeCanvas(*this, rt, m)) return;
  const float k = m.k, u = m.u;
  const HordeView& horde = modeView.horde;
  const int seats = rt.coop4_on() ? 4 : 2;
  std::vector<std::uint8_t> pic(m.bytes(), 0);
  bool drawn = false;
  // Returns the width drawn, which the seat counters use to place their second text. It also sets
  // drawn, so that the shared picture is uploaded only when it holds something.
  const auto text = [&](std::vector<std::uint8_t>& into, const std::string& s, float x, float y, int size, int align,
                        const std::uint8_t* rgb) {
    if (s.empty()) return 0.0f;
    drawn = true;
    return layers->scoreText(*this, rt, into, m.c.w, m.c.h, s, x, y, size, align, rgb, false);
  };

  for (const HordeView::Pop& p : horde.pops) {
    // Three frames hidden, three shown: at age 38, 38 / 3 is 12 and the pop-up shows; ages 39 to
    // 41 give 13 and are skipped; 42 shows again.
    if (p.age >= kPopBlink && (p.age / 3) % 2 == 1) continue;
    const int size = p.value > 100 ? 2 : 1;
    // A pop-up's x counts from the middle of the picture (248) and its y upwards from 192, rising
    // 0.7 a frame. In the arcade look, y 0 at age 10 and size 1 gives 192 - 7 - 4 = 181; the PC
    // look scales all of it by 1.25.
    text(pic, markedNumber('+', p.value), (p.x + 248) * k,
         (192 - (0.7f * float(p.age) + p.y)) * k - 4.0f * float(size) * k, size, 1, size == 2 ? kGold : kWhite);
  }

  const HordeView::ChainSeat* best = nullptr;
  for (int s = 0; s < seats; ++s) {
    const HordeView::ChainSeat& seat = horde.chains[std::size_t(s)];
    // One call-out serves all seats: the longest chain wins, then the more recent one, and on a
    // full tie the lower seat.
    if (!best || seat.chain > best->chain || (seat.chain == best->chain && seat.chainAge < best->chainAge))
      best = &seat;
  }
  // The test of bit 4 hides four frames and shows four: ages 60 to 63 are hidden, 64 to 67 shown.
  if (best && best->chain >= 2 && !(best->chainAge >= kChainBlink && (best->chainAge & 4))) {
    const std::string call = best->chain == 2   ? guarded("DOUBLE KILL")
                             : best->chain == 3 ? guarded("TRIPLE KILL")
                                                : std::to_string(best->chain) + " " + guarded("KILLS") + "!";
    // The call-out is larger for its first 8 frames, and starts 4 arcade pixels higher while it
    // is.
    const int size = best->chainAge < 8 ? 3 : 2;
    text(pic, call, 248 * k, float(seats == 4 ? 3 : 2) * u - (size == 3 ? 4 * k : 0), size, 1, kGold);
  }

  if (horde.bannerTimer >= 0 && !(horde.bannerTimer >= kAwardBlink && (horde.bannerTimer & 4))) {
    const float y = float(seats == 4 ? 5 : 4) * u;
    text(pic, guarded(horde.awardText), 248 * k, y, 1, 1, kGold);
    std::string line = horde.awardLine;
    // Works on a copy of the line, so the view keeps the untranslated text that fill compares with
    // the mode's. A name whose translation is not ASCII stays as it is.
    for (const char* name : {"QUICK RELOAD", "BIG MAG", "MAX AMMO"}) replaceAll(line, name, guarded(name));
    text(pic, line, 248 * k, y + 1.5f * u, 1, 1, kWhite);
  }
  if (drawn) upload(pic, m.c.w, m.c.h, w, h, 0, false, 0, 0);

  for (int s = 0; s < seats; ++s) {
    const HordeView::ChainSeat& seat = horde.chains[std::size_t(s)];
    if (seat.kills < 2 || rt.mem.u32(rt.seat_record(s)) != 5) continue;
    const std::string a = std::to_string(seat.kills) + " " + guarded("KILLS");
    const std::string b = seat.multiplier >= 2 ? markedNumber('X', seat.multiplier) : "";
    const bool fresh = seat.killTimer >= kFreshKill;
    const float y = s < 2 ? seatRowBase(rt, m) : 9.5f * u;
    pic.assign(m.bytes(), 0);
    if (s % 2 == 0) {
      const float aw = text(pic, a, 2 * u, y, 1, 0, fresh ? kWhite : kDim);
      if (!b.empty()) text(pic, b, 2 * u + aw + u, y, 1, 0, fresh ? kGold : kDim);
    } else {
      // Right-hand seats are laid out from the edge inwards: the multiplier goes first, since its
      // width decides where the kills end. In the PC look a 20-pixel multiplier moves that end
      // from 610 to 580.
      float right = 61 * u;
      if (!b.empty()) right -= text(pic, b, right, y, 1, 2, fresh ? kGold : kDim) + u;
      text(pic, a, right, y, 1, 2, fresh ? kWhite : kDim);
    }
    const float shift = seatSideShift(*this, m.c, w, h);
    upload(pic, m.c.w, m.c.h, w, h, s % 2 == 0 ? -shift : shift, false, 0, 0);
  }
}

// The clock has no arcade form, so the PC sprites are loaded here whatever look the HUD follows;
// without them nothing is drawn.
void Hud::drawBossClock(const Runtime& rt, int w, int h) {
  (void)rt;
  if (!pcSpritesTried) layers->loadPcSprites(*this);
  if (pcSprites.sprites.empty()) return;
  pic2D.assign(std::size_t(640) * 480 * 4, 0);
  int cell = 0;
  // Digits all advance by the widest one, so the clock does not shift sideways as its digits
  // change.
  for (int d = 0; d < 10; ++d) cell = std::max(cell, pcSprites.width(kClockDigits + d));
  const std::string& clock = modeView.boss.clockText;
  const auto spriteOf = [](char ch) { return ch >= '0' && ch <= '9' ? kClockDigits + (ch - '0') : ch == ':' ? kClockColon : -1; };
  const auto advance = [&](char ch) {
    const int sprite = spriteOf(ch);
    const int width = sprite < 0 ? 0 : pcSprites.width(sprite);
    if (width == 0) return 8;
    return sprite == kClockColon ? width + 1 : cell + 1;
  };
  int total = 0;
  for (const char ch : clock) total += advance(ch);
  // With digits at most 20 wide and a colon of 8, "mm:ss:hh" takes 6 x 21 + 2 x 9 = 144 pixels and
  // starts at 248.
  int x = clock.empty() ? 320 : (640 - total) / 2;
  for (const char ch : clock) {
    const int sprite = spriteOf(ch);
    if (sprite >= 0 && pcSprites.width(sprite) > 0)
      pcSprites.draw(pic2D, sprite, sprite == kClockColon ? x : x + (cell - pcSprites.width(sprite)) / 2, kClockRow);
    x += advance(ch);
  }
  upload(pic2D, 640, 480, w, h, 0, false, 0, 0);
}

void Hud::drawQwelNote(const Runtime& rt, int w, int h) {
  ModeCanvas m;
  if (!modeCanvas(*this, rt, m)) return;
  const float k = m.k, u = m.u;
  std::vector<std::uint8_t> pic(m.bytes(), 0);
  layers->scoreText(*this, rt, pic, m.c.w, m.c.h, guarded("EXPERIMENTAL"), 248 * k, 6.5f * u, 1, 1, kRed, false);
  layers->scoreText(*this, rt, pic, m.c.w, m.c.h, guarded("PROOF OF CONCEPT"), 248 * k, 7.75f * u, 1, 1, kWhite,
                    false);
  upload(pic, m.c.w, m.c.h, w, h, 0, false, 0, 0);
}

}  // namespace vesk::game
