// VR in the program: the tools and the scene factory that main binds, and
// whether the player controls the game now.
#include "src/vr/vr_wiring.h"

#include <gtest/gtest.h>

#include "port/layout.h"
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

}  // namespace
}  // namespace vesk
