// PNG pictures: an uncompressed writer for RGB and RGBA, and the reader of
// the asset library (model packs decode embedded pictures with it too).
// Buffers are tightly packed rows, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/png_read.h"

namespace vesk {

// Write the picture to path (through path.new and a rename, so a picture is
// either whole or absent). False when the buffer is shorter than
// width x height x channels or the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
bool writePngRgba(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba);

}  // namespace vesk
