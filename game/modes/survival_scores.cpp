/*
 * Keeps a table of high scores in memory and turns it into text and back. A new row goes through
 * insert, which gets its index from placeOf, which first asks isHigh whether the score enters at
 * all. These three rely on the rows standing best first, and nothing here sorts them.
 */
#include "game/modes/survival_scores.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "game/modes/score_file.h"
#include "game/modes/score_name.h"

namespace vesk::game {
namespace {

constexpr struct {
  const char* name;
  int score, round;
} kDefaults[SurvivalScores::kRows] = {
    {"MERSYL", 30000, 12}, {"VARDELL", 27500, 11}, {"G", 25000, 10},    {"CORWIN", 22500, 9},
    {"TAMSEL", 20000, 8},  {"MORTHANE", 17500, 7}, {"KAGEO", 15000, 6}, {"HERMIT", 12500, 5},
    {"CHARIOT", 10000, 4}, {"ZOMBIE", 7500, 3}};

}  // namespace

SurvivalScores::SurvivalScores() {
  for (int r = 0; r < kRows; ++r)
    rows[std::size_t(r)] = {kDefaults[r].name, kDefaults[r].score, kDefaults[r].round, 0};
}

bool SurvivalScores::save(const std::string& path) const {
  std::string text;
  for (const Row& row : rows)
    text.append(std::to_string(row.score))
        .append(" ")
        .append(std::to_string(row.round))
        .append(" ")
        .append(std::to_string(row.arena))
        .append(" ")
        .append(printableName(row.name))
        .append("\n");
  return writeScoreFile(path, text);
}

bool SurvivalScores::isHigh(int score) const { return score > 0 && score > rows.back().score; }

int SurvivalScores::placeOf(int score) const {
  if (!isHigh(score)) return -1;
  // The strict comparison puts a tie below the older row: in the default table 25000 passes the
  // equal score at index 2 and lands at index 3.
  return static_cast<int>(
      std::find_if(rows.begin(), rows.end(), [&](const Row& kept) { return kept.score < score; }) - rows.begin());
}

int SurvivalScores::insert(const Row& row) {
  const int at = placeOf(row.score);
  if (at < 0) return -1;
  const auto place = rows.begin() + at;
  // Shifts the rows from the place down by one, starting at the end because the two ranges
  // overlap; the last row is overwritten.
  std::move_backward(place, rows.end() - 1, rows.end());
  *place = row;
  place->name = printableName(row.name);
  return static_cast<int>(place - rows.begin());
}

bool SurvivalScores::load(const std::string& path) {
  std::string text;
  if (!readScoreFile(path, text)) return false;
  std::vector<Row> read;
  std::istringstream lines(text);
  for (std::string line; read.size() < rows.size() && std::getline(lines, line);) {
    // A file saved on Windows ends its lines in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    Row row;
    // Text or a number too large for an int makes the extraction fail, which drops the line.
    if (!(fields >> row.score >> row.round >> row.arena)) continue;
    fields >> std::ws;
    std::getline(fields, row.name);
    read.push_back(std::move(row));
  }
  if (read.empty()) return false;
  for (std::size_t r = 0; r < read.size(); ++r) rows[r] = std::move(read[r]);
  return true;
}

}  // namespace vesk::game
