// Test aids that ride on a headless run's frames, each switched on by an
// option or a switch of the environment: a pause opened and steered by a
// script (VESK_PAUSE_AT, VESK_PAUSE_KEYS), a photo-mode freeze that must
// leave the game untouched (--photo-test), the audio set up again in the
// middle of a run (VESK_AUDIO_RESTART_AT), lives that do not run out
// (VESK_KEEP_LIVES), reloads at the screen's edge (VESK_EDGE_TEST), the
// probe that a saved state restores exactly (VESK_ROLLBACK_PROBE) and the
// fast mode's tick accounting with its summary lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/input/pause.h"

namespace vesk {

namespace game {
class Audio;
class Runtime;
struct WhizzoClock;
}  // namespace game
class OnlineGame;

struct HeadlessAids {
  // The test pause: opened at frame pauseAt for pauseFor passes, fed one
  // key of keys a pass.
  game::Pause pause;
  std::uint64_t pauseAt = 0;
  int pauseFor = 0, pauseLeft = 0;
  bool keysSet = false;
  std::string keys;
  std::size_t key = 0;
  // The photo test: at frame photoAt, photoFor frozen frames.
  std::uint64_t photoAt = 0;
  int photoFor = 0;
  std::uint64_t audioRestartAt = 0;  // 0 off
  bool edgeTest = false;
  int edgeReloads = 0;
  int rollbackEvery = 0;  // 0 off
  int whizzoTraced = -1;
  bool keepLivesOn = false, whizzoTraceOn = false;  // VESK_KEEP_LIVES, VESK_TRACE_WHIZZO

  // Reads the switches of the environment and the photo test's frames;
  // binds the pause's sounds and audio pause to the audio.
  void configure(game::Audio* audio, std::uint64_t photoTestAt, int photoTestFor);

  // Each pass, before its input, in this order. pauseStep returns true
  // while the test pause holds the game: the pass runs no tick. Online the
  // other computers are told of the pause, the link is kept alive and each
  // paused pass takes 16 ms.
  // The steps of an aid that is off return at once, here: a pass calls none
  // of their bodies.
  void soundRestart(game::Runtime& rt, game::Audio* audio, std::FILE* out) {
    if (audioRestartAt != 0) soundRestartDue(rt, audio, out);
  }
  // The photo test freezes an offline game only.
  void photoTest(game::Runtime& rt, game::Audio* audio, std::FILE* out, bool online) {
    if (photoFor > 0) photoTestDue(rt, audio, out, online);
  }
  bool pauseStep(game::Runtime& rt, game::Audio* audio, std::FILE* out, OnlineGame* online = nullptr) {
    return (pauseFor > 0 || pause.open) && pauseStepOn(rt, audio, out, online);
  }
  void keepLives(game::Runtime& rt) const {
    if (keepLivesOn) keepLivesOf(rt);
  }
  // After the tick's input: the gun at the screen's edge 2 frames in 40;
  // last: whether this is the run's last frame.
  void edgeReload(game::Runtime& rt, bool last, std::FILE* out) {
    if (edgeTest) edgeReloadOf(rt, last, out);
  }
  // After the tick: every rollbackEvery frames, a save, 30 frames played
  // and the restore proved exact.
  void rollbackProbe(game::Runtime& rt) const {
    if (rollbackEvery > 0) rollbackProbeOf(rt);
  }
  // After the tick's accounting: the fast mode's phase changes.
  void whizzoTrace(game::Runtime& rt, int phase, std::FILE* out) {
    if (whizzoTraceOn) whizzoTraceOf(rt, phase, out);
  }

 private:
  void soundRestartDue(game::Runtime& rt, game::Audio* audio, std::FILE* out);
  void keepLivesOf(game::Runtime& rt) const;
  void edgeReloadOf(game::Runtime& rt, bool last, std::FILE* out);
  void rollbackProbeOf(game::Runtime& rt) const;
  void whizzoTraceOf(game::Runtime& rt, int phase, std::FILE* out);
  void photoTestDue(game::Runtime& rt, game::Audio* audio, std::FILE* out, bool online);
  bool pauseStepOn(game::Runtime& rt, game::Audio* audio, std::FILE* out, OnlineGame* online);
};

// "whizzo WHEN (chapter N): ..." of the fast mode, empty when it is off.
std::string whizzoSummary(const game::WhizzoClock& clock, const char* when, int chapter);

}  // namespace vesk
