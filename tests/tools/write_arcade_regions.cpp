// Writes the synthetic arcade regions from which the tests' games boot
// (tests/support/arcade_regions.h) into a folder, for
// `make_rom_fixture.py --regions` to cut into ROM files:
//   write_arcade_regions FOLDER
#include <cstdio>
#include <filesystem>

#include "tests/support/arcade_regions.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_arcade_regions FOLDER\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  vesk::test::ArcadeRegions().write(argv[1]);
  return 0;
}
