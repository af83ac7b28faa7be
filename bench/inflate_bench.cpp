// Our raw inflate against zlib's and libdeflate's over the same streams, in
// the same run, the three taking turns on each stream (and at going first):
// the counters give each throughput and our ratio to both (goal: at least
// 0.95 of libdeflate).
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "assets/inflate.h"
#include "tests/support/corpus.h"
#include "tests/support/zip_builder.h"

namespace {

struct Streams {
  std::size_t bytes = 0;
  std::vector<std::string> packed;
  std::vector<std::size_t> sizes;
};

enum Data { kMixed, kText, kProgram };
enum Packer { kZlib6, kZlib9, kLibdeflate6, kLibdeflate9 };

std::string libdeflateRaw(const std::string& data, int level) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::string out(libdeflate_deflate_compress_bound(c, data.size()), '\0');
  out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

std::string pack(const std::string& data, Packer packer) {
  switch (packer) {
    case kZlib6: return vesk::test::zlibDeflateRaw(data, 6);
    case kZlib9: return vesk::test::zlibDeflateRaw(data, 9);
    case kLibdeflate6: return libdeflateRaw(data, 6);
    case kLibdeflate9: return libdeflateRaw(data, 9);
  }
  return {};
}

// Mixed: 48 MiB of mixed data (text, texel runs, tables, noise) in 1 MiB
// pieces, as the members of a zipped game folder are. Text and program: one
// stream of 50 MiB of prose or of machine code and its tables, as a large
// document or executable is. Each packed by one compressor, made once.
const Streams& streams(Data data, Packer packer) {
  static Streams made[3][4];
  Streams& s = made[data][packer];
  if (!s.packed.empty()) return s;
  std::vector<std::string> pieces;
  switch (data) {
    case kMixed: {
      const std::string mixed = vesk::test::mixedCorpus(48u << 20, 2);
      for (std::size_t at = 0; at < mixed.size(); at += 1u << 20) pieces.push_back(mixed.substr(at, 1u << 20));
      break;
    }
    case kText: pieces.push_back(vesk::test::plainText(50u << 20, 3)); break;
    case kProgram: pieces.push_back(vesk::test::programBytes(50u << 20, 4)); break;
  }
  for (const std::string& piece : pieces) {
    s.packed.push_back(pack(piece, packer));
    s.sizes.push_back(piece.size());
    s.bytes += piece.size();
  }
  return s;
}

bool zlibInflate(const std::string& in, std::uint8_t* out, std::size_t size) {
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  z.next_out = out;
  z.avail_out = uInt(size);
  const int rc = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

void BM_InflateAgainstZlibAndLibdeflate(benchmark::State& state) {
  const Streams& s = streams(Data(state.range(0)), Packer(state.range(1)));
  std::vector<std::uint8_t> out(*std::max_element(s.sizes.begin(), s.sizes.end()));
  libdeflate_decompressor* reference = libdeflate_alloc_decompressor();
  enum { kOurs, kZlib, kLibdeflate };
  constexpr const char* kFailed[] = {"ours failed", "zlib failed", "libdeflate failed"};
  double seconds[3] = {};
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (std::size_t i = 0; i < s.packed.size(); ++i) {
      const std::string& in = s.packed[i];
      const std::size_t size = s.sizes[i];
      const std::function<bool()> decode[] = {
          [&] { return vesk::inflateRaw(reinterpret_cast<const std::uint8_t*>(in.data()), in.size(), out.data(), size); },
          [&] { return zlibInflate(in, out.data(), size); },
          [&] {
            return libdeflate_deflate_decompress(reference, in.data(), in.size(), out.data(), size, nullptr) ==
                   LIBDEFLATE_SUCCESS;
          }};
      // Each goes first in turn, so that none always finds the stream
      // already in the cache.
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t which = (i + k) % 3;
        const auto t0 = Clock::now();
        if (!decode[which]()) state.SkipWithError(kFailed[which]);
        seconds[which] += std::chrono::duration<double>(Clock::now() - t0).count();
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  libdeflate_free_decompressor(reference);
  const double mib = double(s.bytes) * double(state.iterations()) / (1 << 20);
  state.counters["ours_MiB/s"] = mib / seconds[kOurs];
  state.counters["zlib_MiB/s"] = mib / seconds[kZlib];
  state.counters["libdeflate_MiB/s"] = mib / seconds[kLibdeflate];
  state.counters["ratio_zlib"] = seconds[kZlib] / seconds[kOurs];
  state.counters["ratio_libdeflate"] = seconds[kLibdeflate] / seconds[kOurs];
}
// data 0: mixed, 1: text, 2: program; packer 0: zlib -6, 1: zlib -9,
// 2: libdeflate -6, 3: libdeflate -9.
BENCHMARK(BM_InflateAgainstZlibAndLibdeflate)
    ->ArgNames({"data", "packer"})
    ->Args({kMixed, kZlib6})
    ->Args({kMixed, kZlib9})
    ->Args({kMixed, kLibdeflate6})
    ->Args({kMixed, kLibdeflate9})
    ->Args({kText, kZlib6})
    ->Args({kText, kZlib9})
    ->Args({kProgram, kZlib6})
    ->Args({kProgram, kZlib9})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
