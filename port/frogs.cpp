// The frogs of kind 69: the spawn's set-up that makes a group of frog tasks,
// the frog frame over the state table, the hit and the death flight; the hops
// toward the camera and the leap at a seat; the swimmers, the posed pair, the
// frogs that leap in from the water and those that swim out and back.
#include "port/game.h"

namespace vesk::port {

namespace {

// Set to 0 when set-ups 2, 3 and 4 make their group, raised for a frog as it enters play and
// lowered at the end of its death flight. Step 1 of the leap-in set-up waits for it to fall below
// 3.
constexpr std::uint32_t kFrogsOut = 0x52079C;  // frogs out of the water or in play (32-bit)
// Tables of 32-bit routine addresses. The first is indexed by the set-up number at 112 of the
// spawning task, the second by the state number at 92 of the frog; the step within a state is at
// 96.
constexpr std::uint32_t kSetupRoutines = 0xCA180, kStateRoutines = 0xCA150;

// These are routine addresses, not states: task routines and table entries hold them, and
// kind69_call turns them into methods.
constexpr std::uint32_t kNone = 0x88200, kFrame = 0x88280, kHitState = 0x88370, kDie = 0x883D0;
constexpr std::uint32_t kHop = 0x885E0, kHopInPlace = 0x88A50, kLeapAttack = 0x88E30;
constexpr std::uint32_t kSetup0 = 0x892B0, kSetup1 = 0x89600, kSetup2 = 0x89930;
constexpr std::uint32_t kSwimOut = 0x89BC0, kSwimOutFar = 0x89FE0;

constexpr std::uint32_t kLandCue = 0xA0125F, kCroakCue = 0xA01269, kDeathCue = 0xA01345;
constexpr std::uint32_t kLeapInCue = 0xA0110C;
constexpr std::int32_t kKillPoints = 80;
constexpr float kHopLength = 14.0f;
// Shared by the ordinary hops and by both leaps of the attack; the posed frog's hops take 29
// frames and the leap in from the water 60.
constexpr std::int32_t kHopFrames = 35;

// The rows of the set-ups: start points (12 bytes a frog), delays (a word a
// frog) and end or landing points.
constexpr std::uint32_t kSwimStarts = 0xCA1A0, kSwimEnds = 0xCA210, kSwimDelays = 0xCA280;
constexpr std::uint32_t kPoseFrog0 = 0xCA2B0, kPoseFrog1 = 0xCA2BC, kPoseLanding = 0xCA2D0;
constexpr std::uint32_t kLeapInStarts = 0xCA2E0, kLeapInLandings = 0xCA330, kLeapInDelays = 0xCA380;
constexpr std::uint32_t kNearStarts = 0xCA3B0, kNearDelays = 0xCA400;
constexpr std::uint32_t kFarStarts = 0xCA430, kFarDelays = 0xCA460;

// Bits of the flag word at 88. kHitNow is taken up at the start of the frog's frame and cleared by
// the hit state.
constexpr std::uint32_t kHittable = 0x1, kHitNow = 0x100;

// Frees a frog's attack place. A frog without one (255, as every posed frog)
// frees none: the byte before the table belongs to the chapter timer.
template <class L>
void placeFree(Mem& mem, std::uint32_t obj) {
  // Read as signed, so 255 becomes -1 and fails the test. Entries of the place table are 20 bytes
  // apart.
  if (const std::int8_t place = mem.s8(obj + 743); place >= 0)
    mem.set8(L::kAttackPlaces + 20 * static_cast<std::uint32_t>(place), 0);
}

}  // namespace

// An address listed here runs its method directly; one that isn't, such as kFrame, goes on to
// call_routine.
template <class L>
void Game<L>::kind69_call(U routine, U obj) {
  switch (routine) {
    case kNone: return kind69_frog_st0_none(obj);
    case kHitState: return kind69_frog_st1_hit(obj);
    case kDie: return kind69_frog_st2_die(obj);
    case kHop: return kind69_frog_st3_hop(obj);
    case kHopInPlace: return kind69_frog_st4_hop_in_place(obj);
    case kLeapAttack: return kind69_frog_st5_leap_attack(obj);
    case kSetup0: return kind69_frog_setup0_swimmers(obj);
    case kSetup1: return kind69_frog_setup1_pose(obj);
    case kSetup2: return kind69_frog_setup2_leap_in(obj);
    case kSwimOut: return frog_swim_out(obj, false);
    case kSwimOutFar: return frog_swim_out(obj, true);
    default: return call_routine(routine, obj);
  }
}

// The work area is cleared before the fields are written, so the order matters. The index at 796
// later picks the frog's table rows, and among the swimmers it also decides which ones attack.
template <class L>
typename Game<L>::U Game<L>::frog_task(U routine, U point, I index) {
  const U t = task_create(routine, 968);
  task_clear_work(t);
  mem.set32(t + 88, kHittable);
  for (U k = 0; k < 12; k += 4) mem.set32(t + 32 + k, mem.u32(point + k));
  mem.set32(t + 796, static_cast<U>(index));
  return t;
}

template <class L>
void Game<L>::kind69_frog_body_init(U obj) {
  const I type = mem.s16(obj + 204);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, 187);
  creature_type_setup(obj);
  enemy_counts_add(1);
}

// The type at 204 must be set before this call, since it selects the body. It differs from
// kind69_frog_body_init only in the two values at 144 and 148.
template <class L>
void Game<L>::frog_body(U obj) {
  const I type = mem.s16(obj + 204);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, 187);
  creature_type_setup(obj);
  mem.setf32(obj + 148, 0.75f);
  mem.setf32(obj + 144, 3.5f);
  enemy_counts_add(1);
}

// Step 0 makes each set-up take the branch that creates its group, and the created tasks then run
// on their own, so the spawning task ends right after the call.
template <class L>
void Game<L>::kind69_frog_bouere(U task) {
  const U setup = mem.u16(task + 112);
  mem.set16(task + 96, 0);
  mem.set16(task + 100, static_cast<std::uint16_t>(setup));
  kind69_call(mem.u32(kSetupRoutines + 4 * setup), task);
  task_exit();
}

template <class L>
void Game<L>::kind69_frog_frame(U obj) {
  // The interrupted state and step are kept at 94 and 98 because the hit state needs to know what
  // the frog was doing. State 1 then runs in this same frame, and the death state from the next
  // one.
  if ((mem.u32(obj + 88) & kHitNow) != 0) {
    mem.set16(obj + 94, mem.u16(obj + 92));
    mem.set16(obj + 98, mem.u16(obj + 96));
    mem.set16(obj + 92, 1);
    mem.set16(obj + 96, 0);
  }
  kind69_call(mem.u32(kStateRoutines + 4 * mem.u16(obj + 92)), obj);
  // The value is halved only for the draw of a frog at or below the floor and put back afterwards,
  // so the halving doesn't build up: 101 is drawn as 50 and is 101 again in the next frame.
  const std::uint16_t fade = mem.u16(obj + 736);
  const F floor = mem.f32(L::kDefaultFloor);
  if (mem.f32(obj + 36) > floor) {
    shadow_setup(floor);
    mem.set16(obj + 108, 2);
  } else {
    mem.set16(obj + 108, 0);
    mem.set16(obj + 736, static_cast<std::uint16_t>(static_cast<std::int16_t>(fade) / 2));
  }
  body_draw(obj);
  mem.set16(obj + 736, fade);
  // This comes after the state routine, so a state that lowers the counter by one in the same
  // frame holds it still, as the death flight does.
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  const F x = mem.f32(obj + 724), y = mem.f32(obj + 728), z = mem.f32(obj + 732);
  if (pc_path()) {
    F ox, oy, oz;
    pc_matrix_transform(x, y, z, ox, oy, oz);
    mem.setf32(obj + 56, ox);
    mem.setf32(obj + 60, oy);
    mem.setf32(obj + 64, oz);
  } else {
    const Gxu::Out out = gx(26, {fbits(x), fbits(y), fbits(z)});
    for (U i = 0; i < 3; ++i) mem.set32(obj + 56 + 4 * i, out.words[i]);
  }
  depth_list_add(obj);
  attacker_list_add(obj);
}

template <class L>
void Game<L>::kind69_frog_st0_none(U) {}

template <class L>
void Game<L>::kind69_frog_st1_hit(U obj) {
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kHitNow);
  // State 92 is already 1 here, so the test reads the saved state. A frog hit during its leap
  // attack after picking a player takes itself out of the attacker count; 0xFF at 744 means no
  // player.
  if (mem.u16(obj + 94) == 5 && mem.u8(obj + 744) != 0xFF) {
    mem.set32(L::kAttackers, mem.u32(L::kAttackers) - 1);
    mem.set8(obj + 744, 0xFF);
  }
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, 2);
}

// The step is read from memory again at each test, so steps 0, 1 and 2 all run in the first frame.
// Step 2 then repeats until the frog is down, and the code after it removes the frog.
template <class L>
void Game<L>::kind69_frog_st2_die(U obj) {
  const auto step = [&] { return mem.u16(obj + 96); };
  if (step() == 0) {
    sound_cue(kDeathCue);
    hit_effect_at(mem.f32(obj + 724), mem.f32(obj + 728), mem.f32(obj + 732));
    kill_score_shooter(obj, kKillPoints);
    mem.set16(obj + 96, 1);
  }
  if (step() == 1) {
    // A kHitNow set during the fall would lead through state 1 back to step 0 and score the kill
    // again, so the hittable bit is dropped before the flight starts.
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
    placeFree<L>(mem, obj);
    mem.set8(obj + 744, 0xFF);
    // Step 2 takes 0.08166666 off this upward speed each frame. It reaches zero after 20 frames,
    // about 15.5 units up, and the frog is back at its starting height after 39 frames.
    mem.setf32(obj + 124, 1.6333333f);
    // The frog spins away from the camera's side of it.
    struct Spin {
      // Offsets into the frog: an angle to set at once, and the x speed (120) or z speed (128)
      // that step 2 adds to the position.
      U angleAt, speedAt;
      I angle;
      F speed;
    };
    constexpr Spin kSpins[] = {{52, 120, 0x4000, 0.2f}, {52, 120, -0x4000, -0.2f},
                               {44, 128, 0x4000, 0.2f}, {44, 128, -0x4000, -0.2f}};
    // A named side sets only its own speed (a swimmer keeps its drift on the
    // other axis); any other side stops both.
    const U side = mem.u8(obj + 745);
    if (side < 4) {
      mem.set32(obj + kSpins[side].angleAt, static_cast<U>(kSpins[side].angle));
      mem.setf32(obj + kSpins[side].speedAt, kSpins[side].speed);
    } else {
      mem.setf32(obj + 120, 0.0f);
      mem.setf32(obj + 128, 0.0f);
    }
    set_motion_blend(obj, 179, 0, 8);
    mem.set16(obj + 96, 2);
  }
  if (step() == 2) {
    // Cancels the increment the frog's frame makes after this routine, so the counter at 248
    // stands still once 244 has passed 9.
    if (mem.s16(obj + 244) > 9) mem.set32(obj + 248, mem.u32(obj + 248) - 1);
    mem.setf32(obj + 124, mem.f32(obj + 124) - 0.08166666f);
    mem.setf32(obj + 32, mem.f32(obj + 32) + mem.f32(obj + 120));
    mem.setf32(obj + 40, mem.f32(obj + 40) + mem.f32(obj + 128));
    mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(obj + 124));
    if (mem.f32(obj + 36) > mem.f32(L::kDefaultFloor)) return;
    mem.set16(obj + 96, 3);
  }
  // Runs once, in the frame the frog reaches the floor. Lowering kFrogsOut is what lets a waiting
  // frog of the leap-in set-up start.
  mem.set32(kFrogsOut, mem.u32(kFrogsOut) - 1);
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) - 1));
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
  body_free_parts(obj);
  task_exit();
}

// ---- Hops and the leap attack.

template <class L>
void Game<L>::frog_hop_target(U obj, F dx, F dy, F dz) {
  // Function 12 gives the unit vector, so the landing point is 14 units away whatever the
  // distance. A direction of (30, 0, 40) becomes (0.6, 0, 0.8) and moves the target by 8.4 in x
  // and 11.2 in z.
  const Gxu::Out u = gx(12, {fbits(dx), fbits(dy), fbits(dz)});
  for (U i = 0; i < 3; ++i) mem.setf32(obj + 928 + 4 * i, mem.f32(obj + 32 + 4 * i) + kHopLength * u.f(static_cast<int>(i)));
}

// Steps run on into each other within a frame unless one returns: 0 starts the motion, 1 picks the
// landing point, 2 waits for take-off, 3 flies, 4 rests and chooses what follows, 5 croaks.
template <class L>
void Game<L>::frog_hop(U obj, bool inPlace) {
  const auto step = [&] { return mem.u16(obj + 96); };
  const auto set = [&](U s) { mem.set16(obj + 96, static_cast<std::uint16_t>(s)); };
  if (step() == 0) {
    camera_side_set(obj);
    set_motion_blend(obj, 178, 0, 8);
    set(1);
  }
  if (step() == 1) {
    const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
    if (inPlace) {
      // Sides 0 and 1 hop along x only, 2 and 3 along z only, each with the height difference to
      // the camera included. Despite the name the frog still covers 14 units.
      const U side = mem.u8(obj + 745);
      const F dx = side <= 1 ? mem.f32(L::kCameraPosition) - x : 0.0f;
      const F dy = mem.f32(L::kCameraPosition + 4) - y;
      const F dz = side == 2 || side == 3 ? mem.f32(L::kCameraPosition + 8) - z : 0.0f;
      mem.set32(obj + 48, vec_heading(dx, dy, dz));
      if (pc_path()) {
        const F inv = 1.0f / pc_fast_sqrt(dx * dx + dy * dy + dz * dz);
        mem.setf32(obj + 928, x + kHopLength * (dx * inv));
        mem.setf32(obj + 932, y + kHopLength * (dy * inv));
        mem.setf32(obj + 936, z + kHopLength * (dz * inv));
      } else {
        frog_hop_target(obj, dx, dy, dz);
      }
    } else {
      // Here the direction is level, so the target first has the frog's own height. A probe from
      // high above the landing point replaces it with the floor's height; if the probe doesn't
      // return 1, the frog's own height stays.
      LocalScope scope(*this);
      const U scratch = local_alloc(64);
      const F dx = mem.f32(L::kCameraPosition) - x, dz = mem.f32(L::kCameraPosition + 8) - z;
      mem.set32(obj + 48, vec_heading(dx, 0.0f, dz));
      frog_hop_target(obj, dx, 0.0f, dz);
      mem.set32(scratch, mem.u32(obj + 928));
      mem.setf32(scratch + 4, 32768.0f);
      mem.set32(scratch + 8, mem.u32(obj + 936));
      if (floor_probe(scratch, scratch + 16, scratch + 32, scratch + 48) == 1)
        mem.set32(obj + 932, mem.u32(scratch + 16 + 4));
    }
    set(2);
  }
  if (step() == 2) {
    if (mem.s16(obj + 244) < 9) return;
    jump_arc_set(obj, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), mem.u32(obj + 928),
                 mem.u32(obj + 932), mem.u32(obj + 936), kHopFrames);
    set(3);
  }
  if (step() == 3) {
    if (jump_arc_step_b(obj) != 1) return;
    hop_dust_spawn(mem.f32(obj + 32), inPlace ? mem.f32(L::kDefaultFloor) : mem.f32(obj + 36), mem.f32(obj + 40));
    sound_cue(kLandCue);
    set(4);
  }
  if (step() == 4) {
    if (mem.s16(obj + 244) < 60) return;
    if (!inPlace) mem.set32(obj + 44, static_cast<U>(-0x2000));
    // Measured in x and z only. Closer than 45 units, the frog changes to the leap attack, with
    // its step reset so that the attack starts from the beginning.
    const F d = enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), mem.f32(L::kCameraPosition), mem.f32(L::kCameraPosition + 8));
    if (d < 45.0f) {
      set(0);
      mem.set16(obj + 92, 5);
      return;
    }
    // Three times in four it hops again from step 1, without choosing its side or starting the
    // motion anew. Otherwise it croaks until bit 0x10 at 965 is set and then starts over from step
    // 0.
    if ((rand() & 3) != 0) return set(1);
    sound_cue(kCroakCue);
    set_motion_blend(obj, 185, 0, 8);
    set(5);
  }
  if (step() == 5 && (mem.u8(obj + 965) & 0x10) != 0) set(0);
}

template <class L>
void Game<L>::kind69_frog_st3_hop(U obj) {
  frog_hop(obj, false);
}

template <class L>
void Game<L>::kind69_frog_st4_hop_in_place(U obj) {
  frog_hop(obj, true);
}

// Steps 0 to 2 get a player and an aim, 3 and 4 leap at the camera, 5 and 6 strike and hold on for
// 20 frames, 7 and 8 leap back, 9 and 10 give up the attack and rest before the next one.
template <class L>
void Game<L>::kind69_frog_st5_leap_attack(U obj) {
  const auto step = [&] { return mem.u16(obj + 96); };
  const auto set = [&](U s) { mem.set16(obj + 96, static_cast<std::uint16_t>(s)); };
  // Set by frog_swim_out for the frogs it makes. The word at 820 means the splash is done: ground
  // frogs set it early and make none, water frogs clear it at each take-off.
  const bool water = mem.u32(obj + 816) == 1;
  if (step() == 0) {
    set_motion_blend(obj, 185, 0, 8);
    set(1);
  }
  if (step() == 1) {
    pick_target_player(obj);
    if (mem.u8(obj + 744) == 0xFF) return;
    if (!water) {
      mem.set32(obj + 820, 1);
      // Only places 0 to 2 may attack; others try again each frame. The byte is signed, so a frog
      // without a place (255, read as -1) passes.
      if (mem.s8(obj + 743) > 2) return;
    }
    mem.set32(L::kAttackers, mem.u32(L::kAttackers) + 1);
    // The take-off point, kept for the leap back in step 7.
    for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(obj + 32 + k));
    set(2);
  }
  if (step() == 2) {
    // One player is aimed at centrally, two to their own half of the screen. The offsets are
    // scaled to depth 10: 124 * 10 / 496 gives 2.5 to the side, and -800 / 496 about -1.61 in
    // height.
    const F s = mem.s16(L::kPlayersInPlay) == 1 ? 0.0f : mem.u8(obj + 744) == 0 ? -124.0f : 124.0f;
    const F vx = s * 10.0f / 496.0f, vy = -800.0f / 496.0f, vz = 10.0f;
    const auto [tx, ty, tz] = camera_point_world(vx, vy, vz);
    mem.setf32(obj + 952, tx);
    mem.setf32(obj + 956, ty);
    mem.setf32(obj + 960, tz);
    mem.set32(obj + 48, vec_heading(tx - mem.f32(obj + 32), ty - mem.f32(obj + 36), tz - mem.f32(obj + 40)));
    set_motion_blend(obj, 181, 0, 8);
    set(3);
  }
  if (step() == 3) {
    if (mem.s16(obj + 244) < 9) return;
    jump_arc_set(obj, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), mem.u32(obj + 952),
                 mem.u32(obj + 956), mem.u32(obj + 960), kHopFrames);
    if (water) mem.set32(obj + 820, 0);
    set(4);
  }
  if (step() == 4) {
    if (mem.f32(obj + 36) <= mem.f32(L::kDefaultFloor) && mem.u32(obj + 820) == 0) {
      frog_splash_spawn(obj);
      mem.set32(obj + 820, 1);
    }
    if (jump_arc_step_b(obj) != 1) return;
    set(5);
  }
  if (step() == 5) {
    player_hit(mem.u8(obj + 744), 1, 1);
    mem.set32(obj + 80, 20);
    set_motion_blend(obj, 187, 0, 8);
    set(6);
  }
  if (step() == 6) {
    if (count_down(obj + 80) > 0) return;
    set_motion_blend(obj, 181, 0, 8);
    set(7);
  }
  if (step() == 7) {
    if (mem.s16(obj + 244) < 9) return;
    jump_arc_set(obj, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), mem.u32(obj + 940),
                 mem.u32(obj + 944), mem.u32(obj + 948), kHopFrames);
    set(8);
  }
  if (step() == 8) {
    // In chapter 1 a water frog of these event lists flies back into the
    // water by its swim-out routine.
    constexpr std::pair<std::uint8_t, std::uint16_t> kSwimBack[] = {{6, 10}, {9, 9}, {12, 10}, {14, 10}};
    // The arc back was already set in step 7, so the swim-out state is entered at step 3, which
    // flies it to its end and lowers the attacker count in place of step 9.
    if (water && mem.u8(L::kChapter) == 0)
      for (auto [list, state] : kSwimBack)
        if (mem.u8(L::kArea) == list) {
          mem.set16(obj + 92, state);
          mem.set32(obj + 820, 0);
          set(3);
          // Marks a frog that has attacked: index 1 becomes 7. Above 2 it swims on instead of
          // attacking again, and above 5 it is taken off the enemy counts when it leaves.
          mem.set32(obj + 796, mem.u32(obj + 796) + 6);
          return;
        }
    if (jump_arc_step_b(obj) != 1) return;
    hop_dust_spawn(mem.f32(obj + 32), mem.f32(L::kDefaultFloor), mem.f32(obj + 40));
    sound_cue(kLandCue);
    set(9);
  }
  if (step() == 9) {
    mem.set32(L::kAttackers, mem.u32(L::kAttackers) - 1);
    mem.set8(obj + 744, 0xFF);
    set(10);
  }
  if (step() == 10 && mem.s16(obj + 244) >= 60) set(0);
}

// ---- Set-ups and swimmers.

template <class L>
void Game<L>::frog_swim_step(U obj, U speedAt, U positionAt) {
  // One swimming stroke: the model changes every third call through 479 to 489, and each wrap sets
  // the speed to 0.4, which then drops by 0.01 a call. A full stroke is 33 calls, from 0.39 down
  // to 0.07, about 7.6 units.
  U c = mem.u32(obj + 824) + 1;
  F speed = mem.f32(obj + speedAt);
  if (c > 2) {
    c = 0;
    mem.set32(obj + 84, mem.u32(obj + 84) + 1);
    if (mem.u32(obj + 84) == 490) {
      mem.set32(obj + 84, 479);
      speed = 0.4f;
    }
  }
  mem.set32(obj + 824, c);
  speed -= 0.01f;
  mem.setf32(obj + speedAt, speed);
  mem.setf32(obj + positionAt, mem.f32(obj + positionAt) + speed);
}

template <class L>
void Game<L>::frog_swim_draw(U obj) {
  draw_fade_begin(125);
  // Functions 5 and 6 save and restore the matrix around the placement. The scale flattens the
  // swimmer to a fifth of its width.
  gx(5);
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  gx(21, {mem.u32(obj + 48)});
  gx(20, {mem.u32(obj + 44)});
  gx(22, {mem.u32(obj + 52)});
  gx(19, {fbits(0.5f), fbits(0.1f), fbits(0.5f)});
  geo_draw_model(mem.u32(obj + 84));
  gx(6);
  geo_send_words(0, 31, 1952);
}

// The spawning task enters at step 0 and makes eight tasks that run this same routine from step 1.
// They get no body and don't go through the frog's frame.
template <class L>
void Game<L>::kind69_frog_setup0_swimmers(U obj) {
  switch (mem.u16(obj + 96)) {
    case 0:
      for (U j = 0; j < 8; ++j) {
        const U t = task_create(kSetup0, 968);
        task_clear_work(t);
        mem.set32(t + 88, kHittable);
        for (U k = 0; k < 12; k += 4) mem.set32(t + 32 + k, mem.u32(kSwimStarts + 12 * j + k));
        mem.set32(t + 796, j);
        mem.set32(t + 48, static_cast<U>(-0x4000));
        mem.set32(t + 80, mem.u32(kSwimDelays + 4 * j));
        // A random model and a random count at 824 keep the swimmers from stroking in unison.
        mem.set32(t + 84, 479 + (rand() & 7));
        mem.set16(t + 92, 6);
        mem.set16(t + 96, 1);
        mem.set32(t + 824, rand() & 3);
      }
      return;
    case 1:
      // Nothing is drawn until the delay has run out.
      if (count_down(obj + 80) > 0) return;
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    case 2: {
      frog_swim_step(obj, 120, 32);
      const U end = kSwimEnds + 12 * mem.u32(obj + 796);
      // The distance is in x and z. A step is at most 0.39 long, so a swimmer whose line passes
      // through the end point can't skip over the radius of 2.
      if (enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), mem.f32(end), mem.f32(end + 8)) >= 2.0f)
        return frog_swim_draw(obj);
      task_exit();
    }
  }
}

// Step 0 makes both frogs. The first starts hopping at the camera at once; steps 1 to 3 belong to
// the second, which poses for 90 frames, hops to its landing point and then joins the hop state.
template <class L>
void Game<L>::kind69_frog_setup1_pose(U obj) {
  const auto step = [&] { return mem.u16(obj + 96); };
  const auto set = [&](U s) { mem.set16(obj + 96, static_cast<std::uint16_t>(s)); };
  if (step() == 0) {
    const U first = frog_task(kFrame, kPoseFrog0, 0);
    mem.set16(first + 204, 7);
    frog_body(first);
    mem.set16(first + 92, 3);
    mem.set16(first + 96, 0);
    mem.set32(first + 48, 0x8000);
    const U second = frog_task(kFrame, kPoseFrog1, 1);
    mem.set16(second + 204, 7);
    frog_body(second);
    mem.set16(second + 92, 7);
    mem.set16(second + 96, 1);
    mem.set32(second + 80, 90);
    mem.set32(second + 48, static_cast<U>(-0x4000));
    set_motion(second, 185);
    mem.set32(L::kAttackers, 0);
    return;
  }
  if (step() == 1) {
    if (count_down(obj + 80) > 0) return;
    for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(kPoseLanding + k));
    set_motion_blend(obj, 187, 0, 8);
    set(2);
  }
  if (step() == 2) {
    const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
    const F dx = mem.f32(obj + 940) - x, dy = mem.f32(obj + 944) - y, dz = mem.f32(obj + 948) - z;
    mem.set32(obj + 48, vec_heading(dx, dy, dz));
    const Gxu::Out u = gx(12, {fbits(dx), fbits(dy), fbits(dz)});
    // Only x changes; height and z stay as they are during these hops.
    const F tx = x + kHopLength * u.f(0);
    mem.setf32(obj + 928, tx);
    jump_arc_set(obj, fbits(x), fbits(y), fbits(z), fbits(tx), fbits(y), fbits(z), 29);
    set(3);
  }
  if (step() == 3 && jump_arc_step(obj) == 1) {
    // The frog travels toward smaller x and stops at the first landing at or past the goal. Moving
    // straight along x from 30 to a goal of 0, it lands at 16, 2 and -12.
    if (mem.f32(obj + 32) > mem.f32(obj + 940)) return set(2);
    set(0);
    mem.set16(obj + 92, 3);
  }
}

template <class L>
void Game<L>::kind69_frog_setup2_leap_in(U obj) {
  const auto step = [&] { return mem.u16(obj + 96); };
  const auto set = [&](U s) { mem.set16(obj + 96, static_cast<std::uint16_t>(s)); };
  if (step() == 0) {
    mem.set32(kFrogsOut, 0);
    // Three frogs a player. The start table has room for six rows before the landing table begins,
    // enough for two players.
    const I n = 3 * mem.s16(L::kPlayersInPlay);
    for (I j = 0; j < n; ++j) {
      const U t = frog_task(kFrame, kLeapInStarts + 12 * static_cast<U>(j), j);
      mem.set32(t + 48, 0);
      mem.set16(t + 204, 7);
      mem.set32(t + 80, mem.u32(kLeapInDelays + 4 * static_cast<U>(j)));
      frog_body(t);
      mem.set16(t + 92, 8);
      // Replaces kFrame until the frog's turn comes, so a waiting frog is neither drawn nor
      // checked for hits by the frame routine.
      mem.set32(t, kSetup2);
      if (j < 3) {
        mem.set16(t + 96, 2);
        mem.set32(kFrogsOut, mem.u32(kFrogsOut) + 1);
      } else {
        mem.set16(t + 96, 1);
      }
    }
    return;
  }
  if (step() == 1) {
    // The first three frogs start at step 2 and are counted already; the rest wait for a gap. The
    // count goes up at once, so one death lets in only one of them.
    if (mem.s32(kFrogsOut) > 2) return;
    mem.set32(kFrogsOut, mem.u32(kFrogsOut) + 1);
    mem.set32(obj, kFrame);
    set(2);
  }
  if (step() == 2) {
    if (count_down(obj + 80) > 0) return;
    mem.set32(obj, kFrame);
    // The place is taken only when the leap begins, not while the frog waits.
    enemy_slot_take(obj);
    for (U k = 0; k < 12; k += 4) mem.set32(obj + 940 + k, mem.u32(kLeapInLandings + 12 * mem.u32(obj + 796) + k));
    jump_arc_set(obj, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), mem.u32(obj + 940),
                 mem.u32(obj + 944), mem.u32(obj + 948), 60);
    set_motion_blend(obj, 181, 0, 8);
    sound_cue(kLeapInCue);
    set(3);
  }
  if (step() == 3 && jump_arc_step(obj) == 1) {
    hop_dust_spawn(mem.f32(obj + 32), mem.f32(L::kDefaultFloor), mem.f32(obj + 40));
    sound_cue(kLandCue);
    set(0);
    mem.set16(obj + 92, 4);
  }
}

template <class L>
void Game<L>::kind69_frog_setup3_swim_out(U obj) {
  frog_swim_out(obj, false);
}

template <class L>
void Game<L>::kind69_frog_setup4_swim_out_far(U obj) {
  frog_swim_out(obj, true);
}

// Step 0 makes the group, 1 swims, 2 turns a swimmer into an attacking frog, and 3 ends the flight
// back into the water, entered from the leap attack's step 8.
template <class L>
void Game<L>::frog_swim_out(U obj, bool far) {
  const auto step = [&] { return mem.u16(obj + 96); };
  const auto set = [&](U s) { mem.set16(obj + 96, static_cast<std::uint16_t>(s)); };
  if (step() == 0) {
    mem.set32(kFrogsOut, 0);
    I n = 6;
    if (far) {
      mem.set32(L::kAttackers, 0);
      n = mem.s16(L::kPlayersInPlay) + 1;
    }
    const U starts = far ? kFarStarts : kNearStarts, delays = far ? kFarDelays : kNearDelays;
    for (I j = 0; j < n; ++j) {
      const U t = frog_task(kSwimOut, starts + 12 * static_cast<U>(j), j);
      mem.set32(t + 48, far ? 0x8000 : static_cast<U>(-0x4000));
      mem.set16(t + 204, 7);
      mem.set32(t + 80, mem.u32(delays + 4 * static_cast<U>(j)));
      mem.set32(t + 84, 479 + (rand() & 7));
      mem.set32(t + 816, 1);
      mem.set32(t + 824, rand() & 3);
      // Only indices 0 to 2 get a body and join the enemy counts. The test for an index above 2 in
      // step 1 must agree with this, since step 2 hands the frog to the frame routine, which draws
      // a body.
      if (j < 3) frog_body(t);
      mem.set16(t + 92, far ? 10 : 9);
      mem.set16(t + 96, 1);
      mem.set32(kFrogsOut, mem.u32(kFrogsOut) + 1);
    }
    return;
  }
  if (step() == 1) {
    const bool waiting = count_down(obj + 80) > 0;
    const U index = mem.u32(obj + 796);
    // Frogs 0 to 2 swim until their delay ends and then attack; those above 2 swim on until they
    // leave.
    if (waiting || index > 2) {
      if (far)
        frog_swim_step(obj, 128, 40);
      else
        frog_swim_step(obj, 120, 32);
      frog_swim_draw(obj);
      const bool leaves = far ? mem.f32(obj + 40) > 250.0f
                              : mem.f32(obj + 32) > -125.0f && mem.u8(L::kChapter) == 0 && mem.u8(L::kArea) == 9;
      if (!leaves) return;
      // Indices 6 and up are frogs that had a body and were counted, so they are taken off the
      // counts. Indices 3 to 5 never were, and just end.
      if (index > 5) {
        mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) - 1));
        mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
        mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
        placeFree<L>(mem, obj);
      }
      return task_exit();
    }
    set(2);
  }
  if (step() == 2) {
    enemy_slot_take(obj);
    // From here the frog's frame runs it, as a body in the leap attack state.
    mem.set32(obj, kFrame);
    set(0);
    mem.set16(obj + 92, 5);
    return;
  }
  if (step() == 3) {
    if (mem.f32(obj + 36) <= mem.f32(L::kDefaultFloor) && mem.u32(obj + 820) == 0) {
      frog_splash_spawn(obj);
      mem.set32(obj + 820, 1);
    }
    if (jump_arc_step_b(obj) != 1) return;
    // Back under water the body is freed and the attack given up; the task then returns to the
    // swimming routine at step 1, drawn as the flat model again.
    body_free_parts(obj);
    mem.set32(L::kAttackers, mem.u32(L::kAttackers) - 1);
    mem.set8(obj + 744, 0xFF);
    mem.set32(obj, far ? kSwimOutFar : kSwimOut);
    set(1);
  }
}

// The template bodies are defined in this source file, so other sources can link only to the
// methods instantiated here; a new method needs its own line.
template void Game<A>::kind69_call(U, U);
template Game<A>::U Game<A>::frog_task(U, U, I);
template void Game<A>::kind69_frog_body_init(U);
template void Game<A>::frog_body(U);
template void Game<A>::kind69_frog_bouere(U);
template void Game<A>::kind69_frog_frame(U);
template void Game<A>::kind69_frog_st0_none(U);
template void Game<A>::kind69_frog_st1_hit(U);
template void Game<A>::kind69_frog_st2_die(U);
template void Game<A>::frog_hop_target(U, F, F, F);
template void Game<A>::frog_hop(U, bool);
template void Game<A>::kind69_frog_st3_hop(U);
template void Game<A>::kind69_frog_st4_hop_in_place(U);
template void Game<A>::kind69_frog_st5_leap_attack(U);
template void Game<A>::frog_swim_step(U, U, U);
template void Game<A>::frog_swim_draw(U);
template void Game<A>::kind69_frog_setup0_swimmers(U);
template void Game<A>::kind69_frog_setup1_pose(U);
template void Game<A>::kind69_frog_setup2_leap_in(U);
template void Game<A>::kind69_frog_setup3_swim_out(U);
template void Game<A>::kind69_frog_setup4_swim_out_far(U);
template void Game<A>::frog_swim_out(U, bool);

}  // namespace vesk::port
