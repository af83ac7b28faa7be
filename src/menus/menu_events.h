// The menus' event route: each event of a menu pass goes to the first
// receiver that takes it, from the bindings pages' capture and the Wii
// Remote calibration through the pages that read their own input to the
// program keys and the plain menu input. What no step takes is dropped.
#pragma once

#include <SDL3/SDL.h>

#include <array>

#include "game/frontend/frontend_input.h"
#include "src/loop/menu_hooks.h"
#include "src/loop/menu_keys.h"

namespace vesk {
struct MainLoop;

// Keyboard aim on the Firing Range page: per seat the four aim keys held
// and a fire request, which the range's own step reads.
struct RangeKeys {
  bool on = false;  // keyboard aim switched on
  std::array<std::array<bool, 4>, 4> aim{};
  std::array<bool, 4> fire{};
  void clearAim() { aim = {}; }
};

struct MenuEvents {
  explicit MenuEvents(const MenuHooks& hooks) : hooks(hooks) {}
  const MenuHooks& hooks;

  game::FrontendInput in;  // this pass's input
  // Held directions carried from pass to pass: up, down, left, right.
  std::array<bool, 4> held{};
  // Control held, carried likewise: a key event's modifiers say whether it
  // still is.
  bool ctrlDown = false;
  float cx = -1, cy = -1;          // the pad cursor in menu coordinates
  float mouseX = -1, mouseY = -1;  // the mouse pointer in menu coordinates
  float remoteX = -1, remoteY = -1;  // where the pointing remote pointed last, in window points
  bool remoteClick = false;          // the pointing remote's A went down since the last pass
  // The menu pointer's brightness and whether the last motion asked for
  // the system cursor to be hidden; whether the gallery page shows it.
  float pointerBright = 1;
  bool hideCursor = true;
  bool cursorShown = false;
  ScenesTrigger trigger;
  RangeKeys range;
  // The gallery's sticks and triggers (-1 to 1, by pad axis), its prompt
  // timer in seconds and whether its last input came from a pad.
  std::array<float, 6> sticks{};
  float galleryPrompt = 0;
  bool galleryFromPad = false;
  bool galleryWasOpen = false;  // the gallery page showed with the gallery open
  // The gallery's mouse drags: the left button turns the model, the middle
  // and right buttons pan it, each from the last position (window points).
  struct GalleryDrag {
    bool turn = false, pan = false;
    float x = 0, y = 0;
  };
  GalleryDrag drag;

  // A new pass: the input starts empty but for the held directions.
  void begin();
  // One event; true when a step took it.
  bool route(MainLoop& loop, const SDL_Event& event);
  // The pointing Wii Remote at a window point: the menu pointer follows it
  // when it moved since the last pass, so that a remote held still leaves
  // the pointer to the mouse and the pad cursor.
  void remotePoint(MainLoop& loop, float x, float y, const MenuView& view);
  // After the events: the held flags kept, the pad cursor's motion and
  // click, and the pointing remote's click.
  void afterEvents(const MenuView& view);
  // The gallery page's held keys, sticks and triggers over dt seconds (at
  // most 0.1), and the gallery closed when its page is left.
  void galleryMotion(const MenuView& view, double dt, bool shift);
  // The system cursor as the gallery page's last motion asked (on a change
  // only); elsewhere the pointer at full brightness and the cursor hidden.
  void galleryCursor(const MenuView& view);
  // The menu's hand in place of the system cursor again, until the mouse
  // next moves where the page has no menu point.
  void handBack() { hideCursor = true; }

 private:
  bool calibration(const SDL_Event& e, const MenuView& v);
  bool rangeAim(const SDL_Event& e);
  bool scenes(const SDL_Event& e, const MenuView& v);
  bool gallery(const SDL_Event& e, const MenuView& v);
  bool galleryAct(GalleryAct act, const MenuView& v);
  bool galleryMouse(const MainLoop& loop, const SDL_Event& e, const MenuView& v);
  bool dragStarts(const MainLoop& loop, float x, float y, const MenuView& v) const;
  bool tabs(const SDL_Event& e, const MenuView& v);
  bool jukebox(const SDL_Event& e, const MenuView& v);
  bool programKeys(MainLoop& loop, const SDL_Event& e);
  bool plainInput(MainLoop& loop, const SDL_Event& e, const MenuView& v, bool fromPad);
  void markPad(SDL_JoystickID which);
  // The menu pointer at a window point, through the CRT filter's curve.
  void pointAt(MainLoop& loop, float x, float y, const MenuView& v);
};

}  // namespace vesk
