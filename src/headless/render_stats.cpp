/*
 * Keeps the run's per-frame record and prints a line for a frame that is slow, jumps in draw calls
 * or leaves GL errors behind. renderFrame calls frameTime once the frame is timed and frameLists
 * as its last step, both with the same FrameStages. The counters in rr.frames last for the whole
 * run: they limit the printed lines but go on counting past the limit.
 */
#include "src/headless/render_stats.h"

#include <algorithm>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "render/gl.h"
#include "src/headless/perf_lines.h"
#include "src/headless/render_run.h"

namespace vesk {
namespace {

constexpr float kSlowMs = 16.7f;
constexpr std::size_t kSpikeWindow = 120;
constexpr std::uint32_t kSpikeAbove = 300;
constexpr std::uint64_t kSlowLines = 40, kErrorLines = 20, kSpikeLines = 30;

// The byte is read as signed, so 0xFF prints as event -1.
int eventOf(const game::Runtime& rt) { return static_cast<std::int8_t>(rt.mem.u8(port::A::kArea)); }

}  // namespace

bool slowFrame(float ms) { return ms > kSlowMs; }

// An early false leaves median untouched, so it means something only after the window check has
// passed.
bool drawCallSpike(const std::vector<std::uint32_t>& calls, std::uint32_t& median) {
  if (calls.size() <= kSpikeWindow) return false;
  // The newest count is left out, so a spike cannot raise the median it is measured against.
  std::vector<std::uint32_t> before(calls.end() - 1 - kSpikeWindow, calls.end() - 1);
  // Works on a copy, since the partial sort would scramble the record's frame order.
  std::nth_element(before.begin(), before.begin() + kSpikeWindow / 2, before.end());
  median = before[kSpikeWindow / 2];
  const std::uint64_t c = calls.back();
  // With a median of 100, 350 calls pass the first test but not the second, and 401 pass both;
  // with a median of 1000 it takes 2001.
  return c > 2ull * median && c > std::uint64_t(median) + kSpikeAbove;
}

void frameTime(RenderRun& rr, const game::Runtime& rt, const FrameStages& stages) {
  FrameRecord& f = rr.frames;
  f.ms.push_back(stages.total);
  if (slowFrame(stages.total) && f.slowFrames++ < kSlowLines)
    std::fprintf(rr.out,
                 "render: slow frame %llu (event %d): %.1f ms (view %.1f, hud %.1f, GPU wait %.1f), "
                 "%llu calls, draw list %zu, grey %d\n",
                 static_cast<unsigned long long>(rt.frameNumber), eventOf(rt), static_cast<double>(stages.total),
                 static_cast<double>(stages.view), static_cast<double>(stages.hud),
                 static_cast<double>(stages.wait), static_cast<unsigned long long>(stages.calls),
                 static_cast<std::size_t>(stages.items), rt.greyActive ? 1 : 0);
}

void frameLists(RenderRun& rr, const game::Runtime& rt, const FrameStages& stages) {
  FrameRecord& f = rr.frames;
  f.calls.push_back(stages.calls);
  f.drawList.push_back(stages.items);
  if (rr.questSim)
    gQuestBudget.push_back({rt.frameNumber, static_cast<std::int8_t>(rt.mem.u8(port::A::kChapter)),
                            eventOf(rt), stages.calls, stages.stateCalls, stages.triangles});

  // GL hands out one error per call, so the loop runs until the queue is empty; otherwise
  // leftovers would be charged to a later frame.
  for (GLenum e = gl::GetError(); e != GL_NO_ERROR; e = gl::GetError()) {
    if (f.glErrors == 0) {
      f.firstError = e;
      f.firstErrorFrame = rt.frameNumber;
    }
    if (f.glErrors++ < kErrorLines)
      std::fprintf(rr.out, "render: GL error 0x%X at frame %llu (event %d)\n", e,
                   static_cast<unsigned long long>(rt.frameNumber), eventOf(rt));
  }

  // Needs this frame's count already pushed above, as the last entry is the one tested.
  if (std::uint32_t median = 0; drawCallSpike(f.calls, median) && f.spikes++ < kSpikeLines)
    std::fprintf(rr.out, "render: draw-call spike at frame %llu (event %d): %u calls, median %u, draw list %zu\n",
                 static_cast<unsigned long long>(rt.frameNumber), eventOf(rt), stages.calls, median,
                 static_cast<std::size_t>(stages.items));
}

}  // namespace vesk
