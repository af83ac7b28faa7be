// The listing of one chosen frame's draw items (VESK_LIST_DRAWN_AT), with the
// developer dumps it may add: the items' world triangles, the census of
// their vertex colour keys and the raw vertices of one placement's model.
// Nothing here changes what is drawn.
#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "game/view/game_view.h"

namespace vesk::game {
namespace {

// Equals the number of values that the 5-bit mask in lightingParameter() can give, so its result
// always fits the census array.
constexpr int kParameters = 32;

// Takes bits 8 to 12 of the flags: 0x1A03 gives 0x1A, that is 26.
int lightingParameter(const Vertex& v) { return (v.flags >> 8) & 31; }

// Whether a mesh is drawn with the item's texture set.
bool counts(const Mesh& mesh, int variant) { return mesh.variant < 0 || mesh.variant == variant; }

// The world dump's file, opened once for the process (null when it failed).
std::FILE* worldDump(const char* path) {
  // The static initialiser runs once, so only the first path counts, and a failed open is not
  // tried again.
  static std::FILE* const file = std::fopen(path, "w");
  return file;
}

// Writes two camera lines ahead of the first item, then one line per triangle: the placement's id
// in hex and nine world coordinates.
void dumpWorld(const char* path, const Runtime& runtime, const DrawItem& item) {
  static bool cameraWritten = false;
  std::FILE* file = worldDump(path);
  if (!file) return;
  if (!cameraWritten) {
    cameraWritten = true;
    const M34 toWorld = GameView::cameraToWorld(runtime.camera.data());
    const auto& m = runtime.camera;
    // "cam" is the camera's position in the world, while "camr" holds the rotation as the runtime
    // keeps it, not the inverted one.
    std::fprintf(file, "cam %g %g %g\n", toWorld.m[9], toWorld.m[10], toWorld.m[11]);
    std::fprintf(file, "camr %g %g %g %g %g %g %g %g %g focal %g\n", m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7],
                 m[8], static_cast<double>(runtime.focal));
  }
  const Placement& p = *item.placement;
  for (const Mesh& mesh : item.model->meshes) {
    if (!counts(mesh, item.variant)) continue;
    // Three vertices make a triangle; the bound leaves out an incomplete last one, so 7 vertices
    // give two triangles.
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
      std::fprintf(file, "%x", p.id);
      for (std::size_t k = i; k < i + 3; ++k) {
        const float* v = mesh.vertices[k].pos;
        // Row r of the placement's rotation times the vertex, plus its position.
        for (int r = 0; r < 3; ++r)
          std::fprintf(file, " %g", p.rot[3 * r] * v[0] + p.rot[3 * r + 1] * v[1] + p.rot[3 * r + 2] * v[2] + p.pos[r]);
      }
      std::fputc('\n', file);
    }
  }
  // The file stays open between items and frames, so each item's lines are flushed at once.
  std::fflush(file);
}

// Writes one line of 19 numbers per vertex, in model space. The file is opened anew each time, so
// when several items share the chosen id the last one remains.
void dumpModel(const DrawItem& item) {
  std::FILE* file = std::fopen("model_dump.txt", "w");
  if (!file) return;
  for (const Mesh& mesh : item.model->meshes) {
    if (!counts(mesh, item.variant)) continue;
    for (const Vertex& v : mesh.vertices)
      std::fprintf(file, "%g %g %g %g %g %g %g %g %d %d %d %d %d %d %d %d %d %d %d\n", v.pos[0], v.pos[1], v.pos[2],
                   v.nrm[0], v.nrm[1], v.nrm[2], v.uv[0], v.uv[1], v.rect[0], v.rect[1], v.rect[2], v.rect[3], v.layer,
                   v.flags, v.pal, v.color[0], v.color[1], v.color[2], v.color[3]);
  }
  std::fclose(file);
}

// Counts triangles by the colour key of their first vertex; the other two vertices are not looked
// at. The map sorts the keys, so equal models give equal text.
std::string colourCensus(const DrawItem& item) {
  std::map<std::string, int> keys;
  for (const Mesh& mesh : item.model->meshes) {
    if (!counts(mesh, item.variant)) continue;
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) {
      const Vertex& v = mesh.vertices[i];
      char key[96];
      // After the palette and three colour values, l is the fourth colour value, t the lowest flag
      // bit, f all flags in hex, and r the rectangle followed by the layer.
      std::snprintf(key, sizeof key, "p%d:%d,%d,%d:l%d:t%d:f%x:r%d,%d,%d,%d,%d", v.pal, v.color[0], v.color[1],
                    v.color[2], v.color[3], v.flags & 1, v.flags, v.rect[0], v.rect[1], v.rect[2], v.rect[3], v.layer);
      ++keys[key];
    }
  }
  std::string text = " colours";
  for (const auto& [key, count] : keys) {
    text += ' ';
    text += key;
    text += 'x';
    text += std::to_string(count);
  }
  return text;
}

}  // namespace

// Acts only in the frame whose decimal number the variable gives. It logs the current texture set
// first, then one line for each item in frameItems.
void GameView::listDrawn(const Runtime& runtime) {
  const char* at = std::getenv("VESK_LIST_DRAWN_AT");
  if (!at || std::strtoull(at, nullptr, 10) != runtime.frameNumber) return;

  // Stays null without an arcade stage or with a variant outside its sets; the log then shows
  // light known as -1 and leaves out the levels.
  const TextureSet* set = currentVariant >= 0 && arcadeStage &&
                                  currentVariant < static_cast<int>(arcadeStage->textureSets.size())
                              ? &arcadeStage->textureSets[static_cast<std::size_t>(currentVariant)]
                              : nullptr;
  SDL_Log("drawn: texture area %d, zone %d, set %d light known %d", runtime.area, zone, currentVariant,
          set ? int{set->lightKnown} : -1);
  if (set) {
    std::string levels;
    for (int k = 0; k < kParameters; ++k) {
      char pair[32];
      std::snprintf(pair, sizeof pair, " %d/%d", static_cast<int>(set->diffuse[k]), static_cast<int>(set->ambient[k]));
      levels += pair;
    }
    SDL_Log("drawn: set light %.2f %.2f %.2f, diffuse/ambient:%s", set->light[0], set->light[1], set->light[2],
            levels.c_str());
  }

  for (const DrawItem& item : frameItems) {
    int census[kParameters] = {};
    // Counts the item's triangles per lighting parameter, again by first vertex.
    for (const Mesh& mesh : item.model->meshes)
      if (counts(mesh, item.variant))
        for (std::size_t i = 0; i < mesh.vertices.size(); i += 3) ++census[lightingParameter(mesh.vertices[i])];
    std::string params;
    for (int k = 0; k < kParameters; ++k)
      if (census[k] != 0) {
        char entry[24];
        // " 5x12" means that 12 triangles use parameter 5; unused parameters are not listed.
        std::snprintf(entry, sizeof entry, " %dx%d", k, census[k]);
        params += entry;
      }
    if (const char* path = std::getenv("VESK_DUMP_WORLD")) dumpWorld(path, runtime, item);
    if (std::getenv("VESK_LIST_COLOURS")) {
      const char* model = std::getenv("VESK_DUMP_MODEL");
      // The id is read as hex, with or without 0x, so "1a" picks placement 26. This dump is
      // reached only when VESK_LIST_COLOURS is set too.
      if (model && std::strtoul(model, nullptr, 16) == item.placement->id) dumpModel(item);
      params += colourCensus(item);
    }
    const Placement& p = *item.placement;
    const auto& sets = item.stage->textureSets;
    // Looked up in the item's own stage, which need not be the one whose set was logged above; -1
    // when its variant names no set there.
    const int area = item.variant >= 0 && item.variant < static_cast<int>(sets.size())
                         ? static_cast<int>(sets[static_cast<std::size_t>(item.variant)].tag)
                         : -1;
    SDL_Log("drawn: %s %#x %s at %.0f %.0f %.0f fade %.2f variant %d (area %d, %zu valid)%s light %d %.2f %.2f %.2f "
            "params%s",
            sourceName(item.stage->source), p.id, item.model->name.c_str(), p.pos[0], p.pos[1], p.pos[2], item.fade,
            item.variant, area, item.model->sets.size(), item.background ? " (sky)" : "", int{item.ownLight},
            item.light[0], item.light[1], item.light[2], params.c_str());
  }
}

}  // namespace vesk::game
