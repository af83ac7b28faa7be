// The test hooks of the game pass: screenshots at chosen game frames and at
// checkpoints, the end of the run by those frames, a pause at a frame with
// its picture, the recording of every few drawn passes and the typing
// mode's test play.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/start/checkpoints.h"
#include "src/loop/picture_writer.h"

namespace vesk {

namespace game {
struct FrameSnapshot;
class Runtime;
}  // namespace game
struct GameHooks;
struct MainLoop;

// What the checkpoints have seen of the game.
struct CheckpointWatch {
  int event = -1;                  // the last event seen
  std::uint64_t eventFrame = 0;    // the game frame it began
  std::uint64_t clearFrame = 0;    // the frame of the chapter's end, 0 until seen
  std::map<int, std::uint64_t> modes;  // mode x 256 + sub-mode -> total ticks when first seen

  // One tick's state. Logs the event and mode changes.
  void see(std::uint64_t frame, int newEvent, bool chapterEnded, int mode, int subMode, std::uint64_t totalTicks);
  // Whether a checkpoint is reached now.
  bool reached(const Checkpoint& c, std::uint64_t frame, std::uint64_t totalTicks) const;
};

// VESK_PAUSE_AT "F:N": at game frame F the pause opens; the N-th paused pass
// takes a picture, the next one closes the pause.
struct PauseAt {
  std::uint64_t frame = 0;
  int count = 0;
  bool armed = false;
  int passes = -1;  // paused passes counted; -1 before the pause opened

  static PauseAt parse(const char* value);
  // One pass: whether the pause toggles before the pass's pause step, and
  // whether the pass's picture becomes due.
  struct Step {
    bool toggle = false, shot = false;
  };
  Step pass(std::uint64_t gameFrame, bool paused);
};

// VESK_REC (or VESK_QWEL_REC for the typing mode's play): a folder,
// every (VESK_REC_EVERY, VESK_QWEL_REC_EVERY), the first index
// (VESK_QWEL_REC_FROM) and the passes until the run ends (VESK_REC_QUIT).
struct Recorder {
  std::string folder;
  int every = 2;
  std::uint64_t from = 0;
  int quit = 0;
  int counted = 0;
  long long lastSlot = -1;

  // The picture's path for a counted pass of index (the game frame in the
  // game screen, the pass count elsewhere), or none.
  std::optional<std::string> take(std::uint64_t index, bool gameScreen, int width, int height);
  // Whether the counted passes end the run.
  bool done() const { return quit >= 1 && counted >= quit; }
};

// The typing mode's test play (--qwel-play), after each tick. With
// VESK_QWEL_FULL it follows the name entry, the ending and the game modes,
// and reports 300 frames after the name entry closed; without it, it
// reports at the chapter's end or the game over.
struct TypingTestPlay {
  bool full = false;
  int mode = -1;
  bool nameEntry = false, ending = false;
  std::uint64_t closedAt = 0;  // the frame the name entry closed, 0 none

  // One tick's state: true when the report is due and the run ends.
  bool tick(game::Runtime& rt, const GameHooks& hooks, std::FILE* out);
};

struct GameTestHooks {
  CheckpointWatch watch;
  int lateShot = 0;  // countdown of VESK_SHOT_LATE, 0 idle
  PauseAt pauseAt;
  TypingTestPlay typingPlay;
  Recorder recorder;
  PictureWriter writer;
  bool recording = false;
  bool everyScreen = false;  // VESK_REC: every screen; VESK_QWEL_REC: the typing mode's play only
  bool lateShots = false;  // VESK_SHOT_LATE

  // Reads the switches once, when the loop is made; the typing mode's play
  // records with its own switches unless VESK_REC is set.
  void configure();
  // After each tick: shot frames and checkpoints.
  void afterTick(MainLoop& l);
  // After a screenshot was written: the end by the last shot frame or the
  // last checkpoint.
  void afterShot(MainLoop& l);
  // Each drawn pass: the late shot and checkpoints given up on.
  void drawnPass(MainLoop& l);
  // Before the pause step of a game pass.
  void beforePause(MainLoop& l);
  // After the picture of a drawn pass, before it is shown.
  void record(MainLoop& l);
  // The interpolated pictures of --interp-dump: every drawn pass of the
  // game frames from the given one to two after it, drawn again offscreen
  // with the pass's blend and queued.
  void interpDump(MainLoop& l, float alpha, const game::FrameSnapshot* from);
  std::uint64_t dumps = 0;
};

}  // namespace vesk
