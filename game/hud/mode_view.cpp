/*
 * Copies the state of the extra modes out of the runtime into the plain records that the HUD's
 * layers draw from. One call a frame refreshes survival, weapons, horde and the boss clock in
 * turn, whether or not the mode is running, so a layer has to test the state, size or active flag
 * before it draws. Numbers are copied outright, while texts are compared first and replaced only
 * when they differ.
 */
#include "game/hud/mode_view.h"

#include <algorithm>

#include "game/modes/survival_arenas.h"
#include "game/modes/weapon_defs.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"

namespace vesk::game {
namespace {

// Copies the texts whose count or contents changed; equal texts keep
// theirs and allocate nothing.
template <class From, class Text>
void takeTexts(std::vector<std::string>& into, const std::vector<From>& from, Text text) {
  // Texts are matched by index. The callers' lambdas return references, so comparing makes no
  // temporary strings.
  into.resize(from.size());
  for (std::size_t i = 0; i < from.size(); ++i)
    if (into[i] != text(from[i])) into[i] = text(from[i]);
}

void fillSurvival(SurvivalView& v, const Runtime& rt) {
  const SurvivalMode& s = rt.survival;
  v.arena = s.arena;
  v.state = s.state;
  v.round = s.round;
  v.killed = s.killed;
  v.finalScore = s.finalScore;
  v.messageTone = static_cast<int>(s.messageTone);
  if (v.message != s.message) v.message = s.message;
  for (std::size_t seat = 0; seat < v.perSeat.size(); ++seat) {
    const SurvivalMode::Seat& from = s.perSeat[seat];
    v.perSeat[seat] = {from.points, from.score, from.kills, from.out};
  }
  const auto key = s.linesKey();
  // linesMade forces the first build, when the default key and language could happen to equal the
  // real ones. The language is checked apart from the key because a switch changes the wording but
  // not the values.
  if (!v.linesMade || key != v.linesOf || v.linesLanguage != lang::gen()) {
    v.titleLine = s.titleLine();
    v.statusLine = s.statusLine();
    v.linesOf = key;
    v.linesLanguage = lang::gen();
    v.linesMade = true;
  }
  for (std::size_t item = 0; item < v.prices.size(); ++item) {
    v.prices[item] = SurvivalMode::price(static_cast<int>(item));
    for (std::size_t seat = 0; seat < v.canBuy.size(); ++seat)
      v.canBuy[seat][item] = s.canBuy(rt, static_cast<int>(seat), static_cast<int>(item));
  }
  takeTexts(v.arenaTitles, survivalArenas(), [](const SurvivalArena& a) -> const std::string& { return a.title; });
}

void fillWeapons(WeaponsView& v, const Runtime& rt) {
  const Weapons& w = rt.weapons;
  v.active = w.active;
  for (std::size_t seat = 0; seat < v.seats.size(); ++seat) {
    const Weapons::Seat& from = w.seats[seat];
    // The clamp only keeps the index for reserve and magazine in range; the view receives current
    // unclamped.
    const int current = std::clamp(from.current, 0, kWeaponCount - 1);
    v.seats[seat] = {from.current, from.reloadLeft, from.reserve[static_cast<std::size_t>(current)],
                     w.magazine(static_cast<int>(seat), current)};
    if (v.notice[seat] != w.notice[seat]) v.notice[seat] = w.notice[seat];
  }
  v.noticeUntil = w.noticeUntil;
  takeTexts(v.names, weaponDefs(), [](const WeaponDef& d) -> const std::string& { return d.name; });
}

void fillHorde(HordeView& v, const Runtime& rt) {
  const HordeMode& h = rt.horde;
  v.size = h.size;
  // Room for the most pop-ups is taken once; on later calls this does nothing and the resize stays
  // within it.
  v.pops.reserve(HordeMode::kMostPops);
  v.pops.resize(h.pops.size());
  for (std::size_t i = 0; i < h.pops.size(); ++i) {
    const HordeMode::Pop& p = h.pops[i];
    v.pops[i] = {p.x, p.y, p.points, p.age};
  }
  for (std::size_t seat = 0; seat < v.chains.size(); ++seat) {
    const HordeMode::ChainSeat& c = h.chains[seat];
    // Filled by position, and the names differ: chainTimer becomes killTimer, burstShown chain and
    // burstAge chainAge. All are numbers, so a changed field order in ChainSeat could mix them up
    // without an error.
    v.chains[seat] = {c.kills, c.chainTimer, c.multiplier, c.burstShown, c.burstAge};
  }
  v.bannerTimer = h.bannerTimer;
  if (v.awardText != h.awardText) v.awardText = h.awardText;
  if (v.awardLine != h.awardLine) v.awardLine = h.awardLine;
}

}  // namespace

void ModeView::fill(const Runtime& rt) {
  fillSurvival(survival, rt);
  fillWeapons(weapons, rt);
  fillHorde(horde, rt);
  boss.active = rt.bossMode.clockShown;
  if (boss.active)
    boss.clockText = rt.bossMode.clockText();
  else
    boss.clockText.clear();
}

}  // namespace vesk::game
