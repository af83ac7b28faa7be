/*
 * Sets up the source in two stages: the constructor checks that the region files exist and reads
 * the optional texture sets file, while the regions themselves are read on the first loadRegions
 * call. The sets file fills per-stage tables of set names, lights, skies, zones and model choices,
 * which loadStage uses later. Without that file the set names stay empty here, and loadStage takes
 * them from romStageTags, which works them out from block lists in the program region.
 */
#include "assets/arcade_source.h"

#include <algorithm>
#include <sstream>

#include "assets/region_reader.h"
#include "util/file_io.h"

namespace vesk {

namespace {

// The order must match the targets array in loadRegions, which pairs files and vectors by index.
constexpr const char* kRegionFiles[] = {"maincpu.bin", "main_data.bin", "polygons.bin",
                                        "textures.bin"};
constexpr const char* kDefaultSets[ArcadeSource::kStages] = {"t00300", "t03500", "t06700",
                                                             "t11100"};
constexpr std::uint64_t kNameTable = 0xEE4EB0;
constexpr std::uint32_t kDataBase = 0x2000000;
constexpr std::uint64_t kBlockLists = 0xAB0B0;

// Takes digits with or without a 0x prefix. std::stoul throws when there are none or the value is
// too large, and that becomes false.
bool readHex(std::istream& in, std::uint32_t& out) {
  std::string word;
  if (!(in >> word)) return false;
  std::size_t used = 0;
  try {
    const unsigned long v = std::stoul(word, &used, 16);
    out = static_cast<std::uint32_t>(v);
  } catch (...) {
    return false;
  }
  return used > 0;
}

// "row:table", split at the first colon; false for a word without a colon or
// without numbers on both sides.
bool readRowPair(const std::string& word, std::pair<std::int32_t, std::int32_t>& out) {
  const std::size_t colon = word.find(':');
  if (colon == std::string::npos) return false;
  try {
    out.first = std::stoi(word.substr(0, colon));
    out.second = std::stoi(word.substr(colon + 1));
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace

// Follows a table of 4-byte addresses to zero-ended strings and keeps those that start with "PN_",
// without that prefix. Entries that fail a check stay empty, so an index into the result is still
// the table index.
std::vector<std::string> arcadeObjectNames(const std::vector<std::uint8_t>& data) {
  std::vector<std::string> names(ArcadeSource::kObjectNames);
  const RegionReader r(data);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::uint32_t a = 0;
    if (!r.read(kNameTable + 4 * i, a)) break;
    // Skipping addresses below the base keeps the unsigned subtraction from wrapping round.
    if (a < kDataBase) continue;
    const std::uint64_t o = a - kDataBase;
    if (o + 3 > data.size()) continue;
    const std::uint8_t* p = r.at(o, 3);
    if (!p || p[0] != 'P' || p[1] != 'N' || p[2] != '_') continue;
    const auto begin = data.begin() + static_cast<std::ptrdiff_t>(o + 3);
    names[i].assign(begin, std::find(begin, data.end(), std::uint8_t{0}));
  }
  return names;
}

ArcadeSource::ArcadeSource(ArcadeConfig cfg) : config(std::move(cfg)) {
  for (const char* name : kRegionFiles) {
    const std::string path = config.regionDir + "/" + name;
    if (!fileExists(path)) {
      // Returning here leaves ready false, and loadStage later hands this text out as its error.
      statusText = "arcade data not found (" + path + ")";
      return;
    }
  }
  if (!config.texSetsFile.empty()) readTexSetsFile();
  ready = true;
  statusText = config.texSetsFile.empty()
                   ? "arcade ROM regions in " + config.regionDir + " (textures and colours from the ROM)"
                   : "arcade ROM regions in " + config.regionDir + ", texture sets " +
                         config.texSetsFile + ", MAME dumps in " + config.dumpDir;
}

// Each line is a keyword, a stage and its values; numbers are decimal except model keys, which are
// hexadecimal. Lines with an unknown keyword or a bad stage are skipped. An unreadable file counts
// as empty, which leaves the default sets.
void ArcadeSource::readTexSetsFile() {
  for (int s = 0; s < kStages; ++s) texSets[s] = {kDefaultSets[s]};
  bool cleared = false;
  std::string text;
  if (readWholeFile(config.texSetsFile, text) != ReadResult::Ok) text.clear();
  std::istringstream file(text);
  for (std::string line; std::getline(file, line);) {
    std::istringstream in(line);
    std::string keyword;
    std::int32_t stage = -1;
    if (!(in >> keyword >> stage) || stage < 0 || stage >= kStages) continue;
    if (keyword == "sets") {
      // The first "sets" line drops the defaults of all stages, later ones append. A stage left
      // without names gets its default back after the loop.
      if (!cleared) {
        for (auto& list : texSets) list.clear();
        cleared = true;
      }
      for (std::string name; in >> name;) texSets[stage].push_back(name);
    } else if (keyword == "light") {
      std::int32_t set = 0;
      if (!(in >> set)) continue;
      LightBlock& b = lightTables[stage][set];
      // 3 light components, then 32 pairs of diffuse and ambient: 67 values, in the order of the
      // line.
      float* fields[67];
      for (int i = 0; i < 3; ++i) fields[i] = &b.light[i];
      for (int i = 0; i < 32; ++i) {
        fields[3 + 2 * i] = &b.diffuse[i];
        fields[4 + 2 * i] = &b.ambient[i];
      }
      bool all = true;
      for (float* f : fields) {
        float v;
        if (!(in >> v)) {
          all = false;
          break;
        }
        *f = v;
      }
      // Values read before a short line ran out stay in the block, but loadStage ignores a block
      // whose lightKnown is false.
      b.lightKnown = all;
    } else if (keyword == "valid") {
      std::uint32_t key = 0;
      if (!readHex(in, key)) continue;
      auto& list = modelSets[stage][key];
      for (std::int32_t v; in >> v;)
        if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
    } else if (keyword == "rows") {
      std::int32_t set = 0;
      if (!(in >> set)) continue;
      RowPairs& pairs = colorRows[stage][set];
      // A later line for the same set replaces the earlier one, unlike "valid" and "sky" lines,
      // which add up.
      pairs.clear();
      for (std::string word; in >> word;) {
        std::pair<std::int32_t, std::int32_t> p;
        if (readRowPair(word, p)) pairs.push_back(p);
      }
    } else if (keyword == "sky") {
      std::int32_t set = 0;
      std::uint32_t key = 0;
      StageData::Sky sky;
      if (!(in >> set) || !readHex(in, key) ||
          !(in >> sky.offset[0] >> sky.offset[1] >> sky.offset[2]))
        continue;
      sky.model = key;
      // Only a filler: loadStage puts in the set number under which the sky is stored.
      sky.textureSet = 0;
      skies[stage][set].push_back(sky);
    } else if (keyword == "zone") {
      StageData::Zone zone;
      if (!(in >> zone.textureSet >> zone.pos[0] >> zone.pos[1] >> zone.pos[2])) continue;
      zones[stage].push_back(zone);
    } else if (keyword == "model") {
      std::uint32_t key = 0;
      std::int32_t set = 0;
      if (!readHex(in, key) || !(in >> set)) continue;
      modelTexSet[stage][key] = set;
    }
  }
  for (int s = 0; s < kStages; ++s)
    if (texSets[s].empty()) texSets[s] = {kDefaultSets[s]};
}

bool ArcadeSource::loadRegions(std::string& error) {
  if (regionsLoaded_) return true;
  std::vector<std::uint8_t>* targets[] = {&maincpu, &mainData, &polygons, &textures};
  for (int i = 0; i < 4; ++i)
    if (!readFile(config.regionDir + "/" + kRegionFiles[i], *targets[i], error)) return false;
  loadNames();
  // Set only after all four files were read, so a failed load is tried again on the next call.
  regionsLoaded_ = true;
  return true;
}

void ArcadeSource::loadNames() { objectNames = arcadeObjectNames(mainData); }

// The order decides the texture set indexes: the stage's own blocks come first, then the other
// listed blocks in rising order.
std::vector<std::string> ArcadeSource::romStageTags(std::int32_t stage) const {
  const RegionReader r(maincpu);
  std::uint32_t starts[5];
  for (int k = 0; k < 5; ++k) starts[k] = r.u32(kBlockLists + 4 * k);
  auto list = [&](int k) {
    std::uint64_t end = kBlockLists;
    for (std::uint32_t s : starts)
      if (s > starts[k] && s < kBlockLists) end = std::min<std::uint64_t>(end, s);
    std::vector<std::uint32_t> blocks;
    for (std::uint64_t at = starts[k]; at + 4 <= end; at += 4) {
      std::uint32_t w = 0;
      if (!r.read(at, w)) break;
      if (w >= 1 && w <= 12) blocks.push_back(w);
    }
    return blocks;
  };
  std::vector<std::uint32_t> tags;
  auto add = [&](std::uint32_t n) {
    // Block 2 is held back here even when a list names it; stages 0 and 3 get it as their last
    // entry below.
    if (n != 2 && std::find(tags.begin(), tags.end(), n) == tags.end()) tags.push_back(n);
  };
  if (stage >= 0 && stage < kStages)
    for (std::uint32_t n : list(stage)) add(n);
  std::vector<std::uint32_t> all;
  for (int k = 0; k < 5; ++k) {
    const auto l = list(k);
    all.insert(all.end(), l.begin(), l.end());
  }
  for (std::uint32_t n = 1; n <= 12; ++n)
    if (std::find(all.begin(), all.end(), n) != all.end()) add(n);
  if (stage == 0) tags.push_back(2);
  if (stage == 3) {
    // Makes sure that stage 3 has block 12 even if no list names it; add ignores it when it is
    // already there.
    add(12);
    tags.push_back(2);
  }
  std::vector<std::string> names;
  for (std::uint32_t n : tags) names.push_back("rom:" + std::to_string(n));
  return names;
}

}  // namespace vesk
