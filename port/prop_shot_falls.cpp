// Shot props that fall or spurt: they take every hit without breaking. A
// statue piece is knocked up and away by each hit, a hanging prop starts to
// fall at its first, an insect twitching between its poses falls off when
// shot, and a lump of meat spurts and quivers through its motion.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kShotBits = 6u;
constexpr std::uint32_t kInsectFall = 0x3EEE0;
constexpr std::uint32_t kStatueCue = 0xA01259, kHangingCue = 0xA01366;
constexpr float kStatueGone = -130.0f, kHangingGone = -620.0f;
constexpr std::uint32_t kInsectLow = 4521, kInsectHigh = 4523;
constexpr std::int32_t kInsectLowPause = 5;
constexpr std::uint32_t kMeatRest = 4529, kMeatLast = 4648;

}  // namespace

template <class L>
void Game<L>::prop080_statue_piece(U piece) {
  if (mem.f32(piece + 36) < kStatueGone) return task_exit();
  if ((mem.u32(piece + 88) & kShotBits) != 0) {
    prop_bullet_impact(piece);
    sound_cue(kStatueCue);
    mem.setf32(piece + 124, 0.3f);
    mem.setf32(piece + 128, 0.4f);
  }
  mem.set32(piece + 44, mem.u32(piece + 44) + mem.u32(piece + 796));
  mem.set32(piece + 52, mem.u32(piece + 52) + mem.u32(piece + 800));
  const F vy = mem.f32(piece + 124) + mem.f32(piece + 136);
  mem.setf32(piece + 124, vy);
  mem.setf32(piece + 40, mem.f32(piece + 40) + mem.f32(piece + 128));
  mem.setf32(piece + 36, mem.f32(piece + 36) + vy);
  draw_fade_begin(150);
  prop_draw(piece);
  geo_send_words(0, 31, 1952);
  prop_shootable(piece);
}

template <class L>
void Game<L>::prop090_drop(U obj) {
  prop_schedule_update(obj);
  if (mem.f32(obj + 36) < kHangingGone) return task_exit();
  if ((mem.u32(obj + 88) & kShotBits) != 0) {
    prop_bullet_impact(obj);
    sound_cue(kHangingCue);
    if (mem.f32(obj + 124) == 0.0f) {
      mem.setf32(obj + 124, -0.015f);
      mem.set32(obj + 796, static_cast<U>(static_cast<I>(rand() % 21) - 10));
      mem.set32(obj + 800, static_cast<U>(static_cast<I>(rand() % 21) - 10));
    }
  }
  if (mem.f32(obj + 124) != 0.0f) {
    mem.set32(obj + 44, mem.u32(obj + 44) + mem.u32(obj + 796));
    mem.set32(obj + 52, mem.u32(obj + 52) + mem.u32(obj + 800));
    const F vy = mem.f32(obj + 124) - 0.015f;
    mem.setf32(obj + 124, vy);
    mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  }
  prop_draw(obj);
  prop_shootable(obj);
}

// The insect steps one model a frame between its two end poses, pausing at
// each: five frames at the low one, 3 to 23 at the high one.
template <class L>
void Game<L>::prop083_kyochuu(U insect) {
  prop_schedule_update(insect);
  if ((mem.u32(insect + 88) & kShotBits) != 0) {
    sound_cue(mem.u32(prop_row(insect) + 68));
    prop_spurt_spawn(insect);
    mem.setf32(insect + 124, 0.5f);
    mem.set32(insect, kInsectFall);
  }
  const U model = mem.u32(insect + 84);
  bool steps = true;
  if (model == kInsectLow || model == kInsectHigh) {
    const I c = mem.s32(insect + 80);
    mem.set32(insect + 80, static_cast<U>(c + 1));
    steps = c >= mem.s32(insect + 824);
    if (steps) {
      mem.set32(insect + 80, 0);
      mem.set32(insect + 760, static_cast<U>(-mem.s32(insect + 760)));
      mem.set32(insect + 824, model == kInsectLow ? static_cast<U>(rand() % 21 + 3) : kInsectLowPause);
    }
  }
  if (steps) mem.set32(insect + 84, model + mem.u32(insect + 760));
  prop_draw(insect);
  prop_shootable(insect);
}

template <class L>
void Game<L>::prop083_kyochuu_fall(U insect) {
  if (mem.f32(L::kDefaultFloor) > mem.f32(insect + 36)) return task_exit();
  mem.set32(insect + 44, mem.u32(insect + 44) - 768);
  mem.setf32(insect + 32, mem.f32(insect + 32) - 0.2f);
  mem.setf32(insect + 40, mem.f32(insect + 40) + 0.2f);
  const F vy = mem.f32(insect + 124) - 0.04f;
  mem.setf32(insect + 124, vy);
  mem.setf32(insect + 36, mem.f32(insect + 36) + vy);
  prop_draw(insect);
}

template <class L>
void Game<L>::prop084_niku(U meat) {
  prop_schedule_update(meat);
  const U model = mem.u32(meat + 84);
  if ((mem.u32(meat + 88) & kShotBits) != 0 && model == kMeatRest) {
    sound_cue(mem.u32(prop_row(meat) + 68));
    prop_spurt_spawn(meat);
    mem.set32(meat + 84, kMeatRest + 1);
  }
  const U m = mem.u32(meat + 84);
  mem.set32(meat + 84, m == kMeatRest || m == kMeatLast ? kMeatRest : m + 1);
  prop_draw(meat);
  prop_shootable(meat);
}

template void Game<A>::prop080_statue_piece(U);
template void Game<A>::prop090_drop(U);
template void Game<A>::prop083_kyochuu(U);
template void Game<A>::prop083_kyochuu_fall(U);
template void Game<A>::prop084_niku(U);

}  // namespace vesk::port
