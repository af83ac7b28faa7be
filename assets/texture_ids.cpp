/*
 * Lists the textures a stage's triangles use and turns a listed one into RGBA pixels.
 * listStageTextures walks the meshes by source: PC entries stand for pages, arcade entries for
 * sheet rectangles, one per texture set that can show them. textureRgba then needs the same stage,
 * because an entry holds only indices, a rectangle and a palette choice, no pixels. Arcade ids are
 * hashed from the sheet's content, PC ids come from the page number.
 */
#include "assets/texture_ids.h"

#include <algorithm>
#include <cstdio>

namespace vesk {
namespace {

// Sets are tracked as bits of a 64-bit mask, so arcade sets from index 64 on are not listed.
constexpr int kMaxSets = 64;

// A shift by 64 would be undefined, so a full mask is a case of its own; allBits(3) is 7.
std::uint64_t allBits(int count) { return count >= 64 ? ~0ull : (1ull << count) - 1; }

// One arcade texture while the stage's triangles are walked.
struct Accumulator {
  // Everything but the set and the id, which are filled in per set once the walk is done.
  TexEntry entry;
  std::uint64_t sets = 0;
  std::map<std::uint32_t, int> colours;  // palette entry * 256 + fourth colour byte -> triangles
};

void pcTextures(const StageData& stage, std::vector<TexEntry>& out) {
  if (stage.textureSets.empty()) return;
  const TextureSet& set = stage.textureSets[0];
  // Ids are made from page numbers, so nothing is listed unless each page has one.
  if (set.pages.empty() || set.pageNumbers.size() != set.pages.size()) return;
  std::vector<std::set<std::string>> users(set.pages.size());
  for (const auto& [id, model] : stage.models)
    for (const Mesh& mesh : model.meshes)
      for (std::size_t t = 0; t + 3 <= mesh.vertices.size(); t += 3) {
        // The first vertex speaks for the triangle, as flags and layer are equal in all three.
        const Vertex& v = mesh.vertices[t];
        if (!(v.flags & vflag::TEXTURED) || v.layer >= set.pages.size()) continue;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", id);
        users[v.layer].insert(hex);
      }
  // Pages that no triangle uses are listed too, with no users. The key is the index in pages,
  // while the id shows the source page: number 7 becomes p0007.
  for (std::size_t i = 0; i < set.pages.size(); ++i) {
    TexEntry e;
    e.key = static_cast<std::uint32_t>(i);
    char id[16];
    std::snprintf(id, sizeof id, "p%04u", static_cast<unsigned>(set.pageNumbers[i]));
    e.id = id;
    e.name = "page";
    e.width = set.width;
    e.height = set.height;
    e.users = std::move(users[i]);
    out.push_back(std::move(e));
  }
}

// The sets a model can appear with, one bit each. Listed sets replace the model's own one: {1, 3}
// out of 4 gives binary 1010. Without a list its own set is clamped into range, so -1 means set 0.
std::uint64_t modelMask(const Model& model, int sets, bool allSets) {
  if (allSets) return allBits(sets);
  std::uint64_t mask = 0;
  for (const std::int32_t s : model.sets)
    if (s >= 0 && s < sets) mask |= 1ull << s;
  if (model.sets.empty() && sets > 0) mask = 1ull << std::clamp(model.textureSet, 0, sets - 1);
  return mask;
}

void arcadeTextures(const StageData& stage, bool allSets, std::vector<TexEntry>& out) {
  const int sets = static_cast<int>(std::min<std::size_t>(stage.textureSets.size(), kMaxSets));
  std::map<std::uint32_t, Accumulator> found;
  for (const auto& [id, model] : stage.models) {
    const std::uint64_t ofModel = modelMask(model, sets, allSets);
    for (const Mesh& mesh : model.meshes) {
      // A valid set on the mesh overrides the model's choice.
      const std::uint64_t mask = mesh.textureSet >= 0 && mesh.textureSet < sets ? 1ull << mesh.textureSet : ofModel;
      for (std::size_t t = 0; t + 3 <= mesh.vertices.size(); t += 3) {
        const Vertex& v = mesh.vertices[t];
        if (!(v.flags & vflag::TEXTURED)) continue;
        Accumulator& a = found[arcadeTextureKey(v)];
        TexEntry& e = a.entry;
        // Width 0 marks an entry not yet filled. The key holds position only in 32-texel steps and
        // size only as a class, so the first triangle with a key fixes the exact rectangle for all
        // that share it.
        if (e.width == 0) {
          e.key = arcadeTextureKey(v);
          e.page = v.layer & 1;
          e.x = v.rect[0];
          e.y = v.rect[1];
          e.width = v.rect[2];
          e.height = v.rect[3];
        }
        a.sets |= mask;
        // Stops at twelve names, which bounds the list for textures that many models share.
        if (e.users.size() <= 11) e.users.insert(model.name.empty() ? std::to_string(id) : model.name);
        if (v.flags & vflag::TRANSLUCENT) e.translucent = true;
        if (v.pal == 1023) e.blood = true;
        // Counts triangles per colour: palette entry 5 with a fourth byte of 130 is key 1410.
        ++a.colours[v.pal * 256u + v.color[3]];
      }
    }
  }
  for (auto& [key, a] : found) {
    TexEntry& e = a.entry;
    if (e.width > 2048 || e.height > 1024) continue;
    std::uint32_t best = 0;
    int count = 0;
    for (const auto& [colour, n] : a.colours) {
      // The most used colour wins. The map runs in ascending order and the test is strict, so a
      // tie goes to the lowest key. Key 1410 splits back into palette 5 and, without the top bit,
      // luma base 2.
      if (n > count) best = colour, count = n;
      e.palettes.emplace(static_cast<std::uint16_t>(colour / 256), static_cast<std::uint8_t>(colour & 127));
    }
    e.palette = static_cast<std::uint16_t>(best / 256);
    e.lumaBase = static_cast<std::uint8_t>(best & 127);
    e.name = e.users.empty() ? "tex" : sanitise(*e.users.begin());
    for (int j = 0; j < sets; ++j) {
      // A set with fewer than two pages lacks one of the two sheets the page bit selects between.
      if (!(a.sets & (1ull << j)) || stage.textureSets[static_cast<std::size_t>(j)].pages.size() < 2) continue;
      TexEntry copy = e;
      copy.set = j;
      // Hashed per set because the same rectangle can hold different texels in each; equal texels
      // give equal ids.
      copy.id = arcadeHash(stage.textureSets[static_cast<std::size_t>(j)], e.page, e.x, e.y, e.width, e.height);
      out.push_back(std::move(copy));
    }
  }
}

// The shade byte of a sheet texel; 0 outside the sheet.
std::uint8_t shadeAt(const TextureSet& set, std::int32_t page, std::int64_t x, std::int64_t y) {
  if (page < 0 || static_cast<std::size_t>(page) >= set.pages.size() || x < 0 || y < 0 || x >= set.width ||
      y >= set.height)
    return 0;
  const std::vector<std::uint8_t>& sheet = set.pages[static_cast<std::size_t>(page)];
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(set.width) + static_cast<std::size_t>(x);
  // The sheet may hold fewer bytes than width times height promises; missing texels read as 0.
  return at < sheet.size() ? sheet[at] : 0;
}

}  // namespace

// Identifies a picture by its size and shade bytes, not by its position or colours. The order of
// mixing matters: changing it, the start value or the multiplier gives every texture a new id.
std::string arcadeHash(const TextureSet& set, std::int32_t page, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  // With the size mixed in, a 64 x 32 and a 32 x 64 rectangle of the same shades differ.
  mix(static_cast<std::uint8_t>(width));
  mix(static_cast<std::uint8_t>(width >> 8));
  mix(static_cast<std::uint8_t>(height));
  mix(static_cast<std::uint8_t>(height >> 8));
  if (width > 0 && height > 0)
    for (std::int64_t ty = 0; ty < height; ++ty)
      for (std::int64_t tx = 0; tx < width; ++tx) mix(shadeAt(set, page, x + tx, y + ty));
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Makes a short lower-case name of letters, digits, underscores and hyphens: "PN_Door 01_" loses
// its prefix, the space becomes a hyphen and the trailing underscore goes, leaving "door-01". The
// cut at 24 comes before the trimming, so a cut name does not end in a separator either.
std::string sanitise(const std::string& name) {
  std::string out;
  const std::size_t from = name.rfind("PN_", 0) == 0 || name.rfind("pn_", 0) == 0 ? 3 : 0;
  for (std::size_t i = from; i < name.size() && out.size() < 24; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    out += keep ? static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : '-';
  }
  while (!out.empty() && (out.back() == '_' || out.back() == '-')) out.pop_back();
  return out.empty() ? "tex" : out;
}

std::string paletteId(const std::string& id, std::uint16_t entry) { return id + "-c" + std::to_string(entry); }

// Reads the vertices, so it has to run before they are released; afterwards PC pages would have no
// users and arcade stages no entries.
std::vector<TexEntry> listStageTextures(const StageData& stage, bool allSets) {
  std::vector<TexEntry> out;
  if (stage.source == Source::Pc)
    pcTextures(stage, out);
  else
    arcadeTextures(stage, allSets, out);
  return out;
}

// Use out only when this returns true: the later checks fail after it has been resized and filled
// with zeros.
bool textureRgba(const StageData& stage, const TexEntry& e, ReplImage& out) {
  if (e.set < 0 || static_cast<std::size_t>(e.set) >= stage.textureSets.size() || e.width < 0 || e.height < 0)
    return false;
  const TextureSet& set = stage.textureSets[static_cast<std::size_t>(e.set)];
  const std::size_t w = static_cast<std::size_t>(e.width), h = static_cast<std::size_t>(e.height);
  out.width = e.width;
  out.height = e.height;
  out.rgba.assign(w * h * 4, 0);
  if (!set.arcade) {
    // PC pages already hold four bytes per pixel and are copied as they are, with the key as page
    // index.
    if (e.key >= set.pages.size() || set.pages[e.key].size() < w * h * 4) return false;
    std::copy_n(set.pages[e.key].begin(), w * h * 4, out.rgba.begin());
    return true;
  }
  if (set.pages.size() < 2 || set.luma.size() < 16384 || set.xlat.size() < 24576) return false;
  // Entry 1023 has a fixed colour instead of one from the palette; entries past the palette's end
  // get full red, green and blue.
  const std::uint16_t c = e.palette == 1023                 ? 0x801F
                          : e.palette < set.basePalette.size() ? set.basePalette[e.palette]
                                                               : 0x7FFF;
  // xlat has 32 rows of 256 bytes for each channel, chosen by its five colour bits. 0x801F gives
  // the offsets 7936, 8192 and 16384; bit 15 plays no part.
  const std::size_t rows[3] = {(c & 31u) * 256u, 8192 + ((c >> 5) & 31u) * 256u, 16384 + ((c >> 10) & 31u) * 256u};
  std::uint8_t* px = out.rgba.data();
  for (std::size_t ty = 0; ty < h; ++ty)
    for (std::size_t tx = 0; tx < w; ++tx, px += 4) {
      const std::uint8_t s = shadeAt(set, e.page, std::int64_t{e.x} + static_cast<std::int64_t>(tx),
                                     std::int64_t{e.y} + static_cast<std::int64_t>(ty));
      const std::uint32_t luma = set.luma[(e.lumaBase & 127u) * 128u + s * 8u];
      // Scales the luma and caps it at 63: 40 gives 39, 200 gives 63. The highest xlat index is
      // thus 24383, within the size checked above.
      const std::size_t level = std::min<std::uint32_t>((luma * 255) >> 8, 63);
      for (int k = 0; k < 3; ++k) px[k] = set.xlat[rows[k] + level];
      // Shade 15 is see-through only if a translucent polygon used the texture; otherwise it is an
      // ordinary opaque shade.
      px[3] = s == 15 && e.translucent ? 0 : 255;
    }
  return true;
}

}  // namespace vesk
