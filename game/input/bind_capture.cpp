/*
 * Runs one binding capture at a time as a small state machine: player holds the seat while it
 * waits and -1 while it is idle. start opens it; event then sorts the input, and an accepted key,
 * trigger or button goes to keyEdit or padEdit, which toggle the binding, compose the message and
 * count the change. cancel and the deadline close it with the bindings untouched.
 */
#include "game/input/bind_capture.h"

#include <SDL3/SDL.h>

#include "game/input/pad_style.h"

namespace vesk::game {
namespace {

constexpr std::int32_t kEscape = 41;
constexpr int kTriggerPull = 16000;  // of SDL's 0 to 32767
constexpr int kLeftTriggerInput = 6, kRightTriggerInput = 7;

}  // namespace

void BindCapture::start(int p, int a, bool padButton, std::uint64_t now) {
  player = p;
  action = a;
  pad = padButton;
  deadline = now + kWaitMs;
  message = pad ? "Press a pad button (Esc: cancel)" : "Press a key (Esc: cancel)";
}

// An idle capture keeps its last message, so a late cancel cannot overwrite the result of a
// finished edit.
void BindCapture::cancel(const std::string& text) {
  if (player >= 0) message = text;
  player = -1;
}

int BindCapture::secondsLeft(std::uint64_t now) const {
  if (player < 0 || now >= deadline) return 0;
  // Rounded up, so the countdown shows 1 until the deadline: 1 ms left gives (1 + 999) / 1000 = 1,
  // and 4001 ms give 5.
  return static_cast<int>((deadline - now + 999) / 1000);
}

bool BindCapture::tick(std::uint64_t now) {
  if (player < 0 || now < deadline) return false;
  cancel("Timed out: nothing changed");
  return true;
}

std::string BindCapture::seat() const { return playerMark(player); }

bool BindCapture::event(const SDL_Event& e, std::array<KeyBinds, 4>& keys, PadBinds& target,
                        const PadBinds& defaults, int style, std::uint64_t now) {
  if (player < 0) return false;
  // An event that arrives after the deadline closes the capture and is reported as unused, so it
  // binds nothing.
  if (tick(now)) return false;
  switch (e.type) {
    case SDL_EVENT_KEY_DOWN: {
      const std::int32_t code = e.key.scancode;
      // Repeats of a held key are swallowed; otherwise a key still held from choosing the row
      // could bind itself.
      if (e.key.repeat) return true;
      if (code == kEscape) {
        cancel("Cancelled");
      } else if (pad) {
        // Only a pad button (or Escape) ends a pad capture.
      } else if (const char* fixed = keyFixed(code)) {
        cancel(keyName(code) + " is fixed (" + fixed + ")");
      } else {
        keyEdit(code, keys);
      }
      return true;
    }
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
      cancel("Cancelled");
      return true;
    case SDL_EVENT_KEY_UP:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
      return true;
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
      // One pull sends many motion events. The first above the threshold ends the capture, so the
      // following ones cannot toggle the trigger back.
      if (pad && e.gaxis.value > kTriggerPull) {
        if (e.gaxis.axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER)
          padEdit(kLeftTriggerInput, target, defaults, style);
        else if (e.gaxis.axis == SDL_GAMEPAD_AXIS_RIGHT_TRIGGER)
          padEdit(kRightTriggerInput, target, defaults, style);
      }
      return true;
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN: {
      const int button = e.gbutton.button;
      if (!pad) {
        if (button == SDL_GAMEPAD_BUTTON_BACK || button == SDL_GAMEPAD_BUTTON_EAST)
          cancel("Cancelled");
        return true;
      }
      const int input = padInputOf(button);
      if (input >= 0) {
        padEdit(input, target, defaults, style);
      } else {
        cancel(button == SDL_GAMEPAD_BUTTON_TOUCHPAD
                   ? "The touchpad click: its own setting (Controller page)"
                   : "That button cannot be bound");
      }
      return true;
    }
    default:
      return false;
  }
}

void BindCapture::keyEdit(std::int32_t code, std::array<KeyBinds, 4>& keys) {
  auto& slots = keys[static_cast<std::size_t>(player)].keys[static_cast<std::size_t>(action)];
  const std::string name = keyName(code);
  if (slots[0] == code || slots[1] == code) {
    // The same key again takes it off; a second key moves up to slot 0.
    if (slots[0] == code) slots[0] = slots[1];
    slots[1] = 0;
    message = name + " taken off " + seat() + keyActionName(action);
  } else {
    // A new key fills slot 0 if that is empty and otherwise overwrites slot 1: with A and B bound,
    // C leaves A and C.
    slots[slots[0] != 0 ? 1 : 0] = code;
    const std::string clash = keyClash(keys, player, action, code);
    message = clash.empty() ? name + " is now " + seat() + keyActionName(action)
                            : name + ": also " + clash + "!";
  }
  ++changes;
  // Cleared last, because seat() in the messages above still reads player.
  player = -1;
}

void BindCapture::padEdit(int input, PadBinds& target, const PadBinds& defaults, int style) {
  if (!target.custom) {
    // The edit starts from what the pad did until now.
    target = defaults;
    target.custom = true;
  }
  const std::uint32_t bit = 1u << input;
  std::uint32_t& mask = target.masks[static_cast<std::size_t>(action)];
  const std::string name = padInputName(input, style);
  if (mask & bit) {
    mask &= ~bit;
    message = name + " taken off " + seat() + "Pad " + padActionName(action);
  } else {
    mask |= bit;
    std::string also;
    // A clash is named but allowed: the other actions keep the button.
    for (int a = 0; a < kPadActions; ++a) {
      if (a != action && (target.masks[static_cast<std::size_t>(a)] & bit))
        also = also.empty() ? padActionName(a) : also + ", " + padActionName(a);
    }
    message = also.empty() ? name + " is now " + seat() + "Pad " + padActionName(action)
                           : name + ": also " + also + "!";
  }
  ++changes;
  player = -1;
}

}  // namespace vesk::game
