// The game-over route map: the route the players took through the mansion,
// chapter by chapter, is drawn one cell every two frames from the route
// record while the map scrolls (or, near its end, the cursor moves on the
// screen); small 3D figures of the players walk under the cursor and strike
// their last pose when the route is done. The map ends once its hold, which
// the route task counts down after the route is done, reaches 0.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStarters = 0xC5440;  // the map group's starter list
constexpr std::uint32_t kGroup = 0x5433E0;
constexpr std::uint32_t kHold = A::kGameOverHold;
constexpr std::uint32_t kNextMarker = 0x5433E8, kCursorWorld = 0x5433F0;
constexpr std::uint32_t kCursorX = 0x543400, kCursorY = 0x543402;
constexpr std::uint32_t kDirection = 0x543404, kRouteDone = 0x543405;  // bytes
constexpr std::uint32_t kScroll = A::kLayerRegisterImage + 10;  // two halfwords, always equal
constexpr std::uint32_t kFloor = A::kDefaultFloor;
constexpr std::uint32_t kRoute = A::kSceneHistory;  // signed row bytes, 16 a chapter, -1 ends one
constexpr std::uint32_t kRouteChapterBytes = A::kSceneHistoryLength;
// The layers' pages of the map, and the 2D page the map's windows live in.
constexpr std::uint32_t kRouteLayer = 0x1002000, kFrameLayer = 0x1004000;
constexpr std::uint32_t kWindowPage = 0x100C000, kWindowWords = 768;
// ROM: the segment lists (12-byte records, x0 of -1 ends a row's list), the
// markers shown as the map scrolls, the leading pieces of even frames, the
// lone walker's body types and the walkers' x offsets, the last poses.
constexpr std::uint32_t kSegments = 0xC1810, kSegmentRowBytes = 192, kSegmentChapterBytes = 3840;
constexpr std::uint32_t kMarkers = 0xC1790, kLeadingPieces = 0xC4AA0;
constexpr std::uint32_t kLoneBodyTypes = 0xC5450, kWalkerOffsets = 0xC5460, kLastPoses = 0xA86E8;
constexpr std::uint32_t kCameraTask = 0x5D4F0, kWalkerTask = 0x5CCD0, kRouteTask = 0x5CF50;
constexpr std::int32_t kSeatGameOver = 6;
constexpr std::uint32_t kMapHold = 180, kWalkerSkin = 0x1CB;
constexpr std::int32_t kScrollTop = 1152, kUpperRows = 168;
constexpr float kDepth = 150.0f, kScreenWidth = 496.0f;
// Walker fields.
constexpr std::uint32_t kState = 102, kSeat = 112, kBodyType = 204, kOffset = 206, kFrames = 248,
                        kMotionFlags = 965;
constexpr std::uint8_t kMotionEnded = 0x10;
// Route task fields.
constexpr std::uint32_t kFrame = 80, kStep = 88, kScrollAt = 90, kBlock = 92, kRowStep = 94,
                        kRow = 96, kStepsLeft = 100, kSegment = 104;

}  // namespace

template <class L>
void Game<L>::game_over_map_start() {
  if (mem.u16(L::kFadeRunning) != 0) palette_fade_finish();
  sprite_slots_mark();
  map_scroll_set(0x80);
  heap_reset();
  mem.set32(kGroup, task_group_create(kStarters));
  mem.set16(kCursorX, 0x100);
  mem.set16(kCursorY, 0x150);
  mem.set32(kHold, kMapHold);
  mem.set8(kDirection, 0);
  mem.set8(kRouteDone, 0);
  mem.setf32(kFloor, 0.0f);
  mem.set16(L::kSubMode, static_cast<std::uint16_t>(mem.u16(L::kSubMode) + 1));
}

template <class L>
void Game<L>::game_over_map() {
  gx(8);
  geo_frame_begin();
  geo_view_setup();
  task_group_run(mem.u32(kGroup));
  if (mem.u32(kHold) != 0) return;
  if (mem.host(kWindowPage) != nullptr)
    for (U k = 0; k < kWindowWords; ++k) mem.set32(kWindowPage + 4 * k, 0);
  mem.set16(L::kSubMode, static_cast<std::uint16_t>(mem.u16(L::kSubMode) + 1));
}

template <class L>
void Game<L>::map_scroll_set(U v) {
  mem.set16(kScroll, static_cast<std::uint16_t>(v & 0x1FF));
  mem.set16(kScroll + 2, static_cast<std::uint16_t>(v & 0x1FF));
}

template <class L>
void Game<L>::game_over_camera_start() {
  task_create(kCameraTask, 32);
  camera_globals_reset();
  // Slot 0's eye at the origin, level.
  for (U k = 0; k < 4; ++k) mem.set32(cam_rec(0) + 4 * k, 0);
}

template <class L>
void Game<L>::game_over_walkers_start() {
  const bool over0 = seat_state(0) == kSeatGameOver, over1 = seat_state(1) == kSeatGameOver;
  if (over0 && over1) {
    game_over_walker_make(0, 1, 2);
    game_over_walker_make(1, 2, 13);
    return;
  }
  if (!over0 && !over1 && (coop4_on() || pm_on())) return;
  // A lone figure; with no seat in its game over it stands for seat -1.
  const I seat = over1 ? 1 : over0 ? 0 : -1;
  game_over_walker_make(seat, 0, mem.s16(kLoneBodyTypes + 4 * static_cast<U>(seat)));
}

template <class L>
void Game<L>::game_over_walker_make(I seat, I offset, I bodyType) {
  const U t = task_create(kWalkerTask, 968);
  mem.set16(t + kSeat, static_cast<std::uint16_t>(seat));
  mem.set16(t + kState, 0);
  mem.set16(t + kOffset, static_cast<std::uint16_t>(offset));
  mem.set16(t + kBodyType, static_cast<std::uint16_t>(bodyType));
}

template <class L>
void Game<L>::game_over_walker_task(U task) {
  // The world point on the camera's line through the cursor, at depth 150.
  const F x = static_cast<F>(mem.s16(kCursorX)), y = static_cast<F>(mem.s16(kCursorY));
  const auto p = view_to_world((x - 248.0f) * kDepth / kScreenWidth,
                               (192.0f - y) * kDepth / kScreenWidth, kDepth);
  for (U k = 0; k < 3; ++k) mem.set32(kCursorWorld + 4 * k, p[k]);
  mem.setf32(task + 40, kDepth);
  mem.set32(task + 36, p[1]);
  mem.setf32(task + 32, std::bit_cast<F>(p[0]) +
                            mem.f32(kWalkerOffsets + 4 * static_cast<U>(mem.s16(task + kOffset))));
  const U seat = static_cast<U>(mem.s16(task + kSeat));
  switch (mem.s16(task + kState)) {
    case 0:
      body_init(task, mem.s32(L::kSeatBodyTypes + 4 * seat), kWalkerSkin);
      mem.set32(task + 44, 0);
      mem.set32(task + 52, 0);
      mem.set16(task + kState, 1);
      [[fallthrough]];
    case 1:
      mem.set32(task + 48, static_cast<U>(mem.s8(kDirection)) << 14);
      body_draw(task);
      mem.set32(task + kFrames, mem.u32(task + kFrames) + 1);
      if (mem.u8(kRouteDone) == 1) {
        set_motion(task, mem.u32(kLastPoses + 4 * seat));
        mem.set16(task + kState, 2);
      }
      return;
    case 2:
      body_draw(task);
      if ((mem.u8(task + kMotionFlags) & kMotionEnded) != 0)
        mem.set16(task + kState, 3);
      else
        mem.set32(task + kFrames, mem.u32(task + kFrames) + 1);
      return;
    default:
      body_draw(task);
      return;
  }
}

template <class L>
void Game<L>::game_over_route_start() {
  const U t = task_create(kRouteTask, 108);
  mem.set16(t + kStep, 0);
}

template <class L>
void Game<L>::game_over_route_task(U task) {
  if (mem.s16(task + kStep) >= 2) {
    game_over_timer_tick();
    return;
  }
  if (mem.s16(task + kStep) == 0) game_over_route_begin(task);
  game_over_route_step(task);
}

template <class L>
void Game<L>::game_over_route_begin(U task) {
  sprite_bank_load(74, 579);
  sprite_bank_load(75, 583);
  sprite_draw_anim(kFrameLayer, 0, 0, 0, 16, 579);
  mem.set32(kNextMarker, kMarkers);
  sprite_draw_clipped(kFrameLayer, 0, 0, 0, -32, 0, 61, 0, 15, 580);
  mem.set32(kNextMarker, kMarkers + 12);
  tilemap_clear_rect(kRouteLayer, 0, 0, 62, 64);
  if (mem.host(kWindowPage) != nullptr)
    for (U k = 0; k < kWindowWords; ++k) mem.set32(kWindowPage + 4 * k, 0xFFFFFFFF);
  const I row = mem.s8(kRoute);
  mem.set16(task + kBlock, 0);
  mem.set16(task + kRowStep, 0);
  mem.set16(task + kRow, static_cast<std::uint16_t>(row));
  const U segment = kSegments + kSegmentRowBytes * static_cast<U>(row);
  mem.set32(task + kSegment, segment);
  mem.set16(task + kStepsLeft, mem.u16(segment + 4));
  mem.set16(task + kScrollAt, static_cast<std::uint16_t>(kScrollTop));
  map_scroll_set(128);
  mem.set32(task + kFrame, 0);
  mem.set16(task + kStep, 1);
}

template <class L>
void Game<L>::game_over_route_step(U task) {
  const U f = mem.u32(task + kFrame);
  mem.set32(task + kFrame, f + 1);
  const bool even = f % 2 == 0;
  const U s = mem.u32(task + kSegment);
  const I x0 = mem.s16(s), y0 = mem.s16(s + 2), n = mem.s16(s + 4), dx = mem.s16(s + 6),
          dy = mem.s16(s + 8);
  const I picture = mem.s16(s + 10);
  // The leading piece on even frames; the segment's own picture then covers it.
  if (picture != 0) {
    const I i = n - mem.s16(task + kStepsLeft);
    const U shown =
        even ? mem.u32(kLeadingPieces + 4 * static_cast<U>(picture)) : static_cast<U>(picture);
    sprite_draw_anim(kRouteLayer, 0, 0, x0 + dx * i, (y0 + dy * i) % 64, shown);
  }
  if (even) {
    if (dy == -1)
      mem.set8(kDirection, 0);
    else if (dx == -1)
      mem.set8(kDirection, 1);
    else if (dx == 1)
      mem.set8(kDirection, 3);
  }
  // The map scrolls while the route is in its upper part; then the cursor moves.
  const I sc = mem.s16(task + kScrollAt);
  if (y0 <= kUpperRows && sc > 0) {
    mem.set16(task + kScrollAt, static_cast<std::uint16_t>(sc + 4 * dy));
  } else {
    if (sc <= 0) mem.set16(task + kScrollAt, 0);
    mem.set16(kCursorY, static_cast<std::uint16_t>(mem.s16(kCursorY) + 4 * dy));
  }
  mem.set16(kCursorX, static_cast<std::uint16_t>(mem.s16(kCursorX) + 4 * dx));
  map_scroll_set(mem.u16(task + kScrollAt));
  if (even) return;

  const I left = mem.s16(task + kStepsLeft) - 1;
  mem.set16(task + kStepsLeft, static_cast<std::uint16_t>(left));
  if (left == 0) {
    const U block = mem.u16(task + kBlock);
    U next = s + 12;
    mem.set32(task + kSegment, next);
    if (mem.s16(next) == -1) {
      const U step = mem.u16(task + kRowStep) + 1u;
      mem.set16(task + kRowStep, static_cast<std::uint16_t>(step));
      I row = mem.s8(kRoute + kRouteChapterBytes * block + step);
      mem.set16(task + kRow, static_cast<std::uint16_t>(row));
      if (row == -1 && static_cast<I>(block) == mem.s8(L::kChapter)) {
        // The route is done; the segment stays on the end record.
        mem.set8(kRouteDone, static_cast<std::uint8_t>(mem.u8(kRouteDone) + 1));
        mem.set16(task + kStep, static_cast<std::uint16_t>(mem.s16(task + kStep) + 1));
      } else {
        U at = block;
        if (row == -1) {
          // On to the next chapter's list.
          at = block + 1;
          mem.set16(task + kRowStep, 0);
          mem.set16(task + kBlock, static_cast<std::uint16_t>(at));
          row = mem.s8(kRoute + kRouteChapterBytes * at);
          mem.set16(task + kRow, static_cast<std::uint16_t>(row));
        }
        next = kSegments + kSegmentRowBytes * static_cast<U>(row) + kSegmentChapterBytes * at;
        mem.set32(task + kSegment, next);
      }
    }
    mem.set16(task + kStepsLeft, mem.u16(next + 4));
  }
  const U m = mem.u32(kNextMarker);
  if (mem.s32(m) == mem.s16(task + kScrollAt)) {
    const I first = mem.s16(m + 6);
    sprite_draw_clipped(kFrameLayer, 0, 0, 0, mem.s16(m + 4), 0, 61, first, mem.s16(m + 8),
                        static_cast<U>(mem.s16(m + 10)));
    tilemap_clear_rect(kRouteLayer, 0, first, 62, 16);
    mem.set32(kNextMarker, m + 12);
  }
}

template void Game<A>::game_over_map_start();
template void Game<A>::game_over_map();
template void Game<A>::map_scroll_set(U);
template void Game<A>::game_over_camera_start();
template void Game<A>::game_over_walkers_start();
template void Game<A>::game_over_walker_make(I, I, I);
template void Game<A>::game_over_walker_task(U);
template void Game<A>::game_over_route_start();
template void Game<A>::game_over_route_task(U);
template void Game<A>::game_over_route_begin(U);
template void Game<A>::game_over_route_step(U);

}  // namespace vesk::port
