// The typing mode's scripted test runs: whether the run's chapter is over,
// and the end-of-run report that the automated tests read, with its PASS
// or FAIL verdict. Main thread only; everything goes to standard output.
#pragma once

#include <string>

namespace vesk {
namespace game {
class Runtime;
class Typing;
}  // namespace game

// Watches one scripted game: the chapter first seen in play, kept for the
// run (a scripted run plays one game).
struct QwelChapterWatch {
  int firstChapter = -1;
  // True once the chapter that the run began in is over (its result made
  // and printed); prints "QWEL TEST: chapter %d over at frame %llu".
  bool over(game::Runtime& runtime);
};
// The run's watch, for the loop's and the headless runner's ticks.
bool qwelChapterOver(game::Runtime& runtime);

// The game's line, and in a test run or scripted play every count of the
// typing state and its word boxes, a report of each chapter result and the
// verdict; nothing unless the typing mode is on and its state exists.
void qwelReport(game::Runtime& runtime);
// The last line's verdict and notes, "QWEL TEST: PASS (...)".
std::string qwelVerdict(const game::Typing& typing);

}  // namespace vesk
