/*
 * Merges the buttons of all connected, active remotes into one word and sends a key event for each
 * bit that differs from the word before. The caller passes the returned word back in on the next
 * pass, which is how a key that went down gets its release.
 */
#include "src/loop/wii_menu_keys.h"

namespace vesk {
namespace {

constexpr std::uint16_t kA = 0x0008, kB = 0x0004;
constexpr std::uint16_t kEnter = 0x2000, kEscape = 0x8000;
constexpr std::uint16_t kDpad = 0x0800 | 0x0400 | 0x0100 | 0x0200;

// The menu word's bits in the order their keys are sent.
constexpr struct {
  std::uint16_t bit;
  const char* key;
} kKeys[] = {{0x0800, "Up"},      {0x0400, "Down"},     {0x0100, "Left"},
             {0x0200, "Right"},   {kEnter, "Return"},   {kEscape, "Escape"}};

}  // namespace

RemoteMenuStep remoteMenuKeys(std::uint16_t previous, const RemoteMenuState& state, bool inGame,
                              bool attract) {
  RemoteMenuStep step;
  step.word = previous;
  // The old word goes back unchanged, so keys still down are released by the first pass after the
  // capture.
  if (state.capturing) return step;
  if (!inGame || previous != 0) {
    std::uint16_t word = 0;
    for (std::size_t r = 0; r < state.remotes.size(); ++r) {
      const RemoteButtons& remote = state.remotes[r];
      if (!remote.connected || !remote.active) continue;
      word |= remote.held & kDpad;
      if (!inGame && static_cast<int>(r) == state.pointing)
        step.click = step.click || (remote.pressed & kA) != 0;
      else if (remote.held & kA)
        word |= kEnter;
      if (remote.held & kB) word |= kEscape;
    }
    // A changed bit that is now set is a key down, a cleared one a key up: from 0x0800 to 0x2000
    // sends Up released, then Return pressed.
    for (const auto& k : kKeys)
      if ((word ^ previous) & k.bit) step.keys.emplace_back(k.key, (word & k.bit) != 0);
    step.word = word;
    step.clearEdges = !inGame;
  }
  if (attract) {
    for (const RemoteButtons& remote : state.remotes) {
      if (!remote.connected || !remote.active || !(remote.pressed & remote.pauseBinding)) continue;
      step.keys.emplace_back("Return", true);
      step.keys.emplace_back("Return", false);
      step.clearEdges = true;
      break;
    }
  }
  return step;
}

}  // namespace vesk
