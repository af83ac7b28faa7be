// The bats of kinds 66 to 68: the flying bats and the group of five that
// circle about their start points, the hanging bats that drop off their
// perch when disturbed, the dive at a player's face and the return or the
// flight away, the shot and the fall to the floor; the flying boss's swarm,
// whose bats circle about the boss and dive in waves while the boss allows
// it; the flight geometry (circling, the dive point, steering, distance).
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

// Both tables hold four-byte routine addresses that go through bat_call: the first is indexed by
// the state at +92, the second by the set-up number, which kind 66 reads at +100 and kind 67 at
// +112.
constexpr std::uint32_t kStateRoutines = 0xC9D80, kSetupRoutines = 0xC9DB0;
constexpr std::uint32_t kGroupStarts = 0xC9DD0;   // five rows of x, y, z
constexpr std::uint32_t kSwarmOffsets = 0xC9E60;  // 30 rows of dx, dy, dz
constexpr std::uint32_t kBatList = 0x5435E0;    // 20 objects woken when a hanging bat is shot
constexpr std::uint32_t kBatListLength = 20;

// These values are matched against the words read from the two tables, so they must equal the
// addresses stored there. kFrame and kSwarmFrame are not cases of bat_call: they go into an
// object's word 0 or to task_create.
constexpr std::uint32_t kIdle = 0x832C0, kFrame = 0x83390, kHanging = 0x83590, kTakeOff = 0x83660;
constexpr std::uint32_t kCircle = 0x837C0, kDive = 0x83A30, kShot = 0x84180, kFall = 0x843B0;
constexpr std::uint32_t kSetupFlying = 0x844A0, kSetupGroup5 = 0x84590, kSetupFlyingLow = 0x846B0;
constexpr std::uint32_t kSetupSwarm = 0x84790, kSwarmFrame = 0x84940;
constexpr std::uint32_t kSwarmCircle = 0x84A80, kSwarmDive = 0x84CD0;

constexpr std::uint32_t kDiveCue = 0xA0134F, kBiteCue = 0xA0134D, kCryCue = 0xA0134E;
constexpr std::uint32_t kSwarmHitCue = 0xA01263;

// Bits of the flag word at +88. A bat with kUncounted is left out of the attacker list and of the
// count decrements in states 5 and 6, and in state 3 it does not go on to a dive unless its set-up
// number is 3.
constexpr std::uint32_t kHittable = 0x1, kShudder = 0x20, kHitNow = 0x100, kUncounted = 0x1000;
constexpr std::int32_t kKillPoints = 80;
// The wing loop has 20 pictures, 84 to 103; bat_bob relies on 84 and 94 being its two halves.
constexpr std::int32_t kFirstWing = 84, kLastWing = 103, kDeadModel = 104;
constexpr std::int32_t kRestModel = 2674, kShudderModel = 2673, kLastShudder = 2692;
constexpr float kFallGravity = 0.027222222f;
// Marks "no attack place" in +743 and "no seat" in +744. Code that reads +743 as a signed byte
// sees it as -1.
constexpr std::uint8_t kNone = 255;

}  // namespace

// Turns a routine address from the tables into a call of the method that stands for it. An address
// without a case here goes to call_routine, so a state added to the tables still runs through that
// path.
template <class L>
void Game<L>::bat_call(U routine, U obj) {
  switch (routine) {
    case kIdle: return;
    case kHanging: return bat_st1_hanging(obj);
    case kTakeOff: return bat_st2_take_off(obj);
    case kCircle: return bat_st3_circle(obj);
    case kDive: return bat_st4_dive(obj);
    case kShot: return bat_st5_shot(obj);
    case kFall: return bat_st6_fall(obj);
    case kSwarmCircle: return bat_st9_swarm_circle(obj);
    case kSwarmDive: return bat_st10_swarm_dive(obj);
    case kSetupFlying: return bat_setup_fly(obj, 6.0f);
    case kSetupFlyingLow: return bat_setup_fly(obj, 2.0f);
    // The two group set-ups take no object: they create their bats as new tasks, and the caller's
    // object stays as it is.
    case kSetupGroup5: return bat_setup_group5();
    case kSetupSwarm: return bat_setup_hangedman_swarm();
    default: return call_routine(routine, obj);
  }
}

// ---- Small steps the states share.

template <class L>
void Game<L>::bat_attackers_add(I n) {
  mem.set32(L::kAttackers, static_cast<U>(mem.s32(L::kAttackers) + n));
}

// The seat the bat targets, when it names one, is free for others again.
template <class L>
void Game<L>::bat_seat_release(U obj) {
  // The test keeps 255 from being used as an index into the seat marks. Callers that still need
  // the seat, as the flight away does to find its target, must read it before this call.
  const std::uint8_t seat = mem.u8(obj + 744);
  if (seat != kNone) mem.set8(L::kSeatTargets + seat, 0);
  mem.set8(obj + 744, kNone);
}

// The used byte of the attack place the bat holds, when it holds one.
template <class L>
void Game<L>::bat_place_free(U obj) {
  // Read unsigned so that the comparison with 255 works. Entries are 20 bytes, so place 2 clears
  // the byte at offset 40.
  const std::uint8_t place = mem.u8(obj + 743);
  if (place != kNone) mem.set8(L::kAttackPlaces + 20 * U{place}, 0);
}

// Keeps the position for the heading in bat_circle_step, which points from this copy to the new
// position. The copy must therefore follow the circle step; taken before it, it would replace the
// last frame's position.
template <class L>
void Game<L>::bat_previous_set(U obj) {
  for (U k = 0; k < 12; k += 4) mem.set32(obj + 928 + k, mem.u32(obj + 32 + k));
}

// Steps through 84 to 103 and back to 84. A model of 103 or more also restarts at 84, so a picture
// left by another state cannot run on past the loop.
template <class L>
void Game<L>::bat_wing(U obj) {
  const I model = mem.s32(obj + 84);
  mem.set32(obj + 84, static_cast<U>(model < kLastWing ? model + 1 : kFirstWing));
}

// Adds the step at +136 to the height and reverses it at pictures 84 and 94. With one bat_wing
// call before each bob, ten frames go one way and ten the other: a step of 0.3 gives 3 units each
// way and no drift. On the PC path the height is left alone.
template <class L>
void Game<L>::bat_bob(U obj) {
  if (pc_path()) return;
  const I model = mem.s32(obj + 84);
  if (model == 94 || model == kFirstWing) mem.setf32(obj + 136, -mem.f32(obj + 136));
  mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(obj + 136));
}

// Sends a hit bat to state 5 and keeps its old state in +94 and old step in +98, from which
// bat_st5_shot decides whether to resume or to kill. It runs before the state call, so the shot is
// handled in the same frame.
template <class L>
void Game<L>::bat_hit_check(U obj) {
  if ((mem.u32(obj + 88) & kHitNow) == 0) return;
  mem.set16(obj + 94, mem.u16(obj + 92));
  mem.set16(obj + 98, mem.u16(obj + 96));
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, 5);
}

// ---- Entries and set-ups.

template <class L>
void Game<L>::kind66_bat(U obj) {
  mem.set16(obj + 96, 0);
  bat_call(mem.u32(kSetupRoutines + 4 * U{mem.u16(obj + 100)}), obj);
}

// Runs the set-up named at +112 and then ends this task: the object is just a spawner, and the
// bats live on as tasks of their own.
template <class L>
void Game<L>::kind67_bat_swarm(U obj) {
  mem.set16(obj + 96, 0);
  bat_call(mem.u32(kSetupRoutines + 4 * U{mem.u16(obj + 112)}), obj);
  task_exit();
}

// Takes the first dive delay (+748) and the set-up number (+100) from the spawn record.
// bat_setup_fly writes neither field, so both survive into state 3, where 3 in +100 selects other
// dive rules.
template <class L>
void Game<L>::kind68_bat(U obj) {
  const U s = mem.u32(obj + 860);
  mem.set32(obj + 872, s);
  mem.set32(obj + 748, static_cast<U>(I{mem.s16(s)}));
  mem.set16(obj + 100, mem.u16(s + 2));
  bat_setup_fly(obj, 6.0f);
}

template <class L>
void Game<L>::bat_setup_fly(U obj, F zRadius) {
  // Must be read before enemy_counts_add. A value of 0 means that no enemy was alive when this bat
  // came, and the attacker count is then cleared below, so that a leftover count cannot hold back
  // the dives.
  mem.set32(obj + 796, static_cast<U>(I{mem.s16(L::kLiveEnemies)}));
  enemy_counts_add(1);
  mem.set8(obj + 743, kNone);
  mem.set8(obj + 744, kNone);
  // Writes +743 when one of the places 2 to 12 is free. With all of them used the bat keeps the
  // 255 set above and flies without a place.
  enemy_slot_take(obj);
  mem.set32(obj, kFrame);
  if (mem.s32(obj + 796) == 0) mem.set32(L::kAttackers, 0);
  mem.set32(obj + 44, 0);
  mem.setf32(obj + 144, 2.5f);
  mem.set16(obj + 736, 200);
  // The starting position becomes the centre of the circle; bat_circle_step adds the radii at +780
  // (x) and +784 (z) to it.
  for (U k = 0; k < 12; k += 4) mem.set32(obj + 916 + k, mem.u32(obj + 32 + k));
  mem.setf32(obj + 780, 7.0f);
  mem.setf32(obj + 784, zRadius);
  // Starts on one of the even pictures 84, 86, ... 98, so that bats made together do not beat
  // their wings in step.
  mem.set32(obj + 84, (rand() & 7) * 2 + kFirstWing);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, 3);
  // The OR with 28 leaves just the low two bits to chance: 28 to 31, times 32, gives an angle step
  // of 896, 928, 960 or 992 a frame.
  mem.set32(obj + 760, ((rand() & 31) | 28) * 32);
}

template <class L>
void Game<L>::bat_setup_flying(U obj) {
  bat_setup_fly(obj, 6.0f);
}

// The x radius stays 7, so a z radius of 2 gives a flat ellipse instead of the nearly round 7 by
// 6.
template <class L>
void Game<L>::bat_setup_flying_low(U obj) {
  bat_setup_fly(obj, 2.0f);
}

// Makes five circling bats from the start rows. It neither raises the enemy counts nor takes
// attack places, and kUncounted keeps the later decrements away from counts these bats never
// entered.
template <class L>
void Game<L>::bat_setup_group5() {
  for (U i = 0; i < 5; ++i) {
    const U t = task_create(kFrame, 968);
    task_clear_work(t);
    mem.set32(t + 88, kHittable | kUncounted);
    mem.set32(t + 796, i);
    const U row = kGroupStarts + 12 * i;
    for (U k : {0u, 8u}) {
      mem.set32(t + 32 + k, mem.u32(row + k));
      mem.set32(t + 916 + k, mem.u32(row + k));
    }
    for (U k : {44u, 48u, 52u}) mem.set32(t + k, 0);
    mem.setf32(t + 144, 2.5f);
    // The height drops by 0, 0.2, 0.4 or 0.6 below the row's, and the same value goes into the
    // centre at +920.
    const F y = mem.f32(row + 4) - static_cast<F>(rand() & 3) * 0.2f;
    mem.setf32(t + 36, y);
    mem.setf32(t + 920, y);
    mem.set32(t + 84, (rand() & 7) * 2 + kFirstWing);
    mem.set16(t + 736, 200);
    mem.setf32(t + 780, 7.0f);
    mem.setf32(t + 784, 6.0f);
    // One of eight starting angles, 0 to 28672 in steps of 4096, spreads the bats along their
    // circles.
    mem.set32(t + 68, (rand() & 7) << 12);
    mem.set8(t + 744, kNone);
    mem.set8(t + 743, kNone);
    mem.set16(t + 96, 0);
    mem.set16(t + 92, 3);
    mem.set32(t + 760, ((rand() & 31) | 28) * 32);
  }
}

// ---- The frame.

template <class L>
void Game<L>::bat_frame(U obj) {
  mem.set16(obj + 736, 200);
  bat_hit_check(obj);
  // While this flag is set in chapter 0, area 9, the bat is put into state 6 at step 2, which just
  // ends the task: no cry, no effect and no fall. Coming after the hit check, it overrides a hit
  // taken in the same frame.
  if (mem.u8(L::kChapter) == 0 && mem.u8(L::kArea) == 9 && mem.u8(L::kItemFlags + 49) == 1) {
    mem.set16(obj + 92, 6);
    mem.set16(obj + 96, 2);
  }
  bat_call(mem.u32(kStateRoutines + 4 * U{mem.u16(obj + 92)}), obj);
  model_draw_shadowed(obj, 1.0f);
  for (U k = 0; k < 12; k += 4) mem.set32(obj + 724 + k, mem.u32(obj + 32 + k));
  depth_list_add(obj);
  // attacker_list_add itself also turns away bats without the kHittable bit and bats whose place
  // is 0, 1 or none.
  if ((mem.u32(obj + 88) & kUncounted) == 0) attacker_list_add(obj);
}

// ---- States 1 to 6.

template <class L>
void Game<L>::bat_st1_hanging(U obj) {
  switch (mem.u16(obj + 96)) {
    case 0:
      mem.set32(obj + 84, kRestModel);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      // One random bit decides each frame, so a resting bat starts to shudder on about half of the
      // tries.
      if ((rand() & 0x40) != 0) return;
      mem.set32(obj + 84, kShudderModel);
      mem.set32(obj + 88, mem.u32(obj + 88) | kShudder);
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    case 2: {
      const I model = mem.s32(obj + 84);
      mem.set32(obj + 84, static_cast<U>(model + 1));
      // Runs from 2673 to 2692. The pass that reads 2692 stores 2693 for a moment, but it falls
      // through to step 3, which puts the rest picture back before anything is drawn.
      if (model < kLastShudder) return;
      mem.set32(obj + 88, mem.u32(obj + 88) & ~kShudder);
      mem.set32(obj + 80, (rand() & 7) * 10);
      mem.set16(obj + 96, 3);
      [[fallthrough]];
    }
    case 3:
      mem.set32(obj + 84, kRestModel);
      if (count_down(obj + 80) > 1) return;
      mem.set16(obj + 96, 0);
      return;
    default: return;
  }
}

// The drop from the perch: a fall of random length, then about nine frames in which the wings
// open, then state 3. Here +136 holds the acceleration and not the bob step; state 3 sets it anew.
template <class L>
void Game<L>::bat_st2_take_off(U obj) {
  const auto fall = [&] {
    mem.setf32(obj + 124, mem.f32(obj + 124) + mem.f32(obj + 136));
    mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(obj + 124));
  };
  switch (mem.u16(obj + 96)) {
    case 0:
      // The enemy counts go up when the bat leaves its perch, so a bat that is still hanging has
      // not been added by these states.
      enemy_counts_add(1);
      mem.setf32(obj + 124, 0.0f);
      mem.set32(obj + 80, 0);
      mem.set32(obj + 84, 100);
      mem.set16(obj + 96, 1);
      // An acceleration between about -0.027 and -0.073, drawn once for each drop, so bats woken
      // together fall apart.
      mem.setf32(obj + 136, static_cast<F>(rand() & 7) * -0.0065f - 0.027222222f);
      [[fallthrough]];
    case 1: {
      const I n = mem.s32(obj + 80);
      mem.set32(obj + 80, static_cast<U>(n + 1));
      fall();
      // The limit is drawn again each frame, from 4 to 11. The fifth pass is the earliest that can
      // go on, and the twelfth always does. That pass then calls fall a second time in step 2.
      if (n < static_cast<I>(rand() & 7) + 4) return;
      mem.set32(obj + 748, 0);
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    }
    case 2:
      fall();
      // +748 runs 0, 1, 2, so every third pass moves the picture on and adds one to +752. From
      // zero, three such changes take nine passes.
      if (mem.s32(obj + 748) == 2) {
        mem.set32(obj + 748, 0);
        mem.set32(obj + 84, mem.u32(obj + 84) + 1);
        mem.set32(obj + 752, mem.u32(obj + 752) + 1);
      } else {
        mem.set32(obj + 748, mem.u32(obj + 748) + 1);
      }
      if (mem.s32(obj + 752) < 3) return;
      mem.set32(obj + 44, 0);
      mem.set16(obj + 96, 0);
      mem.set16(obj + 92, 3);
      mem.set32(obj + 84, (rand() & 7) * 2 + kFirstWing);
      return;
    default: return;
  }
}

template <class L>
void Game<L>::bat_st3_circle(U obj) {
  bat_wing(obj);
  const U step = mem.u16(obj + 96);
  if (step > 1) return;
  if (step == 0) {
    mem.setf32(obj + 136, 0.3f);
    bat_previous_set(obj);
    mem.set32(obj + 48, 0);
    mem.set32(obj + 80, 0);
    mem.set16(obj + 96, 1);
  }
  // The order matters: the circle step needs the previous position, the copy then replaces it, and
  // the bob comes last. On the path where bat_bob moves the bat, its step thus shows up as the
  // height difference in the next frame's heading.
  bat_circle_step(obj);
  bat_previous_set(obj);
  bat_bob(obj);
  // Set-up 3 may target any seat pick_target_player_any gives and asks attack_held for leave. The
  // other bats wait for fewer than three attackers and mark their seat as taken, which
  // bat_seat_release undoes.
  if (mem.s16(obj + 100) == 3) {
    pick_target_player_any(obj);
    if (mem.u8(obj + 744) == kNone) return;
    if (count_down(obj + 748) > 0) return;
    if (attack_held(obj)) {
      mem.set32(obj + 748, 0);
      return;
    }
  } else {
    if ((mem.u32(obj + 88) & kUncounted) != 0) return;
    if (count_down(obj + 748) > 0) return;
    if (mem.s32(L::kAttackers) > 2) return;
    pick_target_player(obj);
    const std::uint8_t seat = mem.u8(obj + 744);
    if (seat == kNone) {
      mem.set32(obj + 748, 0);
      return;
    }
    mem.set8(L::kSeatTargets + seat, 1);
  }
  bat_attackers_add(1);
  // Moves a bat in waiting place 2 or 3 to a free attack place. The dive goes ahead whether or not
  // it got one.
  attack_slot_front_take(obj);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, 4);
}

template <class L>
void Game<L>::bat_st4_dive(U obj) {
  bat_wing(obj);
  const auto start = [&] { return std::array<F, 3>{mem.f32(obj + 940), mem.f32(obj + 944), mem.f32(obj + 948)}; };
  switch (mem.u16(obj + 96)) {
    case 0:
      // The starting point is kept at +940 for the way back in step 3; the centre at +916 is a
      // separate point.
      for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(obj + 32 + k));
      mem.set32(obj + 80, 0);
      mem.setf32(obj + 136, 0.2f);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1: {
      // Worked out anew each frame, so the dive follows the camera. The swarm's dive in state 10
      // fixes its point once.
      bat_dive_point(obj);
      const F x = mem.f32(obj + 952), y = mem.f32(obj + 956), z = mem.f32(obj + 960);
      bat_fly_at(obj, x, y, z, 0);
      bat_bob(obj);
      // With a speed address of 0 the bat moves one unit a frame, so it cannot jump across a
      // radius of 2.
      if (bat_distance(obj, x, y, z) > 2.0f) return;
      sound_cue(kDiveCue);
      sound_cue(kBiteCue);
      player_hit(static_cast<std::int8_t>(mem.u8(obj + 744)), 1, 1);
      mem.set32(obj + 80, 15);
      mem.set16(obj + 96, 2);
      return;
    }
    case 2: {
      bat_bob(obj);
      if (count_down(obj + 80) > 1) return;
      const I setup = mem.s16(obj + 100);
      // Set-ups 2 to 4 do not come back: the bat can no longer be hit, gives up its place and
      // flies on in step 4. It keeps its seat and its share of the attacker count until it is
      // gone, while a returning bat gives both up here.
      if (setup >= 2 && setup <= 4) {
        mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
        bat_place_free(obj);
        mem.set16(obj + 96, 4);
        return;
      }
      bat_attackers_add(-1);
      bat_seat_release(obj);
      mem.set16(obj + 96, 3);
      [[fallthrough]];
    }
    case 3: {
      const auto [x, y, z] = start();
      bat_fly_at(obj, x, y, z, 0);
      bat_bob(obj);
      if (bat_distance(obj, x, y, z) > 2.0f) return;
      bat_place_free(obj);
      mem.set16(obj + 96, 0);
      mem.set16(obj + 92, 3);
      return;
    }
    case 4: {
      // Repeats the velocity that the last bat_fly_at of step 1 left at +120, so the bat goes
      // straight on past the player until it is 10 units from the target.
      for (U k = 0; k < 12; k += 4) mem.setf32(obj + 32 + k, mem.f32(obj + 32 + k) + mem.f32(obj + 120 + k));
      bat_bob(obj);
      const U seat = mem.u8(obj + 744);
      const U target = mem.u32(seat_record(static_cast<I>(seat)) + 188);
      if (bat_distance(obj, mem.f32(target + 32), mem.f32(target + 36), mem.f32(target + 40)) < 10.0f) return;
      bat_attackers_add(-1);
      bat_seat_release(obj);
      // This bat leaves alive and never passes through states 5 and 6, so its counts are taken
      // back here.
      enemy_counts_add(-1);
      task_exit();
      return;
    }
    default: return;
  }
}

template <class L>
void Game<L>::bat_st5_shot(U obj) {
  // Drawn before the state is looked at, so each shot uses one number here even though just the
  // hanging case needs it.
  const U r = rand();
  kill_score_shooter(obj, kKillPoints);
  // kHitNow has to go, or the next frame's bat_hit_check would send the bat back here again.
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kHitNow));
  bat_place_free(obj);
  bat_seat_release(obj);
  const U boss = mem.u32(L::kHangedman);
  const std::uint8_t event = mem.u8(L::kArea);
  // Without a flying boss the board wrote into its ROM, which kept nothing.
  if ((event == 1 || event == 15) && boss != 0) mem.set32(boss + 812, mem.u32(boss + 812) - 1);
  const I saved = mem.s16(obj + 94);
  // States 2, 5 and 6 resume at their saved step. State 1 turns into a drop. States 4 and 10 first
  // leave the attacker count and then die like the rest, through state 6.
  switch (saved) {
    case 2:
    case 5:
    case 6:
      mem.set16(obj + 92, static_cast<std::uint16_t>(saved));
      mem.set16(obj + 96, mem.u16(obj + 98));
      return;
    case 1:
      bat_wake(obj);
      // An odd number wakes two more bats, an even one wakes one. Each pass takes the first bat
      // still in state 1; a woken bat is already in state 2, so the second pass finds another.
      for (U pass = 0; pass < 1 + (r & 1); ++pass)
        for (U k = 0; k < kBatListLength; ++k) {
          const U other = mem.u32(kBatList + 4 * k);
          if (other == 0 || mem.s16(other + 92) != 1) continue;
          bat_wake(other);
          break;
        }
      return;
    case 4:
    case 10: {
      const I before = mem.s32(L::kAttackers);
      bat_attackers_add(-1);
      // The count from before the decrement shows whether this was the last diver. If so, the boss
      // moves to the next wave: from wave 2 the word for wave 3 is read, and -1 there means the
      // list has ended and starts over at 0.
      if (saved == 10 && before <= 1 && boss != 0) {
        const I wave = mem.s32(boss + 800);
        mem.set32(boss + 800, mem.s32(L::kSwarmLimits + 4 + 4 * static_cast<U>(wave)) != -1 ? static_cast<U>(wave + 1) : 0);
      }
      break;
    }
    default: break;
  }
  // The live count drops at the shot; kEnemyCount follows in step 0 of state 6.
  if ((mem.u32(obj + 88) & kUncounted) == 0)
    mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, 6);
}

// A hanging bat drops off its perch.
template <class L>
void Game<L>::bat_wake(U obj) {
  mem.set16(obj + 92, 2);
  mem.set16(obj + 96, 0);
  mem.setf32(obj + 144, 2.5f);
}

template <class L>
void Game<L>::bat_st6_fall(U obj) {
  switch (mem.u16(obj + 96)) {
    case 0:
      hit_effect_at(mem.f32(obj + 32), mem.f32(obj + 36), mem.f32(obj + 40));
      sound_cue(kCryCue);
      // Tested before the flags are cleared below, since the kUncounted bit is lost with them.
      // With the flags at 0, attacker_list_add refuses the falling bat.
      if ((mem.u32(obj + 88) & kUncounted) == 0)
        mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) - 1));
      mem.setf32(obj + 124, 0.0f);
      mem.set32(obj + 44, 0x8000);
      mem.set32(obj + 88, 0);
      mem.set32(obj + 84, kDeadModel);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      mem.setf32(obj + 124, mem.f32(obj + 124) - kFallGravity);
      mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(obj + 124));
      // The task ends in the frame in which the bat reaches the floor; step 2 ends it too if it is
      // entered directly.
      if (mem.f32(obj + 36) > mem.f32(L::kDefaultFloor)) return;
      mem.set16(obj + 96, 2);
      task_exit();
      return;
    case 2: task_exit(); return;
    default: return;
  }
}

// ---- The flying boss's swarm.

template <class L>
void Game<L>::bat_setup_hangedman_swarm() {
  const std::uint8_t event = mem.u8(L::kArea);
  const U boss = mem.u32(L::kHangedman);
  // The offset table has 30 rows; area 15 uses them all, other areas the first 20. The same number
  // goes to the boss's +812, which state 5 counts down in areas 1 and 15.
  const U n = event == 15 ? 30 : 20;
  for (U i = 0; i < n; ++i) {
    const U t = task_create(kSwarmFrame, 968);
    task_clear_work(t);
    mem.set32(t + 796, i);
    mem.set32(t + 88, kHittable | kUncounted);
    mem.set8(t + 743, kNone);
    const U row = kSwarmOffsets + 12 * i;
    mem.setf32(t + 848, mem.f32(row));
    // The sum is made in double and then narrowed; a single-precision constant could round to a
    // different last bit.
    mem.setf32(t + 852, static_cast<F>(static_cast<double>(mem.f32(row + 4)) + 16.1497));
    mem.setf32(t + 856, -mem.f32(row + 8));
    for (U k = 0; k < 12; k += 4) {
      const F at = mem.f32(boss + 32 + k) + mem.f32(t + 848 + k);
      mem.setf32(t + 32 + k, at);
      mem.setf32(t + 916 + k, at);
      mem.set32(t + 44 + k, mem.u32(boss + 44 + k));
    }
    mem.setf32(t + 144, 2.75f);
    mem.set32(t + 84, (rand() & 7) * 2 + kFirstWing);
    mem.set32(t + 68, (rand() & 7) << 12);
    mem.set16(t + 736, event == 15 ? 150 : 200);
    mem.setf32(t + 780, 7.0f);
    mem.setf32(t + 784, 6.0f);
    mem.set8(t + 744, kNone);
    mem.set16(t + 92, 9);
    mem.set16(t + 96, 0);
    mem.set32(t + 760, ((rand() & 31) | 28) * 32);
  }
  if (boss != 0) mem.set32(boss + 812, n);
}

template <class L>
void Game<L>::bat_swarm_frame(U obj) {
  bat_hit_check(obj);
  const std::uint8_t event = mem.u8(L::kArea);
  // Flag 197 brings down the whole swarm at once. The bats enter state 6 at step 1, so the cry,
  // model and flags that step 0 would set are set here, without its hit effect. The test for state
  // 6 keeps a falling bat from being restarted each frame.
  if ((event == 15 || event == 1) && mem.u8(L::kItemFlags + 197) == 1 && mem.s16(obj + 92) != 6) {
    sound_cue(kCryCue);
    mem.set32(obj + 84, kDeadModel);
    mem.set16(obj + 92, 6);
    mem.set32(obj + 88, 0);
    mem.set16(obj + 96, 1);
  }
  bat_call(mem.u32(kStateRoutines + 4 * U{mem.u16(obj + 92)}), obj);
  gx(5);
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  gx(21, {mem.u32(obj + 48)});
  draw_fade_begin(mem.s16(obj + 736));
  geo_matrix_position(mem.u32(obj + 84), obj + 56);
  geo_send_words(0, 31, 1952);
  gx(6);
  depth_list_add(obj);
  for (U k = 0; k < 12; k += 4) mem.set32(obj + 724 + k, mem.u32(obj + 32 + k));
  if ((mem.u32(obj + 88) & kUncounted) == 0) attacker_list_add(obj);
}

template <class L>
void Game<L>::bat_st9_swarm_circle(U obj) {
  bat_wing(obj);
  const U step = mem.u16(obj + 96);
  if (step == 0) {
    mem.setf32(obj + 136, 0.3f);
    bat_previous_set(obj);
    mem.set32(obj + 48, 0);
    // A circling swarm bat cannot be hit; the bit comes back when its dive begins.
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
    mem.set32(obj + 80, 0);
    mem.set16(obj + 96, 1);
  }
  if (step <= 1) {
    bat_circle_step(obj);
    bat_previous_set(obj);
  }
  bat_bob(obj);
  const U boss = mem.u32(L::kHangedman);
  if (mem.u8(boss + 741) != 1) return;
  pick_target_player_any(obj);
  if (mem.u8(obj + 744) == kNone) return;
  // Rows of five words: boss +816 picks the row and +800, the wave, the word in it. Row 1, wave 2
  // reads at offset 20 + 8 = 28. A limit of 0 or less lets no bat go while the attacker count is
  // not negative.
  const U limit = L::kSwarmLimits + 20 * mem.u32(boss + 816) + 4 * mem.u32(boss + 800);
  if (mem.s32(L::kAttackers) >= mem.s32(limit)) return;
  bat_attackers_add(1);
  mem.set32(obj + 88, mem.u32(obj + 88) | kHittable);
  attack_slot_front_take(obj);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, 10);
}

template <class L>
void Game<L>::bat_st10_swarm_dive(U obj) {
  // Raises the fade value for the dive; step 4 puts back 150 or 200 by area when the bat returns
  // to its circle.
  mem.set16(obj + 736, 255);
  bat_wing(obj);
  const U boss = mem.u32(L::kHangedman);
  // The boss's spawn parameters give the speeds: +16/+20 in, +24/+28 back.
  const auto speed = [&](U first) {
    const U s = mem.u32(boss + 860);
    mem.set32(obj + 844, mem.u32(s + (mem.s16(boss + 102) == 0 ? first + 4 : first)));
  };
  switch (mem.u16(obj + 96)) {
    case 0:
      for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(obj + 32 + k));
      mem.set32(obj + 80, 0);
      mem.setf32(obj + 136, 0.2f);
      mem.set32(obj + 820, 0);
      // The point and the heading are fixed here; the bat then waits, facing it, before it starts
      // to move.
      bat_dive_point(obj);
      mem.set32(obj + 48, vec_heading(mem.f32(obj + 952) - mem.f32(obj + 32), mem.f32(obj + 956) - mem.f32(obj + 36),
                                      mem.f32(obj + 960) - mem.f32(obj + 40)));
      mem.set32(obj + 80, 15);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if (count_down(obj + 80) > 1) return;
      sound_cue(kDiveCue);
      speed(16);
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    case 2: {
      const F v = mem.f32(obj + 844);
      const auto offset = bat_fly_at(obj, mem.f32(obj + 952), mem.f32(obj + 956), mem.f32(obj + 960), obj + 844);
      bat_bob(obj);
      // The offset was measured before the move, so the bat has arrived when no axis is further
      // off than one frame's speed. At speed 1.5, (1.2, -0.4, 1.5) counts as arrived, and (1.6, 0,
      // 0) flies on.
      for (F d : offset)
        if (std::fabs(d) > v) return;
      sound_cue(kDiveCue);
      sound_cue(kBiteCue);
      const std::uint8_t seat = mem.u8(obj + 744);
      // The seat test comes first to keep 255 out of invuln_at. A player who cannot be hurt takes
      // no hit, +820 stays 0, and the hit cue in step 3 is not played.
      if (seat <= 1 && mem.s32(invuln_at(seat)) == 0) {
        mem.set32(obj + 820, 1);
        player_hit(seat, 1, 1);
        // A bite sets the boss back one wave, but not below wave 0.
        if (boss != 0 && mem.s32(boss + 800) > 0) mem.set32(boss + 800, mem.u32(boss + 800) - 1);
      }
      mem.set32(obj + 80, 15);
      mem.set16(obj + 96, 3);
      [[fallthrough]];
    }
    case 3:
      bat_bob(obj);
      if (count_down(obj + 80) > 1) return;
      if (mem.s32(obj + 820) == 1) sound_cue(kSwarmHitCue);
      speed(24);
      mem.set16(obj + 96, 4);
      [[fallthrough]];
    case 4: {
      const F x = mem.f32(obj + 940), y = mem.f32(obj + 944), z = mem.f32(obj + 948);
      bat_fly_at(obj, x, y, z, obj + 844);
      bat_bob(obj);
      if (bat_distance(obj, x, y, z) > 2.0f) return;
      bat_attackers_add(-1);
      bat_seat_release(obj);
      bat_place_free(obj);
      mem.set16(obj + 736, mem.u8(L::kArea) == 15 ? 150 : 200);
      mem.set16(obj + 96, 0);
      mem.set16(obj + 92, 9);
      return;
    }
    default: return;
  }
}

// ---- Flight geometry.

template <class L>
void Game<L>::bat_circle_step(U obj) {
  const U angle = mem.u32(obj + 68) + mem.u32(obj + 760);
  mem.set32(obj + 68, angle);
  F s, c;
  if (pc_path()) {
    s = pc_trig(angle, 0);
    c = pc_trig(angle, 1);
  } else {
    s = gx(27, {angle}).f(0);
    c = gx(28, {angle}).f(0);
  }
  // An ellipse about the centre at +916 and +924: with s = 1 and c = 0 the bat is the full x
  // radius from it and level with it in z. The height is not touched here.
  const F x = mem.f32(obj + 916) + s * mem.f32(obj + 780);
  const F z = mem.f32(obj + 924) + c * mem.f32(obj + 784);
  mem.setf32(obj + 32, x);
  mem.setf32(obj + 40, z);
  mem.set32(obj + 48, vec_heading(x - mem.f32(obj + 928), mem.f32(obj + 36) - mem.f32(obj + 932), z - mem.f32(obj + 936)));
}

// 124 pixels left or right of the screen centre (straight below it with one
// player) and 200 below it, at a depth of 3, in the world.
template <class L>
void Game<L>::bat_dive_point(U obj) {
  // A pixel offset becomes a distance at depth 3 through the factor 3 / 496: 124 pixels give 0.75,
  // 200 give about 1.21. With one player the seat does not matter.
  const F u = mem.s16(L::kPlayersInPlay) == 1 ? 0.0f : mem.u8(obj + 744) == 0 ? -124.0f : 124.0f;
  const F x = u * 3.0f / 496.0f, y = -600.0f / 496.0f, z = 3.0f;
  const auto p = camera_point_world(x, y, z);
  for (U i = 0; i < 3; ++i) mem.setf32(obj + 952 + 4 * i, p[i]);
}

// Turns the bat towards the point and moves it one step: one unit, or the speed stored at address
// speedAt when that is not 0. The returned offset is the one from before the move. The velocity
// stays at +120 for later use.
template <class L>
auto Game<L>::bat_fly_at(U obj, F x, F y, F z, U speedAt) -> std::array<F, 3> {
  const std::array<F, 3> offset{x - mem.f32(obj + 32), y - mem.f32(obj + 36), z - mem.f32(obj + 40)};
  std::array<F, 3> v;
  if (pc_path()) {
    const F inv = 1.0f / pc_fast_sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
    for (U i = 0; i < 3; ++i) v[i] = offset[i] * inv;
  } else {
    const Gxu::Out unit = gx(12, {fbits(offset[0]), fbits(offset[1]), fbits(offset[2])});
    for (U i = 0; i < 3; ++i) v[i] = unit.f(static_cast<int>(i));
  }
  for (U i = 0; i < 3; ++i) mem.setf32(obj + 120 + 4 * i, v[i]);
  mem.set32(obj + 48, vec_heading(offset[0], offset[1], offset[2]));
  if (speedAt != 0) {
    const F speed = mem.f32(speedAt);
    for (U i = 0; i < 3; ++i) mem.setf32(obj + 120 + 4 * i, v[i] * speed);
  }
  for (U i = 0; i < 3; ++i) mem.setf32(obj + 32 + 4 * i, mem.f32(obj + 32 + 4 * i) + mem.f32(obj + 120 + 4 * i));
  return offset;
}

// Measures from the bat's present position, so after bat_fly_at it gives the distance that is left
// once the step has been made.
template <class L>
auto Game<L>::bat_distance(U obj, F x, F y, F z) -> F {
  if (pc_path()) {
    const F dx = x - mem.f32(obj + 32), dy = y - mem.f32(obj + 36), dz = z - mem.f32(obj + 40);
    return pc_fast_sqrt(dx * dx + dy * dy + dz * dz);
  }
  return gx(31, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), fbits(x), fbits(y), fbits(z)}).f(0);
}

// The method bodies are in this source file, so each one that other files call needs its
// instantiation here, or the link fails.
template void Game<A>::bat_call(U, U);
template void Game<A>::bat_attackers_add(I);
template void Game<A>::bat_seat_release(U);
template void Game<A>::bat_place_free(U);
template void Game<A>::bat_previous_set(U);
template void Game<A>::bat_wing(U);
template void Game<A>::bat_bob(U);
template void Game<A>::bat_hit_check(U);
template void Game<A>::kind66_bat(U);
template void Game<A>::kind67_bat_swarm(U);
template void Game<A>::kind68_bat(U);
template void Game<A>::bat_setup_fly(U, F);
template void Game<A>::bat_setup_flying(U);
template void Game<A>::bat_setup_flying_low(U);
template void Game<A>::bat_setup_group5();
template void Game<A>::bat_frame(U);
template void Game<A>::bat_st1_hanging(U);
template void Game<A>::bat_st2_take_off(U);
template void Game<A>::bat_st3_circle(U);
template void Game<A>::bat_st4_dive(U);
template void Game<A>::bat_st5_shot(U);
template void Game<A>::bat_wake(U);
template void Game<A>::bat_st6_fall(U);
template void Game<A>::bat_setup_hangedman_swarm();
template void Game<A>::bat_swarm_frame(U);
template void Game<A>::bat_st9_swarm_circle(U);
template void Game<A>::bat_st10_swarm_dive(U);
template void Game<A>::bat_circle_step(U);
template void Game<A>::bat_dive_point(U);
template auto Game<A>::bat_fly_at(U, F, F, F, U) -> std::array<F, 3>;
template auto Game<A>::bat_distance(U, F, F, F) -> F;

}  // namespace vesk::port
