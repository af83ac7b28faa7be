// The agile creatures of kind 70 (monkeys, the knife throwers, the projectile
// thrower, rubin): the entry and the spawn's initialisation, the family's
// switch from routine addresses to members, the frame with the route check of
// chapter 1, the hits and the two hit reactions; the distance to the camera,
// facing and the aim point before the camera; the ground under a creature,
// the fall of one shot in the air and the three arcs by which one leaves.
#include "port/game.h"

namespace vesk::port {

namespace {

// Both tables hold one 32-bit routine address an entry. The halfword at +100 picks the setup and
// the one at +92 the state; kind70_call then turns the address into a member.
constexpr std::uint32_t kSetupRoutines = 0xCA5C0, kStateRoutines = 0xCA540;
// A word a body type: the address of its hit motions, 9 rows of two words.
constexpr std::uint32_t kHitMotions = 0x14B900;

// These must equal the words stored in the two tables and in an object's first word, since
// kind70_call finds the member by comparing them.
constexpr std::uint32_t kEntry = 0x8BEC0, kSpawnInit = 0x8BF10, kSpawn12 = 0x8BFC0, kNone = 0x8C080;
constexpr std::uint32_t kFrame = 0x8C090, kRouteCheck = 0x8C1A0, kHits = 0x8C230, kReaction = 0x8C420;
constexpr std::uint32_t kReactionAir = 0x8C620, kNone26 = 0x91DD0, kAfterHit = 0x92D10, kLeaveLeft = 0x8F780;
constexpr std::uint32_t kFaceSide = 0x2F730, kStop = 0x2FF70, kWallAttackTarget = 0x92C40;
constexpr std::uint32_t kDeathState = 0x8CA40, kApproachState = 0x8D190, kThinkState = 0x8D310, kMonkey = 0x8D7A0;
constexpr std::uint32_t kDrake = 0x8D960, kRubin = 0x8DC50, kMoody = 0x8DD80, kKageta = 0x8DF40;
constexpr std::uint32_t kWallX = 0x8E260, kWallZ = 0x8E340, kWallLeap = 0x8E420, kTurn = 0x8E530, kStance = 0x8E5A0;
constexpr std::uint32_t kBiteStart = 0x8E790, kBite = 0x8E9C0, kClingBite = 0x8EEE0, kLast = 0x8C4C0;
constexpr std::uint32_t kSetup2 = 0x8F990, kSetup5 = 0x8FC30, kSetup7 = 0x8FD90, kSetup8 = 0x8FF00;
constexpr std::uint32_t kSetup3 = 0x902F0, kSetup10 = 0x909F0, kSetup11 = 0x91960;
constexpr std::uint32_t kSetup0 = 0x8F090, kSetup6 = 0x8CEB0, kSetup9 = 0x906C0;
constexpr std::uint32_t kKnifeThrowState = 0x90D30, kRoll = 0x90F20, kKnifeFly = 0x90FF0, kKnifeAim = 0x914F0;
constexpr std::uint32_t kKnifeSpawn = 0x915C0, kWallWait = 0x91DE0, kMoodyWall = 0x91F00, kMoodyCeiling = 0x92210;
constexpr std::uint32_t kProjectile = 0x92380, kProjectileAim = 0x92930, kHandRestore = 0x92A00, kMoodyThrow = 0x92A90;

// +88: hittable, hit this frame, motion clocks held, state paused, reaction
// pending, not drawn.
constexpr std::uint32_t kHittable = 1u << 0, kHitNow = 1u << 8, kNotDrawn = 1u << 25, kClocksHeld = 1u << 26;
constexpr std::uint32_t kPaused = 1u << 27, kReacting = 1u << 28;
// +804: hits not taken, hits that neither kill nor react, the falling reaction.
constexpr std::uint32_t kNoHits = 1u << 3, kNoKill = 1u << 4, kFalls = 1u << 5;
// +741: back to the approach after hits, the place freed at the killing hit,
// on the ceiling.
constexpr std::uint8_t kBackToApproach = 1u << 3, kFreeAtKill = 1u << 6, kOnCeiling = 1u << 4;

// State numbers as kept at +92; they index kStateRoutines, so state 23 reads the word at 0xCA540 +
// 92.
constexpr std::int32_t kApproach = 2, kThink = 3, kDeath = 1, kKnifeThrow = 23;
constexpr std::uint32_t kTumbleMotion = 440, kLandMotion = 416, kLeapOutMotion = 414, kSpawnMotion = 404;
constexpr std::uint32_t kMonkeyDeathCue = 0xA0120E, kDeathCue = 0xA0131F, kHitCue = 0xA01212, kLandCue = 0xA01224;
// About -0.0272. Once kind70_fall_arc puts it at +136, kind70_frame adds it to the vertical speed
// once a frame: from rest, 30 frames give about -0.82.
constexpr float kGravity = -49.0f / 1800.0f;

bool knifeThrower(std::int32_t type) { return type == 37 || type == 68 || type == 87; }
bool moody(std::int32_t type) { return type == 59 || type == 92 || type == 93; }

}  // namespace

// Unpacks the spawn record whose address is at +860, then runs the setup it names. Byte 16 is the
// type, byte 17 the setup, byte 19 the creature's index into the status words; byte 18 is read
// later by kind70_spawn_init.
template <class L>
void Game<L>::kind70_saru_saruzou(U obj) {
  const U s = mem.u32(obj + 860);
  mem.set32(obj + 872, s);
  // Sign-extended: a halfword of 0xFFFE becomes -2 and not 65534.
  mem.set32(obj + 756, static_cast<U>(static_cast<I>(mem.s16(s + 12))));
  mem.set32(obj + 760, static_cast<U>(static_cast<I>(mem.s16(s + 14))));
  mem.set16(obj + 204, mem.u8(s + 16));
  mem.set16(obj + 100, mem.u8(s + 17));
  mem.set16(obj + 96, 0);
  mem.set32(obj + 796, mem.u8(s + 19));
  // The index was stored just above, so setup 2 reads the word at 0xCA5C0 + 8.
  kind70_call(mem.u32(kSetupRoutines + 4 * static_cast<U>(mem.s16(obj + 100))), obj);
}

// The initialisation that setups build on, as kind70_spawn12 does. It needs the type at +204 and
// the status index at +796, so the entry must have unpacked the record before.
template <class L>
void Game<L>::kind70_spawn_init(U obj) {
  const I type = mem.s16(obj + 204);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, kSpawnMotion);
  creature_type_setup(obj);
  // The record's option bits, tested later as kBackToApproach, kFreeAtKill and kOnCeiling.
  mem.set8(obj + 741, mem.u8(mem.u32(obj + 860) + 18));
  kind70_status_set(obj, -1);
  enemy_counts_add(1);
  enemy_slot_take(obj);
  camera_side_set(obj);
  // 0xFF stands for no seat, and kind70_seat_release returns at once on it.
  mem.set8(obj + 744, 0xFF);
  // The object's first word becomes the frame routine's address, which kind70_call maps to
  // kind70_frame.
  mem.set32(obj, kFrame);
  if (knifeThrower(type)) mem.set32(L::kKnivesInFlight, 0);
}

// The status words lie outside the object, one for each value of +796, so creatures with the same
// value share a word.
template <class L>
void Game<L>::kind70_status_set(U obj, I state) {
  mem.set32(L::kAgileStatus + 4 * mem.u32(obj + 796), static_cast<U>(state));
}

template <class L>
auto Game<L>::kind70_status(U obj) -> I {
  return mem.s32(L::kAgileStatus + 4 * mem.u32(obj + 796));
}

// Enters the knife throw at step 0 straight from the spawn. The state is written after the common
// initialisation, so nothing in there can replace it.
template <class L>
void Game<L>::kind70_spawn12(U obj) {
  kind70_spawn_init(obj);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, kKnifeThrow);
}

// Maps a routine address to its member. An address without a case goes to call_routine, so a new
// member of the family needs both a constant and a case here.
template <class L>
void Game<L>::kind70_call(U routine, U obj) {
  switch (routine) {
    case kEntry: return kind70_saru_saruzou(obj);
    case kSpawnInit: return kind70_spawn_init(obj);
    case kSpawn12: return kind70_spawn12(obj);
    // These two do nothing, yet they need cases: without them they would go on to call_routine.
    case kNone:
    case kNone26: return;
    case kFrame: return kind70_frame(obj);
    case kRouteCheck: return kind70_ch1_route_check(obj);
    case kHits: return kind70_hits(obj);
    case kReaction: return kind70_hit_reaction(obj);
    case kReactionAir: return kind70_hit_reaction_air(obj);
    case kAfterHit: return kind70_after_hit_state(obj);
    case kLeaveLeft: return kind70_spawn1_jump_across(obj);
    case kFaceSide: return kind70_st02_sub(obj);
    case kStop: return obj_stop(obj);
    case kWallAttackTarget: return kind70_wall_attack_target(obj);
    case kDeathState: return kind70_st01_death(obj);
    case kApproachState: return kind70_st02_approach(obj);
    case kThinkState: return kind70_st03_think(obj);
    case kMonkey: return kind70_think_monkey(obj);
    case kDrake: return kind70_think_drake(obj);
    case kRubin: return kind70_think_rubin(obj);
    case kMoody: return kind70_think_moody(obj);
    case kKageta: return kind70_think_kageta(obj);
    case kWallX: return kind70_st06_wall_x(obj);
    case kWallZ: return kind70_st07_wall_z(obj);
    case kWallLeap: return kind70_st08_leap(obj);
    case kWallWait: return kind70_st27_wait(obj);
    case kTurn: return kind70_st09_turn(obj);
    case kStance: return kind70_st10_stance(obj);
    case kBiteStart: return kind70_st04_wall(obj);
    case kBite: return kind70_st05_bite(obj);
    case kClingBite: return kind70_st17_bite_b(obj);
    case kLast: return kind70_st11_last(obj);
    case kSetup0: return kind70_spawn0_jump_in(obj);
    case kSetup2: return kind70_spawn2_eating(obj);
    case kSetup6: return kind70_spawn6(obj);
    case kSetup9: return kind70_spawn9_fade_in(obj);
    case kSetup3: return kind70_spawn3(obj);
    case kSetup5: return kind70_spawn5_waiting(obj);
    case kSetup7: return kind70_spawn7(obj);
    case kSetup8: return kind70_spawn8_wall_attack(obj);
    case kSetup10: return kind70_spawn10_stance_bite(obj);
    case kSetup11: return kind70_spawn11_hanging(obj);
    case kKnifeThrowState: return kind70_st23_knife_throw(obj);
    case kRoll: return kind70_st24_roll(obj);
    case kKnifeFly: return kind70_knife_fly(obj);
    case kKnifeAim: return kind70_knife_fly_sub(obj);
    case kKnifeSpawn: return kind70_knife_spawn(obj);
    case kMoodyWall: return kind70_st28_moody_wall(obj);
    case kMoodyCeiling: return kind70_st29_moody_ceiling(obj);
    case kProjectile: return moody_projectile(obj);
    case kProjectileAim: return moody_projectile_target(obj);
    case kHandRestore: return agile_hand_model_restore(obj);
    case kMoodyThrow: return moody_throw(obj);
    default: return call_routine(routine, obj);
  }
}

// One frame, in a fixed order: hits, then the reaction they raise, then the state, then movement
// and drawing. A hit can therefore start its reaction and pause the state within the same frame.
template <class L>
void Game<L>::kind70_frame(U obj) {
  mem.set16(obj + 736, 225);
  kind70_ch1_route_check(obj);
  if ((mem.u32(obj + 88) & kHittable) != 0 && (mem.u32(obj + 804) & kNoHits) == 0) kind70_hits(obj);
  if ((mem.u32(obj + 88) & kReacting) != 0) {
    if ((mem.u32(obj + 804) & kFalls) != 0)
      kind70_hit_reaction_air(obj);
    else
      kind70_hit_reaction(obj);
  }
  // The pause and the state are read after the reaction. A reaction that ends in this frame has
  // lifted the pause and chosen a new state, which already runs here.
  if ((mem.u32(obj + 88) & kPaused) == 0) kind70_call(mem.u32(kStateRoutines + 4 * static_cast<U>(mem.s16(obj + 92))), obj);
  // Only the vertical acceleration is applied.
  const F vy = mem.f32(obj + 124) + mem.f32(obj + 136);
  mem.setf32(obj + 32, mem.f32(obj + 32) + mem.f32(obj + 120));
  mem.setf32(obj + 124, vy);
  mem.setf32(obj + 40, mem.f32(obj + 40) + mem.f32(obj + 128));
  // Height moves by the speed after acceleration: from rest with -0.0272 at +136, the first frame
  // already drops by 0.0272.
  mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  if ((mem.u32(obj + 88) & kNotDrawn) == 0) object_draw(obj);
  // The clocks advance after drawing. While held they stand still, which freezes the pose during a
  // fall.
  if ((mem.u32(obj + 88) & kClocksHeld) == 0) {
    mem.set32(obj + 248, mem.u32(obj + 248) + 1);
    mem.set32(obj + 268, mem.u32(obj + 268) + 1);
  }
  depth_list_add(obj);
  attacker_list_add(obj);
}

// The last agile creature of chapter 1's fourth event list becomes
// unhittable and, when approaching, leaves; the side it leaves by sets the
// route the event script takes.
template <class L>
void Game<L>::kind70_ch1_route_check(U obj) {
  // Chapter bytes count from 0. All four conditions must hold, so the check waits until this is
  // the one live enemy left.
  if (mem.u8(L::kChapter) != 0 || mem.u8(L::kArea) != 4 || mem.s32(obj + 800) != 0 ||
      mem.s16(L::kLiveEnemies) != 1)
    return;
  // Clearing the pending reaction as well keeps kind70_frame from starting it later in this frame.
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kReacting));
  // Once the state below is 12 this test returns, so the leaving is set up once.
  if (mem.s16(obj + 92) != kApproach) return;
  mem.set16(obj + 92, 12);
  // Beyond step 8 the step is carried over into state 12 and the route flag stays as it was.
  if (mem.s16(obj + 96) > 8) return;
  mem.set16(obj + 96, 9);
  mem.set8(L::kRouteFlag, mem.s32(obj + 796) != 0 ? 1 : 0);
}

// Frees the seat's entry and forgets the seat, so a second call does nothing. kind70_hits relies
// on that, as a killing hit calls this twice.
template <class L>
void Game<L>::kind70_seat_release(U obj) {
  const std::uint8_t seat = mem.u8(obj + 744);
  if (seat == 0xFF) return;
  mem.set8(L::kSeatTargets + seat, 0);
  mem.set8(obj + 744, 0xFF);
}

// An entry is 20 bytes: place 3 clears the byte at offset 60. Unlike the seat, the number at +743
// is kept.
template <class L>
void Game<L>::kind70_place_free(U obj) {
  const std::uint8_t place = mem.u8(obj + 743);
  if (place == 0xFF) return;
  mem.set8(L::kAttackPlaces + 20 * U{place}, 0);
}

// Collects this frame's damage, takes it off the health at +112 and decides between death, a
// reaction and neither. It marks the reaction as pending but does not play it; kind70_frame does
// so right after.
template <class L>
void Game<L>::kind70_hits(U obj) {
  const I type = mem.s16(obj + 204);
  // Part and damage are shared by all creatures, so they are cleared before enemy_part_hits to
  // keep out what another one left.
  mem.set8(L::kHitPart, 0);
  mem.set16(L::kFrameDamage, 0);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  enemy_part_hits(obj);
  const I damage = mem.s16(L::kFrameDamage);
  if ((mem.u32(obj + 88) & kHitNow) == 0 || damage == 0) return;
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kHitNow);
  const I part = static_cast<std::int8_t>(mem.u8(L::kHitPart));
  mem.set32(obj + 820, static_cast<U>(part));
  // Subtracted even when kNoKill is set, so health can go below zero: 2 less 5 is kept as -3. The
  // next damaging hit without that flag then kills.
  mem.set16(obj + 112, static_cast<std::uint16_t>(mem.s16(obj + 112) - damage));
  const bool noKill = (mem.u32(obj + 804) & kNoKill) != 0;
  if (!noKill) {
    // A fresh reaction begins at stage 0; a hit during a running one keeps its stage.
    if ((mem.u32(obj + 88) & kReacting) == 0) mem.set32(obj + 824, 0);
    mem.set32(obj + 816, 0);
    mem.set32(obj + 88, mem.u32(obj + 88) | kReacting);
    // Parts are numbered in columns of nine rows: part 14 is row 5 of column 1. Rows 1, 2 and 5
    // make the creature fall, and so does a hit on any row when its height differs at all from the
    // default floor.
    const I row = part % 9;
    if (row == 1 || row == 2 || row == 5 || mem.f32(obj + 36) != mem.f32(L::kDefaultFloor))
      mem.set32(obj + 804, mem.u32(obj + 804) | kFalls);
    kind70_seat_release(obj);
  }
  if (mem.s16(obj + 112) < 1 && !noKill) {
    // The enemy is counted out at the killing hit, not at the end of its death. Clearing kHittable
    // below stops later frames from calling this again and counting it twice.
    mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
    if ((mem.u8(obj + 741) & kFreeAtKill) != 0) kind70_place_free(obj);
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
    sound_cue(type == 1 || type == 9 ? kMonkeyDeathCue : kDeathCue);
    kind70_seat_release(obj);
    // With pause and reaction both cleared, kind70_frame skips the reactions and runs the death
    // state in this same frame.
    mem.set32(obj + 88, mem.u32(obj + 88) & ~(kPaused | kReacting));
    mem.set16(obj + 96, 0);
    mem.set16(obj + 92, kDeath);
    return;
  }
  sound_cue(kHitCue);
  // Moody standing on the ground does not flinch.
  if (moody(type) && (mem.u32(obj + 804) & kFalls) == 0) mem.set32(obj + 88, mem.u32(obj + 88) & ~kReacting);
}

// The reaction on the ground, with its stage at +824: 0 starts the motion, 1 waits for its end, 2
// is done. The stages are separate tests, so one call can pass through several.
template <class L>
void Game<L>::kind70_hit_reaction(U obj) {
  if (mem.s32(obj + 824) == 0) {
    obj_stop(obj);
    mem.set32(obj + 88, mem.u32(obj + 88) | kPaused);
    const U table = mem.u32(kHitMotions + 4 * static_cast<U>(mem.s16(obj + 204)));
    const I part = mem.s32(obj + 820);
    // A row holds two words, one for each column of nine parts. Part 14 reads at 8 * 5 + 4 * 1 =
    // 44 bytes into the table of its type.
    set_motion(obj, mem.u32(table + static_cast<U>(8 * (part % 9) + 4 * (part / 9))));
    mem.set32(obj + 824, 1);
  }
  if (mem.s32(obj + 824) == 1) {
    // Waits here, frame after frame, until the bit is set; the state stays paused meanwhile.
    if ((mem.u8(obj + 965) & 0x10) == 0) return;
    mem.set32(obj + 824, 2);
  }
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kPaused | kReacting));
  kind70_after_hit_state(obj);
}

// The reaction in the air: stage 0 throws the creature onto an arc, stage 1 follows it, and stage
// 2 falls and bounces until the fourth touch of the floor. The state stays paused all that time.
template <class L>
void Game<L>::kind70_hit_reaction_air(U obj) {
  if (mem.s32(obj + 824) == 0) {
    obj_stop(obj);
    agile_hand_model_restore(obj);
    mem.set32(obj + 88, mem.u32(obj + 88) | kPaused);
    set_motion(obj, kTumbleMotion);
    kind70_fall_start(obj, 8.0f, false);
    mem.set32(obj + 824, 1);
  }
  if (mem.s32(obj + 824) == 1) {
    // When the arc ends, the same call goes on to the floor check below.
    if (!kind70_fall_arc(obj)) return;
    mem.set32(obj + 824, 2);
  }
  F floor = 0.0f;
  if (kind70_fall_floor(obj, floor) != 2) return;
  obj_stop(obj);
  mem.set32(obj + 88, mem.u32(obj + 88) | kClocksHeld);
  kind70_status_set(obj, -1);
  // The last bounce left it slightly off the ground, so it is set down exactly.
  mem.setf32(obj + 36, floor);
  mem.set32(obj + 80, 40);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
  mem.set32(obj + 824, 4);
  // Dropping kFalls lets the next hit choose its reaction afresh; if it stayed, a hit on the
  // ground would tumble the creature too.
  mem.set32(obj + 804, mem.u32(obj + 804) & ~(kNoHits | kFalls));
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kClocksHeld | kPaused | kReacting));
  kind70_after_hit_state(obj);
}

// Shared end of both reactions. The step goes back to 0 because the old one belongs to the state
// that was interrupted.
template <class L>
void Game<L>::kind70_after_hit_state(U obj) {
  mem.set16(obj + 92, (mem.u8(obj + 741) & kBackToApproach) != 0 ? kApproach : kThink);
  mem.set16(obj + 96, 0);
}

template <class L>
void Game<L>::obj_stop(U obj) {
  // Six floats: the speed at 120, 124 and 128, and the acceleration at 132, 136 and 140.
  for (U at = 120; at <= 140; at += 4) mem.setf32(obj + at, 0.0f);
}

// ---- Distance, facing and aim.

template <class L>
auto Game<L>::kind70_camera_distance(U obj) -> F {
  // Measured over x and z, so a creature on a wall or ceiling counts as near when it is above the
  // camera.
  return enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), mem.f32(L::kCameraPosition),
                        mem.f32(L::kCameraPosition + 8));
}

template <class L>
void Game<L>::kind70_face(U obj, F dx, F dy, F dz) {
  mem.set32(obj + 48, vec_heading(dx, dy, dz));
}

template <class L>
void Game<L>::kind70_face_camera(U obj) {
  const U c = L::kCameraPosition;
  kind70_face(obj, mem.f32(c) - mem.f32(obj + 32), mem.f32(c + 4) - mem.f32(obj + 36), mem.f32(c + 8) - mem.f32(obj + 40));
}

template <class L>
void Game<L>::kind70_st02_sub(U obj) {
  // Quarter turns, indexed by the side at +745. A side of 4 or more leaves the heading as it was.
  static constexpr U kSideHeadings[] = {0x4000, 0xC000, 0x8000, 0};
  const U side = mem.u8(obj + 745);
  if (side < std::size(kSideHeadings)) mem.set32(obj + 48, kSideHeadings[side]);
}

// A point before the camera at the depth, on the target seat's half of the
// view (the middle with one player), as the jump arc's end point.
template <class L>
void Game<L>::kind70_aim_point(U obj, F sx, F sy, F depth, U players) {
  // Read as signed, so 0xFF becomes -1 and matches neither seat. `players` is the address of the
  // player count, not the count itself.
  const I seat = static_cast<std::int8_t>(mem.u8(obj + 744));
  F ox = seat == 0 ? -sx : seat == 1 ? sx : 0.0f;
  F oy = seat == 0 || seat == 1 ? sy : 0.0f;
  if (mem.s16(players) == 1) {
    ox = 0.0f;
    oy = sy;
  }
  // The offsets are scaled by depth / 496 to suit the depth. With 124 and -350 at depth 8, as in
  // kind70_wall_attack_target, seat 1 gets 2.0 across and about -5.65 in height.
  const auto p = camera_point_world(ox * depth / 496.0f, oy * depth / 496.0f, depth);
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 928 + 4 * k, p[k]);
}

template <class L>
void Game<L>::kind70_wall_attack_target(U obj) {
  kind70_aim_point(obj, 124.0f, -350.0f, 8.0f, L::kPlayersInPlay);
}

// ---- The ground, falls and leaving.

template <class L>
auto Game<L>::kind70_ground(U obj) -> F {
  // ground_height takes an address, so the position is copied word for word into a scratch point
  // first.
  LocalScope scope(*this);
  const U point = local_alloc(16);
  for (U k = 0; k < 12; k += 4) mem.set32(point + k, mem.u32(obj + 32 + k));
  return ground_height(point);
}

// Starts the arc of a creature shot in the air and returns the ground height below it. The arc
// leads away from the camera by `depth`, with the other two camera coordinates unchanged; with
// `flat` the height difference is left out of the heading.
template <class L>
auto Game<L>::kind70_fall_start(U obj, F depth, bool flat) -> F {
  const auto end = camera_point_world(mem.f32(obj + 56), mem.f32(obj + 60), mem.f32(obj + 64) + depth);
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 928 + 4 * k, end[k]);
  const U c = L::kCameraPosition;
  kind70_face(obj, mem.f32(c) - mem.f32(obj + 32), flat ? 0.0f : mem.f32(c + 4) - mem.f32(obj + 36),
              mem.f32(c + 8) - mem.f32(obj + 40));
  // Coordinates go in as raw float words, hence fbits for the computed one. The arc takes 30
  // frames and ends 3.0 above the target point.
  jump_arc_set(obj, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), mem.u32(obj + 928),
               fbits(mem.f32(obj + 932) + 3.0f), mem.u32(obj + 936), 30);
  // +808 counts the touches of the floor for kind70_fall_floor and must start at zero.
  mem.set32(obj + 808, 0);
  mem.set32(obj + 820, 0);
  const F ground = kind70_ground(obj);
  // The first height that kind70_fall_floor compares against.
  mem.setf32(obj + 828, ground);
  return ground;
}

// A touch of the ceiling (for a creature on it) or of a wall of the room
// tumbles the creature again.
template <class L>
void Game<L>::kind70_fall_wall(U obj) {
  const I touched = (mem.u8(obj + 741) & kOnCeiling) != 0 ? room_ceiling_bounce(obj) : room_bounds_bounce(obj);
  if (touched != 1) return;
  set_motion(obj, kTumbleMotion);
  // The tumble starts over, so clocks held for the end of the previous one must run again.
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kClocksHeld);
}

// Follows the arc and returns true in the frame it ends. From then on gravity pulls through
// kind70_frame.
template <class L>
bool Game<L>::kind70_fall_arc(U obj) {
  // Past 27 the motion is put at 29 and held there for the rest of the arc. This comes before the
  // wall check, so a touch in the same frame can release it again.
  if (mem.s16(obj + 244) > 27 && (mem.u32(obj + 88) & kClocksHeld) == 0) {
    mem.set32(obj + 88, mem.u32(obj + 88) | kClocksHeld);
    mem.set16(obj + 244, 29);
  }
  kind70_fall_wall(obj);
  if (jump_arc_velocity_b(obj) != 1) return false;
  mem.setf32(obj + 136, kGravity);
  return true;
}

// Returns 0 while in the air, 1 for a bounce and 2 for the fourth touch, which ends the fall.
// `height` receives the ground below in all three cases.
template <class L>
auto Game<L>::kind70_fall_floor(U obj, F& height) -> I {
  kind70_fall_wall(obj);
  if ((mem.u8(obj + 965) & 0x10) != 0) mem.set32(obj + 88, mem.u32(obj + 88) | kClocksHeld);
  const F h = kind70_ground(obj);
  height = h;
  // Compared with the height kept from an earlier call; it is renewed while the creature is above
  // it.
  if (mem.f32(obj + 36) > mem.f32(obj + 828)) {
    mem.setf32(obj + 828, h);
    return 0;
  }
  // The bounce turns the speed round and keeps a fifth of it: -0.5 becomes 0.1.
  const F vy = static_cast<F>(static_cast<double>(mem.f32(obj + 124)) * -0.2);
  mem.setf32(obj + 124, vy);
  // Lifted by the new speed, so that it starts the bounce just clear of the ground.
  mem.setf32(obj + 36, h + vy);
  // The splat belongs to the first touch, so this must come before the count goes up below.
  if (mem.s32(obj + 808) == 0) floor_splat_spawn(obj);
  set_motion(obj, kLandMotion);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kClocksHeld);
  sound_cue(kLandCue);
  mem.set32(obj + 808, mem.u32(obj + 808) + 1);
  return mem.s32(obj + 808) < 4 ? 1 : 2;
}

template <class L>
void Game<L>::kind70_spawn1_jump_across(U obj) {
  kind70_leave(obj, -52.0f);
}

// Steps 10 to 13 of leaving: run to the point at +928, then follow three arcs, whose x is given by
// the caller. A lower step does nothing here.
template <class L>
void Game<L>::kind70_leave(U obj, F x) {
  // The three arcs out of the room: their end points, 39 frames each.
  static constexpr F kArcEnds[3][2] = {{5.0f, -16.0f}, {20.0f, 0.0f}, {30.0f, 30.0f}};
  const auto arc = [&](int k) {
    jump_arc_set(obj, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), fbits(x), fbits(kArcEnds[k][0]),
                 fbits(kArcEnds[k][1]), 39);
  };
  const auto step = [&] { return mem.s16(obj + 96); };
  if (step() == 10) {
    const F px = mem.f32(obj + 32), pz = mem.f32(obj + 40), tx = mem.f32(obj + 928), tz = mem.f32(obj + 936);
    kind70_face(obj, tx - px, 0.0f, tz - pz);
    // Runs on until the point is within 1.5, measured in x and z.
    if (enemy_distance(px, pz, tx, tz) > 1.5f) return;
    mem.set32(obj + 48, 0);
    set_motion(obj, kLeapOutMotion);
    arc(0);
    mem.set16(obj + 96, 11);
  }
  for (int k = 11; k <= 13; ++k) {
    // The step is read anew in each round, so when an arc ends, the next one is set up and takes
    // its first step in the same frame.
    if (step() != k) continue;
    if (jump_arc_step_b(obj) != 1) return;
    if (k == 13) {
      // The parts are freed while the object's task still exists; after task_exit nothing more may
      // touch it.
      body_free_parts(obj);
      task_exit();
      return;
    }
    arc(k - 10);
    mem.set16(obj + 96, static_cast<std::uint16_t>(k + 1));
  }
}

// The members are defined in this source and not in the header, so other sources can link to them
// thanks to these instantiations. A new member used elsewhere needs its line here.
template void Game<A>::kind70_saru_saruzou(U);
template void Game<A>::kind70_spawn_init(U);
template void Game<A>::kind70_status_set(U, I);
template Game<A>::I Game<A>::kind70_status(U);
template void Game<A>::kind70_spawn12(U);
template void Game<A>::kind70_call(U, U);
template void Game<A>::kind70_frame(U);
template void Game<A>::kind70_ch1_route_check(U);
template void Game<A>::kind70_seat_release(U);
template void Game<A>::kind70_place_free(U);
template void Game<A>::kind70_hits(U);
template void Game<A>::kind70_hit_reaction(U);
template void Game<A>::kind70_hit_reaction_air(U);
template void Game<A>::kind70_after_hit_state(U);
template void Game<A>::obj_stop(U);
template Game<A>::F Game<A>::kind70_camera_distance(U);
template void Game<A>::kind70_face(U, F, F, F);
template void Game<A>::kind70_face_camera(U);
template void Game<A>::kind70_st02_sub(U);
template void Game<A>::kind70_aim_point(U, F, F, F, U);
template void Game<A>::kind70_wall_attack_target(U);
template Game<A>::F Game<A>::kind70_ground(U);
template Game<A>::F Game<A>::kind70_fall_start(U, F, bool);
template void Game<A>::kind70_fall_wall(U);
template bool Game<A>::kind70_fall_arc(U);
template Game<A>::I Game<A>::kind70_fall_floor(U, F&);
template void Game<A>::kind70_spawn1_jump_across(U);
template void Game<A>::kind70_leave(U, F);

}  // namespace vesk::port
