// The session after the start-up on SDL's offscreen driver with a real GL
// context: which runs are automated and start full screen, the fatal GL
// message, the objects in their order over stand-ins that log their making,
// the what's-new page once per version, the online menu's names, and the
// depth pre-pass and the typing mode's window as the program's wiring binds
// them.
#include "src/start/session.h"

#include <gtest/gtest.h>

#include "render/renderer.h"
#include "src/program.h"
#include "src/typing/typing_loop.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/files.h"
#include "tests/support/fresh_process.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "util/display.h"

namespace {

using vesk::Session;
using vesk::SessionPart;
using vesk::test::LogCapture;

// Stand-ins of the session objects, each noting when it is made and gone.
struct Logged : SessionPart {
  std::vector<std::string>& log;
  std::string name;
  Logged(std::vector<std::string>& l, std::string n) : log(l), name(std::move(n)) {
    log.push_back("make " + name);
  }
  ~Logged() override { log.push_back("drop " + name); }
};

// A VR scene with its pacing and draw-order settings.
struct FakeVr : vesk::VrScene {
  // Held as a member: its construction and destruction write the make and drop lines on behalf of
  // the whole scene.
  Logged logged;
  // With these values the scene leaves the pacing to the session. A test that wants otherwise sets
  // them in its own hook, before the scene is handed over.
  bool paces = false, sort = true, panel = false;
  FakeVr(std::vector<std::string>& l, std::string n) : logged(l, std::move(n)) {}
  bool pacesFrames() const override { return paces; }
  bool arcadeSort() const override { return sort; }
  bool menuPanel() const override { return panel; }
};

struct FakeSetupWindow : vesk::SetupWindow {
  std::vector<std::string>& log;
  explicit FakeSetupWindow(std::vector<std::string>& l) : log(l) { log.push_back("make setup window"); }
  ~FakeSetupWindow() override { log.push_back("drop setup window"); }
  void open(int mode) override { log.push_back("open " + std::to_string(mode)); }
  void setChangelog(const std::string& text) override { log.push_back("changelog " + text); }
  void checkSilently() override { log.push_back("check silently"); }
  // A check that runs for two looks at its state.
  int looks = 0;
  void checkZone(int zone, const std::string& path) override {
    log.push_back("check " + std::to_string(zone) + " " + path);
    looks = 2;
  }
  // Counts down from what checkZone() set: with looks at 2 the first two calls return 1, still
  // running, and the third returns 2, done. A caller that looked only once would read the report
  // too early. Without a check before it the answer is 2 at once.
  int zoneState(int) override { return looks-- > 0 ? 1 : 2; }
  std::string zoneReport(int zone) override { return "zone " + std::to_string(zone) + " ok"; }
};

struct SessionTest : vesk::test::EntryFixture {
  vesk::test::TempDir root;
  vesk::SessionHooks parts;
  std::vector<std::string> log;
  // Declared last, so it is destroyed before the log and the hooks that its objects use.
  std::unique_ptr<Session> w;

  void SetUp() override {
    vesk::test::pinMesa();
    // The flag is static and thus shared by the whole process; an earlier test run may have left
    // it set, and then the version mark could not be saved.
    vesk::game::LaunchConfig::readOnly = false;
    // The saved version equals the newest heading of the changelog below, so by default no test
    // meets the what's-new page.
    prefs.write("launcher.ini", "fullscreen=1\nlastversion=v1.4.1\n");
    root.write("CHANGELOG.md", "## v1.4.1\n- steadier frames\n\n## v1.4.0\n- older\n");
    // These lambdas capture the fixture and write to its one log, which is how the order across
    // different objects can be compared.
    parts.setupWindow = [this](vesk::SetupWindowStart start) {
      log.push_back("settings folder " + start.settingsFolder);
      return std::make_unique<FakeSetupWindow>(log);
    };
    parts.hud = [this] { return std::make_unique<Logged>(log, "hud"); };
    parts.vr = [this](const vesk::VrStart& vr) {
      return std::make_unique<FakeVr>(log, "vr " + vr.backend);
    };
    parts.onlineMenu = [this](const vesk::OnlineDefaults&) {
      return std::make_unique<Logged>(log, "online menu");
    };
  }
  void TearDown() override {
    // The session's objects log their end, so they go while the fixture is still whole.
    w.reset();
    vesk::game::LaunchConfig::readOnly = false;
  }

  // The start-up through settling, then the session; its exit code or -1.
  int open(std::vector<std::string> args) {
    // A second open() in one test ends the previous session first, so its drop lines stand in the
    // log before the new make lines.
    w.reset();
    // The temporary root goes in front of the test's own arguments and supplies the CHANGELOG.md
    // written in SetUp.
    args.insert(args.begin(), {"--root", root.path().string()});
    // Zero or more is an exit code and stops here with w still null; only -1 leads on to the next
    // step. The two steps below keep the same rule.
    if (const int code = parse(args); code >= 0) return code;
    if (const int code = vesk::prepareFolders(*s); code >= 0) return code;
    if (const int code = vesk::settle(*s); code >= 0) return code;
    w = std::make_unique<Session>(parts);
    // Here too -1 means that the program goes on, now with its window and objects; 0 is a run that
    // ended as asked and 1 a fatal start.
    return vesk::openSession(*s, *w);
  }
};

// Each row starts from the ini's fullscreen=1. That setting counts in a plain run (1) but not
// under --no-launcher (0), where --fullscreen has to ask for it. An automated run starts in a
// window even with --fullscreen, as under VESK_MENU_SHOT, except for the setup-window test, which
// keeps it.
TEST_F(SessionTest, StartFullscreenFollowsTheOptionsTheSettingAndAutomation) {
  const struct {
    std::vector<std::string> args;
    const char* env;
    const char* line;
  } kCases[] = {
      {{}, nullptr, "start fullscreen: 1 (automated 0)\n"},
      {{"--fullscreen"}, "VESK_MENU_SHOT", "start fullscreen: 0 (automated 1)\n"},
      {{"--fullscreen"}, "VESK_SETUP_TEST", "start fullscreen: 1 (automated 1)\n"},
      {{"--windowed"}, nullptr, "start fullscreen: 0 (automated 0)\n"},
      {{"--no-launcher"}, nullptr, "start fullscreen: 0 (automated 0)\n"},
      {{"--no-launcher", "--fullscreen"}, nullptr, "start fullscreen: 1 (automated 0)\n"},
      {{"--auto-start"}, nullptr, "start fullscreen: 0 (automated 1)\n"},
  };
  setenv("VESK_FS_LOG", "1", 1);
  for (const auto& c : kCases) {
    if (c.env) setenv(c.env, "1", 1);
    // The whole output is compared with one line, so the previous row's text has to go first.
    clearStreams();
    EXPECT_EQ(open(c.args), 0);
    EXPECT_EQ(text(out), c.line) << testing::PrintToString(c.args) << (c.env ? c.env : "");
    // Left in place, the switch would make the following rows automated.
    if (c.env) unsetenv(c.env);
    EXPECT_EQ(w->window, nullptr) << "the test ends before the window";
  }
  unsetenv("VESK_FS_LOG");
}

// Lines that depend on the display's modes are matched by their beginning only; the others are the
// same on each machine and are compared in full. The last line shows that the sizes tried here end
// up in the settings as text, with auto for a size not chosen.
TEST_F(SessionTest, TheResolutionTestPrintsWhatSizesDoAndEnds) {
  setenv("VESK_RES_LOG", "1", 1);
  EXPECT_EQ(open({}), 0);
  unsetenv("VESK_RES_LOG");
  const std::vector<std::string> lines = vesk::test::linesOf(text(out));
  // Fatal on purpose: the checks below index up to lines[6].
  ASSERT_EQ(lines.size(), 7u) << text(out);
  EXPECT_EQ(lines[0].rfind("fullscreen modes (", 0), 0u);
  EXPECT_EQ(lines[1].rfind("window sizes (", 0), 0u);
  EXPECT_EQ(lines[2], "window 1024x768 applied: 1024 x 768, fullscreen 0");
  EXPECT_EQ(lines[3], "window auto: 1024 x 768 (kept)");
  EXPECT_EQ(lines[4].rfind("fullscreen auto: set ", 0), 0u);
  EXPECT_EQ(lines[5].rfind("fullscreen 7680x4320: set ", 0), 0u);
  EXPECT_EQ(lines[6], "launcher.ini: 1920x1080 auto auto");
  // The record of live sizes is shared by the process, so the test run has to leave it empty for
  // whatever opens a window next.
  EXPECT_EQ(vesk::util::resolutionLive().window, vesk::util::Size{}) << "the record cleared";
}

// A letter and a colon choose the box: A gives zone 0, S zone 2, and a line without a prefix zone
// 1. The first line ends in a carriage return, which must not become part of the path, and the
// empty line after it must not start a check.
TEST_F(SessionTest, TheZoneTestChecksEachLinesBoxAndEnds) {
  setenv("VESK_ZONE_TEST", root.write("zones.txt", "A:/roms/set.zip\r\n\n/games/pc\nS:/games/es\n").c_str(), 1);
  EXPECT_EQ(open({"--windowed"}), 0);
  unsetenv("VESK_ZONE_TEST");
  EXPECT_EQ(text(out),
            "ZONE: /roms/set.zip => zone 0 ok\nZONE: /games/pc => zone 1 ok\n"
            "ZONE: /games/es => zone 2 ok\n");
  // The report alone could come from the right zone with a wrong path, so the call that reached
  // the window is checked as well.
  EXPECT_NE(std::find(log.begin(), log.end(), "check 2 /games/es"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "make hud"), log.end()) << "the run ends there";
}

// The exit code must be 1, and the log must name both the plain message and the technical reason.
TEST_F(SessionTest, AContextThatCannotBeMadeIsFatal) {
  LogCapture lines;
  setenv("VESK_GL_FAIL", "1", 1);
  EXPECT_EQ(open({"--auto-start"}), 1);
  unsetenv("VESK_GL_FAIL");
  bool found = false;
  // The beginning and the reason are searched for separately in one line, so the wording between
  // them may change without breaking the test.
  for (const std::string& l : lines.lines())
    found = found || (l.rfind("cannot start: This PC's graphics cannot run the game", 0) == 0 &&
                      l.find("(OpenGL 3.3: unavailable (VESK_GL_FAIL))") != std::string::npos);
  EXPECT_TRUE(found);
  EXPECT_EQ(log, std::vector<std::string>{}) << "no object is made without a context";
}

// Later objects may rely on earlier ones, so the end has to mirror the making: setup window, hud,
// VR, online menu, then the same four backwards.
TEST_F(SessionTest, ObjectsAreMadeInOrderAndGoInReverse) {
  ASSERT_EQ(open({"--auto-start", "--vr", "preview"}), -1);
  ASSERT_NE(w->window, nullptr);
  ASSERT_NE(w->context, nullptr);
  EXPECT_NE(w->endLines->shaderProgram, 0u);
  EXPECT_EQ(w->endLines->backAlpha, 190);
  EXPECT_EQ(w->statusLines->color[1], 230);
  EXPECT_EQ(w->screenState, 0);
  // Reset by hand, since the drop lines have to be in the log before the comparison; TearDown
  // would be too late.
  w.reset();
  const std::vector<std::string> expected = {
      "settings folder " + vesk::test::folderOf(prefs), "make setup window", "make hud",
      "make vr preview", "make online menu", "drop online menu", "drop vr preview", "drop hud",
      "drop setup window"};
  EXPECT_EQ(log, expected);
}

// The setup-window test run hands the setup window the run's output for
// the report of its form; any other run none.
TEST_F(SessionTest, OnlyTheSetupWindowTestGivesTheWindowTheRunsOutput) {
  for (const bool setupTest : {false, true}) {
    SCOPED_TRACE(setupTest);
    const vesk::test::ScopedEnvValue env{"VESK_SETUP_TEST", setupTest ? "1" : nullptr};
    // Tells a hook that was never called from one that was given no stream: in both cases the
    // pointer below would be null.
    bool made = false;
    std::FILE* given = nullptr;
    parts.setupWindow = [&](vesk::SetupWindowStart start) {
      made = true;
      given = start.testOut;
      return std::make_unique<FakeSetupWindow>(log);
    };
    ASSERT_EQ(open({"--auto-start"}), -1);
    ASSERT_TRUE(made);
    EXPECT_EQ(given, setupTest ? s->out : nullptr);
  }
}

TEST_F(SessionTest, AVrBackEndThatPacesFramesTakesThePacingAndItsSortChoosesTheDepthBuffer) {
  vesk::test::LogCapture captured;
  // Replaces the fixture's hook before open(), with a scene that paces its frames, wants no arcade
  // sorting and shows a menu panel.
  parts.vr = [this](const vesk::VrStart& start) {
    auto vr = std::make_unique<FakeVr>(log, "vr " + start.backend);
    vr->paces = true;
    vr->sort = false;
    vr->panel = true;
    return vr;
  };
  // SDL gives no window the ID 0, and no folder is called like the text below, so a hook that is
  // not called fails its check.
  SDL_WindowID typing = 0;
  std::string iconFolder = "none";
  parts.typingWindow = [&](SDL_WindowID id) { typing = id; };
  parts.windowIcon = [&](SDL_Window*, const std::string& pc) { iconFolder = pc; };
  ASSERT_EQ(open({"--auto-start", "--vr", "preview", "--pc", root.path().string()}), -1);
  // The headset sets the rhythm, so limiter, vsync wait and render rate are all 0. Any of them
  // left on would wait a second time in each frame.
  EXPECT_EQ(w->pacing.limiterPeriod, 0u);
  EXPECT_EQ(w->pacing.vsyncPeriod, 0u);
  EXPECT_EQ(w->pacing.renderRate, 0);
  EXPECT_EQ(w->pacing.framePeriod, 1u) << "the menu panel";
  EXPECT_FALSE(vesk::drawDepth()) << "arcade_sort off: the depth buffer";
  EXPECT_TRUE(captured.has("vr: Draw Depth: the depth buffer (vr.ini arcade_sort off)"));
  EXPECT_EQ(typing, SDL_GetWindowID(w->window));
  // Only the beginning is compared, as the folder handed over may lie below the one given with
  // --pc.
  EXPECT_EQ(iconFolder.rfind(root.path().string(), 0), 0u) << iconFolder;
}

// The depth pre-pass as the program's wiring decides it when the window
// starts: the lines from the renderer's on.
struct WiredWindowStart : SessionTest {
  vesk::Program program;
  void SetUp() override {
    SessionTest::SetUp();
    vesk::wireProgram(program);
    parts.depthPrepassAuto = program.parts.session.depthPrepassAuto;
    parts.typingWindow = program.parts.session.typingWindow;
  }
  // Opens a session and returns its log from the first line that starts with the renderer's name
  // on. Without such a line the search ends at the end, everything is erased and the result is
  // empty.
  std::vector<std::string> linesFromTheRenderer() {
    // Has to exist before open(), or the lines of the start would be missed.
    LogCapture captured;
    EXPECT_EQ(open({"--auto-start"}), -1);
    std::vector<std::string> lines = captured.lines();
    const auto renderer = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("renderer: ", 0) == 0;
    });
    lines.erase(lines.begin(), renderer);
    return lines;
  }
};

// The count has to be exactly 1: a decision made before the renderer gives 0 here, since those
// lines are cut off, and one made twice gives 2.
TEST_F(WiredWindowStart, TheDepthPrepassIsDecidedOnceAfterTheRenderer) {
  const std::vector<std::string> lines = linesFromTheRenderer();
  ASSERT_FALSE(lines.empty()) << "no renderer line";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "3D depth pre-pass: off"), 1);
  EXPECT_FALSE(vesk::depthPrepass());
}

// The typing mode's injected keys go to the game window.
TEST_F(WiredWindowStart, TheTypedKeysCarryTheGameWindowsId) {
  // A global that another test may have set; from 0 only this session can give it the window's ID.
  vesk::gQwelWindowId = 0;
  ASSERT_EQ(open({"--auto-start"}), -1);
  const SDL_WindowID id = SDL_GetWindowID(w->window);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(vesk::gQwelWindowId, id);
  // Empties the queue of the events that making the window caused, so the loop further down sees
  // the typed key alone.
  for (SDL_Event e; SDL_PollEvent(&e);) {
  }
  // A capital needs shift held around it, so one letter makes five events: shift down, A down, the
  // text, A up, shift up. A different order would type a small letter or leave shift pressed.
  vesk::qwelRealKey('A');
  std::vector<std::string> events;
  for (SDL_Event e; SDL_PollEvent(&e);) {
    if (e.type == SDL_EVENT_TEXT_INPUT) {
      EXPECT_EQ(e.text.windowID, id);
      events.push_back(std::string("text ") + e.text.text);
    } else if (e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP) {
      EXPECT_EQ(e.key.windowID, id);
      events.push_back(std::string(e.type == SDL_EVENT_KEY_DOWN ? "down " : "up ") +
                       (e.key.key == SDLK_LSHIFT ? "shift" : SDL_GetKeyName(e.key.key)));
    }
  }
  EXPECT_EQ(events, (std::vector<std::string>{"down shift", "down A", "text A", "up A", "up shift"}));
  // The window goes away with this test, so its ID must not stay behind for the next one.
  vesk::gQwelWindowId = 0;
}

// The choice holds for a whole process, and other tests may have made it already. The variable is
// set first so that the fresh process starts with it.
TEST_F(WiredWindowStart, VeskPrepassTurnsItOnForTheProcess) {
  setenv("VESK_PREPASS", "1", 1);
  vesk::test::inFreshProcess([this] {
    const std::vector<std::string> lines = linesFromTheRenderer();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "3D depth pre-pass: on (VESK_PREPASS=1)"), 1);
  });
  unsetenv("VESK_PREPASS");
}

// The window is still hidden after a full start, so a run on the only display does not cover what
// someone is doing there. The render rate of 66 is 60 Hz plus a tenth, the same rule that gives
// 158 at 144 Hz in the pacing tests.
TEST_F(SessionTest, TheWindowIsTheGamesAndAnAutomatedOneStaysHidden) {
  ASSERT_EQ(open({"--auto-start"}), -1);
  EXPECT_STREQ(SDL_GetWindowTitle(w->window), "Dunmarrow: Ossuvane");
  int width = 0, height = 0;
  SDL_GetWindowSize(w->window, &width, &height);
  EXPECT_EQ(width, 992);
  EXPECT_EQ(height, 768);
  SDL_GetWindowMinimumSize(w->window, &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_TRUE(SDL_GetWindowFlags(w->window) & SDL_WINDOW_HIDDEN) << "one display: stays hidden";
  EXPECT_EQ(w->pacing.renderRate, 66) << "the display setting with vsync at 60 Hz";
}

// The first start has the current version saved and still opens the page once, because the test
// switch asks for it even with an empty value. The table then covers ordinary runs.
TEST_F(SessionTest, WhatIsNewShowsOncePerVersion) {
  setenv("VESK_WHATSNEW_TEST", "", 1);  // an automated run that still shows the page
  ASSERT_EQ(open({"--auto-start"}), -1);
  unsetenv("VESK_WHATSNEW_TEST");
  EXPECT_EQ(std::count(log.begin(), log.end(), "open 2"), 1);

  const struct {
    const char* lastversion;
    bool shown;
  } kCases[] = {{"v1.4.1", false}, {"v1.4.0", true}};
  for (const auto& c : kCases) {
    // Written once for both runs of the inner loop: with v1.4.0 the first run shows the page and
    // saves v1.4.1, and the second reads that mark and stays quiet. Writing it inside the loop
    // would show the page twice.
    prefs.write("launcher.ini", std::string("lastversion=") + c.lastversion + "\n");
    for (bool again : {false, true}) {
      log.clear();
      ASSERT_EQ(open({"--windowed"}), -1);
      const bool opened = std::count(log.begin(), log.end(), "open 2") > 0;
      EXPECT_EQ(opened, c.shown && !again) << c.lastversion << (again ? ", again" : "");
      // The setup window gets the newest section's text, without its heading, whether or not the
      // page opens by itself.
      EXPECT_NE(std::find(log.begin(), log.end(), "changelog - steadier frames\n\n"), log.end())
          << testing::PrintToString(log);
      EXPECT_NE(vesk::test::readAll(prefs.file("launcher.ini")).find("lastversion=v1.4.1"),
                std::string::npos);
    }
  }
}

// The what's-new page is the setup window's: a run without the window
// shows nothing and leaves the mark of the news last shown, so that the next
// run with the window shows the page once.
TEST_F(SessionTest, ARunWithoutTheSetupWindowLeavesWhatIsNewToTheNextRun) {
  prefs.write("launcher.ini", "lastversion=v1.4.0\n");
  // The mark may move only when the page was shown. Were it raised here, the run below would find
  // v1.4.1 and the player would never see the news.
  ASSERT_EQ(open({"--no-launcher"}), -1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "open 2"), 0) << testing::PrintToString(log);
  EXPECT_NE(vesk::test::readAll(prefs.file("launcher.ini")).find("lastversion=v1.4.0"), std::string::npos);
  // Cleared so that the count below belongs to the second run alone.
  log.clear();
  ASSERT_EQ(open({"--windowed"}), -1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "open 2"), 1) << testing::PrintToString(log);
  EXPECT_NE(vesk::test::readAll(prefs.file("launcher.ini")).find("lastversion=v1.4.1"), std::string::npos);
}

// The account's name is cut to 16 characters: of the 20 letters A to T, A to P remain, in the
// title as well as in the name. With no name the title stays empty and the player becomes
// "Player".
TEST(OnlineDefaults, RoomTitlePlayerNameAndStun) {
  vesk::game::LaunchConfig settings;
  vesk::net::NetArgs args;
  vesk::OnlineDefaults d = vesk::onlineDefaults(args, {}, settings, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(d.roomTitle, "ABCDEFGHIJKLMNOP's game");
  EXPECT_EQ(d.playerName, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(d.stun, vesk::net::NetArgs::defaultStun());

  d = vesk::onlineDefaults(args, {}, settings, nullptr);
  EXPECT_EQ(d.roomTitle, "");
  EXPECT_EQ(d.playerName, "Player");

  // The name in the settings goes before the account's and loses the blanks around it. For STUN
  // the order is the command line, then the settings' switch and server list, then the built-in
  // default.
  settings.netname = "  Ann  ";
  settings.netstun = 0;
  d = vesk::onlineDefaults(args, {}, settings, "Bob");
  EXPECT_EQ(d.playerName, "Ann");
  EXPECT_EQ(d.stun, "off");
  settings.netstun = 1;
  settings.stunservers = "stun.example.org:3478";
  EXPECT_EQ(vesk::onlineDefaults(args, {}, settings, "Bob").stun, "stun.example.org:3478");
  args.stun = "mine:1";
  EXPECT_EQ(vesk::onlineDefaults(args, {}, settings, "Bob").stun, "mine:1") << "the command line's";
}

// --pc-mode and --boss-mode, read into the start record, are the online
// menu's first mode; the settings' boss only when no mode was given.
TEST(OnlineDefaults, TheCommandLinesModeSeedsTheOnlineMenu) {
  vesk::game::LaunchConfig settings;
  // A boss that none of the rows asks for, so a 4 in the result can only come from the settings.
  // PC Mode on the command line counts as a mode given and yields 0, not 4.
  settings.netbossmode = 4;
  const struct {
    bool pcMode;
    int bossMode;
    bool menuPcMode;
    int menuBoss;
  } cases[] = {{false, 0, false, 4}, {true, 0, true, 0}, {false, 3, false, 3}};
  for (const auto& c : cases) {
    vesk::GameStart start;
    start.pcMode = c.pcMode;
    start.bossMode = c.bossMode;
    const vesk::OnlineDefaults d = vesk::onlineDefaults({}, start, settings, "Bob");
    EXPECT_EQ(d.pcMode, c.menuPcMode) << c.pcMode << c.bossMode;
    EXPECT_EQ(d.bossMode, c.menuBoss) << c.pcMode << c.bossMode;
  }
}

}  // namespace
