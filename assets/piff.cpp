/*
 * Decodes little-endian values and walks the chunks of a PIFF image held in memory; chunks starts
 * right after the header without testing it, so hasForm has to be asked first.
 */
#include "assets/piff.h"

#include <cstring>

namespace vesk::piff {

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

float leFloat(const std::uint8_t* p) {
  const std::uint32_t bits = le32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

bool hasForm(const std::uint8_t* header, std::size_t size, std::string_view form) {
  return size >= kHeaderSize && std::memcmp(header, "PIFF", 4) == 0 && form.size() == 4 &&
         std::memcmp(header + 8, form.data(), 4) == 0;
}

std::vector<Chunk> chunks(const std::uint8_t* data, std::size_t size, std::string_view id) {
  std::vector<Chunk> found;
  std::size_t at = kHeaderSize;
  while (at <= size && size - at >= kChunkHeaderSize) {
    const std::uint32_t n = le32(data + at + 4);
    if (std::memcmp(data + at, id.data(), 4) == 0) found.push_back({at + kChunkHeaderSize, n});
    // Chunks follow each other without padding: one at 12 with n = 10 puts the next at 12 + 8 + 10
    // = 30. A size that runs past the end moves at beyond size, which ends the walk.
    at += kChunkHeaderSize + std::size_t(n);
  }
  return found;
}

}  // namespace vesk::piff
