// The scheduled table and fruit: breakable props that come and go on the
// camera's schedule, compared as exact floats and for every schedule number,
// that refuse hits while the camera is inside a window of frames, and break
// at their first accepted hit.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kShotBits = 6u, kGuard = 1u << 30;
constexpr std::int32_t kGuardKept = 4;  // the prop that stays guarded once through the window
constexpr std::int32_t kFruitWithPlate = 73;
constexpr std::uint32_t kPlateModel = 4673;

// The camera frames, exclusive, in which a routine refuses hits.
struct GuardWindow {
  float from, to;
};
constexpr GuardWindow kTableWindow{158.0f, 190.0f}, kFruitWindow{0.0f, 40.0f};

}  // namespace

template <class L>
void Game<L>::prop041_tabul_scheduled(U table) {
  if (!prop_scheduled_frame(table, kTableWindow.from, kTableWindow.to, false)) return;
  switch (mem.s16(table + 204)) {
    case 3:
      prop_break_pieces(table);
      break;
    case 53:
      prop_plate_shards(table);
      break;
    case 16:
      prop_skull_burst(table);
      break;
    default:
      prop_break_anim_spawn(table);
      break;
  }
  task_exit();
}

template <class L>
void Game<L>::prop085_fruit_scheduled(U fruit) {
  if (!prop_scheduled_frame(fruit, kFruitWindow.from, kFruitWindow.to,
                            mem.s16(fruit + 204) == kFruitWithPlate)) return;
  switch (mem.s16(fruit + 204)) {
    case kFruitWithPlate:
      prop_tumble_copy(fruit);
      prop_plate_shards(fruit);
      break;
    case 76:
    case 85:
      prop_plate_shards(fruit);
      break;
    default:
      prop_break_anim_spawn(fruit);
      break;
  }
  task_exit();
}

// The frame both routines share: the guard, the lifetime, the schedule, the
// hit and the drawing (with the plate under it when asked). True when a hit
// breaks the prop; the caller then throws its pieces and ends it.
template <class L>
bool Game<L>::prop_scheduled_frame(U obj, F from, F to, bool plate) {
  const I prop = mem.s16(obj + 204);
  const F frame = mem.f32(L::kCameraFrame);
  if (from < frame && frame < to)
    mem.set32(obj + 88, mem.u32(obj + 88) | kGuard);
  else if (prop != kGuardKept)
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kGuard);
  if (prop_life_over(obj)) return task_exit(), false;
  const U row = L::kPropSchedules + 16 * static_cast<U>(static_cast<I>(mem.s16(obj + 100)));
  const auto entry = [&] { return mem.s16(row + 2 * mem.u32(obj + 756)); };
  if (static_cast<F>(entry()) == frame) {
    mem.set32(obj + 756, mem.u32(obj + 756) + 1);
    mem.set32(obj + 752, static_cast<U>(1 - mem.s32(obj + 752)));
  }
  if (mem.s32(obj + 752) == 0) {
    if (entry() == -1) task_exit();
    return false;
  }
  if (mem.u8(obj + 742) != 0) return false;
  const U flags = mem.u32(obj + 88);
  const U props = prop_row(obj);
  if ((flags & kShotBits) != 0 && (flags & kGuard) == 0 &&
      mem.s32(props + 4 + 4 * mem.u32(obj + 812)) != -1) {
    sound_cue(mem.u32(props + 68));
    prop_mark_point(obj);
    prop_bullet_impact(obj);
    return true;
  }
  prop_light0();
  gx(5);
  prop_place_xyz(obj);
  prop_scale(mem.f32(obj + 148));
  geo_draw_model(mem.u32(obj + 84));
  if (plate) {
    prop_scale(2.0f);
    geo_draw_model(kPlateModel);
  }
  gx(6);
  if ((mem.u32(obj + 88) & kGuard) == 0) prop_shootable(obj);
  return false;
}

template void Game<A>::prop041_tabul_scheduled(U);
template void Game<A>::prop085_fruit_scheduled(U);
template bool Game<A>::prop_scheduled_frame(U, F, F, bool);

}  // namespace vesk::port
