// What the menus' passes call of the parts that draw and run the menus: the
// front end and its pages, the setup window, the pads and the menu cursor,
// the gallery and the jukebox, and the session's starts. Each is filled by
// the part that owns it, all of them by the program's wiring (wireProgram).
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <functional>
#include <string>

#include "game/frontend/frontend_input.h"
#include "game/input/binds.h"
#include "src/loop/menu_keys.h"
#include "util/slots.h"

namespace vesk {

// Page numbers the passes look for.
enum MenuPageNumber : int {
  kMainMenuPage = 1,
  kPcModePage = 16,
  kGalleryPage = 17,
  kScenesPage = 19,
  kJukeboxPage = 20,
  kQuitPage = 21,
};

// What the passes read of the front end at a moment of the pass.
struct MenuView {
  int page = 0;
  int group = 0;  // which entries the main menu lists
  std::function<std::string()> firstItem;  // the main menu's first item, asked only when a line names it
  bool cheats = false;
  bool remake = false;        // the page was built with the remake look
  bool playersTabs = false;   // the classic look's players page, which has tabs
  float scale = 1, offsetX = 0, offsetY = 0;  // menu coordinates to window points
  int menuWidth = 640;        // the menu's logical width
  bool scenesList = false;    // the Scenes page shows its list
  int scene = 0, scenes = 0;
  bool galleryOpen = false, galleryFocus = false;
  int galleryLayout = 0;  // 1: the split layout
  std::array<int, 4> galleryRect{};  // the model's rectangle in menu coordinates
  int galleryGroup = 0;
  bool jukeboxHook = false;
  JukeboxView jukebox;
  bool pcModeSelect = false;  // the PC Mode page's character select
  bool nameEntry = false;
  bool firingRange = false, rangeKeys = false;  // the range page; its keyboard aim allowed
  bool calibrating = false;                     // a Wii Remote calibration runs
  bool splitSplit() const { return galleryLayout == 1 && !galleryFocus; }
};

struct MenuHooks {
  std::function<MenuView()> view;

  // A running practice drill takes typed text and its keys before anything.
  std::function<bool(const SDL_Event&)> typingDrillEvent;

  // Optional receivers the bindings pages set: true when they used the event.
  std::function<bool(const SDL_Event&)> captureBinding, assignGun;
  std::function<void()> cancelCalibration;
  // The four seats' keys of the settings being edited in the menus.
  std::function<const game::KeyBinds*()> editedKeys;

  // Pads and the menu cursor.
  std::function<bool(const SDL_Event&)> padEvent;
  std::function<bool(const SDL_Event&, SDL_Event& out)> padMenuKey;
  std::function<int(SDL_JoystickID)> padPlayer;  // negative: no seat
  std::function<int(SDL_JoystickID)> padStyle;   // the pad's prompt style
  std::function<bool(const SDL_Event&)> cursorEvent;
  std::function<void(float& dx, float& dy, bool& click)> cursorTake;
  std::function<int()> cursorStyle;
  // The Wii Remote that points at the screen: where (fractions of the
  // window); false when none does.
  std::function<bool(float& x, float& y)> remotePointer;

  // Pages that read their own input: their action codes, page changes and
  // rebuilds.
  std::function<void(int code)> scenesAction, galleryAction, jukeboxAction;
  std::function<void()> scenesGallery;  // from the Scenes page to the gallery
  std::function<void()> screenScenes, screenGallery, screenJukebox, screenExtras;
  std::function<void(int step)> galleryGrid, galleryNextMotion;  // the motion: +1 the next, -1 the one before
  std::function<void()> galleryFlag, gallerySelectionSave;
  std::function<void(float factor)> galleryZoom;
  std::function<void(float dx, float dy)> galleryTurn, galleryPan;
  // A mouse drag: the model turned at once, panned by window pixels.
  std::function<void(float dx, float dy)> galleryTurnNow, galleryPanPixels;
  // One wheel notch (+1 up) at a menu point scrolls the entry list, which
  // is built again; false when the list does not take it.
  std::function<bool(int x, int y, int dir)> galleryListWheel;
  // The system cursor shown (true) or hidden over the gallery's page.
  std::function<void(bool shown)> systemCursor;
  std::function<void()> galleryClose;
  std::function<void(int track)> jukeboxSelect;
  std::function<bool(const SDL_Event&)> pcModeSelectEvent;
  std::function<void(int sound)> menuSound;
  std::function<void()> langChanged;
};
VESK_SLOTS(MenuHooks, view, typingDrillEvent, captureBinding, assignGun, cancelCalibration,
           editedKeys, padEvent, padMenuKey, padPlayer, padStyle, cursorEvent, cursorTake,
           cursorStyle, remotePointer, scenesAction, galleryAction, jukeboxAction, scenesGallery,
           screenScenes, screenGallery, screenJukebox, screenExtras, galleryGrid, galleryNextMotion,
           galleryFlag, gallerySelectionSave, galleryZoom, galleryTurn, galleryPan, galleryTurnNow,
           galleryPanPixels, galleryListWheel, systemCursor, galleryClose, jukeboxSelect, pcModeSelectEvent,
           menuSound, langChanged)

}  // namespace vesk
