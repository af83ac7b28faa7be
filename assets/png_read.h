// The PNG reader: the common non-interlaced PNGs (every colour type and bit
// depth) into 8-bit RGBA, tightly packed rows, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// Read a PNG of at most 4096 x 4096 into 8-bit RGBA. On failure the outputs
// are left untouched and error holds the name (or path) and the reason.
bool readPngRgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                 std::string& error);
bool readPngRgbaMem(const std::uint8_t* data, std::size_t size, const std::string& name, int& width,
                    int& height, std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace vesk
