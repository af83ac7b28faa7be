// The Wii Remote settings and their file, wiimotes.ini in the settings
// folder: support on or off, searching all the time, rumble, and a profile
// per remote slot with its buttons, aim calibration and aim smoothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/input/wii_calibration.h"
#include "game/input/wii_remote.h"

namespace vesk::game::wii {

struct Profile {
  // The buttons of Fire, Reload, Confirm and Start / Pause: always four
  // different assignable buttons.
  std::array<std::uint16_t, 4> buttons = {kB, kA, kOne, kPlus};
  AimCalibration calibration;
  std::int32_t smoothing = 1;  // 0 off, 1, 2 strongest
};

struct Settings {
  bool enabled = false;
  bool continuous = false;  // search for remotes all the time, not only after a scan
  bool rumble = true;
  std::array<Profile, 4> profiles;

  // Reads the file into a fresh record with every default and then replaces
  // this one with it; bad lines are dropped one by one. False, and nothing
  // changed, when the file cannot be read.
  bool Load(const std::string& path);
  // Writes the file whole (to path.new, flushed to the disk and renamed);
  // false when it could not be written.
  bool Save(const std::string& path) const;
  // The file's text.
  std::string text() const;
};

}  // namespace vesk::game::wii
