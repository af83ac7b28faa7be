// Scene objects that move or change models as a scene plays, none of them
// shootable: the lift that rises and raises its stage flag, the elevator
// platform that rides under the camera, the model that plays its pictures
// once, and the model that switches to a second one and then goes.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kLiftFrame = 0x3BE0, kElevatorFrame = 0x3CF0;
// Program ROM: a switching model's first and second model and the sound of
// its change (-1 none), 12 bytes a row.
constexpr std::uint32_t kSwitchRows = 0xA8520;

constexpr float kLiftTop = -20.7807f, kLiftStep = 0.7f;
constexpr std::uint32_t kLiftModel = 5241, kElevatorModel = 4665;
constexpr float kElevatorEnd = 495.0f, kBelowEye = 15.0f;
constexpr std::int32_t kPicturesBefore = 956, kPicturesLast = 1010;

}  // namespace

template <class L>
void Game<L>::kind184_lift(U lift) {
  mem.setf32(lift + 32, 826.8201f);
  mem.setf32(lift + 36, -55.9252f);
  mem.setf32(lift + 40, 452.2989f);
  sound_cue(0xA0123E);
  mem.set32(lift, kLiftFrame);
  kind184_lift_frame(lift);
}

// Rises until it reaches its top, then raises stage flag 104.
template <class L>
void Game<L>::kind184_lift_frame(U lift) {
  if (stage_flag(98)) return task_exit();
  if (mem.s16(lift + 96) == 0) {
    const F y = mem.f32(lift + 36) + kLiftStep;
    mem.setf32(lift + 36, y);
    if (!(y < kLiftTop)) {
      sound_cue(0xA0123F);
      sound_cue(0xA0121F);
      stage_flag_set(104);
      mem.set16(lift + 96, 1);
    }
  }
  gx(5);
  prop_translate(lift);
  geo_draw_model(kLiftModel);
  gx(6);
}

template <class L>
void Game<L>::kind185_elevator(U lift) {
  mem.setf32(lift + 32, 187.374f);
  mem.setf32(lift + 40, 0.0f);
  mem.setf32(lift + 36, -6.752f);
  sound_cue(0xA01217);
  sound_cue(0xA01367);
  mem.set32(lift, kElevatorFrame);
  kind185_elevator_frame(lift);
}

// Drawn a fixed height below the eye until the camera frame is exactly 495.
template <class L>
void Game<L>::kind185_elevator_frame(U lift) {
  if (mem.f32(L::kCameraFrame) == kElevatorEnd) {
    sound_cue(0xA01217);
    return task_exit();
  }
  gx(5);
  gx(18, {mem.u32(lift + 32), fbits(mem.f32(L::kCameraEye + 4) - kBelowEye), mem.u32(lift + 40)});
  geo_draw_model(kElevatorModel);
  gx(6);
}

// Waits, undrawn, for its camera frame or stage flag, then plays models 957
// to 1010 once.
template <class L>
void Game<L>::kind21_scene_mover(U obj) {
  const U p = mem.u32(obj + 860);
  I step = mem.s16(obj + 96);
  if (step == 0) {
    for (U k = 0; k < 3; ++k) mem.set32(obj + 828 + 4 * k, mem.u32(p + 4 * k));
    mem.set32(obj + 84, kPicturesBefore);
    step = 1;
    mem.set16(obj + 96, 1);
  }
  if (step == 1) {
    const bool waiting = static_cast<F>(mem.u32(p + 12)) > mem.f32(L::kCameraFrame) &&
                         !stage_flag(static_cast<U>(static_cast<I>(mem.s8(p + 16))));
    if (waiting) return;
    step = 2;
    mem.set16(obj + 96, 2);
  }
  if (step != 2) return;
  const I model = mem.s32(obj + 84) + 1;
  mem.set32(obj + 84, static_cast<U>(model));
  if (model > kPicturesLast) return task_exit();
  gx(5);
  prop_translate(obj);
  gx(22, {mem.u32(obj + 52)});
  gx(21, {mem.u32(obj + 48)});
  gx(20, {mem.u32(obj + 44)});
  gx(19, {mem.u32(obj + 828), mem.u32(obj + 832), mem.u32(obj + 836)});
  geo_draw_model(static_cast<U>(model));
  gx(6);
}

// Changes to its second model at a camera frame or stage flag and goes at
// another; the end is tested first.
template <class L>
void Game<L>::kind169_camera_window(U obj) {
  const U p = mem.u32(obj + 860);
  const F frame = mem.f32(L::kCameraFrame);
  const auto ended = [&] { return frame == static_cast<F>(mem.s32(p + 4)) || stage_flag(mem.u8(p + 9)); };
  I step = mem.s16(obj + 96);
  if (step == 0) {
    mem.set16(obj + 100, mem.u16(obj + 112));
    mem.set32(obj + 84, mem.u32(kSwitchRows + 12 * static_cast<U>(static_cast<I>(mem.s16(obj + 100)))));
    step = 1;
    mem.set16(obj + 96, 1);
  }
  if (step == 1) {
    if (ended()) return task_exit();
    if (frame == static_cast<F>(mem.s32(p)) || stage_flag(mem.u8(p + 8))) {
      const U row = kSwitchRows + 12 * static_cast<U>(static_cast<I>(mem.s16(obj + 100)));
      if (mem.s32(row + 8) != -1) sound_cue(mem.u32(row + 8));
      mem.set32(obj + 84, mem.u32(row + 4));
      step = 2;
      mem.set16(obj + 96, 2);
    }
  }
  if (step == 2 && ended()) return task_exit();
  gx(5);
  prop_translate(obj);
  gx(22, {0u - mem.u32(obj + 52)});
  gx(21, {mem.u32(obj + 48)});
  gx(20, {mem.u32(obj + 44)});
  geo_draw_model(mem.u32(obj + 84));
  gx(6);
}

template void Game<A>::kind184_lift(U);
template void Game<A>::kind184_lift_frame(U);
template void Game<A>::kind185_elevator(U);
template void Game<A>::kind185_elevator_frame(U);
template void Game<A>::kind21_scene_mover(U);
template void Game<A>::kind169_camera_window(U);

}  // namespace vesk::port
