// What a headless run prints besides its verdict line: the progress and
// STUCK lines of long runs (VESK_PROGRESS_EVERY, VESK_STUCK_FRAMES), the
// event and draw-zone lines printed whenever they change, the scene-state
// trace (VESK_TRACE_SCENE_STATE), the event flags (VESK_EVENT_FLAGS), the
// four-player in-play lines, and the four-player seats of the report.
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

  // Reads VESK_PROGRESS_EVERY and VESK_STUCK_FRAMES.
  void configure();
  // At the start of every run call, the restarts' nested ones too.
  void newCall() { event = zone = -1; }
  // The progress signature of the frame: mode, event script, scores,
  // survival's round and kills, the horde's summary.
  static std::string progressSignature(game::Runtime& rt);
  // Each pass before the tick: the signature on frames that are multiples
  // of 60, then the event and draw-zone lines.
  void progress(game::Runtime& rt, std::FILE* out);
  void beforeTick(game::Runtime& rt, std::FILE* out);
  // After the tick: the four-player seats that came into play.
  void afterTick(game::Runtime& rt, std::FILE* out);
  // The report's "4P seats:" line, empty outside four-player sessions.
  static std::string fourPlayerSeats(game::Runtime& rt);
};

}  // namespace vesk
