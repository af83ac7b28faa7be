// The online co-op pages in the program: the one menu of the run, made with
// the command line's and the settings' values; opened from the front end's
// Co-op page or as the setup window's online lines; stepped every menu
// frame; its text box fed with the keys; and the ready game handed to the
// online start.
#pragma once

#include <SDL3/SDL_events.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "game/netplay/online_menu.h"
#include "src/start/session_hooks.h"

namespace vesk {
namespace game {
class Launcher;
class LaunchConfig;
}
struct FrontendWiring;
struct LoopHooks;
struct WindowSetup;
struct MainLoop;
struct MenuHooks;
struct MenuPassHooks;
struct Session;

class OnlineMenuPart final : public SessionPart {
 public:
  net::OnlineMenu menu;
};

// The menu made from the session's online defaults.
std::unique_ptr<OnlineMenuPart> makeOnlineMenu(const OnlineDefaults& d);
void bindOnlineMenu(SessionHooks& hooks);

// The session's online menu, or null in a build or run without one.
net::OnlineMenu* onlineMenuOf(Session& w);

// F3 in an online game: the information shown during play goes round (0
// off, 1 small, 2 detailed) in the running settings and the online menu;
// with notify the menu's change hook stores the choice.
void cycleNetInfo(MainLoop& l, bool notify);

// Binds the callbacks that need the running program (the host's settings,
// the digests, saving the choices) once the loop is known.
void bindOnlineCallbacks(net::OnlineMenu& menu, MainLoop& l);

// The text box's keys and the paste and focus keys of the pages; true when
// the event was used. While a field is in edit, the pads' buttons and stick
// (through `pads`) are the box's keys, and their other events are theirs.
bool onlineMenuEvent(net::OnlineMenu& menu, game::Frontend& frontend, const SDL_Event& e,
                     const MenuHooks* pads = nullptr);
// An event of the setup window while its form of the pages is open: the
// pages' own keys, then their Back (Escape, the pad's East); true when the
// event was used.
bool onlineTextEvent(net::OnlineMenu& menu, const SDL_Event& e, const MenuHooks* pads = nullptr);

// VESK_ONLINE_TEST: runs one test command on the opened pages and prints
// what it did to out; the name edit types "BA" itself, the character and
// mode picks print the values as the pages hold them and as saved.
void runOnlineTest(net::OnlineMenu& menu, game::Frontend& f, const std::string& command, std::FILE* out,
                   const game::LaunchConfig& saved);
// The command as the test's line shows it: a join command's code and
// password are hidden.
std::string onlineTestShown(const std::string& command);

// VESK_ONLINE_TEST "launcher-alone": while the setup window shows its online
// lines, the next of "Host a Game", "Start Hosting" and "Play Alone" is
// clicked once it is there and can be chosen, with its line; next counts
// the rows clicked. True when a row was clicked this call.
bool launcherAloneStep(game::Launcher& launcher, std::size_t& next, std::FILE* out);

// Whether the setup window shows its online lines: while its online menu is
// open; otherwise when the menus could not be built (the setup window stands
// in for them), when its start check ran and did not pass, or when
// VESK_ONLINE_TEST is set.
bool setupLinesWanted(const game::Launcher& launcher, bool frontendFailed, bool menuOpen);

// The setup window's online lines: the pages as text (every row but
// "In-game Info"), a click on a line choosing its row, shown while
// setupLinesWanted says so (frontendFailed: the menus could not be built).
void bindSetupLines(net::OnlineMenu& menu, game::Launcher& launcher, std::function<bool()> frontendFailed);

// The front end's online co-op entry, the per-frame step with the start of
// a ready game, the pages' keys ahead of the other menu keys, the setup
// window's online lines, stepped with its frames, and the close of a game
// set up on the pages when an offline game starts.
void installOnlineMenu(MenuPassHooks& hooks, FrontendWiring& wiring, WindowSetup& setup, LoopHooks& loop);

}  // namespace vesk
