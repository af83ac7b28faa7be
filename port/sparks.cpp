// Sparks, splashes, dust and impacts: the effect tasks that hits, landings
// and bounces leave behind.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kWallDust = 0x43FB0;  // the wall dust's task routine
constexpr std::uint32_t kDustBytes = 88;

}  // namespace

// Standing up from the wall (pitch a quarter turn) at the object's reference
// point, turned to the given heading.
template <class L>
void Game<L>::wall_dust_spawn(U obj, U yaw) {
  const U t = task_create(kWallDust, kDustBytes);
  mem.set32(t + 48, yaw);
  mem.set32(t + 44, 0x4000);
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, mem.u32(obj + 724 + 4 * k));
  mem.set32(t + 80, 0);
}

template void Game<A>::wall_dust_spawn(U, U);

}  // namespace vesk::port
