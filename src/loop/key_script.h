// The key script of VESK_KEYS: at given passes of the main loop, keys go
// into the window's event queue as if typed, named screenshots are asked
// for, or the run ends. "3:Down Return;10:shot=menu quit".
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vesk {

class KeyScript {
 public:
  explicit KeyScript(const std::string& script);

  // What the pass does: keys to release, then keys to press (a key goes up
  // at the pass after it went down, so that a pass sees it held once
  // whatever the passes' length), screenshot names, and whether the run
  // ends.
  struct Pass {
    std::vector<std::string> up, down, shots;
    bool quit = false;
  };
  Pass at(std::uint32_t pass);
  // Whether the script gives the run anything to do.
  bool scripted() const { return !groups_.empty(); }

 private:
  std::map<std::uint32_t, std::vector<std::string>> groups_;
  std::multimap<std::uint32_t, std::string> ups_;
};

// A key event of the named key (SDL's key names) pushed into the window's
// queue, with the modifier keys held; false for a name SDL does not know.
bool pushKey(const std::string& name, bool down, SDL_WindowID window, SDL_Keymod mod = SDL_KMOD_NONE);

}  // namespace vesk
