#include "game/mods/builtin_mods.h"
#include "game/mods/mod_values.h"

namespace vesk::game {

std::string valueOf(const std::map<std::string, std::string>& values, const std::string& key, const char* fallback) {
  const auto it = values.find(key);
  return it == values.end() ? std::string(fallback) : it->second;
}

int& customWoundBlood() {
  static int colour = -1;
  return colour;
}

}  // namespace vesk::game
