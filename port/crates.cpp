// Crate stacks: a shot crate breaks and vanishes, and the crates above it
// fall level by level, each landing on the next free level with a new drift
// and spin. The marks of the occupied levels and each stack's z are shared
// by all the crates of the room (the kind 143 group lays them out).
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr float kLevelHeight = 4.2f, kFall = 0.025f, kBeside = 3.0f;

}  // namespace

// The mark byte of a stack's level.
template <class L>
auto Game<L>::crate_mark(U stack, U level) -> U {
  return L::kCrateMarks + L::kCrateLevels * stack + level;
}

// A crate's drift along x and z and its spins about x and z: four draws.
template <class L>
void Game<L>::crate_drift(U crate) {
  mem.setf32(crate + 120, prop_scaled(static_cast<I>(rand() % 17) - 8, 100));
  mem.setf32(crate + 128, prop_scaled(static_cast<I>(rand() % 17) - 8, 100));
  mem.set32(crate + 796, static_cast<U>(static_cast<I>(rand() % 21) * 32 - 320));
  mem.set32(crate + 800, static_cast<U>(static_cast<I>(rand() % 21) * 32 - 320));
}

template <class L>
void Game<L>::prop062_kibako_stack(U crate) {
  const U stack = mem.u32(crate + 808);
  prop_schedule_update(crate);
  if (mem.s32(crate + 752) == 0) return;
  const U level = mem.u8(crate + 742);
  const U flags = mem.u32(crate + 88);
  if ((flags & 1) != 0 && (flags & 6) != 0) {
    sound_cue(mem.u32(prop_row(crate) + 68));
    prop_bullet_impact(crate);
    prop_collapse_anim_spawn(crate);
    mem.set8(crate_mark(stack, level), 0);
    return task_exit();
  }
  if (level != 0 && mem.u8(crate_mark(stack, level - 1)) == 0) crate_fall(crate, stack, level);
  prop_draw(crate);
  prop_shootable(crate);
}

// One frame of falling. Only stack 1 stands in the way along z: a crate of
// stack 0 or 2 beside an occupied level of it takes its z step back.
template <class L>
void Game<L>::crate_fall(U crate, U stack, U level) {
  F vy = mem.f32(crate + 124);
  if (vy == 0.0f) mem.set8(crate_mark(stack, level), 0);
  const F vz = mem.f32(crate + 128);
  mem.setf32(crate + 32, mem.f32(crate + 32) + mem.f32(crate + 120));
  mem.set32(crate + 44, mem.u32(crate + 44) + mem.u32(crate + 796));
  F z = mem.f32(crate + 40) + vz;
  const F y = mem.f32(crate + 36) + (vy - kFall);
  mem.setf32(crate + 36, y);
  mem.set32(crate + 52, mem.u32(crate + 52) + mem.u32(crate + 800));
  vy -= kFall;
  mem.setf32(crate + 124, vy);
  const bool beside = mem.u8(crate_mark(1, level)) != 0;
  const F middle = mem.f32(L::kCrateZ + 4);
  if (stack == 1 || (stack == 0 && beside && z < middle - kBeside) || (stack == 2 && beside && z > middle + kBeside)) {
    z -= vz;
    mem.setf32(crate + 128, 0.0f);
  }
  mem.setf32(crate + 40, z);
  const F below = static_cast<F>(level - 1) * kLevelHeight + mem.f32(L::kDefaultFloor);
  if (!(below > y)) return;
  mem.set8(crate + 742, static_cast<std::uint8_t>(level - 1));
  mem.set32(crate + 44, 0);
  mem.set32(crate + 52, 0);
  mem.setf32(crate + 36, below);
  mem.setf32(crate + 124, 0.0f);
  crate_drift(crate);
  mem.set8(crate_mark(stack, level - 1), 1);
}

template auto Game<A>::crate_mark(U, U) -> U;
template void Game<A>::crate_drift(U);
template void Game<A>::prop062_kibako_stack(U);
template void Game<A>::crate_fall(U, U, U);

}  // namespace vesk::port
