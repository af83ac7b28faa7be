/*
 * Works out a pad's style number from its product ids, name and SDL type, and turns style numbers
 * and setting values into what prompts show. Detection goes from the most exact evidence to the
 * loosest: product ids, telling names, SDL's type, then wider name matches. A style found this way
 * selects a record of the shared table through styleOf, which yields button names, keys and
 * families. The VR functions map a controller profile to a style and rewrite prompt lines word by
 * word. Nothing here keeps state between calls.
 */
#include "game/input/pad_style.h"

#include <SDL3/SDL.h>

#include "game/input/pad_style_table.h"

namespace vesk::game {

using namespace pad_style;

namespace {

struct NameRule {
  const char* text;
  int style;
};

// Names that tell a model apart whatever SDL calls its type.
constexpr NameRule kFirstNames[] = {
    {"Wii U Pro", 40}, {"Classic Controller", 40}, {"Wii Remote", 41}, {"GameCube", 37}};
// Names looked at when SDL knows no model.
constexpr NameRule kLaterNames[] = {{"Steam Deck", 43},
                                    {"Steam Controller", 42},
                                    {"DualSense", 6},
                                    {"DualShock 4", 5},
                                    {"PS4", 5},
                                    {"PS3", 4},
                                    {"PLAYSTATION(R)3", 4},
                                    {"Xbox Series", 45},
                                    {"Xbox 360", 2},
                                    {"Xbox", 3},
                                    {"N64", 38},
                                    {"SNES", 39},
                                    {"Joy-Con", 10}};

struct ProductRule {
  std::uint16_t vendor, product;
  int style;
};
// Exact vendor and product pairs, which win over both the name and SDL's type.
constexpr ProductRule kProducts[] = {
    {0x045E, 0x0B12, 45}, {0x045E, 0x0B13, 45}, {0x045E, 0x0B20, 45}, {0x045E, 0x0B21, 45},
    {0x045E, 0x0B00, 32}, {0x045E, 0x0B05, 32}, {0x045E, 0x0B22, 32}, {0x045E, 0x02E3, 32},
    {0x054C, 0x0DF2, 33}, {0x057E, 0x0337, 37}, {0x057E, 0x2073, 37}, {0x057E, 0x2017, 39},
    {0x057E, 0x2019, 38}, {0x057E, 0x2066, 36}, {0x057E, 0x2067, 35}, {0x057E, 0x2069, 34},
    {0x28DE, 0x1205, 43}, {0x28DE, 0x1102, 42}, {0x28DE, 0x1142, 42}};
constexpr std::uint16_t kNintendo = 0x057E;

// Returns the style of the first rule whose text occurs anywhere in the name, ignoring case, so
// narrower texts must stand before wider ones: "Xbox Series X" meets "Xbox Series" (45) before
// "Xbox" (3). -1 means that no rule matched.
int byName(const char* name, const NameRule* rules, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (SDL_strcasestr(name, rules[i].text)) return rules[i].style;
  }
  return -1;
}

struct Alias {
  const char* word;
  int style;
};
constexpr Alias kAliases[] = {
    {"xbox", 45}, {"playstation", 6}, {"ps", 6}, {"nintendo", 7}, {"steam", 43}};

// Runs parallel to kButtonIconNames, so a new choice needs an entry at the same index in both and
// a wider bound in promptChoiceStyle. Value 8, for example, is "Switch 2" and style 34.
constexpr int kChoiceStyles[15] = {0, 45, 3, 2, 6, 5, 4, 7, 34, 41, 40, 37, 43, 42, -1};

}  // namespace

const std::array<const char*, 15> kButtonIconNames = {
    "Auto",  "Xbox Series", "Xbox One",   "Xbox 360",         "PS5",
    "PS4",   "PS3",         "Switch",     "Switch 2",         "Wii",
    "Wii U", "GameCube",    "Steam Deck", "Steam Controller", "Keyboard"};

int padStyleFrom(int sdlType, std::uint16_t vendor, std::uint16_t product, const char* name) {
  for (const ProductRule& r : kProducts) {
    if (r.vendor == vendor && r.product == product) return r.style;
  }
  if (!name) return sdlType;
  if (int s = byName(name, kFirstNames, std::size(kFirstNames)); s >= 0) return s;
  // Types 2 to 10 already name a model. Others, such as 0 (unknown) and 1 (standard), go on to the
  // wider names.
  if (sdlType >= 2 && sdlType <= 10) return sdlType;
  if (int s = byName(name, kLaterNames, std::size(kLaterNames)); s >= 0) return s;
  if (vendor == kNintendo && SDL_strcasestr(name, "Pro Controller")) return 7;
  return sdlType;
}

int padStyleOf(SDL_JoystickID id) {
  return padStyleFrom(SDL_GetGamepadTypeForID(id), SDL_GetJoystickVendorForID(id),
                      SDL_GetJoystickProductForID(id), SDL_GetJoystickNameForID(id));
}

int promptFamily(int style) { return styleOf(style).family; }

bool isVrStyle(int style) { return style >= 46 && style <= 51; }

const char* padStyleKey(int style) { return style == 0 ? "xboxone" : styleOf(style).key; }

const char* padStyleName(int style) { return styleOf(style).name; }

// Aliases are compared first and exactly, case included; then the table's own keys are searched.
int padStyleByKey(const std::string& key) {
  for (const Alias& a : kAliases) {
    if (key == a.word) return a.style;
  }
  const Style* s = styleByKey(key);
  return s ? s->style : -1;
}

const char* padInputName(int input, int style) {
  if (input < 0 || input >= kInputs) return "?";
  return kNames[styleOf(style).names][static_cast<std::size_t>(input)];
}

int promptChoiceStyle(int value) { return value >= 1 && value <= 14 ? kChoiceStyles[value] : 0; }

int vrStyleOfProfile(const std::string& profile) {
  struct Rule {
    const char* path;
    const char* word;
    int style;
  };
  static constexpr Rule kRules[] = {{"valve/index", "index", 47},
                                    {"htc/vive", "vive", 48},
                                    {"microsoft/motion", "wmr", 49},
                                    {"hp/mixed_reality", "hp", 50},
                                    {"khr/simple", "simple", 51}};
  for (const Rule& r : kRules) {
    // A path matches by a fragment anywhere in it, a short word only as the whole string: a path
    // containing "valve/index" and the plain word "index" both give 47.
    if (profile.find(r.path) != std::string::npos || profile == r.word) return r.style;
  }
  return 46;
}

std::string vrPromptLine(const std::string& line, int style) {
  auto ends = [](const std::string& w, const char* tail) {
    // At least one character must precede the slash, so a bare "/A" stays as it is.
    return w.size() > 2 && w.compare(w.size() - 2, 2, tail) == 0;
  };
  auto replaced = [&](const std::string& w) -> std::string {
    // The whole word gives way, not just its tail: "X/A" becomes the name of input 0 alone.
    if (ends(w, "/A")) return padInputName(0, style);
    if (ends(w, "/B")) return padInputName(1, style);
    if (w == "Enter") return style == 48 || style == 49 ? "Trackpad" : style == 51 ? "Select" : "A";
    return w;
  };
  std::string out, word;
  for (char c : line) {
    if (c == ' ' || c == '(' || c == ')') {
      out += replaced(word);
      word.clear();
      out += c;
    } else {
      word += c;
    }
  }
  // The last word has no separator after it, so the loop has not written it yet.
  return out + replaced(word);
}

}  // namespace vesk::game
