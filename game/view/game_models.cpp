// One model the game drew, as the view draws it: which stage data serve it
// (the chapter's arcade or PC stage, the PC edition's alternative world,
// another chapter's world), which model, texture set and place, and the
// records the floor pull reads afterwards. Every case where the data lack a
// model is logged once per model.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/part_draw.h"
#include "game/gallery/gallery_catalogue.h"
#include "game/mods/builtin_mods.h"
#include "game/view/game_view.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

constexpr std::uint32_t kHermitHead = 6873, kHermitHeadBare = 6854;
constexpr std::uint32_t kCarFront = 2384, kCarBack = 2385, kMorthane = 7435;
constexpr std::uint8_t kCarScene = 6;  // the chapter byte of the car ride
constexpr std::uint32_t kShotDebris = 0x95630;
constexpr std::uint32_t kDebrisModels[] = {1632, 1633};
// Models of bodies that are drawn as plain models: hit marks and sparks.
constexpr std::uint32_t kPlainBodyModels[][2] = {{7, 35}, {431, 447}, {1131, 1187}};
// The world of chapter 4 serves the dressed actors of other areas.
constexpr int kActorChapter = 3;
// The gallery looks whose colour rows dress the actors of areas 2, 11, 12.
constexpr int kActorLooks[][2] = {{2, 67}, {11, 60}, {12, 78}};
constexpr float kDepthBias = 0.00001f;

bool envSet(const char* name) { return std::getenv(name) != nullptr; }

const Model* drawable(const StageData& stage, std::uint32_t id) {
  const auto found = stage.models.find(id);
  return found != stage.models.end() && found->second.triangleCount() > 0 ? &found->second : nullptr;
}

bool endsWith(const std::string& s, const char* tail) {
  const std::string t = tail;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// VESK_DEV_TYPE_AREA's "type:area": the bodies of that type drawn with the
// texture set of that area.
struct TypeArea {
  bool on = false;
  int type = 0, area = 0;
};
TypeArea typeArea() {
  TypeArea t;
  if (const char* v = std::getenv("VESK_DEV_TYPE_AREA")) t.on = std::sscanf(v, "%d:%d", &t.type, &t.area) == 2;
  return t;
}

// Whether the body's type word (its page mapped) is type.
bool bodyTypeIs(const Runtime& runtime, std::uint32_t body, int type) {
  int actual = 0;
  return bodyTypeOf(runtime.mem, body, actual) && actual == type;
}

// The colour rows an actor of another area is dressed with: the area's own,
// its gallery look's, or the look the area's actors wear; null for none.
const char* actorRows(const Runtime& runtime, int area) {
  if (const auto rows = runtime.areaRows.find(area); rows != runtime.areaRows.end()) return rows->second.c_str();
  int look = -1;
  if (const auto found = runtime.areaLooks.find(area); found != runtime.areaLooks.end()) {
    look = found->second;
  } else {
    for (const auto& [a, l] : kActorLooks)
      if (a == area) look = l;
  }
  return look >= 0 ? galleryLook(look).rows : nullptr;
}

}  // namespace

int GameView::actorSet(const Runtime& runtime, std::uint32_t id, const StageData*& from) {
  const auto actor = runtime.actorAreas.find(id);
  if (!arcadeModels || actor == runtime.actorAreas.end() || !from ||
      (from != arcadeStage.get() && from != extraArcade.get()))
    return -1;
  const int area = actor->second;
  int set = -1;
  if (area == runtime.area && arcadeStage) {
    set = lastSetOfArea(*arcadeStage, area);
    if (set >= 0) from = arcadeStage.get();
  }
  if (set < 0 && ensureExtra(kActorChapter, runtime) && extraArcade && extraArcade->models.count(id) != 0) {
    for (std::size_t j = 0; j < extraArcade->textureSets.size(); ++j) {
      if (static_cast<int>(extraArcade->textureSets[j].tag) != area) continue;
      set = static_cast<int>(j);
      from = extraArcade.get();
      if (actorRowsStage != extraArcade.get()) {
        actorRowsSets.clear();
        actorRowsStage = extraArcade.get();
      }
      if (!actorRowsSets.insert(set).second || !arcadeSource) continue;
      const char* rows = actorRows(runtime, area);
      std::vector<std::uint8_t> table;
      arcadeSource->buildColorXlat(area, parseColorRows(rows), table);
      renderer.updateXlat(*extraArcade, set, table);
      SDL_Log("view: actor models of area %d drawn from chapter 4's set %d (rows \"%s\", chapter's area %d)", area,
              set, rows ? rows : "", static_cast<int>(runtime.area));
    }
  }
  if (set < 0 && actorNoSetLogged.insert(id).second)
    SDL_Log("view: actor model %#x (area %d) has no texture set: extra stage %d loaded %d, model there %d", id, area,
            extraChapter, extraArcade ? 1 : 0, extraArcade && extraArcade->models.count(id) ? 1 : 0);
  return set;
}

void GameView::drawGameModel(const Runtime& runtime, std::uint32_t id, const M34& m, const DrawModel& d,
                             int category) {
  static const char* const onlyType = std::getenv("VESK_DEV_ONLY_TYPE");
  static const bool fallbackExempt = [] {
    const char* v = std::getenv("VESK_MIX_FALLBACK_EXEMPT");
    return v && v[0] == '1';
  }();
  static const TypeArea devTypeArea = typeArea();
  static const char* const carPush = std::getenv("VESK_CAR_PUSH");
  static const char* const morthanePull = std::getenv("VESK_MORTHANE_PULL");
  static const bool pcFloorPull = envSet("VESK_PC_FLOOR_PULL");
  port::Mem& mem = runtime.mem;

  // 1-3. Nothing, models of another type than the one asked for, skies.
  if (id == 0) return;
  if (onlyType && d.body != 0 && !bodyTypeIs(runtime, d.body, std::atoi(onlyType))) return;
  if (d.sky == 1) {
    if (!skyOn) return;
    if (const char* only = std::getenv("VESK_SKY_ONLY"); only && id != std::strtoul(only, nullptr, 16)) return;
  }

  // 4. The stage: the arcade's, the PC's or the PC's alternative world.
  const StageData* from = arcadeStage.get();
  if (pcStage && !(mixed && (pcCategories & (1u << category)) == 0)) {
    if (frameAlt && drawable(*frameAlt, id)) {
      from = frameAlt;
    } else if (frameAlt && pcWorldIds.count(id) != 0) {
      if (!mixed) {
        logPcGap(id, "drawn by the game, not in this chapter's PC world file");
        return;
      }
    } else {
      from = pcStage.get();
    }
  }

  // 5. A mixed scene falls back to the arcade's model, but for the extras.
  if (mixed && from == pcStage.get() && !drawable(*pcStage, id)) {
    const Model* arcade = nullptr;
    if (arcadeStage)
      if (const auto found = arcadeStage->models.find(id); found != arcadeStage->models.end()) arcade = &found->second;
    const std::string name = arcade ? arcade->name : std::string();
    if (!mixExtras || fallbackExempt)
      if (d.shadow != 0 || (name.size() >= 4 && endsWith(name, "_DD")) || name.find("_tore") != std::string::npos)
        return;
    from = arcadeStage.get();
    if (pcGapsLogged.insert(id).second)
      SDL_Log("Mixed models: %#x (%s) has no PC model: the arcade's drawn", id, name.empty() ? "-" : name.c_str());
  }

  // 6. Another chapter's world drawn in this one.
  if (from && from == arcadeStage.get() && arcadeModels && extraArcade && extraVariant >= 0 &&
      drawable(*extraArcade, id))
    from = extraArcade.get();

  // 7. Dressed actors of another texture area.
  const int areaSet = actorSet(runtime, id, from);

  // 8. The Hermit's bare head.
  if (id == kHermitHead && from && *hermitHeadSettings() && drawable(*from, kHermitHeadBare))
    id = kHermitHeadBare;

  // 9. The model.
  const Model* model = from ? drawable(*from, id) : nullptr;
  const bool pcData = from && from->source == Source::Pc;
  if (!model) {
    if (pcData)
      logPcGap(id, "drawn by the game");
    else if (notLoadedLogged.insert(id).second)
      SDL_Log("model %#x drawn by the game is not loaded", id);
    return;
  }

  // 10. The items point into the placement records, which never grow here.
  if (framePlacements.size() >= framePlacements.capacity()) return;

  // 11. A world object of PC data is placed relative to its world placement.
  M34 place = m;
  if (from != arcadeStage.get() &&
      std::any_of(from->placements.begin(), from->placements.end(), [&](const Placement& p) { return p.id == id; })) {
    const auto world = firstPlacement.find(id);
    const bool relative = world != firstPlacement.end() && world->second;
    if (relative) {
      const Placement& p = *world->second;
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          float s = 0;
          for (int k = 0; k < 3; ++k) s += m.m[3 * r + k] * p.rot[3 * c + k];
          place.m[3 * r + c] = s;
        }
      for (int r = 0; r < 3; ++r)
        place.m[9 + r] = m.m[9 + r] - (place.m[3 * r] * p.pos[0] + place.m[3 * r + 1] * p.pos[1] +
                                       place.m[3 * r + 2] * p.pos[2]);
    }
    if (pcObjectsLogged.insert(id).second) {
      const auto frame = static_cast<unsigned long long>(runtime.frameNumber);
      if (relative)
        SDL_Log("PC world object %#x drawn by the game (frame %llu): placed relative to its world placement", id, frame);
      else
        SDL_Log("PC world object %#x drawn by the game (frame %llu) has no arcade placement: drawn as the game places it",
                id, frame);
    }
  }

  // 12. The placement record.
  Placement& placement = framePlacements.emplace_back();
  placement.id = placement.model = id;
  std::copy(place.m.begin() + 9, place.m.end(), placement.pos);
  std::copy(place.m.begin(), place.m.begin() + 9, placement.rot);
  placement.row = -1;

  // 13. The texture set.
  int variant = model->textureSet;
  if (from == arcadeStage.get() && currentVariant >= 0 && takesSet(*model, currentVariant)) variant = currentVariant;
  if (devTypeArea.on && from == arcadeStage.get() && d.body != 0 && bodyTypeIs(runtime, d.body, devTypeArea.type))
    if (const int set = lastSetOfArea(*arcadeStage, devTypeArea.area); set >= 0) variant = set;
  if (from == extraArcade.get() && extraVariant >= 0 && takesSet(*model, extraVariant)) variant = extraVariant;
  if (areaSet >= 0) variant = areaSet;

  // 14. Depth push of the car and of Morthane.
  float push = 0;
  if ((d.model == kCarFront || d.model == kCarBack) && mem.u8(A::kChapter) == kCarScene)
    push = carPush ? static_cast<float>(std::atof(carPush)) : pcData ? 20.0f : 8.0f;
  else if (d.model == kMorthane && std::fabs(m.m[3]) < 0.5f)
    push = morthanePull ? -static_cast<float>(std::atof(morthanePull)) : -2.0f;

  // 15. The kind of item.
  std::uint8_t kind = 0;
  if (d.shadow == 0 && d.sky == 0) {
    const std::uint32_t routine = d.task != 0 && mem.host(d.task) ? mem.u32(d.task) : 0;
    const bool plainModel = std::any_of(std::begin(kPlainBodyModels), std::end(kPlainBodyModels),
                                        [&](const auto& r) { return d.model >= r[0] && d.model <= r[1]; });
    if (routine == kShotFlashRoutine)
      kind = 2;
    else if (routine == kShotDebris && std::find(std::begin(kDebrisModels), std::end(kDebrisModels), d.model) !=
                                           std::end(kDebrisModels))
      kind = 3;
    else if ((d.body != 0 || d.bossPart != 0) && !plainModel)
      kind = 1;
  }

  // 16-19. Blood hue, the afterimage's word, flatness and fade.
  float bloodHue = -1;
  if (d.shadow == 0) bloodHue = d.part != 0 ? creatureBloodHue(d.body) : creatureBloodKeepsRows(d.body) ? 6.0f : -1.0f;
  const std::uint16_t afterimage = magicianAfterimageItemWord(runtime, d.model, d.task, pcData);
  float most = 0, least = 1e30f;
  for (int k = 0; k < 3; ++k) {
    const float extent = model->boundsMax[k] - model->boundsMin[k];
    most = std::max(most, extent);
    least = std::min(least, extent);
  }
  const float* r = m.m.data();
  const float det = r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
                    r[2] * (r[3] * r[7] - r[4] * r[6]);
  const bool flat = most * 0.01f >= least || std::fabs(det) < 0.0001f;

  // 20. The floor: decals and shadows lie on it, bodies are pulled up to it.
  const std::uint64_t index = frameItems.size();
  float floorY = 0;
  std::uint8_t floorPull = 0;
  if (d.sky == 0) {
    floorY = mem.f32(A::kDefaultFloor);
    const bool allowed = (pcData && !mixed) || (mixed && worldPc) ? pcFloorPull : true;
    auto world = [&](float x, float y, float z, float* out) {
      for (int k = 0; k < 3; ++k) out[k] = r[3 * k] * x + r[3 * k + 1] * y + r[3 * k + 2] * z + r[9 + k];
    };
    if (flat || d.shadow != 0) {
      floorPull = 2;
      if (d.shadow == 0) {
        HeldDecal& held = heldDecals.emplace_back();
        held.item = index;
        held.model = d.model;
        world((model->boundsMin[0] + model->boundsMax[0]) / 2, (model->boundsMin[1] + model->boundsMax[1]) / 2,
              (model->boundsMin[2] + model->boundsMax[2]) / 2, held.pos);
      }
    } else if (allowed) {
      floorPull = 1;
      PullTop top;
      top.item = index;
      top.key = d.body != 0 ? static_cast<std::int32_t>(d.body) : ~static_cast<std::int32_t>(pullTops.size());
      std::fill(top.box, top.box + 3, 1e30f);
      std::fill(top.box + 3, top.box + 6, -1e30f);
      for (int corner = 0; corner < 8; ++corner) {
        float p[3];
        world(corner & 1 ? model->boundsMax[0] : model->boundsMin[0],
              corner & 2 ? model->boundsMax[1] : model->boundsMin[1],
              corner & 4 ? model->boundsMax[2] : model->boundsMin[2], p);
        for (int k = 0; k < 3; ++k) {
          top.box[k] = std::min(top.box[k], p[k]);
          top.box[3 + k] = std::max(top.box[3 + k], p[k]);
        }
      }
      top.top = top.box[4];
      pullTops.push_back(top);
      if (envSet("VESK_FEET_DEBUG"))
        std::fprintf(stderr, "feet body %08x model %x floor %.2f bot %.2f top %.2f\n", d.body, d.model, floorY,
                     top.box[1], top.box[4]);
    }
  }

  // 21-22. The light and the item.
  DrawItem& item = frameItems.emplace_back();
  item.stage = from;
  item.model = model;
  item.placement = &placement;
  item.variant = variant;
  item.background = d.sky != 0;
  const float* l = d.light.data();
  const float length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  if (length > 0.001f) {
    item.ownLight = true;
    const float* c = runtime.camera.data();
    for (int k = 0; k < 3; ++k) item.light[k] = (c[3 * k] * l[0] + c[3 * k + 1] * l[1] + c[3 * k + 2] * l[2]) / length;
  }
  item.depthBias = kDepthBias;
  item.floorY = floorY;
  item.floorPull = floorPull;
  item.push = push;
  item.decal = flat;
  item.fade = static_cast<float>(d.fade) / 255.0f;
  item.flat = static_cast<std::uint16_t>(d.set);
  item.ramp = d.coopSeat;
  item.palOver = pcData ? 0 : afterimage;
  item.pcTint = pcData ? afterimage : 0;
  item.bloodHue = bloodHue;
  item.originKind = kind;
  item.originId = d.body;
}

}  // namespace vesk::game
