// The gamma as a last pass over the finished frame, and on CPU pictures.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "render/fullscreen.h"
#include "render/gamma.h"
#include "render/gl.h"

namespace vesk {

// For an sRGB target the fetched (linear) value is encoded again first, so
// the power acts on the stored tone values.
const char* const kGammaFragment = R"(#version 330 core
uniform sampler2D uSrc;
uniform float uInv;
uniform int uSrgb;
out vec4 oColor;
void main() {
  vec3 c = texelFetch(uSrc, ivec2(gl_FragCoord.xy), 0).rgb;
  if (uSrgb == 1) c = mix(12.92 * c, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
  oColor = vec4(pow(clamp(c, 0.0, 1.0), vec3(uInv)), 1.0);
}
)";

namespace {

int gGamma = 100;

// The pass's objects, made in the context they were made for; a new context
// makes them anew.
struct Pass {
  SDL_GLContext context = nullptr;
  // Set on the first attempt, so a failed build is not repeated every frame; only a change of
  // context clears it.
  bool tried = false;
  bool ok = false;
  GLuint program = 0, vao = 0, copy = 0;
  GLint uInv = -1, uSrgb = -1;
  int w = 0, h = 0;
  // Encoding of the copy texture's storage; together with w and h it decides when that storage
  // must be made again.
  bool srgb = false;
};
Pass gPass;

bool setUp() {
  gPass.tried = true;
  std::string log;
  const GLuint vs = gl::compileStage(GL_VERTEX_SHADER, kFullScreenVertex, "gamma", 1, log);
  const GLuint fs = gl::compileStage(GL_FRAGMENT_SHADER, kGammaFragment, "gamma", 1, log);
  if (!vs || !fs) {
    SDL_Log("gamma: the pass is off (the shader failed)");
    // GL ignores a delete of name 0, so both calls are fine whichever stage failed.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    return false;
  }
  const GLuint program = gl::linkStages(vs, fs, "gamma", 1, log);
  if (!program) {
    SDL_Log("gamma: the pass is off (the shader's link failed)");
    return false;
  }
  gPass.program = program;
  gl::UseProgram(program);
  gl::Uniform1i(gl::GetUniformLocation(program, "uSrc"), 0);
  gPass.uInv = gl::GetUniformLocation(program, "uInv");
  gPass.uSrgb = gl::GetUniformLocation(program, "uSrgb");
  gl::UseProgram(0);
  // The vertex stage reads no attributes, but a core profile still refuses to draw without a bound
  // vertex array.
  gl::GenVertexArrays(1, &gPass.vao);
  gl::GenTextures(1, &gPass.copy);
  return true;
}

}  // namespace

int gamma100() { return gGamma; }
void setGamma100(int value) { gGamma = std::clamp(value, 60, 200); }

void gammaApply(unsigned framebuffer, int width, int height) {
  if (width <= 0 || height <= 0 || gGamma == 100) return;
  // The fresh Pass also puts w and h back to 0, so the new context's copy texture gets storage
  // before it is first used.
  if (SDL_GLContext current = SDL_GL_GetCurrentContext(); current != gPass.context) gPass = Pass{current};
  if (!gPass.tried) gPass.ok = setUp();
  if (!gPass.ok) return;

  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  bool srgb = false;
  // The window's framebuffer has no GL_COLOR_ATTACHMENT0 to ask about, so it is treated as linear.
  if (framebuffer != 0) {
    GLint encoding = GL_LINEAR;
    gl::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                            GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    srgb = encoding == GL_SRGB;
  }
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, gPass.copy);
  if (width != gPass.w || height != gPass.h || srgb != gPass.srgb) {
    gl::texTag(srgb ? "gamma copy srgb" : "gamma copy");
    gl::TexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8 : GL_RGB8, width, height, 0, GL_RGB,
                   GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gPass.w = width;
    gPass.h = height;
    gPass.srgb = srgb;
  }
  // A shader must not sample the texture it is drawing into, so the frame is copied first. Copy
  // and viewport have the same size and origin, so each fragment fetches the texel at its own
  // position.
  gl::CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);

  gl::Viewport(0, 0, width, height);
  // These tests and blending could drop or mix fragments of the pass. They are not restored here,
  // nor is the viewport, so later drawing must set what it needs.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::UseProgram(gPass.program);
  // The exponent is the inverse of the gamma: at 200 it is 0.5, which lifts a tone of 0.25 to 0.5,
  // while values below 100 darken.
  gl::Uniform1f(gPass.uInv, 100.0f / static_cast<float>(gGamma));
  gl::Uniform1i(gPass.uSrgb, srgb ? 1 : 0);
  gl::BindVertexArray(gPass.vao);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl::BindVertexArray(0);
  gl::UseProgram(0);
  gl::BindTexture(GL_TEXTURE_2D, 0);
}

// Uses the same exponent as the shader, through a table computed once per call. At gamma 200 byte
// 64 becomes 128, while 0 and 255 stay as they are.
void gammaImage(std::vector<std::uint8_t>& pixels, int bytesPerPixel) {
  const int gamma = gGamma;
  if (gamma == 100 || bytesPerPixel < 3) return;
  std::uint8_t table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<std::uint8_t>(std::lround(255.0 * std::pow(i / 255.0, 100.0 / gamma)));
  const std::size_t step = static_cast<std::size_t>(bytesPerPixel);
  for (std::size_t at = 0; at + step <= pixels.size(); at += step)
    for (std::size_t c = 0; c < 3; ++c) pixels[at + c] = table[pixels[at + c]];
}

}  // namespace vesk
