// The thrown barrel: it flies on a ballistic arc from where it is made to the
// target point of its spawn record. A tumbling barrel spins, bounces twice,
// falls as a tumbling box until it lies still and goes once it is out of
// view; a breaking barrel flies a set number of frames, plays its break and
// raises a stage flag. Other sorts stay inert. It is never offered to the
// shot test.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kFall = 0x4430, kRise = 0x44F0, kTumble = 0x4560;
constexpr std::uint32_t kSettle = 0x4650, kRest = 0x4700, kBreak = 0x4810;

// Program ROM: a barrel type's 52-byte row (+0 the centre's height above the
// floor on landing, +4 the pivot offset, +16 six words of the tumbling box,
// +44 the model).
constexpr std::uint32_t kBarrelRows = 0xC97A4, kBarrelRowBytes = 52;
// The mover that a breaking barrel's flight takes; this one is the plain
// velocity step.
constexpr std::uint32_t kMover = 0xC681C, kPlainMover = 0x6A830;
// Data ROM: a model's header address by model number (+24 the bounding radius).
constexpr std::uint32_t kModelHeaders = 0x2EEC390;

constexpr std::uint32_t kBoxBytes = 72, kBoxWordsFromRow = 6;
constexpr std::uint32_t kTumbling = 0, kBreaking = 1;
constexpr std::uint32_t kBoxAtRest = 3;
constexpr std::uint32_t kBreakCue = 0xA0122B;
constexpr std::int32_t kBreakBefore = 1743, kBreakLast = 1812;
constexpr std::uint32_t kBlinking = 4;

}  // namespace

template <class L>
auto Game<L>::barrel_row(U barrel) -> U {
  return kBarrelRows + kBarrelRowBytes * static_cast<U>(mem.s16(mem.u32(barrel + 872)));
}

template <class L>
void Game<L>::kind38_barrel(U barrel) {
  obj_clear_37c(barrel);
  const U s = mem.u32(barrel + 860);
  mem.set32(barrel + 872, s);
  mem.set16(barrel + 96, 0);
  const U row = barrel_row(barrel);
  mem.set32(barrel + 84, mem.u32(row + 44));
  // A flight time of 0 leaves the velocity as it was, under gravity.
  velocity_for_arc(barrel, barrel + 32, s + 4, mem.u32(s + 16),
                   fbits(static_cast<F>(mem.s16(s + 36))));
  const U sort = mem.u16(s + 38) & 3;
  if (sort == kBreaking) {
    mem.set32(barrel, kBreak);
    return kind38_barrel_break(barrel);
  }
  if (sort != kTumbling) return;
  const U box = mem_alloc(kBoxBytes);
  mem.set32(barrel + 796, 0);
  mem.set32(barrel + 892, box);
  mem.set32(box + 52, 0);
  for (U k = 0; k < kBoxWordsFromRow; ++k) mem.set32(box + 4 * k, mem.u32(row + 16 + 4 * k));
  mem.set32(barrel, kFall);
  kind38_barrel_fall(barrel);
}

template <class L>
void Game<L>::barrel_spin(U barrel) {
  const U s = mem.u32(barrel + 872);
  for (U k = 0; k < 3; ++k) mem.set32(barrel + 44 + 4 * k, mem.u32(barrel + 44 + 4 * k) + mem.u32(s + 24 + 4 * k));
}

// The box's corners in the barrel's pose, then one step of the box.
template <class L>
void Game<L>::barrel_tumble_step(U barrel) {
  const U box = mem.u32(barrel + 892);
  if (pc_path()) {
    pc_matrix_push();
    pmx_identity();
    pmx_translate(mem.f32(barrel + 32), mem.f32(barrel + 36), mem.f32(barrel + 40));
    pmx_rotate_z(mem.u32(barrel + 52));
    pmx_rotate_y(mem.u32(barrel + 48));
    pmx_rotate_x(mem.u32(barrel + 44));
    pm_tumble_corners(box);
    pcm_pop();
    pm_tumble_update(barrel, box);
    return;
  }
  gx(33);
  prop_translate(barrel);
  gx(134, {mem.u32(barrel + 52), mem.u32(barrel + 48), mem.u32(barrel + 44)});
  tumble_corners(box);
  gx(6);
  tumble_update(barrel, box);
}

template <class L>
void Game<L>::kind38_barrel_fall(U barrel) {
  barrel_spin(barrel);
  const F ground = mem.f32(L::kDefaultFloor) + mem.f32(barrel_row(barrel));
  if (!(mem.f32(barrel + 36) > ground)) {
    mem.setf32(barrel + 36, ground);
    const I landings = mem.s32(barrel + 796);
    mem.set32(barrel + 796, static_cast<U>(landings + 1));
    mem.setf32(barrel + 124, -mem.f32(mem.u32(barrel + 872) + 20) * mem.f32(barrel + 124));
    if (landings >= 1) return kind38_barrel_rise_start(barrel);
  }
  kind38_barrel_draw(barrel);
}

template <class L>
void Game<L>::kind38_barrel_rise_start(U barrel) {
  mem.set32(barrel, kRise);
  kind38_barrel_rise(barrel);
}

template <class L>
void Game<L>::kind38_barrel_rise(U barrel) {
  barrel_spin(barrel);
  if (mem.f32(barrel + 124) > 0) return kind38_barrel_draw(barrel);
  kind38_barrel_tumble_start(barrel);
}

template <class L>
void Game<L>::kind38_barrel_tumble_start(U barrel) {
  mem.set32(barrel, kTumble);
  kind38_barrel_tumble(barrel);
}

template <class L>
void Game<L>::kind38_barrel_tumble(U barrel) {
  barrel_spin(barrel);
  barrel_tumble_step(barrel);
  if (mem.u32(mem.u32(barrel + 892) + 52) != 0) return kind38_barrel_settle_start(barrel);
  kind38_barrel_draw(barrel);
}

template <class L>
void Game<L>::kind38_barrel_settle_start(U barrel) {
  for (U k = 0; k < 6; ++k) mem.setf32(barrel + 120 + 4 * k, 0.0f);
  mem.set32(barrel, kSettle);
  kind38_barrel_settle(barrel);
}

template <class L>
void Game<L>::kind38_barrel_settle(U barrel) {
  barrel_tumble_step(barrel);
  if (mem.u32(mem.u32(barrel + 892) + 52) == kBoxAtRest) return kind38_barrel_rest_start(barrel);
  kind38_barrel_draw(barrel);
}

template <class L>
void Game<L>::kind38_barrel_rest_start(U barrel) {
  mem.set32(barrel, kRest);
  kind38_barrel_rest(barrel);
}

// Lies still while its bounding sphere is in view, then goes.
template <class L>
void Game<L>::kind38_barrel_rest(U barrel) {
  const U header = mem.u32(kModelHeaders + 4 * mem.u32(barrel + 84));
  const F r = mem.f32(header + 24), x = mem.f32(barrel + 32), y = mem.f32(barrel + 36), z = mem.f32(barrel + 40);
  const F seen = pc_path() ? pc_view_test(x, y, z, r) : gx(123, {fbits(x), fbits(y), fbits(z), fbits(r)}).f(0);
  if (seen < 0) {
    enemy_free_extras(barrel);
    return task_exit();
  }
  kind38_barrel_draw(barrel);
}

template <class L>
void Game<L>::kind38_barrel_draw(U barrel) {
  obj_move_velocity(barrel);
  const U row = barrel_row(barrel);
  gx(5);
  prop_translate(barrel);
  gx(134, {mem.u32(barrel + 52), mem.u32(barrel + 48), mem.u32(barrel + 44)});
  gx(18, {fbits(-mem.f32(row + 4)), fbits(-mem.f32(row + 8)), fbits(-mem.f32(row + 12))});
  geo_draw_model(mem.u32(barrel + 84));
  gx(6);
}

// The breaking barrel by its step: the flight with its own mover, then the
// break's pictures, the stage flag and the end. Drawn in place, blinking
// while +964 bit 2 is set.
template <class L>
void Game<L>::kind38_barrel_break(U barrel) {
  const U s = mem.u32(barrel + 872);
  const auto draw = [&] {
    if ((mem.u8(barrel + 964) & kBlinking) != 0 && (mem.u32(L::kSpriteFrame) & 1) == 0) return;
    gx(5);
    prop_translate(barrel);
    gx(134, {mem.u32(barrel + 52), mem.u32(barrel + 48), mem.u32(barrel + 44)});
    geo_draw_model(mem.u32(barrel + 84));
    gx(6);
  };
  I step = mem.s16(barrel + 96);
  if (step == 0) {
    step = 1;
    mem.set16(barrel + 96, 1);
    mem.set32(barrel + 748, static_cast<U>(static_cast<I>(mem.s16(s + 36))));
  }
  if (step == 1) {
    const U mover = mem.u32(kMover);
    if (mover == kPlainMover) {
      obj_move_velocity(barrel);
    } else {
      call_routine(mover, barrel);
    }
    if (pc_path()) mem.setf32(barrel + 36, static_cast<F>(mem.s32(barrel + 748)) + mem.f32(L::kDefaultFloor));
    const I left = mem.s32(barrel + 748) - 1;
    mem.set32(barrel + 748, static_cast<U>(left));
    if (left != 0) return draw();
    sound_cue(kBreakCue);
    mem.set32(barrel + 84, kBreakBefore);
    mem.set16(barrel + 96, 2);
    step = 2;
  }
  if (step == 2) {
    const I model = mem.s32(barrel + 84);
    mem.set32(barrel + 84, static_cast<U>(model + 1));
    if (model < kBreakLast) return draw();
    mem.set8(L::kItemFlags + static_cast<U>(static_cast<I>(mem.s16(s + 40))), 1);
    mem.set16(barrel + 96, 3);
  } else if (step != 3) {
    return;
  }
  enemy_free_extras(barrel);
  task_exit();
}

template auto Game<A>::barrel_row(U) -> U;
template void Game<A>::kind38_barrel(U);
template void Game<A>::barrel_spin(U);
template void Game<A>::barrel_tumble_step(U);
template void Game<A>::kind38_barrel_fall(U);
template void Game<A>::kind38_barrel_rise_start(U);
template void Game<A>::kind38_barrel_rise(U);
template void Game<A>::kind38_barrel_tumble_start(U);
template void Game<A>::kind38_barrel_tumble(U);
template void Game<A>::kind38_barrel_settle_start(U);
template void Game<A>::kind38_barrel_settle(U);
template void Game<A>::kind38_barrel_rest_start(U);
template void Game<A>::kind38_barrel_rest(U);
template void Game<A>::kind38_barrel_draw(U);
template void Game<A>::kind38_barrel_break(U);

}  // namespace vesk::port
