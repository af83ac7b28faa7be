#include "game/modes/pc_mode_scores.h"

#include <algorithm>
#include <sstream>

#include "game/modes/score_name.h"
#include "util/file_io.h"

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
  if (readWholeFile(path, text) != ReadResult::Ok) return false;
  PcModeScores read;
  std::size_t next = 0;
  std::istringstream lines(text);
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

}  // namespace vesk::game
