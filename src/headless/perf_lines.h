// The result lines of headless and offscreen runs that test scripts read:
// RENDER, PERF and QUEST, with their summaries and percentiles. The texts are
// byte for byte as the scripts parse them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vesk {

// Performance series of a run, one value a frame, filled by the headless
// run, its offscreen frames and the chapter loads.
struct PerfStats {
  std::vector<float> logic, sound, under, view, hud, gpu_wait, gpu_3d, fs_screens_3d;  // ms
  std::vector<std::uint32_t> glStateCalls;
  std::vector<std::pair<int, double>> chapterLoads;  // chapter (0-based), ms
};
extern PerfStats gPerf;

// One frame of the Quest budget simulation; the counts are both eyes'.
struct QuestFrame {
  std::uint64_t frame = 0;
  int chapter = 0;  // 0-based
  int event = 0;
  std::uint32_t drawCalls = 0, stateCalls = 0;
  std::uint64_t triangles = 0;
};
extern std::vector<QuestFrame> gQuestBudget;

// What the offscreen frames recorded, one entry a frame.
struct FrameRecord {
  std::vector<float> ms;
  std::vector<std::uint32_t> calls, drawList;
  std::uint64_t glErrors = 0, firstErrorFrame = 0, spikes = 0, slowFrames = 0;
  std::uint32_t firstError = 0;
};

// "name -" for no values, else "name mean M p99 P max X" over the values
// sorted, p99 the element at min(n * 99 / 100, n - 1).
std::string perfSummary(std::string name, std::vector<float> values);

// The field of every frame, halved (one eye), at the fraction p of the
// sorted values: index min(n - 1, floor(p * n)); 0 without frames.
enum class QuestField { triangles, drawCalls, stateCalls };
double questPercentile(const std::vector<QuestFrame>& frames, double p, QuestField field);

// The RENDER line; empty without frame times.
std::string renderLine(const FrameRecord& r);
// The PERF lines.
std::string perfLines(const PerfStats& p);
// The QUEST BUDGET line and the worst frames by triangles and by draw calls
// (five each at most, 120 frames apart); scale is the VR render scale.
std::string questLines(const std::vector<QuestFrame>& frames, double scale, std::uint64_t textureBytes,
                       std::uint64_t vertexBytes);

}  // namespace vesk
