// The gallery's life cycle: opening on the arcade (and PC) files, loading a
// chapter with exactly the extra models the gallery can show, the backdrop
// shader, closing again, and the developer dump of entries, motions and
// skeleton nodes.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "assets/creature_categories.h"
#include "assets/part_draw.h"
#include "game/gallery/gallery.h"
#include "game/gallery/gallery_damage_data.h"
#include "render/coplanar_layers.h"
#include "render/gl.h"

namespace vesk::game {
namespace {

// Bodies of the PC Mode characters that no entry shows; their portraits need
// them in every chapter.
constexpr int kPortraitOnlyTypes[] = {22, 49, 78};
// A skin's key is this base plus its creature type, so type 22 gets 0xF0000016, far above the
// damage model numbers, which end at 8191.
constexpr std::uint32_t kSkinKeyBase = 0xF0000000u;

// Builds a rectangle from gl_VertexID alone, without vertex buffers: ids 0 to 3 give the corners
// (0,0), (1,0), (0,1) and (1,1), the order a four-vertex triangle strip needs. uPos holds the
// lower left corner and the size in clip space. The v coordinate is flipped, so the first row of
// an uploaded picture appears at the top.
const char* const kBackdropVertex = R"(#version 330 core
uniform vec4 uPos;
uniform vec4 uUv;
out vec2 vUv;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(uPos.xy + c * uPos.zw, 0.0, 1.0);
  vUv = uUv.xy + vec2(c.x, 1.0 - c.y) * uUv.zw;
}
)";

// uMode selects the layer: 1 darkens towards the edges, 2 copies the texture, 3 paints the stage,
// 4 and 5 paint the same stage colour with a varying or a fixed alpha, 6 darkens the edges and the
// panel sides, and other values give a plain spot. In mode 4 alpha is 1 above the line uStage.y,
// drops to 0.7 just under it and climbs back to 1 at 0.45 * uStage.z below. A zero uShadow.z turns
// the shadow off, which also avoids dividing by it. The sine noise stays within half of an 8-bit
// step and breaks up banding.
const char* const kBackdropFragment = R"(#version 330 core
uniform vec4 uArea;
uniform vec3 uBase;
uniform vec4 uShadow;
uniform int uMode;
uniform sampler2D uTex;
uniform vec4 uStage;
uniform vec3 uPanels;
in vec2 vUv;
out vec4 outColour;

float shadowFactor(vec2 frag, float depth, float from) {
  if (uShadow.z == 0.0) return 1.0;
  vec2 s = (frag - uShadow.xy) / uShadow.zw;
  return 1.0 - depth * (1.0 - smoothstep(from, 1.0, length(s)));
}

vec3 stageColour(vec2 frag) {
  float h = max(uStage.z, 1.0);
  vec2 w = vec2((frag.x - uStage.x) / (0.95 * h), (frag.y - (uStage.y + 0.6 * h)) / (0.95 * h));
  float wall = exp(-dot(w, w) * 1.3);
  vec3 c = 0.6 * uBase + vec3(0.062, 0.056, 0.054) * wall;
  vec2 f = (frag - uStage.xy) / (3.4 * vec2(max(uShadow.z, 1.0), max(uShadow.w, 1.0)));
  c += vec3(0.075, 0.068, 0.064) * exp(-dot(f, f) * 1.1);
  c *= shadowFactor(frag, 0.8, 0.1);
  c += (fract(sin(dot(frag, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0;
  return max(c, vec3(0.0));
}

void main() {
  vec2 frag = gl_FragCoord.xy;
  vec2 p = (frag - uArea.xy) / uArea.zw;
  vec2 q = (p - 0.5) * 2.0;
  if (uMode == 1) {
    outColour = vec4(0.0, 0.0, 0.0, 0.65 * smoothstep(0.55, 1.45, length(q)));
  } else if (uMode == 2) {
    outColour = texture(uTex, vUv);
  } else if (uMode == 3) {
    outColour = vec4(stageColour(frag), 1.0);
  } else if (uMode == 4) {
    float d = uStage.y - frag.y;
    float a = d <= 0.0 ? 1.0 : 1.0 - 0.3 * (1.0 - smoothstep(0.0, 0.45 * uStage.z, d));
    outColour = vec4(stageColour(frag), a);
  } else if (uMode == 5) {
    outColour = vec4(stageColour(frag), uStage.w);
  } else if (uMode == 6) {
    float a = 0.6 * smoothstep(0.6, 1.5, length(q));
    float k = 0.1 * uArea.w;
    if (uPanels.x > 0.0) a = max(a, 0.38 * (1.0 - smoothstep(uPanels.x - k, uPanels.x + 1.6 * k, frag.x)));
    if (uPanels.y < uArea.x + uArea.z)
      a = max(a, 0.42 * smoothstep(uPanels.y - 1.6 * k, uPanels.y + k, frag.x));
    if (uPanels.z > 0.0) a = max(a, 0.55 * (1.0 - smoothstep(uPanels.z - k, uPanels.z + 0.5 * k, frag.y)));
    outColour = vec4(0.0, 0.0, 0.0, a);
  } else {
    vec2 c = p - vec2(0.5, 0.56);
    c.x *= uArea.z / uArea.w;
    float spot = exp(-dot(c, c) * 3.2);
    vec3 colour = uBase * (0.55 + 1.6 * spot) + vec3(0.050, 0.046, 0.044) * spot;
    colour *= shadowFactor(frag, 0.75, 0.15);
    outColour = vec4(min(colour, vec3(1.0)), 1.0);
  }
}
)";

// Every model number a chapter is asked for beside its own: the bodies of its
// entries with their extra, damage and stump models, the still models, the
// portrait-only bodies, its backdrops' sky models and the shared effects.
void gatherRequests(const CreatureAnimations& animations, int chapter, bool fromArcade, ArcadeSource* arcade,
                    std::vector<std::uint32_t>& models, std::vector<ArcadeSource::SkinRequest>& skins) {
  const int skeletons = static_cast<int>(animations.skeletons.size());
  // Skins exist for the arcade source only. A type for which skinInfo() reports nothing adds no
  // request.
  auto skinOf = [&](int type) {
    if (!fromArcade || !arcade) return;
    ArcadeSource::Skin skin;
    if (arcade->skinInfo(type, skin, 0)) skins.push_back({kSkinKeyBase + static_cast<std::uint32_t>(type), type, 0});
  };
  // Indexes the skeleton list without a check, so callers must first make sure the type lies below
  // the skeleton count. Model 0 marks a node with nothing to draw.
  auto nodeModels = [&](int type) {
    for (const SkeletonNode& node : animations.skeletons[type].nodes)
      if (node.model != 0) models.push_back(node.model);
  };
  // Numbers are appended as they are found and repeats are not filtered, so a model used by two
  // entries appears twice in the list.
  for (const GalleryEntry& entry : galleryEntries()) {
    if (entryChapter(entry) != chapter) continue;
    // An entry with a negative type has no skeleton. Its models come from a text of hexadecimal
    // numbers separated by spaces: "1A 2B" adds 26 and 43. A null text adds nothing.
    if (entry.type < 0) {
      std::istringstream words(entry.models ? entry.models : "");
      std::uint32_t model = 0;
      while (words >> std::hex >> model) models.push_back(model);
      continue;
    }
    if (entry.type >= skeletons) continue;
    nodeModels(entry.type);
    for (std::uint32_t extra : partDrawExtraModels(entry.type)) models.push_back(extra);
    // The damage and stump tables are consulted only for types below kDamageTypes.
    if (entry.type <= kDamageTypes - 1) {
      for (int c = 0; c < Gallery::kClasses; ++c)
        for (int s = 0; s < Gallery::kSteps; ++s) {
          const std::uint32_t word = damageWord(animations.maincpu, entry.type, c, s);
          // Words outside 2 to 8191 are not requested as models.
          if (word >= 2 && word <= 8191) models.push_back(word);
        }
      if (const std::uint32_t stump = stumpModel(entry.type)) models.push_back(stump);
    }
    skinOf(entry.type);
  }
  // These bodies are requested whatever the chapter is, unlike the entries above.
  for (int type : kPortraitOnlyTypes) {
    if (type >= skeletons) continue;
    nodeModels(type);
    skinOf(type);
  }
  for (int b = 0; b < kGalleryBackdropCount; ++b) {
    const Backdrop& backdrop = galleryBackdrop(b);
    if (backdrop.chapter != chapter) continue;
    for (std::int32_t sky : backdrop.skyModels) models.push_back(static_cast<std::uint32_t>(sky));
  }
  // Each frame of the splash and the spurt is a model of its own, numbered consecutively from the
  // base, so the whole run has to be requested.
  for (std::uint32_t age = 0; age < Gallery::kSplashFrames; ++age) models.push_back(Gallery::kSplashModel + age);
  for (std::uint32_t age = 0; age < Gallery::kSpurtFrames; ++age) models.push_back(Gallery::kSpurtModel + age);
}

}  // namespace

Gallery::Gallery() { options.clearColor[0] = options.clearColor[1] = options.clearColor[2] = 0; }

Gallery::~Gallery() = default;

// Folds the blood settings into one number. Rainbow wins over everything; colour 5 is a custom one
// and carries its RGB under a marker bit, so 0xFF0000 becomes 0x1FF0000; anything else is clamped
// to the presets 0 to 4.
std::int32_t Gallery::pcBloodWanted() const {
  if (blood.rainbow) return 0x3FFFFFF;
  if (blood.color == 5) return static_cast<std::int32_t>(0x1000000u | (blood.rgb & 0xFFFFFFu));
  return std::clamp(blood.color, 0, 4);
}

// Starts from a closed state, so calling it on an open gallery reloads everything. The arcade
// files are required even when models come from the PC source, because the skeletons and motions
// are read from them.
bool Gallery::open(const Paths& given, std::string& error) {
  close();
  paths = given;
  animations = CreatureAnimations();
  if (paths.arcade.empty() || !animations.load(paths.arcade, error)) {
    if (error.empty()) error = "the gallery needs the arcade files (the creatures' skeletons and motions)";
    return false;
  }
  ArcadeConfig arcadeConfig;
  arcadeConfig.regionDir = paths.arcade;
  arcadeConfig.texSetsFile = paths.textures;
  arcadeConfig.dumpDir = paths.dumps;
  // As the game view loads them: texture sets without a dump take their
  // colours from the ROM, so a chapter loads from the region files alone.
  arcadeConfig.romColors = true;
  arcade = std::make_unique<ArcadeSource>(arcadeConfig);
  // A source that is not available is dropped, so from here on a null pointer is the one sign that
  // it cannot be used.
  if (!arcade->available()) arcade.reset();
  if (!paths.pc.empty()) {
    // A blood choice made in the gallery takes precedence over the one passed in with the paths.
    pcBlood = bloodSet ? pcBloodWanted() : paths.pcBlood;
    PcConfig pcConfig;
    pcConfig.dir = paths.pc;
    pcConfig.blood = static_cast<std::uint32_t>(pcBlood);
    pc = std::make_unique<PcSource>(pcConfig);
    if (!pc->available()) pc.reset();
  }
  if (!arcade && !pc) {
    error = "no model source";
    return false;
  }
  if (!renderer.init(error) || !backdropInit(error)) return false;
  options.clearColor[0] = 0.03f;
  options.clearColor[1] = 0.025f;
  options.clearColor[2] = 0.03f;
  // If the selected source did not open, switch to the other. The check above guarantees that at
  // least one exists.
  if ((source == Source::Arcade && !arcade) || (source == Source::Pc && !pc))
    source = arcade ? Source::Arcade : Source::Pc;
  isOpen = true;
  // The dump steps through every entry but puts the current index back, so select() still opens
  // the intended one.
  if (const char* dump = std::getenv("VESK_GALLERY_DUMP")) writeDump(dump);
  select(current);
  return true;
}

// Does nothing unless open() succeeded. Stage data is released while the renderer is still
// running, and the map is cleared afterwards, so pointers handed out by stage() are dead once this
// returns. Clearing the failed set lets those chapters be tried again after reopening.
void Gallery::close() {
  if (!isOpen) return;
  for (auto& [key, data] : stages) renderer.release(*data);
  stages.clear();
  failedStages.clear();
  colourKeys.clear();
  renderer.shutdown();
  if (backdropProgram) gl::DeleteProgram(backdropProgram);
  if (backdropVao) gl::DeleteVertexArrays(1, &backdropVao);
  backdropProgram = backdropVao = 0;
  lastPaletteColour = 0;
  fx.clear();
  arcade.reset();
  pc.reset();
  isOpen = false;
}

// Returns the chapter's data, loading it on first use. The stages map owns it, and callers borrow
// the pointer until close(). A failed load is remembered and gives null at once next time, instead
// of repeating a slow attempt; a missing source gives null without being recorded.
StageData* Gallery::stage(Source from, int chapter) {
  const auto key = std::make_pair(from, chapter);
  if (const auto cached = stages.find(key); cached != stages.end()) return cached->second.get();
  if (failedStages.count(key)) return nullptr;
  // The cast gives both branches of the conditional a common type, since the two sources are
  // different classes.
  AssetSource* src = from == Source::Arcade ? static_cast<AssetSource*>(arcade.get()) : pc.get();
  if (!src) return nullptr;
  std::vector<std::uint32_t> models;
  std::vector<ArcadeSource::SkinRequest> skins;
  gatherRequests(animations, chapter, from == Source::Arcade, arcade.get(), models, skins);
  // The requests have to be in place before loadStage() runs, as the chapter is loaded once and
  // then cached.
  src->requestModels(chapter, models);
  if (from == Source::Arcade) arcade->skinRequests[chapter] = skins;
  const std::uint64_t began = SDL_GetTicks();
  std::string error;
  std::unique_ptr<StageData> data = src->loadStage(chapter, error);
  if (!data) {
    SDL_Log("gallery: %s Chapter %d: %s", sourceName(from), chapter + 1, error.c_str());
    failedStages.insert(key);
    return nullptr;
  }
  // Marking and uploading must both come before the loops below, which throw away the vertices and
  // pages held in main memory.
  for (auto& [id, model] : data->models) markCoplanarLayers(model);
  renderer.upload(*data);
  for (auto& [id, model] : data->models)
    for (Mesh& mesh : model.meshes) {
      // The count is saved first because the vector's own size is zero after the swap.
      mesh.keptVertexCount = mesh.vertices.size();
      // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
      std::vector<Vertex>().swap(mesh.vertices);
      std::vector<Mesh::SortKey>().swap(mesh.sortKeys);
    }
  for (TextureSet& set : data->textureSets) {
    std::vector<std::vector<std::uint8_t>>().swap(set.pages);
    std::vector<std::vector<std::uint8_t>>().swap(set.altPages);
  }
  SDL_Log("gallery: %s Chapter %d loaded (%zu models, %llu ms)", sourceName(from), chapter + 1, data->models.size(),
          static_cast<unsigned long long>(SDL_GetTicks() - began));
  // Taken before the move, which leaves data null.
  StageData* kept = data.get();
  stages[key] = std::move(data);
  return kept;
}

bool Gallery::backdropInit(std::string& error) {
  std::string log;
  const GLuint vertex = gl::compileStage(GL_VERTEX_SHADER, kBackdropVertex, "gallery", 1025, log);
  if (!vertex) {
    error = "gallery backdrop shader: " + log;
    return false;
  }
  const GLuint fragment = gl::compileStage(GL_FRAGMENT_SHADER, kBackdropFragment, "gallery", 1025, log);
  if (!fragment) {
    // The vertex stage has already compiled, so it is deleted here or it would leak.
    gl::DeleteShader(vertex);
    error = "gallery backdrop shader: " + log;
    return false;
  }
  backdropProgram = gl::linkStages(vertex, fragment, "gallery", 1025, log);
  if (!backdropProgram) {
    error = "gallery backdrop shader link failed";
    return false;
  }
  auto at = [&](const char* name) { return gl::GetUniformLocation(backdropProgram, name); };
  uArea = at("uArea");
  uBase = at("uBase");
  uShadow = at("uShadow");
  uMode = at("uMode");
  uStage = at("uStage");
  uPanels = at("uPanels");
  uPos = at("uPos");
  uUv = at("uUv");
  // Uniform1i acts on the program in use, so this must come first. The sampler then stays on
  // texture unit 0.
  gl::UseProgram(backdropProgram);
  gl::Uniform1i(at("uTex"), 0);
  // The vertex array holds no attributes, but a core profile context draws nothing unless one is
  // bound.
  gl::GenVertexArrays(1, &backdropVao);
  return true;
}

// Overwrites the file at the path, or silently returns when it cannot be opened. The motion list
// printed for an entry is the one pick() builds from current, which is why current is moved along
// and restored at the end.
void Gallery::writeDump(const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) return;
  const int kept = current;
  const auto& entries = galleryEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    current = static_cast<int>(i);
    pick();
    std::fprintf(out, "%s type %d:", entries[i].key, entries[i].type);
    if (entries[i].type >= 0)
      for (int m : motions) std::fprintf(out, " %d=%s", m, animations.motionName(m).c_str());
    std::fputc('\n', out);
  }
  for (std::size_t j = 0; j < animations.motions.size(); ++j)
    std::fprintf(out, "motion %zu %s joints %d frames %d\n", j, animations.motionName(static_cast<int>(j)).c_str(),
                 animations.motions[j].channels, animations.motions[j].frames);
  const std::vector<std::string> names = arcadeObjectNames(animations.mainData);
  for (std::size_t t = 0; t < animations.skeletons.size(); ++t) {
    const auto& nodes = animations.skeletons[t].nodes;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      const SkeletonNode& node = nodes[n];
      // A model number beyond the name table prints an empty name.
      const char* name = node.model < names.size() ? names[node.model].c_str() : "";
      std::fprintf(out, "node type %zu %zu parent %d role %d class %d model %X %s\n", t, n, node.parent, node.part,
                   animations.partClass(static_cast<int>(t), node.part, 3), node.model, name);
    }
  }
  std::fclose(out);
  current = kept;
}

}  // namespace vesk::game
