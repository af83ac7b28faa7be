// The prompt pictures of the two icon packs for pad inputs and keys.
#include "game/input/prompt_icons.h"

#include <gtest/gtest.h>

namespace vesk::game {
namespace {

TEST(PromptIcons, PadInputsInBothPacks) {
  struct Case {
    int pack, style, input;
    const char* path;
  };
  // An empty path means that the pack has no picture for that input. The same input number gives
  // different pictures by style: 11 is Share for style 5 in pack 0, but back for style 2 and
  // select for style 4 in pack 1. Inputs outside the known numbers, such as -1 and 21, give an
  // empty path too.
  const Case cases[] = {
      {0, 45, 0, "plume/xboxseries/XboxSeriesX_A"},
      {0, 5, 11, "plume/ps4/PS4_Share"},
      {0, 0, 8, "plume/xboxseries/XboxSeriesX_Left_Stick_Click"},
      {0, 25, 0, "plume/xboxseries/XboxSeriesX_A"},  // an unnamed number: Xbox Series
      {0, 32, 13, ""},                               // no Plume paddles
      {0, 44, 0, ""},                                // generic: no Plume pictures
      {0, 39, 6, ""},
      {0, 3, 21, ""},
      {0, 3, -1, ""},
      {1, 2, 10, "tolva/xbox/xbox_button_start"},  // the 360's own Start
      {1, 2, 11, "tolva/xbox/xbox_button_back"},
      {1, 2, 12, ""},
      {1, 2, 0, "tolva/xbox/xbox_button_a"},
      {1, 4, 11, "tolva/playstation/playstation3_button_select"},
      {1, 5, 10, "tolva/playstation/playstation4_button_options"},
      {1, 6, 12, "tolva/playstation/playstation5_button_mute"},
      {1, 32, 13, "tolva/xbox/xbox_elite_paddle_top_right"},
      {1, 33, 16, "tolva/playstation/playstation5_elite_fn_l"},
      {1, 10, 14, "tolva/switch/switch_button_sl"},
      {1, 39, 6, ""},  // the SNES pad lacks the triggers
      {1, 39, 5, "tolva/switch/switch_button_r"},
      {1, 39, 17, "tolva/switch/switch_up"},
      {1, 38, 0, ""},
      {1, 37, 0, "tolva/gamecube/gamecube_button_a"},
      {7, 8, 4, "tolva/switch/switch_button_sl"},  // any pack but 0 is Tolva
  };
  for (const Case& c : cases)
    EXPECT_EQ(padIcon(c.pack, c.style, c.input), c.path)
        << c.pack << " " << c.style << " " << c.input;
}

TEST(PromptIcons, PackForAStyle) {
  struct Case {
    int choice, style, pack;
  };
  // The style can overrule the choice: 44 gives pack 2 even for choice 0, and 37 gives pack 1
  // where choice 0 asks for a pack without its pictures. Style 3 has pictures in both packs and
  // follows the choice. A choice of -1 acts as 0 does, and 2 stays 2.
  const Case cases[] = {
      {0, 44, 2}, {0, 37, 1},  {1, 38, 2}, {0, 3, 0},  {1, 3, 1},
      {-1, 3, 0}, {-1, 37, 1}, {2, 3, 2},  {5, 44, 2}, {1, 34, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(packFor(c.choice, c.style), c.pack) << c.choice << " " << c.style;
  // Style 44 counts as having icons in pack 2, the pack that packFor gives it, and not in pack 0,
  // where padIcon finds no path for it.
  EXPECT_TRUE(packHasIcons(2, 44));
  EXPECT_FALSE(packHasIcons(0, 44));
}

TEST(PromptIcons, Keys) {
  struct Case {
    int pack;
    const char* label;
    const char* path;
  };
  // A lone F is the letter key, while F with a number is a function key only within range: F12 has
  // a picture, F0 and F13 do not. Letters match in either case, so q and Q name the same key, and
  // R Ctrl loses its side in pack 1.
  const Case cases[] = {
      {1, "Wheel", "tolva/keyboard/mouse_scroll"},  // no "keyboard_" before mouse names
      {0, "Wheel", "plume/keyboard/Mouse_Middle_Key_Dark"},
      {0, "F12", "plume/keyboard/F12_Key_Dark"},
      {1, "F12", "tolva/keyboard/keyboard_f12"},
      {0, "F13", ""},
      {0, "F0", ""},
      {0, "F", "plume/keyboard/F_Key_Dark"},
      {0, "q", "plume/keyboard/Q_Key_Dark"},
      {1, "Q", "tolva/keyboard/keyboard_q"},
      {1, "7", "tolva/keyboard/keyboard_7"},
      {1, "R Ctrl", "tolva/keyboard/keyboard_ctrl"},
      {0, "PgDn", "plume/keyboard/Page_Down_Key_Dark"},
      {0, "Kp 8", ""},  // two words
      {0, "", ""},
      {0, "?", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyIcon(c.pack, c.label), c.path) << c.pack << " " << c.label;
}

}  // namespace
}  // namespace vesk::game
