// The input test's menu scenarios' fields: the classic menus up to the
// second game, the classic and remake walks, the remake boot and live
// background, and the pads in the menus.
#pragma once

namespace vesk {

struct MenuScenarioFields {
  int attractMark = -1;  // the attract scenario's own mark; -1 until it runs
  int menuCount = 1;     // the menu scenarios' counter
};

}  // namespace vesk
