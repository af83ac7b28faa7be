// The menu frames' GPU time: four GL time-elapsed queries used as a ring, so
// that no frame waits for the GPU; a frame's query is read once its result
// is there, a few frames later.
#pragma once

#include <array>
#include <functional>

#include "render/gl.h"

namespace vesk {

struct MenuGpuTimer {
  std::array<GLuint, 4> queries{};
  std::array<int, 4> tags{};  // a tour page, or -1
  std::array<bool, 4> pending{};
  int current = 0;
  bool active = false;

  // Starts the frame's query; a frame whose slot still waits is not timed.
  void begin(int tag);
  // Ends it and moves to the next slot.
  void end();
  // Each finished query's tag and milliseconds; its slot is free again.
  void collect(const std::function<void(int tag, double ms)>& sample);
};

}  // namespace vesk
