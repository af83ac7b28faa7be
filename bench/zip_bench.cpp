// Member look-up in a 10,000-entry archive: the hashed folded names of the
// zip-transparent file access against a scan of the directory comparing
// names without regard to case, in the same run.
#include <benchmark/benchmark.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "assets/pcfs.h"
#include "assets/pcfs_internal.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

// Times both look-ups back to back in each iteration, so the pair shares the same machine
// conditions. The benchmark's own time covers the two passes together; only the counters separate
// them.
void BM_MemberLookupAgainstScan(benchmark::State& state) {
  vesk::test::TempDir dir;
  std::vector<vesk::test::ZipMember> members;
  std::vector<std::string> asked;
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "ART/STAGE" + std::to_string(i % 7) + "/PAGE" + std::to_string(i) + ".VMC";
    members.push_back({name, "x"});
    // Asked names differ from the stored ones in case, so an exact comparison would miss: for i =
    // 9 the member ART/STAGE2/PAGE9.VMC is asked for as art/stage2/page9.vmc.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    asked.push_back(lower);
  }
  std::reverse(asked.begin(), asked.end());
  const std::string path = dir.write("big.zip", vesk::test::buildZip(members));
  const auto zip = vesk::pcfs::detail::openZip(path, nullptr);
  if (!zip) {
    state.SkipWithError("archive did not open");
    return;
  }
  double hashed = 0, scanned = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::string& name : asked) found += vesk::pcfs::detail::find(*zip, name) != nullptr;
    const auto t1 = std::chrono::steady_clock::now();
    // A scan is linear in the directory, so only every 100th name is scanned for, 100 of the
    // 10,000.
    for (std::size_t i = 0; i < asked.size(); i += 100) {
      const auto& entries = zip->file.entries;
      found += std::find_if(entries.begin(), entries.end(), [&](const vesk::ZipFile::Entry& e) {
                 return ::strcasecmp(e.name.c_str(), asked[i].c_str()) == 0;
               }) != entries.end();
    }
    const auto t2 = std::chrono::steady_clock::now();
    // Each pass is divided by its own number of look-ups, 10,000 here and 100 below. The second
    // divisor matches the loop's count only while the number of names is a multiple of 100.
    hashed += std::chrono::duration<double>(t1 - t0).count() / double(asked.size());
    scanned += std::chrono::duration<double>(t2 - t1).count() / double(asked.size() / 100);
  }
  // Using the sum of hits keeps the compiler from dropping the look-ups.
  benchmark::DoNotOptimize(found);
  state.counters["hashed_ns"] = 1e9 * hashed / double(state.iterations());
  state.counters["scan_ns"] = 1e9 * scanned / double(state.iterations());
  state.counters["speedup"] = scanned / hashed;
}
BENCHMARK(BM_MemberLookupAgainstScan)->Unit(benchmark::kMillisecond);

}  // namespace
