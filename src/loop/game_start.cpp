/*
 * Turns the session's settings into a running game. startGame runs the fixed sequence: menu
 * resources released, settings taken, arcade files chosen, audio opened, game booted, runtime
 * handed to the loop, view built, then input and clock set. A step that can fail ends the start at
 * once with its error. The steps share MainLoop and its Startup, so their order matters: the view
 * reads the chapter from the booted runtime, and the clock writes to the audio opened earlier.
 * restartGame and caughtUp reuse only the hand-over in takeBootedGame.
 */
#include "src/loop/game_start.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "assets/pc_files.h"
#include "assets/texture_packs.h"
#include "game/runtime/runtime.h"
#include "game/session/session_helpers.h"
#include "game/session/view_prefetch.h"
#include "game/settings/setting_codecs.h"
#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/start/arcade_choice.h"
#include "src/start/audio_start.h"
#include "src/start/world_choices.h"
#include "src/start/dev_switches.h"
#include "src/start/game_boot.h"
#include "src/start/host_settings.h"
#include "src/loop/main_loop.h"
#include "src/loop/scene_config.h"

namespace vesk {
namespace {

constexpr const char* kInputNames[] = {"mouse", "keyboard", "gamepad", "light gun"};
// The index of "gamepad" in kInputNames; the two must change together.
constexpr int kGamepadInput = 2;

// Nanoseconds to milliseconds. The subtraction is unsigned, so to must not be earlier than from,
// or the result wraps to a huge number.
double msBetween(std::uint64_t from, std::uint64_t to) { return static_cast<double>(to - from) / 1e6; }

// Values outside the table are clamped for the log: -1 reads "mouse" and 7 reads "light gun".
const char* inputName(int input) { return kInputNames[std::clamp(input, 0, 3)]; }

void message(const GameStartHooks& h, const std::string& text) {
  if (h.setupMessage) h.setupMessage(text);
}

// The settings, the PC file map and the routes the game starts with.
void takeSettings(MainLoop& l, const net::Settings* host) {
  Startup& s = l.s;
  const GameStartHooks& h = l.hooks.start;
  if (s.launcher) {
    // The host's settings go over this copy, so the edited settings of the setup window stay as
    // the player left them. Without the launcher a host's settings are not applied here.
    s.settings = startSettings(l);
    if (host) applyHostSettings(*host, s.settings, s.run, s.saved, s.entry.survivalArenas);
    const bool passed = h.setupPcPassed && h.setupPcPassed();
    // An empty map is passed when the check has not passed, so files found by an earlier check are
    // not handed on to this start.
    setPcFileMap(passed && h.setupPcFiles ? h.setupPcFiles() : std::map<std::string, std::string>{});
  }
  // This comes after the launcher's copy, which would overwrite what it changes in the settings.
  if (s.run.start.sceneEntry >= 0) sceneConfig(s.settings, s.run, s.scene, s.entry.sceneEntries);
  if (l.inputTest()) {
    s.settings.p1input = 0;
    // The input test plays with the mouse: a gamepad (2) or light gun (3) of player 2 becomes the
    // mouse (0), while the keyboard (1) is kept.
    if (s.settings.p2input >= kGamepadInput) s.settings.p2input = 0;
  }
}

// The game view of the booted game's chapter: the world prepared ahead when
// there is one, else loaded here. False with the error; the session then
// has no view.
bool buildView(MainLoop& l, std::string& error) {
  Startup& s = l.s;
  if (l.game.keptView) {
    // The kept view's renderer is shut down and the view destroyed before a new view is made.
    l.game.keptView->renderer.shutdown();
    l.game.keptView.reset();
  }
  l.game.view = std::make_unique<game::GameView>();
  // Needs a runtime, so takeBootedGame must have run before.
  const int chapter = startChapter(*l.game.runtime);
  const WorldChoices w = worldChoices(s);
  bool ok = false;
  // The prepared world is asked for by the same chapter, folder, blood and mix that the load below
  // would use, so a change of settings is part of the request.
  if (auto prepared = game::viewPrefetch().take(chapter, w.pcDir, w.blood, w.mix)) {
    SDL_Log("start: the view was prepared ahead");
    ok = l.game.view->finish(std::move(prepared), error);
  } else {
    ok = l.game.view->init(s.run.regions, s.run.texsets, s.run.dumps, chapter, error, w.pcDir, w.blood, w.mix);
  }
  if (!ok) {
    l.game.view.reset();
    return false;
  }
  // Written only on success; after a failure it still holds the chapter of an earlier view.
  l.viewChapter = chapter;
  return true;
}

// The seats, the mice, the devices and the pause menu as a game starts.
void startInput(MainLoop& l) {
  Startup& s = l.s;
  game::LaunchConfig& c = s.settings;
  const GameStartHooks& h = l.hooks.start;
  float mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  // Without a window the size from before is kept, and the seats are centred by it.
  if (l.w.window) SDL_GetWindowSize(l.w.window, &l.windowWidth, &l.windowHeight);
  const int width = l.windowWidth, height = l.windowHeight;
  for (game::GunState& gun : l.guns) gun = game::GunState{};
  l.guns[0].x = mx;
  l.guns[0].y = my;
  // Seat 0 starts at the desktop cursor, the others in the middle: a 640 x 480 window gives (320,
  // 240).
  for (std::size_t seat = 1; seat < l.guns.size(); ++seat) {
    l.guns[seat].x = static_cast<float>(width) / 2;
    l.guns[seat].y = static_cast<float>(height) / 2;
  }
  l.aimKeys = {};
  l.screen.heldKeys.reset();

  int mice = 0;
  if (SDL_MouseID* ids = SDL_GetMice(&mice)) {
    for (int i = 0; i < mice; ++i) {
      const char* name = SDL_GetMouseNameForID(ids[i]);
      SDL_Log("mouse %u: %s", static_cast<unsigned>(ids[i]), name && *name ? name : "(no name)");
    }
    // SDL gives the list to the caller, who must free it; the names in it are not freed.
    SDL_free(ids);
  }

  if (h.padsConfigure) h.padsConfigure(c);
  // Called after the seats are reset and placed, so nothing above overwrites what the hook writes
  // into them.
  if (h.padsReset) h.padsReset(l.guns.data(), width, height);
  l.lightGuns.configure(c);
  l.lightGuns.reset();
  l.flash = game::GunFlash{};
  const bool lightGuns = l.lightGuns.active();
  // A calibration is asked for once. The request is cleared in the edited settings too, or the
  // next start from the launcher would copy it back and calibrate again. Without active light guns
  // it stays set for a later start.
  if (c.calibrateNext && lightGuns) {
    l.lightGuns.startCalibration();
    c.calibrateNext = 0;
    l.w.setupSettings.calibrateNext = 0;
  }

  const bool bugs4 = startSwitches().bugs4Before;
  // Read before the flags are cleared below, since the log needs the old state. With the switch
  // on, relativeMouse neither counts here nor is cleared.
  const bool wasOn = l.twoMouse || (l.relativeMouse && !bugs4);
  if (wasOn && !l.inputTest() && l.w.window) SDL_SetWindowRelativeMouseMode(l.w.window, false);
  l.twoMouse = false;
  if (!bugs4) l.relativeMouse = false;
  l.screen.mice = MouseSeats{};
  if (wasOn || devSwitchOn("VESK_RELMOUSE_TEST")) {
    const bool now = l.w.window && SDL_GetWindowRelativeMouseMode(l.w.window);
    SDL_Log("input: the game's start: relative mouse mode %s at the raw input (it was %s)", now ? "ON" : "off",
            wasOn ? "on" : "off");
  }
  SDL_Log("input: %d mice listed; player 1: %s, player 2: %s%s", mice, inputName(c.p1input),
          inputName(c.p2input),
          lightGuns          ? " (light guns: every mouse through raw input)"
          : c.p2input == 0   ? " (the desktop cursor until a second mouse is used)"
                             : "");
  const int inputs[] = {c.p1input, c.p2input};
  for (int seat = 0; seat < 2; ++seat) {
    if (inputs[seat] != kGamepadInput) continue;
    if (h.padOfSeat) SDL_Log("input: player %d's gamepad: %s", seat + 1, h.padOfSeat(seat).c_str());
  }

  if (l.w.cursors[0]) SDL_SetCursor(l.w.cursors[0]);
  l.pause.open = false;
  l.pause.selected = 0;
  l.pause.gameOver = false;
}

// The tick rate, the pacing and the log line that tells them.
void startClock(MainLoop& l) {
  Startup& s = l.s;
  const game::LaunchConfig& c = s.settings;
  const TickClock clock = bootTickClock(s);
  const TickPeriod period = gameTickPeriod(c.gamespeed, clock);
  const double hz = gameTickHz(c.gamespeed, clock);
  // The audio follows the game's tick rate; a rate of 1 or less falls back to 60.
  if (s.audio) s.audio->wavFps = hz > 1 ? hz : 60;
  // Done before the log line, which reads l.w.pacing.
  l.paceGame();
  const bool sixty = period.divisor == 60;
  SDL_Log("game speed: %s (%.4f ticks/s); frame rate: %s (limit %d, vsync %d); smooth motion %s%s",
          sixty ? "60 Hz" : "arcade", hz, frameRateText(c.framerate, s.run.renderFps >= 0).c_str(),
          l.w.pacing.renderRate, l.w.pacing.swapInterval, c.smooth ? "on" : "off",
          c.vrr ? "; variable refresh rate: each game frame once" : "");
  // The ticks count from the present moment, as the last step of a start, so the time spent
  // loading is not owed as game ticks.
  l.ticks.start(period, l.clock.now());
}

}  // namespace

// 2 gives 2, 6 gives 3, and 4, 5 or 255 give 0.
int startChapter(const game::Runtime& rt) {
  const int stage = rt.mem.u8(port::A::kChapter);
  return stage == 6 ? 3 : stage <= 3 ? stage : 0;
}

std::string frameRateText(int framerate, bool renderFpsForced) {
  return renderFpsForced ? "--render-fps" : game::frameRateName(framerate);
}

// Under the launcher an unbound hook counts as a check that has not passed.
bool pcFilesUsable(const MainLoop& l) {
  const GameStartHooks& h = l.hooks.start;
  return !l.s.launcher || (h.setupPcPassed && h.setupPcPassed());
}

const game::LaunchConfig& startSettings(const MainLoop& l) { return l.s.launcher ? l.w.setupSettings : l.s.settings; }

// A failure undoes nothing: the menus' worlds and song are already released and the settings
// already replaced. The input and the clock are touched only once the view stands.
bool startGame(MainLoop& l, const net::Settings* host, std::string& error) {
  Startup& s = l.s;
  const GameStartHooks& h = l.hooks.start;
  if (h.vrLoading) h.vrLoading();
  for (const auto& release : {h.releasePreviewWorld, h.stopMenuSong, h.releaseLiveWorld})
    if (release) release();
  takeSettings(l, host);
  l.lastChapter = -1;
  const std::uint64_t t0 = SDL_GetTicksNS();

  error.clear();
  if (!chooseArcadeRoms(s, error)) {
    message(h, error);
    return false;
  }
  const std::uint64_t t1 = SDL_GetTicksNS();
  // Set before the audio starts, which gets the PC folder only when the files may be used; the
  // HUD's folder below depends on it too.
  s.boot.pcUsable = pcFilesUsable(l);
  if (s.launcher && s.boot.pcUsable && l.w.hooks.windowIcon) l.w.hooks.windowIcon(l.w.window, s.settings.pc);
  startAudio(s, s.boot.pcUsable ? s.settings.pc : std::string(), bootTickClock(s));
  const std::uint64_t t2 = SDL_GetTicksNS();
  if (!bootGame(s)) {
    error = s.boot.error;
    message(h, std::string("Cannot start: ") + error);
    return false;
  }
  const std::uint64_t t3 = SDL_GetTicksNS();

  // Must come between the boot and buildView, which reads the chapter through l.game.runtime.
  takeBootedGame(l);
  if (!buildView(l, error)) {
    SDL_Log("%s", error.c_str());
    message(h, std::string("Cannot start: ") + error);
    return false;
  }
  if (h.hudPcDir) h.hudPcDir(game::hudPcDirOf(s.settings, s.boot.pcUsable), game::bloodColour(s.settings, texturePacks()));
  const std::uint64_t now = SDL_GetTicksNS();
  SDL_Log("start: %.0f ms (regions %.0f, sound %.0f, game %.0f, view and HUD %.0f)", msBetween(t0, now),
          msBetween(t0, t1), msBetween(t1, t2), msBetween(t2, t3), msBetween(t3, now));

  // Only an offline game that did start closes the one set up on the online
  // pages: a start that failed leaves the player that game.
  if (!host && h.closeOnlineSetUp) h.closeOnlineSetUp();
  startInput(l);
  startClock(l);
  return true;
}

// The boot's host owns the runtime and the loop holds a plain pointer to it. That pointer has to
// be taken again after each boot, or it would still point to the runtime that was replaced. It may
// become null.
void takeBootedGame(MainLoop& l) {
  game::Runtime* rt = l.s.boot.host.runtime.get();
  l.game.runtime = rt;
  // The runtime asks the view of the moment, whichever that is.
  if (rt) setUpBootedRuntime(*rt, &l.game.view, l.w.bot.get());
}

// The runtime is taken even when the catch-up failed, because restarts on the way may already have
// replaced it.
bool caughtUp(MainLoop& l, bool caught) {
  takeBootedGame(l);
  return caught && l.game.runtime;
}

bool restartGame(MainLoop& l) {
  // A world still being prepared for the old game's next chapter is of no
  // use to the new one.
  game::viewPrefetch().finish();
  const bool booted = restartBoot(l.s);
  // Taken after a failed boot as well, so the loop does not keep a pointer to the old game.
  takeBootedGame(l);
  if (l.snapshot) l.snapshot->valid = false;  // nothing of the old game is blended in
  if (!booted) SDL_Log("game over: the game cannot start again: %s", l.s.boot.error.c_str());
  return booted;
}

// The error text can be dropped here: startGame has already passed it to the setup window's hook.
bool startGameFromMenu(MainLoop& l) {
  std::string error;
  return startGame(l, nullptr, error);
}

}  // namespace vesk
