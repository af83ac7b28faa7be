// One step of the palette curve's fade (6,144 halfwords scaled through work
// memory) against a memcpy of the same 12 KB in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/unrecorded_host.h"

namespace {

using vesk::test::Board;
using U = std::uint32_t;

// The source's 12,288 bytes (0x3000) end at 0x515CA0, below the fade's serial and step words at
// 0x517CA0 and 0x517CA4.
constexpr U kSource = 0x512CA0, kFadeSerial = 0x517CA0, kFadeStep = 0x517CA4, kTask = 0x560000;
constexpr std::size_t kBytes = 6144 * 2;

void BM_PaletteCurveFadeStep(benchmark::State& state) {
  Board board;
  vesk::bench::Unrecorded<> host{board};
  // The cast keeps the low 16 bits, so the values wrap: i = 1771 stores 65527 and i = 1772 (65564)
  // stores 28.
  for (U i = 0; i < 6144; ++i) board.mem.set16(kSource + 2 * i, static_cast<std::uint16_t>(i * 37));
  board.mem.set32(kFadeSerial, 1);
  board.mem.set32(kTask + 32, 1);
  for (auto _ : state) {
    // The call moves the step on to 18, so it is put back each round to make every iteration do
    // the same step of the fade.
    board.mem.set32(kFadeStep, 17);
    host.palette_curve_fade_step(kTask);
    benchmark::ClobberMemory();
  }
  // Looks at the last round only, as each round overwrites the step.
  if (board.mem.u32(kFadeStep) != 18) state.SkipWithError("the step did not write the curve");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_PaletteCurveFadeStep);

void BM_PaletteCurveFadeStepReferenceMemcpy(benchmark::State& state) {
  std::vector<unsigned char> from(kBytes, 7), to(kBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_PaletteCurveFadeStepReferenceMemcpy);

}  // namespace
