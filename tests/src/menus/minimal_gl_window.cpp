// The smallest windows a desktop could show in place of the setup window:
// SDL2 and an OpenGL 3.3 core context, the window cleared and shown every
// frame until the given seconds have passed or it is closed. With
// --picture it also shows one opaque picture of the setup page's size, a
// texture on a blended quad as the setup window shows its own: the least
// that any GL-drawn picture costs (a compiled program, the driver's code
// for the draw, the texture). The setup window's memory test weighs
// vesk's peak against both.
// Usage: minimal_gl_window [seconds] [--picture]
#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 960, kHeight = 600;

const char* const kVertex = R"(#version 330 core
uniform vec4 uRect;
out vec2 vUV;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(uRect.xy + c * uRect.zw, 0.0, 1.0);
  vUV = vec2(c.x, 1.0 - c.y);
}
)";

const char* const kFragment = R"(#version 330 core
uniform sampler2D uTex;
in vec2 vUV;
out vec4 oColor;
void main() { oColor = texture(uTex, vUV); }
)";

GLuint stage(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

// The picture's program and texture; false when the program does not link.
bool makePicture(GLuint& program, GLuint& texture, GLuint& vao) {
  program = glCreateProgram();
  glAttachShader(program, stage(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, stage(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) return false;
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uTex"), 0);
  glUniform4f(glGetUniformLocation(program, "uRect"), -1, -1, 2, 2);
  glGenVertexArrays(1, &vao);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The setup page's face colour, opaque.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4, 0xF0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  bool picture = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--picture") == 0) picture = true;
    else seconds = std::atof(argv[i]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                        kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  GLuint program = 0, texture = 0, vao = 0;
  if (picture && !makePicture(program, texture, vao)) {
    std::fprintf(stderr, "the picture's program does not link\n");
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  bool open = true;
  while (open && SDL_GetTicks64() < end) {
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) open = false;
    glClearColor(0.08f, 0.02f, 0.02f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (picture) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glBindVertexArray(vao);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    SDL_GL_SwapWindow(window);
    SDL_Delay(16);  // about the setup window's 60 frames a second
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
