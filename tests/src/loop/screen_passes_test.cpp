// The setup window's and the end screen's passes and the front end's chores
// over a loop, with the setup window, the session and the gallery as
// recorders.
#include "src/loop/screen_passes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "port/layout.h"
#include "render/gl.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sdl_events.h"

namespace vesk::test {
namespace {

// The chapter counts from 0 and is shown from 1, held within 1 to 4: 9 shows as 4 and -3 as 1. The
// last two arguments pick the closing hint: the main menu, the launcher, or play again and quit.
TEST(EndScreenLines, ChapterScoresAndHints) {
  // A seat gets a line when its flag is set or its score is above zero, so the second seat is
  // listed for its 1234 alone. A negative score is shown as zero.
  const EndSeat both[2] = {{true, -40}, {false, 1234}};
  EXPECT_EQ(endScreenLines(1, both, true, true),
            (std::vector<std::string>{"CHAPTER 2 CLEAR", "", "Thank you for playing.", "", "1P  0000000",
                                      "2P  0001234", "", "Click, Enter, Esc or pad A / B: back to the main menu"}));
  // Neither a flag nor a score above zero: no seat is listed, and just the empty lines remain.
  const EndSeat none[2] = {{false, 0}, {false, -5}};
  EXPECT_EQ(endScreenLines(9, none, false, false),
            (std::vector<std::string>{"CHAPTER 4 CLEAR", "", "Thank you for playing.", "", "",
                                      "Click or press Enter: play again   Esc: quit"}));
  EXPECT_EQ(endScreenLines(-3, none, true, false).front(), "CHAPTER 1 CLEAR");
  EXPECT_EQ(endScreenLines(0, none, true, false).back(), "Click, Enter, Esc or pad A / B: back to the launcher");
  // Both sides limit the scale: 1280 x 720 is the smallest size here that gives 3, and one pixel
  // less of either side gives 2 however large the other is.
  EXPECT_EQ(endScreenScale(1280, 720), 3);
  EXPECT_EQ(endScreenScale(1279, 1080), 2);
  EXPECT_EQ(endScreenScale(1920, 719), 2);
}

struct ScreenPassesTest : LoopFixture {
  // This hides the loop fixture's member of the same name, so the loop's own hooks are reached as
  // LoopFixture::hooks.
  ScreenHooks hooks;
  MenuHooks menu;
  // It works on the two hook structs above and not on copies, so hooks set in SetUp or in the
  // middle of a test take effect. They have to be declared before it.
  ScreenPasses passes{hooks, menu};
  std::vector<std::string> calls;
  // What the setup window's frame answers: 0 stays, 1 goes on to the menus or the game, and 2 ends
  // the run.
  int frameResult = 0;
  bool builds = true, starts = true;
  TempDir shots;
  LogCapture log;

  void SetUp() override {
    LoopFixture::SetUp();
    start({}, kSetupScreen);
    s->screenshots = shots.path().string();
    hooks.launcherHandle = [this](const SDL_Event& e, SDL_Window*) {
      calls.push_back("handle " + std::to_string(e.type));
      return true;
    };
    // Not noted in calls, so the list shows just what a pass did besides drawing its frame.
    hooks.launcherFrame = [this](int, int) { return frameResult; };
    hooks.buildFrontend = [this] {
      calls.emplace_back("build");
      return builds;
    };
    hooks.enterFrontend = [this] { calls.emplace_back("enter"); };
    hooks.backToMenu = [] { return kMenuScreen; };
    LoopHooks& loopHooks = LoopFixture::hooks;
    loopHooks.startGameFromMenu = [this](MainLoop&) {
      calls.emplace_back("start");
      return starts;
    };
    loopHooks.leaveGame = [this](MainLoop&) { calls.emplace_back("leave"); };
    // The pads take their own events.
    menu.padEvent = [this](const SDL_Event& e) {
      // The event types from the first joystick event to the last of this gamepad range count as
      // the pads' own; the rest are left for others.
      if (e.type < SDL_EVENT_JOYSTICK_AXIS_MOTION || e.type > SDL_EVENT_GAMEPAD_SENSOR_UPDATE) return false;
      calls.push_back("pads " + std::to_string(e.type));
      return true;
    };
  }
};

// The setup window sees a pad's button first and the pads second, each once, although the window's
// handler answers true. F11 and Alt+Return are the full screen keys, which must do nothing while
// the form is on.
TEST_F(ScreenPassesTest, APadButtonReachesTheSetupWindowOnceAndTheFullScreenKeyNeverWithTheForm) {
  SDL_Event pad{};
  pad.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
  passes.setupEvent(*loop, pad);
  const std::string down = std::to_string(SDL_EVENT_GAMEPAD_BUTTON_DOWN);
  EXPECT_EQ(calls, (std::vector<std::string>{"handle " + down, "pads " + down}));
  calls.clear();
  loop->setupForm = true;
  passes.setupEvent(*loop, keyDown(SDLK_F11));
  passes.setupEvent(*loop, keyDown(SDLK_RETURN, SDL_KMOD_LALT));
  EXPECT_TRUE(calls.empty()) << "ignored while the form is on";
  passes.setupEvent(*loop, keyDown(SDLK_RETURN));
  EXPECT_EQ(calls.size(), 1u) << "a plain Return is the setup window's";
}

// Both buttons are tried, as they would otherwise reach the setup window behind the online menu as
// well.
TEST_F(ScreenPassesTest, WhileTheOnlineMenuIsOpenAPadButtonGoesToThePadsAlone) {
  bool open = true;
  hooks.onlineOpen = [&open] { return open; };
  const std::string down = std::to_string(SDL_EVENT_GAMEPAD_BUTTON_DOWN);
  for (int button : {SDL_GAMEPAD_BUTTON_SOUTH, SDL_GAMEPAD_BUTTON_EAST}) {
    calls.clear();
    passes.setupEvent(*loop, padButton(button));
    EXPECT_EQ(calls, std::vector<std::string>{"pads " + down}) << "button " << button;
  }
  open = false;
  calls.clear();
  passes.setupEvent(*loop, padButton(SDL_GAMEPAD_BUTTON_SOUTH));
  EXPECT_EQ(calls, (std::vector<std::string>{"handle " + down, "pads " + down})) << "once it closed";
}

// A headset session's back end sees the setup window's and the end
// screen's events before their own handlers, as the game's and the menus':
// the preview's keypad head and its mouse reach it there too, and what it
// takes goes no further. Without a headset it is not asked.
TEST_F(ScreenPassesTest, AHeadsetsBackEndSeesTheSetupWindowsAndTheEndScreensEventsFirst) {
  std::vector<std::string> seen;
  // As the preview: the keypad turns the head (taken), the mouse points the
  // hand (seen, not taken).
  LoopFixture::hooks.game.vrEvent = [&](const SDL_Event& e) {
    seen.push_back(e.type == SDL_EVENT_MOUSE_MOTION ? "motion" : "key " + std::to_string(e.key.scancode));
    // The type is tested first because the key part of the event union has a meaning for key
    // events alone.
    return e.type != SDL_EVENT_MOUSE_MOTION && e.key.scancode == SDL_SCANCODE_KP_4;
  };
  const auto send = [](const std::vector<SDL_Event>& events) {
    // The loop copies each event because SDL_PushEvent takes a pointer to a non-const one; SDL
    // then keeps its own copy in the queue.
    for (SDL_Event e : events) SDL_PushEvent(&e);
  };
  const SDL_Event keypad = keyEvent(SDL_SCANCODE_KP_4), motion = mouseMotion(20, 30);
  const std::string motionType = std::to_string(SDL_EVENT_MOUSE_MOTION);
  for (const bool headset : {true, false}) {
    SCOPED_TRACE(headset ? "with a headset" : "without one");
    if (headset) w->vr = std::make_unique<TestVr>();
    seen.clear();
    calls.clear();
    // Set in each round, since the second half of the round before left the end screen on.
    w->screenState = kSetupScreen;
    send({keypad, motion});
    passes.setupPass(*loop);
    const std::vector<std::string> asked = {"key " + std::to_string(SDL_SCANCODE_KP_4), "motion"};
    EXPECT_EQ(seen, headset ? asked : std::vector<std::string>{});
    EXPECT_EQ(calls, headset ? std::vector<std::string>{"handle " + motionType}
                             : (std::vector<std::string>{"handle " + std::to_string(SDL_EVENT_KEY_DOWN),
                                                         "handle " + motionType}))
        << "the setup window has what the headset left";

    seen.clear();
    w->screenState = kEndScreen;
    send({keypad, motion});
    passes.endScreenPass(*loop);
    EXPECT_EQ(seen, headset ? asked : std::vector<std::string>{});
    // Neither the keypad key nor the motion is a way out of the end screen, with a headset or
    // without.
    EXPECT_EQ(w->screenState, kEndScreen);
    w->vr.reset();
  }
}

// VESK_REC records the setup window's passes too, named by the pass count,
// and its quit count ends a run that never leaves it.
TEST_F(ScreenPassesTest, TheRecordingTakesTheSetupWindowAndItsQuitCountEndsTheRun) {
  TempDir rec;
  // SetUp's loop was started without these variables, so the test starts another one below once
  // they are set.
  const ScopedEnvValue folder{"VESK_REC", rec.path().c_str()}, every{"VESK_REC_EVERY", "1"},
      quit{"VESK_REC_QUIT", "3"};
  LoopFixture::hooks.setupPass = [this](MainLoop& l) { passes.setupPass(l); };
  start({}, kSetupScreen);
  // The limit of 10 ends the test even if the quit count does not stop the loop.
  for (int i = 0; i < 10 && loop->running; ++i) {
    loop->pass();
    // Waits for the pass's picture, so every file is on the disk when the folder is listed.
    loop->tests.writer.finish();
  }
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->passes, 3u);
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(rec.path())) names.insert(e.path().filename().string());
  // The names count from 0, so the three passes give 0 to 2.
  EXPECT_EQ(names, (std::set<std::string>{"m00000000.png", "m00000001.png", "m00000002.png"}));
}

TEST_F(ScreenPassesTest, TheSilentCheckIsBlackAndTheShownWindowDarkRed) {
  bool hidden = true;
  hooks.launcherHidden = [&hidden] { return hidden; };
  const auto centre = [this] {
    passes.setupPass(*loop);
    std::uint8_t rgba[4] = {};
    // ReadPixels reads from the bound framebuffer, so the window's own is bound first, whatever
    // the pass left bound.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::ReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return std::vector<int>{rgba[0], rgba[1], rgba[2]};
  };
  EXPECT_EQ(centre(), (std::vector<int>{0, 0, 0})) << "behind the silent check";
  hidden = false;
  // The colours as bytes: 0.08 x 255 = 20.4 gives 20 and 0.02 x 255 = 5.1 gives 5.
  EXPECT_EQ(centre(), (std::vector<int>{20, 5, 5})) << "the window's own 0.08, 0.02, 0.02";
}

// With result 1 the menus are tried first. If they cannot be built the game starts directly, and
// if that fails too the setup window stays on with the run going.
TEST_F(ScreenPassesTest, TheSetupWindowsResultLeadsToItsState) {
  struct Case {
    int result;
    bool builds, starts;
    int state;
    bool running;
    std::vector<std::string> calls;
  } cases[] = {
      {0, true, true, kSetupScreen, true, {}},
      {2, true, true, kSetupScreen, false, {}},
      {1, true, true, kMenuScreen, true, {"build", "enter"}},
      {1, false, true, kGameScreen, true, {"build", "start"}},
      {1, false, false, kSetupScreen, true, {"build", "start"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    // A pass changes the state, running and frontendBuilt, so each case sets them again; otherwise
    // the quit of the second case would carry over to the next.
    w->screenState = kSetupScreen;
    loop->running = true;
    frameResult = c.result;
    builds = c.builds;
    starts = c.starts;
    loop->frontendBuilt = false;
    const int swaps = clock.swaps;
    passes.setupPass(*loop);
    EXPECT_EQ(w->screenState, c.state) << c.result << c.builds << c.starts;
    EXPECT_EQ(loop->frontendBuilt, c.state == kMenuScreen) << "the loop knows the menus exist";
    EXPECT_EQ(loop->running, c.running) << c.result;
    EXPECT_EQ(calls, c.calls) << c.result << c.builds << c.starts;
    // Each pass shows one frame, also the one that quits or moves to another state.
    EXPECT_EQ(clock.swaps, swaps + 1);
  }
}

TEST_F(ScreenPassesTest, TheInputTestSeesTheSetupWindowsPassesOnceAGameIsBooted) {
  std::vector<std::string> seen;
  LoopFixture::hooks.inputTestStep = [&](int phase, game::Runtime& rt, int width, int height) {
    EXPECT_EQ(&rt, &board.rt);
    seen.push_back(std::to_string(phase) + " " + std::to_string(width) + "x" + std::to_string(height));
  };
  passes.setupPass(*loop);
  EXPECT_TRUE(seen.empty()) << "no game yet";
  // A runtime in the loop is what counts as a booted game here; without it the step has nothing to
  // be given.
  loop->game.runtime = &board.rt;
  passes.setupPass(*loop);
  // The phase handed over from the setup window is 2, followed by the size of the window.
  EXPECT_EQ(seen, std::vector<std::string>{"2 64x48"});
}

TEST_F(ScreenPassesTest, TheSetupWindowsShotAtFrameZero) {
  // The setup window takes the 0 and removes it from the list; 50 has to stay for the game's
  // frames.
  s->run.shotAt = {0, 50};
  passes.setupPass(*loop);
  EXPECT_EQ(s->run.shotAt, (std::vector<std::uint64_t>{50}));
  int files = 0;
  // The rest of the name varies from run to run, so the files are counted by their prefix.
  for (const auto& f : std::filesystem::directory_iterator(shots.path()))
    files += f.path().filename().string().rfind("vesk_launcher_", 0) == 0;
  EXPECT_EQ(files, 1);
}

TEST_F(ScreenPassesTest, TheSetupWindowsNamedShotTakesItsNameAndTheShotFolder) {
  TempDir folder;
  // The fixture has set the screenshots folder too; the shot folder has to win over it, which the
  // empty folder at the end confirms.
  s->run.shotDir = folder.path().string();
  LogCapture log;
  loop->shot.due = true;
  loop->shot.name = "setup";
  passes.setupPass(*loop);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.file("setup.png")));
  EXPECT_TRUE(log.has("screenshot: " + folder.file("setup.png")));
  EXPECT_FALSE(loop->shot.due);
  EXPECT_TRUE(loop->shot.name.empty());

  // A name that is not a plain file name writes nothing, here or there.
  loop->shot.due = true;
  // Joined to the folder as it stands, this name would lead to its parent, which is looked at
  // below as well.
  loop->shot.name = "../setup";
  passes.setupPass(*loop);
  EXPECT_TRUE(log.has("screenshot: ../setup: a screenshot takes a plain file name"));
  EXPECT_FALSE(loop->shot.due);
  // The one file is setup.png from the first shot.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
  EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "setup.png"));
  EXPECT_TRUE(std::filesystem::is_empty(shots.path())) << "nothing in the screenshots folder";
}

// The time is counted from startedAt to the first frame and told once, while the pacing hook runs
// in both passes.
TEST_F(ScreenPassesTest, TheSetupWindowPacesOnceAPassAndTellsItsFirstFramesTime) {
  int paces = 0;
  hooks.paceMenuFrame = [&paces] { ++paces; };
  setenv("VESK_STARTUP_TIME", "1", 1);
  // The clock counts nanoseconds, so this puts the start 250 ms back.
  loop->startedAt = clock.t - 250'000'000;
  passes.setupPass(*loop);
  passes.setupPass(*loop);
  // The variable belongs to the whole process, so it is removed before other tests can see it.
  unsetenv("VESK_STARTUP_TIME");
  EXPECT_EQ(paces, 2);
  EXPECT_EQ(text(out), "startup: the launcher's first frame at 250 ms\n") << "once";
  EXPECT_TRUE(loop->running);
}

// The answer of endScreenEvent is whether the run goes on: Escape without the setup window gives
// false and clears running, and the other events here give true.
TEST_F(ScreenPassesTest, WithoutTheSetupWindowEscapeQuitsAndEnterStartsANewGame) {
  w->screenState = kEndScreen;
  loop->setupEnabled = false;
  EXPECT_FALSE(passes.endScreenEvent(*loop, keyDown(SDLK_ESCAPE)));
  EXPECT_FALSE(loop->running);
  loop->running = true;
  // The event alone starts nothing. The pass below leaves the old game and starts the new one, and
  // does so once although Enter came twice.
  EXPECT_TRUE(passes.endScreenEvent(*loop, keyDown(SDLK_RETURN)));
  SDL_Event e = keyDown(SDLK_RETURN);
  SDL_PushEvent(&e);
  passes.endScreenPass(*loop);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "start"}));
  EXPECT_EQ(w->screenState, kGameScreen);

  calls.clear();
  w->screenState = kEndScreen;
  loop->setupEnabled = true;
  EXPECT_TRUE(passes.endScreenEvent(*loop, keyDown(SDLK_ESCAPE))) << "with it Escape goes back";
  EXPECT_TRUE(loop->running);
  SDL_Event click{};
  click.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.down = true;
  SDL_PushEvent(&click);
  passes.endScreenPass(*loop);
  // With the setup window no new game is started: the old one is left once, and backToMenu gives
  // the next state.
  EXPECT_EQ(calls, (std::vector<std::string>{"leave"}));
  EXPECT_EQ(w->screenState, kMenuScreen);
}

TEST_F(ScreenPassesTest, WithShotFramesTheRunEndsAfterTheEndScreensShot) {
  w->screenState = kEndScreen;
  loop->game.runtime = &board.rt;
  board.rt.mem.set8(port::A::kChapter, 2);
  // A list that is not empty marks a run made for its shots. Frame 900 is still to come, yet the
  // run ends here, after the shot that is due has been written.
  s->run.shotAt = {900};
  loop->shot.due = true;
  passes.endScreenPass(*loop);
  EXPECT_FALSE(loop->running);
  EXPECT_FALSE(loop->shot.due);
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(shots.path()))
    files += f.path().filename().string().rfind("vesk_end_", 0) == 0;
  EXPECT_EQ(files, 1);
}

// The refusals before the notice opens do not use up its one showing, so it still comes when the
// online game is over and the menus are on.
TEST_F(ScreenPassesTest, TheUpdateNoticeOpensOnceAndNeverBesideAnOnlineGame) {
  bool newer = true;
  hooks.updateAvailable = [&] { return newer; };
  hooks.launcherOpen = [this](int mode) { calls.push_back("open " + std::to_string(mode)); };
  hooks.silence = [this] { calls.emplace_back("silence"); };
  w->screenState = kMenuScreen;
  passes.online = true;
  EXPECT_FALSE(passes.updateNotice(*loop, false));
  EXPECT_FALSE(passes.updateNotice(*loop, true));
  passes.online = false;
  EXPECT_FALSE(passes.updateNotice(*loop, true)) << "not over the in-game settings";
  EXPECT_TRUE(passes.updateNotice(*loop, false));
  EXPECT_EQ(w->screenState, kSetupScreen);
  // The sound is silenced before the setup window opens, and 3 is the mode that it opens in for
  // the notice.
  EXPECT_EQ(calls, (std::vector<std::string>{"silence", "open 3"}));
  w->screenState = kMenuScreen;
  // newer is still true and the state is back at the menus, so this refusal comes from the notice
  // having been shown already.
  EXPECT_FALSE(passes.updateNotice(*loop, false)) << "once a run";
}

// The gallery's making of portraits as a double.
struct Portraits : ::testing::Test {
  PortraitHooks hooks;
  PortraitWork work;
  std::vector<std::string> calls;
  // cached is what load answers for any source, and opens is what open answers.
  bool cached = false, opens = true;
  // A clock that moves by 10 for each portrait tried and stands still otherwise, so the time in
  // the log can be worked out.
  std::uint64_t ms = 1000;
  LogCapture log;
  void SetUp() override {
    hooks.load = [this](int source) {
      calls.push_back("load " + std::to_string(source));
      return cached;
    };
    hooks.open = [this](int source, std::string& error) {
      calls.push_back("open " + std::to_string(source));
      // The text is set even when the call succeeds, so it must be used just after a failure.
      error = "no arcade data";
      return opens;
    };
    hooks.make = [this](int character, std::string& error) {
      calls.push_back(std::to_string(character));
      error = "no model";
      ms += 10;
      // Character 9 fails each time, to show that one missing model does not stop the others.
      return character != 9;
    };
    hooks.close = [this] { calls.emplace_back("close"); };
    hooks.changed = [this] { calls.emplace_back("changed"); };
    hooks.folder = [](int source) { return source ? std::string("pmportraits_pc") : "pmportraits_arcade"; };
    hooks.ms = [this] { return ms; };
    hooks.sheet = [this](const std::string& path) { calls.push_back("sheet " + path); };
  }
  // Runs the work n times for one source; 1 is the source kept in pmportraits_pc and 0 the one in
  // pmportraits_arcade.
  void passes(int n, int source) {
    for (int i = 0; i < n; ++i) work.pass(hooks, source);
  }
};

// The three passes ask the cache once, and neither open nor make is called.
TEST_F(Portraits, ACacheHitEndsTheWork) {
  cached = true;
  passes(3, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"load 1", "changed"}));
  EXPECT_TRUE(log.has("PC Mode portraits: from pmportraits_pc"));
}

// The first pass loads, the second opens, and the next 13 make one character each, 7 to 19. The
// pass after them closes the source and reports the change, which makes 16 in all; later passes do
// nothing.
TEST_F(Portraits, EveryCharacterFromSevenToNineteenOnePerPass) {
  passes(2, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"load 0", "open 0"}));
  calls.clear();
  passes(12, 0);
  EXPECT_EQ(calls.size(), 12u);
  EXPECT_EQ(work.step, 2) << "one character a pass";
  // The first of these makes character 19, the second closes the source and reports the change,
  // and the other three have nothing left to do.
  passes(5, 0);
  EXPECT_EQ(calls.back(), "changed");
  // The list was cleared before character 7, so index 12 is 7 + 12 = 19.
  EXPECT_EQ(calls[12], "19");
  EXPECT_EQ(calls[13], "close");
  EXPECT_TRUE(log.has("PC Mode portraits: character 9 not made (no model)"));
  // 13 characters at 10 each are 130, with the failed one counted in.
  EXPECT_TRUE(log.has("PC Mode portraits: made in 130 ms, kept in pmportraits_arcade"));
  calls.clear();
  passes(3, 0);
  EXPECT_TRUE(calls.empty()) << "made once a source";
}

TEST_F(Portraits, TheSheetIsWrittenOnceEveryPortraitIsMadeWhenAPathIsGiven) {
  work.sheetPath = "/tmp/sheet.png";
  // Just enough passes for the whole work: load, open, 13 characters and the close.
  passes(16, 0);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"close", "changed", "sheet /tmp/sheet.png"}));
  calls.clear();
  // A new object forgets which sources are done, and the path with them, so the path is set again.
  work = PortraitWork{};
  work.sheetPath = "/tmp/sheet.png";
  cached = true;
  passes(3, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"load 1", "changed"})) << "cached portraits were made before";
}

// The failure is remembered for its own source: work on the other source in between does not clear
// it.
TEST_F(Portraits, AFailedSourceIsNotTriedAgain) {
  opens = false;
  passes(3, 1);
  EXPECT_TRUE(log.has("PC Mode portraits: no arcade data (the extras without pictures)"));
  // From here a load would succeed for either source, so an empty list at the end shows that the
  // failed one was not even asked.
  cached = true;
  passes(2, 0);
  calls.clear();
  passes(3, 1);
  EXPECT_TRUE(calls.empty()) << "back to the failed source";
}


TEST_F(ScreenPassesTest, TheScreenshotRunTakesItsPicturesAfterTheSetupWindowsFrameAndEnds) {
  TempDir folder;
  // setenv copies the text, so the temporary string may end with this statement.
  setenv("VESK_SETUP_SHOTS", folder.path().string().c_str(), 1);
  int opened = 0;
  hooks.shots.open = [&opened](int) { ++opened; };
  int passesRun = 0;
  // The limit keeps a run that does not end by itself from looping for ever; the expected count,
  // 12 x 4 + 2 + 1 = 51, is far below it.
  for (; passesRun < 200 && loop->running; ++passesRun) passes.setupPass(*loop);
  unsetenv("VESK_SETUP_SHOTS");
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(passesRun, 12 * 4 + 2 + 1) << "four frames a picture, a frame each skipped step, then the end";
  EXPECT_EQ(opened, 2) << "the setup mode and the what's-new page";
  int pictures = 0;
  for (const auto& f : std::filesystem::directory_iterator(folder.path())) pictures += f.path().extension() == ".png";
  EXPECT_EQ(pictures, 12);
  EXPECT_NE(text(out).find("SETUP SHOT: " + folder.path().string() + "/02_files_empty.png ("), std::string::npos);
}

}  // namespace
}  // namespace vesk::test
