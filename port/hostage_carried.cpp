// Hostage scene 3: a person carried by a zombie between two points of its
// body. Shot while carried, the person is dropped dead when the captor
// falls; thrown, it flies at the players and hits one or falls and is gone;
// dropped alive, it gets up, comes to the camera, thanks and leaves a gift.
#include "port/game.h"

namespace vesk::port {

namespace {

// Routine addresses stored in obj + 0 to choose what runs for the person next. kHeld leads to
// kThrown or kDropped, and kDropped leads to kDead if the person is in the shot motion, otherwise
// to kRescue.
constexpr std::uint32_t kHeld = 0x5AFE0, kThrown = 0x5AAB0, kDropped = 0x5C4B0, kDead = 0x5C460, kRescue = 0x5AC90;
constexpr std::uint32_t kThrowSpeed = A::kLaunchSpeed, kThrowAngle = A::kLaunchAngle;
constexpr std::uint32_t kLanded = 0x90;  // the stage flag a landing or getting up sets
constexpr std::uint32_t kThanksCue = 0xA01418;
constexpr std::uint32_t kCaptorThrows = 534;
constexpr std::uint32_t kShotFall = 220;  // the motion of a person shot while carried

}  // namespace

template <class L>
void Game<L>::hostage_s03_carried(U obj) {
  hostage_body(obj, 217, 1, 0x5AFD0);
}

template <class L>
void Game<L>::hostage_s03_start(U obj) {
  mem.set32(obj + 0, kHeld);
}

template <class L>
bool Game<L>::hostage_s03_shot_down(U obj) {
  // Any motion but the shot fall gives false, even a finished one. The callers advance +248 only
  // while this is false, so a body that has finished falling holds its pose.
  return mem.u16(obj + 208) == kShotFall && hostage_motion_done(obj);
}

template <class L>
auto Game<L>::hostage_ground(U obj) -> F {
  LocalScope scope(*this);
  const U point = local_alloc(16);
  mem.set32(point, mem.u32(obj + 32));
  // Only +32 and +40 come from the person. The middle coordinate is fixed at 32768, so the
  // person's own height has no influence on the result.
  mem.setf32(point + 4, 32768.0f);
  mem.set32(point + 8, mem.u32(obj + 40));
  return ground_height(point);
}

template <class L>
void Game<L>::hostage_s03_held(U obj) {
  // The captor's address may be 0, so each block that reads through it tests it first.
  const U c = mem.u32(obj + 912);
  if ((mem.u32(obj + 88) & 0x100) != 0) {
    hostage_shot_penalty(obj, true);
    set_motion_blend(obj, kShotFall, 5, 4);
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x08);
  }
  // While bit 0x02 of +966 is set, a shot person sinks 0.1 a call instead of being pinned to the
  // captor. Once the bit clears, the carrying branch places the body again.
  if (mem.u16(obj + 208) == kShotFall && (mem.u8(obj + 966) & 0x02) != 0) {
    // The subtraction runs in double and rounds once on storing; 0.1f in single precision could
    // give a different last bit.
    mem.setf32(obj + 36, static_cast<F>(static_cast<double>(mem.f32(obj + 36)) - 0.1));
  } else if (c != 0) {
    // Halfway between the captor's two carrying points.
    std::array<F, 3> p1, p2;
    // Both branches leave the same two transformed captor points in p1 and p2, so the placing
    // below does not depend on the path taken.
    if (pc_path()) {
      p1 = pm_m1().apply(mem.f32(c + 568), mem.f32(c + 572), mem.f32(c + 576));
      p2 = pm_m1().apply(mem.f32(c + 616), mem.f32(c + 620), mem.f32(c + 624));
    } else {
      gx(116, {1});
      const Gxu::Out a = gx(26, {mem.u32(c + 568), mem.u32(c + 572), mem.u32(c + 576)});
      const Gxu::Out b = gx(26, {mem.u32(c + 616), mem.u32(c + 620), mem.u32(c + 624)});
      gx(6);
      p1 = {a.f(0), a.f(1), a.f(2)};
      p2 = {b.f(0), b.f(1), b.f(2)};
    }
    mem.set32(obj + 44, 0);
    mem.set32(obj + 52, 0);
    mem.setf32(obj + 32, (p1[0] + p2[0]) / 2.0f);
    mem.setf32(obj + 40, (p1[2] + p2[2]) / 2.0f);
    // The height is the mean of the two points plus 2.5: heights 10 and 14 give 14.5.
    mem.setf32(obj + 36, (p1[1] + p2[1]) / 2.0f + 2.5f);
    // The body lies a quarter turn (0x4000 of 0x10000) off the captor's heading.
    // hostage_s03_thrown takes the same amount off again while it moves, so the two values must
    // stay equal.
    mem.set32(obj + 48, mem.u32(c + 48) + 0x4000);
  }
  hostage_floor_draw(obj);
  if (!hostage_s03_shot_down(obj)) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  if (c != 0 && mem.u16(c + 208) == kCaptorThrows && mem.u16(c + 244) >= 40) {
    researcher_scream_penalty(obj, hostage_is_female(obj) ? 1 : 0, 0);
    mem.setf32(kThrowSpeed, 60.0f);
    mem.set32(kThrowAngle, 4096);
    const F speed = mem.f32(kThrowSpeed);
    // 60 * 0.01667 is about 1.0, so the steps are nearly the bare results of the two gx calls.
    // +120 is the step along the heading, +124 the change of height.
    mem.setf32(obj + 120, gx(28, {mem.u32(kThrowAngle)}).f(0) * speed * 0.01667f);
    mem.setf32(obj + 124, gx(27, {mem.u32(kThrowAngle)}).f(0) * speed * 0.01667f);
    mem.set32(obj + 0, kThrown);
  }
  // A captor felled in the frame of its throw drops the person all the same.
  if (c != 0 && (mem.u32(c + 88) & 1) == 0) {
    // This block must stay after the throw: it overwrites both launch speeds and the kThrown
    // routine, so the person falls from rest.
    mem.setf32(obj + 120, 0.0f);
    mem.setf32(obj + 124, 0.0f);
    // +747 names the rescuer's seat, which hostage_ch3_gift reads later, so it has to be taken
    // from the captor now.
    mem.set8(obj + 747, mem.u8(c + 747));
    // The floor is a shared work-memory word. hostage_s03_dropped compares with it and lands on
    // it, so it is set before that routine can run.
    mem.setf32(L::kDefaultFloor, hostage_ground(obj));
    mem.set32(obj + 0, kDropped);
  }
  depth_list_add(obj);
}

// The thrown person flies sideways along the captor's heading; it is never
// rescued and leaves without an end routine.
template <class L>
void Game<L>::hostage_s03_thrown(U obj) {
  attack_slot_free(obj);
  body_draw(obj);
  if (!hostage_s03_shot_down(obj)) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  // The quarter turn is removed for the move only and restored after it, so the body flies along
  // the captor's heading but stays crosswise.
  mem.set32(obj + 48, mem.u32(obj + 48) - 0x4000);
  move_along_heading(obj, mem.f32(obj + 120));
  mem.set32(obj + 48, mem.u32(obj + 48) + 0x4000);
  if (hostage_camera_distance(obj) < 5.0f) {
    const I seat = mem.u16(L::kPlayersInPlay) == 2 ? static_cast<I>(rand() % 2) : mem.u8(L::kLoneSeat);
    player_hit(seat, 1, 4);
    return hostage_remove(obj);
  }
  // The fall speed is added before comparing, so the landing is seen one step early: height 1.0,
  // speed -1.5 and floor 0 give -0.5, which ends the flight.
  if (mem.f32(obj + 36) + mem.f32(obj + 124) >= mem.f32(L::kDefaultFloor)) return hostage_fall_step(obj);
  if (mem.u8(L::kChapter) == 0) mem.set8(L::kItemFlags + kLanded, 1);
  hostage_remove(obj);
}

template <class L>
void Game<L>::hostage_s03_dropped(U obj) {
  body_draw(obj);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  // The negated less-than sends an unordered comparison (NaN) to the fall step too; the test in
  // hostage_s03_thrown would end the flight instead.
  if (!(mem.f32(obj + 36) + mem.f32(obj + 124) < mem.f32(L::kDefaultFloor))) return hostage_fall_step(obj);
  mem.set32(obj + 36, mem.u32(L::kDefaultFloor));
  // A person shot while held is still in this motion on landing and goes to kDead, before the
  // rescue is counted below.
  if (mem.u16(obj + 208) == kShotFall) {
    mem.set8(L::kItemFlags + kLanded, 1);
    mem.set32(obj + 0, kDead);
    return;
  }
  set_motion_blend(obj, 222, 30, 16);
  mem.set8(L::kRouteFlag, 0);
  hostage_count_rescue();
  if ((mem.u32(obj + 88) & 1) != 0) mem.set8(L::kLetterboxTarget, 5);
  // hostage_s03_rescue switches on +96, so the step must be 0 when it takes over.
  mem.set16(obj + 96, 0);
  mem.set32(obj + 0, kRescue);
}

template <class L>
void Game<L>::hostage_s03_dead(U obj) {
  hostage_floor_draw(obj);
  if (!hostage_motion_done(obj)) {
    mem.set32(obj + 248, mem.u32(obj + 248) + 1);
    return;
  }
  hostage_scene_over(obj);
}

template <class L>
void Game<L>::hostage_s03_rescue(U obj) {
  const F ground = hostage_ground(obj);
  // This only ever lowers the person: with ground at 10, a height of 9.5 becomes 9 and a height of
  // 8 stays.
  if (mem.f32(obj + 36) > ground - 1.0f) mem.setf32(obj + 36, ground - 1.0f);
  // Read once before the switch, so a step that sets a new motion still acts on the result of the
  // old one.
  const bool done = hostage_motion_done(obj);
  switch (mem.s16(obj + 96)) {
    case 0:
      if (mem.u16(obj + 244) >= 60) mem.set8(obj + 964, mem.u8(obj + 964) | 0x80);
      if (done) {
        set_motion(obj, 255);
        mem.set8(L::kItemFlags + kLanded, 1);
        mem.set16(obj + 96, 1);
      }
      break;
    case 1:
      turn_toward_camera(obj, 2048);
      turn_toward_camera(obj, 192);
      if (hostage_camera_distance(obj) < 15.0f) {
        set_motion_blend(obj, 235, 0, 2);
        body_role_model_set(obj, 6, 787);
        sound_cue(kThanksCue);
        mem.set16(obj + 96, 2);
      }
      break;
    case 2:
      if (!done) {
        hostage_lips32(obj, 827, 832);
        break;
      }
      hostage_ch3_gift(obj);
      set_motion(obj, 236);
      body_role_model_set(obj, 6, 1243);
      mem.set8(L::kLetterboxTarget, 6);
      mem.set16(obj + 96, 3);
      break;
    case 3:
      if (!done) {
        // Fifteen faces, 832 to 846, are each held for two calls: count 29 gives 14 and face 846,
        // count 30 wraps to 832.
        body_role_model_set(obj, 1, 832 + static_cast<U>(mem.s32(obj + 80) % 30 / 2));
        mem.set32(obj + 80, mem.u32(obj + 80) + 1);
        break;
      }
      hostage_s03_thank_motion(obj);
      attack_slot_free(obj);
      mem.set16(obj + 96, 4);
      break;
    case 4:
      if (done) {
        turn_motion_set(obj, 255, 0, 4);
        mem.set16(obj + 96, 5);
        mem.set8(obj + 964, mem.u8(obj + 964) & 0x7F);
      }
      break;
    case 5:
      if (done) {
        hostage_scene_over(obj);
      }
      break;
    default:
      break;
  }
  hostage_draw(obj, kHostagePlainDraw);
}

template <class L>
void Game<L>::hostage_s03_thank_motion(U obj) {
  const I a = angle_to_camera(obj);
  U motion = 273;
  // Angles below 0x1000 give 276, 0xF000 to 0xFFFF give 274 and 0x8000 to 0xEFFF give 272. Only
  // the remaining range, 0x1000 to 0x7FFF, depends on sex: 278 for a woman, 273 otherwise.
  if (a < 0x1000)
    motion = 276;
  else if (a >= 0xF000 && a <= 0xFFFF)
    motion = 274;
  else if (a > 0x7FFF)
    motion = 272;
  else if (hostage_is_female(obj))
    motion = 278;
  set_motion_blend(obj, motion, 0, 4);
}

// The bodies live in this source file, so other files can link to a method only if it is
// instantiated here for A; a new method needs its own line.
template void Game<A>::hostage_s03_carried(U);
template void Game<A>::hostage_s03_start(U);
template bool Game<A>::hostage_s03_shot_down(U);
template auto Game<A>::hostage_ground(U) -> F;
template void Game<A>::hostage_s03_held(U);
template void Game<A>::hostage_s03_thrown(U);
template void Game<A>::hostage_s03_dropped(U);
template void Game<A>::hostage_s03_dead(U);
template void Game<A>::hostage_s03_rescue(U);
template void Game<A>::hostage_s03_thank_motion(U);

}  // namespace vesk::port
