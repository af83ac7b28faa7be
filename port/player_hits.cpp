// The players' hits: strikes at a seat and projectiles at the screen plane,
// which cost lives, points and difficulty and grant invulnerability; the
// four-seat passing of strikes; the screen shake after a hit with a notice;
// and the frame of a seat in play.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

// An optional hook, null when unused. When it returns true, player_hit drops the hit before any
// life, points or invulnerability change.
std::atomic<bool (*)(std::int32_t)> gHitHold{nullptr};

namespace {

constexpr std::int16_t kGameMode = 4, kDemoMode = 3, kRecordedMode = 8;
// The same state numbers as kInPlayState and kOutCounting in the play flow.
constexpr std::int32_t kInPlay = 5, kOutOfLives = 4;
// game_frame takes one off per frame until the counter reaches 0.
constexpr std::int32_t kInvulnFrames = 90;
constexpr std::int32_t kHitPoints = 100;
constexpr std::int32_t kShakeFrames = 48;
constexpr std::uint32_t kLastVictim = 0x50C00D;  // four seats: the seat that took the last passed-on strike
constexpr std::uint32_t kLives = 12, kLivesShown = 16, kScore = 8;
constexpr std::uint32_t kCameraDrive = 172, kScene = 176, kNoticeFlag = 180, kNoticeKind = 184;
// The half sizes bound a 480 by 368 area centred on 0, in the units that the 496 projection
// yields.
constexpr float kScreenFocal = 496.0f, kScreenHalfWidth = 240.0f, kScreenHalfHeight = 184.0f;

}  // namespace

// The range test comes first, so the -1 that coop4_victim may return never reaches the seat
// record. Outside mode 4 a seat in range passes whatever its state.
template <class L>
bool Game<L>::player_hit_state_ok(I seat) {
  if (seat < 0 || seat >= seat_count()) return false;
  if (mem.s16(L::kMode) != kGameMode) return true;
  const I state = seat_state(seat);
  return state == 1 || state == kOutOfLives || state == kInPlay;
}

// The victim is settled before any test, so state and invulnerability are checked on the seat that
// really takes the strike. Invulnerability is granted even when the invincible setting makes
// player_hit_take change nothing.
template <class L>
void Game<L>::player_hit(I seat, I notice, I kind) {
  if (coop4_on() && (seat == 0 || seat == 1)) seat = coop4_victim(seat);
  if (!player_hit_state_ok(seat)) return;
  if (mem.u32(invuln_at(seat)) != 0 || mem.s16(L::kMode) == kDemoMode) return;
  // Loaded once, so the null test and the call use the same pointer even if another thread changes
  // it in between.
  const auto hold = gHitHold.load();
  if (hold != nullptr && hold(seat)) return;
  player_hit_take(seat, notice, kind);
  mem.set32(invuln_at(seat), kInvulnFrames);
  player_hit_keep_life(seat);
}

// Strikes go round the seats, starting after the last victim. If that was seat 1, the order is 2,
// 3, 0, 1, and the first in play without invulnerability takes it. If all in play are
// invulnerable, the given seat or else the first in play is returned and the turn is not moved. -1
// means nobody is in play.
template <class L>
typename Game<L>::I Game<L>::coop4_victim(I seat) {
  if (!coop4_on() || mem.s16(L::kMode) != kGameMode) return seat;
  const U last = mem.u8(kLastVictim);
  for (U step : {1u, 2u, 3u, 0u}) {
    const I s = static_cast<I>((last + step) % 4);
    if (seat_state(s) == kInPlay && mem.u32(invuln_at(s)) == 0) {
      mem.set8(kLastVictim, static_cast<std::uint8_t>(s));
      return s;
    }
  }
  if (seat_state(seat) == kInPlay) return seat;
  for (I s = 0; s < 4; ++s)
    if (seat_state(s) == kInPlay) return s;
  return -1;
}

// Applies the tests of player_hit_state_ok but tells the reasons apart: -1 for a seat out of
// range, -3 for a state that takes no hits, 0 for accepted. A change to the accepted states
// belongs in both.
template <class L>
typename Game<L>::I Game<L>::player_hit_check(I seat) {
  if (seat < 0 || seat >= seat_count()) return -1;
  if (mem.s16(L::kMode) != kGameMode) return 0;
  const I state = seat_state(seat);
  return state == 1 || state == kOutOfLives || state == kInPlay ? 0 : -3;
}

// Does not test invulnerability or stop lives at zero. Callers make the test first and call
// player_hit_keep_life afterwards.
template <class L>
void Game<L>::player_hit_take(I seat, I notice, I kind) {
  if (invincible != 0) return;
  const U p = player_rec(seat);
  mem.set8(L::kDifficultyAdjust, static_cast<std::uint8_t>(mem.s8(L::kDifficultyAdjust) - 1));
  setword(p + kLives, sword(p + kLives) - 1);
  player_hit_points_lose(seat);
  if (notice != 0) {
    setword(p + kNoticeKind, kind);
    // The value 1 marks a fresh notice; hit_screen_shake looks for it and clears it.
    mem.set32(p + kNoticeFlag, 1);
  }
}

template <class L>
void Game<L>::player_hit_points_lose(I seat) {
  if (noScoring != 0) return;
  const U at = player_rec(seat) + kScore;
  // The score stops at 0: 250 goes to 150, then 50, then 0.
  setword(at, sword(at) <= kHitPoints ? 0 : sword(at) - kHitPoints);
}

template <class L>
bool Game<L>::camera_fight() {
  // The next mode counts too, so the last life can already be lost while the change to mode 2 is
  // pending.
  return mem.u32(L::kCameraMode) == 2 || mem.u32(L::kCameraNextMode) == 2;
}

template <class L>
void Game<L>::player_hit_keep_life(I seat) {
  // Outside a fight with the camera stopped a hit never takes the last life.
  if (camera_fight()) return;
  const U p = player_rec(seat);
  if (sword(p + kLives) < 1) setword(p + kLives, 1);
}

// A nonzero force skips the invulnerability test but not the state test. An invuln of -1 leaves
// the counter alone; any other value, 0 included, replaces it.
template <class L>
void Game<L>::player_hit_lose_life(I seat, I notice, I kind, I force, I invuln) {
  if (!player_hit_state_ok(seat)) return;
  if (force == 0 && mem.u32(invuln_at(seat)) != 0) return;
  player_hit_take(seat, notice, kind);
  if (invuln != -1) setword(invuln_at(seat), invuln);
  player_hit_keep_life(seat);
}

// Returns 1 when a life was added and 0 when the seat already has the maximum, which pm_lives_most
// can raise.
template <class L>
typename Game<L>::I Game<L>::player_life_add(I seat) {
  const U p = player_rec(seat);
  if (sword(p + kLives) >= static_cast<I>(mem.u8(L::kMostLives))) return 0;
  setword(p + kLives, sword(p + kLives) + 1);
  return 1;
}

// Returns 1 when the point projects inside the screen area, whether or not anyone is hurt, and 0
// otherwise. At z 100, x 30 lands at 148.8 and is inside, while x 50 lands at 248 and is outside.
template <class L>
typename Game<L>::I Game<L>::projectile_hit_player(U point, I notice, I kind) {
  const F x = mem.f32(point), y = mem.f32(point + 4), z = mem.f32(point + 8);
  const F sx = x * kScreenFocal / z, sy = y * kScreenFocal / z;
  I result = 0;
  if (std::abs(sx) < kScreenHalfWidth && std::abs(sy) < kScreenHalfHeight) {
    // With two in play, the sign of the projected x picks the seat; otherwise it is the lone seat.
    // In a four-seat game these are sides, which coop4_victim turns into a seat.
    I victim = mem.s16(L::kPlayersInPlay) == 2 ? (sx >= 0 ? 1 : 0) : mem.s8(L::kLoneSeat);
    if (coop4_on() && (victim == 0 || victim == 1)) victim = coop4_victim(victim);
    result = 1;
    if (victim >= 0 && victim < seat_count()) {
      if (player_hit_state_ok(victim) && mem.u32(invuln_at(victim)) == 0 && mem.s16(L::kMode) != kDemoMode &&
          invincible == 0) {
        // A taken hit costs 200 points in all, 100 here and 100 below: 350 ends at 150.
        player_hit_take(victim, notice, kind);
        mem.set32(invuln_at(victim), kInvulnFrames);
        player_hit_keep_life(victim);
      }
      // A projectile that reaches the screen costs its victim 100 points
      // more, even when the hit is not taken.
      player_hit_points_lose(victim);
    }
  }
  // Reached on a miss as well, and for seats that were not hit.
  for (I s = 0; s < seat_count(); ++s) player_hit_keep_life(s);
  return result;
}

template <class L>
void Game<L>::player_hit_notice(U task) {
  const I seat = mem.s8(task + 32);
  const U p = player_rec(seat);
  // The flag is only read here. hit_screen_shake clears it, so a notice must be shown before that
  // runs.
  if (mem.u32(p + kNoticeFlag) != 0) hud_player_notice_show(task, sword(p + kNoticeKind));
}

template <class L>
void Game<L>::hit_screen_shake() {
  // A seat with a fresh notice restarts the shake at 48 frames.
  I a = sword(L::kShakeTimer);
  // The loop does not stop at the first match, so every fresh flag is cleared and none restarts
  // the shake on a later frame.
  for (I s = 0; s < seat_count(); ++s) {
    const U p = player_rec(s);
    if (mem.u32(p + kNoticeFlag) == 1) {
      mem.set32(p + kNoticeFlag, 0);
      a = kShakeFrames;
    }
  }
  const I g = a >= 2 ? a - 1 : 0;
  setword(L::kShakeTimer, g);
  mem.set32(L::kShakeX, 0);
  if (a < 2) return mem.set32(L::kShakeY, 0);
  // 48 * 0.020833334 is about 1, so the second argument is nearly g itself and fades with the
  // timer: 47 on the first call after a hit, then 46. The result comes back as float bits.
  const Gxu::Out s = gx(30, {static_cast<U>(g * 6144), fbits(static_cast<F>(g) * 48.0f * 0.020833334f)});
  setword(L::kShakeY, util::truncToInt32(std::bit_cast<F>(s.words[0])));
}

template <class L>
void Game<L>::player_in_game_frame(U task) {
  const I seat = mem.s8(task + 32);
  const U p = player_rec(seat);
  call_routine(mem.u32(p + kScene), task);
  call_routine(mem.u32(p + kCameraDrive), task);
  const I mode = mem.s16(L::kMode);
  // Negative lives become 0, so the test for 0 below catches every way of running out. The demo
  // mode holds the seat at one life.
  setword(p + kLives, mode == kDemoMode ? 1 : std::max(sword(p + kLives), 0));
  if (sword(p + kLives) > 0) player_shoot(task);
  if (mode != kDemoMode && mode != kRecordedMode) {
    if (sword(p + kLives) == 0) {
      // The count drops together with the state change, so the seat stops counting as a player in
      // play.
      mem.set16(L::kPlayersInPlay, static_cast<std::uint16_t>(mem.s16(L::kPlayersInPlay) - 1));
      player_state_set(kOutOfLives, 1, task);
      if (mem.u32(L::kAmmoInUse) != 0) hud_ammo_draw(task);
    } else {
      hud_phase_draw(task);
      // The copy is not updated when lives reach 0, so it keeps the last value above 0.
      setword(p + kLivesShown, sword(p + kLives));
    }
  }
  hud_popup_update(task);
  if (is_demo() != 0) player_waiting_frame(task);
}

// Phases 1, 3, 5 and 6 draw only while the target differs from the current state, that is, during
// the change. Phases 2 and 4 draw on every call, before and after the target is reached.
template <class L>
void Game<L>::hud_phase_draw(U task) {
  const U phase = mem.u8(L::kLetterboxTarget);
  const bool ammo = mem.u32(L::kAmmoInUse) != 0;
  if (phase != mem.u8(L::kLetterboxState)) {
    if (phase == 1 || phase == 6) hud_sprite107_draw(task);
    if (phase == 3 || phase == 5) {
      hud_player_full_draw(task);
      if (ammo) hud_ammo_draw(task);
    }
  }
  if (mem.u8(L::kLetterboxDone) != 0) hud_player_start_draw(task);
  if (phase == 4) hud_sprite107_blink(task);
  if (phase == 2) {
    hud_lives_draw(task);
    if (ammo) hud_ammo_draw(task);
  }
}

template bool Game<A>::player_hit_state_ok(I);
template void Game<A>::player_hit(I, I, I);
template Game<A>::I Game<A>::coop4_victim(I);
template Game<A>::I Game<A>::player_hit_check(I);
template void Game<A>::player_hit_take(I, I, I);
template void Game<A>::player_hit_points_lose(I);
template bool Game<A>::camera_fight();
template void Game<A>::player_hit_keep_life(I);
template void Game<A>::player_hit_lose_life(I, I, I, I, I);
template Game<A>::I Game<A>::player_life_add(I);
template Game<A>::I Game<A>::projectile_hit_player(U, I, I);
template void Game<A>::player_hit_notice(U);
template void Game<A>::hit_screen_shake();
template void Game<A>::player_in_game_frame(U);
template void Game<A>::hud_phase_draw(U);

}  // namespace vesk::port
