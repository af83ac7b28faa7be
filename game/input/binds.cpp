#include "game/input/binds.h"

#include "util/leading_int.h"

namespace vesk::game {
namespace {

constexpr std::array<const char*, kKeyActions> kKeyIni = {"up",   "down",   "left",  "right",
                                                          "fire", "reload", "start", "pause"};
constexpr std::array<const char*, kPadActions> kPadIni = {"fire",     "reload",   "start",  "pause",
                                                          "recentre", "gyrohold", "precise"};
constexpr std::array<const char*, kPadInputs> kPadInIni = {
    "south",   "east",    "west",    "north", "l1",   "r1",   "l2",
    "r2",      "l3",      "r3",      "start", "back", "misc", "paddle1",
    "paddle2", "paddle3", "paddle4", "up",    "down", "left", "right"};

// Default keys by player and action, slot 0 and slot 1.
constexpr std::int32_t kDefaults[4][kKeyActions][2] = {
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {30, 0}, {19, 0}},
    {{82, 0}, {81, 0}, {80, 0}, {79, 0}, {44, 228}, {229, 40}, {31, 0}, {0, 0}},
    {{26, 0}, {22, 0}, {4, 0}, {7, 0}, {9, 0}, {21, 0}, {32, 0}, {0, 0}},
    {{12, 96}, {14, 93}, {13, 92}, {15, 94}, {11, 98}, {28, 99}, {33, 0}, {0, 0}},
};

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
  flush();
}

// The player index of a key "<prefix><1..4>." followed by the action word,
// or -1 when the key has no such head.
int playerOf(std::string_view key, std::string_view prefix) {
  if (key.size() < prefix.size() + 3 || key.substr(0, prefix.size()) != prefix) return -1;
  const char digit = key[prefix.size()];
  if (digit < '1' || digit > '4' || key[prefix.size() + 1] != '.') return -1;
  return digit - '1';
}

template <std::size_t N>
int wordIndex(const std::array<const char*, N>& words, std::string_view word) {
  for (std::size_t i = 0; i < N; ++i) {
    if (word == words[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

KeyBinds defaultKeys(int player) {
  KeyBinds b;
  if (player < 0 || player > 3) return b;
  for (int a = 0; a < kKeyActions; ++a)
    b.keys[a] = {kDefaults[player][a][0], kDefaults[player][a][1]};
  return b;
}

const char* keyFixed(std::int32_t scancode) {
  if (scancode <= 0 || scancode >= 512) return "unknown key";
  for (const Fixed& f : kFixed) {
    if (f.scancode == scancode) return f.what;
  }
  return nullptr;
}

std::string bindsIni(const KeyBinds* keys, const PadBinds* pads) {
  std::string out;
  for (int p = 0; p < 4; ++p) {
    const KeyBinds def = defaultKeys(p);
    for (int a = 0; a < kKeyActions; ++a) {
      const auto& slots = keys[p].keys[a];
      if (slots == def.keys[a]) continue;
      out += "\nkey" + std::to_string(p + 1) + "." + kKeyIni[a] + "=";
      if (slots[0] != 0) out += std::to_string(slots[0]);
      if (slots[1] != 0) {
        if (slots[0] != 0) out += ',';
        out += std::to_string(slots[1]);
      }
    }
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

bool bindsIniLine(std::string_view key, std::string_view value, KeyBinds* keys, PadBinds* pads) {
  if (const int p = playerOf(key, "key"); p >= 0) {
    const int a = wordIndex(kKeyIni, key.substr(5));
    if (a < 0) return true;
    std::array<std::int32_t, 2> slots{};
    int taken = 0;
    eachPiece(value, [&](std::string_view piece) {
      const std::int32_t code = util::leadingInt(piece).value_or(0);
      if (taken < 2 && !keyFixed(code)) slots[taken++] = code;
    });
    keys[p].keys[a] = slots;
    return true;
  }
  if (const int p = playerOf(key, "padbind"); p >= 0) {
    const int a = wordIndex(kPadIni, key.substr(9));
    if (a < 0) return true;
    std::uint32_t mask = 0;
    eachPiece(value, [&](std::string_view piece) {
      if (const int i = wordIndex(kPadInIni, piece); i >= 0) mask |= 1u << i;
    });
    pads[p].custom = true;
    pads[p].masks[a] = mask;
    return true;
  }
  return false;
}

}  // namespace vesk::game
