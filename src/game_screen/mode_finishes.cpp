/*
 * Ends an extra mode's game in two stages: a finish method prints the result and checks it against
 * the mode's table, and a name-entered method later stores a result that had to wait for its name.
 * Between the two, the finishes object holds what waits: a flag and a row for survival, a time of
 * 0 or more for Boss Mode, a queue of rows for PC Mode. A table with a score file is read again
 * before a result is checked or inserted, and saved after the insert. The hooks bound at the end
 * bring the run's files, output and audio up to date before they finish a game or store a name.
 */
#include "src/game_screen/mode_finishes.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cctype>

#include "game/audio/audio.h"
#include "game/modes/boss_mode.h"
#include "game/modes/pc_mode_scores.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/loop/game_hooks.h"
#include "src/start/startup.h"
#include "util/utf8.h"

namespace vesk {
namespace {

using port::A;

constexpr const char* kExtraSounds[] = {"smg_fire", "smg_reload", "wave_start", "wave_clear"};
// Indexed by SurvivalRound::kind, so the order must follow its numbering; entry 0 is the round
// without a special kind.
constexpr const char* kRoundKinds[] = {"", " (runners)", " (brutes)", " (dogs)"};
// One hour; a longer run is stored with this time.
constexpr int kBossMostMs = 3'600'000;
constexpr std::size_t kBossNameMost = 10, kPmNameMost = 15;
constexpr int kPmCharacters = 20;
// Byte offsets of the 32-bit score and lives.
constexpr std::uint32_t kScore = 8, kLives = 12;  // in a player record

std::string orDefault(const std::string& name, const char* fallback) { return name.empty() ? fallback : name; }

}  // namespace

// Ids outside 2 to 6 take the nearest name, so the index stays within 0 to 4: id 6 reads entry 4,
// id 0 reads entry 0.
const char* bossName(int bossId) { return game::kBossNames[static_cast<std::size_t>(std::clamp(bossId, 2, 6) - 2)]; }

// Characters outside the set are dropped, not replaced, and only kept ones count towards the
// limit: "an-ne 1!" gives "ANNE 1". A value with no usable character gives an empty name, which
// the caller takes as none given.
std::string bossNameOf(const std::string& value) {
  std::string name;
  for (const char c : value) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    const auto u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ') && name.size() < kBossNameMost) name += u;
  }
  return name;
}

// The cut comes first here; the replacement swaps one byte for one byte, so the limit still holds
// after it. Bytes from 0x80 up stay as they are, which keeps UTF-8 sequences whole.
std::string tableName(const std::string& name, std::size_t most) {
  std::string out = most ? util::utf8Head(name, most) : name;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

// The result is a bit mask with bit 0 for the first seat. Offline 15 sets all four bits; online,
// own seat 2 without a second player gives 4, and seats 0 and 1 give 3.
int pmOwnSeats(bool online, int ownSeat, int secondSeat) {
  if (!online) return 15;
  return (1 << (ownSeat & 3)) | (secondSeat >= 0 ? 1 << (secondSeat & 3) : 0);
}

void ModeFinishes::survivalFinish(game::Runtime& rt) {
  survivalDone_ = true;
  SurvivalEnd e = tables_.survivalEnd(rt);
  // Outside state 4 the total is counted from the seats and handed back to the tables, so that a
  // later survivalEnd reports the same number.
  if (e.state != 4) {
    int total = 0;
    for (int s = 0; s < rt.seat_count(); ++s) total += e.seatScores[static_cast<std::size_t>(s)];
    tables_.setSurvivalTotal(total);
    e.total = total;
  }
  for (const SurvivalRound& r : e.rounds)
    std::fprintf(out,
                 "SURVIVAL round %d%s: creatures %d (cut %d), peak at once %d, frames %llu..%llu, earned %d banked %d "
                 "lives lost %d\n",
                 r.round, r.kind >= 1 && r.kind <= 3 ? kRoundKinds[r.kind] : "", r.creatures, r.cut, r.peak,
                 static_cast<unsigned long long>(r.firstFrame), static_cast<unsigned long long>(r.lastFrame),
                 r.earned, r.banked, r.livesLost);
  const bool testing = survivalTest > 0;
  // A test passes when the game reached state 4, or when the target round was reached with at
  // least one creature spawned and no memory fault. Outside a test the value is not printed.
  const bool ok = e.state == 4 || (e.round >= survivalTest && e.spawned >= 1 && !rt.mem.fault);
  std::string sounds;
  if (audio)
    for (const char* name : kExtraSounds) {
      const std::string source = audio->extraSource(name);
      sounds.append(" ").append(name).append("=").append(source.empty() ? "unused" : source);
    }
  std::fprintf(out, "SURVIVAL%s: result=%s %s smg=%d bad_access=%d sfx:%s\n", testing ? " TEST" : "",
               testing ? (ok ? "ok" : "FAIL") : "gameover", e.summary.c_str(), e.smg ? 1 : 0, rt.mem.fault ? 1 : 0,
               sounds.c_str());

  // Loaded before the check, so the score is compared with the rows the file holds now.
  if (!survivalFile.empty()) tables_.survivalLoad(survivalFile);
  // The row is kept with an empty name even when it is not high; survivalNameEntered fills in the
  // name later.
  survivalRow_ = {"", e.total, e.round, e.arena};
  survivalShowRank_ = -1;
  survivalPending_ = false;
  if (!testing && !rt.cheatUsed && tables_.survivalIsHigh(e.total)) {
    const char* given = devSwitch("VESK_SURVIVAL_NAME");
    // An empty variable counts as not set. The row waits for a name only when there is a file to
    // store it in; without one it goes into the table at once as "PLAYER".
    if ((!given || !*given) && !survivalFile.empty()) {
      survivalPending_ = true;
    } else {
      survivalRow_.name = tableName(orDefault(given ? given : "", "PLAYER"));
      survivalShowRank_ = tables_.survivalInsert(survivalRow_);
      if (!survivalFile.empty() && !tables_.survivalSave(survivalFile))
        SDL_Log("survival: %s not written", survivalFile.c_str());
    }
  }
  // Ranks count from 0 with -1 for none, so the printed rank is 0 both for a score that missed the
  // table and for one still waiting.
  std::fprintf(out, "SURVIVAL: rank=%d%s\n", survivalShowRank_ + 1, survivalPending_ ? " (name entry)" : "");
}

// Expects the row left by survivalFinish and does not look at the pending flag itself, so call it
// once for each waiting row.
void ModeFinishes::survivalNameEntered(const std::string& name) {
  if (!survivalFile.empty()) tables_.survivalLoad(survivalFile);
  survivalRow_.name = tableName(orDefault(name, "PLAYER"));
  survivalShowRank_ = tables_.survivalInsert(survivalRow_);
  if (!survivalFile.empty() && !tables_.survivalSave(survivalFile))
    SDL_Log("survival: %s not written", survivalFile.c_str());
  std::fprintf(out, "SURVIVAL: name=%s rank=%d\n", survivalRow_.name.c_str(), survivalShowRank_ + 1);
  survivalPending_ = false;
}

void ModeFinishes::bossModeFinish(game::Runtime& rt) {
  if (!bossFile.empty()) tables_.bossLoad(bossFile);
  // Drops a time still waiting from an earlier run, so bossWaiting cannot offer it for this one.
  bossEntryMs_ = -1;
  const BossEnd e = tables_.bossEnd(rt);
  int rank = -1;
  unsigned ms = 0;
  if (e.cleared) {
    // Clamped while still a double, so the casts stay in range: 4,000,000 becomes 3,600,000 and a
    // negative time becomes 0.
    ms = static_cast<unsigned>(std::clamp(e.totalMs, 0.0, static_cast<double>(kBossMostMs)));
    if (tables_.bossIsHigh(e.bossId, static_cast<int>(ms))) {
      const char* given = devSwitch("VESK_BOSS_NAME");
      const std::string name = bossNameOf(given ? given : "");
      // Tested after filtering, so a variable holding only punctuation also leads to the name
      // entry when there is a file.
      if (name.empty() && !bossFile.empty()) {
        bossEntryMs_ = static_cast<int>(ms);
      } else {
        rank = tables_.bossInsert(e.bossId, orDefault(name, "ANONYMOUS"), static_cast<int>(ms));
        if (!bossFile.empty() && !tables_.bossSave(bossFile)) SDL_Log("boss mode: %s not written", bossFile.c_str());
      }
    }
  }
  // Set for a lost run too: the times table can then open on this boss with no row marked.
  bossShowMode_ = e.bossId;
  bossShowRank_ = rank;
  std::fprintf(out, "BOSS MODE: result=%s mode=%s time=%s ms=%u rank=%d frame=%llu\n",
               e.cleared ? "cleared" : "gameover", bossName(e.bossId), e.clock.c_str(), ms, rank + 1,
               static_cast<unsigned long long>(rt.frameNumber));
}

// Takes the boss and time that bossModeFinish left, so it must follow a run whose time waits. The
// typed name is only cut and freed of control bytes, not put in upper case.
int ModeFinishes::bossNameEntered(const std::string& name) {
  if (!bossFile.empty()) tables_.bossLoad(bossFile);
  const std::string stored = tableName(orDefault(name, "ANONYMOUS"), kBossNameMost);
  bossShowRank_ = tables_.bossInsert(bossShowMode_, stored, bossEntryMs_);
  if (!bossFile.empty() && !tables_.bossSave(bossFile)) SDL_Log("boss mode: %s not written", bossFile.c_str());
  std::fprintf(out, "BOSS MODE: name=%s rank=%d\n", stored.c_str(), bossShowRank_ + 1);
  // Ends the wait, and must come after the insert, which still needs the time.
  bossEntryMs_ = -1;
  return bossShowRank_;
}

void ModeFinishes::pcModeFinish(game::Runtime& rt, int seatMask) {
  // Rows left unnamed by an earlier game are dropped; the two lists are always changed together,
  // so that an index means the same entry in both.
  pmQueue_.clear();
  pmQueueSeat_.clear();
  // Called even with an empty path, since that still gives a fresh table.
  tables_.pmLoad(pmFile);
  const int seats = rt.seat_count();
  std::array<PcModeRow, 4> rows{};
  // Every seat's row is filled before any is judged, because the check of one seat needs the
  // scores of the others.
  for (int s = 0; s < seats; ++s) {
    const std::uint32_t record = rt.seat_record(s);
    PcModeRow& row = rows[static_cast<std::size_t>(s)];
    row.score = rt.mem.s32(record + kScore);
    row.character = std::clamp(rt.pm_seat_char(s), 0, kPmCharacters - 1);
    // The stage kept from the game's ticks, or the game's own while the seat
    // still has lives (the ending reached).
    row.stage = game::pcModeStage(rt.mem.u8(A::kChapter), rt.mem.s32(record + kLives),
                                  rt.pmStageKept[static_cast<std::size_t>(s)]);
  }
  for (int s = 0; s < seats; ++s) {
    // Only this computer's seats are stored; a mask of 5 picks P1 and P3.
    if (!(seatMask & (1 << s))) continue;
    const PcModeRow& row = rows[static_cast<std::size_t>(s)];
    // The scores of the other seats in the mask, so that the check can take account of rows about
    // to enter the same table.
    std::vector<int> others;
    for (int o = 0; o < seats; ++o)
      if (o != s && (seatMask & (1 << o))) others.push_back(rows[static_cast<std::size_t>(o)].score);
    const bool high = !rt.cheatUsed && tables_.pmIsHigh(row.score, others);
    std::fprintf(out, "PC MODE: P%d score=%d char=%d stage=%d high=%d\n", s + 1, row.score, row.character,
                 row.stage + 1, high ? 1 : 0);
    if (!high) continue;
    pmQueue_.push_back(row);
    pmQueueSeat_.push_back(s);
  }
  const char* given = devSwitch("VESK_PM_NAME");
  // Empties the queue at once when no name will be asked for. Unlike survival, a variable that is
  // set but empty counts as given and stores "ANONYMOUS".
  if (given || pmFile.empty())
    while (pmNameEntered(orDefault(given ? given : "", "ANONYMOUS"))) {
    }
}

bool ModeFinishes::pmNameEntered(const std::string& name) {
  if (pmQueue_.empty()) return false;
  tables_.pmLoad(pmFile);
  // A copy, because the queue's front is erased below.
  PcModeRow row = pmQueue_.front();
  const int seat = pmQueueSeat_.front();
  row.name = tableName(orDefault(name, "ANONYMOUS"), kPmNameMost);
  const int index = tables_.pmInsert(row);
  if (!pmFile.empty() && !tables_.pmSave(pmFile)) SDL_Log("PC Mode: %s not written", pmFile.c_str());
  std::fprintf(out, "PC MODE RANK: P%d name=%s score=%d char=%d stage=%d place=%d\n", seat + 1, row.name.c_str(),
               row.score, row.character, row.stage + 1, index + 1);
  pmQueue_.erase(pmQueue_.begin());
  pmQueueSeat_.erase(pmQueueSeat_.begin());
  return true;
}

// Asks for one name at a time: the callback stores the front row and calls this method again,
// until the queue is empty and the table is shown.
void ModeFinishes::pcModeNameEntry(
    const std::function<void(const std::string&, bool, std::function<void(const std::string&)>)>& nameEntry,
    const std::function<void()>& showTable) {
  if (pmQueue_.empty() || !nameEntry) {
    // No page to ask on: the rows are kept under the default name.
    while (pmNameEntered("ANONYMOUS")) {
    }
    if (showTable) showTable();
    return;
  }
  // The side is the seat's lowest bit: false for P1 and P3, true for P2 and P4.
  nameEntry(std::to_string(pmQueue_.front().score), (pmQueueSeat_.front() & 1) != 0,
            [this, nameEntry, showTable](const std::string& name) {
              // The next entry may replace this callback in the front end.
              const auto entry = nameEntry;
              const auto show = showTable;
              // Storing comes before the next call, which relies on the queue being one shorter.
              pmNameEntered(name);
              pcModeNameEntry(entry, show);
            });
}

// The hooks keep references to all four arguments, so these must outlive every call through the
// hooks.
void bindModeFinishes(GameHooks& h, ModeFinishes& f, ModeTables& tables, const Startup& s) {
  // The hooks are bound before the start-up chooses the score files, and a
  // start from the menus may make the audio anew: the finishes take the
  // run's files, output and audio at each call.
  const auto settled = [&f, &s]() -> ModeFinishes& {
    f.survivalFile = s.survivalScoresFile;
    f.bossFile = s.bossTimesFile;
    f.pmFile = s.pmScoresFile;
    f.survivalTest = s.run.survivalTest;
    f.out = s.out;
    // Borrowed from the start-up, which keeps ownership; taken afresh so that no pointer to
    // replaced audio is used.
    f.audio = s.audio.get();
    return f;
  };
  h.survivalFinish = [settled](game::Runtime& rt) { settled().survivalFinish(rt); };
  h.bossModeFinish = [settled](game::Runtime& rt) { settled().bossModeFinish(rt); };
  // The Boss Mode run of the game the session plays: its mode and state.
  h.bossNumber = [&s] { return s.boot.host.runtime ? s.boot.host.runtime->bossMode.id : 0; };
  h.bossStep = [&s] { return s.boot.host.runtime ? s.boot.host.runtime->bossMode.state : 0; };
  h.survivalState = [&s] { return s.boot.host.runtime ? s.boot.host.runtime->survival.state : 0; };
  h.pcModeFinish = [settled](game::Runtime& rt, int seats) { settled().pcModeFinish(rt, seats); };
  // The outputs are written only when a result waits; on false they keep the caller's values.
  h.survivalWaiting = [&f](int& round, int& points) {
    if (!f.survivalPending()) return false;
    round = f.survivalRow().round;
    points = f.survivalRow().score;
    return true;
  };
  h.bossWaiting = [&f](int& ms) {
    if (f.bossEntryMs() < 0) return false;
    ms = f.bossEntryMs();
    return true;
  };
  h.bossTimeText = [&tables](int ms) { return tables.timeText(ms); };
  h.survivalNameEntered = [settled](const std::string& name) { settled().survivalNameEntered(name); };
  h.bossNameEntered = [settled](const std::string& name) { settled().bossNameEntered(name); };
  h.survivalNameDone = [settled, &h](const std::string& name) {
    settled().survivalNameEntered(name);
    // The screen hook is looked up when the name arrives, so it may be bound after this function
    // has run.
    if (h.screenSurvivalRanking) h.screenSurvivalRanking();
  };
  // The best times open on the boss of the run with the stored row marked.
  h.bossNameDone = [settled, &h](const std::string& name) {
    settled().bossNameEntered(name);
    if (h.screenBossTimes) h.screenBossTimes();
  };
  h.pmNameEntered = [settled](const std::string& name) { return settled().pmNameEntered(name); };
  h.pcModeRankingOrNameEntry = [settled, &h] {
    settled().pcModeNameEntry(h.screenNameEntry, h.screenPcModeRanking);
  };
  h.pmOwnSeats = [&s] {
    const OnlineGame* online = s.online.get();
    // Without an online game the seat arguments are fillers, as pmOwnSeats then ignores them.
    return pmOwnSeats(online != nullptr, online ? online->session().ownSeat : 0, online ? online->secondSeat() : -1);
  };
}

}  // namespace vesk
