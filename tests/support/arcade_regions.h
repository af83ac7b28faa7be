#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vesk::test {

// Synthetic arcade region files with exactly the records that the arcade
// source reads, at their real offsets: model records, polygon streams,
// texture points and headers, placement and zone-row tables, block lists,
// tile tables, colour tables, skin tables, object names. Regions are zero
// apart from what a test puts there, and sized just large enough for every
// fixed offset (the data region holds its tables up to 0xF8D36F).
class ArcadeRegions {
 public:
  using Corner = std::array<float, 3>;
  struct Polygon {
    std::uint32_t header = 0;
    Corner normal{0, 1, 0};
    Corner a{}, b{};
  };

  static constexpr std::uint32_t kDataBase = 0x2000000;

  ArcadeRegions();

  std::vector<std::uint8_t> program, data, polygons, textures;

  static void put8(std::vector<std::uint8_t>& r, std::uint64_t at, std::uint8_t v);
  static void put16(std::vector<std::uint8_t>& r, std::uint64_t at, std::uint16_t v);
  static void put32(std::vector<std::uint8_t>& r, std::uint64_t at, std::uint32_t v);
  static void putF(std::vector<std::uint8_t>& r, std::uint64_t at, float v);
  static void putBytes(std::vector<std::uint8_t>& r, std::uint64_t at, const std::vector<std::uint8_t>& b);

  // A polygon stream: start vertices P and Q, the polygons, an end word.
  static std::vector<std::uint8_t> stream(const Corner& p, const Corner& q,
                                          const std::vector<Polygon>& polys);
  // Puts a stream into polygons.bin at a word index and a model record for it.
  void model(std::uint32_t number, std::uint32_t streamWord, const std::vector<std::uint8_t>& stream,
             std::uint32_t uvStart, std::uint32_t headerStart, std::uint32_t limit = 100,
             bool exists = true);
  // A texture header (four words) or texture points at a 16-bit word index.
  void textureWords(std::uint32_t wordIndex, const std::vector<std::uint16_t>& words);

  // The five block lists of the ROM, lists 0-3 for the stages.
  void blockLists(const std::array<std::vector<std::uint32_t>, 5>& lists);
  // Placement rows of a stage (model number and position), end marker after.
  struct Row {
    std::uint32_t model;
    float x, y, z;
  };
  void placements(int stage, const std::vector<Row>& rows);
  // The stage's zone-row table: records of row numbers (0xFF-terminated when
  // shorter than 50).
  void zoneRows(int stage, const std::vector<std::vector<std::uint8_t>>& records);
  // Object name i, stored at a data-region offset.
  void objectName(std::size_t i, std::uint32_t dataOffset, const std::string& name);
  // Palette pointer of block n (0-12): a count and its colour words.
  void blockPalette(int block, std::uint32_t programOffset, const std::vector<std::uint16_t>& words);

  // Creature bodies and motions of the program region. A node record with
  // its children laid out after it, depth first.
  struct Node {
    std::uint32_t model = 0;
    Corner offset{};
    std::uint32_t flags = 0;
    std::int32_t part = 0;
    std::vector<Node> children;
  };
  // The body's skeleton word, part count and second-layer byte, the nodes
  // from programOffset on; returns the offset after the last record.
  std::uint32_t skeleton(int type, std::int32_t partCount, std::uint32_t programOffset, const Node& root,
                         std::uint8_t secondLayer = 0);
  // Motion j's address, frame count and free-joint byte.
  void motion(int j, std::uint32_t address, std::int32_t frames, bool freeJoints = false);
  struct Frame {
    Corner root{};
    std::vector<std::array<std::int16_t, 3>> angles;  // one per channel
  };
  // Frame records from a motion address (the region chosen by its top byte:
  // 2 the data region, else the program region), each padded to 4 bytes.
  void motionFrames(std::uint32_t address, const std::vector<Frame>& frames);
  // Body and motion names, stored zero-ended at program offsets.
  void bodyName(int type, std::uint32_t programOffset, const std::string& name);
  void motionName(int j, std::uint32_t programOffset, const std::string& name);
  // The eight class bytes of a body's part slot in the part table.
  void partClasses(int type, int part, const std::array<std::int8_t, 8>& classes);

  // The attract's order of modes: for every region's table, the mode that
  // follows each (mode, next) pair's mode.
  void attractOrder(const std::vector<std::pair<int, int>>& next);

  // The text characters of the data region, each printable ASCII character
  // a solid 8 x 8 cell of colour 1, and that colour white: the HUD's score
  // font and the 2D layer's text show.
  void solidTextTiles();
  // A chapter start that runs an event script: the chapter's start list
  // names the routines of `starters` (by default the one that starts the
  // script alone), every chapter's areas and events begin with `script`
  // (operation numbers and their operands), and operation n + 1 is the
  // routine operations[n].
  void startScript(const std::vector<std::uint32_t>& operations, const std::vector<std::uint32_t>& script,
                   const std::vector<std::uint32_t>& starters = {});
  // Chapter 1's event script starts player scene 00 (the Scenes page's
  // first row) as the arcade's scripts start a scene: its first event
  // queues the camera's scene job, whose start routine the scene table
  // names, and then waits; the camera's mode 1 runs the job ring, so the
  // scene starts in the chapter's first frames.
  void openingScene();
  // A fight that every chapter, area and event starts, in place of the
  // default regions' chapters, where no task of the chapter runs and
  // nothing ever hits a player. The chapter's start list makes the players',
  // camera, attack-slot and event tasks; the seat states have their
  // routines, and the game over's route map a route to draw and end. Every
  // event script turns the camera to a fight (a camera job of type 33) and
  // sends two slugs (kind 141) from just in front of the camera, which leap
  // at the players and hit a seat each, then waits 150 frames and goes on to
  // the next event, the same script: the players are hit until they are out
  // of lives.
  void fight();
  // The fight, and Chapter 1's boss event where the first boss's time
  // attack starts it: the first event of chapter 1's area 19 spawns the
  // armoured boss (an extended spawn record with its parameters and an act
  // script that keeps it standing), then plays the camera path whose frame
  // 390 brings the boss's title card, turns the camera to the fight, waits
  // 250 frames (past the title card's 180) and goes on to the next event,
  // the fight's own, whose slugs hit the players. The coprocessor data holds
  // the path, a still view along -x, which path 32 (the title card's flight)
  // names too.
  void chapterOneBoss();
  // The fight, and a survival arena where it starts: chapter 1's area 1
  // (the first arena's start) has its own event script, which turns the
  // camera to the fight, spawns one creature of a standing kind (kind 0)
  // 150 in front of the camera and waits for the count of creatures to fall
  // to 0: the arena's lead-in takes that creature's place for its spawn
  // point there. Kind 0 starts as a slug, so the creatures that the arena's
  // rounds send crawl in along the slug's path (from 100 in front of the
  // camera) and leap at the players. The part records' groups are ended, so
  // that the boot's walk of them stays out of the script's records.
  void survivalArena();

  // The chapter's start list (as a builder above laid it) also makes the
  // input task, which reads the guns, keys and pads into the player
  // records: the seats join, shoot and reload.
  void inputTask();

  // The fight as a player shoots it: every event first turns the camera
  // (a camera job of type 32, to a pose of its table) to look along the
  // slugs' leap, so that they come at the view from its middle, and the
  // chapter's start list also makes the input task, which reads the guns
  // into the player records, and the letterbox task, whose word makes
  // the shots live.
  void shootableFight();
  // The game's end after chapter 4's fight: that chapter's events end after
  // the fight, the chapter's end leads to the ending, whose script ends at
  // once, and the ending's finish ranks the players on the default table
  // (ten rows of 1000 down to 100 points) and starts the name entry with
  // its camera, screen, letters, cursor and countdown tasks, the board's 33
  // letter models and an empty list of banned names.
  void endingAfterChapter4();

  // The coprocessor's data words; empty unless a builder lays them, and
  // then written as copro_data.bin.
  std::vector<std::uint8_t> copro;

  // Writes maincpu.bin, main_data.bin, polygons.bin and textures.bin, and
  // copro_data.bin when the coprocessor data is laid.
  void write(const std::string& dir) const;

 private:
  std::uint32_t programWord(std::uint64_t at) const;
  // Adds a routine at the end of the chapter's start list.
  void appendStarter(std::uint32_t routine);
};

}  // namespace vesk::test
