// Our raw inflate against zlib's on one mixed corpus, in the same run; the
// counters give both throughputs and their ratio (goal: at least 0.8).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "assets/inflate.h"
#include "tests/support/corpus.h"
#include "tests/support/zip_builder.h"

namespace {

struct Corpus {
  std::string data;
  std::vector<std::string> streams;  // one per zlib level 1, 6, 9 over pieces
  std::vector<std::size_t> sizes;
};

// 64 MiB of mixed data in 1 MiB pieces, each deflated at one of three levels,
// as the members of a zipped game folder are.
const Corpus& corpus() {
  static const Corpus c = [] {
    Corpus k;
    k.data = vesk::test::mixedCorpus(64u << 20, 2);
    const int levels[] = {1, 6, 9};
    for (std::size_t at = 0, i = 0; at < k.data.size(); at += 1u << 20, ++i) {
      const std::string piece = k.data.substr(at, 1u << 20);
      k.streams.push_back(vesk::test::zlibDeflateRaw(piece, levels[i % 3]));
      k.sizes.push_back(piece.size());
    }
    return k;
  }();
  return c;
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

void BM_InflateAgainstZlib(benchmark::State& state) {
  const Corpus& c = corpus();
  std::vector<std::uint8_t> out(1u << 20);
  double ours = 0, zlib = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < c.streams.size(); ++i) {
      const auto* in = reinterpret_cast<const std::uint8_t*>(c.streams[i].data());
      const auto t0 = std::chrono::steady_clock::now();
      if (!vesk::inflateRaw(in, c.streams[i].size(), out.data(), c.sizes[i])) state.SkipWithError("ours failed");
      const auto t1 = std::chrono::steady_clock::now();
      if (!zlibInflate(c.streams[i], out.data(), c.sizes[i])) state.SkipWithError("zlib failed");
      const auto t2 = std::chrono::steady_clock::now();
      ours += std::chrono::duration<double>(t1 - t0).count();
      zlib += std::chrono::duration<double>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(out.data());
  }
  const double mib = double(c.data.size()) * double(state.iterations()) / (1 << 20);
  state.counters["ours_MiB/s"] = mib / ours;
  state.counters["zlib_MiB/s"] = mib / zlib;
  state.counters["ratio"] = zlib / ours;
}
BENCHMARK(BM_InflateAgainstZlib)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
