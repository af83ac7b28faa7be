// The typing mode's word sources: the list files of the chosen dictionary in
// the data roots, merged with or replaced by the chosen word packs, the
// texts those packs bring, and the folders of the three typing sounds.
#include <algorithm>
#include <set>
#include <sstream>

#include "game/typing/typing.h"
#include "game/typing/typing_text.h"
#include "util/file_io.h"

namespace vesk::game {
namespace {

using Lists = std::map<std::string, std::vector<std::string>>;

constexpr const char* kBuiltin = "builtin";

// For each sound the typing folder of the last root that holds its file; a
// sound no root has gets the first root's folder, so that it plays its cue
// rather than a file of the working folder. Without roots no sound has one.
std::map<std::string, std::string> soundFolders(const std::vector<std::string>& roots) {
  std::map<std::string, std::string> dirs;
  if (roots.empty()) return dirs;
  for (const char* name : {"key", "miss", "ding"}) {
    const auto holder = std::find_if(roots.rbegin(), roots.rend(), [name](const std::string& root) {
      return fileExists(root + "/data/typing/" + name + ".wav");
    });
    dirs[name] = (holder != roots.rend() ? *holder : roots.front()) + "/data/typing";
  }
  return dirs;
}

// The names of the lists the settings use, each once.
std::set<std::string> listNames(const TypingConfig& c) {
  std::set<std::string> names{c.smallList};
  names.insert(c.wordLists.begin(), c.wordLists.end());
  names.insert(c.bossLists.begin(), c.bossLists.end());
  for (int d = 0; d < 5; ++d) {
    names.insert(c.toughList[d]);
    names.insert(c.itemList[d]);
  }
  return names;
}

// One entry a line, trimmed; blank lines and '#' lines are not entries. A
// file that cannot be read gives none.
void appendEntries(const std::string& path, std::vector<std::string>& out) {
  std::string text;
  if (readWholeFile(path, text) != ReadResult::Ok) return;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::string entry = typing::trimmed(line);
    if (!entry.empty() && entry[0] != '#') out.push_back(std::move(entry));
  }
}

// Each list from the last root whose dictionary folder holds its file.
Lists builtinLists(const std::vector<std::string>& roots, const std::string& dictionary,
                   const std::set<std::string>& names) {
  Lists lists;
  for (const auto& name : names)
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
      const std::string path = *root + "/data/typing/" + dictionary + "/" + name + ".txt";
      if (!fileExists(path)) continue;
      appendEntries(path, lists[name]);
      break;
    }
  return lists;
}

bool anyEntry(const Lists& lists) {
  return std::any_of(lists.begin(), lists.end(), [](const auto& l) { return !l.second.empty(); });
}

void joinInto(std::string& text, const std::string& sep, const std::string& part) {
  if (!text.empty()) text += sep;
  text += part;
}

}  // namespace

bool Typing::load(const std::vector<std::string>& dataRoots, std::string& error,
                  const std::string& dictionaryOverride, const std::vector<std::string>& packIds) {
  return load(dataRoots, error, dictionaryOverride, packIds, typingPacksScan(dataRoots));
}

bool Typing::load(const std::vector<std::string>& dataRoots, std::string& error,
                  const std::string& dictionaryOverride, const std::vector<std::string>& packIds,
                  const std::vector<TypingPack>& foundPacks) {
  readTypingIni(config, dataRoots);
  if (!dictionaryOverride.empty()) config.dictionary = dictionaryOverride;
  const std::string& dictionary = config.dictionary;

  soundDirs = soundFolders(dataRoots);
  lists = builtinLists(dataRoots, dictionary, listNames(config));
  std::string folders;
  for (const auto& root : dataRoots) joinInto(folders, ", ", root + "/data/typing/" + dictionary);

  packText.clear();
  missingPacks.clear();
  textKey.clear();
  texts.clear();
  textPos = 0;

  const bool usePacks = !packIds.empty() && !(packIds.size() == 1 && packIds[0] == kBuiltin);
  if (usePacks) {
    const Lists builtin = lists;
    const bool withBuiltin = std::find(packIds.begin(), packIds.end(), kBuiltin) != packIds.end();
    if (!withBuiltin) lists.clear();
    std::string description = withBuiltin ? kBuiltin : "";
    for (const auto& id : packIds) {
      if (id == kBuiltin) continue;
      const auto pack = std::find_if(foundPacks.begin(), foundPacks.end(), [&](const auto& p) { return p.id == id; });
      if (pack == foundPacks.end()) {
        joinInto(missingPacks, ", ", id);
        continue;
      }
      for (const auto& [name, entries] : pack->lists) {
        auto& list = lists[name];
        list.insert(list.end(), entries.begin(), entries.end());
      }
      joinInto(description, " + ", id);
      if (pack->inOrder && !pack->text.empty()) {
        texts.insert(texts.end(), pack->text.begin(), pack->text.end());
        joinInto(textKey, "+", id);
        description += " (a text, " + std::to_string(pack->text.size()) + " pieces)";
      }
    }
    // Packs that bring no entry at all leave the built-in lists whole;
    // packs without boss sentences take the built-in ones.
    bool bossFallback = false;
    if (!anyEntry(lists)) {
      lists = builtin;
      description = kBuiltin;
      texts.clear();
      textKey.clear();
    } else {
      bossFallback = std::none_of(config.bossLists.begin(), config.bossLists.end(), [&](const auto& name) {
        const auto l = lists.find(name);
        return l != lists.end() && !l->second.empty();
      });
      if (bossFallback)
        for (const auto& name : config.bossLists)
          if (const auto b = builtin.find(name); b != builtin.end()) lists[name] = b->second;
      std::erase_if(lists, [](const auto& l) { return l.second.empty(); });
    }
    if (!textKey.empty()) textKey += ":" + std::to_string(texts.size());
    packText = description;
    if (bossFallback) packText += " (the built-in boss sentences)";
  }

  if (anyEntry(lists)) return true;
  error = "no prompts in data/typing/" + dictionary + " (looked in " + folders + ")";
  return false;
}

std::size_t Typing::promptCount() const {
  std::size_t n = 0;
  for (const auto& [name, entries] : lists) n += entries.size();
  return n;
}

}  // namespace vesk::game
