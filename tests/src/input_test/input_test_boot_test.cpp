// The remake walk's boot, autostart and live background rows, one
// front-end pass a step over a front end whose state each case sets: the
// boot's holds and its attract's mode list, the autostart's held pad and
// launch input, the live background's checks and wait, and the window
// churn's display modes and sizes.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/frontend/frontend.h"
#include "port/layout.h"
#include "src/input_test/input_test_walk.h"
#include "tests/src/input_test_fixture.h"
#include "tests/support/runtime_board.h"
#include "util/display.h"
#include "util/restore.h"

namespace vesk::test {
namespace {

using game::Frontend;

// Runs single rows of the remake walk without a window loop: a test puts the step at a row's
// start, makes front-end passes by hand, and changes the front end, the settings or the live
// background between them. A step is row * kPasses + sub, so row 103 begins at 3090. Most rows
// move on one sub a pass, while the boot and background rows also hold the step until their
// condition is met. The verdict is read from the report lines written by the end of the row, and
// the attract is imitated by writing game modes into the board's memory and calling the two game
// points.
constexpr int kPasses = 30, kBootRow = 103, kAutostartRow = 104, kLiveRow = 5, kChurnRow = 6, kAgainRow = 7;

// State shared by the cases: the front end the walk looks at, the background it is told of, and
// the display modes it asks for. The links read these members at each call, so a test may change
// live or liveLinked between two passes and the next pass sees it.
struct InputTestBoot : InputTestFixture {
  Frontend front;
  InputTestLive live;
  bool liveLinked = true;
  std::vector<int> modes;  // the display modes set, in order
  // The window churn writes sizes into the live resolution, which is not part of the fixture; this
  // member keeps the value from before the test for putting back.
  util::Restore<util::ResolutionLive> keepResolution{util::resolutionLive()};

  // May be called again for each case of a table. It starts the walk's state over but leaves the
  // front end's widgets, look and pictures as the case before set them, so a case sets whatever it
  // depends on.
  void begin() {
    InputTestLinks links;
    links.frontend = [this] { return &front; };
    links.liveBackground = [this] { return liveLinked ? live : InputTestLive{}; };
    links.setDisplayMode = [this](int mode) { modes.push_back(mode); };
    InputTestFixture::begin(kStageRemakeWalk, 0, links);
    front.pageId = Frontend::kMainMenu;
  }
  // Front-end passes from the start of a row up to (not including) a sub.
  void rowTo(int row, int sub) {
    // The sub named is the next one to run: rowTo(103, 1) sets step 3090, makes one pass and stops
    // at 3091. With kPasses as the sub the whole row runs, its check included. passTo loops on the
    // step alone, so a row that holds must be taken through holds() instead, or the loop would not
    // end.
    test.t.step = row * kPasses;
    passTo(row, sub);
  }
  // Front-end passes of the row that is running until a sub.
  void passTo(int row, int sub) {
    while (test.t.step < row * kPasses + sub) test.step(kPointFrontend, board.rt, 640, 480);
  }
  // One pass that may hold: true when the step did not move on.
  bool holds() {
    // A false result means that the pass has already been made and the step is one further; it is
    // not a mere look ahead.
    const int before = test.t.step;
    test.step(kPointFrontend, board.rt, 640, 480);
    return test.t.step == before;
  }
  // The boot's attract in the game screen: one frame at each mode.
  void attract(const std::vector<int>& frames) {
    // The two flags mark the frames as the boot's own attract and are cleared at the end, as when
    // it is over. Each frame goes through the input point and then the checks point, with its mode
    // already in memory for both.
    loop->attractDemo = true;
    loop->attractOrigin = 1;
    for (int mode : frames) {
      board.rt.mem.set16(port::A::kMode, static_cast<std::uint16_t>(mode));
      test.step(kPointGameInput, board.rt, 640, 480);
      test.step(kPointGameChecks, board.rt, 640, 480);
    }
    loop->attractDemo = false;
    loop->attractOrigin = 0;
  }
  // A remake page whose one entry, under the pointer, has the focus.
  void focusOn(const std::string& text) {
    // The old tree goes first, since a test may call this over a page built before. The entry
    // fills the whole 640 x 480 canvas, so it lies under the pointer wherever that is.
    front.freeTree();
    front.pageLook = 2;
    front.logicalWidth = 640;
    front.root = front.widgetNew();
    game::Widget* entry = front.widgetNew();
    front.addChild(front.root, entry);
    front.setRect(entry, 0, 0, 640, 480);
    entry->focusable = true;
    entry->text = text;
  }
  // A logo picture of w x h in a light magenta whose left columns may be
  // another grey.
  void logo(int w, int h, std::uint8_t edge) {
    std::vector<std::uint8_t> pixels(std::size_t(w * h) * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Four bytes a pixel. An edge of 200 makes the left columns 200, 40, 200, close to the
        // 200, 40, 190 of the rest; an edge of 10 makes them 10, 40, 10, a dark strip that the
        // wide check must notice.
        std::uint8_t* p = &pixels[std::size_t(y * w + x) * 4];
        const bool left = x < 4;
        p[0] = left ? edge : 200;
        p[1] = 40;
        p[2] = left ? edge : 190;
        p[3] = 255;
      }
    front.setCustomSplash(0, pixels, w, h);
  }
};

TEST_F(InputTestBoot, TheQuitQuestionKeepsTheMainMenusQuietTintWhateverThePlayersColour) {
  begin();
  focusOn("No");
  front.pageId = Frontend::kQuit;
  const std::string want =
      "ok   frame 0: Remake menu: Escape on the main menu: Quit's question, the focus on No, the main menu's tint "
      "(screen 21, focus \"No\", width 640)";
  for (unsigned accent : {Frontend::kAccentRed, 0xFFFFFFu}) {
    // The row is run from its start for both accents, and the same line is wanted each time: a
    // tint that followed the accent would turn one of them into a FAIL.
    front.accentColour = accent;
    rowTo(31, kPasses);
    EXPECT_EQ(lines().back(), want) << std::hex << accent;
  }
}

// Mode 1 is dropped and a run of equal modes is written once, so nine frames become five entries;
// the frame count still takes in all nine.
TEST_F(InputTestBoot, TheAttractsModeListSkipsTheIdleModeAndRepeats) {
  begin();
  attract({9, 9, 1, 2, 2, 8, 3, 1, 6});
  EXPECT_EQ(test.t.menus.attractModes, "9 2 8 3 6");
  EXPECT_EQ(test.t.attractFrames, 9);
  test.t.menus.attractModes.clear();
  // The text so far ends in "12" when mode 2 arrives. A comparison with the end of the text would
  // take the 2 for a repeat and lose it. The last 12 is listed again because another mode came
  // between.
  attract({12, 2, 2, 12});
  EXPECT_EQ(test.t.menus.attractModes, "12 2 12") << "a mode is compared whole, not by its last digits";
}

TEST_F(InputTestBoot, TheRemakeBootShowsTheLogoHoldsThroughTheAttractAndChecksItsLine) {
  struct Case {
    const char* what;
    int w, h;              // the logo picture's size: the canvas's shape, or 4:3 with bars beside it
    std::uint8_t edge;     // the logo's left columns
    bool secondSplash;     // a second splash shows while the row holds
    std::vector<int> attract;
    bool attractAtCheck;   // the attract still runs at the check
    const char* modes;     // the mode list the boot's line shows
    bool wideOk, bootOk;
  };
  // The two verdicts are independent: the picture's edge decides wideOk, the splashes and the
  // attract decide bootOk. The first case also has idle frames at both ends, which count in its 7
  // frames but not in its modes.
  const std::vector<Case> cases{
      {"the boot as it should be", 178, 100, 200, false, {1, 9, 2, 8, 3, 6, 1}, false, "9 2 8 3 6", true, true},
      {"a dark column at the canvas's left edge", 178, 100, 10, false, {9, 2, 8, 3, 6}, false, "9 2 8 3 6", false,
       true},
      {"a logo with bars beside it", 64, 48, 200, false, {9, 2, 8, 3, 6}, false, "9 2 8 3 6", false, true},
      {"a second splash and an attract cut short", 178, 100, 200, true, {9, 2, 8}, false, "9 2 8", true, false},
      {"the attract still running", 178, 100, 200, false, {9, 2, 8, 3, 6}, true, "9 2 8 3 6", true, false},
  };
  const auto mark = [](bool ok) { return std::string(ok ? "ok  " : "FAIL") + " frame 0: "; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin();
    w->setupSettings.menustyle = 1;
    logo(c.w, c.h, c.edge);
    // One pass is enough for the row's start to ask for the boot's replay and put the logo up. The
    // line count is taken after it, so the comparison below begins with the row's own checks.
    rowTo(kBootRow, 1);
    EXPECT_TRUE(loop->replayBoot);
    EXPECT_EQ(front.splashStage, 0) << "the logo first";
    EXPECT_TRUE(front.splashOnlyWithPicture) << "the remake look: no second splash without a picture";
    const std::size_t before = lines().size();
    passTo(kBootRow, 6);
    // The row holds while the splash shows, then until the attract ran.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(holds());
    if (c.secondSplash) {
      // Seen during the hold, stage 1 is what turns the line's "logo only yes" into "no"; it must
      // be set before the splash ends.
      front.splashStage = 1;
      EXPECT_TRUE(holds());
    }
    front.splashStage = -1;
    EXPECT_TRUE(holds()) << "no attract yet";
    attract(c.attract);
    // The hold ends once attract frames have been seen, even with the flag still set or the mode
    // list too short. Such faults are judged only at the row's check.
    loop->attractDemo = c.attractAtCheck;
    EXPECT_FALSE(holds());
    passTo(kBootRow, kPasses);
    EXPECT_FALSE(loop->replayBoot);
    const std::vector<std::string> all = lines();
    const std::vector<std::string> want{
        mark(true) + "Remake boot: the ZEMA logo first",
        mark(c.wideOk) + "Remake boot: the ZEMA logo drawn wide (its backdrop at the screen's left edge)",
        mark(c.bootOk) + "Remake boot: logo only " + (c.secondSplash ? "no" : "yes") + ", the attract's modes \"" +
            c.modes + "\" (want \"9 2 8 3 6\") in " + std::to_string(c.attract.size()) + " frames, then the menu",
        mark(true) + "Remake menu: the Remake boot: the ZEMA logo only, the story, the attract once, the main menu "
                     "(screen 1, focus \"\", width 640)"};
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()), want);
  }
}

// A virtual gamepad stands for one held since launch, so SDL's gamepad subsystem has to be up
// before the row starts. The failing cases still run to the end, because the pad and the settings
// must be put back whatever the verdict.
TEST_F(InputTestBoot, TheAutostartHoldsItsPadLetsGoOfTheLaunchInputAndPutsTheSettingsBack) {
  ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_GAMEPAD)) << SDL_GetError();
  struct Case {
    const char* what;
    int frames;     // attract frames of the modes below, the last mode repeated
    bool started;   // the held input started a game (mode 4)
    bool pass;
  };
  for (const Case& c : {Case{"the whole attract", 240, false, true}, Case{"an attract of 150 frames", 150, false, false},
                        Case{"a game started", 240, true, false}}) {
    SCOPED_TRACE(c.what);
    begin();
    // These values differ from the ones the row sets for itself, so the comparisons at the end
    // prove a real return and not a value that was never touched.
    w->setupSettings.players = 1;
    w->setupSettings.bots = {0, 0, 1, 0};
    w->setupSettings.p3input = 0;
    rowTo(kAutostartRow, 1);
    EXPECT_EQ(w->setupSettings.players, 4);
    EXPECT_EQ(w->setupSettings.bots, (std::array<int, 4>{0, 2, 2, 2}));
    EXPECT_EQ(w->setupSettings.p3input, 2);
    ASSERT_NE(test.t.menus.autoPad, nullptr);
    ASSERT_NE(test.t.menus.autoPad->joystick, nullptr);
    // The id is copied now because the pad's pointer is null after the check, and the id is then
    // needed to show that SDL no longer knows the gamepad.
    const SDL_JoystickID id = test.t.menus.autoPad->id;
    EXPECT_STREQ(SDL_GetJoystickNameForID(id), "Test DualSense (held at launch)");
    EXPECT_EQ(SDL_GetJoystickVendorForID(id), 0x054C);
    EXPECT_EQ(SDL_GetJoystickProductForID(id), 0x0CE6);
    EXPECT_TRUE(SDL_IsGamepad(id));
    // Events from the row's start are read off and dropped, so the counts below take in only what
    // the attract's frames send.
    events();
    front.splashStage = -1;

    std::vector<int> frames = {9, 2, 8, 3};
    if (c.started) frames.push_back(4);
    // Padding with mode 6 gives the length without adding to the mode list: 240 frames are 9 2 8 3
    // and 236 sixes, or 235 when a 4 stands before them.
    frames.resize(std::size_t(c.frames), 6);
    // The frames are run here and not through attract(), as the events and the pad's state have to
    // be looked at between the input point and the checks point.
    loop->attractDemo = true;
    loop->attractOrigin = 1;
    int ups = 0, spaces = 0, letGoAt = -1;
    for (int i = 0; i < c.frames; ++i) {
      board.rt.mem.set16(port::A::kMode, static_cast<std::uint16_t>(frames[std::size_t(i)]));
      test.step(kPointGameInput, board.rt, 640, 480);
      for (const SDL_Event& e : events()) {
        if (e.type == SDL_EVENT_MOUSE_BUTTON_UP && e.button.button == SDL_BUTTON_LEFT) ++ups;
        if (e.type == SDL_EVENT_KEY_UP && e.key.key == SDLK_RETURN && e.key.scancode == SDL_SCANCODE_RETURN) {
          ++ups;
          EXPECT_EQ(i, 20) << "the launch input goes at attract frame 20";
        }
        if (e.type == SDL_EVENT_KEY_DOWN && e.key.key == SDLK_SPACE) ++spaces;
      }
      if (letGoAt < 0 && test.t.menus.autoLetGo[1]) letGoAt = i;
      test.step(kPointGameChecks, board.rt, 640, 480);
    }
    loop->attractDemo = false;
    EXPECT_EQ(ups, 2) << "one click and one Enter let go";
    EXPECT_EQ(spaces, c.started ? 1 : 0) << "a started game is answered once";
    // An attract of 150 frames never reaches frame 200, so the pad is not let go within it and the
    // row fails although its mode list is right.
    EXPECT_EQ(letGoAt, c.frames > 200 ? 200 : -1);

    passTo(kAutostartRow, kPasses);
    const std::vector<std::string> got = linesWith("autostart: ");
    ASSERT_EQ(got.size(), 1u);
    const std::string modes = c.started ? "9 2 8 3 4 6" : "9 2 8 3 6";
    // The wording, with its frame 200, is the same in each case; only the verdict, the modes and
    // the frame count vary.
    EXPECT_EQ(got[0], std::string(c.pass ? "ok  " : "FAIL") +
                          " frame 0: autostart: 4 players + CPU seats, a pad held as it came (let go at attract frame "
                          "200), the launch click / Enter let go: the attract's modes \"" +
                          modes + "\" (want \"9 2 8 3 6\", no 4 = no game started) in " + std::to_string(c.frames) +
                          " frames, then the menu");
    EXPECT_EQ(test.t.menus.autoPad, nullptr) << "the pad goes at the check";
    EXPECT_FALSE(SDL_IsGamepad(id));
    EXPECT_FALSE(test.t.menus.autoOn);
    EXPECT_EQ(w->setupSettings.players, 1);
    EXPECT_EQ(w->setupSettings.bots, (std::array<int, 4>{0, 0, 1, 0}));
    EXPECT_EQ(w->setupSettings.p3input, 0);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
}

TEST_F(InputTestBoot, TheLiveBackgroundRowReadsTheBackgroundsOwnGame) {
  game::Audio sound;
  struct Case {
    const char* what;
    bool linked;
    unsigned picture;
    std::uint64_t frames;
    int shots1, starts2;
    bool audio;
    std::string want;
  };
  const std::string running = "live attract: running 40 frames, game mode 9, no shots / starts, muted";
  // Forty frames are enough and thirty are not. The words "no shots / starts, muted" name what is
  // wanted and also stand in the failing lines, so the verdict alone tells these cases apart.
  // Without a picture or a linked background the line says only that it is not running.
  for (const Case& c : {
           Case{"running quietly", true, 7, 40, 0, 0, false, "ok   frame 0: " + running},
           Case{"a shot reached it", true, 7, 40, 1, 0, false, "FAIL frame 0: " + running},
           Case{"a start reached it", true, 7, 40, 0, 1, false, "FAIL frame 0: " + running},
           Case{"with sound", true, 7, 40, 0, 0, true, "FAIL frame 0: " + running},
           Case{"too few frames", true, 7, 30, 0, 0, false,
                "FAIL frame 0: live attract: running 30 frames, game mode 9, no shots / starts, muted"},
           Case{"not drawn into the menus", true, 0, 40, 0, 0, false, "FAIL frame 0: live attract: not running"},
           Case{"no background", false, 7, 40, 0, 0, false, "FAIL frame 0: live attract: not running"},
       }) {
    SCOPED_TRACE(c.what);
    begin();
    // A new board for each case, so no shot or start is carried over. live points into it and is
    // therefore set again before the row's passes.
    RuntimeBoard liveBoard;
    game::Runtime& background = liveBoard.rt;
    background.mem.set16(port::A::kMode, 9);
    background.frameNumber = c.frames;
    background.shotsOnScreen[0] = c.shots1;
    background.startPresses[1] = c.starts2;
    background.audio = c.audio ? &sound : nullptr;
    live = {&background, true, false, "|0"};
    liveLinked = c.linked;
    front.liveTexture = c.picture;
    rowTo(kLiveRow, kPasses);
    const std::vector<std::string> all = lines();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2], c.want);
    EXPECT_NE(all.back().find("Remake menu: the live attract behind the menu"), std::string::npos);
  }
}

TEST_F(InputTestBoot, TheBackgroundWaitHoldsUntilTheWorldIsBackOrGivesUp) {
  RuntimeBoard liveBoard;
  game::Runtime& background = liveBoard.rt;
  begin();
  focusOn("Options");
  front.liveTexture = 3;
  live = {&background, true, true, ""};  // loading
  // Subs 0 to 5 run freely and the hold sits at sub 6, where the step stays while the background
  // is still loading.
  rowTo(kAgainRow, 6);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(holds());
  live.loading = false;
  live.world = "|0";
  EXPECT_FALSE(holds()) << "the world is back";
  passTo(kAgainRow, kPasses);
  EXPECT_EQ(test.t.menus.backgroundHold, 0);
  EXPECT_EQ(lines().back(),
            "ok   frame 0: Remake menu: rescrash: the live attract runs again after the changes (screen 1, focus "
            "\"Options\", width 640)");

  // A world that never comes: 899 passes held, then the detail and a failed row.
  live = {&background, true, true, ""};
  rowTo(kAgainRow, 6);
  int held = 0;
  while (holds()) ++held;
  // The 900th pass gives up and moves the step on, which is also what ends the loop above. The
  // hold's count appears in the detail line and is back at 0 after the check.
  EXPECT_EQ(held, 899);
  passTo(kAgainRow, kPasses);
  const std::vector<std::string> all = lines();
  EXPECT_EQ(all[all.size() - 2], "      the live attract: host 1, view 1, picture 3, loading 1 after 899 frames");
  EXPECT_EQ(all.back().substr(0, 4), "FAIL");
  EXPECT_EQ(test.t.menus.backgroundHold, 0) << "counted again in the next row";
}

TEST_F(InputTestBoot, TheWindowChurnWalksTheDisplayModesAndPutsTheWindowAndSettingsBack) {
  begin();
  focusOn("Options");
  game::LaunchConfig& c = w->setupSettings;
  c.pc = "/pc";
  c.livebg = 0;
  c.models = 0;
  c.menufps = 60;
  rowTo(kChurnRow, 1);
  EXPECT_EQ(c.menufps, 120);
  EXPECT_EQ(c.models, 1) << "the background loads the other models";
  int f11 = 0;
  std::vector<util::Size> sizes;
  // The sub is read before the pass, because the pass moves the step on. The subs sampled for a
  // size are six apart, one for each round of display modes.
  while (test.t.step < kChurnRow * kPasses + 27) {
    const int sub = test.t.step % kPasses;
    test.step(kPointFrontend, board.rt, 640, 480);
    for (const SDL_Event& e : events()) f11 += e.type == SDL_EVENT_KEY_DOWN && e.key.scancode == SDL_SCANCODE_F11;
    if (sub == 1 || sub == 7 || sub == 13 || sub == 19 || sub == 25) sizes.push_back(c.resolution_window);
    if (sub == 14) {
      EXPECT_EQ(c.models, 0) << "the second toggle";
    }
  }
  // Four rounds of 0 1 2 1 0 and a fifth that stops after 0 1 make the 22 modes; the order
  // matters, since each step goes to a neighbouring mode or repeats the same one.
  EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2, 1, 0, 0, 1}));
  EXPECT_EQ(f11, 4);
  EXPECT_EQ(sizes, (std::vector<util::Size>{{1366, 768}, {801, 601}, {1024, 768}, {1280, 720}, {700, 500}}));
  EXPECT_EQ(util::resolutionLive().window, (util::Size{700, 500}));
  test.step(kPointFrontend, board.rt, 640, 480);  // sub 27: windowed, the sizes let go
  EXPECT_EQ(modes.back(), 0);
  EXPECT_EQ(c.resolution_window, util::Size{});
  EXPECT_EQ(util::resolutionLive().window, util::Size{});
  EXPECT_EQ(c.menufps, 60);
  passTo(kChurnRow, kPasses);
  EXPECT_EQ(lines().back().substr(0, 4), "ok  ");

  // Models left changed: the detail line, then the failed row.
  rowTo(kChurnRow, 20);
  c.models = 2;
  passTo(kChurnRow, kPasses);
  const std::vector<std::string> all = lines();
  EXPECT_EQ(all[all.size() - 2], "      mode 0, 0 x 0 (want 0 x 0), models 2");
  EXPECT_EQ(all.back().substr(0, 4), "FAIL");

  // Without a display mode setter the menu rate still comes back.
  test.links.setDisplayMode = nullptr;
  modes.clear();
  // A rate other than the 60 used before shows that the row keeps the value found at its own
  // start. The list was emptied first, so any mode in it would come from this run.
  c.menufps = 30;
  rowTo(kChurnRow, kPasses);
  EXPECT_TRUE(modes.empty());
  EXPECT_EQ(c.menufps, 30);
}

}  // namespace
}  // namespace vesk::test
