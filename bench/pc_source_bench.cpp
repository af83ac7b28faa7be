// A PC stage loaded from a zipped install whose texture file holds 300
// packed pages, against the floor of inflating the same members with zlib
// in the same run. The load reads each page header with a block limit of 1,
// skips unwanted chunks by seeking and inflates each member once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <chrono>

#include "assets/pc_source.h"
#include "assets/zip.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

namespace t = vesk::test;

std::string install(const t::TempDir& dir) {
  std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>> pages;
  for (std::uint32_t p = 1; p <= 300; ++p) {
    std::vector<std::uint16_t> texels(65536);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint16_t(0x8000 | ((i / 256 + p) % 32) << 10 | (i % 64));
    pages.push_back({p, texels});
  }
  // The world uses every other page; the rest are skipped.
  std::vector<t::RbhPoly> polys;
  for (std::uint16_t p = 2; p <= 300; p += 2) {
    t::RbhPoly poly;
    poly.page = p;
    polys.push_back(poly);
  }
  t::RbhRecord record;
  record.groups.push_back({2, 0, polys});
  const std::string world = t::rbhFile({{101, 0xFFFF, {record}}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true);
  return dir.write("pc.zip", t::buildZip({{"ART/STAGE1/WORLD/WORLD1.RBH", world, 8},
                                          {"ART/STAGE1/CREATURE/BIGGER.VMC", t::vmcFile(pages, true), 8}}));
}

// zlib's raw inflate of every member, straight from the archive's bytes.
void inflateAll(const vesk::ZipFile& archive, const std::string& bytes) {
  for (const auto& e : archive.entries) {
    std::uint64_t at = 0;
    std::string error;
    archive.dataOffset(e, at, error);
    std::vector<std::uint8_t> out(e.size);
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + at));
    z.avail_in = uInt(e.compressedSize);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_PcStageFromZipAgainstInflate(benchmark::State& state) {
  t::TempDir dir;
  const std::string zip = install(dir);
  const std::string bytes = t::readAll(zip);
  vesk::ZipFile archive;
  std::string error;
  archive.open(zip, error);
  double load = 0, floor = 0;
  long round = 0;
  for (auto _ : state) {
    // A new modification time each round, so that nothing inflated before
    // is reused.
    const timespec times[2] = {{0, UTIME_OMIT}, {1000 + ++round, 0}};
    utimensat(AT_FDCWD, zip.c_str(), times, 0);
    const auto t0 = std::chrono::steady_clock::now();
    vesk::PcSource source({zip, 9});
    auto stage = source.loadStage(0, error);
    const auto t1 = std::chrono::steady_clock::now();
    if (!stage || stage->textureSets[0].pages.size() != 150) state.SkipWithError(error.c_str());
    inflateAll(archive, bytes);
    const auto t2 = std::chrono::steady_clock::now();
    load += std::chrono::duration<double>(t1 - t0).count();
    floor += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["load_ms"] = 1e3 * load / double(state.iterations());
  state.counters["inflate_ms"] = 1e3 * floor / double(state.iterations());
  state.counters["ratio"] = load / floor;
}
BENCHMARK(BM_PcStageFromZipAgainstInflate)->Unit(benchmark::kMillisecond);

}  // namespace
