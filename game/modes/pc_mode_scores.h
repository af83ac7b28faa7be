// PC Mode's high scores: ten rows, best first, each with the character that
// scored and the stage reached, kept in the text file pcmode_scores.txt of
// the settings folder.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vesk::game {

struct PcModeScores {
  static constexpr int kRows = 10;
  static constexpr int kMostScore = 99'999'999, kLastCharacter = 19, kLastStage = 3;
  // The longest name kept, in bytes.
  static constexpr std::size_t kNameBytes = 15;

  struct Row {
    int score = 0;
    int character = 0;  // 0 no player, 1-6 the built-in characters, 7-19 the extra ones
    int stage = 0;      // 0-3, shown as "Stage 1" to "Stage 4"
    std::string name;
  };
  std::array<Row, kRows> rows;

  // The default table.
  PcModeScores();

  // Reads the file over a fresh default table: up to ten lines
  // "<score> <character> <stage> <name>" in file order (an underscore in
  // the name a space, "_" alone an empty name, anything after the name
  // ignored), the numbers clamped to their ranges. Lines that do not read
  // are left out; the rows the file has not given keep their defaults.
  // False, the table unchanged, when the file cannot be read.
  bool load(const std::string& path);
  // Writes the ten rows in the format `load` reads, a space in a name as an
  // underscore and an empty name as "_", replacing the file whole
  // (writeScoreFile). False when any step fails; the old file then stays.
  bool save(const std::string& path) const;
  // Whether `score` earns a place when the other seats that finish the same
  // game score `others`: above 0 and at least the tenth best of the table's
  // scores and theirs together, a tie included.
  bool isHigh(int score, const std::vector<int>& others) const;
  // Puts `row` in place of the last row and sorts the table by score, best
  // first, the new row after the rows that score as much; its index.
  int insert(Row row);
};

// The stage a seat's row records: the game's stage (clamped to 0-3), kept in
// `kept` while the seat has lives; once it is out, the stage it reached.
int pcModeStage(int stage, int lives, int& kept);

}  // namespace vesk::game
