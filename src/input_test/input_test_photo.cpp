// The last series of the input test's second game: Photo Mode opened with
// F8 in play, its camera moved and turned by a held key and a drag, the
// field of view narrowed by the wheel, the HUD hidden, a click, a picture
// taken with F12 and its note, the field of view and the camera reset, F8
// again; then Photo Mode from the pause menu
// and back with Escape twice. Photo Mode must hold the game completely: no
// game frame, an unchanged state hash and no shot. At the end the game ends
// as at a chapter's end.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/input/pause.h"
#include "game/netplay/state_hash.h"
#include "game/runtime/runtime.h"
#include "game/sceneview/photo_mode.h"
#include "game/view/game_view.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_later.h"
#include "src/loop/main_loop.h"
#include "src/game_screen/overlay_texts.h"
#include "src/game_screen/window_hud.h"

namespace vesk::later {
namespace {

// Values of the test's own loop counter, test.t.frame, in the order the series runs. Input sent
// under one number is checked under the same or a later one: F12 goes out at 1870 and its note is
// looked for at 1872. F8's effect is checked under kStart itself, so photoEvents has to run before
// the loop takes its input and photoChecks after it.
constexpr int kStart = kPhotoFirst, kDrag = 1868, kClick = 1869, kShot = 1870, kShotNoted = 1872;
constexpr int kHeldUntil = 1888, kFovReset = 1889;
constexpr int kCameraReset = 1890, kLeave = 1891, kLeft = 1893, kPause = 1895, kDown = 1896, kPick = 1897;
constexpr int kBack = 1899, kPlay = 1901, kOnline = 1902, kPauseOffersNoPhoto = 1903;
constexpr int kRight = 3;

// Two hashes folded into one value: a change in one of them shows as long as the other stays the
// same.
std::uint64_t stateHash(game::Runtime& rt) { return net::gameHash(rt) ^ net::bootHash(rt); }

}  // namespace

// Compares exactly, without a tolerance, so the check after R passes just when the position and
// angles equal the game camera's to the last bit. The field of view is left out: the check after
// the 0 key needs it equal while the camera still differs.
bool sameCamera(const Camera& a, const Camera& b) {
  return a.pos[0] == b.pos[0] && a.pos[1] == b.pos[1] && a.pos[2] == b.pos[2] && a.yaw == b.yaw &&
         a.pitch == b.pitch;
}

// Asks a Pause built here and the static rule, so the check needs no online game and leaves the
// running pause alone. A null result of blocked() means allowed; the last test keeps a rule that
// refuses everything from passing.
bool photoModeRefusedOnline() {
  game::Pause pause;
  pause.offline = false;
  pause.photoShown = true;
  pause.onlineGame = true;
  const std::vector<std::string> lines = pauseLinesOf(pause);
  const bool greyed = lines.size() == 4 && lines[2] == "Photo Mode (offline only)";
  const char* online = game::PhotoMode::blocked(true, false);
  return greyed && online != nullptr && game::PhotoMode::blocked(false, false) == nullptr;
}

void photoEvents(InputTest& test, game::Runtime& rt, int width, int height) {
  LaterGameFields& f = test.t.later;
  switch (test.t.frame) {
    case kStart:
      // The pause offers Photo Mode from here to the end of the series.
      if (test.links.loop) test.links.loop->inputTestPhoto = true;
      // The frame number, hash and shot count are taken before F8 is pushed; the later checks
      // compare with this last state before Photo Mode.
      f.photoFrame = rt.frameNumber;
      f.photoHash = stateHash(rt);
      f.photoShots = rt.shotsOnScreen[0];
      test.pressKey(SDLK_F8, SDL_SCANCODE_F8);
      break;
    // The button goes down before the motion, so the motion counts as a drag. D and the right
    // button stay down until kHeldUntil, which releases both; the click and F12 come while they
    // are held.
    case kDrag: {
      test.keyDown(SDLK_D, SDL_SCANCODE_D);
      test.mouseButton(0, kRight, true);
      test.motionTo(0, float(width) / 2, float(height) / 2, 60, -20);
      // Zeroed first, so the fields not set below, such as the sideways scroll, are 0. The window
      // ID ties the event to the test's window.
      SDL_Event wheel{};
      wheel.type = SDL_EVENT_MOUSE_WHEEL;
      wheel.wheel.timestamp = SDL_GetTicksNS();
      wheel.wheel.windowID = test.windowId();
      wheel.wheel.which = 0;
      wheel.wheel.y = 3;
      wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      SDL_PushEvent(&wheel);
      test.pressKey(SDLK_H, SDL_SCANCODE_H);
      break;
    }
    case kClick:
      test.clickMouse(0, 1);
      break;
    case kShot:
      test.pressKey(SDLK_F12, SDL_SCANCODE_F12);
      break;
    case kHeldUntil:
      test.keyUp(SDLK_D, SDL_SCANCODE_D);
      test.mouseButton(0, kRight, false);
      break;
    case kFovReset:
      test.pressKey(SDLK_0, SDL_SCANCODE_0);
      break;
    case kCameraReset:
      test.pressKey(SDLK_R, SDL_SCANCODE_R);
      break;
    case kLeave:
      test.pressKey(SDLK_F8, SDL_SCANCODE_F8);
      break;
    // One key, three effects by what is open: at 1895 it opens the pause from play, at 1899 it
    // leaves Photo Mode for the pause, at 1901 it closes the pause.
    case kPause:
    case kBack:
    case kPlay:
      test.pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
      break;
    case kDown:
      test.pressKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
      break;
    case kPick:
      test.pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
      break;
    case kPauseOffersNoPhoto:
      if (test.links.loop) test.links.loop->inputTestPhoto = false;
      break;
    case kPhotoEnd:
      rt.gameEnded = 1;
      break;
    default:
      break;
  }
}

void photoChecks(InputTest& test, game::Runtime& rt) {
  const int frame = test.t.frame;
  // Loops outside the series record nothing; kPauseOffersNoPhoto comes after the last check, so
  // switching the offer off there cannot disturb one.
  if (frame < kStart || frame > kOnline) return;
  MainLoop* loop = test.links.loop;
  const game::PhotoMode* photo = test.links.photo;
  if (!loop || !loop->game.view || !photo) return;
  const game::GameView& view = *loop->game.view;
  const LaterGameFields& f = test.t.later;
  const Camera& own = view.camera;
  const Camera& free = photo->freeCam.camera;
  // Compared by address: the view has to draw through Photo Mode's own camera object, and a copy
  // with equal values would not pass.
  const bool throughPhoto = view.cameraOverride == &free;
  const std::string suffix = " (frame " + std::to_string(rt.frameNumber) + ")";
  const auto check = [&](bool ok, const std::string& text) { test.recordCheck(ok, text + suffix); };
  const game::Pause& pause = loop->pause;
  const game::Hud* hud = test.links.hud ? test.links.hud->hud : nullptr;
  switch (frame) {
    case kStart:
      check(photo->active && !photo->fromPause && loop->paused && throughPhoto, "Photo Mode: F8 starts it, the game held");
      check(rt.frameNumber == f.photoFrame, "Photo Mode: no game frame on its first loop");
      break;
    case kShotNoted: {
      const auto& lines = loop->hooks.game.photoLines;
      // The hook may be unset; an empty list then makes the check fail instead of calling an empty
      // function.
      const std::vector<std::string> shown = lines ? lines(*loop) : std::vector<std::string>{};
      check(std::find(shown.begin(), shown.end(), "Screenshot saved") != shown.end(),
            "Photo Mode: F12 takes a picture, noted \"Screenshot saved\"");
      break;
    }
    case kHeldUntil:
      check(stateHash(rt) == f.photoHash && rt.frameNumber == f.photoFrame,
            "Photo Mode, 21 loops: no game frame, the state hash unchanged (" + std::to_string(rt.frameNumber) + ")");
      check(throughPhoto && !sameCamera(own, free), "Photo Mode: D held and the drag moved / turned its camera");
      // The narrowed view has to be clearly below the game's: with 1.0 for the game's camera, 0.79
      // passes and 0.85 does not.
      check(free.fovY < 0.8f * own.fovY,
            "Photo Mode: the wheel narrowed the field of view (" + std::to_string(photo->fovDegrees()) + ")");
      check(photo->hudHidden && hud && hud->hideHud && hud->hideGameText, "Photo Mode: H hid the HUD");
      check(rt.shotsOnScreen[0] == f.photoShots, "Photo Mode: a click is no shot");
      break;
    case kFovReset:
      // The tolerance allows for rounding in the field of view. The camera must still be off the
      // game's, or the 0 key would have reset more than the field of view.
      check(std::fabs(free.fovY - own.fovY) < 0.000001f && !sameCamera(own, free),
            "Photo Mode: 0 resets the field of view only");
      break;
    case kCameraReset:
      check(sameCamera(own, free), "Photo Mode: R puts the camera back at the game's");
      break;
    case kLeft:
      // Two loops after the second F8, so the game has had time to run a frame and pass the number
      // saved at the start.
      check(!photo->active && !loop->paused && view.cameraOverride == nullptr && rt.frameNumber > f.photoFrame,
            "Photo Mode: F8 again leaves it, the game goes on from frame " + std::to_string(f.photoFrame));
      break;
    case kPick: {
      // Both flags come from the whole item list: this short pause must offer Photo Mode and must
      // not offer Settings.
      bool offered = false;
      for (int i = 0; i < pause.itemCount(); ++i) offered = offered || pause.itemAt(i) == game::Pause::kPhoto;
      bool settings = false;
      for (int i = 0; i < pause.itemCount(); ++i) settings = settings || pause.itemAt(i) == game::Pause::kSettings;
      check(photo->active && photo->fromPause && pause.open && !pause.gameOver && !settings && offered,
            "the pause's Photo Mode (Continue, Photo Mode, Exit): Photo Mode over the pause");
      break;
    }
    case kBack:
      // Item 1 is the one Down moved to before Return, so the pause has to come back with its
      // selection kept.
      check(!photo->active && pause.open && pause.selected == 1, "Photo Mode: Escape goes back to the pause");
      break;
    case kPlay:
      check(!photo->active && !loop->paused, "Escape again: play");
      break;
    case kOnline:
      check(photoModeRefusedOnline(),
            "Photo Mode online: the pause's item greyed (offline only), the key refused with a reason");
      break;
    default:
      break;
  }
}

}  // namespace vesk::later
