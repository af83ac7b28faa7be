// Building the world programs and their variants, and sending each the
// uniform values it lacks.
#include "render/world_programs.h"

#include <SDL3/SDL.h>

#include <array>
#include <bit>
#include <cstring>

#include "render/gl.h"
#include "render/world_shader.h"

namespace vesk {

namespace {

constexpr int kLogBytes = 4096;

// Unit of each sampler of the program.
struct SamplerUnit {
  const char* name;
  int unit;
};
// These units are set once per program, straight after linking, so textures must be bound to the
// same numbers. A sampler that a program lacks has location -1, which GL ignores.
constexpr SamplerUnit kSamplers[] = {{"uLayers", 0}, {"uLuma", 1},    {"uXlat", 2},    {"uPalAnim", 3},
                                     {"uSetPal", 4}, {"uReplMap", 5}, {"uRepl", 6},    {"uReplRef", 7},
                                     {"uSortKeys", 8}, {"uCover", 9}};

// Per uniform: its place in kWorldSwitches, or -1.
constexpr std::array<int, kWorldUniformCount> kSwitchOf = [] {
  // Only the sign is read below: want uses it to tell whether a changed uniform may call for
  // another variant.
  std::array<int, kWorldUniformCount> of{};
  of.fill(-1);
  for (std::size_t k = 0; k < kWorldSwitchCount; ++k) of[kWorldSwitches[k].uniform] = static_cast<int>(k);
  return of;
}();

GLuint compile(GLenum kind, const std::string& source, std::string& error) {
  std::string log;
  const GLuint s = gl::compileStage(kind, source.c_str(), "renderer", kLogBytes, log);
  if (!s) error = "shader compile failed: " + log;
  return s;
}

}  // namespace

bool WorldPrograms::init(const std::string& lines, const std::string& bandLines, std::string& error) {
  // Starting from nothing lets init be called again, for example with other lines.
  shutdown();
  lines_[0] = lines;
  lines_[1] = lines + bandLines;
  // A failed key band build keeps its log here, so error speaks only of the main program, the one
  // that decides the result.
  std::string bandError;
  general_[1] = build(true, kGeneralVariant, bandError);
  if (!general_[1]) SDL_Log("renderer: key band program: %s (per vertex instead)", bandError.c_str());
  general_[0] = build(false, kGeneralVariant, error);
  return general_[0] != nullptr;
}

void WorldPrograms::shutdown() {
  for (auto& [key, p] : programs_) gl::DeleteProgram(p.id);
  programs_.clear();
  broken_.clear();
  general_[0] = general_[1] = nullptr;
  for (Value& v : wanted_) v = Value{};
  last_ = nullptr;
  current_ = 0;
}

// Compiles both stages, links them and stores the program under its key. On failure it returns
// null with error filled and stores nothing, so the caller decides on the fallback.
WorldPrograms::Program* WorldPrograms::build(bool band, const WorldVariant& variant, std::string& error) {
  const std::string& lines = lines_[band ? 1 : 0];
  const GLuint vs = compile(GL_VERTEX_SHADER, worldShaderSource(kWorldVertexShader, lines, variant), error);
  if (!vs) return nullptr;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, worldShaderSource(kWorldFragmentShader, lines, variant), error);
  if (!fs) {
    gl::DeleteShader(vs);
    return nullptr;
  }
  std::string log;
  const GLuint id = gl::linkStages(vs, fs, "renderer", kLogBytes, log);
  if (!id) {
    error = "shader link failed: " + log;
    return nullptr;
  }
  // A std::map never moves its elements, so the pointers kept in general_ and last_ stay valid
  // while later variants are added.
  Program& p = programs_[{band, variant}];
  p.id = id;
  // glUniform calls write to the current program, so it must be bound before the samplers are set.
  // current_ records this, and use then need not bind it again.
  gl::UseProgram(id);
  current_ = id;
  for (const SamplerUnit& s : kSamplers) gl::Uniform1i(gl::GetUniformLocation(id, s.name), s.unit);
  // A uniform fixed as a constant or dropped by the driver gets -1 here, and use skips it.
  for (int u = 0; u < kWorldUniformCount; ++u) p.loc[u] = gl::GetUniformLocation(id, kWorldUniformNames[u]);
  return &p;
}

// Looks for a built program, then for a known failure, and only then builds. With band true the
// fallback is null unless hasBand(), so that must hold before use(true).
WorldPrograms::Program* WorldPrograms::program(bool band, const WorldVariant& variant) {
  Program* general = general_[band ? 1 : 0];
  if (generalOnly) return general;
  const auto found = programs_.find({band, variant});
  if (found != programs_.end()) return &found->second;
  if (broken_.count({band, variant})) return general;
  std::string error;
  if (Program* p = build(band, variant, error)) return p;
  // A variant is the general program with constants in place of uniforms:
  // one that fails to build draws through the general program.
  SDL_Log("renderer: program variant: %s (the general program draws instead)", error.c_str());
  // Remembering the failure keeps later draws from compiling the same variant again.
  broken_.insert({band, variant});
  return general;
}

WorldVariant WorldPrograms::wantedVariant() const {
  WorldVariant v{};
  for (std::size_t k = 0; k < kWorldSwitchCount; ++k) {
    const Value& w = wanted_[kWorldSwitches[k].uniform];
    // A uniform never set holds GL's first value, zero.
    v[k] = fixedBits(kWorldSwitches[k], w.bits.empty() ? 0u : w.bits[0]);
  }
  return v;
}

void WorldPrograms::use(bool band, std::uint64_t& calls) {
  // The version test spares building the variant while no switch was set to a new value. A switch
  // that goes 0, 1, 0 between two draws raises the version by two, yet gives the same variant, so
  // the second test keeps the program.
  if (!last_ || lastKey_.first != band || lastSwitchesVersion_ != switchesVersion_) {
    const WorldVariant variant = wantedVariant();
    if (!last_ || lastKey_.first != band || lastKey_.second != variant) {
      last_ = program(band, variant);
      lastKey_ = {band, variant};
    }
    lastSwitchesVersion_ = switchesVersion_;
  }
  Program& p = *last_;
  if (current_ != p.id) {
    gl::UseProgram(p.id);
    current_ = p.id;
    ++calls;
  }
  for (int u = 0; u < kWorldUniformCount; ++u) {
    const Value& w = wanted_[u];
    // A uniform never set has version 0 on both sides and is skipped, leaving GL's zero.
    if (p.version[u] == w.version) continue;
    p.version[u] = w.version;
    // The version is already noted, so a missing uniform is not looked at again until its value
    // changes. Comparing bits also saves a send when a value changed and came back between two
    // draws of this program.
    if (p.loc[u] < 0 || p.held[u] == w.bits) continue;
    p.held[u] = w.bits;
    send(p, u);
    ++calls;
  }
}

// Needs p to be the current program, as use makes it, and a value that has been set, since bits is
// read without a size check.
void WorldPrograms::send(const Program& p, int u) const {
  const Value& w = wanted_[u];
  const int at = p.loc[u];
  // The arrays go to the driver as the floats they were given.
  const auto* f = reinterpret_cast<const GLfloat*>(w.bits.data());
  auto scalar = [&](std::size_t k) { return std::bit_cast<float>(w.bits[k]); };
  switch (w.kind) {
    case Kind::Int: gl::Uniform1i(at, std::bit_cast<GLint>(w.bits[0])); break;
    case Kind::Float: gl::Uniform1f(at, scalar(0)); break;
    case Kind::Float2: gl::Uniform2f(at, scalar(0), scalar(1)); break;
    case Kind::Vec3: gl::Uniform3fv(at, w.count, f); break;
    case Kind::Floats: gl::Uniform1fv(at, w.count, f); break;
    case Kind::Mat3RowMajor: gl::UniformMatrix3fv(at, 1, GL_TRUE, f); break;
    case Kind::Mat4: gl::UniformMatrix4fv(at, 1, GL_FALSE, f); break;
  }
}

void WorldPrograms::want(int u, Kind kind, const void* data, int words, int count) {
  Value& w = wanted_[u];
  const std::size_t bytes = static_cast<std::size_t>(words) * 4;
  // Compares bits, not numbers: 0.0 and -0.0 count as different, and a NaN equals the same NaN.
  if (w.version != 0 && w.kind == kind && w.bits.size() * 4 == bytes && std::memcmp(w.bits.data(), data, bytes) == 0)
    return;
  w.kind = kind;
  w.count = count;
  w.bits.resize(static_cast<std::size_t>(words));
  std::memcpy(w.bits.data(), data, bytes);
  // Numbering starts at 1 and runs across all uniforms, so 0 keeps its meaning of never set.
  // shutdown does not restart it.
  w.version = nextVersion_++;
  if (kSwitchOf[static_cast<std::size_t>(u)] >= 0) ++switchesVersion_;
}

void WorldPrograms::i(int u, int v) { want(u, Kind::Int, &v, 1, 1); }
void WorldPrograms::f(int u, float v) { want(u, Kind::Float, &v, 1, 1); }
void WorldPrograms::f2(int u, float a, float b) {
  const float v[2] = {a, b};
  want(u, Kind::Float2, v, 2, 1);
}
// Three words per vector: a count of 5 reads 15 floats from v.
void WorldPrograms::v3(int u, const float* v, int count) { want(u, Kind::Vec3, v, 3 * count, count); }
void WorldPrograms::fv(int u, const float* v, int count) { want(u, Kind::Floats, v, count, count); }
void WorldPrograms::m3RowMajor(int u, const float* m) { want(u, Kind::Mat3RowMajor, m, 9, 1); }
void WorldPrograms::m4(int u, const float* m) { want(u, Kind::Mat4, m, 16, 1); }

}  // namespace vesk
