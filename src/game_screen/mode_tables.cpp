/*
 * Passes the mode finishes' calls on to the three score tables, turning the session's rows into
 * the tables' own, and copies the end of a survival game or Boss Mode run out of the runtime.
 * Apart from the tables, the only state kept is survival's total, which the finishes set after
 * survivalEnd and which later calls return until the run reaches state 4.
 */
#include "src/game_screen/mode_tables.h"

#include <algorithm>

#include "game/runtime/runtime.h"

namespace vesk {
namespace {

constexpr std::uint32_t kScore = 8;  // in a player record

}  // namespace

void ExtraModeTables::survivalLoad(const std::string& path) { survival.load(path); }
bool ExtraModeTables::survivalSave(const std::string& path) { return survival.save(path); }
bool ExtraModeTables::survivalIsHigh(int score) { return survival.isHigh(score); }
int ExtraModeTables::survivalInsert(const SurvivalRow& row) {
  // The values are matched by position, so their order must follow the fields of the table's row.
  return survival.insert({row.name, row.score, row.round, row.arena});
}

void ExtraModeTables::bossLoad(const std::string& path) { boss.load(path); }
bool ExtraModeTables::bossSave(const std::string& path) { return boss.save(path); }
bool ExtraModeTables::bossIsHigh(int bossId, int ms) { return boss.isHigh(bossId, ms); }
int ExtraModeTables::bossInsert(int bossId, const std::string& name, int ms) { return boss.insert(bossId, name, ms); }

void ExtraModeTables::pmLoad(const std::string& path) {
  // A fresh table each time: a file that cannot be read leaves the default
  // rows, never the rows of an earlier game.
  pm = game::PcModeScores{};
  if (!path.empty()) pm.load(path);
}
bool ExtraModeTables::pmSave(const std::string& path) { return pm.save(path); }
bool ExtraModeTables::pmIsHigh(int score, const std::vector<int>& otherScores) {
  return pm.isHigh(score, otherScores);
}
int ExtraModeTables::pmInsert(const PcModeRow& row) {
  // Matched by position too; here the name comes last, unlike in the survival row.
  return pm.insert({row.score, row.character, row.stage, row.name});
}

SurvivalEnd ExtraModeTables::survivalEnd(const game::Runtime& rt) {
  const game::SurvivalMode& run = rt.survival;
  SurvivalEnd e;
  e.state = run.state;
  e.round = run.round;
  e.spawned = run.spawned;
  e.arena = run.arena;
  e.total = run.finalScore;
  // The weapon flag: some seat held a weapon beyond the handgun.
  e.smg = run.weaponsHeld;
  // A wave without an end frame has not finished and is left out.
  for (const game::SurvivalMode::WaveStat& w : run.waves)
    if (w.endFrame != 0)
      e.rounds.push_back({w.round, w.size, w.cut, w.peak, w.kind, w.score, w.points, w.livesLost, w.startFrame,
                          w.endFrame});
  // State 0 leaves the summary empty.
  if (run.state != 0) e.summary = run.summary(rt);
  for (int seat = 0; seat < rt.seat_count(); ++seat)
    e.seatScores[static_cast<std::size_t>(seat)] = rt.mem.s32(rt.seat_record(seat) + kScore);
  // Outside state 4 the run's final score gives way to the total last set, 0 before any was.
  if (e.state != 4) e.total = survivalTotal_;
  return e;
}

void ExtraModeTables::setSurvivalTotal(int total) { survivalTotal_ = total; }

BossEnd ExtraModeTables::bossEnd(const game::Runtime& rt) {
  const game::BossMode& run = rt.bossMode;
  // An id outside the known range is moved to its nearest end, so the result names a boss the
  // tables can use.
  return {std::clamp(run.id, game::BossMode::kFirstId, game::BossMode::kAllBosses),
          run.result == game::BossMode::kCleared, run.totalMs, run.clockText()};
}

std::string ExtraModeTables::timeText(int ms) { return game::BossMode::timeText(ms); }

}  // namespace vesk
