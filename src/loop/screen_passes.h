// The passes of the setup window and the end screen, and the front end's
// chores before its events: the update notice and the PC Mode portraits.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/loop/menu_glue.h"
#include "src/loop/menu_hooks.h"
#include "src/loop/setup_shots.h"
#include "util/slots.h"

namespace vesk {
namespace game {
class GameView;
}
struct MainLoop;

struct ScreenHooks {
  // The setup window: an event (true when it used it), a frame (0 stay,
  // 1 done, 2 quit) and opening it on a page (3 the update notice).
  std::function<bool(const SDL_Event&, SDL_Window*)> launcherHandle;
  std::function<int(int width, int height)> launcherFrame;
  std::function<void(int mode)> launcherOpen;
  // Whether the setup window is hidden behind a black screen (the silent
  // check of an automatic start).
  std::function<bool()> launcherHidden;
  // The session: the menus built (false: the game starts instead), the
  // front end entered, the state the end screen returns to (1 the menus,
  // 0 the setup window without them), a newer release known.
  std::function<bool()> buildFrontend;
  std::function<void()> enterFrontend;
  // The front end's splash pictures, which the first entry fills from the
  // splash pack.
  SplashSlots splash;
  std::function<int()> backToMenu;
  std::function<bool()> updateAvailable;
  std::function<void()> silence;
  // The frame to the screen (the VR panels first, their hands drawn with
  // panelView, none: the game's) and the menus' pacing.
  std::function<void(MainLoop&, const char* label, game::GameView* panelView)> flatFrame;
  std::function<void()> paceMenuFrame;
  // The setup window's calls for the screenshot run.
  SetupShotHooks shots;
  // The setup window's online section: an event for its text box or a
  // pasted code (true when it took it), and after the events its step
  // (true when it started an online game), and whether the section's
  // menu is open.
  std::function<bool(const SDL_Event&)> onlineEvent;
  std::function<bool(MainLoop&)> onlineStep;
  std::function<bool()> onlineOpen;
};
VESK_SLOTS(ScreenHooks, launcherHandle, launcherFrame, launcherOpen, launcherHidden, buildFrontend,
           enterFrontend, splash, backToMenu, updateAvailable, silence, flatFrame, paceMenuFrame, shots,
           onlineEvent, onlineStep, onlineOpen)

// The end screen's lines: the chapter (held to 1..4), the thanks, the two
// front seats' scores when in play or above 0, and the hint for what follows.
struct EndSeat {
  bool inPlay = false;
  std::int32_t score = 0;
};
std::vector<std::string> endScreenLines(int chapter, const EndSeat (&seats)[2], bool setupOn, bool menusBuilt);
// Text scale 2 below 1280 x 720, else 3.
int endScreenScale(int width, int height);

// The PC Mode portraits: made once a source while the menus exist, one
// step a front-end pass, from the cache when it holds them.
struct PortraitHooks {
  std::function<bool(int source)> load;   // the cached pictures of a source
  std::function<bool(int source, std::string& error)> open;  // the gallery on the arcade data
  std::function<bool(int character, std::string& error)> make;  // renders, saves and hands on one
  std::function<void()> close, changed;
  std::function<std::string(int source)> folder;
  std::function<void(const std::string& path)> sheet;  // one picture of all portraits
  std::function<std::uint64_t()> ms;
};
VESK_SLOTS(PortraitHooks, load, open, make, close, changed, folder, sheet, ms)
struct PortraitWork {
  int step = -1;       // -1 idle, 0 the cache, 1 render, 2 rendering
  int source = -1;     // 0 arcade models, 1 PC models; -1 none made yet
  int character = 7;   // 7 to 19
  std::uint64_t startedAt = 0;
  std::uint32_t failed = 0;  // a bit a source
  bool off = false;          // VESK_NO_PM_PORTRAITS
  std::string sheetPath;     // VESK_PM_PORTRAIT_SHEET: their sheet, once made
  // One step towards the pictures of `wanted`.
  void pass(const PortraitHooks& hooks, int wanted);
};

struct ScreenPasses {
  ScreenPasses(const ScreenHooks& hooks, const MenuHooks& menu) : hooks(hooks), menu(menu) {}
  const ScreenHooks& hooks;
  const MenuHooks& menu;
  bool updateShown = false;
  bool autoStartPushed = false;
  bool setupShown = false;  // the setup window had its first frame
  std::optional<SetupShots> shots;  // VESK_SETUP_SHOTS, from the first setup frame
  bool shotsRead = false;
  bool online = false;  // an online game exists

  void setupPass(MainLoop& loop);
  void setupEvent(MainLoop& loop, const SDL_Event& e);
  void endScreenPass(MainLoop& loop);
  // An end screen event: true when it leaves the end screen.
  bool endScreenEvent(MainLoop& loop, const SDL_Event& e);
  // The update notice, once a run: true when it took the pass.
  bool updateNotice(MainLoop& loop, bool inGameSettings);

 private:
  // A pad event as the pads see it: their menu key, or consumed by them.
  bool padsTake(SDL_Event& e) const;
  void shot(MainLoop& loop, const char* prefix);
  // The frame to the screen.
  void swap(MainLoop& loop, const char* label);
  // Leaving the end screen for the menus, the setup window or a new game.
  void leaveEndScreen(MainLoop& loop);
};

}  // namespace vesk
