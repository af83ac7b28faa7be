// Helpers shared by the online pages' row builders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/frontend/frontend.h"

namespace vesk::net::online_rows {

// The row column's width and the row-value style the rows measure in.
inline constexpr int kColumn = 432;
inline constexpr unsigned kValueStyle = 0x20000;

// A PC Mode character's name: 0 "No Player", 1 to 19 the characters, else "".
std::string charName(int n);

// A row of a label, a value getter, a choose action and a help text.
game::Frontend::Extra row(std::string label, std::function<std::string()> value, std::function<void()> choose,
                          std::string help);

// "Copied!" for two seconds after a copy stamped at copiedAt (0 never).
std::string copiedNote(std::int64_t copiedAt, std::int64_t now);

// The text without its last UTF-8 character (lead byte and continuation
// bytes).
void dropLastCharacter(std::string& text);

}  // namespace vesk::net::online_rows
