// The seats: whether a seat counts as in play, the player states and the
// seat's camera-drive routine. The routines written for the two-seat program
// address seats 0 and 1 only; the four-seat frame drives seats 2 and 3.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::int32_t kInPlay = 5;
constexpr std::int16_t kDemoMode = 3;
constexpr std::uint32_t kStateRoutines = 0xA8790;  // 8 bytes a state, its routine first
constexpr std::uint32_t kCameraDrive = 172;        // the seat's camera-drive routine

}  // namespace

template <class L>
typename Game<L>::I Game<L>::player_in_play(I seat) {
  if (mem.u32(L::kCameraMode) != 2) return 0;
  if (mem.s16(L::kMode) == kDemoMode) return 1;
  // With four seats, seats 0 and 1 stand for the left and right pairs.
  const bool in = seat_state(seat) == kInPlay || (coop4_on() && seat_state(seat + 2) == kInPlay);
  return in ? 1 : 0;
}

template <class L>
typename Game<L>::I Game<L>::any_player_in_play() {
  return player_in_play(0) == 1 || player_in_play(1) == 1 ? 1 : -1;
}

template <class L>
void Game<L>::player_state_set(I state, I run, U task) {
  const U seat = static_cast<U>(mem.s8(task + 32));
  mem.set32(L::kSeats + L::kSeatBytes * seat, static_cast<U>(state));
  if (run != 0) mem.set32(task, mem.u32(kStateRoutines + 8 * static_cast<U>(state)));
}

template <class L>
void Game<L>::player_camdr_run(U task) {
  const U seat = static_cast<U>(mem.s8(task + 32));
  call_routine(mem.u32(L::kSeats + L::kSeatBytes * seat + kCameraDrive), task);
}

template Game<A>::I Game<A>::player_in_play(I);
template Game<A>::I Game<A>::any_player_in_play();
template void Game<A>::player_state_set(I, I, U);
template void Game<A>::player_camdr_run(U);

}  // namespace vesk::port
