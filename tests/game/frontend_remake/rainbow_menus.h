// The rainbow blood mod with its menu option on, asked by a front end as
// the program's wiring has it ask. The mod's settings are process-wide and
// so is the game palette it takes once a game showed it: the tests run it in
// a fresh process (`inFreshProcess`), where the colours are the hue wheel's,
// and the settings go back to off when it ends.
#pragma once

#include "game/frontend/frontend.h"
#include "game/mods/builtin_mods.h"

namespace vesk::test {

struct RainbowMenus {
  explicit RainbowMenus(game::Frontend& f) {
    game::rainbowBloodConfigure(true, {{"menu", "Rainbow"}});
    f.menuRainbow = game::rainbowMenuColour;
  }
  ~RainbowMenus() { game::rainbowBloodConfigure(false, {}); }
  RainbowMenus(const RainbowMenus&) = delete;
  RainbowMenus& operator=(const RainbowMenus&) = delete;
};

}  // namespace vesk::test
