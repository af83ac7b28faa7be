// GLSL 330 sources translated for OpenGL ES 3.00. The desktop sources keep to
// what both languages share; what differs is the version line, the default
// precisions ES wants, and buffer textures, which ES 3.00 lacks: the ES layer
// keeps each buffer in a 2048-texel-wide 2D texture, so a buffer sampler
// becomes a 2D sampler and its fetches go through vesk_tb.
#include <cctype>
#include <string>
#include <string_view>

#include "render/gl.h"

namespace gl {

namespace {

constexpr std::string_view kDesktopVersion = "#version 330";
constexpr std::string_view kHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp usampler2D;\n"
    "precision highp isampler2D;\n"
    "precision highp sampler2DArray;\n"
    "precision highp usampler2DArray;\n"
    "precision highp sampler3D;\n";
constexpr std::string_view kBufferSampler = "samplerBuffer ";
constexpr std::string_view kTexture2D = "highp sampler2D ";
// Texel i of the 2D texture that stands for a buffer of 2048-texel rows.
constexpr std::string_view kFetch =
    "vec4 vesk_tb(highp sampler2D s, int i) { return texelFetch(s, ivec2(i & 2047, i >> 11), 0); }\n";

bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Replaces every occurrence of `from`; `mark`, a position in the text, moves
// with the replacements made before it.
void replaceAll(std::string& text, const std::string& from, const std::string& to, std::size_t& mark) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    if (at < mark) mark = mark - from.size() + to.size();
  }
}

}  // namespace

std::string esShaderText(const std::string& source) {
  const std::size_t lineEnd = source.find('\n');
  if (source.compare(0, kDesktopVersion.size(), kDesktopVersion) != 0 || lineEnd == std::string::npos)
    return source;
  std::string body = source.substr(lineEnd + 1);
  bool buffers = false;
  for (std::size_t pos = 0; pos + kBufferSampler.size() <= body.size();) {
    const std::size_t at = body.find(kBufferSampler, pos);
    if (at == std::string::npos) break;
    std::size_t end = at + kBufferSampler.size();
    while (end < body.size() && nameChar(body[end])) ++end;
    const std::string name = body.substr(at + kBufferSampler.size(), end - at - kBufferSampler.size());
    body.replace(at, kBufferSampler.size(), kTexture2D);
    pos = at + kTexture2D.size() + name.size();
    replaceAll(body, "texelFetch(" + name + ",", "vesk_tb(" + name + ",", pos);
    buffers = true;
  }
  std::string text(kHeader);
  if (buffers) text += kFetch;
  text += "#line 2\n";
  return text + body;
}

}  // namespace gl
