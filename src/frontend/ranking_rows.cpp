// The ranking pages' tables: their names, in the pages' order, and their
// rows, read anew from the score files each time a page is built. The
// arcade-format tables (the game, its Whizzo Mode speeds, four players, the
// typing mode, the horde) are the 120-byte ranking files; a missing or short
// file shows the arcade program's default table of the booted game.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/modes/boss_mode.h"
#include "game/modes/boss_times.h"
#include "game/modes/pc_mode_scores.h"
#include "game/modes/score_file.h"
#include "game/modes/survival_scores.h"
#include "game/runtime/ranking_layout.h"
#include "game/session/session_helpers.h"
#include "port/mem.h"
#include "src/frontend/frontend_wiring.h"
#include "src/start/game_boot.h"
#include "src/loop/main_loop.h"
#include "src/frontend/ranking_rows.h"
#include "src/start/startup.h"

namespace vesk {
namespace {

using Row = game::Frontend::RankRow;
namespace ranking = game::ranking;

// The tables after the eight arcade ones, in the pages' order.
constexpr const char* kSessionTables[] = {"PC Mode",
                                          "Chariot Boss",
                                          "Hangedman Boss",
                                          "Hermit Boss",
                                          "Magician Boss",
                                          "All Bosses",
                                          "Keyfright 0",
                                          "Keyfright 0: Frenzy",
                                          "Keyfright 0: Overkill",
                                          "Keyfright 0: Nightmare",
                                          "Survival",
                                          "Horde"};
constexpr int kPcModeTable = kPcModeRankTable, kFirstBossTable = 9, kTypingTable = kQwelRankTable,
              kSurvivalTable = kSurvivalRankTable, kHordeTable = kHordeRankTable, kTableCount = 20;
static_assert(kTableCount == 8 + static_cast<int>(std::size(kSessionTables)));

constexpr const char* kStage[] = {"Stage 1", "Stage 2", "Stage 3", "Stage 4"};

// The ranking file of an arcade-format table: the Whizzo Mode speed is the
// table mod 4, the four-player tables (4-7) add "4p" after the name.
std::string arcadeTableFile(int table) {
  if (table == kHordeTable) return game::rankingName(0, false, 1);
  if (table >= kTypingTable) return game::rankingName(table - kTypingTable, true, 0);
  std::string name = game::rankingName(table % 4, false, 0);
  if (table >= 4) name += "4p";
  return name;
}

// The table's 120 bytes from its file, else from the booted game's memory;
// false when neither has them.
bool arcadeTableBytes(const std::string& path, const port::Mem* mem,
                      unsigned char (&bytes)[ranking::kTableBytes]) {
  if (std::string file; game::readScoreFile(path, file) && file.size() >= sizeof bytes) {
    std::copy_n(file.begin(), sizeof bytes, bytes);
    return true;
  }
  if (!mem) return false;
  for (std::uint32_t k = 0; k < ranking::kTableBytes; ++k) {
    const std::uint8_t* byte = mem->host(ranking::kDefaultTable + k);
    if (!byte) return false;
    bytes[k] = *byte;
  }
  return true;
}

std::vector<Row> arcadeRows(const std::string& path, const port::Mem* mem) {
  unsigned char bytes[ranking::kTableBytes];
  if (!arcadeTableBytes(path, mem, bytes)) return {};
  std::vector<Row> rows;
  for (std::uint32_t r = 0; r < ranking::kRows; ++r) {
    const unsigned char* entry = bytes + ranking::kRowBytes * r;
    Row row;
    for (int i = 0; i < 3; ++i)
      row.name.push_back(entry[i] >= 32 && entry[i] <= 126 ? static_cast<char>(entry[i]) : ' ');
    row.detail = "-";
    std::uint32_t score = 0;
    for (int i = 3; i >= 0; --i) score = score << 8 | entry[ranking::kScore + std::uint32_t(i)];
    row.value = static_cast<std::int32_t>(score);
    rows.push_back(std::move(row));
  }
  return rows;
}

// One boss's best times (table 0-4); the ranking page shows the time texts
// in its score column, the best-times page beside the names.
std::vector<Row> bossRows(const std::string& path, int table, bool timeAsScore) {
  game::BossTimes times;
  if (!path.empty()) times.load(path);
  std::vector<Row> rows;
  for (const game::BossTimes::Row& t : times.tables[std::size_t(table)])
    rows.push_back({t.name, game::BossMode::timeText(t.ms), t.ms, -1, timeAsScore});
  return rows;
}

}  // namespace

void FrontendWiring::bindRanking(MainLoop& l) {
  game::Frontend& f = *frontend;
  const Startup& s = l.s;
  f.rankingTables = game::menuRankingTables();
  f.rankingTables.insert(f.rankingTables.end(), std::begin(kSessionTables),
                         std::end(kSessionTables));

  f.rankRowsFor = [&s](int table) -> std::vector<Row> {
    if (table < 0 || table >= kTableCount) return {};
    if (table == kSurvivalTable) {
      game::SurvivalScores scores;
      if (!s.survivalScoresFile.empty()) scores.load(s.survivalScoresFile);
      std::vector<Row> rows;
      for (const game::SurvivalScores::Row& e : scores.rows)
        rows.push_back(
            {e.name, std::string("Round ").append(std::to_string(e.round)), e.score, -1, false});
      return rows;
    }
    if (table > kPcModeTable && table < kTypingTable)
      return bossRows(s.bossTimesFile, table - kFirstBossTable, true);
    if (table == kPcModeTable) {
      game::PcModeScores scores;
      if (!s.pmScoresFile.empty()) scores.load(s.pmScoresFile);
      std::vector<Row> rows;
      for (const game::PcModeScores::Row& e : scores.rows)
        rows.push_back({e.name, kStage[std::clamp(e.stage, 0, 3)], e.score, e.character, false});
      return rows;
    }
    return arcadeRows(s.settingsFolder + arcadeTableFile(table), s.boot.host.mem.get());
  };
  f.bossTimeRows = [&s](int boss) {
    return bossRows(s.bossTimesFile, std::clamp(boss, 2, 6) - 2, false);
  };
}

}  // namespace vesk
