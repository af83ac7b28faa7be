/*
 * Turns ini text and single key=value pairs into fields of the settings record. Loading cuts the
 * text into lines, follows the section headers and hands each trimmed pair of the vr section to
 * set, which finds the key's row in one table and lets the row's kind decide how the value is read
 * and bounded. Rows hold pointers to members, so a setting of an existing kind needs only a field
 * and a row. Pairs apply in order, so a repeated key ends with its last accepted value.
 */
#include "vr/vr_settings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "util/file_io.h"
#include "util/leading_int.h"

namespace vesk::vr {
namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A string of nothing but blanks gives an empty one, because the second loop stops where the first
// ended.
std::string trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

// The match is exact and case-sensitive. Anything else, such as "On", "2" or an empty value,
// counts as false, so an unknown word switches a flag off instead of leaving it alone.
bool truthy(const std::string& v) { return v == "1" || v == "on" || v == "true" || v == "yes"; }

// Three numbers separated by blanks; out is changed only when all three read.
void three(const std::string& v, float (&out)[3]) {
  float read[3];
  const char* p = v.c_str();
  for (float& r : read) {
    char* end = nullptr;
    r = std::strtof(p, &end);
    // strtof skips leading white space but not commas, so "1 2 3" reads fully while "1,2,3" stops
    // at the second number and changes nothing. Text after the third number is ignored.
    if (end == p) return;
    p = end;
  }
  std::copy(read, read + 3, out);
}

// How a key's value is read.
enum class Kind {
  Truthy,         // bool by truthy
  Number,         // any number
  Above,          // taken only above lo
  Between,        // taken only strictly between lo and hi
  FallbackClamp,  // 0 or less gives the fallback; then clamped to lo .. hi
  Words,          // a word's index, else the integer unclamped
  WordsClamp,     // a word's index, else the integer clamped to lo .. hi
  WordsPositive,  // a word's index, else 1 when the integer is above 0
  Three,          // three numbers
  // The kinds from here down each serve one key, and set names their fields directly instead of
  // going through the row's pointers.
  FadeIn,
  MenuPanel,
  ArcadeSort,
  AutoRecentre,
};

using Words = std::array<const char*, 4>;

// One row of the table. The pointer that the kind's case in set dereferences must be filled in;
// the rest stay null, and set does not check them.
struct Key {
  const char* key;
  Kind kind;
  bool Settings::* flag = nullptr;
  float Settings::* number = nullptr;
  int Settings::* integer = nullptr;
  float (Settings::*triple)[3] = nullptr;
  float lo = 0, hi = 0, fallback = 0;
  // Unused places are null, and wordIndex skips them.
  Words words{};
};

Key flag(const char* key, bool Settings::* f) { return {key, Kind::Truthy, f}; }
Key number(const char* key, float Settings::* f, Kind kind = Kind::Number, float lo = 0,
           float hi = 0, float fallback = 0) {
  return {key, kind, nullptr, f, nullptr, nullptr, lo, hi, fallback};
}
// The bounds are stored as floats and cast back to int in set, which is exact for whole numbers of
// this size.
Key integer(const char* key, int Settings::* f, Kind kind, Words words, int lo = 0, int hi = 0) {
  return {key, kind, nullptr, nullptr, f, nullptr, float(lo), float(hi), 0, words};
}
Key triple(const char* key, float (Settings::*f)[3]) {
  return {key, Kind::Three, nullptr, nullptr, nullptr, f};
}

// A word's position in its row is the number stored, so reordering words changes their meaning:
// "cpu" for aim_depth stores 2. Each name should appear once, since set stops at the first match.
const std::array kKeys = {
    integer("follow", &Settings::follow, Kind::Words, {"follow", "level"}),
    flag("vignette", &Settings::vignette),
    number("vignette_strength", &Settings::vignetteStrength),
    number("vignette_turn", &Settings::vignetteTurn),
    number("units_per_metre", &Settings::unitsPerMetre, Kind::Above, 0),
    number("panel_distance", &Settings::panelDistance, Kind::Above, 0.2f),
    flag("panel_depth_test", &Settings::panelDepthTest),
    number("aim_distance", &Settings::aimDistance, Kind::Above, 0.5f),
    flag("laser", &Settings::laser),
    flag("crosshair", &Settings::crosshair),
    number("crosshair_degrees", &Settings::crosshairDegrees, Kind::Above, 0),
    flag("reload_down", &Settings::reloadDown),
    number("reload_pitch", &Settings::reloadPitch),
    integer("offscreen_reload", &Settings::offscreenReload, Kind::WordsPositive, {"below", "any"}),
    integer("hud_distance", &Settings::hudDistance, Kind::WordsPositive, {"fixed", "adaptive"}),
    number("hud_min_distance", &Settings::hudMinDistance, Kind::FallbackClamp, 0.3f, 3.0f, 0.7f),
    integer("aim_depth", &Settings::aimDepth, Kind::WordsClamp, {"auto", "depth", "cpu", "fixed"}, 0, 3),
    flag("shot_flash_at_hit", &Settings::shotFlashAtHit),
    integer("refresh_rate", &Settings::refreshRate, Kind::WordsClamp, {"auto"}, 0, 240),
    flag("sustained_performance", &Settings::sustainedPerformance),
    number("auto_recentre", &Settings::autoRecentre, Kind::AutoRecentre),
    flag("shake_reload", &Settings::shakeReload),
    number("shake_sensitivity", &Settings::shakeSensitivity, Kind::FallbackClamp, 0.5f, 12.0f, 2.0f),
    flag("flick_reload", &Settings::flickReload),
    number("flick_sensitivity", &Settings::flickSensitivity, Kind::FallbackClamp, 150.0f, 1500.0f,
           300.0f),
    flag("around", &Settings::around),
    number("fade_in", &Settings::fadeIn, Kind::FadeIn),
    flag("fade_in_all", &Settings::fadeInAll),
    integer("cutscenes", &Settings::cutscenes, Kind::WordsPositive, {"world", "cinema"}),
    number("cinema_distance", &Settings::cinemaDistance, Kind::Above, 0.5f),
    number("cinema_width", &Settings::cinemaWidth, Kind::Above, 0.3f),
    integer("view", &Settings::view, Kind::WordsPositive, {"immersive", "screen"}),
    integer("desktop_view", &Settings::desktopView, Kind::WordsClamp, {"eye", "both", "spectator"}, 0, 2),
    flag("left_hand", &Settings::leftHand),
    flag("left_handed", &Settings::leftHanded),
    flag("dual_pistols", &Settings::dualPistols),
    triple("gun_offset", &Settings::gunOffset),
    triple("gun_rotate", &Settings::gunRotate),
    triple("left_hand_offset", &Settings::leftHandOffset),
    triple("left_hand_rotate", &Settings::leftHandRotate),
    number("ipd", &Settings::ipd, Kind::Between, 0.03f, 0.09f),
    Key{"menu_panel", Kind::MenuPanel},
    number("menu_distance", &Settings::menuDistance, Kind::Above, 0.5f),
    number("menu_width", &Settings::menuWidth, Kind::Above, 0.3f),
    number("resolution_scale", &Settings::resolutionScale, Kind::FallbackClamp, 0.5f, 1.5f, 1.0f),
    integer("hud_lines", &Settings::hudLines, Kind::WordsClamp, {}, 360, 1440),
    Key{"arcade_sort", Kind::ArcadeSort},
    flag("srgb_swapchain", &Settings::srgbSwapchain),
    integer("foveation", &Settings::foveation, Kind::WordsClamp, {"off", "low", "medium", "high"}, 0, 3),
    flag("perf_log", &Settings::perfLog),
    flag("foveation_dynamic", &Settings::foveationDynamic),
    flag("perf_cycle", &Settings::perfCycle),
    flag("dynamic_resolution", &Settings::dynamicResolution),
    flag("quest_sim", &Settings::questSim),
};

// The index of the value among the words; -1 when it is none of them.
int wordIndex(const Words& words, const std::string& v) {
  // The null test must come first, because comparing a string with a null pointer is undefined.
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i] && v == words[i]) return int(i);
  return -1;
}

}  // namespace

bool Settings::load(const std::string& path) {
  std::string text;
  if (readWholeFile(path, text) != ReadResult::Ok) return false;
  std::string section;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text; start then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = text.size();
    const std::string line = trim(std::string_view(text).substr(start, end - start));
    start = end + 1;
    // These marks open a comment only at the start of a line. After a value they stay part of it.
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']', 1);
      // The count is close - 1 because the name starts at index 1: "[vr]" has close 3 and yields
      // two characters. Without a closing bracket the rest of the line is the name.
      section = trim(std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
      continue;
    }
    if (section != "vr") continue;
    // Only the first equals sign splits the line; later ones belong to the value.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    set(trim(std::string_view(line).substr(0, eq)), trim(std::string_view(line).substr(eq + 1)));
  }
  // True means the file was read, even if no key in it was applied.
  return true;
}

void Settings::set(const std::string& key, const std::string& value) {
  // Text that does not start with a number gives 0 here and falls back to 0 below, and the cases
  // rely on that.
  const float n = std::strtof(value.c_str(), nullptr);
  const int i = util::leadingInt(value).value_or(0);
  for (const Key& k : kKeys) {
    if (key != k.key) continue;
    switch (k.kind) {
      case Kind::Truthy: this->*k.flag = truthy(value); break;
      case Kind::Number: this->*k.number = n; break;
      case Kind::Above:
        // A value out of range is dropped and the field keeps what it had.
        if (n > k.lo) this->*k.number = n;
        break;
      case Kind::Between:
        if (n > k.lo && n < k.hi) this->*k.number = n;
        break;
      // The fallback is chosen before clamping. For hud_min_distance, "0" gives 0.7, "0.1" gives
      // 0.3 and "5" gives 3.
      case Kind::FallbackClamp: this->*k.number = std::clamp(n <= 0 ? k.fallback : n, k.lo, k.hi); break;
      case Kind::Words:
      case Kind::WordsClamp:
      case Kind::WordsPositive: {
        const int w = wordIndex(k.words, value);
        // Words are tried before the integer. For refresh_rate, "auto" stores 0 and "500" is
        // clamped to 240.
        if (w >= 0) this->*k.integer = w;
        else if (k.kind == Kind::Words) this->*k.integer = i;
        else if (k.kind == Kind::WordsClamp) this->*k.integer = std::clamp(i, int(k.lo), int(k.hi));
        else this->*k.integer = i > 0 ? 1 : 0;
        break;
      }
      case Kind::Three: three(value, this->*k.triple); break;
      // "on" has no number and gives 0.25, but "1" is taken as one second. "off" gives 0 and "5"
      // is cut to 2.
      case Kind::FadeIn: fadeIn = truthy(value) && n <= 0 ? 0.25f : std::clamp(n, 0.0f, 2.0f); break;
      case Kind::AutoRecentre: autoRecentre = value == "off" || n < 0 ? 0.0f : std::min(n, 600.0f); break;
      case Kind::MenuPanel:
        // "auto" leaves the choice to the program and the panel as it was.
        if (value == "auto") {
          menuPanelSetting = -1;
        } else {
          menuPanel = truthy(value);
          menuPanelSetting = menuPanel ? 1 : 0;
        }
        break;
      case Kind::ArcadeSort:
        // "auto" keeps the current value.
        if (value != "auto") arcadeSort = truthy(value);
        break;
    }
    return;
  }
}

}  // namespace vesk::vr
