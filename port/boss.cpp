// What the bosses share: the aggression level that grows while the players
// keep their lives, the life bar task with its four-seat scaling of the hit
// points, the direct camera set-up and the camera-facing model of the event
// data, and the typing mode's hold of their attacks.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

std::atomic<bool (*)(std::uint32_t)> gBossHold{nullptr};

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kAggression = 102, kLivesSeen = 764, kCalm = 768;  // boss object
constexpr U kHitPoints = 112, kFullHitPoints = 114;
constexpr U kLives = 12;                                     // player record
constexpr I kFinalBoss = 76;
constexpr I kCalmFrames = 1200, kFinalCalmFrames = 900;
constexpr I kInPlay = 5;
constexpr U kBarCounter = 80, kBarStep = 96;  // life bar task
constexpr U kFollowingBarStep = 102;           // the step of the bar tasks of life_bar_follow
constexpr I kBarDelay = 20, kBarX = 11, kBarY = 1;
constexpr U kBillboardModel = 5292;
constexpr U kSceneEnd = 253;  // the stage flag that ends the scene's effects

}  // namespace

template <class L>
typename Game<L>::I Game<L>::boss_lives_sum() {
  return static_cast<I>(mem.u32(player_rec(0) + kLives) + mem.u32(player_rec(1) + kLives));
}

template <class L>
void Game<L>::boss_aggression_init(U obj) {
  mem.set32(obj + kCalm, 0);
  mem.set16(obj + kAggression, 1);
  mem.set32(obj + kLivesSeen, static_cast<U>(boss_lives_sum()));
}

template <class L>
void Game<L>::boss_aggression_update(U obj) {
  const I sum = boss_lives_sum();
  const I seen = mem.s32(obj + kLivesSeen);
  if (sum != seen) {
    // A life lost calms the boss; one gained only restarts the count.
    if (sum < seen) mem.set16(obj + kAggression, static_cast<std::uint16_t>(std::max(mem.s16(obj + kAggression) - 1, 0)));
    mem.set32(obj + kCalm, 0);
  }
  mem.set32(obj + kLivesSeen, static_cast<U>(sum));
  const I players = mem.s16(L::kPlayersInPlay);
  if (players != 0) mem.set32(obj + kCalm, mem.u32(obj + kCalm) + 1);
  std::uint16_t limit = mem.s16(obj + 204) == kFinalBoss ? kFinalCalmFrames : kCalmFrames;
  if (players >= 2) limit = static_cast<std::uint16_t>(limit / static_cast<std::uint16_t>(players));
  if (mem.s32(obj + kCalm) > limit) {
    const I level = mem.s16(obj + kAggression) + 1;
    mem.set16(obj + kAggression, static_cast<std::uint16_t>(level >= 2 ? 1 : level));
  }
}

template <class L>
void Game<L>::coop4_boss_scale(U hp, U full) {
  if (!coop4_on()) return;
  I count = 0;
  for (I s = 0; s < 4; ++s) count += seat_state(s) == kInPlay;
  mem.set32(L::kBossLife, hp);
  mem.set32(L::kBossLife2, full);
  mem.set32(L::kBossBase, static_cast<U>(static_cast<I>(mem.s16(full))));
  mem.set8(L::kBossCounted, static_cast<std::uint8_t>(count < 3 ? 2 : count));
  if (count < 3) return;
  const F factor = 1.0f + static_cast<F>(count - 2) * coopBossScale;
  const auto scale = [&](U at) {
    const I v = util::truncToInt32(static_cast<F>(mem.s16(at)) * factor + 0.5f);
    mem.set16(at, static_cast<std::uint16_t>(std::min(v, 0x7FFF)));
  };
  scale(hp);
  if (full != hp) scale(full);
}

template <class L>
void Game<L>::boss_life_bar_task(U task) {
  const U boss = mem.u32(task + 24);
  switch (mem.s16(task + kBarStep)) {
    case 0:
      if (mem.u32(L::kCameraMode) != 2) return;
      mem.set32(task + kBarCounter, 0);
      mem.set16(task + kBarStep, 1);
      [[fallthrough]];
    case 1: {
      const I n = mem.s32(task + kBarCounter) + 1;
      mem.set32(task + kBarCounter, static_cast<U>(n));
      if (n < kBarDelay) return;
      coop4_boss_scale(boss + kHitPoints, boss + kFullHitPoints);
      life_bar_init(kBarX, kBarY, mem.s16(boss + kFullHitPoints));
      mem.set16(task + kBarStep, 2);
      [[fallthrough]];
    }
    case 2:
      if (mem.s16(boss + kHitPoints) > 0) {
        life_bar_update(mem.s16(boss + kHitPoints), 0);
        return;
      }
      mem.set16(task + kBarStep, 3);
      [[fallthrough]];
    case 3:
      if (life_bar_update(0, 1) == -1) task_exit();
      return;
    default: return;
  }
}

// Steps 0 to 2 of the bar tasks that follow a boss's hit points to 0: the
// bar waits until ready, comes 20 frames later (only then are the hit points
// and the full value scaled for three or four seats) and follows the hit
// points while they are not 0; at 0 the task moves to step 3 and the caller
// closes the bar in the same frame. False when the frame is the caller's:
// from step 3 on, or in the frame the hit points reach 0.
template <class L>
bool Game<L>::life_bar_follow(U task, bool ready, U hp, U full) {
  switch (mem.s16(task + kFollowingBarStep)) {
    case 0:
      if (!ready) return true;
      mem.set32(task + kBarCounter, 0);
      mem.set16(task + kFollowingBarStep, 1);
      [[fallthrough]];
    case 1: {
      const I n = mem.s32(task + kBarCounter) + 1;
      mem.set32(task + kBarCounter, static_cast<U>(n));
      if (n != kBarDelay) return true;
      coop4_boss_scale(hp, full);
      life_bar_init(kBarX, kBarY, mem.s16(full));
      mem.set16(task + kFollowingBarStep, 2);
      [[fallthrough]];
    }
    case 2:
      if (mem.s16(hp) != 0) {
        life_bar_update(mem.s16(hp), 0);
        return true;
      }
      mem.set16(task + kFollowingBarStep, 3);
      return false;
    default: return false;
  }
}

template <class L>
void Game<L>::camera_set_direct(U ex, U ey, U ez, U ax, U ay, U az) {
  const U eye[3] = {ex, ey, ez}, aim[3] = {ax, ay, az};
  for (U k = 0; k < 3; ++k) {
    mem.set32(L::kCameraEye + 4 * k, eye[k]);
    mem.set32(L::kCameraAim + 4 * k, aim[k]);
  }
}

template <class L>
void Game<L>::billboard_model(U task) {
  if (mem.u8(L::kItemFlags + kSceneEnd) == 1) return task_exit();
  if (mem.s16(task + 96) == 0) {
    mem.set32(task + 84, kBillboardModel);
    mem.set16(task + 96, 1);
  }
  const F dx = mem.f32(L::kCameraPosition) - mem.f32(task + 32);
  const F dy = mem.f32(L::kCameraPosition + 4) - mem.f32(task + 36);
  const F dz = mem.f32(L::kCameraPosition + 8) - mem.f32(task + 40);
  U heading = 0, pitch = 0;
  if (pc_path()) {
    pm::vec_angles(dx, dy, dz, heading, pitch);
  } else {
    const Gxu::Out a = gx(15, {fbits(dx), fbits(dy), fbits(dz)});
    heading = a.words[0];
    pitch = a.words[1];
    pm::fold(heading, pitch);
  }
  mem.set32(task + 48, heading);
  mem.set32(task + 44, pitch);
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(21, {mem.u32(task + 48)});
  gx(20, {mem.u32(task + 44) - 0x4000});
  gx(22, {mem.u32(task + 52)});
  gx(19, {fbits(5.0f), fbits(5.0f), fbits(5.0f)});
  geo_draw_model(mem.u32(task + 84));
  gx(6);
}

template <class L>
auto Game<L>::boss_script_next(U obj, U position, U number, U table) -> I {
  mem.set8(position, static_cast<std::uint8_t>(mem.s8(position) + 1));
  const U script = mem.u32(table + 4 * static_cast<U>(mem.s8(number)));
  U entry = script + 8 * static_cast<U>(mem.s8(position));
  if (mem.s16(entry) == -1) {
    mem.set8(position, 1);
    entry = script + 8;
  }
  const I act = mem.s16(entry);
  mem.set16(obj + 96, static_cast<std::uint16_t>(act));
  for (U k = 0; k < 3; ++k) mem.set32(obj + 796 + 4 * k, static_cast<U>(static_cast<I>(mem.s16(entry + 2 + 2 * k))));
  mem.set16(obj + 102, 0);
  return act;
}

template Game<A>::I Game<A>::boss_lives_sum();
template void Game<A>::boss_aggression_init(U);
template void Game<A>::boss_aggression_update(U);
template void Game<A>::coop4_boss_scale(U, U);
template void Game<A>::boss_life_bar_task(U);
template bool Game<A>::life_bar_follow(U, bool, U, U);
template Game<A>::I Game<A>::boss_script_next(U, U, U, U);
template void Game<A>::camera_set_direct(U, U, U, U, U, U);
template void Game<A>::billboard_model(U);

}  // namespace vesk::port
