// The menus' key and button tables.
#include "src/loop/menu_keys.h"

#include <gtest/gtest.h>

namespace {

using vesk::GalleryAct;
using vesk::JukeboxAct;

// Feeds single keys and buttons to the menus' lookup functions and compares the code or action
// that comes back. The lookups are plain functions of the key and a little view state, such as the
// scene, the column or the layout, so the tables can list their cases in any order. The trigger
// test is the exception: its object remembers the last pull, and its calls must stay in sequence.
// Pad buttons mostly give the same codes as keys, so a changed code usually has to change in both
// tables.
SDL_KeyboardEvent key(SDL_Scancode sc) {
  SDL_KeyboardEvent k{};
  k.scancode = sc;
  return k;
}

TEST(MenuKeys, SystemKeysAreTheUnusedFunctionKeysVolumeMediaAndModifiers) {
  for (int f = 0; f < 12; ++f) {
    // f counts from 0, so the program's own keys are F1, F3, F5, F7, F9, F11 and F12, and the even
    // ones from F2 to F10 must be reported as system keys.
    const bool program = f == 0 || f == 2 || f == 4 || f == 6 || f == 8 || f == 10 || f == 11;
    EXPECT_EQ(vesk::isSystemKey(key(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + f))), !program)
        << "F" << f + 1;
  }
  for (int sc : {104, 115, 127, 128, 129, 224, 227, 231, 258, 270})
    EXPECT_TRUE(vesk::isSystemKey(key(static_cast<SDL_Scancode>(sc)))) << sc;
  for (SDL_Scancode sc : {SDL_SCANCODE_A, SDL_SCANCODE_F12, SDL_SCANCODE_UNKNOWN})
    EXPECT_FALSE(vesk::isSystemKey(key(sc))) << sc;
}

TEST(MenuKeys, ScenesPageCodes) {
  struct Case {
    SDL_Keycode key;
    bool shift;
    int code;
  } cases[] = {
      {SDLK_P, false, 0},  {SDLK_M, false, 1},  {SDLK_F5, false, 2},  {SDLK_C, false, 4},
      {SDLK_T, false, 5},  {SDLK_1, false, 10}, {SDLK_4, false, 13},  {SDLK_1, true, 20},
      {SDLK_4, true, 23},  {SDLK_E, false, 100}, {SDLK_PAGEDOWN, false, 100},
      {SDLK_Q, false, 104}, {SDLK_PAGEUP, false, 104},
  };
  // E and Page Down on the last of five scenes wrap to the first; Q and Page
  // Up on the first wrap to the last.
  for (const Case& c : cases) {
    // Codes from 100 name the target scene, 100 plus its index. The rows with 100 therefore start
    // at scene 4 and those with 104 at scene 0; the smaller codes do not name a scene, and any
    // valid one would do, here 2.
    const int scene = c.code >= 100 ? (c.code == 100 ? 4 : 0) : 2;
    EXPECT_EQ(vesk::scenesKeyCode(c.key, c.shift, scene, 5), c.code) << c.key;
  }
  // The digits stop at 4: 1 to 4 give 10 to 13, or 20 to 23 with shift, and 5 gives no code.
  EXPECT_EQ(vesk::scenesKeyCode(SDLK_5, false, 0, 5), std::nullopt);
  EXPECT_EQ(vesk::scenesPadCode(SDL_GAMEPAD_BUTTON_WEST, 0, 5), 0);
  EXPECT_EQ(vesk::scenesPadCode(SDL_GAMEPAD_BUTTON_NORTH, 0, 5), 1);
  EXPECT_EQ(vesk::scenesPadCode(SDL_GAMEPAD_BUTTON_START, 0, 5), 2);
  // The shoulders step from scene 2 to its neighbours, 100 + 3 and 100 + 1.
  EXPECT_EQ(vesk::scenesPadCode(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, 2, 5), 103);
  EXPECT_EQ(vesk::scenesPadCode(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, 2, 5), 101);
  EXPECT_EQ(vesk::scenesPadCode(SDL_GAMEPAD_BUTTON_SOUTH, 2, 5), std::nullopt);
}

TEST(MenuKeys, ATriggerHeldPastThePullActsOnceUntilItFallsBelowTheRelease) {
  // One object follows both triggers, and each expectation depends on the calls before it. The gap
  // between 20,000 and 8,000 keeps a trigger resting near one limit from acting again and again.
  vesk::ScenesTrigger t;
  const int right = SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, left = SDL_GAMEPAD_AXIS_LEFT_TRIGGER;
  EXPECT_EQ(t.axis(right, 20000), 0) << "the pull is past 20,000";
  EXPECT_EQ(t.axis(right, 20001), 1);
  EXPECT_EQ(t.axis(right, 32767), 0) << "held";
  EXPECT_EQ(t.axis(right, 8000), 0) << "not below 8,000 yet";
  EXPECT_EQ(t.axis(right, 25000), 0);
  EXPECT_EQ(t.axis(right, 7999), 0);
  EXPECT_EQ(t.axis(right, 25000), 1) << "after the release";
  // Only the last trigger to act is remembered. The right one was never let go here, yet the left
  // one's pull replaces it, which is why the right one acts again on the next line.
  EXPECT_EQ(t.axis(left, 30000), -1) << "the other trigger acts";
  EXPECT_EQ(t.axis(right, 30000), 1) << "and the first may act again at once";
  EXPECT_EQ(t.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767), 0);
}

TEST(MenuKeys, JukeboxKeysAndTheRightToLeftSwap) {
  // Entry 5 of 9 in column 1. The second view sets both flags at once, playing and right to left,
  // so one table covers the two: the arrow rows differ by direction and the Space row by playing.
  const vesk::JukeboxView ltr{5, 9, 1, false, false}, rtl{5, 9, 1, true, true};
  struct Case {
    SDL_Keycode key;
    JukeboxAct ltr, rtl;
  } cases[] = {
      {SDLK_UP, {JukeboxAct::kSelect, 4}, {JukeboxAct::kSelect, 4}},
      {SDLK_KP_2, {JukeboxAct::kSelect, 6}, {JukeboxAct::kSelect, 6}},
      {SDLK_HOME, {JukeboxAct::kSelect, 0}, {JukeboxAct::kSelect, 0}},
      {SDLK_END, {JukeboxAct::kSelect, 8}, {JukeboxAct::kSelect, 8}},
      {SDLK_RIGHT, {JukeboxAct::kCode, 22}, {JukeboxAct::kCode, 20}},
      {SDLK_KP_4, {JukeboxAct::kCode, 20}, {JukeboxAct::kCode, 22}},
      {SDLK_PAGEUP, {JukeboxAct::kCode, 11}, {JukeboxAct::kCode, 11}},
      {SDLK_TAB, {JukeboxAct::kCode, 5}, {JukeboxAct::kCode, 5}},
      {SDLK_KP_ENTER, {JukeboxAct::kCode, 1}, {JukeboxAct::kCode, 1}},
      {SDLK_SPACE, {JukeboxAct::kCode, 1}, {JukeboxAct::kCode, 2}},  // the second one plays
      {SDLK_MINUS, {JukeboxAct::kCode, 9}, {JukeboxAct::kCode, 9}},
      {'+', {JukeboxAct::kCode, 10}, {JukeboxAct::kCode, 10}},
      {SDLK_L, {JukeboxAct::kCode, 4}, {JukeboxAct::kCode, 4}},
      {SDLK_N, {JukeboxAct::kCode, 3}, {JukeboxAct::kCode, 3}},
      {SDLK_P, {JukeboxAct::kCode, 0}, {JukeboxAct::kCode, 0}},
      {SDLK_S, {JukeboxAct::kCode, 2}, {JukeboxAct::kCode, 2}},
  };
  // Column moves give 20 plus the new column: right from column 1 is 22, and 20 when mirrored. Up,
  // down, Home and End name the entry itself, so from 5 they give 4, 6, 0 and 8, and the direction
  // of the text does not touch them.
  for (const Case& c : cases) {
    EXPECT_EQ(vesk::jukeboxKey(c.key, false, ltr), c.ltr) << c.key;
    EXPECT_EQ(vesk::jukeboxKey(c.key, false, rtl), c.rtl) << c.key;
  }
  // Plus and minus depend on the column: 9 and 10 in column 1 become 7 and 8 in column 0. The
  // equals key counts as plus, so no shift is needed.
  vesk::JukeboxView first = ltr;
  first.column = 0;
  EXPECT_EQ(vesk::jukeboxKey(SDLK_KP_MINUS, false, first), (JukeboxAct{JukeboxAct::kCode, 7}));
  EXPECT_EQ(vesk::jukeboxKey(SDLK_EQUALS, false, first), (JukeboxAct{JukeboxAct::kCode, 8}));
  EXPECT_EQ(vesk::jukeboxKey(SDLK_RIGHT, false, {0, 9, 2, false, false}),
            (JukeboxAct{JukeboxAct::kCode, 20}))
      << "the columns wrap";
  // Repeats: the moves repeat, the toggles do not.
  EXPECT_TRUE(vesk::jukeboxKey(SDLK_DOWN, true, ltr));
  // N repeats while held although it gives a code and not a selection; the column moves and L act
  // on the first press only.
  EXPECT_TRUE(vesk::jukeboxKey(SDLK_N, true, ltr));
  EXPECT_FALSE(vesk::jukeboxKey(SDLK_RIGHT, true, ltr));
  EXPECT_FALSE(vesk::jukeboxKey(SDLK_L, true, ltr));
  // A key outside the table gives a result that tests false, the same as a refused repeat.
  EXPECT_FALSE(vesk::jukeboxKey(SDLK_X, false, ltr));

  // These match the keyboard's codes: west is S, north is L, either stick is Tab, and the
  // shoulders are P and N. South has no code here.
  EXPECT_EQ(vesk::jukeboxPadCode(SDL_GAMEPAD_BUTTON_WEST), 2);
  EXPECT_EQ(vesk::jukeboxPadCode(SDL_GAMEPAD_BUTTON_NORTH), 4);
  EXPECT_EQ(vesk::jukeboxPadCode(SDL_GAMEPAD_BUTTON_LEFT_STICK), 5);
  EXPECT_EQ(vesk::jukeboxPadCode(SDL_GAMEPAD_BUTTON_RIGHT_STICK), 5);
  EXPECT_EQ(vesk::jukeboxPadCode(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER), 0);
  EXPECT_EQ(vesk::jukeboxPadCode(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER), 3);
  EXPECT_EQ(vesk::jukeboxPadCode(SDL_GAMEPAD_BUTTON_SOUTH), std::nullopt);
}

// The default act stands in the tables for a key that does nothing in that layout, as Y does in
// both.
constexpr GalleryAct on{}, scenes{GalleryAct::kScenes, 0};
constexpr GalleryAct code(int c) { return {GalleryAct::kCode, c}; }
constexpr GalleryAct grid(int n) { return {GalleryAct::kGrid, n}; }
constexpr GalleryAct group(int n) { return {GalleryAct::kGroup, n}; }

TEST(MenuKeys, GalleryKeysInTheSplitAndTheOtherLayouts) {
  struct Case {
    SDL_Keycode key;
    bool shift;
    GalleryAct split, other;
  } cases[] = {
      {SDLK_F, false, code(11), code(11)},   {SDLK_SPACE, false, code(4), code(4)},
      {SDLK_W, false, grid(-3), on},         {SDLK_S, false, grid(3), code(2)},
      {SDLK_A, false, grid(-1), on},         {SDLK_D, false, grid(1), on},
      {SDLK_V, false, code(2), on},          {SDLK_TAB, false, code(16), group(1)},
      {SDLK_TAB, true, code(16), group(-1)}, {SDLK_E, false, code(9), code(1)},
      {SDLK_Q, false, code(8), code(0)},     {SDLK_1, false, code(100), code(100)},
      {SDLK_6, false, code(105), code(105)}, {SDLK_7, false, scenes, scenes},
      {SDLK_C, false, scenes, scenes},       {SDLK_G, true, code(41), code(41)},
      {SDLK_H, false, code(34), code(34)},   {SDLK_J, false, code(54), code(54)},
      {SDLK_M, true, {GalleryAct::kMotion, -1}, {GalleryAct::kMotion, -1}},
      {SDLK_M, false, code(3), code(3)},
      {SDLK_U, false, {GalleryAct::kFlag, 0}, {GalleryAct::kFlag, 0}},
      {SDLK_X, true, code(58), code(58)},    {SDLK_Z, true, code(59), code(59)},
      {SDLK_Z, false, code(56), code(56)},   {SDLK_PAGEDOWN, false, code(1), code(1)},
      {SDLK_KP_PLUS, false, {GalleryAct::kZoom, 1}, {GalleryAct::kZoom, 1}},
      {SDLK_MINUS, false, {GalleryAct::kZoom, -1}, {GalleryAct::kZoom, -1}},
      {SDLK_Y, false, on, on},
  };
  // The third argument picks the layout, true for the split. There W, A, S and D move in the grid,
  // by 3 or by 1, so V gives the code 2 that S gives elsewhere. Digits give 99 plus their number
  // up to 6, and 7 already opens the scenes.
  for (const Case& c : cases) {
    EXPECT_EQ(vesk::galleryKey(c.key, c.shift, true, false), c.split) << c.key;
    EXPECT_EQ(vesk::galleryKey(c.key, c.shift, false, false), c.other) << c.key;
  }
  // Escape gives F's code 11 only when the last argument is set; without it the key gives the
  // default act in both layouts.
  EXPECT_EQ(vesk::galleryKey(SDLK_ESCAPE, false, false, true), code(11)) << "with the focus flag";
  EXPECT_EQ(vesk::galleryKey(SDLK_ESCAPE, false, false, false), on);
  EXPECT_EQ(vesk::galleryKey(SDLK_ESCAPE, false, true, false), on);
}

TEST(MenuKeys, GalleryPadButtonsInTheSplitAndTheOtherLayouts) {
  struct Case {
    int button;
    GalleryAct split, other;
  } cases[] = {
      {SDL_GAMEPAD_BUTTON_WEST, code(4), code(4)},
      {SDL_GAMEPAD_BUTTON_NORTH, code(3), code(3)},
      {SDL_GAMEPAD_BUTTON_BACK, code(7), code(7)},
      {SDL_GAMEPAD_BUTTON_START, code(11), code(11)},
      {SDL_GAMEPAD_BUTTON_RIGHT_STICK, code(5), code(5)},
      {SDL_GAMEPAD_BUTTON_LEFT_STICK, code(16), group(1)},
      {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, code(8), code(0)},
      {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, code(9), code(1)},
      {SDL_GAMEPAD_BUTTON_DPAD_UP, grid(-3), on},
      {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, grid(1), on},
      {SDL_GAMEPAD_BUTTON_SOUTH, on, on},
      {SDL_GAMEPAD_BUTTON_GUIDE, on, on},
      {SDL_GAMEPAD_BUTTON_EAST, on, on},
  };
  // The buttons follow the keys where both exist: the left stick acts as Tab, the shoulders as Q
  // and E, and start as F. The layout changes them in the same way.
  for (const Case& c : cases) {
    EXPECT_EQ(vesk::galleryPad(c.button, true, false), c.split) << c.button;
    EXPECT_EQ(vesk::galleryPad(c.button, false, false), c.other) << c.button;
  }
  // East is the pad's Escape: it needs the same flag and gives the same code.
  EXPECT_EQ(vesk::galleryPad(SDL_GAMEPAD_BUTTON_EAST, false, true), code(11));
}

TEST(MenuKeys, NameEntryCodes) {
  struct Case {
    SDL_Keycode key;
    int code;
  } cases[] = {
      {SDLK_A, 65},    {SDLK_Z, 90},      {SDLK_1, 49},       {SDLK_9, 57},    {SDLK_0, 48},
      {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 13}, {SDLK_BACKSPACE, 8},
      {SDLK_SPACE, 32}, {SDLK_HOME, 3},   {SDLK_DELETE, 127}, {SDLK_END, 4},   {SDLK_RIGHT, 2},
      {SDLK_KP_6, 2},  {SDLK_LEFT, 1},    {SDLK_KP_4, 1},
  };
  // Letters come out as capitals, so SDLK_A, which is 97, gives 65, and digits keep their own
  // character codes. Escape ends the entry with 13 just as Return does, and the cursor keys use
  // the low codes 1 to 4.
  for (const Case& c : cases) EXPECT_EQ(vesk::nameEntryCode(c.key, false), c.code) << c.key;
  EXPECT_EQ(vesk::nameEntryCode(SDLK_F1, false), std::nullopt);
  // The pads' keys: their Escape deletes, the rest gives nothing.
  EXPECT_EQ(vesk::nameEntryCode(SDLK_ESCAPE, true), 8);
  // With the flag set even Return and the letters are refused, so a caller must not expect text
  // from this path.
  EXPECT_EQ(vesk::nameEntryCode(SDLK_RETURN, true), std::nullopt);
  EXPECT_EQ(vesk::nameEntryCode(SDLK_A, true), std::nullopt);
}

}  // namespace
