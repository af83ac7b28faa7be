// Blood: drops, bursts over hit parts, bleeding parts, splats on the floor
// and popped eyes. Each effect is a task of its own that draws one model a
// frame and ends itself; the runtime recognises them by routine address and
// model number to leave them out when the player's settings ask.
//
// A burst and a bleed keep their owner's serial in +28 beside the owner in
// +88: the owner's record may serve a new task before the effect looks again.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kDropTask = 0x44E70, kBurstTask = 0x44EF0, kBleedTask = 0x435A0;
constexpr std::uint32_t kEyeballTask = 0x43970;
constexpr std::uint32_t kDropFirstModel = 0x46A;  // drawn from the next one on
// The run that reaches this number ends without drawing, so a drop shows 0x46B to 0x4A3, 57
// frames.
constexpr std::uint32_t kDropEndModel = 0x4A4;
constexpr std::uint32_t kBurstFirstModel = 6;
constexpr std::int32_t kBurstLastModel = 34;  // the last model number drawn is one above
constexpr std::uint32_t kSplatModel = 0x2C7;
// Counted down from here and ended when the count read is 1, so a splat is drawn 119 times.
constexpr std::int32_t kSplatFrames = 120;
constexpr std::uint32_t kEyeballModel = 0x77B;
// The eye ends when the count read is below 1, so it is drawn the full 240 times.
constexpr std::int32_t kEyeballFrames = 240;
constexpr std::uint32_t kEyeballFall = 0xBCDF0123;   // about -0.0272222 a frame
constexpr std::uint32_t kBurstDepthScale = 0x41D55532;  // 26.6666
constexpr std::int32_t kBleedFrames = 100;

}  // namespace

// The result is three floats as raw bits, so callers can store them with set32 or pass them back
// to gx unconverted.
template <class L>
std::array<typename Game<L>::U, 3> Game<L>::view_to_world(F x, F y, F z) {
  gx(116, {1});
  const Gxu::Out p = gx(26, {fbits(x), fbits(y), fbits(z)});
  gx(6);
  return {p.words[0], p.words[1], p.words[2]};
}

// Call this only after pm_blood_take has succeeded: the drop's last run calls pm_blood_end once to
// match it.
template <class L>
void Game<L>::blood_drop_make(const std::array<U, 3>& world) {
  const U t = task_create(kDropTask, 88);
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, world[k]);
  mem.set32(t + 84, kDropFirstModel);
}

template <class L>
void Game<L>::blood_drip_at(F x, F y, F z) {
  if (!pm_blood_take()) return;
  blood_drop_make(view_to_world(x, y, z));
}

template <class L>
void Game<L>::blood_drip(U task) {
  const U model = mem.u32(task + 84) + 1;
  mem.set32(task + 84, model);
  // This test stands before gx(5), so an ending task leaves no gx(5) without its gx(6).
  if (model == kDropEndModel) {
    pm_blood_end();
    task_exit();
    return;
  }
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(19, {fbits(0.4f), fbits(0.4f), fbits(0.4f)});
  geo_draw_model(model);
  gx(6);
}

// No pm_blood_take is made here, and accordingly blood_burst ends without pm_blood_end.
template <class L>
void Game<L>::blood_burst_spawn(U part) {
  const U t = task_create(kBurstTask, 96);
  const U owner = mem.u32(part + 64);
  mem.set32(t + 92, part);
  mem.set32(t + 84, kBurstFirstModel);
  mem.set32(t + 88, owner);
  mem.set32(t + 28, mem.u32(owner + 8));
}

// Drawn at the front of the part's hit sphere, smaller when it is near.
template <class L>
void Game<L>::blood_burst(U task) {
  const I n = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(n + 1));
  const U owner = mem.u32(task + 88);
  // The count read runs from 6 to 34 and draws models 7 to 35, 29 frames; the run that reads 35
  // ends the task.
  if (n > kBurstLastModel || mem.u32(owner + 8) != mem.u32(task + 28)) {
    task_exit();
    return;
  }
  // The part is read only after the serial matches, since +92 belongs to the owner the burst was
  // made for.
  const U part = mem.u32(task + 92);
  const F d = mem.f32(part + 100) - mem.f32(part + 116);
  // The two cases meet at a depth of 20: 20 / 26.6666 + 0.25 is about 1. A depth of 10 gives about
  // 0.625.
  const F s = d > 20.0f ? 1.0f : d / std::bit_cast<F>(kBurstDepthScale) + 0.25f;
  gx(33);
  gx(18, {mem.u32(part + 92), mem.u32(part + 96), fbits(d)});
  gx(19, {fbits(s), fbits(s), fbits(s)});
  geo_draw_model(static_cast<U>(n + 1));
  gx(6);
}

// The bleed holds one pm_blood_take for its whole life, apart from those of the drops it lets
// fall. If the take is refused, no task is made.
template <class L>
void Game<L>::part_bleed_make(U part, U owner) {
  if (!pm_blood_take()) return;
  const U t = task_create(kBleedTask, 96);
  mem.set32(t + 80, 0);
  mem.set32(t + 92, part);
  mem.set32(t + 88, owner);
  mem.set32(t + 28, mem.u32(owner + 8));
}

template <class L>
void Game<L>::part_bleed_spawn(U part) {
  part_bleed_make(part, mem.u32(part + 64));
}

// Bleeds from the part at +32, which body_part_alloc sets to the node's parent, not from the node
// itself.
template <class L>
void Game<L>::part_bleed_start(U node) {
  part_bleed_make(mem.u32(node + 32), mem.u32(node + 64));
}

// Runs for 100 frames and tries for a drop on frames 1, 21, 41, 61 and 81, so at most five fall.
// It stops early when the owner's +12 is zero or its serial has changed.
template <class L>
void Game<L>::part_bleed(U task) {
  const U owner = mem.u32(task + 88);
  const bool ownerGone = mem.u32(owner + 12) == 0 || mem.u32(owner + 8) != mem.u32(task + 28);
  if (ownerGone || mem.s32(task + 80) >= kBleedFrames) {
    pm_blood_end();
    task_exit();
    return;
  }
  const I frame = mem.s32(task + 80) + 1;
  mem.set32(task + 80, static_cast<U>(frame));
  if (frame % 20 != 1) return;
  const U part = mem.u32(task + 92);
  const auto p = view_to_world(mem.f32(part + 92), mem.f32(part + 96), mem.f32(part + 100));
  if (!(gx(123, {p[0], p[1], p[2], fbits(3.0f)}).f(0) > 0)) return;
  // Taken last, once the drop is sure to be made: a take followed by an early return would never
  // get its pm_blood_end. A refusal skips this drop only, and the bleed goes on.
  if (!pm_blood_take()) return;
  blood_drop_make(p);
}

// The splat lies at the default floor height whatever y is.
template <class L>
void Game<L>::floor_blood_splat(F x, F, F z) {
  const U t = task_create(L::kFloorSplatTask, 88);
  // A random turn, fixed here for the splat's life and applied in each draw, so splats don't all
  // lie the same way.
  mem.set32(t + 48, rand());
  mem.setf32(t + 32, x);
  mem.setf32(t + 36, mem.f32(L::kDefaultFloor));
  mem.setf32(t + 40, z);
  mem.set32(t + 80, kSplatFrames);
}

template <class L>
void Game<L>::floor_blood_splat_task(U task) {
  const I n = mem.s32(task + 80);
  mem.set32(task + 80, static_cast<U>(n - 1));
  if (n == 1) {
    task_exit();
    return;
  }
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(21, {mem.u32(task + 48)});
  gx(20, {0u - 0x4000u});
  geo_draw_model(kSplatModel);
  gx(6);
}

// The spins about x and z go on from what the new record holds.
template <class L>
void Game<L>::eyeball_pop_spawn(I seat, F x, F y, F z) {
  const U shooter = mem.u32(seat_record(static_cast<std::int8_t>(seat)) + 188);
  const U t = task_create(kEyeballTask, 104);
  gx(116, {1});
  const Gxu::Out p = gx(26, {fbits(x), fbits(y), fbits(z)});
  gx(16);
  gx(21, {mem.u32(shooter + 48)});
  const Gxu::Out d = gx(26, {fbits(-0.1f), fbits(0), fbits(0.2f)});
  gx(6);
  // The remainder varies the upward speed in steps of 0.01: a remainder of 3 gives 0.28.
  const I r = static_cast<I>(rand()) % 5;
  mem.setf32(t + 92, 0.25f + static_cast<F>(r) / 100.0f);
  mem.set32(t + 100, kEyeballFall);
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, p.words[k]);
  // The offset (-0.1, 0, 0.2) has been turned by the shooter's +48 angle; its x and z are negated
  // to give the speed across the floor.
  mem.setf32(t + 88, -d.f(0));
  mem.setf32(t + 96, -d.f(2));
  mem.setf32(t + 60, mem.f32(L::kDefaultFloor));
  mem.set32(t + 84, 0);
  mem.set32(t + 80, kEyeballFrames);
  // Adding 0xC000 and masking to 16 bits takes 0x4000 off the angle with wrap: 0x5000 becomes
  // 0x1000.
  mem.set32(t + 48, (mem.u32(shooter + 48) + 0xC000) & 0xFFFF);
}

// Moves the eye one step, stores it, then draws from the stored fields, so the writes must come
// before the gx calls.
template <class L>
void Game<L>::eyeball_pop(U task) {
  const I n = mem.s32(task + 80);
  mem.set32(task + 80, static_cast<U>(n - 1));
  if (n < 1) {
    task_exit();
    return;
  }
  const F floor = mem.f32(task + 60), fall = mem.f32(task + 100);
  F x = mem.f32(task + 32), y = mem.f32(task + 36), z = mem.f32(task + 40);
  F vx = mem.f32(task + 88), vy = mem.f32(task + 92), vz = mem.f32(task + 96);
  if (y > floor) {
    // The fall is added before the move, so a start at 0.25 rises by about 0.223 first and climbs
    // for nine frames.
    vy = vy + fall;
    x = x + vx;
    z = z + vz;
    y = y + vy;
  } else {
    const I contacts = mem.s32(task + 84);
    mem.set32(task + 84, static_cast<U>(contacts + 1));
    vx = vx * 0.8f;
    vz = vz * 0.8f;
    x = x + vx;
    z = z + vz;
    // The bounce keeps half the speed, reversed, less one fall step: -0.5 becomes about 0.223. The
    // height restarts from the floor, dropping any depth below it. A slow eye ends just under the
    // floor, so each later frame is a contact too and slows it further.
    vy = vy * -0.5f + fall;
    y = floor + vy;
    // The count read before the increment is tested, so contacts 0 to 4 leave a splat, five in
    // all.
    if (contacts <= 4) floor_blood_splat(x, y, z);
  }
  mem.setf32(task + 32, x);
  mem.setf32(task + 36, y);
  mem.setf32(task + 40, z);
  mem.setf32(task + 88, vx);
  mem.setf32(task + 92, vy);
  mem.setf32(task + 96, vz);
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(21, {mem.u32(task + 48)});
  // The spin goes on even at rest. The low 16 bits repeat after 16 frames here and after 512 for
  // the 0x80 step.
  mem.set32(task + 44, mem.u32(task + 44) + 0x1000);
  gx(20, {mem.u32(task + 44)});
  mem.set32(task + 52, mem.u32(task + 52) + 0x80);
  gx(22, {mem.u32(task + 52)});
  gx(19, {fbits(1.2f), fbits(1.2f), fbits(1.2f)});
  geo_draw_model(kEyeballModel);
  gx(6);
}

// The template bodies are defined in this source, so a new method needs its own line here to be
// linked from elsewhere.
template std::array<Game<A>::U, 3> Game<A>::view_to_world(F, F, F);
template void Game<A>::blood_drop_make(const std::array<U, 3>&);
template void Game<A>::blood_drip_at(F, F, F);
template void Game<A>::blood_drip(U);
template void Game<A>::blood_burst_spawn(U);
template void Game<A>::blood_burst(U);
template void Game<A>::part_bleed_make(U, U);
template void Game<A>::part_bleed_spawn(U);
template void Game<A>::part_bleed_start(U);
template void Game<A>::part_bleed(U);
template void Game<A>::floor_blood_splat(F, F, F);
template void Game<A>::floor_blood_splat_task(U);
template void Game<A>::eyeball_pop_spawn(I, F, F, F);
template void Game<A>::eyeball_pop(U);

}  // namespace vesk::port
