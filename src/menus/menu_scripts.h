// Scripted starts from the menus for automated runs: PC Mode picks with its
// page opened (VESK_MENU_PICK), the character select opened with picks
// (VESK_MENU_CHARSEL), and timed PC Mode games and cut-scene viewer runs one
// after another (VESK_MENU_PCMODE), and clicks and typing at given front-end
// frames (VESK_MENU_TYPE).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "util/slots.h"

namespace vesk {
namespace game {
struct FrontendInput;
}
struct MenuAsks;
struct MenuView;
struct RequestHooks;

// The front end's calls the scripts make.
struct ScriptHooks {
  std::function<void(const std::array<int, 4>& chars, int players)> openPcMode;
  std::function<void(int a, int b)> pcModeChars;  // the PC Mode page's two picks
  std::function<void(int entry)> sceneEntry;      // the entry the cut-scene viewer opens at
};
VESK_SLOTS(ScriptHooks, openPcMode, pcModeChars, sceneEntry)

// One step of VESK_MENU_PCMODE: after `ms` since the previous step, PC Mode
// with characters a and b, or (a below 0) the cut-scene viewer at entry b.
struct PcModeStep {
  int a = 0, b = 0, ms = 0;
  bool operator==(const PcModeStep&) const = default;
};
// "a,b,ms;a,b,ms…"; a step without its three numbers is left out.
std::vector<PcModeStep> parsePcModeSteps(const std::string& value);

// One group of VESK_MENU_TYPE: at a front-end frame (the first is 1), a
// click at a menu position or text typed into the menu input.
struct MenuTypeStep {
  int frame = 0;
  bool click = false;
  int x = 0, y = 0;
  std::string text;
  bool operator==(const MenuTypeStep&) const = default;
};
// "frame:x,y;frame:text…"; a group without a colon is left out.
std::vector<MenuTypeStep> parseMenuType(const std::string& value);

struct MenuScripts {
  std::optional<std::array<int, 4>> pick;  // VESK_MENU_PICK's characters
  int pickPlayers = 2;
  std::optional<std::array<int, 4>> charSelPicks;  // VESK_MENU_CHARSEL
  int charSelPlayers = 1;
  std::vector<PcModeStep> steps;
  std::size_t nextStep = 0;
  std::uint64_t stepFrom = 0;  // ms of the previous step, or of the first frame
  bool stepsStarted = false;
  std::vector<MenuTypeStep> typeSteps;
  int typeFrame = 0;  // front-end frames seen by typeStep

  // From the environment, read once.
  void read();
  // A menu frame: `ms` since the start, `splashOver` when the start-up
  // splashes are done.
  void frame(const MenuView& view, bool splashOver, std::uint64_t ms, MenuAsks& asks, const ScriptHooks& hooks,
             const RequestHooks& requests);
  // After the frame's events: this frame's VESK_MENU_TYPE groups become
  // its menu input, a click at the position or the text's name-entry codes.
  void typeStep(game::FrontendInput& in);
};

}  // namespace vesk
