// JPEG pictures: our own decoder of the sequential Huffman-coded 8-bit
// process (baseline and extended, frame types SOF0 and SOF1) with one or three
// components, sampling factors 1 to 4, restart intervals and Adobe's RGB
// marker, into 8-bit RGBA. Anything else is refused with a message that says
// what to do. Buffers are tightly packed rows, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// Read a JPEG of at most 8192 x 8192 into RGBA (alpha 255). On failure the
// outputs are left untouched and error holds the name (or path), ": " and
// the reason. Data that end inside a scan decode as if zero bits followed.
bool readJpegRgba(const std::string& path, int& width, int& height,
                  std::vector<std::uint8_t>& rgba, std::string& error);
bool readJpegRgbaMem(const std::uint8_t* data, std::size_t size, const std::string& name,
                     int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace vesk
