// Rolling balls: the five balls of a kind 146 set. Each keeps its position
// and velocity in a shared record so that the balls of a set see each other;
// a shot kicks a ball in a random direction, balls roll with friction,
// bounce off the sides of a box around the group's spawn point, exchange
// velocities when two meet and cycle through five models while they roll.
// A shot never breaks a ball.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kHittable = 1u, kShotBits = 6u;
constexpr std::uint32_t kBalls = 5, kBallBytes = 24, kSetBytes = 120;
constexpr float kRight = 14.0f, kLeft = 13.0f, kFront = 7.0f, kBack = 5.0f;
constexpr float kFriction = 0.99f, kRolling = 0.01f;

// A kick's velocity component: one of -0.5, -0.4, ..., 0.4.
float kick(std::uint32_t r) { return static_cast<float>(r % 10) * 0.1f - 0.5f; }

}  // namespace

template <class L>
void Game<L>::kind146_ball(U obj) {
  const U set = (mem.u8(obj + 204) - 56u) & 0xFF;
  const U u = mem.u8(obj + 820);
  const U setAt = L::kBallRecords + kSetBytes * set;
  const U r = setAt + kBallBytes * u;
  prop_schedule_update(obj);
  if (mem.s32(obj + 752) == 0) return;
  const auto f = [&](U at) { return mem.f32(at); };
  const auto add = [&](U at, F d) { mem.setf32(at, mem.f32(at) + d); };
  const U flags = mem.u32(obj + 88);
  if ((flags & kHittable) != 0 && (flags & kShotBits) != 0) {
    prop_bullet_impact(obj);
    mem.setf32(r + 12, kick(rand()));
    mem.setf32(r + 20, kick(rand()));
    mem.set32(obj + 52, rand());
  }
  for (U k = 0; k < kBalls; ++k) {
    if (k == u) continue;
    const U o = setAt + kBallBytes * k;
    if (!(std::fabs(f(r) - f(o)) < 1.0f && std::fabs(f(r + 8) - f(o + 8)) < 1.0f)) continue;
    const F a = f(r + 12), ff = f(o + 12), b = f(r + 20), w = f(o + 20);
    mem.setf32(r + 12, ((ff - a) + (a + ff)) * 0.5f);
    mem.setf32(r + 20, ((w - b) + (b + w)) * 0.5f);
    mem.setf32(o + 12, ((a + ff) + (a - ff)) * 0.5f);
    mem.setf32(o + 20, ((b + w) + (b - w)) * 0.5f);
    add(r, f(r + 12));
    add(o, f(o + 12));
    add(r + 8, f(r + 20));
    add(o + 8, f(r + 20));  // the other ball's z goes with this ball's velocity
    mem.set32(obj + 52, rand());
  }
  add(r, f(r + 12));
  add(r + 8, f(r + 20));
  // The box, side by side: a ball past a side is put back on it, its
  // velocity component reversed.
  const F cx = f(obj + 836), cz = f(obj + 840);
  const auto side = [&](U at, U v, F edge, bool past) {
    if (!past) return;
    mem.setf32(v, -f(v));
    mem.setf32(at, edge);
  };
  side(r, r + 12, cx + kRight, f(r) > cx + kRight);
  side(r, r + 12, cx - kLeft, f(r) < cx - kLeft);
  side(r + 8, r + 20, cz + kFront, f(r + 8) > cz + kFront);
  side(r + 8, r + 20, cz - kBack, f(r + 8) < cz - kBack);
  mem.set32(obj + 32, mem.u32(r));
  mem.set32(obj + 40, mem.u32(r + 8));
  mem.setf32(r + 12, f(r + 12) * kFriction);
  mem.setf32(r + 20, f(r + 20) * kFriction);
  if (std::fabs(f(r + 12)) > kRolling || std::fabs(f(r + 20)) > kRolling) {
    const I c = mem.s32(obj + 824);
    mem.set32(obj + 824, static_cast<U>(c + 1));
    if (c > 3) {
      mem.set32(obj + 824, 0);
      mem.set32(obj + 84, mem.u32(obj + 84) - 4);
    } else {
      mem.set32(obj + 84, mem.u32(obj + 84) + 1);
    }
  }
  prop_face_camera(obj);
  mem.set32(obj + 48, mem.u32(obj + 48) + 0x8000);
  prop_draw(obj);
  prop_shootable(obj);
}

template void Game<A>::kind146_ball(U);

}  // namespace vesk::port
