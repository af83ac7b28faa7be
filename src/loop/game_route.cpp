// The game's event route: each event goes to the first receiver that takes
// it, from the VR back end and the cut-scene viewer through the typing mode,
// the held keys and the pads to the seats' mice, touches and keys.
#include <SDL3/SDL.h>

#include <algorithm>

#include "game/runtime/runtime.h"
#include "game/session/seat_join.h"
#include "port/layout.h"
#include "src/loop/game_screen.h"
#include "src/loop/main_loop.h"
#include "util/display.h"

namespace vesk {
namespace {

// These index KeyBinds::keys. Actions 0 to 3 are the aim keys, so a loop that runs while action is
// below kAimActions covers them and stops before Fire at 4.
constexpr int kAimActions = 4, kFire = 4, kReload = 5, kStart = 6, kPause = 7;

bool isKey(const SDL_Event& e) {
  return e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP;
}
bool isReturn(SDL_Keycode k) { return k == SDLK_RETURN || k == SDLK_KP_ENTER; }
// An action has two key slots, and either one matches. Code 0 is refused first, so a key event
// without a scancode cannot match a slot that holds 0.
bool bound(const game::KeyBinds& keys, int action, SDL_Scancode code) {
  const auto& pair = keys.keys[static_cast<std::size_t>(action)];
  return code != 0 && (pair[0] == code || pair[1] == code);
}
// The number keys ask this before they choose a weapon, so a digit that some seat has bound does
// only its bound action.
bool boundAnywhere(const game::LaunchConfig& settings, SDL_Scancode code) {
  for (const game::KeyBinds& keys : settings.keyBinds)
    for (int action = 0; action < game::kKeyActions; ++action)
      if (bound(keys, action, code)) return true;
  return false;
}
bool fullscreenKey(const SDL_KeyboardEvent& k) {
  return k.key == SDLK_F11 || (isReturn(k.key) && (k.mod & SDL_KMOD_ALT) != 0);
}
// F1 to F24: the main loop's own keys and keys the attract lets pass.
bool functionKey(SDL_Scancode code) {
  // Two ranges are needed because SDL's scancodes for F13 to F24 do not follow on from F12.
  return (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) ||
         (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24);
}
// A seat that a hook named: one of the four, or none.
bool validSeat(int seat) { return seat >= 0 && seat < 4; }

}  // namespace

bool pseudoMouse(SDL_MouseID mouse) {
  return mouse == SDL_TOUCH_MOUSEID || mouse == SDL_PEN_MOUSEID;
}

bool isSystemKey(SDL_Scancode code, SDL_Keycode key) {
  // Scancode ranges in SDL3's numbering: none, Print Screen, Application,
  // Mute and the volume keys, the modifiers, Media Play and Pause, and Media
  // Fast Forward through Media Select.
  struct Range {
    int first, last;
  };
  static constexpr Range kCodes[] = {{0, 0},     {70, 70},   {101, 101}, {127, 129},
                                     {224, 231}, {262, 263}, {265, 272}};
  // Keycodes that have no character are the scancode with SDLK_SCANCODE_MASK set, so 127 to 129
  // give one run of mute, volume up and volume down.
  constexpr SDL_Keycode kMute = SDLK_SCANCODE_MASK | 127, kVolumeDown = SDLK_SCANCODE_MASK | 129;
  for (const Range& r : kCodes)
    if (code >= r.first && code <= r.last) return true;
  // The keycode is tested as well as the scancode, which catches a layout that puts mute or volume
  // on another physical key.
  return key >= kMute && key <= kVolumeDown;
}

int nameEntryCode(const SDL_KeyboardEvent& k) {
  // SDL's letter keycodes are the lower-case characters, so the offset from SDLK_A is added to
  // 'A': the C key gives 2 + 65 = 67, with or without Shift.
  if (k.key >= SDLK_A && k.key <= SDLK_Z) return static_cast<int>(k.key - SDLK_A) + 'A';
  if (k.key == SDLK_1 && (k.mod & SDL_KMOD_SHIFT) != 0) return '!';
  switch (k.key) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_MINUS:
      return '-';
    case SDLK_PERIOD:
      return '.';
    case SDLK_SLASH:
      return '?';
    default:
      return -1;
  }
}

// The setting is held to 5 to 20 and divided by 10: 3 gives 0.5, 10 gives 1.0 and 30 gives 2.0.
float mouseFactor(int sensitivity) {
  const int s = std::min(sensitivity, 20);
  return s >= 5 ? static_cast<float>(s) / 10 : 0.5f;
}

// Both axes take their margin from the height. In a 1280 by 720 window m is 36, so x runs from -36
// to 1316 and y from -36 to 756, and the aim can leave the picture a little but not get lost.
void relativeAimMove(game::GunState& gun, float dx, float dy, int width, int height) {
  const float m = 0.05f * static_cast<float>(height);
  gun.x = std::clamp(gun.x + dx, -m, static_cast<float>(width) + m);
  gun.y = std::clamp(gun.y + dy, -m, static_cast<float>(height) + m);
}

// An input setting of 0 means the mouse. The call has a side effect: while player 2 plays with the
// mouse, an unknown real mouse claims the first or second place just by being asked about. With
// both players on mice, mice 5, 8 and 9 asking in that order get seats 0, 1 and 0.
int MouseSeats::seatOf(SDL_MouseID mouse, int p1input, int p2input) {
  const bool p2Mouse = p2input == 0;
  if (pseudoMouse(mouse) || mouse == 0 || (haveFirst && mouse == first))
    return p2Mouse && p1input != 0 ? 1 : 0;
  // Without a mouse for player 2 the places stay unclaimed, so the choice of first and second
  // mouse is still open if the setting changes later.
  if (!p2Mouse) return 0;
  if (!haveFirst) {
    haveFirst = true;
    first = mouse;
    return 0;
  }
  if (!haveSecond) {
    haveSecond = true;
    second = mouse;
    SDL_Log("player 2: mouse %u", static_cast<unsigned>(mouse));
    return 1;
  }
  return mouse == second ? 1 : 0;
}

void MouseSeats::moved(SDL_MouseID mouse) {
  // Mouse 0 is the desktop cursor, player 1's whatever the other mice do:
  // it is no mouse of its own for two-mouse play.
  if (mouse != 0 && !pseudoMouse(mouse) && std::find(used.begin(), used.end(), mouse) == used.end())
    used.push_back(mouse);
}

// The first mouse keeps its claim. The second place is free again, and the next mouse other than
// the first that asks for a seat takes it, which may be the same one as before.
void MouseSeats::cutToFirst() {
  if (used.size() > 1) used.erase(used.begin() + 1, used.end());
  haveSecond = false;
  second = 0;
}

void GameScreen::beforeEvents(MainLoop& l) {
  // A gap in the pass count means another screen ran in between and may have taken the key
  // releases. After pass 41, pass 42 keeps the held keys and pass 50 drops them. The starting
  // value of -2 makes the first game pass count as a gap too.
  if (lastGamePass + 1 != static_cast<std::int64_t>(l.passes)) {
    heldKeys.reset();
    leftHeld = false;
    heldAtStart = true;
  }
  lastGamePass = l.passes;
  const bool typing = l.s.run.start.typing && !l.online() && !l.attractDemo;
  const bool viewer = l.hooks.game.sceneViewer && l.hooks.game.sceneViewer();
  // Worked out once before the queue is drained, so the events of one pass are judged by the same
  // answer even if one of them pauses the game.
  typingInPlay = typing && !viewer && !l.paused && !l.pause.open && l.game.runtime &&
                 l.hooks.game.typingInPlay && l.hooks.game.typingInPlay(*l.game.runtime);
  if (typing && l.w.window && !SDL_TextInputActive(l.w.window)) SDL_StartTextInput(l.w.window);
}

void GameScreen::events(MainLoop& l) {
  beforeEvents(l);
  const int state = l.w.screenState;
  // The screen state is tested before SDL_PollEvent. Once an event changes the screen, nothing
  // more is taken from the queue, and the remaining events wait for the next screen.
  for (SDL_Event e; l.w.screenState == state && SDL_PollEvent(&e);) route(l, e);
  if (l.w.screenState == state) vrFocus(l);
}

// The order of the receivers is the rule here: an earlier one hides the event from those below it.
// The event is not const because a pad press in the attract is rewritten as a key.
bool GameScreen::route(MainLoop& l, SDL_Event& e) {
  const GameHooks& h = l.hooks.game;
  game::Runtime& rt = *l.game.runtime;
  const bool viewer = h.sceneViewer && h.sceneViewer();
  const bool pauseOpen = l.pause.open;
  if (l.vrTakes(e)) return true;
  if (viewer && !l.attractDemo && h.sceneViewerEvent && h.sceneViewerEvent(e)) return true;
  if (h.photoModeEvent && h.photoModeEvent(e)) return true;

  const bool typingMode = l.s.run.start.typing;
  if (typingMode) {
    // The release is recorded before the typing mode can take the event, or the key would stay
    // marked as held. The bounds match the 512 bits of heldKeys, whose set and reset throw outside
    // them.
    if (e.type == SDL_EVENT_KEY_UP && e.key.scancode > 0 && e.key.scancode < 512)
      heldKeys.reset(e.key.scancode);
    if (typingInPlay && h.qwelEvent && h.qwelEvent(e)) return true;
    // In a typing game that is not in play at the moment, character keys are swallowed here so
    // that they do not act as seat keys. The name entry is left out because it needs the letters.
    const bool typingIdle = !typingInPlay && !l.online() && !l.attractDemo && !viewer &&
                            !l.paused && !pauseOpen && !rt.name_entry_active();
    if (typingIdle) {
      if (e.type == SDL_EVENT_TEXT_INPUT) return true;
      const SDL_Keycode k = e.key.key;
      // Digits and the space are not counted, so ';' (59) is swallowed while '5' and the space bar
      // (32) go on to the weapon and seat keys.
      const bool printable =
          (k >= SDLK_A && k <= SDLK_Z) || (k >= 33 && k <= 126 && !(k >= '0' && k <= '9'));
      if (isKey(e) && printable &&
          (e.key.mod & (SDL_KMOD_CTRL | SDL_KMOD_ALT | SDL_KMOD_GUI)) == 0) {
        // The return below skips the general tracking of held keys, so the state is recorded here.
        if (e.key.scancode > 0 && e.key.scancode < 512) heldKeys.set(e.key.scancode, e.key.down);
        return true;
      }
    }
  }

  if (isKey(e) && !e.key.repeat && e.key.scancode > 0 && e.key.scancode < 512) {
    // Outside the typing mode only keys bound to Fire or Start for some seat are tracked.
    bool tracked = typingMode;
    for (const game::KeyBinds& keys : l.s.settings.keyBinds)
      tracked =
          tracked || bound(keys, kFire, e.key.scancode) || bound(keys, kStart, e.key.scancode);
    if (tracked) heldKeys.set(e.key.scancode, e.key.down);
  }
  if ((e.type == SDL_EVENT_MOUSE_BUTTON_DOWN || e.type == SDL_EVENT_MOUSE_BUTTON_UP) &&
      e.button.button == SDL_BUTTON_LEFT)
    leftHeld = e.button.down;

  // In the attract a pad press is turned into a key event and stays on the route, so leaveAttract
  // handles it like the keyboard. In a game the pad's receiver takes the event itself.
  if (l.attractDemo && h.padMenuKey) {
    SDL_Event key{};
    if (h.padMenuKey(e, key)) e = key;
  } else if (!l.attractDemo && h.padEvent && h.padEvent(e)) {
    return true;
  }
  // While an online game waits for players, Return answers the wait and goes no further, so it
  // cannot also act as a seat's bound key.
  if (l.online() && e.type == SDL_EVENT_KEY_DOWN && !e.key.repeat && isReturn(e.key.key) &&
      h.awaitedPlayers && h.awaitedPlayers()) {
    if (h.dropContinue) h.dropContinue();
    return true;
  }
  if (e.type == SDL_EVENT_QUIT || e.type == SDL_EVENT_WINDOW_CLOSE_REQUESTED) {
    l.running = false;
    return true;
  }
  if (l.attractDemo && leaveAttract(l, e)) return true;

  switch (e.type) {
    case SDL_EVENT_FINGER_DOWN:
    case SDL_EVENT_FINGER_UP:
    case SDL_EVENT_FINGER_CANCELED:
      // SDL can make finger events out of mouse and pen input. Counting those would turn ordinary
      // clicks into touches.
      if (e.tfinger.touchID == SDL_MOUSE_TOUCHID || e.tfinger.touchID == SDL_PEN_TOUCHID)
        return false;
      if (e.type != SDL_EVENT_FINGER_DOWN) {
        // A finger put down before this screen ran lifts without having been counted, so the count
        // stops at 0.
        touches = std::max(0, touches - 1);
      } else if (++touches >= 2 && !l.paused) {
        // The reload goes to the seat that touches aim for, by the same rule as in seatOf: player
        // 2 only when player 2 uses the mouse and player 1 does not.
        const bool p2 = l.s.settings.p2input == 0 && l.s.settings.p1input != 0;
        l.guns[p2 ? 1 : 0].reload = true;
      }
      return true;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
      return mouseButton(l, e.button);
    case SDL_EVENT_MOUSE_WHEEL:
      // Wheel up asks for the previous weapon (-1 offline, code 1 online) and wheel down for the
      // next (1 offline, code 2 online).
      if (e.wheel.y != 0 && rt.weaponsOn && !l.paused && !(e.wheel.which == 0 && l.twoMouse)) {
        const int seat = mice.seatOf(e.wheel.which, l.s.settings.p1input, l.s.settings.p2input);
        if (e.wheel.y > 0)
          weapon(l, seat, -1, 1);
        else
          weapon(l, seat, 1, 2);
        return true;
      }
      return false;
    case SDL_EVENT_MOUSE_BUTTON_UP:
      if (e.button.button == SDL_BUTTON_LEFT) {
        const int seat = mice.seatOf(e.button.which, l.s.settings.p1input, l.s.settings.p2input);
        // Unlike the press, the release is not held back by the pause or the light guns, so a
        // button let go during either does not leave the seat firing.
        if (validSeat(seat)) l.guns[static_cast<std::size_t>(seat)].held = false;
      }
      return false;
    case SDL_EVENT_WINDOW_FOCUS_LOST:
      // Without this a key held down as the window loses focus could go on moving the aim.
      l.aimKeys = {};
      if (h.freeCamRelease) h.freeCamRelease();
      if (viewer) {
        if (h.sceneViewerFocusLost) h.sceneViewerFocusLost();
      } else if (!l.online() && !l.w.automated && rt.mem.u16(port::A::kMode) == 4 && !pauseOpen &&
                 !(h.photoMode && h.photoMode())) {
        l.pause.focus(false);
      }
      return false;
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
      return key(l, e.key);
    case SDL_EVENT_MOUSE_MOTION:
      motion(l, e.motion);
      return false;
    default:
      return false;
  }
}

bool GameScreen::leaveAttract(MainLoop& l, const SDL_Event& e) {
  // Tested before the keys that end the attract, so switching to fullscreen leaves the demo
  // running.
  if (e.type == SDL_EVENT_KEY_DOWN && fullscreenKey(e.key)) {
    if (l.w.window) util::toggleFullscreen(l.w.window);
    return true;
  }
  // Keys refused here stay on the route, so F12 still takes its picture during the attract.
  const bool key = e.type == SDL_EVENT_KEY_DOWN && !isSystemKey(e.key.scancode, e.key.key) &&
                   !functionKey(e.key.scancode) && (e.key.mod & SDL_KMOD_ALT) == 0 &&
                   e.key.key != SDLK_LALT && e.key.key != SDLK_RALT;
  if (!key && e.type != SDL_EVENT_MOUSE_BUTTON_DOWN) return false;
  l.attractDemo = false;
  // The game is left before the menu opens. leaveGame stops the music and backToMenu starts the
  // menu's song, so the other order could silence that song.
  if (l.hooks.leaveGame) l.hooks.leaveGame(l);
  l.w.screenState = l.hooks.game.backToMenu ? l.hooks.game.backToMenu(l) : kMenuScreen;
  if (l.attractOrigin == 2 && l.frontendBuilt && l.hooks.game.screenScenes)
    l.hooks.game.screenScenes();
  return true;
}

// The two codes describe the same change in two notations, and only one is used. Online the input
// has room for two seats, so a change for seat 2 or 3 is dropped.
void GameScreen::weapon(MainLoop& l, int seat, int offline, int online) {
  if (!validSeat(seat)) return;
  if (l.online()) {
    if (seat < 2) l.onlineInput.weapon[static_cast<std::size_t>(seat)] = online;
    return;
  }
  game::Runtime& rt = *l.game.runtime;
  // With soloSeat2 set, seats 0 and 1 change places: a request from seat 0 is written for seat 1.
  // Seats 2 and 3 keep their own.
  const int to = seat < 2 && rt.soloSeat2 != 0 ? 1 - seat : seat;
  rt.weapons.switchRequest[static_cast<std::size_t>(to)] = offline;
}

bool GameScreen::mouseButton(MainLoop& l, const SDL_MouseButtonEvent& b) {
  // This comes before the pause test, so in two-mouse play the desktop cursor's click cannot
  // choose a menu item either.
  if (b.which == 0 && l.twoMouse) return true;
  if (l.paused) {
    l.pauseInput.select = true;
    return true;
  }
  // Clicks of real mice are dropped while the light guns are active. Touches and pens still shoot.
  if (!pseudoMouse(b.which) && l.lightGuns.active()) return true;
  const int seat = mice.seatOf(b.which, l.s.settings.p1input, l.s.settings.p2input);
  if (!validSeat(seat)) return true;
  game::GunState& gun = l.guns[static_cast<std::size_t>(seat)];
  // A pen's middle button reloads like the right one, while the middle button of a mouse joins the
  // seat.
  if (b.button == SDL_BUTTON_RIGHT ||
      (b.button == SDL_BUTTON_MIDDLE && b.which == SDL_PEN_MOUSEID)) {
    gun.reload = 1;
  } else if (b.button == SDL_BUTTON_LEFT) {
    // The trigger marks this one pull, while held lasts until the button's release clears it.
    gun.trigger = gun.held = true;
  } else if (b.button == SDL_BUTTON_MIDDLE) {
    l.join(seat);
  }
  return true;
}

bool GameScreen::key(MainLoop& l, const SDL_KeyboardEvent& k) {
  const GameHooks& h = l.hooks.game;
  game::Runtime& rt = *l.game.runtime;
  const game::LaunchConfig& settings = l.s.settings;
  // Held states are updated before the return for releases and repeats, and also while paused.
  // Moved below it, a released key would stay down. Everything after that return sees fresh
  // presses only.
  for (std::size_t seat = 0; seat < 4; ++seat) {
    const game::KeyBinds& keys = settings.keyBinds[seat];
    for (int action = 0; action < kAimActions; ++action)
      if (bound(keys, action, k.scancode))
        l.aimKeys[seat][static_cast<std::size_t>(action)] = k.down;
    if (!k.repeat && bound(keys, kFire, k.scancode)) l.guns[seat].held = k.down;
  }
  if (!k.down || k.repeat) return true;

  const bool alt = (k.mod & SDL_KMOD_ALT) != 0, ctrl = (k.mod & SDL_KMOD_CTRL) != 0;
  const bool nameEntry = rt.name_entry_active();
  if (k.scancode >= SDL_SCANCODE_1 && k.scancode < SDL_SCANCODE_1 + 6 && !ctrl && rt.weaponsOn &&
      !l.paused && !boundAnywhere(settings, k.scancode)) {
    const int weaponNo = k.scancode - SDL_SCANCODE_1 + 1;
    // The number keys act for seat 0. Key 3 gives 100 + 3 - 1 = 102 offline and 3 + 2 = 5 online,
    // since codes 1 and 2 there mean previous and next.
    weapon(l, 0, 100 + weaponNo - 1, weaponNo + 2);
  }
  bool pauseKey = false;
  for (const game::KeyBinds& keys : settings.keyBinds)
    pauseKey = pauseKey || bound(keys, kPause, k.scancode);
  // Escape ends a running calibration first and touches the pause only when there is none. It also
  // works during the name entry, where the bound pause key is ignored because it may be a letter
  // of the name.
  if (k.key == SDLK_ESCAPE) {
    if (h.wiimoteCalibrating && h.wiimoteCalibrating()) {
      if (h.cancelWiimoteCalibration) h.cancelWiimoteCalibration();
    } else if (l.lightGuns.calibrating >= 0) {
      l.lightGuns.calibrating = -1;
      l.lightGuns.shotIndex = 0;
    } else {
      l.pauseInput.toggle = true;
    }
  } else if (pauseKey && !nameEntry) {
    l.pauseInput.toggle = true;
  }
  if (k.key == SDLK_F9 && !l.paused && l.lightGuns.active()) l.lightGuns.startCalibration();
  // Alt is left out here and in the name entry, so Alt+Enter changes the window without also
  // choosing an item or ending the name.
  if (l.paused && !alt) {
    if (isReturn(k.key) || k.key == SDLK_SPACE) l.pauseInput.select = true;
    if (k.key == SDLK_DOWN || k.key == SDLK_KP_2) l.pauseInput.down = true;
    if (k.key == SDLK_UP || k.key == SDLK_KP_8) l.pauseInput.up = true;
  }
  if (nameEntry && !l.online() && !alt) {
    if (const int code = nameEntryCode(k); code >= 0) rt.name_entry_key(code);
  }
  // Alt+Enter and F11 belong to the window: no seat's binding sees them.
  if (fullscreenKey(k)) {
    if (l.w.window) util::toggleFullscreen(l.w.window);
    return true;
  }
  if (l.s.run.devLines && k.key == SDLK_N) {
    l.stepRequested = true;
    return true;
  }
  if (k.key == SDLK_F7) {
    l.trailer = !l.trailer;
    trailerNoteAt = l.clock.now();
  }
  // A paused game lets only F1 and F12 past this point, so Start, Fire and Reload presses do not
  // reach the seats.
  if (l.paused && k.key != SDLK_F1 && k.key != SDLK_F12) return true;
  if (k.key == SDLK_F12) {
    l.shot.due = true;
    return true;
  }
  if (k.key == SDLK_F1 && (!l.s.interactive || l.s.run.devLines || l.s.run.devKeys)) {
    devLines = !devLines;
    return true;
  }
  if (k.key == SDLK_F3 && l.online()) {
    if (h.cycleNetInfo) h.cycleNetInfo(l, l.setupEnabled);
    return true;
  }
  if (ctrl && (k.scancode == SDL_SCANCODE_1 || k.scancode == SDL_SCANCODE_1 + 1) && !l.online() &&
      h.cheatsOn && h.cheatsOn()) {
    const int player = k.scancode - SDL_SCANCODE_1;
    // Each player has one bit and the key flips it: with player 1 already on (1), Ctrl+2 gives 1 ^
    // 2 = 3, and pressing it again gives 1.
    rt.infiniteSeats ^= 1u << player;
    // A game played with it keeps no high score, even once it is off again.
    if ((rt.infiniteSeats >> player & 1) != 0) rt.cheatUsed = true;
    rt.seatMostRounds[static_cast<std::size_t>(player)] = 0;
    rt.seatMostLives[static_cast<std::size_t>(player)] = 0;
    SDL_Log("cheat: player %d infinite rounds / lives %s", player + 1,
            (rt.infiniteSeats >> player & 1) != 0 ? "on" : "off");
    return true;
  }
  // Online only this computer's two possible seats read the keyboard, whatever the number of seats
  // in the game.
  const int seats = l.online() ? 2 : rt.seat_count();
  for (int seat = 0; seat < seats; ++seat) {
    const game::KeyBinds& keys = settings.keyBinds[static_cast<std::size_t>(seat)];
    game::GunState& gun = l.guns[static_cast<std::size_t>(seat)];
    if (bound(keys, kStart, k.scancode)) {
      // The second player's Start is the keyboard's own start key: online it
      // joins this computer's second seat in four-seat co-op when it has
      // one, else this computer's player.
      if (seat == 1)
        game::keyStartJoin(rt, game::JoinContext{l.online(), l.online() && l.s.online->secondSeat() >= 0}, l.joins);
      else
        l.join(seat);
    }
    if (bound(keys, kFire, k.scancode)) gun.trigger = true;
    if (bound(keys, kReload, k.scancode)) gun.reload = 1;
  }
  return true;
}

void GameScreen::motion(MainLoop& l, const SDL_MouseMotionEvent& m) {
  // The paused game still updates the aim below, because the pause menu finds the item under the
  // first seat's pointer.
  if (l.paused) {
    l.pauseInput.wheel += m.yrel;
    l.pauseInput.pointerMoved = true;
  }
  if (m.which == 0 && l.twoMouse) return;
  const bool real = !pseudoMouse(m.which);
  // The light guns read the mice themselves; the system mouse does not aim.
  if (real && l.lightGuns.active()) return;
  // Reached only when the light guns are not reading the mice, so mice used as guns do not count
  // towards two-mouse play.
  mice.moved(m.which);
  const game::LaunchConfig& settings = l.s.settings;
  const int seat = mice.seatOf(m.which, settings.p1input, settings.p2input);
  if (!validSeat(seat)) return;
  game::GunState& gun = l.guns[static_cast<std::size_t>(seat)];
  const float factor = mouseFactor(seat == 0 ? settings.mousesens1 : settings.mousesens2);
  // Window coordinates describe one shared cursor, so they cannot serve two mice or relative mode.
  // Those cases add scaled movement instead: at sensitivity 15, a move of 4 shifts the aim by 6.
  // Touches and pens take the position as it is, without the factor.
  if (real && (l.twoMouse || l.relativeMouse || (m.which != 0 && seat != 0))) {
    relativeAimMove(gun, m.xrel * factor, m.yrel * factor, l.windowWidth, l.windowHeight);
  } else {
    gun.x = m.x;
    gun.y = m.y;
  }
  gun.touch = !real;
}

}  // namespace vesk
