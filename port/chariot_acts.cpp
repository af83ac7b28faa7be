// Ror Azavedu's acts, one routine a frame while the act lasts: the jump down
// and landing, the walks, the once-only act 5, the retreat, the three halberd
// attacks with their hit on a player, the turn, facing the players, the wait
// and the hit reactions with the push-back that keeps the boss in front of
// the camera. An act whose motion plays this frame sets the record's motion
// advance; an act that is over sets the act back to 0.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kLandRow = 0xCAD40;      // float acceleration, float starting speed (+4)
constexpr U kPushLimits = 0xCAD50;   // float forward limit in Chapter 1, in the others (+8)
constexpr U kWalks = 0xCAD60;        // by direction, 12 bytes: motion, float step, footstep frames
constexpr U kRetreat = 0xCAD78;      // motion, footstep frames (+2); the word read as float is the step
constexpr U kAttacks = 0xCAD80;      // by kind, 12 bytes: motion, hit frame, strength, footstep frames
constexpr U kReactions = 0xCADB0;    // the reaction motion by kind
constexpr U kStepCue = 0xA0125B, kAttackCue = 0xA0125C, kTimerCue = 0xA0131F, kHurtCue = 0xA0122A;
constexpr U kReacting = 0x10000000u;  // +88: no shot is taken
constexpr I kStandMotion = 17, kArmourMotion = 19;
constexpr I kHoldFrame = 129, kHoldFrames = 30;
constexpr U kHalfTurn = 0x8000;
// The host path's push-back: the side and forward bounds of the boss's
// offset from the eye.
constexpr float kSideLimit = -40, kNearLimitCh1 = 80, kFarLimitCh4 = -100;

}  // namespace

template <class L>
void Game<L>::chariot_act2_land(U obj) {
  const U rec = chariot_rec(obj);
  switch (mem.s16(obj + 102)) {
    case 0:
      mem.set32(obj + 136, mem.u32(kLandRow));
      mem.set32(obj + 124, mem.u32(kLandRow + 4));
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    case 1: {
      const F floor = mem.f32(L::kDefaultFloor);
      if (mem.f32(obj + 36) > floor) {
        const F speed = mem.f32(obj + 124) + mem.f32(obj + 136);
        mem.setf32(obj + 124, speed);
        mem.setf32(obj + 36, mem.f32(obj + 36) + speed);
        return;
      }
      mem.setf32(obj + 36, floor);
      chariot_landing_dust(obj);
      sound_cue(kStepCue);
      chariotLanded = 1;
      mem.set16(obj + 102, 2);
      [[fallthrough]];
    }
    case 2:
      if (!chariot_motion_end(obj)) {
        mem.set32(rec, 1);
        return;
      }
      set_motion_blend(obj, kStandMotion, 0, 8);
      mem.set16(obj + 102, 3);
      [[fallthrough]];
    case 3:
      if (!chariot_motion_end(obj)) {
        if (mem.s16(obj + 244) == 6) sound_cue(kTimerCue);
        mem.set32(rec, 1);
        return;
      }
      mem.set16(obj + 96, 0);
      mem.set32(obj + 192, 0xC000);
      return;
    default: return;
  }
}

template <class L>
void Game<L>::chariot_act_walk(U obj) {
  const U rec = chariot_rec(obj);
  if (mem.s16(obj + 102) == 0) {
    const I act = mem.s16(obj + 96);
    const U direction = act == 3 ? 0 : act == 4 ? 1 : rand() % 2;
    mem.set32(obj + 808, direction);
    set_motion_blend(obj, static_cast<U>(mem.s16(kWalks + 12 * direction)), 8, 7);
    mem.set16(obj + 102, 1);
  }
  const U row = kWalks + 12 * mem.u32(obj + 808);
  const auto v = chariot_heading_step(obj, mem.u32(row + 4));
  const U distances = mem.u32(rec + 24);
  if (mem.f32(distances + 4 * mem.u32(obj + 796)) >= mem.f32(obj + 160)) {
    mem.set16(obj + 96, 0);
  } else {
    for (U k = 0; k < 3; ++k) mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + v[k]);
    mem.set32(rec, 1);
  }
  chariot_footstep(obj, row + 8, kStepCue);
}

template <class L>
void Game<L>::chariot_act5_armour(U obj) {
  const U rec = chariot_rec(obj);
  if (mem.u8(rec + 17) != 0) {
    mem.set16(obj + 96, 4);
    return chariot_act_walk(obj);
  }
  if (mem.s16(obj + 102) == 0) {
    mem.set8(rec + 16, 1);
    set_motion_blend(obj, kArmourMotion, 0, 7);
    mem.set16(obj + 102, 1);
  }
  if (!chariot_motion_end(obj)) {
    mem.set32(rec, 1);
    return;
  }
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kReacting);
  mem.set8(rec + 16, 0);
  mem.set8(rec + 17, 1);
  mem.set16(obj + 102, 0);
  mem.set16(obj + 96, 4);
}

// The arcade's step is the retreat row's first word taken as a float (a
// denormal in the data); the host moves by 0.
template <class L>
void Game<L>::chariot_act7_retreat(U obj) {
  const U rec = chariot_rec(obj);
  const auto v = chariot_heading_step(obj, pc_path() ? 0 : mem.u32(kRetreat));
  if (mem.s16(obj + 102) == 0) {
    mem.set32(obj + 808, 0);
    set_motion_blend(obj, static_cast<U>(mem.s16(kRetreat)), 8, 7);
    mem.set16(obj + 102, 1);
  }
  const U row = kRetreat + 8 * mem.u32(obj + 808);
  const U distances = mem.u32(rec + 24);
  if (mem.f32(distances + 4 * mem.u32(obj + 796)) <= mem.f32(obj + 160)) {
    mem.set16(obj + 96, 0);
  } else {
    if (chariot_motion_end(obj)) set_motion_blend(obj, static_cast<U>(mem.s16(row)), 8, 7);
    for (U k = 0; k < 3; ++k) mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + v[k]);
    mem.set32(rec, 1);
  }
  chariot_footstep(obj, row + 2, kStepCue);
}

template <class L>
void Game<L>::chariot_act_attack(U obj) {
  if (mem.s16(obj + 102) == 0) {
    const I act = mem.s16(obj + 96);
    const U kind = act == 8 ? 0 : act == 9 ? 1 : act == 18 ? 2 : rand() % 2;
    mem.set32(obj + 808, kind);
    set_motion_blend(obj, static_cast<U>(mem.s16(kAttacks + 12 * kind)), 8, 7);
    mem.set16(obj + 102, 1);
  }
  switch (mem.s32(obj + 808)) {
    case 1: return chariot_attack_b(obj);
    case 0: return chariot_attack_a(obj);
    default: return chariot_attack_r(obj);
  }
}

// The halberd swings until frame 129, stands still for 29 frames, then the
// motion plays out.
template <class L>
void Game<L>::chariot_attack_a(U obj) {
  const U rec = chariot_rec(obj);
  switch (mem.s16(obj + 102)) {
    case 1:
      if (mem.s16(obj + 244) < kHoldFrame) {
        chariot_attack_hit(obj);
        mem.set32(rec, 1);
        break;
      }
      mem.set32(obj + 796, kHoldFrames);
      mem.set16(obj + 102, 2);
      [[fallthrough]];
    case 2: {
      const I v = mem.s32(obj + 796);
      mem.set32(obj + 796, static_cast<U>(v - 1));
      if (v != 1) break;
      mem.set16(obj + 102, 3);
      [[fallthrough]];
    }
    case 3:
      if (chariot_motion_end(obj))
        mem.set16(obj + 96, 0);
      else
        mem.set32(rec, 1);
      break;
    default: break;
  }
  chariot_footstep(obj, kAttacks + 6 + 12 * mem.u32(obj + 808), kAttackCue);
}

// The motion plays out, then the boss stands for 30 frames.
template <class L>
void Game<L>::chariot_attack_b(U obj) {
  const U rec = chariot_rec(obj);
  const U footsteps = kAttacks + 6 + 12 * mem.u32(obj + 808);
  if (mem.s16(obj + 102) == 1) {
    if (!chariot_motion_end(obj)) {
      chariot_attack_hit(obj);
      mem.set32(rec, 1);
      return chariot_footstep(obj, footsteps, kAttackCue);
    }
    mem.set16(obj + 102, 2);
    mem.set32(obj + 796, kHoldFrames);
  }
  if (mem.s16(obj + 102) == 2) {
    const I v = mem.s32(obj + 796);
    mem.set32(obj + 796, static_cast<U>(v - 1));
    if (v == 1) mem.set16(obj + 96, 0);
  }
  chariot_footstep(obj, footsteps, kAttackCue);
}

template <class L>
void Game<L>::chariot_attack_r(U obj) {
  if (chariot_motion_end(obj)) return mem.set16(obj + 96, 0);
  chariot_attack_hit(obj);
  mem.set32(chariot_rec(obj), 1);
}

// Nothing is aimed: an attack that reaches its hit frame hits.
template <class L>
void Game<L>::chariot_attack_hit(U obj) {
  const U row = kAttacks + 12 * mem.u32(obj + 808);
  if (mem.s16(obj + 244) != mem.s16(row + 2)) return;
  const I seat = mem.s16(L::kPlayersInPlay) == 2 ? static_cast<I>(rand() & 1) : mem.s8(L::kLoneSeat);
  player_hit(seat, 1, mem.s16(row + 4));
}

// The boss ends with its back to the point.
template <class L>
void Game<L>::chariot_act12_turn(U obj) {
  const U row = mem.u32(chariot_rec(obj) + 32) + 12 * mem.u32(obj + 796);
  const I f = chariot_heading(obj, mem.u32(row), mem.u32(row + 4), mem.u32(row + 8));
  mem.set32(obj + 48, mem.u32(obj + 48) + kHalfTurn + (f == 1 ? kHalfTurn : 0));
  mem.set16(obj + 96, 0);
}

template <class L>
void Game<L>::chariot_act14_face_players(U obj) {
  const I f = chariot_heading(obj, mem.u32(L::kCameraEye), mem.u32(L::kCameraEye + 4), mem.u32(L::kCameraEye + 8));
  if (f == 1) mem.set32(obj + 48, mem.u32(obj + 48) + kHalfTurn);
  mem.set16(obj + 96, 0);
}

template <class L>
void Game<L>::chariot_act17_wait_combat(U obj) {
  if (mem.s16(obj + 102) == 0) {
    set_motion_blend(obj, kStandMotion, 8, 7);
    mem.set16(obj + 102, 1);
  } else if (chariot_motion_end(obj)) {
    set_motion_blend(obj, kStandMotion, 8, 7);
  }
  mem.set32(chariot_rec(obj), 1);
}

template <class L>
void Game<L>::chariot_act_hit_reaction(U obj) {
  if (mem.s16(obj + 102) == 0) {
    const U kind = static_cast<U>(std::clamp(mem.s16(obj + 96) - 19, 0, 7));
    mem.set32(obj + 808, kind);
    if (mem.u8(chariot_rec(obj) + 12) == 0) sound_cue(kHurtCue);
    set_motion(obj, mem.u32(kReactions + 4 * kind));
    mem.set16(obj + 102, 1);
  }
  if (chariot_motion_end(obj)) return chariot_hit_reaction_end(obj);
  chariot_push_back(obj);
  mem.set32(chariot_rec(obj), 1);
}

// The boss's offset from the eye, turned by the camera's yaw into a side and
// a forward distance, is held within bounds and turned back.
template <class L>
void Game<L>::chariot_push_back(U obj) {
  const F ex = mem.f32(L::kCameraEye), ez = mem.f32(L::kCameraEye + 8);
  const F dx = mem.f32(obj + 32) - ex, dz = mem.f32(obj + 40) - ez;
  const U yaw = mem.u32(L::kCameraYaw);
  if (pc_path()) {
    pm::Matrix turn;
    turn.rotate_y(yaw);
    const auto d = turn.apply(dx, 0.0f, dz);
    F side = d[0], forward = d[2];
    bool clamped = false;
    const auto bound = [&](F& v, F limit, bool past) {
      if (!past) return;
      v = limit;
      clamped = true;
    };
    bound(side, kSideLimit, side < kSideLimit);
    const I chapter = mem.u8(L::kChapter);
    if (chapter == 0) bound(forward, kNearLimitCh1, forward > kNearLimitCh1);
    if (chapter == 3) bound(forward, kFarLimitCh4, forward < kFarLimitCh4);
    if (!clamped) return;
    pm::Matrix back;
    back.rotate_y(0u - yaw);
    const auto p = back.apply(side, d[1], forward);
    mem.setf32(obj + 32, ex + p[0]);
    mem.setf32(obj + 40, ez + p[2]);
    return;
  }
  const F limit = mem.f32(kPushLimits + (mem.u8(L::kChapter) == 0 ? 0 : 8));
  gx(5);
  gx(16);
  gx(21, {yaw});
  const Gxu::Out o = gx(26, {fbits(dx), fbits(0.0f), fbits(dz)});
  if (o.f(2) > limit) {
    gx(16);
    gx(21, {0u - yaw});
    const Gxu::Out p = gx(26, {o.words[0], fbits(0.0f), fbits(limit)});
    mem.setf32(obj + 32, ex + p.f(0));
    mem.setf32(obj + 40, ez + p.f(2));
  }
  gx(6);
}

// Without its armour the boss goes on with script 15; armoured with 14, and
// stays unhittable while its hit points are its hold hit points. A boss in
// the air falls back with act 2.
template <class L>
void Game<L>::chariot_hit_reaction_end(U obj) {
  const U rec = chariot_rec(obj);
  mem.set8(rec + 13, 0);
  const bool off = mem.u8(rec + 12) != 0;
  if (off || mem.s16(obj + 112) != mem.s16(rec + 20)) mem.set32(obj + 88, mem.u32(obj + 88) & ~kReacting);
  mem.set8(rec + 14, off ? 15 : 14);
  mem.set16(obj + 96, 0);
  if (mem.f32(obj + 36) > mem.f32(L::kDefaultFloor)) {
    mem.set16(obj + 96, 2);
    mem.set16(obj + 102, 1);
  }
}

// The arcade answers the pitch's fold for the caller to add; the host folds
// it into the heading itself.
template <class L>
auto Game<L>::chariot_heading(U obj, U x, U y, U z) -> I {
  const F dx = std::bit_cast<F>(x) - mem.f32(obj + 32);
  const F dy = std::bit_cast<F>(y) - mem.f32(obj + 36);
  const F dz = std::bit_cast<F>(z) - mem.f32(obj + 40);
  if (pc_path()) {
    const U yaw = static_cast<U>(pm::atan2(dx, dz));
    const U pitch = static_cast<U>(pm::atan2(-dy, pm::fast_sqrt(dx * dx + dz * dz)));
    mem.set32(obj + 48, (((0u - 16 * pitch) ^ (0u - 32 * pitch)) & kHalfTurn) - 16 * yaw);
    return 0;
  }
  const Gxu::Out a = gx(15, {fbits(dx), fbits(dy), fbits(dz)});
  mem.set32(obj + 48, a.words[0]);
  const U pitch = a.words[1];
  return ((pitch >> 15) & 1) != ((pitch >> 14) & 1) ? 1 : 0;
}

template <class L>
auto Game<L>::chariot_heading_step(U obj, U dist) -> std::array<F, 3> {
  const U heading = mem.u32(obj + 48);
  if (pc_path()) {
    pm::Matrix m;
    m.rotate_y(heading);
    return m.apply(0.0f, 0.0f, std::bit_cast<F>(dist));
  }
  gx(33);
  gx(21, {heading});
  const Gxu::Out v = gx(26, {0, 0, dist});
  gx(6);
  return {v.f(0), v.f(1), v.f(2)};
}

template <class L>
void Game<L>::chariot_footstep(U obj, U frames, U code) {
  const I frame = mem.s16(obj + 244);
  for (U k = 0; k < 4; ++k)
    if (mem.s8(frames + k) == frame) return sound_cue(code);
}

template void Game<A>::chariot_act2_land(U);
template void Game<A>::chariot_act_walk(U);
template void Game<A>::chariot_act5_armour(U);
template void Game<A>::chariot_act7_retreat(U);
template void Game<A>::chariot_act_attack(U);
template void Game<A>::chariot_attack_a(U);
template void Game<A>::chariot_attack_b(U);
template void Game<A>::chariot_attack_r(U);
template void Game<A>::chariot_attack_hit(U);
template void Game<A>::chariot_act12_turn(U);
template void Game<A>::chariot_act14_face_players(U);
template void Game<A>::chariot_act17_wait_combat(U);
template void Game<A>::chariot_act_hit_reaction(U);
template void Game<A>::chariot_push_back(U);
template void Game<A>::chariot_hit_reaction_end(U);
template Game<A>::I Game<A>::chariot_heading(U, U, U, U);
template std::array<Game<A>::F, 3> Game<A>::chariot_heading_step(U, U);
template void Game<A>::chariot_footstep(U, U, U);

}  // namespace vesk::port
