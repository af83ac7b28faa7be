// What both looks of the PC Mode character select show of a seat: the
// character's statistics rows and the four-panel page's status line.
#pragma once

#include <array>
#include <string>

namespace vesk::game {

class Frontend;

// One statistics row of a panel: its PC label and the value shown.
struct PcStatRow {
  int label = 0;
  std::string value;
};

// Character `ch`'s five rows (hit points, chamber, bullet damage, reload
// time, hit size); an extra character shows its base character's values.
std::array<PcStatRow, 5> pcStatRows(int ch);

// "Waiting for P1, P3": the seats that picked a character and are not
// ready; "Starting" when there are none.
std::string pcModeWaiting(const Frontend& f);

}  // namespace vesk::game
