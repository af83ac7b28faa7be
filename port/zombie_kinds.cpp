// The common zombies' thirteen ways into play, kinds 0 to 12: each entry
// builds the enemy and runs its entrance (waking, kicking through, dropping
// or jumping down, turning, hiding, stabbing, rising, waiting unseen,
// leaping, attacking from above), then most hand the enemy to the common AI.
#include <climits>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

// These values go into word 0 of an enemy record, which selects the routine run for it; an
// entrance ends by writing one of them or the address of its next phase.
constexpr U kEnemyMain = 0x77410, kWaitCameraStop = 0x77350, kEnemyDying = 0x76B80;
constexpr U kHiddenModels = 0x76470;  // a creature type's single model while hidden
constexpr U kSceneFlag = 0x51E952;   // the stage flag that releases kind 10
constexpr float kSceneLeaveFrame = 623.0f, kAboveStartFrame = 300.0f;

// Record fields.
constexpr U kFlags = 88, kState = 92, kSub = 96, kSetup = 100, kType = 204, kMotionFrame = 244, kFrames = 248;
constexpr U kModel = 84, kCounter = 80, kPlace = 743, kTarget = 744, kDelay = 748, kKillWord = 776;
constexpr U kWordA = 800, kWordB = 804, kWalkLevel = 816, kTargetMode = 820, kWantedPlace = 824;
constexpr U kParams = 860, kTargetPoint = 928, kMotionFlags = 965, kCountFlags = 964;
constexpr U kAiOn = 0x1, kShot = 0x100, kGroupMember = 0x80000, kCrowdDeath = 0x100000, kHigh = 0x800000;
constexpr U kMotionEnded = 0x10;
constexpr I kRandomFrames = -1;         // the frame count preset drawn as rand() mod 10
constexpr I kNoFramePreset = INT32_MIN;  // the frame count left as it is
constexpr I kKeepDelay = INT32_MIN;      // the delay left as it is

}  // namespace

// Shared start of most kinds: builds the body, presets the frame, clears state and step and
// installs the routine for the following frames. The type has to be in the record already, so
// kinds 7 and 8 read their parameters first.
template <class L>
void Game<L>::kind_enter(U obj, U motion, I frames, bool atOnce, bool counted, U routine) {
  const I type = mem.s16(obj + kType);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, motion);
  if (frames != kNoFramePreset) mem.set32(obj + kFrames, frames == kRandomFrames ? rand() % 10 : static_cast<U>(frames));
  if (atOnce) enemy_take_ai_at_once(obj);
  creature_type_setup(obj);
  mem.set16(obj + kState, 0);
  if (counted) enemy_counts_add(1);
  mem.set32(obj, routine);
  mem.set16(obj + kSub, 0);
}

// One frame of an enemy that can be shot. Hits come before the death check, which may clear kAiOn;
// a dead enemy is then still drawn but takes no step and does not enter the depth list, which the
// shots and blasts go through for their targets.
template <class L>
void Game<L>::kind_fight_frame(U obj, bool stab, void (Game::*step)(U)) {
  kind_hits(obj);
  if (stab)
    kind6_death_check(obj);
  else
    enemy_check_death(obj);
  kind_draw(obj);
  if ((mem.u32(obj + kFlags) & kAiOn) == 0) return;
  (this->*step)(obj);
  depth_list_add(obj);
}

// Turns the enemy over to the common AI. The index serves both as the step number and as the
// motion row, and index 2 also sets walk level 1. The routine is replaced here, so the entrance's
// own steps no longer run afterwards.
template <class L>
void Game<L>::kind_hand_over(U obj, I index, I delay, I blend) {
  attack_slot_take_waiting(obj);
  mem.set16(obj + kState, 1);
  mem.set16(obj + kSub, static_cast<std::uint16_t>(index));
  if (index == 2) setword(obj + kWalkLevel, 1);
  if (delay != kKeepDelay) setword(obj + kDelay, delay);
  set_motion_blend(obj, enemy_motion_row(obj, index), 0, blend);
  mem.set32(obj, kEnemyMain);
  enemy_target_distance(obj);
}

template <class L>
typename Game<L>::I Game<L>::kind_word_a_times(U obj, U n) {
  // 32-bit arithmetic that wraps, as the board's does.
  return static_cast<I>(mem.u32(obj + kWordA) * n);
}

// Besides returning the delay this may set the walk level, so it has to follow kind_spawn_walk:
// that one turns word B into 1, and the level it chose is then left alone. With word A 4 the
// result is 20 for word B 2 and 40 otherwise.
template <class L>
typename Game<L>::I Game<L>::kind_delay(U obj) {
  // Word B 2 (the hurt gait): A x 5 frames and walk level 1; else A x 10.
  if (sword(obj + kWordB) != 2) return kind_word_a_times(obj, 10);
  setword(obj + kWalkLevel, 1);
  return kind_word_a_times(obj, 5);
}

template <class L>
bool Game<L>::motion_ended(U obj) {
  return (mem.u8(obj + kMotionFlags) & kMotionEnded) != 0;
}

// Builds the body for the walks that word B 6, 7 and 8 select, with walk levels 2 to 7, 6 to 7 and
// 8. On false nothing has been built and the caller must call body_init itself.
template <class L>
bool Game<L>::kind_spawn_walk(U obj, U two, U six, U further) {
  const I type = mem.s16(obj + kType);
  I level;
  switch (sword(obj + kWordB)) {
    case 6: {
      // The low four bits of the random number are dropped: 83 becomes 5, which picks the sixth
      // entry and level 7.
      const U k = (rand() >> 4) % 6;
      body_init(obj, type, mem.u16(six + 4 * k));
      level = static_cast<I>(k) + 2;
      break;
    }
    case 7: {
      const U k = (rand() >> 4) % 2;
      body_init(obj, type, mem.u16(two + 4 * k));
      level = static_cast<I>(k) + 6;
      break;
    }
    case 8:
      body_init(obj, type, further);
      level = 8;
      break;
    default: return false;
  }
  setword(obj + kWalkLevel, level);
  // From here on word B serves as a plain step and motion index, so the value that chose the walk
  // is replaced by 1.
  mem.set32(obj + kWordB, 1);
  return true;
}

// Kind 0: walks in at once.
template <class L>
void Game<L>::kind000_enemy_spawn(U obj) {
  const I type = mem.s16(obj + kType);
  mem.set32(obj + kKillWord, type == 41 || type == 42 || type == 43 || type == 44 || type == 46 ? 1 : 0);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  if (!kind_spawn_walk(obj, 0x757D0, 0x757C0, 647)) body_init(obj, type, enemy_motion_row(obj, sword(obj + kWordB)));
  if ((type == 84 || type == 30) && (mem.u32(obj + kFlags) & kGroupMember) != 0) {
    if (mem.u32(L::kGroupCount) == 0) sound_cue(type == 30 ? 0xA01355 : 0xA01465);
    mem.set32(L::kGroupCount, mem.u32(L::kGroupCount) + 1);
  }
  const U r = rand();
  mem.set16(obj + kSub, static_cast<std::uint16_t>(sword(obj + kWordB)));
  mem.set32(obj + kFrames, r % 10);
  setword(obj + kDelay, kind_delay(obj));
  enemy_take_ai_at_once(obj);
  creature_type_setup(obj);
  mem.set16(obj + kState, 0);
  enemy_counts_add(1);
  mem.set32(obj, kWaitCameraStop);
  enemy_wait_camera_stop(obj);
}

// Kind 1: wakes; at frame 30 of the waking motion it sets its stage flag
// and may be shot from then on.
template <class L>
void Game<L>::kind1_zombie_wake(U obj) {
  kind_enter(obj, 540, 25, true, true, 0x92DC0);
  kind1_zombie_wake_wait(obj);
}

// Draws the enemy but neither takes hits nor lists it, which keeps it out of reach until frame 30.
// The test is for equality, so the motion must pass through 30 itself; the preset of 25 starts it
// below.
template <class L>
void Game<L>::kind1_zombie_wake_wait(U obj) {
  kind_draw(obj);
  if (mem.s16(obj + kMotionFrame) != 30) return;
  // Word B is the index of the flag here. Kind 5 waits on the same array through its word A, so a
  // waking zombie can release a hidden one.
  mem.set8(L::kItemFlags + mem.u32(obj + kWordB), 1);
  mem.set32(obj, 0x92E10);
}

template <class L>
void Game<L>::kind1_zombie_fight(U obj) {
  kind_fight_frame(obj, false, &Game::kind1_fight_step);
}

template <class L>
void Game<L>::kind1_fight_step(U obj) {
  // The step index is fixed at 2, because word B holds a flag index in this kind.
  if (motion_ended(obj)) kind_hand_over(obj, 2, kind_word_a_times(obj, 5), 5);
}

// Kind 2: kicks through, pauses, then may be shot from motion 673 on.
template <class L>
void Game<L>::kind2_zombie_kick(U obj) {
  kind_enter(obj, 337, 32, false, true, 0x92F50);
}

// Moves the frame count by hand: 16 calls up from 32 to 48, 51 calls of pause, then 16 back to 32,
// 83 calls in all. Only then does motion 673 begin and the routine that takes hits.
template <class L>
void Game<L>::kind2_zombie_kick_wait(U obj) {
  shadow_setup(mem.f32(L::kDefaultFloor));
  object_draw(obj);
  switch (mem.s16(obj + kSub)) {
    case 0:
      mem.set32(obj + kFrames, mem.u32(obj + kFrames) + 1);
      if (mem.u32(obj + kFrames) != 48) break;
      mem.set32(obj + kCounter, 0);
      mem.set16(obj + kSub, 1);
      sound_cue(0xA01102);
      break;
    case 1:
      mem.set32(obj + kCounter, mem.u32(obj + kCounter) + 1);
      if (mem.u32(obj + kCounter) == 51) mem.set16(obj + kSub, 2);
      break;
    case 2:
      mem.set32(obj + kFrames, mem.u32(obj + kFrames) - 1);
      if (mem.u32(obj + kFrames) != 32) break;
      mem.set16(obj + kSub, 3);
      set_motion(obj, 673);
      mem.set32(obj, 0x93030);
      break;
    default: break;
  }
}

template <class L>
void Game<L>::kind2_zombie_fight(U obj) {
  kind_fight_frame(obj, false, &Game::kind2_fight_step);
}

template <class L>
void Game<L>::kind2_fight_step(U obj) {
  if (motion_ended(obj)) kind_hand_over(obj, sword(obj + kWordB), kKeepDelay, 5);
}

// Kind 3: jumps down, falls to the floor with gravity, lands with a splat
// and gets up.
template <class L>
void Game<L>::kind003_zombie_jump_down(U obj) {
  kind_enter(obj, 641, 15, true, true, 0x931A0);
  // The slot is taken before the fall, which is why the landing writes out its own hand-over:
  // kind_hand_over would take a slot again. Kind 7 joins the same landing with its slot taken as
  // well.
  attack_slot_take_waiting(obj);
  kind003_zombie_jump_down_frame(obj);
}

template <class L>
void Game<L>::kind003_zombie_jump_down_frame(U obj) {
  kind_hits(obj);
  enemy_fall_death_check(obj);
  const bool high = (mem.u32(obj + kFlags) & kHigh) != 0;
  const F h = high ? mem.f32(L::kHighFloor) - 15.0f : mem.f32(L::kDefaultFloor);
  shadow_setup(h);
  object_draw(obj);
  if (mem.s8(obj + kPlace) >= 2) attacker_list_add(obj);
  if ((mem.u32(obj + kFlags) & kAiOn) == 0) return;
  switch (mem.s16(obj + kSub)) {
    case 0:
      // The fall starts with no vertical speed, also for kind 7, whose drop velocity lies in its
      // parameters and not in this word.
      mem.setf32(obj + 124, 0);
      mem.set32(obj + 136, 0xBCDF0123);  // -0.027222222 a frame
      mem.set16(obj + kSub, 1);
      [[fallthrough]];
    case 1: {
      // Speed is updated before the position, so the first frame already moves. After 10 frames
      // the enemy is 55 x 0.0272, or about 1.5 units, lower.
      const F speed = mem.f32(obj + 124) + mem.f32(obj + 136);
      mem.setf32(obj + 124, speed);
      mem.setf32(obj + 36, mem.f32(obj + 36) + speed);
      if (mem.f32(obj + 36) > h) break;
      mem.setf32(obj + 36, h);
      floor_splat_spawn_b(obj);
      sound_cue(0xA0125B);
      mem.set16(obj + kSub, 2);
      [[fallthrough]];
    }
    case 2:
      if (high) mem.setf32(obj + 36, h);
      // This step counts frames only from the landing on; from 15 it takes 50 increments to get to
      // 65.
      mem.set32(obj + kFrames, mem.u32(obj + kFrames) + 1);
      if (mem.s32(obj + kFrames) < 65) break;
      [[fallthrough]];
    case 3: {
      if (high) mem.setf32(obj + 36, h);
      mem.set16(obj + kState, 1);
      const I index = sword(obj + kWordB);
      mem.set16(obj + kSub, static_cast<std::uint16_t>(index));
      if (index == 2) setword(obj + kWalkLevel, 1);
      set_motion_blend(obj, enemy_motion_row(obj, index), 0, 5);
      mem.set32(obj, kEnemyMain);
      enemy_target_distance(obj);
      break;
    }
    default: break;
  }
  depth_list_add(obj);
}

// Kind 4: turns, then walks in.
template <class L>
void Game<L>::kind004_zombie_turn_walk(U obj) {
  kind_enter(obj, 658, 20, true, true, 0x93630);
  kind004_zombie_turn_walk_frame(obj);
}

template <class L>
void Game<L>::kind004_zombie_turn_walk_frame(U obj) {
  kind_fight_frame(obj, false, &Game::kind4_step);
}

template <class L>
void Game<L>::kind4_step(U obj) {
  if (mem.s32(obj + kFrames) >= 48) kind_hand_over(obj, sword(obj + kWordB), kind_delay(obj), 10);
}

// Kind 5: hidden, one model and not counted, until its stage flag is set.
template <class L>
void Game<L>::kind5_zombie_hidden(U obj) {
  kind_enter(obj, 515, kNoFramePreset, true, false, 0x937A0);
  mem.set32(obj + kModel, mem.u32(kHiddenModels + 4 * static_cast<U>(mem.s16(obj + kType))));
  kind5_zombie_hidden_wait(obj);
}

template <class L>
void Game<L>::kind_model_draw(U obj) {
  gx(5);
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  gx(21, {mem.u32(obj + 48)});
  geo_draw_model(mem.u32(obj + kModel));
  gx(6);
}

template <class L>
void Game<L>::kind5_zombie_hidden_wait(U obj) {
  // A type without a hidden model has 0 in the table and is drawn as a full body with its shadow.
  if (mem.u32(obj + kModel) != 0) {
    kind_model_draw(obj);
  } else {
    shadow_setup(mem.f32(L::kDefaultFloor));
    object_draw(obj);
  }
  if (mem.u8(L::kItemFlags + mem.u32(obj + kWordA)) == 0) return;
  // The enemy was left out of the live count on entry, so it is added here, in the one call that
  // also installs the fight routine.
  enemy_counts_add(1);
  mem.set32(obj, 0x93860);
}

template <class L>
void Game<L>::kind5_zombie_fight(U obj) {
  kind2_zombie_fight(obj);
}

// Kind 6: stabs from its place and never walks.
template <class L>
void Game<L>::kind6_zombie_stab(U obj) {
  kind_enter(obj, 516, kNoFramePreset, false, true, 0x939A0);
  setword(obj + kDelay, 30);
  kind6_zombie_stab_frame(obj);
}

template <class L>
void Game<L>::kind6_zombie_stab_frame(U obj) {
  kind_fight_frame(obj, true, &Game::kind6_attack);
}

template <class L>
bool Game<L>::kind_attack_chance() {
  // The random number is drawn before the other tests, so each call moves the sequence on. About 1
  // call in 32 passes, and none while the shake timer runs or nobody plays.
  const U r = rand();
  return (r >> 4) % 32 == 1 && mem.u32(L::kShakeTimer) == 0 && mem.s16(L::kPlayersInPlay) != 0;
}

// A cycle of steps: 0 waits out the delay, 1 strikes at motion frame 21, 2 lets the motion end and
// 3 idles until the chance comes up. Step 0 is not entered again, so the delay counts only for the
// first stab.
template <class L>
void Game<L>::kind6_attack(U obj) {
  const auto stab = [&] {
    mem.set16(obj + kSub, 1);
    set_motion_blend(obj, 517, 0, 5);
    sound_cue(0xA01313);
  };
  switch (mem.s16(obj + kSub)) {
    case 0:
      if (sword(obj + kDelay) != 0) return setword(obj + kDelay, sword(obj + kDelay) - 1);
      set_motion_blend(obj, 517, 0, 5);
      sound_cue(0xA01313);
      mem.set16(obj + kSub, 1);
      [[fallthrough]];
    case 1:
      if (mem.s16(obj + kMotionFrame) < 21) return;
      player_hit(mem.s16(L::kPlayersInPlay) == 1 ? mem.s8(L::kLoneSeat) : 0, 1, 0);
      mem.set16(obj + kSub, 2);
      [[fallthrough]];
    case 2:
      if (!motion_ended(obj)) return;
      set_motion_blend(obj, 516, 0, 5);
      mem.set16(obj + kSub, 3);
      // The chance is tried in the call that ends the stab as well, so two stabs can follow each
      // other without an idle frame.
      if (kind_attack_chance()) stab();
      return;
    case 3:
      if (kind_attack_chance()) stab();
      return;
    default: return;
  }
}

// Stands in for enemy_check_death in kind_fight_frame. The flag tested, 0x100, is the one
// weapon_blast_hit_one also sets on an object, so a blast that strikes kills this kind whatever
// its percent.
template <class L>
void Game<L>::kind6_death_check(U obj) {
  // Only a shot kills: life is not tested.
  if ((mem.u32(obj + kFlags) & kShot) == 0) return;
  const std::int8_t killer = mem.s8(obj + 747);
  if (killer != -1) add_score(killer, 80);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kAiOn);
  set_motion(obj, 564);
  mem.set32(obj + kCounter, 0);
  mem.set32(obj, kEnemyDying);
  // The live count is tested before it is lowered and so still includes this enemy: 2 means that
  // one other is alive. It is lowered only when bit 8 of the count flags is set.
  if (mem.s16(L::kLiveEnemies) >= 2) mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kCrowdDeath);
  if ((mem.u8(obj + kCountFlags) & 8) != 0)
    mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
  sound_cue(0xA01314);
}

// Kind 7: drops along a velocity with a falling piece, then lands as kind 3.
template <class L>
typename Game<L>::U Game<L>::kind_params_read(U obj) {
  // The parameters start with four bytes for type, setup, word A and word B; three floats of
  // velocity per frame follow at 4, and a frame count at 16.
  const U p = mem.u32(obj + kParams);
  mem.set16(obj + kType, mem.u8(p));
  mem.set16(obj + kSetup, mem.u8(p + 1));
  mem.set32(obj + kWordA, mem.u8(p + 2));
  mem.set32(obj + kWordB, mem.u8(p + 3));
  return p;
}

template <class L>
void Game<L>::kind7_zombie_drop(U obj) {
  const U p = kind_params_read(obj);
  kind_enter(obj, 624, kNoFramePreset, true, true, 0x93CC0);
  setword(obj + kDelay, mem.s32(p + 16));
  setword(obj + kWalkLevel, 0);
  kind7_falling_object(obj);
  attack_slot_take_waiting(obj);
  kind7_zombie_drop_frame(obj);
}

template <class L>
void Game<L>::kind7_falling_object(U obj) {
  const U p = mem.u32(obj + kParams);
  const U t = task_create(0x942D0, 968);
  mem.set32(t + kModel, 5762);
  mem.set32(t + kParams, p);
  // The piece outlives the drop by 60 frames: with a count of 40 the enemy drops for 40 calls and
  // the piece for 100, the call below being the first.
  setword(t + kDelay, mem.s32(p + 16) + 60);
  mem.setf32(t + 32, mem.f32(obj + 32));
  mem.setf32(t + 36, mem.f32(obj + 36) + 22.5f);
  mem.setf32(t + 40, mem.f32(obj + 40));
  kind7_falling_piece(t);
  sound_cue(0xA01470);
}

template <class L>
void Game<L>::kind_add_velocity(U obj) {
  const U p = mem.u32(obj + kParams);
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + mem.f32(p + 4 + 4 * k));
}

template <class L>
void Game<L>::kind7_falling_piece(U t) {
  gx(5);
  gx(18, {mem.u32(t + 32), mem.u32(t + 36), mem.u32(t + 40)});
  geo_draw_model(mem.u32(t + kModel));
  gx(6);
  kind_add_velocity(t);
  setword(t + kDelay, sword(t + kDelay) - 1);
  if (sword(t + kDelay) != 0) return;
  sound_cue(0xA01471);
  task_exit();
}

template <class L>
void Game<L>::kind7_zombie_drop_frame(U obj) {
  kind_hits(obj);
  enemy_fall_death_check(obj);
  shadow_setup(mem.f32(L::kDefaultFloor));
  object_draw(obj);
  if (mem.s8(obj + kPlace) >= 2) attacker_list_add(obj);
  if ((mem.u32(obj + kFlags) & kAiOn) == 0) return;
  if (mem.s16(obj + kSub) == 0) {
    kind_add_velocity(obj);
    mem.set32(obj + kFrames, mem.u32(obj + kFrames) + 1);
    // The countdown is compared with 0 after the decrement, so the count in the parameters has to
    // be at least 1.
    setword(obj + kDelay, sword(obj + kDelay) - 1);
    if (sword(obj + kDelay) == 0) {
      // Hands over to the landing of kind 3 at step 0, with the motion and frame that kind 3
      // starts with, so its count to 65 works the same.
      mem.set32(obj, 0x931A0);
      setword(obj + kDelay, 0);
      mem.set16(obj + kSub, 0);
      set_motion_blend(obj, 641, 15, 5);
    }
  }
  depth_list_add(obj);
}

// Kind 8: rises, unshootable, then waits for the camera.
template <class L>
void Game<L>::kind008_enemy_rise(U obj) {
  const U p = kind_params_read(obj);
  kind_enter(obj, enemy_motion_row(obj, 0), kRandomFrames, true, true, 0x93FA0);
  setword(obj + kDelay, mem.s32(p + 16));
  kind008_enemy_rise_frame(obj);
}

template <class L>
void Game<L>::kind008_enemy_rise_frame(U obj) {
  shadow_setup(mem.f32(obj + 36));
  object_draw(obj);
  if ((mem.u32(obj + kFlags) & kAiOn) == 0) return;
  mem.set32(obj + kFrames, mem.u32(obj + kFrames) + 1);
  // Only the vertical part of the velocity is used; the other two are ignored.
  mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(mem.u32(obj + kParams) + 8));
  setword(obj + kDelay, sword(obj + kDelay) - 1);
  if (sword(obj + kDelay) != 0) return;
  mem.set16(obj + kState, 0);
  setword(obj + kDelay, kind_delay(obj));
  mem.set16(obj + kSub, 0);
  mem.set32(obj, kWaitCameraStop);
}

// Kind 9: stands, or lies (motion 506) when word A is set; waits for the camera.
template <class L>
void Game<L>::kind009_enemy_spawn_b(U obj) {
  const I type = mem.s16(obj + kType);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  if (sword(obj + kWordA) != 0) {
    body_init(obj, type, 506);
    // Word A is a switch in this kind, not a delay factor, and is cleared once used. A lying enemy
    // skips kind_spawn_walk, so its word B keeps its value.
    mem.set32(obj + kWordA, 0);
  } else if (!kind_spawn_walk(obj, 0x757F0, 0x757E0, 616)) {
    body_init(obj, type, enemy_motion_row(obj, 0));
  }
  mem.set32(obj + kFrames, rand() % 10);
  if (sword(obj + kWordB) == 2) setword(obj + kWalkLevel, 1);
  enemy_take_ai_at_once(obj);
  creature_type_setup(obj);
  mem.set16(obj + kState, 0);
  enemy_counts_add(1);
  mem.set16(obj + kSub, 0);
  mem.set32(obj, kWaitCameraStop);
  enemy_wait_camera_stop(obj);
}

// Kind 10: waits unseen for its stage flag, or leaves at camera frame 623.
template <class L>
void Game<L>::kind10_zombie_scene(U obj) {
  kind_enter(obj, enemy_motion_row(obj, 0), kRandomFrames, true, true, 0x94290);
  setword(obj + kWalkLevel, 1);
  kind10_zombie_scene_wait(obj);
}

template <class L>
void Game<L>::kind10_zombie_scene_wait(U obj) {
  // The flag is tested first and so wins if it is set at frame 623 or later. The enemy was counted
  // on entry, so it adds to the live count while it waits unseen.
  if (mem.u8(kSceneFlag) != 0) return mem.set32(obj, kWaitCameraStop);
  if (mem.f32(L::kCameraFrame) >= kSceneLeaveFrame) kind10_remove(obj);
}

// Kind 11: leaps at a seat and strikes, then backs off into the AI.
template <class L>
void Game<L>::kind11_ebita_leap(U obj) {
  kind_enter(obj, 570, kNoFramePreset, false, true, 0xA1550);
  setword(obj + kWalkLevel, 0);
  // An attack place is a 20-byte record: byte 0 marks it taken, word 4 names its owner and the
  // floats from 8 hold its position, which kind11_leap later makes the enemy's target point.
  const auto take = [&](I place) {
    const U at = L::kAttackPlaces + 20 * static_cast<U>(place);
    mem.set8(at, 1);
    mem.set32(at + 4, obj);
    mem.set8(obj + kPlace, static_cast<std::uint8_t>(place));
    setword(obj + kWantedPlace, place);
  };
  I seat;
  if (mem.s16(L::kPlayersInPlay) == 1) {
    take(mem.u8(L::kBothPlacesAttack) != 0 && mem.u8(L::kAttackPlaces) != 0 ? 1 : 0);
    seat = mem.s8(L::kLoneSeat);
  } else {
    const I r = static_cast<I>(rand() % 2);
    // A seat already under attack sends the enemy to the other one: a draw of 1 with seat 1
    // targeted gives seat 0.
    seat = mem.u8(L::kSeatTargets + static_cast<U>(r)) != 0 ? 1 - r : r;
    take(seat);
  }
  mem.set8(obj + kTarget, static_cast<std::uint8_t>(seat));
  mem.set8(L::kSeatTargets + static_cast<U>(seat), 1);
  setword(obj + kTargetMode, mem.s16(L::kPlayersInPlay));
  const U point = mem.u32(player_rec(seat) + 188);
  mem.setf32(obj + kTargetPoint, mem.f32(point + 32));
  mem.setf32(obj + kTargetPoint + 4, 0);
  mem.setf32(obj + kTargetPoint + 8, mem.f32(point + 40));
  kind11_ebita_leap_frame(obj);
}

template <class L>
void Game<L>::kind11_ebita_leap_frame(U obj) {
  kind_fight_frame(obj, false, &Game::kind11_leap);
}

template <class L>
void Game<L>::kind11_leap(U obj) {
  kind11_leap_move(obj);
  switch (mem.s16(obj + kSub)) {
    case 0:
      if (!motion_ended(obj)) break;
      set_motion(obj, 569);
      mem.set16(obj + kSub, 1);
      [[fallthrough]];
    case 1:
      if (enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), mem.f32(obj + kTargetPoint),
                         mem.f32(obj + kTargetPoint + 8)) > 23)
        break;
      set_motion(obj, 571);
      mem.set16(obj + kSub, 2);
      [[fallthrough]];
    case 2: {
      if (!motion_ended(obj)) break;
      const I seat = mem.s8(obj + kTarget);
      player_hit(seat, 1, 1);
      // The seat is released for others with the strike, and 0xFF, which reads as -1 in a signed
      // byte, leaves the enemy without a target.
      mem.set8(L::kSeatTargets + static_cast<U>(seat), 0);
      mem.set8(obj + kTarget, 0xFF);
      mem.set16(obj + kState, 9);
      mem.set16(obj + kSub, 3);
      set_motion(obj, enemy_motion_row(obj, 3));
      const U place = L::kAttackPlaces + 20 * static_cast<U>(mem.s8(obj + kPlace));
      // The target point changes from the seat to the enemy's own attack place, to which it backs
      // off under the AI.
      mem.setf32(obj + kTargetPoint, mem.f32(place + 8));
      mem.setf32(obj + kTargetPoint + 4, 0);
      mem.setf32(obj + kTargetPoint + 8, mem.f32(place + 16));
      mem.set32(obj, kEnemyMain);
      break;
    }
    default: break;
  }
  enemy_turn_toward(obj, false, false);
}

// Kind 12: attacks its seat from above once the camera frame is 300.
template <class L>
void Game<L>::kind012_zombie_above(U obj) {
  kind_enter(obj, 594, kRandomFrames, false, true, 0xA19D0);
  setword(obj + kWalkLevel, 0);
  // The byte at 44 carries the seat into the spawn and is read before the word is cleared below.
  // The place is the seat plus 2: seat 1 gets place 3 but wants place 1.
  const I s = mem.u8(obj + 44);
  const U place = L::kAttackPlaces + 20 * static_cast<U>(s + 2);
  mem.set8(place, 1);
  mem.set32(place + 4, obj);
  mem.set32(obj + 44, 0);
  mem.set8(obj + kPlace, static_cast<std::uint8_t>(s + 2));
  setword(obj + kWantedPlace, s);
  mem.set8(obj + kTarget, static_cast<std::uint8_t>(s));
  setword(obj + kDelay, kind_word_a_times(obj, 10));
  kind012_zombie_above_frame(obj);
}

template <class L>
void Game<L>::kind012_zombie_above_frame(U obj) {
  kind_fight_frame(obj, false, &Game::kind012_zombie_above_attack);
}

template <class L>
void Game<L>::kind012_zombie_above_attack(U obj) {
  const bool lone = mem.s16(L::kPlayersInPlay) == 1;
  switch (mem.s16(obj + kSub)) {
    case 0:
      if (sword(obj + kDelay) != 0) return setword(obj + kDelay, sword(obj + kDelay) - 1);
      set_motion_blend(obj, 595, static_cast<I>(rand() % 10), 5);
      mem.set16(obj + kSub, 1);
      [[fallthrough]];
    case 1:
      if (mem.f32(L::kCameraFrame) < kAboveStartFrame) return;
      if (lone && mem.s8(L::kLoneSeat) != mem.s8(obj + kTarget)) {
        // The other seat's zombie of a lone player never strikes.
        set_motion_blend(obj, 595, 0, 10);
        mem.set8(obj + kTarget, 0xFF);
        mem.set16(obj + kSub, 3);
        // The call goes one level deep, because the step is now 3, and it skips the strike.
        return kind012_zombie_above_attack(obj);
      }
      set_motion_blend(obj, 596, 0, 5);
      mem.set16(obj + kSub, 2);
      [[fallthrough]];
    case 2:
      if (mem.s32(obj + kFrames) < 26) return;
      // The number of players may have changed since step 1, so the seat is checked again just
      // before the strike.
      if (!lone || mem.s8(L::kLoneSeat) == mem.s8(obj + kTarget)) player_hit(mem.s8(obj + kTarget), 1, 0);
      mem.set8(obj + kTarget, 0xFF);
      mem.set16(obj + kSub, 3);
      [[fallthrough]];
    case 3: {
      if (!motion_ended(obj)) return;
      mem.set16(obj + kState, 1);
      const I index = sword(obj + kWordB);
      mem.set16(obj + kSub, static_cast<std::uint16_t>(index));
      if (index == 2) setword(obj + kWalkLevel, 1);
      // This hand-over is written out because the enemy has held its place since the spawn. The
      // motion comes from row 0, while word B sets the step.
      set_motion_blend(obj, enemy_motion_row(obj, 0), 0, 5);
      mem.set32(obj, kEnemyMain);
      enemy_target_distance(obj);
      return;
    }
    default: return;
  }
}

// Covers members that return nothing and take one record address; those with other signatures are
// instantiated by hand below.
#define VESK_KIND(name) template void Game<A>::name(U);
VESK_KIND(kind000_enemy_spawn)
VESK_KIND(kind1_zombie_wake)
VESK_KIND(kind1_zombie_wake_wait)
VESK_KIND(kind1_zombie_fight)
VESK_KIND(kind1_fight_step)
VESK_KIND(kind2_zombie_kick)
VESK_KIND(kind2_zombie_kick_wait)
VESK_KIND(kind2_zombie_fight)
VESK_KIND(kind2_fight_step)
VESK_KIND(kind003_zombie_jump_down)
VESK_KIND(kind003_zombie_jump_down_frame)
VESK_KIND(kind004_zombie_turn_walk)
VESK_KIND(kind004_zombie_turn_walk_frame)
VESK_KIND(kind4_step)
VESK_KIND(kind5_zombie_hidden)
VESK_KIND(kind5_zombie_hidden_wait)
VESK_KIND(kind5_zombie_fight)
VESK_KIND(kind6_zombie_stab)
VESK_KIND(kind6_zombie_stab_frame)
VESK_KIND(kind6_attack)
VESK_KIND(kind6_death_check)
VESK_KIND(kind7_zombie_drop)
VESK_KIND(kind7_falling_object)
VESK_KIND(kind7_falling_piece)
VESK_KIND(kind7_zombie_drop_frame)
VESK_KIND(kind008_enemy_rise)
VESK_KIND(kind008_enemy_rise_frame)
VESK_KIND(kind009_enemy_spawn_b)
VESK_KIND(kind10_zombie_scene)
VESK_KIND(kind10_zombie_scene_wait)
VESK_KIND(kind11_ebita_leap)
VESK_KIND(kind11_ebita_leap_frame)
VESK_KIND(kind11_leap)
VESK_KIND(kind012_zombie_above)
VESK_KIND(kind012_zombie_above_frame)
VESK_KIND(kind012_zombie_above_attack)
VESK_KIND(kind_model_draw)
VESK_KIND(kind_add_velocity)
#undef VESK_KIND
template void Game<A>::kind_enter(U, U, I, bool, bool, U);
template void Game<A>::kind_fight_frame(U, bool, void (Game<A>::*)(U));
template void Game<A>::kind_hand_over(U, I, I, I);
template Game<A>::I Game<A>::kind_delay(U);
template Game<A>::I Game<A>::kind_word_a_times(U, U);
template bool Game<A>::motion_ended(U);
template bool Game<A>::kind_spawn_walk(U, U, U, U);
template bool Game<A>::kind_attack_chance();
template Game<A>::U Game<A>::kind_params_read(U);

}  // namespace vesk::port
