// The names by which texture packs, the texture and model exports and the
// renderer know a stage's textures: the texture ID of each texture (a PC
// page "p0012", an arcade texture 16 hex digits of a hash of its size and
// texels, optionally "-c" and a palette entry), the list of a loaded stage's
// textures with their users and polygon colours, and a texture rendered to
// RGBA as the game shows it at full light. Pure functions of the stage.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/scene.h"
#include "assets/stage_replacements.h"

namespace vesk {

// One listed texture of a stage.
struct TexEntry {
  std::int32_t set = 0;     // texture set index; 0 for PC pages
  std::uint32_t key = 0;    // arcade: the texture key; PC: the page index
  std::string id;           // the texture ID
  std::string name;         // readable name part: "tex" without users, "page" for PC pages
  std::int32_t width = 0, height = 0;
  std::int32_t page = 0;    // arcade: shade sheet 0 or 1
  std::int32_t x = 0, y = 0;  // arcade: top-left texel on the sheet
  bool translucent = false;   // shade 15 is see-through
  bool blood = false;         // drawn in palette entry 1023, the blood colour
  std::uint16_t palette = 0xFFFF;  // the most used palette entry; 0xFFFF for PC pages
  std::uint8_t lumaBase = 0;       // the luma row (0-127) of that entry
  std::map<std::uint16_t, std::uint8_t> palettes;  // every palette entry drawn in -> its luma row
  // Arcade: names of the models using it (at most 12); PC: the object IDs
  // of the models using the page, lower-case hex.
  std::set<std::string> users;
};

// The stage's textures ordered by texture key, then set. With allSets every
// arcade texture is listed in every texture set; else only in the sets its
// models use.
std::vector<TexEntry> listStageTextures(const StageData& stage, bool allSets);

// The arcade texture ID: 64-bit FNV-1a over the size and the texels of the
// rectangle on the sheet (texels past the sheet count as 0), 16 hex digits.
std::string arcadeHash(const TextureSet& set, std::int32_t page, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height);

// The readable name part of a model name: "PN_" or "pn_" dropped, at most 24
// letters, digits, '_' and '-' (lower-cased, any other byte '-'), trailing
// '_' and '-' dropped; "tex" when nothing is left.
std::string sanitise(const std::string& name);

// The ID of a texture drawn in one palette entry: id + "-c" + the entry.
std::string paletteId(const std::string& id, std::uint16_t entry);

// The entry rendered into out (width x height RGBA, rows from the top);
// false when the set, page or the colour tables are missing.
bool textureRgba(const StageData& stage, const TexEntry& entry, ReplImage& out);

}  // namespace vesk
