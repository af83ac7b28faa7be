// Waits for the next key or pad button after a binding row was chosen and
// turns it into a change of that player's keys or pad buttons.
#pragma once

#include <SDL3/SDL_events.h>

#include <array>
#include <cstdint>
#include <string>

#include "game/input/binds.h"

namespace vesk::game {

struct BindCapture {
  std::string message;         // the last message for the menu, kept after the end
  std::int32_t changes = 0;    // completed sets and removals so far
  std::int32_t player = -1;    // the player being edited; -1 while idle
  std::int32_t action = 0;     // key action 0 to 7 or pad action 0 to 6
  bool pad = false;            // a pad button is awaited, not a key
  std::uint64_t deadline = 0;  // SDL ticks (ms) at which the capture times out

  static constexpr std::uint64_t kWaitMs = 5000;

  void start(int player, int action, bool pad, std::uint64_t now);
  // Ends a running capture with `text` as its message.
  void cancel(const std::string& text);
  int secondsLeft(std::uint64_t now) const;
  // Once a frame: true when the capture timed out now.
  bool tick(std::uint64_t now);
  // Offers one event; true when it was used. `defaults` are the pad's own
  // bindings, which a first pad edit starts from; `style` names the buttons.
  bool event(const SDL_Event& event, std::array<KeyBinds, 4>& keys, PadBinds& target,
             const PadBinds& defaults, int style, std::uint64_t now);

 private:
  void keyEdit(std::int32_t scancode, std::array<KeyBinds, 4>& keys);
  void padEdit(int input, PadBinds& target, const PadBinds& defaults, int style);
  std::string seat() const;
};

}  // namespace vesk::game
