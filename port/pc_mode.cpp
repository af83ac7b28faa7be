// PC Mode's characters and rules: the character table, a seat's magazine,
// lives, credits and blood effects, the character a joining player gets, and
// whose gunshot and voice a seat's character speaks with.
#include "port/game.h"

namespace vesk::port {

namespace {

// The gunshots of the two player sides, and the first of each side's three
// voice cues.
constexpr std::uint32_t kShotSide0 = 0xA01208;
constexpr std::uint32_t kVoiceSide0 = 0xA01455;
constexpr std::uint32_t kVoiceSide1 = 0xA01458;

}  // namespace

// Characters 0 to 6 have their own rows; 7 to 19 copy the row of their rules
// character under their own name, built on first use; any other number plays
// as character 1.
template <class L>
const PmRow& Game<L>::pm_table(I n) {
  static constexpr PmRow t[] = {
      {"NULL PLAYER", 2, 392, 239, 245, 5, 8, 1.0f, 250, 1.0f, 0},
      {"Vardell", 2, 392, 239, 245, 3, 6, 1.0f, 0, 1.0f, 0},
      {"G", 13, 393, 237, 243, 3, 2, 4.0f, 250, 1.2f, 0},
      {"Vardell 2", 14, 7480, 240, 246, 2, 12, 1.0f, 0, 0.8f, 0},
      {"G 2", 15, 7481, 238, 244, 5, 6, 0.5f, 250, 1.2f, 0},
      {"Tamsel", 34, 7482, 241, 247, 4, 12, 0.5f, 500, 0.8f, 0},
      {"Researcher", 26, 7483, 242, 248, 2, 10, 1.5f, 500, 1.0f, 0},
  };
  constexpr I kBase = static_cast<I>(std::size(t));
  static const auto ext = [] {
    std::array<PmRow, 13> e{};
    for (I k = 0; k < static_cast<I>(e.size()); ++k) {
      const PmExtra& x = *pm_extra(kBase + k);
      const I rules = x.rulesChar;
      e[k] = rules >= kBase && rules < kBase + k ? e[rules - kBase] : t[rules >= 0 && rules < kBase ? rules : 1];
      e[k].name = x.name;
    }
    return e;
  }();
  if (n >= kBase && n < kBase + static_cast<I>(ext.size())) return ext[n - kBase];
  return n >= 0 && n < kBase ? t[n] : t[1];
}

template <class L>
typename Game<L>::I Game<L>::pm_full_rounds(I seat) const {
  const I override = fullRoundsOverride[seat & 3];
  if (override != 0) return override & 0xFF;
  if (!pm_on()) return 6;
  return pm_table(pm_seat_char(seat)).magazine & 0xFF;
}

template <class L>
void Game<L>::pm_lives_most(I n) {
  if (!pm_on()) return;
  if (n <= 9 && mem.u8(L::kMostLives) < n) mem.set8(L::kMostLives, static_cast<std::uint8_t>(n));
}

template <class L>
void Game<L>::pm_credit_take() {
  if (!freePlay) credits = credits >= 2 ? credits - 1 : 0;
}

// At most nine blood effects at once in PC Mode; outside it, no limit.
template <class L>
bool Game<L>::pm_blood_take() {
  if (!pm_on()) return true;
  if (bloodCount > 8) return false;
  ++bloodCount;
  return true;
}

template <class L>
void Game<L>::pm_blood_end() {
  if (pm_on()) --bloodCount;
}

// A joining player without a character plays G beside a Vardell without a G,
// else Vardell.
template <class L>
void Game<L>::pm_join_char(I seat) {
  const I s = seat & 3;
  if (!pm_on() || seatCharacters[s] != 0) return;
  bool vardell = false, g = false;
  for (I j = 0; j < seat_count(); ++j) {
    if (j == s) continue;
    vardell = vardell || seatCharacters[j] == 1;
    g = g || seatCharacters[j] == 2;
  }
  seatCharacters[s] = vardell && !g ? 2 : 1;
}

// Vardell speaks and shoots with side 0's sounds and G with side 1's in any
// seat; other characters keep their seat's own.
template <class L>
typename Game<L>::U Game<L>::voice_cue(I seat, U cue) const {
  if (!chars_on() || cue < kVoiceSide0 || cue >= kVoiceSide1 + 3) return cue;
  const I side = look_seat_of(seat, seatCharacters[seat & 3]);
  if (side == seat) return cue;
  const U i = cue - kVoiceSide0 < 3 ? cue - kVoiceSide0 : cue - kVoiceSide1;
  return kVoiceSide0 + 3 * static_cast<U>(side & 1) + i;
}

template <class L>
typename Game<L>::U Game<L>::shot_cue_of(I seat) {
  return kShotSide0 - static_cast<U>(seat & 1);
}

template const PmRow& Game<A>::pm_table(I);
template Game<A>::I Game<A>::pm_full_rounds(I) const;
template void Game<A>::pm_lives_most(I);
template void Game<A>::pm_credit_take();
template bool Game<A>::pm_blood_take();
template void Game<A>::pm_blood_end();
template void Game<A>::pm_join_char(I);
template Game<A>::U Game<A>::voice_cue(I, U) const;
template Game<A>::U Game<A>::shot_cue_of(I);

}  // namespace vesk::port
