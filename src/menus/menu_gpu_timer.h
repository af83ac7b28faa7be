// The menu frames' GPU time: four GL time-elapsed queries used as a ring, so
// that no frame waits for the GPU; a frame's query is read once its result
// is there, a few frames later.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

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

// What VESK_MENU_GPU_LOG's line of a slow menu frame tells of the
// background: the slideshow's picture and the one it fades from, the front
// end's blend of the two, whether a live attract runs and whether it is the
// hidden run that takes the slides.
struct GpuSpikeView {
  int slide = -1, previous = -1;
  float mix = 0;
  bool live = false, capture = false;
};
// The line of a GPU sample above 3 ms, "" for one of 3 ms or less;
// uploadBytes is what the remake layers have uploaded so far.
std::string gpuSpikeLine(int tag, double ms, const GpuSpikeView& view, std::uint64_t uploadBytes);

}  // namespace vesk
