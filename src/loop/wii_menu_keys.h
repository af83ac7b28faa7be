// The Wii Remotes' buttons as menu keys: the D-pad, A and B of the remotes
// become the arrow keys, Return and Escape of the window, one key event for
// each change, so that the menus need no remote of their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vesk {

// A remote's buttons this pass, in the report's bit order.
struct RemoteButtons {
  bool connected = false, active = false;
  std::uint16_t held = 0, pressed = 0;  // down now; newly down since the last pass
  std::uint16_t pauseBinding = 0;       // the buttons bound to the pause
};

struct RemoteMenuState {
  std::array<RemoteButtons, 4> remotes{};
  bool capturing = false;  // a calibration point or a button binding is being taken
  int pointing = -1;       // the remote pointing at the screen in the menus; -1 none
};

// What one pass does: the keys to push in order (SDL key names, down or up),
// a pointer click, whether the remotes' edges are cleared, and the word to
// remember for the next pass.
struct RemoteMenuStep {
  std::vector<std::pair<std::string, bool>> keys;
  bool click = false;
  bool clearEdges = false;
  std::uint16_t word = 0;
};

// The step of a pass. It runs in the game only while a key it sent is still
// down, so that a button held over the hand-over from the menus is let go in
// the game; while a remote captures, no key is sent and the word stays.
RemoteMenuStep remoteMenuKeys(std::uint16_t previous, const RemoteMenuState& state, bool inGame,
                              bool attract);

}  // namespace vesk
