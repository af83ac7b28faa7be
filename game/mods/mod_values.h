// The chosen text of one setting of a built-in mod's pack: the value stored
// under the key, or the fallback when the pack's values do not hold it.
#pragma once

#include <map>
#include <string>

namespace vesk::game {

std::string valueOf(const std::map<std::string, std::string>& values, const std::string& key, const char* fallback);

}  // namespace vesk::game
