// The result lines that test scripts parse: the summaries, the percentiles
// and the worst-frame lists, byte for byte.
#include "src/headless/perf_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <sstream>

namespace {

using vesk::FrameRecord;
using vesk::QuestField;
using vesk::QuestFrame;

// Feeds hand-made series and frame records to the functions that format performance text and
// compares what comes back with exact strings or parsed fields. Two generators build data with
// known ranks, 1 to n, shuffled with fixed seeds where sorting must be proved, so an expected
// percentile can be read off as a rank. Two small parsers pull frame numbers and key=value fields
// out of the lines where a test needs part of the text. The tests share no state.
std::vector<float> oneTo(int n) {
  std::vector<float> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 1.0f);
  return v;
}

// The unsorted cases prove that the values are sorted first: {3, 1, 2} has 3 * 99 / 100 = 2 in
// integers, so p99 is s[2] = 3, not the 2 that stands last in the input.
TEST(PerfSummary, MeanP99AndMaxOfTheSortedValues) {
  std::vector<float> shuffled = oneTo(200);
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  const struct {
    const char* name;
    std::vector<float> values;
    const char* want;
  } cases[] = {
      {"logic", {}, "logic -"},
      {"view", {2.5f}, "view mean 2.500 p99 2.500 max 2.50"},
      // p99 is element n * 99 / 100 of the sorted values: s[99] of 100, s[198] of 200.
      {"hud", oneTo(100), "hud mean 50.500 p99 100.000 max 100.00"},
      {"sound", shuffled, "sound mean 100.500 p99 199.000 max 200.00"},
      {"under", {3, 1, 2}, "under mean 2.000 p99 3.000 max 3.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(vesk::perfSummary(c.name, c.values), c.want) << c.name;
}

TEST(PerfSummary, ALongNameIsCutAt159Characters) {
  const std::string name(300, 'n');
  // The 300-character name alone uses up the limit, so the mean, p99 and max are lost entirely.
  // The empty series below keeps all 300 characters plus its dash.
  EXPECT_EQ(vesk::perfSummary(name, {1}), std::string(159, 'n'));
  EXPECT_EQ(vesk::perfSummary(name, {}), name + " -") << "an empty series is not formatted";
}

TEST(PerfLines, SevenSummariesThenTheGpuSeriesAndTheChapterLoads) {
  vesk::PerfStats p;
  p.logic = {1, 3};
  p.glStateCalls = {10, 30};
  EXPECT_EQ(vesk::perfLines(p),
            "PERF: logic mean 2.000 p99 3.000 max 3.00; sound -; under -; view -; hud -; gpu_wait -; "
            "gl_state_calls mean 20.000 p99 30.000 max 30.00\n");
  p.fs_screens_3d = {4};
  // Chapters are stored from 0 and printed from 1, and the load times are rounded to the nearest
  // millisecond: 812.4 gives 812, 90.6 gives 91.
  p.chapterLoads = {{0, 812.4}, {2, 90.6}};
  const std::string lines = vesk::perfLines(p);
  EXPECT_NE(lines.find("\nPERF: fs_screens_3d mean 4.000 p99 4.000 max 4.00\n"
                       "PERF: chapter 1 load 812 ms\nPERF: chapter 3 load 91 ms\n"),
            std::string::npos)
      << lines;
  EXPECT_EQ(lines.find("gpu_3d"), std::string::npos) << "an empty gpu_3d series prints no line";
}

std::vector<QuestFrame> questFrames(int n) {
  std::vector<QuestFrame> frames;
  for (int i = 1; i <= n; ++i) {
    QuestFrame f;
    f.frame = static_cast<std::uint64_t>(i);
    // The stored counts cover both eyes while the percentiles are per eye, so the doubling makes
    // the sorted halved triangles exactly 1 to n and the draw calls 2, 4, up to 2n.
    f.triangles = static_cast<std::uint64_t>(2 * i);  // i per eye
    f.drawCalls = static_cast<std::uint32_t>(4 * i);
    f.stateCalls = 6;
    frames.push_back(f);
  }
  std::shuffle(frames.begin(), frames.end(), std::mt19937(9));
  return frames;
}

TEST(QuestPercentile, FloorOfPTimesNCappedAtTheLastOfTheHalvedValues) {
  const std::vector<QuestFrame> frames = questFrames(200);
  const struct {
    double p;
    QuestField field;
    double want;
  } cases[] = {
      {0.5, QuestField::triangles, 101},   // s[100]
      {0.99, QuestField::triangles, 199},  // s[198]
      {1.0, QuestField::triangles, 200},   // s[200] capped at s[199]: the maximum
      {0.5, QuestField::drawCalls, 202},
      {1.0, QuestField::stateCalls, 3},
  };
  // For p 0.5 the index is floor(0.5 * 200) = 100, so the triangles give 101 and the draw calls
  // 404 / 2 = 202. An empty list gives 0 instead of reading an element.
  for (const auto& c : cases) EXPECT_EQ(vesk::questPercentile(frames, c.p, c.field), c.want) << c.p;
  EXPECT_EQ(vesk::questPercentile({}, 0.5, QuestField::triangles), 0);
}

// The frame numbers of the QUEST WORST lines of one kind.
std::vector<unsigned long long> worstFrames(const std::string& lines, const std::string& kind) {
  std::vector<unsigned long long> frames;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    unsigned long long frame = 0;
    // The 14 is the 12 characters of "QUEST WORST " plus the colon and space after the kind. The
    // prefix test has to come first, since it guarantees that the line is long enough for that
    // offset.
    if (line.starts_with("QUEST WORST " + kind + ": ") &&
        std::sscanf(line.c_str() + 14 + kind.size(), "frame %llu", &frame) == 1)
      frames.push_back(frame);
  }
  return frames;
}

TEST(QuestLines, WorstFramesKeep120FramesFromTheOnePrintedBefore) {
  // Five consecutive worst frames, one 50 frames on, then frames far apart.
  std::vector<QuestFrame> frames;
  const std::pair<std::uint64_t, std::uint64_t> worst[] = {{1000, 100}, {1001, 99}, {1002, 98}, {1003, 97},
                                                           {1004, 96},  {1050, 95}, {1130, 94}, {1249, 93},
                                                           {1250, 92},  {3000, 91}, {5000, 90}};
  for (const auto& [frame, triangles] : worst) {
    QuestFrame f;
    f.frame = frame;
    f.triangles = triangles;
    f.drawCalls = static_cast<std::uint32_t>(frame);  // by draw calls the latest frames are the worst
    frames.push_back(f);
  }
  const std::string lines = vesk::questLines(frames, 1.0, 0, 0);
  // Frame 1000 is printed first, so 1001 to 1050 are too near. 1130 is 130 away and kept, 1249 is
  // 119 from 1130 and dropped, and 1250 is exactly 120 away and kept.
  EXPECT_EQ(worstFrames(lines, "triangles"), (std::vector<unsigned long long>{1000, 1130, 1250, 3000, 5000}))
      << lines;
  // Here the walk runs backwards through time, so the distance has to count in both directions:
  // 1249 is 1 from 1250, 1130 is exactly 120 from it, 1050 is 80 from 1130, and 1004 is 126 from
  // it.
  EXPECT_EQ(worstFrames(lines, "calls"), (std::vector<unsigned long long>{5000, 3000, 1250, 1130, 1004})) << lines;
  EXPECT_NE(lines.find("QUEST WORST triangles: frame 1000 chapter 1 event 0: 50 triangles, 500 draw calls, "
                       "0 state calls per eye\n"),
            std::string::npos)
      << lines;
}

TEST(QuestLines, TheBudgetLineCountsFramesOverPerEyeAndTheEvenPixelSize) {
  std::vector<QuestFrame> frames(4);
  // One odd triangle makes a half after division by two. It counts as over the budget although the
  // maximum is printed as 1000000, so the comparison must use the unrounded value; the 601 draw
  // calls below do the same at 300.5.
  frames[0].triangles = 2'000'001;  // 1,000,000.5 per eye: over
  frames[1].triangles = 2'000'000;  // exactly the budget: not over
  frames[2].drawCalls = 601;
  frames[3].drawCalls = 600;
  // Scale 0.5: 840 x 880; scale 0.51: 856.8 -> 857 -> 856, 897.6 -> 898.
  const std::string line = vesk::questLines(frames, 0.51, 3 * 1048576, 1048576 / 2);
  // The pixels are 856 * 898 = 768688, and times 2 eyes and 90 Hz that is about 138.4 million a
  // second. Half a megabyte of vertices prints as 0 MB.
  EXPECT_TRUE(line.starts_with("QUEST BUDGET: 4 frames; per eye: triangles p50 1000000 p99 1000000 max 1000000 "
                               "(budget ~1M: 1 over); draw calls p50 300 p99 300 max 300 (budget ~300: 1 over); "
                               "state calls p50 0 max 0; pixels 768688 (0.77 M; x2 eyes x 90 Hz = 138 Mpx/s "
                               "before overdraw); GPU memory (est.) textures 3 MB, vertices 0 MB\n"))
      << line;
}

// The key=value fields of a RENDER line.
std::map<std::string, std::string> fields(const std::string& line) {
  std::map<std::string, std::string> out;
  // Skipping to the first space drops the "RENDER:" tag, and words without an equals sign are
  // ignored.
  std::istringstream in(line.substr(line.find(' ') + 1));
  for (std::string word; in >> word;)
    if (const auto eq = word.find('='); eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
  return out;
}

TEST(RenderLine, TheWorstOnePercentIsTheMeanOfTheLargestHundredth) {
  const struct {
    int n;
    const char *p50, *p99, *worst;
  } cases[] = {
      {100, "51.000", "100.000", "100.000"},  // k = 1: the single worst frame
      {200, "101.000", "199.000", "199.500"},  // k = 2
      {50, "26.000", "50.000", "50.000"},     // k is at least 1
  };
  // For 200 frames the worst hundredth is 200 / 100 = 2 values, (199 + 200) / 2 = 199.5, while p99
  // is s[198] = 199. For 50 frames the division gives 0, which is raised to 1.
  for (const auto& c : cases) {
    FrameRecord r;
    r.ms = oneTo(c.n);
    std::shuffle(r.ms.begin(), r.ms.end(), std::mt19937(5));
    r.calls.assign(static_cast<std::size_t>(c.n), 10);
    r.drawList.assign(static_cast<std::size_t>(c.n), 4);
    const std::string line = vesk::renderLine(r);
    ASSERT_TRUE(line.starts_with("RENDER: frames=" + std::to_string(c.n) + " ms_mean=")) << line;
    const auto f = fields(line);
    EXPECT_EQ(f.at("ms_p50"), c.p50) << c.n;
    EXPECT_EQ(f.at("ms_p99"), c.p99) << c.n;
    EXPECT_EQ(f.at("ms_worst1pct"), c.worst) << c.n;
    // The position refers to the order in which the frames were recorded, so the sorting done for
    // the percentiles must not disturb it.
    EXPECT_EQ(f.at("ms_max_at"), std::to_string(std::max_element(r.ms.begin(), r.ms.end()) - r.ms.begin()));
  }
}

TEST(RenderLine, CountsErrorsAndTheFirstOfEachLargest) {
  FrameRecord r;
  // The maximum 5 stands at 1 and 2, and the earlier position is reported. Sorted, the times are
  // 1, 2, 5, 5, so p50 is s[2] = 5 although the mean is 13 / 4 = 3.25.
  r.ms = {2, 5, 5, 1};
  r.calls = {10, 40, 40, 10};
  r.drawList = {3, 9, 2, 1};
  r.glErrors = 3;
  r.firstError = 0x502;
  r.firstErrorFrame = 77;
  r.spikes = 1;
  EXPECT_EQ(vesk::renderLine(r),
            "RENDER: frames=4 ms_mean=3.250 ms_p50=5.000 ms_p99=5.000 ms_worst1pct=5.000 ms_max=5.000 ms_max_at=1 "
            "calls_mean=25 calls_max=40 calls_max_at=1 drawlist_max=9 gl_errors=3 first_error=0x502 "
            "first_error_frame=77 spikes=1\n");
  EXPECT_EQ(vesk::renderLine({}), "") << "no frames, no line";
}

}  // namespace
