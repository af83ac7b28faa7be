// Shot, muzzle and reload effects: a shot's flash at the aim point and its
// streak into the scene, the hit flash on scenery, and the cut-scene guns'
// muzzle flash, the caaat piece they throw out and the magazine a reload
// drops. Each is a task of its own that ends itself. The runtime recognises
// them by routine address and model to leave them out, scale them and, in
// four-seat co-op, recolour the shots of seats 2 and 3 from the two rings.
#include "port/game.h"

namespace vesk::port {

namespace {

// Task routines and record sizes.
constexpr std::uint32_t kHitFlash = 0x30E50, kStreak = 0x95630, kShotFlash = 0x95140;
constexpr std::uint32_t kMuzzle = 0x44CF0, kCaaat = 0x44D80;
constexpr std::uint32_t kHitFlashBytes = 968, kStreakBytes = 100, kShotFlashBytes = 88;
constexpr std::uint32_t kMuzzleBytes = 88, kCaaatBytes = 104;

constexpr float kScreenScale = 496.0f;  // aim pixels from the centre to a view direction at depth 1
constexpr float kFarDepth = 1000.0f;
constexpr float kStreakSpeed = 20.0f;
constexpr std::int32_t kStreakFrames = 60, kShotFlashLast = 9;
constexpr std::uint32_t kStreakModel = 0x660;  // + the style's low bit
constexpr std::uint32_t kSpin = 0x1000;        // a sixteenth of a turn a frame
// The muzzle entries: 24 bytes, +0 the point, +16 the yaw.
constexpr std::uint32_t kMuzzleEntries = 0xAFBE0;
constexpr std::int32_t kMuzzleFirst = 55, kMuzzleLast = 72;
constexpr std::uint32_t kCaaatModel = 0x6A, kMagazineModel = 0x3F4;
constexpr std::uint32_t kFall = 0xBCDF0123;  // about -0.0272222 a frame
constexpr std::int32_t kMagazineLastFrame = 119;

// The hit flash by surface kind; kind 4 has none.
struct HitFlashKind {
  std::int32_t kind, first, last;
  float scale;
  std::uint32_t cue;
};
constexpr HitFlashKind kHitFlashes[] = {{3, 0x8A, 0x9E, 1.5f, 0xA0120A}, {5, 0x414, 0x428, 0.5f, 0xA0125F}};
constexpr HitFlashKind kOtherHitFlash = {0, 0x74, 0x88, 1.5f, 0xA0120A};
constexpr std::int32_t kNoHitFlash = 4;

}  // namespace

template <class L>
void Game<L>::effect_ring_add(U ring, U next, U task, I seat) {
  const U i = mem.u8(next) % 4;
  mem.set32(ring + 8 * i, task);
  mem.set32(ring + 8 * i + 4, static_cast<U>(seat) | (mem.u32(L::kFrameCounter) << 8));
  mem.set8(next, static_cast<std::uint8_t>(mem.u8(next) + 1));
}

// Yaw and pitch of a direction from the coprocessor, a backward pitch folded.
template <class L>
auto Game<L>::effect_angles(U x, U y, U z) -> std::array<U, 2> {
  const Gxu::Out a = gx(15, {x, y, z});
  U yaw = a.words[0], pitch = a.words[1];
  pm::fold(yaw, pitch);
  return {yaw, pitch};
}

template <class L>
void Game<L>::shot_effect(U task) {
  const I s = mem.s8(task + 32);
  const U player = player_rec(s);
  const F ax = static_cast<F>(mem.s16(player + 52)) / kScreenScale;
  const F ay = static_cast<F>(mem.s16(player + 54)) / kScreenScale;
  const U t = task_create(kStreak, kStreakBytes);
  I style = s;
  if (chars_on()) {
    const I c = pm_seat_char(s);
    style = c == 1 ? 0 : c == 2 ? 1 : s;
  }
  const bool coopStyle = style > 1 && coop4_on();
  mem.set32(t + 84, kStreakModel + (static_cast<U>(style) & 1));
  if (coopStyle) {
    mem.set32(t + 84, kStreakModel + 1);
    effect_ring_add(L::kStreakRing, L::kStreakRingNext, t, s);
  }
  gx(116, {1});
  const Gxu::Out a = gx(26, {fbits(ax), fbits(ay), fbits(1.0f)});
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, a.words[k]);
  const Gxu::Out b = gx(26, {fbits(ax * kFarDepth), fbits(ay * kFarDepth), fbits(kFarDepth)});
  gx(6);
  const Gxu::Out u = gx(12, {fbits(b.f(0) - a.f(0)), fbits(b.f(1) - a.f(1)), fbits(b.f(2) - a.f(2))});
  for (U k = 0; k < 3; ++k) mem.setf32(t + 88 + 4 * k, u.f(static_cast<int>(k)) * kStreakSpeed);
  const auto angles = effect_angles(mem.u32(t + 88), mem.u32(t + 92), mem.u32(t + 96));
  mem.set32(t + 48, angles[0]);
  mem.set32(t + 44, angles[1]);
  mem.set32(t + 80, 0);
  mem.set32(t + 52, mem.u32(L::kCameraSlots + L::kCameraSlotBytes * mem.u32(L::kCameraSlot) + 116));

  const U f = task_create(kShotFlash, kShotFlashBytes);
  const Gxu::Out v = gx(26, {a.words[0], a.words[1], a.words[2]});
  for (U k = 0; k < 3; ++k) mem.set32(f + 56 + 4 * k, v.words[k]);
  mem.set32(f + 80, 0);
  mem.set32(f + 84, mem.u32(L::kShotFlashModels + 4 * static_cast<U>(style)));
  if (coopStyle) {
    mem.set32(f + 84, mem.u32(L::kShotFlashModels + 4));
    effect_ring_add(L::kShotFlashRing, L::kShotFlashRingNext, f, s);
  }
}

template <class L>
void Game<L>::shot_effect_debris(U task) {
  const I n = mem.s32(task + 80);
  mem.set32(task + 80, static_cast<U>(n + 1));
  if (n == kStreakFrames) return task_exit();
  for (U k = 0; k < 3; ++k) mem.setf32(task + 32 + 4 * k, mem.f32(task + 32 + 4 * k) + mem.f32(task + 88 + 4 * k));
  gx(5);
  effect_translate(task, 32);
  gx(21, {mem.u32(task + 48)});
  gx(20, {mem.u32(task + 44)});
  mem.set32(task + 52, mem.u32(task + 52) + kSpin);
  gx(22, {mem.u32(task + 52)});
  geo_draw_model(mem.u32(task + 84));
  gx(6);
}

// In view space, along the line of sight.
template <class L>
void Game<L>::shot_effect_flash(U task) {
  gx(33);
  const auto angles = effect_angles(mem.u32(task + 56), mem.u32(task + 60), mem.u32(task + 64));
  mem.set32(task + 72, angles[0]);
  mem.set32(task + 68, angles[1]);
  effect_translate(task, 56);
  gx(21, {angles[0]});
  gx(20, {angles[1]});
  effect_scale(0.1f);
  geo_draw_model(mem.u32(task + 84) + mem.u32(task + 80));
  gx(6);
  const I n = mem.s32(task + 80);
  mem.set32(task + 80, static_cast<U>(n + 1));
  if (n >= kShotFlashLast) task_exit();
}

// Two units nearer the viewer than the hit point, turned by the direction
// of the seat's shot result. Kind 4 has no models of its own: no task.
template <class L>
void Game<L>::shot_flash_spawn(F x, F y, F z, I seat, I kind) {
  if (kind == kNoHitFlash) return;
  const U t = task_create(kHitFlash, kHitFlashBytes);
  const auto w = view_to_world(x, y, z - 2.0f);
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, w[k]);
  const U r = shot_result_rec(seat);
  const auto angles = effect_angles(mem.u32(r + 24), mem.u32(r + 28), mem.u32(r + 32));
  mem.set32(t + 44, angles[1]);
  mem.set32(t + 48, angles[0]);
  const HitFlashKind* k = &kOtherHitFlash;
  for (const HitFlashKind& c : kHitFlashes)
    if (c.kind == kind) k = &c;
  mem.set32(t + 84, static_cast<U>(k->first));
  mem.set32(t + 796, static_cast<U>(k->last));
  mem.setf32(t + 828, k->scale);
  sound_cue(k->cue);
}

template <class L>
void Game<L>::shot_flash(U task) {
  const I n = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(n + 1));
  if (n >= mem.s32(task + 796)) return task_exit();
  gx(5);
  effect_translate(task, 32);
  gx(21, {mem.u32(task + 48)});
  effect_scale(mem.f32(task + 828));
  geo_draw_model(static_cast<U>(n + 1));
  gx(6);
}

// k / d, which PC Mode and boss mode compute as k times the float 1/d.
template <class L>
auto Game<L>::effect_share(U k, F d) -> F {
  return pc_path() ? static_cast<F>(k) * (1.0f / d) : static_cast<F>(k) / d;
}

// Raised by 11.5 to 12.4 above the entry's point and moved sideways by -0.5
// to 0.4 along its yaw.
template <class L>
void Game<L>::muzzle_flash_spawn(I i) {
  const U m = task_create(kMuzzle, kMuzzleBytes);
  mem.set32(m + 84, static_cast<U>(kMuzzleFirst));
  const U e = kMuzzleEntries + 24 * static_cast<U>(i);
  mem.set32(m + 48, mem.u32(e + 16));
  gx(33);
  gx(136, {mem.u32(e), mem.u32(e + 4), mem.u32(e + 8)});
  gx(21, {mem.u32(m + 48)});
  const F r1 = effect_share(rand() % 10, 10) - 0.5f;
  const F r2 = effect_share(rand() % 10, 10) + 11.5f;
  const Gxu::Out p = gx(26, {fbits(r1), fbits(r2), 0});
  gx(6);
  for (U k = 0; k < 3; ++k) mem.set32(m + 32 + 4 * k, p.words[k]);
}

template <class L>
void Game<L>::muzzle_flash(U task) {
  const I model = mem.s32(task + 84) + 2;
  mem.set32(task + 84, static_cast<U>(model));
  if (model > kMuzzleLast) return task_exit();
  gx(5);
  effect_translate(task, 32);
  gx(21, {mem.u32(task + 48)});
  effect_scale(5.0f);
  geo_draw_model(static_cast<U>(model));
  gx(6);
}

// Thrown out of the actor's gun along its x axis and back along its z axis,
// rising at 0.35 to 0.39 and spinning; it ends once no longer above the
// actor's height. The point (in view space) comes as float bits; the spin
// starts from what the record holds.
template <class L>
void Game<L>::caaat_piece_spawn(U actor, U x, U y, U z) {
  const U c = task_create(kCaaat, kCaaatBytes);
  mem.set32(c + 84, kCaaatModel);
  gx(116, {1});
  const Gxu::Out p = gx(26, {x, y, z});
  gx(16);
  gx(21, {mem.u32(actor + 48)});
  const Gxu::Out d = gx(26, {fbits(0.1f), 0, fbits(-0.1f)});
  gx(6);
  mem.setf32(c + 92, 0.35f + effect_share(rand() % 5, 100));
  mem.set32(c + 100, kFall);
  for (U k = 0; k < 3; ++k) mem.set32(c + 32 + 4 * k, p.words[k]);
  mem.set32(c + 88, d.words[0]);
  mem.set32(c + 96, d.words[2]);
  mem.set32(c + 48, mem.u32(actor + 48));
  mem.set32(c + 60, mem.u32(actor + 36));
}

template <class L>
void Game<L>::caaat_piece(U task) {
  if (!(mem.f32(task + 36) > mem.f32(task + 60))) return task_exit();
  mem.setf32(task + 92, mem.f32(task + 92) + mem.f32(task + 100));
  mem.setf32(task + 32, mem.f32(task + 32) + mem.f32(task + 88));
  mem.setf32(task + 40, mem.f32(task + 40) + mem.f32(task + 96));
  mem.setf32(task + 36, mem.f32(task + 36) + mem.f32(task + 92));
  gx(5);
  effect_translate(task, 32);
  gx(21, {mem.u32(task + 48)});
  mem.set32(task + 44, mem.u32(task + 44) + kSpin);
  gx(20, {mem.u32(task + 44)});
  geo_draw_model(mem.u32(task + 84));
  gx(6);
}

// Falls straight down along its yaw without bouncing; ends after the draw in
// which it is below the default floor, or in its 120th frame.
template <class L>
void Game<L>::magazine_drop(U task) {
  mem.setf32(task + 36, mem.f32(task + 36) + mem.f32(task + 124));
  mem.setf32(task + 124, mem.f32(task + 124) + std::bit_cast<F>(kFall));
  gx(33);
  gx(21, {mem.u32(task + 48)});
  const Gxu::Out d = gx(26, {0, 0, mem.u32(task + 120)});
  gx(6);
  mem.setf32(task + 32, mem.f32(task + 32) + d.f(0));
  mem.setf32(task + 40, mem.f32(task + 40) + d.f(2));
  gx(5);
  effect_translate(task, 32);
  gx(21, {mem.u32(task + 48)});
  gx(20, {mem.u32(task + 44)});
  gx(22, {mem.u32(task + 52)});
  geo_draw_model(kMagazineModel);
  gx(6);
  const I c = mem.s32(task + 80);
  mem.set32(task + 80, static_cast<U>(c + 1));
  if (mem.f32(L::kDefaultFloor) > mem.f32(task + 36) || c >= kMagazineLastFrame) task_exit();
}

template void Game<A>::effect_ring_add(U, U, U, I);
template auto Game<A>::effect_angles(U, U, U) -> std::array<U, 2>;
template void Game<A>::shot_effect(U);
template void Game<A>::shot_effect_debris(U);
template void Game<A>::shot_effect_flash(U);
template void Game<A>::shot_flash_spawn(F, F, F, I, I);
template void Game<A>::shot_flash(U);
template auto Game<A>::effect_share(U, F) -> F;
template void Game<A>::muzzle_flash_spawn(I);
template void Game<A>::muzzle_flash(U);
template void Game<A>::caaat_piece_spawn(U, U, U, U);
template void Game<A>::caaat_piece(U);
template void Game<A>::magazine_drop(U);

}  // namespace vesk::port
