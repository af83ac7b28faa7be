// The front end in the program's loop: what the menu pass calls of it (its
// update, its picture drawn over the window, what the event route reads of
// the page), the session calls of the requests it leaves, the way back to
// the menus after a game, and the setup window's stand-in in a build
// without one.
#pragma once

#include <cstdint>
#include <vector>

#include "game/hud/window_fit.h"
#include "render/overlay.h"

namespace vesk {
namespace game {
class Frontend;
}
struct FrontendWiring;
struct LoopHooks;
struct MainLoop;
struct MenuPass;
struct MenuPassHooks;
struct MenuView;
struct ScreenHooks;
struct WindowHud;

// The front end's picture on the window: the page fitted whole and centred
// on black, as the remake look's layers on the GPU or as the CPU canvas
// through the HUD (through an overlay at the largest whole scale while
// there is no HUD).
struct MenuPicture {
  Overlay overlay;
  bool ready = false;  // the overlay's GL objects are made
  std::vector<std::uint8_t> pixels;
  // Where the last drawn page lies: window pixels a menu unit and its
  // top-left corner. Each drawing sets it from what it draws, and the
  // pointers, the gallery's view and its panels all map through it.
  game::WindowFit place;
  WindowHud* hud = nullptr;  // composes the remake look's layers, when there is one
  bool layersDrawn = false;  // this frame's picture is the remake look's layers

  void draw(MainLoop& l, FrontendWiring& wiring);
};

// What the event route reads of the page the front end shows, with the
// picture's place turned into window points.
MenuView menuView(const MainLoop& l, const FrontendWiring& wiring, const MenuPicture& picture);
// Where a point of the menus' canvas shows in the window (points); false
// while no menu picture is placed.
bool menuPointInWindow(const MenuView& v, float cx, float cy, float& x, float& y);

// The opening splashes at the run's first hand-over to the menus: the
// splash pack's pictures loaded into the front end ("[mods] splash screen:"
// in the log), then, when a splash is to show (a picture loaded, the
// remake look, the PC splash or the title on), the audio and the menus'
// board song silenced and the splash started on the loop's clock. The
// remake look without the PC splash shows its second splash only with a
// picture of its own.
void startOpeningSplash(MainLoop& l, const ScreenHooks& screens, game::Frontend& f);

// Fills the menu pass's hooks from the wiring, makes its passes those of
// the loop, and without a setup window (setupWindowBuilt false) lets the
// settings' chosen data play at once, as its silent check would.
void installFrontend(MenuPass& menus, MenuPassHooks& hooks, FrontendWiring& wiring,
                     MenuPicture& picture, LoopHooks& loop, bool setupWindowBuilt);

}  // namespace vesk
