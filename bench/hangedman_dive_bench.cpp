// A frame of the Hangedman's dive (the fight frame with a pass along a
// camera path: the path evaluated, the point turned around the camera, the
// facing) on both calculation paths, as a share of the 16.7 ms frame; no
// allocation per frame once the draw lists have grown.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/alloc_count.h"
#include "tests/support/body_rom.h"
#include "tests/support/camera_path_data.h"
#include "tests/support/game_host.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using U = std::uint32_t;

constexpr double kFrameNs = 1e9 / 60.0;
constexpr U kSpawn = 0x180000;

struct Dive {
  vesk::test::RuntimeBoard b;
  vesk::port::Mem& mem = b.mem;
  vesk::game::Runtime& rt = b.rt;
  U head = 0;
  explicit Dive(bool host) {
    rt.pcMode = host ? 1 : 0;
    mem.set32(A::kDrawKinds, A::kDrawBody);
    vesk::test::loadMatrix(rt, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);  // the camera matrix
    vesk::test::BodyRom bodies(mem);
    bodies.body(50, 0, {{.model = 5001, .joint = 1}}, 2);
    // Path 70: its eight channels one straight key block.
    vesk::test::writeOneBlockPath(b.copro, 70, 100, 120, vesk::test::straightKeys(10, 0.5f));
    mem.set32(0xC1150 + 4 * 12, 0x51FA0);  // state 12, the dive
    mem.set32(0xC1190 + 4, 0x4F960);
    mem.set16(kSpawn, 800);
    mem.set8(kSpawn + 4, 50);
    mem.setf32(kSpawn + 56, 0.75f);  // kind 0's calm speed
    head = rt.task_group_create(0);
    mem.set32(A::kCurrentGroup, head);
    mem.set32(A::kCurrentTask, head);
    mem.set8(A::kChapter, 1);
    mem.set16(A::kPlayersInPlay, 1);
    mem.set32(A::kCameraMode, 2);
    const U boss = rt.task_create(0x4EE70, 968);
    mem.set32(boss + 860, kSpawn);
    mem.set16(boss + 112, 1);
    rt.run(0x4EE70, boss);
    mem.set16(boss + 92, 12);
    mem.setf32(boss + 780, 399);
    mem.set8(boss + 741, 255);
  }
  void frame() {
    mem.set32(A::kSpriteFrame, mem.u32(A::kSpriteFrame) + 1);
    mem.set32(A::kDepthCount, 0);
    rt.drawModels.clear();
    rt.task_group_run(head);
  }
};

void BM_HangedmanDiveFrame(benchmark::State& state) {
  Dive dive(state.range(0) != 0);
  for (int k = 0; k < 600; ++k) dive.frame();
  const std::uint64_t before = vesk::bench::allocations();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) dive.frame();
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  state.counters["share_of_frame"] = ns / static_cast<double>(state.iterations()) / kFrameNs;
  state.counters["allocations_per_frame"] =
      static_cast<double>(vesk::bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HangedmanDiveFrame)->ArgName("host")->Arg(0)->Arg(1);

}  // namespace
