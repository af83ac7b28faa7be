// The coprocessor model and the emulated memory, each against the plain host
// operation it stands for.
#include <benchmark/benchmark.h>

#include <atomic>
#include <bit>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/alloc_count.h"
#include "port/gxu.h"
#include "port/mem.h"


namespace {

using vesk::port::Gxu;
using vesk::port::Mem;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A data ROM with collision list 0: 100 squares stacked under the ray.
std::vector<std::uint32_t> collisionRom() {
  constexpr std::uint32_t head = 300;
  std::vector<std::uint32_t> w(head + 7 + 18 * 100);
  w[256] = head;
  w[head] = 100;
  for (int j = 0; j < 100; ++j) {
    std::uint32_t* p = &w[head + 7 + 18 * j];
    const float y = static_cast<float>(j % 10);
    const float x0 = static_cast<float>(j / 10) - 5.0f;
    const float v[] = {0, 1, 0, -y, 0, x0, y, -1, x0 + 1, y, -1, x0 + 1, y, 1, x0, y, 1};
    for (int k = 0; k < 17; ++k) p[k] = bits(v[k]);
    p[4] = 1;
    p[17] = static_cast<std::uint32_t>(j);
  }
  return w;
}

void BM_GxuCallMix(benchmark::State& state) {
  const auto rom = collisionRom();
  Gxu g(rom.data(), rom.size());
  std::uint32_t ray[16] = {0, bits(0.5f), bits(20), bits(0), bits(0), bits(-1), bits(0)};
  std::uint32_t angle[16] = {0x1234};
  std::uint32_t point[16] = {bits(1), bits(2), bits(3)};
  Gxu::Out out;
  const auto mix = [&] {
    g.call(16, nullptr, 0, out);
    g.call(21, angle, 1, out);
    g.call(26, point, 3, out);
    g.call(98, ray, 7, out);
    benchmark::DoNotOptimize(out);
  };
  // Allocations counted over a fixed run of the mix alone, apart from the
  // benchmark library's own.
  constexpr int kCountedMixes = 1000;
  const auto before = vesk::bench::allocations();
  for (int k = 0; k < kCountedMixes; ++k) mix();
  const auto allocations = vesk::bench::allocations() - before;
  for (auto _ : state) mix();
  const double calls = static_cast<double>(state.iterations()) * 4;
  state.counters["ns_per_call"] =
      benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / (kCountedMixes * 4);
}
BENCHMARK(BM_GxuCallMix);

// The reference: the same transform and the same 100 plane tests as plain
// host arithmetic, without the call protocol or the polygon edges.
void BM_GxuReferencePlainMath(benchmark::State& state) {
  const auto rom = collisionRom();
  float m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  for (auto _ : state) {
    float p[3];
    for (int j = 0; j < 3; ++j) p[j] = ((1 * m[j] + 2 * m[3 + j]) + 3 * m[6 + j]) + m[9 + j];
    float best = 1e30f;
    for (int k = 0; k < 100; ++k) {
      const std::uint32_t* q = &rom[307 + 18 * k];
      const float t = (std::bit_cast<float>(q[3]) + 20.0f) / std::bit_cast<float>(q[1]);
      if (t < best) best = t;
    }
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(best);
  }
  state.counters["ns_per_call"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 4,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GxuReferencePlainMath);

constexpr std::uint32_t kWork = 0x500000;
constexpr std::uint32_t kWords = 0x100000 / 4;

void BM_MemU32(benchmark::State& state) {
  Mem mem;
  mem.map(kWork, 0x100000);
  for (std::uint32_t i = 0; i < kWords; ++i) mem.set32(kWork + 4 * i, i);
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < kWords; ++i) sum += mem.u32(kWork + 4 * i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWords * 4);
}
BENCHMARK(BM_MemU32);

// The reference: the same words read from a plain host array.
void BM_MemReferenceArray(benchmark::State& state) {
  std::vector<std::uint32_t> words(kWords);
  for (std::uint32_t i = 0; i < kWords; ++i) words[i] = i;
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < kWords; ++i) sum += words[i];
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWords * 4);
}
BENCHMARK(BM_MemReferenceArray);

}  // namespace
