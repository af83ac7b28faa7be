#pragma once

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace vesk::test {

// A real OpenGL 3.3 core context on a hidden window of SDL's offscreen video
// driver (Mesa's llvmpipe on a machine without a GPU). There is no skipping:
// a machine that cannot make one fails the GL tests.
class GlContext {
 public:
  GlContext() = default;
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // A desktop OpenGL 3.3 core context, or with `es` an OpenGL ES 3.0 one
  // (made through EGL; Mesa may give a later 3.x).
  bool create(int width, int height, std::string& error, bool es = false);
  SDL_Window* window() const { return window_; }
  SDL_GLContext context() const { return context_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int width_ = 0, height_ = 0;
};

// Keeps Mesa's libraries mapped to the end of the process, so that the leak
// check can walk the allocations its driver keeps; for tests that make their
// contexts themselves.
void pinMesa();

// Base of the GL test suites: one context for the whole suite, current on
// the test's thread.
class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  static GlContext* gl();

  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;
};

}  // namespace vesk::test
