// Two small scene objects: the moving object, a model that slides along the
// vertical for a set number of frames and goes when its stage flag is set;
// and the route spot, an unseen target whose third hit while its window is
// open chooses route 1 (a window closing first chooses 0), each hit throwing
// a spark at the shooter's aim.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

// Program ROM: the moving objects' 24-byte rows (+0 x, +4 y, +8 z, +12 the y
// step, +16 the frames as a float, +20 the model, +22 the removal flag), and
// the seat each pair of shooter bits stands for.
constexpr std::uint32_t kMovingRows = 0xA85B0, kShooterSeats = 0xA8670;
constexpr std::uint32_t kMovingFrame = 0x3DD0, kSpark = 0x4E30, kSparkLoop = 0x4D90;

// The window bytes of the route spot and the bytes that end its sparks.
constexpr std::uint32_t kWindowOpen = 0x51E9B0, kWindowClose = 0x51E9B1;
constexpr std::uint32_t kSparkEnd = 0x51E9F2;

constexpr std::uint32_t kHitNow = 1u << 8;
constexpr std::uint32_t kHitCue = 0xA0120B, kChosenCue = 0xA01249, kChosenCueToo = 0xA01102;
constexpr std::int32_t kHitsToChoose = 3;
constexpr std::int32_t kSparkFirst = 139, kSparkLast = 159, kLoopFirst = 107;
// The screen's focal length: an aim point at depth d lies d / 496 across.
constexpr float kFocal = 496.0f;

}  // namespace

template <class L>
auto Game<L>::moving_object_row(U obj) -> U {
  return kMovingRows + 24 * static_cast<U>(static_cast<I>(mem.s16(obj + 112)));
}

template <class L>
void Game<L>::kind186_moving_object(U obj) {
  const U row = moving_object_row(obj);
  mem.set32(obj + 80, static_cast<U>(util::truncToInt32(mem.f32(row + 16))));
  mem.set32(obj + 32, mem.u32(row));
  mem.set32(obj + 36, mem.u32(row + 4));
  mem.set32(obj, kMovingFrame);
  mem.set32(obj + 40, mem.u32(row + 8));
  kind186_moving_object_frame(obj);
}

// Drawn, then moved: a count of 0 or less never stops.
template <class L>
void Game<L>::kind186_moving_object_frame(U obj) {
  const U row = moving_object_row(obj);
  if (mem.u8(L::kItemFlags + mem.u16(row + 22)) != 0) return task_exit();
  gx(5);
  prop_translate(obj);
  geo_draw_model(mem.u16(row + 20));
  gx(6);
  if (mem.s16(obj + 96) != 0) return;
  mem.setf32(obj + 36, mem.f32(obj + 36) + mem.f32(row + 12));
  const I left = mem.s32(obj + 80);
  mem.set32(obj + 80, static_cast<U>(left - 1));
  mem.set16(obj + 96, left == 1 ? 1 : 0);
}

template <class L>
void Game<L>::kind188_route_spot(U spot) {
  I state = mem.s16(spot + 96);
  if (state == 0) {
    mem.setf32(spot + 32, 548.134f);
    mem.setf32(spot + 36, -93.022f);
    mem.setf32(spot + 40, 1434.92f);
    mem.setf32(spot + 144, 20.0f);
    mem.set32(spot + 84, 0);
    mem.set32(spot + 88, mem.u32(spot + 88) | 0x401);
    state = 1;
    mem.set16(spot + 96, 1);
  }
  if (state == 1) {
    if (mem.u8(kWindowOpen) == 0) return;
    state = 2;
    mem.set16(spot + 96, 2);
  }
  if (state < 3) {
    if ((mem.u32(spot + 88) & kHitNow) != 0) {
      mem.set32(spot + 84, mem.u32(spot + 84) + 1);
      sound_cue(kHitCue);
      route_spot_spark(spot);
    }
    // The close is seen before the hits: a third hit in its frame still gives 0.
    if (mem.u8(kWindowClose) != 0) {
      mem.set8(L::kRouteFlag, 0);
      return task_exit();
    }
    if (mem.s32(spot + 84) >= kHitsToChoose) {
      mem.set8(L::kRouteFlag, 1);
      sound_cue(kChosenCue);
      sound_cue(kChosenCueToo);
      return task_exit();
    }
  }
  const Gxu::Out view = gx(26, {mem.u32(spot + 32), mem.u32(spot + 36), mem.u32(spot + 40)});
  for (U k = 0; k < 3; ++k) mem.set32(spot + 56 + 4 * k, view.words[k]);
  mem.set32(spot + 88, mem.u32(spot + 88) & ~kHitNow);
  depth_list_add(spot);
}

// A spark at the shooter's aim point at the spot's depth, taken back to the
// world through stored matrix 1 (the spot's own z kept). In 4-seat co-op a
// higher seat that hit alone stands for the lower one.
template <class L>
void Game<L>::route_spot_spark(U spot) {
  const U code = (mem.u32(spot + 88) >> 1) & 3;
  const I seat = coop4_shooter(spot, mem.s32(kShooterSeats + 4 * code));
  const U record = seat_record(seat);
  const U spark = task_create(kSpark, 88);
  mem.set32(spark + 84, kSparkFirst);
  const F d = mem.f32(spot + 64);
  const F x = static_cast<F>(mem.s16(record + 48)) * d / kFocal;
  const F y = static_cast<F>(mem.s16(record + 50)) * d / kFocal;
  gx(116, {1});
  const Gxu::Out world = gx(26, {fbits(x), fbits(y), fbits(d)});
  for (U k = 0; k < 3; ++k) mem.set32(spark + 32 + 4 * k, world.words[k]);
  mem.set32(spark + 40, mem.u32(spot + 40));
  gx(6);
}

template <class L>
void Game<L>::route_spark_draw(U spark, F scale) {
  gx(5);
  prop_translate(spark);
  prop_scale(scale);
  geo_draw_model(mem.u32(spark + 84));
  gx(6);
}

// Models 140 to 160, then the loop.
template <class L>
void Game<L>::kind188_spark(U spark) {
  const I model = mem.s32(spark + 84);
  mem.set32(spark + 84, static_cast<U>(model + 1));
  if (model == kSparkLast) mem.set32(spark, kSparkLoop);
  route_spark_draw(spark, 1.0f);
}

// Models 107 to 116, three frames each, until the scene ends the sparks.
template <class L>
void Game<L>::kind188_spark_anim(U spark) {
  if (mem.u8(kSparkEnd) != 0 || mem.u8(L::kHangedmanReached) != 0) return task_exit();
  mem.set32(spark + 84, static_cast<U>(mem.s32(L::kFrameCounter) / 3 % 10 + kLoopFirst));
  route_spark_draw(spark, 0.65f);
}

template auto Game<A>::moving_object_row(U) -> U;
template void Game<A>::kind186_moving_object(U);
template void Game<A>::kind186_moving_object_frame(U);
template void Game<A>::kind188_route_spot(U);
template void Game<A>::route_spot_spark(U);
template void Game<A>::route_spark_draw(U, F);
template void Game<A>::kind188_spark(U);
template void Game<A>::kind188_spark_anim(U);

}  // namespace vesk::port
