/*
 * Carries one SDL window between the setup page's form and the game's, with the game's place, size
 * and full-screen state held in WindowForm meanwhile. Switching off reads what switching on
 * stored, so the two must come in that order with the same form.
 */
#include "src/loop/window_form.h"

#include <algorithm>
#include <cmath>

#include "lang/language.h"
#include "util/display.h"

namespace vesk {
namespace {

constexpr int kGameMinWidth = 320, kGameMinHeight = 240;

}  // namespace

void fitSetupWindow(SDL_Window* window, const WindowForm& form) {
  // A scale below 1 counts as 1; a 960 x 600 page at scale 1.5 becomes 1440 x 900.
  const float scale = std::max(1.0f, SDL_GetWindowDisplayScale(window));
  const int width = static_cast<int>(std::lround(static_cast<float>(form.pageWidth) * scale));
  const int height = static_cast<int>(std::lround(static_cast<float>(form.pageHeight) * scale));
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // Leaving here also skips the centring, so a window that already fits stays where the user moved
  // it.
  if (w == width && h == height) return;
  SDL_SetWindowSize(window, width, height);
  const SDL_DisplayID display = SDL_GetDisplayForWindow(window);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  SDL_SyncWindow(window);
}

void setupWindowForm(SDL_Window* window, WindowForm& form, bool on) {
  // Held over the whole switch and written back near the end, so that the full-screen changes
  // below leave no trace in it.
  const int live = util::fullscreenLive();
  if (on) {
    form.wasFullscreen = util::windowFullscreen(window);
    if (form.wasFullscreen) util::toggleFullscreen(window);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window);
    // Full screen and maximizing are undone and waited for before the place and size are read,
    // else the screen-filling ones could be stored as the game's.
    SDL_SyncWindow(window);
    SDL_GetWindowPosition(window, &form.x, &form.y);
    SDL_GetWindowSize(window, &form.width, &form.height);
    // Lifts the game's minimum size, which could otherwise hold a small page larger than asked.
    SDL_SetWindowMinimumSize(window, 1, 1);
    SDL_SetWindowResizable(window, false);
    SDL_SetWindowTitle(window, lang::tr("Dunmarrow: Ossuvane Setup").c_str());
    fitSetupWindow(window, form);
  } else {
    SDL_SetWindowResizable(window, true);
    SDL_SetWindowMinimumSize(window, kGameMinWidth, kGameMinHeight);
    SDL_SetWindowTitle(window, "Dunmarrow: Ossuvane");
    // The stored size and place come back before full screen does, so that leaving full screen
    // later has the game's own window to return to.
    SDL_SetWindowSize(window, form.width, form.height);
    SDL_SetWindowPosition(window, form.x, form.y);
    SDL_SyncWindow(window);
    if (form.wasFullscreen)
      util::toggleFullscreen(window);
    else
      util::applyResolution(window);
  }
  util::fullscreenLive() = live;
  form.setupForm = on;
  SDL_Log("setup window %s (%s)", on ? "on" : "off", form.wasFullscreen ? "fullscreen before / after" : "a window before / after");
  if (form.testOut) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    std::fprintf(form.testOut,
                 "SETUP TEST: setup window %s: %d x %d, display mode %d (0 window, 1 borderless, 2 exclusive), "
                 "resizable %d, fullscreen= kept %d\n",
                 on ? "on" : "off", w, h, util::displayMode(window),
                 (SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE) != 0 ? 1 : 0, util::fullscreenLive());
    std::fflush(form.testOut);
  }
}

}  // namespace vesk
