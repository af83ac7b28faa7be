/*
 * Loads one stage of the PC edition into a StageData. The constructor tests once for the
 * installation, and loadStage refuses to run if that failed. Objects are read first because they
 * tell which texture pages are needed; then the texture file, blood colour and palettes are
 * chosen, the pages decoded and recoloured, and last the models and placements built. The sorted
 * page list ties these steps together, since pages are matched to it by position.
 */
#include "assets/pc_source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "assets/pc_files.h"
#include "assets/pcfs.h"
#include "assets/rbh_model.h"
#include "assets/vmc.h"

namespace vesk {

namespace {

constexpr std::uint32_t kCustomTint = 0x1000000u;
constexpr std::uint32_t kTintMark = 0x2000000u;
constexpr std::uint32_t kGunModel = 1817;
const std::string kCreatures = "ART/STAGE1/CREATURE/";

// With an empty table both t() and p() give null, even if palette still holds bytes, so the two
// are used together or not at all.
struct PalettePair {
  std::vector<std::uint8_t> table, palette;
  bool counts() const { return !table.empty(); }
  const std::vector<std::uint8_t>* t() const { return counts() ? &table : nullptr; }
  const std::vector<std::uint8_t>* p() const { return counts() ? &palette : nullptr; }
};

// Longer files are cut to size; a missing or short one clears the table, which marks the pair as
// absent.
PalettePair readPalette(const std::string& dir, const std::string& stem) {
  PalettePair pair;
  if (pcfs::readFile(pcPath(dir, stem + ".TBL"), pair.table, nullptr) &&
      pcfs::readFile(pcPath(dir, stem + ".PAL"), pair.palette, nullptr) && pair.table.size() >= 65536 &&
      pair.palette.size() >= 1024) {
    pair.table.resize(65536);
    pair.palette.resize(1024);
  } else {
    pair.table.clear();
  }
  return pair;
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The hand's part of the gun page: textured triangles whose texture points
// average u below 40 and v at 225 or more.
bool handTriangle(const Vertex* v) {
  if (!(v[0].flags & vflag::TEXTURED)) return false;
  const float u = (v[0].uv[0] + v[1].uv[0] + v[2].uv[0]) / 3;
  const float w = (v[0].uv[1] + v[1].uv[1] + v[2].uv[1]) / 3;
  return u < 40 && w >= 225;
}

// Needs the finished models, so it runs after they are built. The copy loses the triangles
// handTriangle picks and is stored only if a triangle is left.
void addGunOnly(StageData& s) {
  const auto gun = s.models.find(kGunModel);
  if (gun == s.models.end() || s.models.count(kGunOnlyKey)) return;
  Model copy = gun->second;
  copy.id = kGunOnlyKey;
  copy.name += " gun only";
  for (Mesh& m : copy.meshes) {
    std::vector<Vertex> kept;
    for (std::size_t i = 0; i + 2 < m.vertices.size(); i += 3)
      if (!handTriangle(&m.vertices[i])) kept.insert(kept.end(), m.vertices.begin() + i, m.vertices.begin() + i + 3);
    m.vertices = std::move(kept);
  }
  copy.computeBounds();
  if (copy.triangleCount() > 0) s.models[kGunOnlyKey] = std::move(copy);
}

}  // namespace

PcSource::PcSource(PcConfig config) : dir(std::move(config.dir)), blood(config.blood) {
  const std::string world = dir + "/ART/STAGE1/WORLD/WORLD1.RBH";
  available_ = pcfs::exists(world);
  status_ = available_ ? "PC install in " + dir : "PC install not found (" + world + ")";
}

std::unique_ptr<StageData> PcSource::loadStage(std::int32_t stage, std::string& error) {
  if (!available_) {
    error = status_;
    return nullptr;
  }
  if (stage < 0 || stage > 6) {
    error = "PC: stage " + std::to_string(stage) + " not supported";
    return nullptr;
  }
  // Stages 0 to 3 use folders 1 to 4, stages 4 and 5 share folder 5, stage 6 has folder 6.
  const int n = stage <= 3 ? stage + 1 : stage == 6 ? 6 : 5;
  const std::string folder = "ART/STAGE" + std::to_string(n);

  std::vector<RawObject> world, creatures;
  std::set<std::uint16_t> pageSet;
  if (!readRbhObjects(pcPath(dir, folder + "/WORLD/WORLD" + std::to_string(n) + ".RBH"), 12, nullptr, world,
                      pageSet, error))
    return nullptr;
  const auto asked = requested.find(stage);
  // Creature files are opened only when models were requested for this stage.
  if (asked != requested.end() && !asked->second.empty()) {
    const std::set<std::uint32_t> wanted(asked->second.begin(), asked->second.end());
    for (const char* file : {"CREAT1.RBH", "CREAT2.RBH"})
      if (!readRbhObjects(pcPath(dir, kCreatures + file), 8, &wanted, creatures, pageSet, error)) return nullptr;
  }
  // Ascending and without duplicates. Decoded pages are addressed by their index in this list, so
  // it must stay unchanged from here on.
  const std::vector<std::uint16_t> pages(pageSet.begin(), pageSet.end());

  TextureSet set;
  set.arcade = false;
  set.width = set.height = 256;

  // Which texture file the pages come from, and what blood goes over them.
  std::string texture = pcPath(dir, kCreatures + "BIGGER.VMC");
  std::string tintFile;
  std::uint32_t overlay = 0;
  // If neither name exists the first comes back, and the exists test that follows turns it down.
  auto bloodFile = [&](const std::string& stem) {
    const std::string first = pcPath(dir, kCreatures + stem + ".VMC");
    if (pcfs::exists(first)) return first;
    const std::string spanish = pcPath(dir, kCreatures + (stem == "B_GREEN" ? "B_NO" : "B_SI") + ".VMC");
    return pcfs::exists(spanish) ? spanish : first;
  };
  if (blood & kCustomTint) {
    const std::string red = bloodFile("B_RED"), green = bloodFile("B_GREEN");
    if (pcfs::exists(red) && pcfs::exists(green)) {
      texture = red;
      tintFile = green;
    }
  } else if (blood <= 4) {
    const std::string b = bloodFile(kBloodFiles[blood]);
    if (pcfs::exists(b)) {
      // The blood file replaces the texture when its page shift is 0 or there is no texture;
      // otherwise its colours are laid over the decoded pages.
      if (pcVmcPageShift(b) == 0 || !pcfs::exists(texture))
        texture = b;
      else
        overlay = blood;
    }
  } else {
    const std::int64_t plain = pcfs::size(dir + "/" + kCreatures + "TEXTURE.VMC");
    if (plain >= 0 && plain == pcfs::size(texture)) texture = dir + "/" + kCreatures + "TEXTURE.VMC";
  }
  set.name = "PC, " + baseName(texture) + " pages";

  PalettePair stagePal, brown;
  if (!std::getenv("VESK_PC_NO_PAL")) {
    // Folders 5 and 6 take the palette of stage 1.
    stagePal = readPalette(dir, "STAGE" + std::to_string(n < 5 ? n : 1));
    brown = readPalette(dir, "BROWN");
  }
  if (!pages.empty()) {
    if (!readVmcPages(texture, pages, set.pages, error, stagePal.t(), stagePal.p())) return nullptr;
    std::vector<std::vector<std::uint8_t>> extra;
    std::string ignored;
    // A failure here only leaves the pages without the overlay, while a failure of the main pages
    // ends the load.
    if (overlay > 0 && pcBloodPages(dir, overlay, pages, extra, ignored, stagePal.t(), stagePal.p()) &&
        extra.size() == set.pages.size()) {
      for (std::size_t p = 0; p < extra.size(); ++p) {
        if (extra[p].size() != set.pages[p].size()) continue;
        // Colour alone is copied, and only where both texels have alpha, so the page keeps its
        // outline.
        for (std::size_t i = 0; i < extra[p].size(); i += 4)
          if (extra[p][i + 3] && set.pages[p][i + 3]) std::copy_n(&extra[p][i], 3, &set.pages[p][i]);
      }
    }
    if (!tintFile.empty() && readVmcPages(tintFile, pages, extra, ignored, stagePal.t(), stagePal.p()) &&
        extra.size() == set.pages.size()) {
      const std::uint32_t tint = blood & 0xFFFFFF;
      const int tr = int(tint >> 16), tg = int((tint >> 8) & 0xFF), tb = int(tint & 0xFF);
      std::size_t tinted = 0;
      for (std::size_t p = 0; p < extra.size(); ++p) {
        std::vector<std::uint8_t>& a = set.pages[p];
        if (extra[p].size() != a.size()) continue;
        for (std::size_t i = 0; i < a.size(); i += 4) {
          // A texel with the same colour in the red and the green file is not blood and stays as
          // it is.
          if (std::equal(&a[i], &a[i] + 3, &extra[p][i])) continue;
          // The brightest channel carries the shading over. With tint FF8000 a texel (200, 40, 30)
          // has m = 200 and becomes (200, 100, 0).
          const int m = std::max({a[i], a[i + 1], a[i + 2]});
          a[i] = std::uint8_t(tr * m / 255);
          a[i + 1] = std::uint8_t(tg * m / 255);
          a[i + 2] = std::uint8_t(tb * m / 255);
          if ((blood & kTintMark) && a[i + 3] >= 128) a[i + 3] = 250;
          ++tinted;
        }
      }
      set.name += " (custom blood, tinted)";
      std::fprintf(stderr, "PC custom blood %06X: %zu texels tinted\n", unsigned(tint), tinted);
    }
    if (brown.counts() && !readVmcPages(texture, pages, set.altPages, error, brown.t(), brown.p())) return nullptr;
  }
  set.pageNumbers = pages;
  // When no pages are used the set still gets one, opaque white.
  if (set.pages.empty()) set.pages.push_back(std::vector<std::uint8_t>(kRgbaPageBytes, 255));

  auto data = std::make_unique<StageData>();
  data->source = Source::Pc;
  data->stage = stage;
  data->textureSets.push_back(std::move(set));
  for (const RawObject& o : world) {
    buildPcModel(*data, pages, o);
    Placement p;
    p.id = o.id == 7499 ? 2599 : o.id;
    p.model = o.id;
    p.row = -1;
    data->placements.push_back(p);
  }
  // An id that already has a model keeps it, so world objects win over creatures.
  for (const RawObject& o : creatures)
    if (!data->models.count(o.id)) buildPcModel(*data, pages, o);
  addGunOnly(*data);
  return data;
}

}  // namespace vesk
