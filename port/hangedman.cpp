// The Hangedman's fight: the set-ups of the Chapter 2 fight and the Chapter 4
// rematch, the frame that every state runs under (aggression, wing beat and
// bob, hits, the reaction, the state routine, motion, drawing and the lists),
// the damage rule with the death and the Chapter 4 escape, and the reactions
// and recoils by state.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Keeps the boss as words at fixed offsets from obj in the game's memory. Both set-ups go through
// hangedman_fight_setup, which stores the opening state in obj + 92. In a frame, hangedman_hit
// takes off damage and sets kReacting, then hangedman_hit_reaction may hold the state routine
// until hangedman_vuln_clear releases it. The flag words at obj + 88 and obj + 804 carry these
// decisions from one method to the next, so the order of calls in the frame matters.
constexpr U kStates = 0xC1150;  // ROM: the state routines by state
constexpr U kFightFrame = 0x4FAA0;
constexpr U kHitCue = 0xA01342, kStruckCue = 0xA01212, kRecoilCue = 0xA0120D;
constexpr I kEscapeEvent = 15;      // the event in which the boss flees at low hit points
// These four are bits of obj + 804; the flags from kHittable to kReacting are bits of obj + 88.
// The two sets must not be mixed.
constexpr U kNoHarm = 0x8, kNoDeath = 0x10, kUnlisted = 0x800, kCountHeld = 0x20000000;
constexpr U kHittable = 0x1, kShot = 0x100, kUndrawn = 0x2000000, kCountersHeld = 0x4000000;
constexpr U kStateHeld = 0x8000000, kReacting = 0x10000000;
constexpr I kRecoilMotion = 35, kFlyMotion = 22;
// States for obj + 92, except kFlapLeave, which is a step for obj + 96.
constexpr I kBeaten = 13, kReturning = 8, kFlapLeave = 10;
constexpr I kFlapping = 4, kClawing = 7, kDiving = 12;

// The state routines by their addresses, called directly; any other address
// goes to call_routine.
template <class G>
struct StateRow {
  U address;
  void (G::*routine)(U);
};
template <class G>
constexpr StateRow<G> kStateRows[] = {
    {0x503E0, &G::hangedman_intro},          {0x50700, &G::hangedman_flap},
    {0x50930, &G::hangedman_rejoin},         {0x509F0, &G::hangedman_hover},
    {0x50C10, &G::hangedman_claw_attack},    {0x51020, &G::hangedman_return},
    {0x51290, &G::hangedman_flee},           {0x515B0, &G::hangedman_wait_reappear},
    {0x51B40, &G::hangedman_dive_approach},  {0x51FA0, &G::hangedman_dive_attack},
    {0x50110, &G::hangedman_death_fall},     {0x528D0, &G::hangedman_rematch_intro},
};

}  // namespace

// Differs from the rematch in its first state, 3 against 14, and in the captives.
template <class L>
void Game<L>::hangedman_fight_init(U obj) {
  hangedman_fight_setup(obj, 3);
  hangedman_captives();
}

template <class L>
void Game<L>::hangedman_rematch_init(U obj) {
  hangedman_fight_setup(obj, 14);
}

// Needs the spawn record's address in obj + 860 beforehand: its first halfword gives the hit
// points, byte 4 the type. Each call adds one to kLiveEnemies, so it must run once per boss.
template <class L>
void Game<L>::hangedman_fight_setup(U obj, I state) {
  const U spawn = mem.u32(obj + 860);
  mem.set32(L::kHangedman, obj);
  const U type = mem.u8(spawn + 4);
  mem.set16(obj + 204, static_cast<std::uint16_t>(type));
  mem.set32(L::kCreatureType, type);
  body_init(obj, static_cast<I>(type), 22);
  creature_type_setup(obj);
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) + 1));
  mem.set8(obj + 743, 255);
  enemy_slot_take(obj);
  hangedman_face_camera(obj);
  mem.set16(obj + 736, 255);
  mem.set16(obj + 108, mem.u16(obj + 108) & ~2u);
  const std::uint16_t hp = mem.u16(spawn);
  mem.set32(obj, kFightFrame);
  mem.set16(obj + 92, static_cast<std::uint16_t>(state));
  mem.set32(obj + 756, 0);
  mem.set32(obj + 792, 0);
  mem.set16(obj + 96, 0);
  mem.set8(obj + 965, mem.u8(obj + 965) | 0x4);
  // obj + 114 keeps the full hit points that hangedman_share measures from; damage lowers obj +
  // 112.
  mem.set16(obj + 114, hp);
  mem.set16(obj + 112, hp);
}

template <class L>
void Game<L>::hangedman_fight_frame(U obj) {
  boss_aggression_update(obj);
  const F y = mem.f32(obj + 36);
  // obj + 832 and obj + 836 hold the last frame's y and bob step. A y that grew by more than the
  // bob advances obj + 80 by 3: going from 10 to 10.6 with step 0.1 leaves 10.5, above 10.
  const I beat = y - mem.f32(obj + 836) > mem.f32(obj + 832) ? 3 : 1;
  mem.set32(obj + 80, mem.u32(obj + 80) + static_cast<U>(beat));
  mem.setf32(obj + 832, y);
  const I type = mem.s16(obj + 204);
  const I model = mem.s32(obj + 84);
  const F step = type == 50 ? (model < 5171 ? -0.1f : 0.1f) : type == 69 ? (model < 6545 ? -0.1f : 0.1f) : 0.1f;
  mem.setf32(obj + 836, step);
  mem.set16(obj + 736, 255);
  mem.setf32(obj + 36, y + step);

  // Flags are read again for each test because the call before may change them: a hit sets
  // kReacting and is answered in the same frame.
  if ((mem.u32(obj + 88) & kHittable) != 0 && (mem.u32(obj + 804) & kNoHarm) == 0) hangedman_hit(obj);
  if ((mem.u32(obj + 88) & kReacting) != 0) hangedman_hit_reaction(obj);
  if ((mem.u32(obj + 88) & kStateHeld) == 0) hangedman_state(obj);
  for (U k = 0; k < 3; ++k) {
    // Velocity takes the acceleration before it moves the position: 1 with -0.25 moves 0.75.
    const F v = mem.f32(obj + 120 + 4 * k) + mem.f32(obj + 132 + 4 * k);
    mem.setf32(obj + 120 + 4 * k, v);
    mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + v);
  }
  if ((mem.u32(obj + 88) & kUndrawn) == 0) object_draw(obj);
  if ((mem.u32(obj + 88) & kCountersHeld) == 0) {
    mem.set32(obj + 248, mem.u32(obj + 248) + 1);
    mem.set32(obj + 268, mem.u32(obj + 268) + 1);
  }
  depth_list_add(obj);
  if ((mem.u32(obj + 804) & kUnlisted) == 0) attacker_list_add(obj);
}

template <class L>
void Game<L>::hangedman_state(U obj) {
  // State 14, for instance, reads the word at 0xC1188.
  const U routine = mem.u32(kStates + 4 * static_cast<U>(mem.s16(obj + 92)));
  for (const auto& row : kStateRows<Game>)
    if (row.address == routine) return (this->*row.routine)(obj);
  call_routine(routine, obj);
}

template <class L>
void Game<L>::hangedman_hit(U obj) {
  mem.set8(L::kHitPart, 0);
  mem.set16(L::kFrameDamage, 0);
  mem.set32(L::kCreatureType, static_cast<U>(mem.s16(obj + 204)));
  enemy_part_hits(obj);
  if ((mem.u32(obj + 88) & kShot) == 0 || mem.s16(L::kFrameDamage) == 0) return;
  mem.set32(obj + 820, static_cast<U>(mem.s8(L::kHitPart)));
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kShot);
  I damage = mem.s16(L::kFrameDamage);
  if (mem.s16(L::kPlayersInPlay) == 2) {
    // Truncates: 7 becomes 5, and 1 becomes 0, a hit that costs nothing.
    damage = static_cast<I>(static_cast<F>(damage) * 0.8f);
    mem.set16(L::kFrameDamage, static_cast<std::uint16_t>(damage));
  }
  mem.set16(obj + 112, static_cast<std::uint16_t>(mem.s16(obj + 112) - damage));
  // kNoDeath still lets the hit points fall, but skips both the reaction and the death.
  const bool noDeath = (mem.u32(obj + 804) & kNoDeath) != 0;
  if (!noDeath) {
    mem.set32(obj + 88, mem.u32(obj + 88) | kReacting);
    const I seat = mem.s8(obj + 744);
    if (seat != -1) {
      mem.set8(L::kSeatTargets + static_cast<U>(seat), 0);
      mem.set8(obj + 744, 255);
    }
    // Starts the reaction from step 0. No hit lands midway, because step 0 sets kNoHarm and the
    // frame then skips hangedman_hit.
    mem.set32(obj + 824, 0);
  }
  if (mem.s16(obj + 112) > 0 || noDeath) return sound_cue(kHitCue);
  if (mem.u8(L::kChapter) == 3 && hangedman_ground(obj) == mem.f32(L::kDefaultFloor)) {
    // Over the floor of Chapter 4 the boss escapes death for now.
    mem.set32(obj + 800, 1);
    mem.set16(obj + 92, kReturning);
    mem.set16(obj + 96, 0);
    // kNoHarm stops further hits while the hit points are already at zero or below.
    mem.set32(obj + 804, mem.u32(obj + 804) | kCountHeld | kNoHarm);
    mem.set32(obj + 88, mem.u32(obj + 88) & ~(kStateHeld | kReacting));
    return;
  }
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, kBeaten);
  // Dropping kHittable ends the hits; clearing kStateHeld lets the routine of kBeaten run in this
  // frame.
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kStateHeld | kReacting));
}

// Steps through obj + 824: 0 decides, 1 starts the recoil, 2 waits. Leaving the outer switch by
// break goes round the loop, so a strike that recoils passes from step 0 to step 2 in one frame.
template <class L>
void Game<L>::hangedman_hit_reaction(U obj) {
  const I state = mem.s16(obj + 92);
  const U spawn = mem.u32(obj + 860);
  // Claw and dive strikes share the count in obj + 808. With a limit of 3 the third strike
  // recoils, with two players the fifth.
  const I pairBonus = mem.s16(L::kPlayersInPlay) == 2 ? 2 : 0;
  // A strike's hit: the count against the spawn's limit.
  const auto struck = [&] {
    mem.set32(obj + 756, 15);
    sound_cue(kStruckCue);
    const I hits = mem.s32(obj + 808) + 1;
    mem.set32(obj + 808, static_cast<U>(hits));
    return hits;
  };
  for (;;) {
    switch (mem.s32(obj + 824)) {
      case 0:
        // Each return from step 0 goes through hangedman_vuln_clear; a new one that skipped it
        // would leave the state routine held.
        mem.set32(obj + 804, mem.u32(obj + 804) | kNoHarm);
        mem.set32(obj + 88, mem.u32(obj + 88) | kStateHeld);
        switch (state) {
          case kFlapping:
            hangedman_vuln_clear(obj);
            if (mem.s16(obj + 112) < hangedman_share(obj, 6)) {
              mem.set32(obj + 804, mem.u32(obj + 804) | kNoHarm);
              sound_cue(kRecoilCue);
              mem.set8(L::kBatsLeave, 1);
              mem.set16(obj + 92, kFlapping);
              mem.set16(obj + 96, kFlapLeave);
            }
            return;
          case kDiving:
            // With obj + 741 below 1, struck() is not called and the strike is not counted.
            if (mem.s8(obj + 741) < 1 || struck() < mem.s8(spawn + 10) + pairBonus) return hangedman_vuln_clear(obj);
            break;
          case kClawing:
            if (struck() < mem.s8(spawn + 9) + pairBonus && mem.s16(obj + 112) >= hangedman_share(obj, 7)) {
              hangedman_vuln_clear(obj);
              return hangedman_late_check(obj);
            }
            break;
          case 6:
          case kReturning:
            hangedman_vuln_clear(obj);
            return hangedman_late_check(obj);
          default: return hangedman_vuln_clear(obj);
        }
        mem.set32(obj + 824, 1);
        break;
      case 1:
        mem.set32(obj + 44, 0);
        obj_stop(obj);
        set_motion_blend(obj, kRecoilMotion, 0, 4);
        sound_cue(kRecoilCue);
        mem.set32(obj + 824, 2);
        break;
      case 2:
        // Until bit 0x10 of obj + 965 is set, the reaction stops here and the state routine stays
        // held.
        if ((mem.u8(obj + 965) & 0x10) == 0) return;
        set_motion_blend(obj, kFlyMotion, 0, 4);
        // Must come before hangedman_late_check, which may set kNoHarm again; the other order
        // would wipe it.
        hangedman_vuln_clear(obj);
        if (state == kClawing) {
          hangedman_late_check(obj);
          mem.set16(obj + 96, 0);
          mem.set16(obj + 92, kReturning);
        } else if (state == kDiving) {
          // 254 reads back as -2 and 255 as -1, both below 1, so dive strikes do not count until
          // obj + 741 is raised.
          mem.set8(obj + 741, 254);
          const I kind = mem.s32(obj + 800);
          if (kind == 0 || kind == 1) {
            mem.set32(obj + 800, static_cast<U>(1 - kind));
          } else if (kind == 2 || kind == 3) {
            mem.set8(obj + 741, 255);
            mem.set32(obj + 800, 3);
          }
        }
        return;
      default: return;
    }
  }
}

// Leaves obj + 824 as it is; the next hit that starts a reaction resets it.
template <class L>
void Game<L>::hangedman_vuln_clear(U obj) {
  mem.set32(obj + 804, mem.u32(obj + 804) & ~kNoHarm);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kStateHeld | kReacting));
}

// In the escape event, at low hit points, the boss takes no more hits and
// deals no harm.
template <class L>
void Game<L>::hangedman_late_check(U obj) {
  if (mem.s16(obj + 112) < hangedman_share(obj, 7) && mem.u8(L::kArea) == kEscapeEvent)
    mem.set32(obj + 804, mem.u32(obj + 804) | kNoHarm);
}

template <class L>
void Game<L>::hangedman_face_camera(U obj) {
  const U cam = L::kCameraPosition;
  mem.set32(obj + 48, vec_heading(mem.f32(cam) - mem.f32(obj + 32), mem.f32(cam + 4) - mem.f32(obj + 36),
                                  mem.f32(cam + 8) - mem.f32(obj + 40)));
}

// Divides before multiplying, so the tenth is cut: 1005 hit points and a spawn byte of 3 give 300,
// and fewer than 10 hit points give 0.
template <class L>
auto Game<L>::hangedman_share(U obj, U k) -> I {
  return mem.s16(obj + 114) / 10 * mem.s8(mem.u32(obj + 860) + k);
}

// The ground under the boss; over Chapter 4 the host takes its floor as -180.
template <class L>
auto Game<L>::hangedman_ground(U obj) -> F {
  LocalScope scope(*this);
  const U at = local_alloc(16);
  for (U k = 0; k < 3; ++k) mem.set32(at + 4 * k, mem.u32(obj + 32 + 4 * k));
  if (pc_path() && mem.u8(L::kChapter) == 3) return -180.0f;
  return ground_height(at);
}

// The templates are defined in this source, so a method called from other sources needs its line
// here to link.
template void Game<A>::hangedman_fight_init(U);
template void Game<A>::hangedman_rematch_init(U);
template void Game<A>::hangedman_fight_setup(U, I);
template void Game<A>::hangedman_fight_frame(U);
template void Game<A>::hangedman_state(U);
template void Game<A>::hangedman_hit(U);
template void Game<A>::hangedman_hit_reaction(U);
template void Game<A>::hangedman_vuln_clear(U);
template void Game<A>::hangedman_late_check(U);
template void Game<A>::hangedman_face_camera(U);
template Game<A>::I Game<A>::hangedman_share(U, U);
template Game<A>::F Game<A>::hangedman_ground(U);

}  // namespace vesk::port
