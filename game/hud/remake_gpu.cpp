// The remake look's menu on the GPU: the front end's layers as textures,
// uploaded only when they change (the static page patched by its changed
// rectangle), drawn through 32 x 32 tile masks so that transparent areas
// cost no fill, with the backdrop's grade, vignette and dither, the
// splatter's cross-fade, the Ruvarad tint and the hand's shadows.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "game/frontend/remake_layers.h"
#include "game/hud/hud.h"
#include "render/gl.h"

namespace vesk::game {

namespace {

// Each drawRemake call first makes sure the shader programs and textures exist, then compares each
// layer's version or key with the seen value kept in Hud and uploads on a difference. Drawing goes
// back to front: backdrop, splatter, base page, animated parts, parts, hand. The backdrop shader
// writes straight alpha, while the later layers are premultiplied on upload and blended to match,
// so a shader and its blend function belong together. The splatter and the base page each have a
// tile mask built from the same pixels as their texture, and the two must be updated together.
// remakeForget clears the seen state, so the next frame uploads again.
constexpr int kTile = 32;
constexpr double kSlideFadeMs = 350;

// The quad has no vertex attributes: vertex ids 0 to 3 give the corners (0,0), (1,0), (0,1) and
// (1,1). uRect holds the lower left corner and the size in NDC. V is flipped because pictures are
// uploaded top row first.
const char* const kRemakeVertex = R"(#version 330 core
uniform vec4 uRect;
out vec2 vUV;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vUV = vec2(c.x, 1.0 - c.y);
  gl_Position = vec4(uRect.xy + c * uRect.zw, 0.0, 1.0);
}
)";

// Works in 0 to 255 units. uGrey picks the source: 0 the RGB texture, 1 its red channel scaled to
// 204, 2 a flat dark colour that ignores the texel. The vignette starts at distance 0.35 from the
// centre and is full at 1.2, so with uFade 0 a corner keeps 0.4 of its light. The dither adds
// between -0.5 and 0.5 of one 8-bit step, fixed for each pixel position, which breaks up banding
// in the dark gradients without flicker.
const char* const kBackdropFragment = R"(#version 330 core
uniform sampler2D uTex;
uniform vec4 uUV;
uniform float uGrey;
uniform vec3 uMul;
uniform vec3 uAdd;
uniform float uFade;
uniform float uAlpha;
in vec2 vUV;
out vec4 oColor;
uint lowbias32(uint h) {
  h ^= h >> 16u;
  h *= 0x7FEB352Du;
  h ^= h >> 15u;
  h *= 0x846CA68Bu;
  h ^= h >> 16u;
  return h;
}
void main() {
  vec4 t = texture(uTex, mix(uUV.xy, uUV.zw, vUV));
  vec3 c = uGrey > 1.5 ? vec3(20.0, 16.0, 16.0) : uGrey > 0.5 ? vec3(204.0 * t.r) : 255.0 * t.rgb;
  float l = dot(c, vec3(0.3, 0.59, 0.11));
  c = (0.8 * l + 0.2 * c) * mix(0.62, 0.85, uFade) * uMul + uAdd;
  vec2 v = 2.0 * vUV - 1.0;
  float vig = 1.0 - mix(0.6, 0.3, uFade) *
                        pow(clamp((sqrt(0.8 * v.x * v.x + v.y * v.y) - 0.35) / 0.85, 0.0, 1.0), 1.4);
  uvec2 q = uvec2(gl_FragCoord.xy);
  uint h = lowbias32(q.x * 1664525u + q.y * 1013904223u);
  float dz = float(h & 0xFFFFu) / 65536.0 - 0.5;
  oColor = vec4(clamp((c * vig + dz) / 255.0, 0.0, 1.0), uAlpha);
}
)";

// Texels are premultiplied, so the tint divides by alpha first and multiplies back after. It
// replaces the red excess over the smaller of green and blue: 200, 40, 40 has an amount of 1 and
// becomes uTint + 40. The weight w falls to 0 as green and blue move from 14 to 40 apart, so
// oranges and purples keep their colour, and greys have no excess to replace. uShadow 1 leaves
// only the alpha, in black. uAlpha must scale all four channels to keep the result premultiplied.
const char* const kLayerFragment = R"(#version 330 core
uniform sampler2D uTex;
uniform float uAlpha;
uniform float uShadow;
uniform float uTintOn;
uniform vec3 uTint;
in vec2 vUV;
out vec4 oColor;
void main() {
  vec4 t = texture(uTex, vUV);
  if (uTintOn > 0.5 && t.a > 0.0) {
    vec3 c = t.rgb / t.a * 255.0;
    float wh = min(c.g, c.b);
    float amount = max(0.0, c.r - wh) / 160.0;
    float w = 1.0 - smoothstep(14.0, 40.0, abs(c.g - c.b));
    vec3 r = clamp(uTint * amount + wh, 0.0, 255.0);
    t.rgb = mix(c, r, w) / 255.0 * t.a;
  }
  oColor = mix(t, vec4(0.0, 0.0, 0.0, t.a), uShadow) * uAlpha;
}
)";

// Steady time keeps the splatter's fade from jumping when the system clock is set. It is used only
// while remakeClock is empty.
std::int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One program of the remake layers over the shared vertex stage; its uTex
// on texture unit 0. 0 with the reason.
unsigned linkRemake(const char* fragmentSource, std::string& error) {
  const unsigned p = hudProgram(kRemakeVertex, fragmentSource, error);
  if (!p) return 0;
  // Uniform1i writes to the program in use, so the program has to be bound before its sampler is
  // set.
  gl::UseProgram(p);
  gl::Uniform1i(gl::GetUniformLocation(p, "uTex"), 0);
  gl::UseProgram(0);
  return p;
}

// Straight alpha to premultiplied; with solidAlpha every visible pixel
// becomes opaque in its own colour.
void premultiply(const std::uint8_t* in, std::size_t count, std::vector<std::uint8_t>& out, bool solidAlpha) {
  out.resize(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = in + 4 * i;
    std::uint8_t* d = out.data() + 4 * i;
    const unsigned a = s[3];
    if (a == 0) {
      // The hidden colour of a transparent pixel is cleared too; otherwise linear filtering and
      // mipmaps would bleed it into the visible edge.
      d[0] = d[1] = d[2] = d[3] = 0;
    } else if (solidAlpha || a == 255) {
      std::copy(s, s + 3, d);
      d[3] = solidAlpha ? 255 : s[3];
    } else {
      // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 101, where plain division
      // would give 100.
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>((s[k] * a + 127) / 255);
      d[3] = static_cast<std::uint8_t>(a);
    }
  }
}

// The tiles of the region x0, y0 to x1, y1 (the whole picture when its size
// changed) set where any pixel is visible.
void maskUpdate(Hud::TileMask& mask, const std::vector<std::uint8_t>& pixels, int w, int h, int x0, int y0, int x1,
                int y1) {
  // The start rounds down and the end rounds up, so pixels 40 to 70 touch tiles 1 and 2. Touched
  // tiles are scanned in full, including pixels outside the region, so the caller passes the whole
  // picture and not just the changed part.
  int t0 = x0 / kTile, u0 = y0 / kTile, t1 = (x1 + kTile - 1) / kTile, u1 = (y1 + kTile - 1) / kTile;
  // Callers store w = -1 to force this branch when a new picture may have the same size as the old
  // one.
  if (mask.w != w || mask.h != h) {
    mask.w = w;
    mask.h = h;
    mask.tilesW = (w + kTile - 1) / kTile;
    mask.tilesH = (h + kTile - 1) / kTile;
    mask.tiles.assign(std::size_t(mask.tilesW) * std::size_t(mask.tilesH), 0);
    t0 = u0 = 0;
    t1 = mask.tilesW;
    u1 = mask.tilesH;
  }
  t0 = std::max(t0, 0);
  u0 = std::max(u0, 0);
  t1 = std::min(t1, mask.tilesW);
  u1 = std::min(u1, mask.tilesH);
  for (int ty = u0; ty < u1; ++ty)
    for (int tx = t0; tx < t1; ++tx) {
      bool any = false;
      // The scan of a tile stops at its first visible pixel. Tiles at the right and bottom edges
      // may be partial, hence the limits w and h.
      for (int y = ty * kTile; y < std::min(h, (ty + 1) * kTile) && !any; ++y)
        for (int x = tx * kTile; x < std::min(w, (tx + 1) * kTile) && !any; ++x)
          any = pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] != 0;
      // Zero is written as well, so a tile emptied by a patch drops out of the mask.
      mask.tiles[std::size_t(ty) * std::size_t(mask.tilesW) + std::size_t(tx)] = any ? 1 : 0;
    }
}

// Acts on the texture bound at the moment. The filter has to be set even without mipmaps, because
// GL's default minifying filter expects them and the texture would count as incomplete. Clamping
// stops the opposite edge from showing at the borders.
void textureParams(bool mipmaps) {
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Running totals over all Hud objects: bytes sent to textures, without the generated mipmap
// levels, and pixels covered by the quads drawn here.
std::uint64_t Hud::remakeUploadBytes = 0;
std::uint64_t Hud::remakeFillPixels = 0;
// When set, drawMasked ignores the tile masks and fills the whole canvas for each layer.
bool Hud::fullLayers = false;

// Replaces the whole texture, including its size, and leaves it bound. The premultiplied copy goes
// through remakeScratch, which every upload shares, so its content is good only until the next
// call.
void Hud::remakeUpload(unsigned tex, const std::uint8_t* rgba, int w, int h, const char* tag, bool mipmaps,
                       bool solidAlpha) {
  premultiply(rgba, std::size_t(w) * std::size_t(h), remakeScratch, solidAlpha);
  gl::BindTexture(GL_TEXTURE_2D, tex);
  gl::texTag(tag);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, remakeScratch.data());
  if (mipmaps) gl::GenerateMipmap(GL_TEXTURE_2D);
  textureParams(mipmaps);
  remakeUploadBytes += std::uint64_t(w) * std::uint64_t(h) * 4;
}

// Forgets what has been uploaded. With seenSplatter empty, the next splatter does not cross-fade
// from a slide whose texture may be gone. Emptying the part lists makes uploadParts create new
// texture names.
void Hud::remakeForget() {
  seenBackdrop = {};
  seenBase.reset();
  seenBaseW = seenBaseH = 0;
  seenSplatter.reset();
  slideFading = false;
  seenParts.reset();
  seenAnim.reset();
  seenHand.reset();
  partTex.clear();
  animPartTex.clear();
}

void Hud::drawRemake(const Frontend::RemakeLayers& layers, int windowW, int windowH, const WindowFit& place) {
  // The negated comparison also turns away a scale that is not a number.
  if (windowW <= 0 || windowH <= 0 || layers.logicalWidth <= 0 || !(place.scale > 0)) return;
  const std::int64_t now = remakeClock ? remakeClock() : steadyMs();

  // GL objects lost (a new context): made again.
  if (progBackdrop && progLayer) {
    // A generated name counts as a texture only once it has been bound, so the static and slide
    // textures are tested only after something was uploaded to them.
    const bool pb = gl::IsProgram(progBackdrop), pl = gl::IsProgram(progLayer), va = gl::IsVertexArray(vao);
    const bool textures = gl::IsTexture(texBackdrop) && (!seenBase || gl::IsTexture(texStatic)) &&
                          (!seenSplatter || gl::IsTexture(texSlide[std::size_t(slideIndex)]));
    if (!pb || !pl || !va || !textures) {
      std::fprintf(stderr, "remake menu: its GL objects were gone (programs %d %d, vao %d): made again\n", pb ? 1 : 0,
                   pl ? 1 : 0, va ? 1 : 0);
      // A program that survived is deleted as well, since both are linked again below.
      if (pb) gl::DeleteProgram(progBackdrop);
      if (pl) gl::DeleteProgram(progLayer);
      if (!va) gl::GenVertexArrays(1, &vao);
      // Must come before the textures are generated anew, or the kept versions would match and the
      // empty textures would never be filled.
      remakeForget();
      progBackdrop = progLayer = 0;
      remakeLinkFailed = false;
    }
  }
  if (!progBackdrop) {
    // A failed link is remembered, so the shaders are not compiled and the error is not printed on
    // every frame.
    if (remakeLinkFailed) return;
    std::string error;
    progBackdrop = linkRemake(kBackdropFragment, error);
    // The second program is linked only after the first succeeded, so a zero progLayer stands for
    // a failure of either and error holds its reason.
    progLayer = progBackdrop ? linkRemake(kLayerFragment, error) : 0;
    if (!progLayer) {
      std::fprintf(stderr, "remake menu shaders: %s\n", error.c_str());
      if (progBackdrop) gl::DeleteProgram(progBackdrop);
      progBackdrop = 0;
      remakeLinkFailed = true;
      return;
    }
    using Uniform = std::pair<const char*, int*>;
    for (const Uniform& u : {Uniform{"uRect", &bdRect}, Uniform{"uUV", &bdUV}, Uniform{"uGrey", &bdGrey},
                             Uniform{"uMul", &bdMul}, Uniform{"uAdd", &bdAdd}, Uniform{"uFade", &bdFade},
                             Uniform{"uAlpha", &bdAlpha}})
      *u.second = gl::GetUniformLocation(progBackdrop, u.first);
    for (const Uniform& u : {Uniform{"uRect", &lyRect}, Uniform{"uAlpha", &lyAlpha}, Uniform{"uShadow", &lyShadow},
                             Uniform{"uTintOn", &lyTintOn}, Uniform{"uTint", &lyTint}})
      *u.second = gl::GetUniformLocation(progLayer, u.first);
    // A single black texel gives the flat-colour mode a complete texture to bind. The same texture
    // later takes the backdrop's pixels when they come from memory.
    const std::uint8_t black[4] = {0, 0, 0, 255};
    gl::GenTextures(1, &texBackdrop);
    gl::BindTexture(GL_TEXTURE_2D, texBackdrop);
    gl::texTag("remake black");
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    textureParams(false);
    gl::GenTextures(1, &texStatic);
    gl::GenTextures(2, texSlide.data());
    gl::GenTextures(1, &texHand);
  }

  // The canvas: logicalWidth x 480 units at the page's place.
  const float k = place.scale;
  // With a scale of 1.5 and a logicalWidth of 800 the canvas is 1200 x 720 window pixels.
  const float cw = float(layers.logicalWidth) * k, ch = 480 * k;
  const float ox = place.left, oy = place.top;
  // Rows are packed tightly. A grey backdrop has one byte a pixel, and with GL's default alignment
  // of 4 it would shear whenever its width is not a multiple of 4.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::ActiveTexture(GL_TEXTURE0);
  // A rectangle of window pixels (from the top-left) as the quad's NDC.
  const auto rect = [&](int loc, float x, float y, float w, float h) {
    // The vertex stage grows the quad upwards, so y + h, the lower edge, becomes the origin. In a
    // 1280 x 720 window the rectangle 0, 0, 640, 360 gives -1, 0, 1, 1, the upper left quarter.
    // The uniform goes to the program in use, so loc must belong to it.
    gl::Uniform4f(loc, 2 * x / float(windowW) - 1, 1 - 2 * (y + h) / float(windowH), 2 * w / float(windowW),
                  2 * h / float(windowH));
  };

  const unsigned backdrop = layers.backdropTexture ? layers.backdropTexture : texBackdrop;
  gl::BindTexture(GL_TEXTURE_2D, backdrop);
  // An external backdropTexture is drawn as it is. Otherwise texBackdrop is bound here and
  // receives the pixels. The key compares the address and not the content, so new pixels in the
  // same buffer at the same size need a new stamp.
  if (!layers.backdropTexture && layers.backdropPixels) {
    const BackdropKey key{layers.backdropStamp, layers.backdropPixels, layers.backdropW, layers.backdropH};
    if (!(key == seenBackdrop)) {
      seenBackdrop = key;
      const bool grey = layers.backdropGrey == 1;
      gl::texTag("remake backdrop");
      // A grey picture is stored in one channel, a quarter of the upload, and read back through
      // the shader's red-channel mode.
      gl::TexImage2D(GL_TEXTURE_2D, 0, grey ? GL_R8 : GL_RGBA8, layers.backdropW, layers.backdropH, 0,
                     grey ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, layers.backdropPixels);
      textureParams(false);
      remakeUploadBytes += std::uint64_t(layers.backdropW) * std::uint64_t(layers.backdropH) * (grey ? 1 : 4);
    }
  }

  gl::Viewport(0, 0, windowW, windowH);
  // State left by earlier drawing must not leak in: a scissor box or depth test would cut the
  // layers.
  for (const GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_CULL_FACE}) gl::Disable(cap);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::BlendEquation(GL_FUNC_ADD);
  // A sampler object bound to the unit would override the filter and wrap settings of the
  // textures.
  gl::BindSampler(0, 0);
  gl::UseProgram(progBackdrop);
  rect(bdRect, ox, oy, cw, ch);
  gl::Uniform3f(bdMul, layers.backdropMul[0], layers.backdropMul[1], layers.backdropMul[2]);
  gl::Uniform3f(bdAdd, layers.backdropAdd[0], layers.backdropAdd[1], layers.backdropAdd[2]);
  gl::Uniform1f(bdFade, layers.idleFade);
  gl::BindVertexArray(vao);

  // While backdropAlpha is below 1 the previous picture is drawn opaque first and the new one
  // blended over it. At 0.25 the result is a quarter new and three quarters old, with both graded
  // alike.
  const bool fromPass = layers.backdropAlpha < 1 && (layers.backdropTexture || layers.fromPicture);
  if (fromPass) {
    gl::BindTexture(GL_TEXTURE_2D, layers.fromTexture ? layers.fromTexture : texBackdrop);
    gl::Uniform4f(bdUV, layers.fromUv[0], layers.fromUv[1], layers.fromUv[2], layers.fromUv[3]);
    gl::Uniform1f(bdGrey, layers.fromTexture ? 0.0f : 2.0f);
    gl::Uniform1f(bdAlpha, 1);
    drawQuad(vao);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The first pass left the old picture bound, so the new one has to be bound again.
    gl::BindTexture(GL_TEXTURE_2D, backdrop);
  }
  gl::Uniform4f(bdUV, layers.backdropUv[0], layers.backdropUv[1], layers.backdropUv[2], layers.backdropUv[3]);
  gl::Uniform1f(bdGrey, layers.backdropTexture ? 0.0f
                        : layers.backdropPixels ? (layers.backdropGrey == 1 ? 1.0f : 0.0f)
                                                : 2.0f);
  gl::Uniform1f(bdAlpha, fromPass ? layers.backdropAlpha : 1.0f);
  if (!layers.noBackdrop) drawQuad(vao);
  gl::Disable(GL_BLEND);

  // Guards the reads below: a layer counts only when its buffer holds at least w x h RGBA pixels.
  const auto whole = [](const std::vector<std::uint8_t>* v, int w, int h) {
    return v && w > 0 && h > 0 && v->size() >= std::size_t(w) * std::size_t(h) * 4;
  };
  // An empty seenSplatter differs from any version, so the first splatter is uploaded too.
  // slideFading is taken before seenSplatter is set, as it asks whether there was an earlier
  // slide. Flipping slideIndex keeps that slide's texture and mask intact for the fade.
  if (whole(layers.splatter, layers.splatterW, layers.splatterH) && seenSplatter != layers.splatterVersion) {
    slideFading = seenSplatter.has_value();
    slideIndex ^= 1;
    seenSplatter = layers.splatterVersion;
    slideTime = now;
    remakeUpload(texSlide[std::size_t(slideIndex)], layers.splatter->data(), layers.splatterW, layers.splatterH,
                 "remake layer", true, false);
    slideMask[std::size_t(slideIndex)].w = -1;
    maskUpdate(slideMask[std::size_t(slideIndex)], *layers.splatter, layers.splatterW, layers.splatterH, 0, 0,
               layers.splatterW, layers.splatterH);
  }

  if (whole(layers.base, layers.baseW, layers.baseH) && seenBase != layers.baseVersion) {
    const int x0 = std::clamp(layers.baseDirty[0], 0, layers.baseW), y0 = std::clamp(layers.baseDirty[1], 0, layers.baseH);
    const int x1 = std::clamp(layers.baseDirty[2], 0, layers.baseW), y1 = std::clamp(layers.baseDirty[3], 0, layers.baseH);
    // The changed rectangle is relative to the version just before. Going from 5 to 6 can be
    // patched; going from 5 to 7 would lose the changes of 6, so the page is uploaded whole. A new
    // size or an empty rectangle does the same.
    const bool patch = seenBase && layers.baseVersion == *seenBase + 1 && layers.baseW == seenBaseW &&
                       layers.baseH == seenBaseH && x1 > x0 && y1 > y0;
    if (patch) {
      const int w = x1 - x0, h = y1 - y0;
      remakeRows.resize(std::size_t(w) * std::size_t(h) * 4);
      // The rectangle's rows are gathered without gaps, because premultiply and the upload read
      // consecutive pixels.
      for (int y = 0; y < h; ++y)
        std::copy_n(layers.base->data() + (std::size_t(y0 + y) * std::size_t(layers.baseW) + std::size_t(x0)) * 4,
                    std::size_t(w) * 4, remakeRows.data() + std::size_t(y) * std::size_t(w) * 4);
      premultiply(remakeRows.data(), std::size_t(w) * std::size_t(h), remakeScratch, false);
      gl::BindTexture(GL_TEXTURE_2D, texStatic);
      gl::TexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, remakeScratch.data());
      // The patch reaches only the base level, so the smaller levels are made again.
      gl::GenerateMipmap(GL_TEXTURE_2D);
      remakeUploadBytes += std::uint64_t(w) * std::uint64_t(h) * 4;
      maskUpdate(staticMask, *layers.base, layers.baseW, layers.baseH, x0, y0, x1, y1);
    } else {
      remakeUpload(texStatic, layers.base->data(), layers.baseW, layers.baseH, "remake layer", true, false);
      seenBaseW = layers.baseW;
      seenBaseH = layers.baseH;
      staticMask.w = -1;
      maskUpdate(staticMask, *layers.base, layers.baseW, layers.baseH, 0, 0, layers.baseW, layers.baseH);
    }
    // Set last, because the patch test above needs the version the texture still held.
    seenBase = layers.baseVersion;
  }

  if (!layers.noBackdrop)
    remakeFillPixels += std::uint64_t(std::lround(cw)) * std::uint64_t(std::lround(ch)) * (fromPass ? 2 : 1);

  gl::Enable(GL_BLEND);
  // For premultiplied colour: the source is added as it is and only the background is weakened by
  // its alpha.
  gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::UseProgram(progLayer);
  gl::Uniform1f(lyShadow, 0);
  gl::Uniform1f(lyTintOn, layers.tintOn ? 1.0f : 0.0f);
  gl::Uniform3f(lyTint, layers.tint[0], layers.tint[1], layers.tint[2]);
  rect(lyRect, ox, oy, cw, ch);
  // Fades out every layer above the backdrop as idleFade rises, while the backdrop's shader
  // brightens. At 1 only the backdrop remains.
  const float a = 1 - layers.idleFade;

  // The bound texture over the canvas through a mask: the tiles with
  // visible pixels, widened by a margin that covers the filter's reach,
  // merged into rectangles and drawn with scissor boxes.
  const auto drawMasked = [&](const TileMask& mask) {
    // The texture, lyAlpha and the canvas rectangle must already be set. Each draw is the full
    // canvas quad, and the scissor only cuts it, so texture coordinates stay the same with or
    // without a mask.
    if (mask.w <= 0 || mask.h <= 0 || mask.tiles.empty() || fullLayers) {
      drawQuad(vao);
      remakeFillPixels += std::uint64_t(std::lround(cw)) * std::uint64_t(std::lround(ch));
      return;
    }
    const float sx = cw / float(mask.w), sy = ch / float(mask.h);
    // Margin in tiles for a scale s. Enlarged pictures need one tile; reduced ones read from
    // mipmaps whose texels span more source pixels. A scale of 0.5 gives 10 pixels, still one
    // tile, and 0.1 gives 42 pixels, two tiles.
    const auto margin = [](float s) { return s >= 1 ? 1 : int(std::ceil((4 / s + 2) / kTile)); };
    const int mx = margin(sx), my = margin(sy);
    const int tw = mask.tilesW, th = mask.tilesH;
    // Widening goes into a second array, so tiles added by the margin are not widened again.
    std::vector<std::uint8_t> set(mask.tiles.size(), 0);
    for (int ty = 0; ty < th; ++ty)
      for (int tx = 0; tx < tw; ++tx) {
        if (!mask.tiles[std::size_t(ty) * std::size_t(tw) + std::size_t(tx)]) continue;
        for (int y = std::max(0, ty - my); y <= std::min(th - 1, ty + my); ++y)
          for (int x = std::max(0, tx - mx); x <= std::min(tw - 1, tx + mx); ++x)
            set[std::size_t(y) * std::size_t(tw) + std::size_t(x)] = 1;
      }
    struct Box {
      int a, b, top, bottom;
    };
    // open holds the rectangles that reach down to the row above. A run with the same start and
    // end extends one of them; otherwise it starts a new one. Runs 2 to 5 in rows 0 and 1 and 2 to
    // 6 in row 2 make two boxes. The boxes must not overlap, because a translucent layer would be
    // blended twice there.
    std::vector<Box> boxes, open;
    for (int ty = 0; ty < th; ++ty) {
      std::vector<Box> next;
      for (int tx = 0; tx < tw;) {
        if (!set[std::size_t(ty) * std::size_t(tw) + std::size_t(tx)]) {
          ++tx;
          continue;
        }
        int b = tx;
        while (b < tw && set[std::size_t(ty) * std::size_t(tw) + std::size_t(b)]) ++b;
        const auto it = std::find_if(open.begin(), open.end(), [&](const Box& o) { return o.a == tx && o.b == b; });
        if (it != open.end()) {
          next.push_back({tx, b, it->top, ty + 1});
          open.erase(it);
        } else {
          next.push_back({tx, b, ty, ty + 1});
        }
        tx = b;
      }
      // Boxes continued by this row were moved to next, so whatever is left in open has ended.
      boxes.insert(boxes.end(), open.begin(), open.end());
      open = std::move(next);
    }
    boxes.insert(boxes.end(), open.begin(), open.end());
    // Neighbouring boxes compute a shared edge from the same tile number, so they meet without a
    // gap or an overlap. The mask's outer edges go out to the window's edge, leaving the quad
    // itself as the limit there. Tile 3 at scale 0.5 and origin 10 lies at 58.
    const auto edge = [](int t, int last, float scale, float origin, int window) {
      if (t == 0) return 0;
      if (t == last) return window;
      return std::clamp(int(std::lround(float(kTile * t) * scale + origin)), 0, window);
    };
    gl::Enable(GL_SCISSOR_TEST);
    for (const Box& box : boxes) {
      const int left = edge(box.a, tw, sx, ox, windowW), right = edge(box.b, tw, sx, ox, windowW);
      const int top = edge(box.top, th, sy, oy, windowH), bottom = edge(box.bottom, th, sy, oy, windowH);
      if (right <= left || bottom <= top) continue;
      // GL counts scissor rows from the bottom of the window: a box ending at 200 from the top of
      // a 720 high window starts at 520.
      gl::Scissor(left, windowH - bottom, right - left, bottom - top);
      drawQuad(vao);
      remakeFillPixels += std::uint64_t(right - left) * std::uint64_t(bottom - top);
    }
    // The parts and the hand are drawn without a mask, so the last box must not stay active.
    gl::Disable(GL_SCISSOR_TEST);
  };

  if (seenSplatter && layers.splatter) {
    // The new slide's weight rises from 0 to 1 and the old one's falls: after 70 ms they are 0.2
    // and 0.8. The first splatter has no old slide and simply fades in.
    const float s = std::clamp(float(double(now - slideTime) / kSlideFadeMs), 0.0f, 1.0f);
    if (s >= 1) slideFading = false;
    if (slideFading) {
      gl::BindTexture(GL_TEXTURE_2D, texSlide[std::size_t(slideIndex ^ 1)]);
      gl::Uniform1f(lyAlpha, (1 - s) * a);
      drawMasked(slideMask[std::size_t(slideIndex ^ 1)]);
    }
    gl::BindTexture(GL_TEXTURE_2D, texSlide[std::size_t(slideIndex)]);
    gl::Uniform1f(lyAlpha, s * a);
    drawMasked(slideMask[std::size_t(slideIndex)]);
  }
  if (layers.base) {
    gl::BindTexture(GL_TEXTURE_2D, texStatic);
    gl::Uniform1f(lyAlpha, a);
    drawMasked(staticMask);
  }

  // Parts in the base's pixels over the canvas; their textures follow the
  // version of their pictures.
  const float sx = layers.baseW > 0 ? cw / float(layers.baseW) : 0, sy = layers.baseH > 0 ? ch / float(layers.baseH) : 0;
  // Texture i belongs to part i. The list only grows, so spare textures stay for a longer list
  // later. It must run before drawPart indexes the textures.
  const auto uploadParts = [&](const std::vector<Frontend::RemakeLayers::Part>& parts, std::vector<unsigned>& tex,
                               std::optional<std::uint64_t>& seen, std::uint64_t version, bool sized) {
    while (tex.size() < parts.size()) {
      unsigned t = 0;
      gl::GenTextures(1, &t);
      tex.push_back(t);
    }
    if (seen == version) return;
    seen = version;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const auto& p = parts[i];
      // A part whose buffer is too short for its size is left out of the upload, so reading never
      // runs past its pixels.
      if ((sized && (p.w <= 0 || p.h <= 0)) || p.pixels.size() < std::size_t(std::max(p.w, 0)) * std::size_t(std::max(p.h, 0)) * 4)
        continue;
      if (p.w > 0 && p.h > 0) remakeUpload(tex[i], p.pixels.data(), p.w, p.h, "remake layer", true, false);
    }
  };
  // Changes lyRect from the canvas to the part, so the masked layers have to be drawn before any
  // part. With a base of 1280 pixels on a canvas of 640, a part at x 100 and 40 wide lands 50
  // pixels in and is 20 wide.
  const auto drawPart = [&](unsigned tex, float x, float y, int w, int h) {
    gl::BindTexture(GL_TEXTURE_2D, tex);
    rect(lyRect, ox + x * sx, oy + y * sy, float(w) * sx, float(h) * sy);
    drawQuad(vao);
    remakeFillPixels += std::uint64_t(std::max(0L, std::lround(float(w) * sx))) *
                        std::uint64_t(std::max(0L, std::lround(float(h) * sy)));
  };
  if (layers.animParts && layers.baseW > 0 && layers.baseH > 0) {
    uploadParts(*layers.animParts, animPartTex, seenAnim, layers.animVersion, true);
    for (std::size_t i = 0; i < layers.animParts->size(); ++i) {
      const auto& p = (*layers.animParts)[i];
      // Position, shift and alpha are applied at draw time, so an animation can move or fade a
      // part without a new animVersion and its upload.
      if (p.w <= 0 || p.h <= 0 || p.alpha <= 0) continue;
      gl::Uniform1f(lyAlpha, p.alpha * a);
      drawPart(animPartTex[i], float(p.x) + p.shift, float(p.y), p.w, p.h);
    }
    gl::Uniform1f(lyAlpha, a);
  }
  if (layers.parts && layers.baseW > 0 && layers.baseH > 0) {
    uploadParts(*layers.parts, partTex, seenParts, layers.partsVersion, false);
    gl::Uniform1f(lyAlpha, a);
    for (std::size_t i = 0; i < layers.parts->size(); ++i) {
      const auto& p = (*layers.parts)[i];
      drawPart(partTex[i], float(p.x), float(p.y), p.w, p.h);
    }
  }
  // The hand keeps its own colours.
  gl::Uniform1f(lyTintOn, 0);

  if (layers.hand && whole(layers.hand, layers.handW, layers.handH)) {
    if (seenHand != layers.handSprite) {
      seenHand = layers.handSprite;
      // The hand is uploaded with solid alpha and no mipmaps, and again only when its sprite
      // number changes.
      remakeUpload(texHand, layers.hand->data(), layers.handW, layers.handH, "remake hand", false, true);
    }
    gl::BindTexture(GL_TEXTURE_2D, texHand);
    // The hand is placed in canvas units and not in the base's pixels, at nine tenths of its size:
    // 40 wide at scale 1.5 gives 54 window pixels.
    const float hw = float(layers.handW) * k * 0.9f, hh = float(layers.handH) * k * 0.9f;
    const float hx = ox + layers.handPos[0] * k, hy = oy + layers.handPos[1] * k;
    // Two black copies go down before the hand, offset by 1.6 and 2.2 units. Where both are solid
    // they cover 1 - 0.75 x 0.75, about 44 percent, with a lighter rim where only one falls.
    gl::Uniform1f(lyShadow, 1);
    gl::Uniform1f(lyAlpha, 0.25f * a * layers.handAlpha);
    for (const float d : {1.6f, 2.2f}) {
      rect(lyRect, hx + d * k, hy + d * k, hw, hh);
      drawQuad(vao);
    }
    gl::Uniform1f(lyShadow, 0);
    gl::Uniform1f(lyAlpha, a * layers.handAlpha);
    rect(lyRect, hx, hy, hw, hh);
    drawQuad(vao);
  }

  // Leaves fixed values behind and not the state found on entry: straight-alpha blending set but
  // disabled, and the depth test on.
  gl::BindVertexArray(0);
  gl::UseProgram(0);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
}

}  // namespace vesk::game
