// The cache of measured arcade lengths: four text files, each written line
// by line by its own worker process and read back while it grows. A key in
// the header ties a file to the ROM images, the chip variant and the share
// of codes it holds; an end line marks it finished.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/scsp.h"
#include "audio/sound_board.h"
#include "game/audio/jukebox.h"
#include "util/fnv1a.h"

namespace vesk::game {

namespace {

constexpr char kHeader[] = "vesk-jukebox-arcade-lengths ";
constexpr size_t kHeaderSize = sizeof kHeader - 1;  // 28
constexpr int kVersion = 2;
constexpr int kParts = 4;

std::uint64_t fnv1a(std::uint64_t h, const std::vector<std::uint8_t>& bytes) {
  return vesk::fnv1a(h, bytes.data(), bytes.size());
}

bool plausibleSeconds(double seconds) { return std::isfinite(seconds) && std::fabs(seconds) <= 24 * 60 * 60; }

std::string partKey(const std::string& romKey, int part, int parts) {
  return romKey + "-" + std::to_string(part) + "of" + std::to_string(parts);
}

}  // namespace

std::string Jukebox::romKey(const std::vector<std::uint8_t>& program, const std::vector<std::uint8_t>& samples) {
  char key[64];
  std::snprintf(key, sizeof key, "v%d-%016" PRIx64 "-f%d", kVersion, fnv1a(fnv1a(kFnv1aBasis, program), samples),
                audio::vesk_scsp_fix);
  return key;
}

std::string Jukebox::lengthsFile(const std::string& folder, int part) {
  return (std::filesystem::path(folder) / ("jukebox_arcade_lengths_" + std::to_string(part + 1) + ".txt")).string();
}

Jukebox::Lengths Jukebox::readArcadeLengths(const std::string& path, std::string* key, bool* complete) {
  if (complete) *complete = false;
  Lengths lengths;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line.compare(0, kHeaderSize, kHeader) != 0) return lengths;
  if (key) *key = line.substr(kHeaderSize);
  // A line counts only once its line feed is there: the writer may be in
  // the middle of the last one.
  while (std::getline(in, line) && !in.eof()) {
    if (line == "end") {
      if (complete) *complete = true;
      break;
    }
    unsigned code = 0;
    ArcadeLength m;
    int loops = 0;
    if (std::sscanf(line.c_str(), "%x %lf %lf %lf %d", &code, &m.total, &m.intro, &m.loop, &loops) != 5) continue;
    // A damaged file's inf, nan or 1e300 is no length: no piece plays a day.
    if (!plausibleSeconds(m.total) || !plausibleSeconds(m.intro) || !plausibleSeconds(m.loop)) continue;
    m.measured = true;
    m.loops = loops != 0;
    lengths[code] = m;
  }
  return lengths;
}

int Jukebox::measureArcadeFile(const std::vector<std::uint8_t>& program, const std::vector<std::uint8_t>& samples,
                               const std::string& path, int part, int parts, const Progress& progress) {
  parts = std::max(parts, 1);
  const std::string wanted = partKey(romKey(program, samples), part, parts);
  std::string key;
  bool complete = false;
  Lengths kept = readArcadeLengths(path, &key, &complete);
  if (key == wanted && complete) return 0;
  if (key != wanted) kept.clear();

  audio::SoundBoard board;
  std::string err;
  if (!board.load(program, samples, err)) {
    std::fprintf(stderr, "jukebox lengths: %s\n", err.c_str());
    return -1;
  }
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  // The file grows in place, a line at a time, so that the game can read
  // each measured code while the rest is measured; a stopped worker's lines
  // are kept by the next one.
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return -1;
  const auto put = [out](const char* text) { return std::fputs(text, out) >= 0 && std::fflush(out) == 0; };
  const auto entry = [](std::uint32_t code, const ArcadeLength& m) {
    char line[96];
    std::snprintf(line, sizeof line, "%06X %.2f %.2f %.2f %d\n", static_cast<unsigned>(code), m.total, m.intro,
                  m.loop, m.loops ? 1 : 0);
    return std::string(line);
  };
  bool ok = put((kHeader + wanted + "\n").c_str());
  for (const auto& [code, m] : kept) ok = ok && put(entry(code, m).c_str());

  const char* only = std::getenv("VESK_JUKEBOX_CODES");
  int count = 0;
  const auto codes = arcadeCodes();
  for (size_t j = 0; j < codes.size() && ok; ++j) {
    const auto [code, music] = codes[j];
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(code));
    if (static_cast<int>(j % static_cast<size_t>(parts)) != part || kept.count(code) ||
        (only && !std::strstr(only, hex)))
      continue;
    std::string diag;
    const ArcadeLength m = measureArcade(board, code, music, &diag);
    ok = put(entry(code, m).c_str());
    if (progress) progress(code, m, diag);
    ++count;
  }
  ok = ok && put("end\n");
  return std::fclose(out) == 0 && ok ? count : -1;
}

Jukebox::Lengths Jukebox::readArcadeLengthsAll(const std::string& folder, bool* complete, const std::string* key) {
  Lengths all;
  bool whole = true;
  for (int part = 0; part < kParts; ++part) {
    std::string fileKey;
    bool done = false;
    const Lengths one = readArcadeLengths(lengthsFile(folder, part), &fileKey, &done);
    if (key && fileKey != partKey(*key, part, kParts)) {
      whole = false;
      continue;
    }
    whole = whole && done;
    for (const auto& [code, m] : one) all[code] = m;
  }
  if (complete) *complete = whole;
  return all;
}

}  // namespace vesk::game
