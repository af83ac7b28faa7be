// Sparks, splashes, dust and impacts: the effect tasks that hits, landings
// and bounces leave behind. Each spawn makes a task that steps its model
// number once a frame, ends itself in the frame after its last model and
// otherwise draws that model where the spawn put it. The runtime recognises
// the sparks and the hit splash by their routine addresses to leave them out
// when the player's settings ask.
#include "port/game.h"

namespace vesk::port {

namespace {

// Task routines and record sizes.
constexpr std::uint32_t kPartSpark = 0x44FC0, kClass17Spark = 0x450B0, kHitSplash = 0x43D50;
constexpr std::uint32_t kFloorSplat = 0x43E50, kFloorDust = 0x43F00, kWallDust = 0x43FB0;
constexpr std::uint32_t kHopDust = 0x45340, kSpurt = 0x451A0, kHitSpark = 0x83030;
constexpr std::uint32_t kFrogSplash = 0x30820, kImpact = 0x30C00;
constexpr std::uint32_t kSmallBytes = 88, kSparkBytes = 96, kObjectBytes = 968;

// Models: what a spawn leaves in +84 and the last one drawn.
constexpr std::int32_t kPartSparkFirst = 0x8B, kPartSparkLast = 0x9F;  // by 2, from the one after the first
constexpr std::int32_t kClass17First = 0x1B80, kClass17Last = 0x1B94;
constexpr std::int32_t kSplashFirst = 0x589, kSplashLast = 0x5A6;
constexpr std::int32_t kDustFirst = 0x320, kDustLast = 0x333;
constexpr std::int32_t kSpurtFirst = 0x589, kSpurtLast = 0x5A6, kFrogFirst = 0x415, kFrogLast = 0x432;
constexpr std::int32_t kHitSparkFirst = 0x8A, kHitSparkEnd = 0xA1;
constexpr std::uint32_t kFrogCue = 0xA0110C, kImpactCue = 0xA0120A;
constexpr float kDustBelowCamera = 15.0f;
constexpr float kNearestSpark = 10.0f;  // a hit spark is never drawn nearer than this

// An impact's models by kind: the value before the first and the last.
struct ImpactKind {
  std::int32_t kind, first, last;
  bool sound;
};
constexpr ImpactKind kImpactKinds[] = {{3, 0x8A, 0x9E, true}, {10, 0x8A, 0x9E, true}, {11, 0x414, 0x428, false}};

}  // namespace

template <class L>
void Game<L>::effect_scale(F s) {
  gx(19, {fbits(s), fbits(s), fbits(s)});
}

template <class L>
void Game<L>::effect_translate(U task, U at) {
  gx(18, {mem.u32(task + at), mem.u32(task + at + 4), mem.u32(task + at + 8)});
}

// Made 3 nearer the viewer than the part's hit centre, then fixed in the world.
template <class L>
void Game<L>::part_spark_make(U part, U routine, U model) {
  const U t = task_create(routine, kSparkBytes);
  const auto w = view_to_world(mem.f32(part + 92), mem.f32(part + 96), mem.f32(part + 100) - 3.0f);
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, w[k]);
  mem.set32(t + 84, model);
}

template <class L>
void Game<L>::part_hit_spark(U part) {
  part_spark_make(part, kPartSpark, kPartSparkFirst);
}

template <class L>
void Game<L>::part_hit_class17(U part) {
  part_spark_make(part, kClass17Spark, kClass17First);
}

// A billboard facing the viewer.
template <class L>
void Game<L>::spark_draw(U task, U model, F scale) {
  gx(5);
  effect_translate(task, 32);
  prop_billboard();
  effect_scale(scale);
  geo_draw_model(model);
  gx(6);
}

template <class L>
void Game<L>::part_spark_anim(U task) {
  const I old = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(old + 2));
  if (old > kPartSparkLast - 2) return task_exit();
  spark_draw(task, static_cast<U>(old + 2), 0.8f);
}

template <class L>
void Game<L>::part_class17_anim(U task) {
  const I model = mem.s32(task + 84) + 2;
  mem.set32(task + 84, static_cast<U>(model));
  if (model > kClass17Last) return task_exit();
  spark_draw(task, static_cast<U>(model), 4.0f);
}

// The random number is never read, but later ones depend on its draw.
template <class L>
void Game<L>::hit_effect_at(F x, F y, F z) {
  const U t = task_create(kHitSplash, kSmallBytes);
  mem.set32(t + 72, rand());
  mem.setf32(t + 56, x);
  mem.setf32(t + 60, y);
  mem.setf32(t + 64, z);
  mem.set32(t + 80, 0);
}

// Steps the frame counter of a counted effect: its model is first + the old
// count; past the last the task ends and the result is 0.
template <class L>
auto Game<L>::effect_count(U task, I first, I last) -> U {
  const I g = mem.s32(task + 80);
  mem.set32(task + 80, static_cast<U>(g + 1));
  const I model = first + g;
  mem.set32(task + 84, static_cast<U>(model));
  if (model > last) return task_exit(), 0;
  return static_cast<U>(model);
}

template <class L>
void Game<L>::hit_splash(U task) {
  const U model = effect_count(task, kSplashFirst, kSplashLast);
  if (model == 0) return;
  gx(5);
  effect_translate(task, 56);
  gx(20, {0u - 0x4000u});
  effect_scale(0.25f);
  geo_draw_model(model);
  gx(6);
}

template <class L>
void Game<L>::floor_splat_spawn(U obj) {
  const U t = task_create(kFloorSplat, kSmallBytes);
  mem.set32(t + 32, mem.u32(obj + 32));
  mem.set32(t + 36, mem.u32(L::kDefaultFloor));
  mem.set32(t + 40, mem.u32(obj + 40));
  mem.set32(t + 80, 0);
}

template <class L>
void Game<L>::floor_splat_spawn_b(U obj) {
  const U t = task_create(kFloorDust, kSmallBytes);
  mem.set32(t + 32, mem.u32(obj + 32));
  mem.set32(t + 40, mem.u32(obj + 40));
  mem.set32(t + 80, 0);
}

// The dust lies below the eye of camera slot 0, whatever its record holds.
template <class L>
void Game<L>::floor_splat_frame(U task, bool dust) {
  const U model = effect_count(task, kDustFirst, kDustLast);
  if (model == 0) return;
  gx(5);
  const U y = dust ? fbits(mem.f32(L::kHighFloor) - kDustBelowCamera) : mem.u32(task + 36);
  gx(18, {mem.u32(task + 32), y, mem.u32(task + 40)});
  geo_draw_model(model);
  gx(6);
}

template <class L>
void Game<L>::floor_splat(U task) {
  floor_splat_frame(task, false);
}

template <class L>
void Game<L>::floor_dust(U task) {
  floor_splat_frame(task, true);
}

template <class L>
void Game<L>::wall_dust(U task) {
  const U model = effect_count(task, kDustFirst, kDustLast);
  if (model == 0) return;
  gx(5);
  effect_translate(task, 32);
  gx(21, {mem.u32(task + 48)});
  gx(20, {mem.u32(task + 44)});
  effect_scale(0.75f);
  geo_draw_model(model);
  gx(6);
}

template <class L>
void Game<L>::hop_dust_spawn(F x, F y, F z) {
  const U t = task_create(kHopDust, kSmallBytes);
  mem.set32(t + 84, kDustFirst - 1);
  mem.setf32(t + 56, x);
  mem.setf32(t + 60, y);
  mem.setf32(t + 64, z);
}

// Steps +84 by one: the model to draw, or 0 when the model before was the
// last and the task has ended.
template <class L>
auto Game<L>::effect_step(U task, I last) -> U {
  const I old = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(old + 1));
  if (old == last) return task_exit(), 0;
  return static_cast<U>(old + 1);
}

template <class L>
void Game<L>::hop_dust(U task) {
  const U model = effect_step(task, kDustLast);
  if (model == 0) return;
  gx(5);
  effect_translate(task, 56);
  effect_scale(0.4f);
  geo_draw_model(model);
  gx(6);
}

// The spurt follows its object's view point; it keeps the object's serial in
// +28 and ends once the record serves another task.
template <class L>
void Game<L>::prop_spurt_spawn(U obj) {
  const U t = task_create(kSpurt, kSparkBytes);
  mem.set32(t + 88, obj);
  mem.set32(t + 28, mem.u32(obj + 8));
  mem.set32(t + 84, kSpurtFirst);
}

template <class L>
void Game<L>::prop_spurt(U task) {
  const U model = effect_step(task, kSpurtLast);
  const U o = mem.u32(task + 88);
  if (model == 0) return;
  if (mem.u32(o + 8) != mem.u32(task + 28)) return task_exit();
  gx(33);
  gx(18, {mem.u32(o + 56), mem.u32(o + 60), fbits(mem.f32(o + 64) - mem.f32(o + 144))});
  effect_scale(0.25f);
  geo_draw_model(model);
  gx(6);
}

template <class L>
void Game<L>::hit_spark_spawn(U obj, F depth) {
  const U t = task_create(kHitSpark, kObjectBytes);
  for (U k = 0; k < 6; ++k) mem.set32(t + 32 + 4 * k, mem.u32(obj + 32 + 4 * k));
  mem.set32(t + 84, kHitSparkFirst);
  mem.setf32(t + 828, depth);
  mem.set32(t + 808, kHitSparkEnd);
  mem.set32(t + 812, mem.u32(obj + 812));
}

// Kept on the same screen point but moved along the line of sight by the
// depth offset, never nearer than 10.
template <class L>
void Game<L>::hit_spark(U task) {
  const I model = mem.s32(task + 84) + 1;
  mem.set32(task + 84, static_cast<U>(model));
  if (model == mem.s32(task + 808)) return task_exit();
  gx(5);
  effect_translate(task, 32);
  prop_billboard();
  gx(20, {0xC000});
  effect_scale(2.0f);
  const Gxu::Out t = gx(32);
  const F tz = t.f(2);
  F n = tz + mem.f32(task + 828);
  if (n < kNearestSpark) n = kNearestSpark;
  gx(136, {fbits(t.f(0) * n / tz), fbits(t.f(1) * n / tz), fbits(n)});
  geo_draw_model(static_cast<U>(model));
  gx(6);
}

template <class L>
void Game<L>::frog_splash_spawn(U obj) {
  const U t = task_create(kFrogSplash, kObjectBytes);
  mem.set32(t + 32, mem.u32(obj + 32));
  mem.set32(t + 36, mem.u32(L::kDefaultFloor));
  mem.set32(t + 84, kFrogFirst);
  mem.set32(t + 40, mem.u32(obj + 40));
  sound_cue(kFrogCue);
}

template <class L>
void Game<L>::frog_splash(U task) {
  const U model = effect_step(task, kFrogLast);
  if (model == 0) return;
  gx(5);
  effect_translate(task, 32);
  effect_scale(1.0f);
  geo_draw_model(model);
  gx(6);
}

// Drawn one unit nearer the viewer than the point given. A kind without
// models of its own makes no task.
template <class L>
void Game<L>::impact_effect_spawn(F x, F y, F z, I kind) {
  const ImpactKind* k = nullptr;
  for (const ImpactKind& c : kImpactKinds)
    if (c.kind == kind) k = &c;
  if (k == nullptr) return;
  const U t = task_create(kImpact, kObjectBytes);
  gx(116, {0});
  const Gxu::Out v = gx(26, {fbits(x), fbits(y), fbits(z)});
  gx(6);
  for (U j = 0; j < 3; ++j) mem.set32(t + 56 + 4 * j, v.words[j]);
  const auto w = view_to_world(v.f(0), v.f(1), v.f(2) - 1.0f);
  for (U j = 0; j < 3; ++j) mem.set32(t + 32 + 4 * j, w[j]);
  mem.set32(t + 84, static_cast<U>(k->first));
  mem.set32(t + 796, static_cast<U>(k->last));
  if (k->sound) sound_cue(kImpactCue);
}

template <class L>
void Game<L>::impact_effect(U task) {
  const I g = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(g + 1));
  if (g >= mem.s32(task + 796)) return task_exit();
  gx(5);
  effect_translate(task, 32);
  effect_scale(1.0f);
  geo_draw_model(static_cast<U>(g + 1));
  gx(6);
}

// Standing up from the wall (pitch a quarter turn) at the object's reference
// point, turned to the given heading.
template <class L>
void Game<L>::wall_dust_spawn(U obj, U yaw) {
  const U t = task_create(kWallDust, kSmallBytes);
  mem.set32(t + 48, yaw);
  mem.set32(t + 44, 0x4000);
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, mem.u32(obj + 724 + 4 * k));
  mem.set32(t + 80, 0);
}

template void Game<A>::effect_scale(F);
template void Game<A>::effect_translate(U, U);
template void Game<A>::part_spark_make(U, U, U);
template void Game<A>::part_hit_spark(U);
template void Game<A>::part_hit_class17(U);
template void Game<A>::spark_draw(U, U, F);
template void Game<A>::part_spark_anim(U);
template void Game<A>::part_class17_anim(U);
template void Game<A>::hit_effect_at(F, F, F);
template auto Game<A>::effect_count(U, I, I) -> U;
template void Game<A>::hit_splash(U);
template void Game<A>::floor_splat_spawn(U);
template void Game<A>::floor_splat_spawn_b(U);
template void Game<A>::floor_splat_frame(U, bool);
template void Game<A>::floor_splat(U);
template void Game<A>::floor_dust(U);
template void Game<A>::wall_dust(U);
template void Game<A>::hop_dust_spawn(F, F, F);
template auto Game<A>::effect_step(U, I) -> U;
template void Game<A>::hop_dust(U);
template void Game<A>::prop_spurt_spawn(U);
template void Game<A>::prop_spurt(U);
template void Game<A>::hit_spark_spawn(U, F);
template void Game<A>::hit_spark(U);
template void Game<A>::frog_splash_spawn(U);
template void Game<A>::frog_splash(U);
template void Game<A>::impact_effect_spawn(F, F, F, I);
template void Game<A>::impact_effect(U);
template void Game<A>::wall_dust_spawn(U, U);

}  // namespace vesk::port
