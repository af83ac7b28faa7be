// The data checks on full-size synthetic sets: the arcade region build
// (CRC-32 and SHA-1 of 84.5 MiB, interleaving, 98.5 MiB written) against
// the reuse path of the same set (only the plain ROMs' CRC-32s), and the
// first PC files check of about 72 MB against the cached one (nothing
// hashed), each pair in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <random>

#include "assets/sha1.h"
#include "game/checks/arcade_check.h"
#include "game/checks/pc_check.h"
#include "tests/support/rom_set.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Times two checks back to back in each iteration, the slow one first because it leaves behind
// what the quick one relies on. Wall time is summed per side, then reported as a mean in
// milliseconds and as a ratio of slow to quick. The synthetic inputs are made before the loop and
// are not timed.
double seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_ArcadeBuildAgainstReuse(benchmark::State& state) {
  vesk::test::TempDir dir;
  const vesk::test::SyntheticRomSet set(1);
  set.write(dir.file("roms"));
  double build = 0, reuse = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto a = vesk::game::checkArcadeSet(set.spec, dir.file("roms"), dir.file("regions"), true, {});
    build += seconds(t0);
    t0 = std::chrono::steady_clock::now();
    auto b = vesk::game::checkArcadeSet(set.spec, dir.file("roms"), dir.file("regions"), false, {});
    reuse += seconds(t0);
    // The "checked before" line proves that the second call reused the regions; without it the
    // ratio could compare two builds. It is read only once both checks are ok.
    if (!a.ok || !b.ok || b.lines[0].find("checked before") == std::string::npos) state.SkipWithError("check failed");
  }
  state.counters["build_ms"] = 1e3 * build / double(state.iterations());
  state.counters["reuse_ms"] = 1e3 * reuse / double(state.iterations());
  // The sums share one iteration count, so it cancels: 6 s against 0.3 s gives 20.
  state.counters["ratio"] = build / reuse;
}
BENCHMARK(BM_ArcadeBuildAgainstReuse)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PcCheckAgainstCached(benchmark::State& state) {
  vesk::test::TempDir dir;
  std::mt19937 rng(2);
  std::vector<vesk::game::PcFile> rows;
  // rows keeps c_str() pointers into these strings. A deque growing at its end does not move its
  // elements, so the pointers stay valid while digests lives.
  std::deque<std::string> digests;
  for (const vesk::game::PcFile& real : vesk::game::kPcFiles) {
    std::string bytes(real.size ? real.size : 20000, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 64) bytes[i] = char(rng());
    bytes.replace(0, 4, std::string(real.path) == "QARNE.EXE" ? "MZ\0\0" : "PIFF");
    dir.write(std::string("pc/") + real.path, bytes);
    // Size and digest come from the bytes just written, not from the real table, so the synthetic
    // files match their rows.
    rows.push_back({real.path, bytes.size(), digests.emplace_back(vesk::sha1Hex(bytes.data(), bytes.size())).c_str()});
  }
  const vesk::game::PcTables tables{rows, {}};
  double first = 0, cached = 0;
  for (auto _ : state) {
    // Without the cache file the first check has to hash again in every iteration. Removing a file
    // that is not there yet is no error.
    fs::remove(dir.file("cache.tsv"));
    std::map<std::string, std::string> map;
    auto t0 = std::chrono::steady_clock::now();
    auto a = vesk::game::checkPc(dir.file("pc"), dir.file("cache.tsv"), map, {}, tables);
    first += seconds(t0);
    t0 = std::chrono::steady_clock::now();
    auto b = vesk::game::checkPc(dir.file("pc"), dir.file("cache.tsv"), map, {}, tables);
    cached += seconds(t0);
    if (!a.ok || !b.ok) state.SkipWithError("check failed");
  }
  state.counters["first_ms"] = 1e3 * first / double(state.iterations());
  state.counters["cached_ms"] = 1e3 * cached / double(state.iterations());
  state.counters["ratio"] = first / cached;
}
BENCHMARK(BM_PcCheckAgainstCached)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
