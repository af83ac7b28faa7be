// Hostage scenes 7 to 15: the starts that pose the person and call to the
// players, the waits until the captor is gone or the scene's own trigger
// fires, and the rescues that follow: thanks and walking away (scenes 9, 10,
// 12), talking and a gift or a message (scenes 8, 11, 13, 14, 15). Scene 7
// ends in the thanks of scene 2.
#include "port/game.h"

namespace vesk::port {

namespace {

// What a start does beside the body, the pose and the routine.
enum StartExtra : std::uint8_t {
  kCue = 1,         // the call cue by sex, last
  kFaceReset = 2,   // +80 := 0
  kCurled = 4,      // +748 := the event index, freed bit, counts as an enemy
  kStance = 8,      // +965 bit 3
  kRidesBit = 16,   // +964 bit 6: rides its creator
};

// One row of the start table. The first three fields go to hostage_body in this order, and extras
// holds StartExtra bits.
struct Start {
  std::uint16_t motion;
  std::int16_t pose;
  std::uint32_t wait;
  std::uint8_t extras;
};

// Scenes 7 to 15.
constexpr Start kStarts[] = {
    {228, 0, 0x57010, 0},
    {245, 2, 0x57110, kFaceReset | kCurled},
    {271, 5, 0x57540, 0},
    {212, 4, 0x57710, kCue},
    {243, 19, 0x579A0, kStance | kCue},
    {253, 4, 0x57CE0, kCue},
    {256, 19, 0x57F70, kFaceReset | kRidesBit | kStance | kCue},
    {212, 20, 0x58380, kStance | kCue},
    {212, 4, 0x586B0, kCue},
};

// Routines that the waits store in obj + 0 when the person is released. Each is a step machine
// driven by the 16-bit word at +96.
constexpr std::uint32_t kS08Rescue = 0x571F0, kS09Thank = 0x575B0, kS10Rescue = 0x57780, kS11Rescue = 0x57A20;
constexpr std::uint32_t kS12Rescue = 0x57DB0, kS13Rescue = 0x57FF0, kS14Rescue = 0x58410, kS15Rescue = 0x58730;
// Stage flags: scene 8's gift seats, scene 12's early release and leaving,
// and its rescuer.
constexpr std::uint32_t kGiftSeat0 = 0x10, kGiftSeat1 = 0x11, kCellOpen = 0x98, kCellLeave = 0x31, kCellSeat0 = 0x33;
// kReach has the same value as kThanksFemale, and hostage_reach_cue sends it whatever the person's
// sex.
constexpr std::uint32_t kThanksMale = 0xA01332, kThanksFemale = 0xA0132A, kReach = 0xA0132A, kGiveCue = 0xA01419;
// These bits belong to three different bytes: kFreed to +964, kBlending to +966 and kStanceBit to
// +965.
constexpr std::uint8_t kFreed = 0x80, kBlending = 0x02, kStanceBit = 0x08;
// The seat_state value that a seat must have before a gift is addressed to it.
constexpr std::int32_t kInPlay = 5;

// The faces of the talking scenes: speaking from a base, closed on counts 30
// and 31, and a resting face after the gift.
constexpr std::uint32_t kSpeak = 1214, kClosed = 1196, kRest = 1195;

}  // namespace

template <class L>
void Game<L>::hostage_scene_start(U obj, I scene) {
  // The scene must be 7 to 15, as the nine wrappers below pass it; nothing checks it here. Scene 9
  // takes row 2, which is motion 271 and pose 5. The rows must therefore stay in scene order.
  const Start& s = kStarts[scene - 7];
  hostage_body(obj, s.motion, s.pose, s.wait);
  if ((s.extras & kFaceReset) != 0) mem.set32(obj + 80, 0);
  if ((s.extras & kCurled) != 0) {
    // The signed event index is kept as a 32-bit value. Step 6 of hostage_s08_rescue compares it
    // with the current index to learn when the event has moved on.
    mem.set32(obj + 748, static_cast<U>(mem.s8(L::kEventIndex)));
    mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
    // This count is given back exactly once, either when hostage_s08_wait lets the person leave or
    // in step 5 of hostage_s08_rescue. A new way out of scene 8 must give it back too.
    hostage_enemy_count(1);
  }
  if ((s.extras & kRidesBit) != 0) mem.set8(obj + 964, mem.u8(obj + 964) | 0x40);
  if ((s.extras & kStance) != 0) mem.set8(obj + 965, mem.u8(obj + 965) | kStanceBit);
  if ((s.extras & kCue) != 0) hostage_call_cue(obj);
}

template <class L>
void Game<L>::hostage_s07_crawl(U obj) {
  hostage_scene_start(obj, 7);
}
template <class L>
void Game<L>::hostage_s08_curled(U obj) {
  hostage_scene_start(obj, 8);
}
template <class L>
void Game<L>::hostage_s09_flee_thank(U obj) {
  hostage_scene_start(obj, 9);
}
template <class L>
void Game<L>::hostage_s10_walk_off(U obj) {
  hostage_scene_start(obj, 10);
}
template <class L>
void Game<L>::hostage_s11_reluctant_gift(U obj) {
  hostage_scene_start(obj, 11);
}
template <class L>
void Game<L>::hostage_s12_cell(U obj) {
  hostage_scene_start(obj, 12);
}
template <class L>
void Game<L>::hostage_s13_platform_gift(U obj) {
  hostage_scene_start(obj, 13);
}
template <class L>
void Game<L>::hostage_s14_message_route(U obj) {
  hostage_scene_start(obj, 14);
}
template <class L>
void Game<L>::hostage_s15_gift(U obj) {
  hostage_scene_start(obj, 15);
}

template <class L>
void Game<L>::hostage_s07_wait(U obj) {
  if (!hostage_wait_freed(obj)) return hostage_draw(obj, kHostageHitList | kHostageAttackList);
  set_motion_blend(obj, 255, 0, 2);
  mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
  // The male cue is sent without asking the sex, unlike in scenes 10 and 12.
  sound_cue(kThanksMale);
  mem.set32(obj + 0, L::kHostageThank);
}

// The curled person has no captor: the stage flags free it, or it leaves
// unrescued at camera frame 221 and gives its enemy count back.
template <class L>
void Game<L>::hostage_s08_wait(U obj) {
  researcher_shot_by_player(obj);
  // Either flag releases the person. hostage_s08_rescue reads both again in step 3 to choose the
  // gift's seat, so they have to keep their values until then.
  if (mem.u8(L::kItemFlags + kGiftSeat0) != 0 || mem.u8(L::kItemFlags + kGiftSeat1) != 0) {
    set_motion_blend(obj, 246, 0, 2);
    mem.set16(obj + 96, 0);
    mem.set32(obj + 0, kS08Rescue);
    mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
    return;
  }
  if (mem.f32(L::kCameraFrame) >= 221.0f) {
    // Takes back the enemy that hostage_scene_start counted for this person.
    hostage_enemy_count(-1);
    attack_slot_free(obj);
    mem.set32(obj + 0, L::kHostageSceneEnd);
    return;
  }
  turn_toward_camera(obj, 192);
  hostage_draw(obj, kHostageHitList | kHostageAttackList);
}

template <class L>
void Game<L>::hostage_s09_wait(U obj) {
  if (!hostage_wait_freed(obj)) return hostage_draw(obj, kHostageHitList | kHostageAttackList);
  set_motion_blend(obj, 255, 0, 2);
  mem.set32(obj + 0, kS09Thank);
  mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
}

template <class L>
void Game<L>::hostage_s10_wait(U obj) {
  if (!hostage_wait_freed(obj)) return hostage_draw(obj, kHostageHitList | kHostageAttackList);
  hostage_freed(obj, 255, kS10Rescue);
}

template <class L>
void Game<L>::hostage_s11_wait(U obj) {
  // This wait makes its own shot, strike and captor checks instead of calling hostage_wait_freed,
  // and while waiting it draws with the hit list flag alone.
  hostage_shot(obj);
  hostage_struck(obj);
  mem.set16(obj + 108, mem.u16(obj + 108) & ~0x02);
  if (!hostage_captor_gone(obj)) return hostage_draw(obj, kHostageHitList);
  set_motion_blend(obj, 241, 0, 60);
  body_role_model_set(obj, 6, 787);
  mem.set32(obj + 0, kS11Rescue);
  // hostage_s11_rescue begins at step 0, where the person talks until the enemies are gone.
  mem.set16(obj + 96, 0);
  attack_slot_free(obj);
}

// The caged person is never in the depth list; a stage flag may open the
// cell before the captor falls, another sends the person off unrescued.
template <class L>
void Game<L>::hostage_s12_wait(U obj) {
  // The blend length tells the two releases apart: 8 when hostage_wait_freed reports the release,
  // 16 when the stage flag opens the cell first.
  I blend = 8;
  if (!hostage_wait_freed(obj)) {
    if (mem.u8(L::kItemFlags + kCellOpen) != 0) {
      blend = 16;
    } else {
      // Tested only while the person is neither freed nor let out, so a release in the same frame
      // wins over leaving. The leaving person is still drawn once by the return below.
      if (mem.u8(L::kItemFlags + kCellLeave) != 0) {
        attack_slot_free(obj);
        hostage_scene_over(obj);
      }
      return hostage_draw(obj, kHostageAttackList);
    }
  }
  // 0xFFFFF000 is -4096 when read as a signed 32-bit number.
  turn_motion_set_speed(obj, 255, 0, blend, 0xFFFFF000);
  mem.set16(obj + 96, 0);
  mem.set32(obj + 0, kS12Rescue);
  mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
}

template <class L>
void Game<L>::hostage_s13_wait(U obj) {
  // +24 points to the platform the person stands on. Its height is copied as raw bits before
  // anything else, so the shadow and the drawing below use this frame's height.
  mem.set32(obj + 36, mem.u32(mem.u32(obj + 24) + 36));
  if (!hostage_wait_freed(obj)) {
    shadow_setup(mem.f32(obj + 36));
    return hostage_draw(obj, kHostageHitList | kHostageAttackList);
  }
  set_motion_blend(obj, 259, 0, 8);
  mem.set16(obj + 96, 0);
  mem.set32(obj + 0, kS13Rescue);
  // Ends the stance that the kStance extra switched on for this scene.
  mem.set8(obj + 965, mem.u8(obj + 965) & ~kStanceBit);
}

template <class L>
void Game<L>::hostage_s14_wait(U obj) {
  if (!hostage_wait_freed(obj)) return hostage_draw(obj, kHostageHitList | kHostageAttackList);
  set_motion_blend(obj, 255, 0, 4);
  mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~kStanceBit);
  // The letterbox target set here is changed to 6 in step 3 of hostage_s14_rescue.
  mem.set8(L::kLetterboxTarget, 5);
  mem.set16(obj + 96, 0);
  mem.set32(obj + 0, kS14Rescue);
}

template <class L>
void Game<L>::hostage_s15_wait(U obj) {
  if (!hostage_wait_freed(obj)) return hostage_draw(obj, kHostageHitList | kHostageAttackList);
  // The half circle the camera lies in picks the motion: an angle of 0x7FFF gives 229, 0x8000
  // gives 230. Step 0 of hostage_s15_rescue uses the same split for its waiting time.
  set_motion_blend(obj, angle_to_camera(obj) < 0x8000 ? 229 : 230, 0, 2);
  mem.set16(obj + 96, 0);
  mem.set32(obj + 0, kS15Rescue);
}

template <class L>
void Game<L>::hostage_s09_thank(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      hostage_count_rescue();
      hostage_rescuer_score(obj, 400);
      set_motion_blend(obj, 272, 0, 4);
      hostage_step(obj, 1);
      break;
    case 1:
      // The test is for equality, so the cue belongs to motion count 30 alone; a >= would send it
      // again on later frames.
      if (mem.u16(obj + 244) == 30) sound_cue(kThanksMale);
      if (hostage_motion_done(obj)) {
        attack_slot_free(obj);
        set_motion_blend(obj, 255, 0, 2);
        hostage_step(obj, 2);
      }
      break;
    case 2:
      // The step does not change here, so hostage_end is called on each frame this routine still
      // runs.
      hostage_end(obj);
      break;
    default:
      break;
  }
  hostage_draw(obj, kHostagePlainDraw);
}

template <class L>
void Game<L>::hostage_s10_rescue(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      turn_toward_camera(obj, 2048);
      // The rescue is counted and scored on coming within 30 of the camera. Moving to step 4 in
      // the same frame keeps that from happening twice; steps 1 to 3 do not exist in this scene.
      if (hostage_camera_distance(obj) < 30.0f) {
        sound_cue(hostage_is_female(obj) ? kThanksFemale : kThanksMale);
        attack_slot_free(obj);
        set_motion_blend(obj, 274, 0, 4);
        hostage_count_rescue();
        hostage_rescuer_score(obj, 400);
        hostage_step(obj, 4);
      }
      break;
    case 4:
      if (hostage_motion_done(obj)) {
        turn_motion_set(obj, 255, 0, 8);
        hostage_step(obj, 5);
      }
      break;
    case 5:
      // A nonzero result from walk_to ends the scene; until then the step repeats every frame.
      if (walk_to(obj, 1260.0f, 190.0f, 512, 1.0f) != 0) {
        hostage_scene_over(obj);
      }
      break;
    default:
      break;
  }
  hostage_draw(obj, kHostagePlainDraw);
}

// Scene 12's rescuer is named by a stage flag alone, in play or not.
template <class L>
void Game<L>::hostage_s12_rescue(U obj) {
  // The person is still checked for shots during the rescue, in every step.
  hostage_shot(obj);
  switch (mem.s16(obj + 96)) {
    case 0:
      if (hostage_camera_distance(obj) < 30.0f) {
        attack_slot_free(obj);
        sound_cue(hostage_is_female(obj) ? kThanksFemale : kThanksMale);
        hostage_count_rescue();
        // A clear flag means seat 1, not that nobody gets the score.
        add_score(mem.u8(L::kItemFlags + kCellSeat0) != 0 ? 0 : 1, 400);
        hostage_step(obj, 5);
      }
      break;
    case 5:
      if (hostage_motion_done(obj)) {
        // The step returns to 0 with the hand-over, so the 5 used here is not carried into the
        // next routine.
        hostage_step(obj, 0);
        mem.set32(obj + 0, L::kHostageLeave);
      }
      break;
    default:
      break;
  }
  // hostage_s12_wait keeps the caged person out of the depth list; from the release on, it is
  // added each frame.
  depth_list_add(obj);
  hostage_draw(obj, kHostagePlainDraw);
}

// A gift that flies to the rescuer, who scores 400; a rescuer not in play
// gets nothing and the gift picks a seat of its own.
template <class L>
void Game<L>::hostage_ch3_gift(U obj) {
  // The gift is made before the seat is checked, so each call makes one even if nobody scores.
  const U gift = hostage_gift_make(obj);
  // The seat is read as a signed byte, so 0xFF becomes -1 and is turned down by the test below.
  const I s = mem.s8(obj + 747);
  if (s < 0 || s >= seat_count() || seat_state(s) != kInPlay) return;
  mem.set8(gift + 747, static_cast<std::uint8_t>(s));
  add_score(s, 400);
}

template <class L>
auto Game<L>::hostage_gift_make(U obj) -> U {
  const U gift = people_effect_task(obj, L::kHostageGift, 968);
  // 0xFF means that no seat is chosen; callers overwrite it only when they find a seat in play.
  mem.set8(gift + 747, 0xFF);
  return gift;
}

template <class L>
void Game<L>::hostage_ch3_count(U obj) {
  hostage_count_rescue();
  hostage_rescuer_score(obj, 400);
}

template <class L>
void Game<L>::hostage_rest_face(U obj) {
  // The face runs in a cycle of 32 calls: counts 0 to 29 show 1195, counts 30 and 31 show 1196.
  // Count 63 leaves 31, so it shows 1196.
  const I n = mem.s32(obj + 80) % 32;
  body_role_model_set(obj, 1, n >= 30 ? kRest + 1 : kRest);
  mem.set32(obj + 80, mem.u32(obj + 80) + 1);
}

// The steps shared by scenes 8, 13 and 15: coming to the camera, reaching
// out with a cue at motion frame 24, and the thanks with the resting face.
template <class L>
void Game<L>::hostage_approach(U obj, I next) {
  // The step stays as it is until the camera is near, so the caller repeats it each frame. Scene 8
  // goes on to step 2, but scenes 13 and 15 go to 6, because their step 2 is already the talk.
  if (!hostage_camera_near(obj)) return;
  set_motion_blend(obj, 235, 0, 2);
  body_role_model_set(obj, 6, 787);
  hostage_step(obj, next);
}

template <class L>
void Game<L>::hostage_reach_cue(U obj, I next) {
  // Only motion count 24 passes, and the step moves on with the cue, so it sounds once.
  if (mem.u16(obj + 244) != 24) return;
  sound_cue(kReach);
  hostage_step(obj, next);
}

template <class L>
bool Game<L>::hostage_thanked(U obj) {
  if (!hostage_motion_done(obj)) {
    hostage_rest_face(obj);
    return false;
  }
  // The motion may end while the face is on 1196, so the resting face is set again before the
  // caller moves on.
  body_role_model_set(obj, 1, kRest);
  return true;
}

template <class L>
bool Game<L>::hostage_spoke(U obj, U closed, U base) {
  // The lips are not moved on the frame that reports the end, which leaves the face free for the
  // caller to set.
  if (hostage_motion_done(obj)) return true;
  hostage_lips32(obj, closed, base);
  return false;
}

// The free and end steps of scenes 13, 14 and 15.
template <class L>
void Game<L>::hostage_leave_steps(U obj) {
  // Read before the steps, so the motion set in step 4 is not judged until the next call.
  const bool done = hostage_motion_done(obj);
  // The callers come here from their default label, so they must leave steps 4 and 5 to this
  // method. Other values do nothing.
  if (mem.s16(obj + 96) == 4) {
    // The attack slot is freed on every frame of step 4, without waiting for the motion to end.
    attack_slot_free(obj);
    if (done) {
      set_motion_blend(obj, 255, 0, 4);
      hostage_step(obj, 5);
    }
  } else if (mem.s16(obj + 96) == 5 && done) {
    hostage_scene_over(obj);
  }
}

// Scene 8: the gift's seat is named by the stage flags that freed the person.
template <class L>
void Game<L>::hostage_s08_rescue(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      // The person takes shots and enters the depth list only after motion count 34 of the first
      // motion: count 34 does neither, count 35 does both.
      if (mem.u16(obj + 244) > 34) {
        researcher_shot_by_player(obj);
        depth_list_add(obj);
      }
      if (hostage_motion_done(obj)) {
        set_motion_blend(obj, 255, 0, 2);
        mem.set8(L::kLetterboxTarget, 5);
        hostage_step(obj, 1);
      }
      break;
    case 1:
      turn_toward_camera(obj, 2048);
      hostage_approach(obj, 2);
      break;
    case 2:
      hostage_reach_cue(obj, 3);
      break;
    case 3: {
      if (!hostage_spoke(obj, kClosed, kSpeak)) break;
      const U gift = hostage_gift_make(obj);
      // Seat 0 is asked first: with both flags set and both seats in play, only seat 0 gets the
      // gift and the 400. If neither seat qualifies, the gift keeps 0xFF and nobody scores.
      if (seat_state(0) == kInPlay && mem.u8(L::kItemFlags + kGiftSeat0) != 0) {
        mem.set8(gift + 747, 0);
        add_score(0, 400);
      } else if (seat_state(1) == kInPlay && mem.u8(L::kItemFlags + kGiftSeat1) != 0) {
        mem.set8(gift + 747, 1);
        add_score(1, 400);
      }
      set_motion(obj, 236);
      body_role_model_set(obj, 6, 1243);
      hostage_step(obj, 4);
      break;
    }
    case 4:
      if (!hostage_thanked(obj)) break;
      mem.set8(obj + 964, mem.u8(obj + 964) & ~kFreed);
      set_motion_blend(obj, 277, 0, 4);
      // The rescue is counted only here, after the gift and the thanks, while the score was given
      // with the gift.
      hostage_count_rescue();
      hostage_step(obj, 5);
      break;
    case 5:
      if (!hostage_motion_done(obj)) break;
      mem.set8(L::kLetterboxTarget, 6);
      // Gives back the enemy counted at the start of the scene; until this step the person still
      // counts as one.
      hostage_enemy_count(-1);
      attack_slot_free(obj);
      set_motion_blend(obj, 255, 0, 4);
      hostage_step(obj, 6);
      break;
    case 6:
      // The person stays until the event index passes the one stored at the start: a stored 3
      // waits through 3 and leaves at 4.
      if (mem.s32(obj + 748) < mem.s8(L::kEventIndex)) {
        hostage_scene_over(obj);
      }
      break;
    default:
      break;
  }
  hostage_draw(obj, kHostagePlainDraw);
}

// Scene 11 talks while enemies remain, then holds the enemy count itself
// until its gift is given.
template <class L>
void Game<L>::hostage_s11_rescue(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      // Both conditions must hold to go on: no live enemy, and the camera at frame 40 or later.
      // Until then only the lips move.
      if (mem.u16(L::kLiveEnemies) != 0 || mem.f32(L::kCameraFrame) < 40.0f) {
        hostage_lips32(obj, 1193, 1199);
        break;
      }
      // Counted once, because the step changes in the same frame. Step 4 takes it back after the
      // gift, so the two calls must stay paired.
      hostage_enemy_count(1);
      mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
      mem.set8(L::kLetterboxTarget, 5);
      hostage_step(obj, 1);
      break;
    case 1:
      if (!hostage_spoke(obj, 1193, 1199)) break;
      hostage_ch3_gift(obj);
      set_motion_blend(obj, 242, 0, 16);
      body_role_model_set(obj, 6, 1243);
      sound_cue(kGiveCue);
      hostage_step(obj, 4);
      break;
    case 4:
      if (!hostage_motion_done(obj)) break;
      mem.set8(L::kLetterboxTarget, 6);
      hostage_enemy_count(-1);
      hostage_scene_over(obj);
      // The last frame sets +248 back by one and draws through object_draw. It then returns, so
      // the common hostage_draw at the end is not run as well.
      mem.set32(obj + 248, mem.u32(obj + 248) - 1);
      hostage_count_rescue();
      object_draw(obj);
      return;
    default:
      break;
  }
  hostage_draw(obj, kHostagePlainDraw);
}

// Scene 13 rides its platform down, frozen on the last frame of its motion,
// until the platform is low enough and no enemy is left.
template <class L>
void Game<L>::hostage_s13_rescue(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0: {
      if (mem.u16(obj + 244) == 70) {
        mem.set8(L::kLetterboxTarget, 5);
        mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
      }
      const U platform = mem.u32(obj + 24);
      const bool done = hostage_motion_done(obj);
      // The platform must be below -338.2, the enemy count 0 and the motion finished, all in the
      // same frame.
      if (mem.f32(platform + 36) < -338.2f && mem.u16(L::kLiveEnemies) == 0 && done) {
        set_motion(obj, 255);
        hostage_step(obj, 1);
        // Flipping bit 0x8000 turns the person half round: a heading of 0x2000 becomes 0xA000.
        mem.set32(obj + 48, mem.u32(obj + 48) ^ 0x8000);
      } else if (done) {
        // Writing the last frame number again each time holds the pose: a motion of 90 frames
        // stays on 89.
        mem.set32(obj + 248, motion_frames(mem.u16(obj + 208)) - 1);
      }
      // The height follows the platform in this step alone; from step 1 on it keeps the last value
      // copied.
      mem.set32(obj + 36, mem.u32(platform + 36));
      break;
    }
    case 1:
      // The approach waits until the blend is over. The steps then run 1, 6, 2, 3, 4, 5.
      if ((mem.u8(obj + 966) & kBlending) == 0) hostage_approach(obj, 6);
      break;
    case 6:
      hostage_reach_cue(obj, 2);
      break;
    case 2:
      if (!hostage_spoke(obj, kClosed, kSpeak)) break;
      hostage_ch3_gift(obj);
      set_motion_blend(obj, 236, 0, 2);
      body_role_model_set(obj, 6, 1243);
      hostage_step(obj, 3);
      break;
    case 3:
      if (!hostage_thanked(obj)) break;
      set_motion_blend(obj, 278, 0, 4);
      mem.set8(L::kLetterboxTarget, 6);
      hostage_count_rescue();
      hostage_step(obj, 4);
      break;
    default:
      hostage_leave_steps(obj);
      break;
  }
  shadow_setup(mem.f32(obj + 36));
  hostage_draw(obj, kHostagePlainDraw);
}

// Scene 14 hands over a message and opens the other route.
template <class L>
void Game<L>::hostage_s14_rescue(U obj) {
  // hostage_step changes +96 inside the switch, so the step the frame began with is kept for the
  // attacker list test at the end.
  const I step = mem.s16(obj + 96);
  switch (step) {
    case 0:
      if ((mem.u8(obj + 966) & kBlending) != 0 || !hostage_camera_near(obj)) break;
      voice_message_start(36);
      set_motion_blend(obj, 235, 0, 2);
      body_role_model_set(obj, 6, 1820);
      // Hostage scene 3 writes 0 to this same flag when a living person lands.
      mem.set8(L::kRouteFlag, 1);
      hostage_step(obj, 2);
      break;
    case 2:
      if (!hostage_motion_done(obj)) break;
      set_motion_blend(obj, 236, 0, 2);
      body_role_model_set(obj, 6, 1243);
      hostage_step(obj, 3);
      break;
    case 3:
      // This scene speaks with its own faces, 830 and 847, instead of kClosed and kSpeak.
      if (!hostage_spoke(obj, 830, 847)) break;
      set_motion_blend(obj, 278, 0, 4);
      hostage_ch3_count(obj);
      mem.set8(L::kLetterboxTarget, 6);
      hostage_step(obj, 4);
      break;
    default:
      hostage_leave_steps(obj);
      break;
  }
  hostage_draw(obj, kHostagePlainDraw);
  // Uses the saved step, so the frame that goes from 3 to 4 still adds the person to the list, and
  // the leaving steps do not.
  if (step == 0 || step == 2 || step == 3) attacker_list_add(obj);
}

// Scene 15 scores twice: the gift and the count.
template <class L>
void Game<L>::hostage_s15_rescue(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      // The turn starts at motion count 20 with the camera at an angle below 0x8000, otherwise at
      // 40. The angle is worked out afresh each frame.
      if (mem.u16(obj + 244) >= (angle_to_camera(obj) < 0x8000 ? 20 : 40)) {
        mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
        turn_motion_set(obj, 255, 0, 2);
        mem.set8(L::kLetterboxTarget, 5);
        hostage_step(obj, 1);
      }
      break;
    case 1:
      // Turning goes on during the blend, but the approach waits for its end.
      turn_toward_camera(obj, 1024);
      if ((mem.u8(obj + 966) & kBlending) == 0) hostage_approach(obj, 6);
      break;
    case 6:
      hostage_reach_cue(obj, 2);
      break;
    case 2:
      if (!hostage_spoke(obj, kClosed, kSpeak)) break;
      // Gives 400 only if the rescuer's seat is in play; hostage_ch3_count in step 3 then asks for
      // another 400 through hostage_rescuer_score.
      hostage_ch3_gift(obj);
      set_motion_blend(obj, 236, 0, 2);
      body_role_model_set(obj, 6, 1243);
      hostage_step(obj, 3);
      break;
    case 3:
      if (!hostage_thanked(obj)) break;
      set_motion_blend(obj, 278, 0, 4);
      hostage_ch3_count(obj);
      mem.set8(L::kLetterboxTarget, 6);
      hostage_step(obj, 4);
      break;
    default:
      hostage_leave_steps(obj);
      break;
  }
  hostage_draw(obj, kHostagePlainDraw);
}

// Instantiates the templates for A, since their bodies are visible only in this source file. A
// method called from another file without a line here would fail at link time.
template void Game<A>::hostage_scene_start(U, I);
template void Game<A>::hostage_s07_crawl(U);
template void Game<A>::hostage_s08_curled(U);
template void Game<A>::hostage_s09_flee_thank(U);
template void Game<A>::hostage_s10_walk_off(U);
template void Game<A>::hostage_s11_reluctant_gift(U);
template void Game<A>::hostage_s12_cell(U);
template void Game<A>::hostage_s13_platform_gift(U);
template void Game<A>::hostage_s14_message_route(U);
template void Game<A>::hostage_s15_gift(U);
template void Game<A>::hostage_s07_wait(U);
template void Game<A>::hostage_s08_wait(U);
template void Game<A>::hostage_s09_wait(U);
template void Game<A>::hostage_s10_wait(U);
template void Game<A>::hostage_s11_wait(U);
template void Game<A>::hostage_s12_wait(U);
template void Game<A>::hostage_s13_wait(U);
template void Game<A>::hostage_s14_wait(U);
template void Game<A>::hostage_s15_wait(U);
template void Game<A>::hostage_s09_thank(U);
template void Game<A>::hostage_s10_rescue(U);
template void Game<A>::hostage_s12_rescue(U);
template void Game<A>::hostage_ch3_gift(U);
template auto Game<A>::hostage_gift_make(U) -> U;
template void Game<A>::hostage_ch3_count(U);
template void Game<A>::hostage_rest_face(U);
template void Game<A>::hostage_approach(U, I);
template void Game<A>::hostage_reach_cue(U, I);
template bool Game<A>::hostage_thanked(U);
template bool Game<A>::hostage_spoke(U, U, U);
template void Game<A>::hostage_leave_steps(U);
template void Game<A>::hostage_s08_rescue(U);
template void Game<A>::hostage_s11_rescue(U);
template void Game<A>::hostage_s13_rescue(U);
template void Game<A>::hostage_s14_rescue(U);
template void Game<A>::hostage_s15_rescue(U);

}  // namespace vesk::port
