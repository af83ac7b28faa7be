// The pause menu: its items by what the session offers, the selection's
// moves and sounds, when it may open, and the game-over menu.
#include "game/input/pause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::Pause;
using vesk::game::PauseInput;
using vesk::port::A;

// A runtime in play, and a menu whose callbacks write what they were asked.
struct PauseMenu : ::testing::Test, vesk::test::RuntimeBoard {
  Pause pause;
  // One log shared by the callbacks, so comparing it with a list checks the order of the calls and
  // that no other recorded call came, not just that one happened.
  std::vector<std::string> calls;

  // Mode 4 is the mode in which the button opens the menu; with 3 the toggle is ignored, and
  // opened() would fail its assertion.
  PauseMenu() {
    mem.set16(A::kMode, 4);
    pause.sound = [this](std::int32_t code) { calls.push_back("sound " + std::to_string(code)); };
    pause.paused = [this](bool on) { calls.push_back(on ? "paused" : "resumed"); };
    pause.exit = [this] { calls.push_back("exit"); };
    pause.retry = [this] { calls.push_back("retry"); };
    pause.settings = [this] { calls.push_back("settings"); };
    pause.photo = [this] { calls.push_back("photo"); };
  }
  // Runs one frame with just the named inputs set; the others keep the defaults of PauseInput, so
  // nothing carries over from an earlier call.
  void frame(PauseInput in) { pause.frame(rt, in); }
  std::vector<std::string> items() const {
    std::vector<std::string> out;
    for (int i = 0; i < pause.itemCount(); ++i) out.emplace_back(pause.itemText(i));
    return out;
  }
  // Opened by the pause button, with the calls so far forgotten.
  void opened() {
    // The toggle also closes an open menu, so this needs a closed one. Clearing the log afterwards
    // leaves a test with only the calls it causes itself.
    frame({.toggle = true});
    ASSERT_TRUE(pause.open);
    calls.clear();
  }
};

TEST_F(PauseMenu, ItemsFollowTheOfferedFlags) {
  using V = std::vector<std::string>;
  // Photo Mode keeps its place in an online game and changes only its text; the other optional
  // items come and go with their flags.
  const struct {
    bool settings, photo, retry, online;
    V items;
  } kCases[] = {
      {false, false, false, false, {"Continue", "Exit"}},
      {true, false, true, false, {"Continue", "Settings", "Retry Chapter", "Exit"}},
      {false, true, false, false, {"Continue", "Photo Mode", "Exit"}},
      {false, true, false, true, {"Continue", "Photo Mode (offline only)", "Exit"}},
      {true, true, true, false, {"Continue", "Settings", "Photo Mode", "Retry Chapter", "Exit"}},
  };
  // The menu is never opened here: the list follows the flags as they stand when it is read.
  for (const auto& c : kCases) {
    pause.settingsShown = c.settings;
    pause.photoShown = c.photo;
    pause.retryShown = c.retry;
    pause.onlineGame = c.online;
    EXPECT_EQ(items(), c.items);
    // Exit stays last however many items precede it, so its index moves from 1 to 4 over these
    // cases.
    EXPECT_EQ(pause.itemAt(pause.itemCount() - 1), Pause::kExit);
  }
  // The last case left all three optional items switched on, so the two-item list shows that the
  // game-over menu leaves out Settings and Photo Mode despite their flags.
  pause.openGameOver();
  EXPECT_EQ(items(), (V{"Retry Chapter", "Exit"}));
  EXPECT_STREQ(pause.title(), "GAME OVER");
}

TEST_F(PauseMenu, SelectionMovesWrapAndTheWheelJumpsToTheEnds) {
  pause.settingsShown = pause.retryShown = true;  // Continue, Settings, Retry Chapter, Exit
  opened();
  EXPECT_EQ(calls, std::vector<std::string>{}) << "opening plays nothing";
  frame({.up = true});
  EXPECT_EQ(pause.selected, 3) << "up from Continue wraps to Exit";
  frame({.down = true});
  EXPECT_EQ(pause.selected, 0) << "down on Exit wraps to Continue";
  EXPECT_EQ(calls, (std::vector<std::string>{"sound 267", "sound 267"}));
  // The wheel acts from 16 either way: -16 takes item 2 straight to 0 and 16 takes item 1 to 3,
  // skipping the item between, while 15 and -15 change nothing.
  const struct {
    float wheel;
    int from, selected;
  } kWheel[] = {{-16, 2, 0}, {16, 1, 3}, {15, 1, 1}, {-15, 2, 2}};
  for (const auto& c : kWheel) {
    pause.selected = c.from;
    frame({.wheel = c.wheel});
    EXPECT_EQ(pause.selected, c.selected) << c.wheel;
  }
  pause.selected = 0;
  // A pointer resting over an item must not take the selection back from the keys on every frame;
  // only a moved one counts.
  frame({.pointerItem = 2});
  EXPECT_EQ(pause.selected, 0) << "a pointer that did not move selects nothing";
  frame({.pointerItem = 2, .pointerMoved = true});
  EXPECT_EQ(pause.selected, 2);
  // Four items have indices 0 to 3, so 4 is the first one past the end, and the selection stays at
  // 2.
  frame({.pointerItem = 4, .pointerMoved = true});
  EXPECT_EQ(pause.selected, 2) << "outside the items";
}

// Each refused case spoils one condition of an accepted one. The fade may differ from 1 by less
// than 1e-4: 1.00005 is off by 5e-5 and passes, 1.0002 by 2e-4 and does not. Offline the count of
// live shots may be 0.
TEST_F(PauseMenu, OpensOnlyInPlayWithTheScreenAtRestAndOnlineWhileShotsAreLive) {
  const struct {
    const char* what;
    std::int16_t mode;
    float brightness, fade;
    bool offline;
    std::uint32_t shotsLive;
    bool opens;
  } kCases[] = {
      {"in play offline", 4, 1.0f, 1.0f, true, 0, true},
      {"not in play", 3, 1.0f, 1.0f, true, 0, false},
      {"the screen brightens", 4, 0.99f, 1.0f, true, 0, false},
      {"the PC fade is off 1 by 2e-4", 4, 1.0f, 1.0002f, true, 0, false},
      {"the PC fade within 1e-4", 4, 1.0f, 1.00005f, true, 0, true},
      {"online between shots", 4, 1.0f, 1.0f, false, 0, false},
      {"online with shots live", 4, 1.0f, 1.0f, false, 1, true},
  };
  for (const auto& c : kCases) {
    // Closed by hand, since a menu left open by the case before would be closed by this case's
    // toggle.
    pause.open = false;
    mem.set16(A::kMode, static_cast<std::uint16_t>(c.mode));
    rt.brightness = c.brightness;
    rt.fadeTo = c.fade;
    rt.fadeFrames = 0;
    pause.offline = c.offline;
    mem.set32(A::kShotsLive, c.shotsLive);
    // A frame without input comes first, to show that meeting the conditions does not open the
    // menu by itself.
    frame({});
    EXPECT_FALSE(pause.open) << c.what << ": no toggle";
    frame({.toggle = true});
    EXPECT_EQ(pause.open, c.opens) << c.what;
  }
}

TEST_F(PauseMenu, ChosenItemsAndTheirSounds) {
  pause.settingsShown = pause.photoShown = pause.retryShown = true;  // C, S, P, R, E
  // The order within each list matters: Continue sounds before it resumes, and Retry Chapter
  // resumes before it retries. Settings and Photo Mode leave the menu open.
  const struct {
    const char* what;
    int selected;
    bool online;
    std::vector<std::string> calls;
    bool open;
  } kCases[] = {
      {"Continue", 0, false, {"sound 268", "resumed"}, false},
      {"Settings", 1, false, {"sound 268", "settings"}, true},
      {"Photo Mode", 2, false, {"sound 268", "photo"}, true},
      {"Photo Mode online", 2, true, {"photo"}, true},
      {"Retry Chapter", 3, false, {"resumed", "retry"}, false},
      {"Exit", 4, false, {"exit"}, false},
  };
  for (const auto& c : kCases) {
    // Settings and Photo Mode leave the menu open, and the toggle in opened() would then close it.
    pause.open = false;
    pause.onlineGame = c.online;
    opened();
    pause.selected = c.selected;
    frame({.select = true});
    EXPECT_EQ(calls, c.calls) << c.what;
    EXPECT_EQ(pause.open, c.open) << c.what;
  }
}

TEST_F(PauseMenu, TheToggleClosesAndPlaysTheMoveSoundOnceFromExit) {
  opened();
  // Item 1 is Exit here, as no optional item is switched on. Closing puts the selection back to 0,
  // and that one change gives the single sound 267, after the resume.
  pause.selected = 1;
  frame({.toggle = true});
  EXPECT_FALSE(pause.open);
  EXPECT_EQ(pause.selected, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"resumed", "sound 267"}));
}

TEST_F(PauseMenu, FocusOpensAndClosesButNotTheGameOverMenu) {
  pause.focus(false);
  EXPECT_TRUE(pause.open);
  pause.focus(true);
  EXPECT_FALSE(pause.open);
  EXPECT_EQ(calls, (std::vector<std::string>{"paused", "resumed"}));

  // Cleared before the game-over menu opens, so the later comparison also shows that opening it
  // reports no pause and plays no sound.
  calls.clear();
  pause.openGameOver();
  EXPECT_TRUE(pause.open);
  pause.focus(true);
  pause.focus(false);
  frame({.toggle = true});
  EXPECT_TRUE(pause.open) << "the game-over menu ignores focus and the pause button";
  frame({.select = true});
  EXPECT_FALSE(pause.open);
  EXPECT_FALSE(pause.gameOver);
  EXPECT_EQ(calls, std::vector<std::string>{"retry"}) << "Retry Chapter without the resume";

  calls.clear();
  pause.openGameOver();
  // The game-over list has Retry Chapter at 0 and Exit at 1; the selection above was left at 0 and
  // so retried.
  pause.selected = 1;
  frame({.select = true});
  EXPECT_EQ(calls, std::vector<std::string>{"exit"});
  EXPECT_FALSE(pause.gameOver);
}

}  // namespace
