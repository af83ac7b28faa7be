/*
 * Keeps the best-time tables in memory and turns them into text and back. The constructor fills in
 * the defaults, insert shifts slower rows down to keep a table shortest first, and load builds a
 * fresh object before replacing this one. The text is split at whitespace, so save and load must
 * agree on how a name is written as one word.
 */
#include "game/modes/boss_times.h"

#include <algorithm>
#include <sstream>

#include "game/modes/boss_mode.h"
#include "game/modes/score_file.h"
#include "game/modes/score_name.h"
#include "util/utf8.h"

namespace vesk::game {
namespace {

constexpr const char* kNames[BossTimes::kRows] = {"VELM",  "UDRA",  "TRIL",  "QUENN", "ZARVELO",
                                                  "KIRNO", "HOLVA", "WYRET", "PELK",  "GILVE"};
// Each table's first default time and the step between two rows.
constexpr struct {
  // The last row of the first table is 24000 + 9 * 2000 = 42000 ms.
  int first, step;
} kDefaultTimes[BossTimes::kTables] = {
    {24'000, 2'000}, {74'000, 2'000}, {40'000, 2'000}, {70'000, 2'000}, {225'000, 5'000}};

}  // namespace

BossTimes::BossTimes() {
  for (int t = 0; t < kTables; ++t)
    for (int r = 0; r < kRows; ++r)
      tables[std::size_t(t)][std::size_t(r)] = {kNames[r],
                                                kDefaultTimes[t].first + r * kDefaultTimes[t].step};
}

bool BossTimes::save(const std::string& path) const {
  std::string text;
  for (int t = 0; t < kTables; ++t)
    for (const Row& row : tables[std::size_t(t)]) {
      text.append(std::to_string(kFirstId + t)).append(" ");
      // Without this an empty name would leave only two fields, and load would skip the line.
      if (row.name.empty()) text += '_';
      for (const char c : row.name) text += c == ' ' ? '_' : c;
      text.append(" ").append(std::to_string(row.ms)).append("\n");
    }
  return writeScoreFile(path, text);
}

bool BossTimes::isHigh(int id, int ms) const {
  if (id < kFirstId || id > kLastId) return false;
  const auto& table = tables[std::size_t(id - kFirstId)];
  return std::any_of(table.begin(), table.end(), [ms](const Row& row) { return ms < row.ms; });
}

int BossTimes::insert(int id, const std::string& name, int ms) {
  if (id < kFirstId || id > kLastId) return -1;
  auto& table = tables[std::size_t(id - kFirstId)];
  // The strict comparison puts a tie below: 26000 ms in the first default table lands at index 2,
  // ahead of 28000.
  const auto place = std::find_if(table.begin(), table.end(), [ms](const Row& row) { return row.ms > ms; });
  if (place == table.end()) return -1;
  // Every byte that the file's reader takes as the end of the name's word
  // goes, besides the underscore that stands for a space.
  std::string kept;
  for (const char c : name)
    if (c != '_' && !(c >= '\t' && c <= '\r')) kept += c;
  // For a name of spaces alone the search gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  kept.erase(kept.find_last_not_of(' ') + 1);
  // Moved from the back because the ranges overlap; the last row is overwritten.
  std::move_backward(place, table.end() - 1, table.end());
  *place = {util::utf8Head(kept, kNameBytes), ms};
  return static_cast<int>(place - table.begin());
}

bool BossTimes::load(const std::string& path) {
  std::string text;
  if (!readScoreFile(path, text)) return false;
  BossTimes read;
  std::array<int, kTables> filled{};
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int id = 0, ms = 0;
    std::string name;
    if (!(fields >> id >> name >> ms) || id < kFirstId || id > kLastId) continue;
    // Counted per id, so lines of different ids may be mixed.
    int& next = filled[std::size_t(id - kFirstId)];
    if (next >= kRows) continue;
    read.tables[std::size_t(id - kFirstId)][std::size_t(next++)] = {
        scoreFileName(std::move(name), kNameBytes), std::clamp(ms, 0, BossMode::kLongestMs)};
  }
  *this = std::move(read);
  return true;
}

}  // namespace vesk::game
