// The arcade source's heavy steps: reading the regions (about 82 MiB, once a
// source) against plain reads of the same files, building a texture RAM
// image against a plain copy of its 4 MiB, and rebuilding a 30-polygon skin
// (once per drawn skin per frame) against the arcade frame's 17.384 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "assets/arcade_source.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::ArcadeConfig;
using vesk::ArcadeSource;
using vesk::test::ArcadeRegions;

// Full-size regions, written once for the whole run.
const std::string& regionDir() {
  // The directory is declared ahead of the write that needs it. Both are function statics, so the
  // first call does the work and later calls just return the path.
  static vesk::test::TempDir dir;
  static const bool written = [] {
    ArcadeRegions r;
    r.program.resize(2097152);
    r.data.resize(33554432);
    r.polygons.resize(33554432);
    r.textures.resize(16777216);
    // One byte in each 4096 gets its block number modulo 256: offset 0x101000 holds 0x101 cut to
    // 0x01. The writes to r.data further down come after this loop, so it can't replace their
    // bytes.
    for (std::size_t i = 0; i < r.data.size(); i += 4096) r.data[i] = static_cast<std::uint8_t>(i >> 12);
    std::vector<ArcadeRegions::Polygon> polys(30, {2, {0, 1, 0}, {1, 2, 3}, {}});
    const auto stream = ArcadeRegions::stream({0, 0, 0}, {1, 0, 0}, polys);
    ArcadeRegions::put16(r.program, 0x20E40, 0);
    ArcadeRegions::put32(r.program, 0x20F00, 0x100);
    ArcadeRegions::put8(r.program, 0x1184E0 + 3, 8);
    ArcadeRegions::put8(r.program, 0x1184E0 + 8 + 3, 9);
    // This 30 equals the length of polys, so the two must change together.
    ArcadeRegions::put32(r.data, 0xF8D220, 30);
    ArcadeRegions::putBytes(r.data, 0xF803A0, stream);
    for (int j = 0; j < 15; ++j) ArcadeRegions::put32(r.data, 0xF8C260 + 4 * j, static_cast<std::uint32_t>(j + 1));
    // Unlike the run of 1 to 15 above, this one starts at 0; its last word, 14, lies at 0xF8CCE0 +
    // 56 = 0xF8CD18.
    for (int j = 0; j < 15; ++j) ArcadeRegions::put32(r.data, 0xF8CCE0 + 4 * j, static_cast<std::uint32_t>(j));
    r.write(dir.path().string());
    return true;
  }();
  (void)written;
  static const std::string path = dir.path().string();
  return path;
}

// The first call may write the region files through regionDir, so the benchmarks reach it before
// their timed loops.
ArcadeConfig config() {
  ArcadeConfig cfg;
  cfg.regionDir = regionDir();
  cfg.romColors = true;
  return cfg;
}

void BM_LoadRegions(benchmark::State& state) {
  const ArcadeConfig cfg = config();
  for (auto _ : state) {
    // A new source in each pass means loadRegions never meets regions loaded by an earlier pass;
    // constructing and destroying the source is timed too.
    ArcadeSource src(cfg);
    std::string error;
    benchmark::DoNotOptimize(src.loadRegions(error));
  }
  // 2097152 + 2 × 33554432 + 16777216 bytes, the sizes set in regionDir. If one changes, this
  // number and the one in BM_FreadRegions must follow, or the reported bytes per second are wrong.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 85983232);
}
BENCHMARK(BM_LoadRegions)->Unit(benchmark::kMillisecond);

void BM_FreadRegions(benchmark::State& state) {
  const std::string dir = regionDir();
  for (auto _ : state)
    for (const char* name : {"maincpu.bin", "main_data.bin", "polygons.bin", "textures.bin"}) {
      const std::string path = dir + "/" + name;
      // The size lookup and the vector's allocation and zero fill are timed along with the read.
      std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
      FILE* f = std::fopen(path.c_str(), "rb");
      benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
      std::fclose(f);
    }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 85983232);
}
BENCHMARK(BM_FreadRegions)->Unit(benchmark::kMillisecond);

// Loaded on first use and shared by reference among the benchmarks below, so a change one of them
// makes to the source stays for the next.
ArcadeSource& loaded() {
  static ArcadeSource src = [] {
    ArcadeSource s(config());
    std::string error;
    s.loadRegions(error);
    s.colorWords[0] = {std::vector<std::uint16_t>(8192)};
    return s;
  }();
  return src;
}

void BM_BuildTextureRam(benchmark::State& state) {
  ArcadeSource& src = loaded();
  std::vector<std::uint8_t> ram;
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(src.buildTextureRam(5, ram, error));
}
BENCHMARK(BM_BuildTextureRam)->Unit(benchmark::kMicrosecond);

void BM_CopyFourMiB(benchmark::State& state) {
  ArcadeSource& src = loaded();
  std::vector<std::uint8_t> ram;
  for (auto _ : state) {
    // assign zeroes the buffer before memcpy fills it, so a pass writes the 4194304 bytes twice.
    // After the first pass the storage is reused.
    ram.assign(4 << 20, 0);
    std::memcpy(ram.data(), src.mainData.data(), 4 << 20);
    benchmark::DoNotOptimize(ram.data());
  }
}
BENCHMARK(BM_CopyFourMiB)->Unit(benchmark::kMicrosecond);

// The counter is a rate: frame time times iterations, divided by the time measured. At 10 µs a
// rebuild it shows about 1738 skins.
void BM_RebuildSkin(benchmark::State& state) {
  ArcadeSource& src = loaded();
  ArcadeSource::Skin skin;
  // Has to come before points, which takes its length from the joint slots of this skin.
  src.skinInfo(0, skin, 0);
  const std::vector<std::array<float, 3>> points(skin.jointSlots.size(), {1, 2, 3});
  vesk::Model model;
  for (auto _ : state) {
    src.rebuildSkin(0, skin, points, model);
    benchmark::DoNotOptimize(model.meshes.data());
  }
  // How many skins one arcade frame (17.384 ms) could rebuild.
  state.counters["skins_per_frame"] =
      benchmark::Counter(17.384e-3 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RebuildSkin)->Unit(benchmark::kMicrosecond);

}  // namespace
