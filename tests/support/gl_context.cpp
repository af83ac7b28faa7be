#include "tests/support/gl_context.h"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

namespace vesk::test {

// The video subsystem stays up for the rest of the test program: quitting it
// unloads Mesa, whose few allocations kept for the process would then show in
// the leak report without a module name to suppress them by.
GlContext::~GlContext() {
  if (context_) SDL_GL_DestroyContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

// Mesa keeps a few allocations for the life of the process (the software
// driver keeps some from its first draw) and unloads its driver at exit,
// before the leak check runs; pinned here, the driver stays mapped and the
// leak check can walk its allocations.
void pinMesa() {
  for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

bool GlContext::create(int width, int height, std::string& error, bool es) {
  pinMesa();
  if (!SDL_getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
    error = std::string("video: ") + SDL_GetError();
    return false;
  }
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow("vesk test", width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error = std::string("window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string(es ? "GL ES 3.0 context: " : "GL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  width_ = width;
  height_ = height;
  return SDL_GL_MakeCurrent(window_, context_);
}

namespace {
std::unique_ptr<GlContext> gContext;
std::string gError;
}  // namespace

void GlTest::SetUpTestSuite() {
  gContext = std::make_unique<GlContext>();
  if (!gContext->create(kWidth, kHeight, gError)) gContext.reset();
}

void GlTest::TearDownTestSuite() { gContext.reset(); }

void GlTest::SetUp() { ASSERT_TRUE(gContext) << "no OpenGL 3.3 context: " << gError; }

GlContext* GlTest::gl() { return gContext.get(); }

}  // namespace vesk::test
