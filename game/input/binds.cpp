/*
 * Converts bindings between scancode slots and pad masks in memory, key=value lines of
 * launcher.ini, and short display texts. The word tables are indexed by action or by pad input, so
 * their order must match the arrays in KeyBinds and the mask bits in PadBinds. bindsIni leaves out
 * keys that equal defaultKeys, and bindsIniLine replaces one whole action per line, so a loader
 * must fill in the defaults before it feeds in the lines. No state is kept here; the caller owns
 * the arrays for the four players.
 */
#include "game/input/binds.h"

#include <SDL3/SDL.h>

#include <utility>

#include "game/input/pad_style.h"
#include "render/text/utf8.h"
#include "util/leading_int.h"

namespace vesk::game {
namespace {

// Both the writer and the reader of launcher.ini use these words, so after a rename the lines
// saved under the old word no longer change anything.
constexpr std::array<const char*, kKeyActions> kKeyIni = {"up",   "down",   "left",  "right",
                                                          "fire", "reload", "start", "pause"};
constexpr std::array<const char*, kPadActions> kPadIni = {"fire",     "reload",   "start",  "pause",
                                                          "recentre", "gyrohold", "precise"};
// A word's position is the input's number and its mask bit: "r2" is input 7, so its bit is 128.
constexpr std::array<const char*, kPadInputs> kPadInIni = {
    "south",   "east",    "west",    "north", "l1",   "r1",   "l2",
    "r2",      "l3",      "r3",      "start", "back", "misc", "paddle1",
    "paddle2", "paddle3", "paddle4", "up",    "down", "left", "right"};

constexpr std::array<const char*, kKeyActions> kKeyNames = {
    "Aim Up", "Aim Down", "Aim Left", "Aim Right", "Fire", "Reload", "Start", "Pause"};
constexpr std::array<const char*, kPadActions> kPadNames = {
    "Fire", "Reload", "Start", "Pause", "Recentre", "Gyro Hold", "Precise Aim"};

// The SDL gamepad button of each pad input; -1 for the trigger axes.
constexpr std::array<int, kPadInputs> kPadSources = {SDL_GAMEPAD_BUTTON_SOUTH,
                                                     SDL_GAMEPAD_BUTTON_EAST,
                                                     SDL_GAMEPAD_BUTTON_WEST,
                                                     SDL_GAMEPAD_BUTTON_NORTH,
                                                     SDL_GAMEPAD_BUTTON_LEFT_SHOULDER,
                                                     SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER,
                                                     -1,
                                                     -1,
                                                     SDL_GAMEPAD_BUTTON_LEFT_STICK,
                                                     SDL_GAMEPAD_BUTTON_RIGHT_STICK,
                                                     SDL_GAMEPAD_BUTTON_START,
                                                     SDL_GAMEPAD_BUTTON_BACK,
                                                     SDL_GAMEPAD_BUTTON_MISC1,
                                                     SDL_GAMEPAD_BUTTON_RIGHT_PADDLE1,
                                                     SDL_GAMEPAD_BUTTON_LEFT_PADDLE1,
                                                     SDL_GAMEPAD_BUTTON_RIGHT_PADDLE2,
                                                     SDL_GAMEPAD_BUTTON_LEFT_PADDLE2,
                                                     SDL_GAMEPAD_BUTTON_DPAD_UP,
                                                     SDL_GAMEPAD_BUTTON_DPAD_DOWN,
                                                     SDL_GAMEPAD_BUTTON_DPAD_LEFT,
                                                     SDL_GAMEPAD_BUTTON_DPAD_RIGHT};

// The order pad inputs are listed in: triggers and shoulders, right before
// left, then the face buttons, then the rest.
constexpr std::array<int, kPadInputs> kOrder = {7,  6,  5,  4,  0,  1,  2,  3,  8,  9, 10,
                                                11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// Keys named by the program rather than by SDL.
struct KeyRename {
  std::int32_t scancode;
  const char* name;
};
// Looked up by scancode before the heads below are tried.
constexpr KeyRename kKeyRenames[] = {
    {40, "Enter"}, {79, "Right"}, {80, "Left"}, {81, "Down"}, {82, "Up"}};
// Shorter heads of SDL's key names, the first that matches.
constexpr std::pair<std::string_view, std::string_view> kKeyHeads[] = {
    {"Keypad ", "Kp "}, {"Right ", "R "}, {"Left ", "L "}};
constexpr std::size_t kKeyNameBytes = 10;
// The two dots of a shortened list count towards this limit.
constexpr std::size_t kPadListBytes = 20;

// The second after the first, with a comma and a blank between.
std::string join(const std::string& a, const std::string& b) {
  // An empty first text gives the second alone, so a list can grow from "" without a leading
  // comma.
  return a.empty() ? b : a + ", " + b;
}

// Default keys by player and action, slot 0 and slot 1.
constexpr std::int32_t kDefaults[4][kKeyActions][2] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {30, 0}, {19, 0}},
    {{82, 0}, {81, 0}, {80, 0}, {79, 0}, {44, 228}, {229, 40}, {31, 0}, {0, 0}},
    {{26, 0}, {22, 0}, {4, 0}, {7, 0}, {9, 0}, {21, 0}, {32, 0}, {0, 0}},
    {{12, 96}, {14, 93}, {13, 92}, {15, 94}, {11, 98}, {28, 99}, {33, 0}, {0, 0}},
};

// A scancode that cannot be bound, with the use that keyFixed reports for it.
struct Fixed {
  std::int32_t scancode;
  const char* what;
};
constexpr Fixed kFixed[] = {
    {41, "the pause"},
    {58, "developer lines"},
    {60, "network stats"},
    {65, "photo mode"},
    {66, "light-gun calibration"},
    {68, "fullscreen"},
    {69, "screenshot"},
    {70, "Windows"},
    {101, "Windows"},
    {227, "Windows"},
    {231, "Windows"},
};

// The value's pieces between commas, with blanks and carriage returns
// removed wherever they stand; empty pieces are dropped.
template <typename Fn>
void eachPiece(std::string_view value, Fn&& fn) {
  // The callback gets a view of this buffer, which is cleared right after the call, so it must not
  // keep the view. "4 0, ,44" gives "40" and "44".
  std::string piece;
  auto flush = [&] {
    if (!piece.empty()) fn(std::string_view(piece));
    piece.clear();
  };
  for (char c : value) {
    if (c == ' ' || c == '\r') continue;
    if (c == ',') {
      flush();
    } else {
      piece += c;
    }
  }
  // The last piece has no comma behind it.
  flush();
}

// The player index of a key "<prefix><1..4>." followed by the action word,
// or -1 when the key has no such head.
int playerOf(std::string_view key, std::string_view prefix) {
  // The 3 stands for the digit, the dot and at least one letter of the action, which keeps the two
  // reads below inside the view: "key1.u" is just long enough with 3 + 3 characters.
  if (key.size() < prefix.size() + 3 || key.substr(0, prefix.size()) != prefix) return -1;
  const char digit = key[prefix.size()];
  if (digit < '1' || digit > '4' || key[prefix.size() + 1] != '.') return -1;
  return digit - '1';
}

// The match is exact, case included, and the position found serves directly as the action or input
// number.
template <std::size_t N>
int wordIndex(const std::array<const char*, N>& words, std::string_view word) {
  for (std::size_t i = 0; i < N; ++i) {
    if (word == words[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// A player out of range gets the zero-filled KeyBinds, which means no keys at all.
KeyBinds defaultKeys(int player) {
  KeyBinds b;
  if (player < 0 || player > 3) return b;
  for (int a = 0; a < kKeyActions; ++a)
    b.keys[a] = {kDefaults[player][a][0], kDefaults[player][a][1]};
  return b;
}

// 512 is the size of SDL's scancode range, so null also promises a code from 1 to 511.
// bindsIniLine leans on this: a piece that gives no number becomes 0 and is refused here.
const char* keyFixed(std::int32_t scancode) {
  if (scancode <= 0 || scancode >= 512) return "unknown key";
  for (const Fixed& f : kFixed) {
    if (f.scancode == scancode) return f.what;
  }
  return nullptr;
}

const char* keyActionName(int action) {
  return action >= 0 && action < kKeyActions ? kKeyNames[static_cast<std::size_t>(action)] : "";
}

const char* padActionName(int action) {
  return action >= 0 && action < kPadActions ? kPadNames[static_cast<std::size_t>(action)] : "";
}

// The trailing blank belongs to the mark, so keyClash can append the action name directly: player
// 1 gives "P2 ".
std::string playerMark(int player) {
  std::string mark = "P";
  mark += std::to_string(player + 1);
  mark += ' ';
  return mark;
}

// A code without an SDL name shows its number, such as "Key 300". Otherwise a rename wins, then at
// most one head is shortened ("Left Shift" becomes "L Shift"), and the cut to the byte limit comes
// last so that it works on the shortened text.
std::string keyName(std::int32_t scancode) {
  if (scancode == 0) return "-";
  const char* sdl = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  if (!sdl || !*sdl) return std::string("Key ") + std::to_string(scancode);
  for (const KeyRename& r : kKeyRenames) {
    if (r.scancode == scancode) return r.name;
  }
  std::string name = sdl;
  for (const auto& [head, shorter] : kKeyHeads) {
    if (name.rfind(head, 0) == 0) {
      name = std::string(shorter) + name.substr(head.size());
      break;
    }
  }
  return render::utf8Cut(name, kKeyNameBytes);
}

std::string keyList(const KeyBinds& binds, int action) {
  if (action < 0 || action >= kKeyActions) return "-";
  std::string out;
  for (std::int32_t code : binds.keys[static_cast<std::size_t>(action)]) {
    if (code != 0) out = join(out, keyName(code));
  }
  return out.empty() ? "-" : out;
}

// Only the asked player's own action is skipped, so the same action of another player counts as a
// clash. With the default keys, scancode 44 asked for player 0's fire gives "P2 Fire". An action
// is listed once even when both its slots hold the key.
std::string keyClash(const std::array<KeyBinds, 4>& players, int player, int action,
                     std::int32_t scancode) {
  // An empty slot also holds 0, so without this test "no key" would clash with every action that
  // has a free slot.
  if (scancode == 0) return {};
  std::string out;
  for (int p = 0; p < 4; ++p) {
    for (int a = 0; a < kKeyActions; ++a) {
      if (p == player && a == action) continue;
      const auto& slots = players[static_cast<std::size_t>(p)].keys[static_cast<std::size_t>(a)];
      if (slots[0] == scancode || slots[1] == scancode)
        out = join(out, playerMark(p) + kKeyNames[static_cast<std::size_t>(a)]);
    }
  }
  return out;
}

int padInputOf(int sdlButton) {
  // The triggers are marked -1 in kPadSources, so SDL's invalid button, also -1, would otherwise
  // be taken for input 6.
  if (sdlButton < 0) return -1;
  for (int i = 0; i < kPadInputs; ++i) {
    if (kPadSources[static_cast<std::size_t>(i)] == sdlButton) return i;
  }
  return -1;
}

// Walks kOrder rather than the bits, so mask 129 (bits 0 and 7) names input 7 before input 0. Bits
// above 20 are ignored.
std::string padList(std::uint32_t mask, int style) {
  std::string out;
  for (int input : kOrder) {
    if (mask & (1u << input)) out = join(out, padInputName(input, style));
  }
  if (out.empty()) return "-";
  // A text of 23 bytes keeps its first 18 and gets two dots, 20 in all; one of exactly 20 bytes
  // stays whole.
  if (out.size() > kPadListBytes) out = out.substr(0, kPadListBytes - 2) + "..";
  return out;
}

const char* padInputKey(int input) {
  return input >= 0 && input < kPadInputs ? kPadInIni[static_cast<std::size_t>(input)] : "";
}

// Both pointers must lead to four elements. Players are numbered from 1 in the file, so player 1's
// fire with slots {44, 0} is written as "key2.fire=44".
std::string bindsIni(const KeyBinds* keys, const PadBinds* pads) {
  std::string out;
  for (int p = 0; p < 4; ++p) {
    const KeyBinds def = defaultKeys(p);
    for (int a = 0; a < kKeyActions; ++a) {
      const auto& slots = keys[p].keys[a];
      // Slot order counts: {228, 44} differs from the default {44, 228} and is written. An action
      // with both slots cleared gives an empty value, which reads back as no keys.
      if (slots == def.keys[a]) continue;
      out += "\nkey" + std::to_string(p + 1) + "." + kKeyIni[a] + "=";
      if (slots[0] != 0) out += std::to_string(slots[0]);
      if (slots[1] != 0) {
        // The comma only stands between two codes, so a key in slot 1 alone is written like a
        // single key and reads back into slot 0.
        if (slots[0] != 0) out += ',';
        out += std::to_string(slots[1]);
      }
    }
    // A custom pad writes all its actions, even those with an empty mask, because once `custom` is
    // set an empty mask means that nothing triggers the action.
    if (!pads[p].custom) continue;
    for (int a = 0; a < kPadActions; ++a) {
      out += "\npadbind" + std::to_string(p + 1) + "." + kPadIni[a] + "=";
      bool first = true;
      for (int i = 0; i < kPadInputs; ++i) {
        if (!(pads[p].masks[a] & (1u << i))) continue;
        if (!first) out += ',';
        out += kPadInIni[i];
        first = false;
      }
    }
  }
  return out;
}

// A key such as "key5.fire" fails both head tests and gives false, which leaves the line to other
// readers.
bool bindsIniLine(std::string_view key, std::string_view value, KeyBinds* keys, PadBinds* pads) {
  if (const int p = playerOf(key, "key"); p >= 0) {
    // Skips "key", the digit and the dot; playerOf has made sure that something follows.
    const int a = wordIndex(kKeyIni, key.substr(5));
    // An unknown action word still counts as a binding line, so it is claimed but changes nothing.
    if (a < 0) return true;
    std::array<std::int32_t, 2> slots{};
    int taken = 0;
    eachPiece(value, [&](std::string_view piece) {
      const std::int32_t code = util::leadingInt(piece).value_or(0);
      // A refused code uses up no slot and codes after the second are ignored: "41,44,228" drops
      // the reserved 41 and gives {44, 228}.
      if (taken < 2 && !keyFixed(code)) slots[taken++] = code;
    });
    // Both slots are replaced together, so an empty value unbinds the action instead of keeping
    // its default.
    keys[p].keys[a] = slots;
    return true;
  }
  if (const int p = playerOf(key, "padbind"); p >= 0) {
    const int a = wordIndex(kPadIni, key.substr(9));
    if (a < 0) return true;
    std::uint32_t mask = 0;
    eachPiece(value, [&](std::string_view piece) {
      // Unknown words are skipped and repeated ones set the same bit again: "south,r2" gives 1 |
      // 128 = 129.
      if (const int i = wordIndex(kPadInIni, piece); i >= 0) mask |= 1u << i;
    });
    // One line is enough to switch the player to custom masks; actions without a line keep the
    // mask they had before.
    pads[p].custom = true;
    pads[p].masks[a] = mask;
    return true;
  }
  return false;
}

}  // namespace vesk::game
