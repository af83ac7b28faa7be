/*
 * Carries test pictures to the JPEG command-line tools and back as binary PGM or PPM files. cjpeg
 * writes its source with writePnm, djpeg reads its result with readPnm, and largestDifference
 * measures decoded RGBA pixels against such a result. Failures come back as values (false, an
 * empty picture or -1), so a caller must test them before using the pixels.
 */
#include "tests/support/jpeg_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/run_tool.h"

namespace vesk::test {

Pnm testPicture(int width, int height, unsigned seed) {
  Pnm p{width, height, 3, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  std::mt19937 rng(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * width + x) * 3];
      const bool block = ((x / 13) + (y / 11)) % 3 == 0;
      // From -10 to 10, and the same for the same seed, since mt19937's sequence is fixed by the
      // standard.
      const int noise = static_cast<int>(rng() % 21) - 10;
      // The max keeps a picture one pixel wide or high from dividing by zero.
      const int v[3] = {x * 255 / std::max(1, width - 1),
                        block ? 230 : y * 255 / std::max(1, height - 1),
                        128 + static_cast<int>(90 * std::sin(x * 0.31 + y * 0.17)) + noise};
      for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(std::clamp(v[c], 0, 255));
    }
  return p;
}

bool writePnm(const std::string& path, const Pnm& picture) {
  std::ofstream out(path, std::ios::binary);
  out << (picture.channels == 1 ? "P5" : "P6") << "\n"
      << picture.width << " " << picture.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(picture.pixels.data()),
            static_cast<std::streamsize>(picture.pixels.size()));
  return static_cast<bool>(out);
}

Pnm readPnm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  // Takes the one whitespace byte after the 255; left in, it would become the first sample and
  // shift all the others.
  in.get();
  if ((magic != "P5" && magic != "P6") || max != 255 || w <= 0 || h <= 0) return {};
  Pnm p{w, h, magic == "P5" ? 1 : 3, {}};
  p.pixels.resize(static_cast<std::size_t>(w) * h * p.channels);
  in.read(reinterpret_cast<char*>(p.pixels.data()), static_cast<std::streamsize>(p.pixels.size()));
  // A file shorter than its header promises fails the read and gives the empty picture.
  return in ? p : Pnm{};
}

bool cjpeg(const Pnm& picture, const std::vector<std::string>& options, const std::string& path) {
  const std::string source = path + ".source.ppm";
  if (!writePnm(source, picture)) return false;
  std::vector<std::string> argv{"cjpeg"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.insert(argv.end(), {"-outfile", path, source});
  const bool ok = runTool(argv) == 0;
  std::remove(source.c_str());
  return ok;
}

Pnm djpeg(const std::string& jpegPath) {
  const std::string out = jpegPath + ".djpeg.pnm";
  if (runTool({"djpeg", "-nosmooth", "-dct", "float", "-pnm", "-outfile", out, jpegPath}) != 0)
    return {};
  Pnm p = readPnm(out);
  std::remove(out.c_str());
  return p;
}

int largestDifference(const std::vector<std::uint8_t>& rgba, const Pnm& reference) {
  const std::size_t n = static_cast<std::size_t>(reference.width) * reference.height;
  // An empty picture has n = 0, which an empty rgba would match; the width test makes that -1, not
  // a perfect 0.
  if (reference.width == 0 || rgba.size() != n * 4) return -1;
  int largest = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      // Pixel 5 is compared with byte 5 three times for grey, with bytes 15 to 17 for RGB; alpha
      // is left out.
      const int ref = reference.pixels[i * reference.channels + (reference.channels == 1 ? 0 : c)];
      largest = std::max(largest, std::abs(rgba[i * 4 + c] - ref));
    }
  return largest;
}

}  // namespace vesk::test
