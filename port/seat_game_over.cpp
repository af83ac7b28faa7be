// A seat's game over while others play on: its body strikes its last pose
// beside the view, the "game over" picture shows at the seat's HUD place for
// 120 frames, then the seat waits in state 9. In the game-over mode the body
// only follows its camera-drive routine. The route map's hold counts here.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kLayer = 0x1000000;
constexpr std::uint32_t kPlaces = 0xCA714;         // 2 bytes a seat: column, row
constexpr std::uint32_t kLastPoses = 0xA86E8;      // the seats' game-over motions
constexpr std::uint32_t kOffsetsByRow = 0xC0CB8;   // 8 bytes a row: seat 0's float, seat 1's
constexpr std::uint32_t kWaitingRoutine = 0xA87D8;  // state 9's routine word
constexpr std::uint32_t kWaitRoutine = 0x5540, kHoldLastPose = 0x62C0;
constexpr std::int32_t kGameOverSprite = 165, kGameOverBank = 18, kWaiting = 9;
constexpr std::int16_t kGameOverMode = 5;
constexpr std::uint32_t kSeatTurn = 0x2000;  // seat 1's eighth turn, which the placing then sets again
constexpr std::uint32_t kShowFrames = 120;
// Record fields.
constexpr std::uint32_t kWait = 96, kCameraDrive = 172, kBody = 188, kCameraDriveWord = 196;

}  // namespace

template <class L>
void Game<L>::player_st6_game_over(U task) {
  const I seat = mem.s8(task + 32);
  const U s = static_cast<U>(seat);
  const U rec = player_rec(seat);
  const U body = mem.u32(rec + kBody);
  player_nop();
  if (mem.s16(L::kMode) != kGameOverMode) hud_game_over_sprite(seat);
  mem.set32(rec + kCameraDrive, kHoldLastPose);
  set_motion(body, static_cast<U>(mem.s16(kLastPoses + 4 * s)));
  if (seat == 1) mem.set32(body + 48, mem.u32(body + 48) + kSeatTurn);
  mem.set32(rec + kCameraDriveWord, 0);
  player_body_at(task, mem.f32(kOffsetsByRow + 8 * mem.u32(L::kPresentAtEnd) + 4 * s));
  mem.set32(rec + kWait, kShowFrames);
  hud_start_prompt(seat, 1, 0);
  const U lamp = L::kStartLamps + 28 * s;
  mem.set8(lamp, mem.u8(lamp) & ~1u);
  mem.set32(task, kWaitRoutine);
  player_game_over_wait(task);
}

template <class L>
void Game<L>::player_game_over_wait(U task) {
  const I seat = mem.s8(task + 32);
  const U rec = player_rec(seat);
  if (mem.s16(L::kMode) == kGameOverMode) return call_routine(mem.u32(rec + kCameraDrive), task);
  const U left = mem.u32(rec + kWait) - 1;
  mem.set32(rec + kWait, left);
  if (left != 0) return;
  mem.set32(L::kSpriteClock, 0);
  hud_game_over_sprite_final(seat);
  bookkeeping_play_end(seat);
  mem.set32(rec, static_cast<U>(kWaiting));
  mem.set32(task, mem.u32(kWaitingRoutine));
}

template <class L>
typename Game<L>::I Game<L>::hud_game_over_sprite(I seat) {
  continue_sprite_place(seat, kGameOverSprite, 0);
  return 0;
}

template <class L>
typename Game<L>::I Game<L>::hud_game_over_sprite_final(I seat) {
  const U at = kPlaces + 2 * static_cast<U>(seat);
  sprite_draw(kLayer, mem.s8(at), mem.s8(at + 1), kGameOverSprite);
  sprite_bank_free(kGameOverBank);
  return 0;
}

template <class L>
typename Game<L>::I Game<L>::game_over_timer_tick() {
  mem.set32(L::kGameOverHold, mem.u32(L::kGameOverHold) - 1);
  return 0;
}

template void Game<A>::player_st6_game_over(U);
template void Game<A>::player_game_over_wait(U);
template Game<A>::I Game<A>::hud_game_over_sprite(I);
template Game<A>::I Game<A>::hud_game_over_sprite_final(I);
template Game<A>::I Game<A>::game_over_timer_tick();

}  // namespace vesk::port
