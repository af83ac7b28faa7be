// The attack place table: places 0 and 1 are the attack places, 2 to 12 the
// waiting places behind them, nearer the front the lower the number. A
// holder keeps its place number in its record's signed byte +743. The two
// queue operations push an object to the front and shift a run of places
// back; neither writes outside the table.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kPlaceBytes = 20;
constexpr std::int32_t kPlaceCount = 13;
constexpr std::uint32_t kPlaceNumber = 743;

}  // namespace

template <class L>
bool Game<L>::attack_queue_make_room(I depth) {
  if (depth < 0 || depth >= kPlaceCount) return false;
  const U place = L::kAttackPlaces + kPlaceBytes * static_cast<U>(depth);
  if (mem.u8(place) != 1) return true;
  // The last place has none behind it: its holder stays, and so does the
  // run in front of it.
  if (depth == kPlaceCount - 1 || !attack_queue_make_room(depth + 1)) return false;
  const U holder = mem.u32(place + 4);
  mem.set8(holder + kPlaceNumber, static_cast<std::uint8_t>(mem.s8(holder + kPlaceNumber) + 1));
  mem.set8(place, 0);
  mem.set32(place + 4, 0);
  mem.set8(place + kPlaceBytes, 1);
  mem.set32(place + kPlaceBytes + 4, holder);
  return true;
}

template <class L>
void Game<L>::attack_queue_shift(I depth) {
  attack_queue_make_room(depth);
}

template <class L>
void Game<L>::attack_queue_push_front(U obj) {
  const I held = mem.s8(obj + kPlaceNumber);
  if (held >= 0 && held < kPlaceCount) {
    const U place = L::kAttackPlaces + kPlaceBytes * static_cast<U>(held);
    mem.set8(place, 0);
    mem.set32(place + 4, 0);
  }
  const U front = L::kAttackPlaces;
  if (mem.u8(front) == 1) {
    // A full table and an object without a place: there is no room, and
    // nothing moves.
    if (!attack_queue_make_room(1)) return;
    const U holder = mem.u32(front + 4);
    mem.set8(holder + kPlaceNumber, static_cast<std::uint8_t>(mem.s8(holder + kPlaceNumber) + 1));
    mem.set8(front + kPlaceBytes, 1);
    mem.set32(front + kPlaceBytes + 4, holder);
  }
  mem.set32(front + 4, obj);
  mem.set8(front, 1);
  mem.set8(obj + kPlaceNumber, 0);
}

template bool Game<A>::attack_queue_make_room(I);
template void Game<A>::attack_queue_shift(I);
template void Game<A>::attack_queue_push_front(U);

}  // namespace vesk::port
