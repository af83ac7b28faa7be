// VR in the program: the tools and the scene factory that main binds,
// whether the player controls the game now, and a game pass whose picture
// is the headset frame's.
#include "src/vr/vr_wiring.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "game/hud/hud.h"
#include "port/layout.h"
#include "render/gl.h"
#include "src/game_screen/overlay_texts.h"
#include "src/game_screen/window_hud.h"
#include "src/loop/chapter_worlds.h"
#include "src/loop/game_start.h"
#include "src/vr/vr_frames.h"
#include "tests/src/regions_loop_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/runtime_board.h"

namespace vesk {
namespace {

TEST(VrWiring, ToolsAndTheSceneFactory) {
  GameParts parts;
  VrWiring wiring;
  installVr(wiring, parts);
  ASSERT_TRUE(parts.start.vrCheck);
  EXPECT_EQ(parts.start.vrCheck(), 1);  // this build has no OpenXR
  ASSERT_TRUE(parts.entry.vrSelfTest);
  testing::internal::CaptureStdout();
  EXPECT_EQ(parts.entry.vrSelfTest(), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("vr aim test: 277 checks, 0 failed"),
            std::string::npos);

  VrStart start;
  start.backend = "openxr";
  EXPECT_EQ(parts.session.vr(start), nullptr);
  start.backend = "preview";
  std::unique_ptr<VrScene> scene = parts.session.vr(start);
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->arcadeSort());  // the settings' default until init reads vr.ini
  EXPECT_FALSE(scene->pacesFrames());
  // No scene is current before init: events go on to the game.
  EXPECT_EQ(wiring.current, nullptr);
  SDL_Event e{};
  e.type = SDL_EVENT_KEY_DOWN;
  e.key.scancode = SDL_SCANCODE_KP_4;
  EXPECT_FALSE(parts.loop.game.vrEvent(e));
}

TEST(VrWiring, PlayerInControl) {
  using port::A;
  test::RuntimeBoard board;
  const auto inPlay = [&] {
    board.mem.set16(A::kMode, 4);
    board.mem.set32(A::kShotsLive, 1);
    board.mem.set32(A::kSubMode, 3);
    board.mem.set32(A::kSeats, 5);
    board.rt.clearState.active = 0;
  };
  inPlay();
  EXPECT_TRUE(vrPlayerInControl(board.rt));
  board.mem.set32(A::kSeats, 8);
  EXPECT_TRUE(vrPlayerInControl(board.rt));
  const struct {
    const char* what;
    void (*change)(test::RuntimeBoard&);
  } cases[] = {
      {"the attract", [](test::RuntimeBoard& b) { b.mem.set16(A::kMode, 6); }},
      {"a chapter's clear sequence", [](test::RuntimeBoard& b) { b.rt.clearState.active = 1; }},
      {"no shots", [](test::RuntimeBoard& b) { b.mem.set32(A::kShotsLive, 0); }},
      {"the chapter's end", [](test::RuntimeBoard& b) { b.mem.set32(A::kSubMode, 7); }},
      {"the chapter's end, second state", [](test::RuntimeBoard& b) { b.mem.set32(A::kSubMode, 8); }},
      {"the player out of play", [](test::RuntimeBoard& b) { b.mem.set32(A::kSeats, 3); }},
  };
  for (const auto& c : cases) {
    inPlay();
    c.change(board);
    EXPECT_FALSE(vrPlayerInControl(board.rt)) << c.what;
  }
  // Without work memory: false, and no fault recorded.
  port::Mem empty;
  std::vector<std::uint32_t> copro(256);
  port::Gxu gxu{copro.data(), copro.size()};
  game::Runtime bare{empty, gxu};
  EXPECT_FALSE(vrPlayerInControl(bare));
  EXPECT_FALSE(empty.fault);
}

// The window's middle pixel.
std::array<std::uint8_t, 4> windowMiddle() {
  std::array<std::uint8_t, 4> p{};
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::ReadPixels(test::LoopFixture::kWidth / 2, test::LoopFixture::kHeight / 2, 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, p.data());
  return p;
}

// A headset that draws nothing: it notes the HUD's pause menu as the frame
// hands it over and the window's middle pixel as the loop left it.
struct SeenVr final : VrScene {
  struct Seen {
    int pauseSel = -2;
    std::size_t pauseLines = 0;
    std::array<std::uint8_t, 4> window{};
  };
  std::vector<Seen> frames;
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return true; }
  bool menuPanel() const override { return false; }
  void gameFrame(const VrGameFrame& g) override {
    Seen seen;
    if (g.hud) {
      seen.pauseSel = g.hud->pauseSel;
      seen.pauseLines = g.hud->pauseLines.size();
    }
    seen.window = windowMiddle();
    frames.push_back(seen);
  }
};

// A game booted from the synthetic regions with the window's HUD and the VR
// hooks wired as the program wires them.
struct VrGamePass : test::RegionsLoopFixture {
  test::TempDir root;
  WindowHud hud;
  GameParts vrParts;
  VrWiring wiring;

  VrGamePass() {
    installHud(hud, parts, hooks);
    hooks.chapterView = chapterView;
    installVr(wiring, vrParts);
    wiring.windowHud = &hud;
    hooks.game.vrFrame = vrParts.loop.game.vrFrame;
    hooks.game.vrShotFrame = vrParts.loop.game.vrShotFrame;
  }
  ~VrGamePass() override { vrPauseHintArm(); }

  void play(std::vector<std::string> args) {
    args.insert(args.begin(), {"--root", root.path().string(), "--regions", regions()->path().string()});
    start(std::move(args), kMenuScreen);
    s->audio = std::make_unique<test::SilentAudio>();
    w->setupSettings = s->settings;
    w->hud = parts.hud();
    std::string error;
    ASSERT_TRUE(w->hud->init(error)) << error;
    ASSERT_TRUE(startGameFromMenu(*loop));
  }
  // The window as the last pass left it: one colour.
  static void lastPicture() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, kWidth, kHeight);
    gl::ClearColor(0.2f, 0.4f, 0.6f, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};

// With a headset the pass draws no flat picture, aids or gamma curve into
// the window under or over the headset frame's, and the HUD the headset's
// panel draws still has this pass's pause menu.
TEST_F(VrGamePass, TheHeadsetFrameIsThePassesOnlyPictureAndHasThePauseMenu) {
  ASSERT_NO_FATAL_FAILURE(play({"--gamma", "1.5"}));
  auto made = std::make_unique<SeenVr>();
  const SeenVr& vr = *made;
  w->vr = std::move(made);
  loop->pause.open = loop->pause.settingsShown = true;
  loop->pause.selected = 1;
  ASSERT_FALSE(pauseLinesOf(loop->pause).empty());
  const std::array<std::uint8_t, 4> left = {51, 102, 153, 255};
  lastPicture();
  loop->drawGame();
  ASSERT_EQ(vr.frames.size(), 1u);
  EXPECT_EQ(vr.frames[0].window, left) << "no flat picture under the headset frame";
  EXPECT_EQ(windowMiddle(), left) << "nor anything over it";
  EXPECT_EQ(vr.frames[0].pauseSel, 1);
  EXPECT_EQ(vr.frames[0].pauseLines, pauseLinesOf(loop->pause).size());

  // The headset gone, the pass draws the flat picture and its HUD's flags.
  w->vr.reset();
  loop->pause.open = false;
  lastPicture();
  loop->drawGame();
  EXPECT_NE(windowMiddle(), left);
  EXPECT_EQ(hud.hud->pauseSel, -1);
}

}  // namespace
}  // namespace vesk
