// The PIFF container of the PC edition's RBH and VMC files: a 12-byte
// header ("PIFF", a word no reader uses, a form id) and a flat run of
// chunks, each an id, a 32-bit size and its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk::piff {

inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kChunkHeaderSize = 8;

// "PIFF" at 0 and the form id (e.g. "RBHF", "VVTP") at 8.
bool hasForm(const std::uint8_t* header, std::size_t size, std::string_view form);

struct Chunk {
  std::size_t offset = 0;  // of the data
  std::uint32_t size = 0;  // as recorded; the data may run past the file's end
};

// The chunks with the given id, in file order, of a file held in memory.
std::vector<Chunk> chunks(const std::uint8_t* data, std::size_t size, std::string_view id);

std::uint16_t le16(const std::uint8_t* p);
std::uint32_t le32(const std::uint8_t* p);
float leFloat(const std::uint8_t* p);

}  // namespace vesk::piff
