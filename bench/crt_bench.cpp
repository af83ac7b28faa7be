// One present of the CRT filter at 1920 x 1080 on this machine's GL (Mesa's
// llvmpipe without a GPU), averaged over 200 frames as the game's own
// benchmark does, against the arcade frame's 17.384 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_gl.h"
#include "render/crt.h"

namespace {

void BM_CrtPresent1080p(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  vesk::Crt crt;
  vesk::CrtSettings s;
  s.preset = static_cast<int>(state.range(0));
  crt.configure(s, 384, 496);
  double ms = 0;
  for (auto _ : state) ms = crt.benchPresent(1920, 1080, 200);
  state.counters["ms_per_present"] = ms;
  state.counters["share_of_arcade_frame"] = ms / 17.384;
}
BENCHMARK(BM_CrtPresent1080p)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
