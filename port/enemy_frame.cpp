// The brackets of an enemy frame that is hit through body parts (the hit
// context cleared before this frame's part hits; the shadow, the draw and the
// motion clocks after), and the arcade program's second random generator, the
// pack coin.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kShadowAtOwnHeight = 0x40;  // +964
constexpr std::uint32_t kSecondMotion = 0x20;       // +966

}  // namespace

template <class L>
typename Game<L>::I Game<L>::enemy_frame_begin(U obj) {
  mem.set8(L::kHitPart, 0);
  mem.set16(L::kFrameDamage, 0);
  mem.set32(L::kCreatureType, static_cast<U>(static_cast<I>(mem.s16(obj + 204))));
  return enemy_part_hits(obj);
}

template <class L>
void Game<L>::enemy_frame_end(U obj) {
  const bool own = (mem.u8(obj + 964) & kShadowAtOwnHeight) != 0;
  shadow_setup(mem.f32(own ? obj + 36 : L::kDefaultFloor));
  object_draw(obj);
  if ((mem.u8(obj + 966) & kSecondMotion) != 0) mem.set32(obj + 268, mem.u32(obj + 268) + 1);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
typename Game<L>::I Game<L>::crand() {
  if (pm_on()) {
    crandSeed = static_cast<I>(static_cast<U>(crandSeed) * 1103515245u + 12345u);
    return static_cast<I>((static_cast<U>(crandSeed) >> 16) & 0x7FFF);
  }
  // The product's bits from 31 up are folded onto its low 31 bits once; the
  // carry out of bit 31 of that sum is dropped.
  const std::uint64_t p = std::uint64_t{mem.u32(L::kCrandSeed)} * 0x5D588B65u;
  const U next = static_cast<U>(((p & 0x7FFFFFFF) + ((p >> 31) & 0x7FFFFFFF)) & 0x7FFFFFFF);
  mem.set32(L::kCrandSeed, next);
  return static_cast<I>(next);
}

template Game<A>::I Game<A>::enemy_frame_begin(U);
template void Game<A>::enemy_frame_end(U);
template Game<A>::I Game<A>::crand();

}  // namespace vesk::port
