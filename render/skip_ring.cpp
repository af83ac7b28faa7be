/*
 * Draws a circular progress ring as one blended quad: init builds the program and finds its
 * uniforms, draw places the quad, and the fragment shader cuts out the ring by distance and angle.
 */
#include "render/gl.h"
#include "render/overlay.h"

namespace vesk {

// p runs -1..1 over the square with y down the screen; the arc up to uFill
// (clockwise from twelve o'clock) is strong, the rest faint.
const char* const kSkipRingFragment = R"(#version 330 core
uniform float uFill;
in vec2 vUV;
out vec4 oColor;
void main() {
  vec2 p = vUV * 2.0 - 1.0;
  float r = length(p);
  float aa = fwidth(r);
  float ring = smoothstep(0.70 - aa, 0.70 + aa, r) * (1.0 - smoothstep(0.94 - aa, 0.94 + aa, r));
  float a = atan(p.x, -p.y);
  if (a < 0.0) a += 6.2831853;
  float f = a / 6.2831853;
  oColor = vec4(0.86, 0.06, 0.06, ring * (f <= uFill ? 0.95 : 0.22));
}
)";

bool SkipRing::init(std::string& error) {
  shaderProgram = overlayProgram(kSkipRingFragment, "skip ring shader link failed", error);
  if (!shaderProgram) return false;
  rectLoc = gl::GetUniformLocation(shaderProgram, "uRect");
  fillLoc = gl::GetUniformLocation(shaderProgram, "uFill");
  // No attributes are set up in it; a core profile just needs one bound to draw.
  gl::GenVertexArrays(1, &vao);
  return true;
}

void SkipRing::shutdown() {
  if (vao) gl::DeleteVertexArrays(1, &vao);
  vao = 0;
}

void SkipRing::draw(int winW, int winH, float cx, float cy, float size, float fill) {
  if (winW <= 0 || winH <= 0 || !shaderProgram) return;
  const auto fw = static_cast<float>(winW), fh = static_cast<float>(winH);
  gl::Viewport(0, 0, winW, winH);
  gl::Disable(GL_DEPTH_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::UseProgram(shaderProgram);
  // Turns pixels with y down into clip space: in an 800 x 600 window, size 100 at centre (400,
  // 300) gives left -0.125, bottom -0.167, width 0.25 and height 0.333.
  gl::Uniform4f(rectLoc, (cx - size / 2) * 2 / fw - 1, 1 - (cy + size / 2) * 2 / fh, 2 * size / fw, 2 * size / fh);
  gl::Uniform1f(fillLoc, fill);
  gl::BindVertexArray(vao);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl::BindVertexArray(0);
  // Sets fixed states, not the caller's earlier ones.
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
}

}  // namespace vesk
