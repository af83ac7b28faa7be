/*
 * Turns the numbers of a sight's settings into names, colours and sizes, and manages the custom
 * crosshair sets read from disk. findCustomSights runs collect over the folders and their
 * subfolders into one map keyed by lower-cased name; the sorted list that comes out is what
 * findSight searches and nextSight steps through. A custom sight is a style number plus a set's
 * name, so nextSight and sightStyleFromWord write both. Nothing is kept between calls: new files
 * show up only when the folders are searched again.
 */
#include "game/hud/sight_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace vesk::game {

namespace {

namespace fs = std::filesystem;

constexpr const char* kStyleNames[12] = {"auto (follows the models)",
                                         "arcade style",
                                         "PC (its sight)",
                                         "simple cross",
                                         "ring + dot",
                                         "dotted ring",
                                         "corner brackets",
                                         "gap cross",
                                         "pointer",
                                         "custom",
                                         "capped cross",
                                         "off (none drawn)"};

// Entry 0 marks the player's own colour and is not meant as black.
constexpr std::uint32_t kColours[10] = {0x000000, 0xF4F4F4, 0xFF3C3C, 0x5AAAFF, 0x46EB46,
                                        0xFFE128, 0xFF9628, 0xFF6EC8, 0x3CF0F0, 0xB46EFF};
constexpr float kSizes[5] = {0.6f, 0.8f, 1.0f, 1.3f, 1.6f};

struct StyleWord {
  const char* word;
  int style;
};
// The dotted ring (5) and the pointer (8) have no word, and "custom" needs its prefix and a name;
// "off" and "none" give the same style.
constexpr StyleWord kWords[] = {{"auto", 0}, {"arcade", 1},   {"pc", 2},  {"cross", 3},
                                {"ring", 4}, {"brackets", 6}, {"gap", 7}, {"capped", 10},
                                {"off", 11}, {"none", 11}};
constexpr char kCustomPrefix[] = "custom:";

// Changes A to Z alone, so names with accented letters match only in the same case.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The sets of one folder into the map, the first of a name kept.
void collect(const fs::path& folder, const std::string& name, bool loose,
             std::map<std::string, CustomSight>& found) {
  // The lower-cased key lets "Crosshair.PNG" be found as crosshair.png; of two files that differ
  // only in case, the first one listed stays.
  std::map<std::string, fs::path> pngs;  // by lower-cased file name
  std::error_code ec;
  // The error-code forms end the loop on an unreadable folder instead of throwing, and what was
  // gathered so far is still used.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const fs::path& p = it->path();
    if (lower(p.extension().string()) == ".png") pngs.emplace(lower(p.filename().string()), p);
  }
  const auto add = [&found](CustomSight set) {
    found.try_emplace(lower(set.name), std::move(set));
  };
  // crosshair.png wins over p1.png, and a p2.png without p1.png makes no set.
  if (const auto c = pngs.find("crosshair.png"); c != pngs.end()) {
    add({name, c->second.string(), "", true});
  } else if (const auto p1 = pngs.find("p1.png"); p1 != pngs.end()) {
    const auto p2 = pngs.find("p2.png");
    add({name, p1->second.string(), p2 != pngs.end() ? p2->second.string() : "", false});
  }
  // In a loose folder each remaining picture becomes a shared set named after its file, so dot.png
  // gives "dot".
  if (!loose) return;
  for (const auto& [key, path] : pngs)
    if (key != "crosshair.png" && key != "p1.png" && key != "p2.png")
      add({path.stem().string(), path.string(), "", true});
}

}  // namespace

std::uint32_t sightColourRgb(int colour) { return kColours[std::clamp(colour, 0, 9)]; }
const char* sightStyleName(int style) { return kStyleNames[std::clamp(style, 0, 11)]; }
float sightSizeFactor(int size) { return kSizes[std::clamp(size, 0, 4)]; }
float sightThicknessPx(int thickness) {
  return static_cast<float>(std::clamp(thickness, 0, 3) + 1);
}

std::string sightLabel(int style, const std::string& custom) {
  if (style == kSightCustom) return "Custom: " + custom;
  return sightStyleName(style);
}

int drawnSightStyle(int style) {
  if (style == kSightDottedRing) return kSightRing;
  if (style == kSightPointer) return kSightCross;
  return style;
}

std::vector<CustomSight> findCustomSights(const std::vector<std::string>& folders) {
  std::map<std::string, CustomSight> found;
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) continue;
    collect(folder, "crosshair", true, found);
    std::vector<fs::path> subs;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code dirEc;
      if (it->is_directory(dirEc)) subs.push_back(it->path());
    }
    // Directory order is the file system's: take the subfolders by name.
    std::sort(subs.begin(), subs.end());
    // Subfolders are searched one level deep and not loosely: one without crosshair.png or p1.png
    // adds nothing.
    for (const fs::path& sub : subs) collect(sub, sub.filename().string(), false, found);
  }
  std::vector<CustomSight> sets;
  sets.reserve(found.size());
  for (auto& [key, set] : found) sets.push_back(std::move(set));
  return sets;
}

// The result points into the caller's list and is good only as long as that list is unchanged.
const CustomSight* findSight(const std::vector<CustomSight>& sets, const std::string& name) {
  const std::string key = lower(name);
  for (const CustomSight& set : sets)
    if (lower(set.name) == key) return &set;
  return nullptr;
}

void nextSight(int& style, std::string& custom, const std::vector<CustomSight>& sets) {
  switch (style) {
    case 7:
      style = 10;
      return;
    case 10:
      style = 11;
      return;
    case kSightRing:
      style = 6;
      return;
    case kSightOff:
    // The pointer is never stepped to, but a seat may already have it; it moves on as "off" does.
    case kSightPointer:
      if (sets.empty()) {
        style = kSightAuto;
        return;
      }
      style = kSightCustom;
      custom = sets.front().name;
      return;
    case kSightCustom: {
      const CustomSight* at = findSight(sets, custom);
      // A name no longer in the list ends the round at auto, as the last set does.
      if (at && at != &sets.back()) {
        custom = at[1].name;
        return;
      }
      style = kSightAuto;
      custom.clear();
      return;
    }
    default:
      style += 1;
  }
}

int sightStyleFromWord(const std::string& word, std::string& custom) {
  const std::string w = lower(word);
  if (w.rfind(kCustomPrefix, 0) == 0) {
    // The prefix is tested on the lower-cased copy but the name is cut from the word as typed;
    // sizeof counts the closing zero, hence the minus 1.
    custom = word.substr(sizeof kCustomPrefix - 1);
    return kSightCustom;
  }
  for (const StyleWord& s : kWords)
    if (w == s.word) return s.style;
  return -1;
}

}  // namespace vesk::game
