// The menus' governors with injected frame gaps and GPU samples, the menu
// tour's walk and report, and the menu picture sequence.
#include "src/menus/menu_governors.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

#include "tests/support/log_capture.h"

namespace vesk {
namespace {

// A menu run at a rate: the rate set as applyMenuFrameRate sets it.
struct Governors : ::testing::Test {
  MenuRate rate;
  Pacing pacing;
  // Watches the menu's GPU time and late frames and lowers rate.cap. It does not touch
  // rate.current, which changes at the next apply().
  FrameRateGovernor tier;
  test::LogCapture log;
  void apply(int menufps = 0, double refresh = 120) {
    applyMenuFrameRate(rate, pacing, menufps, true, 0, refresh, [](int) { return true; });
  }
  // A window of 180 frames with a GPU time, `late` of them late.
  void window(double gpuMs, int late = 0, int menufps = 0) {
    // The 180th frame() closes the window and judges it, so that frame's GPU sample has to go in
    // first. The late frames come at the start, but just their number matters.
    for (int i = 0; i < 180; ++i) {
      tier.sample(gpuMs);
      tier.frame(i < late, rate, menufps);
    }
  }
};

TEST_F(Governors, SevenMillisecondsAt120HzCapAt60OnceAndTwelveAt60CapAt30) {
  rate.gpuClass = 0;
  apply();
  ASSERT_EQ(rate.current, 120);
  // A frame at 120 Hz lasts 8.3 ms, so 7.0 ms still fits and no frame is late. The GPU time alone
  // brings the cap down.
  window(7.0);
  EXPECT_EQ(rate.cap, 60);
  EXPECT_EQ(log.count("menu frame rate: Auto: "), 1);
  EXPECT_TRUE(log.has("menu frame rate: Auto: the menu's GPU 7.0 ms a frame, 0 of 180 frames late: 60 fps"));
  // Puts the new cap into force. Until this call the menus would still run at 120, and the next
  // window would be judged against the wrong rate.
  apply();
  EXPECT_EQ(rate.current, 60);
  window(7.0);
  EXPECT_EQ(log.count("menu frame rate: Auto: "), 1) << "at the cap nothing more is said";
  window(12.5);
  EXPECT_EQ(rate.cap, 30);
  EXPECT_TRUE(log.has("menu frame rate: Auto: the menu's GPU 12.5 ms a frame, 0 of 180 frames late: 30 fps"));
  apply();
  EXPECT_EQ(rate.current, 30);
  window(50.0);
  EXPECT_EQ(rate.cap, 30) << "it only steps down";
}

// The GPU time stays at 1.0 ms throughout, so lateness alone decides. A third of 180 is 60: that
// many late frames pass, 61 make the window late.
TEST_F(Governors, LateWindowsNeedMoreThanAThirdAndTwoInARow) {
  rate.gpuClass = 0;
  apply();
  window(1.0, 60);
  EXPECT_EQ(tier.lateWindows, 0) << "exactly a third is not late";
  window(1.0, 61);
  EXPECT_EQ(tier.lateWindows, 1);
  EXPECT_EQ(rate.cap, 0) << "one late window alone";
  window(1.0, 61);
  EXPECT_EQ(rate.cap, 60) << "two in a row, on any GPU";
  apply();
  window(1.0, 61);
  window(1.0, 61);
  EXPECT_EQ(rate.cap, 60) << "at 60 Hz late windows lower only a weak GPU";
  // The weak class. The window that follows is the third late one in a row at 60 Hz, and now the
  // cap goes down to 30.
  rate.gpuClass = 1;
  window(1.0, 61);
  EXPECT_EQ(rate.cap, 30);
}

// With a rate chosen by the player the window is still counted and found late, but neither 20 ms
// of GPU time nor 180 late frames may override the choice.
TEST_F(Governors, ASetRateCountsButNeverCaps) {
  apply(120);
  window(20.0, 180, 120);
  EXPECT_EQ(rate.cap, 0);
  EXPECT_EQ(tier.frames, 0) << "the window restarted";
  EXPECT_EQ(tier.lateWindows, 1);
}

// The gap is in milliseconds and the period in nanoseconds. At 16'666'667 ns the limit is 1.5 x
// 16.67 = 25.0 ms, so 25.1 is late; at 33'333'333 ns it is 50 ms, so 30 is not; at 7'716'049 ns it
// is about 11.6 ms, so 12 is.
TEST(LateMenuFrame, AFocusedGapPastOneAndAHalfFramePeriods) {
  const struct {
    double gapMs;
    bool focused;
    std::uint64_t period;
    bool late;
  } cases[] = {
      {16.7, true, 16'666'667, false},
      {25.1, true, 16'666'667, true},
      {25.1, false, 16'666'667, false},   // unfocused frames are never late
      {90'000, true, 16'666'667, true},   // the first menu frame after a game spans it
      {30.0, true, 33'333'333, false},    // at a render rate of 30 a second
      {12.0, true, 7'716'049, true},      // the menus' own 120 a second
  };
  for (const auto& c : cases)
    EXPECT_EQ(lateMenuFrame(c.gapMs, c.focused, c.period), c.late) << c.gapMs << " " << c.period;
}

TEST_F(Governors, TheLiveBackgroundGoesToThirtyAboveSixAndOffUnderAutoOnly) {
  apply(60, 60);
  // Two separate decisions. GPU time above 6 ms halves the attract's pictures whatever livebg
  // says. Switching it off needs livebg 0, and either a slow GPU or more than a third of the
  // frames late.
  struct Case {
    int livebg;
    double gpu;
    int late;
    bool live30, off;
    std::vector<std::string> lines;
  } cases[] = {
      {0, 5.9, 0, false, false, {}},
      {0, 6.5, 0, true, false,
       {"live background: the menu's GPU time 6.5 ms a frame: the attract at 30 pictures a second"}},
      {0, 10.5, 0, true, true,
       {"live background: the menu's GPU time 10.5 ms a frame: the attract at 30 pictures a second",
        "live background: Auto: the menu runs slow (GPU 10.5 ms a frame, 0 of 180 frames late): off"}},
      {0, 1.0, 61, false, true,
       {"live background: Auto: the menu runs slow (GPU 1.0 ms a frame, 61 of 180 frames late): off"}},
      {0, 1.0, 60, false, false, {}},
      {1, 20.0, 180, true, false,
       {"live background: the menu's GPU time 20.0 ms a frame: the attract at 30 pictures a second"}},
      {2, 20.0, 180, true, false,
       {"live background: the menu's GPU time 20.0 ms a frame: the attract at 30 pictures a second"}},
  };
  for (const Case& c : cases) {
    // The flags stay up in rate once raised, so they are cleared here, or a later case would
    // neither raise nor log them.
    rate.live30 = rate.liveOff = false;
    log.clear();
    LiveGovernor live;
    for (int i = 0; i < 180; ++i) {
      live.sample(c.gpu);
      live.frame(true, i < c.late, rate, c.livebg);
      // Passed as late: if these frames counted, half of the window would be late and even the 5.9
      // ms case would switch the background off.
      live.frame(false, true, rate, c.livebg);  // uncounted frames change nothing
    }
    EXPECT_EQ(rate.live30, c.live30) << c.livebg << " " << c.gpu << " " << c.late;
    EXPECT_EQ(rate.liveOff, c.off) << c.livebg << " " << c.gpu << " " << c.late;
    EXPECT_EQ(live.frames, 0);
    // Where both flags go up, as at 10.5 ms, the line about 30 pictures comes before the one about
    // off.
    EXPECT_EQ(log.lines(), c.lines) << "each flag is said once, as it goes up";
  }
}

TEST_F(Governors, TheRateAndItsIntervalFromTheDisplay) {
  // When whole refreshes make up a frame, vsync sets the pace and the limiter runs 8% faster so as
  // not to hold it back: 30 fps at 60 Hz is every 2nd refresh, with the limiter at 60 / 2 x 1.08 =
  // 32.4 a second, or 30'864'197 ns. Otherwise the limiter sets the exact rate. A refresh of 0 is
  // taken as 60 Hz.
  struct Case {
    int menufps, gpuClass, cap;
    bool vsync;
    double refresh;
    int fps, interval;
    std::uint64_t period;
    const char* line;
    // Last and with a default, so that just the row for an unlimited frame rate has to give it.
    int framerate = 0;
  } cases[] = {
      {0, 0, 0, true, 120, 120, 1, 7'716'049, "menu frame rate: 120 fps (Auto; the display 120 Hz; vsync every 1 refreshes)"},
      {0, 1, 0, true, 144, 60, 1, 16'666'666, "menu frame rate: 60 fps (Auto; the display 144 Hz; vsync, limiter)"},
      {30, 0, 0, true, 60, 30, 2, 30'864'197, "menu frame rate: 30 fps (set; the display 60 Hz; vsync every 2 refreshes)"},
      {0, 0, 30, false, 240, 30, 0, 33'333'333, "menu frame rate: 30 fps (Auto; the display 240 Hz; vsync off)"},
      {120, 0, 0, true, 0, 60, 1, 15'432'098, "menu frame rate: 60 fps (set; the display 60 Hz; vsync every 1 refreshes)"},
      // 2.4 refreshes a frame is no multiple: vsync and the limiter at 60.
      {60, 0, 0, true, 144, 60, 1, 16'666'666, "menu frame rate: 60 fps (set; the display 144 Hz; vsync, limiter)"},
      // Every second refresh, the limiter at 120 / 2 x 1.08 = 64.8 a second.
      {60, 0, 0, true, 120, 60, 2, 15'432'098, "menu frame rate: 60 fps (set; the display 120 Hz; vsync every 2 refreshes)"},
      // An unlimited frame rate swaps without waiting even with vsync on.
      {60, 0, 0, true, 60, 60, 0, 16'666'666, "menu frame rate: 60 fps (set; the display 60 Hz; vsync off)", -1},
  };
  for (const Case& c : cases) {
    // A new rate and pacing for each row, since a call that changes nothing is silent and sets no
    // interval.
    MenuRate r;
    r.gpuClass = c.gpuClass;
    r.cap = c.cap;
    Pacing p;
    std::vector<int> set;
    log.clear();
    applyMenuFrameRate(r, p, c.menufps, c.vsync, c.framerate, c.refresh, [&](int i) {
      set.push_back(i);
      return true;
    });
    EXPECT_EQ(r.current, c.fps) << c.line;
    EXPECT_EQ(p.swapInterval, c.interval) << c.line;
    EXPECT_EQ(p.framePeriod, c.period) << c.line;
    EXPECT_TRUE(log.has(c.line)) << c.line;
    applyMenuFrameRate(r, p, c.menufps, c.vsync, c.framerate, c.refresh, [&](int i) {
      set.push_back(i);
      return true;
    });
    EXPECT_EQ(set.size(), 1u) << "an unchanged interval is not set again";
    EXPECT_EQ(log.count("menu frame rate: "), 1) << "nor logged again";
  }
  // A refused interval of two falls back to one and the limiter.
  MenuRate r;
  Pacing p;
  // 30 fps at 60 Hz asks for an interval of 2, which this setter refuses. With 1 in its place
  // vsync no longer gives 30, so the period is the exact 33'333'333 ns without the 8%.
  applyMenuFrameRate(r, p, 30, true, 0, 60, [](int i) { return i < 2; });
  EXPECT_EQ(p.swapInterval, 1);
  EXPECT_EQ(p.framePeriod, 33'333'333u);
}

TEST(MenuFpsAuto, WeakOrSlowGpusGetSixtyAndALowerCapWins) {
  MenuRate r;
  r.gpuClass = 0;
  EXPECT_EQ(menuFpsAuto(r), 120);
  r.gpuMid = true;
  EXPECT_EQ(menuFpsAuto(r), 60);
  // Cleared so that liveOff has to bring the rate down to 60 by itself.
  r.gpuMid = false;
  r.liveOff = true;
  EXPECT_EQ(menuFpsAuto(r), 60);
  r.cap = 30;
  EXPECT_EQ(menuFpsAuto(r), 30);
  // A cap never raises the rate: the smaller of 90 and 60 is taken. A cap of 0, as in the first
  // checks, means none.
  r.cap = 90;
  EXPECT_EQ(menuFpsAuto(r), 60);
}

TEST(MenuTour, TheWalkDownAndUp) {
  // A press in the first half is a Down, and its release lets go of it even
  // past the half (31 of 62).
  for (const auto& [frames, keys] : {std::pair{60, "18D+ 20D- 30U+ 32U- 42U+ 44U- 54U+ 56U- "},
                                     std::pair{62, "18D+ 20D- 30D+ 32D- 42U+ 44U- 54U+ 56U- "}}) {
    // Writes the walk as text: "18D+ " is Down pressed at frame 18, "20D- " its release two frames
    // later. Presses come 12 frames apart. At 60 frames the half is 30, so the press at 30 is
    // already an Up; at 62 it is 31, so that press is still a Down.
    std::ostringstream walk;
    for (int n = 0; n < frames; ++n)
      if (const auto k = tourWalkKey(n, frames))
        walk << n << (k->key == SDLK_DOWN ? "D" : "U") << (k->down ? "+ " : "- ");
    EXPECT_EQ(walk.str(), keys) << frames;
  }
}

TEST(MenuTour, TheReportsRowsAndTheSlowestPage) {
  MenuTourStats a{"Main menu"}, b{"Gallery"};
  // Frames before the 10th stay out of the means: the gap is (16 + 25) / 2 = 20.5 from frames 10
  // and 11, not an average over twelve. The 40 ms of frame 0 shows up under "open" instead.
  for (int n = 0; n < 12; ++n) a.frame(n, n == 0 ? 40.0 : 2.0, n == 11 ? 25.0 : 16.0, 0.5, 2048, 1.0);
  a.gpuSample(3.0);
  a.gpuSample(5.0);
  b.frame(10, 4.0, 16.0, 0, 0, 2.0);
  const std::string report = menuTourReport({1280, 720, "llvmpipe", "arcade", "on"}, {a, b});
  std::istringstream lines(report);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "menu tour (1280x720, llvmpipe, arcade models, live attract on): ms a frame, mean (most)");
  std::getline(lines, line);
  EXPECT_EQ(line, "  page                                CPU     live              GPU       open    upload KB/f"
                  "     frame gap  slow   fill");
  std::getline(lines, line);
  EXPECT_EQ(line, "  Main menu                 2.00 (  2.00)     0.50    4.00 (  5.00)       40.0      2 (    2)"
                  "  20.5 ( 25.0)     1   1.00");
  std::getline(lines, line);
  EXPECT_EQ(line, "  Gallery                   4.00 (  4.00)     0.00    0.00 (  0.00)        0.0      0 (    0)"
                  "  16.0 ( 16.0)     0   2.00")
      << "no GPU frames: a mean of 0";
  std::getline(lines, line);
  // The two figures may come from different pages: here the CPU time is the gallery's and the GPU
  // time the main menu's, (3 + 5) / 2 = 4.
  EXPECT_EQ(line, "menu tour: the slowest page's mean CPU 4.00 ms, GPU 4.00 ms");
}

TEST(MenuSequence, FolderFromToAndEvery) {
  const auto seq = parseMenuSequence("seq,5,20,5");
  ASSERT_TRUE(seq);
  EXPECT_EQ(seq->folder, "seq");
  std::string frames;
  for (int n = 0; n < 40; ++n)
    if (seq->wants(n)) frames += std::to_string(n) + " ";
  // The last frame, 20, is included, and the steps are counted from the first.
  EXPECT_EQ(frames, "5 10 15 20 ");
  // The numbers are padded with zeros to five and six digits, so sorting by name keeps the
  // pictures in order.
  EXPECT_EQ(seq->file(7, 1234), "seq/menu_00007_001234.png");
  const auto open = parseMenuSequence("all,3,-1,0");
  ASSERT_TRUE(open);
  EXPECT_TRUE(open->wants(3) && open->wants(4) && open->wants(100000) && !open->wants(2))
      << "to -1 runs on; every below 2 is 1";
  const auto bare = parseMenuSequence("pics");
  ASSERT_TRUE(bare);
  // A folder alone means every frame from 0 on.
  EXPECT_TRUE(bare->wants(0) && bare->wants(1));
  // Without a folder name there is no sequence at all, even though the numbers are valid.
  EXPECT_FALSE(parseMenuSequence(",1,2,3"));
}

}  // namespace
}  // namespace vesk
