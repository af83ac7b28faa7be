// The pause menu once a game pass before the ticks: leaving the cut-scene
// viewer, the menu's inputs and what it offers, its frame, the requests of
// its items, and the online game told of the pause; then the hold-to-skip.
#include <SDL3/SDL.h>

#include <cmath>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "src/loop/game_screen.h"
#include "src/loop/main_loop.h"
#include "src/start/vr_session_settings.h"

namespace vesk {
namespace {

bool call(const std::function<bool()>& f) { return f && f(); }

constexpr float kPictureHalfHeight = 192;  // the game picture's, in game 2D units

// The item at a point of a picture of width x height: the menu lies in a
// 640 x 480 space centred across it and scaled to its height.
int itemAt(const MainLoop& l, float x, float y, int width, int height) {
  if (!l.hooks.game.pauseItemAt || height < 1) return -1;
  const float s = static_cast<float>(height) / 480;
  return l.hooks.game.pauseItemAt((x - (static_cast<float>(width) / 2 - 320 * s)) / s, y / s);
}

}  // namespace

bool GameScreen::leaveViewer(MainLoop& l) {
  const GameHooks& h = l.hooks.game;
  if (!call(h.sceneViewerBack)) return false;
  if (h.sceneViewerClose) h.sceneViewerClose();
  if (l.hooks.leaveGame) l.hooks.leaveGame(l);
  if (l.setupEnabled && l.frontendBuilt) {
    l.w.screenState = h.backToMenu ? h.backToMenu(l) : kMenuScreen;
    if (l.w.screenState != kSetupScreen && h.screenScenes) h.screenScenes();
  } else {
    l.running = false;
  }
  return true;
}

int GameScreen::pointerItem(const MainLoop& l) {
  const game::GunState& gun = l.guns[0];
  return itemAt(l, gun.x, gun.y, l.windowWidth, l.windowHeight);
}

void GameScreen::vrPointer(MainLoop& l) {
  // The aim points at the game's picture on the headset's panel, as wide as
  // the picture of the aspect setting at the panel's height.
  VrScene::PauseAim aim;
  if (!l.w.vr->pauseAim(aim) || aim.panelHeight < 1) return;
  const int width =
      static_cast<int>(std::lround(aim.panelHeight * vrScreenHalfWidth(l.s.settings.aspect) / kPictureHalfHeight));
  float x = 0, y = 0;
  game::GameView::fromArcade(aim.x, aim.y, width, aim.panelHeight, x, y);
  const int item = itemAt(l, x, y, width, aim.panelHeight);
  if (item < 0) return;
  l.pauseInput.pointerItem = item;
  l.pauseInput.pointerMoved = true;
  if (aim.pulled) l.pauseInput.select = true;
}

void GameScreen::pauseOffer(MainLoop& l) {
  const GameHooks& h = l.hooks.game;
  const bool viewer = call(h.sceneViewer), vr = l.w.vr != nullptr;
  game::Pause& p = l.pause;
  p.offline = !l.online();
  p.onlineGame = l.online();
  p.retryShown = retryAvailable(l);
  p.settingsShown = !vr && !viewer && !l.attractDemo && !l.inputTest();
  p.photoShown = !vr && !viewer && (!l.inputTest() || l.inputTestPhoto);
}

bool GameScreen::pauseStep(MainLoop& l) {
  const GameHooks& h = l.hooks.game;
  game::Runtime& rt = *l.game.runtime;
  if (leaveViewer(l)) return false;

  if (l.w.vr && !l.attractDemo && call(h.vrMenuPressed)) {
    l.pauseInput.toggle = true;
    SDL_Log("vr: the pause button (%s)", l.pause.open ? "Continue" : "pause");
  }
  if (l.paused) {
    l.pauseInput.pointerItem = pointerItem(l);
    if (l.w.vr && l.game.view) vrPointer(l);
  }
  pauseOffer(l);
  if (call(h.sceneViewer) && l.pause.open) {
    // The viewer has a pause of its own; the game's voices play on.
    l.pause.leave();
  }
  if (!call(h.photoMode)) l.pause.frame(rt, l.pauseInput);
  l.pauseInput = game::PauseInput{};
  if (requests.photo) {
    requests.photo = false;
    if (h.enterPhotoMode) h.enterPhotoMode(l);
  }
  l.paused = l.pause.open || call(h.photoMode);
  if (l.online()) {
    l.s.online->setPaused(l.paused);
    if (l.paused) l.s.online->idle();
  }

  bool left = false;
  if (requests.leave) {
    requests.leave = false;
    left = true;
    if (l.setupEnabled)
      backToMenus(l);
    else
      l.running = false;
  }
  if (requests.retry) {
    requests.retry = false;
    l.pause.open = false;
    l.pause.selected = 0;
    l.paused = false;
    if (l.s.audio) l.s.audio->silence();
    if (!h.retryChapter(l)) {
      if (l.setupEnabled)
        backToMenus(l);
      else
        l.running = false;
    }
    return false;
  }
  holdToSkip(l);
  return !left;
}

}  // namespace vesk
