// The jukebox's cache of measured arcade lengths, read back whole as the
// game does at start: four finished files of 260 codes in all (the arcade's
// music and effects), against reading the same four files' bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/against_the_bytes.h"
#include "game/audio/jukebox.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Jukebox;

constexpr int kParts = 4, kCodes = 260;
const std::string kKey = "v2-0123456789abcdef-f1";

struct Cache {
  vesk::test::TempDir dir;
  std::vector<std::string> files;

  Cache() {
    for (int part = 0; part < kParts; ++part) {
      std::string text = "vesk-jukebox-arcade-lengths " + kKey + "-" + std::to_string(part) + "of4\n";
      for (int code = part; code < kCodes; code += kParts) {
        char line[96];
        std::snprintf(line, sizeof line, "%06X %.2f %.2f %.2f %d\n", 0xA01000 + code, 12.5 + code, 1.25,
                      11.25 + code, code % 3 == 0);
        text += line;
      }
      files.push_back(dir.write(Jukebox::lengthsFile("", part), text + "end\n"));
    }
  }
};

const Cache& cache() {
  static const Cache c;
  return c;
}

void BM_ReadArcadeLengthsCache(benchmark::State& state) {
  vesk::bench::againstTheBytes(state, cache().files, [] {
    bool complete = false;
    const Jukebox::Lengths lengths = Jukebox::readArcadeLengthsAll(cache().dir.path().string(), &complete, &kKey);
    return complete && lengths.size() == kCodes;
  });
}
BENCHMARK(BM_ReadArcadeLengthsCache);

}  // namespace
