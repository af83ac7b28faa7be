/*
 * Builds the built-in visual mods as ordinary packs from tables of setting rows and merges them
 * into the list of packs found on disk. findMods drives it: it drops folders that misuse a
 * built-in id, fills in the rows that folders of a visual type lack, then adds a built-in pack for
 * each type no folder covers. Type and id play different parts here: the type decides whether a
 * folder replaces a built-in, the id only whether its name clashes.
 */
#include "game/mods/builtin_packs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>

#include "game/mods/mod_reader.h"
#include "util/ascii.h"

namespace vesk {
namespace {

// One setting before parsing: the key it is saved under, and a text of label, default, choices and
// help separated by bars.
struct Row {
  const char* key;
  const char* text;
};

const Row kRagdollRows[] = {
    {"friction", "Friction | Normal | Rough, Normal, Smooth | How quickly a pushed body stops sliding (Rough: soon, "
                 "Smooth: further)"},
    {"stay", "Bodies Stay | 8 s | Arcade, 4 s, 8 s, 15 s, 30 s | How long a body stays after the arcade would remove it"},
    {"gravity", "Gravity | Normal | Low, Normal, Heavy | How fast the bodies fall"},
    {"gore", "Dismemberment | On | On, Off | Off: no heads or limbs come off, the bodies stay whole (a mod setting: "
             "visual only)"},
};

// The afterimage colour names are matched letter for letter by afterimageColour, where a name it
// does not know means the game's own colour. A choice renamed here must be renamed there too.
const Row kRainbowRows[] = {
    {"colours", "Colors | Each Splash | Each Splash, Together | Each Splash: every splash and wound its own color; "
                "Together: all blood one color at a time"},
    {"speed", "Speed | Normal | Still, Slow, Normal, Fast | How fast the colors change"},
    {"creature", "Creature Blood | Rainbow Cycle | Rainbow Cycle, Own Color Each, Off | The wounds painted on each "
                 "creature: cycling with the rest, its own color for its whole life, or as the game paints them"},
    {"hud", "HUD & Crosshair | Off | Off, Crosshair, HUD, Both | The players' crosshairs (each player its own phase) "
            "and / or HUD (bullets, 1P / 2P, torches, the score) in the rainbow too"},
    {"afterimage1", "Magician Afterimages 1 | Rainbow | Rainbow, Original, Red, Orange, Yellow, Green, Cyan, Blue, "
                    "Purple, Pink, White | The Magician's afterimages as he flies around: each its own color, the "
                    "game's (blue) or one color"},
    {"afterimage2", "Magician Afterimages 2 | Rainbow | Rainbow, Original, Red, Orange, Yellow, Green, Cyan, Blue, "
                    "Purple, Pink, White | His afterimages as he swoops and lunges: each its own color, the game's "
                    "(red; PC: blue) or one color"},
    {"menu", "Menu Blood | Off | Off, Rainbow | The main menu's blood in the rainbow too (it changes color every few "
             "seconds: the menu is drawn again each time)"},
};

// bigHeadConfigure compares "Enemies" and "Off" literally, and reads the size as the number at the
// start of the text, so "1.5x" gives 1.5; it caps sizes at 4.
const Row kBigHeadRows[] = {
    {"size", "Head Size | 2x | 1.5x, 2x, 3x | How big the heads are"},
    {"who", "Heads | Everyone | Enemies, Everyone | Everyone: the people too (Vardell and G in the cut-scenes, "
            "Tamsel, the researchers)"},
    {"bosses", "Bosses | On | On, Off | The bosses' heads too"},
};

ModPack builtin(const char* id, const char* name, const char* version, const std::string& type,
                const char* description, std::span<const Row> rows) {
  ModPack p;
  p.id = id;
  p.name = name;
  p.author = "Ossuvane";
  p.version = version;
  p.type = type;
  p.description = description;
  p.defaultOn = false;
  p.builtin = true;
  for (const Row& row : rows) {
    ModSetting setting;
    // A row that does not parse is left out without a message, so a typing slip in a table shows
    // up as a setting missing from the pack.
    if (parseModSetting(row.key, row.text, setting)) p.settings.push_back(std::move(setting));
  }
  return p;
}

// Callers pass a type from kBuiltins; any other text would come back as a big-head pack carrying
// that type.
ModPack builtinOfType(const std::string& type) {
  return type == "ragdoll" ? builtinRagdoll() : builtinCosmetic(type);
}

// The built-in packs' ids and types, in the order they are added.
struct Builtin {
  const char* id;
  const char* type;
};
// Each type here needs its branch in builtinOfType or builtinCosmetic, and each id must equal the
// one set there, since takesBuiltinName checks folders against this table and not against the
// built packs.
const Builtin kBuiltins[] = {
    {"ragdoll", "ragdoll"}, {"rainbow-blood", "rainbowblood"}, {"big-head", "bighead"}, {"hermit-head", "hermithead"}};

bool visualType(const std::string& type) {
  return std::any_of(std::begin(kBuiltins), std::end(kBuiltins), [&type](const Builtin& b) { return type == b.type; });
}

// A folder named as a built-in pack but of another type would give the list
// two packs of one id, the key of --mod and of the saved settings: it is left
// out with a message.
bool takesBuiltinName(const ModPack& pack) {
  for (const Builtin& b : kBuiltins)
    if (sameModId(pack.id, b.id) && pack.type != b.type) {
      std::fprintf(stderr, "mods: %s: the name of a built-in mod (rename the folder to use it)\n", pack.id.c_str());
      return true;
    }
  return false;
}

}  // namespace

ModPack builtinRagdoll() {
  return builtin("ragdoll", "Ragdoll", "2", "ragdoll",
                 "Dead creatures fall as ragdolls; your shots push the bodies along the floor (visual only)",
                 kRagdollRows);
}

ModPack builtinCosmetic(const std::string& type) {
  if (type == "rainbowblood")
    return builtin("rainbow-blood", "Ruvarad Ezavo", "1", type,
                   "The blood, the gore and the blood marks cycle through the colors of the rainbow (visual only)",
                   kRainbowRows);
  if (type == "hermithead")
    return builtin("hermit-head", "Hermit Fly Head Mod", "1", type,
                   "The Hermit (the Chapter 3 boss) wears the game's own unused second head, with two big glowing "
                   "red eyes (arcade models only; visual only)",
                   {});
  return builtin("big-head", "Big Head", "1", type,
                 "Big Head mode: the creatures' heads drawn big, the classic cheat (visual only: they are hit where "
                 "the heads really are)",
                 kBigHeadRows);
}

std::vector<ModPack> findMods(const std::vector<std::string>& roots) {
  std::vector<ModPack> packs = findModPacks(roots);
  // This has to come before the types are looked at: a refused folder "ragdoll" of type
  // "rainbowblood" would otherwise count as the rainbow pack and keep the built-in one out.
  packs.erase(std::remove_if(packs.begin(), packs.end(), takesBuiltinName), packs.end());
  for (ModPack& pack : packs) {
    if (!visualType(pack.type)) continue;
    // The loop's range is a member of a temporary pack, which keeps that pack alive until the loop
    // ends, so its rows can be moved out. A row the folder defines itself wins by key, and the
    // missing ones follow after its own.
    for (ModSetting& row : builtinOfType(pack.type).settings)
      if (std::none_of(pack.settings.begin(), pack.settings.end(),
                       [&row](const ModSetting& own) { return own.key == row.key; }))
        pack.settings.push_back(std::move(row));
  }
  bool added = false;
  for (const Builtin& b : kBuiltins) {
    // The test is by type, so a folder with any id stands for the built-in, and several folders of
    // one type all stay.
    if (std::any_of(packs.begin(), packs.end(), [&b](const ModPack& p) { return p.type == b.type; })) continue;
    packs.push_back(builtinOfType(b.type));
    added = true;
  }
  // When nothing was added, the order from findModPacks is left as it is.
  if (added)
    std::sort(packs.begin(), packs.end(),
              [](const ModPack& a, const ModPack& b) { return util::asciiLower(a.id) < util::asciiLower(b.id); });
  return packs;
}

}  // namespace vesk
