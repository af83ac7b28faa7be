// Writing a 1920 x 1080 screenshot and square RGBA textures with the
// uncompressed writer, against libpng at compression level 0 (stored blocks
// too) on the same picture;
// reading a 4096 x 4096 picture against libpng's reader, with the most heap
// the read holds at once.
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "render/png.h"

namespace {

std::vector<std::uint8_t> picture(int w, int h, int channels) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * channels);
  std::mt19937 rng(7);
  for (auto& v : px) v = static_cast<std::uint8_t>(rng());
  return px;
}

// In memory where the system has a directory held there, so that the
// disk's writeback, which one writer meets and the other not, stays out of
// the timings.
std::string tempPath(const char* name) {
  std::error_code error;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path dir =
      std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
  return (dir / name).string();
}

void libpngWrite(const std::string& path, int w, int h, const std::vector<std::uint8_t>& px,
                 int channels, int level, int filters = PNG_FILTER_NONE) {
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, filters);
  png_set_compression_level(png, level);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y)
    png_write_row(png, const_cast<png_bytep>(px.data() + static_cast<std::size_t>(y) * w * channels));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void BM_WritePng1080p(benchmark::State& state) {
  const auto px = picture(1920, 1080, 3);
  const std::string path = tempPath("vesk_bench_write.png");
  for (auto _ : state) benchmark::DoNotOptimize(vesk::writePng(path, 1920, 1080, px));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1080 * (3 * 1920 + 1));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng1080p)->Unit(benchmark::kMillisecond);

void BM_LibpngStoredWrite1080p(benchmark::State& state) {
  const auto px = picture(1920, 1080, 3);
  const std::string path = tempPath("vesk_bench_libpng.png");
  for (auto _ : state) libpngWrite(path, 1920, 1080, px, 3, 0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1080 * (3 * 1920 + 1));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LibpngStoredWrite1080p)->Unit(benchmark::kMillisecond);

// A square RGBA texture export of 1024, 2048 and 4096 pixels a side, ours
// against libpng at the same zlib level (0: stored blocks) in the same loop;
// ratio is libpng's time over ours, which should not fall as the side grows.
void BM_WritePngRgbaAgainstLibpng(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const auto px = picture(side, side, 4);
  const std::string ours = tempPath("vesk_bench_write_rgba.png"), theirs = tempPath("vesk_bench_libpng_rgba.png");
  double oursSeconds = 0, libpngSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(vesk::writePngRgba(ours, side, side, px));
    const auto t1 = std::chrono::steady_clock::now();
    libpngWrite(theirs, side, side, px, 4, 0);
    const auto t2 = std::chrono::steady_clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    libpngSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ours_ms"] = 1e3 * oursSeconds / double(state.iterations());
  state.counters["libpng_ms"] = 1e3 * libpngSeconds / double(state.iterations());
  state.counters["ratio"] = libpngSeconds / oursSeconds;
  std::filesystem::remove(ours);
  std::filesystem::remove(theirs);
}
BENCHMARK(BM_WritePngRgbaAgainstLibpng)->ArgName("side")->Arg(1024)->Arg(2048)->Arg(4096)
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 4096 x 4096 RGBA files made by libpng at level 6: noise without filters
// (stored blocks), and a smooth picture with a little noise under libpng's
// adaptive filters (every filter type, Huffman-coded matches).
std::vector<std::uint8_t> smoothPicture(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  std::mt19937 rng(9);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      p[0] = static_cast<std::uint8_t>(x / 16 + rng() % 3);
      p[1] = static_cast<std::uint8_t>(y / 16 + rng() % 3);
      p[2] = static_cast<std::uint8_t>((x + y) / 32);
      p[3] = 255;
    }
  return px;
}

const std::string& bigFile(bool smooth) {
  static const std::string noise = [] {
    const std::string p = tempPath("vesk_bench_read.png");
    libpngWrite(p, 4096, 4096, picture(4096, 4096, 4), 4, 6);
    return p;
  }();
  static const std::string filtered = [] {
    const std::string p = tempPath("vesk_bench_read_filtered.png");
    libpngWrite(p, 4096, 4096, smoothPicture(4096, 4096), 4, 6, PNG_ALL_FILTERS);
    return p;
  }();
  return smooth ? filtered : noise;
}

// Ours and libpng's simplified reader on the same file in the same loop;
// ratio is libpng's time over ours. Peak is the most heap our read held at
// once, over the decoded picture.
void BM_ReadPng4096AgainstLibpng(benchmark::State& state) {
  const std::string& path = bigFile(state.range(0) != 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string error;
  double peak = 0, oursSeconds = 0, libpngSeconds = 0;
  for (auto _ : state) {
    px = std::vector<std::uint8_t>();
    const std::uint64_t before = vesk::bench::liveBytes();
    vesk::bench::resetPeak();
    const auto t0 = std::chrono::steady_clock::now();
    if (!vesk::readPngRgba(path, w, h, px, error)) state.SkipWithError(error.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    peak = static_cast<double>(vesk::bench::peakBytes() - before);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, path.c_str());
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> ref(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, ref.data(), 0, nullptr);
    benchmark::DoNotOptimize(ref.data());
    const auto t2 = std::chrono::steady_clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    libpngSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  constexpr double kMiB = 1024.0 * 1024.0;
  state.counters["ours_ms"] = 1e3 * oursSeconds / double(state.iterations());
  state.counters["libpng_ms"] = 1e3 * libpngSeconds / double(state.iterations());
  state.counters["ratio"] = libpngSeconds / oursSeconds;
  state.counters["peak/picture"] = peak / static_cast<double>(px.size());
  state.counters["file MiB"] = static_cast<double>(std::filesystem::file_size(path)) / kMiB;
}
BENCHMARK(BM_ReadPng4096AgainstLibpng)->ArgName("filtered")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
