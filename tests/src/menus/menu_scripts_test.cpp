// The scripted starts from the menus: their switches, when each acts, and
// the timed steps of PC Mode games and cut-scene viewer runs, and the menu
// script's clicks and typing.
#include "src/menus/menu_scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend_input.h"
#include "src/loop/menu_hooks.h"
#include "src/menus/menu_requests.h"
#include "tests/support/log_capture.h"

namespace vesk::test {
namespace {

// A group needs three numbers to become a step. In "3,7;4,5,6" the first group is one short and is
// dropped, while the group after it is still read. Numbers past the third are ignored, so
// "1,2,3,4" gives {1, 2, 3}, and a closing semicolon adds no step.
TEST(PcModeSteps, ThreeNumbersAStep) {
  struct Case {
    const char* value;
    std::vector<PcModeStep> steps;
  } cases[] = {
      {"3,7,500;-1,12,0", {{3, 7, 500}, {-1, 12, 0}}},
      {"3,7;4,5,6", {{4, 5, 6}}},
      {"1,2,3;", {{1, 2, 3}}},
      {"", {}},
      {"x;1,2,3,4", {{1, 2, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parsePcModeSteps(c.value), c.steps) << c.value;
}

// The number before the colon is the frame. What follows is a click only when it is exactly two
// whole numbers with a comma between them. "1,2,3" has one number too many and "10," one too few,
// so both are kept as text to type.
TEST(MenuType, AGroupIsAClickOrText) {
  struct Case {
    const char* value;
    std::vector<MenuTypeStep> steps;
  } cases[] = {
      {"12:320,240;30:abc", {{12, true, 320, 240, ""}, {30, false, 0, 0, "abc"}}},
      {"5;7:x", {{7, false, 0, 0, "x"}}},  // a group without a colon is left out
      {"8:1,2,3", {{8, false, 0, 0, "1,2,3"}}},
      {"9:10,", {{9, false, 0, 0, "10,"}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseMenuType(c.value), c.steps) << c.value;
}

// The script's groups become the menu input of their frame only.
TEST(MenuType, EachGroupActsOnItsOwnFrame) {
  MenuScripts scripts;
  // The group "5x" has no colon and is dropped here, so the script holds only a click for frame 2
  // and text for frame 3.
  scripts.typeSteps = parseMenuType("2:320,240;3:Ab 9!;5x");
  game::FrontendInput in;
  // typeStep counts its own calls from one: this first call is frame 1, which has no group, and
  // the next one reaches the click.
  scripts.typeStep(in);
  EXPECT_FALSE(in.click);
  EXPECT_TRUE(in.keys.empty());
  scripts.typeStep(in);
  EXPECT_TRUE(in.click && in.select && in.pointerMoved);
  EXPECT_EQ(in.pointerX, 320);
  EXPECT_EQ(in.pointerY, 240);
  in = {};
  // The input was emptied just before, so a click seen now could only come from this frame. Both
  // letters of "Ab" give capital key codes, 32 is the space, and '!' adds nothing.
  scripts.typeStep(in);
  EXPECT_FALSE(in.click);
  EXPECT_EQ(in.keys, (std::vector<int>{'A', 'B', 32, '9'})) << "what no key types is left out";
  in = {};
  // These calls are frames 4 to 8. They pass frame 5, where the dropped group would have acted,
  // and show that frames 2 and 3 are not repeated.
  for (int i = 0; i < 5; ++i) scripts.typeStep(in);
  EXPECT_FALSE(in.click);
  EXPECT_TRUE(in.keys.empty());
}

// Each hook adds one line to calls, so a test checks order, arguments and number of calls with a
// single comparison. The asks live on between frames, and a test has to clear a request itself.
struct MenuScriptsTest : ::testing::Test {
  MenuScripts scripts;
  ScriptHooks hooks;
  RequestHooks requests;
  MenuView view;
  MenuAsks asks;
  std::vector<std::string> calls;

  void SetUp() override {
    hooks.openPcMode = [this](const std::array<int, 4>& c, int players) {
      calls.push_back("pc mode " + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
                      "," + std::to_string(c[3]) + " for " + std::to_string(players));
    };
    hooks.pcModeChars = [this](int a, int b) { calls.push_back("chars " + std::to_string(a) + std::to_string(b)); };
    hooks.sceneEntry = [this](int entry) { calls.push_back("entry " + std::to_string(entry)); };
    // The four picks are written without separators, so "picks 2534" means 2, 5, 3 and 4. This
    // reads clearly only while picks have one digit.
    requests.setPicks = [this](const std::array<int, 4>& p) {
      calls.push_back("picks " + std::to_string(p[0]) + std::to_string(p[1]) + std::to_string(p[2]) +
                      std::to_string(p[3]));
    };
    requests.charSelectOpen = [this](int players) { calls.push_back("select " + std::to_string(players)); };
  }
  void frame(std::uint64_t ms, bool splashOver = true) { scripts.frame(view, splashOver, ms, asks, hooks, requests); }
  // The scripts as the switches give them.
  void read(const char* name, const char* value) {
    // The variable is set only around read(), which stores what it finds in scripts. Removing it
    // at once keeps one case's switch out of the next.
    setenv(name, value, 1);
    scripts.read();
    unsetenv(name);
  }
};

// One or two picks open the page for 2 players and three open it for 4. Places without a pick are
// passed as 0, so "4,9,11" becomes 4,9,11,0.
TEST_F(MenuScriptsTest, ThePcModePicksOpenItsPageOnceAfterTheSplashes) {
  struct Case {
    const char* value;
    const char* call;
  } cases[] = {{"4,9", "pc mode 4,9,0,0 for 2"}, {"4,9,11", "pc mode 4,9,11,0 for 4"}, {"5", "pc mode 5,0,0,0 for 2"}};
  for (const Case& c : cases) {
    // Whether the page was already opened is remembered in scripts, so each case needs a new
    // object.
    scripts = {};
    calls.clear();
    read("VESK_MENU_PICK", c.value);
    view.page = kMainMenuPage;
    // Each of these two frames fails one condition only: first the right page with the splashes
    // still up, then the splashes over on the wrong page.
    frame(0, false);
    view.page = kPcModePage;
    frame(0);
    EXPECT_TRUE(calls.empty()) << "not before the splashes end nor on its own page";
    view.page = kMainMenuPage;
    frame(0);
    frame(0);
    EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.value;
  }
}

// The first number is the player count and the rest are picks by seat. Seats without a pick keep
// 1, 2, 3, 4 by position: "3,2,5" opens for 3 players with 2 and 5 in front, then 3 and 4.
TEST_F(MenuScriptsTest, TheCharacterSelectOpensOnceOnTheMainMenuWithItsPicks) {
  struct Case {
    const char* value;
    std::vector<std::string> calls;
  } cases[] = {{"3,2,5", {"picks 2534", "select 3"}},
               {"", {"picks 1234", "select 1"}},
               {"2,8,7,6,5", {"picks 8765", "select 2"}}};
  for (const Case& c : cases) {
    scripts = {};
    calls.clear();
    read("VESK_MENU_CHARSEL", c.value);
    view.page = kJukeboxPage;
    frame(0);
    view.page = kMainMenuPage;
    frame(0, false);
    EXPECT_TRUE(calls.empty());
    frame(0);
    frame(0);
    EXPECT_EQ(calls, c.calls) << c.value;
  }
}

TEST_F(MenuScriptsTest, EachStepWaitsItsTimeAfterThePreviousAndForNoOtherRequest) {
  LogCapture log;
  // A step is two characters and a wait in milliseconds. A first number of -1 makes it a cut-scene
  // viewer step instead, with the second number as the entry.
  read("VESK_MENU_PCMODE", "3,7,500;-1,12,0;2,4,1000");
  // The first frame only starts the clock, so the 500 ms step is due at 10,500.
  frame(10'000);
  frame(10'499);
  EXPECT_EQ(asks.request, kNoRequest) << "500 ms from the first frame";
  frame(10'500);
  EXPECT_EQ(asks.request, kStartPcMode);
  EXPECT_TRUE(log.has("VESK_MENU_PCMODE: PC Mode with 3, 7 after 500 ms in the menu"));
  // The second step waits 0 ms and is already due, so only the request still standing holds it
  // back.
  frame(10'500);
  EXPECT_EQ(calls, std::vector<std::string>{"chars 37"}) << "a request waiting holds the next step";
  asks.request = kNoRequest;
  // The held step runs now, and the third step's 1000 ms count from this frame. It is due at
  // 31,000, not 1000 ms after the first step at 10,500.
  frame(30'000);
  EXPECT_EQ(asks.request, kSceneViewer);
  EXPECT_TRUE(log.has("VESK_MENU_PCMODE: the cut-scene viewer, entry 12"));
  asks.request = kNoRequest;
  frame(30'999);
  EXPECT_EQ(asks.request, kNoRequest) << "a second from the step before";
  frame(31'000);
  EXPECT_EQ(asks.request, kStartPcMode);
  asks.request = kNoRequest;
  frame(90'000);
  EXPECT_EQ(asks.request, kNoRequest) << "no steps left";
  EXPECT_EQ(calls, (std::vector<std::string>{"chars 37", "entry 12", "chars 24"}));
}

}  // namespace
}  // namespace vesk::test
