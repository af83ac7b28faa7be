// The Co-op page: local games for two or four players, the online menu, and
// the local seats: how many play from the start, the seat of a one-player
// game, and whether players 2 to 4 are people or CPU players.
#include <algorithm>
#include <array>
#include <string>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

// The position of a name is the number stored in config.bots: 0 is a person, 4 the strongest CPU
// player. The clamp and the wrap in the seat rows below rely on there being five names.
constexpr std::array<const char*, 5> kSeatKinds = {"Human", "CPU Easy", "CPU Normal", "CPU Hard",
                                                   "CPU Expert"};

const auto kAlways = [] { return true; };

}  // namespace

// The rows' callbacks hold references into config, so config must outlive the returned rows. The
// hooks are copied into the callbacks and may go away earlier.
Rows menuCoopRows(LaunchConfig& config, const MenuHooks& hooks) {
  const auto apply = [hooks] { applyEdit(hooks); };
  const auto start = [start = hooks.startLocalCoop](int players) {
    return [start, players] {
      if (start) start(players);
    };
  };
  // Five rows are filled by index; the three seat rows are appended behind them, which makes
  // eight.
  Rows rows(5);
  rows[0].label = "Local 2 Players";
  rows[0].value = [] { return std::string("Start"); };
  rows[0].activate = start(2);
  rows[0].help = "Two players on this PC from Chapter 1 (Player 2's input: Options > Controls)";

  rows[1].label = "Local 4 Players";
  rows[1].value = [] { return std::string("Start"); };
  rows[1].activate = start(4);
  rows[1].experimental = kAlways;
  rows[1].help =
      "Four players on this PC from Chapter 1 (players 3 / 4: gamepads; Options > Controls)";

  rows[2].label = "Online Co-op";
  rows[2].value = [] { return page("Host / Join"); };
  rows[2].activate = [open = hooks.openOnlineMenu] {
    if (open) open();
  };
  rows[2].help =
      "Two PCs over the internet or the LAN: host a game or join one (3-4 PCs: Experimental)";

  rows[3].label = "Players in Arcade";
  rows[3].value = [&config] { return std::to_string(config.players); };
  rows[3].activate = [&config, apply] {
    // Steps 1, 2, 3, 4 and back to 1: with 4 stored, 4 % 4 + 1 gives 1. The value is changed
    // before apply() runs, so the edit hook finds the new one.
    config.players = config.players % 4 + 1;
    apply();
  };
  rows[3].items = {"1", "2", "3", "4"};
  rows[3].experimental = [&config] { return config.players > 2; };
  rows[3].help =
      "How many play from the start of Arcade / Chapter Select (the others join with their start "
      "button)";

  rows[4].label = "Solo Player Seat";
  rows[4].value = [&config] { return std::string(config.soloseat == 1 ? "Player 2" : "Player 1"); };
  rows[4].activate = [&config, apply] {
    // Any stored value but 1 reads as Player 1, and activating the row turns it into 1.
    config.soloseat = config.soloseat == 1 ? 0 : 1;
    apply();
  };
  rows[4].items = {"Player 1", "Player 2"};
  rows[4].note = [&config] {
    return config.players == 1 ? std::string() : std::string("Only for 1 player");
  };
  rows[4].help =
      "Which seat a 1-player game plays in: Player 2 is G with the blue crosshair (as pressing 2P "
      "start "
      "alone)";

  for (int seat = 2; seat <= 4; ++seat) {
    // Seat numbers start at 1 and the array at 0, so Player 2 is bots[1], and bots[0] has no row
    // here. The callbacks' reference binds to the array element itself and stays good after this
    // loop pass ends.
    int& bot = config.bots[seat - 1];
    Frontend::Extra& row = rows.emplace_back();
    row.label = "Player " + std::to_string(seat) + ": Human / CPU";
    // The clamp keeps an out-of-range stored number inside the name table: 9 shows as CPU Expert.
    row.value = [&bot] { return std::string(kSeatKinds[std::clamp(bot, 0, 4)]); };
    row.activate = [&bot, apply] {
      bot = (bot + 1) % 5;
      apply();
    };
    row.items.assign(kSeatKinds.begin(), kSeatKinds.end());
    if (seat > 2) row.experimental = kAlways;
    row.help = "Player " + std::to_string(seat) + " played by you or by the computer (local play" +
               (seat == 2 ? ")" : ", 4 players mode)");
  }
  return rows;
}

}  // namespace vesk::game
