// The car the players' characters arrive in: it waits unseen, drives in with
// its body shaking and wheels spinning, brakes with a skid while it turns
// about, rolls to a stop and signals it, then stands parked with its door
// opening. A cut-scene skip parks it at once.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kWait = 0x4E2A0, kDriveIn = 0x4E2F0, kBrake = 0x4E600, kStop = 0x4E960;
constexpr std::uint32_t kParked = 0x4EAF0, kSkipped = 0x4EC10;
// The word the players' cut-scene steps wait on: 1 once the car has stopped.
constexpr std::uint32_t kCarStopped = A::kCarStopped;
// Program ROM: the two seats' character models by character set (8 bytes a set).
constexpr std::uint32_t kSeatModels = 0xC10E0;

constexpr std::uint32_t kBody = 2383, kDoor = 2384, kParkedBody = 2385, kUnderside = 2386, kWheel = 2387;
constexpr std::uint32_t kWheelsLeft = 2633, kWheelsRight = 2652;
constexpr std::int32_t kWheelPictures = 19;
constexpr std::uint32_t kAbout = 0x8000, kDoorOpen = 0x3000;
constexpr float kEndFrame = 450.0f, kParkX = -16.0f, kParkZ = -1351.178f;

// Counts a state's frames down in +80; at its last frame clears `field`,
// hands the car to `next` and gives that state 80 frames.
void count_down_to(Mem& mem, std::uint32_t car, std::uint32_t field, std::uint32_t next) {
  const std::int32_t left = mem.s32(car + 80);
  if (left == 1) {
    mem.set32(car + field, 0);
    mem.set32(car, next);
    mem.set32(car + 80, 80);
  } else {
    mem.set32(car + 80, static_cast<std::uint32_t>(left - 1));
  }
}

}  // namespace

// The heading a step toward 0x8000: the wrapped signed difference over the
// divisor, truncated.
template <class L>
void Game<L>::car_turn(U car, I divisor) {
  const I d = static_cast<std::int16_t>(static_cast<std::uint16_t>(kAbout - mem.u32(car + 48)));
  mem.set32(car + 48, mem.u32(car + 48) + static_cast<U>(d / divisor));
}

template <class L>
void Game<L>::car_draw(U car, I steer, I roll) {
  const U f = static_cast<U>(mem.s32(L::kFrameCounter) % kWheelPictures);
  gx(5);
  prop_translate(car);
  gx(21, {mem.u32(car + 48)});
  const auto part = [&](F x, F y, F z, auto turn, U model) {
    gx(5);
    gx(18, {fbits(x), fbits(y), fbits(z)});
    turn();
    geo_draw_model(model);
    gx(6);
  };
  part(-6.1828f, 3.65f, -17.5103f, [&] {
    if (steer != 0) gx(21, {mem.u32(car + 68)});
    gx(20, {mem.u32(car + 44)});
  }, kWheel);
  part(-7.0213f, 3.65f, 9.8207f, [&] {
    if (steer == 0) gx(20, {mem.u32(car + 44)});
  }, kWheel);
  part(-6.1828f, 3.65f, -17.5103f, [] {}, kWheelsLeft + f);
  part(6.1828f, 3.65f, -17.5103f, [] {}, kWheelsRight + f);
  part(0.0f, -0.5f, 0.0f, [] {}, kUnderside);
  gx(roll, {mem.u32(car + 52)});
  geo_draw_model(kBody);
  player_char_props_draw();
  gx(6);
}

// Leaves the car's matrix pushed for what the caller draws inside.
template <class L>
void Game<L>::car_parked_draw(U car, I door) {
  gx(5);
  prop_translate(car);
  gx(21, {mem.u32(car + 48)});
  geo_draw_model(kParkedBody);
  gx(5);
  gx(18, {fbits(-9.1349f), 0, fbits(-9.7636f)});
  if (door != 0) gx(21, {mem.u32(car + 44)});
  geo_draw_model(kDoor);
  gx(6);
}

// A seat's character, marked for the runtime to dress; the chosen
// character's own model when the characters are on and it can be drawn.
template <class L>
void Game<L>::car_seat_draw(I seat, F x, F y, F z) {
  gx(5);
  gx(18, {fbits(x), fbits(y), fbits(z)});
  car_seat_mark(seat);
  U model = mem.u32(kSeatModels + 8 * mem.u32(L::kCharacterSet) + 4 * static_cast<U>(seat));
  if (chars_on()) {
    const U own = static_cast<U>(pm_table(pm_seat_char(seat)).model);
    if (pm_model_drawable(own) != 0) model = own;
  }
  geo_draw_model(model);
  gx(6);
}

template <class L>
void Game<L>::player_char_props_draw() {
  if (mem.u16(L::kPlayersInPlay) == 2) {
    car_seat_draw(0, -4.5292f, 5.5174f, -3.9f);
    car_seat_draw(1, 4.7421f, 5.5174f, -4.1f);
  } else if (mem.u8(L::kLoneSeat) != 0) {
    car_seat_draw(1, -4.5292f, 5.5174f, -4.1f);
  } else {
    car_seat_draw(0, -4.5292f, 5.5174f, -3.9f);
  }
}

template <class L>
void Game<L>::car_skip_check(U car) {
  if (mem.u32(L::kSceneSkipped) != 0) mem.set32(car, kSkipped);
}

template <class L>
void Game<L>::kind181_car(U car) {
  mem.set32(kCarStopped, 0);
  mem.set32(car, kWait);
}

template <class L>
void Game<L>::kind181_car_wait(U car) {
  if (mem.u8(L::kItemFlags + 141) != 0) {
    mem.set32(car + 52, static_cast<U>(-1));
    mem.set32(car + 80, 60);
    mem.set32(car, kDriveIn);
  }
  car_skip_check(car);
}

template <class L>
void Game<L>::kind181_car_drive_in(U car) {
  mem.setf32(car + 32, mem.f32(car + 32) + 4.0f);
  mem.set32(car + 44, mem.u32(car + 44) + 0x6000);
  const F sine = gx(27, {mem.u32(L::kFrameCounter) * 20480}).f(0);
  mem.set32(car + 52, static_cast<U>(util::truncToInt32(sine * 96.0f)));
  car_draw(car, 0, 20);
  if (mem.s32(car + 80) == 30) sound_cue(0xA0135B);
  count_down_to(mem, car, 68, kBrake);
  car_skip_check(car);
}

// x closes in on -16 while the car turns about and its body rolls over.
template <class L>
void Game<L>::car_close_x(U car) {
  mem.setf32(car + 32, mem.f32(car + 32) * 0.95238096f - 0.7619048f);
}

template <class L>
void Game<L>::kind181_car_brake(U car) {
  car_close_x(car);
  car_turn(car, 31);
  if (!(mem.s32(car + 52) < -767)) mem.set32(car + 52, mem.u32(car + 52) - 64);
  mem.set32(car + 44, mem.u32(car + 44) + 0x6000);
  const I target = mem.s32(car + 80) < 76 ? -6144 : 6144;
  const I steer = mem.s32(car + 68);
  if (steer != target) mem.set32(car + 68, static_cast<U>(steer + (target < 0 ? -1024 : 1024)));
  car_draw(car, 1, 22);
  count_down_to(mem, car, 52, kStop);
  car_skip_check(car);
}

template <class L>
void Game<L>::kind181_car_stop(U car) {
  mem.setf32(car + 40, mem.f32(car + 40) * 0.9f - 135.1178f);
  car_close_x(car);
  car_turn(car, 21);
  car_parked_draw(car, 0);
  player_char_props_draw();
  gx(6);
  const I left = mem.s32(car + 80);
  mem.set32(car + 80, static_cast<U>(left - 1));
  if (left == 1) {
    sound_cue(0xA0135C);
    mem.set32(kCarStopped, 1);
    mem.setf32(car + 40, kParkZ);
    mem.setf32(car + 32, kParkX);
    mem.set32(car + 48, kAbout);
    mem.set32(car + 44, 0);
    mem.set32(car, kParked);
  }
  car_skip_check(car);
}

// The door opens in 24 frames; the characters have got out.
template <class L>
void Game<L>::kind181_car_parked(U car) {
  if (mem.f32(L::kCameraFrame) == kEndFrame) return task_exit();
  if (mem.s32(car + 44) < static_cast<I>(kDoorOpen)) mem.set32(car + 44, mem.u32(car + 44) + 512);
  car_parked_draw(car, 1);
  gx(6);
  car_skip_check(car);
}

template <class L>
void Game<L>::kind181_car_skipped(U car) {
  if (mem.f32(L::kCameraFrame) == kEndFrame) return task_exit();
  mem.setf32(car + 32, kParkX);
  mem.setf32(car + 40, kParkZ);
  mem.set32(car + 44, kDoorOpen);
  mem.set32(car + 48, kAbout);
  car_parked_draw(car, 1);
  gx(6);
}

template void Game<A>::car_turn(U, I);
template void Game<A>::car_draw(U, I, I);
template void Game<A>::car_parked_draw(U, I);
template void Game<A>::car_seat_draw(I, F, F, F);
template void Game<A>::player_char_props_draw();
template void Game<A>::car_skip_check(U);
template void Game<A>::kind181_car(U);
template void Game<A>::kind181_car_wait(U);
template void Game<A>::kind181_car_drive_in(U);
template void Game<A>::car_close_x(U);
template void Game<A>::kind181_car_brake(U);
template void Game<A>::kind181_car_stop(U);
template void Game<A>::kind181_car_parked(U);
template void Game<A>::kind181_car_skipped(U);

}  // namespace vesk::port
