// The breakable wall: seven pieces, two of which take shots. The first two
// shots throw sprays of chips; the third breaks the wall: the targets tumble
// away, the loose pieces fall and drift out of the room raising two stage
// flags, and the route flag is set and held until the next event list.
#include "port/game.h"

namespace vesk::port {

namespace {

// Program ROM: the pieces' 28-byte rows (model, point, three angles).
constexpr std::uint32_t kWallRows = 0xAF560, kWallPieces = 7;
constexpr std::uint32_t kPiece = 0x3E030, kChip = 0x403F0, kRouteHold = 0x42A90;
// The shots the wall's targets have taken (byte).
constexpr std::uint32_t kWallHits = 0x53E860;

constexpr std::uint32_t kIgnoreHits = 1u << 30;
constexpr std::uint32_t kTarget = 3057, kOtherTarget = 3058;
constexpr std::uint32_t kChipCue = 0xA0120C, kBreakCue = 0xA01235;
constexpr std::int32_t kBreakingHit = 3, kBlinkFrom = 90, kLastFrame = 150;
constexpr float kStopAbove = 11.0f;

bool isTarget(std::uint32_t model) { return model == kTarget || model == kOtherTarget; }

}  // namespace

template <class L>
void Game<L>::kind145_breakable_wall(U wall) {
  for (U k = 0; k < kWallPieces; ++k) {
    const U row = kWallRows + 28 * k;
    const U piece = task_create(kPiece, 968);
    task_clear_work(piece);
    mem.set16(piece + 204, mem.u16(wall + 204));
    prop_init(piece);
    mem.setf32(piece + 144, 0.0f);
    const U model = mem.u32(row);
    mem.set32(piece + 84, model);
    mem.setf32(piece + 148, 1.0f);
    if (isTarget(model)) {
      mem.set32(piece + 144, mem.u32(prop_row(piece) + 20));
    } else {
      mem.set32(piece + 88, mem.u32(piece + 88) | kIgnoreHits);
    }
    mem.set16(piece + 112, mem.u16(wall + 112));
    mem.set16(piece + 100, mem.u16(wall + 100));
    mem.setf32(piece + 32, mem.f32(row + 4) + -102.49f);
    mem.setf32(piece + 36, mem.f32(row + 8) + 30.199f);
    mem.setf32(piece + 40, mem.f32(row + 12) + 191.733f);
    for (U j = 0; j < 3; ++j) mem.set32(piece + 44 + 4 * j, mem.u32(row + 16 + 4 * j));
    mem.setf32(piece + 120, 0.0f);
    mem.setf32(piece + 124, 0.0f);
  }
  mem.set8(kWallHits, 0);
  mem.set8(L::kRouteFlag, 0);
  task_exit();
}

template <class L>
void Game<L>::kind145_wall_piece(U piece) {
  prop_schedule_update(piece);
  if (mem.s32(piece + 80) > kLastFrame) return task_exit();
  const U flags = mem.u32(piece + 88);
  if ((flags & 6) != 0 && (flags & kIgnoreHits) == 0) {
    prop_bullet_impact(piece);
    const U hits = static_cast<std::uint8_t>(mem.u8(kWallHits) + 1);
    mem.set8(kWallHits, static_cast<std::uint8_t>(hits));
    if (static_cast<I>(hits) < kBreakingHit) {
      sound_cue(kChipCue);
      kind145_wall_chips_spawn(piece);
    } else {
      // Each hit from the third on sets the route, however many come in a frame.
      mem.set8(L::kRouteFlag, 1);
      sound_cue(kBreakCue);
    }
  }
  const bool broken = mem.u8(kWallHits) >= kBreakingHit;
  const U model = mem.u32(piece + 84);
  if (broken && isTarget(model)) {
    prop_tumble_copy(piece);
    if (model == kTarget) task_create(kRouteHold, 88);
    return task_exit();
  }
  if (broken) wall_piece_fall(piece);
  const I count = mem.s32(piece + 80);
  if (mem.u8(kWallHits) == 0 || count < kBlinkFrom || (count & 1) != 0) prop_draw(piece);
  if (count == 45) mem.set8(L::kItemFlags + 37, 1);
  if (count == 90) mem.set8(L::kItemFlags + 38, 1);
  if ((mem.u32(piece + 88) & kIgnoreHits) == 0) prop_shootable(piece);
}

// A loose piece's fall: a random spin and accelerations in its first frame;
// it sinks until floor + 11 and drifts along x.
template <class L>
void Game<L>::wall_piece_fall(U piece) {
  mem.set32(piece + 80, mem.u32(piece + 80) + 1);
  if (mem.f32(piece + 124) == 0.0f) {
    mem.set32(piece + 796, 0u - (rand() & 0x3F));
    mem.setf32(piece + 124, 0.0f);
    mem.setf32(piece + 120, 0.0f);
    mem.set32(piece + 800, 0u - (rand() & 0x0F));
    mem.setf32(piece + 136, -0.01f - prop_scaled(static_cast<I>(rand() % 40), 10000));
    mem.setf32(piece + 132, -0.01f - prop_scaled(static_cast<I>(rand() % 60), 10000));
  }
  const U spin = mem.u32(piece + 796) + mem.u32(piece + 800);
  mem.set32(piece + 796, spin);
  mem.set32(piece + 52, mem.u32(piece + 52) + spin);
  const F vy = mem.f32(piece + 124) + mem.f32(piece + 136);
  mem.setf32(piece + 124, vy);
  const F vx = mem.f32(piece + 120) + mem.f32(piece + 132);
  mem.setf32(piece + 120, vx);
  mem.setf32(piece + 32, vx + mem.f32(piece + 32));
  const F y = mem.f32(piece + 36);
  if (y > mem.f32(L::kDefaultFloor) + kStopAbove) mem.setf32(piece + 36, y + vy);
}

// Eight chips fanned over a half turn away from the wall's heading, 15 draws each.
template <class L>
void Game<L>::kind145_wall_chips_spawn(U piece) {
  for (I d = -4; d <= 171; d += 25) {
    const U chip = prop_piece_new(kChip, piece);
    mem.set32(chip + 84, kTarget + rand() % 2);
    mem.setf32(chip + 148, mem.f32(piece + 148) * 0.15f);
    prop_piece_spin(chip, 2303);
    const I spread = static_cast<I>(rand() % 9);
    const U heading = mem.u32(piece + 48) - static_cast<U>(prop_degrees(d + spread)) + 0x8000;
    mem.setf32(chip + 124, prop_scaled(static_cast<I>(rand() % 20), 100) + 0.15f);
    prop_piece_throw(chip, static_cast<I>(heading), -4.5f);
    mem.setf32(chip + 852, 0.2f);
    mem.setf32(chip + 856, 0.6f);
  }
}

// Makes one route hold each time it runs; the task that runs it stays.
template <class L>
void Game<L>::kind145_route_hold_start() {
  task_create(kRouteHold, 88);
}

// Keeps the route flag at 1 until the next event list's first event.
template <class L>
void Game<L>::kind145_route_hold(U) {
  mem.set8(L::kRouteFlag, 1);
  if (mem.u8(L::kEventIndex) == 1) task_exit();
}

template void Game<A>::kind145_breakable_wall(U);
template void Game<A>::kind145_wall_piece(U);
template void Game<A>::wall_piece_fall(U);
template void Game<A>::kind145_wall_chips_spawn(U);
template void Game<A>::kind145_route_hold_start();
template void Game<A>::kind145_route_hold(U);

}  // namespace vesk::port
