// --gl-check: every GPU-side object of the game's drawing built on a hidden
// window and one frame drawn through the CRT filter, with the driver's
// errors and debug messages. It needs no game data and no settings.
#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "render/crt.h"
#include "render/gl.h"
#include "render/overlay.h"
#include "render/renderer.h"
#include "src/start/dev_tools.h"

namespace vesk {
namespace {

constexpr int kWidth = 320, kHeight = 240;

// The GPU-side objects, each built even when one before it failed; the
// failures in the order met.
std::vector<std::string> buildAndDraw(Renderer& renderer) {
  std::vector<std::string> failures;
  if (!gl::logDriver("graphics")) failures.push_back("OpenGL below 3.3");
  std::string error;
  if (!renderer.init(error)) failures.push_back("renderer: " + error);

  game::Hud hud;
  error.clear();
  if (!hud.init(error)) failures.push_back("hud: " + error);

  Overlay overlay;
  error.clear();
  if (overlay.init(error)) {
    overlay.setText({"GL CHECK"}, 1);
    overlay.draw(kWidth, kHeight);
  } else {
    failures.push_back("overlay: " + error);
  }

  // The arcade monitor preset on the arcade picture's 496 x 384.
  CrtSettings settings;
  settings.preset = 1;
  Crt crt;
  crt.configure(settings, 384, 496);
  if (crt.begin(kWidth, kHeight)) {
    gl::ClearColor(0.5f, 0.2f, 0.1f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    crt.present(kWidth, kHeight, 0);
  } else {
    failures.push_back("CRT filter");
  }

  gl::Finish();
  for (GLenum code = gl::GetError(); code != GL_NO_ERROR; code = gl::GetError()) {
    char text[32];
    std::snprintf(text, sizeof text, "glGetError 0x%X", code);
    failures.push_back(text);
  }
  if (const std::uint64_t problems = gl::debugProblems(); problems != 0)
    failures.push_back(std::to_string(problems) +
                       " debug messages (errors / undefined behaviour: the lines above)");
  overlay.shutdown();
  return failures;
}

}  // namespace

int glCheck(std::FILE* out) {
  gl::setDebug(true);  // the driver's own messages are part of the answer
  if (!SDL_Init(SDL_INIT_VIDEO)) {
    std::fprintf(out, "gl-check: SDL_Init: %s\n", SDL_GetError());
    return 3;
  }
  gl::contextAttributes();
  SDL_Window* window =
      SDL_CreateWindow("vesk --gl-check", kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(out, "gl-check: no OpenGL 3.3 context: %s\n", SDL_GetError());
    return 3;
  }
  if (const char* missing = gl::load()) {
    std::fprintf(out, "gl-check: missing %s\n", missing);
    return 3;
  }
  gl::debugInit();
  auto text = [](GLenum name) {
    const GLubyte* s = gl::GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "?";
  };
  std::fprintf(out, "gl-check: %s / %s / %s\n", text(GL_VENDOR), text(GL_RENDERER),
               text(GL_VERSION));
  std::vector<std::string> failures;
  {
    Renderer renderer;
    failures = buildAndDraw(renderer);
    gl::debugSummary();
    renderer.shutdown();
  }
  SDL_GL_DestroyContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  for (const std::string& failure : failures)
    std::fprintf(out, "gl-check: FAILED: %s\n", failure.c_str());
  if (failures.empty()) std::fputs("gl-check: ok\n", out);
  std::fflush(out);
  return failures.empty() ? 0 : 3;
}

}  // namespace vesk
