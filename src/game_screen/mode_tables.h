// The extra modes' score tables as the session's mode finishes use them:
// Boss Mode's best times, survival's and PC Mode's high scores, and what a
// finished Boss Mode run shows of itself.
#pragma once

#include "game/modes/boss_times.h"
#include "game/modes/pc_mode_scores.h"
#include "game/modes/survival_scores.h"
#include "src/game_screen/mode_finishes.h"

namespace vesk {

class ExtraModeTables final : public ModeTables {
 public:
  game::BossTimes boss;
  game::SurvivalScores survival;
  game::PcModeScores pm;

  void survivalLoad(const std::string& path) override;
  bool survivalSave(const std::string& path) override;
  bool survivalIsHigh(int score) override;
  int survivalInsert(const SurvivalRow& row) override;
  void bossLoad(const std::string& path) override;
  bool bossSave(const std::string& path) override;
  bool bossIsHigh(int bossId, int ms) override;
  int bossInsert(int bossId, const std::string& name, int ms) override;
  void pmLoad(const std::string& path) override;
  bool pmSave(const std::string& path) override;
  bool pmIsHigh(int score, const std::vector<int>& otherScores) override;
  int pmInsert(const PcModeRow& row) override;
  // Survival's state, round, creatures spawned, arena, final score, weapon
  // flag, finished rounds and summary as the runtime's survival record holds
  // them, and the seats' scores.
  SurvivalEnd survivalEnd(const game::Runtime& rt) override;
  void setSurvivalTotal(int total) override;
  BossEnd bossEnd(const game::Runtime& rt) override;
  std::string timeText(int ms) override;

 private:
  int survivalTotal_ = 0;
};

}  // namespace vesk
