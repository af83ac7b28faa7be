// The sky: the current kind's sky model, turned about the vertical axis,
// and the horizon model, drawn around the camera every frame by a sky task.
// The ending's sky does not turn and lowers its horizon on most paths.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kSkyRows = 0xAC1F0;  // 16 bytes a kind: model, height (float), turn, start angle
constexpr std::uint32_t kKindSeen = 0x53E384;
constexpr std::uint32_t kSkyTask = 0x33F50, kEndingSkyTask = 0x34150;
constexpr std::uint32_t kHorizon = 1544;
constexpr std::uint32_t kAngle = 48;  // task field
constexpr std::uint8_t kNoSky = 0, kStill = 2;
constexpr float kEndingHorizonDrop = -85.0f;
// The ending's paths whose horizon stays up: 141 throughout, 140 from time 527.
constexpr std::uint32_t kHighPath = 141, kLatePath = 140;
constexpr float kLateTime = 527.0f;

}  // namespace

template <class L>
void Game<L>::sky_task_start() {
  task_create(kSkyTask, 88);
  mem.set8(kKindSeen, 0);
}

template <class L>
void Game<L>::sky_task_ending_start() {
  task_create(kEndingSkyTask, 88);
  mem.set8(kKindSeen, 0);
}

template <class L>
void Game<L>::sky_frame(U task, bool ending) {
  const std::uint8_t kind = mem.u8(L::kScreenKind);
  const U row = kSkyRows + 16 * static_cast<U>(kind);
  if (kind != mem.u8(kKindSeen)) mem.set32(task + kAngle, mem.u32(row + 12));
  const std::uint8_t mode = mem.u8(L::kScreenLayerOn);
  if (mode != kNoSky) {
    const U height = mem.u32(row + 4);
    gx(5);
    gx(136, {0, 0, 0});
    gx(18, {0, height, 0});
    if (!ending && mode != kStill) mem.set32(task + kAngle, mem.u32(task + kAngle) + mem.u32(row + 8));
    gx(21, {mem.u32(task + kAngle)});
    geo_draw_model(mem.u32(row));
    gx(6);
    const U path = mem.u32(L::kCameraPath);
    const bool high = path == kHighPath || (path == kLatePath && mem.f32(L::kCameraFrame) >= kLateTime);
    gx(5);
    gx(136, {0, fbits(ending && !high ? kEndingHorizonDrop : 0.0f), 0});
    gx(18, {0, height, 0});
    geo_draw_model(kHorizon);
    gx(6);
  }
  mem.set8(kKindSeen, kind);
}

template void Game<A>::sky_task_start();
template void Game<A>::sky_task_ending_start();
template void Game<A>::sky_frame(U, bool);

}  // namespace vesk::port
