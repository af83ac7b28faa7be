// The front end in the session: made once a process when the player first
// chooses to play, its callbacks and the settings rows' hook record bound to
// the session on the load that succeeds, and its state refreshed from the
// settings each time the menus open. Every callback runs on the main thread
// inside the front end's frame; none starts anything itself: a start is a
// request that the menu pass carries out after the frame.
#pragma once

#include <SDL3/SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/menu_hooks.h"
#include "src/frontend/gallery_wiring.h"
#include "src/frontend/jukebox_wiring.h"
#include "src/menus/menu_requests.h"
#include "src/menus/settings_apply.h"
#include "src/start/steam_services.h"
#include "util/display.h"

namespace vesk {
namespace game {
class LaunchConfig;
class Wiimotes;
struct TypingPages;
}  // namespace game
struct InGameSettings;
struct PauseBackdrop;
struct MainLoop;
struct MenuMusic;
struct PadSession;
struct MenuRate;

// A new full-screen size waiting for the player's "Keep": the size to go
// back to, when the way back happens by itself, and the seconds the page
// shows.
struct ResolutionKeep {
  bool active = false;
  util::Size previous;
  std::uint64_t deadline = 0;  // milliseconds of the loop's clock
  int shown = -1;
};

// The display state the settings ask for (the two sizes and whether full
// screen is exclusive), as the window's resolution helpers apply it.
void liveResolutionFrom(const game::LaunchConfig& settings);
// The window put in the display mode and sizes of the settings (windowed,
// borderless or exclusive full screen), with its log line.
void applyDisplayMode(SDL_Window* window, const game::LaunchConfig& settings);

struct FrontendWiring {
  // The request record and the game start the menu pass acts on, and the
  // menus' song, all of which outlive the wiring's callbacks.
  FrontendWiring(MenuAsks& asks, GameStart& start, MenuMusic& music)
      : asks(asks), start(start), music(music) {}
  FrontendWiring(const FrontendWiring&) = delete;
  FrontendWiring& operator=(const FrontendWiring&) = delete;

  MenuAsks& asks;
  GameStart& start;
  MenuMusic& music;

  std::unique_ptr<game::Frontend> frontend;  // made on the first choice to play
  // The settings rows' hook record, handed to every row builder.
  game::MenuHooks hooks;
  // The openers of a settings category (0-5) and of the Co-op page, which
  // other callbacks call; bound with the front end.
  std::function<void(int category)> openCategory;
  std::function<void()> coopPage;
  // The session objects the callbacks reach; set on the first call.
  MainLoop* loop = nullptr;
  // The Wii Remotes the Wii Remote pages show: the pads' when this is left
  // null; none, no pages.
  game::Wiimotes* wiimotes = nullptr;
  // The session's gamepads and its one binding capture; null: the pad
  // pages are not offered.
  PadSession* pads = nullptr;

  bool failed = false;        // the load failed: the menus are off for the run
  bool loaded = false;        // the front end loaded and its callbacks are bound
  bool exeMade = false;       // the game program file was made in this process
  bool sceneOnce = false;     // the command line's cut-scene entry was opened
  bool entered = false;       // the setup window handed over to the menus once
  int survivalArena = 0;      // the arena chosen on the main menu, by index
  std::string shortcutMsg;    // the last desktop shortcut's result; empty before one
  std::string steamMsg;       // the last Add to Steam's message; empty before one
  // The Steam writer's services for the Steam page; a build without the
  // writer leaves them empty and offers no Steam page.
  SteamServices steam;
  int rangeSeat = 0;          // the Firing Range page's player, kept between visits
  // The light-gun assignment, in milliseconds of the loop's clock: when the
  // wait began, until when mouse buttons are swallowed after an assignment,
  // and the last rebuild of the page while waiting.
  struct GunWait {
    std::uint64_t since = 0, eatUntil = 0, shownAt = 0;
  } gunWait;
  // The Wii Remote player page shown last (-1 the overview) and when a Wii
  // Remote page was last rebuilt, in milliseconds of the loop's clock.
  int wiiPlayer = -1;
  std::uint64_t wiiShownAt = 0;
  bool pcPassed = false;  // the PC files passed the setup window's check
  // The PC sprites of the crosshair pictures, loaded at most once a run.
  assets::PcSprites sightSprites;
  bool sightSpritesTried = false;
  bool sightFolderFailed = false;  // the crosshair folder could not be made (said once a run)
  // What the settings pictures' background maker reports: it cannot render
  // them; the number it raises whenever it has made new ones.
  struct SettingsPictures {
    bool cannotRender = false;
    int generation = 0;
  } pictures;
  // The Keys & Buttons page's own hook record, the capture's change count
  // last saved, and the loop clock (ms) at the page's last timed rebuild.
  game::MenuHooks bindPageHooks;
  std::int32_t bindSaved = 0;
  std::uint64_t bindRefreshedAt = 0;
  std::uint64_t aimRefreshedAt = 0;  // the loop clock (ms) at the aim test's last rebuild
  // The menus' frame rate, whose Auto rate the Video page shows; set with
  // the menu pass.
  MenuRate* menuRate = nullptr;
  // The resolution page (every display mode or those of the screen's
  // shape), the confirmation of a new full-screen size, and its way back.
  bool resAll = false;
  ResolutionKeep resKeep;
  std::function<void()> resolutionPage, resKeepPage, resRevert;
  // The Jukebox page's jukebox and its lengths' measurement, for the run.
  JukeboxWiring jukebox;
  // The run's two galleries (the Gallery page's and the PC Mode portraits')
  // and the Gallery page's state.
  GalleryWiring gallery;

  // The player chose to play: the edited settings become the running ones,
  // the front end is loaded once and bound, then refreshed and opened on
  // the main menu. False when the menus cannot be used (no setup window,
  // no PC files passed, a failed load now or before): the game starts
  // straight from the settings instead.
  bool build(MainLoop& l);

  // The apply step over this session's settings, audio and front end.
  SettingsApply applier() const;

  // The light-gun assignment's share of the menus' pass: every event first
  // (true: the event is the assignment's and goes no further), and once a
  // frame the refresh that stores a device taken, keeps the countdown
  // shown and ends a wait of 10 seconds or one whose page was left.
  bool gunAssignEvent(const SDL_Event& e);
  void gunAssignRefresh();
  // The Wii Remote pages, built anew when shown and, while one is shown,
  // every 250 ms by the refresh that the pass calls once a frame.
  void wiimotePage();
  void wiimotePlayerPage(int player);
  void wiimoteMenuRefresh();
  // The menus over the paused game: the Options page with the game's
  // values, and each settings page's rows adapted to a running game; false
  // when the front end was never made. Their close takes the adaptation away.
  bool openOverGame(const InGameSettings& open);
  // The paused game's picture as the front end's backdrop, at full opacity.
  void overGameBackdrop(const PauseBackdrop& backdrop);
  void closeOverGame();

  // The Keys & Buttons page of player 0-3.
  void bindPage(int player);
  // Every menu event while a binding capture runs: true when the capture
  // took it. A changed binding is applied and saved at once.
  bool bindEvent(const SDL_Event& e);
  // Each menu pass: the running capture's countdown and time limit on the
  // page, the capture stopped once its page is gone.
  void bindRefresh();
  // A player's controller page, and the live aim test page it opens.
  void padPage(int player);
  void aimTestPage(int player);
  // Each menu pass: the aim test's readings shown afresh, at most every
  // 150 ms.
  void aimTestRefresh();
  // Once a front-end frame: a new full-screen size not kept goes back once
  // its time is up; its page counts the seconds down; leaving the page
  // keeps the size (unsaved until the next apply).
  void resolutionCountdown();

 private:
  // The bindings of the load that succeeded.
  void bind(MainLoop& l);
  void bindHooks(MainLoop& l);
  // The crosshair pictures and the settings pictures.
  void bindPictures(MainLoop& l);
  // The settings pages' openers and the rows' menu callbacks.
  void bindSettingsPages(MainLoop& l);
  void bindLightGunPage(MainLoop& l);
  void bindWiimotePages();
  // The Keys & Buttons page's hooks and its opener.
  void bindKeyPages(MainLoop& l);
  // The front end shows the Keys & Buttons page.
  bool showsBindPage() const;
  // The controller pages' opener.
  void bindPadPages();
  // The Mods page from the packs found anew, and a pack's settings page.
  void bindModsPages(MainLoop& l);
  // The display mode, display and resolution hooks and pages.
  void bindDisplay(MainLoop& l);
  // The CRT Filter page.
  void bindCrtPage(MainLoop& l);
  // The Jukebox page's callbacks, set only while audio runs.
  void bindJukebox(MainLoop& l);
  void bindGallery(MainLoop& l);
  // The Steam shortcut page, when the build has the Steam writer.
  void bindSteamPage(MainLoop& l);
  // The typing mode's options page and its three sub-pages.
  void bindTypingPages(game::LaunchConfig& edited);
  // The remake look's splashes from the arcade region files the run knows.
  void bindRemakeBlood(MainLoop& l);
  // Shows rows on the settings list page under a title, as a category
  // (0-5) or another list (-1), with its Back action (empty: the front
  // end's own).
  void openList(std::vector<game::Frontend::Extra> rows, const std::string& title, int category,
                std::function<void()> back);
  // "Reset to Defaults?" for a category or the sub-page 100, 101 or 102.
  void confirmReset(int page);
  // The players page, the extra modes' choices and the starts.
  void bindStarts(MainLoop& l);
  // The PC Mode page's openers and its start.
  void bindPcMode(MainLoop& l);
  // The typing practice's start and its results page.
  void bindPractice(MainLoop& l);
  // The ranking pages' tables and their rows from the score files.
  void bindRanking(MainLoop& l);
  // A chapter start at a scene (-1 the chapter's start), without a horde.
  void startFrom(int chapter, int scene);
  // Every successful call: the front end's state from the edited settings,
  // the audio started, the main menu opened.
  void refresh(MainLoop& l);
  // Logs and writes the PC sprites of VESK_DUMP_PM_SPRITES.
  void dumpSprites(const char* folder) const;
};

// The openers of the typing mode's sub-pages, set by bindTypingPages (the
// statistics page is also a page of the menu tour).
extern game::TypingPages gQwelPages;

// The text that changes whenever a crosshair picture of the menus would:
// the models, the Firing Range's player and every seat's sight settings.
std::string sightsKey(const game::LaunchConfig& settings, int rangeSeat);

}  // namespace vesk
