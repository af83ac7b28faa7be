// Animated and event-switched props: a hidden target that plays a puff when
// shot, a prop that changes to its broken model (with a shattering
// animation) once its stage flag is set, a spinner that winds down after a
// camera cue, two looping animations and a prop shown in one region only.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kHittable = 1u << 0, kShotBits = 6u, kPuffing = 1u << 28;
// The model number is raised before each draw, so a puff shows 4803 to 4901: 4802 is only the
// start value, and 4901 is drawn once before the flag is cleared.
constexpr std::uint32_t kPuffFirst = 4802, kPuffLast = 4900;
constexpr float kPuffLift = 5.0f;
constexpr std::uint32_t kAnimOnce = 0x42CF0;
constexpr std::int32_t kAnimFrames = 42;
constexpr std::uint32_t kShatterModel = 5072, kShatter86Model = 6062;
constexpr float kShatter86Lift = 18.0f;
constexpr float kSpinCue = 872.0f, kSpinnerSide = 500.0f;
constexpr std::int32_t kSpinSpeed = 2048, kSpinSlowing = 4;
constexpr std::uint8_t kShownRegion = 3;

// The stage flag byte (an index among the item flags) that a switched prop
// watches: props 30 and 31 one each, prop 86 one by its exact x.
constexpr std::uint32_t kFlag30 = 0x06, kFlag31 = 0x05;
struct PlacedFlag {
  float x;
  std::uint32_t flag;
};
// Compared with == against the prop's x, so each value must equal the placed coordinate to the
// last bit; a prop 86 at any other x never switches.
constexpr PlacedFlag kFlags86[] = {{505.0f, 0x50}, {515.0f, 0x51}, {532.0f, 0x52}, {549.0f, 0x53}, {557.9f, 0x54}};

}  // namespace

template <class L>
void Game<L>::prop015_fuuu(U target) {
  prop_schedule_update(target);
  const U flags = mem.u32(target + 88);
  // A hit during a running puff is ignored, so the animation can't restart halfway.
  if ((flags & kHittable) != 0 && (flags & kPuffing) == 0 && (flags & kShotBits) != 0) {
    mem.set32(target + 88, flags | kPuffing);
    mem.set32(target + 84, kPuffFirst);
    mem.set32(target + 48, rand());
  }
  // While word 752 is 0 the puff neither advances nor ends; it resumes at the same model.
  if (mem.s32(target + 752) != 0 && (mem.u32(target + 88) & kPuffing) != 0) {
    const U model = mem.u32(target + 84) + 1;
    mem.set32(target + 84, model);
    mem.setf32(target + 36, mem.f32(target + 36) + kPuffLift);
    prop_draw(target);
    // The lift is for the draw only; prop_shootable below gets the target at its usual height.
    mem.setf32(target + 36, mem.f32(target + 36) - kPuffLift);
    if (model > kPuffLast) mem.set32(target + 88, mem.u32(target + 88) & ~kPuffing);
  }
  prop_shootable(target);
}

template <class L>
void Game<L>::prop_flag_swap(U obj) {
  prop_schedule_update(obj);
  // The flag is polled, not signalled: one set while this return is taken is still found on a
  // later pass.
  if (mem.s32(obj + 752) == 0 || mem.u8(obj + 742) != 0) return;
  // Word 812 latches the switch, so the shattering starts once although the flag stays set.
  if (mem.s32(obj + 812) == 0) {
    const I prop = mem.s16(obj + 204);
    const F x = mem.f32(obj + 32);
    // -1 stands for no flag: such a prop is drawn but never switched.
    I flag = -1;
    if (prop == 30) flag = kFlag30;
    if (prop == 31) flag = kFlag31;
    if (prop == 86)
      for (const PlacedFlag& p : kFlags86)
        if (p.x == x) flag = static_cast<I>(p.flag);
    if (flag >= 0 && mem.u8(L::kItemFlags + static_cast<U>(flag)) != 0) {
      prop_glass_shatter(obj);
      mem.set32(obj + 812, 1);
      mem.set32(obj + 84, mem.u32(prop_row(obj) + 4));
    }
  }
  prop_draw(obj);
}

template <class L>
void Game<L>::prop_glass_shatter(U prop) {
  // The new task gets what prop_anim_once reads: the pose, the base model, a frame count of 0 and
  // the prop's scale.
  const U a = task_create(kAnimOnce, 968);
  obj_copy_pose(a, prop);
  mem.set32(a + 84, kShatterModel);
  mem.set32(a + 80, 0);
  mem.set16(a + 106, 0);
  mem.set32(a + 148, mem.u32(prop + 148));
  if (mem.s16(prop + 204) == 86) {
    mem.set32(a + 84, kShatter86Model);
    mem.setf32(a + 36, mem.f32(a + 36) + kShatter86Lift);
  }
}

template <class L>
void Game<L>::prop_anim_once(U a) {
  const I c = mem.s32(a + 80);
  mem.set32(a + 80, static_cast<U>(c + 1));
  // Counts 0 to 42 draw base + 1 to base + 43, for example 5073 to 5115; the next pass ends the
  // task. Leaving before gx(5) keeps it paired with gx(6).
  if (c > kAnimFrames) return task_exit();
  gx(5);
  prop_translate(a);
  gx(21, {mem.u32(a + 48)});
  prop_scale(mem.f32(a + 148));
  geo_draw_model(mem.u32(a + 84) + static_cast<U>(c + 1));
  gx(6);
}

template <class L>
void Game<L>::prop096_koba(U spinner) {
  prop_schedule_update(spinner);
  I g = mem.s32(spinner + 796);
  // Before the cue the speed is set afresh on every pass. After it, only spinners with x above 500
  // slow down, from 2048 to exactly 0 in 512 passes; the others keep their speed.
  if (mem.f32(L::kCameraFrame) < kSpinCue)
    g = kSpinSpeed;
  else if (mem.f32(spinner + 32) > kSpinnerSide && g > 0)
    g -= kSpinSlowing;
  mem.set32(spinner + 796, static_cast<U>(g));
  mem.set32(spinner + 52, mem.u32(spinner + 52) + static_cast<U>(g));
  prop_draw(spinner);
}

template <class L>
void Game<L>::prop104_kakaaa(U obj) {
  prop_schedule_update(obj);
  prop_loop_model(obj, 6233, 6236);
  prop_draw(obj);
}

template <class L>
void Game<L>::prop108_pushukeke(U obj) {
  prop_schedule_update(obj);
  prop_loop_model(obj, 4324, 4373);
  prop_draw(obj);
}

template <class L>
void Game<L>::prop120_kami_region(U obj) {
  prop_schedule_update(obj);
  // Ends the task instead of skipping the draw, so this prop does not reappear if the region later
  // becomes 3.
  if (mem.u8(L::kRegion) != kShownRegion) return task_exit();
  prop_draw(obj);
}

// The template bodies are in this source file, so a member used elsewhere needs its instantiation
// here to link.
template void Game<A>::prop015_fuuu(U);
template void Game<A>::prop_flag_swap(U);
template void Game<A>::prop_glass_shatter(U);
template void Game<A>::prop_anim_once(U);
template void Game<A>::prop096_koba(U);
template void Game<A>::prop104_kakaaa(U);
template void Game<A>::prop108_pushukeke(U);
template void Game<A>::prop120_kami_region(U);

}  // namespace vesk::port
