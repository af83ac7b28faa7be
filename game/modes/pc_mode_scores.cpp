/*
 * Keeps a fixed table of ten scores that starts from built-in rows, can be replaced from a file
 * and is written back as text. A finished game is first tested with isHigh, and insert then gives
 * the last row up for it and sorts. Loading does not sort, so the file's order stands until the
 * next insert.
 */
#include "game/modes/pc_mode_scores.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <utility>

#include "game/modes/score_file.h"
#include "game/modes/score_name.h"

namespace vesk::game {
namespace {

constexpr struct {
  int score, character, stage;
  const char* name;
} kDefaults[PcModeScores::kRows] = {
    {62000, 1, 3, "VOSK"},    {60000, 2, 3, "ULVO"},  {50000, 3, 3, "TARQ"},  {40000, 4, 2, "DASK"},
    {30000, 5, 2, "GOLRANE"}, {20000, 6, 1, "YARDO"}, {10000, 1, 1, "PLOSK"}, {8000, 2, 0, "ZOREK"},
    {6000, 3, 0, "EWRO"},     {4000, 4, 0, "MELKO"}};

}  // namespace

PcModeScores::PcModeScores() {
  for (int r = 0; r < kRows; ++r)
    rows[std::size_t(r)] = {kDefaults[r].score, kDefaults[r].character, kDefaults[r].stage,
                            kDefaults[r].name};
}

bool PcModeScores::load(const std::string& path) {
  std::string text;
  if (!readScoreFile(path, text)) return false;
  PcModeScores read;
  std::size_t next = 0;
  std::istringstream lines(text);
  // A skipped line uses up no row. A score of 100000000 is clamped to 99999999, but one too large
  // for an int fails to read and drops its line.
  for (std::string line; next < read.rows.size() && std::getline(lines, line);) {
    std::istringstream fields(line);
    Row row;
    if (!(fields >> row.score >> row.character >> row.stage >> row.name)) continue;
    row.score = std::clamp(row.score, 0, kMostScore);
    row.character = std::clamp(row.character, 0, kLastCharacter);
    row.stage = std::clamp(row.stage, 0, kLastStage);
    row.name = scoreFileName(std::move(row.name), kNameBytes);
    read.rows[next++] = std::move(row);
  }
  *this = std::move(read);
  return true;
}

bool PcModeScores::save(const std::string& path) const {
  std::string text;
  for (const Row& row : rows) {
    text.append(std::to_string(row.score)).append(" ").append(std::to_string(row.character));
    text.append(" ").append(std::to_string(row.stage)).append(" ");
    if (row.name.empty()) text += '_';
    // Every byte that would end the name's word or its line goes as an
    // underscore, so that each row stays one line of four fields.
    for (const char c : row.name) text += c == ' ' || (c >= '\t' && c <= '\r') ? '_' : c;
    text += '\n';
  }
  return writeScoreFile(path, text);
}

bool PcModeScores::isHigh(int score, const std::vector<int>& others) const {
  if (score <= 0) return false;
  std::vector<int> all;
  for (const Row& row : rows) all.push_back(row.score);
  all.insert(all.end(), others.begin(), others.end());
  std::sort(all.begin(), all.end(), std::greater<>());
  // The table alone supplies ten scores, so this index exists. With the default table and others
  // of 9000 and 5000, the tenth best is 6000: 6000 earns a place and 5999 does not.
  return score >= all[kRows - 1];
}

int PcModeScores::insert(Row row) {
  int placed = kRows - 1;
  rows[std::size_t(placed)] = std::move(row);
  for (int i = 0; i < kRows; ++i)
    for (int j = i; j < kRows; ++j) {
      // Equal scores are not swapped, which leaves the new row behind older ties: 20000 put into
      // the default table lands at index 6, after the old 20000 at 5.
      if (rows[std::size_t(i)].score >= rows[std::size_t(j)].score) continue;
      std::swap(rows[std::size_t(i)], rows[std::size_t(j)]);
      if (placed == i)
        placed = j;
      else if (placed == j)
        placed = i;
    }
  return placed;
}

// The caller must pass the same `kept` each time: stage 2 with a life left stores 2, and a later
// call with stage 3 and no lives still returns 2.
int pcModeStage(int stage, int lives, int& kept) {
  if (lives <= 0) return kept;
  kept = std::clamp(stage, 0, PcModeScores::kLastStage);
  return kept;
}

}  // namespace vesk::game
