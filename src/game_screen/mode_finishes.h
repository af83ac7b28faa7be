// The ends of the extra modes' games: a survival game, a Boss Mode run and a
// PC Mode game print their result lines, are checked against the mode's
// score table, and are stored at once under a name from the environment or
// wait for the front end's name entry. Survival and PC Mode results of a
// game with cheats never enter their tables; Boss Mode times do.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vesk {
namespace game {
class Audio;
class Runtime;
}  // namespace game
struct GameHooks;
struct Startup;

struct SurvivalRow {
  std::string name;
  int score = 0, round = 0, arena = 0;
};
struct PcModeRow {
  int score = 0, character = 0, stage = 0;
  std::string name;
};
// A finished survival round.
struct SurvivalRound {
  int round = 0, creatures = 0, cut = 0, peak = 0;
  int kind = 0;  // 1 runners, 2 brutes, 3 dogs
  int earned = 0, banked = 0, livesLost = 0;
  std::uint64_t firstFrame = 0, lastFrame = 0;
};
// What survival shows of its game as it ends.
struct SurvivalEnd {
  int state = 0;  // 4: over
  int round = 0, spawned = 0, arena = 0;
  bool smg = false;
  std::array<int, 4> seatScores{};
  int total = 0;
  std::vector<SurvivalRound> rounds;
  std::string summary;
};
// What Boss Mode shows of its run as it ends.
struct BossEnd {
  int bossId = 2;  // 2 to 6
  bool cleared = false;
  double totalMs = 0;
  std::string clock;
};

// The extra modes' score tables and their games' ends, built with the extra
// modes. A table that cannot be read keeps its built-in rows.
class ModeTables {
 public:
  virtual ~ModeTables() = default;
  virtual void survivalLoad(const std::string& path) = 0;
  virtual bool survivalSave(const std::string& path) = 0;
  virtual bool survivalIsHigh(int score) = 0;
  virtual int survivalInsert(const SurvivalRow& row) = 0;
  virtual void bossLoad(const std::string& path) = 0;
  virtual bool bossSave(const std::string& path) = 0;
  virtual bool bossIsHigh(int bossId, int ms) = 0;
  virtual int bossInsert(int bossId, const std::string& name, int ms) = 0;
  // PC Mode's table made afresh and, when the path is set, read from it.
  virtual void pmLoad(const std::string& path) = 0;
  virtual bool pmSave(const std::string& path) = 0;
  virtual bool pmIsHigh(int score, const std::vector<int>& otherScores) = 0;
  virtual int pmInsert(const PcModeRow& row) = 0;
  virtual SurvivalEnd survivalEnd(const game::Runtime& rt) = 0;
  // The total score that survival keeps, counted again at its end.
  virtual void setSurvivalTotal(int total) = 0;
  virtual BossEnd bossEnd(const game::Runtime& rt) = 0;
  // A time as minutes, seconds and hundredths.
  virtual std::string timeText(int ms) = 0;
};

// The Boss Mode names by boss id 2 to 6.
const char* bossName(int bossId);
// A name from VESK_BOSS_NAME: upper case, only A to Z, 0 to 9 and spaces, at
// most 10 characters.
std::string bossNameOf(const std::string& value);
// A name for a score file's line: control bytes become spaces, then the
// name is cut to `most` bytes (0: not cut) on a whole character.
std::string tableName(const std::string& name, std::size_t most = 0);
// The seats whose PC Mode results this computer stores: all four offline;
// online its own seat and its second local player's (-1 none).
int pmOwnSeats(bool online, int ownSeat, int secondSeat);

class ModeFinishes {
 public:
  // The score files (empty: neither read nor written).
  std::string survivalFile, bossFile, pmFile;
  int survivalTest = 0;  // the target round of --survival-test, 0 not testing
  std::FILE* out = stdout;
  game::Audio* audio = nullptr;

  explicit ModeFinishes(ModeTables& tables) : tables_(tables) {}

  void survivalFinish(game::Runtime& rt);
  void survivalNameEntered(const std::string& name);
  void bossModeFinish(game::Runtime& rt);
  int bossNameEntered(const std::string& name);
  void pcModeFinish(game::Runtime& rt, int seatMask);
  // Stores the first queued PC Mode row under the name; false when none waits.
  bool pmNameEntered(const std::string& name);
  // The next PC Mode name entry (its score's text, the seat's side and the
  // callback that takes the name), or the PC Mode table when none is left;
  // without a name entry the waiting rows are stored as "ANONYMOUS".
  void pcModeNameEntry(const std::function<void(const std::string&, bool, std::function<void(const std::string&)>)>&
                           nameEntry,
                       const std::function<void()>& showTable);

  // What waits for a name.
  bool survivalPending() const { return survivalPending_; }
  const SurvivalRow& survivalRow() const { return survivalRow_; }
  int survivalShowRank() const { return survivalShowRank_; }
  int bossEntryMs() const { return bossEntryMs_; }
  int bossShowMode() const { return bossShowMode_; }
  int bossShowRank() const { return bossShowRank_; }
  const std::vector<PcModeRow>& pmQueue() const { return pmQueue_; }
  const std::vector<int>& pmQueueSeats() const { return pmQueueSeat_; }

 private:
  ModeTables& tables_;
  bool survivalDone_ = false, survivalPending_ = false;
  SurvivalRow survivalRow_;
  int survivalShowRank_ = -1;
  int bossEntryMs_ = -1, bossShowMode_ = 2, bossShowRank_ = -1;
  std::vector<PcModeRow> pmQueue_;
  std::vector<int> pmQueueSeat_;
};

// The game screen's hooks of the extra modes' ends, answered by the
// finishes over their tables with the run's score files, survival test,
// output and audio: the finishes, the results that wait for a name, the
// names entered and the name entries' results (the name stored, then the
// table shown through the screen hooks), the PC Mode name entries (the front end's name entry and
// ranking, read when they are asked for) and this computer's PC Mode seats.
void bindModeFinishes(GameHooks& hooks, ModeFinishes& finishes, ModeTables& tables, const Startup& s);

}  // namespace vesk
