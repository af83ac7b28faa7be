// Survival's own HUD over the arcade's: the title and status lines, the
// shop's signs with their prices while the shop is open, the results screen
// at the end, and a panel per seat with its weapon, ammunition, points and
// notes; all in the score font.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/hud/hud.h"
#include "game/hud/mode_canvas.h"
#include "game/modes/survival.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using port::A;
using Ink = const std::uint8_t*;

constexpr std::uint8_t kWhite[3] = {255, 255, 255}, kGold[3] = {255, 214, 90}, kRed[3] = {255, 70, 50},
                       kGrey[3] = {165, 165, 165};
constexpr std::uint8_t kSeat[4][3] = {{255, 110, 90}, {120, 170, 255}, {110, 230, 110}, {255, 230, 90}};
constexpr const char* kOrd[10] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH", "10TH"};
// Indexed by messageTone: 0 to 2 are red, gold and white, 3 to 6 the colours of the four seats.
constexpr Ink kTones[7] = {kRed, kGold, kWhite, kSeat[0], kSeat[1], kSeat[2], kSeat[3]};

constexpr int kResults = 4, kShopState = 2, kLastRounds = 3;
// kInPlay is compared with the first word of a seat record; kLoadedBullets is a byte offset into
// that record.
constexpr std::uint32_t kInPlay = 5, kLoadedBullets = 61;
// A shop message wider than this (in arcade pixels, size S) is drawn small.
constexpr float kMessageWidest = 470;

bool pcFontSwitch() {
  // Read once on first use. Only the variable's presence counts, so a value of 0 also switches it
  // on.
  static const bool on = std::getenv("VESK_SURVIVAL_PC_FONT") != nullptr;
  return on;
}

// Changes ASCII letters only; the bytes of accented UTF-8 letters pass unchanged.
std::string upper(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

}  // namespace

// Draws in two stages: one picture for the centred texts and signs, then a separate picture per
// seat, because each side is uploaded with its own sideways shift.
void Hud::drawSurvival(const Runtime& rt, int w, int h, int) {
  ModeCanvas m;
  if (!modeCanvas(*this, rt, m)) return;
  const float k = m.k, u = m.u, mid = 248 * k;
  const int big = m.c.pc && pcFontSwitch() ? 1 : 2;
  const SurvivalView& sv = modeView.survival;
  const WeaponsView& wv = modeView.weapons;
  const bool four = rt.coop4_on();
  const int seats = four ? 4 : 2;
  const bool shop = sv.state == kShopState && sv.round > 0;
  std::vector<std::uint8_t> pic(m.bytes(), 0);
  bool drawn = false;
  // Returns the drawn width, which callers use to set texts side by side. Alignment is 0 for left,
  // 1 for centre and 2 for right; `drawn` records whether the shared picture needs an upload.
  const auto text = [&](const std::string& s, float x, float y, int size, int align, Ink rgb) {
    if (s.empty()) return 0.0f;
    drawn = true;
    return layers->scoreText(*this, rt, pic, m.c.w, m.c.h, s, x, y, size, align, rgb, false);
  };
  // Used for the returned width alone, so it does not set `drawn`.
  const auto width = [&](const std::string& s, int size) {
    return layers->scoreText(*this, rt, pic, m.c.w, m.c.h, s, 0, 0, size, 0, kWhite, true);
  };
  const std::uint32_t mode = rt.mem.u16(A::kMode), sub = rt.mem.u32(A::kSubMode);

  // In any other mode the results state falls to the next branch and shows its status line in
  // gold.
  if (sv.state == kResults && mode == 5 && (sub == 2 || sub == 3)) {
    float row = 6 * u;
    const auto line = [&](const std::string& label, const std::string& value, Ink labelRgb, Ink valueRgb, int size) {
      // The label is always size 1; beside a size 2 value it sits u / 2 lower, to line up with the
      // larger text.
      if (!label.empty()) text(label, 112 * k, row + float(size - 1) * u / 2, 1, 0, labelRgb);
      if (!value.empty()) text(value, 384 * k, row, size, 2, valueRgb);
      row += size != 1 ? 2.75f * u : 1.75f * u;
    };
    text(lang::tr("SURVIVAL RESULTS"), mid, row, big, 1, kGold);
    row += 3 * u;
    if (sv.arena >= 0 && std::size_t(sv.arena) < sv.arenaTitles.size())
      text(upper(lang::tr(sv.arenaTitles[std::size_t(sv.arena)])), mid, row, 1, 1, kWhite);
    row += 3 * u;
    line(lang::tr("ROUND REACHED"), std::to_string(sv.round), kWhite, kGold, big);
    line(lang::tr("KILLS"), std::to_string(sv.killed), kWhite, kGold, big);
    line(lang::tr("POINTS"), std::to_string(sv.finalScore), kWhite, kGold, big);
    const auto scored = [&](int s) { return sv.perSeat[std::size_t(s)].score > 0 || sv.perSeat[std::size_t(s)].kills > 0; };
    int scoring = 0;
    for (int s = 0; s < seats; ++s) scoring += scored(s) ? 1 : 0;
    // A single scoring seat would only repeat the totals above, so the seat rows need at least
    // two.
    if (scoring >= 2) {
      row += 0.75f * u;
      for (int s = 0; s < seats; ++s) {
        if (!scored(s)) continue;
        char value[64];
        std::snprintf(value, sizeof value, "%s %5d   %s %4d", lang::tr("PTS").c_str(), sv.perSeat[std::size_t(s)].score,
                      lang::tr("KILLS").c_str(), sv.perSeat[std::size_t(s)].kills);
        line(std::to_string(s + 1) + "P", value, kSeat[s], kSeat[s], 1);
      }
    }
    // rankWas counts from 0 and is negative for no rank. The line blinks, lit for 45 of every 60
    // frames.
    if (rankWas >= 0 && rt.frameNumber % 60 <= 44) {
      row += u;
      text(lang::fmt("NEW HIGH SCORE! {r} PLACE", {{"r", kOrd[std::min(rankWas, 9)]}}), mid, row, 1, 1, kRed);
    }
  } else if (sv.state != 0) {
    text(sv.titleLine, mid, u, big, 1, kGold);
    // With two seats the last rounds' status line is large and raised a quarter of u; with four it
    // stays small.
    const bool lastRounds = !four && sv.state == kLastRounds;
    const int size = lastRounds ? big : 1;
    // While the shop is open its message takes the place of the status line; otherwise the message
    // goes lower on the screen, in the last branch.
    const bool message = shop && !sv.message.empty();
    const Ink tone = kTones[std::clamp(sv.messageTone, 0, 6)];
    text(message ? sv.message : sv.statusLine, mid, 1.5f * u + float(big) * u - (lastRounds ? 0.25f * u : 0), size, 1,
         message ? tone : sv.state == kResults ? kGold : kWhite);
    if (shop) {
      int inPlay = 0;
      for (int s = 0; s < seats; ++s) inPlay += rt.mem.u32(rt.seat_record(s)) == kInPlay ? 1 : 0;
      // A global switch for the sign texts only. It must be cleared after the loop, so nothing in
      // between may return early.
      gGlyphOutline = true;
      for (std::size_t i = 0; i < SurvivalMode::kSigns.size(); ++i) {
        const SurvivalMode::Sign& sign = SurvivalMode::kSigns[i];
        bool buyable = false;
        for (int s = 0; s < seats; ++s) buyable = buyable || sv.canBuy[std::size_t(s)][i];
        const bool named = sign.weapon >= 0 && std::size_t(sign.weapon) < wv.names.size();
        // Sign places are measured from the screen centre with y upwards. For x = -100 and y = 50
        // the name is at 148, 142, the price at row 152 and the buyers at row 170, all times k.
        const float x = (sign.x + 248) * k;
        text(lang::tr(named ? wv.names[std::size_t(sign.weapon)] : sign.name), x, (192 - sign.y) * k, 1, 1,
             buyable ? kWhite : kGrey);
        text(std::to_string(sv.prices[i]), x, (192 - (sign.y - 10)) * k, big, 1, buyable ? kGold : kGrey);
        // With one player in play there is no need to say who can buy.
        if (!buyable || inPlay <= 1) continue;
        std::vector<int> buyers;
        for (int s = 0; s < seats; ++s)
          if (sv.canBuy[std::size_t(s)][i]) buyers.push_back(s);
        float total = 0;
        for (const int s : buyers) total += width(std::to_string(s + 1) + "P", 1);
        // One gap fewer than there are labels. buyers is not empty here, since buyable means at
        // least one seat was found.
        total += u * float(buyers.size() - 1);
        float at = x - total / 2;
        for (const int s : buyers)
          at += text(std::to_string(s + 1) + "P", at, (192 - (sign.y - 28)) * k, 1, 0, kSeat[s]) + u;
      }
      gGlyphOutline = false;
    } else if (!sv.message.empty()) {
      const Ink tone = kTones[std::clamp(sv.messageTone, 0, 6)];
      if (width(sv.message, big) > kMessageWidest * k)
        text(sv.message, mid, 18.5f * u, 1, 1, tone);
      else
        text(sv.message, mid, 18 * u, big, 1, tone);
    }
  }
  if (drawn) upload(pic, m.c.w, m.c.h, w, h, 0, false, 0, 0);

  // The seat panels need active weapons and a letterbox target of 2; the shared picture has
  // already gone out.
  if (!wv.active || rt.mem.u8(A::kLetterboxTarget) != 2) return;
  const float base = seatRowBase(rt, m), shift = seatSideShift(*this, m.c, w, h);
  for (int s = 0; s < seats; ++s) {
    const std::size_t si = std::size_t(s);
    // Seats 0 and 1 have the lower panels, 2 and 3 the upper ones; even seats are on the left.
    const bool low = s < 2, left = s % 2 == 0;
    // Lower panels have three rows of their own. In upper panels the note and weapon share one
    // row, and the points move up into it while the shop is open, when neither is drawn.
    const float noteRow = low ? base - 3 * u : 7.9f * u, weaponRow = low ? base - 1.5f * u : 7.9f * u;
    const float pointsRow = low ? base : shop ? 7.9f * u : 7.9f * u + 1.1f * u;
    const float x = left ? 2 * u : 61 * u;
    const int align = left ? 0 : 2;
    // Cleared for each seat, or the previous panel would be uploaded again with this one.
    pic.assign(m.bytes(), 0);
    const WeaponsView::Seat& ws = wv.seats[si];
    const auto points = [&] {
      char value[64];
      std::snprintf(value, sizeof value, "%s:%05d", lang::tr("PTS").c_str(), std::min(sv.perSeat[si].points, 99999));
      text(value, x, pointsRow, 1, align, kGold);
    };
    const std::uint32_t rec = rt.seat_record(s);
    if (rt.mem.u32(rec) == kInPlay) {
      const std::string weaponName = std::size_t(ws.current) < wv.names.size() ? wv.names[std::size_t(ws.current)] : "";
      const std::string& note = wv.notice[si];
      const bool noteShown = rt.frameNumber < wv.noticeUntil[si] && !note.empty() && !shop;
      // A note that just names the current weapon is not written twice; the weapon name takes the
      // seat's colour instead.
      const bool ownName = noteShown && note == weaponName;
      // The weapon row is left out in the shop, and in an upper panel when a different note needs
      // that row.
      if (!shop && !(!low && noteShown && !ownName)) {
        const int loaded = rt.mem.u8(rec + kLoadedBullets);
        std::string ammo;
        bool red = false;
        if (ws.reloadLeft > 0) {
          if (rt.frameNumber % 60 <= 44) ammo = lang::tr("RELOADING");
          // Set outside the blink test; only the word itself blinks.
          red = true;
        } else if (ws.current != 0) {
          // Lower panels name the reserve alone, upper ones show loaded/reserve. Weapon 0 gets no
          // ammunition text.
          ammo = low ? lang::tr("RESERVE") + " " + std::to_string(ws.reserve)
                     : std::to_string(loaded) + "/" + std::to_string(ws.reserve);
          // Upper panels turn red at a quarter of the magazine or less: of 30 bullets, 7 loaded is
          // red (28) and 8 is not (32).
          red = low ? ws.reserve == 0 : ws.magazine >= 4 * loaded;
        }
        const std::string name = lang::tr(weaponName);
        const Ink nameRgb = ownName ? kSeat[s] : kWhite;
        if (left) {
          const float nw = text(name, x, weaponRow, 1, 0, nameRgb);
          if (!ammo.empty()) text(ammo, x + nw + u, weaponRow, 1, 0, red ? kRed : kWhite);
        } else {
          // On the right the ammunition is drawn first, because its width decides where the name
          // to its left must end.
          const float aw = ammo.empty() ? 0 : text(ammo, x, weaponRow, 1, 2, red ? kRed : kWhite);
          text(name, x - (ammo.empty() ? 0 : aw + u), weaponRow, 1, 2, nameRgb);
        }
      }
      points();
      if (noteShown && !ownName) text(lang::tr(note), x, noteRow, 1, align, kSeat[s]);
      const int loaded = rt.mem.u8(rec + kLoadedBullets);
      // Lower seats get the loaded count as a number only above 6 bullets, red by the same quarter
      // rule.
      if (low && loaded > 6)
        text(markedNumber('X', loaded), (s == 0 ? 4 : 58) * u, 39 * u, 1, align,
             ws.magazine < 4 * loaded ? kWhite : kRed);
    } else if (sv.state != 0 && sv.perSeat[si].out) {
      text(lang::tr("BACK NEXT ROUND"), x, weaponRow, 1, align, kSeat[s]);
      points();
    }
    // Left panels move left and right ones move right by the same amount.
    upload(pic, m.c.w, m.c.h, w, h, left ? -shift : shift, false, 0, 0);
  }
}

}  // namespace vesk::game
