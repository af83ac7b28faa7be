// Survival's high scores: ten rows, best first, kept in the text file
// survival_scores.txt of the settings folder.
#pragma once

#include <array>
#include <string>

namespace vesk::game {

struct SurvivalScores {
  static constexpr int kRows = 10;
  struct Row {
    std::string name;
    int score = 0;
    int round = 0;  // the round reached
    int arena = 0;  // the arena's index
  };
  std::array<Row, kRows> rows;

  // The default table.
  SurvivalScores();

  // Reads up to ten rows over the first rows of the table, in file order: a
  // line "<score> <round> <arena> <name>", the name the rest of the line
  // (spaces kept, empty allowed). Lines without the three numbers are left
  // out. False, the table unchanged, when the file cannot be read or holds
  // no row.
  bool load(const std::string& path);
  // Writes the ten rows in the form `load` reads ("<score> <round> <arena>
  // <name>", the name as stored without its control bytes, so that a name
  // never splits its line into forged rows), replacing the file whole
  // (writeScoreFile). False when any step fails; the old file then stays.
  bool save(const std::string& path) const;
  // Whether the score enters the table: above 0 and above the tenth row.
  bool isHigh(int score) const;
  // The index a score would take in the table, or -1 when it does not enter.
  int placeOf(int score) const;
  // Puts the row in its place below the rows that score as much, its name
  // without control bytes, the last row dropping out; its index, or -1
  // when it does not enter.
  int insert(const Row& row);
};

}  // namespace vesk::game
