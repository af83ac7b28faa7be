// CRC-32 of zip and PNG (ISO-HDLC: reflected 0xEDB88320, inverted in and out).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

// Continues from crc (0 to start): crc32(b, n2, crc32(a, n1, 0)) is the CRC of a then b.
std::uint32_t crc32(const void* data, std::size_t length, std::uint32_t crc);

}  // namespace vesk
