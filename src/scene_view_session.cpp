/*
 * Carries one cut-scene view from the menus into a running game and back. A menu code goes through
 * command, which records the choice and leaves a request; the viewer's start then begins the view
 * on a runtime, frame advances it, and close puts it back to idle. The installed hooks hold the
 * session and the wiring by reference, so both must outlive them.
 */
#include "src/scene_view_session.h"

#include <SDL3/SDL.h>

#include <array>

#include "game/audio/audio.h"
#include "game/frontend/frontend.h"
#include "game/runtime/runtime.h"
#include "game/sceneview/scenes_choice.h"
#include "game/session/autofire.h"
#include "game/settings/launch_config.h"
#include "src/frontend_wiring.h"
#include "src/game_hooks.h"
#include "src/loop_hooks.h"
#include "src/main_loop.h"
#include "src/menu_pass.h"
#include "src/menu_requests.h"
#include "src/scene_viewer_start.h"

namespace vesk {
namespace {

// The wall time the seek takes of each rendered frame.
constexpr double kSeekBudgetMs = 12.0;

}  // namespace

void SceneViewSession::command(MainLoop& l, FrontendWiring& wiring, int code) {
  const game::ScenesOutcome out = game::scenesChoice(view, code, wiring.pcPassed);
  // Handled apart from play, so a new cast is saved at once even when no scene starts.
  if (out.castChanged) {
    game::LaunchConfig& edited = l.w.setupSettings;
    edited.scenecast = view.castString();
    edited.save(l.s.settingsFolder + "launcher.ini");
  }
  if (out.play) {
    // The start reads the request: the scene, its players, models and cast.
    l.s.run.sceneEntry = view.row;
    l.s.scene.entry = view.row;
    l.s.scene.players = view.players;
    l.s.scene.models = view.models;
    l.s.scene.cast = view.castString();
    wiring.asks.request = kSceneViewer;
  }
}

void SceneViewSession::frame(MainLoop& l) {
  if (!l.game.runtime) return;
  game::Runtime& rt = *l.game.runtime;
  if (view.state == game::SceneView::kSeeking) {
    std::array<bool, 4> held{};
    // One held array serves all the game frames of this seek call and is all false again on the
    // next rendered frame.
    view.seek(rt, kSeekBudgetMs, [&held](game::Runtime& r) { game::autofire(r, r.frameNumber, held); });
    // The seek can itself end the view, so the state is tested again to log why.
    if (view.state == game::SceneView::kIdle) SDL_Log("cut-scene viewer: %s", view.message.c_str());
  }
  view.applyCast(rt);
  if (view.musicPending) {
    // Cleared before the cue, so a request plays at most once; with no audio or with music 0 it is
    // dropped, not kept for later.
    view.musicPending = false;
    if (rt.audio && view.music != 0) rt.audio->cue(view.music);
  }
}

void SceneViewSession::close(MainLoop& l) {
  // The free camera can be active while the view is idle, so both must be off to skip the rest.
  if (view.state == game::SceneView::kIdle && !view.freeCam.active) return;
  view.state = game::SceneView::kIdle;
  view.freeCam.stop();
  if (l.game.runtime) view.applyCast(*l.game.runtime);
}

// Must run after buildFrontend, leaveGame and startGameFromMenu have their first functions: each
// is moved into a wrapper that calls it, and a later plain assignment would lose the wrapper.
void installSceneViewSession(SceneViewSession& session, FrontendWiring& wiring, MenuPassHooks& menus,
                             LoopHooks& loop) {
  GameHooks& game = loop.game;
  // The front end's Scenes page gets its texts and codes once it is built.
  auto build = std::move(menus.screens.buildFrontend);
  menus.screens.buildFrontend = [build, &session, &wiring] {
    const bool built = build && build();
    if (built && wiring.frontend && wiring.loop) {
      MainLoop& l = *wiring.loop;
      game::Frontend& f = *wiring.frontend;
      if (!session.view.castFrom(l.w.setupSettings.scenecast)) session.view.castFrom("");
      f.scenesText = [&session, &wiring] { return game::scenesText(session.view, wiring.pcPassed); };
      f.scenesCommand = [&session, &wiring](int code) { session.command(*wiring.loop, wiring, code); };
    }
    return built;
  };
  menus.menu.scenesAction = [&session, &wiring](int code) {
    if (wiring.loop) session.command(*wiring.loop, wiring, code);
  };
  menus.requests.startSceneViewer = [&session, &wiring] {
    if (!wiring.loop) return false;
    game::SceneView& view = session.view;
    SceneViewerHooks hooks;
    hooks.selected = [&view] { return view.row; };
    hooks.begin = [&view](game::Runtime& rt) { view.begin(rt); };
    hooks.fromSaveState = [] { return false; };
    hooks.promptStyle = [&view](int style) { view.padStyle = style; };
    // A failed start ends like close, but keeps the error as a new message for the page.
    hooks.failed = [&view](const std::string& error) {
      view.message = error;
      view.messageNew = true;
      view.state = game::SceneView::kIdle;
      view.freeCam.stop();
    };
    return startSceneViewer(*wiring.loop, hooks);
  };
  game.sceneViewer = [&session] { return session.view.state != game::SceneView::kIdle; };
  game.sceneViewerFrame = [&session](MainLoop& l) { session.frame(l); };
  game.sceneViewerTicked = [&session](game::Runtime& rt) { session.view.afterFrame(rt); };
  game.sceneViewerClose = [&session, &wiring] {
    if (wiring.loop) session.close(*wiring.loop);
  };
  loop.leaveGame = [&session, leave = std::move(loop.leaveGame)](MainLoop& l) {
    // Closed first, so the cast is applied while the game's runtime is still in place.
    session.close(l);
    if (leave) leave(l);
  };
  loop.startGameFromMenu = [&session, start = std::move(loop.startGameFromMenu)](MainLoop& l) {
    session.close(l);
    // With no earlier function to call, the start counts as failed.
    return start && start(l);
  };
}

}  // namespace vesk
