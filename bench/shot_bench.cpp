// A frame's shots: the worst case of shot resolution against the arcade
// tick, the radix sort of hits against std::stable_sort of the same pairs,
// and the shot ray by the coprocessor against the host's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>

#include "bench/unrecorded_host.h"
#include "tests/support/shot_stage.h"

namespace {

using vesk::bench::Unrecorded;
using vesk::port::Gxu;
using vesk::test::Board;
using vesk::test::ResolveHost;
using vesk::test::ShotStage;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
namespace shot = vesk::test::shot;

constexpr double kTickSeconds = 17.384e-3;  // one arcade frame

// Four seats fire down one ray through 256 objects of the depth list, each a
// body of 20 parts all on the ray: every part is tested and the hit list
// fills to its 256 records for every seat.
void BM_ShotResolveWorstCase(benchmark::State& state) {
  ShotStage<Unrecorded<ResolveHost>> t;
  t.host.coop4 = 1;
  constexpr U kObjects = 256, kParts = 20;
  // The records take 1.8 MB: more than work memory has free.
  t.next = 0x800000;
  t.board.mem.map(t.next, 0x200000);
  for (U k = 0; k < kObjects; ++k) {
    const U b = t.body(kParts);
    const float z = 50.0f + static_cast<float>(k);
    const U o = t.object(0, 0, z, 30, b);
    for (U j = 0; j < kParts; ++j) t.child(b, t.part(o, 0, 0, z + 0.01f * static_cast<float>(j), 2));
  }
  for (auto _ : state) {
    t.board.mem.set32(shot::kDepthCount, kObjects);
    for (I seat = 0; seat < 4; ++seat) t.fire(seat);
    t.host.shot_resolve();
  }
  if (t.board.mem.u32(shot::kLastHits) != 256 || t.board.mem.fault) state.SkipWithError("not the worst case");
  // How many such resolutions one arcade tick could hold.
  state.counters["per_tick"] =
      benchmark::Counter(kTickSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShotResolveWorstCase);

// 256 pairs with many ties on the low half of the key, as a full hit list.
std::array<std::array<U, 2>, 256> hitPairs() {
  std::mt19937 rng(3);
  std::array<std::array<U, 2>, 256> pairs{};
  for (U k = 0; k < pairs.size(); ++k) pairs[k] = {std::uniform_int_distribution<U>(0, 0x3FFFF)(rng) & 0x3F0FF, k};
  return pairs;
}

void BM_ShotTargetsSort(benchmark::State& state) {
  Board board;
  TestHost host{board};
  const auto pairs = hitPairs();
  board.mem.set32(0x542074, static_cast<U>(pairs.size()));
  for (auto _ : state) {
    for (U k = 0; k < pairs.size(); ++k) {
      board.mem.set32(shot::kPairs + 8 * k, pairs[k][0]);
      board.mem.set32(shot::kPairs + 8 * k + 4, pairs[k][1]);
    }
    host.shot_targets_sort();
  }
  benchmark::DoNotOptimize(board.mem.u32(shot::kPairs + 4));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
}
BENCHMARK(BM_ShotTargetsSort);

// The reference: the same pairs through and back from work memory, sorted by
// std::stable_sort on the key's low half.
void BM_ShotTargetsSortReferenceStableSort(benchmark::State& state) {
  Board board;
  const auto pairs = hitPairs();
  std::array<std::array<U, 2>, 256> work{};
  for (auto _ : state) {
    for (U k = 0; k < pairs.size(); ++k) {
      board.mem.set32(shot::kPairs + 8 * k, pairs[k][0]);
      board.mem.set32(shot::kPairs + 8 * k + 4, pairs[k][1]);
    }
    for (U k = 0; k < work.size(); ++k) work[k] = {board.mem.u32(shot::kPairs + 8 * k), board.mem.u32(shot::kPairs + 8 * k + 4)};
    std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) { return (a[0] & 0xFFFF) < (b[0] & 0xFFFF); });
    for (U k = 0; k < work.size(); ++k) {
      board.mem.set32(shot::kPairs + 8 * k, work[k][0]);
      board.mem.set32(shot::kPairs + 8 * k + 4, work[k][1]);
    }
  }
  benchmark::DoNotOptimize(board.mem.u32(shot::kPairs + 4));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pairs.size()));
}
BENCHMARK(BM_ShotTargetsSortReferenceStableSort);

// One ray a call over a turned, moved camera: argument 0 the coprocessor's
// path, 1 the host's (PC Mode).
void BM_ShotRaySetup(benchmark::State& state) {
  Board board;
  Unrecorded<> host{board};
  // Stored matrix 1: a quarter turn about y and a position.
  const float basis[12] = {0, 0, -1, 0, 1, 0, 1, 0, 0, 10, 20, 30};
  vesk::port::pm::Matrix m{};
  for (int k = 0; k < 12; ++k) {
    board.gxu.bank[Gxu::kSlotBase + 12 + k] = basis[k];
    m.m[static_cast<std::size_t>(k)] = k < 9 ? basis[3 * (k % 3) + k / 3] : basis[k];
  }
  host.pmStored[0] = m;
  host.pcMode = static_cast<I>(state.range(0));
  float x = -200;
  for (auto _ : state) {
    host.shot_ray_setup(0, x, 40.0f, 496.0f);
    x = x > 200 ? -200 : x + 1;
  }
  benchmark::DoNotOptimize(board.mem.u32(shot::kRay[0]));
  state.SetLabel(state.range(0) == 0 ? "coprocessor" : "host");
}
BENCHMARK(BM_ShotRaySetup)->Arg(0)->Arg(1);

}  // namespace
