// The session's VR frames of the flat screens: the panel's pointer as
// mouse and key events, the end of a headset session, the player's VR
// choices over vr.ini's.
#include "src/vr/vr_frames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "game/input/pad_style.h"
#include "port/layout.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/loop/screen_passes.h"
#include "src/start/vr_session_settings.h"
#include "src/vr/vr_wiring.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/fresh_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "vr/vr_scene.h"

namespace vesk {
namespace {

// A scene whose panel answers what the test sets and records what it was
// asked.
struct PanelVr final : VrScene {
  // Handed back by each flatFrame call until a test replaces it, so a press left set here is
  // reported again on the next frame. The tests fill it in the order on the panel, x, y, press,
  // release, then the two flags for back and OK.
  VrPointer answer;
  bool isLost = false, quit = false;
  // Both flatFrame and setScreen append here, so back() is the latest name whether it came with a
  // flat screen or a game frame.
  std::vector<std::string> screens;
  int pw = 0, ww = 0;
  // Borrowed from the loop's game, and null when the panel was given no view to draw hands with.
  game::GameView* panelView = nullptr;
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return false; }
  bool menuPanel() const override { return true; }
  VrPointer flatFrame(unsigned, int pixelWidth, int, int windowWidth, int, game::GameView* view,
                      const char* screen) override {
    screens.push_back(screen);
    panelView = view;
    pw = pixelWidth;
    ww = windowWidth;
    return answer;
  }
  // Records the frame, then plays the part of the panel. The clear has to come before the hook, or
  // it would wipe the HUD pixels that the tests count afterwards. It binds framebuffer 0 whatever
  // framebuffer the frame names, so the result can be read from the window.
  void gameFrame(const VrGameFrame& g) override {
    frames.push_back(g);
    if (clearPanel) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      gl::Viewport(0, 0, panelW, panelH);
      gl::ClearColor(0, 0, 0, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    if (g.hudHook) g.hudHook(panelW, panelH, VrSights{});
  }
  // Deliberately unlike the 64 x 48 window, so a HUD drawn at the window's size can be told from
  // one drawn at the panel's.
  int panelW = 30, panelH = 20;
  bool clearPanel = false;  // the hook draws over a black window
  std::vector<VrGameFrame> frames;
  bool lost() const override { return isLost; }
  bool exitAsked() const override { return quit; }
  void setScreen(const char* name) override { screens.push_back(name); }
  bool leftHanded() const override { return left; }
  std::string interactionProfile() const override { return profile; }
  // Null while `file` is empty, which stands for a scene without vr.ini settings.
  const vr::Settings* fileSettings() const override { return file ? &*file : nullptr; }
  bool left = false;
  std::string profile;
  std::optional<vr::Settings> file;
};

// Puts a PanelVr into the session and keeps a raw pointer to it. The session owns the scene, so
// `vr` dangles as soon as a frame ends the headset session; a test must not touch it after that.
struct VrFlatFrame : test::LoopFixture {
  void SetUp() override {
    LoopFixture::SetUp();
    start({}, 0);
    w->window = context()->window();
    auto made = std::make_unique<PanelVr>();
    vr = made.get();
    w->vr = std::move(made);
    // Events left from creating the window or from an earlier test would otherwise be counted
    // among those of the first frame.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  }
  void TearDown() override {
    w->window = nullptr;  // the suite's context's, which the session would destroy
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    // The panel point test sets this with a plain setenv, and the three globals below outlive a
    // test as well. Without these resets a fixed pointer, hidden hands, a used-up shot or a
    // finished hint would leak into the next test.
    unsetenv("VESK_VR_PANEL_POINT");
    gVrMenuHandsCfg = -1;
    gVrPanelShot = {};
    vrPauseHintArm();
  }
  // Empties the whole SDL queue and returns just the mouse, key and quit events, in order. Other
  // events are dropped, so window events cannot upset the counts, and a second call sees only what
  // was queued since.
  std::vector<SDL_Event> queued() {
    std::vector<SDL_Event> out;
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_EVENT_MOUSE_MOTION || e.type == SDL_EVENT_MOUSE_BUTTON_DOWN ||
          e.type == SDL_EVENT_MOUSE_BUTTON_UP || e.type == SDL_EVENT_KEY_DOWN ||
          e.type == SDL_EVENT_KEY_UP || e.type == SDL_EVENT_QUIT)
        out.push_back(e);
    return out;
  }
  PanelVr* vr = nullptr;
};

TEST_F(VrFlatFrame, ThePointerBecomesTheMouse) {
  vr->answer = {true, 12, 30, true, false, false, false};
  vrFlatFrame(*loop, "menu");
  EXPECT_EQ(vr->screens, std::vector<std::string>{"menu"});
  EXPECT_EQ(vr->ww, test::LoopFixture::kWidth);
  EXPECT_EQ(vr->pw, test::LoopFixture::kWidth);
  EXPECT_EQ(clock.swaps, 1);
  // The motion must come before the button, so that the click lands where the pointer is now and
  // not where it was a frame ago.
  std::vector<SDL_Event> e = queued();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].type, SDL_EVENT_MOUSE_MOTION);
  EXPECT_FLOAT_EQ(e[0].motion.x, 12);
  EXPECT_FLOAT_EQ(e[0].motion.y, 30);
  EXPECT_EQ(e[1].type, SDL_EVENT_MOUSE_BUTTON_DOWN);
  EXPECT_EQ(e[1].button.button, SDL_BUTTON_LEFT);
  EXPECT_FLOAT_EQ(e[1].button.x, 12);

  // The release after that press lets the button go; a second release
  // without a press does nothing.
  vr->answer = {true, 14, 30, false, true, false, false};
  vrFlatFrame(*loop, "menu");
  // Motion to x 14 first, then the button's release.
  e = queued();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].type, SDL_EVENT_MOUSE_BUTTON_UP);
  vr->answer = {false, 0, 0, false, true, false, false};
  vrFlatFrame(*loop, "menu");
  EXPECT_TRUE(queued().empty());
}

TEST_F(VrFlatFrame, BackAndOkAreEscapeAndReturn) {
  vr->answer = {false, 0, 0, false, false, true, true};
  vrFlatFrame(*loop, "setup");
  const std::vector<SDL_Event> e = queued();
  ASSERT_EQ(e.size(), 4u);
  const SDL_Keycode keys[4] = {SDLK_ESCAPE, SDLK_ESCAPE, SDLK_RETURN, SDLK_RETURN};
  // Even entries are presses and odd ones releases: 0 and 1 are Escape down and up, 2 and 3 Return
  // down and up. Each key is let go before the next goes down, and with the pointer off the panel
  // no mouse event joins them.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e[i].type, i % 2 ? SDL_EVENT_KEY_UP : SDL_EVENT_KEY_DOWN);
    EXPECT_EQ(e[i].key.key, keys[i]);
  }
}

TEST_F(VrFlatFrame, AFixedPanelPointStandsInForTheController) {
  setenv("VESK_VR_PANEL_POINT", "0.5,0.25", 1);
  // The controller points off the panel but presses. The variable supplies the position, (32, 12)
  // in a 64 x 48 window, while the press still comes from the controller.
  vr->answer = {false, 0, 0, true, false, false, false};
  vrFlatFrame(*loop, "menu");
  const std::vector<SDL_Event> e = queued();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_FLOAT_EQ(e[0].motion.x, 0.5f * test::LoopFixture::kWidth);
  EXPECT_FLOAT_EQ(e[0].motion.y, 0.25f * test::LoopFixture::kHeight);
  // Not two numbers: the controller's pointer (off the panel) again.
  setenv("VESK_VR_PANEL_POINT", "0.5;0.25", 1);
  // The changed value takes effect at once, so the variable is not kept from the first frame. The
  // answer still holds its press, yet a press off the panel queues nothing.
  vrFlatFrame(*loop, "menu");
  EXPECT_TRUE(queued().empty());
}

TEST_F(VrFlatFrame, TheEndOfTheHeadsetSession) {
  test::LogCapture log;
  vrFlatFrame(*loop, "menu");
  EXPECT_NE(w->vr, nullptr);
  // The next frame destroys the scene, so `vr` is not used again in this test.
  vr->isLost = true;
  vrFlatFrame(*loop, "menu");
  EXPECT_EQ(w->vr, nullptr);
  EXPECT_TRUE(log.has("vr: the headset session ended: back to the flat game"));
  EXPECT_EQ(clock.swaps, 2) << "the window swaps with or without VR";
  vrFlatFrame(*loop, "menu");
  EXPECT_EQ(clock.swaps, 3);

  // A second scene, held by the test itself, because the session has none left by now. Being lost
  // and asked to quit together selects the closing message and a quit event instead of the return
  // to the flat game.
  auto quitting = std::make_unique<PanelVr>();
  quitting->isLost = quitting->quit = true;
  std::unique_ptr<VrScene> scene = std::move(quitting);
  // Takes the owning pointer by reference and empties it, which is why the second call below finds
  // no scene and returns false.
  EXPECT_TRUE(vrSessionEnded(scene));
  EXPECT_TRUE(
      log.has("vr: the runtime asked the game to quit (its Quit / the session's end): closing"));
  bool quitQueued = false;
  for (const SDL_Event& e : queued()) quitQueued = quitQueued || e.type == SDL_EVENT_QUIT;
  EXPECT_TRUE(quitQueued);
  EXPECT_FALSE(vrSessionEnded(scene)) << "no scene left";
}

TEST_F(VrFlatFrame, TheGamesFrameGoesToTheHeadsetWithTheWindowsHud) {
  std::vector<std::pair<int, int>> huds;
  // The loop has neither a runtime nor a view yet, so the scene must not be called at all.
  vrGameFrame(*loop, 0.25f, nullptr, nullptr);
  EXPECT_TRUE(vr->frames.empty()) << "no game to show";

  hooks.hudDraw = [&huds](MainLoop&, int width, int height) { huds.emplace_back(width, height); };
  // The runtime is only borrowed from the board, while the view made on the next line belongs to
  // the loop's game.
  loop->game.runtime = &board.rt;
  loop->game.view = std::make_unique<game::GameView>();
  vrGameFrame(*loop, 0.25f, nullptr, nullptr);
  ASSERT_EQ(vr->frames.size(), 1u);
  const VrGameFrame& g = vr->frames[0];
  EXPECT_EQ(g.runtime, &board.rt);
  EXPECT_EQ(g.view, loop->game.view.get());
  EXPECT_EQ(g.settings, &loop->s.settings);
  EXPECT_EQ(g.framebuffer, 0u) << "the window";
  EXPECT_EQ(g.width, test::LoopFixture::kWidth);
  EXPECT_EQ(g.height, test::LoopFixture::kHeight);
  EXPECT_FLOAT_EQ(g.alpha, 0.25f);
  EXPECT_EQ(huds, (std::vector<std::pair<int, int>>{{30, 20}}))
      << "the HUD drawn at the panel's size";

  // The game's frame notices a lost session just as the flat one does.
  vr->isLost = true;
  vrGameFrame(*loop, 1, nullptr, nullptr);
  EXPECT_EQ(w->vr, nullptr) << "the headset session ended";
}

TEST_F(VrFlatFrame, TheMenusPanelShowsTheHandsOfTheLastGamesView) {
  // No game is running here, so the view can only come from the kept one.
  loop->game.keptView = std::make_unique<game::GameView>();
  vrFlatFrame(*loop, "menu");
  EXPECT_EQ(vr->panelView, loop->game.keptView.get()) << "-1 counts as on";
  // 0 switches the hands off: the panel is still drawn, but gets a null view.
  gVrMenuHandsCfg = 0;
  vrFlatFrame(*loop, "menu");
  EXPECT_EQ(vr->panelView, nullptr);
}

// The end screen's panel draws the hands with the view of the game that
// ended, which the game keeps until it is left.
TEST_F(VrFlatFrame, TheEndScreensPanelShowsTheHandsOfTheGameItEnds) {
  ScreenHooks screens;
  installVrScreens(screens);
  MenuHooks menu;
  ScreenPasses passes{screens, menu};
  // The view sits in `view`, not in `keptView` as in the menus, because the game has not been left
  // yet.
  loop->game.view = std::make_unique<game::GameView>();
  w->screenState = kEndScreen;
  passes.endScreenPass(*loop);
  EXPECT_EQ(vr->screens, std::vector<std::string>{"end screen"});
  EXPECT_EQ(vr->panelView, loop->game.view.get());
  // One swap for the whole pass; a second would show that the pass swaps again after the VR frame.
  EXPECT_EQ(clock.swaps, 1);
}

TEST_F(VrFlatFrame, ThePanelShotIsTheAskedFrameOfTheWindow) {
  const test::TempDir dir;
  // The count follows the last comma, so a path may hold one.
  const std::string path = (dir.path() / "panel,shot.png").string();
  // Asks for frame 2: the first call below must write nothing and the second must write the file.
  const test::ScopedEnvValue shot("VESK_VR_PANEL_SHOT", (path + ",2").c_str());
  // Paints the window red beforehand, so an all-red picture proves that the shot holds the
  // window's own pixels, opaque and at full size.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, test::LoopFixture::kWidth, test::LoopFixture::kHeight);
  gl::ClearColor(1, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  vrFlatFrame(*loop, "menu");
  EXPECT_FALSE(std::filesystem::exists(path)) << "the first frame is not the asked one";
  vr->answer = {true, 20, 10, false, false, false, false};
  vrFlatFrame(*loop, "menu");
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(test::readLibpngRgba(path, width, height, rgba));
  EXPECT_EQ(width, test::LoopFixture::kWidth);
  EXPECT_EQ(height, test::LoopFixture::kHeight);
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    ASSERT_EQ((std::array<int, 4>{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]}),
              (std::array<int, 4>{255, 0, 0, 255}))
        << "pixel " << i / 4;
  EXPECT_NE(text(out).find("VR PANEL SHOT: " + path + " (64 x 48), pointer on 20 10\n"),
            std::string::npos)
      << text(out);
  // Removing the file makes a repeated shot visible: if frame 3 wrote one too, the path would
  // exist again.
  std::filesystem::remove(path);
  vrFlatFrame(*loop, "menu");
  EXPECT_FALSE(std::filesystem::exists(path)) << "one shot a run";
}

TEST(VrPanelShot, PathCommaCount) {
  struct Case {
    const char* text;
    std::optional<std::string> path;
    int at;
  } cases[] = {{"a.png,3", "a.png", 3},       {"x,y.png,1", "x,y.png", 1},
               {"a.png", std::nullopt, 0},    {"a.png,0", std::nullopt, 0},
               {"a.png,-2", std::nullopt, 0}, {",4", std::nullopt, 0},
               {"a.png,4x", std::nullopt, 0}, {"a.png,", std::nullopt, 0}};
  // The text splits at its last comma, so "x,y.png,1" gives "x,y.png" and 1. The path may not be
  // empty, and the count must be a whole number of at least 1 with nothing after it, which rules
  // out "a.png,0" and "a.png,4x".
  for (const Case& c : cases) {
    const std::optional<VrPanelShot> shot = panelShotOf(c.text);
    ASSERT_EQ(shot.has_value(), c.path.has_value()) << c.text;
    if (!shot) continue;
    EXPECT_EQ(shot->path, *c.path);
    EXPECT_EQ(shot->at, c.at);
  }
  // getenv returns null for a variable that is not set, and that has to mean no shot.
  EXPECT_FALSE(panelShotOf(nullptr));
}

// The game frames in the headset: the screen's name and the one-time hint
// that names the pause button, drawn over the HUD of the panel.
struct VrGameFrames : VrFlatFrame {
  void SetUp() override {
    VrFlatFrame::SetUp();
    loop->game.runtime = &board.rt;
    loop->game.view = std::make_unique<game::GameView>();
    // With the panel black and as large as the window, the white pixels read back can only come
    // from the HUD hook.
    vr->clearPanel = true;
    vr->panelW = test::LoopFixture::kWidth;
    vr->panelH = test::LoopFixture::kHeight;
  }
  void inControl(bool on) {
    using port::A;
    // Only this value differs between the two states; the three below are the same either way, so
    // the mode alone decides whether the player is in control.
    board.mem.set16(A::kMode, on ? 4 : 6);
    board.mem.set32(A::kShotsLive, 1);
    board.mem.set32(A::kSubMode, 3);
    board.mem.set32(A::kSeats, 5);
  }
  // One game frame; the number of white pixels the panel's HUD shows.
  int frameWhites() {
    vrGameFrame(*loop, 1, nullptr, nullptr);
    return whites();
  }
  // readBack gives three bytes a pixel. A pixel counts when all three exceed 200, so dim edges of
  // the letters are left out; the tests compare with zero and never with an exact number.
  int whites() {
    const std::vector<std::uint8_t> rgb =
        Renderer::readBack(test::LoopFixture::kWidth, test::LoopFixture::kHeight);
    int whites = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
      whites += rgb[i] > 200 && rgb[i + 1] > 200 && rgb[i + 2] > 200;
    return whites;
  }
  // The clock counts nanoseconds, so 1 ms adds 1,000,000.
  void wait(std::uint64_t ms) { clock.t += ms * 1'000'000; }
};

TEST_F(VrGameFrames, ThePauseHintShowsForSixSecondsOnceThePlayerTakesControl) {
  test::LogCapture log;
  inControl(false);
  // A frame without control neither shows the hint nor uses it up.
  EXPECT_EQ(frameWhites(), 0);
  EXPECT_FALSE(gVrPauseHintDone);
  inControl(true);
  EXPECT_GT(frameWhites(), 0);
  EXPECT_TRUE(log.has(std::string("vr: the pause hint (") + game::padStyleName(46) + ")"));
  // The time runs from the first frame in control: at 5999 ms the hint is still drawn, at 6000 ms
  // it is gone.
  wait(kVrPauseHintMs - 1);
  EXPECT_GT(frameWhites(), 0);
  wait(1);
  EXPECT_EQ(frameWhites(), 0) << "due for 6000 ms";
  inControl(false);
  inControl(true);
  EXPECT_EQ(frameWhites(), 0) << "once a game";
  EXPECT_EQ(vr->screens.back(), "game");

  // The attract and the cut-scene viewer arm it again.
  loop->attractDemo = true;
  // The attract frame shows no hint itself but clears the done flag, so the next frame in control
  // shows it although its six seconds had run out.
  EXPECT_EQ(frameWhites(), 0);
  EXPECT_EQ(vr->screens.back(), "attract");
  loop->attractDemo = false;
  EXPECT_GT(frameWhites(), 0);
  hooks.game.sceneViewer = [] { return true; };
  EXPECT_EQ(frameWhites(), 0);
  EXPECT_EQ(vr->screens.back(), "cut-scene viewer");
  EXPECT_FALSE(gVrPauseHintDone);
}

TEST_F(VrGameFrames, TheOpenPauseMenuHidesTheHintWithoutStoppingItsTime) {
  inControl(true);
  loop->pause.open = true;
  EXPECT_EQ(frameWhites(), 0);
  EXPECT_EQ(vr->screens.back(), "pause");
  EXPECT_TRUE(gVrPauseHintDone) << "the time starts while paused too";
  // 3000 ms under the menu and 3000 ms after it make up the 6000, so the player sees the hint for
  // only the second half.
  wait(3000);
  loop->pause.open = false;
  EXPECT_GT(frameWhites(), 0);
  wait(3000);
  EXPECT_EQ(frameWhites(), 0);
}

TEST_F(VrGameFrames, AGameStartArmsTheHintAgain) {
  GameParts parts;
  VrWiring wiring;
  installVr(wiring, parts);
  // Calling an empty std::function throws, so the test stops here if installVr left the hook
  // unset.
  ASSERT_TRUE(parts.loop.start.vrLoading);
  inControl(true);
  EXPECT_GT(frameWhites(), 0);
  // Uses up the hint's time; without the call to vrLoading the last frame would show nothing.
  wait(kVrPauseHintMs);
  parts.loop.start.vrLoading();
  EXPECT_GT(frameWhites(), 0);
}

TEST_F(VrGameFrames, AScreenshotsFrameDrawsIntoItsPictureWithTheHudAlone) {
  int huds = 0;
  hooks.hudDraw = [&huds](MainLoop&, int width, int height) {
    // Counts only the calls at the window's size, so the total of 2 below also proves the size of
    // both.
    huds += width == test::LoopFixture::kWidth && height == test::LoopFixture::kHeight;
  };
  inControl(true);
  EXPECT_GT(frameWhites(), 0) << "the hint is due";
  // Drops the frame made for the pixel check, so that index 0 is the screenshot's.
  vr->frames.clear();
  // The 7 is only passed through to the scene. The double draws into the window regardless, which
  // lets whites() check what the hook drew for this frame.
  vrShotFrame(*loop, 7, nullptr);
  ASSERT_EQ(vr->frames.size(), 1u);
  EXPECT_EQ(vr->frames[0].framebuffer, 7u);
  EXPECT_FLOAT_EQ(vr->frames[0].alpha, 1);
  EXPECT_EQ(vr->frames[0].snapshot, nullptr);
  EXPECT_EQ(whites(), 0) << "no pause hint in the picture";
  EXPECT_EQ(huds, 2);
}

TEST(VrPauseHint, TheButtonByStyleAndHand) {
  struct Case {
    int style;
    const char* right;
    const char* left;
  } cases[] = {{47, "Left B", "Right B"},    {48, "Menu", "Menu"},
               {49, "Menu", "Menu"},         {51, "Menu", "Menu"},
               {46, "Y / Menu", "B / Menu"}, {50, "Y / Menu", "B / Menu"}};
  // Styles 46, 47 and 50 name a different button for a left-handed player; 48, 49 and 51 say
  // "Menu" for either hand.
  for (const Case& c : cases) {
    EXPECT_STREQ(vrPauseButton(c.style, false), c.right) << c.style;
    EXPECT_STREQ(vrPauseButton(c.style, true), c.left) << c.style;
  }
}

// VESK_VR_PROFILE is read once a process, and the menus' VR cases name a
// profile: the checks run in a fresh process without it.
TEST(VrPromptStyle, TheControllersOfTheBackEnd) {
  test::inFreshProcess([] {
    const test::ScopedEnvValue none("VESK_VR_PROFILE", nullptr);
    // No scene at all gives 0, which is distinct from 46 for a scene whose controller is unknown.
    EXPECT_EQ(vrPromptStyle(nullptr), 0);
    PanelVr scene;
    EXPECT_EQ(vrPromptStyle(&scene), 46) << "no profile named";
    scene.profile = "/interaction_profiles/valve/index_controller";
    EXPECT_EQ(vrPromptStyle(&scene), 47);
  });
}

TEST(VrComfortDefault, VrInisValuesOrTheBuiltInOnes) {
  PanelVr scene;
  // A missing scene and a scene without file settings must give the same built-in values.
  for (const VrScene* none :
       {static_cast<const VrScene*>(nullptr), static_cast<const VrScene*>(&scene)}) {
    const int expected[5] = {0, 0, 0, 300, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(vrComfortDefault(none, i), expected[i]) << i;
  }
  vr::Settings& file = scene.file.emplace();
  file.view = 1;
  file.cutscenes = 1;
  file.vignette = true;
  file.cinemaDistance = 2.456f;
  file.cinemaWidth = 2.456f * 1.8f;
  // In order: view, cut-scenes, vignette, distance in hundredths, and size index. 2.456 becomes
  // 246, so the distance is rounded and not cut to 245; a width of 1.8 times the distance is size
  // 2.
  const int expected[5] = {1, 1, 1, 246, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(vrComfortDefault(&scene, i), expected[i]) << i;
  struct Width {
    float ratio;
    int index;
  } widths[] = {{0.9f, 0}, {0.919f, 0}, {1.3333f, 1}, {1.35f, 1}, {1.7f, -1}, {1.0f, -1}};
  // The index comes from width over distance, matched with some tolerance: 0.919 still counts as
  // 0.9 and 1.35 as 1.3333, but 1.0 and 1.7 are 0.1 away from the nearest size and give -1.
  for (const Width& w : widths) {
    file.cinemaWidth = file.cinemaDistance * w.ratio;
    EXPECT_EQ(vrComfortDefault(&scene, 4), w.index) << w.ratio;
  }
  // The ratio would divide by zero here, so the answer has to be -1 before any matching.
  file.cinemaDistance = 0;
  EXPECT_EQ(vrComfortDefault(&scene, 4), -1) << "no screen to measure";
}

TEST(VrPanelPoint, TwoFractions) {
  EXPECT_EQ(panelPointOf("0.5,0.5"), (std::array<float, 2>{0.5f, 0.5f}));
  EXPECT_EQ(panelPointOf("1,0"), (std::array<float, 2>{1, 0}));
  // Both numbers are required and nothing may follow them: even the trailing space in "0.5,0.5 "
  // makes the text invalid.
  for (const char* bad : {"0.5", "x,1", "0.5,", ",0.5", "0.5,0.5 ", ""})
    EXPECT_FALSE(panelPointOf(bad)) << bad;
  EXPECT_FALSE(panelPointOf(nullptr));
}

TEST(VrSettingsOfThePlayer, LauncherChoicesOverVrIni) {
  vr::Scene scene;
  // `loaded` holds vr.ini's values and applyVrSettings writes its results to `settings`, so each
  // later call starts again from the file and not from the previous result.
  vr::Settings& file = scene.loaded;
  file.laser = false;
  file.crosshair = true;
  file.leftHanded = true;
  file.view = 1;
  file.cutscenes = 1;
  file.vignette = true;
  file.cinemaDistance = 3;
  file.cinemaWidth = 4.5f;
  file.menuDistance = 2;
  file.menuWidth = 3;

  game::LaunchConfig c;  // every VR choice left to vr.ini
  // Set against the file's false, so the first call, made without asking for the pointers, can be
  // seen to leave it alone.
  scene.laser = true;
  vrSettingsFrom(c);
  applyVrSettings(scene, false);
  EXPECT_TRUE(scene.laser) << "the pointers only when asked";
  EXPECT_TRUE(scene.leftHanded);
  EXPECT_EQ(scene.settings.view, 1);
  EXPECT_EQ(scene.settings.cutscenes, 1);
  EXPECT_TRUE(scene.settings.vignette);
  EXPECT_FLOAT_EQ(scene.settings.cinemaDistance, 3);
  EXPECT_FLOAT_EQ(scene.settings.cinemaWidth, 4.5f);
  EXPECT_FLOAT_EQ(scene.settings.menuWidth, 3);
  // vrSettingsFrom takes in the launcher's choices and applyVrSettings then uses them, so the two
  // are called as a pair, in this order, after each change to `c`.
  vrSettingsFrom(c);
  applyVrSettings(scene, true);
  EXPECT_FALSE(scene.laser);
  EXPECT_TRUE(scene.crosshair);

  // A distance keeps vr.ini's width over distance; a size sets the ratio.
  c.vrlaser = 1;
  // 0 is a real choice here and overrules the file's left hand; it does not mean unset. The same
  // goes for the zeros below.
  c.vrgunhand = 0;
  c.vrview = 0;
  c.vrcutscenes = 0;
  c.vrvignette = 0;
  // One distance serves both screens. The file's ratios are 4.5 / 3 and 3 / 2, both 1.5, so at
  // distance 6 each width becomes 9.
  c.vrscreendist = 6;
  vrSettingsFrom(c);
  applyVrSettings(scene, true);
  EXPECT_TRUE(scene.laser);
  EXPECT_FALSE(scene.leftHanded);
  EXPECT_EQ(scene.settings.view, 0);
  EXPECT_EQ(scene.settings.cutscenes, 0);
  EXPECT_FALSE(scene.settings.vignette);
  EXPECT_FLOAT_EQ(scene.settings.cinemaDistance, 6);
  EXPECT_FLOAT_EQ(scene.settings.menuDistance, 6);
  EXPECT_FLOAT_EQ(scene.settings.cinemaWidth, 9);
  EXPECT_FLOAT_EQ(scene.settings.menuWidth, 9);
  struct Size {
    int index;
    float ratio;
  } sizes[] = {{0, 0.9f}, {1, 1.3333f}, {2, 1.8f}, {7, 1.8f}};
  // The distance stays 6, so size 0 gives a cinema width of 0.9 * 6 = 5.4 and a menu width of 0.96
  // * 5.4 = 5.184. An index outside the list, such as 7, gets the 1.8 of size 2.
  for (const Size& s : sizes) {
    c.vrscreensize = s.index;
    vrSettingsFrom(c);
    applyVrSettings(scene, true);
    EXPECT_FLOAT_EQ(scene.settings.cinemaWidth, s.ratio * 6) << s.index;
    EXPECT_FLOAT_EQ(scene.settings.menuWidth, 0.96f * s.ratio * 6) << s.index;
  }
}

}  // namespace
}  // namespace vesk
