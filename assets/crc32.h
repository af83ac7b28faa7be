// CRC-32 of zip and PNG (ISO-HDLC: reflected 0xEDB88320, inverted in and out).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

// Continues from crc (0 to start): crc32(b, n2, crc32(a, n1, 0)) is the CRC of a then b.
// Uses the fastest path this processor runs.
std::uint32_t crc32(const void* data, std::size_t length, std::uint32_t crc);

// The ways of computing it: eight tables, or folding with carry-less
// multiplication. Tests and benchmarks pin one; every path gives the same CRC.
enum class Crc32Path { Tables, CarrylessMultiply };
bool crc32PathAvailable(Crc32Path path);
std::uint32_t crc32(const void* data, std::size_t length, std::uint32_t crc, Crc32Path path);

}  // namespace vesk
