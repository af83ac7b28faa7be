/*
 * Turns a pad input or a key label into a picture path, and picks the pack that can serve a pad
 * style. Pad pictures come from tables indexed by the style's row and the input; for Tolva,
 * tolvaPath() tries its exceptions before that row. Keys are looked up by label, and letters,
 * digits and F1 to F12 get a name built from the label itself. An empty result means no picture,
 * which packFor() relies on to fall back.
 */
#include "game/input/prompt_icons.h"

#include <cctype>
#include <string_view>

#include "game/input/pad_style_table.h"

namespace vesk::game {

using namespace pad_style;

namespace {

// Tolva's own pictures for a few styles, ahead of their model's row; an
// empty path is no picture.
struct TolvaRule {
  int style, input;
  const char* path;
};
constexpr TolvaRule kTolvaRules[] = {
    {2, 10, "xbox/xbox_button_start"},
    {2, 11, "xbox/xbox_button_back"},
    {2, 12, ""},
    {4, 10, "playstation/playstation3_button_start"},
    {4, 11, "playstation/playstation3_button_select"},
    {4, 12, ""},
    {5, 10, "playstation/playstation4_button_options"},
    {5, 11, "playstation/playstation4_button_share"},
    {5, 12, ""},
};
// Styles whose paddles (inputs 13 to 16) have a row of their own.
constexpr int kPaddleStyles[3] = {32, 33, 10};

const char* tolvaPath(int style, int input) {
  for (const TolvaRule& r : kTolvaRules) {
    // A match ends the search even when it names no picture, so the style's row cannot supply one
    // instead.
    if (r.style == style && r.input == input) return *r.path ? r.path : nullptr;
  }
  if (input >= 13 && input <= 16) {
    for (int i = 0; i < 3; ++i) {
      // The position in kPaddleStyles is also the row in kTolvaPaddles, so the two must keep the
      // same order; input 13 is column 0.
      if (kPaddleStyles[i] == style) return kTolvaPaddles[i][static_cast<std::size_t>(input - 13)];
    }
  }
  // The SNES pad has only the face buttons, shoulders and d-pad.
  if (style == 39 && input >= 6 && input <= 16) return nullptr;
  // The input is not range-checked here: padIcon() has already limited it to 0 up to kInputs - 1.
  const Tolva row = styleOf(style).tolva;
  return row == TvNone ? nullptr : kTolva[row][static_cast<std::size_t>(input)];
}

struct Key {
  const char* label;
  const char* plume;
  const char* tolva;
};
// Labels must match exactly, case included; left and right modifiers share one picture.
constexpr Key kKeys[] = {
    {"Esc", "Esc", "escape"},
    {"Enter", "Enter", "enter"},
    {"Return", "Enter", "enter"},
    {"Space", "Space", "space"},
    {"Tab", "Tab", "tab"},
    {"Shift", "Shift", "shift"},
    {"L Shift", "Shift", "shift"},
    {"R Shift", "Shift", "shift"},
    {"Ctrl", "Ctrl", "ctrl"},
    {"L Ctrl", "Ctrl", "ctrl"},
    {"R Ctrl", "Ctrl", "ctrl"},
    {"Alt", "Alt", "alt"},
    {"L Alt", "Alt", "alt"},
    {"R Alt", "Alt", "alt"},
    {"Del", "Del", "delete"},
    {"Delete", "Del", "delete"},
    {"Backspace", "Backspace", "backspace"},
    {"Home", "Home", "home"},
    {"End", "End", "end"},
    {"PgUp", "Page_Up", "page_up"},
    {"PgDn", "Page_Down", "page_down"},
    {"Insert", "Insert", "insert"},
    {"Up", "Arrow_Up", "arrow_up"},
    {"Down", "Arrow_Down", "arrow_down"},
    {"Left", "Arrow_Left", "arrow_left"},
    {"Right", "Arrow_Right", "arrow_right"},
    {"Wheel", "Mouse_Middle", "mouse_scroll"},
    {"Drag", "Mouse_Left", "mouse_left"},
    {"Click", "Mouse_Left", "mouse_left"},
    {"R-Drag", "Mouse_Right", "mouse_right"},
    {"-", "Minus", "minus"},
    {"+", "Plus", "plus"},
};

// A single letter or digit, or F1 to F12.
bool plainKey(const std::string& label) {
  // The cast is needed because the character functions are undefined for most negative char
  // values.
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  if (label.size() == 1) return alnum(label[0]);
  // Refusing a leading 0 rules out F0 and F05. The size limit leaves at most two digits, so F13
  // gets through to the range test below and fails there.
  if (label.size() < 2 || label.size() > 3 || label[0] != 'F' || label[1] == '0') return false;
  int n = 0;
  for (std::size_t i = 1; i < label.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(label[i]))) return false;
    n = n * 10 + (label[i] - '0');
  }
  return n >= 1 && n <= 12;
}

}  // namespace

std::string padIcon(int pack, int style, int input) {
  if (input < 0 || input >= kInputs) return {};
  if (pack == 0) {
    const Plume row = styleOf(style).plume;
    if (row == PlNone) return {};
    const PlumeRow& r = kPlume[row];
    const char* name = r.names[static_cast<std::size_t>(input)];
    if (!name) return {};
    return std::string("plume/") + r.folder + "/" + r.prefix + name;
  }
  const char* path = tolvaPath(style, input);
  return path ? std::string("tolva/") + path : std::string();
}

// Input 0 stands for the style's whole row. Packs above 1 need no pictures and so pass at once.
bool packHasIcons(int pack, int style) { return pack > 1 || !padIcon(pack, style, 0).empty(); }

int packFor(int choice, int style) {
  if (choice > 1) return 2;
  const int pack = choice < 0 ? 0 : choice;
  if (packHasIcons(pack, style)) return pack;
  if (pack == 1) return 2;
  // Fallback runs one way, from Plume to Tolva to key caps; a chosen Tolva never turns into Plume.
  return packHasIcons(1, style) ? 1 : 2;
}

std::string keyIcon(int pack, const std::string& label) {
  for (const Key& k : kKeys) {
    if (label != k.label) continue;
    if (pack == 0) return std::string("plume/keyboard/") + k.plume + "_Key_Dark";
    std::string path = "tolva/keyboard/";
    // Searching back from position 0 is a starts-with test: Wheel gives mouse_scroll, Esc gives
    // keyboard_escape.
    if (std::string_view(k.tolva).rfind("mouse", 0) != 0) path += "keyboard_";
    return path + k.tolva;
  }
  if (!plainKey(label)) return {};
  std::string cased = label;
  for (char& c : cased)
    c = static_cast<char>(pack == 0 ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
  // F5 ends as F5_Key_Dark in Plume and as keyboard_f5 in Tolva.
  return pack == 0 ? "plume/keyboard/" + cased + "_Key_Dark" : "tolva/keyboard/keyboard_" + cased;
}

}  // namespace vesk::game
