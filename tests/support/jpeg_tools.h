// Pictures made and decoded by libjpeg's own tools (cjpeg, djpeg), the
// reference of the JPEG tests and benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::test {

// A picture of 1 (grey) or 3 (RGB) channels, rows top first.
struct Pnm {
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> pixels;
};

// An RGB test picture: smooth gradients, hard edges and some noise, so that
// every part of the decoder has work.
Pnm testPicture(int width, int height, unsigned seed = 1);

bool writePnm(const std::string& path, const Pnm& picture);
// A binary PGM or PPM; width 0 when the file is none.
Pnm readPnm(const std::string& path);

// cjpeg with the options turns the picture into the JPEG file at path.
bool cjpeg(const Pnm& picture, const std::vector<std::string>& options, const std::string& path);
// djpeg's decoding with nearest-neighbour upsampling and the float inverse
// DCT, the closest to our decoder; width 0 when djpeg failed.
Pnm djpeg(const std::string& jpegPath);

// The largest difference of a colour channel between RGBA pixels and a
// reference of the same size (grey counts for all three channels); -1 when
// the sizes differ.
int largestDifference(const std::vector<std::uint8_t>& rgba, const Pnm& reference);

}  // namespace vesk::test
