// The front end's whole pass through the loop: the events reach the front
// end's update, the frame is swapped and paced at the menus' rate, and the
// request the front end left is taken; the tour's mask check and the GPU
// log of slow frames.
#include "src/menus/menu_pass.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/audio/audio.h"
#include "game/hud/hud.h"
#include "render/crt.h"
#include "render/gamma.h"
#include "render/png.h"
#include "render/renderer.h"
#include "tests/src/headless_fixture.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_files.h"
#include "tests/support/magick_gamma.h"
#include "tests/support/temp_dir.h"
#include "util/display.h"
#include "util/restore.h"

namespace vesk::test {
namespace {

struct MenuPassTest : LoopFixture {
  MenuPassHooks parts;
  std::unique_ptr<MenuPass> menu;
  MenuView view;
  std::vector<game::FrontendInput> updates;
  int draws = 0;

  void SetUp() override {
    LoopFixture::SetUp();
    start({}, kMenuScreen);
    parts.menu.view = [this] { return view; };
    parts.front.update = [this](const game::FrontendInput& in, std::uint64_t) { updates.push_back(in); };
    parts.front.draw = [this](MainLoop&) { ++draws; };
    menu = std::make_unique<MenuPass>(parts, run.start);
    menu->install(LoopFixture::hooks);
  }
  // A menu pass whose tour shows each page `frames` frames, as the start's
  // switch gives them.
  void withTour(int frames) {
    menu = std::make_unique<MenuPass>(parts, run.start, frames);
    menu->install(LoopFixture::hooks);
  }
  // A menu pass made under a switch, which it reads once.
  void withSwitch(const char* name, const char* value) {
    setenv(name, value, 1);
    menu = std::make_unique<MenuPass>(parts, run.start);
    menu->install(LoopFixture::hooks);
    unsetenv(name);
  }
  // A menu pass made under the picture switches, which it reads once.
  void withPictures(const char* sequence, const char* shotFrame, const char* shotPng) {
    setenv("VESK_MENU_SEQ", sequence, 1);
    setenv("VESK_MENU_SHOT", shotFrame, 1);
    setenv("VESK_MENU_SHOT_PNG", shotPng, 1);
    menu = std::make_unique<MenuPass>(parts, run.start);
    menu->install(LoopFixture::hooks);
    unsetenv("VESK_MENU_SEQ");
    unsetenv("VESK_MENU_SHOT");
    unsetenv("VESK_MENU_SHOT_PNG");
  }
};

TEST_F(MenuPassTest, AKeyReachesTheFrontEndAndTheFrameIsPacedAtTheMenusRate) {
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  SDL_Event e{};
  e.type = SDL_EVENT_KEY_DOWN;
  e.key.key = SDLK_DOWN;
  e.key.down = true;
  SDL_PushEvent(&e);
  const std::uint64_t t0 = clock.t;
  loop->pass();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_TRUE(updates[0].down);
  EXPECT_TRUE(updates[0].fromKeyboard);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(clock.swaps, 1);
  // Auto on a 60 Hz display: every refresh, paced by the limiter a little faster.
  EXPECT_EQ(menu->rate.current, 60);
  EXPECT_EQ(clock.t - t0, 15'432'098u);
  loop->pass();
  EXPECT_TRUE(updates[1].down) << "held across passes";
  EXPECT_EQ(clock.t - t0, 2 * 15'432'098u) << "one period after the last deadline";
}

// The limiter's deadline: a period after the last one while frames keep up,
// a period after now once a frame ran past it, no wait for a frame that
// ended on it.
TEST_F(MenuPassTest, TheMenusDeadlineMovesAPeriodOnOrStartsAfreshAfterALateFrame) {
  constexpr std::uint64_t kPeriod = 15'432'098;  // Auto on a 60 Hz display
  std::uint64_t cost = 0;
  parts.front.draw = [&](MainLoop&) { clock.t += cost; };
  menu = std::make_unique<MenuPass>(parts, run.start);
  menu->install(LoopFixture::hooks);
  const std::uint64_t t0 = clock.t;
  const struct {
    std::uint64_t cost, endsAt;  // the frame's drawing, the pass's end after t0
  } frames[] = {
      {0, kPeriod},                     // the first deadline: a period from now
      {3 * kPeriod, 5 * kPeriod},       // late: a period after its end
      {kPeriod / 2, 6 * kPeriod},       // on time again: the next period
      {kPeriod, 7 * kPeriod},           // ends on its deadline: no wait
      {kPeriod / 4, 8 * kPeriod},
  };
  for (const auto& f : frames) {
    cost = f.cost;
    loop->pass();
    EXPECT_EQ(clock.t - t0, f.endsAt) << f.cost;
  }
}

// A forced render rate and the input test leave the menus' own rate alone:
// the menus run at the render period the pacing set up, and a frame that
// keeps it is not late, so the live background stays on under Auto.
TEST_F(MenuPassTest, UnderAForcedRenderRateTheMenusKeepTheRenderPeriodAndAreNotLate) {
  TempDir report;
  const std::string reportFile = (report.path() / "input.txt").string();
  const struct {
    std::vector<std::string> args;
    std::uint64_t period;
  } cases[] = {
      {{"--render-fps", "60"}, 16'666'666},
      {{"--render-fps", "30"}, 33'333'333},
      {{"--input-test", reportFile}, 16'666'666},
  };
  parts.front.liveCounts = [] { return true; };
  parts.front.draw = [this](MainLoop&) { clock.t += 5'000'000; };
  view.remake = true;
  for (const auto& c : cases) {
    start(c.args, kMenuScreen);
    loop->paceGame();  // the pacing of the run's render rate
    s->settings.livebg = 0;  // Auto: a run of late frames would switch it off
    withSwitch("VESK_MENU_WAIT", "60000");  // the input test's timed start after the passes
    LogCapture log;
    loop->pass();
    const std::uint64_t t0 = clock.t;
    for (int i = 0; i < 200 && w->screenState == kMenuScreen; ++i) loop->pass();
    ASSERT_EQ(w->screenState, kMenuScreen) << c.args[0];
    EXPECT_EQ(clock.t - t0, 200 * c.period) << c.args[0] << ": a pass a period";
    EXPECT_EQ(menu->tier.late, 0) << c.args[0];
    EXPECT_EQ(menu->tier.lateWindows, 0) << c.args[0];
    EXPECT_FALSE(menu->rate.liveOff) << c.args[0];
    EXPECT_EQ(log.count("live background: Auto: the menu runs slow"), 0) << c.args[0];
  }
}

TEST_F(MenuPassTest, TheRequestLeftByTheFrontEndIsTakenAfterTheSwap) {
  parts.front.update = [this](const game::FrontendInput&, std::uint64_t) { menu->asks.request = kQuitRequest; };
  loop->pass();
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(clock.swaps, 1);
}

TEST_F(MenuPassTest, AnAutomaticStartAsksForTheStoryOnceTheMenuWaitHasPassed) {
  struct Case {
    const char* name;
    bool autoStart, hold;
    bool starts;
  } cases[] = {
      {"--auto-start", true, false, true},
      {"no automatic start", false, false, false},
      {"the character select held", true, true, false},
  };
  for (const Case& c : cases) {
    start({}, kMenuScreen);
    int starts = 0;
    std::uint64_t opened = 0;
    parts.requests.startGame = [&] { return ++starts > 0; };
    parts.requests.charSelectOpen = [&](int) { opened = clock.t; };
    s->run.autoStart = c.autoStart;
    s->run.start.hordeSize = 2;
    if (c.hold) setenv("VESK_CHARSEL_HOLD", "", 1);
    withSwitch("VESK_MENU_WAIT", "250.5");
    unsetenv("VESK_CHARSEL_HOLD");
    const std::uint64_t first = clock.t;
    for (int i = 0; i < 60 && w->screenState == kMenuScreen; ++i) loop->pass();
    EXPECT_EQ(starts, c.starts ? 1 : 0) << c.name;
    EXPECT_EQ(w->screenState, c.starts ? kGameScreen : kMenuScreen) << c.name;
    if (!c.autoStart) continue;
    // The first pass's end starts the wait; a pass takes 15.4 ms.
    EXPECT_GE(opened - first, 250'500'000u) << c.name;
    EXPECT_LT(opened - first, 250'500'000u + 2 * 15'500'000u) << c.name;
    EXPECT_EQ(menu->start.hordeMenuSize, 2) << "the horde size in force goes to the menus";
  }
}

TEST_F(MenuPassTest, OverAPausedGameTheMainMenuEndsThePassAtOnce) {
  parts.front.inGameSettings = [] { return true; };
  view.page = kMainMenuPage;
  menu->asks.request = kQuitRequest;
  loop->pass();
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(clock.swaps, 0);
  EXPECT_TRUE(loop->running) << "the request is not taken";
}

TEST_F(MenuPassTest, TheSequenceAndTheShotFrameWriteTheirPicturesInTheShotFolder) {
  TempDir shots;
  s->screenshots = shots.path().string();
  withPictures("seq,2,4,2", "5", "last.png");
  for (int i = 0; i < 8 && loop->running; ++i) loop->pass();
  EXPECT_EQ(loop->passes, 5u) << "the shot's frame ends the run";
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(shots.path() / "seq"))
    names.push_back(f.path().filename().string().substr(0, 11));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"menu_00002_", "menu_00004_"}));
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  std::string error;
  ASSERT_TRUE(readPngRgba((shots.path() / "last.png").string(), width, height, rgba, error)) << error;
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
}

TEST_F(MenuPassTest, APictureForTheShotDirLeavesTheScreenshotsFolderUnmade) {
  TempDir shots, home;
  s->run.shotDir = shots.path().string();
  s->screenshots = (home.path() / "screenshots").string();
  withPictures("", "1", "menu.png");
  for (int i = 0; i < 4 && loop->running; ++i) loop->pass();
  EXPECT_TRUE(std::filesystem::is_regular_file(shots.path() / "menu.png"));
  EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "the player's screenshots folder is not made";
}

TEST_F(MenuPassTest, ANameThatLeavesTheShotFolderIsRefused) {
  TempDir shots;
  s->screenshots = shots.path().string();
  LogCapture log;
  withPictures("../seq", "1", "/tmp/menu.png");
  loop->pass();
  EXPECT_TRUE(log.has("VESK_MENU_SEQ: ../seq: the pictures' folder takes a plain name"));
  EXPECT_TRUE(log.has("screenshot: /tmp/menu.png: a screenshot takes a plain file name"));
  EXPECT_FALSE(loop->running);
  EXPECT_TRUE(std::filesystem::is_empty(shots.path()));
}

TEST_F(MenuPassTest, TheStartUpTimeEndsTheRunUnlessATimedStartIsToCome) {
  for (bool autoStart : {false, true}) {
    clearStreams();
    s->run.autoStart = autoStart;
    loop->running = true;
    loop->startedAt = clock.t - 1'500'000'000;
    withSwitch("VESK_STARTUP_TIME", "1");
    loop->pass();
    loop->pass();
    EXPECT_EQ(text(out), "startup: the menu's first frame at 1500 ms\n") << "once";
    EXPECT_EQ(loop->running, autoStart);
  }
}

TEST_F(MenuPassTest, TheCheatsKnowAGameUnderTheMenusAndOnlinePlay) {
  bool inGame = false, connected = false;
  parts.requests.inGameMenu = [&inGame] { return inGame; };
  parts.requests.onlineConnected = [&connected] { return connected; };
  std::array<std::uint8_t, 4>& cheats = game::cheats();
  const std::array<std::uint8_t, 4> before = cheats;
  struct Case {
    bool inGame, connected;
    std::array<std::uint8_t, 4> after;
  } cases[] = {{true, false, {1, 1, 1, 0}},
               {false, false, {1, 1, 0, 0}},
               {false, true, {0, 0, 0, 1}},
               {true, true, {0, 0, 1, 1}}};
  for (const Case& c : cases) {
    cheats = {1, 1, 0, 0};
    inGame = c.inGame;
    connected = c.connected;
    loop->pass();
    EXPECT_EQ(cheats, c.after) << c.inGame << c.connected;
  }
  cheats = before;
}

TEST_F(MenuPassTest, APerformanceRunCountsTheRemakeLooksFramesOnly) {
  bool loading = true;
  parts.front.liveLoading = [&loading] { return loading; };
  parts.front.perfHead = [] { return MenuPerfLook{true, 0, 0, false, true, 0, 0}; };
  parts.front.update = [this](const game::FrontendInput&, std::uint64_t) { clock.t += 2'000'000; };
  withSwitch("VESK_MENU_PERF", "60");
  view.remake = true;
  for (int i = 0; i < 10; ++i) loop->pass();
  view.remake = false;
  loading = false;
  for (int i = 0; i < 10; ++i) loop->pass();
  view.remake = true;
  for (int i = 0; i < 59; ++i) loop->pass();
  EXPECT_EQ(menu->perf->seen, 59) << "neither while the live attract loads nor on a classic page";
  EXPECT_EQ(text(out), "");
  loop->pass();
  EXPECT_EQ(text(out).rfind("menu perf (CPU composing, 64x48, live attract off, PC models): CPU 2.00 ms a frame", 0),
            0u)
      << text(out);
}

TEST_F(MenuPassTest, AGameThatAScriptedStepStartsIsMarkedToComeBack) {
  setenv("VESK_MENU_PCMODE", "3,7,0", 1);
  menu = std::make_unique<MenuPass>(parts, run.start);
  menu->install(LoopFixture::hooks);
  unsetenv("VESK_MENU_PCMODE");
  EXPECT_FALSE(loop->scriptedMenuGame);
  LogCapture log;
  loop->pass();
  EXPECT_TRUE(log.has("VESK_MENU_PCMODE: PC Mode with 3, 7 after 0 ms in the menu"));
  EXPECT_TRUE(loop->scriptedMenuGame) << "the game screen sends it back at its frame";
}


// The tour through the menu pass: it opens every page, walks each one,
// tags the GPU queries with the page, prints its table after the last page
// and ends the run normally.
TEST_F(MenuPassTest, TheTourOpensEveryPageMeasuresItAndEndsTheRunWithItsTable) {
  std::vector<int> sections;
  std::vector<int> tabs;
  int downs = 0, ups = 0;
  parts.tour.mainMenu = [&](int section) { sections.push_back(section); };
  parts.tour.optionsTabs = [] { return std::vector<std::string>{"Video", "Audio"}; };
  parts.tour.optionsTab = [&](int tab) { tabs.push_back(tab); };
  parts.tour.key = [&](SDL_Keycode key, bool down) {
    if (down && key == SDLK_DOWN) ++downs;
    if (down && key == SDLK_UP) ++ups;
  };
  parts.front.backgroundShown = [] { return true; };
  parts.front.liveRunning = [] { return true; };
  parts.front.liveShown = [] { return true; };
  withTour(60);
  ASSERT_TRUE(menu->tour);
  int passes = 0;
  for (; passes < 5000 && loop->running; ++passes) loop->pass();
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 0);
  const std::size_t pages = menu->tour->pageCount();
  EXPECT_EQ(pages, 21u) << "nineteen pages and the two tabs";
  EXPECT_EQ(passes, static_cast<int>(pages) * 60) << "60 frames a page from the first frame";
  EXPECT_EQ(tabs, (std::vector<int>{0, 1}));
  EXPECT_EQ(sections, (std::vector<int>{0, 4, 1, 5, 2, 0, 2, -1, 0}));
  // Frames 10 to 59 of 60: Down at 18 (below 30), Up at 30, 42 and 54.
  EXPECT_EQ(downs, 1 * static_cast<int>(pages));
  EXPECT_EQ(ups, 3 * static_cast<int>(pages));
  for (const MenuTourStats& page : menu->tour->stats()) EXPECT_EQ(page.frames, 50) << page.label;
  const std::string printed = text(out);
  EXPECT_NE(printed.find("menu tour: 21 pages, 60 frames each, live attract shown\n"), std::string::npos);
  EXPECT_NE(printed.find("  Options: Audio"), std::string::npos);
  EXPECT_NE(printed.find("menu tour: the slowest page's mean CPU"), std::string::npos);
  // llvmpipe is weak: its live attract runs at 30 pictures a second.
  EXPECT_NE(printed.find("arcade models, live attract on, 30 a second): ms a frame, mean (most)\n"), std::string::npos);
}

// Every key the tour's walk presses it lets go of, whatever the page's
// length: with 62 frames a page the press at frame 30 lies in the first
// half and its release at 32 in the second.
TEST_F(MenuPassTest, TheToursWalkLetsGoOfEveryKeyItPressed) {
  std::map<SDL_Keycode, int> held;
  int strayReleases = 0;
  parts.tour.key = [&](SDL_Keycode key, bool down) {
    if (down) {
      ++held[key];
    } else if (held[key] > 0) {
      --held[key];
    } else {
      ++strayReleases;
    }
  };
  parts.front.backgroundShown = [] { return true; };
  parts.front.liveRunning = [] { return true; };
  parts.front.liveShown = [] { return true; };
  withTour(62);
  for (int passes = 0; passes < 5000 && loop->running; ++passes) loop->pass();
  ASSERT_FALSE(loop->running) << "the tour ended the run";
  EXPECT_EQ(strayReleases, 0);
  for (const auto& [key, count] : held) EXPECT_EQ(count, 0) << SDL_GetKeyName(key) << " left held";
}

TEST_F(MenuPassTest, TheTourWaitsForTheSplashesAndALiveBackgroundNotWanted) {
  bool splash = true;
  parts.front.splashOver = [&] { return !splash; };
  withTour(60);
  setenv("VESK_GPU_CLASS", "weak", 1);  // no live background wanted under Auto
  for (int i = 0; i < 100; ++i) loop->pass();
  EXPECT_FALSE(menu->tour->started()) << "no frame counts behind the splashes";
  splash = false;
  for (int i = 0; i < 60; ++i) loop->pass();
  EXPECT_FALSE(menu->tour->started());
  loop->pass();
  unsetenv("VESK_GPU_CLASS");
  EXPECT_TRUE(menu->tour->started()) << "on the 61st counted frame";
}

// A live background that runs and still shows its stills holds the tour
// while it is wanted: the pages are measured over the live pictures. It is
// wanted by the settings the menus edit, whatever the running ones hold.
TEST_F(MenuPassTest, TheTourWaitsForTheLivePicturesNotOnlyARunningAttract) {
  bool shown = false;
  parts.front.backgroundShown = [] { return true; };
  parts.front.liveRunning = [] { return true; };
  parts.front.liveShown = [&] { return shown; };
  w->setupSettings.livebg = 1;  // On: wanted on any graphics
  s->settings.livebg = 2;       // Off, as a game left the running settings
  withTour(60);
  for (int i = 0; i < 100; ++i) loop->pass();
  EXPECT_FALSE(menu->tour->started());
  shown = true;
  loop->pass();
  EXPECT_TRUE(menu->tour->started());
}

// The tour's mask check over a front end whose layers are a red frame and,
// drawn whole only, a cyan 8 x 8 square: the layer a partial drawing leaves
// out. The second drawing also uploads and fills, as the layers' does.
struct MaskCheckTest : MenuPassTest {
  util::Restore<std::uint64_t, std::uint64_t> keepCounters{game::Hud::remakeUploadBytes,
                                                           game::Hud::remakeFillPixels};
  bool withBackdrop = true;
  int redraws = 0, wholeRedraws = 0;

  static void clear(float r, float g, float b) {
    gl::ClearColor(r, g, b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
  void SetUp() override {
    MenuPassTest::SetUp();
    parts.front.backgroundShown = [] { return true; };
    parts.front.liveRunning = [] { return true; };
    parts.front.liveShown = [] { return true; };
    parts.front.draw = [](MainLoop&) { clear(1, 0, 0); };
    parts.front.layersDrawn = [this] { return withBackdrop; };
    parts.front.drawLayersAgain = [this] {
      ++redraws;
      game::Hud::remakeUploadBytes += 4096;
      game::Hud::remakeFillPixels += 64 * 48;
      clear(1, 0, 0);
      if (!game::Hud::fullLayers) return;
      ++wholeRedraws;
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(8, 8, 8, 8);
      clear(0, 1, 1);
      gl::Disable(GL_SCISSOR_TEST);
    };
  }
  // A whole tour of `frames` a page under the mask switches; its lines.
  std::vector<std::string> tour(int frames, bool same = false,
                                const std::string& pictures = "") {
    setenv("VESK_MENU_MASK_CHECK", "", 1);
    if (same) setenv("VESK_MENU_MASK_SAME", "", 1);
    if (!pictures.empty()) setenv("VESK_MENU_MASK_PNG", pictures.c_str(), 1);
    withTour(frames);
    unsetenv("VESK_MENU_MASK_CHECK");
    unsetenv("VESK_MENU_MASK_SAME");
    unsetenv("VESK_MENU_MASK_PNG");
    clearStreams();
    for (int passes = 0; passes < 5000 && loop->running; ++passes) loop->pass();
    EXPECT_FALSE(loop->running);
    EXPECT_FALSE(game::Hud::fullLayers) << "put back after the check";
    return linesWith(text(out), "mask check ");
  }
};

TEST_F(MaskCheckTest, ALayerLeftOutOfThePartialDrawingCountsOnEachPagesFrame60) {
  const TempDir pictures;
  const std::vector<std::string> lines = tour(100, false, pictures.path().string());
  const std::size_t pages = menu->tour->pageCount();
  ASSERT_EQ(lines.size(), pages);
  EXPECT_EQ(lines[0], "mask check Main menu: 192 bytes differ (64x48)");
  EXPECT_EQ(lines.back(), "mask check Main menu (again): 192 bytes differ (64x48)");
  EXPECT_EQ(wholeRedraws, static_cast<int>(pages));
  // Each page's two pictures: the red frame, and the cyan square over it.
  for (const std::size_t page : {std::size_t{0}, pages - 1}) {
    SCOPED_TRACE(page);
    const std::string stem = pictures.file("mask_" + std::to_string(page));
    int w = 0, h = 0;
    std::vector<std::uint8_t> a, b;
    ASSERT_TRUE(readLibpngRgba(stem + "_a.png", w, h, a) && w == 64 && h == 48);
    ASSERT_TRUE(readLibpngRgba(stem + "_b.png", w, h, b) && w == 64 && h == 48);
    // A pixel of the square, 10 up and 10 in from the bottom-left corner.
    const std::size_t green = static_cast<std::size_t>(((47 - 10) * 64 + 10) * 4 + 1);
    EXPECT_EQ(a[0], 255);
    EXPECT_EQ(a[green], 0);
    EXPECT_EQ(b[green], 255);
  }
  // The check's own drawing is no part of the page's figures.
  for (const MenuTourStats& page : menu->tour->stats()) {
    EXPECT_EQ(page.uploadSum, 0u) << page.label;
    EXPECT_EQ(page.fillSum, 0.0) << page.label;
  }
}

TEST_F(MaskCheckTest, TheSameSwitchDrawsBothPartialAndEveryPageReportsNothing) {
  const std::vector<std::string> lines = tour(100, true);
  ASSERT_EQ(lines.size(), menu->tour->pageCount());
  for (const std::string& line : lines)
    EXPECT_TRUE(line.ends_with(": 0 bytes differ (64x48)")) << line;
  EXPECT_EQ(redraws, static_cast<int>(lines.size()));
  EXPECT_EQ(wholeRedraws, 0);
}

TEST_F(MaskCheckTest, NoLineWithoutAFrame60OrWithoutTheBackdrop) {
  EXPECT_EQ(tour(60), std::vector<std::string>{}) << "frame 60 is never reached";
  EXPECT_EQ(redraws, 0);
  loop->running = true;
  withBackdrop = false;  // the gallery's own view under the layers
  EXPECT_EQ(tour(100), std::vector<std::string>{});
  EXPECT_EQ(redraws, 0);
}

TEST_F(MenuPassTest, TheGpuLogWritesALineForEachSampleOverThreeMilliseconds) {
  const util::Restore keep(game::Hud::remakeUploadBytes);
  game::Hud::remakeUploadBytes = 5 * 1024 + 1000;
  parts.front.gpuSpike = [] {
    GpuSpikeView v;
    v.slide = 3;
    v.previous = 2;
    v.mix = 0.25f;
    v.capture = true;
    return v;
  };
  withSwitch("VESK_MENU_GPU_LOG", "");
  clearStreams();
  menu->gpuSample(*loop, 4, 2.9, false, false);
  menu->gpuSample(*loop, 4, 3.1, false, false);
  EXPECT_EQ(text(out),
            "gpu 3.10 ms: tag 4, slide 3 (prev 2, mix 0.25), live 0 capture 1, uploads 5 KB\n");
  menu = std::make_unique<MenuPass>(parts, run.start);
  clearStreams();
  menu->gpuSample(*loop, 4, 3.1, false, false);
  EXPECT_EQ(text(out), "") << "the log is off";
}

TEST_F(MenuPassTest, AReplayedBootGoesToTheBootsAttractOnceItsSplashIsOver) {
  bool splash = false;
  parts.front.splashOver = [&] { return !splash; };
  std::vector<bool> attracts;  // whether each was forced past the title setting
  parts.requests.toAttract = [&](bool forced) {
    attracts.push_back(forced);
    return true;
  };
  loop->replayBoot = true;
  loop->pass();
  EXPECT_TRUE(attracts.empty()) << "no splash of the replay seen yet";
  splash = true;
  for (int i = 0; i < 3; ++i) loop->pass();
  EXPECT_TRUE(attracts.empty()) << "not while the splash shows";
  splash = false;
  loop->pass();
  EXPECT_EQ(attracts, std::vector<bool>{false}) << "the boot's attract keeps to the title setting";
  EXPECT_EQ(loop->attractOrigin, 1) << "its end goes back to the menus";
  EXPECT_EQ(w->screenState, kGameScreen);

  // Back in the menus with the flag still set: no second attract.
  w->screenState = kMenuScreen;
  loop->pass();
  EXPECT_EQ(attracts.size(), 1u);
  // The flag cleared and set again: a new replay.
  loop->replayBoot = false;
  loop->pass();
  loop->replayBoot = true;
  splash = true;
  loop->pass();
  splash = false;
  loop->pass();
  EXPECT_EQ(attracts.size(), 2u);
}

TEST_F(MenuPassTest, TheSettingsPicturesWorkEachFrameAndThePreviewTestEndsWithTheirReport) {
  int calls = 0;
  parts.front.settingsPictures = [&] { return ++calls < 3; };
  parts.front.settingsPicturesReport = [] { return std::string("settings pictures: 1 of 1 made in /p\n"); };
  view.galleryOpen = true;
  loop->pass();
  EXPECT_EQ(calls, 0) << "not while the gallery shows its own view";
  view.galleryOpen = false;
  for (int i = 0; i < 4; ++i) loop->pass();
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(loop->running) << "without the test run the menus go on";
  EXPECT_EQ(text(out), "");

  calls = 0;
  withSwitch("VESK_PREVIEW_TEST", "1");
  loop->pass();
  loop->pass();
  EXPECT_TRUE(loop->running);
  loop->pass();
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(text(out), "settings pictures: 1 of 1 made in /p\n");
}

TEST_F(MenuPassTest, TheMenuSongIsKeptUpEachFrameAndTheSessionsStopEndsIt) {
  struct SongAudio : game::Audio {
    std::vector<std::uint32_t> codes;
    int boardStops = 0;
    void cue(std::uint32_t code) override { codes.push_back(code); }
    void stopBoard() override { ++boardStops; }
  };
  auto owned = std::make_unique<SongAudio>();
  SongAudio& audio = *owned;
  s->audio = std::move(owned);
  w->setupSettings.musicvolume = 40;
  loop->pass();
  EXPECT_FLOAT_EQ(audio.boardGain, -1.0f) << "no song plays: the board keeps its gain";

  MenuMusic& music = menu->music;
  music.playing = music.boardStarted = true;
  music.due = 0xA01005;
  music.dueAt = clock.t + 1'000'000'000;
  loop->pass();
  EXPECT_FLOAT_EQ(audio.boardGain, 0.4f) << "the setup window's music volume";
  EXPECT_TRUE(audio.codes.empty()) << "the code is not due yet";
  clock.t = music.dueAt;
  loop->pass();
  EXPECT_EQ(audio.codes, std::vector<std::uint32_t>{0xA01005});
  EXPECT_EQ(music.due, 0u);

  ASSERT_TRUE(LoopFixture::hooks.start.stopMenuSong) << "installed with the pass";
  LoopFixture::hooks.start.stopMenuSong();
  EXPECT_FALSE(music.playing);
  EXPECT_FLOAT_EQ(audio.boardGain, -1.0f);
  EXPECT_EQ(audio.boardStops, 1) << "the song had started the board";
}


// A menu picture of known pixels, drawn where the front end draws: one grey
// a column, or one grey over the whole picture.
void drawColumns(MainLoop& l, bool ramp) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, menuFramebuffer(l));
  gl::Viewport(0, 0, l.width, l.height);
  gl::Enable(GL_SCISSOR_TEST);
  for (int x = 0; x < l.width; ++x) {
    const float v = ramp ? static_cast<float>(4 * x + 2) / 255.0f : 0.5f;
    gl::Scissor(x, 0, 1, l.height);
    gl::ClearColor(v, v, v, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
  gl::Disable(GL_SCISSOR_TEST);
}

struct MenuPictureSettings : MenuPassTest {
  bool ramp = true;
  void SetUp() override {
    MenuPassTest::SetUp();
    parts.front.draw = [this](MainLoop& l) { drawColumns(l, ramp); };
  }
  void TearDown() override { setGamma100(100); }
  std::vector<std::uint8_t> frame() {
    loop->pass();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return Renderer::readBack(kWidth, kHeight);
  }
};

TEST_F(MenuPictureSettings, TheMenuGammaBendsTheFrameAsImageMagicksGammaDoes) {
  // The menus' own settings, with no game under them.
  w->setupSettings.gamma = 150;  // the game's own gamma stays out of the menus
  const std::vector<std::uint8_t> plain = frame();
  w->setupSettings.menugamma = 105;
  const std::vector<std::uint8_t> bent = frame();
  EXPECT_EQ(gamma100(), 105);
  const std::vector<std::uint8_t> ref = magickGamma(plain, kWidth, kHeight, "1.05");
  ASSERT_EQ(ref.size(), plain.size());
  int changed = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    ASSERT_NEAR(bent[3 * i], ref[3 * i], 1) << "pixel " << i;
    changed += bent[3 * i] != plain[3 * i];
  }
  EXPECT_GT(changed, kWidth * kHeight / 2) << "the mid tones move";
}

TEST_F(MenuPictureSettings, TheCrtFilterTakesTheWholeMenuFrameThroughItsMask) {
  ramp = false;  // one grey: scanlines alone keep it grey, the mask colours it
  const std::vector<std::uint8_t> plain = frame();
  EXPECT_FALSE(loop->crt.active());
  s->settings.crt.preset = 1;
  const std::vector<std::uint8_t> filtered = frame();
  ASSERT_TRUE(loop->crt.active());
  EXPECT_EQ(loop->crt.lines(), 480) << "the menus' picture is 480 lines high";
  const std::vector<std::uint8_t> want = loop->crt.filterImage(plain, kWidth, kHeight);
  ASSERT_EQ(want.size(), filtered.size());
  int coloured = 0;
  for (std::size_t i = 0; i < filtered.size(); i += 3) {
    ASSERT_NEAR(filtered[i], want[i], 1) << "pixel " << i / 3;
    coloured += filtered[i] != filtered[i + 1] || filtered[i + 1] != filtered[i + 2];
  }
  EXPECT_GT(coloured, kWidth * kHeight / 4) << "the phosphor mask's stripes over the grey";
  EXPECT_EQ(plain[3 * (kWidth * kHeight / 2)], 128);

  s->settings.crt.preset = 0;
  EXPECT_EQ(frame(), plain) << "off again: the frame goes straight to the window";
}

TEST_F(MenuPictureSettings, VariableRefreshSizesTheBorderlessWindowWithinAMenuFrame) {
  const util::Restore keep(util::borderlessExact());
  util::borderlessExact() = false;
  w->setupSettings.vrr = 1;
  loop->pass();
  EXPECT_TRUE(util::borderlessExact()) << "the setup window's value, applied in the frame";
  w->setupSettings.vrr = 0;
  loop->pass();
  EXPECT_FALSE(util::borderlessExact());
}

}  // namespace
}  // namespace vesk::test
