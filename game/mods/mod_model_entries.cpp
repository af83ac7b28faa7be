// The model replacements of a mod pack: the keys of its [model] sections,
// the entries that cannot work left out, and the OBJ files of its models
// folder taken by the object ID at the end of their names.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include "assets/imported_model.h"
#include "game/mods/mod_reader.h"
#include "util/ascii.h"

namespace vesk::detail {
namespace fs = std::filesystem;

namespace {

// The standard base-16 conversion of the whole text; false when it stops
// early or the text is empty.
bool wholeHex(const std::string& text, unsigned long& out) {
  // strtoul stops at once on an empty text, where the end test below would succeed, so this case
  // is refused first.
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtoul(text.c_str(), &end, 16);
  return end && *end == '\0';
}

// Brings different spellings of one path to the same key: "models/x/../A.OBJ" and "models/a.obj"
// compare equal.
std::string claimKey(const std::string& path) {
  return util::asciiLower(fs::path(path).lexically_normal().string());
}

void rejected(const ModPack& pack, int line, const std::string& key, const std::string& value) {
  std::fprintf(stderr, "mods: %s: mod.ini line %d: [model] %s = %s: not understood (docs/modding.md \"Model packs\")\n",
               pack.id.c_str(), line, key.c_str(), value.c_str());
}

}  // namespace

// Reads hex with or without "0x"; "0x0A23" gives 2595. 0 means no valid ID, so object 0 cannot be
// named. The limit of eight digits keeps the value within 32 bits.
std::uint32_t parseObjectId(const std::string& text) {
  std::string t = util::asciiLower(modTrim(text));
  if (t.rfind("0x", 0) == 0) t.erase(0, 2);
  unsigned long value = 0;
  if (t.empty() || t.size() > 8 || !wholeHex(t, value)) return 0;
  return static_cast<std::uint32_t>(value);
}

// Commas count as blanks, so "1, 2, 3" and "1 2 3" are the same. out is written only on success,
// so a bad value leaves the earlier numbers in place.
bool parseFloats(const std::string& text, float out[3], bool allowOne) {
  std::string copy = text;
  for (char& c : copy)
    if (c == ',') c = ' ';
  std::istringstream words(copy);
  std::vector<float> numbers;
  for (std::string word; words >> word;) {
    // Each blank-separated word must be one whole finite number.
    std::istringstream in(word);
    float f = 0;
    // The peek refuses a word with something left after its number, such as "1.5m".
    if (!(in >> f) || !std::isfinite(f) || in.peek() != std::char_traits<char>::eof()) return false;
    numbers.push_back(f);
  }
  if (numbers.size() == 3) {
    for (int i = 0; i < 3; ++i) out[i] = numbers[static_cast<std::size_t>(i)];
    return true;
  }
  // One number stands for all three axes where allowed: modelKey permits it for scale, so "2"
  // becomes 2, 2, 2, but not for an offset or a rotation.
  if (numbers.size() == 1 && allowOne) {
    out[0] = out[1] = out[2] = numbers[0];
    return true;
  }
  return false;
}

// Applies one key to the newest [model] entry, so that entry must be appended before its keys
// arrive; with no entry the key is ignored.
void modelKey(ModPack& pack, int line, const std::string& key, const std::string& value) {
  if (pack.modelRepls.empty()) return;
  ModPack::ModelRepl& e = pack.modelRepls.back();
  bool ok = true;
  if (key == "id") {
    e.id = parseObjectId(value);
    ok = e.id != 0;
  } else if (key == "file") {
    if (util::asciiLower(value).rfind("game:", 0) == 0) {
      e.gameId = parseObjectId(value.substr(5));
      ok = e.gameId != 0;
    } else {
      // A refused path leaves file empty and prints its own message, so ok stays true to avoid a
      // second one. Unless the entry also has a game ID, finishModels then leaves it out.
      e.file = importInsideDir(pack.dir, value);
      if (e.file.empty())
        std::fprintf(stderr, "mods: %s: file = %s: outside the mod's folder (refused)\n", pack.id.c_str(),
                     value.c_str());
    }
  } else if (key == "scale") {
    ok = parseFloats(value, e.scale, true);
  } else if (key == "offset") {
    ok = parseFloats(value, e.offset, false);
  } else if (key == "rotate" || key == "rotation") {
    ok = parseFloats(value, e.rotation, false);
  } else if (key == "models") {
    const std::string word = util::asciiLower(value);
    // The values combine as bits, 1 for pc and 2 for arcade, so 3 is both; an unknown word is
    // reported but still takes 3.
    e.models = word == "pc" ? 1 : word == "arcade" ? 2 : 3;
    ok = word == "pc" || word == "arcade" || word == "both";
  } else {
    ok = false;
  }
  if (!ok) rejected(pack, line, key, value);
}

// Runs after all keys are read, since an entry's id and file may come in either order.
void finishModels(ModPack& pack) {
  std::set<std::string> claimed;
  std::vector<ModPack::ModelRepl> kept;
  for (ModPack::ModelRepl& e : pack.modelRepls) {
    std::error_code ec;
    // The first reason that applies is the one reported. An entry with a game ID and no file
    // passes, as there is nothing on disk to check.
    const char* reason = e.id == 0                         ? "no id = <object ID in hex>"
                         : e.file.empty() && e.gameId == 0 ? "no file = <.obj / .gltf / .glb> or game:<object ID>"
                         : !e.file.empty() && !fs::is_regular_file(e.file, ec) ? "its file is missing"
                                                                               : nullptr;
    if (reason) {
      std::fprintf(stderr, "mods: %s: mod.ini line %d: [model] left out: %s\n", pack.id.c_str(), e.line, reason);
      continue;
    }
    // Claims are made by kept entries only, so a file named in a dropped entry can still be picked
    // up by its name below.
    if (!e.file.empty()) claimed.insert(claimKey(e.file));
    kept.push_back(std::move(e));
  }
  pack.modelRepls = std::move(kept);

  for (const fs::path& file : filesUnder(pack, "models", ".obj")) {
    const std::string name = file.filename().string();
    // A file already used by a [model] entry is skipped, or it would be entered a second time
    // under the ID in its name.
    if (claimed.count(claimKey(file.string()))) continue;
    const std::string stem = util::asciiLower(file.stem().string());
    const std::size_t cut = stem.rfind('_');
    // The ID is looked for after the last underscore, or in the whole stem when there is none:
    // "fountain_o0a23" leaves "o0a23" and so 0xA23, and plain "o1" works too.
    const std::string tail = cut == std::string::npos ? stem : stem.substr(cut + 1);
    unsigned long id = 0;
    if (tail.size() >= 2 && tail[0] == 'o' && wholeHex(tail.substr(1), id) && id != 0) {
      pack.objFiles.emplace(static_cast<std::uint32_t>(id), file.string());
    } else {
      std::fprintf(stderr, "mods: %s: %s: no object ID at the end of the name (o<hex>, e.g. fountain_o0a23.obj)\n",
                   pack.id.c_str(), name.c_str());
    }
  }
}

}  // namespace vesk::detail
