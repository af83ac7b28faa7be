// Kind 65, the zombie that chops with a blade. It runs its own frame and
// states while it plays one of its five scenes (walk and chop, chop from a
// stance, pull the blade out and chop at people, dash and chop, the held
// pull-out) or its free attack (walk up, take a place, pick a seat, chop,
// step back); a scene ends by handing the record to the common enemy frame.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

// The entries of this table and of kSetups are routine addresses, which kind65_call turns into the
// functions below.
constexpr U kStates = 0xCA470;       // the state routines by state
constexpr U kSetups = 0xCA4B0;       // the routine that starts each set-up
constexpr U kScenePoints = 0xCA530;  // scene 0's target point by set-up, 12 bytes
constexpr U kHitFrame = 0xCA4D4;     // the motion frame at which the free attack hits
constexpr U kHitMotions = 0x14B900;  // by creature type: 9 rows of two motions (sides 0, 1)
constexpr U kChopSound = 0xA0124E;
constexpr U kFrameRoutine = 0x8A4F0, kEnemyMain = 0x77410;
// The scenes' steps fall through within a frame; a chop that ends as it
// starts would go round for ever, so a frame takes at most this many.
constexpr int kStepsPerFrame = 16;

// Record fields.
constexpr U kTimer = 80, kFlags = 88, kState = 92, kStep = 96, kSetup = 100, kLife = 112, kType = 204;
constexpr U kMotion = 208, kSavedMotion = 210, kMotionFrame = 244, kRanThrough = 246, kFrames = 248;
// kReached has two uses: state 5 keeps the number of the place it arrived at here, and
// kind65_to_enemy writes 1 before the common enemy frame takes the record.
constexpr U kFrames2 = 268, kPlace = 743, kTarget = 744, kAttackAtOnce = 772, kReached = 816;
constexpr U kKillClass = 820, kReaction = 824, kVictim = 860, kStart = 940;
// kShot is what the hit check consumes. kHitNow makes the frame call the damage reaction, and
// kHeld keeps the state routine from running meanwhile. kChopping holds a reaction off until the
// free attack's chop is over.
constexpr U kAiOn = 0x1, kSeatShots = 0x6, kShot = 0x100, kPending = 0x01000000, kHidden = 0x02000000;
constexpr U kHeld = 0x08000000, kHitNow = 0x10000000, kChopping = 0x80000000;

// Motions.
constexpr U kBodyStart = 336, kStepBack = 476, kChop = 477, kAttack = 479, kLightReaction = 482, kRun = 483;
constexpr U kStance = 487, kPullOut = 495, kSceneStance = 497, kWalk = 519;

}  // namespace

// The tables in memory hold routine addresses, so the port keeps them as they are and matches the
// addresses here. Two of them do nothing, and an address with no case goes to call_routine. A new
// state or scene needs its case here to reach its ported function.
template <class L>
void Game<L>::kind65_call(U routine, U obj) {
  switch (routine) {
    case 0x8A3F0:
    case 0x8A560: break;
    case 0x8A680: kind65_st2_damage(obj); break;
    case 0x8A830: kind65_st3_die(obj); break;
    case 0x8AA00: kind65_st4_walk(obj); break;
    case 0x8AB60: kind65_st5_approach(obj); break;
    case 0x8AD90: kind65_st6_pick_target(obj); break;
    case 0x8AE20: kind65_st7_attack(obj); break;
    case 0x8B040: kind65_scene0_walk_chop(obj); break;
    case 0x8B2E0: kind65_scene1_stance_chop(obj); break;
    case 0x8B470: kind65_scene2_pull_out(obj); break;
    case 0x8B8F0: kind65_scene3_dash_chop(obj); break;
    case 0x8BCC0: kind65_scene4_pull_out(obj); break;
    default: call_routine(routine, obj);
  }
}

template <class L>
void Game<L>::kind65_zombie_scene(U obj) {
  // The step has to be 0 before the call, because a scene makes the body and installs the frame
  // routine in its step 0.
  mem.set16(obj + kStep, 0);
  kind65_call(mem.u32(kSetups + 4 * static_cast<U>(mem.s16(obj + kSetup))), obj);
}

// The order matters. The hit check comes first, so a hit is answered in the frame it lands: a
// survivor gets kHitNow and reacts at once, while a kill clears kHeld and sets state 3, so the
// state call below already starts the death. The two frame counters advance after the state
// routine, which lets a state cancel the step by subtracting 1 beforehand.
template <class L>
void Game<L>::kind65_frame(U obj) {
  kind65_hit_check(obj);
  if ((mem.u32(obj + kFlags) & kHitNow) != 0) kind65_st2_damage(obj);
  if ((mem.u32(obj + kFlags) & kHeld) == 0)
    kind65_call(mem.u32(kStates + 4 * static_cast<U>(mem.s16(obj + kState))), obj);
  if ((mem.u32(obj + kFlags) & kHidden) == 0) object_draw(obj);
  mem.set32(obj + kFrames, mem.u32(obj + kFrames) + 1);
  mem.set32(obj + kFrames2, mem.u32(obj + kFrames2) + 1);
  depth_list_add(obj);
  attacker_list_add(obj);
}

// Clears the shared hit part and damage words, lets enemy_part_hits run, then reads them back.
// Without the clearing, the values of another creature or an earlier frame would count here. A
// record whose life is already below 1 is turned away, so a body that is dying cannot lower the
// live count twice.
template <class L>
void Game<L>::kind65_hit_check(U obj) {
  mem.set8(L::kHitPart, 0);
  mem.set16(L::kFrameDamage, 0);
  mem.set32(L::kCreatureType, static_cast<U>(mem.s16(obj + kType)));
  enemy_part_hits(obj);
  const I damage = mem.s16(L::kFrameDamage);
  if ((mem.u32(obj + kFlags) & kShot) == 0 || damage < 1 || mem.s16(obj + kLife) < 1) return;
  mem.set32(obj + kFlags, (mem.u32(obj + kFlags) & ~kShot) | kPending | kHitNow);
  const auto life = static_cast<std::int16_t>(mem.s16(obj + kLife) - damage);
  mem.set16(obj + kLife, static_cast<std::uint16_t>(life));
  // Life must stay at 1 or more to survive: life 6 with damage 5 leaves 1 and a reaction, while
  // life 5 with damage 5 leaves 0 and goes on to the death below.
  if (life >= 1) {
    enemy_voice(obj, 0);
    mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kSeatShots);
    return;
  }
  // The live count drops at the moment of the kill, but kEnemyCount drops in the last step of the
  // death, so the two differ while the body falls and blinks.
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
  // A kill may land during a held reaction. Clearing kHeld lets state 3 run, and clearing kHitNow
  // keeps the reaction from replacing the death motion.
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~(kSeatShots | kHeld | kHitNow));
  mem.set16(obj + kStep, 0);
  mem.set16(obj + kState, 3);
  // The remainder by 9 drops the side and keeps the class: hit part 13 gives class 4, which the
  // death uses to choose its voice and motion.
  setword(obj + kKillClass, mem.s8(L::kHitPart) % 9);
}

// A hit code is class plus 9 times side. Code 13 is class 4 on side 1, so the motion is read at 8
// * 4 + 4 * 1 = 36 bytes into the creature type's rows. The type comes from the shared
// kCreatureType word, which the hit check sets for this record beforehand.
template <class L>
auto Game<L>::kind65_hit_motion(I code) -> U {
  const U rows = mem.u32(kHitMotions + 4 * mem.u32(L::kCreatureType));
  return mem.u32(rows + static_cast<U>(8 * (code % 9) + 4 * (code / 9)));
}

// A full reaction: the state routine waits (bit 27) until the motion has run through.
template <class L>
void Game<L>::kind65_react(U obj, U motion) {
  // The motion is saved just when no reaction is being held already; otherwise the saved motion
  // would be a reaction itself, and the zombie would go back to that in the end.
  if ((mem.u32(obj + kFlags) & kHeld) == 0) {
    mem.set16(obj + kSavedMotion, mem.u16(obj + kMotion));
    set_motion(obj, motion);
  }
  mem.set32(obj + kReaction, 1);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kHeld);
}

// The reaction to the first reacting hit; later hits only cost life.
template <class L>
void Game<L>::kind65_st2_damage(U obj) {
  // Reaction 0 means none has begun and a motion may be chosen. With 1 the choice is skipped, and
  // the call just looks for the end of the running reaction.
  const I reaction = sword(obj + kReaction);
  if (reaction != 0 && reaction != 1) return;
  if (reaction == 0) {
    // Returning here leaves kHitNow set, so the frame routine keeps calling until the attack state
    // drops kChopping.
    if ((mem.u32(obj + kFlags) & kChopping) != 0) return;
    const I code = mem.s8(L::kHitPart);
    switch (code % 9) {
      case 1:
      case 3:
      case 4: {
        const U motion = kind65_hit_motion(code);
        set_motion_blend_hold(obj, motion, 0, 1, 8);
        if (pc_path())
          kind65_react(obj, motion);
        else
          mem.set32(obj + kReaction, 1);
        break;
      }
      case 6:
      case 7:
      case 8: kind65_react(obj, kind65_hit_motion(code)); break;
      case 2:
      case 5:
        enemy_voice(obj, 4);
        kind65_react(obj, kLightReaction);
        break;
      default: break;  // class 0 or a negative code: no reaction
    }
  }
  const U flags = mem.u32(obj + kFlags);
  // A held reaction is polled here once a frame. When the motion has run through, the flags are
  // dropped together and the saved motion comes back, so the state routine resumes at the step
  // where it stopped.
  if ((flags & kHeld) != 0) {
    if (mem.s16(obj + kRanThrough) <= 0) return;
    mem.set32(obj + kFlags, flags & ~(kPending | kHeld | kHitNow));
    set_motion_blend(obj, static_cast<U>(mem.s16(obj + kSavedMotion)), 0, 2);
  } else if ((mem.u8(obj + 966) & 0x20) == 0) {
    mem.set32(obj + kFlags, flags & ~(kPending | kHitNow));
  }
}

// A negative place means that none is taken, and nothing is written then. Scene 3 stores 0xFF for
// this, which reads back as -1 through the signed read.
template <class L>
void Game<L>::kind65_place_free(U obj) {
  if (mem.s8(obj + kPlace) >= 0) mem.set8(L::kAttackPlaces + 20 * static_cast<U>(mem.s8(obj + kPlace)), 0);
}

// Death runs in steps: score, voice and fall, a wait for the motion, 80 counts of blinking, then
// the release. The fall through lets a finished step start the next in the same frame.
template <class L>
void Game<L>::kind65_st3_die(U obj) {
  switch (mem.s16(obj + kStep)) {
    case 0: {
      enemy_kill_score(obj, 80);
      const I cls = sword(obj + kKillClass);
      U motion;
      if (cls == 1) {
        enemy_voice(obj, 2);
        motion = (rand() & 1) != 0 ? 489 : 513;
      } else {
        enemy_voice(obj, 1);
        // Classes 2 to 4 draw between 489 and 514. Any other class gets 514 without calling rand,
        // because the range tests come first, so the number of random draws depends on the class.
        motion = cls >= 2 && cls <= 4 && (rand() & 1) != 0 ? 489 : 514;
      }
      set_motion(obj, motion);
      mem.set16(obj + kStep, 1);
      return;
    }
    case 1:
      if ((mem.u8(obj + 965) & 0x10) == 0) return;
      mem.set32(obj + kTimer, 80);
      mem.set16(obj + kStep, 2);
      [[fallthrough]];
    case 2: {
      // Cancels the 1 that kind65_frame adds afterwards, so this counter stands still while the
      // body blinks.
      mem.set32(obj + kFrames, mem.u32(obj + kFrames) - 1);
      const I left = count_down(obj + kTimer);
      const U flags = mem.u32(obj + kFlags) & ~kHidden;
      // Even counts hide the body and odd counts show it. The bit is cleared first, so it cannot
      // stay set from the frame before.
      mem.set32(obj + kFlags, left % 2 == 0 ? flags | kHidden : flags);
      if (left > 1) return;
      mem.set16(obj + kStep, 3);
      [[fallthrough]];
    }
    case 3:
      mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) - 1));
      mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kAiOn);
      // The place has to be given back before the task ends, or its record would stay marked as
      // taken with no owner.
      kind65_place_free(obj);
      body_free_parts(obj);
      task_exit();
      return;
    default: return;
  }
}

// Headings toward a point, horizontal distances.
template <class L>
void Game<L>::kind65_face(U obj, F x, F y, F z) {
  // The arguments are differences, target minus own position, so the heading is relative to the
  // zombie and has to be renewed as either one moves.
  mem.set32(obj + 48, vec_heading(x - mem.f32(obj + 32), y - mem.f32(obj + 36), z - mem.f32(obj + 40)));
}

template <class L>
auto Game<L>::kind65_distance(U obj, F x, F z) -> F {
  return enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), x, z);
}

template <class L>
auto Game<L>::kind65_camera_distance(U obj) -> F {
  return kind65_distance(obj, mem.f32(L::kCameraPosition), mem.f32(L::kCameraPosition + 8));
}

// Shared first step of the two walking states. It raises the step by one rather than setting a
// number, so callers enter it with step 0 and leave with 1.
template <class L>
void Game<L>::kind65_walk_start(U obj) {
  camera_side_set(obj);
  mem.set8(obj + 966, mem.u8(obj + 966) & ~1u);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~8u);
  set_motion_blend(obj, kWalk, 0, 8);
  mem.set16(obj + kStep, static_cast<std::uint16_t>(mem.s16(obj + kStep) + 1));
}

// The step goes back to 0 so that the new state begins with its own set-up. Called from a state
// routine, the change shows in the next frame, since kind65_frame has already chosen this frame's
// routine.
template <class L>
void Game<L>::kind65_to_state(U obj, I state) {
  mem.set16(obj + kStep, 0);
  mem.set16(obj + kState, static_cast<std::uint16_t>(state));
}

template <class L>
void Game<L>::kind65_st4_walk(U obj) {
  const I step = mem.s16(obj + kStep);
  if (step > 1) return;
  if (step == 0) kind65_walk_start(obj);
  // The heading is taken anew each frame, so the walk follows a moving camera. Nearer than 20,
  // state 6 takes over.
  kind65_face(obj, mem.f32(L::kCameraPosition), mem.f32(L::kCameraPosition + 4), mem.f32(L::kCameraPosition + 8));
  if (kind65_camera_distance(obj) < 20.0f) kind65_to_state(obj, 6);
}

// Walks to the attack place the record owns, then waits there in its stance. It needs a place of 0
// or more, because the number directly indexes the 20-byte place records.
template <class L>
void Game<L>::kind65_st5_approach(U obj) {
  I step = mem.s16(obj + kStep);
  if (step > 2) return;
  if (step == 0) kind65_walk_start(obj);
  const I p = mem.s8(obj + kPlace);
  // This step was read before kind65_walk_start raised the stored one. A zombie that starts close
  // to its place therefore goes from 0 through 1 to 2 within one call.
  if (step <= 1) {
    const U place = L::kAttackPlaces + 20 * static_cast<U>(p);
    const F px = mem.f32(place + 8), pz = mem.f32(place + 16);
    const F dx = px - mem.f32(obj + 32), dz = pz - mem.f32(obj + 40);
    mem.set32(obj + 48, vec_heading(dx, 0.0f - mem.f32(obj + 36), dz));
    // Both axes must be within 1.5 of the place; then x and z are set to it exactly. Differences
    // of 1.5 and 1.0 arrive, 1.6 and 0 keep walking.
    if (!(std::abs(dx) <= 1.5f && std::abs(dz) <= 1.5f)) return;
    mem.setf32(obj + 32, px);
    mem.setf32(obj + 40, pz);
    set_motion_blend(obj, kStance, 0, 8);
    setword(obj + kReached, p);
    mem.set16(obj + kStep, static_cast<std::uint16_t>(mem.s16(obj + kStep) + 1));
  }
  // Places 0 to 3 go on to pick a target once the camera is nearer than 41; from place 4 up the
  // zombie stays in its stance.
  if (p < 4 && kind65_camera_distance(obj) < 41.0f) {
    kind65_to_state(obj, 6);
    return;
  }
  // The place number can change while the zombie waits. If it no longer matches the place it
  // reached, step 0 starts the walk again.
  if (sword(obj + kReached) != mem.s8(obj + kPlace)) mem.set16(obj + kStep, 0);
}

template <class L>
void Game<L>::kind65_st6_pick_target(U obj) {
  I step = mem.s16(obj + kStep);
  if (step > 1) return;
  if (step == 0) {
    set_motion_blend(obj, kStance, 0, 8);
    mem.set16(obj + kStep, 1);
  }
  // The target is read after this call. Without one, or from place 2 up, the target is reset to -1
  // and the choice is made again in the next frame, so the front places 0 and 1 attack while the
  // rest wait.
  pick_target_player(obj);
  const I place = mem.s8(obj + kPlace);
  if (mem.s8(obj + kTarget) < 0 || place >= 2) {
    mem.set8(obj + kTarget, 0xFF);
    return;
  }
  // Marks the front place as busy with a target. The attack state clears the same byte after the
  // step back.
  if (place >= 0) mem.set8(L::kSeatTargets + static_cast<U>(place), 1);
  kind65_to_state(obj, 7);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kChopping);
}

template <class L>
void Game<L>::kind65_st7_attack(U obj) {
  const I place = mem.s8(obj + kPlace);
  switch (mem.s16(obj + kStep)) {
    case 0: {
      // The starting position is kept because the attack has to return to it; x and z are restored
      // from here in step 2.
      mem.set32(obj + kStart, mem.u32(obj + 32));
      mem.set32(obj + kStart + 8, mem.u32(obj + 40));
      mem.set32(obj + kStart + 4, mem.u32(obj + 36));
      const U body = mem.u32(player_rec(mem.s8(obj + kTarget)) + 188);
      // Passing the zombie's own height makes the vertical difference 0, so it turns toward the
      // seat without tilting.
      kind65_face(obj, mem.f32(body + 32), mem.f32(obj + 36), mem.f32(body + 40));
      set_motion_blend(obj, kAttack, 0, 8);
      mem.set16(obj + kStep, 1);
      return;
    }
    case 1:
      if ((mem.u8(obj + 965) & 0x10) == 0) {
        // The hit needs the motion frame to equal the stored number exactly, so it does not repeat
        // on later frames of the chop.
        if (mem.s16(obj + kMotionFrame) == sword(kHitFrame)) player_hit(mem.s8(obj + kTarget), 1, 0);
        return;
      }
      mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kChopping);
      set_motion_blend(obj, kStepBack, 0, 8);
      mem.set16(obj + kStep, 2);
      [[fallthrough]];
    case 2:
      // Once the step back is within 2 of the start, x and z are set to the saved values. This
      // keeps small errors from adding up over repeated attacks.
      if (kind65_distance(obj, mem.f32(obj + kStart), mem.f32(obj + kStart + 8)) > 2.0f) return;
      mem.set32(obj + 40, mem.u32(obj + kStart + 8));
      mem.set32(obj + 32, mem.u32(obj + kStart));
      set_motion_blend(obj, kStance, 0, 8);
      if (place == 0 || place == 1) mem.set8(L::kSeatTargets + static_cast<U>(place), 0);
      // A pause of 60 counts comes before state 6 may choose again.
      mem.set32(obj + kTimer, 60);
      mem.set16(obj + kStep, 3);
      [[fallthrough]];
    case 3: {
      const I left = count_down(obj + kTimer);
      if (left <= 1) kind65_to_state(obj, 6);
      return;
    }
    default: return;
  }
}

// Despite its name, counted decides about the attack slot. With true the zombie is counted and
// takes a slot, except in area 14, where it gets neither yet; with false it is counted but gets no
// slot. Scenes 3 and 4 make up later for what was left out here.
template <class L>
void Game<L>::kind65_body(U obj, bool counted) {
  const I type = mem.s16(obj + kType);
  body_init(obj, type, kBodyStart);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  creature_type_setup(obj);
  if (counted && mem.u8(L::kArea) == 14) return;
  enemy_counts_add(1);
  if (counted) enemy_slot_take(obj);
}

// Turns toward the victim and returns false while it is beyond reach. On arrival it starts the
// chop, raises the step and returns true, so the caller must go on with the chop step. kVictim has
// to hold an object, as its position is read unchecked.
template <class L>
bool Game<L>::kind65_chase(U obj, F reach) {
  const U target = mem.u32(obj + kVictim);
  kind65_face(obj, mem.f32(target + 32), mem.f32(target + 36), mem.f32(target + 40));
  if (kind65_distance(obj, mem.f32(target + 32), mem.f32(target + 40)) > reach) return false;
  set_motion_blend(obj, kChop, 0, 8);
  mem.set16(obj + kStep, static_cast<std::uint16_t>(mem.s16(obj + kStep) + 1));
  return true;
}

// Replaces the routine in the record's first word, so later frames run the common enemy code
// instead of kind65_frame. State 1, step 2 and the set-up number tell that code where to begin.
template <class L>
void Game<L>::kind65_to_enemy(U obj, I setup) {
  mem.set32(obj + kReached, 1);
  mem.set32(obj, kEnemyMain);
  mem.set16(obj + kSetup, static_cast<std::uint16_t>(setup));
  mem.set16(obj + kState, 1);
  mem.set16(obj + kStep, 2);
  enemy_target_distance(obj);
}

// At frame 30 of the chop: its sound, and the stage flag raised or the
// chopped object marked so that no one chooses it again.
template <class L>
void Game<L>::kind65_chop_sound(U obj, U mark) {
  // An exact match, so the sound and the mark come on the one motion frame and not on those after
  // it.
  if (mem.s16(obj + kMotionFrame) != 30) return;
  sound_cue(kChopSound);
  if (mark != 0) {
    mem.set8(mark, 1);
  } else {
    const U victim = mem.u32(obj + kVictim);
    mem.set32(victim + 804, mem.u32(victim + 804) | 2);
  }
}

// Asks for exactly 1; another nonzero value counts as not raised. Scene 4 tests its flag 57
// directly and accepts any nonzero value.
template <class L>
bool Game<L>::kind65_stage_flag(I n) {
  return mem.u8(L::kItemFlags + static_cast<U>(n)) == 1;
}

// Called ahead of the steps in scenes 2 and 4. Their step 0 clears the same bit afterwards, so
// with flag 21 already up the bit returns in the next frame.
template <class L>
void Game<L>::kind65_hittable_on_flag21(U obj) {
  if (kind65_stage_flag(21)) mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kAiOn);
}

// Makes the body, then installs kind65_frame's address and the scene's own state number, so that
// later frames come back to the scene through the state table. The scene sets its step itself.
template <class L>
void Game<L>::kind65_scene_start(U obj, bool counted, I state) {
  kind65_body(obj, counted);
  mem.set32(obj, kFrameRoutine);
  mem.set16(obj + kState, static_cast<std::uint16_t>(state));
}

template <class L>
void Game<L>::kind65_scene0_walk_chop(U obj) {
  switch (mem.s16(obj + kStep)) {
    case 0:
      kind65_scene_start(obj, true, 8);
      mem.set16(obj + kStep, 1);
      [[fallthrough]];
    case 1:
      camera_side_set(obj);
      set_motion_blend(obj, kWalk, 0, 8);
      mem.set16(obj + kStep, 2);
      [[fallthrough]];
    case 2: {
      // The point depends on the set-up number: set-up 2 reads 24 bytes into the table. Within a
      // horizontal distance of 10 the chop starts in the same frame.
      const U point = kScenePoints + 12 * static_cast<U>(mem.s16(obj + kSetup));
      kind65_face(obj, mem.f32(point), mem.f32(point + 4), mem.f32(point + 8));
      if (kind65_distance(obj, mem.f32(point), mem.f32(point + 8)) > 10.0f) return;
      mem.set16(obj + kStep, 3);
      [[fallthrough]];
    }
    case 3:
      set_motion_blend(obj, kChop, 0, 8);
      mem.set16(obj + kStep, 4);
      [[fallthrough]];
    case 4:
      kind65_chop_sound(obj, L::kItemFlags + 10);
      if ((mem.u8(obj + 965) & 0x10) == 0) return;
      set_motion_blend(obj, kRun, 0, 8);
      // Set before the handover, since this scene does not run again once the common enemy frame
      // has the record.
      mem.set32(obj + kAttackAtOnce, 1);
      kind65_to_enemy(obj, 0);
      return;
    default: return;
  }
}

template <class L>
void Game<L>::kind65_scene1_stance_chop(U obj) {
  switch (mem.s16(obj + kStep)) {
    case 0:
      kind65_scene_start(obj, true, 9);
      camera_side_set(obj);
      set_motion_blend(obj, kSceneStance, 0, 8);
      // Cleared after the body is made and set again in step 1, when stage flag 13 comes up. The
      // chop follows 180 counts later.
      mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kAiOn);
      mem.set16(obj + kStep, 1);
      [[fallthrough]];
    case 1:
      if (!kind65_stage_flag(13)) return;
      mem.set32(obj + kTimer, 180);
      mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kAiOn);
      mem.set16(obj + kStep, 2);
      [[fallthrough]];
    case 2: {
      const I left = count_down(obj + kTimer);
      if (left > 1) return;
      set_motion_blend(obj, kChop, 0, 8);
      mem.set16(obj + kStep, 3);
      [[fallthrough]];
    }
    case 3:
      kind65_chop_sound(obj, L::kItemFlags + 12);
      if ((mem.u8(obj + 965) & 0x10) != 0) mem.set16(obj + kStep, 4);
      return;
    default: return;  // step 4: it keeps its last pose
  }
}

// Pulls out the blade, then goes round steps 2 to 4, choosing a victim, chasing and chopping it,
// until there is none, the camera is near or flag 22 is up. From there it joins the common enemies
// through step 6 or waits in steps 7 to 9 to be removed. A continue runs the new step in the same
// frame, a return leaves it for the next.
template <class L>
void Game<L>::kind65_scene2_pull_out(U obj) {
  kind65_hittable_on_flag21(obj);
  for (int pass = 0; pass < kStepsPerFrame; ++pass) {
    switch (mem.s16(obj + kStep)) {
      case 0:
        kind65_scene_start(obj, true, 10);
        set_motion(obj, kPullOut);
        mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kAiOn);
        mem.set16(obj + kStep, 1);
        [[fallthrough]];
      case 1:
        if ((mem.u8(obj + 965) & 0x10) == 0) return;
        mem.set8(L::kItemFlags + 19, 1);
        set_motion_blend(obj, kRun, 0, 8);
        mem.set16(obj + kStep, 2);
        [[fallthrough]];
      case 2:
        mem.set32(obj + kVictim, attack_slot_nearest_object(obj).object);
        mem.set16(obj + kStep, 3);
        [[fallthrough]];
      case 3:
        // Three things end the chase: flag 22, no victim, or the camera nearer than 15. The null
        // test must stay ahead of kind65_chase, which reads the victim's position.
        if (!kind65_stage_flag(22) && mem.u32(obj + kVictim) != 0 && !(kind65_camera_distance(obj) < 15.0f)) {
          if (!kind65_chase(obj, 15.0f)) return;
          continue;  // step 4 in the same frame
        }
        if (kind65_stage_flag(21)) {
          mem.set16(obj + kStep, 6);
        } else {
          mem.set16(obj + kStep, 7);
          // The stage flags are shared, so raising 22 also ends the chase for other zombies that
          // reach step 3 of this scene.
          mem.set8(L::kItemFlags + 22, 1);
        }
        continue;
      case 4:
        kind65_chop_sound(obj, 0);
        if ((mem.u8(obj + 965) & 0x10) == 0) return;
        set_motion_blend(obj, kRun, 0, 8);
        mem.set16(obj + kStep, 2);
        continue;
      case 6: kind65_to_enemy(obj, 1); return;
      case 7:
        set_motion_blend(obj, kSceneStance, 0, 8);
        mem.set32(obj + kTimer, 0);
        mem.set16(obj + kStep, 8);
        [[fallthrough]];
      case 8: {
        // This timer counts up and is compared by its old value: 0 to 179 wait, and 180 ends the
        // wait. If flag 21 comes up earlier, step 3 finds flag 22 already set and goes on to step
        // 6, which hands the zombie to the common enemies.
        const I held = sword(obj + kTimer);
        setword(obj + kTimer, held + 1);
        if (held > 179) {
          // Takes back the count added when the body was made. The body itself remains until flag
          // 20 allows it to be freed.
          enemy_counts_add(-1);
          mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kAiOn);
          kind65_place_free(obj);
          mem.set16(obj + kStep, 9);
        } else if (kind65_stage_flag(21)) {
          set_motion_blend(obj, kRun, 0, 8);
          mem.set16(obj + kStep, 3);
          continue;
        } else {
          return;
        }
        [[fallthrough]];
      }
      case 9:
        if (!kind65_stage_flag(20)) return;
        body_free_parts(obj);
        task_exit();
        return;
      default: return;
    }
  }
}

template <class L>
void Game<L>::kind65_scene3_dash_chop(U obj) {
  for (int pass = 0; pass < kStepsPerFrame; ++pass) {
    switch (mem.s16(obj + kStep)) {
      case 0:
        kind65_scene_start(obj, false, 11);
        set_motion(obj, kRun);
        // No slot has been taken at this point, so the place is set to -1; kind65_place_free then
        // leaves the place records alone.
        mem.set8(obj + kPlace, 0xFF);
        mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kAiOn);
        mem.set16(obj + kStep, 1);
        return;
      case 1:
        // The zombie runs in from outside and takes its slot once its x is -133 or less.
        if (!(mem.f32(obj + 32) <= -133.0f)) return;
        mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kAiOn);
        enemy_slot_take(obj);
        mem.set16(obj + kStep, 2);
        [[fallthrough]];
      case 2:
        mem.set32(obj + kVictim, attack_slot_nearest_object(obj).object);
        // With people present but no object to choose, the scene stays in step 2 and asks again
        // next frame. With no people left it goes on, and step 3 sends it to step 6.
        if (mem.u32(obj + kVictim) == 0 && mem.u16(L::kPeoplePresent) != 0) return;
        set_motion_blend(obj, kRun, 0, 8);
        mem.set16(obj + kStep, 3);
        [[fallthrough]];
      case 3:
        if ((mem.u16(L::kPeoplePresent) == 0 && mem.u32(obj + kVictim) == 0) || kind65_camera_distance(obj) < 15.0f) {
          mem.set16(obj + kStep, 6);
          return;
        }
        // On arrival kind65_chase has already stored step 4, which matches the fall through below.
        if (!kind65_chase(obj, 10.0f)) return;
        [[fallthrough]];
      case 4:
        kind65_chop_sound(obj, 0);
        if ((mem.u8(obj + 965) & 0x10) == 0) return;
        mem.set16(obj + kStep, 2);
        continue;
      case 6:
        // Step 1 sets this bit together with taking the slot, so a set bit means the slot must not
        // be taken again.
        if ((mem.u32(obj + kFlags) & kAiOn) == 0) {
          mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kAiOn);
          enemy_slot_take(obj);
        }
        set_motion_blend(obj, kRun, 0, 4);
        mem.set16(obj + kStep, 7);
        [[fallthrough]];
      case 7:
        if (mem.f32(obj + 32) <= -140.0f) kind65_to_enemy(obj, 1);
        return;
      default: return;
    }
  }
}

template <class L>
void Game<L>::kind65_scene4_pull_out(U obj) {
  kind65_hittable_on_flag21(obj);
  const I step = mem.s16(obj + kStep);
  if (step > 1) return;
  if (step == 0) {
    kind65_scene_start(obj, true, 12);
    set_motion(obj, kPullOut);
    mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kAiOn);
    mem.set16(obj + kStep, 1);
  }
  // Undoes the 1 that kind65_frame adds, so the pull-out does not advance while the scene waits
  // for its flag.
  mem.set32(obj + kFrames, mem.u32(obj + kFrames) - 1);
  if (mem.u8(L::kArea) == 14) {
    if (mem.u8(L::kItemFlags + 57) == 0) return;
    // In area 14 kind65_body returned before counting the zombie or taking a slot, so both are
    // done here once the flag is up. In other areas they are already done, and repeating them
    // would count it twice.
    enemy_counts_add(1);
    enemy_slot_take(obj);
  }
  // Goes on as scene 2, whose state number is 10. Step 1 skips its set-up, so the body is not made
  // again and the pull-out motion plays on from here.
  mem.set16(obj + kState, 10);
  mem.set16(obj + kStep, 1);
}

// The templates are defined in this source file, so other sources can link to them for A just
// through these instantiations. A new method needs its line here too.
template void Game<A>::kind65_call(U, U);
template void Game<A>::kind65_zombie_scene(U);
template void Game<A>::kind65_frame(U);
template void Game<A>::kind65_hit_check(U);
template auto Game<A>::kind65_hit_motion(I) -> U;
template void Game<A>::kind65_react(U, U);
template void Game<A>::kind65_st2_damage(U);
template void Game<A>::kind65_place_free(U);
template void Game<A>::kind65_st3_die(U);
template void Game<A>::kind65_face(U, F, F, F);
template auto Game<A>::kind65_distance(U, F, F) -> F;
template auto Game<A>::kind65_camera_distance(U) -> F;
template void Game<A>::kind65_walk_start(U);
template void Game<A>::kind65_to_state(U, I);
template void Game<A>::kind65_st4_walk(U);
template void Game<A>::kind65_st5_approach(U);
template void Game<A>::kind65_st6_pick_target(U);
template void Game<A>::kind65_st7_attack(U);
template void Game<A>::kind65_body(U, bool);
template bool Game<A>::kind65_chase(U, F);
template void Game<A>::kind65_to_enemy(U, I);
template void Game<A>::kind65_chop_sound(U, U);
template bool Game<A>::kind65_stage_flag(I);
template void Game<A>::kind65_hittable_on_flag21(U);
template void Game<A>::kind65_scene_start(U, bool, I);
template void Game<A>::kind65_scene0_walk_chop(U);
template void Game<A>::kind65_scene1_stance_chop(U);
template void Game<A>::kind65_scene2_pull_out(U);
template void Game<A>::kind65_scene3_dash_chop(U);
template void Game<A>::kind65_scene4_pull_out(U);

}  // namespace vesk::port
