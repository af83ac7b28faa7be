/*
 * Builds the session's list of active packs and then hands parts of it to the subtitles, the
 * built-in mods, the splash picture and the texture loader. The language's own packs go in front,
 * and the later steps read the list in that order. modSettings looks a type up among all packs
 * found, so a mod's values are filled even while it is switched off.
 */
#include "src/start/mod_start.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cctype>

#include "game/menu_pages/menu_pages.h"
#include "lang/language.h"
#include "lang/subtitle_file.h"
#include "src/start/startup.h"

namespace vesk {
namespace {

// A language code that can stand in a folder name as it is.
bool plainCode(const std::string& code) {
  // An empty code would name the lang folder itself, and a slash or dot could lead to another
  // folder, so these fail. isalnum needs the cast because a negative char is outside its range.
  return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

// The values of the first pack of the type: each row's default, the stored
// value for this mod, then a --mod-set value; whether an active pack has
// the type.
bool modSettings(const std::string& type, const std::vector<ModPack>& all,
                 const std::vector<ModPack>& active, const Startup& s, ModValues& values) {
  values.clear();
  const auto pack = std::find_if(all.begin(), all.end(), [&](const ModPack& p) { return p.type == type; });
  if (pack == all.end()) return false;
  for (const ModSetting& row : pack->settings) {
    const std::string name = pack->id + "." + row.key;
    std::string value = row.defaultValue;
    // The later source wins: with a default of 1, a stored 2 and a --mod-set of 3 the row ends as
    // 3; of several --mod-set for one row the last counts.
    if (const auto it = s.settings.modSettings.find(name); it != s.settings.modSettings.end())
      value = it->second;
    for (const std::string& set : s.run.modSet)
      if (set.rfind(name + "=", 0) == 0) value = set.substr(name.size() + 1);
    values.emplace_back(row.key, value);
  }
  return std::any_of(active.begin(), active.end(), [&](const ModPack& p) { return p.type == type; });
}

}  // namespace

void applyModOptions(Startup& s) {
  const ModParts& parts = s.hooks.modParts;
  const RunOptions& run = s.run;
  const bool off = run.safeMode || run.noMods;
  std::vector<ModPack> active;
  if (!off && run.mods.empty()) {
    for (const auto& [pack, on] : game::modOrder(s.settings, s.mods))
      if (on) active.push_back(*pack);
  } else if (!off) {
    for (const std::string& name : run.mods) {
      // A name may match several packs or none; an unchanged size shows that it matched none, and
      // the start goes on without it.
      const std::size_t before = active.size();
      for (const ModPack& p : s.mods)
        if (sameModId(p.id, name)) active.push_back(p);
      if (active.size() == before)
        std::fprintf(s.err, "--mod %s: no such mod in data\\mods or the settings folder's mods\n",
                     name.c_str());
    }
  }
  const std::string& code = lang::code();
  if (!off && lang::active() && plainCode(code) && parts.findModPacks) {
    std::vector<ModPack> packs;
    for (const std::string& folder : s.modFolders)
      for (ModPack p : parts.findModPacks(folder + "/lang/" + code)) {
        p.id = "lang/" + code + "/" + p.id;
        packs.push_back(std::move(p));
      }
    active.insert(active.begin(), packs.begin(), packs.end());
  }
  std::string ids;
  for (const ModPack& p : active) ids += (ids.empty() ? "" : ", ") + p.id;
  SDL_Log("[mods] %zu mod(s) found, active: %s", s.mods.size(), ids.empty() ? "none" : ids.c_str());

  std::vector<std::string> subtitleFolders;
  for (const ModPack& p : active)
    if (!p.dir.empty() && !p.builtin) subtitleFolders.push_back(p.dir);
  subs::setModDirs(subtitleFolders);

  ModValues values, rainbow;
  bool rainbowOn = false;
  for (const char* type : {"ragdoll", "rainbowblood", "bighead", "hermithead"}) {
    const bool on = modSettings(type, s.mods, active, s, values);
    if (parts.configure) parts.configure(type, on, values);
    if (std::string(type) == "rainbowblood") {
      rainbowOn = on;
      rainbow = values;
    }
  }
  // The Magician's afterimages follow the rainbow blood's switch and settings.
  if (parts.configure) parts.configure("magicianafterimage", rainbowOn, rainbow);

  // Cleared first because an earlier call may have left the folder of a pack that is no longer
  // active. The first splash pack with a folder wins.
  s.splashModDir.clear();
  for (const ModPack& p : active)
    if (p.type == "splash" && !p.dir.empty()) {
      s.splashModDir = p.dir;
      break;
    }
  std::vector<ModPack> textures;
  std::copy_if(active.begin(), active.end(), std::back_inserter(textures),
               [](const ModPack& p) { return p.type == "textures"; });
  // An empty list is handed on too, so the receiver hears when no texture pack is left.
  if (parts.setTexturePacks) parts.setTexturePacks(textures);
}

}  // namespace vesk
