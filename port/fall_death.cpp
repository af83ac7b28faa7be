// The death of an enemy that can be shot while it drops from above: the
// frame's damage, the kill with its score and its released seat, and the
// hand-over to the dying routine, at once on the ground or after a fall to
// the ground with a splat and a thud.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kDyingRoutine = 0x76B80, kLand = 0x934B0;
constexpr std::uint32_t kLandCue = 0xA0125B;
constexpr std::uint32_t kAirDeath = 628, kGroundDeath = 629;
constexpr std::uint32_t kHittable = 1u << 0, kHitNow = 1u << 8, kLastOfLive = 1u << 20, kGroundHere = 1u << 23;
constexpr std::int32_t kKillPoints = 80;

}  // namespace

template <class L>
void Game<L>::enemy_fall_death_check(U obj) {
  const I life = mem.s16(obj + 112) - mem.s16(L::kFrameDamage);
  mem.set16(obj + 112, static_cast<std::uint16_t>(life));
  if (life > 0 && ((mem.u32(obj + 88) & kHitNow) == 0 || mem.u32(obj + 776) == 0)) return;
  // Damage without a shooting seat kills without a score.
  if (mem.u8(obj + 747) != 0xFF) add_score(static_cast<std::int8_t>(mem.u8(obj + 747)), kKillPoints);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
  if (const std::uint8_t side = mem.u8(obj + 744); side != 0xFF) {
    mem.set8(L::kSeatTargets + side, 0);
    mem.set8(obj + 744, 0xFF);
  }
  if ((mem.u8(obj + 966) & 0x20) != 0) body_second_motion(obj, 0);
  if (mem.s16(obj + 96) > 1) {
    set_motion(obj, kGroundDeath);
    enemy_fall_death_hand_over(obj);
  } else {
    set_motion(obj, kAirDeath);
    mem.set32(obj, kLand);
  }
  enemy_voice(obj, static_cast<std::int8_t>(mem.u8(L::kHitPart)) % 9 == 1 ? 2 : 1);
}

// To the dying routine, counted out of the live enemies once.
template <class L>
void Game<L>::enemy_fall_death_hand_over(U obj) {
  mem.set32(obj + 80, 0);
  mem.set32(obj, kDyingRoutine);
  if (mem.s16(L::kLiveEnemies) >= 2) mem.set32(obj + 88, mem.u32(obj + 88) | kLastOfLive);
  if ((mem.u8(obj + 964) & 0x08) != 0)
    mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
  if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
}

template <class L>
void Game<L>::enemy_fall_death_land(U obj) {
  const F ground = (mem.u32(obj + 88) & kGroundHere) != 0 ? mem.f32(obj + 36) : mem.f32(L::kDefaultFloor);
  shadow_setup(ground);
  object_draw(obj);
  const F vy = mem.f32(obj + 124) + mem.f32(obj + 136);
  mem.setf32(obj + 124, vy);
  mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  if (mem.f32(obj + 36) > ground) return;
  // Landed; the height stays where the fall took it.
  floor_splat_spawn_b(obj);
  sound_cue(kLandCue);
  set_motion(obj, kGroundDeath);
  enemy_fall_death_hand_over(obj);
}

template void Game<A>::enemy_fall_death_check(U);
template void Game<A>::enemy_fall_death_hand_over(U);
template void Game<A>::enemy_fall_death_land(U);

}  // namespace vesk::port
