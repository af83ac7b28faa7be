// The burst-piece group: a structure of the room (prop 32, 33 or 45) falls
// apart at its spawn into eight heavy chunks at fixed places, with a sound
// and, in the first chapter, one cloud of dust. The chunks spin and fall
// until they drop out of the room.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kChunk = 0x3DFC0, kDust = 0x42BA0;
constexpr std::uint32_t kBurstRows = 0xAEAB0;  // 28 bytes a chunk: model, point, three angles
constexpr std::uint32_t kBurstCue = 0xA01235;
constexpr std::uint32_t kDustModel = 2996, kLastDust = 3025;
constexpr float kFallenOut = -80.0f;

// The rows and the offset of each structure.
struct Burst {
  std::int32_t prop;
  std::uint32_t firstRow;
  float dx, dy, dz;
};
constexpr Burst kBursts[] = {
    {32, 0, 488.6f, 29.2f, 164.5f}, {33, 8, 488.6f, 29.2f, 217.5f}, {45, 16, -1.496f, 13.0f, 130.012f}};

}  // namespace

template <class L>
void Game<L>::kind134_burst_pieces(U group) {
  const I prop = mem.s16(group + 204);
  const Burst* burst = nullptr;
  for (const Burst& b : kBursts)
    if (b.prop == prop) burst = &b;
  for (U i = 0; i < 8; ++i) {
    const U chunk = task_create(kChunk, 968);
    task_clear_work(chunk);
    mem.set16(chunk + 204, static_cast<std::uint16_t>(prop));
    prop_init(chunk);
    mem.set16(chunk + 112, mem.u16(group + 112));
    // Another structure's chunks stay at the origin with row 0's model and angles.
    const U row = kBurstRows + 28 * (burst ? burst->firstRow + i : 0);
    if (burst) {
      mem.setf32(chunk + 32, mem.f32(row + 4) + burst->dx);
      mem.setf32(chunk + 36, mem.f32(row + 8) + burst->dy);
      mem.setf32(chunk + 40, mem.f32(row + 12) + burst->dz);
    }
    mem.set32(chunk + 84, mem.u32(row));
    for (U k = 0; k < 3; ++k) mem.set32(chunk + 44 + 4 * k, mem.u32(row + 16 + 4 * k));
    mem.setf32(chunk + 124, 0.0f);
    const F k = static_cast<F>(static_cast<I>(rand() % 20));
    mem.setf32(chunk + 136, pc_path() ? k * -0.001f - 0.01f : -0.01f - k / 1000.0f);
    mem.set32(chunk + 796, static_cast<U>(static_cast<I>(rand() & 0x9F) - 80));
    mem.setf32(chunk + 148, 1.0f);
    mem.set32(chunk + 800, static_cast<U>(static_cast<I>(rand() & 0x9F) - 80));
    mem.set16(chunk + 100, mem.u16(group + 100));
    if (i == 4 && mem.u8(L::kChapter) == 0)
      kind134_dust_spawn(mem.f32(chunk + 32), mem.f32(chunk + 36) + 1.0f, mem.f32(chunk + 40));
  }
  sound_cue(kBurstCue);
  task_exit();
}

template <class L>
void Game<L>::kind134_piece(U chunk) {
  if (mem.f32(chunk + 36) < kFallenOut) return task_exit();
  mem.set32(chunk + 44, mem.u32(chunk + 44) + mem.u32(chunk + 796));
  mem.set32(chunk + 52, mem.u32(chunk + 52) + mem.u32(chunk + 800));
  const F vy = mem.f32(chunk + 124) + mem.f32(chunk + 136);
  mem.setf32(chunk + 124, vy);
  mem.setf32(chunk + 36, mem.f32(chunk + 36) + vy);
  prop_draw(chunk);
}

template <class L>
void Game<L>::kind134_dust_spawn(F x, F y, F z) {
  const U d = task_create(kDust, 88);
  mem.setf32(d + 32, x);
  mem.setf32(d + 36, y);
  mem.setf32(d + 40, z);
  mem.set32(d + 84, kDustModel);
}

template <class L>
void Game<L>::kind134_dust(U d) {
  const U m = mem.u32(d + 84);
  mem.set32(d + 84, m + 1);
  if (m == kLastDust) return task_exit();
  gx(5);
  prop_translate(d);
  prop_scale(2.0f);
  geo_draw_model(m + 1);
  gx(6);
}

template void Game<A>::kind134_burst_pieces(U);
template void Game<A>::kind134_piece(U);
template void Game<A>::kind134_dust_spawn(F, F, F);
template void Game<A>::kind134_dust(U);

}  // namespace vesk::port
