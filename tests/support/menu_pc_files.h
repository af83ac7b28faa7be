#pragma once

// A PC edition folder holding just what the front end loads: a 1998 sprite
// file whose menu pictures, font and cursor pass its checks (each on
// texture page 1, the font 24 high) and the texture file they lie on.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

struct MenuPcFiles {
  static constexpr const char* kVmc = "ART/STAGE1/CREATURE/BIGGER.VMC";
  TempDir pc;
  std::string dir = pc.path().string();
  std::vector<SprSprite> sprites = std::vector<SprSprite>(1640);

  MenuPcFiles() {
    for (int n : {211, 249, 446, 605, 35, 447}) sprite(n, 16, 24, 1);
    pc.write(kVmc, vmcFile({{1, std::vector<std::uint16_t>(65536, 0xFC00)}}, false));
  }
  void sprite(int n, std::uint16_t w, std::uint16_t h, std::uint16_t page) {
    SprSprite& s = sprites[std::size_t(n)];
    s.width = w;
    s.height = h;
    s.parts = {SprPart{0, 0, std::int16_t(w), std::int16_t(h), 0, 0, page}};
  }
  void write() { pc.write("SPRITE/SPR.RBH", sprFile(sprites)); }
};

}  // namespace vesk::test
