// The game's main loop: one pass after another on the main thread, in one of
// four screen states (the setup window, the menus, the game, the end screen),
// from the moment the session's objects exist until the player quits. A pass
// runs the key script, the devices' polls and the state's own work; in the
// game that is the fixed ticks, the drawing and the present.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/input/gun_state.h"
#include "game/input/light_guns.h"
#include "game/input/pause.h"
#include "game/session/gun_area.h"
#include "game/session/seat_join.h"
#include "render/crt.h"
#include "src/loop/game_screen.h"
#include "src/loop/game_test_hooks.h"
#include "src/loop/key_script.h"
#include "src/loop/lives_out.h"
#include "src/loop/online_input.h"
#include "src/loop/loop_clock.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/pause_callbacks.h"
#include "src/loop/present.h"
#include "src/start/session.h"
#include "src/start/startup.h"
#include "src/start/ticks.h"
#include "src/loop/timing_line.h"

namespace vesk {
namespace game {
struct FrameSnapshot;
class Runtime;
}  // namespace game

enum ScreenState : int { kSetupScreen = 0, kMenuScreen = 1, kGameScreen = 2, kEndScreen = 3 };

// A screenshot of the next drawn frame.
struct PendingShot {
  bool due = false;
  std::string name;                  // empty: named by the time and the game frame
  std::string folder;                // empty: the --shot-dir folder, else the screenshots folder
  bool required = false;             // a check's picture: one not written ends the run with code 1
  std::vector<std::uint8_t> pixels;  // RGB taken earlier in the pass, before the gamma
};

struct MainLoop {
  MainLoop(Startup& s, Session& w, const LoopHooks& hooks, LoopClock& clock);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  Startup& s;
  Session& w;
  const LoopHooks& hooks;
  LoopClock& clock;

  bool running = true;
  std::uint32_t passes = 0;
  // VESK_PASS_SLEEP_MS: a wait after each pass, in milliseconds, that plays
  // a slow machine (a journey beside a slowed peer); 0 none.
  std::uint32_t passSleepMs = 0;
  int exitCode = 0;
  bool scriptedTest = false;  // an input test or a gallery, jukebox or cursor shot
  // A scripted test, a menu shot or script, a scene test or a settings
  // pictures test: no Wii Remote is reached for.
  bool quietTest = false;
  bool padStartDeferred = false;
  bool setupForm = false;  // the window has the setup window's fixed-size form
  bool paused = false;  // the pause menu is open or photo mode is on
  // --input-test: its script lets the pause offer Photo Mode only while it
  // sets this; a player's pause offers it offline.
  bool inputTestPhoto = false;
  bool frontendAudioPaused = false;
  bool attractDemo = false;
  bool onlineFromMenus = false;  // the online game was started from the online menu
  int attractOrigin = 0;  // 1 the attract at boot, 2 the Scenes page's attract item
  // The menus replay the boot: once the splash started again ends, the
  // attract that follows the boot runs, then the menus come back.
  bool replayBoot = false;
  bool setupEnabled = true;   // there is a setup window or menu to return to
  bool frontendBuilt = false;  // the menus exist
  bool twoMouse = false;       // players 1 and 2 each aim with a mouse of their own
  bool relativeMouse = false;  // the window is in relative mouse mode
  bool stepRequested = false;  // a single tick while paused
  // A PC Mode game or cut-scene viewer that VESK_MENU_PCMODE's steps started
  // from the menus: it goes back to them at a set frame.
  bool scriptedMenuGame = false;
  bool trailer = false;        // trailer mode: no HUD outside the cut-scene viewer
  int trailerSetting = -1;     // the trailer setting last seen; -1 before the first pass
  std::uint64_t startedAt = 0;  // the clock when the process started
  // Held keyboard aim keys of the four seats: up, down, left, right.
  std::array<std::array<bool, 4>, 4> aimKeys{};
  int windowWidth = 0, windowHeight = 0, width = 0, height = 0;  // points; pixels
  // The window's pixels a point (events come in points, pictures in pixels).
  float pixelsPerPoint() const {
    return width > 0 && windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1.0f;
  }
  std::uint64_t crashCheckAt = 0;  // SDL milliseconds
  std::uint16_t remoteWord = 0;    // the remotes' menu keys held at the last pass
  KeyScript keys;
  PendingShot shot;
  // The test hooks of the game pass (shots by frame, checkpoints, the pause
  // at a frame, recording, the interpolation dump).
  GameTestHooks tests;
  // The game screen's rates every 5 s (VESK_TIMING or a --render-fps
  // other than 60).
  bool timingOn = false;
  TimingLine timing;

  // The game.
  LoopGame game;
  GameScreen screen;
  int viewChapter = -1;   // the chapter the view shows
  int lastChapter = -1;   // the chapter that began last
  TickSchedule ticks;
  std::array<game::GunState, 4> guns{};
  // Autofire held each seat's trigger at its last tick.
  std::array<bool, 4> autofireHeld{};
  // Light guns and extra mice, after the pads in each pass.
  game::LightGuns lightGuns;
  // The one way the pads, the light guns and the Wii Remotes make a seat's
  // player join: offline at once, online as this computer's join requests,
  // which its online input carries to the others.
  game::JoinRequests joins;
  std::function<void(int seat)> join;
  // The pause menu and the frame's input for it; its requests are the game
  // screen's.
  game::Pause pause;
  game::PauseInput pauseInput;
  // The in-game settings over the paused game: its picture behind the
  // menus, and whether the menus show over a game.
  PauseBackdrop backdrop;
  bool overGame = false;
  // The white flash of a light gun's shot.
  game::GunFlash flash;
  std::array<int, 4> reloads{};
  // What this computer's online input keeps from one network frame to the
  // next, the note that only the host skips among it.
  OnlineInputState onlineInput;
  LivesOut livesOut;
  std::unique_ptr<game::FrameSnapshot> snapshot;
  Crt crt;
  // The frame is drawn through the CRT filter with crisp sights: the HUD
  // leaves the sights out, and they are drawn over the filtered picture.
  bool crispSights = false;
  // A headset scene ran at the last drawn pass: when it has gone since,
  // the flat game takes its own pacing again.
  bool vrDrawn = false;

  // Presenting the game screen.
  std::uint64_t now = 0, passStart = 0, lastPresent = 0, estimate = 0, vsync = 0;
  SwapDetector detector;
  std::uint64_t renders = 0, firstPresent = 0, latestPresent = 0, notOneTick = 0;
  std::uint64_t previousPass = 0;  // the clock at the previous game pass's end

  // Before the first pass: -1 to go on, or the exit code of a run that
  // cannot start.
  int prepare();
  // One pass in the current state.
  void pass();
  // prepare, the passes until a quit, and the orderly end: the exit code.
  int run();

  // A state without a pass of its own (a loop made without the setup window
  // or the menus): the run ends with 1, saying what is missing; a setup
  // window's silent start goes to the game.
  void noOwnPass();
  // The remotes' buttons as menu keys for the window.
  void remoteKeys(SDL_WindowID window);
  // A quit or a focus change outside the game, whose route takes its own.
  void commonEvent(const SDL_Event& event);
  // A headset session's back end sees each event before every screen's own
  // handlers: true when it took it (the desktop preview's keypad head and
  // its mouse-pointed hand, which the menu panel's pointer follows).
  bool vrTakes(const SDL_Event& event) const;
  // The game state's pass: its events, the ticks, the drawing.
  void gamePass();
  // The game's part of a pass: the time base, the input, the ticks; false
  // when the pass draws nothing (no new frame to show).
  bool gameTicks();
  // One game tick; its units, none when an online game's frame cannot run
  // this tick.
  std::optional<std::uint16_t> tick();
  // The tick's local input: key aim, the seats' records from the guns, and
  // which seats take their best weapon on a shot.
  void seatInputs(game::Runtime& rt);
  // The gun flash's game frame, once the seats' input is written.
  void flashFrame(game::Runtime& rt);
  // The end of a Boss Mode or survival game seen in this tick: noted for
  // the end checks; offline the mode's finish runs at once.
  void noteModeFinishes(game::Runtime& rt);
  // A new view when the game plays a chapter the view does not show.
  void changeChapter(game::Runtime& rt);
  // Drawing, screenshot, swap and pacing of a game pass.
  void drawGame();
  // How far the drawn frame lies between the snapshot and the newest frame;
  // 1 and no snapshot without smooth, a valid snapshot, or when paused.
  std::pair<float, const game::FrameSnapshot*> frameBlend();
  // The picture under the CRT filter: the 2D layers under the world, the
  // world blended by alpha from the snapshot, the side bars, the HUD.
  void drawScene(float alpha, const game::FrameSnapshot* from);
  float sceneAlpha = 1;  // the blend of the picture drawScene drew last
  // The view and effect settings the game logic reads, every pass.
  void presentationSettings(game::Runtime& rt);
  // Over the filter: the typing mode's word boxes, the overlay notices and
  // the gun aids.
  void drawAids();
  // The system cursor hidden while the HUD draws the mouse's sight, in
  // photo mode, in trailer mode while not paused and while the typing
  // mode's play runs; shown otherwise, and changed only when it has to.
  void cursorVisibility();
  void writeScreenshot();
  // The pause menu's Settings: the drawn picture becomes the backdrop and
  // the menus open over the paused game.
  void openSettings();
  // The settings over the paused game close: the backdrop goes, the
  // settings that apply during play reach the game, and the pause menu
  // shows again.
  void closeSettings();
  void present();
  // Starts the tick schedule for the game that starts.
  void startSchedule();
  // The game's pacing (swap interval, frame limiter, pacing by tick) from
  // the running frame rate, V-Sync and variable refresh and the game's
  // clock; the interpolation starts again.
  void paceGame();
  // The run's end: the reports, the online game's finish, audio, leaving
  // the game and the full-screen choice.
  void shutDown();

  bool online() const { return s.online != nullptr; }
  // The Quest simulation over a VR back end that started.
  bool questVr() const { return s.questSim && w.vr != nullptr; }
  bool inputTest() const { return !s.run.inputTest.empty(); }
};

}  // namespace vesk
