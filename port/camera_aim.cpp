// The in-game camera's aiming behaviours. Looking at the attackers keeps
// slot 0's eye on the path and eases its look point toward the enemies that
// hold the front attack places, the faster the farther they lie off the line
// of sight. Turning to a point moves the eye in steps of 0.8 toward a
// requested point while the view settles on it, and on request back to the
// path.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

// The attack target: the target pose's look point.
constexpr std::uint32_t kTarget = A::kCameraTargetPose + 24;
// Enemy record fields: the point the camera aims at, the target seat (0xFF none).
constexpr std::uint32_t kAimPoint = 724, kTargetSeat = 744;
constexpr std::uint8_t kNoSeat = 0xFF;
constexpr std::uint32_t kPlaceBytes = 20, kPlaceObject = 4;
// The turn to a point: its stage, the point and the step of the eye a frame.
constexpr std::uint32_t kTurnStage = 0x51F638, kTurnPoint = 0x51F6DC, kTurnStep = 0x53E1A0;
constexpr std::uint32_t kTilt = 0xF0;  // slot field
constexpr float kStep = 0.8f, kArrived = 10.0f, kBack = 8.0f;
// The look weight by the cosine to the target: 64 above the cone, from 16 up
// within it.
constexpr float kNarrow = 0.95f, kWide = 0.92f, kWeightScale = 1600.0f;
constexpr std::uint32_t kCoproWeightScale = 0x44C8000D;  // 1600.0016, the coprocessor build's constant

}  // namespace

template <class L>
void Game<L>::game_cam_attackers_midpoint() {
  const auto held = [&](U k) { return mem.u8(L::kAttackPlaces + kPlaceBytes * k) != 0; };
  const auto holder = [&](U k) { return mem.u32(L::kAttackPlaces + kPlaceBytes * k + kPlaceObject); };
  const auto point = [&](U obj) { return obj + kAimPoint; };
  const auto set = [&](U a) {
    for (U k = 0; k < 3; ++k) mem.set32(kTarget + 4 * k, mem.u32(a + 4 * k));
  };
  const auto mid = [&](U a, U b) {
    for (U k = 0; k < 3; ++k) mem.setf32(kTarget + 4 * k, (mem.f32(point(a) + 4 * k) + mem.f32(point(b) + 4 * k)) * 0.5f);
  };
  const auto seatless = [&](U obj) { return mem.u8(obj + kTargetSeat) == kNoSeat; };
  if (held(0) && held(1)) {
    const U a = holder(0), b = holder(1);
    if (seatless(a) != seatless(b)) return set(point(seatless(a) ? b : a));
    return mid(a, b);
  }
  if (held(0)) return set(point(holder(0)));
  if (held(1)) return set(point(holder(1)));
  if (held(2) && held(3)) return mid(holder(2), holder(3));
  if (held(2)) return set(point(holder(2)));
  if (held(3)) return set(point(holder(3)));
  set(L::kCameraPathPose + 24);
}

template <class L>
void Game<L>::game_cam_look_at_attackers() {
  const U s0 = cam_rec(0);
  for (U k = 0; k < 3; ++k) mem.set32(s0 + 4 * k, mem.u32(L::kCameraPathPose + 4 * k));
  game_cam_attackers_midpoint();
  const I weight = mem.s16(L::kCameraLookWeight);
  const F w = static_cast<F>(weight), n = static_cast<F>(weight + 1);
  for (U k = 0; k < 3; ++k) {
    const F sum = mem.f32(s0 + 24 + 4 * k) * w + mem.f32(kTarget + 4 * k);
    mem.setf32(s0 + 24 + 4 * k, pc_path() ? sum * (1.0f / n) : sum / n);
  }
  camera_look_at(s0, s0 + 24, 0);
  const U tilt = mem.u32(s0 + kTilt);
  if (pc_path()) {
    if (tilt == 2) {
      const F dx = mem.f32(s0) - mem.f32(s0 + 24), dy = mem.f32(s0 + 4) - mem.f32(s0 + 28),
              dz = mem.f32(s0 + 8) - mem.f32(s0 + 32);
      mem.set32(s0 + 20, 0);
      mem.set32(s0 + 16, 0);
      mem.set32(s0 + 12, 0u - 16u * static_cast<U>(pm::atan2(dy, pm::fast_sqrt(dz * dz + dx * dx))));
    }
  } else if (tilt == 1 || tilt == 2) {
    // The view turned a quarter about x, its angles taken, and turned back.
    const U q = tilt == 1 ? 0xFFFFC000u : 0x4000u;
    gx(33);
    gx(21, {mem.u32(s0 + 16)});
    gx(20, {mem.u32(s0 + 12)});
    gx(22, {mem.u32(s0 + 20)});
    const Gxu::Out m = gx(17);
    gx(16);
    gx(20, {q});
    Gxu::Out ignored;
    copro(9, m.words.data(), 12, ignored);
    const Gxu::Out a = gx(111);
    gx(16);
    gx(20, {0u - q});
    gx(21, {a.words[0]});
    gx(20, {a.words[1]});
    const Gxu::Out r = gx(111);
    mem.set32(s0 + 16, r.words[0]);
    mem.set32(s0 + 12, r.words[1]);
    gx(6);
    mem.set32(s0 + 20, r.words[2]);
  }
  if (mem.s16(L::kLiveEnemies) == 0 && mem.s8(L::kCameraFinish) == 2) {
    mem.set16(L::kCameraLookWeight, 0);  // the next frame snaps onto the target
    return;
  }
  game_cam_look_at_attackers_sub();
}

template <class L>
void Game<L>::game_cam_look_at_attackers_sub() {
  const I override = mem.s16(L::kCameraLookOverride);
  if (override != -1) return mem.set16(L::kCameraLookWeight, static_cast<std::uint16_t>(override));
  const U s0 = cam_rec(0);
  std::array<F, 6> v;
  for (U k = 0; k < 3; ++k) {
    v[k] = mem.f32(s0 + 24 + 4 * k) - mem.f32(s0 + 4 * k);
    v[3 + k] = mem.f32(kTarget + 4 * k) - mem.f32(s0 + 4 * k);
  }
  const F c = pc_path() ? pm::vec_cos(v[0], v[1], v[2], v[3], v[4], v[5])
                        : gx(137, {fbits(v[0]), fbits(v[1]), fbits(v[2]), fbits(v[3]), fbits(v[4]), fbits(v[5])}).f(0);
  if (c > kNarrow) return mem.set16(L::kCameraLookWeight, 64);
  const F scale = pc_path() ? kWeightScale : std::bit_cast<F>(kCoproWeightScale);
  const I w = util::truncToInt32((c - kWide) * scale + 16.0f);
  mem.set16(L::kCameraLookWeight, static_cast<std::int16_t>(w) < 17 ? 16 : static_cast<std::uint16_t>(w));
}

template <class L>
void Game<L>::cam_turn_step(U point) {
  const U s0 = cam_rec(0);
  const Gxu::Out u = gx(12, {fbits(mem.f32(point) - mem.f32(s0)), fbits(mem.f32(point + 4) - mem.f32(s0 + 4)),
                             fbits(mem.f32(point + 8) - mem.f32(s0 + 8))});
  for (U k = 0; k < 3; ++k) mem.setf32(kTurnStep + 4 * k, kStep * u.f(static_cast<int>(k)));
  mem.set32(kTurnStage, mem.u32(kTurnStage) + 1);
}

template <class L>
void Game<L>::game_cam_turn_to_point() {
  const U s0 = cam_rec(0), eye = s0, look = s0 + 24, pathEye = L::kCameraPathPose;
  const auto distance = [&](U a, const std::array<F, 3>& b) {
    return gx(31, {mem.u32(a), mem.u32(a + 4), mem.u32(a + 8), fbits(b[0]), fbits(b[1]), fbits(b[2])}).f(0);
  };
  const auto moved = [&] {
    std::array<F, 3> e;
    for (U k = 0; k < 3; ++k) e[k] = mem.f32(eye + 4 * k) + mem.f32(kTurnStep + 4 * k);
    return e;
  };
  const auto settle = [&] {
    for (U k = 0; k < 3; ++k)
      mem.setf32(look + 4 * k, (mem.f32(kTurnPoint + 4 * k) + 15.0f * mem.f32(look + 4 * k)) * 0.0625f);
  };
  const auto place = [&](const std::array<F, 3>& e) {
    for (U k = 0; k < 3; ++k) mem.setf32(eye + 4 * k, e[k]);
  };
  if (mem.u8(L::kCameraTurnRequest) != 0) {
    mem.set8(L::kCameraTurnRequest, 0);
    mem.set32(kTurnStage, 0);
  }
  switch (mem.s32(kTurnStage)) {
    case 0:
      cam_turn_step(kTurnPoint);
      mem.set8(L::kCameraTurnActive, 1);
      [[fallthrough]];
    case 1: {
      const std::array<F, 3> e = moved();
      const F d = distance(kTurnPoint, e);
      place(e);
      settle();
      if (d < kArrived) mem.set32(kTurnStage, mem.u32(kTurnStage) + 1);
      break;
    }
    case 2:
      settle();
      if (mem.u8(L::kCameraReturnRequest) != 0) cam_turn_step(pathEye);
      break;
    case 3: {
      const std::array<F, 3> e{mem.f32(eye), mem.f32(eye + 4), mem.f32(eye + 8)};
      if (distance(pathEye, e) <= kBack) {
        for (U at : {L::kCameraReturnRequest, L::kCameraTurnRequest, L::kCameraTurnActive}) mem.set8(at, 0);
        place({mem.f32(pathEye), mem.f32(pathEye + 4), mem.f32(pathEye + 8)});
      } else {
        place(moved());
      }
      break;
    }
    default: break;
  }
  camera_look_at(eye, look, 0);
}

template <class L>
void Game<L>::unused_2d5d0(U a) {
  for (U k = 0; k < 6; ++k) mem.set32(kTurnPoint + 4 * k, mem.u32(a + 4 * k));
  mem.set8(L::kCameraTurnRequest, 1);
}

template <class L>
void Game<L>::unused_2d600() {
  mem.set8(L::kCameraReturnRequest, 1);
}

template void Game<A>::game_cam_attackers_midpoint();
template void Game<A>::game_cam_look_at_attackers();
template void Game<A>::game_cam_look_at_attackers_sub();
template void Game<A>::cam_turn_step(U);
template void Game<A>::game_cam_turn_to_point();
template void Game<A>::unused_2d5d0(U);
template void Game<A>::unused_2d600();

}  // namespace vesk::port
