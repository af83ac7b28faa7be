// The main menu's column of strips in the remake look.
#pragma once

namespace vesk::game {

// The heights, in units, of a main menu of `entries` entries: the column
// grows 32 a row up to 252, then the rows get closer and thinner.
struct MainMenuLayout {
  int total = 0;  // the column's height; the panel is 52 taller
  int step = 0;   // from one strip's top to the next
  int rowH = 0;   // a strip's height
};
MainMenuLayout mainMenuLayout(int entries);

}  // namespace vesk::game
