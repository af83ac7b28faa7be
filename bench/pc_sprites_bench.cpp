// Loading the PC sprites of a synthetic 40-page set, its pages decoded on
// one thread against up to eight, and drawing a 64 x 64 sprite (made without
// any allocation) against a row-by-row copy of the same pixels.
#include <benchmark/benchmark.h>

#include <cstring>

#include "assets/pc_sprites.h"
#include "bench/alloc_count.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::assets::PcSprites;
namespace t = vesk::test;

const std::string& pcDir() {
  static t::TempDir dir;
  // The static's initialiser runs on the first call only, so both benchmarks that load the set
  // share one copy of the files.
  static const bool written = [] {
    std::vector<t::SprSprite> sprites(PcSprites::kUsCount);
    std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>> pages;
    // Sprite p draws from page p; sprite 0 keeps its defaults, since pages start at 1.
    for (std::uint16_t p = 1; p <= 40; ++p) {
      sprites[p].width = sprites[p].height = 64;
      sprites[p].parts.push_back({0, 0, 64, 64, 16, 16, p});
      std::vector<std::uint16_t> texels(65536);
      // The top bit keeps every texel nonzero, and adding p makes pages differ: i = 1 on page 7
      // gives 38, stored as 0x8026.
      for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint16_t(0x8000 | (i * 31 + p));
      pages.emplace_back(p, std::move(texels));
    }
    dir.write("SPRITE/SPR.RBH", t::sprFile(sprites));
    dir.write("ART/STAGE1/CREATURE/BIGGER.VMC", t::vmcFile(pages, false));
    dir.write("STAGE1.TBL", t::paletteTable(1));
    dir.write("STAGE1.PAL", t::paletteColours({{}, {10, 20, 30}}));
    dir.write("BROWN.TBL", t::paletteTable(2));
    dir.write("BROWN.PAL", t::paletteColours({{}, {}, {40, 30, 20}}));
    return true;
  }();
  (void)written;
  // Static because the function returns a reference, which must outlive the call.
  static const std::string path = dir.path().string();
  return path;
}

void BM_LoadSprites(benchmark::State& state) {
  const std::string& dir = pcDir();
  // The setting is static and outlasts this benchmark, hence the reset to 0 after the loop.
  PcSprites::setDecodeThreads(int(state.range(0)));
  for (auto _ : state) {
    PcSprites sprites;
    std::string error;
    if (!sprites.load(dir, error, 1, 0)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(sprites.pages.size());
  }
  PcSprites::setDecodeThreads(0);
}
BENCHMARK(BM_LoadSprites)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_DrawSprite(benchmark::State& state) {
  PcSprites sprites;
  std::string error;
  // A skip raised before the loop makes it run no iterations, so nothing is drawn after a failed
  // load.
  if (!sprites.load(pcDir(), error, 1, 0)) state.SkipWithError(error.c_str());
  std::vector<std::uint8_t> picture(640 * 480 * 4);
  // Read after the load and the picture's buffer, so neither counts; the counter is the loop's
  // total, not a per-draw figure.
  const std::uint64_t before = vesk::bench::allocations();
  for (auto _ : state) {
    sprites.draw(picture, 7, 100, 100);
    benchmark::DoNotOptimize(picture.data());
  }
  state.counters["allocations"] = double(vesk::bench::allocations() - before);
}
BENCHMARK(BM_DrawSprite);

void BM_CopySpriteRows(benchmark::State& state) {
  std::vector<std::uint32_t> page(65536, 0xFF102030u);
  std::vector<std::uint8_t> picture(640 * 480 * 4);
  for (auto _ : state) {
    // The picture is indexed in bytes, the page in whole texels: row 0 goes from texel 4112 to
    // byte 256400.
    for (int j = 0; j < 64; ++j)
      std::memcpy(picture.data() + 4 * ((100 + j) * 640 + 100), page.data() + (16 + j) * 256 + 16, 64 * 4);
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_CopySpriteRows);

}  // namespace
