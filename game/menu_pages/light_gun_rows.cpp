// The light-gun rows: the row that resets one seat's calibration, and the
// Light Guns page, on which each player takes a gun or mouse of their own by
// pulling its trigger while the player's row waits. The session does the
// waiting and the storing of the device; the rows only ask it through the
// hooks and read the settings live.
#include <array>
#include <string>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {

namespace {

// The readings of a seat that was never calibrated: the two targets' own
// positions, so a reading maps to the screen unchanged.
const std::array<float, 4>& uncalibrated() {
  static const std::array<float, 4> kCal = LaunchConfig{}.gunCal[0];
  return kCal;
}

bool isUncalibrated(const float* cal) {
  const std::array<float, 4>& d = uncalibrated();
  return cal[0] == d[0] && cal[1] == d[1] && cal[2] == d[2] && cal[3] == d[3];
}

std::string seatNumber(const char* text, int seat, const char* tail) {
  return std::string(text).append(std::to_string(seat + 1)).append(tail);
}

void clearSeat(LaunchConfig& config, int seat) {
  config.gunDev[seat].clear();
  config.gunName[seat].clear();
}

}  // namespace

std::string seatLabel(const char* text, int seat) {
  std::string label(text);
  label.append(std::to_string(seat + 1));
  if (seat >= 2) label.append(" (4P)");
  return label;
}

Rows& lightGunRow(Rows& rows, const std::string& label, float* cal, std::function<void()> onReset) {
  Frontend::Extra& r = rows.emplace_back();
  r.label = label;
  r.value = [cal] { return std::string(isUncalibrated(cal) ? "Not Calibrated" : "Reset"); };
  r.activate = [cal, onReset = std::move(onReset)] {
    const std::array<float, 4>& d = uncalibrated();
    for (int i = 0; i < 4; ++i) cal[i] = d[i];
    if (onReset) onReset();
  };
  r.help = "Reset the light gun's calibration (F9 in the game calibrates it again)";
  r.note = [cal] {
    return std::string(isUncalibrated(cal)
                           ? "Experimental: not calibrated yet: press F9 in the game to "
                             "calibrate the light gun"
                           : "");
  };
  r.experimental = [] { return true; };
  return rows;
}

Rows menuGunAssignRows(LaunchConfig& config, const MenuHooks& hooks) {
  Rows rows;
  const std::string unreadable = hooks.miceUnreadable ? hooks.miceUnreadable() : std::string();
  if (!unreadable.empty()) {
    Frontend::Extra& r = rows.emplace_back();
    r.label = "Mice Not Readable";
    r.value = [] { return std::string("Check Again"); };
    // Building the page again runs the check again.
    r.activate = [open = hooks.openLightGunPage] {
      if (open) open();
    };
    r.help = unreadable;
  }
  for (int seat = 0; seat < 4; ++seat) {
    Frontend::Extra& r = rows.emplace_back();
    r.label = seatLabel("Player ", seat);
    r.value = [&config, seat, awaited = hooks.gunAwaited, seconds = hooks.gunWaitSeconds,
               connected = hooks.gunConnected] {
      if (awaited && awaited() == seat)
        return std::string("Pull the Trigger... ").append(std::to_string(seconds ? seconds() : 0));
      const std::string& device = config.gunDev[seat];
      if (device.empty()) return std::string("First Used");
      std::string name =
          config.gunName[seat].empty() ? std::string("Device") : config.gunName[seat];
      if (connected && !connected(device)) name.append(" (Not Connected)");
      return name;
    };
    r.activate = [seat, await = hooks.awaitGun] {
      if (await) await(seat);
    };
    r.help = seatNumber("Click, then pull the trigger of the gun (or click the mouse) for Player ",
                        seat, ". Esc: cancel");
  }
  for (int seat = 0; seat < 4; ++seat) {
    Frontend::Extra& r = rows.emplace_back();
    r.label = seatNumber("Clear Player ", seat, "");
    r.activate = [&config, seat, hooks] {
      clearSeat(config, seat);
      applyEdit(hooks);
    };
    r.help = seatNumber("Player ", seat, " takes the first light gun / mouse used again");
    r.note = [&config, seat] {
      return std::string(config.gunDev[seat].empty() ? "No device assigned" : "");
    };
  }
  Frontend::Extra& all = rows.emplace_back();
  all.label = "Clear All";
  all.activate = [&config, hooks] {
    for (int seat = 0; seat < 4; ++seat) clearSeat(config, seat);
    applyEdit(hooks);
  };
  all.help = "Every player takes the light guns / mice in the order first used (as before)";
  return rows;
}

}  // namespace vesk::game
