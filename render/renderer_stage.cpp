// The GPU copy of a stage: one vertex buffer of every model's vertices, one
// sort-key buffer texture, and the texture sets.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/texture_packs.h"
#include "render/gl.h"
#include "render/renderer.h"

namespace vesk {

namespace {

// Both switches are shared by all renderers of the process, not kept per renderer.
bool gDrawDepth = false;
bool gPrepass = false;

// That is 64 bytes, the step updateModel uses to find a triangle's key in the buffer; the two must
// change together.
constexpr std::size_t kKeyFloats = 16;  // four RGBA32F texels a triangle

// The arcade models whose heads would fight with their bodies' keys.
bool headModel(const Model& m) { return m.name.rfind("onnatama", 0) == 0; }

// The variable is read on the first call only, so a later change to the environment has no effect.
bool headsKeepKeys() {
  static const bool keep = [] {
    const char* v = std::getenv("VESK_HEAD_DEPTH");
    return v && std::strcmp(v, "sort") == 0;
  }();
  return keep;
}

// Falls back on the kept count when the vertex array is empty, so a mesh whose vertices were
// dropped still counts with its size.
std::size_t vertexCountOf(const Mesh& m) { return m.vertices.empty() ? m.keptVertexCount : m.vertices.size(); }

void nearestFilter(GLenum target) {
  gl::TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// A 2D array texture of the pages, one a layer.
unsigned pageArray(const std::vector<std::vector<std::uint8_t>>& pages, int w, int h, bool indexed) {
  // The texture is left bound on return, because uploadSet sets its filters and wrapping through
  // that binding. Unpack alignment must already be 1, or one-byte rows whose width is not a
  // multiple of four would be misread.
  unsigned tex = 0;
  gl::GenTextures(1, &tex);
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, tex);
  const GLenum format = indexed ? GL_RED : GL_RGBA;
  gl::TexImage3D(GL_TEXTURE_2D_ARRAY, 0, indexed ? GL_R8 : GL_RGBA8, w, h, static_cast<GLsizei>(pages.size()), 0,
                 format, GL_UNSIGNED_BYTE, nullptr);
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * (indexed ? 1 : 4);
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].size() >= bytes)
      gl::TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), w, h, 1, format, GL_UNSIGNED_BYTE,
                        pages[i].data());
  return tex;
}

// Also leaves its texture bound. Nearest filtering is required for the integer formats passed here
// and makes a texture without mipmaps complete.
unsigned plain2D(GLint internal, int w, int h, GLenum format, GLenum type, const void* data) {
  unsigned tex = 0;
  gl::GenTextures(1, &tex);
  gl::BindTexture(GL_TEXTURE_2D, tex);
  gl::TexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, data);
  nearestFilter(GL_TEXTURE_2D);
  return tex;
}

// A byte table of exactly `size` bytes: the given one, cut or zero-padded.
std::vector<std::uint8_t> sized(const std::vector<std::uint8_t>& v, std::size_t size) {
  std::vector<std::uint8_t> out(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), size)));
  out.resize(size, 0);
  return out;
}

// Whether an RGBA page set may show a texel under half alpha: one is there,
// or a page too short for the texture leaves its layer undefined.
bool mayCut(const std::vector<std::vector<std::uint8_t>>& pages, int w, int h) {
  // Negative sizes count as zero, which gives no bytes to look at and the answer false.
  const std::size_t bytes = static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4;
  for (const std::vector<std::uint8_t>& page : pages) {
    if (page.size() < bytes) return true;
    for (std::size_t a = 3; a < bytes; a += 4)
      if (page[a] < 128) return true;
  }
  return false;
}

bool anyTranslucent(const std::vector<Vertex>& vertices) {
  return std::any_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.flags & vflag::TRANSLUCENT; });
}

// Each pageArray call binds its own texture, and the parameter calls act on whichever is bound.
// The grey array must therefore be finished before the colour array is made, and the colour
// array's settings must follow without another array bound in between.
Renderer::GpuSet uploadSet(const TextureSet& t) {
  Renderer::GpuSet g;
  g.indexed = t.arcade;
  g.boardKnown = t.lightKnown;
  std::copy(t.light, t.light + 3, g.boardLight);
  std::copy(t.diffuse, t.diffuse + 32, g.boardDiffuse);
  std::copy(t.ambient, t.ambient + 32, g.boardAmbient);
  std::copy(t.specScale, t.specScale + 32, g.boardSpecScale);
  std::copy(t.specCtl, t.specCtl + 32, g.boardSpecCtl);
  // The grey pages are taken only when there are as many as colour pages, so one layer number is
  // valid in both arrays.
  if (!t.arcade && !t.altPages.empty() && t.altPages.size() == t.pages.size()) {
    g.greyLayers = pageArray(t.altPages, t.width, t.height, false);
    nearestFilter(GL_TEXTURE_2D_ARRAY);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  g.layers = pageArray(t.pages, t.width, t.height, t.arcade);
  // The grey pages count only if they were uploaded; otherwise they cannot be drawn.
  g.cutouts = !t.arcade && (mayCut(t.pages, t.width, t.height) ||
                            (g.greyLayers && mayCut(t.altPages, t.width, t.height)));
  if (t.arcade) {
    nearestFilter(GL_TEXTURE_2D_ARRAY);
    // The padded copy is a temporary that lives until the end of the statement. That is long
    // enough, as GL copies the data during the call, and the padding keeps GL from reading past a
    // short table.
    g.luma = plain2D(GL_R8, 128, 128, GL_RED, GL_UNSIGNED_BYTE, sized(t.luma, 128 * 128).data());
    g.xlat = plain2D(GL_R8, 256, 96, GL_RED, GL_UNSIGNED_BYTE, sized(t.xlat, 256 * 96).data());
    std::vector<std::uint16_t> pal(t.basePalette.begin(),
                                   t.basePalette.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(t.basePalette.size(), 1024)));
    // The upload reads 1024 entries whatever the set supplies: longer palettes were cut above,
    // shorter ones end in zeros.
    pal.resize(1024, 0);
    g.setPal = plain2D(GL_R16UI, 1024, 1, GL_RED_INTEGER, GL_UNSIGNED_SHORT, pal.data());
  } else {
    // Must come after the pages are in level 0, since the smaller levels are computed from it.
    gl::GenerateMipmap(GL_TEXTURE_2D_ARRAY);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  return g;
}

// Zeroes the caller's handle, so a second call on it does nothing.
void deleteTexture(unsigned& t) {
  if (t) gl::DeleteTextures(1, &t);
  t = 0;
}

}  // namespace

// Mode 1 turns it on; any other number turns it off.
void setDrawDepth(int mode) { gDrawDepth = mode == 1; }
bool drawDepth() { return gDrawDepth; }
void setDepthPrepass(bool on) { gPrepass = on; }
bool depthPrepass() {
  // When the variable is set it overrules setDepthPrepass, in both directions: a value not
  // starting with 1 forces the prepass off.
  static const char* forced = std::getenv("VESK_PREPASS");
  return forced ? forced[0] == '1' : gPrepass;
}

// Appends exactly one key of 16 floats for each whole triangle, including those without sort data.
// The shader-side buffer is indexed by triangle, so a skipped one would shift every key after it.
// `n` counts vertices and is cut to what the mesh has.
void Renderer::sortKeysOf(const Mesh& mesh, std::size_t n, std::vector<float>& out, bool nearest) {
  n = std::min(n, mesh.vertices.size());
  const std::size_t tris = n / 3;
  // Moves only forward, so the mesh's sort keys must be ordered by firstTriangle; a key out of
  // order would be passed over.
  std::size_t cursor = 0;
  for (std::size_t g = 0; g < tris; ++g) {
    const Vertex* v = &mesh.vertices[3 * g];
    // The first corner's layer word also carries the key mode in bits 1 and 2 and the pairing in
    // bits 3 and 4. A word of 10 means mode 1, paired with the next triangle.
    const std::uint16_t w = v[0].layer;
    const int mode = nearest ? 1 : (w >> 1) & 3;
    while (cursor < mesh.sortKeys.size() && mesh.sortKeys[cursor].firstTriangle < g) ++cursor;
    float key[kKeyFloats] = {};
    if (mode == 0) {
      // A mode 0 triangle without an entry of its own keeps a key of all zeros.
      if (cursor < mesh.sortKeys.size() && mesh.sortKeys[cursor].firstTriangle == g) {
        const Mesh::SortKey& k = mesh.sortKeys[cursor];
        // Each corner fills the first three floats of a texel. The fourth float of the first texel
        // holds the mode, and those of the other three stay 0.
        for (int c = 0; c < 4; ++c) std::copy(k.corners[c], k.corners[c] + 3, key + 4 * c);
        key[3] = k.mode;
      }
    } else {
      // Two paired triangles form a quad, and each borrows the corner it lacks from the other: the
      // first takes the next one's third vertex, the second takes the previous one's second. A
      // triangle on its own repeats its last corner.
      const Vertex* fourth = &v[2];
      if (!nearest) {
        // The bound matters for a mesh whose last triangle has the bit set, as there is no next
        // triangle to read.
        if ((w & 8) && g + 1 < tris)
          fourth = &mesh.vertices[3 * (g + 1) + 2];
        else if (g > 0 && (w & 16))
          fourth = &mesh.vertices[3 * (g - 1) + 1];
      }
      const Vertex* corners[4] = {&v[0], &v[1], &v[2], fourth};
      for (int c = 0; c < 4; ++c) std::copy(corners[c]->pos, corners[c]->pos + 3, key + 4 * c);
      key[3] = static_cast<float>(mode);
    }
    out.insert(out.end(), key, key + kKeyFloats);
  }
}

std::uint64_t Renderer::textureBytesOf(const StageData& stage) {
  std::uint64_t bytes = 0;
  for (const TextureSet& t : stage.textureSets) {
    const std::uint64_t page = static_cast<std::uint64_t>(t.width) * static_cast<std::uint64_t>(t.height);
    // The constant covers the three tables uploadSet makes for an arcade set: 128 * 128 + 256 * 96
    // + 1024 * 2 = 43008 bytes. Other pages take four bytes a texel plus a third for mipmaps,
    // hence 16 / 3.
    if (t.arcade)
      bytes += page * t.pages.size() + 43008;
    else
      bytes += page * (t.pages.size() + t.altPages.size()) * 16 / 3;
  }
  return bytes;
}

std::uint64_t Renderer::vertexBytesOf(const StageData& stage) {
  std::uint64_t bytes = 0;
  for (const auto& [id, m] : stage.models)
    for (const Mesh& mesh : m.meshes) bytes += sizeof(Vertex) * vertexCountOf(mesh);
  return bytes;
}

// One-texel zero textures of three kinds: unsigned integer 2D, RGBA 2D and RGBA array. Unit 0 is
// selected first so that the bindings made here leave the palette animation on unit 3 alone.
void Renderer::makeSpareTextures() {
  gl::ActiveTexture(GL_TEXTURE0);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::uint16_t zeros16[4] = {};
  const std::uint8_t zeros8[4] = {};
  spareUintTex_ = plain2D(GL_RGBA16UI, 1, 1, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT, zeros16);
  spareRgbaTex_ = plain2D(GL_RGBA8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, zeros8);
  gl::GenTextures(1, &spareArrayTex_);
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, spareArrayTex_);
  gl::TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros8);
  nearestFilter(GL_TEXTURE_2D_ARRAY);
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
  gl::BindTexture(GL_TEXTURE_2D, 0);
}

// Asks the packs for replacements only when the stage is not uploaded yet, since the other
// overload would discard them. VESK_NO_MODS counts by its presence and is read once.
void Renderer::upload(const StageData& stage) {
  static const bool modsOff = std::getenv("VESK_NO_MODS") != nullptr;
  const TexturePacks& packs = texturePacks();
  if (stages_.count(&stage) || modsOff || packs.empty())
    upload(stage, StageReplacements{});
  else
    upload(stage, packs.build(stage));
}

// Works in two passes over the models: the first hands out ranges and boxes, the second writes
// vertices and keys into them. Both must visit models in the same order and skip the same empty
// meshes. The stage's address is its identity from here on, so the stage must not move before
// release.
void Renderer::upload(const StageData& stage, const StageReplacements& repl) {
  // A repeated upload changes nothing, which also keeps the byte totals from counting a stage
  // twice.
  if (stages_.count(&stage)) return;
  GpuStage gpu;
  const bool arcade = stage.source == Source::Arcade;
  // Filled before the second pass, because replPatched looks these keys up while the vertices are
  // written.
  gpu.colourKeys.insert(repl.colourOnly.begin(), repl.colourOnly.end());
  gpu.keyModes = repl.modelDepth;
  if (arcade && !headsKeepKeys())
    for (const auto& [id, m] : stage.models)
      if (headModel(m)) gpu.keyModes.emplace(id, 0);  // a pack's own mode stays

  int c = 0;
  for (const auto& [id, m] : stage.models) {
    auto& ranges = gpu.models[id];
    Extent& extent = gpu.extents[id];
    // A replaced model becomes a single range, however many meshes the original had, and its box
    // comes from the new vertices only.
    if (const auto r = repl.models.find(id); r != repl.models.end()) {
      const int count = static_cast<int>(r->second.size());
      ranges.push_back({c, count, arcade ? -1 : 0, -1, 0, anyTranslucent(r->second)});
      extent.add(r->second);
      gpu.replacedModels.insert(id);
      c += count;
      continue;
    }
    for (const Mesh& mesh : m.meshes) {
      // Empty meshes get no range, so the writing pass and updateModel must skip them too when
      // they count through the ranges.
      if (mesh.vertices.empty()) continue;
      const int count = static_cast<int>(mesh.vertices.size());
      ranges.push_back({c, count, mesh.textureSet, mesh.variant, mesh.pass, anyTranslucent(mesh.vertices)});
      extent.add(mesh.vertices);
      c += count;
    }
  }
  gpu.vertexCount = c;

  gl::GenVertexArrays(1, &gpu.vao);
  gl::BindVertexArray(gpu.vao);
  gl::GenBuffers(1, &gpu.vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  // Reserves the full size without data; the pieces follow through write(). The dynamic hint suits
  // updateModel, which rewrites parts later.
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c) * static_cast<GLsizeiptr>(sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
  std::vector<float> keys;
  std::vector<Vertex> scratch;
  auto write = [](int first, const std::vector<Vertex>& v) {
    gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first) * static_cast<GLintptr>(sizeof(Vertex)),
                      static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data());
  };
  for (const auto& [id, m] : stage.models) {
    const auto& ranges = gpu.models[id];
    if (const auto r = repl.models.find(id); r != repl.models.end()) {
      write(ranges[0].first, r->second);
      // Zero keys hold the place of the replaced triangles, so the key of any triangle stays at
      // its first vertex divided by 3. This relies on vertex counts being multiples of three.
      keys.resize(keys.size() + kKeyFloats * (r->second.size() / 3), 0);
      continue;
    }
    std::size_t r = 0;
    for (const Mesh& mesh : m.meshes) {
      if (mesh.vertices.empty()) continue;
      write(ranges[r++].first, replPatched(gpu, mesh, scratch));
      sortKeysOf(mesh, mesh.vertices.size(), keys, !arcade && pcSortKeys);
    }
  }
  // An empty stage still gets one zero key, so the buffer never has size zero.
  if (keys.size() < kKeyFloats) keys.resize(kKeyFloats, 0);
  gl::GenBuffers(1, &gpu.sortKeyBuffer);
  gl::BindBuffer(GL_TEXTURE_BUFFER, gpu.sortKeyBuffer);
  gl::BufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(keys.size() * sizeof(float)), keys.data(), GL_DYNAMIC_DRAW);
  gl::GenTextures(1, &gpu.sortKeyTex);
  gl::BindTexture(GL_TEXTURE_BUFFER, gpu.sortKeyTex);
  // The texture is a view of the buffer, so when updateModel rewrites the buffer the texture shows
  // the new keys without being attached again.
  gl::TexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, gpu.sortKeyBuffer);
  gl::BindTexture(GL_TEXTURE_BUFFER, 0);
  gl::BindBuffer(GL_TEXTURE_BUFFER, 0);

  // Locations 0-2 are floats; 3-7 stay integers in the shader.
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto off = [](std::size_t o) { return reinterpret_cast<const void*>(o); };
  // Each pointer call records the buffer bound at that moment in the vertex array, so the vertex
  // buffer must still be bound here and can be unbound afterwards.
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, off(offsetof(Vertex, pos)));
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, off(offsetof(Vertex, uv)));
  gl::VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, off(offsetof(Vertex, nrm)));
  gl::VertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, stride, off(offsetof(Vertex, rect)));
  gl::VertexAttribIPointer(4, 2, GL_UNSIGNED_SHORT, stride, off(offsetof(Vertex, flags)));
  gl::VertexAttribIPointer(5, 4, GL_UNSIGNED_BYTE, stride, off(offsetof(Vertex, color)));
  gl::VertexAttribIPointer(6, 1, GL_UNSIGNED_SHORT, stride, off(offsetof(Vertex, pal)));
  gl::VertexAttribIPointer(7, 1, GL_UNSIGNED_SHORT, stride, off(offsetof(Vertex, lodCoef)));
  for (GLuint i = 0; i < 8; ++i) gl::EnableVertexAttribArray(i);
  gl::BindVertexArray(0);
  gl::BindBuffer(GL_ARRAY_BUFFER, 0);

  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (const TextureSet& t : stage.textureSets) gpu.sets.push_back(uploadSet(t));
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  // Needs the sets to exist already, as it stores its maps in them by index.
  uploadReplacements(repl, gpu);

  stages_.emplace(&stage, std::move(gpu));
  // The sizes are remembered for each stage, so release subtracts what was added here even if the
  // stage's data has changed meanwhile.
  const std::uint64_t tb = textureBytesOf(stage), vb = vertexBytesOf(stage);
  stageBytes_[&stage] = {tb, vb};
  textureBytes += tb;
  vertexBytes += vb;
}

// Null for a stage that was not uploaded or has been released.
const Renderer::GpuStage* Renderer::gpuStage(const StageData& stage) const {
  const auto it = stages_.find(&stage);
  return it == stages_.end() ? nullptr : &it->second;
}

void Renderer::Extent::add(const std::vector<Vertex>& vertices) {
  for (const Vertex& v : vertices)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], v.pos[k]);
      hi[k] = std::max(hi[k], v.pos[k]);
    }
}

// Rewrites a model's vertices in place. Meshes are matched to ranges by their position among the
// non-empty ones, so the model must keep the same meshes in the same order as at upload. A model
// replaced by a pack is left as it is.
void Renderer::updateModel(const StageData& stage, const Model& model) {
  const auto it = stages_.find(&stage);
  if (it == stages_.end()) return;
  GpuStage& gpu = it->second;
  const auto ranges = gpu.models.find(model.id);
  if (ranges == gpu.models.end() || gpu.replacedModels.count(model.id)) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  std::size_t r = 0;
  for (const Mesh& mesh : model.meshes) {
    if (mesh.vertices.empty()) continue;
    if (r >= ranges->second.size()) break;
    Range& range = ranges->second[r++];
    // A range cannot grow or shrink, since the next one begins right behind it; a mesh of another
    // size keeps its old vertices.
    if (static_cast<int>(mesh.vertices.size()) != range.count) continue;
    // Once set, the flag stays, even if the new vertices are all opaque.
    range.translucent = range.translucent || anyTranslucent(mesh.vertices);
    std::vector<Vertex> scratch;
    // The mesh holds unpatched vertices, so the colour replacement has to be applied again at each
    // update.
    const std::vector<Vertex>& v = replPatched(gpu, mesh, scratch);
    gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(range.first) * static_cast<GLintptr>(sizeof(Vertex)),
                      static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data());
    // The box grows to hold the new places too: it bounds what may be drawn.
    gpu.extents[model.id].add(v);
    if (gpu.sortKeyBuffer) {
      std::vector<float> keys;
      sortKeysOf(mesh, mesh.vertices.size(), keys, false);
      gl::BindBuffer(GL_TEXTURE_BUFFER, gpu.sortKeyBuffer);
      // A range starting at vertex 300 begins with triangle 100, whose key lies at byte 6400.
      gl::BufferSubData(GL_TEXTURE_BUFFER, static_cast<GLintptr>(range.first / 3) * 64,
                        static_cast<GLsizeiptr>(keys.size() * sizeof(float)), keys.data());
      gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
    }
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::updateXlat(const StageData& stage, int set, const std::vector<std::uint8_t>& table) {
  const auto it = stages_.find(&stage);
  // The upload reads 256 * 96 = 24576 bytes, so a shorter table is refused; bytes beyond that are
  // ignored.
  if (it == stages_.end() || set < 0 || set >= static_cast<int>(it->second.sets.size()) || table.size() < 24576)
    return;
  const GpuSet& g = it->second.sets[static_cast<std::size_t>(set)];
  if (!g.xlat) return;
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::BindTexture(GL_TEXTURE_2D, g.xlat);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 256, 96, 0, GL_RED, GL_UNSIGNED_BYTE, table.data());
  gl::BindTexture(GL_TEXTURE_2D, 0);
}

// Frees the GL objects first, because erasing the entry loses their handles and ends the life of
// `gpu`. Releasing an unknown stage does nothing.
void Renderer::release(const StageData& stage) {
  const auto it = stages_.find(&stage);
  if (it == stages_.end()) return;
  GpuStage& gpu = it->second;
  if (gpu.vbo) gl::DeleteBuffers(1, &gpu.vbo);
  if (gpu.vao) gl::DeleteVertexArrays(1, &gpu.vao);
  for (GpuSet& s : gpu.sets)
    for (unsigned* t : {&s.layers, &s.greyLayers, &s.luma, &s.xlat, &s.setPal, &s.replMap, &s.replRef})
      deleteTexture(*t);
  deleteTexture(gpu.replAtlas);
  deleteTexture(gpu.sortKeyTex);
  if (gpu.sortKeyBuffer) gl::DeleteBuffers(1, &gpu.sortKeyBuffer);
  stages_.erase(it);
  const auto bytes = stageBytes_.find(&stage);
  if (bytes != stageBytes_.end()) {
    // The totals are unsigned, so the subtraction is capped to stop at zero instead of wrapping
    // round.
    textureBytes -= std::min(textureBytes, bytes->second.first);
    vertexBytes -= std::min(vertexBytes, bytes->second.second);
    stageBytes_.erase(bytes);
  }
}

// Each release erases its entry, which is what ends the loop. The programs go last.
void Renderer::shutdown() {
  while (!stages_.empty()) release(*stages_.begin()->first);
  // The cover too: a later init makes its own, and the context outlives
  // the renderers of the games and of the menus' live backgrounds.
  for (unsigned* t : {&palAnimTex_, &spareUintTex_, &spareRgbaTex_, &spareArrayTex_, &coverTex_}) deleteTexture(*t);
  coverW_ = coverH_ = 0;
  programs_.shutdown();
}

}  // namespace vesk
