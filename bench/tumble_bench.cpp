// Eight tumbling boxes a frame in PC Mode, each with its corners and one
// host rolling step that copies the record in and out, against the game's
// 17.384 ms tick.
#include <benchmark/benchmark.h>

#include "port/pm.h"
#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using U = std::uint32_t;

constexpr double kTickSeconds = 0.017384;
constexpr U kBoxes = 8;
constexpr U kObjects = 0x510000, kRecords = 0x518000;

void BM_EightTumblingBoxesAFrame(benchmark::State& state) {
  Board board;
  vesk::test::TestHost game(board);
  game.pcMode = 1;
  board.mem.setf32(A::kDefaultFloor, 0);
  const auto start = [&](U i) {
    const U obj = kObjects + 0x400 * i, box = kRecords + 72 * i;
    const float extent[6] = {-1, 1, -0.5f, 0.5f, -0.5f, 0.5f};
    for (U k = 0; k < 18; ++k) board.mem.set32(box + 4 * k, 0);
    for (U k = 0; k < 6; ++k) board.mem.setf32(box + 4 * k, extent[k]);
    board.mem.setf32(obj + 32, static_cast<float>(i));
    board.mem.setf32(obj + 36, 0.3f);
    board.mem.setf32(obj + 40, 0);
    board.mem.set32(obj + 44, 0x0800 + 0x100 * i);
    board.mem.set32(obj + 48, 0x1000 * i);
    board.mem.set32(obj + 52, 0);
  };
  for (U i = 0; i < kBoxes; ++i) start(i);
  for (auto _ : state) {
    for (U i = 0; i < kBoxes; ++i) {
      const U obj = kObjects + 0x400 * i, box = kRecords + 72 * i;
      // A box at rest starts again, so that every frame rolls eight.
      if (board.mem.u32(box + 52) > 2) start(i);
      vesk::port::pm::Matrix m;
      m.rotate_z(board.mem.u32(obj + 52));
      m.rotate_y(board.mem.u32(obj + 48));
      m.rotate_x(board.mem.u32(obj + 44));
      for (U j = 0; j < 3; ++j) m.m[9 + j] = board.mem.f32(obj + 32 + 4 * j);
      game.pm_cur() = m;
      game.pm_tumble_corners(box);
      game.pm_tumble_update(obj, box);
    }
  }
  // How many such frames of eight boxes fit into one game tick.
  state.counters["frames_per_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTickSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EightTumblingBoxesAFrame);

}  // namespace
