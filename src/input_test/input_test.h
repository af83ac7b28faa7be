// The scripted input and interface test of --input-test: one fixed session
// played by synthetic keyboard, mouse and pad input that checks what the
// session's event handling, menus and game logic made of it, one report
// line a check.
//
// The loop calls `step` at five points of its passes (0 a game pass before
// its input, 1 after its ticks, 2 a front-end pass, 4 an end-screen pass,
// 5 the shutdown). The driver keeps the stage machine, the report and the
// operations every scenario shares; each scenario group keeps its fields in
// its own record of the state and its script in its own file.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/input/bind_self_test.h"
#include "game/input/gun_state.h"
#include "game/input/pad_self_test.h"
#include "game/input/virtual_pad.h"
#include "game/runtime/runtime.h"
#include "src/input_test/input_test_fields.h"

namespace vesk {
namespace game {
class Audio;
struct BindCapture;
class PhotoMode;
class Frontend;
class Gallery;
class GameView;
class Pads;
class LaunchConfig;
}  // namespace game
struct GameStart;
struct MainLoop;
struct WindowHud;

// The stages of a complete run, in the order 0, 5, 7, 6, 9, 8, 1, 2, 3.
enum InputTestStage : int {
  kStageQuit = -1,         // the session quit before the script ended
  kStageFirstGame = 0,     // from the boot into the first game
  kStageClassicMenus = 1,  // the classic menus up to the second game
  kStageSecondGame = 2,
  kStageBackToMenu = 3,  // Escape on the end screen, back to the main menu
  kStageClassicWalk = 5,
  kStagePcSeats = 6,
  kStageRemakeWalk = 7,
  kStageBossMode = 8,
  kStagePadsInMenus = 9,
};

// The call points of the loop's passes.
enum InputTestPoint : int {
  kPointGameInput = 0,
  kPointGameChecks = 1,
  kPointFrontend = 2,
  kPointEndScreen = 4,
  kPointShutdown = 5,
};

// What the test reads of the live menu background behind the remake main
// menu: its game (null while none runs), whether its view is made, whether
// a world load is pending and the name of the world it loaded (empty: none).
struct InputTestLive {
  game::Runtime* runtime = nullptr;
  bool view = false;
  bool loading = false;
  std::string world;
};

// The session objects the test drives, lent by the game's entry. Any may be
// null in a build or a test without that part; the scenarios that need one
// record a failed check instead.
struct InputTestLinks {
  MainLoop* loop = nullptr;              // window, settings, flags, guns, pause, game view
  game::LaunchConfig* settings = nullptr;  // what the menus edit and the entry saves
  game::LaunchConfig* live = nullptr;      // what the running game uses
  std::function<game::Frontend*()> frontend;  // made on the first choice to play
  game::Pads* pads = nullptr;
  game::Audio* audio = nullptr;  // none: the loop's audio
  game::BindCapture* bindCapture = nullptr;  // the Keys & Buttons page's key capture
  const game::PhotoMode* photo = nullptr;     // Photo Mode's state: its camera, HUD and entry
  const WindowHud* hud = nullptr;  // the game window's HUD: the hiding flags its last drawn pass set
  // Where the menus show a point of their canvas in the window, as the
  // session places their picture; empty: fitted and centred.
  std::function<bool(float cx, float cy, float& x, float& y)> menuPoint;
  // The Firing Range page's guns, one a seat, in window coordinates.
  std::array<game::GunState, 4>* rangeGuns = nullptr;
  // The next game's choices: its PC Mode switch and its Boss Mode boss; and
  // the PC Mode page's picks and computer seats taken into them.
  GameStart* start = nullptr;
  std::function<void(std::array<int, 4>& chars, std::uint32_t& cpuSeats)> pcModeTakePicks;
  // The Gallery page's gallery; the live menu background's state; the
  // display mode setter of the Video page (0 windowed, 1 borderless, 2 full
  // screen). Each may be empty.
  std::function<const game::Gallery*()> gallery;
  std::function<InputTestLive()> liveBackground;
  std::function<void(int mode)> setDisplayMode;
  std::string reportName;
};

// One run's state: the driver's own fields, then one record per scenario
// group (declared in input_test_fields.h).
struct InputTestState {
  int frame = -1;  // the test frame; -1 before the first game pass and after the end
  int checks = 0, failed = 0;
  int stage = kStageFirstGame;
  int step = 0;  // the current stage's own pass counter
  // The runtime's input counters at the start of this game pass: input
  // frames, shots P1 P2, reloads P1 P2, starts P1 P2.
  std::array<int, 7> baselines{};
  std::uint64_t reloadSoundBaseline = 0;
  int wait = 0;
  int openingStep = 0, hermitStep = 0;  // 10 and 7 when the cut-scene scripts completed
  int attractFrames = 0;
  bool skipThisPass = false;  // a waiting step holds the frame: no checks this pass
  float pointerX = 0, pointerY = 0;  // the synthetic pointer, window coordinates
  std::FILE* report = nullptr;
  std::uint64_t start = 0, lastProgress = 0;  // SDL ticks, ns
  bool started = false;
  double limitS = 1800;  // VESK_INPUT_TEST_LIMIT; 0 or less: none
  std::unique_ptr<game::PadTest> padTest;
  std::unique_ptr<game::BindTest> bindTest;

  FirstGameFields first;    // the first game's window sizes, edges, keys, pause and mice
  SecondGameFields second;  // the second game's start, play and auto reload
  PcSeatsFields pcSeats;    // PC Mode seats and the players' choice by a pad
  BossFields boss;          // Boss Mode and the Hermit's hold-to-skip
  MenuScenarioFields menus;  // the menu walks, the remake boot, the pads in the menus
  LaterGameFields later;     // the second game's later stretches and the case runners
};

class InputTest {
 public:
  // Opens the report ("w": an existing one is replaced); false when it
  // cannot be written.
  bool open(const InputTestLinks& links);
  ~InputTest();

  // One call at a point of the loop's passes; width and height are the
  // window's size in window coordinates (0 x 0 at the shutdown).
  void step(int point, game::Runtime& rt, int width, int height);

  InputTestState t;
  InputTestLinks links;

  // The limit is read on the first call: nanoseconds since the start.
  // Tests hand in their own clock.
  std::function<std::uint64_t()> clock = [] { return SDL_GetTicksNS(); };

  // --- Input operations: complete events with the window's ID, into SDL's
  // queue, delivered in the same pass.
  void pressKey(SDL_Keycode key, SDL_Scancode code);
  void keyDown(SDL_Keycode key, SDL_Scancode code, SDL_Keymod mod = SDL_KMOD_NONE, bool repeat = false);
  void keyUp(SDL_Keycode key, SDL_Scancode code);
  void clickMouse(SDL_MouseID mouse, int button);
  void mouseButton(SDL_MouseID mouse, int button, bool down);
  // Moves the synthetic pointer by (dx, dy) inside 0..width, 0..height.
  void moveMouse(SDL_MouseID mouse, float dx, float dy, int width, int height);
  // A motion to an absolute window point with a relative motion.
  void motionTo(SDL_MouseID mouse, float x, float y, float dx = 0, float dy = 0);
  // A motion of the desktop cursor to a point in arcade screen units.
  void motionToArcade(float ax, float ay, int width, int height);
  // A front-end canvas point (640 x 480, or the remake's width) in window
  // coordinates.
  static void canvasToWindow(float cx, float cy, int width, int height, float canvasW, float& x, float& y);
  // A menu canvas point in the window where the session shows it (the
  // classic picture keeps whole scales); the fitted mapping without it.
  void menuToWindow(float cx, float cy, int width, int height, float canvasW, float& x, float& y) const;
  // Puts a seat's Firing Range gun on a target of the range, in the window.
  void aimRangeGun(int seat, int target, int width, int height);
  void tapPadButton(int button);
  // True while a test pad is plugged in and the program's pads do not yet
  // take its presses (the connect's own window): the script waits then.
  bool padSettling(const game::VPad& pad) const;
  // Attaches and opens pad as an SDL virtual gamepad (6 axes, 26 buttons)
  // of the USB vendor, product and name; false when SDL refuses (the pad's
  // ID then stays 0).
  static bool attachTestPad(game::VPad& pad, std::uint16_t vendor, std::uint16_t product, const char* name);
  void mouseUsed(SDL_MouseID mouse);

  // --- Check operations.
  void recordCheck(bool ok, const std::string& text);
  void reportLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  std::string progressText(const game::Runtime& rt) const;
  void checkCounts(game::Runtime& rt, int shots1, int shots2, int reloads1, int reloads2, int starts1,
                   int starts2, const std::string& label);
  void checkGunAim(game::Runtime& rt, int seat, float x, float y, bool on, float tolerance, int width,
                   int height);
  // The runtime's counters since this pass's baselines.
  int shotsSince(const game::Runtime& rt, int player) const;
  int reloadsSince(const game::Runtime& rt, int player) const;
  int startsSince(const game::Runtime& rt, int player) const;
  int inputFramesSince(const game::Runtime& rt) const;
  std::uint64_t reloadSounds() const;
  std::string holdSkipState(game::Runtime& rt) const;
  // The page the front end shows; -1 without a front end.
  static int frontendPage(const game::Frontend* fe);
  std::string pcModeState() const;

  // The end: the two final checks (unless timed out), the summary, the log
  // line, and the loop's keep-running flag cleared.
  void finish(bool timedOut, double elapsed, const game::Runtime& rt);
  bool ended() const { return t.report == nullptr; }

  // The window and the loop's state through the links.
  SDL_Window* window() const;
  SDL_WindowID windowId() const;
  // The audio: the lent one, else the loop's; none without either.
  game::Audio* audio() const;

 private:
  void gameInput(game::Runtime& rt, int width, int height);
  void gameChecks(game::Runtime& rt, int width, int height);
  void frontendPass(game::Runtime& rt, int width, int height);
  void stageZeroChecks();
  void takeBaselines(const game::Runtime& rt);
  void push(SDL_Event& e);

  // --- The scenario groups, each in its own file. Events run at point 0
  // (after the baselines), checks at point 1, menu scripts at point 2.
  // The first game (stage 0): window sizes, edges and timing; keys, pause, mice.
  void firstGameEvents(game::Runtime& rt, int width, int height);
  void firstGameChecks(game::Runtime& rt, int width, int height);
  // The second game (stage 2): the start wait, play, auto reload, four
  // keyboard players. The wait returns true while it holds the frame.
  bool secondGameWait(game::Runtime& rt);
  void secondGameEvents(game::Runtime& rt, int width, int height);
  void secondGameChecks(game::Runtime& rt, int width, int height);
  // PC Mode seats (stage 6), Boss Mode (stage 8, game passes and the front end).
  void pcSeatsMenu(game::Runtime& rt, int width, int height);
  void pcSeatsTwoPanels(game::Frontend& fe, game::LaunchConfig& settings);
  void bossGamePass(game::Runtime& rt, int width, int height);
  void bossMenu(game::Runtime& rt, int width, int height);
  // The menu scenarios: the classic menus to the second game (stage 1), the
  // classic and remake walks (5, 7), the pads in the menus (9), and the
  // attract and autostart of the walks at the game points of stages 5 and 7.
  void classicMenusMenu(game::Runtime& rt, int width, int height);
  void classicWalkMenu(game::Runtime& rt, int width, int height);
  void remakeWalkMenu(game::Runtime& rt, int width, int height);
  void padsInMenusMenu(game::Runtime& rt, int width, int height);
  // The check line of the pads' walk row that ends in this pass.
  void padWalkCheck(int check, int action, const char* text, int screen, const char* page, const char* focus,
                    int width, int height);
  void attractPass(int point, game::Runtime& rt, int width, int height);
  // The second game's later stretches: the opening's cut-scene script (a
  // wait like the start's), the window edges, the light-gun aids, Photo
  // Mode and the start checks.
  bool laterGameWait(game::Runtime& rt, int width, int height);
  void laterGameEvents(game::Runtime& rt, int width, int height);
  void laterGameChecks(game::Runtime& rt, int width, int height);
  // The pad and binding self-tests' three after-frame bodies (point 1) and
  // their before-frame bodies (point 0).
  void caseRunnersBefore(game::Runtime& rt, int width, int height);
  void caseRunnersAfter(game::Runtime& rt, int width, int height);
  // A frame without a game frame of the pad or binding self-test.
  bool caseNoGameFrame(int frame) const;
  // Whether the input task's once-a-frame check runs at a test frame.
  bool inputTaskCounted(int frame) const;
  // The second game's window-edges series runs: it checks the reload sound
  // itself, once a window size.
  bool edgesSeriesRunning() const;

  friend struct InputTestAccess;  // the tests' view of the private parts
};

// Makes the test of the loop's --input-test report and installs its step
// in the loop's hooks, which own it; false (logged) when the report cannot
// be written.
struct LoopHooks;
bool installInputTest(LoopHooks& hooks, const InputTestLinks& links);

// Whether seat's sight sits on its aim pixel and the arcade origin on the
// window's middle at a window size: the largest distance, pixels.
float sightCentreError(float ax, float ay, int width, int height);

}  // namespace vesk
