// The HUD object: its overlays, its GL program and the one texture through
// which every HUD picture goes, and the plain fills of the window.
#include "game/hud/hud.h"

#include <algorithm>
#include <cmath>

#include "render/gl.h"

namespace vesk::game {

// Sets up the overlays and the one program, vertex array and texture that pictures and fills
// share, then draws each as a quad whose place is a rectangle in clip space. init has to succeed
// before upload or the fills run, since they use its GL names and uniform locations. Each of them
// replaces the texture's contents, so a picture lasts only until the next one, and each ends with
// depth testing on. The side bars need none of this: they are scissored clears. The HudLayers
// methods hand their calls back to the Hud they are given.
const char* const kHudVertex = R"(#version 330 core
uniform vec4 uRect;
uniform vec4 uUV;
out vec2 vUV;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(uRect.xy + c * uRect.zw, 0.0, 1.0);
  vUV = vec2(mix(uUV.x, uUV.y, c.x), mix(uUV.z, uUV.w, c.y));
}
)";

// A tint alpha above 0.5 switches recolouring on: the texel's brightest channel scales the tint,
// so (200, 40, 40) under a pure green tint becomes (0, 200, 0). Both uTint and uFaint start at
// zero after linking, which shows the picture unchanged.
const char* const kHudFragment = R"(#version 330 core
uniform sampler2D uTex;
uniform vec4 uTint;
uniform float uFaint;
in vec2 vUV;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, vUV);
  if (uTint.a > 0.5) c.rgb = max(c.r, max(c.g, c.b)) * uTint.rgb;
  c.a *= 1.0 - uFaint;
  oColor = c;
}
)";

namespace {

// One overlay's look: background alpha and text colour.
struct Look {
  Overlay* overlay;
  std::uint8_t alpha, r, g, b;
};

const std::vector<std::string> kTextSight = {"  |  ", "--+--", "  |  "};
constexpr const char* kPlaceholderNote = "PC HUD sprites (SPR.RBH): placeholder";
// u runs left to right and v from 1 at the bottom to 0 at the top, so the first row of an uploaded
// picture lands at the top of the quad.
constexpr float kUprightUV[4] = {0, 1, 1, 0};

bool initLook(const Look& look, const Overlay* sharing, std::string& error) {
  if (!look.overlay->init(error, sharing)) return false;
  look.overlay->backAlpha = look.alpha;
  look.overlay->color[0] = look.r;
  look.overlay->color[1] = look.g;
  look.overlay->color[2] = look.b;
  look.overlay->width = 0;
  return true;
}

void setUV(int loc, const float uv[4]) { gl::Uniform4f(loc, uv[0], uv[1], uv[2], uv[3]); }

// One texel into the texture, for the fills.
void texel(unsigned texture, const std::uint8_t rgba[4]) {
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::texTag("hud picture");
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

}  // namespace

// No vertex buffer is involved: the vertex stage derives the corners from gl_VertexID, 0 to 3
// giving (0,0), (1,0), (0,1), (1,1). The core profile still needs a vertex array bound to draw.
void drawQuad(unsigned vao) {
  gl::BindVertexArray(vao);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  gl::BindVertexArray(0);
}

// An aspect of 0 or less leaves the frame as wide as the window. At 2560 x 1080 with no aspect the
// widths are 1395, 2560 and 1920; an aspect of 1.5 gives 1395, 1620 and 1620.
FrameWidths frameWidths(int w, int h, float frameAspect) {
  FrameWidths f;
  f.frame4x3 = static_cast<int>(std::lround(h * 496.0 / 384.0));
  f.fw = w;
  if (frameAspect > 0)
    f.fw = std::min(w, static_cast<int>(frameAspect * static_cast<float>(h) + 0.5f));
  f.wideW = std::min(f.fw, static_cast<int>(std::lround(h * 16.0 / 9.0)));
  return f;
}

// For a 496 x 384 picture in a frame 1920 wide and 1080 high this is 960 - 697.5 = 262.5. It turns
// negative when the scaled picture is wider than the frame.
float panelShift(int fw, int h, int pw, int ph) {
  return static_cast<float>(fw) / 2 -
         static_cast<float>(h) * static_cast<float>(pw) / static_cast<float>(ph) / 2;
}

unsigned hudProgram(const char* vertex, const char* fragment, std::string& error) {
  return quadProgram(vertex, fragment, "hud", "hud shader link failed", error);
}

Hud::Hud() : layers(&defaultHudLayers()) {}

bool Hud::init(std::string& error) {
  // The first entry has to stay one that is initialised before the rest, because its overlay is
  // passed to each init as the one to share with.
  const Look looks[] = {
      {&seatLabel[0], 120, 255, 90, 80},      {&textSight[0], 0, 255, 60, 60},
      {&seatLabel[1], 120, 120, 170, 255},    {&textSight[1], 0, 90, 170, 255},
      {&cpuLabel[0], 0, 255, 60, 60},         {&cpuLabel[1], 0, 90, 170, 255},
      {&cpuLabel[2], 0, 70, 235, 70},         {&cpuLabel[3], 0, 255, 225, 40},
      {&textSight[2], 0, 70, 235, 70},        {&textSight[3], 0, 255, 225, 40},
      {&placeholder[0], 0, 255, 230, 120},    {&placeholder[1], 150, 255, 200, 60},
      {&placeholder[2], 0, 255, 60, 40},      {&placeholder[3], 120, 200, 200, 200},
      {&linesOverlay, 170, 235, 235, 220},    {&chapterCard, 170, 255, 240, 200},
      {&pauseOverlay, 150, 255, 255, 255},    {&pcLineOverlays[0], 0, 255, 255, 255},
      {&pcLineOverlays[1], 0, 255, 255, 255},
  };
  // The first layer's program serves them all.
  for (const Look& look : looks)
    if (!initLook(look, looks[0].overlay, error)) return false;
  for (Overlay& sight : textSight) sight.setText(kTextSight, 2);
  for (Overlay& label : cpuLabel) label.setText({"CPU"}, 1);
  placeholder[3].setText({kPlaceholderNote}, 1);

  program = hudProgram(kHudVertex, kHudFragment, error);
  if (!program) return false;
  locRect = gl::GetUniformLocation(program, "uRect");
  locTint = gl::GetUniformLocation(program, "uTint");
  locFaint = gl::GetUniformLocation(program, "uFaint");
  locUV = gl::GetUniformLocation(program, "uUV");
  gl::UseProgram(program);
  gl::Uniform1i(gl::GetUniformLocation(program, "uTex"), 0);
  // This is the program's resting state: upload restores it after a change, so other draws need
  // not set it.
  setUV(locUV, kUprightUV);
  gl::UseProgram(0);
  gl::GenVertexArrays(1, &vao);
  gl::GenTextures(1, &texture);
  return true;
}

// 640 x 480 in a 1920 x 1080 window gives min(3, 2.25) = 2.25, left 240 and top 0. Sizes that are
// not positive, NaN included, return the default fit.
WindowFit fitInWindow(float w, float h, int winW, int winH) {
  WindowFit fit;
  if (!(w > 0) || !(h > 0) || winW <= 0 || winH <= 0) return fit;
  const float fw = static_cast<float>(winW), fh = static_cast<float>(winH);
  fit.scale = std::min(fw / w, fh / h);
  fit.left = (fw - w * fit.scale) / 2;
  fit.top = (fh - h * fit.scale) / 2;
  return fit;
}

void Hud::upload(const std::vector<std::uint8_t>& rgba, int pw, int ph, int winW, int winH,
                 float xShift, bool fit, int wideMode, int wideW) {
  // A buffer shorter than pw * ph * 4 bytes is refused, as TexImage2D would read past its end.
  if (winW <= 0 || winH <= 0 || pw <= 0 || ph <= 0 ||
      rgba.size() < std::size_t(pw) * std::size_t(ph) * 4)
    return;
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::texTag("hud picture");
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const float fw = static_cast<float>(winW), fh = static_cast<float>(winH);
  const float s = fit ? fitInWindow(static_cast<float>(pw), static_cast<float>(ph), winW, winH).scale
                      : fh / static_cast<float>(ph);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // Below twice the size, uneven pixel steps are smoothed; from there on pixels stay sharp. A
  // 384-row picture is smoothed at height 720 (1.875) and sharp at 1080 (2.81).
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s < 2.0f ? GL_LINEAR : GL_NEAREST);
  // Wide mode 2 depends on this clamp: its coordinates outside 0 to 1 repeat the edge texels.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  const float qw = static_cast<float>(pw) * s, qh = static_cast<float>(ph) * s;
  const float y0 = (fh - qh) / 2, wide = static_cast<float>(wideW);
  float dw = qw;
  float uv[4] = {0, 1, 1, 0};
  // The crop keeps the scale and narrows quad and coordinates together: 1116 out of 1395 pixels
  // shows u from 0.1 to 0.9. Half a pixel of slack keeps rounding from triggering any of the three
  // modes.
  if (wideMode == 3 && wide < qw - 0.5f) {
    dw = wide;
    uv[0] = 0.5f - wide / qw / 2;
    uv[1] = 0.5f + wide / qw / 2;
  } else if (wideMode == 1 && wide > qw + 0.5f) {
    dw = wide;
  } else if (wideMode == 2 && wide > qw + 0.5f) {
    dw = wide;
    // The extra width on each side as a share of the picture: 1395 widened to 1920 gives about
    // 0.188, so u runs from -0.188 to 1.188 and the middle keeps its scale.
    const float d = (wide - qw) / 2 / qw;
    uv[0] = -d;
    uv[1] = 1 + d;
  }
  const bool changed = dw != qw;
  const float x0 = xShift + fw / 2 - dw / 2;

  gl::Viewport(0, 0, winW, winH);
  gl::Disable(GL_DEPTH_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::UseProgram(program);
  // Window pixels become clip space, where the window spans -1 to 1 and is therefore 2 wide and 2
  // high.
  gl::Uniform4f(locRect, 2 * x0 / fw - 1, 2 * y0 / fh - 1, 2 * dw / fw, 2 * qh / fh);
  if (changed) setUV(locUV, uv);
  drawQuad(vao);
  if (changed) setUV(locUV, kUprightUV);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
}

void Hud::fillRect(const std::uint8_t rgb[3], int winW, int winH, int y0, int y1) {
  if (winH <= 0 || y1 <= y0) return;
  const std::uint8_t px[4] = {rgb[0], rgb[1], rgb[2], 255};
  texel(texture, px);
  const float fh = static_cast<float>(winH);
  gl::Viewport(0, 0, winW, winH);
  gl::Disable(GL_DEPTH_TEST);
  gl::UseProgram(program);
  // Rows count down from the top but clip space goes up, so the quad starts at y1. Rows 0 to 100
  // of 1000 start at 0.8 and are 0.2 high.
  gl::Uniform4f(locRect, -1, 1 - 2 * static_cast<float>(y1) / fh, 2,
                2 * static_cast<float>(y1 - y0) / fh);
  drawQuad(vao);
  gl::Enable(GL_DEPTH_TEST);
}

void Hud::blackSides(int w, int h, float grey, int sides, int frameW) {
  const int frame = frameW > 0 ? frameW : static_cast<int>(std::lround(h * 496.0 / 384.0));
  // An odd spare pixel goes to the right bar: 1920 - 1395 = 525 splits into 262 and 263. A frame
  // as wide as the window or wider clears nothing.
  const int d = w - frame;
  if (d <= 0 || h <= 0) return;
  gl::Viewport(0, 0, w, h);
  gl::Enable(GL_SCISSOR_TEST);
  // The clear colour stays changed afterwards, so a later clear has to set its own.
  gl::ClearColor(grey, grey, grey, 1);
  if (sides & 1) {
    gl::Scissor(0, 0, d / 2, h);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
  if (sides & 2) {
    gl::Scissor(w - (d - d / 2), 0, d - d / 2, h);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
  gl::Disable(GL_SCISSOR_TEST);
}

void Hud::clearSides(int w, int h, int f, float c) const { blackSides(w, h, c, 3, f); }

// Levels within 0.002 of 1 draw nothing. Below that a black quad covers the window with alpha 1 -
// level, so 0.25 gives 191 of 255. Above it a grey quad multiplies what is there, and the gain
// stops at 2.
void Hud::pcFadeDraw(float level, int w, int h) {
  if (w <= 0 || h <= 0 || (level > 0.998f && level < 1.002f)) return;
  std::uint8_t px[4] = {0, 0, 0, 255};
  if (level <= 1) {
    px[3] = static_cast<std::uint8_t>((1 - std::clamp(level, 0.0f, 1.0f)) * 255 + 0.5f);
  } else {
    const auto grey = static_cast<std::uint8_t>(std::min(level - 1, 1.0f) * 255 + 0.5f);
    px[0] = px[1] = px[2] = grey;
  }
  texel(texture, px);
  gl::Viewport(0, 0, w, h);
  gl::Disable(GL_DEPTH_TEST);
  gl::Enable(GL_BLEND);
  if (level <= 1)
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  else
    gl::BlendFunc(GL_DST_COLOR, GL_ONE);
  gl::UseProgram(program);
  gl::Uniform4f(locRect, -1, -1, 2, 2);
  drawQuad(vao);
  // The multiplying blend must not outlast the fade, or a later draw that only enables blending
  // would inherit it.
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
}

void Hud::drawLines(int w, int h, const std::vector<std::string>& lines) {
  linesOverlay.setText(lines, h >= 720 ? 2 : 1);
  linesOverlay.draw(w, h);
}

// These forwarders call the Hud method of the same name. With the default layers, a Hud method
// that went through layers to its own name would recurse without end.
void HudLayers::loadPcSprites(Hud& hud) { hud.loadPcSprites(); }
void HudLayers::drawPc2D(Hud& hud, const Runtime& rt, int winW, int winH) {
  hud.drawPc2D(rt, winW, winH);
}
SubPlan HudLayers::subPlan(Hud& hud, const Runtime& rt) { return hud.subPlan(rt); }
void HudLayers::drawSubtitles(Hud& hud, const std::vector<SubDraw>& lines, int w, int h) {
  hud.drawSubtitles(lines, w, h);
}
void HudLayers::drawModeHuds(Hud& hud, const Runtime& rt, int winW, int winH) { hud.drawModeHuds(rt, winW, winH); }
float HudLayers::scoreText(Hud& hud, const Runtime& rt, std::vector<std::uint8_t>& pic, int w, int h,
                           const std::string& text, float x, float y, int scale, int align, const std::uint8_t* rgb,
                           bool measureOnly) {
  return hud.scoreText(rt, pic, w, h, text, x, y, scale, align, rgb, measureOnly);
}
void HudLayers::drawSeatHud(Hud& hud, const Runtime& rt, int winW, int winH) {
  hud.drawSeatHud(rt, winW, winH);
}
void HudLayers::drawLivesCount(Hud& hud, const Runtime& rt, int winW, int winH) {
  hud.drawLivesCount(rt, winW, winH);
}
void HudLayers::drawVrLeftRounds(Hud& hud, const Runtime& rt, int winW, int winH) {
  hud.drawVrLeftRounds(rt, winW, winH);
}
void HudLayers::drawPause(Hud& hud, int selected, int w, int h) { hud.drawPause(selected, w, h); }
void HudLayers::drawSights(Hud& hud, const Runtime& rt, int winW, int winH, const Hud::Aims& aims) {
  hud.drawSights(rt, winW, winH, aims);
}
const std::uint8_t* HudLayers::spanishCut(Hud& hud, const Runtime& rt, const std::uint8_t* cells) {
  return hud.spanishCut(rt, cells);
}
void HudLayers::drawPlaceholder(Hud& hud, const Runtime& rt, int winW, int winH, int textSize) {
  hud.drawPlaceholder(rt, winW, winH, textSize);
}

// Built on the first call and shared by each Hud that keeps its default pointer; a Hud does not
// own it.
HudLayers& defaultHudLayers() {
  static HudLayers own;
  return own;
}

}  // namespace vesk::game
