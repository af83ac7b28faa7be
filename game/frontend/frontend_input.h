// One frame of menu input, filled by the program from its events and handed
// to the front end's update; nothing in it survives the frame.
#pragma once

#include <string>
#include <vector>

namespace vesk::game {

struct FrontendInput {
  // The direction is held now: the arrows and the keypad's 8, 2, 4, 6 (pads
  // and light guns feed the same fields through the menu cursor).
  bool up = false, down = false, left = false, right = false;
  // Enter, Space, keypad Enter, a left click or the menu cursor's button was
  // pressed this frame.
  bool select = false;
  bool back = false;                 // Escape was pressed this frame
  bool pointerMoved = false;         // the mouse or the pad cursor moved; pointerX/Y are valid
  bool anyPress = false;             // any key or button went down this frame (skips a splash)
  bool ctrlHeld = false;             // a Control key is held
  std::string letters;               // upper-case A to Z typed with Control held, in order
  std::vector<int> keys;             // the name entry page's key codes, in order
  int pointerX = -1, pointerY = -1;  // in logical canvas units
  // Page keys on remake pages and on the players page: Q / E and Page Up /
  // Page Down without Control, the pad's shoulder buttons.
  bool pageLeft = false, pageRight = false;
  bool click = false;  // the activation came from a pointer click
  // B on the keyboard on a remake Jukebox page, or the pad's right-stick
  // button on any remake page.
  bool jukeboxKey = false;
  bool fromPad = false, fromKeyboard = false;  // where the last menu input came from
  int wheel = 0;                               // notches: +1 a notch up, -1 down
  bool rightClick = false;                     // a right click this frame
  bool buttonHeld = false;                     // the left mouse button is held now
  int digit = 0;                               // 1 to 4: that key pressed without Control, else 0
  int padStyle = 0;  // prompt style of the pad driving the menu cursor, 0 none
};

}  // namespace vesk::game
