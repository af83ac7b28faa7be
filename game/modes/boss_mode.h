// Boss Mode, the time attack against the game's four bosses: play starts
// just before the chosen boss (or the first of all four), a clock runs from
// each fight's start to the boss's defeat, and the run ends cleared with its
// time or in a game over. The record is the runtime's member `bossMode`; the
// session begins and starts it, the runtime ticks it after every game frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vesk::game {

class Runtime;

// The display names by mode id - 2: the four bosses, then all four.
inline constexpr std::array<const char*, 5> kBossNames = {"Chariot", "Hangedman", "Hermit", "Magician",
                                                          "All Bosses"};

// Where each boss's fight is reached: {chapter index, event of the chapter's
// script}, in the order Chariot, Hangedman, Hermit, Magician.
inline constexpr std::array<std::array<std::int32_t, 2>, 4> kBossStarts = {{{0, 19}, {1, 15}, {2, 7}, {3, 4}}};

// The mode id of a choice: "chariot" or "2" .. "magician" or "5", "all",
// "6" or the empty text 6; anything else (case counts) 0.
int bossModeParse(const std::string& text);

struct BossMode {
  // The longest time shown and kept in the best-time tables: 60 minutes.
  static constexpr int kLongestMs = 3'600'000;
  static constexpr int kFirstId = 2, kAllBosses = 6;

  // What a run is doing, and how it ended.
  enum State : std::int32_t { kWaiting = 0, kEntrance = 1, kFight = 2, kBeaten = 3, kOver = 4 };
  enum Result : std::int32_t { kNone = 0, kCleared = 1, kGameOver = 7 };

  std::int32_t id = 0;     // the chosen mode, 2..6; 0 off
  std::int32_t index = 0;  // the row of kBossStarts being played
  std::int32_t state = kWaiting;
  std::int32_t result = kNone;
  double totalMs = 0;       // the clock
  bool running = false;     // the clock advances each tick
  bool clockShown = false;  // the HUD draws the clock
  bool finished = false;    // only on the tick on which the run ended
  std::int32_t players = 1;
  bool restarted = false;  // only on the tick on which the next boss started
  double stepMs = 1000.0 / 60.0;  // what one tick adds to the clock

  // A fresh run of the mode; the player count and the step are kept.
  void begin(int mode);
  // Starts play just before the current boss: the game's Boss Mode words
  // set, its chapter started at the boss's event with the players.
  void startGame(Runtime& rt, int playerCount) const;
  // One step after a game frame: the clock, the boss's events, the next
  // boss of an all-bosses run, the clear and the game over. True on the
  // tick on which the run ended or the next boss was started.
  bool tick(Runtime& rt, double step);

  // The clock as timeText shows it.
  std::string clockText() const;
  // "mm:ss:hh" (minutes, seconds, hundredths) of the milliseconds clamped
  // to 0 .. kLongestMs; the longest text is "60:00:00".
  static std::string timeText(int ms);
};

}  // namespace vesk::game
