/*
 * Splits a script into items per pass and hands them out as each pass is asked for. Releases are
 * not written in the script: at() queues one under the next pass number for each key it presses,
 * so a caller that skips a pass loses the releases due there.
 */
#include "src/loop/key_script.h"

#include <cstdlib>
#include <sstream>

#include "src/loop/present.h"

namespace vesk {

KeyScript::KeyScript(const std::string& script) {
  std::istringstream groups(script);
  for (std::string group; std::getline(groups, group, ';');) {
    const std::size_t colon = group.find(':');
    if (colon == std::string::npos) continue;
    const auto pass = static_cast<std::uint32_t>(std::strtoul(group.c_str(), nullptr, 10));
    std::istringstream items(group.substr(colon + 1));
    // Items split at whitespace, so a key name with a space, such as Left Shift, becomes two
    // items; groups with the same pass number add up.
    for (std::string item; items >> item;) groups_[pass].push_back(item);
  }
}

KeyScript::Pass KeyScript::at(std::uint32_t pass) {
  Pass p;
  for (auto [it, end] = ups_.equal_range(pass); it != end; ++it) p.up.push_back(it->second);
  ups_.erase(pass);
  const auto group = groups_.find(pass);
  if (group == groups_.end()) return p;
  for (const std::string& item : group->second) {
    if (item.rfind("shot=", 0) == 0) {
      const std::string name = item.substr(5);
      if (plainFileName(name))
        p.shots.push_back(name);
      else
        SDL_Log("key script: shot=%s: a screenshot takes a plain file name", name.c_str());
    } else if (item == "quit") {
      p.quit = true;
    } else {
      p.down.push_back(item);
      ups_.emplace(pass + 1, item);
    }
  }
  return p;
}

bool pushKey(const std::string& name, bool down, SDL_WindowID window, SDL_Keymod mod) {
  const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event e{};
  e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  e.key.windowID = window;
  e.key.scancode = code;
  // The key code is looked up without modifiers; held ones travel only in the event's mod field.
  e.key.key = SDL_GetKeyFromScancode(code, SDL_KMOD_NONE, true);
  e.key.mod = mod;
  e.key.down = down;
  return SDL_PushEvent(&e);
}

}  // namespace vesk
