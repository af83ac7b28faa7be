// Ror Azavedu, the armoured boss of Chapter 1 who returns in Chapter 4: the
// entry with its record and companion tasks, the Chapter 1 entrance (the fall,
// the landing and the rise), the fight start, and the frame that reads the
// act script, runs the act, takes the shots and draws.
//
// The boss keeps a 40-byte record of its own (address at +892): +0 the
// motion advance for the next draw, +4 the companions alive (bit 0 the hit
// box, bit 1 the life bar), +8 the end requests to them, +12 armour off, +13
// and +14 the step and number of the act script, +16 and +17 act 5 under way
// and done, +18 the armour hit points, +20 the hold hit points, +24 the
// distance table, +28 the act-script table, +32 the point table, +36 the act
// saved while waiting.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr I kArmoured = 35;
constexpr U kHookArmoured = 0x9A040;
constexpr U kHitboxTask = 0x993A0, kLifeBarTask = 0x9AA30, kTitleTask = 0x9A8C0;
constexpr U kEntrance = 0x97A90, kStartDirect = 0x97C80, kFrame = 0x97D20;
constexpr U kStepCue = 0xA0125B, kThudCue = 0xA00002, kRiseCue = 0xA0125C, kRoarCue = 0xA01344,
            kTimerCue = 0xA0131F;
constexpr U kTamselStruck = 156, kFightStarted = 159;  // stage flags
constexpr I kTitleBank = 63, kTitleSprites = 220;
constexpr U kFallAcceleration = 0xBCDF0123u;  // -0.027222222
constexpr float kLandX = 260, kLandZ = 542, kLandCameraFrame = 290;
constexpr I kRiseMotion = 4, kStandMotion = 16, kRoarFrame = 38, kEntranceFrames = 282;
constexpr I kWait = 17, kJump = 16, kBranch = 15;
constexpr U kRoles = 31;
constexpr U kShotBits = 0x106, kHittable = 1, kNotHittable = 0x107;

bool is_walk(I act) { return act == 3 || act == 4 || act == 6; }
bool is_attack(I act) { return act == 8 || act == 9 || act == 11 || act == 18; }

}  // namespace

template <class L>
void Game<L>::boss_chariot(U obj) {
  const U spawn = mem.u32(obj + 860);
  mem.set16(obj + 204, kArmoured);
  mem.set32(L::kCreatureType, kArmoured);
  body_init(obj, kArmoured, 5);
  chariot_part_index_build(obj);
  mem.set32(obj + 284, kHookArmoured);
  creature_type_setup(obj);

  const U rec = mem_alloc(40);
  mem.set32(obj + 892, rec);
  mem.set32(rec + 4, 0);
  mem.set32(rec + 8, 0);
  const U hitbox = task_create(kHitboxTask, 968);
  mem.set32(obj + 864, hitbox);
  mem.set32(rec + 4, mem.u32(rec + 4) | 1);
  mem.set16(rec + 18, mem.u16(spawn));
  mem.set8(rec + 16, 0);
  mem.set16(rec + 20, mem.u16(spawn + 2));
  mem.set32(rec + 24, mem.u32(spawn + 4));
  mem.set32(rec + 28, spawn + 12);
  mem.set32(rec + 32, mem.u32(spawn + 8));

  const bool chapter1 = mem.u8(L::kChapter) == 0;
  chariotLanded = chapter1 ? 1 : 0;
  mem.set16(obj + 106, 0);
  mem.set16(obj + 96, 0);
  mem.set32(rec, 0);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kNotHittable);
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) + 1));
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) + 1));
  for (I n = 16; n >= 0; --n) mem.set32(L::kChariotPlates + 4 * static_cast<U>(n), 0x8000);
  mem.set32(hitbox + 88, 0);
  mem.set32(hitbox + 200, 0);
  mem.setf32(hitbox + 144, 1.3f);

  const U bar = task_create(kLifeBarTask, 968);
  mem.set32(rec + 4, mem.u32(rec + 4) | 2);
  mem.set16(bar + 102, 0);
  if (chapter1) {
    mem.set16(task_create(kTitleTask, 968) + 102, 0);
    sprite_bank_load(kTitleBank, kTitleSprites);
  }
  mem.set16(obj + 102, 0);
  if (!chapter1) {
    mem.set32(obj, kStartDirect);
    return chariot_start_direct(obj);
  }
  mem.set32(obj, kEntrance);
  chariot_entrance(obj);
}

// The part of each role, the root included, for the hit rules and the drawing.
template <class L>
void Game<L>::chariot_part_index_build(U obj) {
  const U root = mem.u32(obj + 200);
  if (root == 0) return;
  chariot_part_index_rec(root);
  part_tree_walk(root, [&](U node) { chariot_part_index_rec(node); });
}

// Roles past the 31 of a body type have no place in the index.
template <class L>
void Game<L>::chariot_part_index_rec(U node) {
  const U role = mem.u32(node + 56);
  if (role < kRoles) mem.set32(L::kChariotParts + 4 * role, node);
}

template <class L>
void Game<L>::chariot_entrance(U obj) {
  const U rec = chariot_rec(obj);
  const auto place = [&] {
    mem.setf32(obj + 32, kLandX);
    mem.setf32(obj + 40, kLandZ);
  };
  const auto finished = [&] { return (mem.u8(obj + 965) & 0x10) != 0; };
  switch (mem.s16(obj + 102)) {
    case 0:
      mem.setf32(obj + 124, 0.0f);
      mem.set32(obj + 136, kFallAcceleration);
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    case 1: {
      if (mem.f32(L::kCameraFrame) == kLandCameraFrame) place();
      const F floor = mem.f32(L::kDefaultFloor);
      if (mem.f32(obj + 36) > floor) {
        const F speed = mem.f32(obj + 124) + mem.f32(obj + 136);
        mem.setf32(obj + 124, speed);
        mem.setf32(obj + 36, mem.f32(obj + 36) + speed);
        return chariot_draw(obj);
      }
      if (boss_on() && boss_next_on() == 1) place();
      mem.setf32(obj + 36, floor);
      chariot_landing_dust(obj);
      sound_cue(kStepCue);
      sound_cue(kThudCue);
      mem.set16(obj + 102, 2);
      [[fallthrough]];
    }
    case 2:
      if (!finished()) {
        mem.set32(rec, 1);
        return chariot_draw(obj);
      }
      set_motion_blend(obj, kRiseMotion, 0, 8);
      sound_cue(kRiseCue);
      mem.set16(obj + 102, 3);
      [[fallthrough]];
    case 3:
      if (!finished()) {
        if (mem.s16(obj + 244) == kRoarFrame) {
          sound_cue(kRoarCue);
          mem.set8(L::kItemFlags + kTamselStruck, 1);
        }
        mem.set32(rec, 1);
        return chariot_draw(obj);
      }
      set_motion_blend(obj, kStandMotion, 0, 8);
      mem.set16(obj + 102, 4);
      mem.set32(obj + 804, kEntranceFrames);
      [[fallthrough]];
    case 4: {
      const I v = mem.s32(obj + 804);
      mem.set32(obj + 804, static_cast<U>(v - 1));
      if (v == 182) {
        mem.set32(obj + 248, 0);
        sound_cue(kTimerCue);
      } else if (v == 136) {
        sound_cue(kTimerCue);
      } else if (v == 1) {
        mem.set32(obj + 192, 0);
        chariot_combat_start(obj);
        mem.set32(obj, kFrame);
        return chariot_frame(obj);
      }
      mem.set32(rec, 1);
      return chariot_draw(obj);
    }
    default: return chariot_draw(obj);
  }
}

template <class L>
void Game<L>::chariot_combat_start(U obj) {
  attack_slot_take_wide(obj);
  attack_slot_front_take(obj);
  pick_target_player_rand(obj);
  mem.set8(L::kItemFlags + kFightStarted, 1);
  for (const U t : {obj, mem.u32(obj + 864)}) mem.set32(t + 88, (mem.u32(t + 88) | kHittable) & ~kShotBits);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 102, 0);
  const U rec = chariot_rec(obj);
  mem.set8(rec + 13, 0);
  mem.set8(rec + 14, 0);
}

template <class L>
void Game<L>::chariot_start_direct(U obj) {
  chariot_combat_start(obj);
  mem.set32(obj, kFrame);
  chariot_frame(obj);
}

template <class L>
void Game<L>::chariot_frame(U obj) {
  const U rec = chariot_rec(obj);
  const auto wait = [&](I act) {
    mem.set16(rec + 36, static_cast<std::uint16_t>(act));
    mem.set16(obj + 96, kWait);
  };
  if (mem.s16(obj + 96) == 0) {
    chariot_next_act(obj);
    if (combat_active() == 0 && is_walk(mem.s16(obj + 96))) wait(mem.s16(obj + 96));
    if (is_attack(mem.s16(obj + 96)) && boss_held(obj)) wait(mem.s16(obj + 96));
  }
  if (mem.s16(obj + 96) == kWait && combat_active() != 0) {
    const I saved = mem.s16(rec + 36);
    if (!(is_attack(saved) && boss_held(obj))) {
      mem.set16(obj + 102, 0);
      mem.set16(obj + 96, static_cast<std::uint16_t>(saved));
    }
  }
  chariot_run_act(obj);

  mem.set32(L::kCreatureType, static_cast<U>(static_cast<I>(mem.s16(obj + 204))));
  mem.set32(L::kChariotArmourHit, 0);
  mem.set16(L::kFrameDamage, 0);
  const bool reacting = (mem.u32(obj + 88) & 0x10000000u) != 0;
  if (mem.u8(rec + 12) != 0) {
    if (!reacting) {
      // Blasts of the weapons feature strike any part of the bare body.
      if (weaponsOn == 1) weapon_blast_boss(obj, nullptr, 0);
      chariot_part_damage(obj);
    }
    chariot_unarmoured_hits(obj);
  } else {
    if (!reacting) chariot_armour_hit_test(obj);
    chariot_armoured_hits(obj);
  }
  chariot_draw(obj);
}

template <class L>
void Game<L>::chariot_run_act(U obj) {
  switch (mem.s16(obj + 96)) {
    case 2: return chariot_act2_land(obj);
    case 3:
    case 4:
    case 6: return chariot_act_walk(obj);
    case 5: return chariot_act5_armour(obj);
    case 7: return chariot_act7_retreat(obj);
    case 8:
    case 9:
    case 11:
    case 18: return chariot_act_attack(obj);
    case 12: return chariot_act12_turn(obj);
    case 14: return chariot_act14_face_players(obj);
    case kWait: return chariot_act17_wait_combat(obj);
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26: return chariot_act_hit_reaction(obj);
    default: return;  // 0, 1, 10, 13, 15, 16 and 27 on: the act stays
  }
}

// Entries are read one after another while they are jumps (16) or branches
// on the hit points (15); the first other act is the one to run.
template <class L>
void Game<L>::chariot_next_act(U obj) {
  const U rec = chariot_rec(obj);
  for (I reads = 0; reads < kScriptReadsMost; ++reads) {
    const I act = boss_script_next(obj, rec + 13, rec + 14, mem.u32(rec + 28));
    if (act == kJump) {
      mem.set8(rec + 13, 0);
      mem.set8(rec + 14, mem.u8(obj + 796));
    } else if (act == kBranch) {
      mem.set8(rec + 13, 0);
      mem.set8(rec + 14, mem.s32(obj + 796) >= mem.s16(obj + 112) ? mem.u8(obj + 800) : mem.u8(obj + 804));
    } else {
      return;
    }
  }
  // A script that only jumps and branches: the next frame reads on.
  mem.set16(obj + 96, 0);
  if (actScriptLoop == 0) actScriptLoop = 1;
}

template void Game<A>::boss_chariot(U);
template void Game<A>::chariot_part_index_build(U);
template void Game<A>::chariot_part_index_rec(U);
template void Game<A>::chariot_entrance(U);
template void Game<A>::chariot_combat_start(U);
template void Game<A>::chariot_start_direct(U);
template void Game<A>::chariot_frame(U);
template void Game<A>::chariot_run_act(U);
template void Game<A>::chariot_next_act(U);

}  // namespace vesk::port
