// Writes the synthetic arcade regions from which the tests' games boot
// (tests/support/arcade_regions.h) into a folder, for
// `make_rom_fixture.py --regions` to cut into ROM files:
//   write_arcade_regions FOLDER [--in-play | --opening-scene | --fight | --boss] [--input-task] [--songs]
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
// With --input-task the chapter's start also makes the input task, which
// reads the guns, keys and pads into the player records: the seats join,
// shoot and reload (the scripted input test plays on these).
// With --songs the sound board's program region is a program of songs
// (tests/game/board_programs/songs.S): the menus' song, the arcade's song
// 0xA0100E, plays notes for as long as it is not stopped; the other songs
// and sounds of the menus are silent.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/arcade_regions.h"

namespace {

// The event operations the script takes: the one that sets the HUD state,
// and the one that waits.
constexpr std::uint32_t kSetHudState = 0x67100, kWait = 0x67A80;
constexpr std::uint32_t kInPlay = 2;  // the HUD state of play

}  // namespace

int main(int argc, char** argv) {
  // One option of the four builders at most, and --input-task and --songs
  // in any order after it.
  const char* option = "";
  int builders = 0;
  bool inputTask = false, songs = false;
  for (int k = 2; k < argc; ++k) {
    if (std::strcmp(argv[k], "--input-task") == 0) {
      inputTask = true;
    } else if (std::strcmp(argv[k], "--songs") == 0) {
      songs = true;
    } else {
      option = argv[k];
      ++builders;
    }
  }
  const bool inPlay = std::strcmp(option, "--in-play") == 0;
  const bool openingScene = std::strcmp(option, "--opening-scene") == 0;
  const bool fight = std::strcmp(option, "--fight") == 0;
  const bool boss = std::strcmp(option, "--boss") == 0;
  if (argc < 2 || builders > 1 || (builders == 1 && !inPlay && !openingScene && !fight && !boss)) {
    std::fprintf(stderr,
                 "usage: write_arcade_regions FOLDER [--in-play | --opening-scene | --fight | --boss] "
                 "[--input-task] [--songs]\n");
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
  if (inputTask) regions.inputTask();
  regions.write(argv[1]);
  if (songs) {
    const std::filesystem::path program = std::filesystem::path(VESK_M68K_PROGRAMS) / "regions_songs.bin";
    if (!std::filesystem::copy_file(program, std::filesystem::path(argv[1]) / "audiocpu.bin",
                                    std::filesystem::copy_options::overwrite_existing, ec)) {
      std::fprintf(stderr, "write_arcade_regions: %s: %s\n", program.c_str(), ec.message().c_str());
      return 1;
    }
  }
  return 0;
}
