// The setup window's input without a window (every size 1): clicks by
// press and release, the hit test, drops, keys, pad buttons, the wheel and
// the actions of the clickable rectangles.
#include <gtest/gtest.h>

#include "game/launcher/launcher.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// Feeds hand-built SDL events to the launcher's handle and reads the outcome from its public
// fields, with no window and no drawn frame. Tests place their own rectangles in hots, since these
// are normally filled by drawing, and a point is turned into an id, then into an action or a box.
// Keys and pad buttons do not run the start check themselves: they raise checkWanted. An ended
// window shows in result, and a saved one in a launcher.ini in the temporary folder.
SDL_Event mouse(Uint32 type, float x, float y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_EVENT_MOUSE_MOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.down = type == SDL_EVENT_MOUSE_BUTTON_DOWN;
  }
  return e;
}
SDL_Event key(SDL_Keycode k, bool repeat = false) {
  SDL_Event e = test::keyEvent(0, true, repeat);
  e.key.key = k;
  return e;
}
// The file pointer is stored as it is, so the text must outlive the event. It stays null for
// position and complete events, which bring no file.
SDL_Event drop(Uint32 type, float x, float y, const char* file = nullptr) {
  SDL_Event e{};
  e.type = type;
  e.drop.x = x;
  e.drop.y = y;
  e.drop.data = file;
  return e;
}

class LauncherInput : public ::testing::Test {
 protected:
  // readOnly is static and shared by all records in the process. It is turned off here so that
  // saving can write launcher.ini, and the earlier value is put back in TearDown.
  void SetUp() override {
    readOnly = LaunchConfig::readOnly;
    LaunchConfig::readOnly = false;
    l.prefDir = dir.path().string() + "/";
  }
  void TearDown() override { LaunchConfig::readOnly = readOnly; }
  void clickAt(float x, float y) {
    l.handle(mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, x, y), nullptr);
    l.handle(mouse(SDL_EVENT_MOUSE_BUTTON_UP, x, y), nullptr);
  }
  // Stays true once anything has been saved, so a test that needs proof of a later save has to
  // remove the file first.
  bool saved() const { return std::filesystem::exists(dir.path() / "launcher.ini"); }
  bool readOnly = false;
  test::TempDir dir;
  LaunchConfig settings;
  Launcher l{settings};
};

TEST_F(LauncherInput, TheLastRectangleThatHoldsThePointWins) {
  // The second rectangle lies on top of the first. At 80, 60 the point is on its right edge, which
  // no longer belongs to it, so the first one is hit.
  l.hots = {{0, 0, 100, 100, 5}, {50, 50, 80, 80, 7}};
  EXPECT_EQ(l.hitTest({10, 10}), 5);
  EXPECT_EQ(l.hitTest({60, 60}), 7);
  EXPECT_EQ(l.hitTest({80, 60}), 5) << "right edges are exclusive";
  EXPECT_EQ(l.hitTest({100, 10}), -1);
  l.hots.clear();
  EXPECT_EQ(l.hitTest({10, 10}), -1);
}

TEST_F(LauncherInput, AClickNeedsPressAndReleaseOnOneRectangle) {
  // Id 11 toggles optSteam, which makes that flag the sign of whether a click was carried out.
  l.hots = {{0, 0, 10, 10, 11}, {20, 0, 30, 10, 12}};
  l.handle(mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, 5, 5), nullptr);
  EXPECT_EQ(l.pressedId, 11);
  l.handle(mouse(SDL_EVENT_MOUSE_BUTTON_UP, 25, 5), nullptr);
  EXPECT_EQ(l.pressedId, -1);
  EXPECT_FALSE(l.optSteam);
  l.handle(mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, 5, 5), nullptr);
  l.handle(mouse(SDL_EVENT_MOUSE_BUTTON_UP, 50, 50), nullptr);
  EXPECT_EQ(l.pressedId, -1);
  EXPECT_FALSE(l.optSteam);
  l.handle(mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, 5, 5, SDL_BUTTON_RIGHT), nullptr);
  EXPECT_EQ(l.pressedId, -1) << "only the left button";
  EXPECT_FALSE(saved());
  clickAt(5, 5);
  EXPECT_TRUE(l.optSteam);
  EXPECT_TRUE(saved());
  l.handle(mouse(SDL_EVENT_MOUSE_MOTION, 25, 5), nullptr);
  EXPECT_EQ(l.hoverId, 12);
}

TEST_F(LauncherInput, DropsGoToTheBoxUnderThemOrTheNextFree) {
  l.hots = {{0, 0, 10, 10, 5}, {20, 0, 30, 10, 8}, {40, 0, 50, 10, 22}};
  // An id of -1 is a drop beside all rectangles. On page 1 it goes to the arcade box, or to the PC
  // box once the arcade box has a path. Page 2 has one box, so even id 5 leads to box 2 there.
  // Modes 2 and 3 and the other pages take no drops.
  struct Case {
    int mode, page, id;
    bool arcadeSet;
    int zone;
  };
  const Case cases[] = {{0, 1, 5, false, 0}, {0, 1, 8, false, 1}, {1, 1, -1, false, 0}, {1, 1, -1, true, 1},
                        {0, 2, 5, false, 2}, {0, 0, 5, false, -1}, {0, 3, -1, false, -1}, {0, 4, 5, false, -1},
                        {0, 5, 5, false, -1}, {2, 1, 5, false, -1}, {3, 2, 5, false, -1}};
  for (const Case& c : cases) {
    l.mode = static_cast<Launcher::Mode>(c.mode);
    l.page = c.page;
    // State 0 with a path: the path alone is enough for the box to count as taken.
    l.testZone(0, c.arcadeSet ? "/a.zip" : "", 0, "", {});
    EXPECT_EQ(l.dropTarget(c.id), c.zone) << "mode " << c.mode << " page " << c.page << " id " << c.id;
  }
  // Dragging over a box marks it; the end of the drag clears the mark.
  l.mode = Launcher::Setup;
  l.page = 1;
  l.handle(drop(SDL_EVENT_DROP_POSITION, 25, 5), nullptr);
  EXPECT_EQ(l.dropZone, 1);
  l.handle(drop(SDL_EVENT_DROP_COMPLETE, 0, 0), nullptr);
  EXPECT_EQ(l.dropZone, -1);
  l.page = 2;
  l.handle(drop(SDL_EVENT_DROP_POSITION, 45, 5), nullptr);
  EXPECT_EQ(l.dropZone, 2);
  l.page = 3;
  l.handle(drop(SDL_EVENT_DROP_POSITION, 45, 5), nullptr);
  EXPECT_EQ(l.dropZone, 2) << "ignored on other pages";
}

TEST_F(LauncherInput, ReturnStartsWhenBothPathsAreSet) {
  struct Case {
    int page;
    bool paths;
    bool check;
    int pageAfter;
  };
  // With both paths set, Return asks for the check on pages 0 and 3 and does nothing on page 4.
  // Without them it moves on by one page, as from 3 to 4.
  const Case cases[] = {{0, true, true, 0}, {3, true, true, 3}, {4, true, false, 4},
                        {3, false, false, 4}, {0, false, false, 1}};
  for (const Case& c : cases) {
    LaunchConfig other;
    Launcher w{other};
    w.prefDir = l.prefDir;
    w.page = c.page;
    if (c.paths) {
      w.cfg.arcade = "/a.zip";
      w.cfg.pc = "/pc";
    }
    w.handle(key(SDLK_RETURN), nullptr);
    EXPECT_EQ(w.checkWanted, c.check) << "page " << c.page;
    EXPECT_EQ(w.page, c.pageAfter) << "page " << c.page;
  }
  // A repeat does nothing; the pad's A button is Return.
  LaunchConfig other;
  Launcher w{other};
  w.prefDir = l.prefDir;
  w.cfg.arcade = "/a.zip";
  w.cfg.pc = "/pc";
  w.handle(key(SDLK_RETURN, true), nullptr);
  EXPECT_FALSE(w.checkWanted);
  w.handle(test::padButton(SDL_GAMEPAD_BUTTON_SOUTH), nullptr);
  EXPECT_TRUE(w.checkWanted);
  // The message is set along with the request, so it can be shown before the check itself runs.
  EXPECT_EQ(w.checkLines, std::vector<std::string>{"Checking the files ..."});
}

TEST_F(LauncherInput, EscapeEndsOrStepsBack) {
  l.page = 0;
  l.handle(key(SDLK_ESCAPE), nullptr);
  EXPECT_EQ(l.result, 2);
  // result keeps its value between events, so it is cleared to show that the next step back does
  // not end the window.
  l.result = 0;
  l.page = 3;
  l.handle(test::padButton(SDL_GAMEPAD_BUTTON_EAST), nullptr);
  EXPECT_EQ(l.page, 2);
  EXPECT_EQ(l.result, 0);
  l.open(Launcher::GameFiles);
  l.handle(key(SDLK_ESCAPE), nullptr);
  // Opened for the game files alone, the window has no earlier page to return to, so Escape ends
  // it.
  EXPECT_EQ(l.result, 2);
}

TEST_F(LauncherInput, ScrollingStaysInItsBounds) {
  l.open(Launcher::WhatsNew);
  // Set by hand, since no frame has been laid out to measure the text.
  l.scrollMax = 500;
  SDL_Event wheel{};
  wheel.type = SDL_EVENT_MOUSE_WHEEL;
  wheel.wheel.y = 1;  // up at the top
  l.handle(wheel, nullptr);
  EXPECT_EQ(l.scroll, 0);
  l.handle(key(SDLK_PAGEDOWN), nullptr);
  // A page is 300 and a single step 40, so the pad takes it to 340. The large wheel turn is then
  // held at 500, and one step up gives 460.
  EXPECT_EQ(l.scroll, 300);
  l.handle(test::padButton(SDL_GAMEPAD_BUTTON_DPAD_DOWN), nullptr);
  EXPECT_EQ(l.scroll, 340);
  wheel.wheel.y = -10;
  l.handle(wheel, nullptr);
  EXPECT_EQ(l.scroll, 500);
  l.handle(key(SDLK_UP), nullptr);
  EXPECT_EQ(l.scroll, 460);
}

TEST_F(LauncherInput, LeavingTheNotesPages) {
  // Continue after a passed check goes straight back to the game, unsaved.
  l.open(Launcher::WhatsNew);
  // All three flags are needed to go straight back to the game; below, clearing arcadeOk alone is
  // enough to ask for a new check.
  l.checkRan = l.pcOk = l.arcadeOk = true;
  l.handle(key(SDLK_RETURN), nullptr);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(l.mode, Launcher::Setup);
  EXPECT_FALSE(saved());
  // Without one, Not now asks for the start check.
  l.result = 0;
  l.open(Launcher::Update);
  l.arcadeOk = false;
  l.scroll = 80;
  l.handle(key(SDLK_ESCAPE), nullptr);
  EXPECT_EQ(l.result, 0);
  EXPECT_TRUE(l.checkWanted);
  EXPECT_EQ(l.scroll, 0);
  EXPECT_TRUE(saved());
}

TEST_F(LauncherInput, OptionsAndClearingTheSpanishBox) {
  // Pairs each option's rectangle id with the flag it flips. Comparing with the value before the
  // click keeps the test independent of the defaults.
  const std::pair<int, bool Launcher::*> toggles[] = {{9, &Launcher::optDesktop},
                                                       {10, &Launcher::optStartMenu},
                                                       {11, &Launcher::optSteam},
                                                       {12, &Launcher::optMusic},
                                                       {25, &Launcher::optVr}};
  for (const auto& [id, flag] : toggles) {
    const bool before = l.*flag;
    l.click(id, nullptr);
    EXPECT_NE(l.*flag, before) << id;
  }
  // Clear with an empty box still saves.
  l.click(24, nullptr);
  EXPECT_TRUE(saved());
  // Removed so that the file found at the end can only come from the second clear.
  std::filesystem::remove(dir.path() / "launcher.ini");
  l.cfg.spanishpc = "/es";
  l.testZone(2, "/es", 2, "Spanish copy", {"line"});
  // Even a finished thread stays joinable until it is joined, and replacing or destroying it in
  // that state would end the program. Clearing the box has to join it.
  l.workers[2] = std::thread([] {});
  l.click(24, nullptr);
  EXPECT_FALSE(l.workers[2].joinable());
  EXPECT_EQ(l.zoneState(2), 0);
  EXPECT_TRUE(l.zoneCopy(2).path.empty());
  EXPECT_TRUE(l.cfg.spanishpc.empty());
  EXPECT_TRUE(saved());
}

TEST_F(LauncherInput, PlayOnTheDonePageStartsTheCheck) {
  l.page = 5;
  l.mode = Launcher::GameFiles;
  // No copy was installed in this run, so Play falls to the game here: the mode returns to Setup
  // and the start check is requested.
  l.handle(key(SDLK_RETURN), nullptr);
  EXPECT_EQ(l.mode, Launcher::Setup);
  EXPECT_TRUE(l.checkWanted);
  EXPECT_TRUE(saved());
}

TEST_F(LauncherInput, PlayStartsTheCopyThisRunInstalled) {
  l.page = 5;
  {
    std::lock_guard<std::mutex> lock(l.zoneMutex);
    // A program that exists and ends at once takes the place of the installed copy. Once it has
    // started, this run ends with 2 and neither saves nor checks.
    l.installExe = "/bin/true";
  }
  l.click(15, nullptr);
  EXPECT_EQ(l.result, 2);
  EXPECT_FALSE(l.checkWanted);
  EXPECT_FALSE(saved());
  // A copy that cannot be started: the game plays from here instead.
  l.result = 0;
  {
    std::lock_guard<std::mutex> lock(l.zoneMutex);
    // The folder does not exist, so the start fails and Play behaves as if nothing had been
    // installed.
    l.installExe = (dir.path() / "missing" / "vesk").string();
  }
  l.click(15, nullptr);
  EXPECT_EQ(l.result, 0);
  EXPECT_TRUE(l.checkWanted);
  EXPECT_TRUE(saved());
}

}  // namespace
}  // namespace vesk::game
