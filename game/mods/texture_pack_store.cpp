// The texture step of a stage's replacements: each listed texture's pack
// picture (or recolour), compared with the game's own renderings of it to
// find the colour it was painted from, whole and for each polygon colour.
#include "game/mods/texture_pack_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/png_read.h"
#include "game/mods/pack_build.h"
#include "render/recolour.h"
#include "util/ascii.h"

namespace vesk {
namespace {

using detail::PackBuild;
using Picture = PackBuild::Picture;

// The variable is looked up once per run. Any value, even an empty one, counts as set, and
// pictures equal to the game's own are then kept as replacements.
bool keepSame() {
  static const bool keep = std::getenv("VESK_MODS_KEEP_SAME") != nullptr;
  return keep;
}

// Half the size, each pixel the mean of four (the last column and row
// standing in for the missing ones of an odd size).
ReplImage halved(const ReplImage& in) {
  // A side of 1 stays 1, and only there does the clamp in at() act, reading column or row 0 twice.
  // A width of 5 becomes 2, made from columns 0 to 3.
  ReplImage out;
  out.width = std::max(in.width / 2, 1);
  out.height = std::max(in.height / 2, 1);
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  const auto at = [&in](int x, int y, int c) {
    x = std::min(x, in.width - 1);
    y = std::min(y, in.height - 1);
    return in.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(in.width) + static_cast<std::size_t>(x)) * 4 +
                   static_cast<std::size_t>(c)];
  };
  std::uint8_t* px = out.rgba.data();
  // The four bytes add up as int, at most 1020, so nothing overflows before the shift. The mean is
  // rounded down: 255, 255, 255 and 254 give 1019 >> 2 = 254.
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c)
        *px++ = static_cast<std::uint8_t>(
            (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c)) >>
            2);
  return out;
}

// The sum of the colour differences of 16 x 16 samples, each picture
// sampled at its own size.
long sampleDifference(const ReplImage& a, const ReplImage& b) {
  // c and r stay below 16, so the position stays inside any picture that has pixels: a width of 64
  // is read at columns 0, 4, up to 60, and a width of 8 reads each column twice. An empty picture
  // must not come here.
  const auto sample = [](const ReplImage& img, int c, int r) {
    const std::size_t x = static_cast<std::size_t>(c * img.width / 16), y = static_cast<std::size_t>(r * img.height / 16);
    return &img.rgba[(y * static_cast<std::size_t>(img.width) + x) * 4];
  };
  // Alpha is not counted. With 256 samples of three channels, a sum of 768 means an average
  // difference of 1 per channel; the thresholds in addReplacement are multiples of that.
  long sum = 0;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      const std::uint8_t *p = sample(a, c, r), *q = sample(b, c, r);
      for (int k = 0; k < 3; ++k) sum += std::abs(int{p[k]} - int{q[k]});
    }
  return sum;
}

// A pack that sets nothing but a blood colour does not count here, so on its own it does not make
// build do any work.
bool holdsAnything(const ModPack& p) {
  return !p.textures.empty() || !p.rules.empty() || !p.objFiles.empty() || !p.modelRepls.empty();
}

}  // namespace

// On a mismatch the match goes back to the latest '*' and lets it take one more character; earlier
// stars never need another try. With "a*bc" on "abbc", the star first takes nothing, 'c' fails on
// the second 'b', then the star takes one 'b' and the rest fits.
bool packGlob(const std::string& pattern, const std::string& text) {
  std::size_t p = 0, t = 0, starP = std::string::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || util::asciiLower(pattern[p]) == util::asciiLower(text[t]))) {
      ++p;
      ++t;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The cache is keyed by path alone, so it is emptied with the change of packs; a file edited under
// the same name is then read again. Pictures already handed out live on through their shared
// pointers.
void ModTexturePacks::setActive(std::vector<ModPack> packs) {
  std::lock_guard<std::mutex> hold(lock_);
  active_ = std::move(packs);
  cache_.clear();
}

// A blood colour of 0 is a colour like others; only a negative value means that the pack sets
// none.
int ModTexturePacks::bloodRgb() const {
  for (const ModPack& p : active_)
    if (p.blood >= 0) return p.blood;
  return -1;
}

// The lock is held for the lookup and for the insertion but not while the file is decoded, so a
// slow picture does not block other callers. Two threads may decode the same path; both results
// are equal and the later one stays in the cache.
std::shared_ptr<const ReplImage> ModTexturePacks::load(const std::string& path) const {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (const auto it = cache_.find(path); it != cache_.end()) return it->second;
  }
  std::shared_ptr<const ReplImage> result;
  ReplImage img;
  std::string error;
  // Both sides are halved together, which keeps the shape: 5000 x 3000 goes through 2500 x 1500 to
  // 1250 x 750.
  if (readPngRgba(path, img.width, img.height, img.rgba, error)) {
    while (img.width > 2048 || img.height > 2048) img = halved(img);
    result = std::make_shared<const ReplImage>(std::move(img));
  } else {
    std::fprintf(stderr, "mods: %s\n", error.c_str());
  }
  // A failed read is stored as a null picture, so the file is not tried again, nor its error
  // repeated, until setActive empties the cache.
  std::lock_guard<std::mutex> hold(lock_);
  cache_[path] = result;
  return result;
}

namespace detail {

// Pictures are told apart by address, not by content. One picture used by many textures is listed
// once and each of them gets the same index.
std::int32_t PackBuild::indexOf(const Picture& picture) {
  const auto [it, added] = indexes.emplace(picture.get(), static_cast<std::int32_t>(out.pictures.size()));
  if (added) out.pictures.push_back(picture);
  return it->second;
}

// The same texture ID can occur in several sets and palettes, so all three make up the key. A
// texture that cannot be rendered is remembered as null and is not tried again.
Picture PackBuild::rendering(const TexEntry& entry, const std::string& id) {
  const std::string key = id + "/" + std::to_string(entry.set) + "/" + std::to_string(entry.palette);
  if (const auto it = renderings.find(key); it != renderings.end()) return it->second;
  ReplImage img;
  Picture made;
  if (textureRgba(stage, entry, img) && img.width > 0 && img.height > 0)
    made = std::make_shared<const ReplImage>(std::move(img));
  renderings.emplace(key, made);
  return made;
}

// Numbers run from 0 to 2046, the same limit that build keeps.
std::int32_t PackBuild::variantFor(std::uint64_t k) {
  if (out.colourOnly.size() >= 2047) return -1;
  return out.colourOnly.emplace(k, static_cast<std::int32_t>(out.colourOnly.size())).first->second;
}

// The first applicable pack in priority order whose picture loads supplies it; an unreadable file
// lets the next pack have its turn. The supplier returned with the picture decides the depth mode
// in addReplacement.
std::pair<Picture, const ModPack*> PackBuild::pictureFor(const TexEntry& entry, const std::string& id) {
  Picture picture;
  const ModPack* supplier = nullptr;
  const std::vector<ModPack>& active = store.active();
  for (const ModPack& pack : active) {
    if (!applies(pack)) continue;
    const auto it = pack.textures.find(id);
    if (it == pack.textures.end()) continue;
    if ((picture = store.load(it->second))) {
      supplier = &pack;
      break;
    }
  }
  const std::string ruleName = entry.name + "_" + id;
  std::vector<const Recolour*> rules;
  // Packs are walked from lowest to highest priority, so the highest one's recolour is applied
  // last, on top of the others. Without a pack picture the supplier ends up as the
  // highest-priority pack with a matching rule.
  for (auto pack = active.rbegin(); pack != active.rend(); ++pack) {
    if (!applies(*pack)) continue;
    for (const ModPack::Rule& rule : pack->rules)
      if (packGlob(rule.pattern, ruleName) || packGlob(rule.pattern, id)) {
        rules.push_back(&rule.recolour);
        if (!picture) supplier = &*pack;
      }
  }
  if (rules.empty()) return {picture, supplier};
  // Membership in recoloured also tells addReplacement that the picture came through a rule, so an
  // entry must be made only when rules matched.
  if (const auto it = recoloured.find(id); it != recoloured.end()) return {it->second, supplier};
  ReplImage img;
  Picture made;
  if (picture || (textureRgba(stage, entry, img) && img.width > 0 && img.height > 0)) {
    // The recolour works on a copy, since the loaded picture is shared through the store's cache.
    // Without a pack picture the game's own rendering is recoloured.
    if (picture) img = *picture;
    for (const Recolour* rule : rules) recolourRgba(img.rgba.data(), img.rgba.size() / 4, *rule);
    made = std::make_shared<const ReplImage>(std::move(img));
  }
  recoloured.emplace(id, made);
  return {made, supplier};
}

bool PackBuild::addReplacement(const TexEntry& entry, const std::string& id, std::uint32_t key) {
  const auto [picture, supplier] = pictureFor(entry, id);
  if (!picture) return false;
  std::int32_t reference = -1;
  std::uint8_t close = 0;
  if (arcade) {
    // The colours the game draws the texture in, its own first.
    std::vector<TexEntry> candidates = {entry};
    // A recoloured picture or an ID with "-c" is compared only with the entry's own colours.
    // Otherwise each palette of every texture with this ID joins the candidates, once per set and
    // palette.
    if (!recoloured.count(id) && id.find("-c") == std::string::npos)
      for (const TexEntry* listed : byId[id])
        for (const auto& [p, luma] : listed->palettes) {
          const bool present = std::any_of(candidates.begin(), candidates.end(), [&, p = p](const TexEntry& c) {
            return c.set == listed->set && c.palette == p;
          });
          if (present) continue;
          TexEntry c = *listed;
          c.palette = p;
          c.lumaBase = luma;
          candidates.push_back(std::move(c));
        }
    Picture best;
    long bestDifference = 0;
    for (const TexEntry& c : candidates) {
      const Picture r = rendering(c, id);
      if (!r) continue;
      const long d = sampleDifference(*picture, *r);
      // The strict comparison keeps the earlier candidate on a tie, so the entry's own colours win
      // over an equally near palette.
      if (!best || d < bestDifference) best = r, bestDifference = d;
    }
    if (best) {
      const bool sameSize = best->width == picture->width && best->height == picture->height;
      // A picture of the same size that differs by less than 1 per channel on average is taken as
      // the game's own and left out.
      if (!keepSame() && sameSize && (best->rgba == picture->rgba || bestDifference < 768)) {
        ++unchanged;
        return false;
      }
      reference = indexOf(best);
      // The limit is 4608, an average of 6 per channel. A sum of 3000 is about 3.9 per channel:
      // enough to be kept as a replacement, but marked close.
      close = bestDifference < 6 * 768 ? 1 : 0;
    }
  }
  ++(recoloured.count(id) ? recolouredCount : fromPacks);
  const std::int32_t index = indexOf(picture);
  out.sets[static_cast<std::size_t>(entry.set)].push_back({key, index, reference, close});
  if (supplier && supplier->depth >= 0) depthByKey[key] = supplier->depth;
  return true;
}

namespace {

// Each model the packs leave gets the depth mode of the first of its
// textured triangles whose picture came from a pack with a depth of its own.
void depthsByTexture(PackBuild& b) {
  // Models already in out.models are passed over, so this has to run after replaceModels. Only the
  // first vertex of each triangle is looked at, and an incomplete last triangle is ignored.
  if (b.depthByKey.empty()) return;
  for (const auto& [id, model] : b.stage.models) {
    if (b.out.models.count(id)) continue;
    bool found = false;
    for (const Mesh& mesh : model.meshes) {
      for (std::size_t t = 0; !found && t + 3 <= mesh.vertices.size(); t += 3) {
        const Vertex& v = mesh.vertices[t];
        if (!(v.flags & vflag::TEXTURED)) continue;
        std::uint32_t key = v.layer;
        if (b.arcade) {
          key = arcadeTextureKey(v);
          // A polygon colour with a picture of its own is looked up under that picture's key
          // alone; the plain texture key serves only when there is none. Key 5 with colour 7 is
          // searched as 5 * 1024 + 7 = 5127.
          const auto variant = b.out.colourOnly.find(std::uint64_t{key} * 1024 + (v.pal & 0x3FFu));
          if (variant != b.out.colourOnly.end())
            key = StageReplacements::kColourKeyBase + static_cast<std::uint32_t>(variant->second);
        }
        if (const auto depth = b.depthByKey.find(key); depth != b.depthByKey.end()) {
          b.out.modelDepth[id] = depth->second;
          found = true;
        }
      }
      if (found) break;
    }
  }
}

}  // namespace

}  // namespace detail

StageReplacements ModTexturePacks::build(const StageData& stage) const {
  PackBuild b(*this, stage);
  b.arcade = stage.source == Source::Arcade;
  b.bit = b.arcade ? 2 : 1;
  if (std::none_of(active_.begin(), active_.end(),
                   [&b](const ModPack& p) { return b.applies(p) && holdsAnything(p); }))
    return {};
  b.out.sets.resize(stage.textureSets.size());
  b.list = listStageTextures(stage, true);
  // byId points into list, so list must not change from here on.
  for (const TexEntry& e : b.list) b.byId[e.id].push_back(&e);
  for (const TexEntry& e : b.list) {
    // The set number indexes out.sets in addReplacement, which does not check it. A negative
    // number turns huge in the cast and is skipped as well.
    if (static_cast<std::size_t>(e.set) >= b.out.sets.size()) continue;
    b.addReplacement(e, e.id, e.key);
    for (const auto& [p, luma] : e.palettes) {
      const std::string id = paletteId(e.id, p);
      TexEntry variant = e;
      variant.palette = p;
      variant.lumaBase = luma;
      // Palettes that no pack touches stop here, before they use up a number.
      if (!b.pictureFor(variant, id).first) continue;
      const std::uint64_t k = std::uint64_t{e.key} * 1024 + p;
      // An earlier entry with the same key and palette already has the number; this entry's set
      // gets its replacement under it too.
      if (const auto it = b.out.colourOnly.find(k); it != b.out.colourOnly.end()) {
        if (it->second <= 2046)
          b.addReplacement(variant, id, StageReplacements::kColourKeyBase + static_cast<std::uint32_t>(it->second));
        continue;
      }
      // The number is the map's size before the insertion. Erasing a failed entry brings the size
      // back, so the next one takes the same number and the numbers stay without gaps.
      const auto n = static_cast<std::int32_t>(b.out.colourOnly.size());
      b.out.colourOnly.emplace(k, n);
      if (n > 2046 || !b.addReplacement(variant, id, StageReplacements::kColourKeyBase + static_cast<std::uint32_t>(n)))
        b.out.colourOnly.erase(k);
    }
  }
  detail::replaceModels(b);
  std::fprintf(stderr,
               "mods: %s stage %d: %zu textures from pack pictures, %zu recoloured, %zu unchanged (left out), %zu "
               "pictures, %zu colour-only, %zu models\n",
               sourceName(stage.source), stage.stage, b.fromPacks, b.recolouredCount, b.unchanged,
               b.out.pictures.size(), b.out.colourOnly.size(), b.out.models.size());
  detail::depthsByTexture(b);
  if (b.out.pictures.empty()) b.out.sets.clear();
  // out is a member of b, which a plain return would copy.
  return std::move(b.out);
}

void useTexturePacks(const std::vector<ModPack>& packs) {
  auto store = std::make_unique<ModTexturePacks>();
  store->setActive(packs);
  setTexturePacks(std::move(store));
}

}  // namespace vesk
