// The Keys & Buttons page of one player: eight keyboard actions with up to
// two keys each and seven pad actions with any set of pad buttons. A click on
// a binding row starts the capture of the next key or button; the session
// feeds the capture its events and rebuilds the page. Also the help texts of
// the controller page's settings.
#include <SDL3/SDL.h>

#include <array>
#include <string>
#include <string_view>

#include "game/input/bind_capture.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "render/text/utf8.h"

namespace vesk::game {
namespace {

// What each pad action does, for the pad rows' help.
constexpr std::array<const char*, kPadActions> kPadHelp = {
    "shoot",
    "reload",
    "start / join / continue (in play: the pause)",
    "pause",
    "put the crosshair in the middle",
    "hold the gyro (the ratchet; a tap: the middle)",
    "slow the aim while held (precise)",
};

// One entry of the lookup that padFieldHelp walks: the setting's word as the controller page
// passes it, and the help shown for it.
struct FieldHelp {
  std::string_view word;
  const char* help;
};
// The array size has to equal the number of entries. A spare element would hold an empty word and
// a null help, and padFieldHelp would return that null for an empty word.
constexpr std::array<FieldHelp, 20> kFieldHelp = {{
    {"style", "How the pad aims: a stick, the gyro, the gyro + a stick, or the touchpad"},
    {"aimstick", "How fast the aiming stick moves the crosshair, on its own (100%: the default)"},
    {"aimfine", "How fast the fine-aim stick moves the crosshair, on its own (100%: the default)"},
    {"aimgyro", "How far the crosshair moves as you turn the pad, on its own (100%: the default)"},
    {"aimtouch", "How fast the trackpad moves the crosshair, on its own (100%: the default)"},
    {"vert", "The vertical sensitivity against the horizontal"},
    {"invert", "Turn the aim's horizontal or vertical direction around"},
    {"stick", "Which stick aims (or fine-aims)"},
    {"dead", "The sticks' dead zone in the middle"},
    {"curve", "The stick's response curve (Linear: no acceleration)"},
    {"smooth", "Smooth the gyro's tiny jitter (adds a little lag)"},
    {"space", "World: up stays up when the pad is tilted; Local: the pad's own axes"},
    {"shoot", "The button that shoots"},
    {"touch", "The touchpad: off, a pointer, or a trackpad"},
    {"touchclick", "The touchpad's click: reload or shoot"},
    {"trigger", "How far the trigger goes in before it fires"},
    {"adaptive", "DualSense: the trigger's gun-like resistance"},
    {"rumblehit", "Vibration when you are hit"},
    {"rumbleenemy", "Vibration when your shot hits an enemy"},
    {"rumblereload", "Vibration when you reload"},
}};

// Milliseconds since SDL started. The captures are started and their remaining seconds are worked
// out with this same clock, so a change of clock has to reach both uses.
std::uint64_t now() { return SDL_GetTicks(); }

// The capture's status, with the seconds left while it runs, cut to fit.
std::string statusText(const BindCapture& capture) {
  // The text is built in order: message, then countdown, then the cut. A message that is too long
  // therefore loses its countdown first.
  std::string text = capture.message.empty() ? "Click a row" : capture.message;
  if (capture.player >= 0)
    text.append(" ").append(std::to_string(capture.secondsLeft(now()))).append("s");
  // The limit counts bytes, not letters, so accented text reaches it sooner. A text of 22 stays
  // whole; one of 23 is cut with a limit of 21, which leaves room for the dot.
  if (text.size() > 22) text = render::utf8Cut(text, 21) + ".";
  return text;
}

// Keys and pad buttons both number their actions from 0, so the pad flag is needed to tell key
// action 0 from pad action 0. Without it two rows would ask for input at once.
bool capturing(const BindCapture& capture, int player, bool pad, int action) {
  return capture.player == player && capture.pad == pad && capture.action == action;
}

// The pad bindings the player's pad uses: its own once changed, else its
// control style's.
PadBinds padBindsOf(const LaunchConfig& config, int player, const MenuHooks& hooks) {
  const PadBinds& own = config.padBinds[player];
  // Only the custom flag decides, not whether any mask is set: a player who has taken every button
  // off keeps that empty set. Without a defaultBinds hook the result is a plain PadBinds.
  if (own.custom) return own;
  return hooks.defaultBinds ? hooks.defaultBinds(player) : PadBinds{};
}

std::string keyValue(const LaunchConfig& config, int player, int action) {
  // Each action has two key slots, and 0 marks an empty one. Empty slots skip the clash test, or
  // unbound actions could count as sharing a key. The test gets every player's keys, since a
  // keyboard can be shared.
  const auto& keys = config.keyBinds[player].keys[action];
  std::string text = keyList(config.keyBinds[player], action);
  const bool clash = (keys[0] && !keyClash(config.keyBinds, player, action, keys[0]).empty()) ||
                     (keys[1] && !keyClash(config.keyBinds, player, action, keys[1]).empty());
  return clash ? "! " + text : text;
}

std::string padValue(const LaunchConfig& config, int player, int action, const MenuHooks& hooks) {
  const PadBinds binds = padBindsOf(config, player, hooks);
  // Unlike keys, pad buttons are compared only within the same player. With shoot on bits 0101 and
  // reload on 0100, bit 0100 is in both, so both rows get the "! " mark. The masks come from
  // padBindsOf, so a style's defaults are tested too.
  const std::uint32_t mine = binds.masks[action];
  std::uint32_t others = 0;
  for (int a = 0; a < kPadActions; ++a)
    if (a != action) others |= binds.masks[a];
  const int style = hooks.padPromptStyle ? hooks.padPromptStyle(player) : 0;
  const std::string text = padList(mine, style);
  return mine & others ? "! " + text : text;
}

}  // namespace

// The rows keep references to config and capture, so both must outlive them; the hooks are copied.
// The player indexes the bind arrays unchecked and must be 0 to 3.
Rows menuBindRows(int player, LaunchConfig& config, BindCapture& capture, const MenuHooks& hooks) {
  const std::string n = std::to_string(player + 1);
  const auto apply = [hooks] { applyEdit(hooks); };
  // Copies just the one hook and tolerates an empty one. The pad resets run it after the commit,
  // so the pads are set up from binds that are already stored.
  const auto pads = [configure = hooks.configurePads] {
    if (configure) configure();
  };
  Rows rows;
  // Called once above the keys and once above the pad buttons, so both halves show the player and
  // the capture's status. It may capture by reference because it runs only in here; the rows' own
  // lambdas copy n and player.
  const auto playerAndStatus = [&] {
    Frontend::Extra& who = rows.emplace_back();
    who.label = "Player";
    who.value = [n] { return "Player " + n; };
    // A running capture belongs to the old player, so it is cancelled before the page changes. The
    // cleared message brings back "Click a row". Player 4 is followed by player 1: (3 + 1) % 4 is
    // 0.
    who.activate = [&capture, player, next = hooks.openBindPageFor] {
      capture.cancel("");
      capture.message.clear();
      if (next) next((player + 1) % 4);
    };
    who.help = "Whose keys and buttons these are (click: the next player)";
    Frontend::Extra& status = rows.emplace_back();
    status.label = "Status";
    status.value = [&capture] { return statusText(capture); };
    status.help = "A key / button the row has is taken off, a new one added; ! = used twice";
  };

  playerAndStatus();
  for (int action = 0; action < kKeyActions; ++action) {
    const std::string name = keyActionName(action);
    Frontend::Extra& row = rows.emplace_back();
    row.label = "Key: " + name;
    row.value = [&config, &capture, player, action] {
      return capturing(capture, player, false, action) ? std::string("Press a key")
                                                       : keyValue(config, player, action);
    };
    row.activate = [&capture, player, action] { capture.start(player, action, false, now()); };
    row.help = "Player " + n + "'s " + name +
               " keys (two at most): click, then press a key (Esc: cancel)" +
               (name == "Pause" ? "; Esc always pauses" : "");
  }
  Frontend::Extra& resetKeys = rows.emplace_back();
  resetKeys.label = "Reset Keys";
  // Compares the bindings themselves, not a changed flag, so keys set back by hand to the defaults
  // also read "Defaults".
  resetKeys.value = [&config, player] {
    return std::string(config.keyBinds[player] == defaultKeys(player) ? "Defaults" : "Reset");
  };
  resetKeys.activate = [&config, &capture, player, n, apply] {
    config.keyBinds[player] = defaultKeys(player);
    capture.message = "P" + n + " keys: defaults";
    apply();
  };
  resetKeys.help = "This player's keys back to the defaults";
  Frontend::Extra& everyone = rows.emplace_back();
  everyone.label = "Reset Everyone";
  everyone.value = [] { return std::string("Keys + Pads"); };
  everyone.activate = [&config, &capture, apply, pads] {
    for (int q = 0; q < 4; ++q) {
      config.keyBinds[q] = defaultKeys(q);
      // A fresh PadBinds drops the player's own set, and padBindsOf then falls back to the control
      // style's buttons. Keys have no such fallback and get their defaults written out.
      config.padBinds[q] = PadBinds{};
    }
    capture.message = "Everyone: defaults";
    apply();
    pads();
  };
  everyone.help = "Every player's keys and pad buttons back to the defaults";

  playerAndStatus();
  for (int action = 0; action < kPadActions; ++action) {
    Frontend::Extra& row = rows.emplace_back();
    row.label = std::string("Pad: ") + padActionName(action);
    row.value = [&config, &capture, player, action, hooks] {
      return capturing(capture, player, true, action) ? std::string("Press a button")
                                                      : padValue(config, player, action, hooks);
    };
    row.activate = [&capture, player, action] { capture.start(player, action, true, now()); };
    row.help = std::string("The buttons that ") + kPadHelp[action] +
               ": click, then press one on the pad (Esc: cancel)";
  }
  Frontend::Extra& resetPad = rows.emplace_back();
  resetPad.label = "Reset Pad";
  // Shows the custom flag, not a comparison: a changed set reads "Reset" even when its buttons
  // match the style's.
  resetPad.value = [&config, player] {
    return std::string(config.padBinds[player].custom ? "Reset" : "Auto");
  };
  resetPad.activate = [&config, &capture, player, n, apply, pads] {
    config.padBinds[player] = PadBinds{};
    capture.message = "P" + n + " pad: Auto";
    apply();
    pads();
  };
  resetPad.help =
      "Auto: the buttons of the pad's control style (Controller page); click to undo every change";
  return rows;
}

// Gives the general text for a null or unknown word, so callers can show the result without a
// check. The null test comes first because a string_view cannot be compared with a null pointer.
const char* padFieldHelp(const char* word) {
  if (word)
    for (const FieldHelp& f : kFieldHelp)
      if (f.word == word) return f.help;
  return "A controller setting (click: the next value)";
}

}  // namespace vesk::game
