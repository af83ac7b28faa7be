// The event task's frame over a script of 100 operations that do not wait
// (spawn lists without records and two-player blocks skipped by a lone
// player), then a WAIT: against the arcade tick.
#include <benchmark/benchmark.h>

#include "bench/unrecorded_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using U = std::uint32_t;

constexpr double kTickSeconds = 17.384e-3;  // one arcade frame
constexpr U kOps = 0xC6510, kScript = 0x80000, kEnd = 0xFFFFFFFF;
constexpr U kEntb = 1, kEt2p = 2, kWait = 3;

void BM_EvtRun100Operations(benchmark::State& state) {
  Board board;
  vesk::bench::Unrecorded<> host{board};
  board.mem.set32(kOps + 4 * kEntb, 0x315C0);
  board.mem.set32(kOps + 4 * kEt2p, 0x31560);
  board.mem.set32(kOps + 4 * kWait, 0x67A80);
  board.mem.set16(A::kPlayersPresent, 1);
  U at = kScript;
  const auto put = [&](U w) { board.mem.set32(at, w), at += 4; };
  for (int k = 0; k < 50; ++k) {
    put(kEntb), put(kEnd);
    put(kEt2p), put(7), put(kEnd);
  }
  put(kWait);
  for (auto _ : state) {
    board.mem.set32(A::kScriptOp, kScript);
    board.mem.set32(A::kScriptWait, 0);
    host.evt_run(0);
  }
  if (board.mem.u32(A::kScriptOp) != at - 4) state.SkipWithError("the script did not reach its WAIT");
  // How many such frames one arcade tick could hold.
  state.counters["per_tick"] =
      benchmark::Counter(kTickSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EvtRun100Operations);

}  // namespace
