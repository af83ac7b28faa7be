// The agile creatures' jump-in entrances: set-up 0 drops onto the moving room
// object, rides it, jumps off and leaps toward the camera, and is sent out
// of the room again by the route check; set-up 6 leaps from its spawn place
// to its landing point, splashing in two scenes; set-up 9 stands as a single
// model until the room's signal makes it a creature that springs at the view.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStepCue = 0xA01225, kEmergeCue = 0xA01231;
constexpr std::uint32_t kMotionEnded = 0x10;  // +965
constexpr std::uint32_t kHittable = 1u << 0, kSingleModel = 1u << 14;
constexpr std::uint32_t kNoKill = 1u << 4;  // +804
constexpr std::uint32_t kFadeIn = 0x906C0, kFrame = 0x8C090;
constexpr std::uint32_t kSingleModelNumber = 5240;
constexpr float kGravity = -49.0f / 1800.0f;

}  // namespace

template <class L>
void Game<L>::kind70_spawn0_jump_in(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  const auto next = [&] { mem.set16(obj + 96, static_cast<std::uint16_t>(step() + 1)); };
  const F floor = mem.f32(L::kDefaultFloor);
  // +796 picks the side: where the creature lands on the room object and, in step 9, through which
  // side it leaves.
  const bool left = mem.s32(obj + 796) != 0;
  if (step() == 0) {
    kind70_spawn_init(obj);
    mem.set32(obj + 800, static_cast<U>(-1));
    mem.setf32(obj + 936, 32.0f);
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
    // The creature cannot be hit from here until step 5, where it reaches the floor and the bit is
    // set again.
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
    kind70_walk_flags_clear(obj);
    set_motion(obj, 448);
    mem.set16(obj + 92, 12);
    next();
  }
  if (step() == 1) {
    // Walks on while its z is above the 32 written to +936 in step 0, then leaps.
    if (mem.f32(obj + 40) > mem.f32(obj + 936)) return;
    if (left)
      kind70_arc_to(obj, -8.5f, 39.5f, -8.0f, 39);
    else
      kind70_arc_to(obj, 9.5f, 39.5f, 8.0f, 39);
    set_motion(obj, 414);
    next();
  }
  if (step() == 2) {
    if (jump_arc_step_b(obj) != 1) return;
    obj_stop(obj);
    // Flag 3 tells the room that the creature has landed; flag 4 is the answer step 3 waits for
    // before it jumps off.
    mem.set8(L::kItemFlags + 3, 1);
    set_motion_blend(obj, 411, 0, 4);
    next();
  }
  if (step() == 3) {
    // Riding: the room object's move of this frame.
    for (U k = 0; k < 12; k += 4)
      mem.setf32(obj + 32 + k, mem.f32(obj + 32 + k) + mem.f32(L::kRoomObjectAt + k) - mem.f32(L::kRoomObjectBefore + k));
    if (mem.u8(L::kItemFlags + 4) == 0) return;
    set_motion_blend(obj, 433, 0, 4);
    mem.setf32(obj + 136, kGravity);
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
    next();
  }
  if (step() == 4) {
    if (!(mem.f32(obj + 36) < floor + 10.0f)) return;
    obj_stop(obj);
    // The speeds have to be written after obj_stop, which would otherwise end the new jump: up by
    // 0.5 and back by 0.15, with the same pull downward as before.
    mem.setf32(obj + 124, 0.5f);
    mem.setf32(obj + 128, -0.15f);
    mem.setf32(obj + 136, kGravity);
    set_motion(obj, 414);
    next();
  }
  if (step() == 5) {
    if (!(mem.f32(obj + 36) < floor)) return;
    obj_stop(obj);
    mem.set32(obj + 800, 0);
    mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
    mem.set32(obj + 88, mem.u32(obj + 88) | kHittable);
    set_motion(obj, 445);
    next();
  }
  if (step() == 6) {
    if (mem.s16(obj + 244) < 13) return;
    kind70_arc_to(obj, mem.f32(obj + 32), floor, mem.f32(obj + 40) + 40.0f, 36);
    next();
  }
  if (step() == 7) {
    if (jump_arc_step_b(obj) != 1) return;
    next();
  }
  if (step() == 8) {
    if (mem.s16(obj + 244) < 57) return;
    mem.set16(obj + 96, 0);
    // The home place for later bites: kind70_st05_bite returns to +940 to +948, here 15 units in z
    // short of the landing point.
    mem.set32(obj + 940, mem.u32(obj + 32));
    mem.set32(obj + 944, mem.u32(obj + 36));
    mem.setf32(obj + 948, mem.f32(obj + 40) - 15.0f);
    mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
    mem.set16(obj + 92, 2);
    return;
  }
  // No step above leads here, since step 8 hands over to state 2; the way out begins when the step
  // is set to 9 from outside. The place is freed and the creature taken off the enemy counts
  // before it starts to walk.
  if (step() == 9) {
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
    kind70_place_free(obj);
    enemy_counts_add(-1);
    mem.setf32(obj + 936, -39.0f);
    mem.setf32(obj + 932, 0.0f);
    kind70_walk_flags_clear(obj);
    set_motion_blend(obj, 448, 0, 4);
    // The left side goes on in state 14 from step 10. The right side stays in this state and
    // reaches kind70_leave in this same call.
    if (left) {
      mem.setf32(obj + 928, -52.0f);
      mem.set16(obj + 92, 14);
      mem.set16(obj + 96, 10);
      return;
    }
    mem.setf32(obj + 928, 52.0f);
    next();
  }
  kind70_leave(obj, 52.0f);
}

// +820 allows one splash per entrance and is set only when one is made, so the conditions are
// tried again each frame. Chapter 1, area 9 also needs a height at or above the floor; chapter 2,
// area 2 needs alsoSecond, which step 3 passes and step 4 does not.
template <class L>
void Game<L>::kind70_spawn6_splash(U obj, bool alsoSecond) {
  if (mem.s32(obj + 820) != 0) return;
  const std::uint8_t chapter = mem.u8(L::kChapter), list = mem.u8(L::kArea);
  const bool first = chapter == 1 && list == 9 && mem.f32(obj + 36) >= mem.f32(L::kDefaultFloor);
  if (!first && !(alsoSecond && chapter == 2 && list == 2)) return;
  frog_splash_spawn(obj);
  mem.set32(obj + 820, 1);
}

template <class L>
void Game<L>::kind70_spawn6(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  const auto next = [&] { mem.set16(obj + 96, static_cast<std::uint16_t>(step() + 1)); };
  // Half the arc's length, used to time the change of motion: a length of 40 gives 20 for motion
  // 436 and 12 for motion 437.
  const I half = mem.s32(obj + 760) >> 1;
  if (step() == 0) {
    const U s = mem.u32(obj + 872);
    for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(s + k));
    kind70_spawn_init(obj);
    mem.set32(obj + 820, 0);
    mem.set16(obj + 92, 22);
    // Held from the start until the landing motion has ended in step 5.
    mem.set32(obj + 804, mem.u32(obj + 804) | kNoKill);
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
    next();
  }
  if (step() == 1) {
    kind70_arc_to(obj, mem.f32(obj + 940), mem.f32(obj + 944), mem.f32(obj + 948), mem.s32(obj + 760));
    next();
  }
  if (step() == 2) {
    // The arc is already set but does not advance during this delay. A delay of 10 goes on at the
    // tenth call; 1 or less goes on at the first.
    mem.set32(obj + 756, mem.u32(obj + 756) - 1);
    if (mem.s32(obj + 756) >= 1) return;
    set_motion(obj, 124);
    set_motion_blend(obj, 436, 0, half);
    next();
  }
  if (step() == 3) {
    kind70_spawn6_splash(obj, true);
    jump_arc_step_b(obj);
    if (mem.s32(obj + 748) != half) return;
    set_motion_blend(obj, 437, 0, half - 8);
    next();
  }
  if (step() == 4) {
    kind70_spawn6_splash(obj, false);
    if (jump_arc_step_b(obj) != 1) return;
    sound_cue(kStepCue);
    next();
  }
  if (step() != 5 || (mem.u8(obj + 965) & kMotionEnded) == 0) return;
  mem.set32(obj + 804, mem.u32(obj + 804) & ~kNoKill);
  obj_stop(obj);
  kind70_after_hit_state(obj);
}

template <class L>
void Game<L>::kind70_spawn9_fade_in(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  const auto next = [&] { mem.set16(obj + 96, static_cast<std::uint16_t>(step() + 1)); };
  if (step() == 0) {
    mem.set32(obj + 88, mem.u32(obj + 88) | kSingleModel);
    const U s = mem.u32(obj + 872);
    for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(s + k));
    mem.set32(obj + 84, kSingleModelNumber);
    // The object's first word holds kFadeIn while it is a single model and changes to kFrame in
    // step 2, when it gets a body.
    mem.set32(obj, kFadeIn);
    mem.set16(obj + 92, 20);
    next();
  }
  if (step() == 1) {
    // While it has no body the object draws itself in every frame of this step: position first,
    // then the words +48, +44 and +52, then a scale of 1, and the model last.
    draw_fade_begin(255);
    gx(5);
    gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
    gx(21, {mem.u32(obj + 48)});
    gx(20, {mem.u32(obj + 44)});
    gx(22, {mem.u32(obj + 52)});
    gx(19, {fbits(1.0f), fbits(1.0f), fbits(1.0f)});
    geo_draw_model(mem.u32(obj + 84));
    gx(6);
    geo_send_words(0, 31, 1952);
    // The task can end here without undoing anything in the enemy counts, because the creature is
    // first counted in step 2.
    if (mem.u8(L::kItemFlags + 9) == 1) return task_exit();
    if (mem.u8(L::kItemFlags + 4) != 1) return;
    // The delay runs down only in frames in which flag 4 is 1.
    mem.set32(obj + 756, mem.u32(obj + 756) - 1);
    if (mem.s32(obj + 756) >= 1) return;
    next();
  }
  if (step() == 2) {
    mem.set8(L::kItemFlags + (mem.s32(obj + 796) == 0 ? 5 : 6), 1);
    sound_cue(kEmergeCue);
    enemy_counts_add(1);
    mem.set8(obj + 743, 0xFF);
    const I type = mem.s16(obj + 204);
    mem.set32(L::kCreatureType, static_cast<U>(type));
    body_init(obj, type, 414);
    creature_type_setup(obj);
    // These are the bits the thinkers test later: 0x04 and 0x02 for the two wall states.
    mem.set8(obj + 741, mem.u8(mem.u32(obj + 860) + 18));
    enemy_slot_take(obj);
    mem.set16(obj + 736, 255);
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
    kind70_arc_to(obj, mem.f32(obj + 940), mem.f32(obj + 944), mem.f32(obj + 948), 40);
    mem.set32(obj, kFrame);
    next();
  }
  if (step() != 3 || jump_arc_step_b(obj) != 1) return;
  kind70_face_camera_flat(obj);
  camera_side_set(obj);
  mem.set16(obj + 92, 18);
  // State 18 is entered at step 1, past its step 0; the turn to the camera and the camera side are
  // done just above.
  mem.set16(obj + 96, 1);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kSingleModel);
}

template void Game<A>::kind70_spawn0_jump_in(U);
template void Game<A>::kind70_spawn6_splash(U, bool);
template void Game<A>::kind70_spawn6(U);
template void Game<A>::kind70_spawn9_fade_in(U);

}  // namespace vesk::port
