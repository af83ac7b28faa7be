// Writes the synthetic arcade regions from which the tests' games boot
// (tests/support/arcade_regions.h) into a folder, for
// `make_rom_fixture.py --regions` to cut into ROM files:
//   write_arcade_regions FOLDER [--opening-scene]
// --opening-scene: chapter 1's event script starts its player scene 00 (the
// Scenes page's first row) in the chapter's first frames, as the arcade's
// script does.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tests/support/arcade_regions.h"

int main(int argc, char** argv) {
  const bool openingScene = argc == 3 && std::strcmp(argv[2], "--opening-scene") == 0;
  if (argc != 2 && !openingScene) {
    std::fprintf(stderr, "usage: write_arcade_regions FOLDER [--opening-scene]\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  vesk::test::ArcadeRegions regions;
  if (openingScene) regions.openingScene();
  regions.write(argv[1]);
  return 0;
}
