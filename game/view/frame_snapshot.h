// The state of the game frame before the current one, kept so that the view
// can draw pictures between two game frames: a copy of what the runtime hands
// to the view for one frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/runtime/runtime.h"

namespace vesk::game {

struct FrameSnapshot {
  bool valid = false;  // set by take; a snapshot never filled is never blended
  std::uint64_t frame = 0;
  // The game camera: M row by row in 0..8, t in 9..11; the eye is -M t.
  std::array<float, 12> camera{};
  float focal = 496.0f;
  // Deep copies, freed skins first (the reverse of their order here).
  std::vector<DrawModel> models;
  std::vector<Runtime::SkinDraw> skins;

  // Copies the runtime's frame, taken just before Runtime::frame(): the lists
  // then still hold the last frame's draws. The vectors keep their storage.
  void take(const Runtime& runtime);
};

}  // namespace vesk::game
