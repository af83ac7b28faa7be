// Scripted enemy acts: the acts of a guard zombie that neither chase nor
// attack a researcher — scenery, a walk to the spawn record's point, a start
// as a common enemy, the inert guard, the wait for the camera, the walk to a
// spot with its route flag, the walk beside a person, act 16's bite and
// after-bite, the guard released in chapter 2 — and the hand-over of a
// scripted enemy to the common enemy AI.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

// Routine words: an act moves on by writing one of these to the record's first word, and the new
// routine takes over from the old one without further bookkeeping.
constexpr U kRunAfter = 0x53EA0, kScriptedFrame = 0x53910, kEnemyMain = 0x77410;
constexpr U kAct12Frame = 0x55E50, kAct16FrameB = 0x56120;

// Byte offsets into an enemy record. State, step, setup, frame and play count are 16-bit fields
// here, so a 32-bit write to one would also change its neighbour.
constexpr U kFlags = 88, kState = 92, kStep = 96, kSetup = 100, kDrawFlags = 108, kFrame = 244, kPlays = 246;
constexpr U kMotion = 208, kLostParts = 740, kScene = 748, kWalkLevel = 816, kBiteFrame = 824;
constexpr U kSpawnCopy = 872, kPrey = 912;
constexpr U kReacting = 1u << 28;
constexpr U kNoRootMove = 0x08, kLastFrame = 0x10;  // +965

// The stage flags the scenes use.
constexpr U kCh2Leave = 0x32, kAct16Fight = 0x41;

}  // namespace

// True while the event index still equals the scene number stored in the record. Acts that belong
// to one scene use it to decide when to leave.
template <class L>
bool Game<L>::guard_scene_kept(U obj) {
  return sword(obj + kScene) == mem.s8(L::kEventIndex);
}

template <class L>
void Game<L>::enemy_act1_scenery(U obj) {
  guard_draw_step(obj);
  if (!guard_scene_kept(obj)) guard_leave(obj);
}

// The spawn record holds the goal's x at +4 and z at +12. A false result from the hit step ends
// the frame before any walking or drawing. Reaching the goal changes only the routine word, so
// this frame is still drawn and listed.
template <class L>
void Game<L>::enemy_act2_approach_target(U obj) {
  const U p = mem.u32(obj + kSpawnCopy);
  if (!guard_hit_step(obj)) return;
  if (walk_to(obj, mem.f32(p + 4), mem.f32(p + 12), 0x8000, 8.0f) != 0) mem.set32(obj, kRunAfter);
  guard_draw_step(obj);
  depth_list_add(obj);
}

// Lasts a single frame, since the routine word is replaced whatever the distance. From 10 units
// away or more, the enemy is first walked towards its attack position.
template <class L>
void Game<L>::enemy_act3_start_variant1(U obj) {
  const F d = enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), mem.f32(L::kCameraPosition),
                             mem.f32(L::kCameraPosition + 8));
  if (d >= 10.0f) walk_to_attack_position(obj, 0.5f);
  guard_draw_step(obj);
  mem.set32(obj, kEnemyMain);
  mem.set16(obj + kState, 1);
  mem.set16(obj + kStep, 1);
  mem.set16(obj + kSetup, 1);
  guard_walk_motion(obj);
}

template <class L>
void Game<L>::enemy_act4_inert(U) {}

template <class L>
void Game<L>::enemy_act5_wait_stop(U obj) {
  // The enemy is drawn even while it waits; the hand-over comes only with camera mode 2.
  guard_draw_step(obj);
  if (mem.u32(L::kCameraMode) != 2) return;
  mem.set32(obj, kEnemyMain);
  mem.set16(obj + kState, 1);
  mem.set16(obj + kStep, 2);
  mem.set16(obj + kSetup, 0);
  setword(obj + kWalkLevel, 1);
  // Row 2 matches the step stored above; enemy_scripted_to_ai pairs step and motion row in the
  // same way.
  set_motion(obj, enemy_motion_row(obj, 2));
  enemy_target_distance(obj);
}

template <class L>
void Game<L>::enemy_act12_walk_to_spot(U obj) {
  const U p = mem.u32(obj + kSpawnCopy);
  if (!guard_hit_step(obj)) return;
  guard_draw_step(obj);
  // The pointer is loaded once, so the null test and the call see the same hook. The hook is asked
  // only after walk_to reports a nonzero result; while it answers true the act stays here and asks
  // again next frame.
  const auto hold = gPreyHold.load();
  if (walk_to(obj, mem.f32(p + 4), mem.f32(p + 12), 0x100, 1.0f) != 0 && (hold == nullptr || !hold(obj))) {
    set_motion_blend(obj, 534, 16, 4);
    mem.set32(obj, kAct12Frame);
  }
  depth_list_add(obj);
}

template <class L>
void Game<L>::enemy_act12_frame(U obj) {
  // Shots mark the parts, but the spot motion cannot be cut short.
  guard_part_hits(obj);
  guard_draw_step(obj);
  // Up to motion frame 30 the enemy keeps the heading its walk left it with.
  if (mem.s16(obj + kFrame) >= 31) turn_toward_camera(obj, 0xC0);
  // The routine word changes in the same frame, so this act raises the route flag only once.
  if ((mem.u8(obj + 965) & kLastFrame) != 0) {
    mem.set8(L::kRouteFlag, 1);
    set_motion_blend(obj, 497, 72, 16);
    mem.set32(obj, kScriptedFrame);
  }
  depth_list_add(obj);
}

// Without a person the enemy stands where it is but is still drawn. The result of walk_to is not
// used: arriving does not end this act, only a change of scene does.
template <class L>
void Game<L>::ZombieWalk2Hesk(U obj) {
  const U person = mem.u32(obj + kPrey);
  guard_hit_step(obj);  // the frame goes on after a killing hit
  if (person != 0) walk_to(obj, mem.f32(person + 32), mem.f32(person + 40), 0x180, 8.0f);
  guard_draw_step(obj);
  if (guard_scene_kept(obj))
    depth_list_add(obj);
  else
    guard_leave(obj);
}

template <class L>
void Game<L>::enemy_act16_frame(U obj) {
  const U prey = mem.u32(obj + kPrey);
  if (!guard_hit_step(obj)) return;
  guard_draw_step(obj);
  const bool active = !guard_prey_gone(prey);
  // The bit is added to the prey's flags without touching the others, at the moment the motion
  // frame equals the bite frame and only if the prey is still there.
  if (mem.s16(obj + kFrame) == sword(obj + kBiteFrame) && active) {
    mem.set32(prey + kFlags, mem.u32(prey + kFlags) | kReacting);
    enemy_voice(obj, 3);
  }
  // Clearing the prey in the record lets the test below pass in this same frame.
  if (!active) {
    mem.set32(obj + kPrey, 0);
    mem.set16(obj + kDrawFlags, mem.u16(obj + kDrawFlags) | 1u);
  }
  // With a bite frame of 40, a prey lost at frame 30 ends the act at once, while one lost at frame
  // 50 lets the motion run to its last frame.
  const bool done = mem.s16(obj + kFrame) <= sword(obj + kBiteFrame) || (mem.u8(obj + 965) & kLastFrame) != 0;
  if (mem.u32(obj + kPrey) == 0 && done) {
    mem.set8(obj + 965, mem.u8(obj + 965) & ~kNoRootMove);
    if (mem.s16(obj + 204) == 63)
      set_motion_blend(obj, 584, 50, 8);
    else
      set_motion_blend(obj, 497, 75, 4);
    mem.set32(obj, kAct16FrameB);
  }
  depth_list_add(obj);
}

template <class L>
void Game<L>::enemy_act16_frame_b(U obj) {
  if (!guard_hit_step(obj)) return;
  turn_toward_camera(obj, 0x200);
  guard_draw_step(obj);
  // The play count covers a motion that has started over, whose frame number is low again.
  const bool played = mem.s16(obj + kFrame) > 85 || mem.s16(obj + kPlays) > 0;
  // The fight also needs its stage flag and seat 0 or 1 in state 5, the in-play state. Until then
  // the enemy keeps turning to the camera.
  if (played && mem.u8(L::kItemFlags + kAct16Fight) != 0 && (seat_state(0) == 5 || seat_state(1) == 5))
    enemy_scripted_to_ai(obj);
  depth_list_add(obj);
}

template <class L>
void Game<L>::enemy_frame_end_ch3_ev0(U obj) {
  guard_draw_step(obj);
  if (guard_stage(2, 0) && mem.u8(L::kItemFlags + kCh2Leave) != 0) task_exit();
}

// Turns a scripted enemy into a common one: picks setup and step from the slot record and the
// type, then a motion to match. Type 30 with the record's bit clear gets setup 1, step 2 and walk
// level 1.
template <class L>
typename Game<L>::I Game<L>::enemy_scripted_to_ai(U obj) {
  mem.set32(obj, kEnemyMain);
  const I type = mem.s16(obj + 204);
  const U record = L::kSlotRecords + L::kSlotRecordBytes * mem.u8(obj + 742);
  I setup = 0, step = 1;
  bool alternative = false;
  if ((mem.u8(record + 40) & 1) != 0 || type == 29) {
    setup = 1;
    // Reads the setup the act left behind, so it must come before the new setup is stored below.
    if (mem.s16(obj + kSetup) == 10 && guard_stage(0, 0)) step = 2, alternative = true;
  } else if (type == 30 || type == 63) {
    setup = 1, step = 2, alternative = true;
  } else if (type == 73) {
    step = 2, alternative = true;
  }
  if (alternative) setword(obj + kWalkLevel, 1);
  mem.set16(obj + kSetup, static_cast<std::uint16_t>(setup));
  mem.set16(obj + kStep, static_cast<std::uint16_t>(step));
  const U motion = type == 30 && (mem.u8(obj + kLostParts) & 2) != 0 ? 524 : enemy_motion_row(obj, step);
  // Compared as signed 16 bits, the way the record keeps it. A motion already playing is left
  // alone instead of being blended in again from its start.
  if (static_cast<std::int16_t>(motion) != mem.s16(obj + kMotion)) set_motion_blend(obj, motion, 0, 8);
  mem.set16(obj + kState, 1);
  enemy_target_distance(obj);
  return 0;
}

template bool Game<A>::guard_scene_kept(U);
template void Game<A>::enemy_act1_scenery(U);
template void Game<A>::enemy_act2_approach_target(U);
template void Game<A>::enemy_act3_start_variant1(U);
template void Game<A>::enemy_act4_inert(U);
template void Game<A>::enemy_act5_wait_stop(U);
template void Game<A>::enemy_act12_walk_to_spot(U);
template void Game<A>::enemy_act12_frame(U);
template void Game<A>::ZombieWalk2Hesk(U);
template void Game<A>::enemy_act16_frame(U);
template void Game<A>::enemy_act16_frame_b(U);
template void Game<A>::enemy_frame_end_ch3_ev0(U);
template Game<A>::I Game<A>::enemy_scripted_to_ai(U);

}  // namespace vesk::port
