#include "src/frontend/scene_view_session.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "game/audio/audio.h"
#include "game/frontend/frontend.h"
#include "game/runtime/runtime.h"
#include "game/sceneview/scene_table.h"
#include "game/sceneview/scenes_choice.h"
#include "game/view/game_view.h"
#include "game/settings/launch_config.h"
#include "game/view/frame_snapshot.h"
#include "render/gl.h"
#include "render/overlay.h"
#include "render/renderer.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/game_hooks.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_pass.h"
#include "src/menus/menu_requests.h"
#include "src/game_screen/overlay_notices.h"
#include "src/game_screen/overlay_texts.h"
#include "src/game_screen/free_cam_input.h"
#include "src/loop/game_screen.h"
#include "src/game_screen/photo_session.h"
#include "src/menus/scene_viewer_start.h"

namespace vesk {
namespace {

// The wall time the seek takes of each rendered frame; in a scripted run,
// which counts its time by passes, the frames it runs in each, so that where
// the seek stands at a script's pass does not depend on the machine's speed.
constexpr double kSeekBudgetMs = 12.0;
constexpr std::uint64_t kScriptedSeekFrames = 120;
// The sound command with which the game starts its play: every sound off.
constexpr std::uint32_t kPlayStartSound = 0xBE5000;
constexpr std::uint64_t kNsPerMs = 1'000'000;

// The viewer's keys and pad buttons.
enum class Key {
  kNone, kBack, kReplay, kHints, kActors, kUp, kDown, kLeft, kRight,
  kPause, kSlow, kFreeCam, kCleanView, kSubtitles, kSparks, kFlash, kBlood,
  kCamFast, kCamSmooth
};
struct KeyRow {
  std::uint32_t input;
  Key key;
};
constexpr KeyRow kViewerKeys[] = {
    {SDLK_ESCAPE, Key::kBack},     {SDLK_BACKSPACE, Key::kBack},  {SDLK_R, Key::kReplay},
    {SDLK_RETURN, Key::kReplay},   {SDLK_KP_ENTER, Key::kReplay}, {SDLK_H, Key::kHints},
    {SDLK_A, Key::kActors},        {SDLK_UP, Key::kUp},           {SDLK_DOWN, Key::kDown},
    {SDLK_LEFT, Key::kLeft},       {SDLK_RIGHT, Key::kRight},     {SDLK_SPACE, Key::kPause},
    {SDLK_P, Key::kPause},         {SDLK_S, Key::kSlow},          {SDLK_M, Key::kSlow},
    {SDLK_F, Key::kFreeCam},       {SDLK_C, Key::kCleanView},     {SDLK_T, Key::kSubtitles},
    {SDLK_1, Key::kSparks},        {SDLK_2, Key::kFlash},         {SDLK_3, Key::kBlood},
};
constexpr KeyRow kViewerButtons[] = {
    {SDL_GAMEPAD_BUTTON_EAST, Key::kBack},           {SDL_GAMEPAD_BUTTON_WEST, Key::kReplay},
    {SDL_GAMEPAD_BUTTON_SOUTH, Key::kPause},         {SDL_GAMEPAD_BUTTON_START, Key::kPause},
    {SDL_GAMEPAD_BUTTON_NORTH, Key::kSlow},          {SDL_GAMEPAD_BUTTON_RIGHT_STICK, Key::kFreeCam},
    {SDL_GAMEPAD_BUTTON_LEFT_STICK, Key::kFreeCam},  {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, Key::kCleanView},
    {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, Key::kActors}, {SDL_GAMEPAD_BUTTON_DPAD_UP, Key::kUp},
    {SDL_GAMEPAD_BUTTON_DPAD_DOWN, Key::kDown},      {SDL_GAMEPAD_BUTTON_DPAD_LEFT, Key::kLeft},
    {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, Key::kRight},    {SDL_GAMEPAD_BUTTON_BACK, Key::kBack},
};

// What a key or button does while the free camera flies: C and a pad's
// Back smooth it, the left stick latches its speed, and the pad's shoulders
// are the camera's own (they move it down and up).
Key underFreeCam(Key key, bool pad, std::uint32_t input) {
  if (key == Key::kCleanView) return pad ? Key::kNone : Key::kCamSmooth;
  if (pad && input == SDL_GAMEPAD_BUTTON_BACK) return Key::kCamSmooth;
  if (pad && input == SDL_GAMEPAD_BUTTON_LEFT_STICK) return Key::kCamFast;
  if (key == Key::kActors && pad) return Key::kNone;
  return key;
}

// The three effect switches of the viewer's 1, 2 and 3.
using EffectFlag = game::LaunchConfig::Flag game::LaunchConfig::*;
constexpr EffectFlag kEffects[] = {&game::LaunchConfig::hitsparks, &game::LaunchConfig::muzzleflash,
                                   &game::LaunchConfig::bloodparticles};

template <std::size_t N>
Key keyOf(const KeyRow (&rows)[N], std::uint32_t input) {
  for (const KeyRow& r : rows)
    if (r.input == input) return r.key;
  return Key::kNone;
}

}  // namespace

void SceneViewSession::command(MainLoop& l, FrontendWiring& wiring, int code) {
  const game::ScenesOutcome out = game::scenesChoice(view, code, wiring.pcPassed);
  // A cast from the command line is this run's alone: nothing is kept.
  if (out.castChanged && !l.s.run.castGiven) {
    game::LaunchConfig& edited = l.w.setupSettings;
    edited.scenecast = view.castString();
    edited.save(l.s.settingsFolder + "launcher.ini");
  }
  if (out.play) {
    // The start reads the request: the scene, its players, models and cast.
    // The scene's entry is the viewer start's own, for its boot only.
    l.s.scene.entry = view.row;
    l.s.scene.players = view.players;
    l.s.scene.models = view.models;
    l.s.scene.cast = view.castString();
    wiring.asks.request = kSceneViewer;
  }
}

namespace {

// A camera moved by more than float noise: the smoothed turn decays towards
// zero without reaching it.
bool cameraMoved(const Camera& a, const Camera& b) {
  constexpr float kEps = 1e-5f;
  const auto apart = [](float x, float y) { return std::fabs(x - y) > kEps; };
  return apart(a.pos[0], b.pos[0]) || apart(a.pos[1], b.pos[1]) || apart(a.pos[2], b.pos[2]) ||
         apart(a.yaw, b.yaw) || apart(a.pitch, b.pitch) || apart(a.fovY, b.fovY);
}

// The overlay of the seek's lines over the black screen, made on first use
// for the run.
Overlay* seekOverlay() {
  static Overlay overlay;
  static int state = 0;
  if (state == 0) {
    std::string error;
    state = overlay.init(error) ? 1 : -1;
    if (state < 0) SDL_Log("cut-scene viewer: %s", error.c_str());
  }
  return state == 1 ? &overlay : nullptr;
}

}  // namespace

bool SceneViewSession::frame(MainLoop& l) {
  if (!l.game.runtime) return false;
  game::Runtime& rt = *l.game.runtime;
  bool changed = std::exchange(redraw, false);
  changed = cameraFrame(l) || changed;
  view.applyCast(rt);
  effectsFrom(l.s.settings);
  bool started = false;
  if (view.state == game::SceneView::kSeeking) {
    changed = true;
    if (l.keys.scripted())
      view.seekByFrames(rt, kScriptedSeekFrames, game::quietAutofire);
    else
      view.seek(rt, kSeekBudgetMs, game::quietAutofire);
    // The seek's frames are no base for a blend.
    if (l.snapshot) l.snapshot->valid = false;
    // A scene the play does not reach: back to the Scenes page, which says why.
    if (view.state == game::SceneView::kIdle) {
      SDL_Log("cut-scene viewer: %s", view.message.c_str());
      backAsked = true;
    }
    // The scene starts with its keys shown.
    started = view.state == game::SceneView::kPlaying;
    if (started) noteInput(l);
  }
  // The hints fade out over a held scene too.
  NoticeFrame hint;
  hints(hint);
  const int level = hint.hints ? hintLevel(hint.panelOpen, hint.viewerState, hint.hintTime, l.clock.now() / kNsPerMs)
                               : 0;
  changed = std::exchange(hintShown, level) != level || changed;
  if (view.musicPending) {
    view.musicPending = false;
    // Before the scene's first tick nothing of the silent seek rings on:
    // the game's start of play sounds first, then the kept moment's music.
    if (started && rt.audio) {
      rt.audio->silence();
      rt.audio->cue(kPlayStartSound);
    }
    if (started)
      SDL_Log("cut-scene viewer: watching from frame %llu, music 0x%06X",
              static_cast<unsigned long long>(view.watchFrame), static_cast<unsigned>(view.music));
    if (rt.audio && view.music != 0) rt.audio->cue(view.music);
  }
  return changed;
}

void SceneViewSession::tickInput(game::Runtime& rt) const {
  game::viewerGunInput(rt, view.state == game::SceneView::kPlaying, view.running);
}

bool SceneViewSession::picture(MainLoop& l, int width, int height) const {
  if (view.state != game::SceneView::kSeeking || !l.game.runtime) return false;
  gl::Viewport(0, 0, width, height);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (Overlay* o = seekOverlay()) {
    o->setText(view.lines(*l.game.runtime), height >= 720 ? 2 : 1);
    o->draw(width, height);
  }
  return true;
}

void SceneViewSession::ticked(game::Runtime& rt) {
  const bool playing = view.state == game::SceneView::kPlaying;
  view.afterFrame(rt);
  if (playing && view.state == game::SceneView::kOver)
    SDL_Log("cut-scene viewer: the scene is over (frame %llu)", static_cast<unsigned long long>(rt.frameNumber));
}

bool SceneViewSession::event(MainLoop& l, FrontendWiring& wiring, const SDL_Event& e) {
  // What the viewer takes may change the picture of a held scene.
  const bool taken = takeEvent(l, wiring, e);
  redraw = redraw || taken;
  return taken;
}

bool SceneViewSession::takeEvent(MainLoop& l, FrontendWiring& wiring, const SDL_Event& e) {
  // The flying free camera takes its movement keys, drag and wheel first.
  if (view.freeCam.active && freeCamEvent(camKeys, e, false)) return true;
  Key key = Key::kNone;
  const bool pad = e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
  const bool keyPress = e.type == SDL_EVENT_KEY_DOWN && !e.key.repeat;
  // Every press shows the hints again, before what it does.
  if (keyPress || pad || e.type == SDL_EVENT_MOUSE_BUTTON_DOWN) noteInput(l);
  std::uint32_t input = 0;
  if (keyPress) {
    // The hints name the keys now, or the style the settings force; a
    // volume or media key leaves them as they are.
    if (!isSystemKey(e.key.scancode, e.key.key))
      view.padStyle = promptStyleAfter(view.padStyle, e, l.s.settings.padprompts);
    input = static_cast<std::uint32_t>(e.key.key);
    key = keyOf(kViewerKeys, input);
  } else if (e.type == SDL_EVENT_MOUSE_BUTTON_DOWN || e.type == SDL_EVENT_MOUSE_BUTTON_UP) {
    // The left button pauses, the right one replays; the others and the
    // releases are the viewer's too, so that no shot reaches the game.
    if (e.type == SDL_EVENT_MOUSE_BUTTON_UP) return true;
    if (e.button.button == SDL_BUTTON_LEFT) {
      key = Key::kPause;
    } else if (e.button.button == SDL_BUTTON_RIGHT) {
      key = Key::kReplay;
    } else {
      return true;
    }
  } else if (pad) {
    view.padStyle = promptStyleAfter(view.padStyle, e, l.s.settings.padprompts);
    input = e.gbutton.button;
    key = keyOf(kViewerButtons, input);
  }
  if (view.freeCam.active) key = underFreeCam(key, pad, input);
  const bool panel = view.castOpen;
  // The pad's D-pad down is the subtitles' switch outside the actor panel.
  if (pad && key == Key::kDown && !panel) key = Key::kSubtitles;
  game::Runtime* rt = l.game.runtime;
  const bool watching = view.state == game::SceneView::kPlaying || view.state == game::SceneView::kOver;
  switch (key) {
    case Key::kNone: return false;
    case Key::kBack: backAsked = true; return true;
    case Key::kReplay:
      replay(l);
      return true;
    case Key::kHints: view.hintsHidden = !view.hintsHidden; return true;
    case Key::kActors: view.castOpen = !view.castOpen; return true;
    case Key::kUp:
    case Key::kDown:
      if (!panel) return false;
      view.castRole = (view.castRole + (key == Key::kDown ? 1 : 3)) % 4;
      return true;
    case Key::kLeft:
    case Key::kRight:
      if (!panel) return false;
      command(l, wiring, (key == Key::kRight ? game::kScenesNextActor : game::kScenesPrevActor) + view.castRole);
      return true;
    case Key::kPause:
      if (view.state == game::SceneView::kOver) {
        replay(l);
      } else if (view.state == game::SceneView::kPlaying) {
        view.paused = !view.paused;
        if (l.s.audio) l.s.audio->pause(view.paused);
      }
      return true;
    case Key::kSlow: view.slow = !view.slow; return true;
    case Key::kFreeCam:
      if (watching && l.game.view && rt) {
        view.freeCamToggle(l.game.view->camera);
        camKeys.clear();
        camStep = 0;
      }
      return true;
    case Key::kCamFast: view.freeCam.fast = !view.freeCam.fast; return true;
    case Key::kCamSmooth: view.freeCam.slowCam = !view.freeCam.slowCam; return true;
    case Key::kCleanView: view.cleanView = !view.cleanView; return true;
    case Key::kSubtitles: view.subtitles = !view.subtitles; return true;
    case Key::kSparks:
    case Key::kFlash:
    case Key::kBlood: {
      const EffectFlag flag = kEffects[static_cast<int>(key) - static_cast<int>(Key::kSparks)];
      game::LaunchConfig& running = l.s.settings;
      running.*flag = running.*flag ? 0 : 1;
      game::LaunchConfig& edited = l.w.setupSettings;
      for (const EffectFlag f : kEffects) edited.*f = running.*f;
      edited.save(l.s.settingsFolder + "launcher.ini");
      effectsFrom(running);
      return true;
    }
  }
  return false;
}

void SceneViewSession::takeOptions(const MainLoop& l, bool pcPassed) {
  if (std::exchange(optionsTaken, true)) return;
  if (l.s.run.sceneNoSubtitles) view.subtitles = false;
  // --scene-view opens its scene with its players, models and cast;
  // without it the page starts on the models the settings choose, the PC's
  // only when their files passed the check.
  const SceneRequest& asked = l.s.scene;
  const int rows = static_cast<int>(game::sceneEntries().size());
  if (l.s.run.start.sceneEntry < 0 || asked.entry < 0 || asked.entry >= rows) {
    view.models = pcPassed && l.w.setupSettings.models == 1 ? 1 : 0;
    return;
  }
  view.row = asked.entry;
  view.players = std::clamp(asked.players, 1, 4);
  view.models = asked.models == 1 ? 1 : 0;
  if (l.s.run.castGiven && !view.castFrom(asked.cast)) view.castFrom("");
}

void SceneViewSession::noteInput(const MainLoop& l) {
  view.keysShownAt = std::max<std::uint64_t>(l.clock.now() / kNsPerMs, 1);
}

void SceneViewSession::focusLost(MainLoop& l) {
  // Away from the window a playing scene waits, its sound with it; only a
  // key brings it back.
  if (view.state != game::SceneView::kPlaying || view.paused) return;
  view.paused = true;
  if (l.s.audio) l.s.audio->pause(true);
}

void SceneViewSession::replay(MainLoop& l) {
  if (!l.game.runtime || view.state == game::SceneView::kSeeking) return;
  if (!view.replay(*l.game.runtime)) return;
  SDL_Log("cut-scene viewer: replay");
  // The kept moment sounds afresh: nothing of the last play rings on, the
  // sound board starts clean, and the kept music starts again next frame.
  if (l.s.audio) {
    l.s.audio->pause(false);
    l.s.audio->silence();
  }
  // The picture starts at the kept moment, not blended from the last one,
  // and the ticks run from now on.
  if (l.snapshot) l.snapshot->valid = false;
  l.ticks.next = l.clock.now();
  noteInput(l);
}

bool SceneViewSession::hintsShown() const {
  return view.state >= game::SceneView::kPlaying && !view.hintsHidden;
}

void SceneViewSession::hints(NoticeFrame& f) const {
  f.hints = hintsShown();
  f.panelOpen = view.castOpen;
  f.viewerState = view.state;
  f.hintTime = view.keysShownAt;
  if (f.hints) f.hintLines = view.hintLines();
}

void SceneViewSession::effectsFrom(const game::LaunchConfig& settings) {
  for (std::size_t i = 0; i < std::size(kEffects); ++i) view.fx[i] = settings.*kEffects[i] != 0;
}

bool SceneViewSession::held() const {
  return view.state != game::SceneView::kIdle && (view.state != game::SceneView::kPlaying || view.paused);
}

bool SceneViewSession::cameraFrame(MainLoop& l) {
  game::GameView* gv = l.game.view.get();
  const bool watching = view.state == game::SceneView::kPlaying || view.state == game::SceneView::kOver;
  if (!view.freeCam.active || !watching) {
    if (gv && gv->cameraOverride == &view.freeCam.camera) gv->cameraOverride = nullptr;
    return false;
  }
  const Camera before = view.freeCam.camera;
  const float dt = freeCamDt(l.clock.now(), camStep, l.inputTest());
  view.freeCam.step(freeCamInput(camKeys, view.freeCam.fast, dt), dt);
  if (gv) gv->cameraOverride = &view.freeCam.camera;
  return cameraMoved(before, view.freeCam.camera);
}

void SceneViewSession::close(MainLoop& l) {
  backAsked = false;
  view.castOpen = false;
  if (view.state == game::SceneView::kIdle && !view.freeCam.active) return;
  view.state = game::SceneView::kIdle;
  // A paused scene paused the sound too; the menus get it back.
  if (view.paused && l.s.audio) l.s.audio->pause(false);
  view.paused = view.slow = false;
  view.freeCam.stop();
  camKeys.clear();
  if (l.game.view && l.game.view->cameraOverride == &view.freeCam.camera) l.game.view->cameraOverride = nullptr;
  if (l.game.runtime) view.applyCast(*l.game.runtime);
}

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
      // The kept cast, unless the command line gave one.
      if (!l.s.run.castGiven && !session.view.castFrom(l.w.setupSettings.scenecast)) session.view.castFrom("");
      session.takeOptions(l, wiring.pcPassed);
      f.scenesText = [&session, &wiring] { return game::scenesText(session.view, wiring.pcPassed); };
      f.scenesCommand = [&session, &wiring](int code) { session.command(*wiring.loop, wiring, code); };
    }
    return built;
  };
  // The Scenes page's keys choose among its scenes while its list shows
  // (not the cast panel).
  menus.menu.view = [&session, view = std::move(menus.menu.view)] {
    MenuView v = view ? view() : MenuView{};
    if (v.page == kScenesPage && !session.view.castOpen) {
      v.scenesList = true;
      v.scene = session.view.row;
      v.scenes = static_cast<int>(game::sceneEntries().size());
    }
    return v;
  };
  menus.menu.scenesAction = [&session, &wiring](int code) {
    if (wiring.loop) session.command(*wiring.loop, wiring, code);
  };
  // VESK_MENU_PCMODE's viewer steps choose the scene the viewer opens at.
  menus.scripts.sceneEntry = [&session](int entry) {
    const int n = static_cast<int>(game::sceneEntries().size());
    if (n > 0) session.view.row = std::clamp(entry, 0, n - 1);
  };
  menus.requests.startSceneViewer = [&session, &wiring] {
    if (!wiring.loop) return false;
    session.takeOptions(*wiring.loop, wiring.pcPassed);
    game::SceneView& view = session.view;
    SceneViewerHooks hooks;
    hooks.selected = [&view] { return view.row; };
    hooks.begin = [&view](game::Runtime& rt) { view.begin(rt); };
    hooks.fromSaveState = [] { return false; };
    hooks.promptStyle = [&view](int style) { view.padStyle = style; };
    hooks.failed = [&view](const std::string& error) {
      view.message = error;
      view.messageNew = true;
      view.state = game::SceneView::kIdle;
      view.freeCam.stop();
    };
    return startSceneViewer(*wiring.loop, hooks);
  };
  game.sceneViewerEvent = [&session, &wiring](const SDL_Event& e) {
    return wiring.loop != nullptr && session.event(*wiring.loop, wiring, e);
  };
  game.sceneViewerFocusLost = [&session, &wiring] {
    if (wiring.loop) session.focusLost(*wiring.loop);
  };
  game.sceneViewerBack = [&session] { return std::exchange(session.backAsked, false); };
  game.sceneViewer = [&session] { return session.view.state != game::SceneView::kIdle; };
  game.sceneViewerHold = [&session] { return session.held(); };
  game.sceneViewerSlow = [&session] { return session.view.state != game::SceneView::kIdle && session.view.slow; };
  game.sceneViewerCleanView = [&session] {
    const int state = session.view.state;
    return session.view.cleanView && (state == game::SceneView::kPlaying || state == game::SceneView::kOver);
  };
  game.sceneViewerNoSubtitles = [&session] {
    return session.view.state != game::SceneView::kIdle && !session.view.subtitles;
  };
  game.freeCamRelease = [&session, release = std::move(game.freeCamRelease)] {
    session.camKeys.clear();
    if (release) release();
  };
  game.sceneViewerFrame = [&session](MainLoop& l) { return session.frame(l); };
  game.sceneViewerInput = [&session](game::Runtime& rt) { session.tickInput(rt); };
  game.sceneViewerPicture = [&session](MainLoop& l, int width, int height) {
    return session.picture(l, width, height);
  };
  game.sceneViewerTicked = [&session](game::Runtime& rt) { session.ticked(rt); };
  // The status lines go with the HUD while the seek runs or the hints are
  // hidden; the hints of a playing scene show over the picture.
  game.sceneViewerLines = [&session](const MainLoop& l) {
    const game::SceneView& view = session.view;
    if (view.state == game::SceneView::kIdle || session.hintsShown() || !l.game.runtime)
      return std::vector<std::string>{};
    return view.lines(*l.game.runtime);
  };
  game.sceneViewerHints = [&session](NoticeFrame& f) { session.hints(f); };
  game.sceneViewerClose = [&session, &wiring] {
    if (wiring.loop) session.close(*wiring.loop);
  };
  loop.leaveGame = [&session, leave = std::move(loop.leaveGame)](MainLoop& l) {
    session.close(l);
    if (leave) leave(l);
  };
  loop.startGameFromMenu = [&session, start = std::move(loop.startGameFromMenu)](MainLoop& l) {
    session.close(l);
    return start && start(l);
  };
}

}  // namespace vesk
