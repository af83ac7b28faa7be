// The host geometry of PC Mode and boss mode (the game object's matrix stack
// and the table square root) against the same count of plain pm::Matrix
// operations and std::sqrt, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/alloc_count.h"
#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
namespace pm = vesk::port::pm;
using G = vesk::port::Game<vesk::port::A>;
using Clock = std::chrono::steady_clock;

constexpr int kSteps = 125000;  // eight operations a step: 10^6 in all

double since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// What a creature's drawing does per part: push, turn, move, turn, place a
// point, two square roots, pop; the copies called through the vtable as the
// routines call them.
float hostMix(G& g, int steps) {
  float sum = 0;
  for (int k = 0; k < steps; ++k) {
    const auto a = static_cast<std::uint32_t>(k * 37);
    float x, y, z;
    g.pc_matrix_push();
    g.pc_matrix_rotate_y6(a);
    g.pc_matrix_translate(1.0f, 2.0f, 3.0f);
    g.pc_matrix_rotate_x2(a + 0x400);
    g.pc_matrix_transform(0.5f, 0.25f, 2.0f, x, y, z);
    sum += g.pc_fast_sqrt(x * x + z * z);
    sum += g.pm_fast_sqrt(y * y + 1.0f);
    g.pcm_pop();
  }
  return sum;
}

float referenceMix(pm::Matrix& base, int steps) {
  float sum = 0;
  for (int k = 0; k < steps; ++k) {
    const auto a = static_cast<std::uint32_t>(k * 37);
    pm::Matrix m = base;
    m.rotate_y(a);
    const auto t = m.apply(1.0f, 2.0f, 3.0f);
    m.m[9] = t[0];
    m.m[10] = t[1];
    m.m[11] = t[2];
    m.rotate_x(a + 0x400);
    const auto p = m.apply(0.5f, 0.25f, 2.0f);
    sum += std::sqrt(p[0] * p[0] + p[2] * p[2]);
    sum += std::sqrt(p[1] * p[1] + 1.0f);
    benchmark::DoNotOptimize(m);
  }
  return sum;
}

void BM_PcGeometryMillionOps(benchmark::State& state) {
  Board board;
  TestHost host(board);
  host.pcMode = 1;
  pm::Matrix base;
  double hostSeconds = 0, referenceSeconds = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const auto before = vesk::bench::allocations();
    auto from = Clock::now();
    benchmark::DoNotOptimize(hostMix(host, kSteps));
    hostSeconds += since(from);
    allocations += vesk::bench::allocations() - before;
    from = Clock::now();
    benchmark::DoNotOptimize(referenceMix(base, kSteps));
    referenceSeconds += since(from);
  }
  const double ops = 8.0 * kSteps * static_cast<double>(state.iterations());
  state.counters["host_ns_per_op"] = 1e9 * hostSeconds / ops;
  state.counters["reference_ns_per_op"] = 1e9 * referenceSeconds / ops;
  state.counters["ratio"] = hostSeconds / referenceSeconds;
  state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_PcGeometryMillionOps)->Unit(benchmark::kMillisecond);

// The square roots of a buffer: fast_sqrt inlined (objdump -d of this
// function shows no call, divss or sqrtss in its loop) against std::sqrt.
[[gnu::noinline]] float fastSqrtSum(const float* xs, int n) {
  float sum = 0;
  for (int k = 0; k < n; ++k) sum += pm::fast_sqrt(xs[k]);
  return sum;
}

[[gnu::noinline]] float stdSqrtSum(const float* xs, int n) {
  float sum = 0;
  for (int k = 0; k < n; ++k) sum += std::sqrt(xs[k]);
  return sum;
}

void BM_FastSqrtAgainstStdSqrt(benchmark::State& state) {
  std::vector<float> xs(4096);
  for (std::size_t k = 0; k < xs.size(); ++k) xs[k] = 0.37f * static_cast<float>(k) + 0.01f;
  const int n = static_cast<int>(xs.size());
  double fastSeconds = 0, stdSeconds = 0;
  for (auto _ : state) {
    auto from = Clock::now();
    benchmark::DoNotOptimize(fastSqrtSum(xs.data(), n));
    fastSeconds += since(from);
    from = Clock::now();
    benchmark::DoNotOptimize(stdSqrtSum(xs.data(), n));
    stdSeconds += since(from);
  }
  const double calls = static_cast<double>(n) * static_cast<double>(state.iterations());
  state.counters["fast_ns_per_call"] = 1e9 * fastSeconds / calls;
  state.counters["std_ns_per_call"] = 1e9 * stdSeconds / calls;
  state.counters["ratio"] = fastSeconds / stdSeconds;
}
BENCHMARK(BM_FastSqrtAgainstStdSqrt);

}  // namespace
