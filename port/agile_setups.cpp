// The agile creatures' entrances: set-up 3's leap onto its point and jump
// down to the floor (which also serves set-up number 4 with a longer wait);
// set-up 7, which bites from where it was placed; the waiting, eating and
// hanging creatures of set-ups 5, 2 and 11; the spring at the view of set-up
// 8 and set-up 10's bite of a hostage before it.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStepCue = 0xA01225, kEntranceCue = 0xA01323, kEatingCue = 0xA01324;
constexpr std::uint32_t kHangCue = 0xA01263, kLandCue = 0xA01224, kSpringCue = 0xA01109;
constexpr std::uint32_t kMotionEnded = 0x10;  // +965
constexpr std::uint32_t kHittable = 1u << 0, kClocksHeld = 1u << 26;
constexpr std::uint32_t kNoKill = 1u << 4;  // +804
constexpr float kGravity = -49.0f / 1800.0f;
constexpr std::uint32_t kEntering = 1u << 14;  // +88

}  // namespace

// The entrance is a chain of steps counted at +96 and called once a frame. A step that calls
// next() without returning runs on into the following one in the same frame, so each return here
// also sets the timing.
template <class L>
void Game<L>::kind70_spawn3(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  const auto next = [&] { mem.set16(obj + 96, static_cast<std::uint16_t>(step() + 1)); };
  const F floor = mem.f32(L::kDefaultFloor);
  if (step() == 0) {
    // The pointer is read before kind70_spawn_init, so the point copied below comes from the
    // record that was in place when the entrance began.
    const U s = mem.u32(obj + 872);
    kind70_spawn_init(obj);
    mem.set32(obj + 88, mem.u32(obj + 88) | kEntering);
    // The three coordinates are copied as raw words, which keeps their float bits unchanged.
    for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(s + k));
    mem.set16(obj + 92, 19);
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
    mem.set8(obj + 966, mem.u8(obj + 966) & ~0x01);
    next();
  }
  if (step() == 1) {
    kind70_arc_to(obj, mem.f32(obj + 940), mem.f32(obj + 944), mem.f32(obj + 948), mem.s32(obj + 760));
    set_motion_blend(obj, 414, 0, 8);
    if (mem.s16(obj + 204) == 1) sound_cue(kEntranceCue);
    next();
    return;  // each leap starts in the frame after the one that sets it
  }
  if (step() == 2) {
    // Until jump_arc_step_b gives 1 the arc is still running, and nothing below may happen in
    // mid-air.
    if (jump_arc_step_b(obj) != 1) return;
    kind70_face_camera_flat(obj);
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kEntering);
    camera_side_set(obj);
    // The jump down lands 20 units toward the creature's side.
    static constexpr struct {
      U at;
      F by;
    } kShifts[] = {{928, 20.0f}, {928, -20.0f}, {936, 20.0f}, {936, -20.0f}};
    // Sides 0 and 1 move x, 2 and 3 move z: on side 1 an x of 100 becomes 80. The byte indexes the
    // table, hence the test against 4; a larger value leaves the point as it is. Step 4 jumps to
    // this point, so the shift has to come first.
    if (const U side = mem.u8(obj + 745); side < 4)
      mem.setf32(obj + kShifts[side].at, mem.f32(obj + kShifts[side].at) + kShifts[side].by);
    const bool three = mem.s16(obj + 100) == 3;
    set_motion(obj, three ? 445 : 434);
    mem.set32(obj + 80, three ? 0 : 60);
    sound_cue(kStepCue);
    next();
    return;  // the wait counts from the frame after the landing
  }
  if (step() == 3) {
    // The count is tested as it stood before the subtraction. From 60, the first 59 calls return
    // and the 60th finds 1 and goes on; from 0 the first call goes straight through.
    const I left = mem.s32(obj + 80);
    mem.set32(obj + 80, static_cast<U>(left - 1));
    if (left >= 2) return;
    // Set-up 3 has been in its jump motion 445 since the landing; number 4 waited in 434 and
    // changes only now.
    if (mem.s16(obj + 100) == 4) set_motion(obj, 446);
    next();
  }
  if (step() == 4) {
    // The jump waits for count 13 of the motion, and the comparison with 57 in step 6 reads the
    // same counter. Both use a lower bound, so a count that passes the number still lets the step
    // end.
    if (mem.s16(obj + 244) < 13) return;
    kind70_arc_to(obj, mem.f32(obj + 928), floor, mem.f32(obj + 936), 36);
    next();
    return;
  }
  if (step() == 5) {
    if (jump_arc_step_b(obj) != 1) return;
    sound_cue(kStepCue);
    next();
  }
  if (step() == 6) {
    if (mem.s16(obj + 244) < 57) return;
    mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
    set_motion(obj, 414);
    mem.set32(obj + 80, 80);
    next();
  }
  if (step() != 7) return;
  // This count starts in the frame that sets it: 80 becomes 79 at once, 0 still waits, and the
  // 81st call reaches -1 and hands over.
  mem.set32(obj + 80, mem.u32(obj + 80) - 1);
  if (mem.s32(obj + 80) >= 0) return;
  kind70_after_hit_state(obj);
}

template <class L>
void Game<L>::kind70_spawn7(U obj) {
  // The whole set-up is done in one call, at step 0; a later call with another step does nothing.
  if (mem.s16(obj + 96) != 0) return;
  kind70_spawn_init(obj);
  mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
  mem.set8(obj + 966, mem.u8(obj + 966) & ~0x01);
  kind70_home_here(obj);
  kind70_face_camera_flat(obj);
  kind70_state_set(obj, 4);
}

// Makes the present position the home at +940, the same three words that set-ups 3 and 11 fill
// from the record at +872 instead.
template <class L>
void Game<L>::kind70_home_here(U obj) {
  for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(obj + 32 + k));
}

template <class L>
void Game<L>::kind70_spawn5_waiting(U obj) {
  if (mem.s16(obj + 96) == 0) {
    kind70_spawn_init(obj);
    // The bit is cleared after kind70_spawn_init, so the creature can't be hit while it waits
    // whatever the init left there. The wake below puts it back.
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
    set_motion(obj, 434);
    kind70_home_here(obj);
    mem.set16(obj + 92, 15);
    mem.set16(obj + 96, 1);
  }
  if (mem.s16(obj + 96) != 1) return;
  // The wake byte of the event list; other lists do not wait.
  U wake = 0;
  switch (mem.u8(L::kArea)) {
    case 7: wake = L::kItemFlags + 0x30; break;
    case 6: wake = L::kItemFlags + 0x17; break;
    case 15:
    case 16: wake = L::kItemFlags + 0x3C; break;
    default: break;
  }
  // An address of 0 stands for no wake byte, so in other areas the creature goes on in its very
  // first frame. Where there is one, only the value 1 wakes it.
  if (wake != 0 && mem.u8(wake) != 1) return;
  mem.set32(obj + 88, mem.u32(obj + 88) | kHittable);
  kind70_after_hit_state(obj);
}

// There are two routes by +796: nonzero takes steps 0, 1, 2, 3, while zero takes 0, 1, 10, 11, 12
// and then 2, 3.
template <class L>
void Game<L>::kind70_spawn2_eating(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  const auto set = [&](I n) { mem.set16(obj + 96, static_cast<std::uint16_t>(n)); };
  // The countdown +80 lowered by one; true while it is still at least 1.
  const auto waiting = [&] {
    mem.set32(obj + 80, mem.u32(obj + 80) - 1);
    return mem.s32(obj + 80) >= 1;
  };
  const F floor = mem.f32(L::kDefaultFloor);
  const bool longWait = mem.s32(obj + 796) == 0;
  if (step() == 0) {
    kind70_spawn_init(obj);
    mem.set32(obj + 800, static_cast<U>(-1));
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
    mem.set8(obj + 966, mem.u8(obj + 966) & ~0x01);
    if (longWait) {
      set_motion_blend(obj, 431, 0, 8);
      // With 0 the first lowering gives -1 and step 1 ends at once. The 30 of the other route ends
      // on the 30th call, the first of them in this same frame.
      mem.set32(obj + 80, 0);
    } else {
      set_motion_blend(obj, 434, 0, 8);
      sound_cue(kEatingCue);
      mem.set32(obj + 80, 30);
    }
    mem.set16(obj + 92, 13);
    set(1);
  }
  if (step() == 1) {
    if (waiting()) return;
    if (longWait) return set(10);
    set(2);
  }
  if (step() == 2) {
    // The leap keeps the creature's own x but always goes to z = -10 on the floor.
    kind70_arc_to(obj, mem.f32(obj + 32), floor, -10.0f, 78);
    set_motion_blend(obj, 414, 0, 8);
    set(3);
  }
  if (step() == 3) {
    if (jump_arc_step_b(obj) != 1) return;
    mem.set8(L::kItemFlags + 0x1A, 1);
    // Home is the landing place with the floor's height in place of the creature's own, which is
    // why kind70_home_here isn't used.
    mem.set32(obj + 940, mem.u32(obj + 32));
    mem.setf32(obj + 944, floor);
    mem.set32(obj + 948, mem.u32(obj + 40));
    mem.set8(obj + 745, 2);
    kind70_state_set(obj, 2);
    return;
  }
  if (step() == 10) {
    mem.set32(obj + 80, 120);
    set(11);
  }
  if (step() == 11) {
    if (waiting()) return;
    mem.set8(L::kItemFlags + 8, 1);
    mem.set32(obj + 80, 60);
    set(12);
  }
  // Step 2 stands higher up in the function, so its leap begins on the next call.
  if (step() == 12 && !waiting()) set(2);
}

template <class L>
void Game<L>::kind70_spawn11_hanging(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  const auto next = [&] { mem.set16(obj + 96, static_cast<std::uint16_t>(step() + 1)); };
  if (step() == 0) {
    const U s = mem.u32(obj + 872);
    for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(s + k));
    kind70_spawn_init(obj);
    set_motion(obj, 99);
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
    mem.set8(obj + 966, mem.u8(obj + 966) & ~0x01);
    kind70_face_camera(obj);
    mem.set16(obj + 92, 25);
    mem.set16(obj + 96, 1);
    mem.set32(obj + 804, mem.u32(obj + 804) | kNoKill);
  }
  if (step() == 1) {
    // The cue sounds only when the count is exactly 50, so a wait that starts lower passes without
    // it.
    if (mem.s32(obj + 756) == 50) sound_cue(kHangCue);
    mem.set32(obj + 756, mem.u32(obj + 756) - 1);
    if (mem.s32(obj + 756) >= 1) return;
    next();
  }
  if (step() == 2) {
    set_motion_blend(obj, 98, 0, 4);
    mem.setf32(obj + 136, kGravity);
    next();
  }
  if (step() == 3) {
    const I motion = mem.s16(obj + 208);
    if ((mem.u8(obj + 965) & kMotionEnded) != 0 && motion == 98) set_motion_blend(obj, 120, 0, 4);
    // The motion is read again because the line above may just have changed it. Motion 120 is then
    // frozen at count 1 for the rest of the fall; testing the held bit makes this happen once.
    if (mem.s16(obj + 208) == 120 && mem.s16(obj + 244) > 1 && (mem.u32(obj + 88) & kClocksHeld) == 0) {
      mem.set32(obj + 88, mem.u32(obj + 88) | kClocksHeld);
      mem.set16(obj + 244, 1);
    }
    // The test looks one frame ahead: 0.4 above the floor and falling 0.5 a frame, the sum is
    // already below it and the fall ends now. Releasing the clocks then lets motion 120 play out
    // in step 4.
    if (mem.f32(obj + 36) + mem.f32(obj + 124) > mem.f32(L::kDefaultFloor)) return;
    obj_stop(obj);
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kClocksHeld);
    next();
  }
  if (step() == 4) {
    if (mem.s16(obj + 244) == 8) sound_cue(kLandCue);
    if ((mem.u8(obj + 965) & kMotionEnded) == 0) return;
    mem.set32(obj + 804, mem.u32(obj + 804) & ~kNoKill);
    set_motion_blend(obj, 448, 0, 4);
    next();
  }
  if (step() != 5) return;
  const F dx = mem.f32(obj + 940) - mem.f32(obj + 32), dz = mem.f32(obj + 948) - mem.f32(obj + 40);
  kind70_face(obj, dx, 0.0f, dz);
  // Each axis is tested alone, so the goal is a square: 1.4 off in both x and z counts as arrived
  // though the distance is about 2. Height plays no part.
  if (std::abs(dx) > 1.5f || std::abs(dz) > 1.5f) return;
  kind70_face_camera(obj);
  kind70_after_hit_state(obj);
}

template <class L>
void Game<L>::kind70_spawn8_wall_attack(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  const auto next = [&] { mem.set16(obj + 96, static_cast<std::uint16_t>(step() + 1)); };
  const F floor = mem.f32(L::kDefaultFloor);
  if (step() == 0) {
    kind70_spawn_init(obj);
    next();
  }
  if (step() == 1) {
    set_motion(obj, 433);
    next();
  }
  if (step() == 2) {
    if (attack_held(obj)) return;
    pick_target_player_any(obj);
    // The seat byte is read as signed so that 255 becomes -1, no target. The function then returns
    // before marking a seat and tries again next frame.
    const I seat = static_cast<std::int8_t>(mem.u8(obj + 744));
    if (seat == -1) return;
    mem.set8(L::kSeatTargets + static_cast<U>(seat), 1);
    kind70_aim_point(obj, 124.0f, -350.0f, 8.0f, L::kPlayersInPlay);
    kind70_arc_to(obj, mem.f32(obj + 928), mem.f32(obj + 932), mem.f32(obj + 936), mem.s32(obj + 760));
    // Home: beside the landing place, 30 toward the creature's side and
    // shifted sideways by 5 when both attack places may be used.
    const F o = mem.u8(L::kBothPlacesAttack) == 1 ? 5.0f : 0.0f;
    // The sign of the shift follows +796, and opposite sides mirror each other. With o = 5 and
    // +796 set, a landing at x 100, z 50 gives a home of 130, 55 on side 0 and 70, 45 on side 1.
    const F shift = mem.s32(obj + 796) != 0 ? o : -o;
    F hx = mem.f32(obj + 928), hz = mem.f32(obj + 936);
    switch (mem.u8(obj + 745)) {
      case 0: hx += 30.0f, hz += shift; break;
      case 1: hx -= 30.0f, hz -= shift; break;
      case 2: hx += shift, hz += 30.0f; break;
      case 3: hx -= shift, hz -= 30.0f; break;
      default: break;
    }
    mem.setf32(obj + 940, hx);
    mem.setf32(obj + 944, floor);
    mem.setf32(obj + 948, hz);
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
    mem.set8(obj + 966, mem.u8(obj + 966) & ~0x01);
    set_motion(obj, 426);
    mem.set16(obj + 92, 18);
    next();
  }
  if (step() == 3) {
    mem.set32(obj + 248, mem.u32(obj + 248) - 1);
    jump_arc_step_b(obj);
    // The step lasts until +748 is within 30 of +752, for instance 30 against 60.
    if (mem.s32(obj + 752) - mem.s32(obj + 748) > 30) return;
    const I type = mem.s16(obj + 204);
    if (type == 37 || type == 18) sound_cue(kSpringCue);
    next();
  }
  if (step() == 4) {
    if (mem.s16(obj + 244) == 22) {
      const std::uint8_t seat = mem.u8(obj + 744);
      player_hit(static_cast<std::int8_t>(seat), 1, 2);
      if (seat <= 1) player_hit(seat, 1, 1);
    }
    if (jump_arc_step_b(obj) != 1) return;
    // A second arc leads from the landing place down to the home worked out in step 2.
    kind70_arc_to(obj, mem.f32(obj + 940), floor, mem.f32(obj + 948), 60);
    set_motion_blend(obj, 445, 0, 4);
    next();
  }
  if (step() == 5) {
    if (jump_arc_step_b(obj) != 1) return;
    next();
  }
  if (step() != 6 || mem.s16(obj + 244) < 57) return;
  camera_side_set(obj);
  kind70_seat_release(obj);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
  mem.setf32(obj + 36, floor);
  kind70_after_hit_state(obj);
}

template <class L>
void Game<L>::kind70_spawn10_stance_bite(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  const auto next = [&] { mem.set16(obj + 96, static_cast<std::uint16_t>(step() + 1)); };
  const bool noHostages = mem.s16(L::kPeoplePresent) == 0;
  if (step() == 0) {
    kind70_spawn_init(obj);
    set_motion_blend(obj, 497, 0, 8);
    mem.set16(obj + 92, 21);
    mem.set16(obj + 96, 1);
    return;
  }
  if (step() == 1) {
    mem.set32(obj + 860, attack_slot_nearest_object(obj).object);
    // Without hostages the step goes on even with a null object; step 2 then leaves before it
    // reads through the pointer.
    if (!noHostages && mem.u32(obj + 860) == 0) return;
    set_motion_blend(obj, 448, 0, 4);
    next();
  }
  if (step() == 2) {
    // Step 4 is set but runs only on the next call, so a creature with no hostages, or less than
    // 15 from the camera, skips the bite.
    if (noHostages || kind70_camera_distance(obj) < 15.0f) return mem.set16(obj + 96, 4);
    const U h = mem.u32(obj + 860);
    const F x = mem.f32(obj + 32), z = mem.f32(obj + 40);
    kind70_face(obj, mem.f32(h + 32) - x, mem.f32(h + 36) - mem.f32(obj + 36), mem.f32(h + 40) - z);
    if (enemy_distance(x, z, mem.f32(h + 32), mem.f32(h + 40)) > 10.0f) return;
    set_motion_blend(obj, 430, 0, 8);
    next();
  }
  if (step() == 3) {
    if ((mem.u8(obj + 965) & kMotionEnded) == 0) {
      // The hostage is marked at count 30 of the bite, while the step itself lasts until the
      // motion has ended.
      if (mem.s16(obj + 244) == 30) {
        const U h = mem.u32(obj + 860);
        mem.set32(h + 804, mem.u32(h + 804) | 0x02);
      }
      return;
    }
    next();
  }
  if (step() != 4) return;
  camera_side_set(obj);
  // This is the value set-up 8 stores in +92, and the step is left at 1 rather than 0.
  mem.set16(obj + 92, 18);
  mem.set16(obj + 96, 1);
}

// The member templates are defined in this source file, so each needs an explicit instantiation
// here for callers elsewhere to link; a new method needs its own line.
template void Game<A>::kind70_spawn3(U);
template void Game<A>::kind70_spawn7(U);
template void Game<A>::kind70_home_here(U);
template void Game<A>::kind70_spawn5_waiting(U);
template void Game<A>::kind70_spawn2_eating(U);
template void Game<A>::kind70_spawn11_hanging(U);
template void Game<A>::kind70_spawn8_wall_attack(U);
template void Game<A>::kind70_spawn10_stance_bite(U);

}  // namespace vesk::port
