// The weapons feature's worst case: four seats with 16 pellets each against
// 256 objects of the depth list, against a plain shot resolution of the same
// scene in the same run.
#include <benchmark/benchmark.h>

#include "bench/unrecorded_host.h"
#include "tests/support/shot_stage.h"

namespace {

using vesk::bench::Unrecorded;
using vesk::test::ResolveHost;
using vesk::test::ShotStage;
using U = std::uint32_t;
using I = std::int32_t;
namespace shot = vesk::test::shot;

constexpr U kObjects = 256;

// Every seat aims at the screen's centre; the objects stand in a row down
// the view, wide enough that every pellet's ray meets each of them.
struct Scene : ShotStage<Unrecorded<ResolveHost>> {
  explicit Scene(bool weapons) {
    host.coop4 = 1;
    host.bossMode = 1;  // the rays by the host's math
    host.weaponsOn = weapons ? 1 : 0;
    for (auto& w : host.weaponSeats) {
      w.pellets = 16;
      for (U j = 0; j < 16; ++j) w.offsets[j] = {static_cast<float>(j % 4) - 1.5f, static_cast<float>(j / 4) - 1.5f};
    }
    for (U k = 0; k < kObjects; ++k) object(0, 0, 50.0f + static_cast<float>(k), 30);
  }
  void frame() {
    board.mem.set32(shot::kDepthCount, kObjects);
    for (I seat = 0; seat < 4; ++seat) {
      fire(seat);
      host.shot_ray_setup(seat, 0, 0, 496.0f);
    }
    host.shot_resolve();
  }
};

void BM_WeaponsSixteenPelletsFourSeats(benchmark::State& state) {
  Scene t(true);
  for (auto _ : state) t.frame();
  if (t.host.seatHits[0] < 17 || t.board.mem.fault) state.SkipWithError("the pellets did not hit");
}
BENCHMARK(BM_WeaponsSixteenPelletsFourSeats)->Unit(benchmark::kMicrosecond);

// The reference: the same frame without the weapons feature.
void BM_WeaponsReferencePlainResolve(benchmark::State& state) {
  Scene t(false);
  for (auto _ : state) t.frame();
  benchmark::DoNotOptimize(t.host.seatHits[0]);
}
BENCHMARK(BM_WeaponsReferencePlainResolve)->Unit(benchmark::kMicrosecond);

}  // namespace
