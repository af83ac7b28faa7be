// The end of a chapter as this system plays the game: chapters 1 to 3 lead
// to the next, chapter 4 to the ending, and a game that runs past them ends
// there, with a line for the session's log at each.
#include <string>

#include "game/runtime/if_built.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

void Runtime::game_chapter_end_wait() {
  if (mem.u32(A::kChapterEndGo) != 1) return port::Game<A>::game_chapter_end_wait();
  mem.set32(A::kChapterEndGo, 0);
  const int c = mem.u8(A::kChapter);
  const auto log = [&](const std::string& line) {
    if (logLine) logLine(line);
  };
  if (c >= 4) {
    log("chapter " + std::to_string(c + 1) + " ended (the game ends here: chapter " + std::to_string(c + 2) +
        " is not playable)");
    if (attractBegun != 0 || rankingAtEnd == 1)
      game_ending_rank();
    else
      gameEnded = 1;
    return;
  }
  log(c == 3 ? std::string("chapter 4 ended; the ending next")
             : "chapter " + std::to_string(c + 1) + " ended; chapter " + std::to_string(c + 2) + " next");
  mem.set32(A::kChapterEndGo, 1);
  port::Game<A>::game_chapter_end_wait();
}

Runtime::I Runtime::kind176_chapter_clear(U task) {
  clearState = {};
  clearState.active = 1;
  clearState.rescued = mem.u16(A::kHostagesRescued);
  callIfBuilt(*this, [&](auto& self) -> decltype(self.kind176_bonus_lives(), void()) {
    clearState.bonusLives = self.kind176_bonus_lives();
  });
  if (logLine)
    logLine("chapter clear: " + std::to_string(clearState.rescued) + " hostages rescued, " +
            std::to_string(clearState.bonusLives) + " bonus lives");
  return RuntimeBounds::kind176_chapter_clear(task);
}

Runtime::I Runtime::kind176_results(U task) {
  const I r = RuntimeBounds::kind176_results(task);
  clearState.resultsWord = static_cast<I>(mem.u32(task + 80));
  return r;
}

Runtime::I Runtime::kind176_results_hold(U task) {
  const I r = RuntimeBounds::kind176_results_hold(task);
  clearState.held = 1;
  return r;
}

Runtime::I Runtime::kind176_results_end(U task) {
  const I r = RuntimeBounds::kind176_results_end(task);
  clearState.held = 1;
  return r;
}

void Runtime::game_ending_start() {
  if (!VESK_IF_BUILT(RuntimeBounds::game_ending_start())) unported(0x35160);
  if (logLine) logLine("the ending: event " + std::to_string(mem.u8(A::kArea)));
}

Runtime::I Runtime::game_ending_finish() {
  // The ending's frame asks again in every frame while the chapter-end flag
  // stays set: once the game has ended, the frames that run on until the
  // session takes it over rank, log and save nothing again.
  if (gameEnded != 0) return 0;
  if (logLine) logLine("the ending is over");
  game_ending_rank();
  return 0;
}

}  // namespace vesk::game
