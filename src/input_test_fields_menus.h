// The input test's menu scenarios' fields: the classic menus up to the
// second game, the classic and remake walks, the remake boot and live
// background, and the pads in the menus.
#pragma once

namespace vesk {

struct MenuScenarioFields {
  // The step ended an attract (cleared when a row starts one).
  bool attractEnded = false;
};

}  // namespace vesk
