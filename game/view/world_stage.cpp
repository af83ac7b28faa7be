// The world placements of a frame: the chapter's world pieces that the game's
// zone lists show from the camera's zone, with the model lists' switches, the
// fades and the game's light applied; pieces of neighbouring zones that a
// wider window or the VR surroundings show; the live ragdoll walls; and the
// first chapter's canal layers.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/view/game_view.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

// Models 2325 to 2332 scroll their texture with the game's frame counter.
constexpr std::uint32_t kScrollFirst = 2325, kScrollLast = 2332;
// Placement indices that the game switches and fades.
constexpr int kSwitchedIndices = 80;
// Three fields of a record are read here: the model id at 0, the fade half-word at 16 and the
// address of the model list at 20.
constexpr std::uint32_t kWorldRecord = 24;  // bytes of a world-table record
// A row lists placement indices, one byte each, and ends at kZoneEnd or after all 50 bytes.
constexpr std::uint32_t kZoneBytes = 50;    // bytes of a zone-table row
constexpr std::uint8_t kZoneEnd = 0xFF;
constexpr std::uint16_t kNoFade = 255;
// A model list entry with this value leaves the piece its own model.
constexpr std::uint32_t kKeepModel = 0xFFFFFFFFu;
// Half the arcade screen's width and height in its units.
constexpr float kHalfWidth = 248, kHalfHeight = 192;
// The canal layers of the first chapter: placements 28 to 30 carry the models
// index + 2298 and index + 2302 as further layers.
constexpr int kCanalFirst = 28, kCanalLast = 30;
// Placement 28 gets models 2326 and 2330, placement 30 gets 2328 and 2332; all of these lie in the
// scrolling range above.
constexpr std::uint32_t kCanalLayers[] = {2298, 2302};
// Reference positions this close on every axis are one piece.
constexpr float kSamePlace = 0.5f;

bool envSet(const char* name) { return std::getenv(name) != nullptr; }

// Unset and empty both give the fallback. Text that is not a number gives 0 through atoi, which
// turns a zone reach off.
int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

bool drawable(const StageData& stage, std::uint32_t id) {
  const auto found = stage.models.find(id);
  return found != stage.models.end() && found->second.triangleCount() > 0;
}

using Vec = std::array<float, 3>;

Vec boxCentre(const Model& m) {
  return {(m.boundsMin[0] + m.boundsMax[0]) / 2, (m.boundsMin[1] + m.boundsMax[1]) / 2,
          (m.boundsMin[2] + m.boundsMax[2]) / 2};
}

bool near(const std::vector<Vec>& places, const Vec& c) {
  for (const Vec& p : places)
    if (std::fabs(p[0] - c[0]) <= kSamePlace && std::fabs(p[1] - c[1]) <= kSamePlace &&
        std::fabs(p[2] - c[2]) <= kSamePlace)
      return true;
  return false;
}

}  // namespace

// Starts the frame's item list afresh, so it comes before whatever appends to it. drawExtraWorld
// also reads the area list, the light and extraWithdrawn set here.
void GameView::drawWorld(const Runtime& runtime, int width, int height) {
  static const int wideReach = envInt("VESK_WIDE_ZONES", 1);
  static const int vrReach = envInt("VESK_VR_ZONES", 2);
  static const bool vrSideOld = envSet("VESK_VR_SIDE_OLD");
  static const int vrFar = envInt("VESK_VR_FAR", 400);
  port::Mem& mem = runtime.mem;

  // 1. Reset.
  frameItems.clear();
  frameItems.reserve(worldItems.size());
  const StageData* alt = frameAlt = pcAltFor(runtime);
  const std::vector<DrawItem>& walked = alt ? pcAltItems : worldItems;
  switchedPlacements.clear();
  // Items keep pointers into this vector, so it must not grow during the walk. Each walked piece
  // can add one switched copy, and the eight spare places are for the canal layers, two for each
  // of placements 28 to 30.
  if (switchedPlacements.capacity() < walked.size() + 8) {
    switchedPlacements = {};
    switchedPlacements.reserve(walked.size() + 8);
  }
  walls.live.clear();
  worldPieces.inPlay.clear();
  if (envSet("VESK_CLEAR_KEY")) {
    options.clearColor[0] = 1;
    options.clearColor[1] = 0;
    options.clearColor[2] = 1;
  }

  // 2. The scrolling textures.
  if (!worldPc) {
    renderer.uvScroll.clear();
    // The masked counter makes the offset run from 0 to 127.875 and start over every 1024 frames;
    // a counter of 1032 gives 8 * 0.125 = 1.
    const float scroll = static_cast<float>(mem.u32(A::kFrameCounter) & 0x3FF) * 0.125f;
    for (std::uint32_t id = kScrollFirst; id <= kScrollLast; ++id) renderer.uvScroll[id] = {0.0f, scroll};
  }

  // 3. Zone and light.
  zone = envSet("VESK_NO_ZONES") ? -1 : mem.u8(A::kCameraZone);
  const std::uint32_t worldTable = mem.u32(A::kWorldTable);
  const std::uint32_t zoneTable = mem.u32(A::kZoneTable);
  const float* m = runtime.camera.data();
  lightKnown = false;
  if (worldTable != 0 && !envSet("VESK_SET_LIGHT")) {
    const Vec l{mem.f32(A::kWorldLight), mem.f32(A::kWorldLight + 4), mem.f32(A::kWorldLight + 8)};
    const float length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    // Rejects a zero, infinite or NaN vector, which could not be scaled to unit length; the items
    // then get no light of their own here.
    if (length > 0.001f && std::isfinite(length)) {
      lightKnown = true;
      // Multiplies by the transpose of the rotation that reached() uses to go from world to
      // camera, so the light vector is turned from camera space into world space.
      for (int r = 0; r < 3; ++r) lightDir[r] = (m[3 * r] * l[0] + m[3 * r + 1] * l[1] + m[3 * r + 2] * l[2]) / length;
    }
  }

  // 4. The area list, when the game draws from a zone table of its own.
  const std::uint32_t rowBase = zoneTable + kZoneBytes * static_cast<std::uint32_t>(std::max(zone, 0));
  // On when the game's zone table is not the one registered for this stage. The row's indices then
  // replace the zone sets in the selection.
  areaListOn = zoneTable != 0 && zoneTable != mem.u32(A::kStageZoneTables + 4 * static_cast<std::uint32_t>(stage)) &&
               zone >= 0;
  areaList.clear();
  if (areaListOn)
    for (std::uint32_t k = 0; k < kZoneBytes; ++k) {
      const std::uint8_t b = mem.u8(rowBase + k);
      if (b == kZoneEnd) break;
      areaList.insert(b);
    }

  // 5. The PC area list of the PC edition's alternative world.
  pcAreaListOn = alt && worldTable != 0 && zoneTable != 0 && zone >= 0 && !envSet("VESK_PC_ALT_ALL");
  pcAreaList.clear();
  if (pcAreaListOn)
    for (std::uint32_t k = 0; k < kZoneBytes; ++k) {
      const std::uint8_t b = mem.u8(rowBase + k);
      if (b == kZoneEnd) break;
      // Holds model ids rather than indices: each byte picks a world record, whose first word is
      // the id compared with the placement's.
      pcAreaList.insert(mem.u32(worldTable + kWorldRecord * b));
    }

  // 6. The reach into neighbouring zones.
  const int zones = static_cast<int>(zoneIndices.size());
  const bool zoneKnown = zone >= 0 && zone < zones;
  // At most one of the two modes is on. Wide mode needs a window wider than 4:3, with a little
  // slack for rounding: 1280x960 compares 3840 with 3841 and stays off, 1920x1080 compares 5760
  // with 4321 and is on.
  const bool vrMode = vrAround && !alt && !areaListOn && vrReach > 0 && zoneKnown;
  const bool wideMode = !vrMode && !alt && !worldPc && !areaListOn && wideReach > 0 && zoneKnown &&
                        3 * width > 4 * height + 1;
  const int reach = vrMode ? std::max(vrReach, wideReach) : wideReach;
  const StageData* arcade = arcadeStage.get();
  // Arcade pieces are looked up by row, others by id and only in VR mode, so wide mode never adds
  // a piece from another stage.
  auto inZone = [&](const DrawItem& item, int z) {
    const auto zi = static_cast<std::size_t>(z);
    if (item.stage == arcade) return item.placement->row >= 0 && zoneIndices[zi].count(item.placement->row) != 0;
    return vrMode && zoneIds[zi].count(item.placement->id) != 0;
  };
  // A point for telling whether two pieces are the same one. It ignores the placement's rotation
  // and is not the centre used for the view test.
  auto reference = [&](const DrawItem& item) {
    Vec c{item.placement->pos[0], item.placement->pos[1], item.placement->pos[2]};
    if (vrMode && item.stage != arcade) {
      const Vec b = boxCentre(*item.model);
      for (int k = 0; k < 3; ++k) c[k] += b[k];
    }
    return c;
  };
  std::vector<Vec> ownPlaces, addedPlaces;
  if (vrMode || wideMode)
    for (const DrawItem& item : worldItems)
      if (inZone(item, zone)) ownPlaces.push_back(reference(item));
  const float f = frameFocal;
  // Half the window's width in arcade units, where half the height is 192: 1920x1080 gives about
  // 341 against the arcade's 248.
  const float w = static_cast<float>(width) * kHalfHeight / static_cast<float>(std::max(height, 1));
  // Lengths of the view planes' normals. Dividing by them turns the plane tests in reached() into
  // true distances that can be compared with a radius.
  const float nW = std::sqrt(f * f + w * w), n192 = std::sqrt(f * f + kHalfHeight * kHalfHeight),
              n248 = std::sqrt(f * f + kHalfWidth * kHalfWidth);

  // 8. Whether a piece outside the zone's list is reached, and how it is
  // flagged: 0 skipped, 1 sideOnly, 2 aroundOnly.
  auto reached = [&](const DrawItem& item) -> int {
    bool found = false, far = false;
    for (int z = std::max(0, zone - reach); z <= std::min(zone + reach, zones - 1) && !found; ++z)
      found = z != zone && inZone(item, z);
    // Zones beyond the reach are searched only in VR and only after the near ones fail, so a piece
    // listed in both counts as near and escapes the distance test.
    if (!found && vrMode && vrFar > 0)
      for (int z = 0; z < zones && !found; ++z)
        if (std::abs(z - zone) > reach) found = far = inZone(item, z);
    if (!found) return 0;
    const Vec c = reference(item);
    // A piece standing where the current zone already has one would be drawn twice, for instance
    // the same piece supplied by another stage; VR also checks the pieces added so far.
    if (near(ownPlaces, c) || (vrMode && near(addedPlaces, c))) return 0;
    const Placement& p = *item.placement;
    const Vec b = boxCentre(*item.model);
    Vec centre;
    for (int k = 0; k < 3; ++k) centre[k] = p.pos[k] + p.rot[3 * k] * b[0] + p.rot[3 * k + 1] * b[1] + p.rot[3 * k + 2] * b[2];
    float r2 = 0;
    for (int k = 0; k < 3; ++k) r2 += (item.model->boundsMax[k] - item.model->boundsMin[k]) * (item.model->boundsMax[k] - item.model->boundsMin[k]);
    // Half the box's diagonal: a sphere of this radius around the centre encloses the piece at any
    // rotation.
    const float r = std::sqrt(r2) / 2;
    float v[3];
    for (int k = 0; k < 3; ++k) v[k] = m[k] * centre[0] + m[3 + k] * centre[1] + m[6 + k] * centre[2] + m[9 + k];
    // Signed distances from the four sides of the arcade's view, positive outside. With f = 248
    // and v = (300, 0, 100), R is about 141, so a piece of radius 50 is wholly outside on the
    // right, while one of radius 150 straddles the edge.
    const float R = (f * v[0] - kHalfWidth * v[2]) / n248, L = (-f * v[0] - kHalfWidth * v[2]) / n248;
    const float T = (f * v[1] - kHalfHeight * v[2]) / n192, B = (-f * v[1] - kHalfHeight * v[2]) / n192;
    if (wideMode) {
      const float RW = (f * v[0] - w * v[2]) / nW, LW = (-f * v[0] - w * v[2]) / nW;
      if (v[2] < -r || RW > r || LW > r || T > r || B > r) return 0;
      // Only pieces that touch or pass the arcade's left or right edge are added. One wholly
      // inside the arcade's width stays hidden, as the game's zone list has it.
      return R >= -r || L >= -r ? 1 : 0;
    }
    // Measured to the near side of the sphere: at distance 450 with radius 60 the piece counts as
    // 390 away and is skipped under the default of 400.
    if (far && std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) - r < static_cast<float>(vrFar)) return 0;
    int flag = 0;
    if (v[2] < -r || R > r || L > r || T > r || B > r)
      flag = 2;
    else if (vrSideOld && !(item.stage == arcade && !far))
      flag = 0;
    else if (B >= -r || T >= -r || R >= -r || L >= -r)
      flag = 1;
    // Recorded only once accepted, so a rejected piece does not keep out a later one at the same
    // place.
    if (flag != 0) addedPlaces.push_back(c);
    return flag;
  };

  const bool listDrawn = [&] {
    const char* at = std::getenv("VESK_LIST_DRAWN_AT");
    return at && std::to_string(runtime.frameNumber) == at;
  }();
  const bool canal = stage == 0 && arcadeStage && arcadeStage->source == Source::Arcade && !envSet("VESK_NO_CANAL_LAYERS");
  for (const DrawItem& prepared : walked) {
    const Placement& p = *prepared.placement;
    const bool fromArcade = prepared.stage == arcade;
    // The game's placement index, which the area list, the model lists and the fades go by. A
    // negative index passes the area list and skips switches and fades.
    const int index = fromArcade ? p.row : romIndexOf(p.id, zone);
    // 7. Selection.
    int flag = 0;
    if (pcAreaListOn) {
      if (pcAreaList.count(p.id) == 0) continue;
    } else if (areaListOn) {
      if (index >= 0 && areaList.count(index) == 0) continue;
    } else if (zoneKnown) {
      const auto zi = static_cast<std::size_t>(zone);
      // Pieces without a row, or with an id that placedIds lacks, belong to no zone and are drawn
      // in all of them.
      const bool drawn = fromArcade ? p.row < 0 || zoneIndices[zi].count(p.row) != 0
                                    : placedIds.count(p.id) == 0 || zoneIds[zi].count(p.id) != 0;
      if (!drawn) {
        if (!((vrMode || wideMode) && (fromArcade || vrMode))) continue;
        flag = reached(prepared);
        if (flag == 0) continue;
      }
    }
    DrawItem item = prepared;
    item.sideOnly = flag == 1;
    item.vrOnly = flag == 2;
    // 9. The live ragdoll walls.
    if (flag == 0 && !walls.byPlacement.empty() && !alt) {
      // Looked up by the prepared placement's address, since the item's pointer may move to a
      // switched copy below. Pieces added for wide or VR views have a flag and give the rag dolls
      // no walls.
      const auto wall = walls.byPlacement.find(prepared.placement);
      if (wall != walls.byPlacement.end()) walls.live.push_back(wall->second);
    }
    // 10. The game's light on the arcade's pieces.
    if (fromArcade && lightKnown) {
      item.ownLight = true;
      std::copy(lightDir, lightDir + 3, item.light);
    }
    // 11. Model lists and fades.
    if (worldTable != 0 && index >= 0 && index < kSwitchedIndices) {
      const auto i = static_cast<std::uint32_t>(index);
      const std::uint32_t record = worldTable + kWorldRecord * i;
      const std::uint32_t list = mem.u32(record + 20);
      if (list != 0) {
        // The position counts from 1, and 0 is taken as 1: position 3 reads the word at list + 8.
        const std::uint32_t position = std::max<std::uint32_t>(mem.u32(A::kPlacementListPos + 4 * i), 1);
        const std::uint32_t wanted = mem.u32(list + 4 * (position - 1));
        if (listDrawn)
          SDL_Log("drawn: placement %d (%#x) model list %#x position %u -> %#x", index, p.id, list, position, wanted);
        if (wanted != kKeepModel && wanted != p.id) {
          // When the wanted model has no triangles in this stage, the piece is left out altogether
          // instead of keeping its old model.
          if (!drawable(*item.stage, wanted)) {
            if (item.stage->source == Source::Pc) logPcGap(wanted, "world model list");
            continue;
          }
          const Model& model = item.stage->models.at(wanted);
          Placement switched = p;
          switched.id = switched.model = wanted;
          switchedPlacements.push_back(switched);
          item.model = &model;
          item.placement = &switchedPlacements.back();
          item.variant = model.textureSet;
        }
      }
      // A record with 255 here keeps the prepared fade. Otherwise the game's fade word is scaled,
      // so 51 gives 0.2, and anything above 255 is held at 1.
      if (mem.u16(record + 16) != kNoFade)
        item.fade = std::min(1.0f, static_cast<float>(mem.u32(A::kPlacementFade + 4 * i)) / 255.0f);
    }
    // 12. The piece, and 13. its canal layers.
    frameItems.push_back(item);
    // The position comes from a pointer difference, which is valid only while the walk runs over
    // worldItems itself, hence the test for no alternative world.
    if (!alt && !worldPieces.pieces.empty())
      worldPieces.inPlay.push_back(static_cast<std::int32_t>(&prepared - worldItems.data()));
    if (canal && fromArcade && index >= kCanalFirst && index <= kCanalLast)
      for (std::uint32_t layer : kCanalLayers) {
        const std::uint32_t id = static_cast<std::uint32_t>(index) + layer;
        if (!drawable(*arcadeStage, id)) continue;
        // Copied after the model switch and the fade, so a layer sits exactly on its piece and
        // shares its light, fade and view flags; only the model differs.
        Placement copy = *item.placement;
        copy.id = copy.model = id;
        switchedPlacements.push_back(copy);
        DrawItem extra = item;
        extra.model = &arcadeStage->models.at(id);
        extra.placement = &switchedPlacements.back();
        frameItems.push_back(extra);
      }
  }

  // 14. Scenes without the world.
  const std::uint16_t mode = mem.u16(A::kMode);
  // Clearing happens after the walk, so the live walls and the pieces in play are still gathered
  // in these modes. drawExtraWorld checks extraWithdrawn again before it adds another chapter's
  // items.
  worldWithdrawn = mode == 0 || mode == 1 || mode == 5 || mode == 6 || mode == 7;
  extraWithdrawn = mode == 4 && mem.u32(A::kSubMode) >= 9;
  if (worldWithdrawn || extraWithdrawn) frameItems.clear();
}

}  // namespace vesk::game
