// What the players' shots do to ror Azavedu and how the fight ends. While
// armoured only the hit box hurts it (40 hit points a frame, with a hit
// reaction) and shots on the plates strike sparks; at the armour hit points
// the armour breaks off and the body becomes type 36, whose parts each take
// a number of hits and show their damage through the plate counters. At 0
// hit points the boss dies, scores 1500 and leaves once out of view.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr I kArmoured = 35, kUnarmoured = 36;
constexpr U kArmourHitValues = 0x1357F0;  // signed byte per role class
constexpr U kClassDamage = 0xCAC40;       // 16 bytes per role class, signed 16-bit at +0
constexpr U kMirroredRoles = 0xCAC20;     // the role each plate counter follows
constexpr U kOffHitCounts = 0x97782;      // 8 bytes per role, the hit count at +0
constexpr U kReacting = 0x10000000u;
constexpr U kShotBits = 6;
constexpr U kFrame = 0x97D20, kBreak = 0x97FE0, kDeath = 0x98130, kHookUnarmoured = 0x9A280;
constexpr U kPlateCue = 0xA0120A, kHurtCue = 0xA01322, kReactCue = 0xA01345;
constexpr U kBreakCue = 0xA0131A, kOffCue = 0xA01230, kShakeCue = 0xA01231, kTimerCue = 0xA0131F;
constexpr U kThudCue = 0xA00002, kFallCue = 0xA0131C, kDeathCue1 = 0xA01223, kDeathCue2 = 0xA0123A;
constexpr I kChestDamage = 40, kKillPoints = 1500, kDeathWait = 200;
constexpr I kBreakMotion = 19, kOffMotion = 20, kShakeMotion = 21, kDeathMotion = 6;
constexpr I kTitleBank = 63;
constexpr std::int16_t kReactions[] = {20, 26, 21, 22, 23, 24, 25};
constexpr I kUnsplit = 30000;  // a plate counter above this has not been split yet
constexpr U kDamagedRoles = 18;

}  // namespace

// The class for the body type being drawn.
template <class L>
auto Game<L>::chariot_role_class(U node) -> I {
  const U type = static_cast<U>(mem.s16(mem.u32(L::kBodyOwner) + 204));
  return mem.s8(part_row(type, mem.u32(node + 56)) + 3);
}

template <class L>
void Game<L>::chariot_armour_hit_test(U obj) {
  part_tree_walk(mem.u32(obj + 200), [&](U node) { chariot_armour_hit_find(node); });
}

// The hit rules read the armoured body's classes, also once the armour is off.
template <class L>
void Game<L>::chariot_armour_hit_find(U node) {
  const U bits = mem.u8(node + 60);
  const I c = mem.s8(part_row(kArmoured, mem.u32(node + 56)) + 3);
  for (const U bit : {2u, 4u}) {
    if ((bits & bit) == 0) continue;
    for (U k = 0; k < 3; ++k) mem.set32(L::kChariotHitPosition + 4 * k, mem.u32(node + 92 + 4 * k));
    mem.set32(L::kChariotArmourHit, static_cast<U>(static_cast<I>(mem.s8(kArmourHitValues + static_cast<U>(c)))));
  }
}

template <class L>
void Game<L>::chariot_armoured_hits(U obj) {
  const U hitbox = mem.u32(obj + 864);
  const U boxBits = mem.u32(hitbox + 88);
  const auto sparks = [&] {
    if (mem.s32(L::kChariotArmourHit) == 0) return;
    LocalScope scope(*this);
    const U at = local_alloc(16);
    for (U k = 0; k < 3; ++k) mem.set32(at + 4 * k, mem.u32(L::kChariotHitPosition + 4 * k));
    chariot_spark(at);
    sound_cue(kPlateCue);
  };
  if ((mem.u32(obj + 88) & kReacting) != 0 || (boxBits & kShotBits) == 0) {
    sparks();
  } else {
    // In a four-seat game each seat whose shot hit the box this frame counts.
    const U seats = coop4_on() ? coop4_hit_seats(hitbox) : 0;
    if (seats != 0) {
      for (U s = 0; s < 4; ++s)
        if ((seats >> s) & 1) chariot_chest_hit(obj);
    } else {
      if (boxBits & 2) chariot_chest_hit(obj);
      if (boxBits & 4) chariot_chest_hit(obj);
    }
  }
  const I damage = mem.s16(L::kFrameDamage);
  const auto hp = static_cast<std::int16_t>(mem.s16(obj + 112) - damage);
  mem.set16(obj + 112, static_cast<std::uint16_t>(hp));
  if (hp > mem.s16(chariot_rec(obj) + 18)) {
    if (damage != 0) sound_cue(kHurtCue);
    return;
  }
  mem.set16(obj + 102, 0);
  mem.set32(obj, kBreak);
}

// A frame costs 40 however many shots hit the box; each shot shows a glow.
template <class L>
void Game<L>::chariot_chest_hit(U obj) {
  const U rec = chariot_rec(obj);
  mem.set16(L::kFrameDamage, kChestDamage);
  chariot_hit_glow_spawn(mem.u32(obj + 864));
  mem.set16(obj + 102, 0);
  mem.set16(obj + 96, 19);
  mem.set32(obj + 88, mem.u32(obj + 88) | kReacting);
  if (mem.u8(rec + 16) != 0) {
    mem.set8(rec + 16, 0);
    mem.set8(rec + 17, 1);
  }
}

template <class L>
void Game<L>::chariot_armour_break(U obj) {
  const U rec = chariot_rec(obj);
  const auto finished = [&] { return (mem.u8(obj + 965) & 0x10) != 0; };
  const auto play = [&] {
    mem.set32(rec, 1);
    chariot_draw(obj);
  };
  switch (mem.s16(obj + 102)) {
    case 0:
      set_motion_blend(obj, kBreakMotion, 0, 7);
      sound_cue(kBreakCue);
      mem.set16(obj + 102, 2);
      [[fallthrough]];
    case 2:
      if (!finished()) return play();
      set_motion(obj, kOffMotion);
      mem.set16(obj + 102, 3);
      [[fallthrough]];
    case 3:
      if (mem.s16(obj + 244) <= 2) return play();
      chariot_armour_break_parts(obj);
      chariot_armour_off(obj, kOffMotion, 3);
      sound_cue(kOffCue);
      mem.set8(rec + 12, 1);
      mem.set16(obj + 102, 4);
      [[fallthrough]];
    case 4:
      if (!finished()) return play();
      set_motion(obj, kShakeMotion);
      sound_cue(kShakeCue);
      sound_cue(kTimerCue);
      mem.set16(obj + 102, 5);
      [[fallthrough]];
    case 5:
      if (!finished()) return play();
      mem.set16(obj + 96, 0);
      mem.set8(rec + 13, 0);
      mem.set8(rec + 14, 7);
      mem.set32(obj, kFrame);
      mem.set32(obj + 88, mem.u32(obj + 88) & ~kReacting);
      return chariot_frame(obj);
    default: return chariot_draw(obj);
  }
}

template <class L>
void Game<L>::chariot_armour_off(U obj, U motion, U frame) {
  body_free_parts(obj);
  mem.set16(obj + 204, kUnarmoured);
  mem.set32(L::kCreatureType, kUnarmoured);
  body_init(obj, kUnarmoured, motion);
  mem.set16(obj + 244, static_cast<std::uint16_t>(frame));
  mem.set32(obj + 248, frame);
  chariot_part_index_build(obj);
  mem.set32(obj + 284, kHookUnarmoured);
  chariot_plates_off(obj);
}

template <class L>
void Game<L>::chariot_plates_off(U obj) {
  mem.set32(L::kBodyOwner, obj);
  part_tree_walk(mem.u32(obj + 200), [&](U node) { chariot_plate_state_set(node); });
}

template <class L>
void Game<L>::chariot_plate_state_set(U node) {
  mem.set8(node + 121, mem.u8(kOffHitCounts + 8 * mem.u32(node + 56)));
}

template <class L>
void Game<L>::chariot_part_damage(U obj) {
  part_tree_walk(mem.u32(obj + 200), [&](U node) { chariot_part_damage_walk(node); });
  const auto part = [&](I role) { return mem.u32(L::kChariotParts + 4 * static_cast<U>(role)); };
  const auto plate = [&](U n) { return L::kChariotPlates + 4 * n; };
  for (U n = 0; n <= 16; ++n) {
    switch (n) {
      case 0: chariot_share_counters(plate(0), part(1)); break;
      case 9: chariot_share_counters(plate(9), part(9)); break;
      case 13: chariot_even_pair(L::kChariotParts + 4 * 12, plate(13)); break;
      case 16: chariot_even_pair(L::kChariotParts + 4 * 16, plate(16)); break;
      case 1:
      case 10: break;
      default: {
        const I role = mem.s8(kMirroredRoles + n);
        if (role < 0 || role > 30 || part(role) == 0) break;
        mem.set32(plate(n), static_cast<U>(static_cast<I>(mem.s8(part(role) + 121))));
      }
    }
  }
  for (I role = 0; role < static_cast<I>(kDamagedRoles); ++role) {
    const U node = part(role);
    if (node != 0 && mem.s8(node + 121) == 0) mem.set32(node + 116, 0);
  }
}

// Each shot wears the part down by one and costs its class's damage; the
// shot that uses the count up names the hit reaction.
template <class L>
void Game<L>::chariot_part_damage_walk(U node) {
  const U bits = mem.u8(node + 60);
  const I c = mem.s8(part_row(kArmoured, mem.u32(node + 56)) + 3);
  for (const U bit : {2u, 4u}) {
    if ((bits & bit) == 0) continue;
    I h = mem.s8(node + 121);
    if (h != 0) mem.set8(node + 121, static_cast<std::uint8_t>(--h));
    if (h == 0)
      mem.set32(L::kChariotArmourHit, static_cast<U>(static_cast<I>(mem.s8(kArmourHitValues + static_cast<U>(c)))));
    const I damage = mem.s16(L::kFrameDamage) + mem.s16(kClassDamage + 16 * static_cast<U>(c));
    mem.set16(L::kFrameDamage, static_cast<std::uint16_t>(damage));
    blood_burst_spawn(node);
  }
}

// The pair of counters at counter and counter + 4 shares the part's hit
// count: split in halves the first time, then brought down toward the count
// by about half the gap a frame, a random one of the two when both are left.
template <class L>
void Game<L>::chariot_share_counters(U counter, U node) {
  if (node == 0) return;
  const U a = counter, b = counter + 4;
  const I h = mem.s8(node + 121);
  if (mem.s32(a) > kUnsplit) {
    const I half = (h / 2) & 0xFF;
    mem.set32(a, static_cast<U>(half));
    mem.set32(b, static_cast<U>(h - half));
  }
  for (I j = h; j < mem.s32(a) + mem.s32(b); ++j) {
    const bool hasA = mem.s32(a) > 0, hasB = mem.s32(b) > 0;
    U pick = 0;
    if (hasA && hasB)
      pick = (rand() & 1) == 0 ? a : b;
    else if (hasA)
      pick = a;
    else if (hasB)
      pick = b;
    if (pick != 0) mem.set32(pick, mem.u32(pick) - 1);
  }
}

// Two parts of consecutive roles share their hits evenly; one hit left
// between them counts as none.
template <class L>
void Game<L>::chariot_even_pair(U entry, U counter) {
  const U first = mem.u32(entry), second = mem.u32(entry + 4);
  if (first == 0 || second == 0) return;
  const I s = mem.s8(first + 121) + mem.s8(second + 121);
  const I half = s > 1 ? s / 2 : 0;
  mem.set32(counter, static_cast<U>(s > 1 ? s : 0));
  mem.set8(first + 121, static_cast<std::uint8_t>(half));
  mem.set8(second + 121, static_cast<std::uint8_t>(s > 1 ? s - half : 0));
}

template <class L>
void Game<L>::chariot_unarmoured_hits(U obj) {
  const I damage = mem.s16(L::kFrameDamage);
  if (damage == 0 || (mem.u32(obj + 88) & kReacting) != 0) return;
  mem.set32(obj + 88, mem.u32(obj + 88) | kReacting);
  mem.set16(obj + 102, 0);
  const auto hp = static_cast<std::int16_t>(mem.s16(obj + 112) - damage);
  mem.set16(obj + 112, static_cast<std::uint16_t>(hp));
  if (hp > 0) {
    const I word = mem.s32(L::kChariotArmourHit);
    mem.set16(obj + 96, static_cast<std::uint16_t>(word >= 1 && word <= 7 ? kReactions[word - 1] : 26));
    sound_cue(kReactCue);
    sound_cue(kHurtCue);
    return;
  }
  kill_score_shooter(obj, kKillPoints);
  mem.set16(obj + 112, 0);
  set_motion_blend(obj, kDeathMotion, 0, 7);
  mem.set32(obj, kDeath);
}

template <class L>
void Game<L>::chariot_death(U obj) {
  const U rec = chariot_rec(obj);
  switch (mem.s16(obj + 102)) {
    case 0:
      boss_event(4);
      if (mem.u8(L::kChapter) == 0) sound_cue(kThudCue);
      sound_cue(kFallCue);
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    case 1: {
      const I frame = mem.s16(obj + 244);
      if (frame == 206) sound_cue(kDeathCue1);
      if (frame == 250) sound_cue(kDeathCue2);
      if (!chariot_motion_end(obj)) {
        mem.set32(rec, 1);
        break;
      }
      if (boss_on()) {
        mem.set16(obj + 102, 3);
        mem.set32(obj + 748, kDeathWait);
        break;
      }
      if (mem.s8(obj + 743) != -1) enemy_attack_slot_free(obj);
      mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) - 1));
      mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
      mem.set32(rec + 8, 3);
      sprite_bank_free(kTitleBank);
      mem.set16(obj + 102, 2);
      [[fallthrough]];
    }
    case 2:
      if (chariot_in_view(obj) || mem.u32(rec + 4) != 0) break;
      body_free_parts(obj);
      enemy_free_extras(obj);
      return task_exit();
    case 3: {
      // In Boss Mode the boss stays; after the wait every frame tells the mode.
      const I v = mem.s32(obj + 748);
      mem.set32(obj + 748, mem.u32(obj + 748) - 1);
      if (v <= 0) boss_event(8);
      break;
    }
    default: break;
  }
  chariot_draw(obj);
}

template <class L>
void Game<L>::chariot_death_draw(U obj) {
  chariot_draw(obj);
}

// A sphere of radius 20 about the position. The host's test of a point at
// depth 0 gives no number and counts as out of view.
template <class L>
bool Game<L>::chariot_in_view(U obj) {
  const U x = mem.u32(obj + 32), y = mem.u32(obj + 36), z = mem.u32(obj + 40);
  if (!pc_path()) return gx(123, {x, y, z, fbits(20.0f)}).f(0) > 0.0f;
  const Gxu::Out v = boss_stored_xform(0, x, y, z);
  return pm_sphere20_seen(v.f(0), v.f(1), v.f(2));
}

template Game<A>::I Game<A>::chariot_role_class(U);
template void Game<A>::chariot_armour_hit_test(U);
template void Game<A>::chariot_armour_hit_find(U);
template void Game<A>::chariot_armoured_hits(U);
template void Game<A>::chariot_chest_hit(U);
template void Game<A>::chariot_armour_break(U);
template void Game<A>::chariot_armour_off(U, U, U);
template void Game<A>::chariot_plates_off(U);
template void Game<A>::chariot_plate_state_set(U);
template void Game<A>::chariot_part_damage(U);
template void Game<A>::chariot_part_damage_walk(U);
template void Game<A>::chariot_share_counters(U, U);
template void Game<A>::chariot_even_pair(U, U);
template void Game<A>::chariot_unarmoured_hits(U);
template void Game<A>::chariot_death(U);
template void Game<A>::chariot_death_draw(U);
template bool Game<A>::chariot_in_view(U);

}  // namespace vesk::port
