// A floor probe that misses every one of 256 floor-list entries, against a
// single ray call of the coprocessor: the probe should cost one call an
// entry and nothing more.
#include <benchmark/benchmark.h>

#include <bit>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using U = std::uint32_t;

constexpr U kRoomRecord = 0x520700, kPoint = 0x511000;

// Group 1: one square far from the probe point, so every ray misses.
void missingFloor(Board& board) {
  auto& w = board.rom;
  w[256 + 1] = 400;
  w[400] = 1;
  U at = 407;
  for (float f : {0.0f, 1.0f, 0.0f, 0.0f}) w[at++] = std::bit_cast<U>(f);
  w[at++] = 1;
  for (float f : {50.0f, 0.0f, 50.0f, 60.0f, 0.0f, 50.0f, 60.0f, 0.0f, 60.0f, 50.0f, 0.0f, 60.0f}) w[at++] = std::bit_cast<U>(f);
  board.mem.setf32(kPoint, 0);
  board.mem.setf32(kPoint + 4, 10);
  board.mem.setf32(kPoint + 8, 0);
}

void BM_FloorProbe256Misses(benchmark::State& state) {
  Board board;
  vesk::test::TestHost game(board);
  missingFloor(board);
  board.mem.set32(A::kRoomTask, kRoomRecord);
  board.mem.set8(kRoomRecord + 97, 255);
  for (U i = 0; i < 256; ++i) board.mem.set32(A::kSceneryListB + 4 * i, 1);
  for (auto _ : state) benchmark::DoNotOptimize(game.floor_probe(kPoint, kPoint + 16, kPoint + 32, kPoint + 48));
  state.counters["entries"] = 255;
}
BENCHMARK(BM_FloorProbe256Misses);

void BM_OneFloorRay(benchmark::State& state) {
  Board board;
  missingFloor(board);
  const float p[3] = {0, 10, 0}, d[3] = {0, -1, 0};
  for (auto _ : state) {
    vesk::port::Gxu::Out out;
    board.gxu.rayTest(1, p, d, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_OneFloorRay);

}  // namespace
