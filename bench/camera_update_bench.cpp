// One camera update a frame (six slots: 12 matrix builds, the active slot's
// loads, four direction vectors, the light and the shadow set-up), on the
// coprocessor and with the host copies of PC Mode, against the 12 bare
// matrix builds of the coprocessor model alone.
#include <benchmark/benchmark.h>

#include <bit>

#include "tests/support/game_host.h"

namespace {

using vesk::port::Gxu;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kSlot0 = 0x51EAB0;

// A host that serves the coprocessor without recording its calls.
struct Quiet : TestHost {
  using TestHost::TestHost;
  bool copro(I fn, const U* args, I n, Gxu::Out& out) override { return gxu.call(fn, args, n, out); }
};

void posed(Board& board) {
  for (U s = 0; s < 6; ++s) {
    const U r = kSlot0 + 340 * s;
    for (U k = 0; k < 3; ++k) board.mem.setf32(r + 4 * k, 10.0f * static_cast<float>(s + k));
    for (U k = 0; k < 3; ++k) board.mem.set32(r + 12 + 4 * k, 0x1234 * (s + 1) + 0x700 * k);
  }
}

void update(benchmark::State& state, int pc) {
  Board board;
  Quiet game(board);
  game.heap_reset();
  posed(board);
  game.pcMode = pc;
  for (auto _ : state) game.camera_matrices_update();
}

void BM_CameraUpdate(benchmark::State& state) { update(state, 0); }
BENCHMARK(BM_CameraUpdate);

void BM_CameraUpdatePcMode(benchmark::State& state) { update(state, 1); }
BENCHMARK(BM_CameraUpdatePcMode);

// The reference: 12 matrix builds of identity, translation, three rotations
// and the read, straight on the model.
void BM_CameraUpdateReference(benchmark::State& state) {
  Board board;
  Gxu& g = board.gxu;
  Gxu::Out out;
  const U eye[3] = {std::bit_cast<U>(10.0f), std::bit_cast<U>(20.0f), std::bit_cast<U>(30.0f)};
  for (auto _ : state) {
    for (U k = 0; k < 12; ++k) {
      const U a = 0x1234 * k;
      g.call(16, nullptr, 0, out);
      g.call(18, eye, 3, out);
      g.call(21, &a, 1, out);
      g.call(20, &a, 1, out);
      g.call(22, &a, 1, out);
      out = {};
      g.call(17, nullptr, 0, out);
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_CameraUpdateReference);

}  // namespace
