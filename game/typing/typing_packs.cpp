// Word packs: the folders and single .txt files below data/typing/packs of
// each data root, read into word lists (by pack.ini, by file name or by
// length) and perhaps a text served in order; their one-line description
// for the menus; and the chosen ids in the settings' comma-separated form.
// A pack names its files only by their names in its own folder, and a link
// in that folder is read only when it leads to a file inside the folder.
#include <SDL3/SDL_log.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_set>

#include "game/typing/typing_pack.h"
#include "game/typing/typing_text.h"
#include "util/file_io.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;
using typing::trimmed;

constexpr const char* kBuiltin = "builtin";
// The in-order text's longest piece, and its limits.
constexpr int kChunk = 18, kLeastChunk = 4, kMostChunk = 60;
// lacks holds no more characters once it is this long.
constexpr std::size_t kMostLacks = 63;
// A list file larger than this is left out: a pack's lists are a few MB.
constexpr std::uintmax_t kMostListBytes = std::uintmax_t{16} << 20;

const std::set<std::string>& listNames() {
  static const std::set<std::string> names = {"short",   "easy",         "words",      "long",     "phrases",
                                              "hard_phrases", "boss_short", "boss_easy", "boss", "boss_hard"};
  return names;
}

std::string lowered(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// How one pack is read: the pack.ini settings.
struct Reading {
  int chunk = kChunk;
  int minLetters = 0, maxLetters = 0;  // 0: no bound
  std::map<std::string, std::string> fileList;  // lowercased file name -> list
  std::set<std::string> textFiles;              // lowercased file names
};

std::vector<std::string> lowerItems(const std::string& value) {
  std::vector<std::string> items;
  std::string item;
  std::istringstream in(value);
  while (std::getline(in, item, ','))
    if (std::string t = lowered(trimmed(item)); !t.empty()) items.push_back(std::move(t));
  return items;
}

void readIni(const std::string& path, TypingPack& pack, Reading& r) {
  std::string text;
  if (readWholeFile(path, text) != ReadResult::Ok) return;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    line = trimmed(line);
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = lowered(trimmed(line.substr(0, eq))), value = trimmed(line.substr(eq + 1));
    if (key == "name") {
      pack.name = value;
    } else if (key == "language") {
      pack.language = value;
    } else if (key == "order") {
      pack.inOrder = lowered(value) == "text";
    } else if (key == "chunk") {
      r.chunk = std::clamp(std::atoi(value.c_str()), kLeastChunk, kMostChunk);
    } else if (key == "min_letters") {
      r.minLetters = std::max(std::atoi(value.c_str()), 0);
    } else if (key == "max_letters") {
      r.maxLetters = std::max(std::atoi(value.c_str()), 0);
    } else if (key == "text") {
      for (auto& item : lowerItems(value)) r.textFiles.insert(std::move(item));
    } else if (listNames().contains(key)) {
      for (auto& item : lowerItems(value)) r.fileList[item] = key;
    }
  }
}

// The entry a line gives; empty when the line gives none. Dropped lines are
// counted, and the characters outside ASCII in them noted.
std::string entryOf(std::string line, TypingPack& pack, const Reading& r) {
  std::replace(line.begin(), line.end(), '\t', ' ');
  line = trimmed(line);
  if (line.empty() || line[0] == '#') return {};
  std::string entry;
  bool usable = true;
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (b >= 32 && b <= 126) {
      if (b != ' ' || (!entry.empty() && entry.back() != ' ')) entry += char(b);
      ++i;
      continue;
    }
    usable = false;
    std::size_t length = 1;
    if (b >= 0xF0) length = 4;
    else if (b >= 0xE0) length = 3;
    else if (b >= 0xC0) length = 2;
    length = std::min(length, line.size() - i);
    if (b >= 0x80) {
      const std::string character = line.substr(i, length);
      if (pack.lacks.size() <= kMostLacks && pack.lacks.find(character) == std::string::npos) {
        if (!pack.lacks.empty()) pack.lacks += ' ';
        pack.lacks += character;
      }
    }
    i += length;
  }
  const auto size = int(std::min<std::size_t>(entry.size(), 1u << 30));
  if (!usable || (r.minLetters > 0 && size < r.minLetters) || (r.maxLetters > 0 && size > r.maxLetters)) {
    pack.skipped += 1;
    return {};
  }
  return entry;
}

// The lists an entry's length and spaces give it.
std::vector<const char*> sortedLists(const std::string& entry) {
  const std::size_t n = entry.size();
  if (entry.find(' ') == std::string::npos) {
    if (n <= 3) return {"short"};
    if (n <= 5) return {"easy"};
    if (n <= 8) return {"words"};
    return {"long"};
  }
  if (n <= 17) return {"phrases", "hard_phrases"};
  if (n <= 22) return {"boss_easy"};
  if (n <= 30) return {"boss"};
  return {"boss_hard"};
}

void cutIntoPieces(const std::string& entry, int chunk, std::vector<std::string>& text) {
  std::istringstream words(entry);
  std::string piece;
  for (std::string word; words >> word;) {
    if (!piece.empty() && piece.size() + 1 + word.size() > std::size_t(chunk)) {
      text.push_back(std::move(piece));
      piece.clear();
    }
    if (!piece.empty()) piece += ' ';
    piece += word;
  }
  if (!piece.empty()) text.push_back(std::move(piece));
}

bool hasTxtExtension(const fs::path& p) { return lowered(p.extension().string()) == ".txt"; }

// Whether the path lies in the folder once links are resolved.
bool inside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path file = fs::canonical(path, ec);
  if (ec) return false;
  const fs::path base = fs::canonical(folder, ec);
  if (ec) return false;
  const auto [end, rest] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  return end == base.end();
}

// The list files of a pack folder: its .txt files that are regular files
// inside it, in ascending byte order of path.
std::vector<fs::path> listFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    std::error_code kind;
    if (!hasTxtExtension(p) || !fs::is_regular_file(p, kind)) continue;
    if (fs::is_symlink(it->symlink_status(kind)) && !inside(p, folder)) continue;
    files.push_back(p);
  }
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
  return files;
}

}  // namespace

bool typingPackRead(const std::string& path, TypingPack& pack) {
  pack.path = path;
  std::error_code ec;
  const fs::path where(path);
  const bool folder = fs::is_directory(where, ec);
  if (pack.id.empty()) pack.id = folder ? where.filename().string() : where.stem().string();
  if (pack.name.empty()) pack.name = pack.id;

  Reading r;
  std::vector<fs::path> files;
  if (folder) {
    readIni((where / "pack.ini").string(), pack, r);
    files = listFiles(where);
  } else if (fs::is_regular_file(where, ec)) {
    files.push_back(where);
  }

  for (const fs::path& file : files) {
    std::error_code sizeEc;
    if (const std::uintmax_t size = fs::file_size(file, sizeEc); !sizeEc && size > kMostListBytes) {
      SDL_Log("typing pack %s: %s is larger than %d MB: left out", pack.id.c_str(), file.string().c_str(),
              int(kMostListBytes >> 20));
      continue;
    }
    std::string bytes;
    if (readWholeFile(file.string(), bytes) != ReadResult::Ok || bytes.size() > kMostListBytes) continue;
    std::string_view rest(bytes);
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    std::vector<std::string> entries;
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      if (std::string e = entryOf(std::string(rest.substr(0, end)), pack, r); !e.empty())
        entries.push_back(std::move(e));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    pack.lines += entries.size();

    const std::string name = lowered(file.filename().string()), stem = lowered(file.stem().string());
    std::string list;
    if (const auto named = r.fileList.find(name); named != r.fileList.end()) list = named->second;
    else if (listNames().contains(stem)) list = stem;
    const bool text = pack.inOrder && (r.textFiles.contains(name) || (r.textFiles.empty() && list.empty()));
    if (text)
      for (const auto& e : entries) cutIntoPieces(e, r.chunk, pack.text);
    for (auto& e : entries) {
      if (!list.empty()) {
        pack.lists[list].push_back(std::move(e));
        continue;
      }
      const std::vector<const char*> to = sortedLists(e);
      for (std::size_t i = 0; i + 1 < to.size(); ++i) pack.lists[to[i]].push_back(e);
      pack.lists[to.back()].push_back(std::move(e));
    }
  }

  // The text's pieces join the lists their length gives, each once there.
  std::map<std::string, std::unordered_set<std::string>> inList;
  for (const auto& piece : pack.text) {
    if (piece.size() < 2) continue;
    for (const char* to : sortedLists(piece)) {
      auto& list = pack.lists[to];
      auto [seen, fresh] = inList.try_emplace(to);
      if (fresh) seen->second.insert(list.begin(), list.end());
      if (seen->second.insert(piece).second) list.push_back(piece);
    }
  }
  return pack.lines != 0;
}

std::vector<TypingPack> typingPacksScan(const std::vector<std::string>& dataRoots) {
  std::map<std::string, TypingPack> found;
  for (const auto& root : dataRoots) {
    const fs::path packs = fs::path(root) / "data" / "typing" / "packs";
    std::error_code ec;
    if (!fs::is_directory(packs, ec)) continue;
    for (fs::directory_iterator it(packs, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path p = it->path();
      std::error_code kind;
      std::string id;
      if (fs::is_directory(p, kind)) id = p.filename().string();
      else if (fs::is_regular_file(p, kind) && hasTxtExtension(p)) id = p.stem().string();
      else continue;
      if (id == kBuiltin || id.find(',') != std::string::npos) continue;
      TypingPack pack;
      pack.id = id;
      if (typingPackRead(p.string(), pack)) found.insert_or_assign(id, std::move(pack));
    }
  }
  std::vector<TypingPack> packs;
  packs.reserve(found.size());
  for (auto& [id, pack] : found) packs.push_back(std::move(pack));
  return packs;
}

std::string TypingPack::describe() const {
  std::string d = name;
  if (!language.empty()) d.append(" (").append(language).append(")");
  d.append(": ").append(std::to_string(lines)).append(" lines");
  if (inOrder) d.append(", a text in order");
  if (skipped != 0) d.append(", ").append(std::to_string(skipped)).append(" skipped");
  if (!lacks.empty()) d.append(" (the font lacks ").append(lacks).append(")");
  return d;
}

std::vector<std::string> typingPackIds(const std::string& setting) {
  std::vector<std::string> ids;
  std::string item;
  std::istringstream in(setting);
  while (std::getline(in, item, ',')) {
    std::string id = trimmed(item);
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
  }
  if (ids.empty()) ids.push_back(kBuiltin);
  return ids;
}

std::string typingPackCsv(const std::vector<std::string>& ids) {
  std::string csv;
  for (const auto& id : ids) {
    if (!csv.empty()) csv += ',';
    csv += id;
  }
  return csv;
}

}  // namespace vesk::game
