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
};

}  // namespace vesk::game
