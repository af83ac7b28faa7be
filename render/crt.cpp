/*
 * Passes a finished scene through a chain of full-screen shaders that imitate a picture tube.
 * configure picks the values and compiles the shaders at the first preset other than 0, begin
 * binds the scene target for the caller to draw into, and present runs the passes. The scene is
 * reduced to lines in linear light, blurred sideways as a signal, optionally spread into a glow,
 * then curved, masked and converted back for display. filterImage and presentToImage send the
 * result to a scratch target and read it back. A failed build or target clears buildOk_, after
 * which configure and begin leave the filter off.
 */
#include "render/crt.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "render/fullscreen.h"
#include "render/gl.h"

namespace vesk {

const char* const kCrtLinesFragment = R"(#version 330 core
uniform sampler2D uSrc;
uniform vec2 uSrcSize;
uniform float uLines;
uniform float uGamma;
out vec4 oColor;
void main() {
  float n = floor(gl_FragCoord.y);
  float x = gl_FragCoord.x / uSrcSize.x;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    float y = (n + (float(i) + 0.5) / 4.0) / uLines;
    sum += pow(texture(uSrc, vec2(x, y)).rgb, vec3(uGamma));
  }
  oColor = vec4(sum / 4.0, 1.0);
}
)";

// The lines pass when the scene has as many rows as the picture has lines
// (the menus' 480 lines in a window 480 pixels high): the four samples of
// each line lie at fixed distances between its row and the rows below and
// above it, so the three rows are fetched once each and mixed.
const char* const kCrtLinesNearFragment = R"(#version 330 core
uniform sampler2D uSrc;
uniform int uLast;
uniform float uGamma;
out vec4 oColor;
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec3 below = texelFetch(uSrc, ivec2(at.x, max(at.y - 1, 0)), 0).rgb;
  vec3 row = texelFetch(uSrc, at, 0).rgb;
  vec3 above = texelFetch(uSrc, ivec2(at.x, min(at.y + 1, uLast)), 0).rgb;
  vec3 g = vec3(uGamma);
  vec3 sum = pow(mix(below, row, 0.625), g) + pow(mix(below, row, 0.875), g) + pow(mix(row, above, 0.125), g) +
             pow(mix(row, above, 0.375), g);
  oColor = vec4(sum / 4.0, 1.0);
}
)";

// The taps' Gaussian weights depend only on the choice: they come in as
// uniforms, each set already divided by its own sum.
const char* const kCrtSignalFragment = R"(#version 330 core
uniform sampler2D uSrc;
uniform vec2 uSize;
uniform float uTap;
uniform float uWeightY[9];
uniform float uWeightC[9];
out vec4 oColor;
void main() {
  vec2 uv = gl_FragCoord.xy / uSize;
  float du = uTap / uSize.x;
  vec3 acc = vec3(0.0);
  for (int k = 0; k < 9; ++k) {
    vec3 c = textureLod(uSrc, uv + vec2(float(k - 4) * du, 0.0), 0.0).rgb;
    float y = dot(c, vec3(0.299, 0.587, 0.114));
    float i = dot(c, vec3(0.596, -0.274, -0.322));
    float q = dot(c, vec3(0.211, -0.523, 0.312));
    acc += vec3(y * uWeightY[k], i * uWeightC[k], q * uWeightC[k]);
  }
  float y = acc.x;
  float i = acc.y;
  float q = acc.z;
  vec3 rgb = vec3(y + 0.956 * i + 0.621 * q, y - 0.272 * i - 0.647 * q, y - 1.106 * i + 1.703 * q);
  oColor = vec4(max(rgb, vec3(0.0)), 1.0);
}
)";

// The signal pass when every tap lies within a texel of the pixel (the taps
// close together, as in the menus' picture): the nine linear samples come
// down to the three texels around the pixel, each fetched once, with its
// shares of the taps' brightness and colour weights (x, y, z: the texels
// before, at and after the pixel); as the colour conversion is linear, the
// weighted sums are converted instead of each texel.
const char* const kCrtSignalNearFragment = R"(#version 330 core
uniform sampler2D uSrc;
uniform int uLast;
uniform vec3 uNearY;
uniform vec3 uNearC;
out vec4 oColor;
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec3 l = texelFetch(uSrc, ivec2(max(at.x - 1, 0), at.y), 0).rgb;
  vec3 c = texelFetch(uSrc, at, 0).rgb;
  vec3 r = texelFetch(uSrc, ivec2(min(at.x + 1, uLast), at.y), 0).rgb;
  vec3 sy = uNearY.x * l + uNearY.y * c + uNearY.z * r;
  vec3 sc = uNearC.x * l + uNearC.y * c + uNearC.z * r;
  float y = dot(sy, vec3(0.299, 0.587, 0.114));
  float i = dot(sc, vec3(0.596, -0.274, -0.322));
  float q = dot(sc, vec3(0.211, -0.523, 0.312));
  vec3 rgb = vec3(y + 0.956 * i + 0.621 * q, y - 0.272 * i - 0.647 * q, y - 1.106 * i + 1.703 * q);
  oColor = vec4(max(rgb, vec3(0.0)), 1.0);
}
)";

// One direction of a two-way blur: uDir steps one texel across in the first run and one texel up
// in the second. Dividing by the summed weights keeps an even area at its own brightness.
const char* const kCrtGlowFragment = R"(#version 330 core
uniform sampler2D uSrc;
uniform vec2 uSize;
uniform vec2 uDir;
uniform float uLod;
out vec4 oColor;
void main() {
  vec2 uv = gl_FragCoord.xy / uSize;
  vec3 acc = vec3(0.0);
  float sum = 0.0;
  for (int k = -4; k <= 4; ++k) {
    float w = exp(-float(k * k) / 8.0);
    acc += w * textureLod(uSrc, uv + float(k) * uDir, uLod).rgb;
    sum += w;
  }
  oColor = vec4(acc / sum, 1.0);
}
)";

// Works backwards from a screen pixel: the curve tells which point of the picture it shows, and
// pixels beyond the rounded corners return black early. The light comes from the line under that
// point and its nearer neighbour, sampled a quarter pixel below and above to soften steps. At f =
// -0.3 the neighbour is line n - 1 and its beam is 0.7 lines away. uScan blends from plain
// interpolation to full beams. The mask follows screen pixels, not the curved picture. Curve
// changes must be matched in toSource and toScreen.
const char* const kCrtOutputFragment = R"(#version 330 core
uniform sampler2D uLines;
uniform sampler2D uGlow;
uniform vec2 uOut;
uniform float uL;
uniform float uCurve;
uniform float uScan;
uniform float uBeamMin;
uniform float uBeamMax;
uniform float uMask;
uniform float uBloom;
uniform float uBoost;
uniform float uVig;
uniform float uCorner;
uniform float uGammaOut;
uniform float uMaskComp;
uniform int uMaskType;
uniform int uMaskPx;
out vec4 oColor;

vec3 lineAt(float row, float x) {
  row = clamp(row, 0.0, uL - 1.0);
  return textureLod(uLines, vec2(x, (row + 0.5) / uL), 0.0).rgb;
}

// A Gaussian beam of the line's colour, wider where brighter, same area.
vec3 beam(vec3 c, float d) {
  vec3 s = mix(vec3(uBeamMin), vec3(uBeamMax), sqrt(clamp(c, 0.0, 1.0)));
  return c * exp(-d * d / (2.0 * s * s)) / (s * 2.5066283);
}

void main() {
  vec2 pixel = gl_FragCoord.xy;
  vec2 c = 2.0 * pixel / uOut - 1.0;
  vec2 w = c;
  w.x *= 1.0 + uCurve * c.y * c.y;
  w.y *= 1.0 + uCurve * c.x * c.x;
  vec2 p = w / 2.0 + 0.5;

  float r = uCorner * uOut.y;
  vec2 q = abs(p - 0.5) * uOut - (uOut / 2.0 - r);
  float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
  float edge = clamp(0.5 - dist, 0.0, 1.0);
  if (edge <= 0.0) {
    oColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }

  float ly = p.y * uL;
  float n = floor(ly);
  float f = ly - n - 0.5;
  vec3 c0 = lineAt(n, p.x);
  vec3 c1 = lineAt(f < 0.0 ? n - 1.0 : n + 1.0, p.x);
  float toNext = f < 0.0 ? 1.0 : -1.0;
  float dpx = 0.25 * uL / uOut.y;
  vec3 lit = 0.5 * (beam(c0, f - dpx) + beam(c1, f - dpx + toNext) + beam(c0, f + dpx) +
                    beam(c1, f + dpx + toNext));
  vec3 col = mix(mix(c0, c1, abs(f)), lit, uScan);

  if (uMaskType != 0) {
    float lo = 1.0 - uMask;
    vec2 mq = floor(pixel / float(uMaskPx));
    float i = mod(mq.x, 3.0);
    if (uMaskType == 3) i = mod(mq.x + mod(mq.y, 2.0) * 1.5, 3.0);
    vec3 m = vec3(lo);
    m[int(floor(i))] = 1.0;
    if (uMaskType == 2) {
      float column = floor(mq.x / 3.0);
      if (mod(mq.y + mod(column, 2.0) * 2.0, 4.0) >= 3.0) m = vec3(lo);
    }
    col *= m * uMaskComp;
  }
  col += uBloom * texture(uGlow, p).rgb;
  col *= uBoost;
  if (uVig > 0.0) col *= pow(clamp(16.0 * p.x * p.y * (1.0 - p.x) * (1.0 - p.y), 0.0, 1.0), uVig);
  oColor = vec4(pow(clamp(col, 0.0, 1.0), vec3(1.0 / uGammaOut)) * edge, 1.0);
}
)";

namespace {

// Preset columns of the shader values; index 0 serves Off and any number
// outside 1-4, index 4 (Custom) holds the values no setting changes.
constexpr CrtParams kPresets[5] = {
    {0.8f, 0.2f, 0.45f, 1, 0.3f, 0.03f, 0.1f, 1.0f, 0.3f, 0, 0, 0, 2.2f, 2.2f},
    {0.85f, 0.16f, 0.4f, 1, 0.35f, 0.03f, 0.1f, 1.12f, 0.35f, 0, 0.1f, 0.015f, 2.4f, 2.2f},
    {0.55f, 0.24f, 0.5f, 3, 0.28f, 0.06f, 0.18f, 1.12f, 0.75f, 1.4f, 0.2f, 0.035f, 2.4f, 2.2f},
    {1.0f, 0.14f, 0.3f, 0, 0, 0, 0.04f, 1.0f, 0, 0, 0, 0, 2.2f, 2.2f},
    {0, 0.16f, 0.4f, 1, 0, 0, 0, 0, 0.35f, 0, 0, 0, 2.4f, 2.2f},
};

// A result of 0 means the stage failed and its log has been written; program relies on that.
GLuint stage(GLenum kind, const char* source) {
  std::string log;
  const GLuint s = gl::compileStage(kind, source, "crt", 2048, log);
  if (!s) SDL_Log("crt: shader: %s", log.c_str());
  return s;
}

// Both stages are compiled before either is checked, so one run logs the errors of both. If one
// fails, the other is deleted here, as it never reaches the link.
GLuint program(const char* fragment) {
  const GLuint vs = stage(GL_VERTEX_SHADER, kFullScreenVertex);
  const GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
  if (!vs || !fs) {
    if (vs) gl::DeleteShader(vs);
    if (fs) gl::DeleteShader(fs);
    return 0;
  }
  std::string log;
  const GLuint p = gl::linkStages(vs, fs, "crt", 1, log);
  if (!p) SDL_Log("crt: shader link failed");
  return p;
}

// A name the linked program doesn't use gives -1, which the uniform calls silently ignore.
GLint at(GLuint p, const char* name) { return gl::GetUniformLocation(p, name); }

// (Re)makes a colour texture with its framebuffer; false when the driver
// cannot draw into it.
bool makeTarget(unsigned& fbo, unsigned& texture, GLint format, GLenum type, int w, int h, bool mips,
                const char* label) {
  // Existing names are reused, so a change of size replaces the storage and loses the old contents
  // without creating new objects.
  if (!texture) gl::GenTextures(1, &texture);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::TexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, GL_RGBA, type, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Allocates the smaller levels; without them the mipmap filter would make the texture
  // incomplete.
  if (mips) gl::GenerateMipmap(GL_TEXTURE_2D);
  if (!fbo) gl::GenFramebuffers(1, &fbo);
  // The framebuffer stays bound on return, and resize counts on this to attach the scene's depth
  // buffer.
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  // Without a label the check is left to the caller.
  const bool ok = !label || gl::framebufferOk(label);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  return ok;
}

// The mipmap level of the signal that the glow reads, for a window w wide.
float glowLod(int w, int h) {
  int gw, gh;
  Crt::glowSize(w, h, gw, gh);
  // For w = 640 the glow is 80 wide, a ratio of 8, so it reads level 3. A width of 644 also gives
  // 80 and lands slightly above level 3.
  return std::max(0.0f, std::log2(static_cast<float>(w) / static_cast<float>(gw)));
}

// The signal pass's nine taps: their spacing in source pixels and their
// brightness and colour weights, each set divided by its own sum.
float signalTaps(const CrtParams& k, float (&brightness)[9], float (&colour)[9]) {
  // The floor of 0.05 keeps the Gaussians' divisors above zero when softness and bleed are 0.
  const float sy = std::max(k.soft, 0.05f), sc = std::max(k.soft + k.bleed, 0.05f);
  // The outermost taps sit two widths of the wider Gaussian from the centre. With soft 0.4 and
  // bleed 0.1 the widths are 0.4 and 0.5, the span is 1 and the spacing returned is 0.25.
  const float span = 2 * std::max(sy, sc);
  float sumY = 0, sumC = 0;
  for (int i = 0; i < 9; ++i) {
    const float d = static_cast<float>(i - 4) * span / 4;
    sumY += brightness[i] = std::exp(-d * d / (2 * sy * sy));
    sumC += colour[i] = std::exp(-d * d / (2 * sc * sc));
  }
  for (int i = 0; i < 9; ++i) {
    brightness[i] /= sumY;
    colour[i] /= sumC;
  }
  return span / 4;
}

// The nine taps, `tap` texels apart, as the brightness and colour weights
// of the three texels around the pixel (index 0 the one before it): a tap
// between two texels gives each its share by nearness. False when a tap
// reads beyond them.
bool nearTexels(float tap, const float (&brightness)[9], const float (&colour)[9], float (&nearY)[3],
                float (&nearC)[3]) {
  std::fill_n(nearY, 3, 0.0f);
  std::fill_n(nearC, 3, 0.0f);
  for (int i = 0; i < 9; ++i) {
    // With tap 0.25, i = 3 lies at -0.25: floor gives texel -1 with share 0.25 and texel 0 with
    // share 0.75.
    const float place = static_cast<float>(i - 4) * tap, below = std::floor(place), f = place - below;
    for (auto [texel, share] : {std::pair{below, 1 - f}, {below + 1, f}}) {
      // A tap exactly on texel 1 has share 0 in texel 2. Skipping it lets a tap of 0.25 pass,
      // since its last place is exactly 1, while 0.26 reaches 1.04 and fails.
      if (!(share > 0)) continue;
      // The arrays are only partly filled at this point, so the caller must not use them after
      // false.
      if (texel < -1 || texel > 1) return false;
      const int j = static_cast<int>(texel) + 1;
      nearY[j] += share * brightness[i];
      nearC[j] += share * colour[i];
    }
  }
  return true;
}

}  // namespace

CrtParams crtParams(const CrtSettings& s) {
  if (s.preset < 1 || s.preset > 4) return kPresets[0];
  CrtParams p = kPresets[s.preset];
  // Presets 1 to 3 ignore the individual sliders.
  if (s.preset != 4) return p;
  // Settings run from 0 to 10 and are clamped, so 5 gives 0.5 and 12 gives 1.
  auto step = [](int v) { return static_cast<float>(std::clamp(v, 0, 10)) / 10.0f; };
  p.scan = step(s.scan);
  p.maskType = std::clamp(s.maskType, 0, 3);
  p.mask = step(s.mask) * 0.6f;
  p.curve = step(s.curve) * 0.1f;
  p.bloom = step(s.bloom) * 0.4f;
  // Covers 0.85 to 1.35; a setting of 3 gives a neutral 1.
  p.boost = step(s.bright) * 0.5f + 0.85f;
  // Vignette and corner follow the curve, so it has to be set first. A curve setting of 5 gives
  // 0.05, hence 0.115 and 0.019; a flat picture still keeps 0.04 and 0.004.
  p.vig = 1.5f * p.curve + 0.04f;
  p.corner = 0.3f * p.curve + 0.004f;
  return p;
}

int Crt::maskPixel(int height) {
  // One mask pixel per 1440 rows, rounded: 1080 gives 1 and 2160 gives 2. The minimum of 1 matters
  // because the output shader divides by it.
  return std::max(1, static_cast<int>(std::lround(height / 1440.0)));
}

void Crt::glowSize(int width, int height, int& gw, int& gh) {
  // An eighth of the picture, 240 by 135 for 1920 by 1080, and never 0, which would leave no
  // texture to draw into.
  gw = std::max(1, width / 8);
  gh = std::max(1, height / 8);
}

// Needs a current GL context when a preset other than 0 is first chosen. Target sizes aren't
// touched here: a new line count takes effect at the next resize.
void Crt::configure(const CrtSettings& settings, int lines, int columns) {
  settings_ = settings;
  params_ = crtParams(settings);
  // lines_ becomes a texture height and columns_ a divisor in present, so neither may be 0.
  lines_ = std::max(1, lines);
  columns_ = std::max(1, columns);
  if (settings.preset == 0) {
    active_ = false;
    return;
  }
  // The build is tried once; a failure is remembered and not repeated at later settings changes.
  if (!built_) {
    built_ = true;
    buildOk_ = build();
  }
  active_ = buildOk_;
}

bool Crt::build() {
  linesProgram_ = program(kCrtLinesFragment);
  linesNearProgram_ = program(kCrtLinesNearFragment);
  signalProgram_ = program(kCrtSignalFragment);
  signalNearProgram_ = program(kCrtSignalNearFragment);
  glowProgram_ = program(kCrtGlowFragment);
  outputProgram_ = program(kCrtOutputFragment);
  if (!linesProgram_ || !linesNearProgram_ || !signalProgram_ || !signalNearProgram_ || !glowProgram_ ||
      !outputProgram_) {
    SDL_Log("crt: the filter is off (the shaders failed)");
    return false;
  }
  // A core profile draws nothing without a bound vertex array, even one that holds no attributes.
  gl::GenVertexArrays(1, &vao_);
  for (GLuint p : {linesProgram_, linesNearProgram_, signalProgram_, signalNearProgram_, glowProgram_}) {
    gl::UseProgram(p);
    // Sampler units are stored in the program, so setting them once here serves every later frame.
    gl::Uniform1i(at(p, "uSrc"), 0);
  }
  gl::UseProgram(outputProgram_);
  gl::Uniform1i(at(outputProgram_, "uLines"), 0);
  gl::Uniform1i(at(outputProgram_, "uGlow"), 1);
  gl::UseProgram(0);
  return true;
}

// Remakes targets only when their size has changed, so calling it each frame is cheap. The scene
// and glow depend on the window, the lines and signal on its width and the line count. It can
// leave one of its own framebuffers bound.
void Crt::resize(int w, int h) {
  if (w != sceneW_ || h != sceneH_) {
    bool ok = makeTarget(scene_.fbo, scene_.texture, GL_RGBA8, GL_UNSIGNED_BYTE, w, h, false, nullptr);
    if (!depth_) gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    // Checked here, not in makeTarget, so that the test includes the depth attachment. The call
    // stands before && ok so that it runs even after an earlier failure; the calls below keep the
    // same order.
    ok = gl::framebufferOk("CRT filter's scene") && ok;
    int gw, gh;
    glowSize(w, h, gw, gh);
    ok = makeTarget(glowA_.fbo, glowA_.texture, GL_RGBA16F, GL_HALF_FLOAT, gw, gh, false, "CRT filter's glow") && ok;
    ok = makeTarget(glowB_.fbo, glowB_.texture, GL_RGBA16F, GL_HALF_FLOAT, gw, gh, false, "CRT filter's glow") && ok;
    if (!ok) buildOk_ = false;
    sceneW_ = w;
    sceneH_ = h;
  }
  // The window's height isn't compared, as neither these sizes nor the level from glowLod change
  // with it.
  if (w != linesW_ || lines_ != linesH_) {
    bool ok = makeTarget(lineTarget_.fbo, lineTarget_.texture, GL_RGBA16F, GL_HALF_FLOAT, w, lines_, false,
                         "CRT filter's lines");
    ok = makeTarget(signal_.fbo, signal_.texture, GL_RGBA16F, GL_HALF_FLOAT, w, lines_, true,
                    "CRT filter's lines") && ok;
    // Each frame's mipmaps go only as far as the glow reads them.
    gl::BindTexture(GL_TEXTURE_2D, signal_.texture);
    // Rounded up because a level such as 3.01 is mixed from levels 3 and 4.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<int>(std::ceil(glowLod(w, h))));
    gl::BindTexture(GL_TEXTURE_2D, 0);
    if (!ok) buildOk_ = false;
    linesW_ = w;
    linesH_ = lines_;
  }
}

// On true, the scene target is bound with its viewport set, but not cleared. On false, the caller
// has to draw without the filter.
bool Crt::begin(int w, int h) {
  if (w <= 0 || h <= 0 || !active_) return false;
  resize(w, h);
  if (!buildOk_) {
    active_ = false;
    // resize may have left one of its targets bound, so the default framebuffer is restored before
    // the caller goes on.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  gl::Viewport(0, 0, w, h);
  return true;
}

// Draws one full-screen strip; the target, viewport, textures, vertex array and uniforms must be
// set beforehand.
void Crt::pass(unsigned p) const {
  gl::UseProgram(p);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Uses the scene drawn since begin. On return the target is still bound, and depth test, blending,
// culling and scissor stay off, so the caller must turn on again what it needs.
void Crt::present(int w, int h, unsigned target) {
  if (!active_) return;
  // Does nothing when the size matches begin's; another size would replace the scene texture and
  // lose the picture.
  resize(w, h);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(vao_);
  gl::ActiveTexture(GL_TEXTURE0);
  const CrtParams& k = params_;
  const auto fw = static_cast<float>(w), fh = static_cast<float>(h), fl = static_cast<float>(lines_);

  gl::BindFramebuffer(GL_FRAMEBUFFER, lineTarget_.fbo);
  gl::Viewport(0, 0, w, lines_);
  gl::BindTexture(GL_TEXTURE_2D, scene_.texture);
  if (lines_ == h) {
    gl::UseProgram(linesNearProgram_);
    gl::Uniform1i(at(linesNearProgram_, "uLast"), h - 1);
    gl::Uniform1f(at(linesNearProgram_, "uGamma"), k.gamma);
    pass(linesNearProgram_);
  } else {
    gl::UseProgram(linesProgram_);
    gl::Uniform2f(at(linesProgram_, "uSrcSize"), fw, fh);
    gl::Uniform1f(at(linesProgram_, "uLines"), fl);
    gl::Uniform1f(at(linesProgram_, "uGamma"), k.gamma);
    pass(linesProgram_);
  }

  // The viewport stays as the lines pass set it, since both targets are w by lines_.
  gl::BindFramebuffer(GL_FRAMEBUFFER, signal_.fbo);
  gl::BindTexture(GL_TEXTURE_2D, lineTarget_.texture);
  // The taps lie span / 4 source pixels apart, each source pixel this many
  // texels for a 4:3 picture h pixels high.
  float weightY[9], weightC[9], nearY[3], nearC[3];
  // With h = 480 and 640 columns, one source pixel is one texel, and a spacing of 0.25 stays 0.25.
  // With h = 1440 and 320 columns it is 6 texels, the tap becomes 1.5 and the nine-tap shader is
  // needed.
  const float tap = signalTaps(k, weightY, weightC) * (4.0f * fh / 3.0f) / static_cast<float>(columns_);
  if (nearTexels(tap, weightY, weightC, nearY, nearC)) {
    gl::UseProgram(signalNearProgram_);
    gl::Uniform1i(at(signalNearProgram_, "uLast"), w - 1);
    gl::Uniform3fv(at(signalNearProgram_, "uNearY"), 1, nearY);
    gl::Uniform3fv(at(signalNearProgram_, "uNearC"), 1, nearC);
    pass(signalNearProgram_);
  } else {
    gl::UseProgram(signalProgram_);
    gl::Uniform2f(at(signalProgram_, "uSize"), fw, fl);
    gl::Uniform1f(at(signalProgram_, "uTap"), tap);
    gl::Uniform1fv(at(signalProgram_, "uWeightY"), 9, weightY);
    gl::Uniform1fv(at(signalProgram_, "uWeightC"), 9, weightC);
    pass(signalProgram_);
  }

  // Without bloom the glow texture keeps old contents, which the output shader multiplies by 0.
  if (k.bloom > 0) {
    int gw, gh;
    glowSize(w, h, gw, gh);
    gl::BindTexture(GL_TEXTURE_2D, signal_.texture);
    gl::GenerateMipmap(GL_TEXTURE_2D);
    // The end of the previous frame set this to GL_LINEAR; left so, textureLod would read level 0
    // whatever uLod says.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::Viewport(0, 0, gw, gh);
    gl::UseProgram(glowProgram_);
    gl::Uniform2f(at(glowProgram_, "uSize"), static_cast<float>(gw), static_cast<float>(gh));
    gl::BindFramebuffer(GL_FRAMEBUFFER, glowA_.fbo);
    gl::Uniform2f(at(glowProgram_, "uDir"), 1.0f / static_cast<float>(gw), 0);
    gl::Uniform1f(at(glowProgram_, "uLod"), glowLod(w, h));
    pass(glowProgram_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, glowB_.fbo);
    gl::BindTexture(GL_TEXTURE_2D, glowA_.texture);
    gl::Uniform2f(at(glowProgram_, "uDir"), 0, 1.0f / static_cast<float>(gh));
    // glowA_ has a single level, already at the glow's size.
    gl::Uniform1f(at(glowProgram_, "uLod"), 0);
    pass(glowProgram_);
  }

  gl::BindFramebuffer(GL_FRAMEBUFFER, target);
  gl::Viewport(0, 0, w, h);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, glowB_.texture);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, signal_.texture);
  // The tube reads the signal's own level only: without the mipmaps in its
  // filter (which the glow above reads) the driver samples it faster.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  const GLuint o = outputProgram_;
  gl::UseProgram(o);
  gl::Uniform2f(at(o, "uOut"), fw, fh);
  gl::Uniform1f(at(o, "uL"), fl);
  gl::Uniform1f(at(o, "uCurve"), k.curve);
  gl::Uniform1f(at(o, "uScan"), k.scan);
  gl::Uniform1f(at(o, "uBeamMin"), k.beamMin);
  gl::Uniform1f(at(o, "uBeamMax"), k.beamMax);
  gl::Uniform1f(at(o, "uMask"), k.mask);
  gl::Uniform1f(at(o, "uBloom"), k.bloom);
  gl::Uniform1f(at(o, "uBoost"), k.boost);
  gl::Uniform1f(at(o, "uVig"), k.vig);
  gl::Uniform1f(at(o, "uCorner"), k.corner);
  gl::Uniform1f(at(o, "uGammaOut"), k.gammaOut);
  gl::Uniform1i(at(o, "uMaskType"), k.mask > 0 ? k.maskType : 0);
  gl::Uniform1i(at(o, "uMaskPx"), maskPixel(h));
  float comp = 1;
  if (k.mask > 0 && k.maskType != 0) {
    // Average light the mask lets through: one channel in three at full and two at 1 - mask. A
    // mask of 0.3 gives 0.8, so colours are multiplied by 1.25 to keep the overall brightness.
    float a = (1 + 2 * (1 - k.mask)) / 3;
    // Type 2 also darkens one row in four completely, which lowers 0.8 to 0.775.
    if (k.maskType == 2) a = 0.75f * a + 0.25f * (1 - k.mask);
    comp = 1 / a;
  }
  gl::Uniform1f(at(o, "uMaskComp"), comp);
  pass(o);
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  gl::UseProgram(0);
  gl::BindVertexArray(0);
}

// Returns with the scratch framebuffer bound, so presentToImage draws and reads there even when
// present returns early.
unsigned Crt::scratch(int w, int h) {
  if (w != scratchW_ || h != scratchH_) {
    makeTarget(scratch_.fbo, scratch_.texture, GL_RGBA8, GL_UNSIGNED_BYTE, w, h, false, nullptr);
    scratchW_ = w;
    scratchH_ = h;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, scratch_.fbo);
  return scratch_.fbo;
}

// Reads whichever framebuffer is bound. GL delivers the bottom row first, so the rows are turned
// over and the result starts at the top.
std::vector<std::uint8_t> Crt::readBack(int w, int h) const {
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  std::vector<std::uint8_t> px(row * static_cast<std::size_t>(h)), out(px.size());
  // Rows are tightly packed: 5 pixels take 15 bytes, which the default alignment of 4 would pad to
  // 16 and so write past the buffer.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  for (int y = 0; y < h; ++y)
    std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(h - 1 - y)), row,
                out.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  return out;
}

// Takes tightly packed RGB, top row first, and returns the same layout. The result is empty when
// the filter is off, a size isn't positive or the input is too short; the product is taken in 64
// bits so that large sizes don't overflow.
std::vector<std::uint8_t> Crt::filterImage(const std::vector<std::uint8_t>& rgb, int w, int h) {
  if (!active_ || w <= 0 || h <= 0 ||
      rgb.size() < static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 3)
    return {};
  // Has to come before the upload, which needs a scene texture of exactly this size; the resize
  // inside present then changes nothing.
  resize(w, h);
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    std::copy_n(rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(h - 1 - y)));
  gl::BindTexture(GL_TEXTURE_2D, scene_.texture);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, flipped.data());
  gl::BindTexture(GL_TEXTURE_2D, 0);
  present(w, h, scratch(w, h));
  return readBack(w, h);
}

// draw runs after the filter and onto its result, so what it adds isn't curved or masked.
std::vector<std::uint8_t> Crt::presentToImage(int w, int h, const std::function<void()>& draw) {
  present(w, h, scratch(w, h));
  if (draw) draw();
  return readBack(w, h);
}

// Applies the output shader's curve to a point, giving the place in the scene shown there. With
// curve 0.1 in a 200 by 200 window, (150, 200) becomes (155, 202.5); results past the edge mean
// the point shows no scene. With the filter off or no curve, x and y stay as they are.
void Crt::toSource(float& x, float& y, int w, int h) const {
  const float k = params_.curve;
  if (!active_ || w <= 0 || h <= 0 || !(k > 0)) return;
  const float v = 2 * x / static_cast<float>(w) - 1, u = 2 * y / static_cast<float>(h) - 1;
  x = ((k * u * u + 1) * v + 1) * static_cast<float>(w) / 2;
  y = ((k * v * v + 1) * u + 1) * static_cast<float>(h) / 2;
}

// The inverse of toSource, found by repetition because each axis depends on the other. From (155,
// 202.5) in the same example, the first round gives about (149.8, 199.5) and the next ones close
// in on (150, 200).
void Crt::toScreen(float& x, float& y, int w, int h) const {
  const float k = params_.curve;
  if (!active_ || w <= 0 || h <= 0 || !(k > 0)) return;
  const float c = 2 * x / static_cast<float>(w) - 1, d = 2 * y / static_cast<float>(h) - 1;
  float X = c, Y = d;
  for (int i = 0; i < 12; ++i) {
    // Both new values come from the previous round's pair, so X is not replaced until ny is known.
    const float nx = c / (1 + k * Y * Y), ny = d / (1 + k * X * X);
    X = nx;
    Y = ny;
  }
  x = (X + 1) * static_cast<float>(w) / 2;
  y = (Y + 1) * static_cast<float>(h) / 2;
}

double Crt::benchPresent(int w, int h, int count) {
  if (count <= 0 || !active_) return 0;
  std::uint8_t px[4];
  present(w, h, scratch(w, h));
  // Reading a pixel waits for the GPU, so the clock starts after the first frame, with any target
  // creation, is finished.
  gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) present(w, h, scratch(w, h));
  // Waits for the queued frames; without it the time would cover little more than issuing the
  // commands.
  gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  // Milliseconds per frame: 500,000,000 ns over 100 frames gives 5.
  return static_cast<double>(ns) / 1e6 / count;
}

}  // namespace vesk
