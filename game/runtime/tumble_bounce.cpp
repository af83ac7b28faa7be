// One frame of a landed box's rocking, as the arcade program does it on the
// coprocessor: the box turns about its rocking axis through its lowest
// corner, its turn growing while it keeps to one side of its balance line
// and its growth reversed and doubled each time it tips over, with the floor
// as a limit.
#include "game/runtime/runtime.h"
#include "util/fconv.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;
using port::A;

constexpr U kWorldUp = 0xC6820;  // ROM: three floats
// The tumble record.
constexpr U kStepChange = 24, kStep = 28, kRocksLeft = 32, kAxis = 40, kState = 52, kSide = 56, kReference = 60;

}  // namespace

void Runtime::tumble_bounce(U obj, U box) {
  const auto point = [](const port::Gxu::Out& o) { return std::array<U, 3>{o.words[0], o.words[1], o.words[2]}; };
  // The reference point turned as the object is.
  gx(33);
  gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
  const auto p = point(gx(26, {mem.u32(box + kReference), mem.u32(box + kReference + 4), mem.u32(box + kReference + 8)}));
  gx(6);

  // Which side of the balance line the box leans to.
  gx(33);
  const port::Gxu::Out a = gx(15, {mem.u32(box + kAxis), mem.u32(box + kAxis + 4), mem.u32(box + kAxis + 8)});
  U heading = a.words[0], elevation = a.words[1];
  port::pm::fold(heading, elevation);
  const U rx = 0u - elevation, ry = 0u - heading;
  gx(20, {rx});
  gx(21, {ry});
  const port::Gxu::Out q = gx(26, {p[0], p[1], p[2]});
  const U g = gx(10, {q.words[0], fbits(-q.f(1))}).words[0];
  gx(16);
  gx(22, {0u - g});
  gx(20, {rx});
  gx(21, {ry});
  const port::Gxu::Out w = gx(26, {mem.u32(kWorldUp), mem.u32(kWorldUp + 4), mem.u32(kWorldUp + 8)});
  gx(6);
  const U side = !(w.f(1) >= 0.0f) ? 1 : 0;

  I change = mem.s32(box + kStepChange);
  if (side != mem.u32(box + kSide)) {
    const I left = mem.s32(box + kRocksLeft);
    mem.set32(box + kRocksLeft, static_cast<U>(left - 1));
    if (left == 1) mem.set32(box + kState, mem.u32(box + kState) + 1);
    change = util::truncToInt32(static_cast<F>(change) * -2.0f);
  }
  mem.set32(box + kStepChange, static_cast<U>(change));
  mem.set32(box + kSide, side);
  mem.set32(box + kStep, mem.u32(box + kStep) + static_cast<U>(change));

  // The lowest corner, the earliest of equals, lifted onto the floor with
  // the object; the first corner keeps its place.
  U lowest = 0;
  for (U n = 1; n < 8; ++n)
    if (mem.f32(A::kTumbleCorners + 12 * n + 4) < mem.f32(A::kTumbleCorners + 12 * lowest + 4)) lowest = n;
  for (U j = 0; j < 3; ++j) mem.set32(A::kTumblePivot + 4 * j, mem.u32(A::kTumbleCorners + 12 * lowest + 4 * j));
  const F floor = mem.f32(A::kDefaultFloor), y = mem.f32(A::kTumblePivot + 4);
  if (floor > y) {
    const F k = floor - y;
    mem.setf32(A::kTumblePivot + 4, floor);
    mem.setf32(obj + 36, mem.f32(obj + 36) + k);
    for (U n = 1; n < 8; ++n) mem.setf32(A::kTumbleCorners + 12 * n + 4, mem.f32(A::kTumbleCorners + 12 * n + 4) + k);
  }

  // The new pose: turned by the step about the axis through the corner.
  const F cx = mem.f32(A::kTumblePivot), cy = mem.f32(A::kTumblePivot + 4), cz = mem.f32(A::kTumblePivot + 8);
  gx(33);
  gx(18, {fbits(cx), fbits(cy), fbits(cz)});
  const U step = mem.u32(box + kStep);
  const F s = gx(27, {step}).f(0), c = gx(28, {step}).f(0), t = 1.0f - c;
  const F x = mem.f32(box + kAxis), v = mem.f32(box + kAxis + 4), z = mem.f32(box + kAxis + 8);
  const F turn[12] = {c + x * x * t,     x * v * t - z * s, x * z * t + v * s, x * v * t + z * s,
                      c + v * v * t,     v * z * t - x * s, x * z * t - v * s, v * z * t + x * s,
                      c + z * z * t,     0.0f,              0.0f,              0.0f};
  U words[12];
  for (U k = 0; k < 12; ++k) words[k] = fbits(turn[k]);
  port::Gxu::Out out;
  copro(9, words, 12, out);
  gx(18, {fbits(-cx), fbits(-cy), fbits(-cz)});
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
  const port::Gxu::Out at = gx(32);
  const port::Gxu::Out angles = gx(113);
  for (U j = 0; j < 3; ++j) mem.set32(obj + 32 + 4 * j, at.words[j]);
  mem.set32(obj + 52, angles.words[0]);
  mem.set32(obj + 48, angles.words[1]);
  mem.set32(obj + 44, angles.words[2]);
  gx(6);
}

}  // namespace vesk::game
