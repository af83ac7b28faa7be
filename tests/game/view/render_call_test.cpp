// The end of a frame's draw: the options from the runtime and the mods, the
// palette animation sent on change, game over, and the hand-off, with the
// real renderer on Mesa (the palette uploads are caught at the GL call).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/mods/builtin_mods.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "tests/game/view/stage_builder.h"
#include "tests/game/view/view_gl_fixture.h"
#include "tests/render/renderer_fixture.h"

namespace {

using vesk::DrawItem;
using vesk::game::GameView;
using A = vesk::port::A;

constexpr std::uint32_t kBank2Last = 0x18027FE;
// The program's blood colours by index: 0x0010, then green, blue and grey.
constexpr std::uint16_t kBloodTable[4] = {0x0010, 0x03E0, 0x7C00, 0x4210};

// The palette-animation tables the renderer is given while it lives.
PFNGLTEXIMAGE2DPROC gRealTexImage2D = nullptr;
std::vector<std::array<std::uint16_t, 1024>> gTables;
void APIENTRY catchingTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                                 GLenum format, GLenum type, const void* data) {
  if (internal == GL_R16UI && w == 1024 && h == 1 && data) {
    gTables.emplace_back();
    std::memcpy(gTables.back().data(), data, 2048);
  }
  gRealTexImage2D(target, level, internal, w, h, border, format, type, data);
}
struct CatchPaletteTables {
  CatchPaletteTables() {
    gTables.clear();
    gRealTexImage2D = gl::TexImage2D;
    gl::TexImage2D = catchingTexImage2D;
  }
  ~CatchPaletteTables() { gl::TexImage2D = gRealTexImage2D; }
};

class RenderCall : public vesk::test::ViewGlTest {
 protected:
  void SetUp() override {
    ViewGlTest::SetUp();
    if (HasFatalFailure()) return;
    view.arcadeStage = vesk::test::arcadePairStage(10, {3});
    view.worldItems = vesk::test::arcadeItemsOf(*view.arcadeStage);
    view.buildPlacementTables();
    view.renderer.upload(*view.arcadeStage);
    for (std::uint32_t k = 0; k < 4; ++k) mem.set16(A::kBloodColours + 2 * k, kBloodTable[k]);
    mem.set16(A::kMode, 4);
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5};
  }
  void frame() { view.draw(rt, 64, 48, nullptr, 1); }
};

TEST_F(RenderCall, TransparencyAndSortKeysFollowTheSources) {
  vesk::StageData pc;
  pc.source = vesk::Source::Pc;
  const struct {
    bool pc, mixed, worldPc;
    int setting, transparency;
    bool automatic;
  } cases[] = {
      {false, false, false, 3, 2, false}, {true, false, true, 3, 1, false}, {true, true, false, 3, 2, true},
      {true, true, true, 1, 1, false},    {false, false, false, 0, 0, false},
  };
  for (const auto& c : cases) {
    view.pcStage = c.pc ? std::make_unique<vesk::StageData>(pc) : nullptr;
    view.mixed = c.mixed;
    view.worldPc = c.worldPc;
    rt.transparency = c.setting;
    frame();
    EXPECT_EQ(view.options.transparency, c.transparency) << c.setting << (c.pc ? " PC" : "") << (c.mixed ? " mixed" : "");
    EXPECT_EQ(view.options.transparencyAuto != 0, c.automatic);
    ASSERT_FALSE(view.frameItems.empty());
    EXPECT_EQ(view.frameItems[0].keyless, c.mixed && c.worldPc) << "arcade models in a mixed PC world";
  }
}

TEST_F(RenderCall, GreyScenesCopyTheSepia) {
  rt.greyActive = true;
  rt.sepia[5] = {1, 2, 3};
  frame();
  EXPECT_EQ(view.options.grey, 1);
  EXPECT_EQ(view.options.sepia[5][2], 3);
  rt.greyActive = false;
  frame();
  EXPECT_EQ(view.options.grey, 0);
}

TEST_F(RenderCall, APackBloodColourGivesItsRgbAndItsPaletteWord) {
  CatchPaletteTables catching;
  view.customBlood = 0xFF0000;
  frame();
  EXPECT_EQ(view.options.rainbow, 3);
  EXPECT_EQ(view.options.bloodRgb[0], 1.0f);
  EXPECT_EQ(view.options.bloodRgb[1], 0.0f);
  EXPECT_EQ(view.options.bloodRgb[2], 0.0f);
  EXPECT_EQ(vesk::game::customWoundBlood(), 0xFF0000);
  ASSERT_EQ(gTables.size(), 1u);
  EXPECT_EQ(gTables[0][1023], 0x801F);

  // The game greys its palette: the blood word becomes the grey of its
  // colour, and so does the custom colour: 31 red is grey 10.
  mem.set16(kBank2Last, 0x8000 | (((16 * 86 / 256) & 30) * 0x421));
  frame();
  ASSERT_EQ(gTables.size(), 2u);
  EXPECT_EQ(gTables[1][1023], 0x8000 | 10 * 0x421);

  view.customBlood = -1;
  mem.set16(kBank2Last, 0x8000 | kBloodTable[2]);  // another index's colour shows the current one
  frame();
  ASSERT_EQ(gTables.size(), 3u);
  EXPECT_EQ(gTables[2][1023], 0x8010);
  EXPECT_EQ(view.options.rainbow, 0);
  EXPECT_EQ(vesk::game::customWoundBlood(), -1);
}

TEST_F(RenderCall, ThePaletteAnimationIsSentOnlyWhenItChanges) {
  CatchPaletteTables catching;
  rt.paletteAnim[7] = 0x8123;
  rt.paletteAnim[8] = 0x0456;  // not flagged: not animated
  for (int i = 0; i < 100; ++i) frame();
  ASSERT_EQ(gTables.size(), 1u);
  EXPECT_EQ(gTables[0][7], 0x8123);
  EXPECT_EQ(gTables[0][8], 0);
  ++rt.paletteAnimGeneration;
  frame();
  EXPECT_EQ(gTables.size(), 2u);
}

TEST_F(RenderCall, WithoutPaletteAnimationOnlyTheBloodEntryIsSent) {
  vesk::test::inFreshProcess("VESK_NO_PALANIM", "1", [&](vesk::test::FreshProcessChecks& check) {
    CatchPaletteTables catching;
    rt.paletteAnim[7] = 0x8123;
    view.customBlood = 0xFF0000;
    frame();
    check.expect(gTables.size() == 1, "one table");
    std::array<std::uint16_t, 1024> want{};
    want[1023] = 0x801F;
    check.expect(!gTables.empty() && gTables[0] == want, "only word 1023");
  });
}

TEST_F(RenderCall, AGameOverFromSubMode4ShowsNoItems) {
  mem.set16(A::kMode, 5);
  const struct {
    std::uint32_t subMode;
    bool items;
  } cases[] = {{3, true}, {4, false}, {9, false}};
  // The world stage withdraws the world in mode 5; the game's own models
  // (here the world's items standing in for them) reach the render call.
  for (const auto& c : cases) {
    mem.set32(A::kSubMode, c.subMode);
    view.frameItems = view.worldItems;
    view.renderFrame(rt, 64, 48);
    EXPECT_EQ(!view.frameItems.empty(), c.items) << "sub-mode " << c.subMode;
  }
}

TEST_F(RenderCall, TheSinkTakesTheItemsInsteadOfTheRenderer) {
  std::vector<std::uint32_t> sunk;
  view.itemSink = [&](const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) sunk.push_back(item.model->id);
  };
  frame();
  EXPECT_EQ(sunk, (std::vector<std::uint32_t>{10, 11}));
  EXPECT_EQ(view.renderer.drawCalls, 0u);
  view.itemSink = nullptr;
  frame();
  EXPECT_GT(view.renderer.drawCalls, 0u);
}

}  // namespace
