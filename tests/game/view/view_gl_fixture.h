// A game view whose renderer is ready on a real OpenGL 3.3 context on Mesa,
// over a runtime on a synthetic board, for the suites that draw whole frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/view/game_view.h"
#include "render/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

class ViewGlTest : public GlTest, public RuntimeBoard {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    std::string error;
    ASSERT_TRUE(view.renderer.init(error)) << error;
  }
  void TearDown() override { view.renderer.shutdown(); }
  game::GameView view;
};

}  // namespace vesk::test
