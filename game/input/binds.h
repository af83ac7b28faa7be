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

// The binding lines of the four players that differ from the defaults, each
// with a line feed in front; empty when nothing changed.
std::string bindsIni(const KeyBinds* keys, const PadBinds* pads);

// Reads one launcher.ini line when its key is a binding key (true), else
// changes nothing (false).
bool bindsIniLine(std::string_view key, std::string_view value, KeyBinds* keys, PadBinds* pads);

}  // namespace vesk::game
