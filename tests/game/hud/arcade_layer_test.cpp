#include <gtest/gtest.h>

#include "assets/arcade_2d.h"
#include "game/hud/hud.h"
#include "game/mods/builtin_mods.h"
#include "game/runtime/runtime.h"
#include "tests/game/hud/hud_fixture.h"

namespace vesk::game {
namespace {

using port::A;
using test::colourAt;
using test::GlTarget;
using Pic = std::vector<std::uint8_t>;

constexpr std::uint16_t kRed = 0x001F, kGreen = 0x03E0, kBlue = 0x7C00, kWhite = 0x7FFF;

// A solid cell of one colour: its own palette p and tile (p << 7) | 1.
void solidCell(test::HudBoard& b, int plane, int col, int row, int p, std::uint16_t colourWord,
               bool over = true) {
  const std::uint32_t tile = static_cast<std::uint32_t>(p) << 7 | 1;
  b.solidTile(tile, 1);
  b.colour(p, 1, colourWord);
  b.cell(plane, col, row, static_cast<std::uint16_t>((over ? 0x8000 : 0) | tile));
}

// Strip 0 of every line shows layer 1 in place of layer 0.
void layerOneInStripZero(test::HudBoard& b) {
  for (std::uint32_t y = 0; y < 384; ++y)
    b.mem.set16(test::HudBoard::kCells + 0xC000 + 8 * y, 0x8000);
}

class ArcadeLayer : public test::HudGlTest {};

TEST_F(ArcadeLayer, CardsOnNarrowAndWideWindows) {
  struct Case {
    int w;
    float aspect;
    int stretchLeft;  // where the stretched layer's left edge lands
    int plainLeft;    // the 4:3 picture's left edge
  };
  const Case cases[] = {
      {930, 0, 0, 0}, {1152, 1.6f, 0, 111}, {1680, 0, 200, 375}, {1680, 1.6f, 264, 375}};
  for (const Case& c : cases) {
    test::HudBoard b;
    layerOneInStripZero(b);
    solidCell(b, 1, 0, 20, 1, kRed);    // the middle layer, stretched
    solidCell(b, 2, 0, 10, 2, kGreen);  // the back layers, their edges extended
    solidCell(b, 0, 30, 10, 3, kWhite);
    b.mem.set8(A::kModeFlags, 0x20);
    hud.frameAspect = c.aspect;
    GlTarget target(c.w, 720);
    target.clear(100, 100, 100);
    hud.draw(b.rt, c.w, 720, {}, false, {});
    const Pic pic = target.rgba();
    const std::string at = std::to_string(c.w) + " wide, aspect " + std::to_string(c.aspect);
    EXPECT_EQ(colourAt(pic, c.w, c.stretchLeft + 2, 305), 'r') << at;
    if (c.stretchLeft > 2) {
      EXPECT_EQ(colourAt(pic, c.w, c.stretchLeft - 2, 305), 'k') << at;
    }
    EXPECT_EQ(colourAt(pic, c.w, c.stretchLeft + 2, 155), 'g') << at;
    EXPECT_EQ(colourAt(pic, c.w, c.plainLeft + 10, 155), 'g') << at;
    EXPECT_EQ(colourAt(pic, c.w, c.plainLeft + 20, 155), 'e') << at;
    EXPECT_EQ(colourAt(pic, c.w, c.plainLeft + 455, 155), 'w') << at;
  }
}

TEST_F(ArcadeLayer, SidePanelsAtTheFrameEdges) {
  struct Case {
    int w;
    float aspect;
    bool sides;
  };
  for (const Case c : {Case{930, 0, true}, Case{960, 0, true}, Case{1152, 1.6f, true},
                       Case{1680, 0, true}, Case{1680, 1.6f, true}, Case{1680, 0, false}}) {
    test::HudBoard b;
    solidCell(b, 0, 2, 30, 1, kRed);
    solidCell(b, 0, 58, 30, 2, kBlue);
    solidCell(b, 0, 30, 30, 3, kWhite);
    b.rt.cellSide[30 * 64 + 2] = 1;
    b.rt.cellSide[30 * 64 + 58] = 2;
    hud.wideSides = c.sides;
    hud.frameAspect = c.aspect;
    const FrameWidths g = frameWidths(c.w, 720, c.aspect);
    const int x0 = (c.w - 930) / 2, shift = c.sides ? g.fw / 2 - 465 : 0;
    GlTarget target(c.w, 720);
    target.clear(100, 100, 100);
    hud.draw(b.rt, c.w, 720, {}, false, {});
    const Pic pic = target.rgba();
    const std::string at = std::to_string(c.w) + " wide, aspect " + std::to_string(c.aspect);
    EXPECT_EQ(colourAt(pic, c.w, x0 - shift + 35, 455), 'r') << at;
    EXPECT_EQ(colourAt(pic, c.w, x0 + shift + 875, 455), 'b') << at;
    EXPECT_EQ(colourAt(pic, c.w, x0 + 460, 455), 'w') << at;
  }
}

TEST_F(ArcadeLayer, UnderPassKeepsTheFilteredCompositionForTheFrame) {
  solidCell(*this, 0, 5, 5, 1, kRed, false);
  rt.textMask[5 * 64 + 5] = 1;
  solidCell(*this, 0, 8, 5, 2, kBlue, false);
  hud.hideHud = true;
  GlTarget target(496, 384);
  ASSERT_TRUE(hud.drawUnder(rt, 496, 384, {100 / 255.0f, 100 / 255.0f, 100 / 255.0f}));
  Pic pic = target.rgba();
  EXPECT_EQ(colourAt(pic, 496, 42, 42), 'r');
  EXPECT_EQ(colourAt(pic, 496, 66, 42), 'e');
  // The under pass of the frame draws what drawUnder composed, not the
  // memory as it is now.
  solidCell(*this, 0, 20, 5, 3, kGreen, false);
  rt.textMask[5 * 64 + 20] = 1;
  target.clear(100, 100, 100);
  EXPECT_TRUE(hud.drawArcadePass(rt, 496, 384, false, true));
  pic = target.rgba();
  EXPECT_EQ(colourAt(pic, 496, 42, 42), 'r');
  EXPECT_EQ(colourAt(pic, 496, 162, 42), 'e');
  // Nothing under the world: no clear, no draw.
  test::HudBoard empty;
  EXPECT_FALSE(hud.drawUnder(empty.rt, 496, 384, {0, 0, 0}));
}

TEST_F(ArcadeLayer, TheUnderPassReusesTheFilteredCells) {
  solidCell(*this, 0, 5, 5, 1, kRed, false);
  rt.textMask[5 * 64 + 5] = 1;
  hud.hideHud = true;
  GlTarget target(496, 384);
  ASSERT_TRUE(hud.drawUnder(rt, 496, 384, {0, 0, 0}));
  // A mark in the filtered copy: the reusing pass keeps it, a pass of its
  // own filters the memory again.
  hud.filteredCells[0x7000] = 0x5A;
  hud.drawArcadePass(rt, 496, 384, false, true);
  EXPECT_EQ(hud.filteredCells[0x7000], 0x5A);
  hud.drawArcadePass(rt, 496, 384, true, false);
  EXPECT_EQ(hud.filteredCells[0x7000], 0);
}

// The same tile row for all eight rows, or even rows full and odd rows
// empty.
enum class Dots { Columns, Rows };
void dotTile(test::HudBoard& b, std::uint32_t tile, Dots dots) {
  for (std::uint32_t r = 0; r < 8; ++r)
    for (std::uint32_t k = 0; k < 4; ++k)
      b.mem.set8(test::HudBoard::kTiles + 32 * tile + 4 * r + k,
                 dots == Dots::Columns ? 0x10 : (r % 2 == 0 ? 0x11 : 0x00));
}

std::uint8_t* texel(Pic& p, int x, int y) {
  return p.data() + (std::size_t(y) * 496 + std::size_t(x)) * 4;
}

struct HitMarks : ::testing::Test, test::HudBoard {
  Hud hud;
  Pic pic;
  void mark(Dots dots) {
    dotTile(*this, 1, dots);
    colour(0, 1, kRed);
    cell(0, 0, 0, 0x8001);
    rt.cellKind[0] = 2;
    hud.smoothHitMarks = true;
    ASSERT_TRUE(hud.composeEs(rt, mem.host(kCells), true, 15, pic));
  }
  void apply() {
    Pic* const pics[1] = {&pic};
    hud.translucent2D(rt, mem.host(kCells), true, pics, 1);
  }
};

TEST_F(HitMarks, MarksHalfSeeThroughAndHolesFilledBetweenNeighbours) {
  mark(Dots::Columns);
  texel(pic, 2, 0)[0] = 0, texel(pic, 2, 0)[2] = 255;  // a neighbour of another colour
  // Column 3, row 1: marks beside it but no picture; picture above and below.
  texel(pic, 2, 1)[3] = 0, texel(pic, 4, 1)[3] = 0;
  texel(pic, 3, 0)[3] = 255, texel(pic, 3, 2)[3] = 255;
  apply();
  EXPECT_EQ(texel(pic, 0, 0)[3], 128);
  EXPECT_EQ(texel(pic, 2, 0)[3], 255);
  const std::uint8_t* hole = texel(pic, 1, 0);
  EXPECT_EQ((std::vector<int>{hole[0], hole[1], hole[2], hole[3]}),
            (std::vector<int>{128, 0, 128, 128}));
  EXPECT_EQ(texel(pic, 3, 1)[3], 0);
  // Off by the setting.
  mark(Dots::Columns);
  hud.smoothHitMarks = false;
  apply();
  EXPECT_EQ(texel(pic, 0, 0)[3], 255);
}

TEST_F(HitMarks, HolesBetweenRowsFilledFromAboveAndBelow) {
  mark(Dots::Rows);
  apply();
  EXPECT_EQ(texel(pic, 3, 1)[3], 128);
  EXPECT_EQ(texel(pic, 3, 1)[0], 255);
  EXPECT_EQ(texel(pic, 3, 0)[3], 128);
  // Below the cell nothing is marked.
  EXPECT_EQ(texel(pic, 3, 7)[3], 0);
}

// A rainbow of fixed colours: the hit-mark bands take (phase x 2, 0.25, 0.5),
// the HUD art red on the left half and green on the right.
struct FixedRainbow : RainbowMod {
  RainbowBloodSettings record{.enabled = true, .speed = 1.0f, .hud = 2};
  const RainbowBloodSettings& settings() const override { return record; }
  void colour(const Runtime&, float phase, float* rgb, bool flag) const override {
    if (flag) {
      rgb[0] = phase < 0.25f ? 1.0f : 0.0f;
      rgb[1] = phase < 0.25f ? 0.0f : 1.0f;
      rgb[2] = 0;
    } else {
      rgb[0] = phase * 2;
      rgb[1] = 0.25f;
      rgb[2] = 0.5f;
    }
  }
};

struct Rainbow : ::testing::Test, test::HudBoard {
  FixedRainbow mod;
  Hud hud;
  Pic pic;
  void SetUp() override { installRainbowMod(&mod); }
  void TearDown() override { installRainbowMod(nullptr); }
  void apply() {
    ASSERT_TRUE(hud.composeEs(rt, mem.host(kCells), true, 15, pic));
    Pic* const pics[1] = {&pic};
    hud.rainbow2D(rt, mem.host(kCells), true, pics, 1);
  }
};

TEST_F(Rainbow, HitMarksTakeDiagonalBands) {
  solidCell(*this, 0, 0, 0, 1, kRed);
  solidCell(*this, 0, 1, 0, 1, kRed);
  rt.cellKind[0] = rt.cellKind[1] = 2;
  apply();
  // Band 0: pure red becomes the band's colour times 255 plus a half.
  EXPECT_EQ(texel(pic, 0, 0)[0], 0);
  EXPECT_EQ(texel(pic, 0, 0)[1], 64);
  EXPECT_EQ(texel(pic, 0, 0)[2], 128);
  // Band 1 has its own phase.
  EXPECT_EQ(texel(pic, 8, 0)[0], static_cast<int>(8.0f / 880.0f * 0.5f * 2 * 255 + 0.5f));
  EXPECT_NE(texel(pic, 8, 0)[0], texel(pic, 0, 0)[0]);
  // Not while the grey palette is up, nor with the mod off.
  rt.greyActive = true;
  apply();
  EXPECT_EQ(texel(pic, 0, 0)[0], 255);
  rt.greyActive = false;
  mod.record.enabled = false;
  apply();
  EXPECT_EQ(texel(pic, 0, 0)[0], 255);
}

TEST_F(Rainbow, HudArtSwitchesColourAtTheMiddle) {
  solidCell(*this, 0, 30, 0, 1, kRed);
  solidCell(*this, 0, 31, 0, 1, kRed);
  rt.cellKind[30] = rt.cellKind[31] = 1;
  apply();
  const std::uint8_t* left = texel(pic, 247, 0);
  const std::uint8_t* right = texel(pic, 248, 0);
  // Pure red is light 2.6 on the ramp: the colour's own channel full, the
  // others 0.45 x 0.6 of the way up.
  EXPECT_EQ((std::vector<int>{left[0], left[1], left[2]}), (std::vector<int>{255, 69, 69}));
  EXPECT_EQ((std::vector<int>{right[0], right[1], right[2]}), (std::vector<int>{69, 255, 69}));
  // Only with the HUD art chosen in the mod.
  mod.record.hud = 1;
  apply();
  EXPECT_EQ(texel(pic, 248, 0)[0], 255);
}

TEST(LabelLook, RecoloursTheSwappedLabelOnlyWithCharacters) {
  test::HudBoard b;
  Hud hud;
  // Slot 0's label: code 50 at column 5, two cells wide; slot 1's code 51.
  b.mem.set32(0xCA6D0, 5);
  b.mem.set32(0xCA6D8, 50);
  b.mem.set32(0xCA6E4, 51);
  b.picture(50, {1}, {kRed}, 2, 1, {0, 0});
  b.rt.cellSprite[42 * 64 + 5] = 50 | 0x10000;
  b.rt.seatCharacters = {2, 0, 1, 2};
  // The other slot's PC sprite: blue.
  Pic blue(std::size_t(4) * 4, 0);
  for (std::size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = 255, blue[i + 3] = 255;
  hud.pcSprites.addImage(kArcadeToPcSprite[51], 2, 2, std::move(blue));
  Pic pic(assets::Arcade2D::kPictureBytes, 0);
  for (int x = 40; x < 56; ++x) {
    std::uint8_t* px = texel(pic, x, 338);
    px[0] = 230, px[3] = 255;
  }
  Pic* const pics[1] = {&pic};
  hud.labelLook2D(b.rt, pics, 1);
  EXPECT_EQ(texel(pic, 45, 338)[0], 230);
  b.rt.charsOn = 1;
  hud.labelLook2D(b.rt, pics, 1);
  EXPECT_EQ(texel(pic, 45, 338)[0], 0);
  EXPECT_EQ(texel(pic, 45, 338)[2], 255);
}

// The PC look's label of slot 1, shown for seat 1 playing the first seat's
// character, takes the red of slot 0's sprite.
TEST(LabelLook, ThePcLookRecoloursTheSwappedLabelFromTheOtherSlot) {
  test::HudBoard b;
  Hud hud;
  b.mem.set32(0xCA6D8, 50);
  b.mem.set32(0xCA6E4, 51);
  b.rt.seatCharacters = {0, 1, 0, 0};
  const auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
    Pic px(std::size_t(4) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4)
      px[i] = r, px[i + 1] = g, px[i + 2] = bl, px[i + 3] = 255;
    return px;
  };
  hud.pcSprites.sprites.resize(assets::PcSprites::kUsCount);
  hud.pcSprites.addImage(kArcadeToPcSprite[50], 2, 2, solid(240, 10, 10));
  hud.pcSprites.addImage(kArcadeToPcSprite[51], 2, 2, solid(10, 10, 240));
  Pic pic(std::size_t(640) * 480 * 4, 0);
  const auto at = [&](int x, int y) { return &pic[(std::size_t(y) * 640 + std::size_t(x)) * 4]; };
  const Pic blue = solid(10, 10, 240);
  for (int y = 100; y < 102; ++y)
    for (int x = 20; x < 22; ++x) std::copy_n(blue.data(), 4, at(x, y));
  hud.labelLookPc(b.rt, pic, 51, 20, 100);
  EXPECT_EQ(at(21, 101)[2], 240) << "no characters chosen";
  b.rt.charsOn = 1;
  hud.labelLookPc(b.rt, pic, 50, 20, 100);
  EXPECT_EQ(at(21, 101)[2], 240) << "slot 0's code, seat 0 plays its own";
  hud.labelLookPc(b.rt, pic, 51, 20, 100);
  EXPECT_EQ(at(21, 101)[0], 240);
  EXPECT_EQ(at(21, 101)[2], 10);
}

TEST(VrQueries, FlatPanelScreens) {
  struct Case {
    std::uint16_t mode;
    std::uint32_t sub;
    bool flag43, wideCard;
    bool screen;
  };
  const Case cases[] = {
      {4, 2, false, false, false}, {4, 8, false, false, true}, {4, 10, false, false, true},
      {4, 2, false, true, true},   {4, 2, true, false, true},  {5, 0, false, false, false},
      {5, 0, false, true, true},   {7, 0, false, false, true}, {3, 0, false, true, false},
  };
  for (const Case& c : cases) {
    test::HudBoard b;
    b.mem.set16(A::kMode, c.mode);
    b.mem.set32(A::kSubMode, c.sub);
    b.mem.set8(A::kModeFlags, c.flag43 ? 0x20 : 0);
    if (c.wideCard) b.rt.cellSprite[2 * 4096 + 77] = 0x10244;
    EXPECT_EQ(Hud::vrScreen2D(b.rt), c.screen)
        << c.mode << " " << c.sub << " " << c.flag43 << " " << c.wideCard;
  }
}

TEST(VrQueries, AttractPictures) {
  struct Case {
    std::uint16_t mode;
    std::int32_t clock;
    int w, h;
    bool leftHole;
    bool shown;
  };
  const Case cases[] = {
      {4, 0, 496, 384, false, false}, {6, 0, 0, 0, false, true},      {2, 180, 0, 0, false, true},
      {2, 179, 0, 0, false, false},   {1, 0, 496, 384, false, true},  {1, 0, 640, 480, false, true},
      {1, 0, 640, 480, true, false},  {1, 0, 100, 100, false, false},
  };
  for (const Case& c : cases) {
    test::HudBoard b;
    Hud hud;
    b.mem.set16(A::kMode, c.mode);
    b.mem.set32(A::kTitleClock, static_cast<std::uint32_t>(c.clock));
    hud.pic2D.assign(std::size_t(c.w) * std::size_t(c.h) * 4, 255);
    if (c.leftHole) hud.pic2D[(std::size_t(240) * std::size_t(c.w)) * 4 + 3] = 0;
    EXPECT_EQ(hud.vrAttract2D(b.rt), c.shown)
        << c.mode << " " << c.w << " x " << c.h << " " << c.leftHole;
  }
}

}  // namespace
}  // namespace vesk::game
