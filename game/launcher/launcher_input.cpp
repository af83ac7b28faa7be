// The setup window's input: mouse, wheel, keys, game-pad buttons and files
// dragged from the desktop become the window's actions; `click` carries out
// the action of one clickable rectangle by its id.
#include <SDL3/SDL.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/install/install_folders.h"
#include "game/launcher/launcher.h"
#include "util/winshell.h"

namespace vesk::game {
namespace {

// The page that offers the newest release for download.
constexpr const char* kDownloadPage = "https://github.com/vesk-game/vesk/releases/latest";

// The dialogs open without waiting for the answer, so SDL needs this array to stay valid until the
// callback; static storage gives that.
constexpr SDL_DialogFileFilter kFilters[] = {{"Zip, 7z or CD image (.cue)", "zip;7z;rar;cue;iso;bin;img"},
                                             {"All files", "*"}};

// A dialog's answer, on whatever thread the dialog calls back on: the first
// chosen path, or nothing when the player cancelled or the dialog failed.
void dialogDone(void* userdata, const char* const* filelist, int) {
  // userdata is the Launcher that openDialog passed, not an SDL window. The list belongs to SDL
  // and lasts only for the callback, so the path is copied into a string.
  auto* window = static_cast<Launcher*>(userdata);
  std::lock_guard<std::mutex> lock(window->dialogMutex);
  window->pendingPath = filelist && filelist[0] ? filelist[0] : "";
}

}  // namespace

// Scales by pixels per window unit: in a 960 x 600 window with 1920 x 1200 pixels, x = 100 becomes
// 200. With a null window the factor is 1.
Launcher::PicturePoint Launcher::toPicture(SDL_Window* window, float x, float y) const {
  int w = 1, h = 1, pw = 1, ph = 1;
  if (window) {
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
  }
  // Keeps a width of 0 from being divided by.
  if (w < 2) w = 1;
  if (h < 2) h = 1;
  return {static_cast<int>(static_cast<float>(pw) * x / static_cast<float>(w)),
          static_cast<int>(static_cast<float>(ph) * y / static_cast<float>(h))};
}

int Launcher::hitTest(PicturePoint at) const {
  int id = -1;
  // The loop does not stop at the first match, so where rectangles overlap the one added last
  // wins.
  for (const Hot& hot : hots)
    if (hot.left <= at.x && at.x < hot.right && hot.top <= at.y && at.y < hot.bottom) id = hot.id;
  return id;
}

// On page 2 a drop anywhere goes to box 2. On page 1 the buttons decide; a drop elsewhere fills
// box 0 if it is empty, else box 1, even when box 1 already holds a path.
int Launcher::dropTarget(int id) {
  if (mode != Setup && mode != GameFiles) return -1;
  if (page == 2) return 2;
  if (page != 1) return -1;
  if (id == 5 || id == 7) return 0;
  if (id == 6 || id == 8) return 1;
  std::lock_guard<std::mutex> lock(zoneMutex);
  return zones[0].path.empty() ? 0 : 1;
}

void Launcher::handle(const SDL_Event& e, SDL_Window* window) {
  switch (e.type) {
    case SDL_EVENT_DROP_POSITION: {
      if (mode != Setup && mode != GameFiles) return;
      const int id = hitTest(toPicture(window, e.drop.x, e.drop.y));
      // The highlight is narrower than dropTarget: it shows only over a box's own rectangles,
      // though a drop beside them is still taken.
      if (page == 1) dropZone = id == 5 || id == 7 ? 0 : id == 6 || id == 8 ? 1 : -1;
      else if (page == 2) dropZone = id == 22 || id == 23 ? 2 : -1;
      return;
    }
    case SDL_EVENT_DROP_COMPLETE:
      dropZone = -1;
      return;
    case SDL_EVENT_DROP_FILE: {
      dropZone = -1;
      if (!e.drop.data) return;
      const int zone = dropTarget(hitTest(toPicture(window, e.drop.x, e.drop.y)));
      // Each dropped file comes as its own event. Since checkZone sets the path at once, two files
      // dropped beside the buttons while both boxes are empty go to box 0 and then box 1.
      if (zone >= 0) checkZone(zone, e.drop.data);
      return;
    }
    case SDL_EVENT_MOUSE_MOTION:
      hoverId = hitTest(toPicture(window, e.motion.x, e.motion.y));
      return;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP: {
      if (e.button.button != SDL_BUTTON_LEFT) return;
      const int id = hitTest(toPicture(window, e.button.x, e.button.y));
      if (e.type == SDL_EVENT_MOUSE_BUTTON_DOWN) {
        pressedId = id;
        return;
      }
      const int pressed = pressedId;
      pressedId = -1;
      // A click counts only when press and release hit the same rectangle, so sliding off before
      // letting go cancels it.
      if (id >= 0 && id == pressed) click(id, window);
      return;
    }
    case SDL_EVENT_MOUSE_WHEEL:
      // Wheel up is positive in SDL but scrolls towards the start, hence the minus: one notch up
      // gives -40, half a notch -20.
      scrollBy(-static_cast<int>(e.wheel.y * 40.0f));
      return;
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN: {
      SDL_Keycode key = 0;
      switch (e.gbutton.button) {
        case SDL_GAMEPAD_BUTTON_SOUTH:
        case SDL_GAMEPAD_BUTTON_START: key = SDLK_RETURN; break;
        case SDL_GAMEPAD_BUTTON_EAST:
        case SDL_GAMEPAD_BUTTON_BACK: key = SDLK_ESCAPE; break;
        case SDL_GAMEPAD_BUTTON_DPAD_UP: key = SDLK_UP; break;
        case SDL_GAMEPAD_BUTTON_DPAD_DOWN: key = SDLK_DOWN; break;
        default: return;
      }
      // The pad button goes through handle again as a key press, so pad and keyboard share the
      // rules in key().
      SDL_Event press{};
      press.type = SDL_EVENT_KEY_DOWN;
      press.key.key = key;
      press.key.down = true;
      press.key.repeat = false;
      handle(press, window);
      return;
    }
    case SDL_EVENT_KEY_DOWN:
      // Repeats of a held key are dropped, so holding Enter cannot run through several pages.
      if (!e.key.repeat) key(e.key.key, window);
      return;
    default:
      return;
  }
}

// Keeps scroll within 0 to scrollMax, the limit that drawNotes worked out when it last drew the
// text.
void Launcher::scrollBy(int units) {
  scroll += units;
  if (scroll < 0) scroll = 0;
  else if (scroll > scrollMax) scroll = scrollMax;
}

void Launcher::key(SDL_Keycode key, SDL_Window* window) {
  const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
  // The notes pages have one way out: Enter and Escape both do what the page's own leave button
  // does.
  if (mode == WhatsNew || mode == Update) {
    if (key == SDLK_UP) scrollBy(-40);
    else if (key == SDLK_PAGEUP) scrollBy(-300);
    else if (key == SDLK_DOWN) scrollBy(40);
    else if (key == SDLK_PAGEDOWN) scrollBy(300);
    else if (enter || key == SDLK_ESCAPE) click(mode == Update ? 18 : 20, window);
    return;
  }
  if (enter) {
    // With both paths set, Enter goes straight to the start action, skipping the pages between.
    // Pages 4 and 5 and a running install are left out; with one path missing, Enter on page 1 is
    // a plain step forward.
    if (!cfg.arcade.empty() && !cfg.pc.empty() && page != 4 && page != 5 && installState.load() != 1)
      click(21, window);
    else if (page == 5)
      click(15, window);
    else
      next(window);
  } else if (key == SDLK_ESCAPE) {
    // Escape ends the program where there is no page to go back to, and on any page of the game
    // files mode.
    if (mode == GameFiles || page == 0) result = 2;
    else back();
  }
}

void Launcher::openDialog(int what, bool folder, const std::string& start, SDL_Window* window) {
  // The callback brings only a path, so what it is for must be noted before the dialog opens.
  pendingFor = what;
  const char* location = start.empty() ? nullptr : start.c_str();
  if (folder) SDL_ShowOpenFolderDialog(dialogDone, this, window, location, false);
  else SDL_ShowOpenFileDialog(dialogDone, this, window, kFilters, 2, location, false);
}

void Launcher::backToGame() {
  // The mode goes back first because runCheck turns to the files page after a failure only in the
  // setup mode.
  mode = Setup;
  scroll = 0;
  if (checkRan && pcOk && arcadeOk) result = 1;
  else startAction();
}

// Actions that leave the switch by break have the settings saved at the end; those that return
// skip that save.
void Launcher::click(int id, SDL_Window* window) {
  switch (id) {
    case 1: next(window); break;
    case 2: back(); break;
    case 3: result = 2; break;
    case 4: openDialog(3, true, installDir, window); break;
    case 5: openDialog(1, false, cfg.arcade, window); break;
    case 6: openDialog(2, false, cfg.pc, window); break;
    case 7: openDialog(1, true, cfg.arcade, window); break;
    case 8: openDialog(2, true, cfg.pc, window); break;
    case 9: optDesktop = !optDesktop; break;
    case 10: optStartMenu = !optStartMenu; break;
    case 11: optSteam = !optSteam; break;
    case 12: optMusic = !optMusic; break;
    case 13: startInstall(); break;
    case 14: startAction(); break;
    case 15: {
      // The installed copy itself, when this run installed one.
      std::string exe;
      if (mode == Setup) {
        // The install thread writes installExe under this mutex, so it is copied here and the
        // launch runs without the lock.
        std::lock_guard<std::mutex> lock(zoneMutex);
        exe = installExe;
      }
      if (!exe.empty() &&
          winshell::launch(exe, "", std::filesystem::path(exe).parent_path().string())) {
        result = 2;
        return;
      }
      // Reached when this run installed no copy or the copy did not launch: this program then
      // starts the game itself.
      mode = Setup;
      click(21, window);
      return;  // the start action saved the settings
    }
    case 16: {
      std::string url = "file://";
      url += installDir;
      SDL_OpenURL(url.c_str());
      break;
    }
    case 17:
      updateMessage.clear();
      SDL_OpenURL(kDownloadPage);
      break;
    case 18:
    case 20:
      backToGame();
      if (result == 1) return;  // straight back to the game: nothing changed
      break;
    case 19: SDL_OpenURL(kDownloadPage); break;
    case 21: startAction(); break;
    case 22: openDialog(4, false, cfg.spanishpc, window); break;
    case 23: openDialog(4, true, cfg.spanishpc, window); break;
    case 24: {
      // Joined before the lock, because the worker needs zoneMutex to publish and could not finish
      // while it is held here.
      if (workers[2].joinable()) workers[2].join();
      std::lock_guard<std::mutex> lock(zoneMutex);
      zones[2] = Zone();
      cfg.spanishpc.clear();
      break;
    }
    case 25: optVr = !optVr; break;
    default:
      if (id >= kOnlineLineId && onlineAction) onlineAction(id - kOnlineLineId);
      break;
  }
  saveSettings();
}

}  // namespace vesk::game
