// The cut-scene viewer in the interactive session: the Scenes page's texts
// and codes (the cast kept in the settings), the start of the chosen scene
// from the menus, and the game screen's steps: the seek a rendered frame,
// the step after each tick, the cast on the game and the kept music.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

#include "game/sceneview/scene_view.h"
#include "src/game_screen/free_cam_input.h"

namespace vesk {
struct FrontendWiring;
struct LoopHooks;
struct MainLoop;
struct MenuPassHooks;
struct NoticeFrame;

namespace game {
class LaunchConfig;
class Runtime;
}

struct SceneViewSession {
  game::SceneView view;
  bool backAsked = false;  // Esc asked to go back to the Scenes page
  FreeCamKeys camKeys;       // the free camera's held keys, drag and zoom
  std::uint64_t camStep = 0;  // ns of the free camera's last step; 0 none yet
  bool optionsTaken = false;  // the command line's choices are the viewer's
  bool redraw = false;        // an event it took since the last pass
  int hintShown = 0;          // the hints' level as the last pass saw it

  // The command line's choices, once, before the Scenes page or the viewer
  // first shows: --scene-no-subtitles starts the subtitles off, and
  // --scene-view's scene is the row, with its players, models and cast;
  // without a scene of its own the edited models, the PC's when pcPassed.
  void takeOptions(const MainLoop& l, bool pcPassed);

  // The viewer's choices after one code of the Scenes page: the settings
  // keep the cast, a play asks the menus to start the viewer.
  void command(MainLoop& l, FrontendWiring& wiring, int code);
  // The game pass's input gathering, before the ticks: the free camera's
  // step, the cast on the game, the seek while it seeks (12 ms of it, in a
  // scripted run 120 frames, the game's quiet automatic fire on the seats),
  // and the kept music started again after a rewind. As the seek reaches
  // the scene, before its first tick, the sound starts clean and the
  // watching is logged. True when the
  // picture changes: the seek ran, the free camera moved, the hints faded or
  // an event was taken since the last pass.
  bool frame(MainLoop& l);
  // One tick's gun input: the viewer's rule (autofire until the scene has
  // started, then every gun at rest).
  void tickInput(game::Runtime& rt) const;
  // While it seeks: a black screen with its lines, true; else false.
  bool picture(MainLoop& l, int width, int height) const;
  // The step after each game tick; the scene's end is logged.
  void ticked(game::Runtime& rt);
  // One event of the game screen while the viewer is on: true when it was
  // the viewer's. Esc (a pad's B) goes back, R (X) and the right mouse
  // button replay, H hides the hints, A (LB) opens the actor panel, where
  // Up and Down choose a role and Left and Right its actor. Space (A) and
  // the left button pause (replay once over), S (Y) runs at half speed, F
  // (a stick) flies the free camera, C (RB) switches the clean view, T
  // (D-pad down) the subtitles, and 1 to 3 the hit sparks, muzzle flashes
  // and blood, kept in the settings file. Every press notes the input time.
  bool event(MainLoop& l, FrontendWiring& wiring, const SDL_Event& e);
  // The event itself, without the note of a redraw.
  bool takeEvent(MainLoop& l, FrontendWiring& wiring, const SDL_Event& e);
  // Plays the scene again from its kept moment (not while seeking), its
  // sound from a clean start: the sound unpaused, the music and every sound
  // stopped, the sound board reset (the kept music follows); the picture
  // unblended and the ticks from now.
  void replay(MainLoop& l);
  // The key hints show over the picture: a scene plays (or is over) and
  // they are not hidden.
  bool hintsShown() const;
  // The hints' part of a frame's notices.
  void hints(NoticeFrame& f) const;
  // A key, button or pad press: the time the hints show from (ms, never 0).
  void noteInput(const MainLoop& l);
  // The window lost the focus: a playing scene pauses with its sound.
  void focusLost(MainLoop& l);
  // Whether the game's ticks wait: the viewer seeks, is paused or is over.
  bool held() const;
  // The viewer's copies of the three effect settings.
  void effectsFrom(const game::LaunchConfig& settings);
  // The free camera's step of a pass; the view draws from it while it flies
  // over the playing or ended scene. True when it moved.
  bool cameraFrame(MainLoop& l);
  // Ends the viewing: idle, the free camera stopped, the cast off the game.
  void close(MainLoop& l);
};

// Binds the session's viewer into the front end's Scenes page, the menus'
// start of the viewer and the game screen's hooks. Leaving the game or
// starting another from the menus ends the viewing (the cast is taken off
// the game).
void installSceneViewSession(SceneViewSession& session, FrontendWiring& wiring, MenuPassHooks& menus,
                             LoopHooks& loop);

}  // namespace vesk
