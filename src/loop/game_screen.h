// The game screen's own work in a pass, before the ticks: the checks for the
// end of the game and the window's mouse modes, the route of each event to
// the first receiver that takes it, the pause menu and the hold-to-skip of a
// cut-scene.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/loop/game_hooks.h"

namespace vesk {
namespace game {
class Runtime;
struct GunState;
}  // namespace game
struct MainLoop;

// Which seat a mouse aims for: the first real mouse is player 1's, the next
// new one player 2's once player 2 plays with the mouse. The pseudo-mice of
// touches and pens and mouse 0 go to player 2 only when player 1 does not
// play with the mouse.
struct MouseSeats {
  std::vector<SDL_MouseID> used;  // the distinct real mice that moved, in order
  SDL_MouseID first = 0, second = 0;
  bool haveFirst = false, haveSecond = false;

  int seatOf(SDL_MouseID mouse, int p1input, int p2input);
  // A real mouse that moved.
  void moved(SDL_MouseID mouse);
  // Back to one known mouse.
  void cutToFirst();
};

// Whether a mouse event comes from a touch or a pen.
bool pseudoMouse(SDL_MouseID mouse);
// Keys the game never takes from the system: none, Print Screen, the
// Application key, mute, volume and media keys, modifiers.
bool isSystemKey(SDL_Scancode code, SDL_Keycode key);
// The name entry's code of a key press: upper-case letters, 8, 9, 13, '-',
// '.', '?' for the slash, '!' for Shift with 1; -1 for any other key.
int nameEntryCode(const SDL_KeyboardEvent& key);
// The factor of a mouse sensitivity setting on relative motion.
float mouseFactor(int sensitivity);
// Moves an aim by (dx, dy), held within a margin of 5 % of the window's
// height around the window.
void relativeAimMove(game::GunState& gun, float dx, float dy, int width, int height);

// What the relative-mouse decision reads.
struct RelativeMouseCase {
  bool grab = false, twoMouse = false, p1Mouse = false, absoluteSens = false;
  bool lightGuns = false, test = false, inputTest = false, photoMode = false;
};
bool relativeMouseWanted(const RelativeMouseCase& c);

struct GameScreen {
  // The event route's state.
  std::bitset<512> heldKeys;  // Fire and Start keys (every key in the typing mode) held down
  bool leftHeld = false;      // the left mouse button is held
  int touches = 0;            // fingers down
  std::int64_t lastGamePass = -2;
  bool typingInPlay = false;
  bool devLines = false;            // the HUD's developer lines show
  std::uint64_t trailerNoteAt = 0;  // when F7 last toggled the trailer mode

  // The end checks' state.
  bool survivalDue = false, bossDue = false;
  bool attractSeen = false;
  bool relMouseTestDone = false;
  int attractPasses = 0;
  int rememberedW = 0, rememberedH = 0;
  MouseSeats mice;
  // The VR simulation's session focus as last seen, the game frame at
  // which it was lost, and whether the open pause is the one the loss opened.
  bool vrFocused = true;
  std::uint64_t vrAwayFrom = 0;
  bool vrLossPaused = false;

  // The pause and the hold-to-skip.
  PauseRequests requests;
  bool skipping = false;
  double heldSeconds = 0;
  bool heldAtStart = true;
  bool skippable = false;
  bool rewardScene = false;  // a reward scene runs: no hold-to-skip
  std::uint64_t lastClock = 0;
  bool firstClock = true;
  // VESK_SKIP_TRACE: the skip state of every 30th frame of a skippable
  // cut-scene, once a frame.
  bool skipTrace = false;
  std::uint64_t tracedFrame = ~std::uint64_t{0};

  // The checks of the pass: false when one of them ended the pass.
  bool endChecks(MainLoop& l);
  // The pass's events: the held keys forgotten when the previous pass was
  // no game pass, then SDL's queue drained along the route until it is empty
  // or the screen state changes.
  void events(MainLoop& l);
  // One event along the route: true when a receiver took it.
  bool route(MainLoop& l, SDL_Event& e);
  // The pause menu and the hold-to-skip: false when the pass runs no tick
  // (the game screen was left, or the chapter restarts).
  bool pauseStep(MainLoop& l);
  // The item of the pause menu under the first seat's pointer, -1 none.
  static int pointerItem(const MainLoop& l);
  // Whether the chapter can be retried now, which the pause menu's Retry
  // Chapter follows: the chapterretry setting on and the session's retry
  // test passed. The game over's choice asks this too, but an automated
  // run's game over (a CPU player, an input test, checkpoints) restarts by
  // itself, with no one to answer it.
  static bool retryAvailable(const MainLoop& l);
  // A seat's weapon change (the wheel's, a number key's, a pad's): the
  // request of the game logic offline; online the code of the seat's record
  // in this computer's next input (1 previous, 2 next, k + 2 weapon k).
  void weapon(MainLoop& l, int seat, int offline, int online);

 private:
  void beforeEvents(MainLoop& l);
  bool key(MainLoop& l, const SDL_KeyboardEvent& k);
  bool mouseButton(MainLoop& l, const SDL_MouseButtonEvent& b);
  void motion(MainLoop& l, const SDL_MouseMotionEvent& m);
  bool leaveAttract(MainLoop& l, const SDL_Event& e);
  // Whether a seat holds fire for the hold-to-skip: the left button, a
  // held Fire or Start key, a pad's or a Wii Remote's fire.
  bool skipHeld(const MainLoop& l) const;
  // The hold-to-skip on the pass's clock.
  void holdToSkip(MainLoop& l);
  // The trace line of VESK_SKIP_TRACE for a frame of a skippable cut-scene.
  void traceSkip(const MainLoop& l, bool held);
  // In VR the aim stands for the pointer over the paused game: the item
  // it points at, chosen by a trigger pull.
  void vrPointer(MainLoop& l);
  // The cut-scene viewer's request to go back: true when it was taken.
  bool leaveViewer(MainLoop& l);
  // What the pause menu offers now.
  void pauseOffer(MainLoop& l);
  bool modeFinishes(MainLoop& l);
  bool gameOver(MainLoop& l);
  // The grab, relative mode and the crosshairs through a resize.
  void mouseModes(MainLoop& l);
  // Two-mouse play once two mice have moved.
  void twoMice(MainLoop& l);
  // The VR simulation's session focus, after the events.
  void vrFocus(MainLoop& l);
  void backToMenus(MainLoop& l);
  // A finished mode's result: with menus the name entry of a result that
  // waits for a name (its result hook `done` stores the name and shows the
  // mode's table), else the mode's table; without menus the waiting result
  // is stored under the given name and the run ends.
  void toResult(MainLoop& l, bool waiting, const std::string& entry, const std::function<void()>& table,
                const std::function<void(const std::string&)>& done,
                const std::function<void(const std::string&)>& store, const char* name);
};

}  // namespace vesk
