/*
 * Shows message boxes through SDL2, turning SDL3's description into SDL2's and a result of 0 into
 * true.
 */
#include "platform/sdl3/sdl2.h"

#include <vector>

namespace vesk::sdl3 {

bool SDL_ShowSimpleMessageBox(SDL_MessageBoxFlags flags, const char* title, const char* message,
                              SDL_Window* window) {
  return sdl2::SDL_ShowSimpleMessageBox(flags, title, message,
                                    reinterpret_cast<::SDL_Window*>(window)) == 0;
}

bool SDL_ShowMessageBox(const SDL_MessageBoxData* data, int* buttonid) {
  if (!data) return false;
  std::vector<::SDL_MessageBoxButtonData> buttons;
  // Copied field by field into SDL2's struct. The vector has to live until the box is closed, as
  // the box only points to it.
  for (int i = 0; i < data->numbuttons; ++i)
    buttons.push_back({data->buttons[i].flags, data->buttons[i].buttonID, data->buttons[i].text});
  ::SDL_MessageBoxData box{};
  box.flags = data->flags;
  box.window = reinterpret_cast<::SDL_Window*>(data->window);
  box.title = data->title;
  box.message = data->message;
  box.numbuttons = static_cast<int>(buttons.size());
  box.buttons = buttons.data();
  box.colorScheme = nullptr;
  // Stays -1 if SDL2 names no button; the caller's variable is written only on success.
  int pressed = -1;
  if (sdl2::SDL_ShowMessageBox(&box, &pressed) != 0) return false;
  if (buttonid) *buttonid = pressed;
  return true;
}

}  // namespace vesk::sdl3
