// SHA-1 and CRC-32 over 256 MiB against OpenSSL's SHA1 and zlib's crc32 on
// the same bytes in the same run, for the path the processor picks and for
// the portable one; the counters give both throughputs and the ratio ours
// over the reference (goals: SHA-1 0.7, CRC-32 1.0).
#include <benchmark/benchmark.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <chrono>
#include <random>
#include <vector>

#include "assets/crc32.h"
#include "assets/sha1.h"

namespace {

// 268,435,456 bytes. The size must stay a multiple of 8, because data() writes eight bytes per
// step without checking the end.
constexpr std::size_t kBytes = std::size_t{256} << 20;

// Built on the first call and then shared by all the benchmarks. The fixed seed gives the same
// bytes in every run.
const std::vector<std::uint8_t>& data() {
  static const std::vector<std::uint8_t> d = [] {
    std::vector<std::uint8_t> v(kBytes);
    std::mt19937_64 rng(5);
    for (std::size_t i = 0; i < v.size(); i += 8) {
      const std::uint64_t r = rng();
      // Takes the bytes out lowest first by shifting, so the data does not depend on the host's
      // byte order.
      for (int k = 0; k < 8; ++k) v[i + k] = std::uint8_t(r >> (8 * k));
    }
    return v;
  }();
  return d;
}

template <class Ours, class Reference>
void against(benchmark::State& state, Ours ours, Reference reference) {
  // Fetched before the loop, so that generating the bytes is not timed.
  const auto& d = data();
  double oursSeconds = 0, referenceSeconds = 0;
  for (auto _ : state) {
    // Both sides run in every iteration, so a change in the machine's load tends to touch both.
    // The time the library reports is their sum; the counters separate them.
    const auto t0 = std::chrono::steady_clock::now();
    ours(d.data(), d.size());
    const auto t1 = std::chrono::steady_clock::now();
    reference(d.data(), d.size());
    const auto t2 = std::chrono::steady_clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    referenceSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  // Megabytes of 10^6 bytes, about 268.4 per iteration for each side.
  const double mb = double(d.size()) * double(state.iterations()) / 1e6;
  state.counters["ours_MB/s"] = mb / oursSeconds;
  state.counters["ref_MB/s"] = mb / referenceSeconds;
  // A ratio of throughputs, so the times are the other way up: 200 ms for ours against 140 ms for
  // the reference gives 0.7, and above 1 ours is faster.
  state.counters["ratio"] = referenceSeconds / oursSeconds;
}

void opensslSha1(const std::uint8_t* p, std::size_t n) {
  unsigned char md[SHA_DIGEST_LENGTH];
  SHA1(p, n, md);
  benchmark::DoNotOptimize(md);
}

void zlibCrc32(const std::uint8_t* p, std::size_t n) {
  uLong c = 0;
  // zlib takes the length as a uInt, which can be narrower than size_t, so longer inputs go in
  // pieces of 1 GiB with the CRC carried from one to the next. The 256 MiB here fit in a single
  // call.
  for (std::size_t at = 0; at < n; at += 1u << 30) c = ::crc32(c, p + at, uInt(std::min<std::size_t>(n - at, 1u << 30)));
  benchmark::DoNotOptimize(c);
}

void BM_Sha1AgainstOpenssl(benchmark::State& state) {
  against(state, [](const std::uint8_t* p, std::size_t n) { benchmark::DoNotOptimize(vesk::sha1Hex(p, n)); },
          opensslSha1);
}
// A fixed count replaces the library's own search for one: four iterations put 1 GiB through each
// side.
BENCHMARK(BM_Sha1AgainstOpenssl)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_Sha1PortableAgainstOpenssl(benchmark::State& state) {
  against(
      state,
      [](const std::uint8_t* p, std::size_t n) { benchmark::DoNotOptimize(vesk::sha1Hex(p, n, vesk::Sha1Path::Portable)); },
      opensslSha1);
}
BENCHMARK(BM_Sha1PortableAgainstOpenssl)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Crc32AgainstZlib(benchmark::State& state) {
  against(state, [](const std::uint8_t* p, std::size_t n) { benchmark::DoNotOptimize(vesk::crc32(p, n, 0)); },
          zlibCrc32);
}
BENCHMARK(BM_Crc32AgainstZlib)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_Crc32TablesAgainstZlib(benchmark::State& state) {
  against(
      state,
      [](const std::uint8_t* p, std::size_t n) { benchmark::DoNotOptimize(vesk::crc32(p, n, 0, vesk::Crc32Path::Tables)); },
      zlibCrc32);
}
BENCHMARK(BM_Crc32TablesAgainstZlib)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
