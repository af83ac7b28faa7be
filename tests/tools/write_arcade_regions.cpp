// Writes the synthetic arcade regions from which the tests' games boot
// (tests/support/arcade_regions.h) into a folder, for
// `make_rom_fixture.py --regions` to cut into ROM files:
//   write_arcade_regions FOLDER [--in-play | --opening-scene | --fight | --boss]
// With --in-play a chapter's start runs an event script that puts the game
// in play (its HUD state out of the cut-scenes' and waiting there), and the
// text characters are solid white cells: the HUD's sights and the texts it
// draws in the game's score font show.
// With --opening-scene chapter 1's event script starts its player scene 00
// (the Scenes page's first row) in the chapter's first frames, as the
// arcade's script does.
// With --fight every event sends slugs that leap at the players and hit
// them; with --boss chapter 1's boss event, where Boss Mode's first boss
// starts, comes before the same fight.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tests/support/arcade_regions.h"

namespace {

// The event operations the script takes: the one that sets the HUD state,
// and the one that waits.
constexpr std::uint32_t kSetHudState = 0x67100, kWait = 0x67A80;
constexpr std::uint32_t kInPlay = 2;  // the HUD state of play

}  // namespace

int main(int argc, char** argv) {
  const char* option = argc == 3 ? argv[2] : "";
  const bool inPlay = std::strcmp(option, "--in-play") == 0;
  const bool openingScene = std::strcmp(option, "--opening-scene") == 0;
  const bool fight = std::strcmp(option, "--fight") == 0;
  const bool boss = std::strcmp(option, "--boss") == 0;
  if (argc != 2 && !inPlay && !openingScene && !fight && !boss) {
    std::fprintf(stderr, "usage: write_arcade_regions FOLDER [--in-play | --opening-scene | --fight | --boss]\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  vesk::test::ArcadeRegions regions;
  if (inPlay) {
    // Operation 1 sets the HUD state to play, operation 2 waits for good.
    regions.startScript({kSetHudState, kWait}, {1, kInPlay, 2});
    regions.solidTextTiles();
  }
  if (openingScene) regions.openingScene();
  if (fight) regions.fight();
  if (boss) regions.chapterOneBoss();
  regions.write(argv[1]);
  return 0;
}
