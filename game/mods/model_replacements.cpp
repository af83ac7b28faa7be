// The model step of a stage's replacements: each model a pack replaces,
// by a model file (OBJ, glTF, GLB) or by another game model of the stage,
// scaled, rotated and moved, turned into the game's own vertices, with the
// file's materials drawn as game textures, colour-only variants or new
// pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/obj_import.h"
#include "game/mods/mod_depth.h"
#include "game/mods/pack_build.h"
#include "util/ascii.h"

namespace vesk::detail {
namespace {

using Picture = PackBuild::Picture;

// One material of an imported model while it is converted.
struct Mat {
  std::int64_t key = -1;  // the picture's texture key in the stage, -1 none
  // Left, top, width and height in texels within the page; set only when the material draws with
  // the game's own texture.
  std::uint16_t rect[4] = {};
  std::uint16_t flags = 0;
  std::uint16_t layer = 0;
  std::uint8_t color[4] = {};
  // 0xFFFF stands for no palette.
  std::uint16_t pal = 0xFFFF;
  std::uint16_t lodCoef = 0;
  // True when the game's own texture supplies the rectangle, page and palette. It decides in
  // importModel whether texture coordinates are counted in texels or stay fractions of a 1 x 1
  // rectangle.
  bool fromGame = false;
  // Texture width and height by which the file's 0 to 1 coordinates are multiplied.
  float size[2] = {1, 1};
};

// The placement of one replacement: r is a 3 x 3 rotation stored row by row, while scale and
// offset only point into the ModelRepl entry, which must outlive this object. mirrors tells the
// callers to reverse each triangle's winding, because point and normal handle single vectors and
// cannot do that themselves.
struct Placing {
  float r[9];
  const float* scale;
  const float* offset;
  bool mirrors;

  // Scales along the model's own axes first, then rotates, then moves, so the offset is neither
  // scaled nor rotated.
  void point(const float in[3], float out[3]) const {
    const float p[3] = {in[0] * scale[0], in[1] * scale[1], in[2] * scale[2]};
    for (int i = 0; i < 3; ++i) out[i] = r[3 * i] * p[0] + r[3 * i + 1] * p[1] + r[3 * i + 2] * p[2] + offset[i];
  }
  // Divides by the scale where point multiplies, which keeps a normal perpendicular to its surface
  // when the axes are stretched unevenly. With scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5,
  // 1, 0) before it is rotated and brought back to length 1.
  void normal(const float in[3], float out[3]) const {
    float n[3];
    // A flattened axis has scale 0 and is divided by 1 instead, which avoids infinities.
    for (int i = 0; i < 3; ++i) n[i] = in[i] / (scale[i] == 0 ? 1 : scale[i]);
    for (int i = 0; i < 3; ++i) out[i] = r[3 * i] * n[0] + r[3 * i + 1] * n[1] + r[3 * i + 2] * n[2];
    const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    for (int i = 0; i < 3; ++i) out[i] = length > 0 ? out[i] / length : 0;
  }
};

std::int32_t depthOf(const ModPack& pack) { return modDepthFor(pack, true); }

// Copies the triangles of another game model, keeping their textures, palettes and colours and
// changing only positions and normals. The source is the stage's own data and not the replacements
// built so far, so the result does not depend on whether that other model is replaced too. When it
// is missing or empty, no entry is made and a later pack can still replace this model.
void copyGameModel(PackBuild& b, const ModPack& pack, const ModPack::ModelRepl& e, const Placing& at) {
  const char* source = sourceName(b.stage.source);
  const auto game = b.stage.models.find(e.gameId);
  if (game == b.stage.models.end() || game->second.triangleCount() == 0) {
    std::fprintf(stderr, "mods: %s stage %d: model %X: game:%X is not in this stage (left as it is)\n", source,
                 b.stage.stage, e.id, e.gameId);
    return;
  }
  std::vector<Vertex> out;
  for (const Mesh& mesh : game->second.meshes) {
    // A negative variant belongs to every texture set; other meshes count only when they match the
    // set the model uses, otherwise alternative versions would be drawn on top of each other.
    if (mesh.variant >= 0 && mesh.variant != game->second.textureSet) continue;
    // One or two vertices left over after the last whole triangle are dropped.
    for (std::size_t t = 0; t + 3 <= mesh.vertices.size(); t += 3) {
      const std::size_t first = out.size();
      for (std::size_t k = 0; k < 3; ++k) {
        Vertex v = mesh.vertices[t + k];
        at.point(mesh.vertices[t + k].pos, v.pos);
        at.normal(mesh.vertices[t + k].nrm, v.nrm);
        out.push_back(v);
      }
      // A mirrored triangle runs the other way round, so swapping its second and third corners
      // restores the facing.
      if (at.mirrors) std::swap(out[first + 1], out[first + 2]);
    }
  }
  if (out.empty()) return;
  // Counted before the move below empties the list.
  const std::size_t triangles = out.size() / 3;
  b.out.models[e.id] = std::move(out);
  b.out.modelDepth[e.id] = depthOf(pack);
  std::fprintf(stderr, "mods: %s stage %d: model %X drawn as game model %X (%zu triangles)\n", source, b.stage.stage,
               e.id, e.gameId, triangles);
}

// Appends an entry for the picture to the sets (all of them, or only the
// first).
void registerPicture(PackBuild& b, const Picture& picture, std::uint32_t key, std::int32_t reference,
                     std::uint8_t close, bool firstOnly) {
  // Without sets nothing could refer to the picture, so it is not added to the pictures either.
  if (b.out.sets.empty()) return;
  const std::int32_t index = b.indexOf(picture);
  for (std::size_t s = 0; s < (firstOnly ? 1 : b.out.sets.size()); ++s)
    b.out.sets[s].push_back({key, index, reference, close});
}

// A colour-only variant of this model's material i drawing the picture;
// false when the stage holds 2047 variants already.
bool variantMaterial(PackBuild& b, std::uint32_t id, std::size_t i, const Picture& picture, Mat& mat,
                     std::int32_t reference, std::uint8_t close) {
  // The number k is unique to a material as long as its index stays below 65536: bit 63 set, the
  // model above bit 16, the index below. Model 0x12 with material 3 gives 0x8000000000120003.
  const std::int32_t n = b.variantFor((1ull << 63) + std::uint64_t{id} * 65536 + i);
  if (n < 0) return false;
  mat.key = StageReplacements::kColourKeyBase + n;
  registerPicture(b, picture, static_cast<std::uint32_t>(mat.key), reference, close, false);
  return true;
}

// Reads a material name of the form tex_ID-cPALETTE, in either letter case, as one of the game's
// textures. An unknown name with a picture becomes a variant of its own, and without a picture
// only the material's colour is left.
Mat arcadeMaterial(PackBuild& b, std::uint32_t id, std::size_t i, const std::string& name, const Picture& picture) {
  Mat mat;
  const std::string lower = util::asciiLower(name);
  // The search starts behind the four letters of the prefix; a shorter name simply finds nothing.
  const std::size_t c = lower.find("-c", 4);
  if (lower.rfind("tex_", 0) == 0 && c != std::string::npos) {
    const std::string texture = lower.substr(4, c - 4);
    // The palette is kept to ten bits, 0 to 1023: "-c5" gives 5 and "-c1029" gives 5 as well. Text
    // without digits gives 0.
    const auto p = static_cast<std::uint16_t>(std::atoi(lower.c_str() + c + 2) & 0x3FF);
    if (const auto listed = b.byId.find(texture); listed != b.byId.end()) {
      // A copy, because the palette and luma base are changed below and the build's shared list
      // must stay as it is.
      TexEntry e = *listed->second.front();
      e.palette = p;
      // A palette the texture does not list leaves the entry's own luma base in place.
      if (const auto luma = e.palettes.find(p); luma != e.palettes.end()) e.lumaBase = luma->second;
      mat.fromGame = true;
      mat.size[0] = static_cast<float>(e.width);
      mat.size[1] = static_cast<float>(e.height);
      const int rect[4] = {e.x, e.y, e.width, e.height};
      for (int k = 0; k < 4; ++k) mat.rect[k] = static_cast<std::uint16_t>(rect[k]);
      mat.layer = static_cast<std::uint16_t>(e.page);
      mat.pal = p;
      mat.color[3] = e.lumaBase;
      mat.flags = static_cast<std::uint16_t>(vflag::TEXTURED | (e.translucent ? vflag::TRANSLUCENT : 0));
      if (!picture) return mat;
      // An exported picture that nobody changed equals the game's rendering, so the game's texture
      // is used directly and no variant number is spent.
      const Picture game = b.rendering(e, texture);
      if (game && game->width == picture->width && game->height == picture->height && game->rgba == picture->rgba)
        return mat;
      // At the limit the material falls back to the game's texture, whose fields are already
      // filled in.
      if (b.out.colourOnly.size() >= 2047) return mat;
      // The variant is added on top of the game's rectangle and palette, with the game's rendering
      // as its reference picture, or -1 when there is none.
      variantMaterial(b, id, i, picture, mat, game ? b.indexOf(game) : -1, 1);
      return mat;
    }
  }
  if (picture) variantMaterial(b, id, i, picture, mat, -1, 0);
  return mat;
}

// Takes a name such as page_p12 as the game's page number 12 when the material has no picture or
// one identical to that page. Any other picture becomes an additional page.
Mat pcMaterial(PackBuild& b, const std::string& name, const Picture& picture) {
  Mat mat;
  if (b.stage.textureSets.empty()) return mat;
  const TextureSet& set = b.stage.textureSets[0];
  const std::string lower = util::asciiLower(name);
  if (lower.rfind("page_p", 0) == 0) {
    const long number = std::atol(lower.c_str() + 6);
    for (std::size_t j = 0; j < set.pageNumbers.size(); ++j) {
      if (set.pageNumbers[j] != number) continue;
      const bool samePage = picture && picture->width == set.width && picture->height == set.height &&
                            j < set.pages.size() && picture->rgba == set.pages[j];
      // An edited page must not be drawn from the game's copy, so the search ends and the picture
      // is added below.
      if (picture && !samePage) break;
      mat.fromGame = true;
      mat.size[0] = static_cast<float>(set.width);
      mat.size[1] = static_cast<float>(set.height);
      mat.rect[2] = static_cast<std::uint16_t>(set.width);
      mat.rect[3] = static_cast<std::uint16_t>(set.height);
      // The layer is the page's place in the set, not its page number.
      mat.layer = static_cast<std::uint16_t>(j);
      mat.flags = vflag::TEXTURED;
      return mat;
    }
  }
  if (!picture) return mat;
  // New pages are numbered behind the set's own, and the counter runs through the whole build so
  // that two models never share a key. With 12 pages the first two new ones get 12 and 13.
  mat.key = static_cast<std::int64_t>(set.pages.size()) + b.pcMaterialPages++;
  registerPicture(b, picture, static_cast<std::uint32_t>(mat.key), -1, 0, true);
  return mat;
}

// An embedded picture takes precedence over one named by path. If the embedded one is too large, a
// picture loaded by path stays in use.
Picture materialPicture(PackBuild& b, const std::string& file, const ImportMaterial& m) {
  Picture picture;
  if (!m.picturePath.empty()) picture = b.store.load(m.picturePath);
  if (m.picture) {
    if (m.picture->width > 2048 || m.picture->height > 2048)
      std::fprintf(stderr, "mods: %s: material %s: embedded picture larger than 2048 x 2048 (left out)\n",
                   file.c_str(), m.name.c_str());
    else
      picture = m.picture;
  }
  return picture;
}

// Clamps to 0 to 1 and cuts off the fraction: 0.5 gives 15 with scale 31 and 127 with scale 255.
std::uint8_t channel(float value, float scale) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * scale);
}

void importModel(PackBuild& b, const ModPack& pack, const ModPack::ModelRepl& e, const Placing& at) {
  ImportModel model;
  std::string error;
  // A file that cannot be read returns before any entry is made, so the stage keeps its model.
  if (!readModelFile(e.file, model, error)) {
    std::fprintf(stderr, "mods: %s (model %X left as it is)\n", error.c_str(), e.id);
    return;
  }
  for (ImportModel::Tri& t : model.tris) {
    for (int k = 0; k < 3; ++k) {
      const float p[3] = {t.pos[3 * k], t.pos[3 * k + 1], t.pos[3 * k + 2]};
      at.point(p, &t.pos[3 * k]);
    }
    // Corners two and three change places with their texture coordinates. This must come before
    // the face normals are computed below, since their direction follows from the corner order.
    if (at.mirrors) {
      std::swap_ranges(t.pos + 3, t.pos + 6, t.pos + 6);
      std::swap_ranges(t.uv + 2, t.uv + 4, t.uv + 4);
    }
  }
  std::vector<Mat> mats;
  for (std::size_t i = 0; i < model.materials.size(); ++i) {
    const ImportMaterial& m = model.materials[i];
    const Picture picture = materialPicture(b, e.file, m);
    Mat mat = b.arcade ? arcadeMaterial(b, e.id, i, m.name, picture) : pcMaterial(b, m.name, picture);
    if (!mat.fromGame) {
      // Arcade colours run from 0 to 31, PC colours from 0 to 255.
      const float scale = b.arcade ? 31.0f : 255.0f;
      for (int k = 0; k < 3; ++k) mat.color[k] = channel(m.colour[k], scale);
      mat.color[3] = b.arcade ? 0 : 255;
    }
    mats.push_back(mat);
  }
  // From here on the model counts as replaced, and replaceModels passes over it in later packs.
  std::vector<Vertex>& out = b.out.models[e.id];
  b.out.modelDepth[e.id] = depthOf(pack);
  out.clear();
  for (const ImportModel::Tri& t : model.tris) {
    // A triangle with a material index outside the list gets no material and is drawn plain white.
    const Mat* mat = t.material >= 0 && static_cast<std::size_t>(t.material) < mats.size()
                         ? &mats[static_cast<std::size_t>(t.material)]
                         : nullptr;
    const float* a = t.pos;
    const float* bb = t.pos + 3;
    const float* c = t.pos + 6;
    // The normal is the cross product of two edges of the placed triangle, shared by its three
    // corners, so imported models are flat shaded. A triangle without area gets a zero normal.
    const float u[3] = {bb[0] - a[0], bb[1] - a[1], bb[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& x : n) x = length > 0 ? x / length : 0;
    for (int k = 0; k < 3; ++k) {
      Vertex v{};
      std::copy_n(t.pos + 3 * k, 3, v.pos);
      std::copy_n(n, 3, v.nrm);
      const float tu = t.uv[2 * k], tv = t.uv[2 * k + 1];
      if (mat && mat->fromGame) {
        std::copy_n(mat->rect, 4, v.rect);
        v.layer = mat->layer;
        std::copy_n(mat->color, 4, v.color);
        v.pal = mat->pal;
        v.lodCoef = mat->lodCoef;
        v.flags = static_cast<std::uint16_t>(mat->flags | vflag::DOUBLESIDED);
        v.uv[0] = tu * mat->size[0];
        // The file counts v from the bottom and the game from the top. On a 64 x 32 texture (0.5,
        // 0.25) becomes (32, 24).
        v.uv[1] = (1 - tv) * mat->size[1];
      } else {
        v.rect[2] = v.rect[3] = 1;
        v.pal = 0xFFFF;
        v.uv[0] = tu;
        v.uv[1] = 1 - tv;
        v.flags = static_cast<std::uint16_t>(vflag::DOUBLESIDED | (mat && mat->key >= 0 ? vflag::TEXTURED : 0));
        if (mat) {
          std::copy_n(mat->color, 4, v.color);
          // On PC the new picture is reached through its page number; on arcade the lodCoef below
          // selects it.
          if (!b.arcade && mat->key >= 0) v.layer = static_cast<std::uint16_t>(mat->key);
        } else {
          const std::uint8_t white = b.arcade ? 31 : 255;
          v.color[0] = v.color[1] = v.color[2] = white;
          v.color[3] = b.arcade ? 0 : 255;
        }
      }
      // Sixteen bits hold 2048 steps of 32, which matches the limit of 2047 variants plus the 0
      // that vertices without a variant keep.
      if (b.arcade && mat && mat->key >= 0) v.lodCoef = static_cast<std::uint16_t>((mat->key + 1) * 32);
      out.push_back(v);
    }
  }
  std::fprintf(stderr, "mods: %s stage %d: model %X from %s (%zu triangles, %zu materials)\n",
               sourceName(b.stage.source), b.stage.stage, e.id, e.file.c_str(), model.tris.size(),
               model.materials.size());
}

}  // namespace

// Goes through the active packs in order, and the first one that yields a model wins. Within a
// pack the listed entries come before the loose model files, so an entry overrides a file for the
// same model.
void replaceModels(PackBuild& b) {
  for (const ModPack& pack : b.store.active()) {
    if (!b.applies(pack)) continue;
    std::vector<ModPack::ModelRepl> entries;
    for (const ModPack::ModelRepl& e : pack.modelRepls)
      if (static_cast<std::uint32_t>(e.models) & b.bit) entries.push_back(e);
    for (const auto& [id, file] : pack.objFiles) {
      // A loose file has no settings of its own and takes the placement a default entry holds.
      ModPack::ModelRepl e;
      e.id = id;
      e.file = file;
      entries.push_back(e);
    }
    for (const ModPack::ModelRepl& e : entries) {
      // Skips models already replaced and models this stage does not have.
      if (b.out.models.count(e.id) || !b.stage.models.count(e.id)) continue;
      // An odd number of negative scales mirrors the model: (-1, 1, 1) does, while (-1, -1, 1) is
      // only a half turn. The pointers stay valid because entries is not changed during this loop.
      Placing at{{}, e.scale, e.offset, e.scale[0] * e.scale[1] * e.scale[2] < 0};
      importRotation(e.rotation, at.r);
      if (e.gameId)
        copyGameModel(b, pack, e, at);
      else
        importModel(b, pack, e, at);
    }
  }
}

}  // namespace vesk::detail
