// The HUD of the windowed game on synthetic region files and Mesa's
// offscreen GL: the session's one HUD drawn by the game frame's hooks over
// each start's and each chapter's view, the frame flags and settings the
// frame writes into it, and the seats' sights in the frame's pixels.
#include "src/game_screen/window_hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/start/boot_hooks.h"
#include "src/loop/chapter_worlds.h"
#include "src/loop/game_start.h"
#include "src/game_screen/overlay_notices.h"
#include "src/game_screen/overlay_texts.h"
#include "src/start/start_hooks.h"
#include "tests/src/regions_loop_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/counting_new.h"
#include "tests/support/hud_board.h"

// Every allocation of this test program is counted while `gCounting` is set.
using vesk::test::gAllocations;
using vesk::test::gCounting;

namespace {

using vesk::test::TempDir;
using Pixel = std::array<std::uint8_t, 4>;

struct WindowHudTest : vesk::test::RegionsLoopFixture {
  TempDir root;
  vesk::WindowHud hud;

  WindowHudTest() {
    vesk::installHud(hud, parts, hooks);
    hooks.chapterView = vesk::chapterView;  // as the game's entry fills it
  }

  // The menus of a session whose HUD was built as the session builds it.
  void open(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--root", root.path().string(), "--regions", regions()->path().string()});
    start(std::move(args), vesk::kMenuScreen);
    s->audio = std::make_unique<vesk::test::SilentAudio>();
    w->setupSettings = s->settings;
    buildHud();
  }
  // The session's HUD, built as the session builds it.
  void buildHud() {
    w->hud = parts.hud();
    std::string error;
    ASSERT_TRUE(w->hud->init(error)) << error;
  }
  // The game frame's picture, after the pass's settings: a pixel of the
  // bottom bar's rows, one of the middle.
  std::pair<Pixel, Pixel> frame() {
    loop->presentationSettings(*loop->game.runtime);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, kWidth, kHeight);
    loop->drawScene(1, nullptr);
    Pixel bar{}, middle{};
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar.data());
    gl::ReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle.data());
    return {bar, middle};
  }
};

constexpr Pixel kBlack = {0, 0, 0, 255};
// The synthetic world draws nothing in the middle and the corners: the
// game's background shows there, (0.02, 0.02, 0.04).
constexpr Pixel kBackground = {5, 5, 10, 255};

// An online game in which this computer plays seats 2 and 4.
struct SecondAndFourthSeats final : vesk::OnlineGame {
  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override { return true; }
  Session session() const override {
    Session s;
    s.ownSeat = 1;
    return s;
  }
  int secondSeat() const override { return 3; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int) override { return {}; }
  void leave(int) override {}
};

// A CPU team that gives no input of its own: its seats are what counts.
struct IdleTeam final : vesk::CpuTeam {
  bool seatInput(vesk::game::Runtime&, int, std::uint64_t, vesk::game::Runtime::GunInput&) override { return false; }
};

// An online game of two computers, or of more with some seats free.
struct Computers final : vesk::OnlineGame {
  bool many = false;
  int free = 0;
  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int) override { return {}; }
  void leave(int) override {}
  bool manyComputers() const override { return many; }
  int freeSeats() const override { return free; }
};

TEST_F(WindowHudTest, EveryStartsAndChaptersFrameDrawsTheSessionsHudOverTheView) {
  open();
  ASSERT_NE(hud.hud, nullptr) << "built with the session";
  ASSERT_TRUE(vesk::startGameFromMenu(*loop));
  const auto [plain, plainMiddle] = frame();
  EXPECT_EQ(plain, kBackground) << "the view's picture";
  EXPECT_EQ(plain, plainMiddle);

  // A cut-scene's bars, a quarter of the height each, over the view: of the
  // first game, of the next game's new runtime and view, and of the view of
  // the chapter it goes on to.
  const auto bars = [&](const char* when) {
    loop->game.runtime->letterbox = 96;
    const auto [bar, middle] = frame();
    EXPECT_EQ(bar, kBlack) << when << ": the HUD's bar";
    EXPECT_EQ(middle, plain) << when << ": the view between the bars";
  };
  bars("the first game");
  const vesk::game::Runtime* first = loop->game.runtime;
  ASSERT_TRUE(vesk::startGameFromMenu(*loop));
  ASSERT_NE(loop->game.runtime, first) << "a new boot";
  EXPECT_EQ(loop->game.runtime->letterbox, 0);
  EXPECT_EQ(frame().first, plain) << "no bars in the new game";
  bars("the second game");

  vesk::game::Runtime& rt = *loop->game.runtime;
  const vesk::game::GameView* before = loop->game.view.get();
  rt.mem.set16(vesk::port::A::kMode, 4);
  rt.mem.set8(vesk::port::A::kChapter, 1);
  loop->changeChapter(rt);
  ASSERT_NE(loop->game.view.get(), before) << "chapter 2's view";
  bars("chapter 2");

  // The session lets its HUD go: the frame draws the view alone.
  w->hud.reset();
  EXPECT_EQ(hud.hud, nullptr);
  EXPECT_EQ(frame().first, plain);
}

// The 2D layers under the world stay under the view's picture: the view
// clears its depth alone over them.
TEST_F(WindowHudTest, TheLayersUnderTheWorldShowUnderTheView) {
  open();
  ASSERT_TRUE(vesk::startGameFromMenu(*loop));
  ASSERT_EQ(frame().second, kBackground) << "the view's own clear";
  vesk::test::underWorldBlock(loop->game.runtime->mem, 0, 0, 64, 48, 0x001F);
  EXPECT_EQ(frame().second, (Pixel{255, 0, 0, 255})) << "the red layer";
}

// The game's background is dark blue wherever the under-layer and the world
// leave the picture, through the view's own clear too; game over's is black.
TEST_F(WindowHudTest, TheBackgroundIsDarkBlueInTheGameAndBlackInGameOver) {
  open();
  ASSERT_TRUE(vesk::startGameFromMenu(*loop));
  vesk::game::Runtime& rt = *loop->game.runtime;
  const struct {
    std::uint16_t mode;
    Pixel background;
  } kCases[] = {{4, kBackground}, {5, kBlack}, {2, kBackground}};
  for (const auto& c : kCases) {
    rt.mem.set16(vesk::port::A::kMode, c.mode);
    const auto [corner, middle] = frame();
    EXPECT_EQ(corner, c.background) << "mode " << c.mode;
    EXPECT_EQ(middle, c.background) << "mode " << c.mode;
  }
}

// In the cut-scene viewer its own status lines take the developer lines'
// place; while its hints show over the picture (no status lines) the
// developer lines are there as in play.
TEST_F(WindowHudTest, TheCutSceneViewersLinesStandInPlaceOfTheDeveloperLines) {
  open();
  ASSERT_TRUE(vesk::startGameFromMenu(*loop));
  const auto picture = [this] {
    frame();
    return vesk::Renderer::readBack(kWidth, kHeight);
  };
  const std::vector<std::uint8_t> clean = picture();
  loop->screen.devLines = true;
  const std::vector<std::uint8_t> developer = picture();
  ASSERT_TRUE(developer != clean) << "the developer lines";
  // The viewer's hook gives no status lines while its hints show.
  bool hints = true;
  hooks.game.sceneViewer = [] { return true; };
  hooks.game.sceneViewerHints = [&hints](vesk::NoticeFrame& f) { f.hints = hints; };
  std::vector<std::string> viewerLines;
  hooks.game.sceneViewerLines = [&viewerLines, &hints](const vesk::MainLoop&) {
    return hints ? std::vector<std::string>{} : viewerLines;
  };
  EXPECT_TRUE(picture() == developer) << "the viewer's hints show over the picture: the developer lines";
  hints = false;
  EXPECT_TRUE(picture() == clean) << "hints and status lines hidden: no lines at all";
  viewerLines = {"CUT-SCENE"};
  const std::vector<std::uint8_t> status = picture();
  EXPECT_TRUE(status != clean && status != developer) << "the viewer's status line";
  loop->screen.devLines = false;
  EXPECT_TRUE(picture() == status) << "the status line without the developer lines";
  hints = true;
  EXPECT_TRUE(picture() == clean) << "F1 hid the developer lines";
}

TEST_F(WindowHudTest, TheHooksReachTheHudOnlyOnceItIsBuilt) {
  start({}, vesk::kGameScreen);
  w->hud = parts.hud();
  EXPECT_EQ(hud.hud, nullptr) << "not before its init";
  board.rt.letterbox = 96;
  EXPECT_NE(frame().first, kBlack);
  EXPECT_EQ(hooks.game.pauseItemAt(320, 240), -1);
}

TEST_F(WindowHudTest, TheFrameWritesTheSettingsAndFlagsIntoTheHud) {
  open({"--players", "2"});
  ASSERT_TRUE(vesk::startGameFromMenu(*loop));
  vesk::game::Hud& h = *hud.hud;
  const struct {
    const char* what;
    bool trailer, viewer, pause, crisp, typing, photoClean;
    bool hideHud;
    int pauseSel;
    bool hideSights, firstSight;
  } kCases[] = {
      {"a plain frame", false, false, false, false, false, false, false, -1, false, true},
      {"trailer mode hides the HUD", true, false, false, false, false, false, true, -1, false,
       true},
      {"but not in the cut-scene viewer", true, true, false, false, false, false, false, -1, false,
       true},
      {"the pause menu's item", false, false, true, false, false, false, false, 1, false, true},
      {"crisp sights are left for after the filter", false, false, false, true, false, false, false,
       -1, true, true},
      {"the typing mode offline has no first sight", false, false, false, false, true, false, false,
       -1, false, false},
      {"photo mode's clean view hides the HUD and the game's texts", false, false, false, false,
       false, true, true, -1, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    loop->trailer = c.trailer;
    hooks.game.sceneViewer = [&c] { return c.viewer; };
    hooks.game.photoHudHidden = [&c] { return c.photoClean; };
    loop->pause.open = c.pause;
    loop->pause.selected = 1;
    loop->crispSights = c.crisp;
    s->run.start.typing = c.typing;
    s->settings.aspect = 1;
    frame();
    EXPECT_EQ(h.hideHud, c.hideHud);
    EXPECT_EQ(h.hideGameText, c.hideHud);
    EXPECT_EQ(h.pauseSel, c.pauseSel);
    EXPECT_EQ(h.pauseLines.empty(), !c.pause || vesk::pauseLinesOf(loop->pause).empty());
    EXPECT_EQ(h.hideSights, c.hideSights);
    EXPECT_EQ(h.sightShown[0], c.firstSight);
    EXPECT_FALSE(h.wideView) << "the running settings' 4:3";
  }
}

TEST_F(WindowHudTest, TheTypingAndHordeStartNoteShowsForSixSecondsFromTheFirstPassInPlay) {
  start({});
  ASSERT_NO_FATAL_FAILURE(buildHud());
  vesk::game::Runtime& rt = board.rt;
  const auto note = [&](std::uint64_t advanceMs) {
    clock.t += advanceMs * 1'000'000;
    frame();
    return hud.hud->showQwelNote;
  };
  rt.mem.set16(vesk::port::A::kMode, 4);
  EXPECT_FALSE(note(0)) << "a plain game";
  for (const bool typing : {true, false}) {
    SCOPED_TRACE(typing ? "the typing mode" : "a horde game");
    s->run.start.typing = typing;
    s->run.start.hordeSize = typing ? 0 : 20;
    rt.mem.set16(vesk::port::A::kMode, 1);
    EXPECT_FALSE(note(1000)) << "not before play";
    rt.mem.set16(vesk::port::A::kMode, 4);
    EXPECT_TRUE(note(1000)) << "from the first pass in play";
    loop->trailer = true;
    EXPECT_FALSE(note(1000)) << "not in trailer mode";
    loop->trailer = false;
    EXPECT_TRUE(note(4999));
    EXPECT_FALSE(note(1)) << "6000 ms on";
    s->run.start.typing = false;
    s->run.start.hordeSize = 0;
    EXPECT_FALSE(note(0)) << "forgotten outside both";
  }
}

TEST_F(WindowHudTest, TheSeatsSightsFollowThisComputersPointersInPixelsAndTheGameForTheOthers) {
  start({});
  loop->windowWidth = kWidth / 2;  // a drawable of twice the window's points
  loop->windowHeight = kHeight / 2;
  vesk::game::Runtime& rt = board.rt;
  for (std::size_t k = 0; k < 4; ++k) {
    loop->guns[k].x = static_cast<float>(2 + 3 * k);
    loop->guns[k].y = static_cast<float>(1 + 2 * k);
    rt.gunInput[k] = {};
  }
  rt.gunInput[0].x = rt.gunInput[2].x = 96;  // arcade units: a quarter frame right and up
  rt.gunInput[0].y = rt.gunInput[2].y = 96;
  using Aims = vesk::game::Hud::Aims;
  const Aims pointers = {{{4, 2}, {10, 6}, {16, 10}, {22, 14}}};
  const auto sights = [&] { return vesk::seatSights(*loop, rt, kWidth, kHeight); };

  vesk::SeatSights offline = sights();
  EXPECT_EQ(offline.screen, pointers) << "every seat from its own pointer";
  EXPECT_EQ(offline.source, pointers) << "the same point without the filter";

  rt.soloSeat2 = 1;
  EXPECT_EQ(sights().screen, (Aims{{{10, 6}, {4, 2}, {16, 10}, {22, 14}}})) << "a lone player on the second seat";
  rt.soloSeat2 = 0;

  s->online = std::make_unique<SecondAndFourthSeats>();
  const vesk::SeatSights online = sights();
  EXPECT_EQ(online.screen, (Aims{{{44, 12}, {4, 2}, {44, 12}, {10, 6}}}))
      << "this computer's two pointers on its seats, the game's aims on the others'";
  s->online.reset();

  // Through the curved glass: a pointer's point in the flat picture, and
  // the game's aim on the curved screen.
  vesk::CrtSettings crt;
  crt.preset = 1;
  loop->crt.configure(crt, 384, 496);
  ASSERT_TRUE(loop->crt.active());
  ASSERT_GT(loop->crt.params().curve, 0.0f);
  const vesk::SeatSights curved = sights();
  EXPECT_EQ(curved.screen[1], pointers[1]);
  for (std::size_t k = 0; k < 4; ++k) {
    float x = curved.source[k][0], y = curved.source[k][1];
    loop->crt.toScreen(x, y, kWidth, kHeight);
    EXPECT_NEAR(x, pointers[k][0], 0.01f) << "seat " << k;
    EXPECT_NEAR(y, pointers[k][1], 0.01f) << "seat " << k;
    // Towards the corner the glass pulls the picture in: the flat point
    // lies further out.
    EXPECT_LT(curved.source[k][0], pointers[k][0]);
  }
}

TEST_F(WindowHudTest, EachFrameLabelsTheCpuTeamsSeatsThatThisComputerShows) {
  start({});
  ASSERT_NO_FATAL_FAILURE(buildHud());
  vesk::game::Runtime& rt = board.rt;
  s->boot.team = std::make_unique<IdleTeam>();
  s->boot.teamMask = 0b0110;  // seats 2 and 3
  using Labels = std::array<bool, 4>;
  const auto labels = [&] {
    frame();
    return hud.hud->seatCpuLabel;
  };
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(labels(), (Labels{false, true, true, false})) << "offline, frame " << pass;
    EXPECT_EQ(rt.teamSightMask, 0b0110u);
  }
  EXPECT_EQ(rt.cpuSeatMask, 0u) << "the team's own mask is the boot's";
  auto online = std::make_unique<Computers>();
  Computers& net = *online;
  s->online = std::move(online);
  EXPECT_EQ(labels(), (Labels{false, true, true, false})) << "two computers: the team's seats";
  net.many = true;
  net.free = 0b1100;
  EXPECT_EQ(labels(), (Labels{false, false, true, false})) << "three computers: only the free seats of the team";
  EXPECT_EQ(rt.teamSightMask, 0b0100u);
  gAllocations = 0;
  gCounting = true;
  vesk::teamSights(*hud.hud, *loop, rt);
  gCounting = false;
  EXPECT_EQ(gAllocations, 0) << "the frame's label step allocates nothing";
  s->online.reset();
  s->boot.team.reset();
  EXPECT_EQ(labels(), Labels{}) << "no team";
  EXPECT_EQ(rt.teamSightMask, 0u);
}

TEST_F(WindowHudTest, ATeamSeatsSightStandsWhereTheTeamAims) {
  start({});
  ASSERT_NO_FATAL_FAILURE(buildHud());
  vesk::game::Runtime& rt = board.rt;
  rt.gunInput[1] = {};                    // the team aims at the picture's centre
  loop->guns[1].x = loop->guns[1].y = 2;  // where this computer's second pointer lies
  s->boot.team = std::make_unique<IdleTeam>();
  s->boot.teamMask = 0b0010;
  vesk::hudFrameFlags(hud, *loop);
  const vesk::game::Hud::Aims aims = vesk::seatSights(*loop, rt, kWidth, kHeight).screen;
  EXPECT_NEAR(aims[1][0], kWidth / 2.0f, 0.5f) << "the team's aim, not the pointer";
  EXPECT_NEAR(aims[1][1], kHeight / 2.0f, 0.5f);
}

}  // namespace
