// The render run's figures of each frame beyond its times: slow frames,
// GL errors and sudden jumps in the number of draw calls, each printed at
// once for the first few of a run, and the simulated VR headset's budget
// figures with --quest-sim.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk {
namespace game {
class Runtime;
}
struct RenderRun;

// A frame over 16.7 ms.
bool slowFrame(float ms);

// Whether the last draw-call count of the list jumps over the 120 counts
// before it: more than twice their median (the 61st smallest) and more
// than 300 above it. Never within the first 120 frames.
bool drawCallSpike(const std::vector<std::uint32_t>& calls, std::uint32_t& median);

// What the frame's stages took, in milliseconds from its start.
struct FrameStages {
  float total = 0, view = 0, hud = 0, wait = 0;
  std::uint32_t calls = 0, stateCalls = 0, items = 0;
  std::uint64_t triangles = 0;
};

// After the frame's gamma: its time into the run's record, with the slow
// frame's line.
void frameTime(RenderRun& rr, const game::Runtime& rt, const FrameStages& stages);

// At the end of the frame's step, after its screenshot and the pictures
// around it: its draw calls and draw list into the run's record, the
// headset budget's figures, the GL errors queued by then and the draw-call
// spike, with their lines.
void frameLists(RenderRun& rr, const game::Runtime& rt, const FrameStages& stages);

}  // namespace vesk
