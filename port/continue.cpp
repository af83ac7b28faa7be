// A seat's continue after its last life: the count-down with the continue
// sprite and a digit from 9 down to 0, restarted by coins, shortened by the
// trigger, frozen by the game's own continue screen, the start press that
// continues, and the seat's game ended when the count-down runs out.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kLayer = 0x1000000;
constexpr std::uint32_t kPlaces = 0xCA714;       // 2 bytes a seat: column, row
constexpr std::uint32_t kDigits = 0xCA720;       // the digits' sprites, 16-bit
constexpr std::uint32_t kGameOverRoutine = 0xA87C0;  // state 6's routine word
constexpr std::int32_t kContinueSprite = 275, kDigitSprite = 276, kDigitColumn = 22;
constexpr std::int32_t kContinueBank = 8;
constexpr std::int32_t kOutOfLives = 4, kGameOver = 6, kContinuing = 1;
constexpr std::uint16_t kContinueScreen = 4;  // the game's sub-mode that freezes the seats' count-downs
constexpr std::uint32_t kFrameRoutine = 0x5300, kRestartRoutine = 0x52C0;
// Record fields.
constexpr std::uint32_t kTrigger = 72, kSnapshot = 100, kTimer = 160, kTask = 164;

}  // namespace

template <class L>
void Game<L>::continue_credits(std::array<U, 4>& words) {
  for (U k = 0; k < 4; ++k) words[k] = pm_on() ? (k == 0 ? static_cast<U>(credits) : 0) : mem.u32(L::kCredits + 4 * k);
}

template <class L>
void Game<L>::continue_snapshot(U record) {
  std::array<U, 4> words;
  continue_credits(words);
  for (U k = 0; k < 4; ++k) mem.set32(record + kSnapshot + 4 * k, words[k]);
}

template <class L>
bool Game<L>::continue_allowed() const {
  return !pm_on() || pm_can_continue();
}

template <class L>
void Game<L>::continue_sprite_place(I seat, I sprite, I column) {
  const U at = kPlaces + 2 * static_cast<U>(seat);
  sprite_place(kLayer, 1, 0, mem.s8(at) + column, mem.s8(at + 1), sprite);
}

template <class L>
void Game<L>::continue_erase(I seat) {
  const U at = kPlaces + 2 * static_cast<U>(seat);
  const I column = mem.s8(at), row = mem.s8(at + 1);
  sprite_draw(kLayer, column, row, kContinueSprite);
  sprite_draw(kLayer, column + kDigitColumn, row, kDigitSprite);
  sprite_bank_free(kContinueBank);
}

template <class L>
void Game<L>::hud_continue_sprite(I seat) {
  if (continue_allowed()) continue_sprite_place(seat, kContinueSprite, 0);
}

template <class L>
void Game<L>::hud_continue_digit(I seat, I digit) {
  continue_sprite_place(seat, mem.s16(kDigits + 2 * static_cast<U>(digit)), kDigitColumn);
}

// The game's own continue screen: its two pictures erased, their bank freed.
template <class L>
void Game<L>::continue_screen_draw() {
  sprite_draw(kLayer, 6, 0, 264);
  sprite_draw(kLayer, 43, 15, 265);
  sprite_bank_free(7);
}

// The seat is out for good: one player fewer, state 6.
template <class L>
void Game<L>::continue_over(U task) {
  mem.set16(L::kPlayersPresent, static_cast<std::uint16_t>(mem.u16(L::kPlayersPresent) - 1));
  mem.set32(seat_record(mem.s8(task + 32)), kGameOver);
  mem.set32(task, mem.u32(kGameOverRoutine));
}

template <class L>
void Game<L>::player_st4_out_of_lives(U task) {
  const I seat = mem.s8(task + 32);
  const U record = seat_record(seat);
  continue_snapshot(record);
  mem.set32(record + kTimer, kCountdownFull);
  mem.set32(task, kFrameRoutine);
  hud_player_full_draw(task);
  hud_continue_sprite(seat);
}

template <class L>
void Game<L>::player_continue_begin(I seat) {
  const U record = seat_record(seat);
  if (mem.s32(record) == kOutOfLives) mem.set32(mem.u32(record + kTask), kRestartRoutine);
}

template <class L>
void Game<L>::player_continue_start(U task) {
  const I seat = mem.s8(task + 32);
  if (!continue_allowed()) {
    continue_over(task);
    continue_erase(seat);
    return;
  }
  mem.set32(seat_record(seat) + kTimer, kCountdownFull);
  continue_sprite_place(seat, kContinueSprite, 0);
  mem.set32(task, kFrameRoutine);
  player_continue_frame(task);
}

template <class L>
void Game<L>::player_continue_frame(U task) {
  const I seat = mem.s8(task + 32);
  const U record = seat_record(seat);
  player_continue_nop(task);
  hud_popup_update(task);
  // A coin for any seat starts the count-down again.
  std::array<U, 4> now;
  continue_credits(now);
  bool coin = false;
  for (U k = 0; k < 4; ++k) coin = coin || mem.u32(record + kSnapshot + 4 * k) != now[k];
  if (coin) {
    continue_snapshot(record);
    mem.set32(record + kTimer, kCountdownFull);
  }
  const bool frozen = mem.u16(L::kSubMode) == kContinueScreen;
  bool expired = false;
  if (!frozen) {
    const I t = countdown_step(mem.s32(record + kTimer), (mem.u16(record + kTrigger) & 1) != 0);
    mem.set32(record + kTimer, static_cast<U>(t));
    expired = t <= 0;
  }
  const bool continued = player_start_check(task, kContinuing) != 0;
  bool show = !continued && !expired;
  if (!continued && expired) {
    mem.set32(record + kTimer, 0);
    continue_over(task);
  }
  if (!show) continue_erase(seat);
  if (show && !frozen) hud_continue_digit(seat, static_cast<I>(mem.u32(record + kTimer) / 4096));
  hud_start_prompt(mem.s8(record - 4), 1, show ? 1 : 0);
}

template void Game<A>::continue_credits(std::array<U, 4>&);
template void Game<A>::continue_snapshot(U);
template bool Game<A>::continue_allowed() const;
template void Game<A>::continue_sprite_place(I, I, I);
template void Game<A>::continue_erase(I);
template void Game<A>::hud_continue_sprite(I);
template void Game<A>::hud_continue_digit(I, I);
template void Game<A>::continue_screen_draw();
template void Game<A>::continue_over(U);
template void Game<A>::player_st4_out_of_lives(U);
template void Game<A>::player_continue_begin(I);
template void Game<A>::player_continue_start(U);
template void Game<A>::player_continue_frame(U);

}  // namespace vesk::port
