// The scene viewer's play-through check: the watched scene played to its
// end (or a frame limit) and the emulated memory hashed, so that a straight
// play, a replay and a replay after a fresh boot can be compared. With
// VESK_SCENE_DIFF each frame's hash and the memory are kept, and a later
// play-through names the first frame and the bytes that differ.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace vesk {
namespace game {
class Runtime;
}  // namespace game
namespace port {
class Mem;
}  // namespace port
class SceneViewer;

// The start value of the state hash (64-bit FNV-1a).
inline constexpr std::uint64_t kSceneHashStart = 0x14650FB0739D0383ull;
// Frames a play-through runs at most.
inline constexpr int kScenePlayFrames = 6000;

// The hash of the memories that hold the game's state: every region based
// from 0x500000 to 0x1FFFFFF (work, backup and 2D memory), in region order;
// neither the program ROM nor the data ROM.
std::uint64_t sceneStateHash(const port::Mem& mem);

// What the play-throughs of one run keep for the next one.
struct SceneDiff {
  bool on = false;                                          // VESK_SCENE_DIFF
  std::map<std::uint64_t, std::uint64_t> hashes;            // frame -> hash after it
  std::map<std::uint32_t, std::vector<std::uint8_t>> copies;  // region base -> its bytes
  bool told = false;  // the first differing frame was named

  // The run's one record, with VESK_SCENE_DIFF read once.
  static SceneDiff& process();
};

// One frame's input while the scene plays: none once the scene has begun
// (the viewer's no-input rule), else autofire's.
void sceneFrameInput(game::Runtime& rt, const SceneViewer& viewer);

// Plays the viewer's scene while it plays, at most kScenePlayFrames frames,
// each given to gRenderFrame when it is set; prints its lines to out and
// gives the final state hash.
std::uint64_t sceneViewRun(game::Runtime& rt, SceneViewer& viewer, const char* label, SceneDiff& diff,
                           std::FILE* out);

}  // namespace vesk
