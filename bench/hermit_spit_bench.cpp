// Frames of the Chapter 3 boss fight while the Hermit spits from its web (the
// spit act over and over, its balls flying at the screen) on both
// calculation paths, against the same fight's frame without the Hermit, and
// as a share of the 16.7 ms frame; no allocation per frame once the draw
// lists have grown.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/boss_fight.h"
#include "tests/support/hermit_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::HermitRom;
using U = std::uint32_t;

struct Fight {
  vesk::test::RuntimeBoard b;
  HermitRom rom{b.mem};
  U head = 0;
  // Without the boss the frame runs an empty chapter group: the reference.
  Fight(bool host, bool boss) {
    b.rt.pcMode = host ? 1 : 0;
    b.mem.set32(A::kDrawKinds, A::kDrawBody);
    const std::array<float, 12> one = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int slot : {1, 5, 6}) vesk::test::loadMatrix(b.rt, one, slot);
    for (auto& m : b.rt.pmStored) std::copy(one.begin(), one.end(), m.m.begin());
    rom.script(0, {{20, 0, 0, 0}});
    head = b.rt.task_group_create(0);
    b.mem.set32(A::kCurrentGroup, head);
    b.mem.set32(A::kCurrentTask, head);
    b.mem.set8(A::kChapter, 2);
    b.mem.set16(A::kPlayersInPlay, 1);
    b.mem.set32(b.rt.seat_record(0), 5);
    b.mem.set32(A::kCameraMode, 2);
    if (!boss) return;
    const U hermit = b.rt.task_create(0x85430, 968);
    b.mem.set32(hermit + 860, HermitRom::kSpawn);
    b.mem.set16(hermit + 112, 400);
  }
  void frame() { vesk::bench::bossFightFrame(b, head); }
};

void spitFrames(benchmark::State& state, bool boss) {
  Fight fight(state.range(0) != 0, boss);
  vesk::bench::measureFightFrames(state, fight);
}
void BM_HermitSpitFrame(benchmark::State& state) { spitFrames(state, true); }
void BM_HermitSpitReferenceEmptyFight(benchmark::State& state) { spitFrames(state, false); }
BENCHMARK(BM_HermitSpitFrame)->ArgName("host")->Arg(0)->Arg(1);
BENCHMARK(BM_HermitSpitReferenceEmptyFight)->ArgName("host")->Arg(0)->Arg(1);

}  // namespace
