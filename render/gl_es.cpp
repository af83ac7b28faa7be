// The OpenGL ES 3.0 layer: on an ES context the loader puts wrappers into the
// gl:: pointers where ES lacks or restricts what the renderer's OpenGL 3.3
// calls need, so that the drawing code runs unchanged.
// - Buffer textures: each buffer bound to GL_TEXTURE_BUFFER is kept on the
//   CPU, a whole number of rows of 2048 RGBA32F texels, and copied into the
//   2D texture that stands for its buffer texture (the shader translation
//   fetches texel i at (i & 2047, i >> 11)).
// - RGB pixel transfers are widened to RGBA, which every ES driver takes.
// - Depth clamping only where the driver has GL_EXT_depth_clamp; the depth
//   range in floats; queries answer at once with nothing measured; object
//   labels where ES 3.2 or KHR_debug has them, else none.
// Main thread only (the thread of the context).
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "render/gl.h"

namespace gl {

namespace {

constexpr int kUnits = 32;
constexpr GLsizei kRowTexels = 2048;
constexpr std::size_t kRowFloats = 4 * kRowTexels;

// Entry points an ES 3.0 driver may lack: wrappers stand in for them.
constexpr std::string_view kStoodIn[] = {"glDepthRange", "glTexBuffer",           "glGenQueries",
                                         "glBeginQuery", "glEndQuery",            "glGetQueryObjectiv",
                                         "glGetQueryObjectui64v", "glObjectLabel"};

// The driver's functions under the wrappers.
PFNGLSHADERSOURCEPROC realShaderSource = nullptr;
PFNGLENABLEPROC realEnable = nullptr;
PFNGLDISABLEPROC realDisable = nullptr;
PFNGLREADPIXELSPROC realReadPixels = nullptr;
PFNGLPIXELSTOREIPROC realPixelStorei = nullptr;
PFNGLTEXIMAGE2DPROC realTexImage2D = nullptr;
PFNGLTEXSUBIMAGE2DPROC realTexSubImage2D = nullptr;
PFNGLBINDBUFFERPROC realBindBuffer = nullptr;
PFNGLBUFFERDATAPROC realBufferData = nullptr;
PFNGLBUFFERSUBDATAPROC realBufferSubData = nullptr;
PFNGLBINDTEXTUREPROC realBindTexture = nullptr;
PFNGLDELETEBUFFERSPROC realDeleteBuffers = nullptr;
PFNGLTEXPARAMETERIPROC realTexParameteri = nullptr;
// Calls of ES that the desktop list does not have.
PFNGLDEPTHRANGEFPROC esDepthRangef = nullptr;
PFNGLGETINTEGERVPROC esGetIntegerv = nullptr;

bool gDepthClampExt = false;
bool gDebugExt = false;
bool gDumpShaders = false;
// The alignments the program set last (GL's are changed around the widened
// transfers).
int gPackAlign = 4, gUnpackAlign = 4;

// A buffer bound to GL_TEXTURE_BUFFER: its floats, whole rows, and the 2D
// texture that stands for the buffer texture that shows it (0: none yet).
struct TexBuf {
  std::vector<float> texels;
  GLuint texture = 0;
};
GLuint gBoundTexBuf = 0;
std::map<GLuint, TexBuf> gTexBufs;
// Per texture unit: the texture bound as a buffer texture (0: none) and the
// 2D texture that was bound before it.
GLuint gBoundBufTex[kUnits] = {};
GLuint gSaved2D[kUnits] = {};

const char* gTexTag = nullptr;
struct TexLog {
  bool on = false;
  int lines = 0;
  std::map<std::string, std::uint64_t> seen;
};
TexLog gTexLog;

GLuint binding2D() {
  GLint texture = 0;
  esGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  return static_cast<GLuint>(texture);
}

int activeUnit() {
  GLint unit = GL_TEXTURE0;
  esGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  return std::clamp(unit - static_cast<GLint>(GL_TEXTURE0), 0, kUnits - 1);
}

std::size_t alignUp(std::size_t bytes, int alignment) {
  const auto a = static_cast<std::size_t>(alignment);
  return (bytes + a - 1) / a * a;
}

bool validAlignment(GLint value) { return value == 1 || value == 2 || value == 4 || value == 8; }

// Copies a buffer's floats into the 2D texture that stands for it.
void specify(const TexBuf& buffer) {
  const GLuint saved = binding2D();
  realBindTexture(GL_TEXTURE_2D, buffer.texture);
  realTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kRowTexels, static_cast<GLsizei>(buffer.texels.size() / kRowFloats),
                 0, GL_RGBA, GL_FLOAT, buffer.texels.data());
  realTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  realTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  realBindTexture(GL_TEXTURE_2D, saved);
}

bool rgbBytes(GLenum format, GLenum type) { return format == GL_RGB && type == GL_UNSIGNED_BYTE; }

// RGB rows (each aligned up to `alignment` bytes) as packed RGBA, alpha 255.
std::vector<std::uint8_t> widened(const void* data, GLsizei width, GLsizei height, int alignment) {
  if (width <= 0 || height <= 0) return {};
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  const std::size_t stride = alignUp(w * 3, alignment);
  const auto* in = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> out(w * h * 4);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) {
      std::memcpy(&out[(y * w + x) * 4], in + y * stride + x * 3, 3);
      out[(y * w + x) * 4 + 3] = 255;
    }
  return out;
}

// The texture log (VESK_TEX_LOG): drains the errors before an upload and
// reports it after.
void beforeUpload() {
  if (gTexLog.on)
    while (GetError() != GL_NO_ERROR) {
    }
}

void afterUpload(const char* op, GLint level, GLsizei width, GLsizei height, GLint internalFormat,
                 GLenum format, GLenum type, bool widen) {
  if (!gTexLog.on) return;
  const char* label = gTexTag ? gTexTag : "?";
  gTexTag = nullptr;
  const GLenum error = GetError();
  if (error == GL_NO_ERROR) {
    if (level != 0 || gTexLog.lines >= 400) return;
    char size[48];
    std::snprintf(size, sizeof size, " %dx%d %x", width, height, static_cast<unsigned>(internalFormat));
    if (gTexLog.seen[label + std::string(size)]++ > 0) return;
  }
  SDL_Log("menu tex: %s %s #%d %dx%d ifmt 0x%04X fmt 0x%04X type 0x%04X%s level %d %s (0x%04X)", label, op,
          static_cast<int>(binding2D()), width, height, static_cast<unsigned>(internalFormat), format, type,
          widen ? " (RGB widened to RGBA8)" : "", level, error == GL_NO_ERROR ? "ok" : "err", error);
  ++gTexLog.lines;
}

void APIENTRY esShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
  if (count < 0 || !strings) return realShaderSource(shader, count, strings, lengths);
  std::string text;
  for (GLsizei i = 0; i < count; ++i) {
    if (!strings[i]) continue;
    if (lengths && lengths[i] >= 0)
      text.append(strings[i], static_cast<std::size_t>(lengths[i]));
    else
      text.append(strings[i]);
  }
  const std::string es = esShaderText(text);
  if (gDumpShaders) SDL_Log("ES shader:\n%s", es.c_str());
  const GLchar* source = es.c_str();
  realShaderSource(shader, 1, &source, nullptr);
}

void APIENTRY esDepthRange(GLdouble nearValue, GLdouble farValue) {
  esDepthRangef(static_cast<GLfloat>(nearValue), static_cast<GLfloat>(farValue));
}

void APIENTRY esEnable(GLenum cap) {
  if (cap != GL_DEPTH_CLAMP || gDepthClampExt) realEnable(cap);
}

void APIENTRY esDisable(GLenum cap) {
  if (cap != GL_DEPTH_CLAMP || gDepthClampExt) realDisable(cap);
}

void APIENTRY esPixelStorei(GLenum name, GLint value) {
  // Only values GL takes are kept: the widened transfers align rows by them.
  if (validAlignment(value)) {
    if (name == GL_PACK_ALIGNMENT) gPackAlign = value;
    if (name == GL_UNPACK_ALIGNMENT) gUnpackAlign = value;
  }
  realPixelStorei(name, value);
}

void APIENTRY esReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                           void* pixels) {
  if (!rgbBytes(format, type) || width <= 0 || height <= 0 || !pixels)
    return realReadPixels(x, y, width, height, format, type, pixels);
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<std::uint8_t> rgba(w * h * 4);
  realPixelStorei(GL_PACK_ALIGNMENT, 4);
  realReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  realPixelStorei(GL_PACK_ALIGNMENT, gPackAlign);
  const std::size_t stride = alignUp(w * 3, gPackAlign);
  auto* out = static_cast<std::uint8_t*>(pixels);
  for (std::size_t row = 0; row < h; ++row)
    for (std::size_t col = 0; col < w; ++col) std::memcpy(out + row * stride + col * 3, &rgba[(row * w + col) * 4], 3);
}

void APIENTRY esTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                           GLint border, GLenum format, GLenum type, const void* pixels) {
  const bool widen = internalFormat != GL_RGB && internalFormat != GL_RGB8 && internalFormat != GL_SRGB8 &&
                     rgbBytes(format, type);
  beforeUpload();
  if (widen) {
    const std::vector<std::uint8_t> rgba = pixels ? widened(pixels, width, height, gUnpackAlign)
                                                  : std::vector<std::uint8_t>();
    realPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    realTexImage2D(target, level, GL_RGBA8, width, height, border, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels ? rgba.data() : nullptr);
    realPixelStorei(GL_UNPACK_ALIGNMENT, gUnpackAlign);
  } else {
    realTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
  }
  afterUpload("TexImage2D", level, width, height, internalFormat, format, type, widen);
}

void APIENTRY esTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                              GLenum format, GLenum type, const void* pixels) {
  const bool widen = rgbBytes(format, type) && pixels;
  beforeUpload();
  if (widen) {
    const std::vector<std::uint8_t> rgba = widened(pixels, width, height, gUnpackAlign);
    realPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    realTexSubImage2D(target, level, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    realPixelStorei(GL_UNPACK_ALIGNMENT, gUnpackAlign);
  } else {
    realTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
  }
  // Logged as level 1: only a failed sub-image upload makes a line.
  afterUpload("TexSubImage2D", 1, width, height, 0, format, type, widen);
}

void APIENTRY esBindBuffer(GLenum target, GLuint buffer) {
  if (target == GL_TEXTURE_BUFFER)
    gBoundTexBuf = buffer;
  else
    realBindBuffer(target, buffer);
}

void APIENTRY esBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  if (target != GL_TEXTURE_BUFFER) return realBufferData(target, size, data, usage);
  if (size < 0) return;  // GL refuses it and keeps the old storage
  TexBuf& buffer = gTexBufs[gBoundTexBuf];
  const std::size_t floats = static_cast<std::size_t>(size) / sizeof(float);
  const std::size_t rows = std::max<std::size_t>(1, (floats + kRowFloats - 1) / kRowFloats);
  buffer.texels.assign(rows * kRowFloats, 0.0f);
  if (data) std::memcpy(buffer.texels.data(), data, floats * sizeof(float));
  if (buffer.texture) specify(buffer);
}

void APIENTRY esBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  if (target != GL_TEXTURE_BUFFER) return realBufferSubData(target, offset, size, data);
  const auto found = gTexBufs.find(gBoundTexBuf);
  if (found == gTexBufs.end() || size < 1 || offset < 0 || !data) return;
  TexBuf& buffer = found->second;
  const auto first = static_cast<std::size_t>(offset) / sizeof(float);
  const auto floats = static_cast<std::size_t>(size) / sizeof(float);
  if (first + floats > buffer.texels.size()) return;
  std::memcpy(buffer.texels.data() + first, data, floats * sizeof(float));
  if (!buffer.texture || floats == 0) return;
  const std::size_t firstRow = first / kRowFloats, lastRow = (first + floats - 1) / kRowFloats;
  const GLuint saved = binding2D();
  realBindTexture(GL_TEXTURE_2D, buffer.texture);
  realTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(firstRow), kRowTexels,
                    static_cast<GLsizei>(lastRow - firstRow + 1), GL_RGBA, GL_FLOAT,
                    buffer.texels.data() + firstRow * kRowFloats);
  realBindTexture(GL_TEXTURE_2D, saved);
}

void APIENTRY esTexBuffer(GLenum, GLenum, GLuint bufferName) {
  const GLuint texture = gBoundBufTex[activeUnit()];
  // A texture shows one buffer: whichever showed it before lets it go.
  if (texture)
    for (auto& [name, other] : gTexBufs)
      if (other.texture == texture) other.texture = 0;
  TexBuf& buffer = gTexBufs[bufferName];
  buffer.texture = texture;
  if (buffer.texels.empty()) buffer.texels.assign(kRowFloats, 0.0f);
  if (buffer.texture) specify(buffer);
}

void APIENTRY esBindTexture(GLenum target, GLuint texture) {
  if (target != GL_TEXTURE_BUFFER) return realBindTexture(target, texture);
  const int unit = activeUnit();
  if (texture) {
    if (!gBoundBufTex[unit]) gSaved2D[unit] = binding2D();
    gBoundBufTex[unit] = texture;
    realBindTexture(GL_TEXTURE_2D, texture);
  } else if (gBoundBufTex[unit]) {
    gBoundBufTex[unit] = 0;
    realBindTexture(GL_TEXTURE_2D, gSaved2D[unit]);
  }
}

void APIENTRY esDeleteBuffers(GLsizei count, const GLuint* buffers) {
  for (GLsizei i = 0; buffers && i < count; ++i) gTexBufs.erase(buffers[i]);
  realDeleteBuffers(count, buffers);
}

void APIENTRY esGenQueries(GLsizei count, GLuint* ids) {
  for (GLsizei i = 0; ids && i < count; ++i) ids[i] = static_cast<GLuint>(i) + 1;
}

void APIENTRY esBeginQuery(GLenum, GLuint) {}
void APIENTRY esEndQuery(GLenum) {}

void APIENTRY esGetQueryObjectiv(GLuint, GLenum, GLint* result) {
  if (result) *result = 1;
}

void APIENTRY esGetQueryObjectui64v(GLuint, GLenum, GLuint64* result) {
  if (result) *result = 0;
}

// Object labels where neither ES 3.2 nor KHR_debug has them: nothing is named.
void APIENTRY esObjectLabel(GLenum, GLuint, GLsizei, const GLchar*) {}

bool stoodIn(std::string_view name) { return std::ranges::find(kStoodIn, name) != std::end(kStoodIn); }

bool switchedOn(const char* name) {
  const char* value = SDL_getenv(name);
  return value && value[0] != '0';
}

}  // namespace

const char* loadES() {
#define VESK_GL_FN(name, type) \
  if (!lookUp("gl" #name, name) && !stoodIn("gl" #name)) return "gl" #name;
#include "render/gl_functions.inc"
#undef VESK_GL_FN
  if (!lookUp("glDepthRangef", esDepthRangef)) return "glDepthRangef";
  if (!lookUp("glGetIntegerv", esGetIntegerv)) return "glGetIntegerv";
  const auto* extensions = reinterpret_cast<const char*>(GetString(GL_EXTENSIONS));
  gDepthClampExt = extensions && std::strstr(extensions, "GL_EXT_depth_clamp");
  gDebugExt = extensions && std::strstr(extensions, "GL_KHR_debug");
  gDumpShaders = SDL_getenv("VESK_GLES_DUMP") != nullptr;
  gTexLog.on = switchedOn("VESK_TEX_LOG");

  // A new context starts with GL's initial state and no buffers.
  gPackAlign = gUnpackAlign = 4;
  gBoundTexBuf = 0;
  gTexBufs.clear();
  std::fill(std::begin(gBoundBufTex), std::end(gBoundBufTex), 0u);
  std::fill(std::begin(gSaved2D), std::end(gSaved2D), 0u);

  realShaderSource = ShaderSource;
  realEnable = Enable;
  realDisable = Disable;
  realReadPixels = ReadPixels;
  realPixelStorei = PixelStorei;
  realTexImage2D = TexImage2D;
  realTexSubImage2D = TexSubImage2D;
  realBindBuffer = BindBuffer;
  realBufferData = BufferData;
  realBufferSubData = BufferSubData;
  realBindTexture = BindTexture;
  realDeleteBuffers = DeleteBuffers;
  realTexParameteri = TexParameteri;

  ShaderSource = esShaderSource;
  DepthRange = esDepthRange;
  Enable = esEnable;
  Disable = esDisable;
  ReadPixels = esReadPixels;
  PixelStorei = esPixelStorei;
  TexImage2D = esTexImage2D;
  TexSubImage2D = esTexSubImage2D;
  BindBuffer = esBindBuffer;
  BufferData = esBufferData;
  BufferSubData = esBufferSubData;
  TexBuffer = esTexBuffer;
  BindTexture = esBindTexture;
  DeleteBuffers = esDeleteBuffers;
  GenQueries = esGenQueries;
  BeginQuery = esBeginQuery;
  EndQuery = esEndQuery;
  GetQueryObjectiv = esGetQueryObjectiv;
  GetQueryObjectui64v = esGetQueryObjectui64v;
  const auto* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
  const bool labels = version && versionNumber(version) >= 32
                          ? lookUp("glObjectLabel", ObjectLabel)
                          : gDebugExt && lookUp("glObjectLabelKHR", ObjectLabel);
  if (!labels) ObjectLabel = esObjectLabel;

  SDL_Log("OpenGL ES: depth clamp %s", gDepthClampExt ? "on (GL_EXT_depth_clamp)" : "unavailable");
  return nullptr;
}

void texTag(const char* label) { gTexTag = label; }

}  // namespace gl
