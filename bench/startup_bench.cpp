// `vesk --version` from its start to its end against /bin/true, the two
// taking turns in the same run: the counters give both times in ms and
// their ratio (goal: vesk within 5 ms, nothing heavy before main).
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/support/run_tool.h"

namespace {

void BM_VersionStartAgainstTrue(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double vesk = 0, reference = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (vesk::test::runTool({VESK_PROGRAM, "--version"}) != 0) state.SkipWithError("vesk --version failed");
    const auto t1 = Clock::now();
    if (vesk::test::runTool({"/bin/true"}) != 0) state.SkipWithError("/bin/true failed");
    const auto t2 = Clock::now();
    vesk += std::chrono::duration<double>(t1 - t0).count();
    reference += std::chrono::duration<double>(t2 - t1).count();
  }
  const double runs = double(state.iterations());
  state.counters["vesk_ms"] = 1e3 * vesk / runs;
  state.counters["true_ms"] = 1e3 * reference / runs;
  state.counters["ratio"] = reference / vesk;
}
BENCHMARK(BM_VersionStartAgainstTrue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
