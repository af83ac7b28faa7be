// The agile creatures' knife throw from a hop, the roll toward the camera,
// the leap home of state 11, and death: the fall to the floor, the points,
// the blinking body and the end of the task.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStepCue = 0xA01225;
constexpr std::uint32_t kMotionEnded = 0x10;  // +965
constexpr std::uint32_t kHidden = 1u << 25, kClocksHeld = 1u << 26, kPaused = 1u << 27, kReacting = 1u << 28;
constexpr std::uint32_t kNoHits = 1u << 3, kFalls = 1u << 5;  // +804
constexpr std::int32_t kKillPoints = 80;

}  // namespace

// Step 0 starts a hop, step 1 waits for its top, step 2 lets the knife go and step 3 comes down.
// The hand was chosen beforehand in +800 by kind70_think_knife.
template <class L>
void Game<L>::kind70_st23_knife_throw(U obj) {
  // The two throws: motion 133 lets the knife go at frame 18 and goes on
  // with 132, motion 129 at frame 22 and goes on with 128.
  const auto release = [](I motion) { return motion == 133 ? 18 : motion == 129 ? 22 : -1; };
  const auto step = [&] { return mem.s16(obj + 96); };
  if (step() == 0) {
    camera_side_set(obj);
    kind70_arc_to(obj, mem.f32(obj + 32), mem.f32(obj + 36) + 6.0f, mem.f32(obj + 40), 12);
    set_motion_blend(obj, 131, 0, 4);
    mem.set16(obj + 96, 1);
    return;  // the hop starts in the next frame
  }
  if (step() == 1) {
    if (jump_arc_velocity_b(obj) != 1) return;
    // The hop's arc is over, so a small upward speed is written for the time of the throw; the
    // descent in step 2 sets a new arc.
    mem.setf32(obj + 124, 0.075f);
    set_motion_blend(obj, mem.s32(obj + 800) == 0 ? 133 : 129, 0, 4);
    mem.set16(obj + 96, 2);
  }
  if (step() == 2) {
    const I at = release(mem.s16(obj + 208)), frame = mem.s16(obj + 244);
    // The move to step 3 in this same call keeps the throw to one knife. A frame number already
    // past the mark goes on to the descent without one. The raised count is what
    // kind70_think_knife holds against its limit.
    if (frame == at) {
      mem.set32(L::kKnivesInFlight, mem.u32(L::kKnivesInFlight) + 1);
      kind70_knife_spawn(obj);
    }
    if (frame < at) return;
    kind70_arc_to(obj, mem.f32(obj + 32), mem.f32(L::kDefaultFloor), mem.f32(obj + 40), 24);
    mem.set16(obj + 96, 3);
  }
  if (step() != 3) return;
  const I motion = mem.s16(obj + 208);
  // Motions 133 and 129 pass this test, so the change happens once: 133 becomes 132, for which
  // release() gives -1.
  if ((mem.u8(obj + 965) & kMotionEnded) != 0 && release(motion) >= 0)
    set_motion_blend(obj, static_cast<U>(motion - 1), 0, 4);
  if (jump_arc_velocity_b(obj) != 1) return;
  obj_stop(obj);
  kind70_after_hit_state(obj);
}

template <class L>
void Game<L>::kind70_st24_roll(U obj) {
  if (mem.s16(obj + 96) == 0) {
    camera_side_set(obj);
    kind70_walk_flags_clear(obj);
    set_motion_blend(obj, 122, 0, 4);
    mem.set16(obj + 96, 1);
  }
  // The status is left alone. After kind70_think_rubin it is 24, which state 4 treats as a plain
  // leap and not one from a wall.
  if (kind70_camera_distance(obj) < 25.0f) kind70_state_set(obj, 4);
}

template <class L>
void Game<L>::kind70_st11_last(U obj) {
  const F floor = mem.f32(L::kDefaultFloor);
  // Progress is kept in +824 here, not in the step at +96. Values up to 3 start the leap, 4 flies
  // it, and anything higher goes straight to the clean-up.
  if (mem.s32(obj + 824) <= 3) {
    mem.set32(obj + 804, mem.u32(obj + 804) | kNoHits);
    mem.set32(obj + 88, mem.u32(obj + 88) | kPaused);
    set_motion(obj, 439);
    obj_stop(obj);
    set_motion(obj, 445);
    kind70_arc_to(obj, mem.f32(obj + 940), floor, mem.f32(obj + 948), 24);
    set_motion_blend(obj, 410, 0, 4);
    mem.set32(obj + 824, 4);
    return;
  }
  if (mem.s32(obj + 824) == 4) {
    if (jump_arc_velocity(obj) != 1) return;
    mem.setf32(obj + 36, floor);
    sound_cue(kStepCue);
    mem.set32(obj + 824, 5);
  }
  mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
  mem.setf32(obj + 36, floor);
  obj_stop(obj);
  // Both flags raised at the start of the leap, kNoHits and kPaused, have to be dropped before the
  // next state is chosen, or they would outlast the leap.
  mem.set32(obj + 804, mem.u32(obj + 804) & ~(kNoHits | kFalls));
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kClocksHeld | kPaused | kReacting));
  kind70_after_hit_state(obj);
}

template <class L>
void Game<L>::kind70_st01_death(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  if (step() == 0) {
    enemy_kill_score(obj, kKillPoints);
    set_motion(obj, 440);
    obj_stop(obj);
    agile_hand_model_restore(obj);
    kind70_fall_start(obj, 12.0f, true);
    mem.set16(obj + 96, 1);
  }
  if (step() == 1) {
    if (!kind70_fall_arc(obj)) return;
    mem.set16(obj + 96, 2);
  }
  if (step() == 2) {
    F floor = 0.0f;
    // The call fills in the floor height that the body is set on below; until it returns 2 the
    // step is repeated every frame.
    if (kind70_fall_floor(obj, floor) != 2) return;
    obj_stop(obj);
    // A place freed at the killing hit is not freed again.
    if ((mem.u8(obj + 741) & 0x40) == 0) kind70_place_free(obj);
    mem.set32(obj + 88, mem.u32(obj + 88) | kClocksHeld);
    kind70_status_set(obj, -1);
    mem.setf32(obj + 36, floor);
    mem.set32(obj + 80, 40);
    mem.set16(obj + 96, 3);
    mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
    return;  // the blink starts in the next frame
  }
  if (step() == 3) {
    const I left = mem.s32(obj + 80);
    // Odd counts hide the body and even ones show it: 40 shows, 39 hides, and so on down to 0,
    // which shows it and passes on to the last step in the same call.
    mem.set32(obj + 88, (left & 1) != 0 ? mem.u32(obj + 88) | kHidden : mem.u32(obj + 88) & ~kHidden);
    mem.set32(obj + 80, static_cast<U>(left - 1));
    if (left > 0) return;
    mem.set16(obj + 96, 4);
  }
  if (step() != 4) return;
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) - 1));
  body_free_parts(obj);
  task_exit();
}

template void Game<A>::kind70_st23_knife_throw(U);
template void Game<A>::kind70_st24_roll(U);
template void Game<A>::kind70_st11_last(U);
template void Game<A>::kind70_st01_death(U);

}  // namespace vesk::port
