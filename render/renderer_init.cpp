// Building the world programs, their uniform locations and the renderer's
// own textures; the animated palette.
#include <SDL3/SDL.h>

#include <cstdlib>
#include <string>

#include "render/gl.h"
#include "render/renderer.h"
#include "render/world_shader.h"

namespace vesk {

namespace {

constexpr int kLogBytes = 4096;

GLuint compile(GLenum kind, const std::string& source, std::string& error) {
  std::string log;
  const GLuint s = gl::compileStage(kind, source.c_str(), "renderer", kLogBytes, log);
  if (!s) error = "shader compile failed: " + log;
  return s;
}

// Unit of each sampler of the program.
struct SamplerUnit {
  const char* name;
  int unit;
};
constexpr SamplerUnit kSamplers[] = {{"uLayers", 0}, {"uLuma", 1},    {"uXlat", 2},    {"uPalAnim", 3},
                                     {"uSetPal", 4}, {"uReplMap", 5}, {"uRepl", 6},    {"uReplRef", 7},
                                     {"uSortKeys", 8}, {"uCover", 9}};

const std::uint16_t kNoAnimation[1024] = {};

}  // namespace

unsigned Renderer::buildProgram(const char* extra, std::string& error) const {
  std::string lines;
  if (extra) lines += extra;
  if (sortFragDepth_) lines += "#define SORT_FRAGDEPTH 1\n";
  const GLuint vs = compile(GL_VERTEX_SHADER, worldShaderSource(kWorldVertexShader, lines), error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, worldShaderSource(kWorldFragmentShader, lines), error);
  if (!fs) {
    gl::DeleteShader(vs);
    return 0;
  }
  std::string log;
  const GLuint p = gl::linkStages(vs, fs, "renderer", kLogBytes, log);
  if (!p) {
    error = "shader link failed: " + log;
    return 0;
  }
  gl::UseProgram(p);
  for (const SamplerUnit& s : kSamplers) gl::Uniform1i(gl::GetUniformLocation(p, s.name), s.unit);
  return p;
}

bool Renderer::init(std::string& error) {
  sortFragDepth_ = std::getenv("VESK_SORT_FRAGDEPTH") || std::getenv("VESK_SORT_EXACT");
  const char* shift = std::getenv("VESK_BAND_SHIFT");
  const bool bandShift = shift && shift[0] == '1';
  std::string bandError;
  keyBandProgram_ = buildProgram(bandShift ? "#define KEY_BAND_FRAG 1\n#define BAND_SHIFT_TEST 1\nuniform float uBandShift;\n"
                                           : "#define KEY_BAND_FRAG 1\n",
                                 bandError);
  if (!keyBandProgram_) SDL_Log("renderer: key band program: %s (per vertex instead)", bandError.c_str());
  program_ = buildProgram(nullptr, error);
  if (!program_) return false;

  gl::ActiveTexture(GL_TEXTURE3);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::GenTextures(1, &palAnimTex_);
  setPaletteAnimation(nullptr);
  makeSpareTextures();

  for (int u = 0; u < kWorldUniformCount; ++u) loc_[u] = gl::GetUniformLocation(program_, kWorldUniformNames[u]);
  locationRemap_.clear();
  if (keyBandProgram_) {
    for (int u = 0; u < kWorldUniformCount; ++u) {
      const GLint band = gl::GetUniformLocation(keyBandProgram_, kWorldUniformNames[u]);
      if (band != loc_[u]) locationRemap_.emplace_back(u, band);
    }
    if (!locationRemap_.empty())
      SDL_Log("renderer: key band program: %zu uniform(s) at other places than the main program's (remapped)",
              locationRemap_.size());
  }

  gl::UseProgram(program_);
  gl::GenTextures(1, &coverTex_);
  gl::BindTexture(GL_TEXTURE_2D, coverTex_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  coverW_ = coverH_ = 1;
  return true;
}

void Renderer::setPaletteAnimation(const std::uint16_t* words) {
  gl::ActiveTexture(GL_TEXTURE3);
  gl::BindTexture(GL_TEXTURE_2D, palAnimTex_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R16UI, 1024, 1, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
                 words ? words : kNoAnimation);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::ActiveTexture(GL_TEXTURE0);
}

}  // namespace vesk
