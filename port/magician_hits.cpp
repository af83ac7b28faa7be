// The Magician's hits: the frame's hit with its damage rule and the kill, the
// spark on a part that takes no damage, and the hit reaction with the check
// of each pattern that ends the pattern once the hit points fall below the
// pattern row's share, or lets a lunge flinch after enough hits.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kPatterns = 0xC69C0;  // rows of 8 bytes: state, share (float)
constexpr U kShotMark = 0x100, kReacting = 0x10000000, kPaused = 0x08000000;
constexpr U kReactionBits = kReacting | kPaused;
constexpr U kInvulnerable = 0x8, kNoReaction = 0x10;
constexpr U kBossAlive = 2;  // bit of the mode flags cleared by the kill
constexpr U kHitCue = 0xA01342, kFlinchCue = 0xA0145C, kLungeBrokenCue = 0xA01466,
            kBarrageEndCue = 0xA01475;
constexpr I kDying = 1, kNextPattern = 3, kFireballs = 4, kAttack = 5, kBarrage = 6;
constexpr I kFlinchMotion = 76, kStandMotion = 86;
constexpr I kReactionCountdown = 9, kSparkKind = 10;
constexpr I kLungeActs = 9;  // acts above this are a lunge
constexpr F kTwoPlayerDamage = 0.8f;

// The part numbers that take damage while kInvulnerable is clear; a hit on another part gives just
// the spark.
bool damaging(I part) { return part == 4 || part == 6 || part == 11 || part == 13; }

}  // namespace

// The shot mark is cleared on reading, so one mark is handled once. The part goes into obj + 820
// before any branch because magician_hit_spark looks it up there.
template <class L>
void Game<L>::magician_hit(U obj) {
  const U flags = mem.u32(obj + 88);
  if ((flags & kShotMark) == 0) return;
  mem.set32(obj + 88, flags & ~kShotMark);
  const I part = body_hit_part_find(obj);
  mem.set32(obj + 820, static_cast<U>(part));
  const U state = mem.u32(obj + 804);
  if ((state & kInvulnerable) != 0) {
    if (part != -1) return magician_hit_spark(obj);
  } else {
    if (part == -1) return;
    if (!damaging(part)) return magician_hit_spark(obj);
  }
  const U spawn = mem.u32(obj + 860);
  // With two players the product is cut to a whole number: 12 becomes 9.6 and then 9.
  I damage = mem.s16(spawn + 2);
  if (mem.s16(L::kPlayersInPlay) == 2)
    damage = static_cast<I>(static_cast<F>(damage) * kTwoPlayerDamage);
  // Step 0 in obj + 824 restarts magician_hit_reaction from its beginning. With kNoReaction the
  // points still drop, but neither a reaction nor the kill follows.
  if ((state & kNoReaction) == 0) {
    mem.set32(obj + 824, 0);
    mem.set32(obj + 88, mem.u32(obj + 88) | kReacting);
  }
  mem.set16(obj + 112, static_cast<std::uint16_t>(mem.s16(obj + 112) - damage));
  if (mem.s16(obj + 112) < 1 && (state & kNoReaction) == 0) {
    mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) & ~kBossAlive);
    mem.set16(obj + 96, 0);
    mem.set16(obj + 92, kDying);
    // Clears kReactionBits and bit 0, so no reaction is left pending when magician_dying starts at
    // act 0.
    mem.set32(obj + 88, mem.u32(obj + 88) & 0xE7FFFFFEu);
    return;
  }
  sound_cue(kHitCue);
}

template <class L>
void Game<L>::magician_hit_spark(U obj) {
  const U node = body_find_part(obj, mem.u32(obj + 820));
  const Gxu::Out at =
      boss_stored_xform(1, mem.u32(node + 92), mem.u32(node + 96), mem.u32(node + 100));
  impact_effect_spawn(at.f(0), at.f(1), at.f(2), kSparkKind);
}

// Step 0 raises the guard bits and lets the current state's check decide; steps 1 and 2 play the
// flinch. A check that leaves the step at 0 must call magician_vuln_clear, or the boss stays
// paused and invulnerable.
template <class L>
void Game<L>::magician_hit_reaction(U obj) {
  switch (mem.s32(obj + 824)) {
    case 0:
      mem.set32(obj + 756, kReactionCountdown);
      mem.set32(obj + 804, mem.u32(obj + 804) | kInvulnerable);
      mem.set32(obj + 88, mem.u32(obj + 88) | kPaused);
      switch (mem.s16(obj + 92)) {
        case kFireballs:
          return magician_hit_check_a(obj);
        case kBarrage:
          return magician_hit_check_c(obj);
        case kAttack:
          return magician_hit_check_b(obj);
        default:
          return magician_vuln_clear(obj);
      }
    case 1:
      obj_stop(obj);
      set_motion_blend(obj, kFlinchMotion, 0, 4);
      sound_cue(kFlinchCue);
      mem.set32(obj + 824, 2);
      [[fallthrough]];
    case 2:
      if (!motion_ended(obj)) return;
      set_motion_blend(obj, kStandMotion, 0, 4);
      magician_vuln_clear(obj);
      // The flinch wipes the lunge's hit count and returns to act 1, so the swoops go on and the
      // lunge is dropped.
      mem.set8(obj + 741, 0);
      mem.set16(obj + 96, 1);
      return;
    default:
      return;
  }
}

template <class L>
void Game<L>::magician_vuln_clear(U obj) {
  mem.set32(obj + 804, mem.u32(obj + 804) & ~kInvulnerable);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kReactionBits);
}

// The share counts tenths of obj + 114, divided as integers first. With 1000 there and a share of
// 5, the limit is 500: 499 points end the pattern, 500 do not.
template <class L>
bool Game<L>::magician_pattern_spent(U obj) {
  const F share = mem.f32(kPatterns + 4 + 8 * mem.u32(obj + 816));
  return static_cast<F>(mem.s16(obj + 112)) < static_cast<F>(mem.s16(obj + 114) / 10) * share;
}

// State 3 at act 0 is the start of magician_next_pattern, which flinches, flies home and picks the
// next row.
template <class L>
void Game<L>::magician_pattern_end(U obj) {
  sound_cue(kFlinchCue);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, kNextPattern);
}

template <class L>
void Game<L>::magician_hit_check_a(U obj) {
  magician_vuln_clear(obj);
  if (!magician_pattern_spent(obj)) return;
  // magician_vuln_clear has just dropped this bit; it is set again so that the boss cannot be hurt
  // on the way home.
  mem.set32(obj + 804, mem.u32(obj + 804) | kInvulnerable);
  magician_pattern_end(obj);
}

template <class L>
void Game<L>::magician_hit_check_c(U obj) {
  magician_vuln_clear(obj);
  if (!magician_pattern_spent(obj)) return;
  mem.set32(obj + 804, mem.u32(obj + 804) | kInvulnerable);
  sound_cue(kBarrageEndCue);
  magician_pattern_end(obj);
}

// There is no return after the pattern ends, yet the lunge test then fails, because
// magician_pattern_end has set the act to 0.
template <class L>
void Game<L>::magician_hit_check_b(U obj) {
  if (magician_pattern_spent(obj)) {
    magician_vuln_clear(obj);
    sound_cue(kLungeBrokenCue);
    magician_pattern_end(obj);
  }
  if (mem.s16(obj + 96) > kLungeActs) {
    const I hits = mem.u8(obj + 741) + 1;
    mem.set8(obj + 741, static_cast<std::uint8_t>(hits));
    // The hit being handled counts. A value of 3 in the spawn record means three hits for one
    // player and four for two.
    const I enough = mem.u8(mem.u32(obj + 860) + 9) + (mem.s16(L::kPlayersInPlay) == 2 ? 1 : 0);
    if (hits >= enough) {
      sound_cue(kLungeBrokenCue);
      // Step 1 starts the flinch on the next call. Returning before magician_vuln_clear keeps the
      // boss paused and invulnerable until it ends.
      mem.set32(obj + 824, mem.u32(obj + 824) + 1);
      return;
    }
  }
  magician_vuln_clear(obj);
}

template void Game<A>::magician_hit(U);
template void Game<A>::magician_hit_spark(U);
template void Game<A>::magician_hit_reaction(U);
template void Game<A>::magician_vuln_clear(U);
template bool Game<A>::magician_pattern_spent(U);
template void Game<A>::magician_pattern_end(U);
template void Game<A>::magician_hit_check_a(U);
template void Game<A>::magician_hit_check_b(U);
template void Game<A>::magician_hit_check_c(U);

}  // namespace vesk::port
