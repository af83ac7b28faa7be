// The mod pack record: one folder under a mods root (with or without its
// mod.ini) or one of the built-in visual mods, as the mod search returns it
// and the Mods page, the mod set-up and the texture packs read it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "render/recolour.h"

namespace vesk {

// One settings row of a pack: a choice among texts. A kept row has a key, a
// label and at least one choice, and its default is one of the choices. The
// player's chosen value lives in the settings, not here.
struct ModSetting {
  std::string key;  // lower case
  std::string label;
  std::string defaultValue;
  std::string help;  // may be empty
  std::vector<std::string> choices;
};

struct ModPack {
  // One [model] entry: a game model replaced by a file or another game model.
  struct ModelRepl {
    std::uint32_t id = 0;
    std::string file;
    std::uint32_t gameId = 0;  // 0: none
    float scale[3] = {1, 1, 1};
    float offset[3] = {0, 0, 0};
    float rotation[3] = {0, 0, 0};  // degrees
    std::int32_t models = 3;
    std::int32_t line = 0;  // the mod.ini line of the entry's section
  };
  // One [recolour] rule: a texture-name pattern (wildcards '*' and '?').
  struct Rule {
    std::string pattern;
    Recolour recolour;
  };

  std::string id;   // the folder's name as found; compared without regard to case
  std::string dir;  // empty for the built-in packs
  std::string name;
  std::string author;
  std::string version;
  std::string description;
  std::string type = "textures";  // "textures", "splash", "ragdoll", "rainbowblood", "bighead", "hermithead"
  bool defaultOn = true;          // on while the player's settings do not mention the pack
  bool builtin = false;           // one of the built-in visual mods
  std::vector<ModSetting> settings;
  std::int32_t depth = -1;   // custom models: -1 auto, 0 depth buffer, 1 the arcade's sort order
  std::int32_t models = 3;   // 1 stages with PC models, 2 with arcade models, 3 both
  std::map<std::string, std::string> textures;  // texture ID -> PNG path
  std::map<std::uint32_t, std::string> objFiles;  // object ID -> OBJ path
  std::vector<ModelRepl> modelRepls;
  std::vector<Rule> rules;
  std::int32_t blood = -1;  // 0xRRGGBB; -1 none
};

// Whether two pack ids name the same pack: equal lengths, each byte equal
// after ASCII lower-casing.
bool sameModId(std::string_view a, std::string_view b);
// Whether the settings' "mods=" and "modsoff=" lines can keep a pack id as
// it is: they split at ',', its "modset." keys at '=', and a control byte
// makes the whole file read as damaged.
bool listSafeModId(std::string_view id);

}  // namespace vesk
