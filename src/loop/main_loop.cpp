/*
 * Runs the program from preparation to exit code: run calls prepare once, then pass until running
 * turns false, then shutDown. A pass handles scripted keys, the window and the devices first, then
 * hands over to the work of w.screenState, the game's own or a bound hook. Steps inside a pass can
 * change that state or end the game, so gamePass looks again before it goes on to the ticks.
 * Clearing running does not cut a pass short; the loop tests it between passes.
 */
#include "src/loop/main_loop.h"

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "game/session/autofire.h"
#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/loop/game_start.h"
#include "src/start/dev_switches.h"
#include "src/start/game_boot.h"
#include "src/start/pacing.h"
#include "util/crash_report.h"

#include <cstdlib>

namespace vesk {
namespace {

bool set(const char* name) { return devSwitchOn(name); }

// The screen states' names in the line of a state without a pass.
const char* const kStateNames[] = {"the setup window", "the menus", "the game", "the end screen"};

}  // namespace

MainLoop::MainLoop(Startup& s, Session& w, const LoopHooks& hooks, LoopClock& clock)
    : s(s),
      w(w),
      hooks(hooks),
      clock(clock),
      passSleepMs(static_cast<std::uint32_t>(std::strtoul(envText("VESK_PASS_SLEEP_MS").c_str(), nullptr, 10))),
      setupEnabled(s.launcher),
      keys(devSwitch("VESK_KEYS") ? devSwitch("VESK_KEYS") : ""),
      snapshot(std::make_unique<game::FrameSnapshot>()) {
  screen.devLines = s.run.devLines;
  trailer = s.run.trailer;  // --trailer; the setting and F7 switch it from there
  screen.skipTrace = set("VESK_SKIP_TRACE");
  tests.configure();
  // A negative render rate leaves the timing off, as 60 does; 0 or 120 turns it on.
  timingOn = set("VESK_TIMING") || (s.run.renderFps >= 0 && s.run.renderFps != 60);
  wirePause(pause, s.audio, screen.requests);
  // Reads game.runtime at each call, so a join before a game runs does nothing. The captured this
  // stays good in the copy the light guns get because a MainLoop cannot be copied.
  join = [this](int seat) {
    if (game.runtime) game::seatJoin(*game.runtime, game::JoinContext{online()}, joins, seat);
  };
  lightGuns.join = join;
}

// Defined here, where FrameSnapshot and GameView are complete: the header only declares them, and
// a unique_ptr cannot delete an incomplete type.
MainLoop::~MainLoop() = default;

void MainLoop::startSchedule() {
  ticks.start(gameTickPeriod(s.settings.gamespeed, bootTickClock(s)), clock.now());
  // The old snapshot belongs to the time before the start, and blending from it would mix two
  // unrelated pictures.
  snapshot->valid = false;
}

void MainLoop::paceGame() {
  const TickClock tick = bootTickClock(s);
  PacingRun run = pacingRun(s, w);
  run.bossTick = tick.bossTick;
  run.qwelSpeed = tick.qwelSpeed;
  setUpPacing(w.pacing, s.settings, run, SDL_GL_SetSwapInterval);
  snapshot->valid = false;
}

int MainLoop::prepare() {
  startSchedule();
  game::gAutofireEvery = s.run.autofireEvery;
  game::gAutofireQuiet = s.run.autofireQuiet;
  lightGuns.configure(s.settings);
  scriptedTest = inputTest() || set("VESK_GALLERY_SHOT") || set("VESK_JUKEBOX_SHOT") ||
                 set("VESK_CURSOR_TEST");
  quietTest = scriptedTest || set("VESK_MENU_SHOT") || set("VESK_MENU_TYPE") || set("VESK_SCENE_TEST") ||
              set("VESK_PREVIEW_TEST");
  if (inputTest() || set("VESK_SCENE_TEST") || set("VESK_CURSOR_TEST"))
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  // The Wii Remotes' settings and their reconnection come before the first
  // pass; the pads' start waits for the second one outside a scripted test.
  if (hooks.remotesStart) hooks.remotesStart(*this);
  if (scriptedTest) {
    if (hooks.padsStart) hooks.padsStart(*this);
  } else {
    padStartDeferred = true;
  }
  if (w.screenState == kGameScreen && !hooks.startGameFromMenu(*this)) return 1;
  if (online()) {
    std::string error;
    // A failed catch-up stops the && before ready is asked. Either failure ends the run with 3,
    // where a game that cannot start gives 1.
    const bool ready = caughtUp(*this, hooks.joinerCatchUp(error)) &&
                       s.online->ready(*game.runtime, error, s.netTimeout);
    if (!ready) {
      SDL_Log("netplay: %s", error.c_str());
      return 3;
    }
  }
  return -1;
}

bool MainLoop::vrTakes(const SDL_Event& event) const {
  return w.vr && hooks.game.vrEvent && hooks.game.vrEvent(event);
}

void MainLoop::commonEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_EVENT_QUIT:
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
      // Nothing online is done here: the shutdown finishes or leaves it.
      running = false;
      return;
    case SDL_EVENT_WINDOW_FOCUS_LOST:
      // The settings over a paused game sound over the game's paused sound,
      // which a resume would let go on: it stays paused until the game does.
      if (w.screenState == kMenuScreen && !overGame) {
        if (!w.automated) {
          if (s.audio) s.audio->pause(true);
          frontendAudioPaused = true;
        }
      }
      return;
    case SDL_EVENT_WINDOW_FOCUS_GAINED:
      if (w.screenState == kMenuScreen && frontendAudioPaused) {
        if (s.audio) s.audio->pause(false);
        frontendAudioPaused = false;
      }
      return;
    default:
      return;
  }
}

void MainLoop::pass() {
  const SDL_WindowID window = w.window ? SDL_GetWindowID(w.window) : 0;
  const KeyScript::Pass script = keys.at(passes);
  // The releases first: a key pressed again at the pass it goes up is
  // pressed anew.
  for (const std::string& key : script.up) pushKey(key, false, window);
  for (const std::string& key : script.down) pushKey(key, true, window);
  // There is one pending shot: with several names in a pass the last one wins.
  for (const std::string& name : script.shots) {
    shot.due = true;
    shot.name = name;
  }
  if (script.quit) running = false;

  const bool setupWanted = w.screenState == kSetupScreen;
  // setupForm holds the form the window has now, so the switch is made once per change and the
  // fitting runs only on later passes.
  if (setupWanted != setupForm && hooks.setupWindowForm) {
    hooks.setupWindowForm(w.window, setupWanted);
    setupForm = setupWanted;
  } else if (setupForm && hooks.fitSetupWindow) {
    hooks.fitSetupWindow(w.window);
  }
  if (padStartDeferred && passes != 0) {
    padStartDeferred = false;
    if (hooks.padsStart) hooks.padsStart(*this);
  }
  if (hooks.padsRefresh) hooks.padsRefresh(*this);
  if (hooks.remotes) remoteKeys(window);
  // The menus can give way to another screen while the window has no focus; the focus gain then
  // skips its resume, so the sound comes back here.
  if (w.screenState != kMenuScreen && frontendAudioPaused) {
    if (s.audio) s.audio->pause(false);
    frontendAudioPaused = false;
  }
  if (w.window) {
    SDL_GetWindowSize(w.window, &windowWidth, &windowHeight);
    SDL_GetWindowSizeInPixels(w.window, &width, &height);
  }
  // Uses SDL's real time, not the loop's clock. When the check runs at 5200 ms, the next waits for
  // the first pass at 6200 or later.
  if (const std::uint64_t ms = SDL_GetTicks(); ms >= crashCheckAt) {
    util::crashHandlerCheck();
    crashCheckAt = ms + 1000;
  }
  if (w.screenState != kGameScreen && w.window && SDL_GetWindowMouseGrab(w.window))
    SDL_SetWindowMouseGrab(w.window, false);
  if ((w.screenState == kSetupScreen || w.screenState == kEndScreen) && !SDL_CursorVisible())
    SDL_ShowCursor();

  // Indexed by ScreenState, so the order must match the enum. The game's entry is null and must
  // not be dereferenced, which the first branch below rules out.
  const std::function<void(MainLoop&)>* own[] = {&hooks.setupPass, &hooks.menuPass, nullptr,
                                                 &hooks.endScreenPass};
  if (w.screenState == kGameScreen) {
    gamePass();
  } else if (*own[w.screenState]) {
    (*own[w.screenState])(*this);
  } else {
    noOwnPass();
  }
  ++passes;
}

void MainLoop::remoteKeys(SDL_WindowID window) {
  const RemoteMenuStep step =
      remoteMenuKeys(remoteWord, hooks.remotes(*this), w.screenState == kGameScreen, attractDemo);
  for (const auto& [key, down] : step.keys) pushKey(key, down, window);
  if (step.click && hooks.remoteClick) hooks.remoteClick();
  if (step.clearEdges && hooks.clearRemoteEdges) hooks.clearRemoteEdges();
  remoteWord = step.word;
}

void MainLoop::noOwnPass() {
  std::string missing;
  if (s.settings.arcade.empty()) missing = "the arcade ROMs (--arcade PATH)";
  if (s.settings.pc.empty()) missing += std::string(missing.empty() ? "" : " and ") + "the PC files (--pc PATH)";
  if (w.screenState == kSetupScreen && !missing.empty()) {
    SDL_Log("no game data: %s not chosen, and no setup window asks for them", missing.c_str());
  } else if (w.screenState == kSetupScreen && w.readyToPlay) {
    // The setup window's silent check would start the game now.
    w.screenState = kGameScreen;
    // The schedule starts after the game has loaded, so the loading time is not part of it. A
    // failed start falls through to the end with code 1.
    if (hooks.startGameFromMenu(*this)) {
      startSchedule();
      return;
    }
  } else {
    SDL_Log("%s: no pass is bound", kStateNames[w.screenState]);
  }
  exitCode = 1;
  running = false;
}

void MainLoop::gamePass() {
  if (!game.runtime) return;
  const int state = w.screenState;
  // endChecks and events can both leave the game, so the state and the runtime are tested again
  // before the ticks touch them.
  if (!screen.endChecks(*this) || w.screenState != state) return;
  screen.events(*this);
  if (w.screenState != state || !game.runtime) return;
  if (gameTicks()) drawGame();
}

int MainLoop::run() {
  // A run that cannot start returns at once, without shutDown.
  if (const int code = prepare(); code >= 0) return code;
  while (running) {
    pass();
    if (passSleepMs > 0) SDL_Delay(passSleepMs);
  }
  shutDown();
  // Read after shutDown, so a code set during it still counts.
  return exitCode;
}

}  // namespace vesk
