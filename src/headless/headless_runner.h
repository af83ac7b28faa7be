// The headless runner of --frames N: the game's frames played without a
// window and without waiting for real time, fed by the CPU player, the gun
// replay or the automatic fire, watched, and reported on standard output.
// A game over of a CPU player's run boots the game again and a Chapter
// Retry starts the chapter again; each hands the frames left to a nested
// run, and the whole run's counts carry over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/loop/headless_hooks.h"
#include "src/start/session_hooks.h"

namespace vesk {

// What the runner keeps for the life of the process, over the restarts.
struct HeadlessState {
  std::vector<float> frameMs;      // each frame's game step
  std::uint64_t totalFrames = 0;   // frames completed
  int gameOvers = 0;               // of a CPU player's run
  std::uint64_t badAccesses = 0;   // CPU frames that ended with a memory fault
  std::uint32_t firstBad = 0;      // the first faulting address of those
  std::uint64_t nanDrawsBefore = 0;  // broken-matrix draws of the games a restart ended
  bool crashHandler = false;
  bool firstCall = true;
  // VESK_RETRY_AT, forgotten once a retry fired.
  std::string retryAt;
};
HeadlessState& headlessState();
// Forgets everything the runner kept (its state, traces, replay, team
// statistics and two-gun test), as at the start of a process.
void resetHeadlessRun();

// Runs up to run.frames game frames; the run's exit code: 0 when it ended
// and printed its report, 5 when a CPU player's run could not boot its next
// game, else the nested run's.
int runHeadless(const HeadlessRun& run);

// The verdict line of a CPU player's run ("ROBUST: ..."), ended by a newline.
struct RobustFigures {
  std::string result;
  std::uint64_t frames = 0;
  int gameOvers = 0, event = 0, chapterDone = 0;
  CpuPlayer::Counters bot;
  RunWatchdog::Maxima maxima;
  std::uint64_t badAccesses = 0;
  std::uint32_t firstBad = 0;
  std::uint64_t nanDraws = 0, problemFrame = 0;
  std::string problem;
};
std::string robustLine(const RobustFigures& f, const std::vector<float>& frameMs);

}  // namespace vesk
