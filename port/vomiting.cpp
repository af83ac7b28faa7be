// The vomiting creature of kind 132: fixed where the event script placed
// it, it bites as it appears and then, every 120 to 179 frames, bites or
// vomits at a seat, swaying its head toward that seat's side when two play.
// Shot in the head it can only vomit. Its drips and the vomit stream are
// drawn over its body's parts; the vomit state it keeps drives the stream.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kFrame = 0x5FF60, kDead = 0x60330;
constexpr std::uint32_t kHitMotions = 0x14B900;
constexpr std::uint32_t kNoHead = 0x54343B;  // 1 once hit with its head off
constexpr std::uint32_t kSpawnCue = 0xA01312, kVomitCue = 0xA01320, kBiteCue = 0xA01254;
constexpr std::uint32_t kHittable = 1u << 0, kLastOfLive = 1u << 20, kDeadFlag = 1u << 28;
constexpr std::uint32_t kHeadOff = 0x04;  // +740
constexpr std::uint32_t kAppear = 155, kDeath = 156, kIdle = 158, kBite = 163, kVomit = 164;
// The vomit state: none, a bite's wind-up and strike, a vomit's wind-up and
// stream.
constexpr std::uint8_t kNone = 0, kBiteWindUp = 1, kBiteStrikes = 3, kVomitWindUp = 4, kVomiting = 5;
constexpr std::int32_t kSway = 64, kKillPoints = 80;
constexpr std::int32_t kStreamHitFrame = 40, kLastDeathFrame = 57;

}  // namespace

template <class L>
void Game<L>::kind132_ebitb_vomit(U obj) {
  const I type = mem.s16(obj + 204);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, kAppear);
  mem.set8(obj + 966, mem.u8(obj + 966) | 1);
  creature_type_setup(obj);
  mem.set32(obj + 80, 0);
  mem.set32(obj + 748, 0);
  mem.set32(obj + 752, static_cast<U>(-1));
  for (U role : {2u, 3u, 7u}) mem.set8(L::kDrips + role, 0xFF);
  mem.set8(L::kVomitFrame, 0);
  mem.set8(kNoHead, 0);
  mem.set8(L::kVomitState, kNone);
  enemy_counts_add(1);
  kind132_pick_target(obj);
  prop_face_camera(obj);
  sound_cue(kSpawnCue);
  mem.set32(obj, kFrame);
}

template <class L>
void Game<L>::kind132_pick_target(U obj) {
  if (mem.s16(L::kPlayersPresent) != 2) return mem.set8(obj + 744, mem.u8(L::kLoneSeat));
  const U seat = rand() % 2;
  mem.set8(obj + 744, static_cast<std::uint8_t>(seat));
  const I sway = seat == 1 ? kSway : -kSway;
  mem.set32(obj + 748, static_cast<U>(sway));
  mem.set32(obj + 48, mem.u32(obj + 48) + static_cast<U>(sway));
}

template <class L>
void Game<L>::kind132_ebitb_vomit_frame(U obj) {
  kind135_hits(obj);
  if (const U p = mem.u8(L::kHitPart); p != 0) {
    const U type = mem.u32(L::kCreatureType);
    const U reaction = mem.u32(mem.u32(kHitMotions + 4 * type) + (4 * (p / 9) + 8 * (p % 9)) % 256);
    set_motion_blend(obj, reaction, 8, 10);
    mem.set8(L::kVomitState, kNone);  // a running bite or vomit is cancelled
    if ((mem.u8(obj + 740) & kHeadOff) != 0) mem.set8(kNoHead, 1);
  }
  const I life = mem.s16(obj + 112) - mem.s16(L::kFrameDamage);
  mem.set16(obj + 112, static_cast<std::uint16_t>(life));
  if (life < 1) {
    add_score(static_cast<std::int8_t>(mem.u8(obj + 747)), kKillPoints);
    mem.set32(obj + 88, mem.u32(obj + 88) | kDeadFlag);
    set_motion(obj, kDeath);
    mem.set32(obj + 80, 0);
    mem.set32(obj, kDead);
    // It leaves the live count now, the stage's count only when removed.
    if (mem.s16(L::kLiveEnemies) >= 2) mem.set32(obj + 88, mem.u32(obj + 88) | kLastOfLive);
    mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
    enemy_voice(obj, 0);
  }
  // The choice of the next attack, once the timer has run out while idle.
  const I t = mem.s32(obj + 80);
  mem.set32(obj + 80, static_cast<U>(t - 1));
  if (t <= 0 && mem.s16(obj + 208) == static_cast<I>(kIdle) && !attack_held(obj)) {
    mem.set32(obj + 80, rand() % 60 + 120);
    const bool bite = rand() % 2 == 1 && mem.u8(kNoHead) == 0;
    mem.set8(L::kVomitState, bite ? kBiteWindUp : kVomitWindUp);
    set_motion_blend(obj, bite ? kBite : kVomit, 8, 8);
    kind132_pick_target(obj);
  }
  if (mem.u8(L::kVomitState) == kVomitWindUp && mem.s16(obj + 244) == 10) {
    mem.set8(L::kVomitState, kVomiting);
    mem.set32(obj + 752, 0);
    sound_cue(kVomitCue);
  }
  if (mem.s32(obj + 752) != -1) mem.set32(obj + 752, mem.u32(obj + 752) + 1);
  if (mem.u8(L::kVomitState) == kBiteWindUp && mem.s16(obj + 244) == 28) mem.set8(L::kVomitState, kBiteStrikes);
  const std::uint8_t s = mem.u8(L::kVomitState);
  if (s == kVomiting && mem.s32(obj + 752) == kStreamHitFrame)
    kind132_strike(obj, true);
  else if (s == kBiteStrikes)
    kind132_strike(obj, false);
  else if (mem.s16(obj + 208) == static_cast<I>(kAppear) && mem.s16(obj + 244) == 27)
    kind132_strike(obj, s == kVomiting);  // the appearance bites at its frame 27
  // The head sways toward the seat's side while it faces the players.
  const U h = mem.u32(obj + 48);
  if (mem.s32(obj + 748) != 0 && h >= 0x6000 && h <= 0xA000 && h != 0x8000) mem.set32(obj + 48, h + mem.u32(obj + 748));
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  shadow_setup(mem.f32(L::kDefaultFloor));
  object_draw(obj);
  // The attack's motion has ended (and no blend holds it): idle again.
  if ((mem.u32(obj + 964) & 0x21000) == 0x1000) set_motion(obj, kIdle);
  kind132_drips_draw(obj);
  depth_list_add(obj);
}

// A bite (held back while the typing mode holds it, unless it already
// strikes; none when dead, the cue either way) or the stream's hit, then the
// head sways back. A seat outside the four (the side is 0xFF after a strike
// until the next pick) has no player record and is hurt by nobody.
template <class L>
void Game<L>::kind132_strike(U obj, bool vomit) {
  const I seat = static_cast<std::int8_t>(mem.u8(obj + 744));
  const bool onSeat = seat >= 0 && seat <= 3;
  if (vomit) {
    if (onSeat) player_hit(seat, 1, 4);
  } else {
    const bool held = mem.u8(L::kVomitState) != kBiteStrikes && attack_held(obj);
    if ((mem.u32(obj + 88) & kDeadFlag) == 0 && !held && onSeat) player_hit(seat, 1, 10);
    sound_cue(kBiteCue);
  }
  mem.set8(obj + 744, 0xFF);
  mem.set32(obj + 752, 0);
  const U d = mem.u32(obj + 748);
  mem.set32(obj + 748, 0u - d);
  mem.set32(obj + 48, mem.u32(obj + 48) - d);
  mem.set8(L::kVomitState, kNone);
}

template <class L>
void Game<L>::kind132_ebitb_dead(U obj) {
  mem.set32(L::kCreatureType, static_cast<U>(static_cast<I>(mem.s16(obj + 204))));
  const I t = mem.s32(obj + 80);
  mem.set32(obj + 80, static_cast<U>(t + 1));
  if (t % 2 == 0) {
    shadow_setup(mem.f32(L::kDefaultFloor));
    object_draw(obj);
  }
  if (mem.s16(obj + 244) <= kLastDeathFrame) return mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kDeadFlag));
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) - 1));
  body_free_parts(obj);
  task_exit();
}

template void Game<A>::kind132_ebitb_vomit(U);
template void Game<A>::kind132_pick_target(U);
template void Game<A>::kind132_ebitb_vomit_frame(U);
template void Game<A>::kind132_strike(U, bool);
template void Game<A>::kind132_ebitb_dead(U);

}  // namespace vesk::port
