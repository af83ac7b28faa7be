// PNG pictures: an uncompressed writer for RGB and RGBA, and a reader of the
// common non-interlaced PNGs (every colour type and bit depth) into RGBA.
// Buffers are tightly packed rows, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// Write the picture to path (through path.new and a rename, so a picture is
// either whole or absent). False when the buffer is shorter than
// width x height x channels or the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
bool writePngRgba(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba);

// Read a PNG of at most 4096 x 4096 into 8-bit RGBA. On failure the outputs
// are left untouched and error holds the name (or path) and the reason.
bool readPngRgba(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                 std::string& error);
bool readPngRgbaMem(const std::uint8_t* data, std::size_t size, const std::string& name, int& width,
                    int& height, std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace vesk
