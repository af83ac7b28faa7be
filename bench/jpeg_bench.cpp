// Decoding baseline JPEGs of 1024 to 4096 pixels a side at quality 90,
// 4:2:0 and 4:4:4, with our reader against libjpeg-turbo at its defaults
// (its integer inverse DCT, interpolating upsampling) asked for RGBA rows as
// ours, on the same file, made by libjpeg in memory; both in the same loop,
// the ratio is libjpeg's time over ours (goal: 0.85 at every size and
// sampling). Each side decodes into the same buffer on every pass, as a
// reader of many pictures would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "render/jpeg.h"
#include "tests/support/jpeg_tools.h"

namespace {

// A file of the test picture, `side` pixels square, chroma sampled 2 x 2
// (420) or not at all (444).
const std::vector<std::uint8_t>& file(int side, int sampling) {
  static std::map<std::pair<int, int>, std::vector<std::uint8_t>> files;
  auto& bytes = files[{side, sampling}];
  if (!bytes.empty()) return bytes;
  const vesk::test::Pnm picture = vesk::test::testPicture(side, side);
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(side);
  c.image_height = static_cast<JDIMENSION>(side);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);  // YCbCr with 2 x 2 luma sampling
  if (sampling == 444) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture.pixels.data() + static_cast<std::size_t>(c.next_scanline) * side * 3);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  bytes.assign(out, out + size);
  std::free(out);
  return bytes;
}

void libjpegRead(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& px) {
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, bytes.data(), bytes.size());
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&d);
  px.resize(static_cast<std::size_t>(d.output_width) * d.output_height * 4);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = px.data() + static_cast<std::size_t>(d.output_scanline) * d.output_width * 4;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
}

void BM_JpegAgainstLibjpeg(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0)), sampling = static_cast<int>(state.range(1));
  const auto& bytes = file(side, sampling);
  int w = 0, h = 0;
  std::vector<std::uint8_t> ours, theirs;
  std::string error;
  double oursSeconds = 0, libjpegSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!vesk::readJpegRgbaMem(bytes.data(), bytes.size(), "b", w, h, ours, error)) state.SkipWithError(error.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    libjpegRead(bytes, theirs);
    const auto t2 = std::chrono::steady_clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    libjpegSeconds += std::chrono::duration<double>(t2 - t1).count();
    benchmark::DoNotOptimize(ours.data());
    benchmark::DoNotOptimize(theirs.data());
  }
  state.counters["ours_ms"] = 1e3 * oursSeconds / double(state.iterations());
  state.counters["libjpeg_ms"] = 1e3 * libjpegSeconds / double(state.iterations());
  state.counters["ratio"] = libjpegSeconds / oursSeconds;
}
BENCHMARK(BM_JpegAgainstLibjpeg)
    ->ArgNames({"side", "sampling"})
    ->Args({1024, 420})
    ->Args({2048, 420})
    ->Args({4096, 420})
    ->Args({1024, 444})
    ->Args({2048, 444})
    ->Args({4096, 444})
    ->Unit(benchmark::kMillisecond);

}  // namespace
