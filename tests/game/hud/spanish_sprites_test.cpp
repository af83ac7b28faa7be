// The Spanish release's art in the arcade layers: the search of the codes
// its pages change over synthetic PC files with a Spanish texture file, the
// cut of those cells from the 2D memory and the composition at the arcade's
// scale.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "assets/vmc.h"
#include "game/hud/hud.h"
#include "game/runtime/board2d.h"
#include "port/layout.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using port::A;

constexpr std::uint16_t kRed = 0x8000 | 31 << 10, kBlue = 0x8000 | 31;
constexpr int kTextPage = 64;  // a page the Spanish file replaces

class SpanishSprites : public test::HudGlTest {
 protected:
  void TearDown() override {
    setPcSpanishTextures("");
    unsetenv("VESK_TRACE_ES");
    HudGlTest::TearDown();
  }
  // A sprite of w x h at (u, v) of the text page.
  void sprite(int n, int u, int v, int w = 8, int h = 8, int page = kTextPage) {
    if (sprites.size() <= std::size_t(n)) sprites.resize(std::size_t(n) + 1);
    test::SprSprite& s = sprites[std::size_t(n)];
    s.width = std::uint16_t(w);
    s.height = std::uint16_t(h);
    s.parts = {test::SprPart{0, 0, std::int16_t(w), std::int16_t(h), std::uint8_t(u),
                             std::uint8_t(v), std::uint16_t(page)}};
  }
  // Texels of the Spanish page changed over a rectangle, count of them.
  void change(int u, int v, int w, int h, int count = -1) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (count < 0 || j * w + i < count) spanish[std::size_t((v + j) * 256 + u + i)] = kBlue;
  }
  // Writes the files and loads the HUD's sprites with the Spanish file.
  void load() {
    sprites.resize(assets::PcSprites::kUsCount);
    sprite(0x45E, 0, 200, 8, 8, 1);
    sprite(0x45F, 0, 200, 8, 8, 1);
    pc.write("SPRITE/SPR.RBH", test::sprFile(sprites));
    const std::vector<std::uint16_t> base(65536, kRed);
    pc.write("ART/STAGE1/CREATURE/BIGGER.VMC",
             test::vmcFile({{1, base}, {kTextPage, base}}, false));
    const std::string es = pc.write("es/BIGGER.VMC", test::vmcFile({{kTextPage, spanish}}, false));
    setPcSpanishTextures(es);
    hud.setPcDir(pc.path().string(), 0);
    ASSERT_FALSE(hud.pcSprites.sprites.empty());
  }
  std::vector<unsigned> marked() const {
    std::vector<unsigned> codes;
    for (std::size_t c = 0; c < hud.esDrawn.size(); ++c)
      if (hud.esDrawn[c]) codes.push_back(unsigned(c));
    return codes;
  }
  test::TempDir pc;
  std::vector<test::SprSprite> sprites;
  std::vector<std::uint16_t> spanish = std::vector<std::uint16_t>(65536, kRed);
};

TEST_F(SpanishSprites, TheSpanishCdAloneTakesTheKnownList) {
  sprite(0x421, 0, 100, 8, 8, 1);  // the witness on a page both sets share
  sprite(kArcadeToPcSprite[0x00E], 0, 0);
  sprite(kArcadeToPcSprite[0x032], 16, 0);
  sprite(kArcadeToPcSprite[0x010], 32, 0);  // changed, but not in the list
  change(0, 0, 48, 8);
  load();
  setenv("VESK_TRACE_ES", "1", 1);
  ::testing::internal::CaptureStdout();
  hud.findEsSprites();
  EXPECT_EQ(
      ::testing::internal::GetCapturedStdout(),
      "[spanish] arcade models: 3 arcade sprites drawn from the Spanish pages (the Spanish CD "
      "alone: the known list):\n");
  // The drawable codes of the list, 0x036 the witness's own code among them.
  EXPECT_EQ(marked(), (std::vector<unsigned>{0x00E, 0x032, 0x036}));
  EXPECT_EQ(hud.esPictures.count(kArcadeToPcSprite[0x032]), 1u);
}

TEST_F(SpanishSprites, OtherwiseThePagesAreCompared) {
  sprite(0x421, 0, 100);  // on the text page and changed: not the CD alone
  change(0, 100, 8, 8);
  sprite(kArcadeToPcSprite[0x010], 0, 0);  // every texel differs
  change(0, 0, 8, 8);
  sprite(kArcadeToPcSprite[0x012], 16, 0);  // 7 texels differ: too few
  change(16, 0, 8, 8, 7);
  sprite(kArcadeToPcSprite[0x013], 0, 128, 64, 64);  // 40 of 4096 texels: under 1 %
  change(0, 128, 64, 64, 40);
  sprite(kArcadeToPcSprite[0x014], 32, 0);  // 8 of 64: taken
  change(32, 0, 8, 8, 8);
  // Never taken by the comparison, though changed; other codes of the
  // same sprites are (0x034 shares 0x08D's, 0x0DD 0x008's).
  sprite(kArcadeToPcSprite[0x008], 48, 16);
  sprite(kArcadeToPcSprite[0x08D], 64, 16);
  sprite(kArcadeToPcSprite[0x1DE], 80, 16);
  sprite(kArcadeToPcSprite[0x1E2], 96, 16);
  change(48, 16, 64, 8);
  load();
  setenv("VESK_TRACE_ES", "1", 1);
  ::testing::internal::CaptureStdout();
  hud.findEsSprites();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // 0x036 stands for the witness sprite 0x421 itself.
  EXPECT_EQ(marked(), (std::vector<unsigned>{0x010, 0x014, 0x034, 0x036, 0x0DD}));
  EXPECT_EQ(out,
            "[spanish] arcade models: 5 arcade sprites drawn from the Spanish pages: 10>44A "
            "14>44C 34>48F 36>421 DD>507\n");
}

// The search reads the 1998 pages on its own thread's terms: a worker that
// reads the Spanish file meanwhile (the next chapter's world) never finds
// it set aside.
TEST_F(SpanishSprites, AWorkerReadingTheSpanishFileDuringTheSearchFindsItThroughout) {
  sprite(0x421, 0, 100, 8, 8, 1);
  sprite(kArcadeToPcSprite[0x00E], 0, 0);
  change(0, 0, 8, 8);
  load();
  const std::string es = pcSpanishTextures();
  std::atomic<bool> searching{true};
  std::atomic<int> reads{0}, blank{0};
  std::thread worker([&] {
    while (searching.load()) {
      if (pcSpanishTextures() != es) ++blank;
      ++reads;
    }
  });
  while (reads.load() == 0) std::this_thread::yield();
  hud.findEsSprites();
  searching = false;
  worker.join();
  EXPECT_EQ(blank.load(), 0) << "of " << reads.load() << " reads";
  EXPECT_EQ(marked(), (std::vector<unsigned>{0x00E, 0x036})) << "the search compared with the 1998 pages";
}

// With seat panels moved to a wide frame's edges, a Spanish sign in a panel
// comes back in that panel; the panels' other cells still compose.
TEST_F(SpanishSprites, SignsShowInTheSidePanelsOfAWideFrame) {
  sprite(0x421, 0, 100, 8, 8, 1);
  sprite(kArcadeToPcSprite[0x032], 16, 0);
  change(16, 0, 8, 8);
  load();
  // The sign: one cell of code 0x032 at (4, 3), in the left panel.
  picture(0x032, {1}, {0x7C00}, 1, 1, {5});
  rt.cellSprite[3 * 64 + 4] = 0x10000 | 0x032;
  cell(0, 4, 3, 0x8005);
  rt.cellSide[3 * 64 + 4] = 1;
  // A plain white cell in the right panel.
  solidTile(0x181, 1);
  colour(3, 1, 0x7FFF);
  cell(0, 58, 30, 0x8000 | 0x181);
  rt.cellSide[30 * 64 + 58] = 2;
  hud.wideSides = true;
  const int w = 1680;
  const FrameWidths g = frameWidths(w, 720, 0);
  const int x0 = (w - 930) / 2, shift = g.fw / 2 - 465;
  test::GlTarget target(w, 720);
  const std::vector<std::uint8_t> pic = frame(target);
  // Arcade (34, 26), inside the sign, at 1.875 window pixels a pixel.
  EXPECT_EQ(test::colourAt(pic, w, x0 - shift + 64, 49), 'b');
  EXPECT_EQ(test::colourAt(pic, w, x0 + 64, 49), 'e');
  EXPECT_EQ(test::colourAt(pic, w, x0 + shift + 875, 455), 'w');
}

// The cut of the frame's cells, with the search's result given.
class SpanishCut : public test::HudGlTest {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    setPcSpanishTextures("es.vmc");
    hud.pcSprites = assets::PcSprites();
    hud.pcSprites.sprites.resize(assets::PcSprites::kUsCount);
    hud.pcSprites.addImage(kArcadeToPcSprite[kCode], 10, 10, std::vector<std::uint8_t>(400, 255));
    hud.pcSpritesTried = true;
    hud.esTexturesLoaded = hud.esSearchKey = "es.vmc";
    hud.esDrawn.assign(kArcadeCodes, 0);
    hud.esDrawn[kCode] = 1;
    // The code's picture: 2 x 1 cells.
    picture(kCode, {1}, {0x7C00}, 2, 1, {5, 6});
    rt.cellSprite[3 * 64 + 4] = 0x10000 | kCode;
    cell(0, 4, 3, 0x8005);
    cell(0, 5, 3, 0x0006);
  }
  void TearDown() override {
    setPcSpanishTextures("");
    HudGlTest::TearDown();
  }
  const std::uint8_t* cells() { return mem.host(board2d::kLayers); }
  static constexpr unsigned kCode = 0x032;
};

TEST_F(SpanishCut, CellsOfTheSpanishCodesAreCut) {
  const std::uint8_t* out = hud.spanishCut(rt, cells());
  ASSERT_EQ(out, hud.esLayers.data());
  ASSERT_EQ(hud.esCuts.size(), 1u);
  const Hud::EsCut& cut = hud.esCuts[0];
  EXPECT_EQ(cut.layer, 0);
  EXPECT_EQ(cut.x, 32);
  EXPECT_EQ(cut.y, 24);
  EXPECT_EQ(cut.sprite, kArcadeToPcSprite[kCode]);
  EXPECT_EQ(cut.front, 1);  // the first cleared word's pass bit
  EXPECT_EQ(out[3 * 128 + 4 * 2] | out[3 * 128 + 4 * 2 + 1], 0);
  EXPECT_EQ(out[3 * 128 + 5 * 2], 0);
  // The emulated memory is untouched.
  EXPECT_EQ(mem.u16(board2d::kLayers + 3 * 128 + 8), 0x8005);
}

TEST_F(SpanishCut, NoCutOnThePcPathUnderAHidingMaskOrWithoutAFile) {
  rt.pcModels = true;
  EXPECT_EQ(hud.spanishCut(rt, cells()), cells());
  EXPECT_TRUE(hud.esCuts.empty());
  rt.pcModels = false;
  // Layer 0 shows where its mask bit is 0: a 1 hides the cell, which stays.
  mem.set16(0x100C000 + 8 * 24, 0xFFFF);
  EXPECT_EQ(hud.spanishCut(rt, cells()), cells());
  EXPECT_TRUE(hud.esCuts.empty());
  mem.set16(0x100C000 + 8 * 24, 0);
  setPcSpanishTextures("");
  EXPECT_EQ(hud.spanishCut(rt, cells()), cells());
  setPcSpanishTextures("es.vmc");
  EXPECT_NE(hud.spanishCut(rt, cells()), cells());
}

TEST_F(SpanishCut, PicturesComeBackAtTheArcadeScale) {
  // A 10 x 10 PC picture: green but for column 3 red and column 4 blue and
  // column 0 at alpha 100.
  std::vector<std::uint8_t> pic(400);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      std::uint8_t* p = &pic[std::size_t(y * 10 + x) * 4];
      p[0] = x == 3 ? 255 : 0;
      p[1] = x == 3 || x == 4 ? 0 : 255;
      p[2] = x == 4 ? 255 : 0;
      p[3] = x == 0 ? 100 : 255;
    }
  hud.esPictures[kArcadeToPcSprite[kCode]] = pic;
  hud.esCuts = {{0, 8, 8, kArcadeToPcSprite[kCode], 0, 0, 0}};
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> empty(0x10000, 0);
  ASSERT_TRUE(hud.composeEs(rt, empty.data(), false, 1, out));
  ASSERT_EQ(out.size(), std::size_t(496) * 384 * 4);
  const auto at = [&](int x, int y) { return &out[(std::size_t(y) * 496 + std::size_t(x)) * 4]; };
  // PC (10, 10) is arcade (8, 8); PC columns 13 and 14 both fall on arcade 11.
  EXPECT_EQ(at(8, 8)[1], 255);
  EXPECT_EQ(at(8, 8)[3], 100);
  EXPECT_EQ(at(9, 8)[3], 255);
  EXPECT_EQ(at(11, 9)[0], 127);
  EXPECT_EQ(at(11, 9)[1], 0);
  EXPECT_EQ(at(11, 9)[2], 127);
  EXPECT_EQ(at(15, 15)[1], 255);
  EXPECT_EQ(at(16, 8)[3], 0);
  EXPECT_EQ(at(7, 8)[3], 0);
  // Another pass's cuts leave the plain composition.
  EXPECT_FALSE(hud.composeEs(rt, empty.data(), true, 1, out));
}

// The chapter clear widens its background layers from their own cells:
// with a Spanish picture over the whole of layer 2, the added sides still
// repeat the layer's pattern while the frame shows the Spanish art.
TEST_F(SpanishCut, TheChapterClearsSidesAreWidenedFromTheCellsAsTheyAre) {
  redGreenPlane(2);
  // The Spanish code at its top left, its PC picture all blue and as big
  // as the screen.
  rt.cellSprite[2 * 4096] = 0x10000 | kCode;
  std::vector<std::uint8_t> blue(std::size_t(640) * 480 * 4);
  for (std::size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  hud.pcSprites.addImage(kArcadeToPcSprite[kCode], 640, 480, std::vector<std::uint8_t>(blue));
  hud.esPictures[kArcadeToPcSprite[kCode]] = blue;
  rt.clearState.active = 1;
  // 1680 x 720: the sides from 200 to 375 are the added pattern. The
  // second frame is the one that finds the first frame's cut.
  test::GlTarget target(1680, 720);
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<std::uint8_t> pic = frame(target);
    const std::string left = test::colourRun(pic, 1680, 200, 1, 360, 30);
    const std::string right = test::colourRun(pic, 1680, 1679 - 200, -1, 360, 30);
    for (const std::string* side : {&left, &right}) {
      EXPECT_NE(side->find('r'), std::string::npos) << pass << ": " << *side;
      EXPECT_NE(side->find('g'), std::string::npos) << pass << ": " << *side;
      EXPECT_EQ(side->find_first_of("bke"), std::string::npos) << pass << ": " << *side;
    }
    EXPECT_EQ(test::colourAt(pic, 1680, 840, 360), 'b') << pass;
  }
  ASSERT_EQ(hud.esCuts.size(), 2u);
  EXPECT_EQ(hud.esCuts[0].layer, 0);
  EXPECT_EQ(hud.esCuts[1].layer, 2);
}

}  // namespace
}  // namespace vesk::game
