// The one window's two forms: the setup window's (a fixed size that follows
// its page and the display scale, no resizing, the setup title) and the
// game's (resizable, the game's title, full screen again when it was).
#pragma once

#include <SDL3/SDL.h>

#include <cstdio>

namespace vesk {

// The game's form kept while the setup form shows, and the setup page.
struct WindowForm {
  bool setupForm = false;  // the window has the setup form
  int x = 0, y = 0, width = 0, height = 0;
  bool wasFullscreen = false;
  int pageWidth = 960, pageHeight = 600;  // the setup page in points
  std::FILE* testOut = nullptr;           // the setup-window test's report, or none
};

// Switches the window into (on) or out of the setup form.
void setupWindowForm(SDL_Window* window, WindowForm& form, bool on);
// Sizes the window to the setup page times its display scale, centred on
// its display; nothing when it has that size.
void fitSetupWindow(SDL_Window* window, const WindowForm& form);

}  // namespace vesk
