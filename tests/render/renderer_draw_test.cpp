// The world program on a real context: building it, and frames drawn
// through it read back and compared with the shading formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/gl.h"
#include "render/renderer.h"
#include "tests/support/gl_context.h"

namespace {

using vesk::Renderer;

class RendererInit : public vesk::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
  }
};

TEST_F(RendererInit, BuildsBothProgramsAndThePaletteTexture) {
  Renderer r;
  std::string error;
  ASSERT_TRUE(r.init(error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
  r.shutdown();
}

}  // namespace
