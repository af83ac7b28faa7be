#include "game/modes/boss_times.h"

#include <algorithm>
#include <sstream>

#include "game/modes/boss_mode.h"
#include "game/modes/score_name.h"
#include "util/file_io.h"

namespace vesk::game {
namespace {

constexpr const char* kNames[BossTimes::kRows] = {"VELM",  "UDRA",  "TRIL",  "QUENN", "ZARVELO",
                                                  "KIRNO", "HOLVA", "WYRET", "PELK",  "GILVE"};
// Each table's first default time and the step between two rows.
constexpr struct {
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

bool BossTimes::load(const std::string& path) {
  std::string text;
  if (readWholeFile(path, text) != ReadResult::Ok) return false;
  BossTimes read;
  std::array<int, kTables> filled{};
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int id = 0, ms = 0;
    std::string name;
    if (!(fields >> id >> name >> ms) || id < kFirstId || id > kLastId) continue;
    int& next = filled[std::size_t(id - kFirstId)];
    if (next >= kRows) continue;
    read.tables[std::size_t(id - kFirstId)][std::size_t(next++)] = {
        scoreFileName(std::move(name), kNameBytes), std::clamp(ms, 0, BossMode::kLongestMs)};
  }
  *this = std::move(read);
  return true;
}

}  // namespace vesk::game
