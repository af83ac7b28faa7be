// A writer of event-script files in the PC edition's layout: a PIFF header,
// then a body of 32-bit words addressed by body offsets.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::test {

class EventFileWriter {
 public:
  // A body of `words` zero words.
  explicit EventFileWriter(std::size_t words = 1024) : body(words, 0) {}
  void put(std::uint32_t offset, std::uint32_t w) {
    if (offset / 4 >= body.size()) body.resize(offset / 4 + 1, 0);
    body[offset / 4] = w;
  }
  void putF(std::uint32_t offset, float v) { put(offset, std::bit_cast<std::uint32_t>(v)); }
  // Words from offset on; returns the offset after them.
  std::uint32_t words(std::uint32_t offset, const std::vector<std::int64_t>& ws) {
    for (const std::int64_t w : ws) {
      put(offset, static_cast<std::uint32_t>(w));
      offset += 4;
    }
    return offset;
  }
  // A spawn record of a kind at an offset.
  void spawnRecord(std::uint32_t at, std::uint32_t kind, float x, float y, float z, std::uint16_t heading,
                   std::uint16_t frame, std::uint32_t creature) {
    put(at, kind);
    putF(at + 8, x);
    putF(at + 12, y);
    putF(at + 16, z);
    put(at + 24, heading);
    put(at + 32, static_cast<std::uint32_t>(frame) << 16);
    put(at + 36, creature);
  }
  // The whole file; `cut` bytes dropped from its end.
  std::string bytes(std::size_t cut = 0) const {
    std::string out = "PIFF";
    out.append(36, '\0');
    for (const std::uint32_t w : body)
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((w >> (8 * k)) & 0xFF));
    out.resize(out.size() - cut);
    return out;
  }
  std::vector<std::uint32_t> body;
};

}  // namespace vesk::test
