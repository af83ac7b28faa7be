// ImageMagick's gamma of a picture, the reference for the gamma pass over
// whole frames: the picture goes to ImageMagick and back as PNG files that
// libpng writes and reads (for test programs that link libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/png_files.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// 8-bit RGB (top row first) through `convert -gamma` (the gamma as text,
// such as "1.05"); empty when a step fails.
inline std::vector<std::uint8_t> magickGamma(const std::vector<std::uint8_t>& rgb, int width, int height,
                                             const std::string& gamma) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(rgb.size() / 3 * 4);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  TempDir dir;
  if (!writeLibpngRgba(dir.file("in.png"), width, height, rgba) ||
      runTool({"convert-im6.q16", dir.file("in.png"), "-gamma", gamma, "-depth", "8", dir.file("out.png")}) != 0)
    return {};
  int w = 0, h = 0;
  std::vector<std::uint8_t> out;
  if (!readLibpngRgba(dir.file("out.png"), w, h, out) || w != width || h != height) return {};
  std::vector<std::uint8_t> back;
  back.reserve(out.size() / 4 * 3);
  for (std::size_t i = 0; i + 3 < out.size(); i += 4) back.insert(back.end(), {out[i], out[i + 1], out[i + 2]});
  return back;
}

}  // namespace vesk::test
