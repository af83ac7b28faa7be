// Text helpers that the typing mode's file readers share.
#pragma once

#include <string>
#include <vector>

namespace vesk::game::typing {

// A copy without leading and trailing blanks: space, tab, carriage return
// and line feed, nothing else.
std::string trimmed(const std::string& s);

// The items of a comma-separated text, each trimmed, empty ones dropped.
std::vector<std::string> splitList(const std::string& text);

}  // namespace vesk::game::typing
