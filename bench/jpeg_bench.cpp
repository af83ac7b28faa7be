// Decoding a 2048 x 2048 4:2:0 JPEG with our reader, against libjpeg doing
// the same work (nearest-neighbour upsampling, the float inverse DCT) on the
// same file, made by libjpeg in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "render/jpeg.h"
#include "tests/support/jpeg_tools.h"

namespace {

constexpr int kSide = 2048;

const std::vector<std::uint8_t>& file420() {
  static const std::vector<std::uint8_t> file = [] {
    const vesk::test::Pnm picture = vesk::test::testPicture(kSide, kSide);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = kSide;
    c.image_height = kSide;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);  // YCbCr with 2 x 2 luma sampling
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
      JSAMPROW row = const_cast<JSAMPROW>(picture.pixels.data() +
                                          static_cast<std::size_t>(c.next_scanline) * kSide * 3);
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
  }();
  return file;
}

void BM_ReadJpeg2048x2048_420(benchmark::State& state) {
  const auto& file = file420();
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string error;
  for (auto _ : state)
    benchmark::DoNotOptimize(vesk::readJpegRgbaMem(file.data(), file.size(), "b", w, h, px, error));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_ReadJpeg2048x2048_420)->Unit(benchmark::kMillisecond);

void BM_LibjpegRead2048x2048_420(benchmark::State& state) {
  const auto& file = file420();
  for (auto _ : state) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_RGBA;
    d.do_fancy_upsampling = FALSE;
    d.dct_method = JDCT_FLOAT;
    jpeg_start_decompress(&d);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSide) * kSide * 4);
    while (d.output_scanline < d.output_height) {
      JSAMPROW row = px.data() + static_cast<std::size_t>(d.output_scanline) * kSide * 4;
      jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    benchmark::DoNotOptimize(px.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_LibjpegRead2048x2048_420)->Unit(benchmark::kMillisecond);

}  // namespace
