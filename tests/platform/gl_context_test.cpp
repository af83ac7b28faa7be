// The GL fixture itself: a real 3.3 core context whose pixels read back.
#include <GL/gl.h>

#include "tests/support/gl_context.h"

namespace {

using vesk::test::GlTest;

// Two tests look up their GL functions at run time through SDL and call them on the context they
// expect the base fixture to have made current. One queries the version and profile, the other
// clears the colour buffer and checks pixels read back from it. Both assert their lookups first,
// since calling through a null pointer would crash.
class GlContextTest : public GlTest {};

template <typename F>
F proc(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

TEST_F(GlContextTest, IsCoreThreeThreeOrLater) {
  auto getIntegerv = proc<void (*)(GLenum, GLint*)>("glGetIntegerv");
  ASSERT_NE(getIntegerv, nullptr);
  GLint major = 0, minor = 0, profile = 0;
  getIntegerv(0x821B /* GL_MAJOR_VERSION */, &major);
  getIntegerv(0x821C /* GL_MINOR_VERSION */, &minor);
  getIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &profile);
  // Tens and units give one ordered number: 3.3 becomes 33 and 4.0 becomes 40, so a later major
  // version passes even with a minor of 0.
  EXPECT_GE(major * 10 + minor, 33);
  EXPECT_TRUE(profile & 0x1 /* core */);
}

TEST_F(GlContextTest, ClearedColourReadsBack) {
  auto clearColor = proc<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>("glClearColor");
  auto clear = proc<void (*)(GLbitfield)>("glClear");
  auto readPixels = proc<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
  auto finish = proc<void (*)()>("glFinish");
  ASSERT_TRUE(clearColor && clear && readPixels && finish);

  clearColor(1.0f, 0.5f, 0.0f, 1.0f);
  clear(GL_COLOR_BUFFER_BIT);
  finish();
  unsigned char px[4 * kWidth * kHeight] = {};
  readPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px);
  for (int i : {0, kWidth * kHeight / 2, kWidth * kHeight - 1}) {
    EXPECT_EQ(px[4 * i + 0], 255);
    // 0.5 of 255 is 127.5, which may come back as 127 or 128, hence the tolerance.
    EXPECT_NEAR(px[4 * i + 1], 128, 1);
    EXPECT_EQ(px[4 * i + 2], 0);
    EXPECT_EQ(px[4 * i + 3], 255);
  }
}

}  // namespace
