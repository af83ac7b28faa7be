/*
 * Formats the figures gathered during a run and returns them as text, without printing. Two
 * globals hold the performance series and the Quest frames, but the formatters take their data as
 * arguments and do not read the globals. Percentiles come from sorted copies, so the recorded
 * order stays intact for finding where a maximum occurred. Quest counts are stored for both eyes
 * and halved where they are compared with a budget or printed.
 */
#include "src/headless/perf_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "util/printf_text.h"

namespace vesk {

PerfStats gPerf;
std::vector<QuestFrame> gQuestBudget;

namespace {

constexpr double kTriangleBudget = 1'000'000, kDrawCallBudget = 300;  // per eye
constexpr std::uint64_t kWorstApart = 120;  // frames between two worst-frame lines
constexpr int kWorstLines = 5;

// Needs at least one value, as the sum is divided by the size; the callers return early on empty
// input.
double mean(const std::vector<float>& v) {
  double sum = 0;
  for (const float x : v) sum += static_cast<double>(x);
  return sum / static_cast<double>(v.size());
}

// Gives the stored count of both eyes; halving is left to the caller, and the sort by cost does
// not need it.
double fieldOf(const QuestFrame& f, QuestField field) {
  switch (field) {
    case QuestField::triangles: return static_cast<double>(f.triangles);
    case QuestField::drawCalls: return f.drawCalls;
    case QuestField::stateCalls: return f.stateCalls;
  }
  return 0;
}

// The index of the first largest value in recording order.
template <class T>
std::size_t firstMaxAt(const std::vector<T>& v) {
  return static_cast<std::size_t>(std::max_element(v.begin(), v.end()) - v.begin());
}

}  // namespace

std::string perfSummary(std::string name, std::vector<float> values) {
  if (values.empty()) return name + " -";
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  char line[160];
  // With 200 values p99 is element 198, the second largest; with 50 it is element 49, which is
  // also the maximum.
  std::snprintf(line, sizeof line, "%s mean %.3f p99 %.3f max %.2f", name.c_str(), mean(values),
                static_cast<double>(values[std::min(n * 99 / 100, n - 1)]), static_cast<double>(values.back()));
  return line;
}

double questPercentile(const std::vector<QuestFrame>& frames, double p, QuestField field) {
  if (frames.empty()) return 0;
  std::vector<double> v;
  v.reserve(frames.size());
  for (const QuestFrame& f : frames) v.push_back(fieldOf(f, field) * 0.5);
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  // With four frames, p = 0.5 gives index 2, the third value; p = 1.0 gives 4, which the min below
  // brings back to 3, the maximum.
  const auto at = static_cast<std::size_t>(std::floor(p * static_cast<double>(n)));
  return v[std::min(n - 1, at)];
}

std::string renderLine(const FrameRecord& r) {
  if (r.ms.empty()) return {};
  std::vector<float> s = r.ms;
  std::sort(s.begin(), s.end());
  const std::size_t n = s.size();
  // One percent is rounded down but never to nothing: 250 frames average their 2 slowest, 30
  // frames take the single slowest.
  const std::size_t k = std::max<std::size_t>(1, n / 100);
  double worst = 0;
  for (std::size_t i = n - k; i < n; ++i) worst += static_cast<double>(s[i]);
  double calls = 0;
  for (const std::uint32_t c : r.calls) calls += c;
  const std::uint32_t callsMax = r.calls.empty() ? 0 : *std::max_element(r.calls.begin(), r.calls.end());
  const std::uint32_t drawMax = r.drawList.empty() ? 0 : *std::max_element(r.drawList.begin(), r.drawList.end());
  // The two max_at figures are positions in the series counted from 0, not game frame numbers, so
  // they are searched in the unsorted record. ms_p50 is element n / 2, the upper of the two middle
  // values when n is even.
  return util::printfText(
      "RENDER: frames=%zu ms_mean=%.3f ms_p50=%.3f ms_p99=%.3f ms_worst1pct=%.3f ms_max=%.3f ms_max_at=%zu "
      "calls_mean=%.0f calls_max=%u calls_max_at=%zu drawlist_max=%u gl_errors=%llu first_error=0x%X "
      "first_error_frame=%llu spikes=%llu\n",
      n, mean(r.ms), static_cast<double>(s[n / 2]), static_cast<double>(s[std::min(n * 99 / 100, n - 1)]),
      worst / static_cast<double>(k), static_cast<double>(s[n - 1]), firstMaxAt(r.ms),
      r.calls.empty() ? 0.0 : calls / static_cast<double>(r.calls.size()), callsMax,
      r.calls.empty() ? std::size_t{0} : firstMaxAt(r.calls), drawMax, static_cast<unsigned long long>(r.glErrors),
      r.firstError, static_cast<unsigned long long>(r.firstErrorFrame), static_cast<unsigned long long>(r.spikes));
}

std::string perfLines(const PerfStats& p) {
  const std::vector<float> stateCalls(p.glStateCalls.begin(), p.glStateCalls.end());
  std::string out = util::printfText(
      "PERF: %s; %s; %s; %s; %s; %s; %s\n", perfSummary("logic", p.logic).c_str(),
      perfSummary("sound", p.sound).c_str(), perfSummary("under", p.under).c_str(),
      perfSummary("view", p.view).c_str(), perfSummary("hud", p.hud).c_str(),
      perfSummary("gpu_wait", p.gpu_wait).c_str(), perfSummary("gl_state_calls", stateCalls).c_str());
  // The seven series above appear even when empty, as a name and a dash, while these two get a
  // line only when they hold values.
  if (!p.gpu_3d.empty()) out += util::printfText("PERF: %s\n", perfSummary("gpu_3d", p.gpu_3d).c_str());
  if (!p.fs_screens_3d.empty())
    out += util::printfText("PERF: %s\n", perfSummary("fs_screens_3d", p.fs_screens_3d).c_str());
  for (const auto& [chapter, ms] : p.chapterLoads)
    out += util::printfText("PERF: chapter %d load %.0f ms\n", chapter + 1, ms);
  return out;
}

std::string questLines(const std::vector<QuestFrame>& frames, double scale, std::uint64_t textureBytes,
                       std::uint64_t vertexBytes) {
  std::size_t trianglesOver = 0, callsOver = 0;
  for (const QuestFrame& f : frames) {
    // The comparison adds 1 or 0. It is strict: 600 stored draw calls are 300 per eye and do not
    // count as over.
    trianglesOver += static_cast<double>(f.triangles) * 0.5 > kTriangleBudget;
    callsOver += f.drawCalls * 0.5 > kDrawCallBudget;
  }
  // Rounds to the nearest whole number, then clears the lowest bit: at scale 0.33 the sides 554.4
  // and 580.8 become 554 and 580, which makes 321,320 pixels.
  const auto even = [](double v) { return static_cast<long long>(std::lround(v)) & ~1LL; };
  const long long pixels = even(scale * 1680) * even(scale * 1760);
  const auto q = [&](double p, QuestField field) { return questPercentile(frames, p, field); };
  std::string out = util::printfText(
      "QUEST BUDGET: %zu frames; per eye: triangles p50 %.0f p99 %.0f max %.0f (budget ~1M: %zu over); draw calls "
      "p50 %.0f p99 %.0f max %.0f (budget ~300: %zu over); state calls p50 %.0f max %.0f; pixels %lld (%.2f M; x2 "
      "eyes x 90 Hz = %.0f Mpx/s before overdraw); GPU memory (est.) textures %.0f MB, vertices %.0f MB\n",
      frames.size(), q(0.5, QuestField::triangles), q(0.99, QuestField::triangles), q(1.0, QuestField::triangles),
      trianglesOver, q(0.5, QuestField::drawCalls), q(0.99, QuestField::drawCalls), q(1.0, QuestField::drawCalls),
      callsOver, q(0.5, QuestField::stateCalls), q(1.0, QuestField::stateCalls), pixels,
      static_cast<double>(pixels) / 1e6, static_cast<double>(pixels) * 2 * 90 / 1e6,
      static_cast<double>(textureBytes) / 1048576.0, static_cast<double>(vertexBytes) / 1048576.0);
  for (const QuestField field : {QuestField::triangles, QuestField::drawCalls}) {
    std::vector<QuestFrame> sorted = frames;
    // Puts the most costly frames first; being stable, the sort keeps frames of equal cost in
    // recording order.
    std::stable_sort(sorted.begin(), sorted.end(), [field](const QuestFrame& a, const QuestFrame& b) {
      return fieldOf(a, field) > fieldOf(b, field);
    });
    int printed = 0;
    const QuestFrame* last = nullptr;
    for (const QuestFrame& f : sorted) {
      if (printed == kWorstLines) break;
      // In cost order a frame may lie before or after the one printed last, so the smaller number
      // is taken from the larger; the numbers are unsigned and would wrap the other way round.
      if (last && (f.frame > last->frame ? f.frame - last->frame : last->frame - f.frame) < kWorstApart) continue;
      out += util::printfText(
          "QUEST WORST %s: frame %llu chapter %d event %d: %.0f triangles, %.0f draw calls, %.0f state calls per "
          "eye\n",
          field == QuestField::triangles ? "triangles" : "calls", static_cast<unsigned long long>(f.frame),
          f.chapter + 1, f.event, static_cast<double>(f.triangles) * 0.5, f.drawCalls * 0.5, f.stateCalls * 0.5);
      last = &f;
      ++printed;
    }
  }
  return out;
}

}  // namespace vesk
