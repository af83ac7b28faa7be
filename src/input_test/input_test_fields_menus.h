// The input test's menu scenarios' fields: the classic menus up to the
// second game, the classic and remake walks, the remake boot and live
// background, and the pads in the menus.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/input/virtual_pad.h"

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
  // The gallery's entry and its category at the row's start; -1 while the
  // gallery is closed.
  int galleryBase = -1, categoryBase = -1;

  // The remake boot: the game modes its attract went through ("9 2 8 3 6"),
  // and whether a second splash screen showed after the logo.
  std::string attractModes;
  bool secondSplash = false;
  // The window churn: the model choice, the window's size and the menu rate
  // before it; the passes the background wait held its row.
  int churnModels = 0, churnW = 0, churnH = 0, churnMenuFps = 0;
  int backgroundHold = 0;
  // The autostart: the players settings before it, its pad held as it was
  // plugged in, whether it runs, whether a started game was answered with
  // Space, and whether the launch click and Enter, then the pad, were let go.
  int autoPlayers = 0, autoP3Input = 0;
  std::array<int, 3> autoBots{};
  std::unique_ptr<game::VPad> autoPad;
  bool autoOn = false, autoBail = false;
  std::array<bool, 2> autoLetGo{};
  // The pads in the menus: their virtual pads, row and saved settings; made
  // when the walk begins.
  std::shared_ptr<PadWalkState> padWalk;
};

}  // namespace vesk
