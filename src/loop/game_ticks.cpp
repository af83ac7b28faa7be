// The game's part of a pass before the drawing: the pass's time base, the
// local guns turned into the game logic's input, and the fixed ticks, each
// one game frame with the steps around it.
#include <SDL3/SDL.h>

#include <algorithm>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "game/input/light_gun_settings.h"
#include "game/modes/weapon_defs.h"
#include "game/session/autofire.h"
#include "game/session/cheats.h"
#include "game/session/gun_area.h"
#include "game/session/gun_rules.h"
#include "game/session/hand_test.h"
#include "game/session/whizzo_clock.h"
#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/loop/chapter_worlds.h"
#include "src/start/dev_switches.h"
#include "src/loop/key_script.h"
#include "src/loop/live_settings.h"
#include "src/loop/main_loop.h"
#include "src/loop/seat_input.h"

namespace vesk {
namespace {

constexpr const char* kPhaseWords[] = {"normal", "play", "boss", "magician"};
constexpr std::uint16_t kGameModePlay = 4;

}  // namespace

bool MainLoop::gameTicks() {
  // Passes that start right after a swap that waited for the display take
  // its even rhythm instead of the swap's jitter.
  vsync = online() || inputTest() ? 0 : w.pacing.vsyncPeriod;
  passStart = now = clock.now();
  if (vsync != 0 && estimate != 0 && passStart >= lastPresent && passStart - lastPresent <= vsync / 2)
    now = estimate + (passStart - lastPresent);

  // The devices give the seats' guns in a game; the cut-scene viewer's
  // ticks take their input from its own rule instead.
  const GameHooks& h = hooks.game;
  const bool viewer = h.sceneViewer && h.sceneViewer();
  // The kernel's guns and mice are read for the game's light guns, and
  // outside the attract for players 1 and 2 both on the mouse while SDL sees
  // only one of them.
  const game::LaunchConfig& c = s.settings;
  lightGuns.evdevPoll(lightGuns.active() ||
                      (!attractDemo && c.p1input == 0 && c.p2input == 0 && !twoMouse));
  if (!attractDemo) {
    if (!viewer && hooks.applyDevices) hooks.applyDevices(*this);
    if (!viewer) lightGuns.apply(*game.runtime, guns.data(), pause.open, windowWidth, windowHeight);
    // A finished calibration is kept for the next game and the next start;
    // a scripted input test leaves the player's settings alone, and only a
    // run with the setup window saves them.
    static const std::string kNoFolder;
    keepGunCalibration(lightGuns, s.settings, inputTest() ? nullptr : &w.setupSettings,
                       s.launcher ? s.settingsFolder : kNoFolder);
    if (!viewer && hooks.applyRemotes) hooks.applyRemotes(*this);
  }
  if ((attractDemo || viewer) && hooks.idleRemotes) hooks.idleRemotes(*this);
  tests.beforePause(*this);
  if (!screen.pauseStep(*this)) return false;
  if (!attractDemo && hooks.aimPads) hooks.aimPads(*this);
  if (paused && !stepRequested)
    for (game::GunState& gun : guns) gun.trigger = gun.reload = false;
  // The free cameras and the viewer's seek move before the ticks, so that a
  // held game (the viewer seeking, paused or over; photo mode) still moves
  // them; what the viewer changed is drawn even when no tick runs.
  if (h.freeCamFrame) h.freeCamFrame(*this);
  const bool viewerChanged = h.sceneViewerFrame && h.sceneViewerFrame(*this);

  TickPass p;
  p.now = now;
  p.paused = paused;
  p.step = stepRequested;
  p.fastForward = screen.skipping;
  p.inputTest = inputTest();
  p.whizzo = game::gWhizzo.level >= 1 && game::gWhizzo.level <= 3;
  // The cut-scene viewer holds the ticks while it seeks, is paused or is
  // over, and in slow motion a tick takes two periods.
  const auto& viewerHold = h.sceneViewerHold;
  p.viewerHold = viewerHold && viewerHold();
  p.slowMotion = h.sceneViewerSlow && h.sceneViewerSlow();
  // No tick runs while a light gun or a Wii Remote is calibrated: the player
  // cannot shoot meanwhile.
  const auto calibrating = [this, &h] {
    return lightGuns.calibrating >= 0 || (h.wiimoteCalibrating && h.wiimoteCalibrating());
  };
  p.calibrating = calibrating();
  runTicks(ticks, p, game::gWhizzo, [this] { return tick(); },
           [this, &viewerHold, &calibrating] {
             const bool shotStops = shot.due && !w.checkpoints.empty();
             if (paused) stepRequested = false;
             // A fast-forward stops with the cut-scene.
             const bool skipOver = screen.skipping && !(hooks.game.canSkipCutscene &&
                                                        hooks.game.canSkipCutscene(*this));
             // A scene that ends (or a viewer that stops) takes no more ticks.
             const bool viewerStops = viewerHold && viewerHold();
             // An online game's frame that ends it is the last: the end
             // checks start it again at that frame on every PC, however
             // many frames each PC's pass runs.
             const bool onlineOver = online() && game.runtime->menuReturn;
             return shotStops || !running || skipOver || viewerStops || calibrating() ||
                    game.runtime->stopTicking || onlineOver;
           });
  if (hooks.inputTestStep) hooks.inputTestStep(1, *game.runtime, windowWidth, windowHeight);

  // A pass with no new game frame and nothing else to show draws nothing;
  // an online game's status text is drawn while it shows.
  const bool idle = ticks.passTicks == 0 && !s.settings.smooth && !paused && !stepRequested &&
                    !inputTest() && !shot.due && !p.calibrating && !viewerChanged && s.run.renderFps < 0 &&
                    s.settings.framerate >= 0 && renders > 0 && (!online() || s.online->message().empty());
  if (!idle) return true;
  // A held viewer's schedule restarts every pass: its idle pass waits a
  // period, as a game waits for its next tick, rather than spin.
  const std::uint64_t sleep = p.viewerHold ? ticks.period : idleSleep(ticks, clock.now());
  if (sleep != 0) clock.sleep(sleep);
  return false;
}

void MainLoop::seatInputs(game::Runtime& rt) {
  const int seats = rt.seat_count();
  // While a name is entered only the front seats aim by keys.
  const int keySeats = rt.name_entry_active() ? std::min(seats, 2) : seats;
  for (int seat = 0; seat < keySeats; ++seat)
    game::keyAim(guns[static_cast<std::size_t>(seat)], aimKeys[static_cast<std::size_t>(seat)], windowWidth,
                 windowHeight);
  // The picture's half width this frame: the CPU teammates treat it as what
  // they see, and a seat's point within it is on the picture.
  const float pictureHalfW = game::gameHalfW(s.settings.aspect, windowWidth, windowHeight);
  if (s.boot.team) s.boot.team->setHalfWidth(std::clamp(pictureHalfW, 128.0f, 1000.0f));
  const float halfW = pictureHalfW - 0.001f;
  for (int seat = 0; seat < seats; ++seat) {
    const int from = sourceSeat(seat, rt.soloSeat2 != 0);
    game::GunState& gun = guns[static_cast<std::size_t>(from)];
    float x = 0, y = 0, ax = 0, ay = 0;
    game::gunPoint(gun, windowWidth, windowHeight, x, y);
    crt.toSource(x, y, windowWidth, windowHeight);
    game::GameView::toArcade(x, y, windowWidth, windowHeight, ax, ay);
    const bool atEdge = game::gunAtEdge(gun, windowWidth, windowHeight);
    const bool edgeReload = game::edgeReloadNow(rt, seat, atEdge, s.settings.edgereload != 0);
    seatInput(gun, ax, ay, halfW, atEdge, edgeReload, rt.gunInput[static_cast<std::size_t>(seat)]);
    gun.trigger = gun.reload = false;
  }
  // A seat played with a light gun takes its best weapon on a shot when the
  // weapons' options say so; the other seats keep theirs.
  const bool autoBest = game::weaponOptions().autoBestLightGun;
  for (int seat = 0; seat < 4; ++seat)
    rt.weapons.autoBest[static_cast<std::size_t>(seat)] =
        autoBest && lightGuns.useGun[static_cast<std::size_t>(sourceSeat(seat, rt.soloSeat2 != 0))];
}

void MainLoop::flashFrame(game::Runtime& rt) {
  bool fired = false;
  for (int seat = 0; seat < rt.seat_count(); ++seat)
    fired = fired || (rt.gunInput[static_cast<std::size_t>(seat)].fire && s.settings.bots[static_cast<std::size_t>(seat)] == 0);
  flash.frame(fired && game::gunFlashOn(s.settings) && rt.mem.s16(port::A::kMode) == kGameModePlay);
}

void MainLoop::noteModeFinishes(game::Runtime& rt) {
  // Online the end is only noted: the end checks settle the online game
  // before the finish, since the other computers may still be behind.
  const GameHooks& h = hooks.game;
  if (rt.bossMode.id >= 2 && rt.bossMode.id <= 6 && (online() ? rt.bossMode.state == 4 : rt.bossMode.finished)) {
    screen.bossDue = true;
    if (!online() && h.bossModeFinish) h.bossModeFinish(rt);
  }
  if (rt.survival.state != 0 && (online() ? rt.survival.state == 4 : rt.survival.endedNow)) {
    screen.survivalDue = true;
    if (!online() && h.survivalFinish) h.survivalFinish(rt);
  }
}

std::optional<std::uint16_t> MainLoop::tick() {
  game::Runtime& rt = *game.runtime;
  game::applyCheats(rt, online());
  OnlineGame* net = s.online.get();
  if (net && hooks.game.onlineStep && !hooks.game.onlineStep(*this, *net)) return std::nullopt;
  if (!net) {
    const bool localReload = guns[static_cast<std::size_t>(sourceSeat(0, rt.soloSeat2 != 0))].reload;
    game::handTestMouse(rt, w.window, windowWidth, windowHeight);
    seatInputs(rt);
    if (w.vr && attractDemo) {
      // A controller button leaves the attract as Return does.
      if (w.vr->attractButton()) {
        pushKey("Return", true, w.window ? SDL_GetWindowID(w.window) : 0);
        SDL_Log("vr: the attract: a controller button, the main menu");
      }
    } else if (w.vr) {
      w.vr->gunTick(rt, localReload);
    }
    // The CPU player overrides what the devices gave its seats, counting the
    // ticks of the whole run; without one, --autofire plays. Team play reads
    // the human seats' input of this tick, the typing mode's shots among it.
    if (w.bot)
      w.bot->frame(rt, ticks.totalTicks);
    else if (s.run.autofire)
      game::autofire(rt, rt.frameNumber, autofireHeld);
    if (s.run.start.typing && hooks.game.qwelBefore)
      hooks.game.qwelBefore(rt, gameTickHz(s.settings.gamespeed, bootTickClock(s)));
    if (s.boot.team) s.boot.team->frame(rt, rt.frameNumber);
    livesOut.tick(rt, s.run.livesOut);
    autoReloadSeats(rt, s.settings.autoreload != 0, [&](int seat) { return game::autoReloadWanted(rt, seat); },
                    reloads);
    rt.scoreDisplay = s.settings.scoredisplay != 0;
    for (const std::uint64_t entry : s.run.startAt)
      if ((entry & 0xFFFFFFFFu) == rt.frameNumber) rt.player_join(static_cast<int>(entry >> 32));
  }
  // The cut-scene viewer's rule overrides every seat's input of the tick.
  if (hooks.game.sceneViewerInput && hooks.game.sceneViewer && hooks.game.sceneViewer())
    hooks.game.sceneViewerInput(rt);
  if (rt.audio) rt.audio->traceFrame = rt.frameNumber;  // the frame of the tick's sound lines
  if (s.settings.smooth) snapshot->take(rt);
  const int before = game::gWhizzo.lastPhase;
  const std::uint16_t units = game::gWhizzo.account(game::gWhizzo.level ? game::whizzoPhase(rt) : 0);
  if (devSwitch("VESK_TRACE_WHIZZO") && game::gWhizzo.lastPhase != before)
    SDL_Log("whizzo: frame %llu phase %s at %.3f s", static_cast<unsigned long long>(rt.frameNumber),
            kPhaseWords[game::gWhizzo.lastPhase], static_cast<double>(clock.now()) / 1e9);
  if (!online())
    rt.bossMode.stepMs = 1000.0 / gameTickHz(s.settings.gamespeed, bootTickClock(s)) * (units ? units : 42) / 42;
  const bool typing = s.run.start.typing && !online();
  flashFrame(rt);
  rt.frame();
  if (net)
    net->after(rt);
  else if (typing && hooks.game.qwelAfter)
    hooks.game.qwelAfter(rt);
  if (hooks.game.sceneViewerTicked) hooks.game.sceneViewerTicked(rt);
  noteModeFinishes(rt);
  if (rt.audio) rt.audio->renderFrame();
  prefetchNextChapter(*this);
  if (rt.startedChapter != -1) {
    lastChapter = rt.startedChapter;
    rt.startedChapter = -1;
  }
  changeChapter(rt);
  tests.afterTick(*this);
  if (s.run.stopAt != 0 && rt.frameNumber >= s.run.stopAt) running = false;
  return units;
}

void MainLoop::changeChapter(game::Runtime& rt) {
  if (!game.view) return;
  const int chapter = rt.mem.u8(port::A::kChapter);
  if (rt.mem.u16(port::A::kMode) != kGameModePlay || chapter > 3 || chapter == viewChapter) return;
  viewChapter = chapter;
  if (!hooks.chapterView) return;  // a loop made without the chapters' worlds keeps its view
  const std::uint64_t start = clock.now();
  bool prepared = false;
  std::string error;
  std::unique_ptr<game::GameView> view = hooks.chapterView(*this, chapter, prepared, error);
  if (!view) {
    SDL_Log("chapter %d: %s", chapter + 1, error.c_str());
    return;
  }
  game.view->renderer.shutdown();
  game.view = std::move(view);
  snapshot->valid = false;
  SDL_Log("chapter %d: the view loaded its world (%s, %.0f ms in this frame)", chapter + 1,
          prepared ? "prepared ahead" : "here", static_cast<double>(clock.now() - start) / 1e6);
}

}  // namespace vesk
