// Pad styles from SDL's reports, their keys, names and button names, the
// Button Style setting and the VR controllers' styles and prompt lines.
#include "game/input/pad_style.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vesk::game {
namespace {

TEST(PadStyle, FromTypeIdsAndName) {
  struct Case {
    int type;
    std::uint16_t vendor, product;
    const char* name;
    int style;
  };
  // Each row sets one source against another. The type decides when it names a model, but type 1
  // is SDL's plain "standard" pad, so there the vendor, product or name has to settle it. "Pro
  // Controller" shows this: it gives 7 with vendor 0x057E and stays 1 with an unknown vendor.
  const Case cases[] = {
      {3, 0x045E, 0x0B12, "Some pad", 45},  // the product decides whatever the name
      {3, 0x045E, 0x0B12, nullptr, 45},
      {3, 0x045E, 0x0B01, "Xbox Wireless Controller", 3},  // a known type before names
      {1, 0x057E, 0x1234, "Pro Controller", 7},            // a Nintendo pad by its vendor
      {1, 0x1234, 0x0001, "Pro Controller", 1},
      {4, 0x0000, 0x0000, "Nintendo Wii Remote", 41},  // the first names beat the type
      {0, 0x0000, 0x0000, nullptr, 0},
      {0, 0x0000, 0x0000, "GameCube adapter", 37},
      {1, 0x0000, 0x0000, "Sony DualSense", 6},
      {1, 0x0000, 0x0000, "Xbox Series Pad", 45},  // before the plain "Xbox"
      {1, 0x0000, 0x0000, "my xbox pad", 3},       // names ignore case
      {1, 0x0000, 0x0000, "Joy-Con (L/R)", 10},
      {6, 0x054C, 0x0DF2, nullptr, 33},
      {1, 0x28DE, 0x1205, nullptr, 43},
      {1, 0x057E, 0x2069, nullptr, 34},
      {12, 0x0000, 0x0000, "New pad", 12},  // a newer type as it is
  };
  for (const Case& c : cases) {
    // The name may be null, and a null C string must not be streamed into the message.
    EXPECT_EQ(padStyleFrom(c.type, c.vendor, c.product, c.name), c.style)
        << c.type << " " << c.vendor << ":" << c.product << " " << (c.name ? c.name : "(null)");
  }
}

TEST(PadStyle, KeysNamesAndFamilies) {
  EXPECT_EQ(padStyleByKey("ps"), 6);
  EXPECT_EQ(padStyleByKey("steam"), 43);
  EXPECT_EQ(padStyleByKey("xbox"), 45);
  EXPECT_EQ(padStyleByKey("xboxone"), 3);
  // Keys are compared with their case, unlike pad names: "XboxOne" finds nothing.
  EXPECT_EQ(padStyleByKey("XboxOne"), -1);
  EXPECT_EQ(padStyleByKey("standard"), 1);
  EXPECT_EQ(padStyleByKey(""), -1);
  // Style 0 borrows the key of style 3, so looking "xboxone" up gives 3 and not 0.
  EXPECT_STREQ(padStyleKey(0), "xboxone");
  EXPECT_STREQ(padStyleKey(20), "");
  EXPECT_STREQ(padStyleName(0), "Unknown (Xbox names)");
  EXPECT_STREQ(padStyleName(60), "Unknown (Xbox names)");
  EXPECT_STREQ(padStyleName(45), "Xbox Series X|S");
  // Every named style's key leads back to it.
  for (int s = -1; s <= 60; ++s) {
    // Numbers without a style have an empty key and are passed over. Style 0 is left out because
    // its key leads to 3.
    if (*padStyleKey(s) && s != 0) {
      EXPECT_EQ(padStyleByKey(padStyleKey(s)), s) << s;
    }
  }
  struct Family {
    int style, family;
  };
  // Numbers that are no style, such as 20 and -3, fall into family 0 with the Xbox prompts, so a
  // caller gets a usable family for them too.
  for (const Family f : {Family{0, 0},
                         {32, 0},
                         {20, 0},
                         {-3, 0},
                         {33, 1},
                         {4, 1},
                         {8, 2},
                         {41, 2},
                         {42, 3},
                         {44, 4},
                         {50, 5}}) {
    EXPECT_EQ(promptFamily(f.style), f.family) << f.style;
  }
  // The VR styles run from 46 to 51. Both ends and the numbers just outside are tried.
  EXPECT_TRUE(isVrStyle(46));
  EXPECT_TRUE(isVrStyle(51));
  EXPECT_FALSE(isVrStyle(45));
  EXPECT_FALSE(isVrStyle(52));
}

TEST(PadStyle, ButtonNames) {
  // Input numbers outside the table, on either side, give a question mark and not a null pointer.
  EXPECT_STREQ(padInputName(21, 3), "?");
  EXPECT_STREQ(padInputName(-1, 3), "?");
  EXPECT_STREQ(padInputName(0, 42), "A");
  EXPECT_STREQ(padInputName(0, 7), "B");  // Nintendo's south button
  EXPECT_STREQ(padInputName(0, 6), "Cross");
  EXPECT_STREQ(padInputName(14, 32), "P3");
  EXPECT_STREQ(padInputName(12, 43), "...");
  EXPECT_STREQ(padInputName(10, 0), "Menu");  // unknown pads get Xbox names
  EXPECT_STREQ(padInputName(4, 51), "-");
  // The sweep goes past both ends of inputs and styles, because callers print the result directly:
  // it must be a real, non-empty text for any pair.
  for (int input = -1; input <= 22; ++input) {
    for (int style = -1; style <= 60; ++style) {
      const char* name = padInputName(input, style);
      ASSERT_NE(name, nullptr);
      EXPECT_GT(std::strlen(name), 0u) << input << " " << style;
    }
  }
}

TEST(PadStyle, ButtonStyleChoices) {
  // Choice 14 is the keyboard, which has no pad style and so gives -1. The numbers around the
  // list, 15 and -2, fall back to 0 just as choice 0 does.
  EXPECT_EQ(promptChoiceStyle(14), -1);
  EXPECT_EQ(promptChoiceStyle(15), 0);
  EXPECT_EQ(promptChoiceStyle(0), 0);
  EXPECT_EQ(promptChoiceStyle(-2), 0);
  EXPECT_EQ(promptChoiceStyle(1), 45);
  EXPECT_EQ(promptChoiceStyle(8), 34);
  // The names are indexed by the same choice number as promptChoiceStyle, so the two lists must
  // keep the same order.
  EXPECT_STREQ(kButtonIconNames[13], "Steam Controller");
  // Every forced style but the keyboard names its own model.
  for (int v = 1; v <= 13; ++v) {
    // padStyleName answers "Unknown (Xbox names)" for numbers it does not know, so finding that
    // word would mean a choice leads to no model.
    EXPECT_EQ(std::strstr(padStyleName(promptChoiceStyle(v)), "Unknown"), nullptr) << v;
  }
}

TEST(PadStyle, VrControllers) {
  EXPECT_EQ(vrStyleOfProfile("/interaction_profiles/valve/index_controller"), 47);
  EXPECT_EQ(vrStyleOfProfile("/interaction_profiles/oculus/touch_controller"), 46);
  // The match is case-sensitive: "Index" is not recognised and gets 46, the touch controller's
  // style, while "index" gives 47.
  EXPECT_EQ(vrStyleOfProfile("Index"), 46);
  EXPECT_EQ(vrStyleOfProfile("index"), 47);
  EXPECT_EQ(vrStyleOfProfile("/interaction_profiles/htc/vive_controller"), 48);
  EXPECT_EQ(vrStyleOfProfile("/interaction_profiles/khr/simple_controller"), 51);
  EXPECT_EQ(vrStyleOfProfile("wmr"), 49);
  EXPECT_EQ(vrStyleOfProfile("hp"), 50);

  struct Case {
    const char* line;
    int style;
    const char* want;
  };
  // Only the button word is swapped; the text and brackets around it stay. The same word can turn
  // into different buttons: with style 46 "Enter/A" after Shoot becomes Trigger, but "Enter" after
  // Confirm becomes A. Lines without a button word, and the empty line, come back unchanged.
  const Case cases[] = {
      {"Shoot (Enter/A)", 46, "Shoot (Trigger)"},
      {"Back (Esc/B)", 47, "Back (B)"},
      {"Confirm (Enter)", 48, "Confirm (Trackpad)"},
      {"Confirm (Enter)", 51, "Confirm (Select)"},
      {"Confirm (Enter)", 46, "Confirm (A)"},
      {"Keep /A alone", 46, "Keep /A alone"},  // a two-character word stays
      {"No buttons here", 46, "No buttons here"},
      {"", 46, ""},
      {"Enter", 49, "Trackpad"},
  };
  for (const Case& c : cases) EXPECT_EQ(vrPromptLine(c.line, c.style), c.want) << c.line;
}

}  // namespace
}  // namespace vesk::game
