// The common enemies' frame: leaving with the route, footsteps, the set-up
// fall-back, the hits of the frame and the reaction to them, the death check,
// the AI, the draw and the depth list; and the small steps the kinds share.
#include "port/game.h"
#include "port/records.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kReactions = 0xC70C0;     // [type][set-up] -> 9 motions
constexpr std::uint32_t kDeathMotions = 0x762C0;  // a type's death motion; 1: one of five
constexpr std::uint32_t kFiveDeaths = 0x76440, kThreeDeaths = 0x76460;
constexpr std::uint32_t kZombieDead = 0x78FC0, kEnemyDying = 0x76B80;
constexpr std::uint32_t kEnemyAi = 0x77B20, kEnemyAiMotion = 0x78B70;
constexpr std::uint32_t kFootstep = 0xA01225;
constexpr std::uint32_t kFallDeadMotion = 636;
constexpr std::int32_t kKillPoints = 80;

// These are bits of the word at obj + 88. kReacting, kUninterruptible and kRouteEnemy are tested
// again in port/enemy_ai.cpp under its own constants, so both lists must keep the same values.
constexpr std::uint32_t kAiOn = 0x1, kShot = 0x100, kGroupMember = 0x80000, kCrowdDeath = 0x100000;
constexpr std::uint32_t kRouteEnemy = 0x200000, kAttackAtOnce = 0x400000, kHigh = 0x800000;
constexpr std::uint32_t kReacting = 0x10000000, kUninterruptible = 0x80000000;

bool oneOf(std::int32_t v, std::initializer_list<std::int32_t> set) {
  for (std::int32_t s : set)
    if (v == s) return true;
  return false;
}

}  // namespace

// Callers test kGroupMember first, and clearing it here keeps one enemy from lowering kGroupCount
// twice, at its set-up fall-back and again at its death.
template <class L>
void Game<L>::enemy_group_leave(U obj) {
  // The last of a group of types 30 or 84 to go calls out once.
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kGroupMember);
  const I left = mem.s32(L::kGroupCount) - 1;
  mem.set32(L::kGroupCount, static_cast<U>(left));
  if (left == 0) sound_cue(mem.s16(obj + 204) == 30 ? 0xA01356 : 0xA01466);
}

// A seat of -1 means none is held. Without the release, enemy_ai_pick_target would go on refusing
// the seat after its attacker has died or left.
template <class L>
void Game<L>::enemy_seat_release(U obj) {
  const std::int8_t seat = mem.s8(obj + 744);
  if (seat != -1) {
    mem.set8(L::kSeatTargets + static_cast<U>(seat), 0);
    mem.set8(obj + 744, 0xFF);
  }
}

// The order matters: the death check follows the reaction, so a death motion replaces the
// reaction's, and it clears kAiOn before the AI is reached, so a dying enemy decides nothing more
// in that frame.
template <class L>
void Game<L>::enemy_main(U obj) {
  const auto flags = [&] { return mem.u32(obj + 88); };
  if ((flags() & kRouteEnemy) != 0 && mem.u8(L::kRouteFlag) == 1) return enemy_leave(obj);
  enemy_footsteps(obj);
  const I type = mem.s16(obj + 204);
  if (mem.s16(obj + 100) == 1 && (mem.u8(obj + 740) & 2) != 0) {
    // The set-up selects the attack record as well as the motions, so it stays while
    // kUninterruptible is set and the strike keeps reading one record.
    if (oneOf(type, {32, 58, 63, 74, 85}) && (flags() & kUninterruptible) == 0) mem.set16(obj + 100, 0);
    if (oneOf(type, {30, 84})) {
      if ((flags() & kGroupMember) != 0) enemy_group_leave(obj);
      if ((flags() & kUninterruptible) == 0) mem.set16(obj + 100, 0);
    }
  }
  kind_hits(obj);
  enemy_hit_reaction(obj);
  enemy_check_death(obj);
  if ((flags() & kAiOn) != 0) call_routine(kEnemyAi, obj);
  F h = mem.f32(L::kDefaultFloor);
  if ((flags() & kHigh) != 0) {
    h = mem.f32(L::kHighFloor) - 15.0f;
    mem.setf32(obj + 36, h);
  }
  shadow_setup(h);
  object_draw(obj);
  // The count from before the increment is used below: 9 gives model 512 + 9 + 1 = 522, and 98
  // gives 611.
  const U frames = mem.u32(obj + 248);
  mem.set32(obj + 248, frames + 1);
  if ((mem.u8(obj + 966) & 0x20) != 0) mem.set32(obj + 268, mem.u32(obj + 268) + 1);
  if (type == 3 && mem.s16(obj + 208) == 499 && frames >= 9 && frames <= 98) {
    // Type 3's motion 499 draws one of the models 522 to 611 a frame.
    Gxu::Out out;
    std::array<U, 12> m;
    for (U k = 0; k < 12; ++k) m[k] = mem.u32(obj + 340 + 4 * k);
    copro(127, m.data(), 12, out);
    const U down = static_cast<U>(-0x4000), up = 0x4000;
    copro(21, &down, 1, out);
    copro(22, &up, 1, out);
    const U v[] = {0, std::bit_cast<U>(-0.5f), std::bit_cast<U>(0.5f)};
    copro(18, v, 3, out);
    geo_draw_model(512 + frames + 1);
    copro(6, nullptr, 0, out);
  }
  if (mem.s8(obj + 743) >= 2) attacker_list_add(obj);
  // The death check may have cleared the flag, so a dying enemy is still drawn but gets no motion
  // upkeep and no depth list entry.
  if ((flags() & kAiOn) != 0) {
    call_routine(kEnemyAiMotion, obj);
    depth_list_add(obj);
  }
}

template <class L>
void Game<L>::enemy_footsteps(U obj) {
  if ((mem.u8(obj + 967) & 2) != 0) return;
  const I motion = mem.s16(obj + 208), frame = mem.s16(obj + 244);
  if ((motion == 524 && (frame == 20 || frame == 40)) || (motion == 483 && (frame == 10 || frame == 40)))
    sound_cue(kFootstep);
}

// AI states 7 and 8 are kCloseIn and kStrike, so a hit does not break into an attack under way.
// The kReacting bit tells enemy_ai_motion to bring back a motion that fits the state.
template <class L>
void Game<L>::enemy_hit_reaction(U obj) {
  const I ai = mem.s16(obj + 92);
  if (mem.u8(L::kHitPart) == 0 || (mem.u32(obj + 88) & kUninterruptible) != 0 || ai == 7 || ai == 8) return;
  // Nine reactions repeat over the part numbers: part 12 gives 3, which is blended in, and part 14
  // gives 5, which is set at once.
  const I r = mem.s8(L::kHitPart) % 9;
  const U byType = mem.u32(kReactions + 4 * static_cast<U>(static_cast<I>(mem.s16(obj + 204))));
  const U list = mem.u32(byType + 4 * static_cast<U>(static_cast<I>(mem.s16(obj + 100))));
  const U motion = mem.u32(list + 4 * static_cast<U>(r));
  if (r <= 4)
    set_motion_blend_hold(obj, motion, 0, 1, 20);
  else
    set_motion(obj, motion);
  mem.set32(obj + 88, mem.u32(obj + 88) | kReacting);
  enemy_voice(obj, 0);
}

// An enemy with kShot set and a nonzero word at obj + 776 dies whatever life it has left. The
// routine stored at obj is replaced below, so enemy_main does not run again for it and the score
// and counts change once.
template <class L>
void Game<L>::enemy_check_death(U obj) {
  const auto life = static_cast<std::int16_t>(mem.s16(obj + 112) - mem.s16(L::kFrameDamage));
  mem.set16(obj + 112, static_cast<std::uint16_t>(life));
  const bool killed = (mem.u32(obj + 88) & kShot) != 0 && mem.u32(obj + 776) != 0;
  if (life > 0 && !killed) return;
  const std::int8_t killer = mem.s8(obj + 747);
  if (killer != -1) add_score(killer, kKillPoints);  // nothing while scoring is off
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kAiOn);
  enemy_seat_release(obj);
  if ((mem.u8(obj + 966) & 0x20) != 0) body_second_motion(obj, 0);
  // Style 1 has one fixed motion and style 2 draws one of three; styles 0 and 3 go by the type's
  // table.
  const U style = mem.u16(obj + 110) & 3;
  const I type = mem.s16(obj + 204);
  U motion;
  if (style == 1) {
    motion = kFallDeadMotion;
  } else if (style == 2) {
    motion = mem.u32(kThreeDeaths + 4 * (rand() % 3));
  } else {
    motion = mem.u32(kDeathMotions + 4 * static_cast<U>(type));
    if (motion == 1) motion = mem.u32(kFiveDeaths + 4 * (rand() % 5));
  }
  set_motion(obj, motion);
  if (oneOf(type, {30, 84}) && (mem.u32(obj + 88) & kGroupMember) != 0) enemy_group_leave(obj);
  mem.set32(obj + 80, 0);
  mem.set32(obj, style == 1 ? kZombieDead : kEnemyDying);
  // This reads the count before the next line lowers it: at 2 the flag is set, even if the count
  // then falls to 1.
  if (mem.s16(L::kLiveEnemies) >= 2) mem.set32(obj + 88, mem.u32(obj + 88) | kCrowdDeath);
  if ((mem.u8(obj + 964) & 8) != 0) mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
  if (mem.s8(obj + 743) != -1) enemy_attack_slot_free(obj);
  enemy_voice(obj, mem.s8(L::kHitPart) % 9 == 1 ? 2 : 1);
  if ((mem.u32(obj + 88) & kRouteEnemy) != 0) mem.set8(L::kRouteFlag, 0);
}

// The seat, the attack place and both counts are given back before task_exit ends the task. Unlike
// a death, this adds no score and starts no motion.
template <class L>
void Game<L>::enemy_leave(U obj) {
  mem.set8(L::kEnemyLeft, 1);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kAiOn);
  enemy_seat_release(obj);
  if (mem.s8(obj + 743) != -1) enemy_attack_slot_free(obj);
  enemy_counts_add(-1);
  body_free_parts(obj);
  enemy_free_extras(obj);
  task_exit();
}

// A route flag of 1 makes the other route enemies leave at the top of enemy_main, while the death
// of a route enemy writes 0.
template <class L>
void Game<L>::kind10_remove(U obj) {
  if ((mem.u32(obj + 88) & kRouteEnemy) != 0) mem.set8(L::kRouteFlag, 1);
  enemy_leave(obj);
}

// A negative n works through wrap-around: 5 plus 0xFFFFFFFF, cut to 16 bits, is 4.
template <class L>
void Game<L>::enemy_counts_add(I n) {
  for (U at : {L::kEnemyCount, L::kLiveEnemies}) mem.set16(at, static_cast<std::uint16_t>(mem.u16(at) + static_cast<U>(n)));
}

// Turns the one-time flag into the word that the AI tests on reaching its place, where it forces
// attack 7 instead of a drawn one.
template <class L>
void Game<L>::enemy_take_ai_at_once(U obj) {
  if ((mem.u32(obj + 88) & kAttackAtOnce) == 0) return;
  mem.set32(obj + 772, 1);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kAttackAtOnce);
}

template <class L>
typename Game<L>::I Game<L>::kind_hits(U obj) {
  return enemy_frame_begin(obj);
}

template <class L>
void Game<L>::kind_draw(U obj) {
  shadow_setup(mem.f32(L::kDefaultFloor));
  object_draw(obj);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template void Game<A>::enemy_group_leave(U);
template void Game<A>::enemy_seat_release(U);
template void Game<A>::enemy_main(U);
template void Game<A>::enemy_footsteps(U);
template void Game<A>::enemy_hit_reaction(U);
template void Game<A>::enemy_check_death(U);
template void Game<A>::enemy_leave(U);
template void Game<A>::kind10_remove(U);
template void Game<A>::enemy_counts_add(I);
template void Game<A>::enemy_take_ai_at_once(U);
template Game<A>::I Game<A>::kind_hits(U);
template void Game<A>::kind_draw(U);

}  // namespace vesk::port
