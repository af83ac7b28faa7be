// The defined float-to-integer conversion against a plain cast.
#include <benchmark/benchmark.h>

#include <vector>

#include "util/fconv.h"

namespace {

// Sums the same 4096 floats through each conversion and passes the sum to DoNotOptimize, so the
// compiler cannot drop the work.
std::vector<float> inputs() {
  std::vector<float> v(4096);
  // Runs from -60000 to 4095 * 37.25 - 60000 = 92538.75, inside the range of int, where the plain
  // cast is defined.
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i) * 37.25f - 60000.0f;
  return v;
}

void BM_PlainCast(benchmark::State& state) {
  const auto in = inputs();
  for (auto _ : state) {
    int sum = 0;
    for (float f : in) sum += static_cast<int>(f);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainCast);

void BM_TruncToInt32(benchmark::State& state) {
  const auto in = inputs();
  for (auto _ : state) {
    int sum = 0;
    for (float f : in) sum += vesk::util::truncToInt32(f);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TruncToInt32);

}  // namespace
