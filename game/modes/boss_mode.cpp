/*
 * Drives a timed run against one boss or all four as a state machine fed by event bits that the
 * game logic raises. begin resets the record, startGame writes the logic's boss words and starts
 * the chapter, and tick then takes the raised bits after a frame to move the state, clock and
 * result. When a boss of the four-boss run is done, tick calls startGame itself for the next one,
 * and the clock total carries over.
 */
#include "game/modes/boss_mode.h"

#include <algorithm>
#include <cstdio>

#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using port::A;

// The boss events the boss routines raise through the game logic.
constexpr std::int32_t kEventEntrance = 1, kEventFight = 2, kEventBeaten = 4, kEventDone = 8;
// The fanfare of a boss's entrance: the first three bosses', the last's.
constexpr std::uint32_t kEntranceCue = 0xA01004, kLastEntranceCue = 0xA0100B;
constexpr std::uint16_t kGameEnded = 5;
constexpr std::size_t kBeatenLineBytes = 96;

constexpr struct {
  const char* word;
  int id;
} kChoices[] = {{"chariot", 2}, {"2", 2}, {"hangedman", 3}, {"3", 3}, {"hermit", 4}, {"4", 4},
                {"magician", 5}, {"5", 5}, {"all", 6},      {"6", 6},  {"", 6}};

const char* bossName(int index) { return kBossNames[static_cast<std::size_t>(std::clamp(index, 0, 4))]; }

}  // namespace

int bossModeParse(const std::string& text) {
  for (const auto& c : kChoices)
    if (text == c.word) return c.id;
  return 0;
}

void BossMode::begin(int mode) {
  id = mode;
  // Mode 3 gives index 1, the second row of kBossStarts; the run of all four begins at row 0.
  index = mode == kAllBosses ? 0 : mode - kFirstId;
  state = kWaiting;
  result = kNone;
  totalMs = 0;
  running = clockShown = finished = restarted = false;
}

void BossMode::startGame(Runtime& rt, int playerCount) const {
  port::Game<A>& logic = rt;
  logic.entryZeroRequest = 1;
  logic.bossMode = id;
  logic.bossNextOn = 1;
  logic.bossEvents = 0;
  const auto& start = kBossStarts[static_cast<std::size_t>(std::clamp(index, 0, 3))];
  rt.chapter_start(start[0], start[1], playerCount, 4);
}

bool BossMode::tick(Runtime& rt, double step) {
  // Cleared before the early return, so both flags last one tick even once the run is over.
  restarted = finished = false;
  if (id < kFirstId || id > kAllBosses || state == kOver) return false;
  // Added before the events are handled: the tick that starts a fight adds nothing, while the tick
  // that reports the defeat counts in full.
  if (running) totalMs += step;
  port::Game<A>& logic = rt;
  const std::int32_t events = logic.bossEvents;
  // Zeroed so that a bit acts once; bits raised together are handled below in the order entrance,
  // fight, beaten, done.
  logic.bossEvents = 0;
  const auto log = [&](const std::string& line) {
    if (rt.logLine) rt.logLine("boss mode: " + line);
  };
  const std::string frame = std::to_string(rt.frameNumber);
  const std::string boss = bossName(index);

  // This stops and hides the clock without ending the run, which waits for menuReturn.
  if (running && rt.mem.u16(A::kMode) == kGameEnded) running = clockShown = false;
  if (rt.menuReturn) {
    running = clockShown = false;
    state = kOver;
    result = kGameOver;
    finished = true;
    log(boss + ": game over");
    return true;
  }
  if (events & kEventEntrance) {
    clockShown = true;
    state = kEntrance;
    rt.sound_cue(index == 3 ? kLastEntranceCue : kEntranceCue);
    log(boss + ": the entrance (frame " + frame + ")");
  }
  if (events & kEventFight) {
    running = true;
    state = kFight;
    log(boss + ": the fight starts (frame " + frame + ")");
  }
  if (events & kEventBeaten) {
    running = false;
    state = kBeaten;
    if (rt.logLine) {
      char line[kBeatenLineBytes];
      std::snprintf(line, sizeof line, "%s beaten at %s (frame %llu)", boss.c_str(), clockText().c_str(),
                    static_cast<unsigned long long>(rt.frameNumber));
      log(line);
    }
  }
  if (!(events & kEventDone)) return false;
  running = clockShown = false;
  if (id == kAllBosses && index <= 2) {
    index += 1;
    state = kWaiting;
    log(std::string("next: ") + bossName(index));
    rt.clearState.active = 0;
    rt.gameEnded = 0;
    startGame(rt, players);
    rt.startedChapter = kBossStarts[static_cast<std::size_t>(index)][0];
    restarted = true;
    return true;
  }
  state = kOver;
  result = kCleared;
  finished = true;
  log(std::string(bossName(id - kFirstId)) + " cleared in " + clockText());
  return true;
}

std::string BossMode::clockText() const {
  // The limit is applied while the value is still a double, since converting one beyond int's
  // range is undefined.
  return timeText(static_cast<int>(std::min(totalMs, static_cast<double>(kLongestMs))));
}

std::string BossMode::timeText(int ms) {
  ms = std::clamp(ms, 0, kLongestMs);
  char text[16];
  // Hundredths are cut, not rounded: 83456 ms gives 01:23:45.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", ms / 60000, ms % 60000 / 1000, ms % 1000 / 10);
  return text;
}

}  // namespace vesk::game
