// Blood: drops, bursts over hit parts, bleeding parts, splats on the floor
// and popped eyes. Each effect is a task of its own that draws one model a
// frame and ends itself; the runtime recognises them by routine address and
// model number to leave them out when the player's settings ask.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kSplatModel = 0x2C7;
constexpr std::int32_t kSplatFrames = 120;

}  // namespace

// The splat lies at the default floor height whatever y is.
template <class L>
void Game<L>::floor_blood_splat(F x, F, F z) {
  const U t = task_create(L::kFloorSplatTask, 88);
  mem.set32(t + 48, rand());
  mem.setf32(t + 32, x);
  mem.setf32(t + 36, mem.f32(L::kDefaultFloor));
  mem.setf32(t + 40, z);
  mem.set32(t + 80, kSplatFrames);
}

template <class L>
void Game<L>::floor_blood_splat_task(U task) {
  const I n = mem.s32(task + 80);
  mem.set32(task + 80, static_cast<U>(n - 1));
  if (n == 1) {
    task_exit();
    return;
  }
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(21, {mem.u32(task + 48)});
  gx(20, {0u - 0x4000u});
  geo_draw_model(kSplatModel);
  gx(6);
}

template void Game<A>::floor_blood_splat(F, F, F);
template void Game<A>::floor_blood_splat_task(U);

}  // namespace vesk::port
