#include "game/checks/cd_audio.h"

#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "game/checks/disc_image.h"
#include "util/file_io.h"

namespace vesk::disc {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFrameBytes = 2352;  // one CD frame: 1/75 s
constexpr std::int64_t kHalfSecond = 22050;  // sample frames in a loudness window
constexpr std::int64_t kTail = 83790;        // 1.9 s kept after the last loud window
constexpr double kLoud = 104.0;              // RMS of a window that counts as sound
constexpr std::size_t kHeader = 44;

struct Track {
  std::string file;  // the data file of the last FILE line before it
  int number = 0;
  bool audio = false;
  std::int64_t index0 = -1;  // in CD frames; -1 when absent
  std::int64_t index1 = -1;
};

bool startsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

int trackNumber(const std::string& rest) {
  std::size_t i = rest.find_first_not_of(" \t");
  long long n = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) n = std::min(n * 10 + (rest[i] - '0'), 1LL << 30);
  return int(n);
}

std::vector<Track> readSheet(const std::string& sheet) {
  std::vector<Track> tracks;
  std::ifstream in(sheet, std::ios::binary);
  std::string line, file;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.erase(0, std::min(line.find_first_not_of(" \t"), line.size()));
    if (startsWith(line, "FILE")) {
      file = cueFile(sheet, cueFileName(line));
    } else if (startsWith(line, "TRACK")) {
      tracks.push_back({file, trackNumber(line.substr(5)), line.find("AUDIO") != std::string::npos});
    } else if (startsWith(line, "INDEX") && !tracks.empty()) {
      int index = 0, minutes = 0, seconds = 0, frames = 0;
      if (std::sscanf(line.c_str() + 5, "%d %d:%d:%d", &index, &minutes, &seconds, &frames) != 4) continue;
      const std::int64_t at = (std::int64_t(minutes) * 60 + seconds) * 75 + frames;
      if (index == 0) tracks.back().index0 = at;
      if (index == 1) tracks.back().index1 = at;
    }
  }
  return tracks;
}

// The samples after the header, little-endian 16-bit, two a frame.
struct Pcm {
  const std::string& bytes;
  std::int16_t sample(std::int64_t i) const {
    const std::size_t at = kHeader + std::size_t(i) * 2;
    return std::int16_t(std::uint16_t(std::uint8_t(bytes[at])) | std::uint16_t(std::uint8_t(bytes[at + 1])) << 8);
  }
  // The half second of sound before frame e.
  bool loud(std::int64_t e) const {
    double sum = 0;
    for (std::int64_t i = 2 * (e - kHalfSecond); i < 2 * e; ++i) sum += double(sample(i)) * sample(i);
    return std::sqrt(sum / double(2 * kHalfSecond)) >= kLoud;
  }
};

// The frames to keep: up to the end of the last loud half second, plus
// 1.9 s; a lone loud half second after two seconds of quiet (a click at
// the end of a track) is cut away with the quiet before it.
std::int64_t keptFrames(const Pcm& pcm, std::int64_t frames) {
  std::int64_t e = frames / kHalfSecond * kHalfSecond;
  if (frames >= kHalfSecond) {
    for (;;) {
      while (e >= kHalfSecond && !pcm.loud(e)) e -= kHalfSecond;
      if (e < kHalfSecond) break;
      std::int64_t x = e;
      while (x >= kHalfSecond && pcm.loud(x)) x -= kHalfSecond;
      std::int64_t q = x;
      for (int step = 0; step < 4 && q >= kHalfSecond && !pcm.loud(q); ++step) q -= kHalfSecond;
      if (e - x >= 2 * kHalfSecond) break;
      if (x - q < 4 * kHalfSecond) break;
      e = x;
      if (e < kHalfSecond) break;
    }
  }
  return std::min(e + kTail, frames);
}

void putLe(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + std::size_t(i)] = char(v >> (8 * i));
}

void wavHeader(std::string& s, std::uint32_t frames) {
  s.replace(0, 16, "RIFF\0\0\0\0WAVEfmt ", 16);
  putLe(s, 4, frames * 4 + 36, 4);
  putLe(s, 16, 16, 4);
  putLe(s, 20, 1, 2);
  putLe(s, 22, 2, 2);
  putLe(s, 24, 44100, 4);
  putLe(s, 28, 176400, 4);
  putLe(s, 32, 4, 2);
  putLe(s, 34, 16, 2);
  s.replace(36, 4, "data");
  putLe(s, 40, frames * 4, 4);
}

// The track's frames after room for the header; empty when none were read.
std::string readTrack(const std::vector<Track>& tracks, std::size_t i, std::string& error) {
  const Track& t = tracks[i];
  std::FILE* f = std::fopen(t.file.c_str(), "rb");
  if (!f) {
    error = "cannot read " + t.file;
    return "";
  }
  std::int64_t end = ::fseeko(f, 0, SEEK_END) == 0 ? std::int64_t(::ftello(f)) : 0;
  if (i + 1 < tracks.size() && tracks[i + 1].file == t.file) {
    // The next track's pregap is not part of this one. A next track
    // without any index says nothing about where this one ends.
    const Track& next = tracks[i + 1];
    const std::int64_t at = next.index0 >= 0 ? next.index0 : next.index1;
    if (at >= 0) end = std::min(end, at * kFrameBytes);
  }
  const std::int64_t start = t.index1 * kFrameBytes;
  std::string bytes;
  if (end > start && ::fseeko(f, off_t(start), SEEK_SET) == 0) {
    const std::size_t frames = std::size_t((end - start) / 4);
    bytes.resize(kHeader + frames * 4);
    const std::size_t got = std::fread(bytes.data() + kHeader, 4, frames, f);
    bytes.resize(kHeader + got * 4);
  }
  std::fclose(f);
  return bytes.size() > kHeader ? bytes : "";
}

}  // namespace

std::int32_t ripAudio(const std::string& path, const std::string& outputDir, std::string& error) {
  const std::string sheet = cueFor(path);
  if (sheet.empty()) return 0;
  const std::vector<Track> tracks = readSheet(sheet);
  std::int32_t written = 0;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const Track& t = tracks[i];
    if (!t.audio || t.index1 < 0 || t.number < 1 || t.number > 99) continue;
    std::string bytes = readTrack(tracks, i, error);
    if (bytes.empty()) continue;
    const std::int64_t frames = std::int64_t(bytes.size() - kHeader) / 4;
    const std::int64_t kept = keptFrames(Pcm{bytes}, frames);
    bytes.resize(kHeader + std::size_t(kept) * 4);
    wavHeader(bytes, std::uint32_t(kept));

    std::error_code ec;
    fs::create_directories(outputDir, ec);
    char name[16];
    std::snprintf(name, sizeof name, "Track%02d.wav", t.number);
    const std::string out = (fs::path(outputDir) / name).string();
    std::string why;
    if (replaceFile(out, bytes, why))
      ++written;
    else
      error = "cannot write " + out;
  }
  return written;
}

}  // namespace vesk::disc
