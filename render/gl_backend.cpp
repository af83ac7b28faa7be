// Back ends of the GL context. This platform has desktop OpenGL only: the
// ANGLE (OpenGL ES on Direct3D) choice is accepted and falls back to it.
#include <SDL3/SDL.h>

#include <mutex>
#include <string>

#include "render/gl.h"

namespace gl {

namespace {

std::string gInUse;
std::mutex gBlobLock;  // guards gBlobFile for a back end that caches shader programs
std::string gBlobFile;

}  // namespace

// Every value but 1 and 2, including the -1 of an unknown key, becomes "auto".
const char* backendKey(int backend) {
  switch (backend) {
    case 1: return "gl";
    case 2: return "angle";
    default: return "auto";
  }
}

int backendFromKey(const char* key) {
  if (!key) return -1;
  struct Word {
    const char* key;
    int backend;
  };
  // Several spellings share a number and case is ignored, so a round trip can change the word:
  // "D3D" gives 2, which backendKey() writes as "angle".
  static constexpr Word kWords[] = {{"auto", 0},  {"gl", 1},      {"opengl", 1},
                                    {"angle", 2}, {"directx", 2}, {"d3d", 2}};
  for (const Word& w : kWords)
    if (SDL_strcasecmp(key, w.key) == 0) return w.backend;
  return -1;
}

bool angleAvailable() { return false; }
bool isES() { return false; }

void prepareWindow(int backend) {
  // Acts only when desktop OpenGL is chosen explicitly while the ES driver hint is on. It then
  // replaces the ES request with 3.3 core, which must happen before createContext() because
  // attributes apply to contexts made later.
  if (backend != 1 || !SDL_GetHintBoolean("SDL_OPENGL_ES_DRIVER", false)) return;
  SDL_SetHint("SDL_OPENGL_ES_DRIVER", "0");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_EGL_PLATFORM, 0);
}

SDL_GLContext createContext(SDL_Window*& window, int backend, std::string& error) {
  error.clear();
  if (backend == 2)
    SDL_Log("renderer: DirectX (ANGLE) chosen, but libEGL.dll / libGLESv2.dll are not beside the "
            "game: OpenGL");
  // Only the variable's presence counts, so even "0" forces the failure.
  if (SDL_getenv("VESK_GL_FAIL")) {
    error = "OpenGL 3.3: unavailable (VESK_GL_FAIL)";
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("OpenGL 3.3: ") + SDL_GetError();
    return nullptr;
  }
  // load() relies on SDL having made the new context current. On failure the context is released
  // before it is destroyed, and gInUse keeps its earlier value.
  if (const char* missing = load()) {
    error = std::string("OpenGL 3.3 function missing: ") + missing;
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DestroyContext(context);
    return nullptr;
  }
  gInUse = "OpenGL";
  return context;
}

std::string backendInUse() { return gInUse; }

void setShaderCacheFile(const std::string& path) {
  std::lock_guard lock(gBlobLock);
  gBlobFile = path;
}

const std::string& shaderCacheFile() { return gBlobFile; }

}  // namespace gl
