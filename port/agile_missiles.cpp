// What the agile creatures throw: the knives of drake and kageta and moody's
// projectile. Each is a task of its own made at the thrower's hand; it flies
// to a point before its target's view, strikes, stays there blinking and
// ends; shot, or when its thrower can no longer be hit, it falls or breaks.
// Moody's hand gets a new projectile back when it lost one.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kKnifeFly = 0x90FF0, kProjectile = 0x92380;
constexpr std::uint32_t kThrowCue = 0xA01255, kKnockedCue = 0xA0120A, kProjectileCue = 0xA0134A;
constexpr std::uint32_t kBrokenCue = 0xA0124A, kRestoreCue = 0xA01250;
constexpr std::uint32_t kHittable = 1u << 0, kHitNow = 1u << 8, kHidden = 1u << 25;
constexpr float kGravity = -49.0f / 1800.0f, kSpeed = 0.9f;
constexpr std::int32_t kStay = 45;

// The knives of a thrower by body type: the models its two hands show, the
// flying knife's model, and (drake only) the empty hands' models.
struct Knives {
  std::int32_t type;
  std::uint32_t hand8, hand5, flying, empty8, empty5;
};
constexpr Knives kKnives[] = {{37, 384, 386, 373, 385, 387}, {87, 6654, 6655, 6656, 0, 0}, {68, 6229, 6230, 6231, 0, 0}};

// Moody's projectile by body type: the held model (the first animation
// frame) and the last frame.
struct Projectile {
  std::int32_t type;
  std::uint32_t first, last;
};
constexpr Projectile kProjectiles[] = {{59, 5712, 5730}, {93, 6798, 6816}, {92, 6349, 6367}};

const Projectile* projectileOf(std::int32_t type) {
  for (const Projectile& p : kProjectiles)
    if (p.type == type) return &p;
  return nullptr;
}

}  // namespace

template <class L>
void Game<L>::agile_missile_aim(U obj) {
  kind70_aim_point(obj, 60.0f, 32.0f, 4.0f, L::kPlayersPresent);
}

template <class L>
void Game<L>::kind70_knife_fly_sub(U obj) {
  agile_missile_aim(obj);
}

template <class L>
void Game<L>::moody_projectile_target(U obj) {
  agile_missile_aim(obj);
}

// A point of the thrower's body (its camera-space position at at) in the
// world, as the missile's position.
template <class L>
void Game<L>::agile_missile_place(U missile, U thrower, U at) {
  const auto p = camera_point_world(mem.f32(thrower + at), mem.f32(thrower + at + 4), mem.f32(thrower + at + 8));
  for (U k = 0; k < 3; ++k) mem.setf32(missile + 32 + 4 * k, p[k]);
}

// One frame of flight toward the aim point at 0.9 a frame; true once within
// 0.9 of it in x and z (as it stood before the move).
template <class L>
bool Game<L>::agile_missile_fly(U obj) {
  const F dx = mem.f32(obj + 928) - mem.f32(obj + 32), dy = mem.f32(obj + 932) - mem.f32(obj + 36);
  const F dz = mem.f32(obj + 936) - mem.f32(obj + 40);
  const auto u = kind70_unit(dx, dy, dz);
  for (U k = 0; k < 3; ++k) {
    mem.setf32(obj + 120 + 4 * k, kSpeed * u[k]);
    mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + kSpeed * u[k]);
  }
  return std::abs(dx) <= kSpeed && std::abs(dz) <= kSpeed;
}

// The stay: kept on its place of the view, drawn in even frames of the
// count; true when the count, before this frame, had run out.
template <class L>
bool Game<L>::agile_missile_stay(U obj) {
  agile_missile_aim(obj);
  for (U k = 0; k < 12; k += 4) mem.set32(obj + 32 + k, mem.u32(obj + 928 + k));
  const I t = mem.s32(obj + 80);
  mem.set32(obj + 88, (t & 1) != 0 ? mem.u32(obj + 88) | kHidden : mem.u32(obj + 88) & ~kHidden);
  mem.set32(obj + 80, static_cast<U>(t - 1));
  return t <= 0;
}

template <class L>
void Game<L>::agile_missile_drop(U obj) {
  mem.set32(obj + 796, 1);
  mem.setf32(obj + 136, kGravity);
  mem.setf32(obj + 124, 0.3f);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kHitNow));
}

// A frame of the fall: x and z stay; true once below the floor.
template <class L>
bool Game<L>::agile_missile_fall(U obj) {
  const F vy = mem.f32(obj + 124) + mem.f32(obj + 136);
  mem.setf32(obj + 124, vy);
  mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  return mem.f32(obj + 36) < mem.f32(L::kDefaultFloor);
}

template <class L>
void Game<L>::agile_missile_draw(U obj) {
  if ((mem.u32(obj + 88) & kHidden) == 0) model_draw_shadowed(obj, mem.f32(obj + 148));
  depth_list_add(obj);
}

template <class L>
void Game<L>::kind70_knife_spawn(U thrower) {
  const U k = task_create(kKnifeFly, 968);
  task_clear_work(k);
  const I type = mem.s16(thrower + 204);
  I hand = -1;
  U model = 0;
  for (const Knives& knives : kKnives) {
    if (knives.type != type) continue;
    model = knives.flying;
    if (body_node_model(thrower, 8) == knives.hand8) {
      agile_missile_place(k, thrower, 568);
      hand = 0;
      if (knives.empty8 != 0) body_role_model_set(thrower, 7, knives.empty8);
    } else if (body_node_model(thrower, 5) == knives.hand5) {
      agile_missile_place(k, thrower, 616);
      hand = 1;
      if (knives.empty5 != 0) body_role_model_set(thrower, 6, knives.empty5);
    }
  }
  mem.set32(k + 48, 0x8000);
  mem.set32(k + 84, model);
  mem.set32(k + 88, kHittable);
  mem.setf32(k + 144, 1.8f);
  mem.setf32(k + 148, 1.2f);
  mem.set16(k + 204, static_cast<std::uint16_t>(type));
  mem.set16(k + 736, 255);
  mem.set32(k + 800, static_cast<U>(hand));
  mem.set32(k + 860, thrower);
}

template <class L>
void Game<L>::kind70_knife_end() {
  mem.set32(L::kKnivesInFlight, mem.u32(L::kKnivesInFlight) - 1);
  task_exit();
}

template <class L>
void Game<L>::kind70_knife_fly(U k) {
  const auto step = [&] { return mem.s16(k + 96); };
  const auto next = [&] { mem.set16(k + 96, static_cast<std::uint16_t>(step() + 1)); };
  if (step() == 0) {
    pick_target_player_any(k);
    agile_missile_aim(k);
    sound_cue(kThrowCue);
    next();
  }
  if (step() == 1) {
    mem.set32(k + 48, mem.u32(k + 48) + (mem.s32(k + 800) == 0 ? 0u - 6144u : 6144u));
    if (agile_missile_fly(k)) next();
  }
  if (step() == 2) {
    mem.set32(k + 88, mem.u32(k + 88) & ~kHittable);
    kind70_face_camera(k);
    if (mem.u32(k + 84) == 6231) mem.set32(k + 48, mem.u32(k + 48) - 0x4000);
    const std::uint8_t seat = mem.u8(k + 744);
    if (seat <= 1) player_hit(seat, 1, 3);
    mem.set32(k + 80, kStay);
    next();
  }
  if (step() == 3 && agile_missile_stay(k)) return kind70_knife_end();
  if (step() == 4) {
    sound_cue(kKnockedCue);
    agile_missile_drop(k);
    next();
  }
  if (step() == 5 && agile_missile_fall(k)) return kind70_knife_end();
  // Shot, or its thrower can no longer be hit: it falls from the next frame.
  if (mem.s32(k + 796) == 0 &&
      ((mem.u32(k + 88) & kHitNow) != 0 || (mem.u32(mem.u32(k + 860) + 88) & kHittable) == 0))
    mem.set16(k + 96, 4);
  agile_missile_draw(k);
}

template <class L>
auto Game<L>::moody_held_model(U obj) -> U {
  const Projectile* p = projectileOf(mem.s16(obj + 204));
  return p != nullptr ? p->first : 0;
}

template <class L>
void Game<L>::moody_throw(U thrower) {
  const U p = task_create(kProjectile, 968);
  task_clear_work(p);
  const U model = moody_held_model(thrower);
  if (body_node_model(thrower, 5) == model) {
    agile_missile_place(p, thrower, 616);
    body_role_model_set(thrower, 6, 0);
  }
  mem.set32(p + 84, model);
  mem.set32(thrower + 864, p);
  mem.set32(p + 48, 0x8000);
  mem.set32(p + 44, static_cast<U>(-0x4000));
  mem.set32(p + 88, kHittable);
  mem.set16(p + 736, 255);
  mem.setf32(p + 148, 1.0f);
  mem.setf32(p + 144, 1.5f);
  mem.set32(p + 860, thrower);
  mem.set16(p + 112, 1);
}

template <class L>
void Game<L>::moody_projectile(U p) {
  const auto step = [&] { return mem.s16(p + 96); };
  const auto next = [&] { mem.set16(p + 96, static_cast<std::uint16_t>(step() + 1)); };
  const U thrower = mem.u32(p + 860);
  if (step() == 0) {
    pick_target_player_any(p);
    agile_missile_aim(p);
    sound_cue(kProjectileCue);
    next();
  }
  if (step() == 1) {
    mem.set32(p + 84, mem.u32(p + 84) + 2);
    if (const Projectile* kind = projectileOf(mem.s16(thrower + 204)); kind != nullptr && mem.u32(p + 84) > kind->last)
      mem.set32(p + 84, kind->last - 18);
    const U heading = vec_heading(mem.f32(p + 928) - mem.f32(p + 32), mem.f32(p + 932) - mem.f32(p + 36),
                                  mem.f32(p + 936) - mem.f32(p + 40));
    const bool there = agile_missile_fly(p);
    mem.set32(p + 48, heading - 0x4000);
    if (there) next();
  }
  if (step() == 2) {
    const std::uint8_t seat = mem.u8(p + 744);
    if (seat <= 1) player_hit(seat, 1, 2);
    mem.set32(p + 80, kStay);
    next();
  }
  if (step() == 3 && agile_missile_stay(p)) {
    mem.set32(p + 88, mem.u32(p + 88) & ~kHittable);
    return task_exit();
  }
  if (step() == 4) {
    agile_missile_drop(p);
    next();
  }
  if (step() == 5 && agile_missile_fall(p)) return task_exit();
  if (mem.s32(p + 796) == 0 && (mem.u32(thrower + 88) & kHittable) == 0) mem.set16(p + 96, 4);
  if ((mem.u32(p + 88) & kHitNow) != 0) {
    mem.set32(p + 88, mem.u32(p + 88) & ~kHitNow);
    impact_effect_spawn(mem.f32(p + 32), mem.f32(p + 36), mem.f32(p + 40), 3);
    mem.set16(p + 112, static_cast<std::uint16_t>(mem.s16(p + 112) - 1));
    if (mem.s16(p + 112) <= 0) {
      sound_cue(kBrokenCue);
      mem.set32(p + 88, mem.u32(p + 88) & ~kHittable);
      return task_exit();
    }
  }
  agile_missile_draw(p);
}

template <class L>
void Game<L>::agile_hand_model_restore(U obj) {
  if (body_node_model(obj, 5) != 0) return;
  const U model = moody_held_model(obj);
  if (model == 0) return;
  body_role_model_set(obj, 6, model);
  sound_cue(kRestoreCue);
}

template void Game<A>::agile_missile_aim(U);
template void Game<A>::kind70_knife_fly_sub(U);
template void Game<A>::moody_projectile_target(U);
template void Game<A>::agile_missile_place(U, U, U);
template bool Game<A>::agile_missile_fly(U);
template bool Game<A>::agile_missile_stay(U);
template void Game<A>::agile_missile_drop(U);
template bool Game<A>::agile_missile_fall(U);
template void Game<A>::agile_missile_draw(U);
template void Game<A>::kind70_knife_spawn(U);
template void Game<A>::kind70_knife_end();
template void Game<A>::kind70_knife_fly(U);
template auto Game<A>::moody_held_model(U) -> U;
template void Game<A>::moody_throw(U);
template void Game<A>::moody_projectile(U);
template void Game<A>::agile_hand_model_restore(U);

}  // namespace vesk::port
