// The session's gamepads and what goes with them: the pads, the menus' pad
// cursor, the binding capture and the Wii Remotes, one of each for the
// whole run, and the hooks through which the main loop, the game screen,
// the game's start and the menus reach them. Each main-loop pass runs them
// in one order: the pads' hot-plug and the remotes' poll, every event to the
// menu cursor, the menu keys and the pads, then in the game screen the pads'
// and remotes' frame around the light guns', the pause, and the pads' aim.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "game/input/bind_capture.h"
#include "game/input/menu_cursor.h"
#include "game/input/pads.h"
#include "game/input/wiimotes.h"
#include "src/loop/wii_menu_keys.h"

namespace vesk {

struct LoopHooks;
struct MainLoop;
struct MenuHooks;
struct RangeHooks;

struct PadSession {
  game::Pads pads;
  game::MenuCursor cursor;
  game::BindCapture capture;
  game::Wiimotes wiimotes;

  // The loop the devices started in; null before that. Nothing reaches
  // the devices from another loop or before they started.
  MainLoop* loop = nullptr;
  std::uint64_t lastAim = 0;   // the loop's clock at the previous aim; 0 before the first or after a wait
  // The pads whose gyro the menu cursor switched on.
  std::set<SDL_JoystickID> cursorGyros;

  // Once, before the loop's first pass: the remotes' settings file, the
  // loop's join callback and the reload counts their rumble watches, and
  // with support on the paired remotes reconnected.
  void startRemotes(MainLoop& l);
  // Once, when the session first needs the pads: their settings, the loop's
  // join callback, the reload counts their rumble watches, SDL's gamepads.
  void start(MainLoop& l);
  // Every pass: hot-plug, the online flags, whether the shoulders and the
  // D-pad step the weapons, the remotes' poll and captures (their file saved
  // when they changed); outside the game the remotes let go. The binding
  // capture is the Keys & Buttons page's, which feeds it and keeps its clock.
  void refresh(MainLoop& l);
  // In the game screen, before and after the light guns. The pads' weapon
  // steps of the pass become the seats' weapon changes.
  void apply(MainLoop& l);
  void applyRemotes(MainLoop& l);
  // In the attract and the cut-scene viewer, where the remotes drive no gun:
  // their presses do not wait for the menus, their triggers let go.
  void idleRemotes(MainLoop& l);
  // After the pause menu's frame: the sticks', gyro's and touchpad's motion
  // over the time since the last step; none while the game is paused or a
  // light gun or Wii Remote is calibrated, and the first step after (or the
  // very first) takes no time.
  void aim(MainLoop& l);
  // The menu cursor's share of an event, with a gyro switched on the first
  // time a pad reaches the menus while the gyro cursor is on.
  bool cursorEvent(const SDL_Event& e, float menuWidth);
  // The pad style of the prompts for the pad that moved the cursor last.
  int cursorStyle();
  // A seat's pad as "name (style X)": the pad's style; without a pad
  // "none connected yet" and the style the seat's settings choose.
  std::string seatPad(int seat) const;
  // The remotes' buttons of this pass for the menu keys they send, and in
  // the menus the remote that points at the screen (-1 none) with where it
  // points (fractions of the window; the middle when none does).
  RemoteMenuState remoteButtons(const MainLoop& l);
  int pointing = -1;
  std::array<float, 2> remotePoint{0.5f, 0.5f};
};

// The loop's, the game screen's and the game start's hooks of the pads and
// the remotes.
void installPads(PadSession& pads, LoopHooks& hooks);
// The menus' hooks of the pads and the cursor, and the firing range's; `menu` stays alive for the hooks, which ask it for its width.
void installMenuPads(PadSession& pads, MenuHooks& menu, RangeHooks& range);

}  // namespace vesk
