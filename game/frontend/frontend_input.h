// One pass of menu input: what the menus' event route gathered for the
// front end to act on.
#pragma once

#include <string>
#include <vector>

namespace vesk::game {

struct FrontendInput {
  bool up = false, down = false, left = false, right = false;  // held
  bool accept = false, back = false, rightButton = false;
  bool click = false, held = false;  // left button pressed this pass; held down
  int wheel = 0;                     // +1 a notch up, -1 down
  int x = -1, y = -1;                // the pointer in menu coordinates
  bool moved = false;
  bool pad = false, keyboardMouse = false;  // the input method marks
  int padStyle = 0;                         // prompt style of the last pad used
  bool prevTab = false, nextTab = false, b = false;
  int digit = 0;  // 1 to 4, 0 none
  bool ctrl = false;
  std::string ctrlLetters;  // upper case
  std::vector<int> nameCodes;
};

}  // namespace vesk::game
