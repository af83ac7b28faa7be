// The PNG and JPEG readers on damaged files: real files with random bits
// flipped, bytes changed, put in, taken out or cut off. The sanitizers of the
// test build catch any read outside a buffer or undefined arithmetic; the
// readers must answer each file with a whole picture or their error text.
// VESK_FUZZ_SECONDS makes the loop as long as wanted.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "render/jpeg.h"
#include "render/png.h"
#include "tests/support/fuzz_budget.h"
#include "tests/support/jpeg_tools.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Reader = bool (*)(const std::uint8_t*, std::size_t, const std::string&, int&, int&, Bytes&,
                        std::string&);

void be32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(Bytes& png, const char* type, const Bytes& data) {
  be32(png, static_cast<std::uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  be32(png, static_cast<std::uint32_t>(::crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A zlib-compressed PNG whose rows use every filter type, so that the
// mutations reach the inflater and each unfilter path.
Bytes compressedPng(int width, int height, int depth, int colourType, int channels,
                    const Bytes& palette, const Bytes& transparency) {
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  be32(header, static_cast<std::uint32_t>(width));
  be32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {static_cast<std::uint8_t>(depth),
                               static_cast<std::uint8_t>(colourType), 0, 0, 0});
  chunk(png, "IHDR", header);
  if (!palette.empty()) chunk(png, "PLTE", palette);
  if (!transparency.empty()) chunk(png, "tRNS", transparency);
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * depth * channels + 7) / 8;
  std::mt19937 rng(5);
  Bytes raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(static_cast<std::uint8_t>(y % 5));
    for (std::size_t i = 0; i < rowBytes; ++i) raw.push_back(static_cast<std::uint8_t>(rng()));
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes z(size);
  compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  z.resize(size);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  return png;
}

Bytes mutated(const Bytes& seed, std::mt19937& rng) {
  Bytes b = seed;
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits && !b.empty(); ++e) {
    const std::size_t at = rng() % b.size();
    switch (rng() % 5) {
      case 0: b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
      case 1: b[at] = static_cast<std::uint8_t>(rng()); break;
      case 2: b.insert(b.begin() + static_cast<long>(at), static_cast<std::uint8_t>(rng())); break;
      case 3: b.erase(b.begin() + static_cast<long>(at)); break;
      default: b.resize(at); break;
    }
  }
  return b;
}

TEST(PictureRead, MutatedPngAndJpegFilesGiveAPictureOrTheirError) {
  vesk::test::TempDir dir;
  struct Seed {
    const char* name;
    Reader read;
    Bytes file;
    long rounds = 0, decoded = 0;
  };
  std::vector<Seed> seeds;
  const vesk::test::Pnm picture = vesk::test::testPicture(37, 29);
  const std::vector<std::vector<std::string>> jpegOptions = {
      {}, {"-grayscale", "-restart", "1B"}, {"-sample", "1x1,1x1,1x1", "-quality", "3"}, {"-rgb"}};
  for (std::size_t i = 0; i < jpegOptions.size(); ++i) {
    const std::string path = dir.file("seed" + std::to_string(i) + ".jpg");
    ASSERT_TRUE(vesk::test::cjpeg(picture, jpegOptions[i], path));
    const std::string file = vesk::test::readAll(path);
    seeds.push_back({"jpeg", vesk::readJpegRgbaMem, Bytes(file.begin(), file.end())});
  }
  seeds.push_back({"png rgba", vesk::readPngRgbaMem, compressedPng(19, 13, 8, 6, 4, {}, {})});
  seeds.push_back({"png palette", vesk::readPngRgbaMem,
                   compressedPng(23, 11, 4, 3, 1, Bytes(3 * 16, 0x5A), Bytes(8, 0x80))});
  seeds.push_back({"png grey 16", vesk::readPngRgbaMem,
                   compressedPng(9, 7, 16, 0, 1, {}, {0x12, 0x34})});

  for (Seed& seed : seeds) {
    int width = 0, height = 0;
    Bytes rgba;
    std::string error;
    ASSERT_TRUE(seed.read(seed.file.data(), seed.file.size(), "seed", width, height, rgba, error))
        << seed.name << ": " << error;
  }

  vesk::test::FuzzBudget budget(3000);
  std::mt19937 rng(1234);
  while (budget.next()) {
    Seed& seed = seeds[rng() % seeds.size()];
    const Bytes file = mutated(seed.file, rng);
    int width = -1, height = -1;
    Bytes rgba;
    std::string error;
    ++seed.rounds;
    if (seed.read(file.data(), file.size(), "m", width, height, rgba, error)) {
      ++seed.decoded;
      ASSERT_GT(width, 0) << seed.name;
      ASSERT_GT(height, 0) << seed.name;
      ASSERT_EQ(rgba.size(), static_cast<std::size_t>(width) * height * 4) << seed.name;
    } else {
      ASSERT_EQ(error.rfind("m: ", 0), 0u) << seed.name << ": " << error;
      ASSERT_EQ(width, -1) << seed.name;
      ASSERT_TRUE(rgba.empty()) << seed.name;
    }
  }
  // Much of the damage leaves a file that still decodes: the loop reached
  // the decoders, not only their first checks.
  for (const Seed& seed : seeds) EXPECT_GT(seed.decoded, seed.rounds / 10) << seed.name;
}

}  // namespace
