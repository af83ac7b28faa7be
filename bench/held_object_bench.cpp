// A held object's carried frame (the carrier's signals, the shot check, the
// grip's two points and angles, the spin and the draw) against one empty
// frame of play, in the same run.
#include <benchmark/benchmark.h>

#include "bench/unrecorded_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using U = std::uint32_t;

constexpr U kCarrier = 0x560000, kSpawn = 0x561000, kSteps = 0x562000, kObj = 0x564000, kEmptyList = 0x510000;
constexpr U kBehaviour = 0xC9930 + 88, kShape = 0xC97A0 + 52;
constexpr U kCarried = 0x81F30;

void BM_HeldObjectFrame(benchmark::State& state) {
  Board board;
  vesk::bench::Unrecorded<> host(board);
  auto& m = board.mem;
  // A drum (kind 1) spinning in the hands of a living carrier.
  m.set32(kBehaviour + 0x18, kSteps);
  m.set32(kBehaviour + 0x44, kCarried);
  m.set16(kBehaviour + 0x56, 0xFF);
  m.set16(kSteps, 100);
  m.set16(kSteps + 2, 5);
  m.setf32(kShape, 1.5f);
  m.set16(kCarrier + 112, 10);
  for (U k = 0; k < 3; ++k) {
    m.setf32(kCarrier + 568 + 4 * k, 1.0f + static_cast<float>(k));
    m.setf32(kCarrier + 616 + 4 * k, 2.0f - static_cast<float>(k));
  }
  m.set32(kObj + 24, kCarrier);
  m.set32(kObj + 812, 1);
  m.set32(kObj + 872, kSpawn);
  m.set16(kObj + 112, 5);
  m.set32(kObj + 88, 1);
  for (auto _ : state) {
    m.set32(A::kDepthCount, 0);  // the frame's depth list, emptied as each frame of play does
    host.held_object_frame(kObj);
  }
  if (m.fault) state.SkipWithError("a fault in work memory");
}
BENCHMARK(BM_HeldObjectFrame);

void BM_HeldObjectReferenceEmptyGameFrame(benchmark::State& state) {
  Board board;
  vesk::bench::Unrecorded<> host(board);
  host.heap_reset();
  board.mem.set32(kEmptyList, 0);
  board.mem.set32(A::kChapterGroup, host.task_group_create(kEmptyList));
  for (auto _ : state) host.game_frame(A::kChapterGroup);
}
BENCHMARK(BM_HeldObjectReferenceEmptyGameFrame);

}  // namespace
