// Frames of the final boss fight while the Magician casts its barrage with
// 20 shots alive (every shot running along its ring about him, the holder
// over them) on both calculation paths, against the same fight's frame
// without the Magician, and as a share of the 16.7 ms frame; no allocation
// per frame once the draw lists have grown.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>

#include "bench/boss_fight.h"
#include "bench/frame_rewind.h"
#include "tests/support/body_rom.h"
#include "tests/support/camera_path_data.h"
#include "tests/support/magician_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::MagicianRom;
using U = std::uint32_t;

constexpr U kShot = 0x74150, kShotsAlive = 20;
constexpr U kBarrageState = 6, kBarrageRow = 2;  // MagicianRom's pattern row of the barrage
constexpr int kCastMotion = 90;

struct Fight {
  vesk::test::RuntimeBoard b;
  MagicianRom rom{b.mem};
  U head = 0, magician = 0;
  std::optional<vesk::bench::FrameRewind> boss;
  // Without the boss the frame runs an empty chapter group: the reference.
  Fight(bool host, bool withBoss) {
    auto& mem = b.mem;
    b.rt.pcMode = host ? 1 : 0;
    mem.set32(A::kDrawKinds, A::kDrawBody);
    const std::array<float, 12> one = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int slot : {0, 1}) vesk::test::loadMatrix(b.rt, one, slot);
    for (auto& m : b.rt.pmStored) std::copy(one.begin(), one.end(), m.m.begin());
    vesk::test::BodyRom(mem).scale(MagicianRom::kType, 1.0f);
    // Path 102, the shots' ring, and its rate and length.
    vesk::test::writeOneBlockPath(b.copro, 102, 100, 120, vesk::test::straightKeys(0, 0.01f));
    mem.setf32(MagicianRom::kSpawn + 80, 0.5f);
    mem.setf32(MagicianRom::kSpawn + 84, 100.0f);
    mem.set8(MagicianRom::kSpawn + 19, kShotsAlive);
    rom.frames(kCastMotion, 400);
    head = b.rt.task_group_create(0);
    mem.set32(A::kCurrentGroup, head);
    mem.set32(A::kCurrentTask, head);
    mem.set8(A::kChapter, 3);
    mem.set16(A::kPlayersInPlay, 1);
    mem.set32(b.rt.seat_record(0), 5);
    mem.set32(A::kCameraMode, 2);
    mem.setf32(0x51EA40, 10.0f);  // the floor
    if (!withBoss) return;
    magician = b.rt.task_create(0x70AB0, 968);
    mem.set32(magician + 860, MagicianRom::kSpawn);
    mem.set32(magician + 88, 1);
    mem.setf32(magician + 36, 13.0f);
    mem.setf32(magician + 40, 300.0f);
    vesk::bench::bossFightFrame(b, head);  // the fight's set-up
    mem.set16(magician + 92, kBarrageState);
    mem.set16(magician + 96, 0);
    mem.set32(magician + 816, kBarrageRow);
    // The volley until its shots are all out, on their rings before they
    // rise; from then on each frame starts from the boss's words of that
    // frame, so the cast holds there.
    for (int k = 0; k < 400 && mem.u32(magician + 796) < kShotsAlive; ++k) vesk::bench::bossFightFrame(b, head);
    boss.emplace(mem, std::vector<U>{magician}, [this] { vesk::bench::bossFightFrame(b, head); });
  }
  void frame() {
    if (boss) (*boss)();
    vesk::bench::bossFightFrame(b, head);
  }
  // The barrage shots in the fight's group.
  U shots() {
    U n = 0;
    for (U t = b.mem.u32(head + 20); t != head && t != 0; t = b.mem.u32(t + 20)) n += b.mem.u32(t) == kShot;
    return n;
  }
};

void barrageFrames(benchmark::State& state, bool boss) {
  Fight fight(state.range(0) != 0, boss);
  vesk::bench::measureFightFrames(state, fight);
  state.counters["shots_alive"] = fight.shots();
}
void BM_MagicianBarrageFrame(benchmark::State& state) { barrageFrames(state, true); }
void BM_MagicianBarrageReferenceEmptyFight(benchmark::State& state) { barrageFrames(state, false); }
BENCHMARK(BM_MagicianBarrageFrame)->ArgName("host")->Arg(0)->Arg(1);
BENCHMARK(BM_MagicianBarrageReferenceEmptyFight)->ArgName("host")->Arg(0)->Arg(1);

}  // namespace
