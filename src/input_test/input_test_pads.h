// The input test's pads in the menus: the walk's state, which lives in the
// test state for the run.
#pragma once

#include <string>

#include "game/input/virtual_pad.h"
#include "game/settings/launch_config.h"

namespace vesk {

// The walk's own state: its two pads, the row, the passes in it, the
// d-pad presses it made, the settings as they were, and what two rows
// remember for their checks.
struct PadWalkState {
  game::VPad pad1, pad2;
  int step = 0, sub = 0, downs = 0;
  game::LaunchConfig saved;
  float rangeXBefore = 0;
  std::string focusBefore;
};

}  // namespace vesk
