// The breaking clock and the crumbling wall. The clock is three targets
// that share one damage stage: each hit on any of them changes the clock's
// body and throws five pieces, the hands go at the first stage, the
// pendulum at the second, until the body model word of a stage is 0 and the
// clock falls apart. The wall crumbles on the camera's cue into twelve
// pieces from a ROM table that fall to the floor and lie there.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kHittable = 1u << 0, kShotBits = 6u, kIgnoreHits = 1u << 30, kGlow = 1u << 26;
constexpr std::uint32_t kClockPiece = 0x403F0, kWallPiece = 0x3E8F0;
constexpr std::uint32_t kPendulum = 3350, kHourHand = 3352, kMinuteHand = 3351;
constexpr std::int32_t kSwingTurn = 97;
constexpr std::uint8_t kTurnedSubList = 19;

// The five pieces' models by the clock's body model.
struct ClockPieces {
  std::uint32_t body;
  std::uint32_t models[5];
};
constexpr ClockPieces kClockPieces[] = {
    {3347, {2988, 2989, 3351, 3352, 2986}},
    {3348, {3350, 2987, 2988, 2989, 2987}},
    {3349, {2988, 2989, 2988, 2989, 2988}},
};
constexpr std::uint32_t kOtherClockPieces[5] = {2988, 3349, 2988, 2989, 2988};

// The wall: its models before and after the cue, the camera frames of the
// cue, of the pieces' end and of its own; the pieces' ROM rows and their
// fixed place in the room.
constexpr std::uint32_t kWallWhole = 4662, kWallCrumbled = 4663, kWallCue = 0xA01235;
constexpr float kCrumbleFrame = 458.0f, kPiecesEnd = 700.0f, kWallEnd = 723.0f;
constexpr std::uint32_t kWallRows = 0xAF780;
constexpr float kWallPlace[3] = {405.706f, -82.154f, 33.678f};

}  // namespace

template <class L>
void Game<L>::prop005_tokei_clock(U part) {
  prop_schedule_update(part);
  const U hit = L::kClockState, stageAt = L::kClockState + 1;
  const std::uint8_t number = mem.u8(part + 742);
  if ((number == 1 && mem.u8(stageAt) == 3) || (number == 2 && mem.u8(stageAt) == 2)) return task_exit();
  const U flags = mem.u32(part + 88);
  if ((flags & kHittable) != 0 && (flags & kShotBits) != 0 && (flags & kIgnoreHits) == 0) {
    prop_bullet_impact(part);
    mem.set8(hit, 1);
  }
  if (number == 0 && mem.u8(hit) != 0) {
    sound_cue(mem.u32(prop_row(part) + 68));
    const auto stage = static_cast<std::uint8_t>(mem.u8(stageAt) + 1);
    mem.set8(stageAt, stage);
    const U model = mem.u32(prop_row(part) + 4 * static_cast<U>(stage));
    if (model == 0) {
      prop005_clock_pieces(part);
      return task_exit();
    }
    mem.set32(part + 84, model);
    prop005_clock_pieces(part);
    mem.set8(hit, 0);
  }
  if (number == 0 && mem.s32(part + 752) != 0) {
    const std::uint8_t stage = mem.u8(stageAt);
    prop_light0();
    gx(5);
    prop_place_xyz(part);
    prop_scale(mem.f32(part + 148));
    geo_draw_model(mem.u32(part + 84));
    if (stage < 2) {
      const I v = mem.s32(part + 800);
      I a = mem.s32(part + 804);
      if (v >= kSwingTurn || v <= -kSwingTurn) a = -a;
      mem.set32(part + 804, static_cast<U>(a));
      mem.set32(part + 796, mem.u32(part + 796) + static_cast<U>(v));
      mem.set32(part + 800, static_cast<U>(v + a));
      gx(18, {fbits(0.0f), fbits(15.5f), fbits(2.0f)});
      gx(22, {mem.u32(part + 796)});
      geo_draw_model(kPendulum);
      gx(22, {0u - mem.u32(part + 796)});
    }
    if (stage < 1) {
      gx(18, {fbits(-0.1f), fbits(2.595f), fbits(0.7f)});
      gx(22, {mem.u32(part + 760)});
      geo_draw_model(kHourHand);
      gx(22, {0u - mem.u32(part + 760)});
      gx(22, {mem.u32(part + 808)});
      geo_draw_model(kMinuteHand);
    }
    gx(6);
  }
  prop_shootable(part);
}

template <class L>
void Game<L>::prop005_clock_pieces(U clock) {
  const U body = mem.u32(clock + 84);
  const U* models = kOtherClockPieces;
  for (const ClockPieces& c : kClockPieces)
    if (c.body == body) models = c.models;
  const std::uint8_t stage = mem.u8(L::kClockState + 1);
  for (I n = 0; n < 5; ++n) {
    const U piece = prop_piece_new(kClockPiece, clock);
    const U model = models[n];
    mem.set32(piece + 84, model);
    mem.set32(piece + 88, mem.u32(piece + 88) | kGlow);
    F y = mem.f32(clock + 36) + 8.0f + 4.5f - 1.5f * static_cast<F>(stage);
    if (stage == 1 || stage == 2) y += 8.0f;
    mem.setf32(piece + 36, y);
    prop_piece_spin(piece, 2303);
    const I base = 30 * n - 4;
    U heading = mem.u32(piece + 48) + static_cast<U>(prop_degrees(base - static_cast<I>(rand() % 9)));
    if (mem.u8(L::kArea) == kTurnedSubList) heading += 0x4000;
    mem.setf32(piece + 120, mem.f32(piece + 120) + gx(27, {heading}).f(0) / -6.5f);
    mem.setf32(piece + 124, prop_scaled(static_cast<I>(rand() % 40), 100) + 0.1f);
    mem.setf32(piece + 136, -0.03f - prop_scaled(static_cast<I>(rand() % 10), 1000));
    mem.setf32(piece + 128, mem.f32(piece + 128) + gx(28, {heading}).f(0) / -6.5f);
    if (model == 2988 || model == 2989) mem.setf32(piece + 148, mem.f32(clock + 148) * 4.0f);
    mem.setf32(piece + 852, 0.3f);
    mem.setf32(piece + 856, 0.6f);
  }
}

template <class L>
void Game<L>::prop077_r2_wall(U wall) {
  const F frame = mem.f32(L::kCameraFrame);
  if (frame > kCrumbleFrame && mem.u32(wall + 84) == kWallWhole) {
    mem.set32(wall + 84, kWallCrumbled);
    prop077_wall_pieces(wall);
  }
  if (frame > kWallEnd) return task_exit();
  prop_draw(wall);
}

template <class L>
void Game<L>::prop077_wall_pieces(U wall) {
  for (U n = 0; n < 12; ++n) {
    const U row = kWallRows + 28 * n;
    const U piece = task_create(kWallPiece, 968);
    task_clear_work(piece);
    mem.set32(piece + 88, mem.u32(piece + 88) | 0x1401);
    mem.set16(piece + 204, mem.u16(wall + 204));
    mem.set16(piece + 112, mem.u16(wall + 112));
    for (U k = 0; k < 3; ++k) mem.setf32(piece + 32 + 4 * k, mem.f32(row + 4 + 4 * k) + kWallPlace[k]);
    mem.set32(piece + 84, mem.u32(row));
    for (U k = 0; k < 3; ++k) mem.set32(piece + 44 + 4 * k, mem.u32(row + 16 + 4 * k));
    mem.setf32(piece + 124, 0.0f);
    mem.setf32(piece + 136, -0.007f - prop_scaled(static_cast<I>(rand() % 20), 1000));
    rand();  // two draws the pieces make no use of
    rand();
    mem.set32(piece + 796, static_cast<U>(static_cast<I>(rand() & 0x7FF) - 1024));
    mem.set32(piece + 800, static_cast<U>(static_cast<I>(rand() & 0x7FF) - 1024));
    mem.set16(piece + 106, 0);
    mem.setf32(piece + 148, 1.0f);
  }
  sound_cue(kWallCue);
}

template <class L>
void Game<L>::prop077_wall_piece(U piece) {
  if (mem.f32(L::kCameraFrame) > kPiecesEnd) return task_exit();
  const F rest = mem.f32(L::kDefaultFloor) + 0.2f;
  if (mem.f32(piece + 36) > rest) {
    mem.set32(piece + 52, mem.u32(piece + 52) + mem.u32(piece + 800));
    mem.set32(piece + 44, mem.u32(piece + 44) + mem.u32(piece + 796));
    mem.setf32(piece + 40, mem.f32(piece + 40) + mem.f32(piece + 124));
    const F vy = mem.f32(piece + 124) + mem.f32(piece + 136);
    mem.setf32(piece + 124, vy);
    mem.setf32(piece + 36, mem.f32(piece + 36) + vy);
  } else {
    mem.set32(piece + 44, 0x4000);
    mem.setf32(piece + 36, rest);
  }
  prop_draw(piece);
}

template void Game<A>::prop005_tokei_clock(U);
template void Game<A>::prop005_clock_pieces(U);
template void Game<A>::prop077_r2_wall(U);
template void Game<A>::prop077_wall_pieces(U);
template void Game<A>::prop077_wall_piece(U);

}  // namespace vesk::port
