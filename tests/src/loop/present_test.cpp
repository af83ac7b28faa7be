// Showing a game frame: the interpolation factor, the phase lock, the swap
// detector over presents that wait for the display or not, the side bars
// read back from a real framebuffer, and screenshot names.
#include "src/loop/present.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "render/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr std::uint64_t kVsync = 16666666;

TEST(Present, InterpolationAlpha) {
  const std::uint64_t period = 17384000, a = 17384000, next = 1000000000;
  const struct {
    std::uint64_t now;
    bool old;
    std::uint64_t clock;
    float alpha;
  } kCases[] = {
      {next - period / 4 - a, false, 0, 0.0f},          // the previous frame as it was
      {next - period / 4 - a / 2, false, 0, 0.5f},
      {next - period / 4, false, 0, 1.0f},              // the tick is a quarter period early
      {next + period, false, 0, 1.0f},                  // clamped
      {0, false, 0, 0.0f},
      {0, true, next - a / 4, 0.75f},                   // the old pacing follows the clock
  };
  for (const auto& c : kCases)
    EXPECT_FLOAT_EQ(vesk::interpolationAlpha(c.now, next, period, a, c.old, c.clock), c.alpha)
        << c.now << " " << c.old;
}

TEST(Present, ThePhaseLockFollowsWithAGainOfAnEighth) {
  const std::uint64_t e = 5000000000;
  EXPECT_EQ(vesk::presentEstimate(0, 777, kVsync), 777u) << "no estimate yet";
  EXPECT_EQ(vesk::presentEstimate(e, e + kVsync + 800000, kVsync), e + kVsync + 100000);
  EXPECT_EQ(vesk::presentEstimate(e, e + kVsync - 800007, kVsync), e + kVsync - 100000)
      << "an eighth, rounded toward zero";
  EXPECT_EQ(vesk::presentEstimate(e, e + kVsync + kVsync / 2, kVsync), e + kVsync + kVsync / 16)
      << "half a period is still followed";
  EXPECT_EQ(vesk::presentEstimate(e, e + 2 * kVsync, kVsync), e + 2 * kVsync) << "beyond: restart";
}

// Presents at a steady interval; the pass at which the detector switched.
int switchedAt(std::uint64_t interval, int passes, vesk::Pacing& p, std::uint64_t stallAt = 0,
               std::uint64_t stall = 0) {
  vesk::SwapDetector d;
  std::uint64_t t = 1000000;
  for (int n = 1; n <= passes; ++n) {
    t += interval + (static_cast<std::uint64_t>(n) == stallAt ? stall : 0);
    if (d.pass(t, p.vsyncPeriod, p)) return n;
  }
  return 0;
}

TEST(Present, TheDetectorHandsTheFramesToTheLimiterWhenTheSwapDoesNotWait) {
  vesk::Pacing p;
  p.vsyncPeriod = kVsync;
  p.limiterPeriod = 15432098;
  p.plainLimiterPeriod = 16666666;
  EXPECT_EQ(switchedAt(16666667, 2000, p), 0) << "a swap that waits";
  EXPECT_EQ(switchedAt(15900000, 2000, p), 0) << "just above 95 %";
  vesk::test::LogCapture log;
  EXPECT_EQ(switchedAt(1000000, 2000, p), 241) << "the window starts at the first pass";
  EXPECT_TRUE(p.swapNoWait);
  EXPECT_EQ(p.limiterPeriod, 16666666u);
  EXPECT_EQ(p.vsyncPeriod, 0u);
  EXPECT_EQ(log.count("frame pacing: the swap does not wait for the display (1.00 ms a frame, "
                      "the refresh 16.67 ms): the frame limiter paces"),
            1);
  EXPECT_EQ(switchedAt(1000000, 2000, p), 0) << "off once the vsync period is gone";

  vesk::Pacing q;
  q.vsyncPeriod = kVsync;
  // A stall longer than 4800 refreshes restarts the window instead of counting.
  EXPECT_EQ(switchedAt(1000000, 2000, q, 100, 4801 * kVsync), 100 + 240);
}

// The bars cleared black over a white framebuffer of the size given: the
// red channel of its middle row, read back.
std::vector<std::uint8_t> barsRow(int aspect, int width, int height) {
  GLuint fbo = 0, colour = 0;
  gl::GenFramebuffers(1, &fbo);
  gl::GenRenderbuffers(1, &colour);
  gl::BindRenderbuffer(GL_RENDERBUFFER, colour);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  EXPECT_EQ(gl::CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  gl::Viewport(0, 0, width, height);
  gl::ClearColor(1, 1, 1, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  vesk::clearPillarBars(aspect, width, height);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4), red(static_cast<std::size_t>(width));
  gl::ReadPixels(0, height / 2, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (std::size_t x = 0; x < red.size(); ++x) red[x] = rgba[x * 4];
  // The scissor test is off again: a clear reaches the middle.
  gl::ClearColor(0, 0, 1, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  gl::ReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  EXPECT_EQ(rgba[2], 255) << "the scissor test is left on";
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::DeleteRenderbuffers(1, &colour);
  gl::DeleteFramebuffers(1, &fbo);
  return red;
}

// The black pixels at each end of a row, and whether the rest is white.
struct Bars {
  int left = 0, right = 0;
  bool middleWhite = true;
};
Bars barsOf(const std::vector<std::uint8_t>& red) {
  Bars b;
  const int width = static_cast<int>(red.size());
  while (b.left < width && red[static_cast<std::size_t>(b.left)] == 0) ++b.left;
  while (b.right < width - b.left && red[static_cast<std::size_t>(width - 1 - b.right)] == 0) ++b.right;
  for (int x = b.left; x < width - b.right; ++x) b.middleWhite = b.middleWhite && red[static_cast<std::size_t>(x)] == 255;
  return b;
}

struct PillarBarsGl : vesk::test::GlTest {};

TEST_F(PillarBarsGl, TheArcadeShapeOnAFullHdPicture) {
  const vesk::PillarBars bars = vesk::pillarBars(1, 1920, 1080);
  EXPECT_EQ(bars.picture, 1395);
  EXPECT_EQ(bars.left, 262);
  EXPECT_EQ(bars.right, 263);
  EXPECT_EQ(vesk::pillarBars(2, 1920, 1080).picture, 1728);
  EXPECT_EQ(vesk::pillarBars(0, 1920, 1080).picture, 0);
  EXPECT_EQ(vesk::pillarBars(1, 1200, 1080).picture, 0) << "narrower than the picture: no bars";

  ASSERT_EQ(gl::load(), nullptr);
  const Bars drawn = barsOf(barsRow(1, 1920, 1080));
  EXPECT_EQ(drawn.left, 262);
  EXPECT_EQ(drawn.right, 263) << "the odd pixel goes to the right bar";
  EXPECT_TRUE(drawn.middleWhite);
}

TEST_F(PillarBarsGl, TheBarsOfEachAspectAt1280x720ReadBack) {
  ASSERT_EQ(gl::load(), nullptr);
  const struct {
    int aspect, width, left, right;
  } kCases[] = {
      {1, 1280, 175, 175},  // the arcade's 496 x 384 shape: 930 pixels wide
      {2, 1280, 64, 64},    // 16:10: 1152 pixels
      {0, 1280, 0, 0},      // stretched: no bars
      {1, 900, 0, 0},       // a window narrower than the picture: none
  };
  for (const auto& c : kCases) {
    const Bars drawn = barsOf(barsRow(c.aspect, c.width, 720));
    EXPECT_EQ(drawn.left, c.left) << "aspect " << c.aspect << ", " << c.width << " wide";
    EXPECT_EQ(drawn.right, c.right) << "aspect " << c.aspect << ", " << c.width << " wide";
    EXPECT_TRUE(drawn.middleWhite) << "aspect " << c.aspect << ", " << c.width << " wide";
    EXPECT_EQ(vesk::pillarBars(c.aspect, c.width, 720).left, c.left) << "the numbers say what was drawn";
  }
}

TEST(Present, ScreenshotNames) {
  EXPECT_EQ(vesk::screenshotPath("/shots", "", "20260101_120000", 1234),
            "/shots/vesk_20260101_120000_f1234.png");
  EXPECT_EQ(vesk::screenshotPath("/shots", "door", "20260101_120000", 1), "/shots/door.png");
  for (const char* bad : {"../door", "a/b", "a\\b", ".."})
    EXPECT_EQ(vesk::screenshotPath("/shots", bad, "x", 1), std::nullopt) << bad;
}

TEST(Timestamp, FifteenCharactersAsDatePrintsTheLocalTimeUnderAFixedClock) {
  // date under faketime gives the fixed moment's seconds and its local
  // stamp in a zone with a half-hour offset; the stamp of those seconds in
  // the same zone must be the same text.
  vesk::test::TempDir dir;
  const std::string out = dir.file("date.txt");
  ASSERT_EQ(vesk::test::runTool({"env", "TZ=Asia/Kolkata", "faketime", "-f", "@2026-12-20 23:50:05", "date",
                                 "+%s %Y%m%d_%H%M%S"},
                                out),
            0);
  std::istringstream line(vesk::test::readAll(out));
  long long seconds = 0;
  std::string expected;
  line >> seconds >> expected;
  ASSERT_EQ(expected, "20261220_235005");

  const char* oldZone = std::getenv("TZ");
  const std::string saved = oldZone ? oldZone : "";
  setenv("TZ", "Asia/Kolkata", 1);
  tzset();
  const std::string stamp = vesk::timestamp(static_cast<std::time_t>(seconds));
  const std::size_t nowLength = vesk::timestamp().size();
  if (oldZone) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_EQ(stamp, expected);
  EXPECT_EQ(stamp.size(), 15u);
  EXPECT_EQ(nowLength, 15u);
}

}  // namespace
