// The mod folders: walking the roots, reading each folder's mod.ini and its
// textures folder. The [model] sections and the models folder are read in
// mod_model_entries.cpp.
#include "game/mods/mod_reader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "assets/imported_model.h"
#include "render/recolour.h"
#include "util/ascii.h"

namespace vesk {
namespace fs = std::filesystem;

namespace {

// A mod.ini is a few lines of text; a larger file is not one.
constexpr std::uintmax_t kIniLimit = 1u << 20;

// False when nothing is left from that position on, so a prefix without a number never passes.
bool isDigits(const std::string& s, std::size_t from) {
  return from < s.size() &&
         std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes lower-case digits only; readTextures lower-cases the file name before it gets here.
bool isHex16(const std::string& s) {
  return s.size() == 16 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The map key of a lower-cased texture ID, or "" when it is none of the
// three forms (a PC page, an arcade texture, an arcade texture in one of its
// palette entries).
std::string textureKeyOf(const std::string& id) {
  if (id.size() >= 2 && id[0] == 'p' && isDigits(id, 1)) return id;
  if (isHex16(id)) return id;
  // A size above 18 means at least one character follows the 16 hex digits and "-c".
  if (id.size() > 18 && isHex16(id.substr(0, 16)) && id.compare(16, 2, "-c") == 0 && isDigits(id, 18)) {
    std::string digits = id.substr(18);
    // Leading zeros go, but the last digit stays: "0012" becomes "12", and for "000" the search
    // finds nothing, so the minimum erases two characters and leaves "0".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // The length test comes first: it holds stoi to four digits, which cannot overflow. Entries 0
    // to 1023 are accepted.
    if (digits.size() > 4 || std::stoi(digits) >= 1024) return "";
    // "-c007" and "-c7" thus end as one key, in the unpadded form that the model export writes.
    return id.substr(0, 18) + digits;
  }
  return "";
}

void readTextures(ModPack& pack) {
  for (const fs::path& file : detail::filesUnder(pack, "textures", ".png")) {
    const std::string name = file.filename().string();
    const std::string stem = util::asciiLower(file.stem().string());
    const std::size_t cut = stem.rfind('_');
    // Only the part after the last underscore counts, so "wall_left_p12.png" gives "p12"; a name
    // without an underscore is tried whole.
    const std::string key = textureKeyOf(cut == std::string::npos ? stem : stem.substr(cut + 1));
    if (key.empty()) {
      std::fprintf(stderr, "mods: %s: %s: no texture ID at the end of the name (p<page> or 16 hex digits)\n",
                   pack.id.c_str(), name.c_str());
      continue;
    }
    // emplace keeps an existing entry, so when two files carry the same ID the first in sorted
    // path order wins.
    pack.textures.emplace(key, file.string());
  }
}

// Applies one [mod] line. Free texts keep their case, while words with a fixed meaning are
// compared in lower case; an unknown key is ignored.
void modKey(ModPack& pack, const std::string& key, const std::string& value) {
  const std::string lower = util::asciiLower(value);
  if (key == "name") {
    pack.name = value;
  } else if (key == "author") {
    pack.author = value;
  } else if (key == "version") {
    pack.version = value;
  } else if (key == "description") {
    pack.description = value;
  } else if (key == "type") {
    // Model packs have no type of their own: "model" and "models" are stored as "textures". An
    // unknown word is reported below but remains the pack's type.
    pack.type = lower == "model" || lower == "models" ? "textures" : lower;
    static const char* const kTypes[] = {"textures", "splash", "ragdoll", "rainbowblood", "bighead", "hermithead"};
    if (std::find(std::begin(kTypes), std::end(kTypes), pack.type) == std::end(kTypes))
      std::fprintf(stderr,
                   "mods: %s: type = %s: textures, splash, ragdoll, rainbowblood, bighead or hermithead "
                   "(docs/modding.md)\n",
                   pack.id.c_str(), value.c_str());
  } else if (key == "models") {
    // Any word other than "pc" and "arcade" selects both.
    pack.models = lower == "pc" ? 1 : lower == "arcade" ? 2 : 3;
  } else if (key == "default") {
    pack.defaultOn = !(lower == "off" || lower == "no" || lower == "0");
  } else if (key == "depth") {
    const int depth = parseModDepth(value);
    // -1 already means auto, so -2 marks the bad word; the pack then keeps the depth it had.
    if (depth == -2)
      std::fprintf(stderr, "mods: %s: depth = %s: auto, sort or buffer (docs/modding.md)\n", pack.id.c_str(),
                   value.c_str());
    else
      pack.depth = depth;
  }
}

// Applies one [recolour] line. The key is itself the texture-name pattern, already lower-cased by
// readIni, except for "blood", which sets the blood colour and adds no rule.
void recolourKey(ModPack& pack, const std::string& key, const std::string& value) {
  Recolour rule;
  const bool parsed = parseRecolour(value, rule);
  if (key == "blood") {
    // Blood takes a plain tint only. Colour parts 16, 32 and 48 give 16 * 65536 + 32 * 256 + 48 =
    // 1056816, which is 0x102030.
    if (parsed && rule.mode == Recolour::kTint)
      pack.blood = rule.color[0] * 65536 + rule.color[1] * 256 + rule.color[2];
    else
      std::fprintf(stderr, "mods: %s: blood = %s: a colour #RRGGBB\n", pack.id.c_str(), value.c_str());
  } else if (parsed) {
    pack.rules.push_back({key, rule});
  } else {
    std::fprintf(stderr, "mods: %s: [recolour] %s = %s: not tint / hue / multiply\n", pack.id.c_str(), key.c_str(),
                 value.c_str());
  }
}

// rfind with position 0 is a starts-with test. "model gltf" and "model:2" pass, "models" does not.
bool modelHeader(const std::string& name) {
  return name == "model" || name.rfind("model ", 0) == 0 || name.rfind("model.", 0) == 0 ||
         name.rfind("model:", 0) == 0;
}

// Fills the pack from its mod.ini line by line. Without the file the pack keeps its defaults and
// can still bring textures and models from its folders.
void readIni(ModPack& pack) {
  const fs::path path = fs::path(pack.dir) / "mod.ini";
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return;
  // On failure file_size returns the largest possible value, and ec is tested too, so a file of
  // unknown size is not opened.
  if (fs::file_size(path, ec) > kIniLimit || ec) {
    std::fprintf(stderr, "mods: %s: mod.ini is larger than 1 MB (not read)\n", pack.id.c_str());
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // Lines ahead of the first header count as [mod].
  std::string section = "mod", text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    // A ';' starts a trailing comment only after a blank or a tab, so "a;b" stays whole. A '#'
    // within a line is never cut, which colours written #RRGGBB depend on.
    if (const std::size_t c = text.find(" ;"); c != std::string::npos) text.resize(c);
    if (const std::size_t c = text.find("\t;"); c != std::string::npos) text.resize(c);
    text = detail::modTrim(text);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    if (text[0] == '[') {
      const std::size_t close = text.find(']');
      // For "[mod]" the bracket is at 4 and three characters are taken; without a closing bracket
      // the rest of the line is the name.
      section = util::asciiLower(detail::modTrim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      if (modelHeader(section)) {
        // All header spellings become "model" for the dispatch below. The entry is added here,
        // before any key line, because modelKey works on the pack's last entry.
        section = "model";
        ModPack::ModelRepl entry;
        entry.line = line;
        pack.modelRepls.push_back(entry);
      }
      continue;
    }
    // The first '=' splits the line, so a value may contain more of them.
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = util::asciiLower(detail::modTrim(text.substr(0, eq)));
    const std::string value = detail::modTrim(text.substr(eq + 1));
    if (section == "mod") {
      modKey(pack, key, value);
    } else if (section == "settings") {
      ModSetting row;
      if (parseModSetting(key, value, row))
        pack.settings.push_back(std::move(row));
      else
        std::fprintf(stderr, "mods: %s: [settings] %s: <label> | <default> | <choice>, <choice> | <help>\n",
                     pack.id.c_str(), key.c_str());
    } else if (section == "recolour" || section == "recolor") {
      recolourKey(pack, key, value);
    } else if (section == "model") {
      detail::modelKey(pack, line, key, value);
    }
  }
}

// The pieces of text split at every sep (text + sep split, so a last empty
// piece counts), each trimmed.
std::vector<std::string> pieces(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  // Each round stores the text before a separator; the rest is added after the loop. Even an empty
  // text therefore gives one piece, and callers may read the first without a check.
  for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + 1)
    out.push_back(detail::modTrim(text.substr(from, at - from)));
  out.push_back(detail::modTrim(text.substr(from)));
  return out;
}

}  // namespace

namespace detail {

std::string modTrim(const std::string& text) {
  const char* const kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<fs::path> filesUnder(const ModPack& pack, const char* sub, const char* extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  const fs::path top = fs::path(pack.dir) / sub;
  if (!fs::is_directory(top, ec)) return files;
  fs::recursive_directory_iterator it(top, fs::directory_options::skip_permission_denied, ec), end;
  // A failed step ends the walk and keeps the files found so far. Entry checks use their own error
  // code, so one unreadable file does not end it.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!fs::is_regular_file(it->path(), fileError)) continue;
    // Only the file's side is lower-cased; callers must pass the extension in lower case with its
    // dot.
    if (util::asciiLower(it->path().extension().string()) == extension) files.push_back(it->path());
  }
  // Directory order is unspecified. Sorting makes the winner among duplicate texture IDs the same
  // on every run.
  std::sort(files.begin(), files.end());
  std::erase_if(files, [&pack](const fs::path& file) {
    if (insidePack(pack.dir, file.string())) return false;
    std::fprintf(stderr, "mods: %s: %s: a link out of the mod's folder (refused)\n", pack.id.c_str(),
                 file.filename().string().c_str());
    return true;
  });
  return files;
}

bool insidePack(const std::string& dir, const std::string& path) {
  // This works on the path text alone and follows no link; importInsideDir gets the result
  // relative to dir and answers with an empty string to refuse.
  const fs::path rel = fs::path(path).lexically_relative(dir);
  return !rel.empty() && !importInsideDir(dir, rel.string()).empty();
}

}  // namespace detail

bool parseModSetting(const std::string& key, const std::string& text, ModSetting& out) {
  const std::vector<std::string> parts = pieces(text, '|');
  // Label, default and choices are required, help is optional. A refusal here leaves out
  // untouched, whereas the later one for missing choices comes after it was overwritten.
  if (key.empty() || parts.size() < 3 || parts[0].empty()) return false;
  out = {};
  out.key = key;
  out.label = parts[0];
  out.defaultValue = parts[1];
  for (std::string& choice : pieces(parts[2], ','))
    if (!choice.empty()) out.choices.push_back(std::move(choice));
  if (parts.size() >= 4) out.help = parts[3];
  if (out.choices.empty()) return false;
  // The match is exact, case included. "Size | huge | small, big" ends with the default "small".
  if (std::find(out.choices.begin(), out.choices.end(), out.defaultValue) == out.choices.end())
    out.defaultValue = out.choices.front();
  return true;
}

int parseModDepth(const std::string& text) {
  const std::string word = util::asciiLower(detail::modTrim(text));
  return word == "auto" ? -1 : word == "buffer" ? 0 : word == "sort" ? 1 : -2;
}

std::vector<ModPack> findModPacks(const std::vector<std::string>& roots) {
  // Keyed by lower-cased folder name: this finds duplicates across roots and also yields the
  // sorted result.
  std::map<std::string, ModPack> found;
  for (const std::string& root : roots) {
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec)) continue;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code entryError;
      if (fs::is_directory(it->path(), entryError)) folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
      const std::string name = folder.filename().string();
      const std::string key = util::asciiLower(name);
      // Tested before anything is read, so a folder hidden by an earlier root prints no messages.
      if (key == "lang" || found.count(key)) continue;
      ModPack pack;
      // The folder name serves as display name until mod.ini sets another; the id never changes.
      pack.id = pack.name = name;
      pack.dir = (fs::path(root) / name).string();
      // mod.ini must come first: finishModels checks the [model] entries it has collected.
      readIni(pack);
      readTextures(pack);
      detail::finishModels(pack);
      found.emplace(key, std::move(pack));
    }
  }
  std::vector<ModPack> packs;
  packs.reserve(found.size());
  for (auto& [key, pack] : found) packs.push_back(std::move(pack));
  return packs;
}

}  // namespace vesk
