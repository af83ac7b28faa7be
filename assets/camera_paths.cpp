/*
 * Reads camera rails from a file into key tracks and samples them at a given time. Loading follows
 * offsets from a table to a record of six tracks and keeps only keys whose times rise, which the
 * sampling relies on when it divides by the gap between two keys. Sampling evaluates each track by
 * itself, three for the eye and three for the target.
 */
#include "assets/camera_paths.h"

#include <algorithm>
#include <cstring>

#include "assets/region_reader.h"
#include "util/file_io.h"

namespace vesk {

namespace {

// The offsets stored in the file count from here, not from the start of the file.
constexpr std::uint64_t kData = 40;  // the BODY data of the file's fixed layout
constexpr std::uint64_t kKeySize = 16;

}  // namespace

bool CameraPaths::load(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> file;
  if (!readFile(path, file, error)) return false;
  // 44 bytes are the 40 before the data plus the first table word, which gives the path count.
  if (file.size() < 44 || std::memcmp(file.data(), "PIFF", 4) != 0 || std::memcmp(file.data() + 32, "BODY", 4) != 0) {
    error = path + ": not a ROVIRA.RBH";
    return false;
  }
  const RegionReader r(file);
  // A table word claims the path count; no more paths than table entries
  // inside the file are made, so a damaged word cannot ask for billions.
  const std::uint64_t count = std::min<std::uint64_t>(r.u32(kData) / 4, (file.size() - kData) / 4);
  std::vector<Path> loaded(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t record = kData + r.u32(kData + 4 * i);
    for (std::uint64_t g = 0; g < 6; ++g) {
      const std::uint64_t track = kData + r.u32(record + 4 * g);  // 0 when the entry lies outside
      const std::uint16_t keys = r.u16(track);
      std::vector<Key>& out = loaded[i].tracks[g];
      for (std::uint64_t k = 0; k < keys; ++k) {
        Key key;
        if (!r.read(track + 4 + kKeySize * k, key)) break;
        // The negated test also stops at a NaN time. An equal time would make a segment of length
        // 0 in eval; the keys read so far are kept.
        if (!out.empty() && !(key.time > out.back().time)) break;
        out.push_back(key);
      }
    }
  }
  paths = std::move(loaded);
  return true;
}

float CameraPaths::length(std::int32_t index) const {
  if (!has(index)) return 0.0f;
  const std::vector<Key>& track = paths[std::size_t(index)].tracks[0];
  return track.empty() ? 0.0f : track.back().time;
}

float CameraPaths::eval(const std::vector<Key>& keys, float t) {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  // The first key at or after t; t lies past the first key, so b - 1 exists and is earlier than t.
  const auto b = std::find_if(keys.begin() + 1, keys.end(), [t](const Key& k) { return k.time >= t; });
  if (b == keys.end()) return keys.back().value;
  const Key& a = *(b - 1);
  // Tangents are slopes per unit of time, so they are scaled by d to fit s in 0-1. Keys (0, 2) and
  // (10, 4) with outTangent 0.4 and inTangent 0 give 3 + 0.125 * 10 * 0.4 = 3.5 at t = 5.
  const float d = b->time - a.time;
  const float s = (t - a.time) / d;
  const float s2 = s * s;
  const float s3 = s * s2;
  const float h00 = (s3 + s3) - 3 * s2 + 1;
  const float h10 = (s3 - (s2 + s2)) + s;
  const float h01 = 3 * s2 - (s3 + s3);
  const float h11 = s3 - s2;
  return (((h00 * a.value) + (h10 * d * a.outTangent)) + (h01 * b->value)) + (h11 * d * b->inTangent);
}

bool CameraPaths::evaluate(std::int32_t index, float time, float* eye, float* target) const {
  if (!has(index)) return false;
  const Path& p = paths[std::size_t(index)];
  for (std::size_t j = 0; j < 3; ++j) {
    // Each track clamps to its own first and last key, and an empty one gives 0.
    eye[j] = eval(p.tracks[j], time);
    target[j] = eval(p.tracks[3 + j], time);
  }
  return true;
}

}  // namespace vesk
