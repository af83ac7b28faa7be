// The menu GPU timer's query ring on Mesa: frames are timed without
// waiting, read when their results are there, and a slot that still waits
// is not reused.
#include "src/menus/menu_gpu_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gl_context.h"

namespace vesk {
namespace {

TEST(MenuGpuTimerGl, TheRingTimesFramesAndReadsThemWhenTheyAreDone) {
  test::GlContext context;
  std::string error;
  ASSERT_TRUE(context.create(64, 64, error)) << error;
  ASSERT_EQ(gl::load(), nullptr);
  // llvmpipe may give the first query the time since boot: the governors
  // drop samples of 1000 ms or more.
  MenuGpuTimer timer;
  std::vector<int> tags;
  for (int frame = 0; frame < 4; ++frame) {
    timer.begin(frame == 2 ? 7 : -1);
    gl::ClearColor(0.1f * frame, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    timer.end();
  }
  EXPECT_EQ(timer.current, 0);
  timer.begin(9);
  EXPECT_FALSE(timer.active) << "every slot still waits: the frame is not timed";
  timer.end();
  EXPECT_EQ(timer.current, 0);
  gl::Finish();
  timer.collect([&](int tag, double ms) {
    tags.push_back(tag);
    EXPECT_GE(ms, 0);
  });
  EXPECT_EQ(tags, (std::vector<int>{-1, -1, 7, -1}));
  timer.begin(3);
  EXPECT_TRUE(timer.active) << "a collected slot is free again";
  timer.end();
}

}  // namespace
}  // namespace vesk
