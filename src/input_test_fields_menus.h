// The input test's menu scenarios' fields: the classic menus up to the
// second game, the classic and remake walks, the remake boot and live
// background, and the pads in the menus.
#pragma once

#include <array>
#include <memory>

namespace vesk {

struct PadWalkState;

struct MenuScenarioFields {
  // The step ended an attract (cleared when a row starts one).
  bool attractEnded = false;
  // The remake walk's row baselines: the front end's menu sounds, the
  // pointer's hand where a row remembered it, the scroll bar's first row.
  int soundBase = 0;
  float handX = 0, handY = 0;
  float barFirst = 0;
  // The players settings the players' choice rows changed; -1: none kept.
  int pickPlayers = -1;
  std::array<int, 3> pickBots{};
  // The pads in the menus: their virtual pads, row and saved settings; made
  // when the walk begins.
  std::shared_ptr<PadWalkState> padWalk;
};

}  // namespace vesk
