// The ROM digest of three region files against a plain read of the same
// files in the same run: the digest should cost little beyond the read
// (ratio near 1). A fresh digest object each round, so the files are read
// every time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <random>
#include <vector>

#include "game/session/data_digest.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const kFiles[] = {"maincpu.bin", "main_data.bin", "copro_data.bin"};

void RomDigestAgainstARead(benchmark::State& state) {
  vesk::test::TempDir dir;
  std::mt19937 rng(3);
  const std::size_t sizes[] = {2u << 20, 8u << 20, 1u << 20};
  for (int i = 0; i < 3; ++i) {
    std::string bytes(sizes[i], '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    dir.write(kFiles[i], bytes);
  }
  double oursSeconds = 0, readSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(vesk::game::DataDigests().romDigest(dir.path().string()));
    const auto t1 = std::chrono::steady_clock::now();
    for (const char* name : kFiles) {
      std::ifstream in(dir.file(name), std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      benchmark::DoNotOptimize(bytes.data());
    }
    const auto t2 = std::chrono::steady_clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    readSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = oursSeconds / readSeconds;
}
BENCHMARK(RomDigestAgainstARead)->Unit(benchmark::kMillisecond);

}  // namespace
