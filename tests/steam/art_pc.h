// A PC edition for the Steam artwork tests, and the programs whose icon and
// bitmap the artwork takes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/pc_sprites.h"
#include "steam/pictures.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/pe_program.h"
#include "tests/support/run_tool.h"

namespace vesk::steam {

using Bytes = std::vector<std::uint8_t>;

inline Bytes fileBytes(const std::string& path) {
  const std::string s = test::readAll(path);
  return Bytes(s.begin(), s.end());
}

// A PC edition with the title (40 x 30), mansion (50 x 20) and logo (40 x 40)
// sprites on one texture page: the logo a 20 x 20 block at (10, 12) with a
// 3 x 3 speck and a lone dot beside it.
struct SteamArtwork : ::testing::Test {
  test::MenuPcFiles files;
  std::vector<std::string> lines;

  static constexpr std::uint16_t kOpaque = 0x8000;
  static std::uint16_t colour(int r, int g, int b) { return std::uint16_t(kOpaque | r << 10 | g << 5 | b); }

  void SetUp() override {
    std::vector<std::uint16_t> page(65536, 0);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) page[std::size_t(y * 256 + x)] = colour(x % 32, y, 9);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 50; ++x) page[std::size_t(y * 256 + 64 + x)] = colour(4, x % 32, y);
    for (int y = 12; y < 32; ++y)
      for (int x = 10; x < 30; ++x) page[std::size_t(y * 256 + 128 + x)] = colour(31, 31, 0);
    for (int y = 2; y < 5; ++y)
      for (int x = 34; x < 37; ++x) page[std::size_t(y * 256 + 128 + x)] = colour(31, 0, 0);
    page[std::size_t(38 * 256 + 128 + 1)] = colour(0, 31, 0);
    files.pc.write(test::MenuPcFiles::kVmc, test::vmcFile({{1, page}}, false));
    place(170, 40, 30, 0);
    place(209, 50, 20, 64);
    place(212, 40, 40, 128);
    files.write();
  }
  void place(int n, std::uint16_t w, std::uint16_t h, std::uint8_t u) {
    files.sprite(n, w, h, 1);
    files.sprites[std::size_t(n)].parts[0].u = u;
  }
  Img sprite(int n, bool flatten) const {
    assets::PcSprites s;
    std::string error;
    EXPECT_TRUE(s.load(files.dir, error, 1, 0, "MENU")) << error;
    Img p{s.width(n), s.height(n), s.image(n)};
    if (flatten)
      for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) p.pixels[i + std::size_t(c)] = std::uint8_t(p.pixels[i + std::size_t(c)] * p.pixels[i + 3] / 255);
        p.pixels[i + 3] = 255;
      }
    return p;
  }
  // Pixel (x, y) of a picture.
  static Bytes at(const Img& p, int x, int y) {
    const auto i = p.pixels.begin() + (std::ptrdiff_t(y) * p.width + x) * 4;
    return {i, i + 4};
  }
  // The same window of two pictures, cropped.
  static Img window(const Img& p, int x, int y, int w, int h) {
    Img out{w, h, Bytes(std::size_t(w) * std::size_t(h) * 4)};
    paste(out, p, -x, -y);
    return out;
  }
  // The launcher's bitmap and the program's icon, made by ImageMagick from
  // Pillow's pictures and linked by mingw.
  void addPrograms(bool iconDecodes = true) {
    const test::TempDir& d = files.pc;
    ASSERT_EQ(test::runDebianPython("import sys, os\nfrom PIL import Image\nd = sys.argv[1]\n"
                                    "im = Image.new('RGBA', (32, 32))\n"
                                    "im.putdata([(x * 8, y * 8, 100, 0 if x < 4 else 255) for y in range(32) for x in range(32)])\n"
                                    "im.save(os.path.join(d, 'i32.png'))\n"
                                    "Image.new('RGBA', (256, 256), (1, 2, 3, 255)).save(os.path.join(d, 'i256.png'))\n"
                                    "im = Image.new('RGB', (100, 50))\n"
                                    "im.putdata([(x * 2, y * 5, 77) for y in range(50) for x in range(100)])\n"
                                    "im.save(os.path.join(d, 'launch.png'))\n",
                                    {d.path().string()}),
              0);
    std::vector<std::string> pngs = {d.file("i256.png")};
    if (iconDecodes) pngs.push_back(d.file("i32.png"));
    ASSERT_TRUE(test::writeIconGroup(pngs, d.file("icon.ico")));
    ASSERT_EQ(test::runTool({"convert", d.file("launch.png"), "BMP3:" + d.file("launch.bmp")}), 0);
    ASSERT_TRUE(test::linkResourceProgram(d, "QARNE.EXE", "1 ICON \"" + d.file("icon.ico") + "\"\n"));
    ASSERT_TRUE(test::linkResourceProgram(d, "QARNERUN.EXE", "1 BITMAP \"" + d.file("launch.bmp") + "\"\n"));
  }
};

}  // namespace vesk::steam
