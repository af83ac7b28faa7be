// The session's VR frames of the flat screens: the panel's pointer as
// mouse and key events, the end of a headset session, the player's VR
// choices over vr.ini's.
#include "src/vr_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/vr_wiring.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/log_capture.h"
#include "vr/vr_scene.h"

namespace vesk {
namespace {

// A scene whose panel answers what the test sets and records what it was
// asked.
struct PanelVr final : VrScene {
  // flatFrame hands this back unchanged, so a press set here counts as a new press on every frame
  // until the test sets another answer.
  VrPointer answer;
  bool isLost = false, quit = false;
  std::vector<std::string> screens;
  // Both stay 0 until a flat frame comes, so a call that was never made can't pass for one with
  // the window's width.
  int pw = 0, ww = 0;
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return false; }
  bool menuPanel() const override { return true; }
  VrPointer flatFrame(unsigned, int pixelWidth, int, int windowWidth, int, const game::LaunchConfig&,
                      const char* screen) override {
    screens.push_back(screen);
    pw = pixelWidth;
    ww = windowWidth;
    return answer;
  }
  void gameFrame(const VrGameFrame& g) override {
    frames.push_back(g);
    // Draws the HUD at once, as a panel of 30 x 20 would; a size unlike the window's shows which
    // of the two reached the hook.
    if (g.hudHook) g.hudHook(30, 20, VrSights{});
  }
  std::vector<VrGameFrame> frames;
  bool lost() const override { return isLost; }
  bool exitAsked() const override { return quit; }
};

// Puts a PanelVr in a started loop, so a test sets the scene's answer, runs one frame and reads
// SDL's queue for what came of it.
struct VrFlatFrame : test::LoopFixture {
  void SetUp() override {
    LoopFixture::SetUp();
    start({}, 0);
    w->window = context()->window();
    auto made = std::make_unique<PanelVr>();
    vr = made.get();
    w->vr = std::move(made);
    // SDL's queue is shared by the whole process: events left from the window's start or an
    // earlier test would be counted as the pointer's.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  }
  void TearDown() override {
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    unsetenv("VESK_VR_PANEL_POINT");
  }
  // Empties the queue and keeps just the mouse, key and quit events, in order; each call therefore
  // sees only what came since the last one.
  std::vector<SDL_Event> queued() {
    std::vector<SDL_Event> out;
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_EVENT_MOUSE_MOTION || e.type == SDL_EVENT_MOUSE_BUTTON_DOWN ||
          e.type == SDL_EVENT_MOUSE_BUTTON_UP || e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP ||
          e.type == SDL_EVENT_QUIT)
        out.push_back(e);
    return out;
  }
  // Not owned: w->vr holds the scene, so this dangles once a frame has ended the session.
  PanelVr* vr = nullptr;
};

TEST_F(VrFlatFrame, ThePointerBecomesTheMouse) {
  // In order: on the panel, x, y, press, release, then the two buttons that become Escape and
  // Return.
  vr->answer = {true, 12, 30, true, false, false, false};
  vrFlatFrame(*loop, "menu");
  EXPECT_EQ(vr->screens, std::vector<std::string>{"menu"});
  EXPECT_EQ(vr->ww, test::LoopFixture::kWidth);
  EXPECT_EQ(vr->pw, test::LoopFixture::kWidth);
  EXPECT_EQ(clock.swaps, 1);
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
  // The pointer's move is queued before its button, so the release is the second event.
  vrFlatFrame(*loop, "menu");
  e = queued();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].type, SDL_EVENT_MOUSE_BUTTON_UP);
  // The button is already up here, and off the panel there is no move either, so nothing at all is
  // queued.
  vr->answer = {false, 0, 0, false, true, false, false};
  vrFlatFrame(*loop, "menu");
  EXPECT_TRUE(queued().empty());
}

TEST_F(VrFlatFrame, BackAndOkAreEscapeAndReturn) {
  vr->answer = {false, 0, 0, false, false, true, true};
  vrFlatFrame(*loop, "setup");
  const std::vector<SDL_Event> e = queued();
  ASSERT_EQ(e.size(), 4u);
  // Each button gives a whole key stroke within one frame, down then up, so no key is left held.
  const SDL_Keycode keys[4] = {SDLK_ESCAPE, SDLK_ESCAPE, SDLK_RETURN, SDLK_RETURN};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e[i].type, i % 2 ? SDL_EVENT_KEY_UP : SDL_EVENT_KEY_DOWN);
    EXPECT_EQ(e[i].key.key, keys[i]);
  }
}

TEST_F(VrFlatFrame, AFixedPanelPointStandsInForTheController) {
  setenv("VESK_VR_PANEL_POINT", "0.5,0.25", 1);
  // The controller itself is off the panel but pressing: the place comes from the variable, the
  // press still from the controller.
  vr->answer = {false, 0, 0, true, false, false, false};
  vrFlatFrame(*loop, "menu");
  const std::vector<SDL_Event> e = queued();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_FLOAT_EQ(e[0].motion.x, 0.5f * test::LoopFixture::kWidth);
  EXPECT_FLOAT_EQ(e[0].motion.y, 0.25f * test::LoopFixture::kHeight);
  // Not two numbers: the controller's pointer (off the panel) again.
  setenv("VESK_VR_PANEL_POINT", "0.5;0.25", 1);
  // The answer still has its press, but a press off the panel queues nothing. The changed variable
  // counts at once, so it is read again for each frame.
  vrFlatFrame(*loop, "menu");
  EXPECT_TRUE(queued().empty());
}

TEST_F(VrFlatFrame, TheEndOfTheHeadsetSession) {
  test::LogCapture log;
  vrFlatFrame(*loop, "menu");
  EXPECT_NE(w->vr, nullptr);
  vr->isLost = true;
  // This frame destroys the scene, so vr must not be used after it.
  vrFlatFrame(*loop, "menu");
  EXPECT_EQ(w->vr, nullptr);
  EXPECT_TRUE(log.has("vr: the headset session ended: back to the flat game"));
  EXPECT_EQ(clock.swaps, 2) << "the window swaps with or without VR";
  vrFlatFrame(*loop, "menu");
  EXPECT_EQ(clock.swaps, 3);

  auto quitting = std::make_unique<PanelVr>();
  // Lost alone goes back to the flat game; lost with the exit asked also queues SDL's quit event.
  quitting->isLost = quitting->quit = true;
  std::unique_ptr<VrScene> scene = std::move(quitting);
  EXPECT_TRUE(vrSessionEnded(scene));
  EXPECT_TRUE(log.has("vr: the runtime asked the game to quit (its Quit / the session's end): closing"));
  bool quitQueued = false;
  for (const SDL_Event& e : queued()) quitQueued = quitQueued || e.type == SDL_EVENT_QUIT;
  EXPECT_TRUE(quitQueued);
  // The first call emptied the pointer, so the end is reported once and a second call is harmless.
  EXPECT_FALSE(vrSessionEnded(scene)) << "no scene left";
}

TEST_F(VrFlatFrame, TheGamesFrameGoesToTheHeadsetWithTheWindowsHud) {
  std::vector<std::pair<int, int>> huds;
  // The loop has no runtime or view yet, so the scene must not be called.
  vrGameFrame(*loop, 0.25f, nullptr, nullptr);
  EXPECT_TRUE(vr->frames.empty()) << "no game to show";

  hooks.hudDraw = [&huds](MainLoop&, int width, int height) { huds.emplace_back(width, height); };
  loop->game.runtime = &board.rt;
  loop->game.view = std::make_unique<game::GameView>();
  vrGameFrame(*loop, 0.25f, nullptr, nullptr);
  ASSERT_EQ(vr->frames.size(), 1u);
  // A reference into the scene's own list: it has to be read before the lost frame below destroys
  // the scene.
  const VrGameFrame& g = vr->frames[0];
  EXPECT_EQ(g.runtime, &board.rt);
  EXPECT_EQ(g.view, loop->game.view.get());
  EXPECT_EQ(g.settings, &loop->s.settings);
  EXPECT_EQ(g.framebuffer, 0u) << "the window";
  EXPECT_EQ(g.width, test::LoopFixture::kWidth);
  EXPECT_EQ(g.height, test::LoopFixture::kHeight);
  EXPECT_FLOAT_EQ(g.alpha, 0.25f);
  EXPECT_EQ(huds, (std::vector<std::pair<int, int>>{{30, 20}})) << "the HUD drawn at the panel's size";

  vr->isLost = true;
  vrGameFrame(*loop, 1, nullptr, nullptr);
  EXPECT_EQ(w->vr, nullptr) << "the headset session ended";
}

TEST(VrPanelPoint, TwoFractions) {
  EXPECT_EQ(panelPointOf("0.5,0.5"), (std::array<float, 2>{0.5f, 0.5f}));
  EXPECT_EQ(panelPointOf("1,0"), (std::array<float, 2>{1, 0}));
  // The whole string must be used up: even a space after the second number rejects it.
  for (const char* bad : {"0.5", "x,1", "0.5,", ",0.5", "0.5,0.5 ", ""})
    EXPECT_FALSE(panelPointOf(bad)) << bad;
  EXPECT_FALSE(panelPointOf(nullptr));
}

TEST(VrSettingsOfThePlayer, LauncherChoicesOverVrIni) {
  vr::Scene scene;
  // What vr.ini gave; applyVrSettings reads it afresh each time and writes its results to the
  // scene, so an earlier call's choices don't pile up.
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
  // Set against the file's false, to show whether the call touches it.
  scene.laser = true;
  applyVrSettings(scene, c, false);
  EXPECT_TRUE(scene.laser) << "the pointers only when asked";
  EXPECT_TRUE(scene.leftHanded);
  EXPECT_EQ(scene.settings.view, 1);
  EXPECT_EQ(scene.settings.cutscenes, 1);
  EXPECT_TRUE(scene.settings.vignette);
  EXPECT_FLOAT_EQ(scene.settings.cinemaDistance, 3);
  EXPECT_FLOAT_EQ(scene.settings.cinemaWidth, 4.5f);
  EXPECT_FLOAT_EQ(scene.settings.menuWidth, 3);
  applyVrSettings(scene, c, true);
  EXPECT_FALSE(scene.laser);
  EXPECT_TRUE(scene.crosshair);

  // A distance keeps vr.ini's width over distance; a size sets the ratio.
  c.vrlaser = 1;
  // 0 is a choice of its own, not "unset": it overrides the file's true or 1 here and below.
  c.vrgunhand = 0;
  c.vrview = 0;
  c.vrcutscenes = 0;
  c.vrvignette = 0;
  c.vrscreendist = 6;
  applyVrSettings(scene, c, true);
  EXPECT_TRUE(scene.laser);
  EXPECT_FALSE(scene.leftHanded);
  EXPECT_EQ(scene.settings.view, 0);
  EXPECT_EQ(scene.settings.cutscenes, 0);
  EXPECT_FALSE(scene.settings.vignette);
  EXPECT_FLOAT_EQ(scene.settings.cinemaDistance, 6);
  EXPECT_FLOAT_EQ(scene.settings.menuDistance, 6);
  // The file's ratios are 4.5 / 3 and 3 / 2, both 1.5, so a distance of 6 gives a width of 9 for
  // each.
  EXPECT_FLOAT_EQ(scene.settings.cinemaWidth, 9);
  EXPECT_FLOAT_EQ(scene.settings.menuWidth, 9);
  struct Size {
    int index;
    float ratio;
  } sizes[] = {{0, 0.9f}, {1, 1.3333f}, {2, 1.8f}, {7, 1.8f}};
  // An index past the last size, such as 7, takes the last one's ratio. Index 2 at distance 6
  // gives a cinema width of 1.8 * 6 = 10.8 and a menu width of 0.96 * 10.8 = 10.368.
  for (const Size& s : sizes) {
    c.vrscreensize = s.index;
    applyVrSettings(scene, c, true);
    EXPECT_FLOAT_EQ(scene.settings.cinemaWidth, s.ratio * 6) << s.index;
    EXPECT_FLOAT_EQ(scene.settings.menuWidth, 0.96f * s.ratio * 6) << s.index;
  }
}

}  // namespace
}  // namespace vesk
