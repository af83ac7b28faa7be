/*
 * Draws one texture over the frame as a blended quad and keeps a list of the boxes that leave the
 * window. init builds or borrows the shader program, setImage fills the texture through upload,
 * and draw, drawAt and drawAnchored turn window pixels into device coordinates for drawRect, which
 * does the GL drawing. A width of 0 marks an empty layer, and those three then return without
 * drawing. While gTextFit is on, drawRect also hands its box to textFitNote, which gathers the
 * misses in one shared list.
 */
#include "render/overlay.h"

#include <algorithm>
#include <cmath>

#include "render/gl.h"

namespace vesk {

bool gTextFit = false;
std::uint64_t gTextFitChecked = 0;

// No attributes: a strip over the rectangle uRect (x, y of the bottom-left
// corner, w, h; normalised device units), the first texture row at the top.
const char* const kOverlayQuadVertex = R"(#version 330 core
uniform vec4 uRect;
out vec2 vUV;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(uRect.xy + c * uRect.zw, 0.0, 1.0);
  vUV = vec2(c.x, 1.0 - c.y);
}
)";

const char* const kOverlayFragment = R"(#version 330 core
uniform sampler2D uTex;
in vec2 vUV;
out vec4 oColor;
void main() { oColor = texture(uTex, vUV); }
)";

namespace {

unsigned compile(GLenum kind, const char* source, const char* label, std::string& error) {
  std::string log;
  const GLuint s = gl::compileStage(kind, source, label, 2048, log);
  if (!s) error = std::string(label) + " shader: " + log;
  return s;
}

}  // namespace

// A failed fragment stage deletes the vertex shader made just before it, which would otherwise
// leak. The error string is written only on failure.
unsigned quadProgram(const char* vertex, const char* fragment, const char* label,
                     const char* linkFailure, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, label, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, label, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return 0;
  }
  std::string log;
  const GLuint p = gl::linkStages(vs, fs, label, 1, log);
  if (!p) error = linkFailure;
  return p;
}

unsigned overlayProgram(const char* fragment, const char* linkFailure, std::string& error) {
  return quadProgram(kOverlayQuadVertex, fragment, "overlay", linkFailure, error);
}

bool Overlay::init(std::string& error, const Overlay* sharing) {
  // If the `sharing` overlay has no program yet (still 0), this one builds its own.
  if (sharing && sharing->shaderProgram) {
    shaderProgram = sharing->shaderProgram;
    rectLoc = sharing->rectLoc;
  } else {
    shaderProgram = overlayProgram(kOverlayFragment, "overlay shader link failed", error);
    if (!shaderProgram) return false;
    rectLoc = gl::GetUniformLocation(shaderProgram, "uRect");
    gl::UseProgram(shaderProgram);
    // Uniform1i acts on the program in use, hence the UseProgram before it; unit 0 matches the
    // ActiveTexture call in drawRect.
    gl::Uniform1i(gl::GetUniformLocation(shaderProgram, "uTex"), 0);
    gl::UseProgram(0);
  }
  gl::GenVertexArrays(1, &vao);
  gl::GenTextures(1, &texture);
  return true;
}

void Overlay::shutdown() {
  if (texture) gl::DeleteTextures(1, &texture);
  if (vao) gl::DeleteVertexArrays(1, &vao);
  texture = vao = 0;
}

void Overlay::setImage(const std::vector<std::uint8_t>& rgba, int w, int h) {
  // With no lines left, drawRect labels the layer as a picture in its text-fit note.
  lines.clear();
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 4) {
    width = 0;
    return;
  }
  unscaled = true;
  scale = 1;
  upload(rgba, w, h, GL_NEAREST);
}

void Overlay::upload(const std::vector<std::uint8_t>& rgba, int w, int h, int filter) {
  width = w;
  height = h;
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // No mipmaps are uploaded, and GL's default minifying filter needs them: without this the
  // texture would be incomplete.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl::BindTexture(GL_TEXTURE_2D, 0);
}

// Both window sides must be above 0, since they are divisors here; draw and drawAnchored check
// that first.
void Overlay::drawRect(int winW, int winH, float x, float y) {
  const float W = drawnW(), H = drawnH();
  const auto fw = static_cast<float>(winW), fh = static_cast<float>(winH);
  if (gTextFit && width > 0) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : " | ") + lines[i];
    if (lines.empty()) text = "[picture " + std::to_string(width) + "x" + std::to_string(height) + "]";
    textFitNote(text, (x + 1) * 0.5f * fw, (1 - y) * 0.5f * fh, W, H, winW, winH);
  }
  gl::Viewport(0, 0, winW, winH);
  gl::Disable(GL_DEPTH_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::UseProgram(shaderProgram);
  // uRect wants the bottom-left corner, so the height comes off y. A 200 x 100 box in an 800 x 600
  // window is 0.5 wide and 0.333 high; with its top at 0.973 it starts at 0.64.
  gl::Uniform4f(rectLoc, x, y - 2 * H / fh, 2 * W / fw, 2 * H / fh);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::BindVertexArray(vao);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl::BindVertexArray(0);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
}

void Overlay::draw(int winW, int winH) {
  if (winW <= 0 || winH <= 0 || width == 0) return;
  // Device coordinates span 2 units, so 16 / winW is 8 pixels: x is -0.98 at 800 wide.
  drawRect(winW, winH, 16.0f / static_cast<float>(winW) - 1, 1 - 16.0f / static_cast<float>(winH));
}

void Overlay::drawAt(int winW, int winH, float px, float py) { drawAnchored(winW, winH, px, py, 0.5f, 0.5f); }

void Overlay::drawAnchored(int winW, int winH, float px, float py, float ax, float ay) {
  if (winW <= 0 || winH <= 0 || width == 0) return;
  drawRect(winW, winH, (px - drawnW() * ax) * 2 / static_cast<float>(winW) - 1,
           1 - (py - drawnH() * ay) * 2 / static_cast<float>(winH));
}

std::vector<TextFitMiss>& textFitMisses() {
  static std::vector<TextFitMiss> misses;
  return misses;
}

void textFitNote(const std::string& text, float x, float y, float w, float h, int screenW, int screenH) {
  if (!gTextFit || screenW <= 0 || screenH <= 0 || text.empty()) return;
  ++gTextFitChecked;
  // The largest overhang past the four edges; negative means inside. A box at x 700, 120 wide,
  // passes an 800 pixel window by 20. Up to one pixel is let pass.
  const float overflow = std::max({x + w - static_cast<float>(screenW), y + h - static_cast<float>(screenH), -x, -y});
  if (overflow <= 1) return;
  const int rounded = static_cast<int>(std::lround(overflow));
  auto& misses = textFitMisses();
  // One entry per text, so a layer drawn every frame doesn't grow the list; it keeps the worst
  // overflow and the first window size.
  const auto it = std::find_if(misses.begin(), misses.end(), [&](const TextFitMiss& m) { return m.text == text; });
  if (it != misses.end())
    it->overflow = std::max(it->overflow, rounded);
  else
    misses.push_back({text, rounded, screenW, screenH});
}

}  // namespace vesk
