// The common enemy AI of one frame: 30 enemies walking to their attack
// places, waiting, approaching and striking, each with its motion upkeep,
// against the arcade tick; the reference is the same frame's restore of the
// enemies' records alone.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/unrecorded_host.h"
#include "tests/support/ai_stage.h"

namespace {

using vesk::bench::Unrecorded;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
namespace ai = vesk::test::ai;

constexpr double kTickSeconds = 17.384e-3;  // one arcade frame
constexpr U kEnemies = 30, kFirst = 0x560000, kStride = 0x400;

// Motions are set without a record of them; attack places are given.
struct AiBenchHost : TestHost {
  using TestHost::TestHost;
  void set_motion_blend(U obj, U motion, I, I) override { mem.set16(obj + 208, static_cast<std::uint16_t>(motion)); }
  I enemy_attack_slot_take(U) override { return 1; }
  I enemy_target_distance(U) override { return 0; }
};

// Thirty enemies: the first 13 hold the places, the rest none; in turn
// arriving, walking in, at their place and approaching, from 5 to 92 away.
struct Frame {
  Board board;
  Unrecorded<AiBenchHost> host{board};
  std::array<std::array<std::uint8_t, 968>, kEnemies> start{};
  Frame() {
    ai::tables(board, host);
    constexpr std::int16_t kStates[] = {1, 3, 5, 7};
    for (U k = 0; k < kEnemies; ++k) {
      const U obj = kFirst + kStride * k;
      ai::enemy(board, obj, static_cast<std::uint8_t>(k < 13 ? k : 0xFF), 5.0f + 3.0f * static_cast<float>(k));
      board.mem.setf32(obj + 32, static_cast<float>(k % 5) - 2.0f);
      board.mem.set16(obj + 92, static_cast<std::uint16_t>(kStates[k % 4]));
      for (U b = 0; b < 968; ++b) start[k][b] = board.mem.u8(obj + b);
    }
  }
  void restore() {
    for (U k = 0; k < kEnemies; ++k)
      for (U b = 0; b < 968; b += 4) {
        const auto* p = &start[k][b];
        board.mem.set32(kFirst + kStride * k + b, U{p[0]} << 24 | U{p[1]} << 16 | U{p[2]} << 8 | p[3]);
      }
  }
};

void perTick(benchmark::State& state) {
  state.counters["per_tick"] =
      benchmark::Counter(kTickSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EnemyAiThirty(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    f.restore();
    for (U k = 0; k < kEnemies; ++k) {
      const U obj = kFirst + kStride * k;
      f.host.enemy_ai(obj);
      f.host.enemy_ai_motion(obj);
    }
  }
  if (f.board.mem.fault) state.SkipWithError("a fault in work memory");
  perTick(state);
}
BENCHMARK(BM_EnemyAiThirty);

void BM_EnemyAiThirtyReferenceRestoreOnly(benchmark::State& state) {
  Frame f;
  for (auto _ : state) {
    f.restore();
    benchmark::ClobberMemory();
  }
  perTick(state);
}
BENCHMARK(BM_EnemyAiThirtyReferenceRestoreOnly);

}  // namespace
