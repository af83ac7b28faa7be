// What a headless run prints besides its verdict line: the progress and
// STUCK lines of long runs (VESK_PROGRESS_EVERY, VESK_STUCK_FRAMES), the
// event and draw-zone lines printed whenever they change, the counts every
// 300 frames (VESK_TRACE_COUNTS), the scene-state trace
// (VESK_TRACE_SCENE_STATE), the event flags (VESK_EVENT_FLAGS), the
// four-player in-play lines, the player cut-scenes (VESK_TRACE_SCENES), the
// camera and the shootable objects (VESK_TRACE_ENEMIES, VESK_TRACE_EVERY,
// VESK_TRACE_OBJ), one task's state each frame (VESK_TRACE_HANG), the draw
// hash of each frame (VESK_DRAW_HASH) with the dump of one frame's draws
// (VESK_DRAW_FRAME), and the four-player seats of the report. The traces
// follow addresses the game holds with reads that never fault.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vesk {

namespace game {
class Runtime;
}  // namespace game

struct HeadlessTraces {
  std::uint64_t progressEvery = 0, stuckFrames = 0;
  std::string signature;
  std::uint64_t signatureFrame = 0;
  bool stuckSaid = false;
  int sceneState = -1;
  std::array<std::uint32_t, 2> sceneRoutine{};
  int flagsZone = -1;
  // Of one run call: the last event and draw zone printed.
  int event = -1, zone = -1;
  std::array<int, 4> seatStates{-1, -1, -1, -1};
  // VESK_TRACE_SCENES: the cut-scene starts counted, the player cut-scene
  // and player 1's scene routine last seen.
  bool scenes = false;
  int sceneStarts = 0, playerScene = -1;
  std::uint32_t sceneRoutine1 = 0;
  // VESK_TRACE_HANG: the task it follows.
  bool hang = false;
  std::uint32_t hangTask = 0;
  bool drawHash = false;
  int drawFrame = -1;
  // The per-frame traces: VESK_TRACE_COUNTS, VESK_TRACE_SCENE_STATE,
  // VESK_EVENT_FLAGS and VESK_TRACE_ENEMIES every enemiesEvery frames.
  bool counts = false, sceneStates = false, eventFlags = false, enemies = false;
  std::uint64_t enemiesEvery = 1;

  // Reads the switches, once a process: a pass looks up none.
  void configure();
  // At the start of every run call, the restarts' nested ones too.
  void newCall() { event = zone = -1; }
  // The progress signature of the frame: mode, event script, scores,
  // survival's round and kills, the horde's summary.
  static std::string progressSignature(game::Runtime& rt);
  // Each pass before the tick: the signature on frames that are multiples
  // of 60, then the counts, scene-state, event and draw-zone lines.
  // A trace that is off returns at once, here: a pass calls no body.
  void progress(game::Runtime& rt, std::FILE* out) {
    if (stuckFrames != 0 || progressEvery != 0) progressDue(rt, out);
  }
  void beforeTick(game::Runtime& rt, std::FILE* out);
  // After the tick: the four-player seats that came into play, then the
  // player cut-scenes' starts and ends.
  void afterTick(game::Runtime& rt, std::FILE* out);
  // After the frame's audio: the camera and object lines every period, the
  // hang line, then the "drawhash" line of frame index i and, at
  // VESK_DRAW_FRAME, one line a model draw.
  void afterFrame(game::Runtime& rt, int i, std::FILE* out) const {
    if (enemies || hang || drawHash) frameLines(rt, i, out);
  }
  // The name of the routine of the event script's operation at `script`
  // (the operation's number indexes the operations' routine table).
  static std::string eventOpName(game::Runtime& rt, std::uint32_t script);
  // The enemies trace's period: VESK_TRACE_EVERY, 60 when unset, 0 or below.
  static std::uint64_t enemiesPeriod(const char* value);
  // The frame's draws hashed (64-bit FNV-1a from 0x14650FB0739D0383): of
  // each model draw its fields from the model through the two flag bytes,
  // the shadow value and rows, and the fade byte unless withoutFade; then
  // every skin draw whole.
  static std::uint64_t hashDraws(const game::Runtime& rt, bool withoutFade);
  // The report's "4P seats:" line, empty outside four-player sessions.
  static std::string fourPlayerSeats(game::Runtime& rt);

 private:
  void progressDue(game::Runtime& rt, std::FILE* out);
  void frameLines(game::Runtime& rt, int i, std::FILE* out) const;
};

}  // namespace vesk
