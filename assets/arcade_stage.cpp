// Building one arcade stage: texture sets with their lighting, skies, draw
// zones, placements, models, skins and the gun-only model.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <tuple>

#include "assets/arcade_source.h"
#include "assets/region_reader.h"

namespace vesk {

namespace {

constexpr std::uint64_t kPlacementTables[ArcadeSource::kStages] = {0xBEF00, 0xBFEA0, 0xC0640, 0xC0A90};
// A row holds the model number at byte 0 and the position as three floats at bytes 4-15; the rest
// is not read here.
constexpr std::uint64_t kPlacementRow = 24;
constexpr std::uint64_t kZoneRowTables = 0xC0BB0;
constexpr std::uint64_t kZoneRecord = 50;
constexpr int kZoneRecords = 64;
constexpr std::uint64_t kLightTable = 0x7A0;
constexpr std::uint64_t kModelRecords = 0xE73530;
constexpr std::uint32_t kGunModel = 0x719;
constexpr std::uint32_t kGunHandModel = 875;

// Replaces the rotation of one placement; row is the row in the ROM table, counting rows that
// loadStage skips.
struct FixedRotation {
  int stage, row;
  float rot[9];
};
constexpr FixedRotation kFixedRotations[] = {
    {0, 55, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
    {0, 71, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
    {1, 27, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
};

struct BuiltinSky {
  int stage;
  // tag is compared with the tag of the loaded texture sets, so a sky appears only where its set
  // is present.
  std::uint32_t tag, model;
  float height;
};
constexpr BuiltinSky kSkies[] = {
    {0, 1, 0x608, -9},   {0, 1, 0xA29, -9},    {1, 5, 0x608, -9},  {1, 5, 0x1238, -9},
    {1, 6, 0x608, -200}, {1, 6, 0x137C, -200}, {1, 7, 0x608, -9},  {1, 7, 0x14B9, -9},
    {3, 12, 0x608, -9},  {3, 12, 0x1D20, -9},
};

// Models the game never draws in a stage without draw zones.
constexpr std::uint32_t kUnplaced[] = {0x91F, 0xCED, 0x111D, 0x111E};

struct ModelRecord {
  std::uint32_t uvStart = 0, headerStart = 0, location = 0, limit = 0;
  // location packs two things: bit 23 says that the model has a stream, the low 23 bits are its
  // word index in the polygon region. 0x800100 exists and starts at word 0x100.
  bool exists() const { return location & (1u << 23); }
  std::uint64_t start() const { return location & 0x7FFFFF; }
};

bool readRecord(const RegionReader& data, std::uint32_t key, ModelRecord& out) {
  const std::uint64_t at = kModelRecords + 16ull * key;
  if (!data.fits(at, 16)) return false;
  out = {data.u32(at), data.u32(at + 4), data.u32(at + 8), data.u32(at + 12)};
  return true;
}

using TextureKey = std::tuple<std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, int>;
// Only bit 0 of layer belongs to the texture; the mode and quad-half bits would make triangles
// with the same texture look different.
TextureKey textureKey(const Vertex& v) {
  return {v.rect[0], v.rect[1], v.rect[2], v.rect[3], v.layer & 1};
}

void writeDump(const std::string& path, const void* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// Keeps the triangles whose first vertex's texture key is not cut, and the
// sort keys of the kept triangles, renumbered.
void cutTriangles(Mesh& mesh, const std::set<TextureKey>& cut) {
  std::vector<Vertex> kept;
  // Maps old triangle numbers to new ones, -1 for cut ones: cutting the middle one of three gives
  // 0, -1, 1.
  std::vector<std::int64_t> newIndex(mesh.vertices.size() / 3, -1);
  for (std::size_t t = 0; t < newIndex.size(); ++t) {
    // One vertex is enough, because buildMeshes gives all vertices of a polygon the same rectangle
    // and the same layer bit 0.
    if (cut.count(textureKey(mesh.vertices[3 * t]))) continue;
    newIndex[t] = static_cast<std::int64_t>(kept.size() / 3);
    kept.insert(kept.end(), mesh.vertices.begin() + static_cast<std::ptrdiff_t>(3 * t),
                mesh.vertices.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
  }
  std::vector<Mesh::SortKey> keys;
  for (Mesh::SortKey key : mesh.sortKeys) {
    if (key.firstTriangle >= newIndex.size() || newIndex[key.firstTriangle] < 0) continue;
    key.firstTriangle = static_cast<std::uint32_t>(newIndex[key.firstTriangle]);
    keys.push_back(key);
  }
  mesh.vertices = std::move(kept);
  mesh.sortKeys = std::move(keys);
}

}  // namespace

// The order of the steps matters: texture sets come first because buildMeshes needs their colour
// words, skies before placements because sky models are left out there, and placements before
// models because they supply the keys. The gun-only model comes last, as it is cut from a finished
// model. An empty result comes with error set for a source that is not ready or a bad stage
// number.
std::unique_ptr<StageData> ArcadeSource::loadStage(std::int32_t stage, std::string& error) {
  if (!ready) {
    error = statusText;
    return {};
  }
  if (static_cast<std::uint32_t>(stage) >= kStages) {
    error = "arcade: no placement table for stage " + std::to_string(stage);
    return {};
  }
  if (!loadRegions(error)) return {};
  // Runs only for stages without names, so names from the sets file are kept and a second load
  // does not work the tags out again.
  for (int s = 0; s < kStages; ++s)
    if (texSets[s].empty()) texSets[s] = romStageTags(s);

  const std::size_t st = static_cast<std::size_t>(stage);
  auto out = std::make_unique<StageData>();
  out->source = Source::Arcade;
  out->stage = stage;
  // Rebuilt in step with out->textureSets, so that one index finds both a set and its colour
  // words. Left uncleared, a second load would append and model colours would come from the old
  // words.
  colorWords[st].clear();
  const RegionReader program(maincpu), data(mainData);
  const char* dump = std::getenv("VESK_DUMP_TEXSETS");

  for (const std::string& name : texSets[st]) {
    const auto index = static_cast<std::int32_t>(out->textureSets.size());
    TextureSet set;
    std::vector<std::uint16_t> words;
    if (!loadTextureSet(stage, index, name, set, words, error)) return {};
    // Without a sets file the lighting comes from the program region: 31 records of 8 bytes, of
    // which the first four are used.
    if (config.texSetsFile.empty()) {
      LightBlock& b = lightTables[st][index];
      b.lightKnown = true;
      b.light[0] = 0, b.light[1] = -1, b.light[2] = 0;
      for (int j = 0; j < 31; ++j) {
        const std::uint64_t at = kLightTable + 8ull * static_cast<std::uint64_t>(j);
        b.diffuse[j] = program.u8(at);
        b.ambient[j] = program.u8(at + 1);
        b.specScale[j] = program.u8(at + 2);
        b.specCtl[j] = program.u8(at + 3);
      }
      // The table has no record for slot 31; it gets no diffuse part and full ambient, so its
      // light does not depend on direction.
      b.diffuse[31] = 0, b.ambient[31] = 255, b.specScale[31] = 0, b.specCtl[31] = 0;
    }
    // Blocks from a sets file pass only when their line was complete; otherwise the set keeps its
    // own lighting values.
    if (const auto it = lightTables[st].find(index); it != lightTables[st].end() && it->second.lightKnown) {
      const LightBlock& b = it->second;
      set.lightKnown = true;
      std::copy(b.light, b.light + 3, set.light);
      std::copy(b.diffuse, b.diffuse + 32, set.diffuse);
      std::copy(b.ambient, b.ambient + 32, set.ambient);
      std::copy(b.specScale, b.specScale + 32, set.specScale);
      std::copy(b.specCtl, b.specCtl + 32, set.specCtl);
    }
    if (dump) {
      // The variable is a plain prefix with no separator added: "out/a" with stage 0 and set 1
      // gives "out/a0_1_palette.bin".
      const std::string base = std::string(dump) + std::to_string(stage) + "_" + std::to_string(index);
      std::vector<std::uint8_t> le;
      // Low byte first, so the dump is the same whatever the byte order of the host.
      for (std::uint16_t w : words) le.insert(le.end(), {std::uint8_t(w), std::uint8_t(w >> 8)});
      writeDump(base + "_palette.bin", le.data(), le.size());
      writeDump(base + "_xlat.bin", set.xlat.data(), set.xlat.size());
      writeDump(base + "_luma.bin", set.luma.data(), set.luma.size());
    }
    out->textureSets.push_back(std::move(set));
    colorWords[st].push_back(std::move(words));
  }

  if (config.texSetsFile.empty() && config.builtinSkies) {
    // Cleared because skies outlives this call; a second load would otherwise list each built-in
    // sky twice.
    skies[st].clear();
    for (const BuiltinSky& sky : kSkies) {
      if (sky.stage != stage) continue;
      for (std::size_t i = 0; i < out->textureSets.size(); ++i)
        if (out->textureSets[i].tag == sky.tag)
          skies[st][static_cast<std::int32_t>(i)].push_back({sky.model, 0, {0, sky.height, 0}});
    }
  }

  const std::uint32_t zoneTable = program.u32(kZoneRowTables + 4 * st);
  for (int r = 0; r < kZoneRecords; ++r) {
    const std::uint8_t* rec = program.at(zoneTable + kZoneRecord * static_cast<std::uint64_t>(r), kZoneRecord);
    if (!rec) break;
    std::vector<std::int32_t> rows;
    // 0xFF ends a record early; a full record of 50 rows has no end mark. Empty records are still
    // stored, so an index in zoneRows is the record number.
    for (std::uint64_t i = 0; i < kZoneRecord && rec[i] != 0xFF; ++i) rows.push_back(rec[i]);
    out->zoneRows.push_back(std::move(rows));
  }

  auto isSky = [&](std::uint32_t model) {
    for (const auto& [set, list] : skies[st])
      for (const StageData::Sky& sky : list)
        if (sky.model == model) return true;
    return false;
  };
  for (std::int32_t row = 0;; ++row) {
    const std::uint64_t at = kPlacementTables[st] + kPlacementRow * static_cast<std::uint64_t>(row);
    std::uint32_t number = 0;
    // Only 16 of the 24 bytes must fit, since the last row may end with the region. The table ends
    // at the number 0xFFFFFFFF.
    if (!program.fits(at, 16) || !program.read(at, number) || number == 0xFFFFFFFFu) break;
    if (!config.keepAllModels && out->zoneRows.empty() &&
        std::find(std::begin(kUnplaced), std::end(kUnplaced), number) != std::end(kUnplaced))
      continue;
    // Sky models are delivered through out->skies, so a placement would add them a second time.
    if (isSky(number)) continue;
    Placement p;
    p.id = p.model = number;
    for (int i = 0; i < 3; ++i) p.pos[i] = program.f32(at + 4 + 4 * static_cast<std::uint64_t>(i));
    for (const FixedRotation& f : kFixedRotations)
      if (f.stage == stage && f.row == row) std::copy(f.rot, f.rot + 9, p.rot);
    // The table row, not the index in placements: the two drift apart once a row is skipped.
    p.row = row;
    out->placements.push_back(p);
  }

  std::vector<std::uint32_t> keys;
  for (const Placement& p : out->placements) keys.push_back(p.model);
  // Requested models are loaded even though nothing places them.
  if (const auto it = requested.find(stage); it != requested.end())
    keys.insert(keys.end(), it->second.begin(), it->second.end());
  for (const auto& [set, list] : skies[st])
    for (const StageData::Sky& sky : list) keys.push_back(sky.model);

  const std::uint64_t polygonWords = polygons.size() / 4;
  const auto setCount = static_cast<std::int32_t>(out->textureSets.size());
  for (std::uint32_t key : keys) {
    // keys can name a model several times; building it again would append a second copy of its
    // mesh.
    if (out->models.count(key)) continue;
    ModelRecord rec;
    // Without a record there is no model at all, while a record without a usable stream still
    // leaves a model with id and name but no mesh.
    if (!readRecord(data, key, rec)) continue;
    Model& m = out->models[key];
    m.id = key;
    if (key < objectNames.size()) m.name = objectNames[key];
    if (!rec.exists() || rec.start() + 7 > polygonWords) continue;
    const auto set = modelTexSet[st].find(key);
    // Must be set before buildMeshes, which picks the colour words by it. A choice past the last
    // loaded set falls back to 0: with 3 sets, 3 becomes 0.
    m.textureSet = set != modelTexSet[st].end() && set->second < setCount ? set->second : 0;
    if (const auto sets = modelSets[st].find(key); sets != modelSets[st].end()) m.sets = sets->second;
    buildMeshes(stage, polygons, rec.start(), rec.uvStart, rec.headerStart, rec.limit, m);
    m.computeBounds();
  }

  if (const auto it = skinRequests.find(stage); it != skinRequests.end()) {
    for (const SkinRequest& req : it->second) {
      Skin skin;
      // A skin that cannot be read is left out and does not fail the stage.
      if (!skinInfo(req.skin, skin, req.variant)) continue;
      Model& m = out->models[req.model];
      m.id = req.model;
      m.name = "skin " + std::to_string(skin.body);
      m.textureSet = 0;
      // The stream is the skin's own copy and so starts at word 0; its texture offsets still point
      // into the shared texture region.
      buildMeshes(stage, skin.polygonData, 0, skin.uvStart, skin.headerStart,
                  static_cast<std::uint32_t>(skin.polygonCount), m);
      m.computeBounds();
    }
  }

  if (const auto gun = out->models.find(kGunModel);
      gun != out->models.end() && !out->models.count(kGunOnlyKey)) {
    std::set<TextureKey> handKeys;
    ModelRecord rec;
    if (readRecord(data, kGunHandModel, rec) && rec.exists() && rec.start() + 7 <= polygonWords) {
      // Built only to learn which textures the hand uses; it is not added to the stage.
      Model hand;
      hand.textureSet = gun->second.textureSet;
      buildMeshes(stage, polygons, rec.start(), rec.uvStart, rec.headerStart, rec.limit, hand);
      for (const Mesh& mesh : hand.meshes)
        for (const Vertex& v : mesh.vertices) handKeys.insert(textureKey(v));
    }
    // With no hand textures known nothing could be cut, and the result would be a plain copy of
    // the gun.
    if (!handKeys.empty()) {
      // A copy, so the full gun model stays in the stage unchanged.
      Model only = gun->second;
      only.id = kGunOnlyKey;
      only.name += " gun only";
      for (Mesh& mesh : only.meshes) cutTriangles(mesh, handKeys);
      only.computeBounds();
      // If the hand's textures cover the whole model, nothing is left and no gun-only model is
      // added.
      if (only.triangleCount() > 0) out->models[kGunOnlyKey] = std::move(only);
    }
  }

  out->zones = zones[st];
  for (const auto& [set, list] : skies[st]) {
    // A sets file can name a set that this stage did not load; its skies are dropped, so each sky
    // in the result has a valid set index.
    if (set < 0 || set >= setCount) continue;
    for (StageData::Sky sky : list) {
      sky.textureSet = set;
      out->skies.push_back(sky);
    }
  }
  return out;
}

}  // namespace vesk
