/*
 * Turns SDL events into one frame's menu input and into hook calls for the pages that handle
 * events themselves. A frame starts with begin, which clears the input; route then offers each
 * event to a fixed chain of handlers, where the first to take it ends the walk, and afterEvents
 * adds the pad cursor and the remote click. Held directions, stick values and the pointer position
 * outlive the frame, since SDL reports changes and not states. galleryMotion turns those held
 * values into movement by elapsed time, and galleryCursor settles which cursor is shown.
 */
#include "src/menus/menu_events.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "lang/language.h"
#include "src/loop/main_loop.h"
#include "src/loop/menu_glue.h"
#include "util/display.h"

namespace vesk {
namespace {

// One zoom step multiplies by 1.12 and the opposite one divides by it, so a step in and a step out
// cancel.
constexpr float kZoomStep = 1.12f;
// The turn, pan and zoom values are rates a second, multiplied by the frame's time in
// galleryMotion; kDead is a share of the full deflection.
constexpr float kTurn = 1.6f, kPan = 0.8f, kStickTurn = 2.4f, kTriggerZoom = 1.5f, kDead = 0.2f;
// A longer frame counts as 0.1 s, so the model does not leap after a stall.
constexpr double kMaxGalleryDt = 0.1;

// A stick or trigger value with its dead zone: 0 inside 0.2, rescaled outside.
float live(float v) {
  // The dead zone is subtracted before the rescale, so movement starts from 0 at its edge and not
  // with a jump: 0.2 gives 0, 0.6 gives 0.5 and 1 still gives 1.
  if (std::fabs(v) <= kDead) return 0;
  return (v > 0 ? v - kDead : v + kDead) / (1 - kDead);
}
constexpr int kMenuHeight = 480;
constexpr float kDragTurn = 0.01f;   // radians a point of a turn drag
constexpr float kDimPointer = 0.55f;  // the pointer's brightness over the gallery's model
constexpr int kSplitTitleBottom = 48;  // the split page's title panel, in menu units

// The gallery shown over its split page: the portraits layout with its
// panels up.
bool splitPage(const MenuView& v) { return v.page == kGalleryPage && v.galleryOpen && v.splitSplit(); }

// A window point (after the curvature) on the split page in its menu
// units; false between its columns.
bool splitPoint(const MainLoop& l, float x, float y, int& ux, int& uy) {
  // The columns are laid out in pixels while events come in window points, so the point is scaled
  // first.
  const float k = l.pixelsPerPoint();
  return galleryPoint(gallerySplit(static_cast<float>(l.width), static_cast<float>(l.height)), x * k, y * k, ux, uy);
}

// A window point (after the curvature) in whole menu coordinates.
void menuUnits(const MenuView& v, float x, float y, float& mx, float& my) {
  // A scale of 0, as a view not yet laid out may have, counts as 1 to keep the division valid. The
  // floor matters left of and above the menu: -0.5 becomes -1, where a plain cast to int would
  // give 0, a point inside.
  const float scale = v.scale > 0 ? v.scale : 1;
  mx = std::floor((x - v.offsetX) / scale);
  my = std::floor((y - v.offsetY) / scale);
}

// The rectangle is x, y, width, height, with the far edges outside: {10, 20, 30, 40} holds x from
// 10 up to but not including 40.
bool inside(const std::array<int, 4>& r, float x, float y) {
  return x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3];
}

bool isKey(const SDL_Event& e) { return e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP; }
// True for key repeats too; callers that want the first press alone test the repeat flag
// themselves.
bool isPress(const SDL_Event& e) { return e.type == SDL_EVENT_KEY_DOWN; }
bool isPadButton(const SDL_Event& e) { return e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN; }
bool isPadEvent(const SDL_Event& e) {
  // Relies on SDL numbering its joystick and gamepad events in one run, so axes, buttons, sensors
  // and devices coming or going all count.
  return e.type >= SDL_EVENT_JOYSTICK_AXIS_MOTION && e.type <= SDL_EVENT_GAMEPAD_SENSOR_UPDATE;
}
bool shifted(const SDL_KeyboardEvent& k) { return (k.mod & SDL_KMOD_SHIFT) != 0; }
bool ctrl(const SDL_KeyboardEvent& k) { return (k.mod & SDL_KMOD_CTRL) != 0; }

void call(const std::function<void()>& f) {
  if (f) f();
}
void call(const std::function<void(int)>& f, int v) {
  if (f) f(v);
}

// The held direction a key sets: 0 up, 1 down, 2 left, 3 right, -1 none.
int direction(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: case SDLK_KP_8: return 0;
    case SDLK_DOWN: case SDLK_KP_2: return 1;
    case SDLK_LEFT: case SDLK_KP_4: return 2;
    case SDLK_RIGHT: case SDLK_KP_6: return 3;
    default: return -1;
  }
}

// The menu buttons of a pad, which stay the menus' on the Firing Range page.
bool menuButton(const SDL_Event& e) {
  // Releases count as well as presses, so both halves of a button press go the same way in route.
  if (e.type != SDL_EVENT_GAMEPAD_BUTTON_DOWN && e.type != SDL_EVENT_GAMEPAD_BUTTON_UP) return false;
  switch (e.gbutton.button) {
    case SDL_GAMEPAD_BUTTON_SOUTH: case SDL_GAMEPAD_BUTTON_EAST: case SDL_GAMEPAD_BUTTON_BACK:
    case SDL_GAMEPAD_BUTTON_START: case SDL_GAMEPAD_BUTTON_DPAD_UP: case SDL_GAMEPAD_BUTTON_DPAD_DOWN:
    case SDL_GAMEPAD_BUTTON_DPAD_LEFT: case SDL_GAMEPAD_BUTTON_DPAD_RIGHT: return true;
    default: return false;
  }
}

}  // namespace

// Has to run before the frame's first route, as it throws away what the input has gathered. The
// directions, Ctrl and the pointer are put back from the kept state because a key that stays down
// need not send a new event.
void MenuEvents::begin() {
  in = game::FrontendInput{};
  in.up = held[0];
  in.down = held[1];
  in.left = held[2];
  in.right = held[3];
  in.ctrlHeld = ctrlDown;
  in.pointerX = static_cast<int>(mouseX);
  in.pointerY = static_cast<int>(mouseY);
}

// Sets both flags together so that one device at a time owns the prompts, and takes the button
// style from the pad that was touched.
void MenuEvents::markPad(SDL_JoystickID which) {
  in.fromPad = true;
  in.fromKeyboard = false;
  if (hooks.padStyle) in.padStyle = hooks.padStyle(which);
}

// Returns true when a step took the event. The order of the steps is the rule of precedence, so
// moving one changes who gets a shared key. The event is copied because a pad button may be
// replaced by a made key on the way.
bool MenuEvents::route(MainLoop& loop, const SDL_Event& original) {
  SDL_Event e = original;
  // Any key or button going down counts, whichever step takes it.
  if ((isPress(e) && !e.key.repeat && !isSystemKey(e.key)) || e.type == SDL_EVENT_MOUSE_BUTTON_DOWN ||
      isPadButton(e))
    in.anyPress = true;
  if (loop.vrTakes(e)) return true;
  if (hooks.typingDrillEvent && hooks.typingDrillEvent(e)) return true;
  // Read once for the whole walk: a hook that changes the page while handling this event does not
  // change what the later steps see.
  const MenuView v = hooks.view ? hooks.view() : MenuView{};
  if (hooks.captureBinding && hooks.captureBinding(e)) return true;
  if (hooks.assignGun && hooks.assignGun(e)) return true;
  // Above the page handlers, so that the menu underneath does not react while a calibration runs.
  if (calibration(e, v)) return true;
  if (v.firingRange && v.rangeKeys && isKey(e) && !isSystemKey(e.key) && rangeAim(e)) return true;
  if (v.page == kScenesPage && v.scenesList && scenes(e, v)) return true;
  if (v.page == kGalleryPage && v.galleryOpen && (gallery(e, v) || galleryMouse(loop, e, v))) return true;
  // Asked before tabs, so a button that has a jukebox code does not turn the page as well.
  if (v.page == kJukeboxPage && isPadButton(e)) {
    if (const std::optional<int> code = jukeboxPadCode(e.gbutton.button)) {
      call(hooks.jukeboxAction, *code);
      call(hooks.screenJukebox);
      return true;
    }
  }
  if (v.page == kPcModePage && v.pcModeSelect && hooks.pcModeSelectEvent &&
      hooks.pcModeSelectEvent(e))
    return true;
  if (tabs(e, v)) return true;
  // On the range page a pad that has a player goes to the pad hook, and the event ends here
  // whether or not the hook used it. Its menu buttons go on to the menus.
  if (v.firingRange && isPadEvent(e) && !menuButton(e) && hooks.padPlayer &&
      hooks.padPlayer(e.gbutton.which) >= 0) {
    if (hooks.padEvent) hooks.padEvent(e);
    return true;
  }
  if (isPadEvent(e) && hooks.cursorEvent && hooks.cursorEvent(e)) return true;
  bool fromPad = false;
  // From here a pad button may be an ordinary key press, so the steps below need no pad code of
  // their own; fromPad remembers where it came from.
  if (SDL_Event made{}; hooks.padMenuKey && hooks.padMenuKey(e, made)) {
    e = made;
    fromPad = true;
  } else if (hooks.padEvent && hooks.padEvent(e)) {
    return true;
  }
  if (v.page == kJukeboxPage && v.jukeboxHook && jukebox(e, v)) return true;
  // Comes before the program and plain keys, so that a character entered in a name does not also
  // act as a menu command.
  if (v.nameEntry && isPress(e) && !isSystemKey(e.key)) {
    if (const std::optional<int> code = nameEntryCode(e.key.key, fromPad)) {
      in.keys.push_back(*code);
      return true;
    }
  }
  switch (e.type) {
    case SDL_EVENT_QUIT:
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
    case SDL_EVENT_WINDOW_FOCUS_LOST:
    case SDL_EVENT_WINDOW_FOCUS_GAINED:
      loop.commonEvent(e);
      return true;
    default:
      break;
  }
  if (programKeys(loop, e)) return true;
  return plainInput(loop, e, v, fromPad);
}

// With no calibration running this only notes the pad in use and lets the event pass. While one
// runs, Escape or the pad's east button cancels it, and other keys, buttons and the wheel are
// swallowed; mouse and stick motion still pass.
bool MenuEvents::calibration(const SDL_Event& e, const MenuView& v) {
  if (!v.calibrating) {
    if (isPadButton(e)) markPad(e.gbutton.which);
    return false;
  }
  const bool cancel = (isPress(e) && e.key.key == SDLK_ESCAPE) ||
                      (isPadButton(e) && e.gbutton.button == SDL_GAMEPAD_BUTTON_EAST);
  if (cancel) {
    call(hooks.cancelCalibration);
    call(hooks.screenExtras);
    return true;
  }
  switch (e.type) {
    case SDL_EVENT_KEY_DOWN: case SDL_EVENT_KEY_UP: case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP: case SDL_EVENT_MOUSE_WHEEL: case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
    case SDL_EVENT_GAMEPAD_BUTTON_UP: return true;
    default: return false;
  }
}

bool MenuEvents::rangeAim(const SDL_Event& e) {
  const SDL_KeyboardEvent& k = e.key;
  if (k.down && (k.key == SDLK_TAB || k.key == SDLK_ESCAPE)) {
    // Tab switches keyboard aiming on or off and Escape switches it off. The aim is cleared each
    // way, so a direction held at that moment does not stay set.
    range.on = k.key == SDLK_TAB ? !range.on : false;
    range.clearAim();
    in.fromKeyboard = true;
    in.fromPad = false;
    return true;
  }
  if (isFullscreenKey(k) || !range.on) return false;
  if (const game::KeyBinds* binds = hooks.editedKeys ? hooks.editedKeys() : nullptr) {
    for (int seat = 0; seat < 4; ++seat) {
      const auto& keys = binds[seat].keys;
      for (int action = 0; action < 5; ++action) {
        // Scancode 0 means no key, so a binding slot left at 0 must not match it.
        if (std::find(keys[action].begin(), keys[action].end(), k.scancode) == keys[action].end() ||
            k.scancode == 0)
          continue;
        // Actions 0 to 3 are directions and follow both press and release. Action 4 fires on the
        // press and its release changes nothing here. The loops go on after a match, so a key
        // bound for two seats acts for both.
        if (action < 4) range.aim[seat][action] = k.down;
        else if (k.down) range.fire[seat] = true;
      }
    }
  }
  // While aiming is on, unbound keys are taken too and do not reach the menus.
  return true;
}

bool MenuEvents::scenes(const SDL_Event& e, const MenuView& v) {
  auto act = [&](int code) {
    call(hooks.scenesAction, code);
    call(hooks.screenScenes);
    if (v.remake && code != 2) call(hooks.menuSound, 28);
    return true;
  };
  // The view is read again after the hook, because the gallery may not have opened; the code is
  // sent only when it has. Codes from 100 up pick a group, so going forward enters at group 0
  // (100) and going back at group 5 (105).
  auto toGallery = [&](int code) {
    if (!hooks.scenesGallery) return true;
    hooks.scenesGallery();
    if (hooks.view && hooks.view().galleryOpen) {
      call(hooks.galleryAction, code);
      call(hooks.screenGallery);
    }
    return true;
  };
  if (isPress(e) && !e.key.repeat) {
    if (e.key.key == SDLK_TAB) return toGallery(shifted(e.key) ? 105 : 100);
    if (const std::optional<int> code = scenesKeyCode(e.key.key, shifted(e.key), v.scene, v.scenes))
      return act(*code);
  } else if (isPadButton(e)) {
    if (const std::optional<int> code = scenesPadCode(e.gbutton.button, v.scene, v.scenes))
      return act(*code);
  } else if (e.type == SDL_EVENT_GAMEPAD_AXIS_MOTION) {
    if (const int side = trigger.axis(e.gaxis.axis, e.gaxis.value)) return toGallery(side > 0 ? 100 : 105);
  }
  return false;
}

bool MenuEvents::gallery(const SDL_Event& e, const MenuView& v) {
  // Stick and trigger motion is only stored here; galleryMotion turns it into movement each frame,
  // since a stick held still sends no events.
  if (e.type == SDL_EVENT_GAMEPAD_AXIS_MOTION) {
    if (e.gaxis.axis < sticks.size()) sticks[e.gaxis.axis] = e.gaxis.value / 32767.0f;
    return true;
  }
  if (isPress(e) || isPadButton(e)) {
    // Seconds the prompt stays up after a press, counted down in galleryMotion.
    galleryPrompt = 4;
    galleryFromPad = isPadButton(e);
  }
  const bool split = v.splitSplit();
  // Repeats of keys other than Escape are left to the later steps.
  if (isPress(e) && (!e.key.repeat || e.key.key == SDLK_ESCAPE))
    return galleryAct(galleryKey(e.key.key, shifted(e.key), split, v.galleryFocus), v);
  if (isPadButton(e)) return galleryAct(galleryPad(e.gbutton.button, split, v.galleryFocus), v);
  return false;
}

// Carries out what the key and pad tables chose. False means the press is not the gallery's and
// goes on down the chain; with the remake menus, actions other than code 11 also sound.
bool MenuEvents::galleryAct(GalleryAct act, const MenuView& v) {
  auto code = [&](int c) {
    call(hooks.galleryAction, c);
    call(hooks.screenGallery);
    if (v.remake && c != 11) call(hooks.menuSound, 28);
  };
  auto toScenes = [&] {
    call(hooks.gallerySelectionSave);
    call(hooks.screenScenes);
  };
  switch (act.kind) {
    case GalleryAct::kOn: return false;
    case GalleryAct::kCode: code(act.value); break;
    case GalleryAct::kGrid:
      call(hooks.galleryGrid, act.value);
      call(hooks.screenGallery);
      break;
    case GalleryAct::kGroup:
      // Stepping past either end leaves for the scenes page and saves the selection: group 0 with
      // -1 gives -1 and leaves, while group 3 with +1 gives code 104.
      if (const int group = v.galleryGroup + act.value; group < 0 || group > 5) {
        call(hooks.gallerySelectionSave);
        call(hooks.screenScenes);
      } else {
        code(100 + group);
      }
      break;
    case GalleryAct::kScenes: toScenes(); break;
    case GalleryAct::kMotion:
      if (hooks.galleryNextMotion) hooks.galleryNextMotion(act.value);
      if (v.remake) call(hooks.menuSound, 28);
      call(hooks.screenGallery);
      break;
    case GalleryAct::kFlag: call(hooks.galleryFlag); break;
    case GalleryAct::kZoom:
      if (hooks.galleryZoom) hooks.galleryZoom(act.value > 0 ? kZoomStep : 1 / kZoomStep);
      break;
  }
  return true;
}

bool MenuEvents::galleryMouse(const MainLoop& loop, const SDL_Event& e, const MenuView& v) {
  switch (e.type) {
    case SDL_EVENT_MOUSE_BUTTON_DOWN: {
      const Uint8 button = e.button.button;
      // Other mouse buttons are passed on without touching the drag.
      if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_MIDDLE && button != SDL_BUTTON_RIGHT) return false;
      if (!dragStarts(loop, e.button.x, e.button.y, v)) return false;
      (button == SDL_BUTTON_LEFT ? drag.turn : drag.pan) = true;
      drag.x = e.button.x;
      drag.y = e.button.y;
      return true;  // a drag, not a click on what lies under it
    }
    // The release is passed on after ending the drag. Middle and right share the pan flag, so
    // letting go of either ends the pan.
    case SDL_EVENT_MOUSE_BUTTON_UP:
      (e.button.button == SDL_BUTTON_LEFT ? drag.turn : drag.pan) = false;
      return false;
    case SDL_EVENT_MOUSE_MOTION: {
      // The distance since the last event, in raw window points. The position is stored without a
      // drag too, so the difference stays small.
      const float dx = e.motion.x - drag.x, dy = e.motion.y - drag.y;
      drag.x = e.motion.x;
      drag.y = e.motion.y;
      // 10 points to the right turn the model by 0.1 radians; the vertical part is negated.
      if (drag.turn && hooks.galleryTurnNow) hooks.galleryTurnNow(kDragTurn * dx, -kDragTurn * dy);
      if (drag.pan && hooks.galleryPanPixels) {
        const float k = loop.pixelsPerPoint();
        hooks.galleryPanPixels(dx * k, dy * k);
      }
      return false;  // the pointer follows the mouse all the same
    }
    case SDL_EVENT_MOUSE_WHEEL: {
      if (e.wheel.y == 0) return false;
      const int dir = e.wheel.y > 0 ? 1 : -1;
      // Without the focus flag the list under the pointer is offered the wheel first, and the
      // model zooms only if the hook declines.
      if (!v.galleryFocus && hooks.galleryListWheel &&
          hooks.galleryListWheel(static_cast<int>(mouseX), static_cast<int>(mouseY), dir))
        return true;
      if (hooks.galleryZoom) hooks.galleryZoom(dir > 0 ? kZoomStep : 1 / kZoomStep);
      return true;
    }
    default:
      return false;
  }
}

// A press at window point (x, y) starts a drag over the model: anywhere
// with the page's focus flag set; on the split page outside its panels and
// below the middle one's title; elsewhere inside the model's rectangle.
bool MenuEvents::dragStarts(const MainLoop& loop, float x, float y, const MenuView& v) const {
  if (v.galleryFocus) return true;
  // Works on this function's own x and y, so the caller's raw point, from which the drag is
  // measured, stays as it was.
  loop.crt.toSource(x, y, loop.windowWidth, loop.windowHeight);
  if (v.galleryLayout == 1) {
    int ux = 0, uy = 0;
    // The gaps between the columns belong to no panel, so a press there grabs the model.
    if (!splitPoint(loop, x, y, ux, uy)) return true;
    return ux >= kSplitMiddleFrom && ux < kSplitRightFrom && uy >= kSplitTitleBottom;
  }
  float mx = 0, my = 0;
  menuUnits(v, x, y, mx, my);
  return inside(v.galleryRect, mx, my);
}

// Takes only the keys and buttons that change tab or open the jukebox. For other presses it notes
// the device in use and lets them pass. It runs before a pad button is remade into a key, so it
// still sees the button and its pad.
bool MenuEvents::tabs(const SDL_Event& e, const MenuView& v) {
  const bool key = isPress(e) && !e.key.repeat && !ctrl(e.key);
  // 0 is SDL's unknown key, so a repeat, a release or a Ctrl combination matches none of the tests
  // below.
  const SDL_Keycode k = key ? e.key.key : 0;
  const int button = isPadButton(e) ? e.gbutton.button : -1;
  if (v.remake || v.playersTabs) {
    const bool prev = k == SDLK_Q || (v.remake && k == SDLK_PAGEUP) ||
                      button == SDL_GAMEPAD_BUTTON_LEFT_SHOULDER;
    const bool next = k == SDLK_E || (v.remake && k == SDLK_PAGEDOWN) ||
                      button == SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER;
    const bool b = v.remake && (k == SDLK_B || button == SDL_GAMEPAD_BUTTON_RIGHT_STICK);
    if (prev || next || b) {
      // Or-ed in, so that several events in one frame add up and a later one does not undo an
      // earlier one.
      in.pageLeft |= prev;
      in.pageRight |= next;
      in.jukeboxKey |= b;
      if (button >= 0) markPad(e.gbutton.which);
      else {
        in.fromKeyboard = true;
        in.fromPad = false;
      }
      return true;
    }
  }
  if (isPress(e) || e.type == SDL_EVENT_MOUSE_BUTTON_DOWN) {
    in.fromKeyboard = true;
    in.fromPad = false;
  } else if (button >= 0) {
    markPad(e.gbutton.which);
  }
  return false;
}

bool MenuEvents::jukebox(const SDL_Event& e, const MenuView& v) {
  if (e.type == SDL_EVENT_MOUSE_WHEEL && e.wheel.y != 0) {
    // Wheel up goes to the track before. The number is passed on unclamped, so from track 0 the
    // hook gets -1.
    call(hooks.jukeboxSelect, v.jukebox.track + (e.wheel.y > 0 ? -1 : 1));
    call(hooks.screenJukebox);
    return true;
  }
  if (!isPress(e) || isSystemKey(e.key)) return false;
  const std::optional<JukeboxAct> act = jukeboxKey(e.key.key, e.key.repeat, v.jukebox);
  if (!act) return false;
  // A selection carries a track number and the other kinds an action code, so the kind decides
  // which hook gets the value.
  call(act->kind == JukeboxAct::kSelect ? hooks.jukeboxSelect : hooks.jukeboxAction, act->value);
  call(hooks.screenJukebox);
  return true;
}

bool MenuEvents::programKeys(MainLoop& loop, const SDL_Event& e) {
  if (!isPress(e) || e.key.repeat) return false;
  // With no language active F5 is not taken and goes on to the plain input.
  if (e.key.key == SDLK_F5 && lang::active()) {
    const std::string code = lang::code();  // a failed reload leaves English active
    std::string error;
    lang::reload(&error);  // a reload that works may still bring a font message
    call(hooks.langChanged);
    SDL_Log("language %s reloaded%s%s", code.c_str(), error.empty() ? "" : ": ", error.c_str());
    return true;
  }
  if (isFullscreenKey(e.key)) {
    if (loop.w.window) util::toggleFullscreen(loop.w.window);
    return true;
  }
  if (e.key.key == SDLK_F12) {
    // Only asks for the picture; the flag is left for the loop to act on.
    loop.shot.due = true;
    return true;
  }
  return false;
}

bool MenuEvents::plainInput(MainLoop& loop, const SDL_Event& e, const MenuView& v, bool fromPad) {
  switch (e.type) {
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP: {
      const SDL_KeyboardEvent& k = e.key;
      // Done before the filters below, so that a release always clears its direction; a missed one
      // would leave the menu scrolling.
      if (const int d = direction(k.key); d >= 0) held[d] = k.down;
      in.up = held[0];
      in.down = held[1];
      in.left = held[2];
      in.right = held[3];
      ctrlDown = ctrl(k);
      in.ctrlHeld = ctrlDown;
      // Releases and repeats have done their part by updating the held state. Going further would
      // make a held Return select again and again.
      if (!k.down || k.repeat || isSystemKey(k)) return true;
      // A key that a pad made leaves the input the pad's (its prompts shown).
      if (!fromPad) {
        in.fromKeyboard = true;
        in.fromPad = false;
      }
      // With Ctrl down a letter is collected as a capital, so Ctrl+C adds C, and a digit is
      // ignored; without Ctrl, 1 to 4 set the digit.
      if (ctrl(k)) {
        if (k.key >= SDLK_A && k.key <= SDLK_Z) in.letters += static_cast<char>('A' + (k.key - SDLK_A));
      } else if (k.key >= SDLK_1 && k.key <= SDLK_4) {
        in.digit = static_cast<int>(k.key - SDLK_1) + 1;
      }
      if (k.key == SDLK_RETURN || k.key == SDLK_SPACE || k.key == SDLK_KP_ENTER) in.select = true;
      if (k.key == SDLK_ESCAPE) in.back = true;
      return true;
    }
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        in.select = in.click = in.buttonHeld = true;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        in.rightClick = true;
      } else {
        return false;
      }
      in.fromKeyboard = true;
      in.fromPad = false;
      return true;
    case SDL_EVENT_MOUSE_WHEEL:
      // Each event counts as one notch whatever its size: two up and one down in a frame leave 1.
      if (e.wheel.y != 0) in.wheel += e.wheel.y > 0 ? 1 : -1;
      return true;
    case SDL_EVENT_MOUSE_MOTION:
      pointAt(loop, e.motion.x, e.motion.y, v);
      return true;
    default:
      return false;
  }
}

// Shared by the mouse and the remote pointer, so both get the same curvature, page layout and
// brightness rules.
void MenuEvents::pointAt(MainLoop& loop, float x, float y, const MenuView& v) {
  loop.crt.toSource(x, y, loop.windowWidth, loop.windowHeight);
  pointerBright = 1;
  hideCursor = true;
  if (int ux = 0, uy = 0; splitPage(v)) {
    // Between the split page's columns there is no menu point: the hand
    // stays where it was and the system cursor stands in for it.
    if (!splitPoint(loop, x, y, ux, uy)) {
      hideCursor = false;
      return;
    }
    mouseX = static_cast<float>(ux);
    mouseY = static_cast<float>(uy);
  } else {
    menuUnits(v, x, y, mouseX, mouseY);
    // Dims the pointer only where it would cover the model: inside its rectangle, or anywhere
    // while the focus flag is set.
    if (v.page == kGalleryPage && v.galleryOpen && v.remake &&
        (v.galleryFocus || inside(v.galleryRect, mouseX, mouseY)))
      pointerBright = kDimPointer;
  }
  in.pointerX = static_cast<int>(mouseX);
  in.pointerY = static_cast<int>(mouseY);
  in.pointerMoved = true;
}

void MenuEvents::remotePoint(MainLoop& loop, float x, float y, const MenuView& v) {
  // An unchanged remote point is ignored, so a pointer at rest does not pull the hand back from
  // where the mouse has moved it.
  if (x == remoteX && y == remoteY) return;
  remoteX = x;
  remoteY = y;
  pointAt(loop, x, y, v);
}

// Runs after the frame's events, because the pad cursor moves on from the position they left.
void MenuEvents::afterEvents(const MenuView& v) {
  float dx = 0, dy = 0;
  bool click = false;
  if (hooks.cursorTake) hooks.cursorTake(dx, dy, click);
  if (dx != 0 || dy != 0) {
    // The pad cursor starts over from the pointer when it has no place yet or something else has
    // moved the pointer by 1 or more.
    if (cx < 0 || std::fabs(cx - mouseX) >= 1 || std::fabs(cy - mouseY) >= 1) {
      cx = std::max(mouseX, 0.0f);
      cy = std::max(mouseY, 0.0f);
    }
    // Kept as fractions so that slow movement is not lost: from 100, three moves of 0.4 give
    // pointer 100, 100 and then 101. The limits keep it on the menu, up to row 479.
    cx = std::clamp(cx + dx, 0.0f, static_cast<float>(v.menuWidth - 1));
    cy = std::clamp(cy + dy, 0.0f, static_cast<float>(kMenuHeight - 1));
    mouseX = cx;
    mouseY = cy;
    in.pointerX = static_cast<int>(cx);
    in.pointerY = static_cast<int>(cy);
    in.pointerMoved = true;
    in.fromPad = true;
    in.fromKeyboard = false;
    if (hooks.cursorStyle) in.padStyle = hooks.cursorStyle();
  }
  // The remote click is cleared as it is read, so it selects once.
  if (click || std::exchange(remoteClick, false)) in.select = in.click = in.buttonHeld = true;
}

void MenuEvents::galleryMotion(const MenuView& v, double seconds, bool shift) {
  const bool open = v.page == kGalleryPage && v.galleryOpen;
  if (!open) {
    drag = {};  // a release off the page ends nothing on it
    // Saves and closes once, on the first call after the page has changed. Closing the gallery
    // without leaving its page runs neither hook.
    if (galleryWasOpen && v.page != kGalleryPage) {
      call(hooks.gallerySelectionSave);
      call(hooks.galleryClose);
    }
    galleryWasOpen = false;
    return;
  }
  galleryWasOpen = true;
  const float dt = static_cast<float>(std::min(seconds, kMaxGalleryDt));
  // Opposite directions held together cancel to 0.
  const float h = static_cast<float>(held[3] - held[2]), vert = static_cast<float>(held[1] - held[0]);
  float turnX = 0, turnY = 0, panX = 0, panY = 0;
  if (shift) {
    panX = h * kPan * dt;
    panY = vert * kPan * dt;
  } else {
    turnX = h * kTurn * dt;
    // On the split page up and down move the model instead of tilting it; left and right still
    // turn it.
    if (v.splitSplit()) panY = vert * kPan * dt;
    else turnY = vert * kTurn * dt;
  }
  turnX += live(sticks[SDL_GAMEPAD_AXIS_LEFTX]) * kStickTurn * dt;
  // SDL gives a stick pushed up a negative value, so the minus makes pushing up a positive turn.
  turnY += -live(sticks[SDL_GAMEPAD_AXIS_LEFTY]) * kTurn * dt;
  panX += live(sticks[SDL_GAMEPAD_AXIS_RIGHTX]) * kPan * dt;
  panY += live(sticks[SDL_GAMEPAD_AXIS_RIGHTY]) * kPan * dt;
  const float zoom =
      live(sticks[SDL_GAMEPAD_AXIS_RIGHT_TRIGGER]) - live(sticks[SDL_GAMEPAD_AXIS_LEFT_TRIGGER]);
  if ((turnX != 0 || turnY != 0) && hooks.galleryTurn) hooks.galleryTurn(turnX, turnY);
  if ((panX != 0 || panY != 0) && hooks.galleryPan) hooks.galleryPan(panX, panY);
  // The exponential makes the zoom independent of the frame rate, as the factors of the frames
  // multiply: a full trigger for one second gives e to the 1.5, about 4.5, in 30 steps or in 60.
  if (zoom != 0 && hooks.galleryZoom) hooks.galleryZoom(std::exp(zoom * kTriggerZoom * dt));
  galleryPrompt = std::max(0.0f, galleryPrompt - dt);
}

void MenuEvents::galleryCursor(const MenuView& v) {
  // The page is tested too, because hideCursor can still be false from a gap on the split page
  // when the gallery is left.
  const bool shown = v.page == kGalleryPage && !hideCursor;
  if (v.page != kGalleryPage) pointerBright = 1;
  // The hook is called on a change only, not every frame.
  if (shown == cursorShown) return;
  cursorShown = shown;
  if (hooks.systemCursor) hooks.systemCursor(shown);
}

}  // namespace vesk
