// The screenshot harness's input after the page is built: the classic hand
// put at the cursor; on remake pages the pointer moved there, or keyboard
// focus steps down the page and presses on the entry they reach.
#include <cstdio>

#include "game/menu_pages/frontend_shot.h"

namespace vesk::game {
namespace {

constexpr unsigned kPressBaseMs = 200;  // the presses come after the focus steps

}  // namespace

void shotInput(Frontend& f, int cursorX, int cursorY, unsigned ms, std::optional<int> focus, int presses) {
  if (f.pageLook < 2) {
    f.pointerX = cursorX;
    f.pointerY = cursorY;
    return;
  }
  if (!focus) {
    FrontendInput in;
    in.pointerMoved = true;
    in.pointerX = cursorX;
    in.pointerY = cursorY;
    f.update(in, ms);
    return;
  }
  FrontendInput keyboard;
  keyboard.fromKeyboard = true;
  f.update(keyboard, ms);
  // Each step is Down pressed and released; the steps' times run backwards
  // from the last, as the navigation's repeat only compares differences.
  for (int i = *focus; i >= 1; --i) {
    const unsigned at = ms + 2 * static_cast<unsigned>(i);
    FrontendInput down = keyboard;
    down.down = true;
    f.update(down, at + 1);
    f.update(keyboard, at + 2);
  }
  if (presses <= 0) return;
  for (int i = presses; i >= 1; --i) {
    const unsigned at = ms + 2 * static_cast<unsigned>(i) + kPressBaseMs;
    FrontendInput press = keyboard;
    press.select = true;
    f.update(press, at);
    f.update(keyboard, at + 1);
  }
  std::printf("front end: pressed, focus %s\n", f.focusText().c_str());
}

}  // namespace vesk::game
