// Composing a full 496 x 384 arcade 2D screen of four busy layers, whole
// and sorted into three pictures, against a memcpy of one picture.
#include <benchmark/benchmark.h>

#include <cstring>

#include "assets/arcade_2d.h"

namespace {

using vesk::assets::Arcade2D;

// A made-up screen, the same on each run, built before the timed loop starts.
struct Board {
  std::vector<std::uint8_t> vram = std::vector<std::uint8_t>(Arcade2D::kVideoBytes);
  std::vector<std::uint8_t> patterns = std::vector<std::uint8_t>(0x4000 * 32);
  std::vector<std::uint8_t> palette = std::vector<std::uint8_t>(256 * 32);
  std::vector<std::uint8_t> owners = std::vector<std::uint8_t>(4 * 0x1000);
  Board() {
    // Fills the first 64 patterns of 32 bytes; the rest stay zero.
    for (std::size_t i = 0; i < 64 * 32; ++i) patterns[i] = std::uint8_t(i * 37 + 11);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t(i * 13);
    for (int l = 0; l < 4; ++l)
      for (int e = 0; e < 4096; ++e) {
        // Runs from 1 to 63 and round again, skipping 0: entry 62 gives 63 and entry 63 gives 1.
        // Stored low byte first, 0x2000 bytes to a layer.
        const std::uint16_t word = std::uint16_t(e % 63 + 1);
        vram[0x2000 * std::size_t(l) + 2 * std::size_t(e)] = std::uint8_t(word);
        vram[0x2000 * std::size_t(l) + 2 * std::size_t(e) + 1] = std::uint8_t(word >> 8);
        // Deals the entries in turn to owners 0, 1 and 2, so neighbours go to different pictures.
        owners[0x1000 * std::size_t(l) + std::size_t(e)] = std::uint8_t(e % 3);
      }
    // Eight bytes for each line in both tables, 0x0F on even lines and 0xF0 on odd ones, so the
    // pattern changes with each line.
    for (int y = 0; y < Arcade2D::kHeight; ++y)
      for (int k = 0; k < 8; ++k) vram[0xC000 + 8 * std::size_t(y) + std::size_t(k)] = vram[0xD000 + 8 * std::size_t(y) + std::size_t(k)] = std::uint8_t(y & 1 ? 0xF0 : 0x0F);
  }
};

void BM_Compose(benchmark::State& state) {
  Board b;
  // Declared outside the loop, so one buffer serves all iterations.
  std::vector<std::uint8_t> out;
  for (auto _ : state) benchmark::DoNotOptimize(Arcade2D::compose(b.vram.data(), b.patterns.data(), b.palette.data(), false, out));
}
BENCHMARK(BM_Compose)->Unit(benchmark::kMicrosecond);

void BM_ComposeSides(benchmark::State& state) {
  Board b;
  std::array<std::vector<std::uint8_t>, 3> outs;
  std::array<bool, 3> drawn{};
  for (auto _ : state) {
    Arcade2D::composeSides(b.vram.data(), b.patterns.data(), b.palette.data(), false, b.owners.data(), outs, drawn);
    benchmark::DoNotOptimize(outs[0].data());
  }
}
BENCHMARK(BM_ComposeSides)->Unit(benchmark::kMicrosecond);

void BM_CopyPicture(benchmark::State& state) {
  std::vector<std::uint8_t> from(Arcade2D::kPictureBytes, 7), to(Arcade2D::kPictureBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    // Makes the compiler treat the copied bytes as read, so the memcpy cannot be dropped.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
