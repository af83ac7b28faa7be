// Kind 32, the zombie that carries a kit: its entry, the switch of its act
// routines, act 2's entrances and throw loop (two hand axes), the common end
// of every state's frame (shots, hit motions, death, drawing), the ways it
// ends once the kit is gone, and its own part hits while it is not counted.
// The throws' release and the drum are in kit_zombie_throws.cpp, the iron
// ball in iron_ball.cpp.
#include <algorithm>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kActs = 0xC9760;        // 12-byte rows by act: body motion, first routine, after-hit routine
constexpr U kPoses = 0xC9BE8;       // throw poses of side 1 by pose index; side 0's stand 8 bytes before
constexpr U kRises = 0xA85BC;       // 24-byte rows: rise per frame, rise frames (floats)
constexpr U kHitMotions = 0xC70C0;  // per creature type, per set-up the nine hit-reaction motions
// The act picks a pointer here, and the variant byte at spawn+1 picks a signed byte in the list it
// points to; kind32_hits reads it when life runs out.
constexpr U kKillFlags = 0xC9BF0;   // per act a byte list by variant: event flag or -1
constexpr U kWalkOffSpeed = 0xC9BD0, kWalkOffTurn = 0xC9BD4, kWalkOffTurnB = 0xC9BD8;
constexpr U kWalkOffStep = 0xC6818, kHopStep = 0xC681C;  // words naming the move steps
constexpr U kDeactivateFlag = 0x51E981;

constexpr U kEnemyWaitCamera = 0x77350;
// Values for word 0 of the record, which holds the current state's routine. A state is entered by
// storing its value and calling its frame method at once, so the new state already runs in the
// frame of the change.
constexpr U kHidden = 0x7F170, kRising = 0x7F0A0, kWalkingIn = 0x7F310, kThrowWait = 0x7F400;
constexpr U kThrowReady = 0x7F580, kThrowing = 0x7F5D0, kWalkingOff = 0x7F840, kHopping = 0x7F970;
constexpr U kAct2HitWait = 0x7FA10, kAct2RiseStart = 0x83270, kStanding = 0x7FEB0, kDrumKnocked = 0x80120;

// Record fields.
constexpr U kFlags = 88, kAiState = 92, kMotionIndex = 96, kSetup = 100, kStep = 102, kDeathStyle = 110;
constexpr U kLife = 112, kType = 204, kMotion = 208, kMotionFrame = 244, kFrames = 248, kFrames2 = 268;
constexpr U kRiseFrames = 80, kPlace = 743, kTimer = 748, kAttackAtOnce = 772, kKillWord = 776, kWalkLevel = 816;
// Offset 828 has two uses: the walk-in keeps its starting x there, the walk-off its position along
// the spline. The walk-off therefore resets it to 0 before the first step.
constexpr U kActWord = 800, kSignal = 804, kRow = 808, kPathAt = 828, kStartX = 828, kStartZ = 832;
constexpr U kSpawn = 860, kSpawnCopy = 872, kSpline = 892, kFalling = 824;
constexpr U kCountFlags = 964, kMotionFlags = 965, kLayerFlags = 966;
// kShotBits is bits 1, 2 and 8. The frame tail clears them after drawing, so a test of bit 8 must
// come before that point.
constexpr U kAiOn = 0x1, kShotBits = 0x106, kReacting = 0x10000000, kNoReaction = 0x80000000;
constexpr std::uint8_t kCounted = 0x08, kEnded = 0x10, kEnded2 = 0x20, kPoseReady = 0x40;
constexpr std::uint8_t kStill = 0x01, kSecondLayer = 0x20;

constexpr U kAxeLeft = 1502, kAxeRight = 1501;  // node 5's and node 8's axe models
constexpr U kStance = 497, kWalk = 518, kStanceHit = 528;

}  // namespace

template <class L>
void Game<L>::kind32_call(U routine, U obj) {
  // The addresses listed here run as methods of this class; any other goes to call_routine. Both
  // the first routine from the act table and the routine that follows a hit reaction come through
  // here.
  switch (routine) {
    case 0x46F60: kind32_act4_iron_ball(obj); break;
    case 0x478E0: kind32_act4_after_hit(obj); break;
    case 0x47950: kind32_act4_recover(obj); break;
    case 0x7EFC0: kind32_act2_stance(obj); break;
    case 0x7F9F0: kind32_act2_after_hit(obj); break;
    case 0x7FBA0: kind32_act3_drum(obj); break;
    case 0x7FF40: kind32_act3_after_hit(obj); break;
    case 0x7FFF0: kind32_act3_recover(obj); break;
    case kAct2RiseStart: kind32_act2_rise_start(obj); break;
    default: call_routine(routine, obj);
  }
}

template <class L>
auto Game<L>::kind32_spawn(U obj) -> U {
  // Reads the copy at +872, which the entry fills before anything else. Every helper that needs
  // the spawn data relies on that order.
  return mem.u32(obj + kSpawnCopy);
}

template <class L>
void Game<L>::kind32_flag(U at, std::uint8_t bit, bool on) {
  mem.set8(at, on ? mem.u8(at) | bit : mem.u8(at) & ~bit);
}

template <class L>
void Game<L>::kind32_word_bit(U at, U bit, bool on) {
  mem.set32(at, on ? mem.u32(at) | bit : mem.u32(at) & ~bit);
}

template <class L>
auto Game<L>::kind32_stance_motion() -> U {
  // The lowest bit of the frame counter serves as a coin toss: an even frame gives 498, an odd one
  // 497.
  return 498 - (mem.u8(L::kSpriteFrame) & 1);
}

template <class L>
bool Game<L>::kind32_motion_near_end(U obj) {
  // An equality, not a limit: a motion of length 40 answers true at frame 38 and false again at
  // 39. The caller has to ask on every frame.
  const I length = sword(L::kMotionLengths + 4 * static_cast<U>(mem.s16(obj + kMotion)));
  return length == mem.s16(obj + kMotionFrame) + 2;
}

template <class L>
auto Game<L>::kind32_pose(U obj, U side) -> U {
  // Bits 10-12 of the spawn halfword select the pose. With k = 1, side 1 reads kPoses + 2 and side
  // 0 reads kPoses - 6.
  const U k = (mem.u16(kind32_spawn(obj) + 12) >> 10) & 7;
  return static_cast<U>(mem.s16(kPoses + 2 * k - (side == 0 ? 8 : 0)));
}

template <class L>
void Game<L>::kind32_uncount(U obj) {
  // Leaves the kCounted bit alone, and a second call would subtract twice. Callers therefore clear
  // the bit first, or exit the task straight after.
  enemy_counts_add(-1);
  if (mem.u8(obj + kPlace) != 0xFF) enemy_attack_slot_free(obj);
}

template <class L>
void Game<L>::kind32_end_as_spawn_says(U obj) {
  // Below 64 means bits 6 and 7 of the byte are both clear: 0x3F joins the common enemy flow, 0x40
  // stands down. Walking off is not offered here, unlike after the last axe.
  if (mem.u8(kind32_spawn(obj) + 12) < 64)
    kind32_deactivate(obj);
  else
    kind32_stand_down(obj);
}

template <class L>
void Game<L>::kind32_view_position(U obj) {
  const Gxu::Out v = boss_stored_xform(5, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40));
  for (U k = 0; k < 3; ++k) mem.set32(obj + 152 + 4 * k, v.words[k]);
}

// Entry.
template <class L>
void Game<L>::kind32_zombie_kit(U obj) {
  const U spawn = mem.u32(obj + kSpawn);
  mem.set32(obj + kSpawnCopy, spawn);
  // The act goes into kSetup and steers the tail (acts 2, 3 and 4) until kind32_deactivate sets it
  // to 0.
  const I act = mem.s8(spawn);
  mem.set16(obj + kSetup, static_cast<std::uint16_t>(act));
  mem.set16(obj + kMotionIndex, 0);
  const I type = mem.s16(spawn + 4);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  const U row = kActs + static_cast<U>(12 * act);
  body_init(obj, type, static_cast<U>(mem.s16(row)));
  creature_type_setup(obj);
  // In this one event, bit 1 of +108 is cleared on the object that kBodyOwner names.
  if (mem.u8(L::kChapter) == 0 && mem.u8(L::kArea) == 9 && mem.u8(L::kEventIndex) == 3) {
    const U other = mem.u32(L::kBodyOwner);
    mem.set16(other + 108, mem.u16(other + 108) & ~2u);
  }
  mem.setf32(obj + 64, 32768.0f);
  kind32_flag(obj + kLayerFlags, kStill, true);
  // Set before the first routine runs, because some entrances of acts 2 and 3 replace this 2 with
  // 1.
  if ((mem.u8(spawn + 3) & 0x10) != 0) mem.set16(obj + kDeathStyle, 2);
  enemy_counts_add(1);
  attack_slot_take_wide(obj);
  pick_target_player_rand(obj);
  mem.set32(obj + kFalling, 0);
  mem.set32(obj + kKillWord, 0);
  // The state word is stored before the call, since the routine may move on to another state at
  // once and its value must be the one that stays.
  const U first = mem.u32(row + 4);
  mem.set32(obj, first);
  kind32_call(first, obj);
}

// Act 2: the entrance by bits 1-3 of spawn+3.
template <class L>
void Game<L>::kind32_act2_stance(U obj) {
  const U spawn = kind32_spawn(obj);
  mem.set32(obj + kActWord, 0);
  // The delay before the first throw. Later throws take theirs from spawn+8.
  setword(obj + kTimer, mem.s16(spawn + 6));
  mem.set32(obj + kSpline, mem_alloc(72));
  // Example: 0x08 at spawn+3 gives 4, the rise. The values 3, 5, 6 and 7 fall to the default,
  // which starts like 0 but with death style 1.
  switch ((mem.u8(spawn + 3) >> 1) & 7) {
    case 0: kind32_act2_ready(obj); break;
    case 1: kind32_act2_walk_in(obj); break;
    case 2: kind32_act2_hidden(obj); break;
    case 4: kind32_act2_rise(obj); break;
    default:
      mem.set16(obj + kDeathStyle, 1);
      kind32_act2_ready(obj);
  }
}

// Walks in from the set-back distance behind its spawn point, along its heading.
template <class L>
void Game<L>::kind32_act2_walk_in(U obj) {
  const U spawn = kind32_spawn(obj);
  const F back = mem.f32(spawn + 56), step = mem.f32(spawn + 60);
  const U heading = mem.u32(obj + 48);
  if (pc_path()) {
    pm::Matrix h;
    h.rotate_y(heading);
    // Both vectors are turned by the heading alone. The first is added to the position, the second
    // becomes the velocity per frame.
    const auto off = h.apply(0.0f, 0.0f, -back);
    const auto v = h.apply(0.0f, 0.0f, step);
    for (U k = 0; k < 3; ++k) {
      mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + off[k]);
      mem.setf32(obj + 120 + 4 * k, v[k]);
    }
  } else {
    gx(5);
    gx(16);
    // Here the position is part of the matrix, so the transformed point is already the new place
    // and is stored, not added. The matrix is then started afresh for the velocity, which must not
    // contain the position.
    gx(136, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
    gx(21, {heading});
    const Gxu::Out at = gx(26, {0, 0, fbits(-back)});
    for (U k = 0; k < 3; ++k) mem.set32(obj + 32 + 4 * k, at.words[k]);
    gx(16);
    gx(21, {heading});
    const Gxu::Out v = gx(26, {0, 0, fbits(step)});
    gx(6);
    for (U k = 0; k < 3; ++k) mem.set32(obj + 120 + 4 * k, v.words[k]);
  }
  // Taken after the set-back, so that the distance walked is measured from the real starting
  // point.
  mem.set32(obj + kStartX, mem.u32(obj + 32));
  mem.set32(obj + kStartZ, mem.u32(obj + 40));
  set_motion(obj, kWalk);
  kind32_flag(obj + kLayerFlags, kStill, false);
  mem.set32(obj, kWalkingIn);
  kind32_act2_walk_in_frame(obj);
}

template <class L>
void Game<L>::kind32_act2_walk_in_frame(U obj) {
  // Height is left alone, and the distance below ignores it too on both paths.
  mem.setf32(obj + 32, mem.f32(obj + 32) + mem.f32(obj + 120));
  mem.setf32(obj + 40, mem.f32(obj + 40) + mem.f32(obj + 128));
  F d;
  if (pc_path()) {
    const F dx = mem.f32(obj + 32) - mem.f32(obj + kStartX), dz = mem.f32(obj + 40) - mem.f32(obj + kStartZ);
    d = pm::fast_sqrt(dx * dx + dz * dz);
  } else {
    d = gx(31, {mem.u32(obj + kStartX), 0, mem.u32(obj + kStartZ), mem.u32(obj + 32), 0, mem.u32(obj + 40)}).f(0);
  }
  // Both conditions must hold: the set-back distance is passed and the walk motion has ended. With
  // a set-back of 30 and a step of 1, frame 31 is the first to pass the distance test, but the
  // zombie walks on until its motion ends.
  if (d > mem.f32(kind32_spawn(obj) + 56) && (mem.u8(obj + kMotionFlags) & kEnded) != 0)
    kind32_act2_ready(obj);
  else
    kind32_hits(obj);
}

// Hides in a throw pose of a random side until combat starts, then throws at once.
template <class L>
void Game<L>::kind32_act2_hidden(U obj) {
  // The side is kept in kSignal so that the pose can be found again later, as kind32_hide_pose
  // does.
  mem.set32(obj + kSignal, rand() % 2);
  set_motion(obj, kind32_pose(obj, mem.u32(obj + kSignal)));
  mem.set32(obj, kHidden);
  // A delay of 10 at spawn+6 starts the counter at 20. It stays at 20 while hidden, because each
  // frame subtracts 1 before the tail adds 1, and it runs on once combat starts.
  setword(obj + kFrames, 30 - mem.s16(kind32_spawn(obj) + 6));
  kind32_flag(obj + kLayerFlags, kStill, true);
  kind32_act2_hidden_frame(obj);
}

template <class L>
void Game<L>::kind32_act2_hidden_frame(U obj) {
  if (combat_active() != 0) {
    kind32_throw_begin(obj);
    return;
  }
  // The tail's advance is taken back: the pose's counter holds.
  setword(obj + kFrames, sword(obj + kFrames) - 1);
  kind32_hits(obj);
}

// A rise by the profile of spawn+2, acts 2 and 4: the AI and shot bits
// off, the frames from the profile; a step climbs one frame's rise and is
// true on the last frame.
template <class L>
void Game<L>::kind32_rise_begin(U obj) {
  const U row = kRises + static_cast<U>(24 * mem.s8(kind32_spawn(obj) + 2));
  // 0x107 is kAiOn together with kShotBits. With kAiOn off, kind32_part_hits does nothing; act 2
  // sets the bit again when the rise is over.
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~0x107u);
  setword(obj + kRiseFrames, util::truncToInt32(mem.f32(row + 4)));
}

template <class L>
bool Game<L>::kind32_rise_step(U obj) {
  const U row = kRises + static_cast<U>(24 * mem.s8(kind32_spawn(obj) + 2));
  const I left = count_down(obj + kRiseFrames);
  // Added before the result is returned, so the last frame climbs as well.
  mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(row));
  return left == 1;
}

template <class L>
void Game<L>::kind32_act2_rise(U obj) {
  set_motion(obj, kStance);
  kind32_flag(obj + kLayerFlags, kStill, true);
  mem.set32(obj, kRising);
  kind32_rise_begin(obj);
  kind32_act2_rise_frame(obj);
}

template <class L>
void Game<L>::kind32_act2_rise_frame(U obj) {
  // Each path through a frame method should reach the tail once. The last frame gets there through
  // kind32_throw_wait, so it must not call kind32_hits here as well.
  if (!kind32_rise_step(obj)) {
    kind32_hits(obj);
    return;
  }
  mem.set32(obj, kThrowWait);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kAiOn);
  kind32_throw_wait(obj);
}

// Back to waiting for the next throw.
template <class L>
void Game<L>::kind32_to_throw_wait(U obj) {
  mem.set32(obj, kThrowWait);
  kind32_flag(obj + kLayerFlags, kStill, true);
  kind32_throw_wait(obj);
}

template <class L>
void Game<L>::kind32_act2_ready(U obj) {
  // A running motion is replaced at once; only motion 0 is blended into the stance.
  if (mem.s16(obj + kMotion) != 0)
    set_motion(obj, kStance);
  else
    set_motion_blend(obj, kStance, 0, 4);
  kind32_to_throw_wait(obj);
}

template <class L>
void Game<L>::kind32_act2_rise_start(U obj) {
  body_second_motion(obj, 0);
  // A timer of 1 runs out in the very next countdown, so after a hit reaction the zombie goes for
  // its next throw in this same frame if combat is active.
  setword(obj + kTimer, 1);
  mem.set16(obj + kMotion, 0);
  set_motion_blend(obj, kStance, 0, 4);
  kind32_to_throw_wait(obj);
}

// Which hands still hold an axe: bit 0 node 5's, bit 1 node 8's.
template <class L>
auto Game<L>::kind32_bare_hands(U obj) -> U {
  // A result of 0 means that no axe is left, and 3 that both are there. The test compares models,
  // so it follows whatever changes a hand's model, including the release of an axe.
  return (body_node_model(obj, 5) == kAxeLeft ? 1u : 0u) | (body_node_model(obj, 8) == kAxeRight ? 2u : 0u);
}

template <class L>
void Game<L>::kind32_throw_wait(U obj) {
  if (combat_active() == 0) {
    kind32_hits(obj);
    return;
  }
  // The timer only runs during combat. Zero and negative values count as 1: both 0 and 1 lead to a
  // throw in the first combat frame, 30 in the thirtieth.
  setword(obj + kTimer, std::max(sword(obj + kTimer), 1) - 1);
  if (sword(obj + kTimer) == 0) {
    const U hands = kind32_bare_hands(obj);
    if (hands == 0) {
      kind32_after_throw(obj);
      return;
    }
    U side;
    // With one axe left, the side is that of the hand holding it: node 8 is side 1, node 5 side 0.
    // With both left the choice is random, except that variant 5 starts with side 0.
    if (hands == 2)
      side = 1;
    else if (hands == 1)
      side = 0;
    else
      side = mem.u8(kind32_spawn(obj) + 1) == 5 ? 0 : rand() % 2;
    mem.set32(obj + kSignal, side);
    set_motion_blend(obj, kind32_pose(obj, side), 0, 4);
    mem.set32(obj, kThrowReady);
    if ((mem.u8(obj + kMotionFlags) & kPoseReady) != 0) {
      kind32_throw_begin(obj);
      return;
    }
  }
  kind32_hits(obj);
}

template <class L>
void Game<L>::kind32_throw_begin(U obj) {
  // The row is looked up from the motion now playing, and a motion without a row halts with a
  // debug text. The throw pose must therefore be set before this call. The row is stored so that
  // later frames need no second look-up.
  kind32_axe_throw_row(obj, obj + kRow);
  mem.set32(obj, kThrowing);
  kind32_axe_throw_frame(obj);
}

template <class L>
void Game<L>::kind32_throw_ready_start(U obj) {
  mem.set32(obj, kThrowReady);
  kind32_throw_ready(obj);
}

template <class L>
void Game<L>::kind32_throw_ready(U obj) {
  if ((mem.u8(obj + kMotionFlags) & kPoseReady) != 0)
    kind32_throw_begin(obj);
  else
    kind32_hits(obj);
}

template <class L>
void Game<L>::kind32_axe_throw(U obj) {
  kind32_throw_begin(obj);
}

template <class L>
void Game<L>::kind32_axe_throw_frame(U obj) {
  const U row = mem.u32(obj + kRow);
  // Equality lets the axe go on one frame of the motion only. This comes before the end test, so
  // an axe released on the last frame is already missing when the hands are checked.
  if (kind32_release_frame(row) == mem.s16(obj + kMotionFrame)) kind32_axe_release(obj, row);
  if ((mem.u8(obj + kMotionFlags) & kEnded) == 0) {
    kind32_hits(obj);
    return;
  }
  if (kind32_bare_hands(obj) == 0) {
    kind32_after_throw(obj);
    return;
  }
  // Counts the throws after which an axe remained; the last throw leaves through the branch above
  // and is not added.
  mem.set32(obj + kActWord, mem.u32(obj + kActWord) + 1);
  setword(obj + kTimer, mem.s16(kind32_spawn(obj) + 8));
  mem.set16(obj + kMotion, 0);
  set_motion_blend(obj, kStance, 0, 4);
  kind32_to_throw_wait(obj);
}

template <class L>
void Game<L>::kind32_hide_pose(U obj, U blend) {
  const U pose = kind32_pose(obj, mem.u32(obj + kSignal));
  if (blend == 0)
    set_motion(obj, pose);
  else
    set_motion_blend(obj, pose, 0, 4);
}

// What follows the last axe: a hop, or the ending of bits 6-7 of spawn+12.
template <class L>
void Game<L>::kind32_after_throw(U obj) {
  // Bit 8 wins over the ending in bits 6-7. Past this test it is known to be clear, so the
  // three-bit field holds 0 to 3: 0x40 stands down, 0x80 walks off still counted, 0xC0 is
  // uncounted first, and 0 joins the common flow.
  const U f = mem.u16(kind32_spawn(obj) + 12);
  if ((f & 0x100) != 0) {
    kind32_after_throw_walk(obj);
    return;
  }
  switch ((f >> 6) & 7) {
    case 1: kind32_stand_down(obj); break;
    case 2: kind32_walk_off(obj); break;
    case 3: kind32_leave(obj); break;
    default: kind32_deactivate(obj);
  }
}

// Hits. A hit reaction ends when the end bit of the layer in use is set.
template <class L>
auto Game<L>::kind32_hit_reaction_done(U obj, U next) -> I {
  // A return of 1 means that the next state has already run its frame, so the caller must skip the
  // tail; 0 means the reaction is still playing.
  const std::uint8_t end = (mem.u8(obj + kLayerFlags) & kSecondLayer) != 0 ? kEnded2 : kEnded;
  if ((mem.u8(obj + kMotionFlags) & end) == 0) return 0;
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kReacting);
  // An uncounted zombie has already stood down or begun to leave, so it goes back to standing
  // instead of to the act's next routine.
  if ((mem.u8(obj + kCountFlags) & kCounted) != 0) {
    kind32_call(next, obj);
    return 1;
  }
  set_motion_blend(obj, kind32_stance_motion(), 0, 8);
  mem.set32(obj, kStanding);
  kind32_after_throw_stance_frame(obj);
  return 1;
}

template <class L>
void Game<L>::kind32_act2_after_hit(U obj) {
  mem.set32(obj, kAct2HitWait);
  kind32_act2_hit_wait(obj);
}

template <class L>
void Game<L>::kind32_act2_hit_wait(U obj) {
  if (kind32_hit_reaction_done(obj, kAct2RiseStart) == 0) kind32_hits(obj);
}

template <class L>
void Game<L>::kind32_part_hits(U obj) {
  if ((mem.u32(obj + kFlags) & kAiOn) == 0) return;
  // Set before the loop, so that the hits are tested on behalf of this zombie's body. Cut parts
  // are freed after the loop, while no child index is in use any more.
  mem.set32(L::kBodyOwner, obj);
  const U root = mem.u32(obj + 200);
  for (U j = 0; j < node_count(root); ++j) part_hit(node_child(root, j));
  body_free_cut_parts(root);
}

// The frame tail every state ends with.
template <class L>
void Game<L>::kind32_hits(U obj) {
  const I act = mem.s16(obj + kSetup);
  const U spawn = kind32_spawn(obj);
  if (act == 3) {
    const U w = mem.u32(obj + kActWord);
    // The kit was hit while still held. Bits 2 and 3 are set before kind32_hit_react, which may
    // call this method again: with bit 2 set, this branch is not taken a second time. Step 0 makes
    // the reaction start its motion.
    if ((w & 7) == 0 && (mem.u32(obj + kSignal) & 1) != 0) {
      mem.set16(obj + kStep, 0);
      mem.set32(obj, kDrumKnocked);
      mem.set32(obj + kActWord, w | 0xC);
      kind32_hit_react(obj);
      return;
    }
    // Bit 0 follows bit 4, which kind32_throw sets from the release frame on: 0x10 becomes 0x11.
    // The test above sees the old word, so on the release frame itself a signal can still knock
    // the kit away.
    mem.set32(obj + kActWord, (w & ~1u) | ((w >> 4) & 1));
  }
  // Hit part and frame damage are shared globals. They are cleared here so that what is read below
  // comes from this frame's test of this zombie.
  mem.set8(L::kHitPart, 0);
  mem.set32(L::kCreatureType, static_cast<U>(mem.s16(obj + kType)));
  mem.set16(L::kFrameDamage, 0);
  if ((mem.u8(obj + kCountFlags) & kCounted) != 0)
    enemy_part_hits(obj);
  else
    kind32_part_hits(obj);

  const I c = mem.s8(L::kHitPart);
  const I ai = mem.s16(obj + kAiState);
  if (c != 0 && (mem.u32(obj + kFlags) & kNoReaction) == 0 && ai != 7 && ai != 8) {
    const auto own = [&](U motion) {
      body_second_motion(obj, 0);
      set_motion(obj, motion);
      mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kReacting);
      enemy_voice(obj, 0);
    };
    if (act == 4) {
      // Offset 16 is entry 4 of the type's table, one pointer per set-up, matching act 4. The hit
      // part is reduced to nine motions: part 11 gives 2, the word at list + 8.
      const U list = mem.u32(mem.u32(kHitMotions + 4 * static_cast<U>(mem.s16(obj + kType))) + 16);
      own(mem.u32(list + static_cast<U>(4 * (c % 9))));
    } else if (act == 3 && (mem.u32(obj + kActWord) & 7) == 0) {
      own(kStanceHit);
    } else {
      enemy_hit_reaction(obj);
    }
  }
  // Needs a reaction in progress and bit 8 from this frame. Only the state word changes, so the
  // after-hit routine starts on the next frame while this one is finished normally.
  if ((mem.u32(obj + kFlags) & (kReacting | 0x100)) == (kReacting | 0x100))
    mem.set32(obj, mem.u32(kActs + static_cast<U>(12 * act) + 8));
  if ((mem.u32(obj + kFalling) & 1) != 0)
    enemy_fall_death_check(obj);
  else
    enemy_check_death(obj);
  // The list entry is the number of the item flag to set, and -1 means none. Doing this again on
  // later frames only writes the same 1.
  if (mem.s16(obj + kLife) < 1) {
    const I f = mem.s8(mem.u32(kKillFlags + static_cast<U>(4 * act)) + mem.u8(spawn + 1));
    if (f != -1) mem.set8(L::kItemFlags + static_cast<U>(f), 1);
  }
  // The value 8 is the rise entrance. The shadow of such a zombie is set from its own current
  // height.
  if ((act == 2 || act == 4) && (mem.u8(spawn + 3) & 0xE) == 8)
    shadow_setup(mem.f32(obj + 36));
  else
    shadow_update(obj);
  object_draw(obj);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kShotBits);
  depth_list_add(obj);
  mem.set32(obj + kFrames, mem.u32(obj + kFrames) + 1);
  mem.set32(obj + kFrames2, mem.u32(obj + kFrames2) + 1);
  kind32_view_position(obj);
}

// Endings.
template <class L>
void Game<L>::kind32_stand_down(U obj) {
  // Cleared so that a later hit reaction returns to standing and hits go through kind32_part_hits.
  kind32_flag(obj + kCountFlags, kCounted, false);
  set_motion_blend(obj, kind32_stance_motion(), 0, 8);
  kind32_uncount(obj);
  mem.set32(obj, kStanding);
  kind32_after_throw_stance_frame(obj);
}

template <class L>
void Game<L>::kind32_after_throw_stance(U obj) {
  kind32_stand_down(obj);
}

template <class L>
void Game<L>::kind32_after_throw_stance_frame(U obj) {
  const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
  const F seen = pc_path() ? pc_view_test(x, y, z, 20.0f) : gx(123, {fbits(x), fbits(y), fbits(z), fbits(20.0f)}).f(0);
  // Stays, still drawn and open to hits, until the view test with radius 20 turns negative. No
  // uncounting is needed on the way out, since both ways into this state have it behind them.
  if (seen >= 0) {
    kind32_hits(obj);
    return;
  }
  enemy_free_extras(obj);
  body_free_parts(obj);
  task_exit();
}

template <class L>
void Game<L>::kind32_leave(U obj) {
  kind32_flag(obj + kCountFlags, kCounted, false);
  // Uncounted at the start of the walk. The cleared bit keeps the end of the walk from subtracting
  // again.
  kind32_uncount(obj);
  kind32_walk_off(obj);
}

template <class L>
void Game<L>::kind32_walk_off_call(U obj) {
  kind32_walk_off(obj);
}

// The walk-off's two angles from the spline, handed to the relocation hook.
template <class L>
void Game<L>::kind32_walk_off_angles(U obj) {
  LocalScope scope(*this);
  const U out = local_alloc(8);
  // The two results lie in local memory for the relocation calls and are copied to the record
  // before the scope ends.
  spline_advance(obj, mem.u32(obj + kSpline), mem.u32(kWalkOffTurn), mem.u32(kWalkOffTurnB), out, out + 4);
  relocate(4, out, 4);
  relocate(5, out + 4, 4);
  mem.set32(obj + 44, mem.u32(out));
  mem.set32(obj + 48, mem.u32(out + 4));
}

template <class L>
void Game<L>::kind32_walk_off(U obj) {
  const U spawn = kind32_spawn(obj);
  mem.set32(obj + kFlags, (mem.u32(obj + kFlags) & ~kShotBits) | kNoReaction);
  set_motion(obj, kWalk);
  kind32_flag(obj + kLayerFlags, kStill, false);
  {
    LocalScope scope(*this);
    const U points = local_alloc(64);
    // Three points of three words each: the present position, then the two at spawn+20 and
    // spawn+32.
    for (U k = 0; k < 3; ++k) {
      mem.set32(points + 4 * k, mem.u32(obj + 32 + 4 * k));
      mem.set32(points + 12 + 4 * k, mem.u32(spawn + 20 + 4 * k));
      mem.set32(points + 24 + 4 * k, mem.u32(spawn + 32 + 4 * k));
    }
    spline_segment_init(mem.u32(obj + kSpline), points);
  }
  // Must precede the first spline step: in act 2 the walk-in may have left a world coordinate in
  // this field, and a value above 1 would end the walk at once.
  mem.setf32(obj + kPathAt, 0.0f);
  mem.set32(obj + 116, mem.u32(kWalkOffSpeed));
  kind32_walk_off_angles(obj);
  mem.set32(obj, kWalkingOff);
  kind32_walk_off_frame(obj);
}

template <class L>
void Game<L>::kind32_walk_off_frame(U obj) {
  kind32_walk_off_angles(obj);
  mem.set32(obj + 188, mem.u32(obj + 44));
  mem.set32(obj + 192, mem.u32(obj + 48));
  call_routine(mem.u32(kWalkOffStep), obj);
  if (!(mem.f32(obj + kPathAt) > 1.0f)) {
    kind32_hits(obj);
    return;
  }
  // Only a walk-off that was not started by kind32_leave can still be counted here.
  if ((mem.u8(obj + kCountFlags) & kCounted) != 0) kind32_uncount(obj);
  enemy_free_extras(obj);
  body_free_parts(obj);
  task_exit();
}

// The hop down: up at 2.0, falling at 0.1 a frame, until below the floor.
template <class L>
void Game<L>::kind32_after_throw_walk(U obj) {
  set_motion(obj, kWalk);
  // Added once a frame, -0.1 uses up the upward speed of 2.0 in 20 frames; after that the zombie
  // falls.
  const F accel[3] = {0.0f, -0.1f, 0.0f}, velocity[3] = {0.0f, 2.0f, 0.0f};
  for (U k = 0; k < 3; ++k) {
    mem.setf32(obj + 132 + 4 * k, accel[k]);
    mem.setf32(obj + 120 + 4 * k, velocity[k]);
  }
  mem.set32(obj, kHopping);
  mem.set16(obj + kMotionIndex, 0);
  kind32_flag(obj + kLayerFlags, kStill, true);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kNoReaction);
  // This bit sends the tail to enemy_fall_death_check instead of the usual death check.
  mem.set32(obj + kFalling, mem.u32(obj + kFalling) | 1);
  kind32_after_throw_walk_n(obj);
}

template <class L>
void Game<L>::kind32_after_throw_walk_n(U obj) {
  U kept[6];
  // Six words from +32: the position and the three angles. If the step ends below the floor they
  // are put back, so the zombie is handed over from its last place that was not below it.
  for (U k = 0; k < 6; ++k) kept[k] = mem.u32(obj + 32 + 4 * k);
  call_routine(mem.u32(kHopStep), obj);
  if (!(mem.f32(L::kDefaultFloor) > mem.f32(obj + 36))) {
    kind32_hits(obj);
    return;
  }
  for (U k = 0; k < 6; ++k) mem.set32(obj + 32 + 4 * k, kept[k]);
  obj_velocity_zero(obj);
}

template <class L>
void Game<L>::obj_velocity_zero(U obj) {
  // Clears velocity and acceleration, +120 to +143, and then also hands the zombie over, so this
  // is no plain reset.
  for (U k = 0; k < 6; ++k) mem.set32(obj + 120 + 4 * k, 0);
  kind32_deactivate(obj);
}

// Hands the zombie to the common enemy flow; it stays counted.
template <class L>
void Game<L>::kind32_deactivate(U obj) {
  // Has to come before kSetup is set to 0 below, or act 2 would no longer be recognised.
  if (mem.s16(obj + kSetup) == 2 && mem.u8(kind32_spawn(obj) + 1) == 6) mem.set8(kDeactivateFlag, 1);
  body_second_motion(obj, 0);
  if (mem.s8(obj + kPlace) != -1) enemy_attack_slot_free(obj);
  mem.set32(obj + kWalkLevel, 1);
  mem.set32(obj + kAttackAtOnce, 1);
  // From here the common camera wait runs the zombie. Step, set-up and timer are zeroed with it,
  // which also ends the act-specific branches of the tail.
  mem.set32(obj, kEnemyWaitCamera);
  mem.set16(obj + kStep, 0);
  mem.set16(obj + kSetup, 0);
  mem.set32(obj + kTimer, 0);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kAiOn);
  kind32_flag(obj + kLayerFlags, kStill, false);
  enemy_wait_camera_stop(obj);
}

// The methods are templates defined in this source file, so each one used from another needs its
// instantiation here; without it the program does not link.
template void Game<A>::kind32_call(U, U);
template auto Game<A>::kind32_spawn(U) -> U;
template void Game<A>::kind32_flag(U, std::uint8_t, bool);
template void Game<A>::kind32_word_bit(U, U, bool);
template auto Game<A>::kind32_stance_motion() -> U;
template bool Game<A>::kind32_motion_near_end(U);
template auto Game<A>::kind32_pose(U, U) -> U;
template void Game<A>::kind32_uncount(U);
template void Game<A>::kind32_end_as_spawn_says(U);
template void Game<A>::kind32_view_position(U);
template void Game<A>::kind32_zombie_kit(U);
template void Game<A>::kind32_act2_stance(U);
template void Game<A>::kind32_act2_walk_in(U);
template void Game<A>::kind32_act2_walk_in_frame(U);
template void Game<A>::kind32_act2_hidden(U);
template void Game<A>::kind32_act2_hidden_frame(U);
template void Game<A>::kind32_rise_begin(U);
template bool Game<A>::kind32_rise_step(U);
template void Game<A>::kind32_act2_rise(U);
template void Game<A>::kind32_act2_rise_frame(U);
template void Game<A>::kind32_to_throw_wait(U);
template void Game<A>::kind32_act2_ready(U);
template void Game<A>::kind32_act2_rise_start(U);
template auto Game<A>::kind32_bare_hands(U) -> U;
template void Game<A>::kind32_throw_wait(U);
template void Game<A>::kind32_throw_begin(U);
template void Game<A>::kind32_throw_ready_start(U);
template void Game<A>::kind32_throw_ready(U);
template void Game<A>::kind32_axe_throw(U);
template void Game<A>::kind32_axe_throw_frame(U);
template void Game<A>::kind32_hide_pose(U, U);
template void Game<A>::kind32_after_throw(U);
template auto Game<A>::kind32_hit_reaction_done(U, U) -> I;
template void Game<A>::kind32_act2_after_hit(U);
template void Game<A>::kind32_act2_hit_wait(U);
template void Game<A>::kind32_part_hits(U);
template void Game<A>::kind32_hits(U);
template void Game<A>::kind32_stand_down(U);
template void Game<A>::kind32_after_throw_stance(U);
template void Game<A>::kind32_after_throw_stance_frame(U);
template void Game<A>::kind32_leave(U);
template void Game<A>::kind32_walk_off_call(U);
template void Game<A>::kind32_walk_off_angles(U);
template void Game<A>::kind32_walk_off(U);
template void Game<A>::kind32_walk_off_frame(U);
template void Game<A>::kind32_after_throw_walk(U);
template void Game<A>::kind32_after_throw_walk_n(U);
template void Game<A>::obj_velocity_zero(U);
template void Game<A>::kind32_deactivate(U);

}  // namespace vesk::port
