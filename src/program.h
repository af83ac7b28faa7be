// The game program's parts, made once by main and bound to each other by
// wireProgram (src/program_wiring.cpp), the one place where the program's
// hook records are filled.
#pragma once

#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "src/game_screen/cpu_player_wiring.h"
#include "src/frontend/frontend_session.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/game_parts.h"
#include "src/menus/menu_pass.h"
#include "src/game_screen/mode_finishes.h"
#include "src/game_screen/mode_tables.h"
#include "src/menus/pad_session.h"
#include "src/game_screen/photo_mode_part.h"
#include "src/game_screen/photo_session.h"
#include "src/start/run_options.h"
#include "src/frontend/scene_view_session.h"
#include "src/menus/setup_window.h"
#include "src/start/startup.h"
#include "src/vr/vr_wiring.h"
#include "src/game_screen/window_hud.h"

namespace vesk {

struct InputTestLinks;
struct MainLoop;

// Every object main makes, in the order they are made: a part is made
// before the parts that hold a reference to it, and all are made before
// any is bound.
struct Program {
  GameParts parts;  // the records that gameMain hands on
  RunOptions run;   // what the command line asks of this run
  Startup start{run, parts.entry, parts.start, stdout, stderr};
  ExtraModeTables modeTables;  // the extra modes' score tables and ends
  ModeFinishes finishes{modeTables};
  CpuPlayerWiring cpuPlayer;  // the --bot player, the CPU teammates and the aim rules
  VrWiring vr;                // --vr-check, the VR scene of --vr and its back end's events
  WindowHud hud;              // the HUD over the game's frames
  PadSession pads;            // the gamepads, the menu cursor, the binding capture, the Wii Remotes
  MenuPassHooks menuHooks;    // the menus' pass and its screens
  WindowSetup setupWindow;    // the setup window, the first screen
  MenuPass menus{menuHooks, run.start, startSwitches().menuPerfTour};
  FrontendWiring frontend{menus.asks, menus.start, menus.music};
  MenuPicture menuPicture;
  SceneViewSession scenes;  // the cut-scene viewer of the Scenes page
  PhotoModeOf photoMode;    // F8: the free camera over the paused game
  PhotoSession photo{photoMode};
};

// Binds every hook record of the program's parts.
void wireProgram(Program& program);

// The session objects of a loop that --input-test drives (parts.inputTest
// installs the test over them): the edited settings that the menus' pages
// read, the running game's, the front end, the pads and the rest.
InputTestLinks inputTestLinks(Program& program, MainLoop& loop);

// One slot of the program's records that the wiring leaves empty on
// purpose, with the reason.
struct UnboundSlot {
  const char* slot;  // "Record::member"
  const char* reason;
};
std::span<const UnboundSlot> unboundSlots();

// Calls slot("Record::member", bound) for every slot of the records that
// wireProgram binds, and, once the front end is built, for every slot of
// its settings rows' record ("FrontendWiring::hooks.member").
void forEachSlot(Program& program,
                 const std::function<void(const std::string& slot, bool bound)>& slot);

// VESK_WIRING_REPORT: each record with its count of bound slots, then one
// line per empty slot ("GameHooks::retryOffered is not bound") that the
// table of slots left empty does not name. The number of such lines.
int wiringReport(Program& program, std::FILE* out);

}  // namespace vesk
