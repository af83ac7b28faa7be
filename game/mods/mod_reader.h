// The mod folders under the mods roots, read into mod packs: each folder's
// mod.ini (its [mod], [settings], [recolour] and [model] sections), the PNG
// pictures of its textures folder by texture ID and the OBJ files of its
// models folder by object ID. Every problem is one "mods: " line on the
// standard error stream; nothing in a mod folder stops the reading.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/mods/mod_pack.h"

namespace vesk {

// The packs of every folder under the roots (in the roots' order; the first
// root holding a folder of a name wins), sorted by lower-cased folder name.
// A root that is not a folder is skipped; "lang" folders are not packs.
std::vector<ModPack> findModPacks(const std::vector<std::string>& roots);

// One settings row "<label> | <default> | <choice>, <choice> | <help>" into
// out; false when the row is unusable (no key, no label, no choice).
bool parseModSetting(const std::string& key, const std::string& text, ModSetting& out);

// "auto" -1, "buffer" 0, "sort" 1 (blanks and case ignored); -2 otherwise.
int parseModDepth(const std::string& text);

namespace detail {

// Spaces, tabs, carriage returns and line feeds off both ends.
std::string modTrim(const std::string& text);

// The object ID written in hexadecimal (with or without "0x", at most eight
// digits); 0 when the text is not one.
std::uint32_t parseObjectId(const std::string& text);

// Three numbers (or, with allowOne, one for all three) separated by commas
// and blanks into out; false, out unchanged, for anything else.
bool parseFloats(const std::string& text, float out[3], bool allowOne);

// A key line of a [model] section applied to the pack's last entry.
void modelKey(ModPack& pack, int line, const std::string& key, const std::string& value);

// Drops the entries that cannot work, then reads the models folder.
void finishModels(ModPack& pack);

// The regular files (links followed) under the pack's folder sub whose
// lower-cased extension is the given one, in name order; links to folders
// are not entered, and a file whose link leads out of the pack's folder is
// refused with a message.
std::vector<std::filesystem::path> filesUnder(const ModPack& pack, const char* sub, const char* extension);

// Whether path (an existing file under dir) really lies inside dir, links
// followed: a link in the folder that leads out of it is not the pack's.
bool insidePack(const std::string& dir, const std::string& path);

}  // namespace detail

}  // namespace vesk
