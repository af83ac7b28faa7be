// The model pack readers on files at the size of their limits, each against
// reading the same file's bytes in the same run: an OBJ of 1,048,576
// triangles (one face line each) and a 20 MB glTF text whose JSON holds some
// 1.9 million values. The counters give the reader's time over the read's;
// the triangle limit tested at each triangle and the value count are part of
// the reader's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/gltf.h"
#include "assets/obj_import.h"
#include "tests/support/temp_dir.h"

namespace {

// Three corners and 1,048,576 faces over them.
std::string objText() {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";
  for (std::size_t i = 0; i < vesk::kModelTriangleLimit; ++i) text += "f 1/1 2/2 3/3\n";
  return text;
}

// One triangle from a data: URI buffer, and the rest of 20 MB in numbers of
// the node's "extras", as an exporter's custom data may be.
std::string gltfText() {
  // Positions (0,0,0), (1,0,0), (0,1,0) as little-endian floats.
  const std::string positions = "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA";
  std::string text =
      R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"meshes":[{"primitives":[{"attributes":)"
      R"({"POSITION":0}}]}],"buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,)" +
      positions +
      R"("}],"bufferViews":[{"buffer":0,"byteLength":36}],"accessors":[{"bufferView":0,"componentType":5126,)"
      R"("count":3,"type":"VEC3"}],"nodes":[{"mesh":0,"extras":[)";
  for (std::size_t i = 0; text.size() < (20u << 20); ++i) text += (i ? ",1234.5678" : "1234.5678");
  return text + "]}]}";
}

struct Files {
  vesk::test::TempDir dir;
  std::string obj = dir.write("big.obj", objText());
  std::string gltf = dir.write("big.gltf", gltfText());
};

const Files& files() {
  static const Files f;
  return f;
}

template <class Reader>
void againstTheRead(benchmark::State& state, const std::string& path, Reader reader) {
  double ours = 0, read = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!vesk::detail::readModelBytes(path, bytes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes.data());
    const auto t1 = std::chrono::steady_clock::now();
    vesk::ImportModel model;
    if (!reader(path, model, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(model.tris.data());
    const auto t2 = std::chrono::steady_clock::now();
    read += std::chrono::duration<double>(t1 - t0).count();
    ours += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["reader_ms"] = 1000 * ours / static_cast<double>(state.iterations());
  state.counters["read_ms"] = 1000 * read / static_cast<double>(state.iterations());
  state.counters["reader_over_read"] = read > 0 ? ours / read : 0;
}

void BM_ReadObjOfTheTriangleLimit(benchmark::State& state) { againstTheRead(state, files().obj, vesk::readObj); }
BENCHMARK(BM_ReadObjOfTheTriangleLimit)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadGltfOf20Megabytes(benchmark::State& state) { againstTheRead(state, files().gltf, vesk::readGltf); }
BENCHMARK(BM_ReadGltfOf20Megabytes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
