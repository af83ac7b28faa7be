// The Hermit's acts, one a frame as the act script or the hits choose: poses,
// walks, side steps, attacks, turns, the spit, the lunge, the guard, the drop
// off the wall, the hit reaction and the wait for combat. Each act times
// itself by its motion and its own counters (the act parameters p1, p2, p3 at
// +796, +800, +804), ends by setting the act to 0 and finishes its frame with
// the hits and the drawing.
#include <algorithm>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// ROM tables: turns (16-byte rows), side steps (12), walks (8), attacks (12).
constexpr U kTurns = 0xCA020, kSteps = 0xCA050, kWalks = 0xCA080, kAttacks = 0xCA0D0;
// The two 16-bit reaction motions fill 0xCA100 to 0xCA103 and the push follows at once, so a third
// motion would be read out of kPush.
constexpr U kReactionMotions = 0xCA100, kPush = 0xCA104, kFallSpeed = 0xCA0A0;
constexpr U kFloorStart = 0xCA0B0, kFloorTurns = 0xCA0C0;
constexpr U kLungeSteps = 0xCA05E;  // the lunge's footstep frames: the side step's row 1
constexpr U kDustPlace = 0xCA140;
constexpr U kFootstepCue = 0xC9FD4, kDropCue = 0xC9FD8, kLandingCue = 0xC9FE4;
constexpr U kDropSound = 0x87AD0, kDust = 0x87B50;
constexpr I kSpitMotion = 47, kLungeMotion = 48, kGuardMotion = 50, kGuardHoldMotion = 51, kGuardEndMotion = 52;
constexpr I kDropMotion = 54, kLandedMotion = 64, kFloorPose = 55;
constexpr I kSpitHeld = 37, kAfterSpit = 16;
constexpr U kFallAcceleration = 0xBCDF0123u;  // -49/1800 a frame
constexpr F kFloor = -314.0f, kBounce = -0.15f;
// These limits lie on different axes: kLeftScene and kPushFloor are +40 positions, kPushWall is
// the lowest +36 a push on the wall may reach.
constexpr F kLeftScene = 2498.0f, kPushFloor = 2700.0f, kPushWall = -310.0f;
constexpr U kFloorFight = 124;  // stage flag: the floor fight may start
constexpr U kReacting = 0x10000000;
constexpr I kNoAttack = 27, kFloorScript = 6, kGuardHold = 23;
constexpr I kHitLives = 1, kHitStrength = 6;

}  // namespace

// The last call of an act's frame; an act that returned earlier would skip its hit test and
// drawing. With runs false the advance byte is left unset, as the spit does while it fires and the
// drop while it falls.
template <class L>
void Game<L>::hermit_act_end(U obj, bool runs) {
  if (runs) mem.set8(hermit_rec(obj), 1);
  hermit_hits_and_draw(obj);
}

template <class L>
void Game<L>::hermit_footstep() {
  sound_cue(mem.u32(kFootstepCue));
}

// p1 counts frames, but the act can end only on a frame with bit 0x10 of +965 set. With p1 = 100
// and the bit seen on frames 60 and 120, frame 60 leaves 40 and sends the step back to 0 for a new
// random pose; frame 120 leaves -20 and ends the act.
template <class L>
void Game<L>::hermit_act1_pose(U obj) {
  if (mem.s16(obj + 102) == 0) {
    static constexpr I kPoses[] = {55, 57, 56};
    set_motion_blend(obj, static_cast<U>(kPoses[rand() % 3]), 8, 7);
    mem.set16(obj + 102, 1);
  }
  const I left = mem.s32(obj + 796) - 1;
  mem.set32(obj + 796, static_cast<U>(left));
  if ((mem.u8(obj + 965) & 0x10) != 0) {
    hermit_action_done(obj);
    if (left < 1) mem.set16(obj + 96, 0);
    else mem.set16(obj + 102, 0);
  }
  hermit_act_end(obj, true);
}

// Walks until the distance at +160 crosses the entry of the record's distance table that p1
// selects. The walk row is chosen once, in step 0, and kept in +800 for the footstep frames.
template <class L>
void Game<L>::hermit_act_walk(U obj) {
  const auto reach = [&] { return mem.f32(mem.u32(hermit_rec(obj) + 412) + 4 * mem.u32(obj + 796)); };
  const F d = mem.f32(obj + 160);
  if (mem.s16(obj + 102) == 0) {
    // Act 6 is replaced in +96 itself, so the end test on later frames sees 5 or 2. With a reach
    // of 100, a distance of 80 becomes act 5 and 150 becomes act 2; exactly 100 becomes act 5 and
    // ends on the same frame.
    if (mem.s16(obj + 96) == 6) mem.set16(obj + 96, d <= reach() ? 5 : 2);
    const I act = mem.s16(obj + 96);
    const I row = act == 2 ? 0 : act == 3 ? 1 : act == 5 ? 2 : act == 7 ? 3 : static_cast<I>(rand() % 2);
    mem.set32(obj + 800, static_cast<U>(row));
    set_motion_blend(obj, static_cast<U>(mem.s16(kWalks + 8 * static_cast<U>(row))), 8, 7);
    mem.set16(obj + 102, 1);
  }
  const I act = mem.s16(obj + 96);
  // Acts 4 and 5 end at or beyond the reach, the other walks at or within it.
  const bool due = (act == 4 || act == 5) ? d >= reach() : d <= reach();
  const U row = kWalks + 8 * mem.u32(obj + 800);
  const I frame = mem.s16(obj + 244);
  if (frame == mem.s16(row + 2) || frame == mem.s16(row + 4) || frame == mem.s16(row + 6)) hermit_footstep();
  if (due) mem.set16(obj + 96, 0);
  hermit_act_end(obj, true);
}

template <class L>
void Game<L>::hermit_act_step(U obj) {
  if (mem.s16(obj + 102) == 0) {
    mem.set32(obj + 800, static_cast<U>(mem.s16(obj + 96) - 8));
    set_motion_blend(obj, static_cast<U>(mem.s16(kSteps + 12 * mem.u32(obj + 796))), 8, 7);
    mem.set16(obj + 102, 1);
  }
  if ((mem.u8(obj + 965) & 0x10) != 0) {
    hermit_action_done(obj);
    mem.set16(obj + 96, 0);
  } else {
    // The row's float at +8 is added to +40 on each frame before the end; the end frame itself
    // adds nothing.
    const U row = kSteps + 12 * mem.u32(obj + 800);
    mem.setf32(obj + 40, mem.f32(obj + 40) + mem.f32(row + 8));
    const I frame = mem.s16(obj + 244);
    if (frame == mem.s16(row + 2) || frame == mem.s16(row + 4)) hermit_footstep();
  }
  hermit_act_end(obj, true);
}

// Step 1 waits for four frames before the hit frame, step 2 for the hit frame, and the last step
// for the motion's end. With a hit frame of 30 the steps change at 26 and 30. Moving on to step 3
// right after player_hit keeps the attack to one hit.
template <class L>
void Game<L>::hermit_act_attack(U obj) {
  const U rec = hermit_rec(obj);
  // The frame is read at each test: the start in step 0 resets it, so the
  // previous act's frame never reaches the hit.
  const auto frame = [&] { return mem.s16(obj + 244); };
  switch (mem.s16(obj + 102)) {
    case 0: {
      const I act = mem.s16(obj + 96);
      // Acts 11 to 13 take rows 0 to 2, act 14 draws one of those three, and act 15 has row 3 to
      // itself.
      const I row = act == 14 ? static_cast<I>(rand() % 3) : act == 15 ? 3 : act - 11;
      mem.set32(obj + 800, static_cast<U>(row));
      const U at = kAttacks + 12 * static_cast<U>(row);
      set_motion_blend(obj, static_cast<U>(mem.s16(at)), 8, 7);
      // The role class stays in the record while the attack runs. It goes back to 27 at the end
      // below, or in the hit reaction when that cuts the attack short.
      mem.set8(rec + 4, mem.u8(at + 2));
      mem.set32(obj + 796, mem.u32(at + 4));
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    }
    case 1:
      if (frame() < mem.s32(obj + 796) - 4) break;
      mem.set16(obj + 102, 2);
      [[fallthrough]];
    case 2: {
      if (frame() < mem.s32(obj + 796)) break;
      const I seat = mem.s16(L::kPlayersInPlay) == 2 ? static_cast<I>(rand() % 2) : mem.s8(L::kLoneSeat);
      player_hit(seat, kHitLives, kHitStrength);
      mem.set16(obj + 102, 3);
      [[fallthrough]];
    }
    default:
      if (!hermit_motion_end(obj)) break;
      hermit_action_done(obj);
      mem.set8(rec + 4, kNoAttack);
      mem.set16(obj + 96, 0);
  }
  hermit_act_end(obj, true);
}

// The motion plays first and the angle changes in one go on the end frame. Acts 16 to 18 take rows
// 0 to 2 and act 19 draws one of them.
template <class L>
void Game<L>::hermit_act_turn(U obj) {
  if (mem.s16(obj + 102) == 0) {
    const I act = mem.s16(obj + 96);
    const I row = act == 19 ? static_cast<I>(rand() % 3) : act - 16;
    mem.set32(obj + 800, static_cast<U>(row));
    set_motion_blend(obj, mem.u32(kTurns + 16 * static_cast<U>(row)), 8, 7);
    mem.set16(obj + 102, 1);
  }
  const U row = kTurns + 16 * mem.u32(obj + 800);
  if ((mem.u8(obj + 965) & 0x10) != 0) {
    // On the wall the boss turns about its +48 angle, on the floor the other way about +52.
    const U turn = mem.u32(row + 4);
    if (mem.u8(hermit_rec(obj) + 5) != 0) mem.set32(obj + 52, mem.u32(obj + 52) - turn);
    else mem.set32(obj + 48, mem.u32(obj + 48) + turn);
    mem.set16(obj + 96, 0);
  } else {
    // The footstep frames of this table are 32-bit words, unlike the 16-bit ones of the walks and
    // side steps.
    const I frame = mem.s16(obj + 244);
    if (frame == mem.s32(row + 8) || frame == mem.s32(row + 12)) hermit_footstep();
  }
  hermit_act_end(obj, true);
}

// Fires a series of balls with the motion held: p1 is the running counter, +804 the interval and
// +808 the balls left. The motion advances in step 1 up to frame 37 and again in step 4 until its
// end.
template <class L>
void Game<L>::hermit_act20_spit(U obj) {
  const U rec = hermit_rec(obj);
  const auto p1 = [&] { return mem.s32(obj + 796); };
  const auto setP1 = [&](I v) { mem.set32(obj + 796, static_cast<U>(v)); };
  bool runs = false;
  switch (mem.s16(obj + 102)) {
    case 0: {
      // The counter is raised before use and stops at 5. The entry sets it to 1, so the first spit
      // reads column 2.
      if (mem.s8(rec + 9) < 5) mem.set8(rec + 9, static_cast<std::uint8_t>(mem.s8(rec + 9) + 1));
      setP1(0);
      // Each half of the spit table: six ball counts, then six intervals.
      const U half = mem.u32(rec + 416) + (mem.s16(L::kPlayersInPlay) == 2 ? 24 : 0);
      // With two players and a counter of 3, the ball count is read at byte 30 of the table and
      // the interval at byte 42.
      const U n = static_cast<U>(mem.s8(rec + 9));
      mem.set32(obj + 804, static_cast<U>(static_cast<I>(mem.s16(half + 12 + 2 * n))));
      mem.set32(obj + 808, static_cast<U>(static_cast<I>(mem.s16(half + 2 * n))));
      set_motion_blend(obj, kSpitMotion, 8, 7);
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    }
    case 1:
      if (mem.s16(obj + 244) <= kSpitHeld) {
        runs = true;
        break;
      }
      mem.set16(obj + 102, 2);
      [[fallthrough]];
    case 2:
      // With an interval of 10 the first ball leaves on the tenth frame of this step. The
      // decrement after a launch leaves p1 at -1, so each further ball takes 11 frames.
      setP1(p1() + 1);
      if (p1() < mem.s32(obj + 804)) break;
      setP1(0);
      hermit_spit_launch(obj);
      // The count drops before it is compared with 0, so the table must give at least one ball.
      mem.set32(obj + 808, mem.u32(obj + 808) - 1);
      if (mem.s32(obj + 808) == 0) {
        // The decrement below makes this 15 at once, so step 3 lasts 15 frames.
        setP1(kAfterSpit);
        mem.set16(obj + 102, 3);
      }
      setP1(p1() - 1);
      break;
    case 3:
      setP1(p1() - 1);
      if (p1() != 0) break;
      mem.set16(obj + 102, 4);
      [[fallthrough]];
    default:
      if ((mem.u8(obj + 965) & 0x10) != 0) mem.set16(obj + 96, 0);
      else runs = true;
  }
  hermit_act_end(obj, runs);
}

// Picks attack act 11, 12 or 13 at the start and runs until the boss is within that attack row's
// distance. A draw of 1 means act 12 and the distance at kAttacks + 20.
template <class L>
void Game<L>::hermit_act21_lunge(U obj) {
  if (mem.s16(obj + 102) == 0) {
    set_motion_blend(obj, kLungeMotion, 8, 7);
    const U n = rand() % 3;
    mem.set32(obj + 796, 11 + n);
    mem.set32(obj + 828, mem.u32(kAttacks + 12 * n + 8));
    mem.set16(obj + 102, 1);
  }
  if (mem.f32(obj + 160) <= mem.f32(obj + 828)) {
    // The step must be 0 for the attack to set itself up. Since +96 does not pass through 0,
    // hermit_frame neither reads the script nor applies its combat wait in between.
    mem.set16(obj + 102, 0);
    mem.set16(obj + 96, static_cast<std::uint16_t>(mem.s32(obj + 796)));
  } else {
    const I frame = mem.s16(obj + 244);
    if (frame == mem.s16(kLungeSteps) || frame == mem.s16(kLungeSteps + 2)) hermit_footstep();
  }
  hermit_act_end(obj, true);
}

// Leads straight into act 23 without a script read. It leaves +796 alone, so the script's p1 is
// still there as the hold time.
template <class L>
void Game<L>::hermit_act22_guard(U obj) {
  if (mem.s16(obj + 102) == 0) {
    set_motion_blend(obj, kGuardMotion, 8, 7);
    mem.set16(obj + 102, 1);
  }
  if (hermit_motion_end(obj)) {
    mem.set16(obj + 102, 0);
    mem.set16(obj + 96, kGuardHold);
  }
  hermit_act_end(obj, true);
}

template <class L>
void Game<L>::hermit_act23_guard_hold(U obj) {
  switch (mem.s16(obj + 102)) {
    case 0:
      set_motion_blend(obj, kGuardHoldMotion, 8, 7);
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    case 1:
      // Ends only at exactly 0, as the board does.
      mem.set32(obj + 796, mem.u32(obj + 796) - 1);
      // A p1 of 1 passes on the first frame, while 0 would become -1 and count through the whole
      // 32-bit range.
      if (mem.s32(obj + 796) != 0) break;
      mem.set16(obj + 102, 2);
      [[fallthrough]];
    default:
      if (!hermit_motion_end(obj)) break;
      hermit_action_done(obj);
      mem.set16(obj + 96, 0);
  }
  hermit_act_end(obj, true);
}

template <class L>
void Game<L>::hermit_act24_guard_end(U obj) {
  if (mem.s16(obj + 102) == 0) {
    set_motion(obj, kGuardEndMotion);
    mem.set16(obj + 102, 1);
  }
  if (hermit_motion_end(obj)) {
    hermit_action_done(obj);
    mem.set16(obj + 96, 0);
  }
  hermit_act_end(obj, true);
}

// Steps: 0 and 1 play the drop motion, 2 falls, 3 lands, 4 waits for +40 to reach 2498, 5 waits
// for the stage flag and sets up the floor fight. hermit_frame sets the record's +5 before this
// act, so the drop is not started twice.
template <class L>
void Game<L>::hermit_act31_drop(U obj) {
  const U rec = hermit_rec(obj);
  const F y0 = mem.f32(obj + 36);
  bool runs = false;
  switch (mem.s16(obj + 102)) {
    case 0:
      // The slot and bit 0 of +88 are given up here and taken again in step 5.
      if (mem.u8(obj + 743) != 255) enemy_attack_slot_free(obj);
      mem.set32(obj + 88, mem.u32(obj + 88) & ~1u);
      mem.set8(obj + 966, mem.u8(obj + 966) & ~1u);
      set_motion(obj, kDropMotion);
      // From here on p1 counts the bounces.
      mem.set32(obj + 796, 0);
      sound_cue(mem.u32(kDropCue));
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    case 1:
      if (!hermit_motion_end(obj)) {
        runs = true;
        break;
      }
      mem.set32(obj + 136, kFallAcceleration);
      mem.set16(obj + 102, 2);
      mem.set32(obj + 124, mem.u32(kFallSpeed));
      [[fallthrough]];
    case 2:
      mem.setf32(obj + 124, mem.f32(obj + 124) + mem.f32(obj + 136));
      mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(obj + 124));
      break;
    case 3:
      for (U at : {44u, 48u, 52u}) mem.set32(obj + at, 0);
      set_motion(obj, kLandedMotion);
      hermit_drop_sound_start();
      mem.set16(obj + 102, 4);
      [[fallthrough]];
    case 4:
      runs = true;
      if (mem.f32(obj + 40) < kLeftScene) break;
      // The boss leaves both enemy counts while it is away and is added back in step 5; the two
      // changes must stay paired. Moving to step 5 keeps this from running again.
      mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) - 1));
      mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
      mem.set16(obj + 102, 5);
      [[fallthrough]];
    default:
      if (mem.u8(L::kItemFlags + kFloorFight) == 0) {
        runs = true;
        break;
      }
      // Step 4 may have fallen through with runs set, which would advance the new floor pose on
      // its first frame.
      runs = false;
      mem.set32(obj + 88, mem.u32(obj + 88) & ~kReacting);
      mem.set32(L::kHermitCamera, 0);
      mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) + 1));
      mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) + 1));
      mem.set32(obj + 88, mem.u32(obj + 88) | 1);
      attack_slot_take_wide(obj);
      // Script 6 is read from its first entry on the next frame, because the act is set to 0
      // below.
      mem.set8(rec + 3, kFloorScript);
      mem.set8(rec + 2, 0);
      set_motion(obj, kFloorPose);
      // Four words in one go: the position at +32 to +40 and the angle at +44.
      for (U k = 0; k < 4; ++k) mem.set32(obj + 32 + 4 * k, mem.u32(kFloorStart + 4 * k));
      mem.set16(obj + 96, 0);
      mem.set32(obj + 48, mem.u32(kFloorTurns));
      mem.set32(obj + 52, mem.u32(kFloorTurns + 4));
  }
  // The landing: two bounces, the first with its cue and dust, then the floor.
  while (mem.s16(obj + 102) <= 2 && mem.f32(obj + 36) < kFloor) {
    const I bounces = mem.s32(obj + 796);
    if (bounces == 0) {
      sound_cue(mem.u32(kLandingCue));
      hermit_drop_dust_spawn();
    }
    if (bounces < 2) {
      // The bounce starts from the height before this frame's fall. From y0 = -312 with a speed of
      // -4, -316 is below the floor, so the speed becomes 0.6 and the height -311.4. The third
      // crossing stops at -314 and goes to step 3.
      const F v = mem.f32(obj + 124) * kBounce;
      mem.set32(obj + 796, static_cast<U>(bounces + 1));
      mem.setf32(obj + 124, v);
      mem.setf32(obj + 36, y0 + v);
    } else {
      mem.setf32(obj + 36, kFloor);
      mem.set16(obj + 102, 3);
    }
  }
  hermit_act_end(obj, runs);
}

// Pins the boss, then pushes it back each frame until the motion ends. The push uses the axis that
// hermit_action_done leaves free: +40 on the floor, +36 on the wall.
template <class L>
void Game<L>::hermit_act32_hit_reaction(U obj) {
  const U rec = hermit_rec(obj);
  bool runs = false;
  switch (mem.s16(obj + 102)) {
    case 0:
      hermit_action_done(obj);
      // The reaction may have interrupted an attack, whose own end would have cleared the role.
      mem.set8(rec + 4, kNoAttack);
      set_motion(obj, static_cast<U>(mem.s16(kReactionMotions + 2 * (rand() % 2))));
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    case 1:
      if (hermit_motion_end(obj)) {
        hermit_hit_reaction_pick(obj);
        break;
      }
      if (mem.u8(rec + 5) != 0) mem.setf32(obj + 40, std::min(mem.f32(obj + 40) + mem.f32(kPush), kPushFloor));
      else mem.setf32(obj + 36, std::max(mem.f32(obj + 36) - mem.f32(kPush), kPushWall));
      runs = true;
      break;
    default: break;
  }
  hermit_act_end(obj, runs);
}

// Chooses the script that follows a reaction and sets the act to 0, so the next frame reads it
// from the start.
template <class L>
auto Game<L>::hermit_hit_reaction_pick(U obj) -> F {
  const U rec = hermit_rec(obj);
  const F d = mem.f32(obj + 160);
  const I near = mem.u8(rec + 5) != 0 ? 29 : 31;
  // Flipping the lowest bit gives the far script: 29 becomes 28 on the floor, 31 becomes 30 on the
  // wall.
  mem.set8(rec + 3, static_cast<std::uint8_t>(d <= 100.0f ? near : near ^ 1));
  mem.set8(rec + 2, 0);
  mem.set16(obj + 96, 0);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kReacting);
  return d;
}

// Repeats a waiting motion and never ends itself; hermit_frame puts back the act saved at +440 of
// the record.
template <class L>
void Game<L>::hermit_act_wait_combat(U obj) {
  if (mem.s16(obj + 102) == 0) {
    static constexpr I kWaits[] = {55, 56, 57};
    const I motion = mem.s16(obj + 96) == 34 ? kGuardHoldMotion : kWaits[rand() % 3];
    set_motion_blend(obj, static_cast<U>(motion), 8, 7);
    mem.set16(obj + 102, 1);
  }
  if ((mem.u8(obj + 965) & 0x10) != 0) {
    hermit_action_done(obj);
    mem.set16(obj + 102, 0);
    // hermit_frame resumes only with this byte set and combat active. After a motion that ended
    // without combat, another must therefore end with combat on before the saved act returns.
    mem.set8(hermit_rec(obj) + 7, static_cast<std::uint8_t>(combat_active()));
  }
  hermit_act_end(obj, true);
}

// With one player the argument is ignored. With two, 0 and 1 are taken as given and anything else,
// including a -1 that wraps to a large unsigned value, draws a seat at random.
template <class L>
void Game<L>::hermit_attack_hit(U seat) {
  if (mem.s16(L::kPlayersInPlay) != 2) return player_hit(mem.s8(L::kLoneSeat), kHitLives, kHitStrength);
  const I s = seat >= 2 ? static_cast<I>(rand() % 2) : static_cast<I>(seat);
  player_hit(s, kHitLives, kHitStrength);
}

template <class L>
void Game<L>::hermit_drop_sound_start() {
  mem.set32(task_create(kDropSound, 88) + 80, 0);
}

// The dust takes its place from ROM, not from the boss's position.
template <class L>
void Game<L>::hermit_drop_dust_spawn() {
  const U t = task_create(kDust, 88);
  for (U at : {44u, 48u, 52u}) mem.set32(t + at, 0);
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, mem.u32(kDustPlace + 4 * k));
  mem.set32(t + 84, 799);
}

// The bodies live in this source file, so an act called from hermit.cpp needs its instantiation
// here to link.
template void Game<A>::hermit_act_end(U, bool);
template void Game<A>::hermit_footstep();
template void Game<A>::hermit_act1_pose(U);
template void Game<A>::hermit_act_walk(U);
template void Game<A>::hermit_act_step(U);
template void Game<A>::hermit_act_attack(U);
template void Game<A>::hermit_act_turn(U);
template void Game<A>::hermit_act20_spit(U);
template void Game<A>::hermit_act21_lunge(U);
template void Game<A>::hermit_act22_guard(U);
template void Game<A>::hermit_act23_guard_hold(U);
template void Game<A>::hermit_act24_guard_end(U);
template void Game<A>::hermit_act31_drop(U);
template void Game<A>::hermit_act32_hit_reaction(U);
template Game<A>::F Game<A>::hermit_hit_reaction_pick(U);
template void Game<A>::hermit_act_wait_combat(U);
template void Game<A>::hermit_attack_hit(U);
template void Game<A>::hermit_drop_sound_start();
template void Game<A>::hermit_drop_dust_spawn();

}  // namespace vesk::port
