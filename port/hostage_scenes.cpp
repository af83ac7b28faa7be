// Hostage scenes 0 to 2 and 4 to 6, and the thanks that scenes 2, 6 and 7
// end with: the bystander, the person held at the point of an attack who
// runs to the players, the person who thanks on the spot, the message, the
// person led away who counts as an enemy, and the hanging person.
#include "port/game.h"
#include "port/pm.h"

namespace vesk::port {

namespace {

// In scenes 1, 2, 4 and 6 a setup method stores a waiting routine at the person's word 0 through
// hostage_body, and that routine hands over to the next one once the captor is gone. Scenes 0 and
// 5 have no captor test and run one frame routine. The step at +96 is shared by routines that
// follow one another, so a hand-over to a stepped routine has to leave it at 0. The pose at +92
// later picks the motion in hostage_thank_and_leave, and scenes 5 and 6 keep their starting event
// index at +748 to see the script move on.
constexpr std::uint32_t kS00Frame = 0x565B0, kS01Wait = 0x56660, kS01Run = 0x566E0, kS02Wait = 0x56840;
constexpr std::uint32_t kS04Wait = 0x56960, kS04Rescue = 0x569F0, kS05Frame = 0x56D00;
constexpr std::uint32_t kS06Wait = 0x56F30, kS06Thank = 0x56FC0, kPose9Leave = 0x5C770;
constexpr std::uint32_t kGreyBefore = 0x5433C0;  // the grey-scene word of the bystander's last frame
constexpr std::uint32_t kOpeningStill = 0x8D, kOpeningGo = 0x8E;  // stage flags of the opening scene
constexpr std::uint32_t kBackSight = 0xA01331, kThanksMale = 0xA01332, kThanksFemale = 0xA0132A;
constexpr std::uint32_t kCallMale = 0xA0133B, kCallFemale = 0xA01328;
constexpr std::uint8_t kFreed = 0x80, kBlending = 0x02;
constexpr std::int32_t kInPlay = 5;

}  // namespace

// The pose and the routine are written after body_init, which works on the same record, so its
// set-up cannot replace them. Motion and pose are separate choices: scene 1 pairs motion 270 with
// pose 5, scene 6 motion 218 with pose 9.
template <class L>
void Game<L>::hostage_body(U obj, U motion, I pose, U routine) {
  body_init(obj, mem.s32(L::kCreatureType), motion);
  mem.set16(obj + 92, static_cast<std::uint16_t>(pose));
  mem.set32(obj + 0, routine);
}

template <class L>
void Game<L>::hostage_call_cue(U obj) {
  sound_cue(hostage_is_female(obj) ? kCallFemale : kCallMale);
}

// The credit depends on the seat's state alone, not on who fired. With both seats in play 400
// points means 400 each; with neither in play nothing is added.
template <class L>
void Game<L>::hostage_score_in_play(I points) {
  for (I s = 0; s < 2; ++s)
    if (seat_state(s) == kInPlay) add_score(s, points);
}

// Both heights go in as zero, so a person on a ledge or a raised camera is no farther away than
// its floor position says.
template <class L>
auto Game<L>::hostage_floor_distance(U obj, F x, F z) -> F {
  return gx(31, {mem.u32(obj + 32), fbits(0.0f), mem.u32(obj + 40), fbits(x), fbits(0.0f), fbits(z)}).f(0);
}

template <class L>
auto Game<L>::hostage_camera_distance(U obj) -> F {
  return hostage_floor_distance(obj, mem.f32(L::kCameraPosition), mem.f32(L::kCameraPosition + 8));
}

template <class L>
typename Game<L>::U Game<L>::voice_message_start(I id) {
  const U t = task_create(L::kVoiceMessage, 968);
  task_clear_work(t);
  // The id goes in after task_clear_work, so that the clearing cannot wipe it.
  mem.set16(t + 112, static_cast<std::uint16_t>(id));
  return t;
}

// The waiting scenes test a shot, a strike and the captor in this order; the
// captor test runs even after a shot or a strike changed the routine.
template <class L>
bool Game<L>::hostage_wait_freed(U obj) {
  hostage_shot(obj);
  hostage_struck(obj);
  return hostage_captor_gone(obj);
}

// The routine written here replaces one that a shot or a strike set earlier in the same frame,
// because hostage_wait_freed reports only the captor. The step goes back to 0 since the run of
// scene 1 and the rescue of scene 4 both switch on it.
template <class L>
void Game<L>::hostage_freed(U obj, U motion, U routine) {
  set_motion_blend(obj, motion, 0, 2);
  mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
  mem.set16(obj + 96, 0);
  mem.set32(obj + 0, routine);
}

// Scene 0: seen by the players, the bystander earns them 100 each; zombies
// may attack it, players cannot shoot it.
template <class L>
void Game<L>::hostage_s00_bystander(U obj) {
  hostage_body(obj, 212, 4, kS00Frame);
  mem.set8(obj + 965, mem.u8(obj + 965) | 0x09);
  hostage_score_in_play(100);
}

template <class L>
void Game<L>::hostage_s00_frame(U obj) {
  const I grey = mem.s16(L::kGreyUp);
  // The opening holds the person still from the moment the first flag is set until the second one
  // is set as well.
  const bool still = mem.u8(L::kItemFlags + kOpeningStill) != 0 && mem.u8(L::kItemFlags + kOpeningGo) == 0;
  if (grey != 0 || still) {
    body_draw(obj);
  } else {
    // The cue sounds on one frame, the first active one after a grey frame. If the grey ends while
    // the opening still holds the person, the word below is already 0 by the time it moves, and no
    // cue follows.
    if (mem.u32(kGreyBefore) != 0) sound_cue(kBackSight);
    hostage_struck(obj);
    hostage_draw(obj, kHostageAttackList);
  }
  mem.set32(kGreyBefore, static_cast<U>(grey));
}

template <class L>
void Game<L>::hostage_s01_hands_up(U obj) {
  hostage_body(obj, 270, 5, kS01Wait);
}

template <class L>
void Game<L>::hostage_s01_wait(U obj) {
  if (!hostage_wait_freed(obj)) return hostage_draw(obj, kHostageHitList);
  hostage_freed(obj, 255, kS01Run);
  // The flag is set when the captor is gone, before the run starts, and being shot during the run
  // does not take it back.
  mem.set8(L::kRouteFlag, 1);
}

// A running person can be shot only while enemies remain and 25 or more
// from the camera.
template <class L>
void Game<L>::hostage_s01_run(U obj) {
  const auto shootable = [&] { return !(hostage_camera_distance(obj) < 25.0f) && mem.u16(L::kLiveEnemies) != 0; };
  if (shootable()) {
    hostage_shot(obj);
    // The downed person leaves before the steps run; step 5 would otherwise write the leave
    // routine over the downed one.
    if (mem.u32(obj + 0) == L::kHostageDown) return;
  }
  hostage_s01_run_steps(obj);
  // The test reads distance and enemy count again, so what the steps have just changed already
  // counts on this frame.
  if (shootable()) depth_list_add(obj);
  hostage_draw(obj, kHostagePlainDraw);
}

// Step 0 runs toward a point beside the camera, step 4 plays the message and step 5 waits for the
// last motion before the leave routine takes over. The numbers in between are not used here.
template <class L>
void Game<L>::hostage_s01_run_steps(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0: {
      // The goal is an offset from the camera's current position, worked out anew each frame, so
      // the run follows a moving camera.
      const F tx = mem.f32(L::kCameraPosition) + 15.0f, tz = mem.f32(L::kCameraPosition + 8) + 20.0f;
      const F vx = tx - mem.f32(obj + 32), vz = tz - mem.f32(obj + 40);
      const Gxu::Out unit = gx(12, {fbits(vx), fbits(0.0f), fbits(vz)});
      for (U k = 0; k < 3; ++k) mem.set32(obj + 120 + 4 * k, unit.words[k]);
      U heading = 0;
      if (pc_path()) {
        U pitch = 0;
        pm::vec_angles(vx, 0.0f, vz, heading, pitch);
      } else {
        const Gxu::Out a = gx(15, {fbits(vx), fbits(0.0f), fbits(vz)});
        // Angles are 16 bits wide, 0x8000 being half a turn. The added term is 0x8000 when bits 14
        // and 15 of the pitch differ, that is from 0x4000 to 0xBFFF, where the heading points
        // backward. A pitch of 0x8000 therefore turns the heading by half a turn, and a pitch of 0
        // leaves it alone.
        heading = a.words[0] + (((a.words[1] << 1) ^ a.words[1]) & 0x8000);
      }
      angle_turn_toward(obj, heading, 192);
      // The rescue is counted on arrival, within 20 of the goal and not of the camera. Moving to
      // step 4 at once keeps the count and the 400 points from being given twice.
      if (!(hostage_floor_distance(obj, tx, tz) < 20.0f)) return;
      voice_message_start(2);
      attack_slot_free(obj);
      motion_blend_start(obj, 247, 16, 4, true);
      mem.set32(obj + 232, 1536);
      hostage_count_rescue();
      hostage_rescuer_score(obj, 400);
      mem.set16(obj + 96, 4);
      return;
    }
    case 4:
      // This takes back the freed bit, 0x80, that hostage_freed set, while the message motion is
      // still playing.
      if (mem.u16(obj + 244) == 27) mem.set8(obj + 964, mem.u8(obj + 964) & 0x7F);
      if (mem.u16(obj + 244) == 50) {
        motion_blend_start(obj, 255, 0, 2, true);
        mem.set16(obj + 96, 5);
      }
      return;
    case 5:
      if (!hostage_motion_done(obj)) return;
      mem.set16(obj + 96, 0);
      mem.set32(obj + 0, L::kHostageLeave);
      return;
    default:
      return;
  }
}

template <class L>
void Game<L>::hostage_s02_flee(U obj) {
  hostage_body(obj, 271, 5, kS02Wait);
}

template <class L>
void Game<L>::hostage_s02_wait(U obj) {
  if (!hostage_wait_freed(obj)) return hostage_draw(obj, kHostageHitList);
  hostage_freed(obj, 255, L::kHostageThank);
}

template <class L>
void Game<L>::hostage_s02_thank(U obj) {
  hostage_thank_and_leave(obj);
  hostage_draw(obj, kHostagePlainDraw);
}

// All of this happens in a single frame: the routine is replaced at the end, so the count, the
// points and the cue are not repeated. The pose stored by hostage_body selects the motion, and
// only pose 9 goes to a leave routine of its own.
template <class L>
void Game<L>::hostage_thank_and_leave(U obj) {
  hostage_count_rescue();
  hostage_rescuer_score(obj, 400);
  const bool female = hostage_is_female(obj);
  sound_cue(female ? kThanksFemale : kThanksMale);
  U next = L::kHostageLeave;
  switch (mem.s16(obj + 92)) {
    case 9:
      set_motion_blend(obj, 288, 0, 4);
      next = kPose9Leave;
      break;
    case 0:
      set_motion_blend(obj, 222, 30, 16);
      break;
    default:
      // An angle above 0x7FFF gives 272 for both sexes; on the other side a woman gets 278 and a
      // man 273.
      set_motion_blend(obj, angle_to_camera(obj) > 0x7FFF ? 272 : female ? 278 : 273, 0, 4);
  }
  attack_slot_free(obj);
  mem.set32(obj + 0, next);
  mem.set16(obj + 96, 0);
}

// The turn away after the thanks, then the end routine each frame.
template <class L>
void Game<L>::hostage_leave_with(U obj, U motion, I blend) {
  // Step 0 lets the thanks play out. hostage_end is first called on the frame after the turn
  // starts, because the two steps exclude each other.
  if (mem.s16(obj + 96) == 0) {
    if (hostage_motion_done(obj)) {
      set_motion_blend(obj, motion, 0, blend);
      mem.set16(obj + 96, 1);
    }
  } else if (mem.s16(obj + 96) == 1) {
    hostage_end(obj);
  }
  hostage_draw(obj, kHostagePlainDraw);
}

template <class L>
void Game<L>::hostage_s12_leave(U obj) {
  hostage_leave_with(obj, 255, 2);
}

template <class L>
void Game<L>::hostage_thank_leave_step(U obj) {
  hostage_leave_with(obj, 274, 8);
}

// Scene 4: freed, the person turns to the players, comes near and gives
// its message before it counts as rescued.
template <class L>
void Game<L>::hostage_s04_message(U obj) {
  hostage_body(obj, 212, 4, kS04Wait);
  hostage_call_cue(obj);
}

template <class L>
void Game<L>::hostage_s04_wait(U obj) {
  if (!hostage_wait_freed(obj)) return hostage_draw(obj, kHostageHitList | kHostageAttackList);
  hostage_freed(obj, angle_to_camera(obj) < 0x8000 ? 229 : 230, kS04Rescue);
}

// Each step waits for the motion of the one before it, and the rescue counts only when the second
// message motion is over. Until step 4 no points are given.
template <class L>
void Game<L>::hostage_s04_rescue(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      // The two limits belong to the two turning motions that hostage_s04_wait chooses by the same
      // angle test: 20 for the side of 229, 40 for the side of 230.
      if (mem.u16(obj + 244) >= (angle_to_camera(obj) < 0x8000 ? 20 : 40)) {
        turn_motion_set(obj, 255, 0, 2);
        // While the letterbox phase is 5, hud_ammo_draw shows neither rounds nor the reload
        // prompt; the 6 set at the end of step 3 brings them back.
        mem.set8(L::kLetterboxTarget, 5);
        mem.set16(obj + 96, 1);
      }
      break;
    case 1:
      // The message needs both a finished blend and a near camera, so the person may wait here for
      // many frames.
      if ((mem.u8(obj + 966) & kBlending) != 0 || !hostage_camera_near(obj)) break;
      voice_message_start(12);
      set_motion_blend(obj, 235, 0, 2);
      body_role_model_set(obj, 6, 1820);
      mem.set16(obj + 96, 2);
      break;
    case 2:
      if (!hostage_motion_done(obj)) {
        hostage_lips32(obj, 1196, 1214);
        break;
      }
      set_motion_blend(obj, 236, 0, 2);
      body_role_model_set(obj, 6, 1243);
      mem.set16(obj + 96, 3);
      break;
    case 3: {
      if (!hostage_motion_done(obj)) {
        hostage_lips32(obj, 1196, 1214);
        break;
      }
      const U area = mem.u8(L::kArea);
      const bool parting = mem.u8(L::kChapter) == 0 && (area == 8 || area == 13 || area == 18);
      set_motion_blend(obj, parting ? 275 : 278, 0, 4);
      hostage_count_rescue();
      hostage_rescuer_score(obj, 400);
      mem.set8(L::kLetterboxTarget, 6);
      mem.set16(obj + 96, 4);
      break;
    }
    default:
      hostage_leave_steps(obj);
      break;
  }
  hostage_draw(obj, kHostagePlainDraw);
}

// Scene 5: led away, the person counts as an enemy until it is near the
// camera; every seat in play is credited once the script has moved on twice.
template <class L>
void Game<L>::hostage_s05_held_walk(U obj) {
  hostage_body(obj, 232, 18, kS05Frame);
  mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
  mem.set32(obj + 748, static_cast<U>(mem.s8(L::kEventIndex)));
  hostage_enemy_count(1);
}

// Both counters move together. hostage_s01_run reads the live count, and game_cam_stop_update
// reads one or the other to tell a fight from a cleared place, so the person led away keeps both
// in their fighting state.
template <class L>
void Game<L>::hostage_enemy_count(I n) {
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) + n));
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) + n));
}

template <class L>
void Game<L>::hostage_s05_frame(U obj) {
  researcher_shot_by_player(obj);
  switch (mem.s16(obj + 96)) {
    case 0:
      turn_toward_camera(obj, 192);
      if (hostage_motion_done(obj)) {
        set_motion_blend(obj, 255, 0, 2);
        mem.set16(obj + 96, 1);
      }
      break;
    case 1:
      if (walk_to(obj, 30.0f, 290.0f, 2048, 1.0f) != 0) {
        sound_cue(kThanksFemale);
        mem.set16(obj + 96, 2);
      }
      break;
    case 2:
      turn_toward_camera(obj, 512);
      if (hostage_camera_distance(obj) < 30.0f) {
        attack_slot_free(obj);
        // Without this test a live count of 0 would wrap to 65535 and look like a crowd of
        // enemies.
        if (mem.u16(L::kLiveEnemies) != 0) hostage_enemy_count(-1);
        mem.set16(obj + 96, 6);
      }
      break;
    case 6:
      // With a start index of 3 the credit comes at 5, not at 4.
      if (mem.s32(obj + 748) + 1 < mem.s8(L::kEventIndex)) {
        hostage_count_rescue();
        hostage_score_in_play(400);
        hostage_scene_over(obj);
      }
      break;
    default:
      break;
  }
  // The step is read after the switch, so the frame that reaches the camera already draws the
  // person off the hit list.
  hostage_draw(obj, mem.s16(obj + 96) == 6 ? kHostagePlainDraw : kHostageHitList);
}

// Scene 6: hanging from a ledge; if the script moves on first, the scene
// ends without a rescue.
template <class L>
void Game<L>::hostage_s06_hanging(U obj) {
  hostage_body(obj, 218, 9, kS06Wait);
  mem.set32(obj + 748, static_cast<U>(mem.s8(L::kEventIndex)));
}

template <class L>
void Game<L>::hostage_s06_wait(U obj) {
  if (hostage_wait_freed(obj)) {
    // The step is not reset here, unlike in hostage_freed; hostage_thank_and_leave does not read
    // it and sets it to 0 for the leave routine.
    set_motion_blend(obj, 288, 0, 2);
    mem.set8(obj + 964, mem.u8(obj + 964) | kFreed);
    sound_cue(kThanksFemale);
    mem.set32(obj + 0, kS06Thank);
    return;
  }
  // One step of the script is enough here, where scene 5 waits for two. The person is still drawn
  // on this last frame.
  if (mem.s32(obj + 748) < mem.s8(L::kEventIndex)) mem.set32(obj + 0, L::kHostageSceneEnd);
  hostage_draw(obj, kHostageHitList);
}

// The pose 9 given at the start of the scene is what sends the shared thanks to kPose9Leave.
template <class L>
void Game<L>::hostage_s06_thank(U obj) {
  hostage_s02_thank(obj);
}

// The template bodies live in this source file, so a member called from another one needs its
// instantiation here, or the link fails.
template void Game<A>::hostage_body(U, U, I, U);
template void Game<A>::hostage_call_cue(U);
template void Game<A>::hostage_score_in_play(I);
template auto Game<A>::hostage_floor_distance(U, F, F) -> F;
template auto Game<A>::hostage_camera_distance(U) -> F;
template Game<A>::U Game<A>::voice_message_start(I);
template bool Game<A>::hostage_wait_freed(U);
template void Game<A>::hostage_freed(U, U, U);
template void Game<A>::hostage_s00_bystander(U);
template void Game<A>::hostage_s00_frame(U);
template void Game<A>::hostage_s01_hands_up(U);
template void Game<A>::hostage_s01_wait(U);
template void Game<A>::hostage_s01_run(U);
template void Game<A>::hostage_s01_run_steps(U);
template void Game<A>::hostage_s02_flee(U);
template void Game<A>::hostage_s02_wait(U);
template void Game<A>::hostage_s02_thank(U);
template void Game<A>::hostage_thank_and_leave(U);
template void Game<A>::hostage_leave_with(U, U, I);
template void Game<A>::hostage_s12_leave(U);
template void Game<A>::hostage_thank_leave_step(U);
template void Game<A>::hostage_s04_message(U);
template void Game<A>::hostage_s04_wait(U);
template void Game<A>::hostage_s04_rescue(U);
template void Game<A>::hostage_s05_held_walk(U);
template void Game<A>::hostage_enemy_count(I);
template void Game<A>::hostage_s05_frame(U);
template void Game<A>::hostage_s06_hanging(U);
template void Game<A>::hostage_s06_wait(U);
template void Game<A>::hostage_s06_thank(U);

}  // namespace vesk::port
