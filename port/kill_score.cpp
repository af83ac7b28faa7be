// Kill scoring, voice messages and the running difficulty: the points of a
// kill paid to the seat that shot it (one of two at random when both did),
// the start of a spoken message, and the difficulty that follows the players
// joining and leaving, the play time and the hits they take.
#include <algorithm>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr I kInPlay = 5;
constexpr U kShooterByte = 747;
constexpr I kDifficultyMost = 15;
constexpr U kRaiseEvery = 3000;  // play frames, about 52 seconds
// The players in play and the event player count at the last update (16-bit).
constexpr U kPlayersBefore = 0x51F4A2, kPresentBefore = 0x51F4A6;

}  // namespace

template <class L>
void Game<L>::kill_score_award(I who, I points) {
  const auto playing = [&](I seat) { return seat_state(seat) == kInPlay; };
  I seat = -1;
  if (who == 0 || who == 1) {
    if (playing(who)) seat = who;
  } else if (who == 2) {
    // Drawn whether or not the points are paid.
    const I first = (rand() & 1) != 0 ? 1 : 0;
    seat = playing(first) ? first : playing(1 - first) ? 1 - first : -1;
  }
  if (seat >= 0) add_score(seat, points);
}

template <class L>
typename Game<L>::I Game<L>::enemy_kill_score(U obj, I points) {
  const I g = mem.s8(obj + kShooterByte);
  if (!coop4_on() || (g != 2 && g != 3))
    kill_score_award(g, points);
  else if (seat_state(g) == kInPlay)
    add_score(g, points);
  return 0;
}

template <class L>
typename Game<L>::I Game<L>::kill_score_shooter(U obj, I points) {
  U seats = (mem.u8(obj + 88) >> 1) & 3;
  if (!coop4_on()) return kill_score_award(static_cast<I>(seats) - 1, points), 0;
  if (const U shot = coop4_hit_seats(obj); shot != 0) seats = shot;
  std::array<I, 4> candidates{};
  I n = 0;
  for (I s = 0; s < 4; ++s)
    if ((seats >> s & 1) != 0 && seat_state(s) == kInPlay) candidates[static_cast<U>(n++)] = s;
  if (n == 0) return 0;
  const I pick = n == 1 ? 0 : static_cast<I>(rand() % static_cast<U>(n));
  add_score(candidates[static_cast<U>(pick)], points);
  return 0;
}

template <class L>
void Game<L>::difficulty_level() {
  const I players = mem.s16(L::kPlayersInPlay);
  I level = mem.s16(L::kDifficultyValue) + 4 * (players - mem.s16(kPlayersBefore));
  if (mem.u32(L::kPlayClock) % kRaiseEvery == 0) ++level;
  if (mem.u16(L::kClockHold) == 0) level += mem.s8(L::kDifficultyAdjust);
  mem.set8(L::kDifficultyAdjust, 0);
  mem.set16(L::kDifficultyValue,
            static_cast<std::uint16_t>(std::clamp<I>(static_cast<std::int16_t>(level), 0, kDifficultyMost)));
  mem.set16(kPlayersBefore, static_cast<std::uint16_t>(players));
  mem.set16(kPresentBefore, mem.u16(L::kPlayersPresent));
}

template <class L>
typename Game<L>::I Game<L>::voice_message(I id) {
  const U t = voice_message_start(id);
  mem.set16(t + 114, static_cast<std::uint16_t>(id));
  return 0;
}

template void Game<A>::kill_score_award(I, I);
template Game<A>::I Game<A>::enemy_kill_score(U, I);
template Game<A>::I Game<A>::kill_score_shooter(U, I);
template void Game<A>::difficulty_level();
template Game<A>::I Game<A>::voice_message(I);

}  // namespace vesk::port
