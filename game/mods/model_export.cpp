/*
 * Turns loaded stage data into files a modelling program can open. exportModels goes through the
 * stages of one asset source and offers each model still wanted to exportStageModel, which writes
 * every triangle with its own three vertices. The first vertex decides the triangle's material
 * through materialOf, and the first use of a material name also writes its MTL entry and picture.
 * An id leaves the wanted set only after a successful write, so a later stage can still supply it.
 */
#include "game/mods/model_export.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "assets/texture_ids.h"
#include "game/mods/texture_export.h"
#include "render/png.h"

namespace vesk {
namespace fs = std::filesystem;

namespace {

// Owns one output file and closes it on every way out. Copying is deleted because two owners would
// close the same handle; f is null when opening failed.
struct File {
  std::FILE* f = nullptr;
  explicit File(const fs::path& path) : f(std::fopen(path.string().c_str(), "wb")) {}
  ~File() {
    if (f) std::fclose(f);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
};

// The material of a triangle by its first vertex: false when its texture
// cannot be named (the triangle is left out).
struct Material {
  std::string name;
  bool textured = false;
  TexEntry entry;
  float rgb[3] = {1, 1, 1};
  // Texture size in texels, the divisor that brings vertex coordinates to the 0 to 1 range; 1 for
  // plain colours.
  float du = 1, dv = 1;
};

// The set must be a valid index into the stage's texture sets, as exportStageModel makes sure; a
// stage without sets is refused before any indexing.
bool materialOf(const StageData& stage, int set, const Vertex& v, Material& m) {
  const bool arcade = stage.source == Source::Arcade;
  if (stage.textureSets.empty()) return false;
  char name[64];
  if (v.flags & vflag::TEXTURED) {
    m.textured = true;
    m.entry = {};
    if (arcade) {
      const TextureSet& ts = stage.textureSets[static_cast<std::size_t>(set)];
      m.entry.set = set;
      m.entry.page = v.layer & 1;
      m.entry.x = v.rect[0];
      m.entry.y = v.rect[1];
      m.entry.width = v.rect[2];
      m.entry.height = v.rect[3];
      m.entry.translucent = (v.flags & vflag::TRANSLUCENT) != 0;
      m.entry.palette = v.pal;
      m.entry.lumaBase = v.color[3] & 127;
      // The page is 0 or 1, so both pages must exist before the hash reads them.
      if (ts.pages.size() < 2 || m.entry.width > 2048 || m.entry.height > 1024) return false;
      // What follows the underscore is the ID form textureKeyOf accepts, so the edited picture can
      // go back under the same name.
      m.name = "tex_" + arcadeHash(ts, m.entry.page, m.entry.x, m.entry.y, m.entry.width, m.entry.height) + "-c" +
               std::to_string(v.pal);
      m.du = static_cast<float>(m.entry.width);
      m.dv = static_cast<float>(m.entry.height);
    } else {
      const TextureSet& ts = stage.textureSets[0];
      // The layer indexes pageNumbers in the next line.
      if (v.layer >= ts.pageNumbers.size()) return false;
      std::snprintf(name, sizeof name, "page_p%04u", static_cast<unsigned>(ts.pageNumbers[v.layer]));
      m.name = name;
      m.entry.key = v.layer;
      m.entry.width = m.entry.height = ts.width;
      m.du = m.dv = static_cast<float>(ts.width);
    }
    return true;
  }
  m.textured = false;
  m.du = m.dv = 1;
  if (arcade) {
    const std::vector<std::uint16_t>& palette = stage.textureSets[static_cast<std::size_t>(set)].basePalette;
    // An entry beyond the palette becomes white: 0x7FFF has all three five-bit parts at 31.
    const std::uint16_t c = v.pal < palette.size() ? palette[v.pal] : 0x7FFF;
    // Red sits in the lowest five bits, then green, then blue: 0x001F gives 1, 0, 0.
    for (int k = 0; k < 3; ++k) m.rgb[k] = static_cast<float>((c >> (5 * k)) & 31) / 31.0f;
  } else {
    for (int k = 0; k < 3; ++k) m.rgb[k] = static_cast<float>(v.color[k]) / 255.0f;
  }
  // The name comes from the colour, so equal colours share one material. A part of 16/31 becomes
  // 131, written "83".
  std::snprintf(name, sizeof name, "colour_%02x%02x%02x", static_cast<unsigned>(m.rgb[0] * 255),
                static_cast<unsigned>(m.rgb[1] * 255), static_cast<unsigned>(m.rgb[2] * 255));
  m.name = name;
  return true;
}

}  // namespace

bool exportStageModel(const StageData& stage, const Model& model, const std::string& folder) {
  const fs::path dir(folder);
  std::error_code ec;
  // The error is not looked at here; a folder that could not be made shows up when the files fail
  // to open.
  fs::create_directories(dir, ec);
  char base[128];
  std::snprintf(base, sizeof base, "%s_o%04x", sanitise(model.name.empty() ? "model" : model.name).c_str(), model.id);
  File obj(dir / (std::string(base) + ".obj")), mtl(dir / (std::string(base) + ".mtl"));
  if (!obj.f || !mtl.f) return false;
  std::fprintf(obj.f,
               "# vesk --export-models: model %x (%s), %s models, in its own space (left-handed: x right, y up, z "
               "forward). docs/modding.md\nmtllib %s.mtl\n",
               model.id, model.name.c_str(), sourceName(stage.source), base);
  const int sets = static_cast<int>(stage.textureSets.size());
  // Clamps to the sets there are: with three sets, 5 becomes 2 and -1 becomes 0.
  const int set = sets < 2 || model.textureSet < 0 ? 0 : std::min(model.textureSet, sets - 1);
  std::set<std::string> written;
  std::string previous;
  int n = 0;
  for (const Mesh& mesh : model.meshes) {
    // A mesh with a negative variant belongs to every texture set; others must match the model's
    // own number, before clamping.
    if ((mesh.variant >= 0 && mesh.variant != model.textureSet) || mesh.vertices.size() < 3) continue;
    // One or two vertices left over at the end are not written.
    for (std::size_t t = 0; t + 3 <= mesh.vertices.size(); t += 3) {
      Material m;
      if (!materialOf(stage, set, mesh.vertices[t], m)) continue;
      if (written.insert(m.name).second) {
        if (m.textured) {
          std::fprintf(mtl.f, "newmtl %s\nKd 1 1 1\nmap_Kd %s.png\n\n", m.name.c_str(), m.name.c_str());
          ReplImage img;
          if (textureRgba(stage, m.entry, img))
            writePngRgba((dir / (m.name + ".png")).string(), img.width, img.height, img.rgba);
        } else {
          std::fprintf(mtl.f, "newmtl %s\nKd %g %g %g\n\n", m.name.c_str(), m.rgb[0], m.rgb[1], m.rgb[2]);
        }
      }
      // In OBJ a usemtl line holds until the next one, so it is needed only on a change.
      if (m.name != previous) std::fprintf(obj.f, "usemtl %s\n", m.name.c_str());
      previous = m.name;
      for (std::size_t k = t; k < t + 3; ++k) {
        const Vertex& v = mesh.vertices[k];
        // The vertical coordinate is flipped, since OBJ counts it from the bottom: 16 of 64 texels
        // becomes 0.75.
        std::fprintf(obj.f, "v %g %g %g\nvt %g %g\n", v.pos[0], v.pos[1], v.pos[2], v.uv[0] / m.du,
                     1 - v.uv[1] / m.dv);
      }
      // OBJ indices start at 1 and n counts vertices already written, so the second triangle is 4,
      // 5, 6. It must grow only with written triangles.
      std::fprintf(obj.f, "f %d/%d %d/%d %d/%d\n", n + 1, n + 1, n + 2, n + 2, n + 3, n + 3);
      n += 3;
    }
  }
  return n > 0;
}

int exportModels(const std::string& outDir, int source, const std::string& arcadeDir, const std::string& pcDir,
                 const std::vector<std::uint32_t>& ids, std::string& error) {
  const bool pc = source == 1;
  const fs::path dir = fs::path(outDir) / (pc ? "pc" : "arcade") / "models";
  // A set, so an id given twice is written and counted once.
  std::set<std::uint32_t> left(ids.begin(), ids.end());
  const std::unique_ptr<AssetSource> src = exportSource(pc, arcadeDir, pcDir, error);
  if (!src) return -1;
  int written = 0;
  for (int i = 0; i < (pc ? 7 : 4) && !left.empty(); ++i) {
    src->requestModels(i, ids);
    std::string loadError;
    const std::unique_ptr<StageData> stage = src->loadStage(i, loadError);
    if (!stage) continue;
    for (auto it = left.begin(); it != left.end();) {
      const auto model = stage->models.find(*it);
      if (model != stage->models.end() && model->second.triangleCount() > 0 &&
          exportStageModel(*stage, model->second, dir.string())) {
        ++written;
        // erase returns the next iterator, so only the other branch advances.
        it = left.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const std::uint32_t id : left) std::fprintf(stderr, "export: model %X: not found (or no triangles)\n", id);
  return written;
}

}  // namespace vesk
