// The Magician, the final boss of Chapter 4: the entry that picks the intro
// figure or the fight, the intro scene on the roof that waits on the event
// script's stage flags, the fight set-up, and the fight frame that takes the
// hits, runs the hit reaction and the state routine, moves, draws and lists
// the boss.
//
// The record's fields shared by the Magician's files: +92 the state, +96 the
// act, +736 the fade, +741 hits taken in a lunge, +748 the act's timer, +756
// the reaction countdown, +796 projectiles alive, +804 the state flags (0x8
// invulnerable, 0x10 no reaction and no death, 0x800 not an attacker), +812
// the series or volley, +816 the pattern row, +820 the last hit part, +824
// the reaction step; +860 the spawn parameters.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kSetups = 0xC69B0, kStates = 0xC6990;
constexpr U kIntro = 0x70AE0, kFightInit = 0x70E80, kFrame = 0x71010;
// The routines of the state table.
constexpr U kIdle = 0x70AD0, kDyingRoutine = 0x71620, kDescendRoutine = 0x71C80, kNextPatternRoutine = 0x71F40, kFireballsRoutine = 0x72210,
            kAttackRoutine = 0x72680, kBarrageRoutine = 0x72DE0;
constexpr I kIntroMotion = 93, kStandMotion = 86, kThrowMotion = 87;
constexpr I kDescend = 2;
constexpr U kFrozen = 0x04000000, kPaused = 0x08000000, kHidden = 0x02000000,
            kReacting = 0x10000000;
constexpr U kInvulnerable = 0x8, kNoAttacker = 0x800;
constexpr U kThrowCue = 0xA01465, kThrownCue = 0xA01466;
constexpr I kThrowCueFrame = 10, kThrowEndFrame = 66;
constexpr I kLastRole = 15;
// The roles of the parts that take damage; the others only spark (the hit
// rule of magician_hits.cpp).
constexpr U kParts[] = {4, 6, 11, 13};

// Stage flags of the intro, offsets from the first stage flag.
enum : U {
  kRoofShown = 0x70,       // the figure may look out
  kFigureReady = 0xD0,     // it may stand ready
  kThrowNow = 0xD1,        // it throws
  kObjectCaught = 0xD2,    // set: the thrown object has arrived and is caught
  kFigureGone = 0xD3,      // it leaves
  kCameraOnFigure = 0xD4,  // the camera looks at the figure
  kThrown = 0xD7,          // set: the throw has begun
  kFigureMoves = 0xE0,     // the figure's motion runs
  kStanding = 0xE1,        // set: the intro motion ended and it stands
  kObjectArrived = 0xE2,   // the thrown object reached its mark
};

// Where the camera is held while it looks at the figure: the eye's depth,
// then the other eye and aim words (offsets from the eye's x, float bits).
constexpr U kIntroEyeZ = 0x44FD2B17;
constexpr std::pair<U, U> kIntroCamera[] = {
    {0, 0xC447C4A2}, {4, 0x42B53CC6}, {24, 0xC445A328}, {28, 0x42BA49E2}, {32, 0x44FD7137}};

}  // namespace

template <class L>
void Game<L>::boss_magician(U obj) {
  const U routine = mem.u32(kSetups + 4 * static_cast<U>(static_cast<I>(mem.s16(obj + 112))));
  if (routine == kFightInit) return magician_fight_init(obj);
  if (routine == kIntro) return magician_intro(obj);
  call_routine(routine, obj);
}

template <class L>
void Game<L>::magician_body_setup(U obj, I motion) {
  const I type = mem.u8(mem.u32(obj + 860) + 4);
  mem.set16(obj + 204, static_cast<std::uint16_t>(type));
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, static_cast<U>(motion));
  creature_type_setup(obj);
  for (I role = 1; role <= kLastRole; ++role)
    if (const U part = body_find_part(obj, static_cast<U>(role)); part != 0)
      mem.set32(part + 172, 0);
}

template <class L>
void Game<L>::magician_intro(U obj) {
  const auto flag = [&](U n) { return mem.u8(L::kItemFlags + n); };
  const auto raise = [&](U n) { mem.set8(L::kItemFlags + n, 1); };
  if (flag(kCameraOnFigure) == 1 && flag(kThrown) == 0) {
    mem.set32(L::kCameraEye + 8, kIntroEyeZ);
    mem.set32(L::kCameraHold, 1);
    for (const auto& [at, bits] : kIntroCamera) mem.set32(L::kCameraEye + at, bits);
  }
  if (flag(kFigureMoves) == 1 && flag(kStanding) == 0)
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kFrozen);
  if (motion_ended(obj) && mem.s16(obj + 208) == kIntroMotion) {
    set_motion_blend(obj, kStandMotion, 0, 4);
    raise(kStanding);
  }
  const auto next = [&](I act) { mem.set16(obj + 96, static_cast<std::uint16_t>(act)); };
  for (;;) {
    switch (mem.s16(obj + 96)) {
      case 0:
        magician_body_setup(obj, kIntroMotion);
        mem.set16(obj + 736, 255);
        mem.set32(obj, kIntro);
        next(1);
        mem.set32(obj + 88, mem.u32(obj + 88) | kFrozen);
        mem.set8(obj + 966, mem.u8(obj + 966) | 1);
        continue;
      case 1:
        magician_face_camera(obj);
        if (flag(kRoofShown) != 1) break;
        next(2);
        continue;
      case 2:
        if (flag(kFigureReady) != 1) break;
        next(3);
        continue;
      case 3:
        if (flag(kThrowNow) != 1) break;
        set_motion_blend(obj, kThrowMotion, 0, 4);
        mem.set32(obj + 796, 0);
        magician_intro_object_spawn(obj);
        raise(kThrown);
        mem.set32(L::kCameraHold, 0);
        next(4);
        continue;
      case 4: {
        const I frame = mem.s16(obj + 244);
        if (frame == kThrowCueFrame) sound_cue(kThrowCue);
        if (frame <= kThrowEndFrame) break;
        mem.set32(obj + 88, mem.u32(obj + 88) | kFrozen);
        sound_cue(kThrownCue);
        next(5);
        continue;
      }
      case 5:
        if (flag(kObjectArrived) == 0) break;
        raise(kObjectCaught);
        set_motion_blend(obj, kStandMotion, 0, 4);
        next(6);
        continue;
      case 6:
        if (flag(kFigureGone) != 1) break;
        next(7);
        continue;
      case 7:
        body_free_parts(obj);
        return task_exit();
      default:
        break;
    }
    break;
  }
  object_draw(obj);
  if ((mem.u32(obj + 88) & kFrozen) == 0) magician_motion_step(obj);
}

template <class L>
void Game<L>::magician_fight_init(U obj) {
  magician_body_setup(obj, kStandMotion);
  magician_face_camera(obj);
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) + 1));
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) + 1));
  mem.set8(obj + 743, 255);
  enemy_slot_take(obj);
  mem.set16(obj + 736, 255);
  mem.set32(obj, kFrame);
  mem.set16(obj + 92, kDescend);
  mem.set16(obj + 96, 0);
  const std::uint16_t full = mem.u16(mem.u32(obj + 860));
  mem.set16(obj + 114, full);
  mem.set16(obj + 112, full);
  mem.set8(obj + 966, mem.u8(obj + 966) | 1);
}

template <class L>
void Game<L>::magician_idle(U) {}

template <class L>
void Game<L>::magician_face_camera(U obj) {
  const U heading = vec_heading(mem.f32(L::kCameraPosition) - mem.f32(obj + 32),
                                mem.f32(L::kCameraPosition + 4) - mem.f32(obj + 36),
                                mem.f32(L::kCameraPosition + 8) - mem.f32(obj + 40));
  mem.set32(obj + 48, heading);
}

template <class L>
void Game<L>::magician_motion_step(U obj) {
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  mem.set32(obj + 268, mem.u32(obj + 268) + 1);
}

template <class L>
void Game<L>::magician_frame(U obj) {
  boss_aggression_update(obj);
  mem.set16(obj + 736, 255);
  const bool hittable = (mem.u32(obj + 88) & 1) != 0;
  if (weaponsOn == 1 && hittable)
    weapon_blast_boss(obj, kParts, (mem.u32(obj + 804) & kInvulnerable) != 0 ? 0 : 4);
  if (hittable) magician_hit(obj);
  if ((mem.u32(obj + 88) & kReacting) != 0) magician_hit_reaction(obj);
  if ((mem.u32(obj + 88) & kPaused) == 0) {
    const U routine = mem.u32(kStates + 4 * static_cast<U>(static_cast<I>(mem.s16(obj + 92))));
    switch (routine) {
      case kIdle: magician_idle(obj); break;
      case kDyingRoutine: magician_dying(obj); break;
      case kDescendRoutine: magician_descend(obj); break;
      case kNextPatternRoutine: magician_next_pattern(obj); break;
      case kFireballsRoutine: magician_fireballs(obj); break;
      case kAttackRoutine: magician_attack(obj); break;
      case kBarrageRoutine: magician_barrage(obj); break;
      default: call_routine(routine, obj); break;
    }
  }
  for (U k = 0; k < 12; k += 4) {
    mem.setf32(obj + 120 + k, mem.f32(obj + 120 + k) + mem.f32(obj + 132 + k));
    mem.setf32(obj + 32 + k, mem.f32(obj + 32 + k) + mem.f32(obj + 120 + k));
  }
  if ((mem.u32(obj + 88) & kHidden) == 0) object_draw(obj);
  if ((mem.u32(obj + 88) & kFrozen) == 0) magician_motion_step(obj);
  depth_list_add(obj);
  if ((mem.u32(obj + 804) & kNoAttacker) == 0) attacker_list_add(obj);
}

template void Game<A>::boss_magician(U);
template void Game<A>::magician_body_setup(U, I);
template void Game<A>::magician_intro(U);
template void Game<A>::magician_fight_init(U);
template void Game<A>::magician_idle(U);
template void Game<A>::magician_face_camera(U);
template void Game<A>::magician_motion_step(U);
template void Game<A>::magician_frame(U);

}  // namespace vesk::port
