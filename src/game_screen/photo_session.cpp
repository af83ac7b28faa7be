// Photo mode's entry, exit, event handler and camera step.
#include "src/game_screen/photo_session.h"

#include <algorithm>

#include "game/audio/audio.h"
#include "game/input/pad_style.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "src/loop/game_hooks.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

enum class Act { kNone, kLeave, kShot, kZoomIn, kZoomOut, kResetFov, kSlowCam, kHud, kResetCamera, kFast };

struct KeyAct {
  SDL_Keycode key;
  Act act;
};
// Matched by key code, so these follow the keyboard layout, unlike the F8 that starts photo mode,
// which is matched by scancode. Alt+Return never gets here as a shot, because event lets the
// fullscreen keys through first.
constexpr KeyAct kKeys[] = {
    {SDLK_ESCAPE, Act::kLeave},   {SDLK_BACKSPACE, Act::kLeave}, {SDLK_F8, Act::kLeave},
    {SDLK_RETURN, Act::kShot},    {SDLK_F12, Act::kShot},        {SDLK_KP_ENTER, Act::kShot},
    {'+', Act::kZoomIn},          {SDLK_EQUALS, Act::kZoomIn},   {SDLK_KP_PLUS, Act::kZoomIn},
    {SDLK_MINUS, Act::kZoomOut},  {SDLK_KP_MINUS, Act::kZoomOut}, {SDLK_0, Act::kResetFov},
    {SDLK_KP_0, Act::kResetFov},  {SDLK_C, Act::kSlowCam},       {SDLK_H, Act::kHud},
    {SDLK_R, Act::kResetCamera},
};

struct ButtonAct {
  SDL_GamepadButton button;
  Act act;
};
constexpr ButtonAct kButtons[] = {
    {SDL_GAMEPAD_BUTTON_SOUTH, Act::kShot},         {SDL_GAMEPAD_BUTTON_EAST, Act::kLeave},
    {SDL_GAMEPAD_BUTTON_START, Act::kLeave},        {SDL_GAMEPAD_BUTTON_WEST, Act::kResetCamera},
    {SDL_GAMEPAD_BUTTON_NORTH, Act::kHud},          {SDL_GAMEPAD_BUTTON_BACK, Act::kSlowCam},
    {SDL_GAMEPAD_BUTTON_LEFT_STICK, Act::kFast},    {SDL_GAMEPAD_BUTTON_RIGHT_STICK, Act::kResetFov},
    {SDL_GAMEPAD_BUTTON_DPAD_UP, Act::kZoomIn},     {SDL_GAMEPAD_BUTTON_DPAD_DOWN, Act::kZoomOut},
};

template <class Row, class Key>
Act actOf(const Row& rows, Key key) {
  // The field to compare is picked at compile time by whether the row has a key member, so one
  // search serves both tables. A key without a row gives kNone.
  const auto* row = std::find_if(std::begin(rows), std::end(rows), [&](const auto& r) {
    if constexpr (requires { r.key; })
      return r.key == key;
    else
      return r.button == key;
  });
  return row == std::end(rows) ? Act::kNone : row->act;
}

constexpr std::uint64_t kBlockedNoteMs = 2000, kHudNoteMs = 1500, kShotNoteMs = 1500;

bool fullscreenKey(const SDL_KeyboardEvent& k) {
  const bool altReturn =
      (k.key == SDLK_RETURN || k.key == SDLK_KP_ENTER) && (k.mod & SDL_KMOD_ALT) != 0;
  return altReturn || k.key == SDLK_F11;
}

// The input events that photo mode swallows while it is on.
bool inputEvent(const SDL_Event& e) {
  // Releases and motion count as well as presses, so the rest of the game sees no half of an
  // input. Types outside this list, such as window events, go on to the other handlers.
  switch (e.type) {
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
    case SDL_EVENT_TEXT_INPUT:
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    case SDL_EVENT_MOUSE_WHEEL:
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
    case SDL_EVENT_FINGER_DOWN:
    case SDL_EVENT_FINGER_UP:
    case SDL_EVENT_FINGER_MOTION:
      return true;
    default:
      return false;
  }
}

unsigned long long frameOf(const MainLoop& l) {
  return l.game.runtime ? static_cast<unsigned long long>(l.game.runtime->frameNumber) : 0;
}
void pauseAudio(MainLoop& l, bool on) {
  if (l.s.audio) l.s.audio->pause(on);
}

}  // namespace

int promptStyleAfter(int style, const SDL_Event& e, int padprompts) {
  if (e.type == SDL_EVENT_KEY_DOWN)
    style = -1;
  else if (e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN)
    style = game::padStyleOf(e.gbutton.which);
  else
    return style;
  // The setting is applied after the event's own style and only on a key or button press, so a
  // changed setting shows at the next press. Any negative forced style becomes -1, the keyboard
  // names.
  if (padprompts == 0) return style;
  const int forced = game::promptChoiceStyle(padprompts);
  return forced < 0 ? -1 : forced;
}

void PhotoSession::forgetInput(MainLoop& l) {
  keys.clear();
  l.aimKeys = {};
  // While photo mode is on, event swallows the releases, so a trigger still marked as held here
  // would stay held after leaving.
  for (game::GunState& gun : l.guns) gun.trigger = gun.reload = gun.held = false;
  l.screen.leftHeld = false;
  l.screen.heldKeys.reset();
  l.screen.heldAtStart = true;
}

void PhotoSession::enter(MainLoop& l, bool fromPause) {
  // A refusal changes nothing but the note: input, audio and camera stay as they were.
  if (const char* why = photo.blocked(l.online(), l.w.vr != nullptr)) {
    photo.note(why, l.clock.nowMs(), kBlockedNoteMs);
    SDL_Log("photo mode: not here (%s)", why);
    return;
  }
  if (l.game.view && !photo.on()) photo.enter(l.game.view->camera, fromPause);
  forgetInput(l);
  // Drops the time of an earlier session's last step, so the first frame does not measure from it.
  lastStep = 0;
  if (!fromPause) pauseAudio(l, true);
  SDL_Log("photo mode: on at frame %llu%s", frameOf(l), fromPause ? " (from the pause)" : "");
}

void PhotoSession::leave(MainLoop& l) {
  if (!photo.on()) return;
  // Read before photo.leave(), while the part still describes this session. Audio stays as it is
  // only when photo mode came from the pause and that menu is still open; if the menu has closed
  // meanwhile, the audio resumes.
  const bool pauseAgain = photo.fromPause() && l.pause.open;
  photo.leave();
  forgetInput(l);
  // The override points into photo mode's camera, so it is cleared for the view to use its own
  // again.
  if (l.game.view) l.game.view->cameraOverride = nullptr;
  if (!pauseAgain) pauseAudio(l, false);
  SDL_Log("photo mode: off at frame %llu%s", frameOf(l), pauseAgain ? " (the pause again)" : "");
}

void PhotoSession::hud(MainLoop& l, bool pad) {
  const bool hide = !photo.hudHidden();
  photo.setHudHidden(hide);
  const char* text = !hide ? "HUD shown" : pad ? "HUD hidden" : "HUD hidden (H shows it)";
  photo.note(text, l.clock.nowMs(), kHudNoteMs);
}

bool PhotoSession::event(MainLoop& l, const SDL_Event& e) {
  const bool key = e.type == SDL_EVENT_KEY_DOWN;
  if (!photo.on()) {
    const bool mayStart = l.w.screenState == kGameScreen && !l.attractDemo &&
                          !(l.hooks.game.sceneViewer && l.hooks.game.sceneViewer()) &&
                          l.lightGuns.calibrating < 0 &&
                          !(l.hooks.game.wiimoteCalibrating && l.hooks.game.wiimoteCalibrating()) &&
                          !l.shot.due;
    // Repeats are refused because the F8 press that leaves photo mode may still be held: its
    // repeats arrive with photo mode off and would enter it again at once.
    if (!key || e.key.repeat || e.key.scancode != SDL_SCANCODE_F8 || !mayStart) return false;
    enter(l, l.pause.open);
    return true;
  }
  // Comes before everything else so that the fullscreen keys reach their own handler, even with
  // photo mode on.
  if (key && fullscreenKey(e.key)) return false;
  // The style is updated before the free camera sees the event, as the return below would
  // otherwise skip it for movement keys.
  padStyle = promptStyleAfter(padStyle, e, l.s.settings.padprompts);
  photo.setPadStyle(padStyle);
  if (freeCamEvent(keys, e, true)) return true;

  Act act = Act::kNone;
  const bool pad = e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
  // Held keys do not repeat an action, so a toggle such as H flips once per press.
  if (key && !e.key.repeat) act = actOf(kKeys, e.key.key);
  if (pad) act = actOf(kButtons, static_cast<SDL_GamepadButton>(e.gbutton.button));
  if (e.type == SDL_EVENT_MOUSE_BUTTON_DOWN && e.button.button == SDL_BUTTON_MIDDLE) act = Act::kResetFov;
  switch (act) {
    case Act::kNone:
      break;
    case Act::kLeave:
      leave(l);
      break;
    case Act::kShot:
      // Only asks for the picture; while the request stands, mayStart also keeps photo mode from
      // being entered.
      l.shot.due = true;
      break;
    case Act::kZoomIn:
      // Steps add up until frame passes the keys on: two presses in and one out leave +1.
      keys.zoom += 1;
      break;
    case Act::kZoomOut:
      keys.zoom -= 1;
      break;
    case Act::kResetFov:
      photo.resetFov();
      break;
    case Act::kSlowCam:
      photo.toggleSlowCam();
      break;
    case Act::kHud:
      hud(l, pad);
      break;
    case Act::kResetCamera:
      photo.resetCamera();
      break;
    case Act::kFast:
      photo.toggleFast();
      break;
  }
  // Input without an action is swallowed too, and so is the press that has just left photo mode,
  // so Escape does not also act on the game.
  return inputEvent(e);
}

void PhotoSession::frame(MainLoop& l) {
  if (!photo.on()) return;
  const float dt = freeCamDt(l.clock.now(), lastStep, l.inputTest());
  photo.step(freeCamInput(keys, photo.fast(), dt), dt);
  // Set after the step so that the view draws this frame's position. It is a pointer, not a copy,
  // so the part must live until leave clears it.
  if (l.game.view) l.game.view->cameraOverride = &photo.camera();
}

void PhotoSession::bind(GameHooks& h) {
  h.photoMode = [this] { return photo.on(); };
  // Until the loop is set, events are reported as unused. The other hooks that need a loop get it
  // as an argument.
  h.photoModeEvent = [this](const SDL_Event& e) { return loop && event(*loop, e); };
  h.enterPhotoMode = [this](MainLoop& loop) { enter(loop, loop.pause.open); };
  h.freeCamFrame = [this](MainLoop& loop) { frame(loop); };
  h.screenshotSaved = [this](MainLoop& loop) {
    if (photo.on()) photo.note("Screenshot saved", loop.clock.nowMs(), kShotNoteMs);
  };
}

}  // namespace vesk
