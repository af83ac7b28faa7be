// A frame of the Chapter 1 boss fight (ror Azavedu walking, attacking and
// turning through its act script, with its companion tasks) on both
// calculation paths, as a share of the 16.7 ms frame; no allocation per frame
// once the draw lists have grown.
#include <benchmark/benchmark.h>

#include "bench/boss_fight.h"
#include "tests/support/chariot_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::ChariotRom;
using U = std::uint32_t;

struct Fight {
  vesk::test::RuntimeBoard b;
  ChariotRom rom{b.mem};
  U head = 0;
  explicit Fight(bool host) {
    b.rt.pcMode = host ? 1 : 0;
    b.mem.set32(A::kDrawKinds, A::kDrawBody);
    rom.script(0, {{3, 1, 0, 0}, {8, 0, 0, 0}, {12, 1, 0, 0}, {4, 2, 0, 0}, {18, 0, 0, 0}, {14, 0, 0, 0}});
    head = b.rt.task_group_create(0);
    b.mem.set32(A::kCurrentGroup, head);
    b.mem.set32(A::kCurrentTask, head);
    b.mem.set8(A::kChapter, 3);  // the fight at once
    b.mem.set16(A::kPlayersInPlay, 1);
    b.mem.set32(A::kCameraMode, 2);
    const U boss = b.rt.task_create(0x97880, 968);
    b.mem.set32(boss + 860, ChariotRom::kSpawn);
    b.mem.set16(boss + 112, 480);
  }
  void frame() { vesk::bench::bossFightFrame(b, head); }
};

void BM_ChariotFrame(benchmark::State& state) {
  Fight fight(state.range(0) != 0);
  vesk::bench::measureFightFrames(state, fight);
}
BENCHMARK(BM_ChariotFrame)->ArgName("host")->Arg(0)->Arg(1);

}  // namespace
