// The players' keyboard and pad bindings and their lines in launcher.ini.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::game {

inline constexpr int kKeyActions = 8;  // aim up, down, left, right, fire, reload, start, pause
inline constexpr int kPadActions =
    7;  // fire, reload, start, pause, recentre, gyro hold, precise aim
inline constexpr int kPadInputs = 21;

// One player's keys: two SDL scancodes an action, slot 0 first; 0 is none.
struct KeyBinds {
  std::array<std::array<std::int32_t, 2>, kKeyActions> keys{};
  bool operator==(const KeyBinds&) const = default;
};

// One player's pad buttons: while `custom` is clear the pad style's own
// bindings apply and the masks mean nothing. Bit i of an action's mask is
// pad input i.
struct PadBinds {
  bool custom = false;
  std::array<std::uint32_t, kPadActions> masks{};
  bool operator==(const PadBinds& o) const {
    return custom == o.custom && (!custom || masks == o.masks);
  }
};

// The default keys of player 0..3; zeros for any other number.
KeyBinds defaultKeys(int player);

// What a key is reserved for, or null when it can be bound.
const char* keyFixed(std::int32_t scancode);

// Display names of the key actions and the pad actions; "" beyond them.
const char* keyActionName(int action);
const char* padActionName(int action);

// A player's mark in binding texts: "P1 " to "P4 ".
std::string playerMark(int player);

// A short display name of a key, at most 10 bytes; "-" for none.
std::string keyName(std::int32_t scancode);
// The names of an action's keys, slot 0 first; "-" for none.
std::string keyList(const KeyBinds& binds, int action);
// The other actions of any player that hold the key ("P2 Fire, P3 Start"),
// or "" when none does.
std::string keyClash(const std::array<KeyBinds, 4>& players, int player, int action,
                     std::int32_t scancode);

// The pad input an SDL gamepad button gives, or -1 for buttons that are
// never bound (Guide, the touchpad click).
int padInputOf(int sdlButton);
// The names of the inputs in a mask in the style's button names, triggers
// and shoulders first; "-" for none, at most 20 bytes.
std::string padList(std::uint32_t mask, int style);
// A pad input's launcher.ini word; "" beyond 20.
const char* padInputKey(int input);

// The binding lines of the four players that differ from the defaults, each
// with a line feed in front; empty when nothing changed.
std::string bindsIni(const KeyBinds* keys, const PadBinds* pads);

// Reads one launcher.ini line when its key is a binding key (true), else
// changes nothing (false).
bool bindsIniLine(std::string_view key, std::string_view value, KeyBinds* keys, PadBinds* pads);

}  // namespace vesk::game
