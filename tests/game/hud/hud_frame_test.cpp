/*
 * Checks the HUD's frame in pixels and its queries by value. The pixel tests set fields of the
 * runtime rt and words of the board's memory mem, clear a GlTarget to a known colour, draw, and
 * read single pixels back, so an expected number follows from the window size and that clear
 * colour. The query tests call functions of Hud that answer from the runtime, partly without
 * drawing. Where the order of the layers matters, a recorder takes their place and the list of its
 * calls is compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "render/gl.h"
#include "tests/game/hud/hud_fixture.h"
#include "util/black_level.h"

namespace vesk::game {
namespace {

using port::A;
using test::channelAt;
using test::colourAt;
using test::GlTarget;

// The layers of the later HUD parts, recording which of them the frame ran.
struct RecordingLayers : HudLayers {
  // Names in call order; a test that draws twice clears it in between, or the second list would
  // begin with the first frame's calls.
  std::vector<std::string> ran;
  // Hands back one line of text, so that the frame has something to pass on to drawSubtitles.
  SubPlan subPlan(Hud&, const Runtime&) override {
    ran.push_back("subPlan");
    return {true, {{"A LINE", 100, 0, 0}}};
  }
  void drawSubtitles(Hud&, const std::vector<SubDraw>&, int, int) override { ran.push_back("subtitles"); }
  void drawSeatHud(Hud&, const Runtime&, int, int) override { ran.push_back("seat"); }
  void drawModeHuds(Hud&, const Runtime&, int, int) override { ran.push_back("modes"); }
  void drawPause(Hud&, int, int, int) override { ran.push_back("pause"); }
  void drawSights(Hud&, const Runtime&, int, int, const Hud::Aims&) override {
    ran.push_back("sights");
  }
};

class HudFrame : public test::HudGlTest {};

TEST_F(HudFrame, ProgramErrors) {
  std::string error;
  // The vertex source fails to compile, so no program comes back (0) and the error tells of the
  // shader, not of the link.
  EXPECT_EQ(hudProgram("#version 330 core\nvoid main() { nonsense; }\n", kHudFragment, error), 0u);
  // rfind with start 0 can match only at the beginning, so this is a test for the prefix; the next
  // check wants more text after it.
  EXPECT_EQ(error.rfind("hud shader: ", 0), 0u) << error;
  EXPECT_GT(error.size(), std::string("hud shader: ").size());
  error.clear();
  // Legal as a shader of its own, since it only lacks main; the failure therefore comes at the
  // link, which has a message of its own.
  const char* noMain = "#version 330 core\nout vec4 o;\nvoid helper() { o = vec4(1.0); }\n";
  EXPECT_EQ(hudProgram(kHudVertex, noMain, error), 0u);
  EXPECT_EQ(error, "hud shader link failed");
}

// Every text layer draws with the one overlay program the first one made;
// each keeps its own texture.
TEST_F(HudFrame, TheLayersShareOneProgram) {
  // 19 layers in all: these three, two groups of two and three groups of four. The loops below
  // take the groups' sizes as fixed numbers.
  std::vector<const Overlay*> layers = {&hud.linesOverlay, &hud.chapterCard, &hud.pauseOverlay};
  for (const auto* group : {hud.seatLabel.data(), hud.pcLineOverlays.data()})
    for (int i = 0; i < 2; ++i) layers.push_back(group + i);
  for (const auto* group : {hud.textSight.data(), hud.placeholder.data(), hud.cpuLabel.data()})
    for (int i = 0; i < 4; ++i) layers.push_back(group + i);
  // Without this, programs that were all 0 would pass the comparisons below as equal.
  ASSERT_NE(hud.seatLabel[0].shaderProgram, 0u);
  std::set<unsigned> textures;
  for (const Overlay* layer : layers) {
    EXPECT_EQ(layer->shaderProgram, hud.seatLabel[0].shaderProgram);
    EXPECT_EQ(layer->rectLoc, hud.seatLabel[0].rectLoc);
    textures.insert(layer->texture);
  }
  // A set keeps equal names once, so two layers sharing a texture would make it smaller than the
  // list.
  EXPECT_EQ(textures.size(), layers.size());
}

// A 496 x 384 picture: green edge columns, red left half, blue right half.
std::vector<std::uint8_t> card() {
  std::vector<std::uint8_t> pic(std::size_t(496) * 384 * 4);
  for (int y = 0; y < 384; ++y)
    for (int x = 0; x < 496; ++x) {
      std::uint8_t* px = pic.data() + (std::size_t(y) * 496 + std::size_t(x)) * 4;
      // The edge is a single texel wide, so a green pixel marks exactly where the picture starts
      // and ends, and red against blue tells left from right.
      const bool edge = x == 0 || x == 495;
      px[0] = !edge && x < 248 ? 255 : 0;
      px[1] = edge ? 255 : 0;
      px[2] = !edge && x >= 248 ? 255 : 0;
      px[3] = 255;
    }
  return pic;
}

TEST_F(HudFrame, UploadCentresAndScalesToTheHeight) {
  struct Case {
    // x0 is the picture's first window column, x1 the one after its last.
    int w, h, x0, x1;
  };
  // At 720 rows the scale is 720 / 384 = 1.875: 496 becomes 930 wide, (1280 - 930) / 2 = 175 is
  // left on each side, and 175 + 930 = 1105. At 1440 the scale is 3.75: 1860 wide, from 350 to
  // 2210.
  for (const Case c : {Case{1280, 720, 175, 1105}, Case{2560, 1440, 350, 2210}}) {
    GlTarget target(c.w, c.h);
    ASSERT_TRUE(target.complete());
    target.clear(0, 0, 0);
    hud.upload(card(), 496, 384, c.w, c.h, 0, false, 0, 0);
    const auto pic = target.rgba();
    // The window was cleared to black and the card has no black texel, so black here means outside
    // the picture.
    EXPECT_EQ(colourAt(pic, c.w, c.x0 - 1, c.h / 2), 'k') << c.w;
    EXPECT_EQ(colourAt(pic, c.w, c.x0, c.h / 2), 'g') << c.w;
    EXPECT_EQ(colourAt(pic, c.w, c.x0 + 20, c.h / 2), 'r') << c.w;
    EXPECT_EQ(colourAt(pic, c.w, c.x1 - 20, c.h / 2), 'b') << c.w;
    EXPECT_EQ(colourAt(pic, c.w, c.x1 - 1, c.h / 2), 'g') << c.w;
    EXPECT_EQ(colourAt(pic, c.w, c.x1, c.h / 2), 'k') << c.w;
  }
}

TEST_F(HudFrame, UploadFiltersLinearBelowScaleTwoAndNearestFromTwo) {
  std::vector<std::uint8_t> stripes(std::size_t(496) * 384 * 4, 255);
  // Every second texel is black with its alpha kept at 255. As 496 is even, the same columns are
  // hit in each row, which gives upright stripes.
  for (std::size_t i = 0; i < stripes.size(); i += 4)
    if ((i / 4) % 2) stripes[i] = stripes[i + 1] = stripes[i + 2] = 0;
  struct Case {
    int w, h;
    bool blended;
  };
  // Scale 1.875 lies below two and 3.75 above it.
  for (const Case c : {Case{1280, 720, true}, Case{2560, 1440, false}}) {
    GlTarget target(c.w, c.h);
    target.clear(0, 0, 0);
    hud.upload(stripes, 496, 384, c.w, c.h, 0, false, 0, 0);
    const auto pic = target.rgba();
    int between = 0;
    for (int x = c.w / 2 - 100; x < c.w / 2 + 100; ++x) {
      const int v = channelAt(pic, c.w, x, c.h / 2, 0);
      // Nearest filtering can only give 0 or 255 here, so a value between the two limits proves
      // that neighbouring stripes were mixed.
      between += v > 10 && v < 245;
    }
    EXPECT_EQ(between > 0, c.blended)
        << c.w << " x " << c.h << ": " << between << " blended texels";
  }
}

TEST_F(HudFrame, UploadWideModes) {
  struct Case {
    // wideW is the width in window pixels that the mode is asked to fill.
    int mode, wideW;
    std::vector<std::pair<int, char>> columns;  // window column, colour at mid height
  };
  // The plain quad is 930 wide here, from column 175. A crop to 600 starts at (1280 - 600) / 2 =
  // 340 and shows 600 / 1.875 = 320 of the 496 texels, which leaves the green edges out. In the
  // last case wideW equals the plain width, so even mode 1 changes nothing.
  const Case cases[] = {
      // Stretched: the edge texels at the window's edges.
      {1, 1280, {{0, 'g'}, {10, 'r'}, {1269, 'b'}, {1279, 'g'}}},
      // Edges extended: the clamped edge texels fill the added width.
      {2, 1280, {{0, 'g'}, {170, 'g'}, {200, 'r'}, {1100, 'b'}, {1110, 'g'}, {1279, 'g'}}},
      // Cropped to 600 around the middle: no edge texel shows.
      {3, 600, {{339, 'k'}, {340, 'r'}, {939, 'b'}, {940, 'k'}}},
      // A width that does not apply leaves the plain quad.
      {1, 930, {{174, 'k'}, {175, 'g'}}},
  };
  GlTarget target(1280, 720);
  for (const Case& c : cases) {
    target.clear(0, 0, 0);
    hud.upload(card(), 496, 384, 1280, 720, 0, false, c.mode, c.wideW);
    const auto pic = target.rgba();
    for (const auto& [x, colour] : c.columns)
      EXPECT_EQ(colourAt(pic, 1280, x, 360), colour) << "mode " << c.mode << " column " << x;
  }
}

TEST_F(HudFrame, UploadBlendsWithStraightAlpha) {
  std::vector<std::uint8_t> pic(std::size_t(496) * 384 * 4);
  // A fixed seed gives the same picture on each run; the unsigned product may wrap.
  std::uint32_t seed = 12345;
  for (auto& v : pic) {
    seed = seed * 1103515245 + 12345;
    // Takes bits 16 to 23, because the lowest bits of such a generator repeat after a few steps.
    v = static_cast<std::uint8_t>(seed >> 16);
  }
  // Window and picture have the same size, so each texel lands on one pixel and out can be
  // compared with pic byte by byte.
  GlTarget target(496, 384);
  target.clear(40, 150, 220);
  hud.upload(pic, 496, 384, 496, 384, 0, false, 0, 0);
  const auto out = target.rgba();
  const int dst[3] = {40, 150, 220};
  int worst = 0;
  for (std::size_t i = 0; i < pic.size(); i += 4)
    for (int k = 0; k < 3; ++k) {
      const int a = pic[i + 3];
      // Source times alpha plus window times the rest: 200 at alpha 100 over 40 gives (20000 +
      // 6200) / 255 = 102.
      const int expected = (pic[i + std::size_t(k)] * a + dst[k] * (255 - a)) / 255;
      worst = std::max(worst, std::abs(out[i + std::size_t(k)] - expected));
    }
  // The integer division above cuts off where the GL may round, hence a difference of one.
  EXPECT_LE(worst, 1);
}

TEST_F(HudFrame, SideBars) {
  struct Case {
    const char* what;
    int w, h;
    // 0 sets no cap on the wide width.
    float frameAspect;
    bool clear43, card43;
    int left, right;  // black columns on each side
  };
  // The 4:3 picture is 496 wide at 384 rows, and an odd pixel left over goes to the right. At 720
  // rows 16:9 is 1280 wide, leaving (1680 - 1280) / 2 = 200; an aspect of 1.6 gives 1152 and so
  // 264.
  const Case cases[] = {
      {"exactly 4:3", 496, 384, 0, true, false, 0, 0},
      {"one pixel wider", 497, 384, 0, true, false, 0, 1},
      {"16:10 on 21:9 caps the wide width", 1680, 720, 1.6f, false, true, 264, 264},
      {"21:9 without the cap: 16:9", 1680, 720, 0, false, true, 200, 200},
  };
  for (const Case& c : cases) {
    rt.clearState.active = c.clear43;
    mem.set8(A::kModeFlags, c.card43 ? 0x20 : 0);
    hud.wideView = c.card43;
    hud.frameAspect = c.frameAspect;
    GlTarget target(c.w, c.h);
    const auto pic = frame(target);
    test::review(std::string("sides ") + c.what, pic, c.w, c.h);
    // One channel is enough: outside the bars the window keeps a red above 0.
    const auto black = [&](int x) { return channelAt(pic, c.w, x, c.h / 2, 0) == 0; };
    // With no bar on this side the column would be -1, outside the picture; the right side has the
    // same guard, as its column would be c.w.
    if (c.left > 0) {
      EXPECT_TRUE(black(c.left - 1)) << c.what;
    }
    // The first column inside the bar's edge; together with the check before it this fixes the
    // bar's width to the pixel.
    EXPECT_FALSE(black(c.left)) << c.what;
    EXPECT_FALSE(black(c.w - 1 - c.right)) << c.what;
    if (c.right > 0) {
      EXPECT_TRUE(black(c.w - c.right)) << c.what;
    }
  }
  EXPECT_EQ(frameWidths(1680, 720, 1.6f).wideW, 1152);
}

TEST_F(HudFrame, WhiteFlash) {
  hud.wideView = false;
  // The values fit 255 - 8 x level, held at 0: level 31 gives 255 - 248 = 7, and level 32 would
  // give -1.
  for (const auto& [level, value] : {std::pair{0, 255}, {31, 7}, {32, 0}}) {
    rt.whiteFade = level;
    GlTarget target(496, 384);
    // Black instead of the grey that frame() clears to, so the pixel read back is the flash alone.
    target.clear(0, 0, 0);
    hud.draw(rt, 496, 384, {}, false, {});
    const auto pic = target.rgba();
    test::review("white flash " + std::to_string(level), pic, 496, 384);
    EXPECT_NEAR(channelAt(pic, 496, 248, 192, 0), value, 1) << "level " << level;
  }
  rt.whiteFade = 16;
  EXPECT_FLOAT_EQ(Hud::screenFade(rt).white, 127.0f / 255.0f);
  rt.whiteFade = 40;
  EXPECT_EQ(Hud::screenFade(rt).white, 0.0f);
}

TEST_F(HudFrame, LetterboxBars) {
  // Counted in rows of the 384-row picture: 40 x 720 / 384 = 75 window rows for each bar, 0 to 74
  // and 645 to 719.
  rt.letterbox = 40;
  struct Case {
    std::uint16_t word;
    int r, g, b;
  };
  // The bars' colour goes through the black level (64 here): green 16 of 31
  // is 131, then (131 - 64) * 255 / 191.
  setBlackLevel(64);
  // The shift binds before the or: 16 << 5 puts 16 into the five green bits. 67 x 255 / 191 then
  // gives 89.
  for (const Case c : {Case{0x8000, 0, 0, 0}, Case{0x8000 | 16 << 5, 0, 89, 0}}) {
    rt.brightWord = c.word;
    GlTarget target(1280, 720);
    const auto pic = frame(target);
    test::review("letterbox " + std::to_string(c.word), pic, 1280, 720);
    for (const int y : {0, 74, 645, 719}) {
      EXPECT_EQ(channelAt(pic, 1280, 640, y, 0), c.r)
          << std::hex << c.word << " row " << std::dec << y;
      EXPECT_EQ(channelAt(pic, 1280, 640, y, 1), c.g)
          << std::hex << c.word << " row " << std::dec << y;
      EXPECT_EQ(channelAt(pic, 1280, 640, y, 2), c.b)
          << std::hex << c.word << " row " << std::dec << y;
    }
    // The first rows inside the bars still hold the window's grey, so neither the bars nor their
    // black level reach further.
    EXPECT_EQ(channelAt(pic, 1280, 640, 75, 0), 100);
    EXPECT_EQ(channelAt(pic, 1280, 640, 644, 0), 100);
  }
  // rt.letterbox is still 40, so only the switch can have removed the bars.
  hud.noBars = true;
  GlTarget target(1280, 720);
  EXPECT_EQ(channelAt(frame(target), 1280, 640, 0, 0), 100);
}

TEST_F(HudFrame, PcFade) {
  rt.pcModels = true;
  hud.hideHud = true;  // no placeholder HUD over the picture
  rt.frameNumber = 10;
  rt.fadeFrames = 1;
  // The level works as a factor on the window's 100, and above 1 it brightens: 1.5 gives 150.
  // 1.001 has to look the same as 1.
  for (const auto& [level, value] :
       {std::pair{1.0f, 100}, {1.001f, 100}, {0.5f, 50}, {1.5f, 150}}) {
    rt.fadeTo = level;
    GlTarget target(64, 48);
    EXPECT_NEAR(channelAt(frame(target), 64, 32, 24, 0), value, 1) << "level " << level;
  }
  // Set together with a level of 0, which as a factor would turn the window black; the grey must
  // stay untouched.
  hud.noFades = true;
  rt.fadeTo = 0;
  GlTarget target(64, 48);
  EXPECT_EQ(channelAt(frame(target), 64, 32, 24, 0), 100);
}

TEST_F(HudFrame, ThePauseBoxLeavesOnlyTheSights) {
  // One opaque white cell of layer 0 drawn over the world.
  solidTile(1, 1);
  colour(0, 1, 0x7FFF);
  // Cells are 8 pixels wide and high, so cell (10, 10) covers 80 to 87 both ways. The window has
  // the picture's own size, hence the pixel read at (84, 84).
  cell(0, 10, 10, 0x8001);
  rt.coop4 = 1;
  RecordingLayers recorder;
  hud.layers = &recorder;
  GlTarget target(496, 384);
  auto pic = frame(target);
  EXPECT_EQ(channelAt(pic, 496, 84, 84, 0), 255);
  // The whole list is compared, so the order counts too: the subtitles are planned first but drawn
  // after the seat and mode layers, and the sights come last.
  EXPECT_EQ(recorder.ran,
            (std::vector<std::string>{"subPlan", "seat", "modes", "subtitles", "sights"}));

  recorder.ran.clear();
  // Selection 0 already means that the box is open.
  hud.pauseSel = 0;
  pic = frame(target);
  // The cell is still on the board, yet the window's grey shows: the tile layers are left out as
  // well.
  EXPECT_EQ(channelAt(pic, 496, 84, 84, 0), 100);
  EXPECT_EQ(recorder.ran, (std::vector<std::string>{"pause", "sights"}));
  // No plan is asked for while the box is up, and the flag must read false all the same.
  EXPECT_FALSE(hud.subActive);
}

TEST_F(HudFrame, ChapterCardLines) {
  rt.clearState.active = 1;
  rt.clearState.rescued = 3;
  rt.clearState.bonusLives = 1;
  // Counted from 0, so the card says chapter 2.
  mem.set8(A::kChapter, 1);
  mem.set32(A::kSeats, 5);
  // The score sits 8 bytes into a seat's record; a negative one is shown as 0, and scores are
  // padded to seven digits.
  mem.set32(A::kSeats + 8, static_cast<std::uint32_t>(-5));
  mem.set32(A::kSeats + A::kSeatBytes, 5);
  mem.set32(A::kSeats + A::kSeatBytes + 8, 12345);
  // Lower words show more of the card: at 400 the rescued line stands without its number, at 280
  // the bonus line without its text, at 200 both are complete.
  rt.clearState.resultsWord = 400;
  EXPECT_EQ(Hud::chapterCardLines(rt),
            (std::vector<std::string>{"CHAPTER 2 CLEAR", "", "1P  0000000", "2P  0012345", "",
                                      "HOSTAGES RESCUED  "}));
  rt.clearState.resultsWord = 200;
  EXPECT_EQ(Hud::chapterCardLines(rt),
            (std::vector<std::string>{"CHAPTER 2 CLEAR", "", "1P  0000000", "2P  0012345", "",
                                      "HOSTAGES RESCUED  3", "BONUS  +1 LIFE"}));
  rt.clearState.resultsWord = 280;
  EXPECT_EQ(Hud::chapterCardLines(rt).back(), "BONUS  ");
  // A held screen shows everything.
  rt.clearState.resultsWord = 600;
  // 600 lies above the 400 that still hid the number, so the full card here comes from held alone.
  rt.clearState.held = 1;
  EXPECT_EQ(Hud::chapterCardLines(rt).back(), "BONUS  +1 LIFE");
}

struct CoverWords {
  std::uint32_t cell;
  std::uint16_t first, check, ending;
  // The low part of the cell's word when a cover shows, 0 when none does.
  int shown;
};

TEST_F(HudFrame, CoverAndEndingQueries) {
  // A cover needs the words to agree and not be 0, and a known cell: 0x8D and 0xA1 count, 0x10001
  // does not, even with matching words.
  const CoverWords covers[] = {
      {0x1008D, 7, 7, 7, 0x8D}, {0x100A1, 7, 7, 7, 0xA1}, {0x1008D, 7, 8, 7, 0},
      {0x1008D, 0, 0, 0, 0},    {0x10001, 7, 7, 7, 0},
  };
  for (const CoverWords& c : covers) {
    rt.cellSprite[2 * 4096] = c.cell;
    mem.set16(0x1004000, c.first);
    mem.set16(0x1004C3E, c.check);
    mem.set16(0x10057FA, c.ending);
    EXPECT_EQ(Hud::coverShown(rt), c.shown) << std::hex << c.cell;
    // Cover 0x8D asks for side mode 2, another shown cover for 1, and no cover for 0.
    EXPECT_EQ(Hud::screenFade(rt).coverSides, c.shown == 0x8D ? 2
                                              : c.shown       ? 1
                                                              : 0)
        << std::hex << c.cell;
  }

  mem.set16(A::kMode, 4);
  mem.set32(A::kSubMode, 8);
  mem.set16(0x100407A, 1);
  mem.set16(0x10057FA, 1);
  // The mode and the words are already right, but pic2D is still empty, so there is no card yet.
  EXPECT_EQ(hud.endingCard(rt, 496, 384), 0);
  hud.pic2D.assign(std::size_t(496) * 384 * 4, 255);
  EXPECT_EQ(hud.endingCard(rt, 496, 384), 3);
  // The picture held has 496 x 384 pixels, so a query for another size finds no card.
  EXPECT_EQ(hud.endingCard(rt, 640, 480), 0);
  // In the last area the switch, read once a process, picks 4:3 sides.
  mem.set8(A::kArea, 3);
  // In this style the child is a new process that runs this test again from its start, so a value
  // this process has already read once is not carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can only report through its exit code, 0 standing for the answer 3. _Exit leaves at
  // once, without running static destructors or exit handlers.
  EXPECT_EXIT(
      {
        setenv("VESK_CREDITS_43", "1", 1);
        std::_Exit(hud.endingCard(rt, 496, 384) == 3 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The variable was set in the child only, so this process gets the answer without the switch.
  EXPECT_EQ(hud.endingCard(rt, 496, 384), 2);
}

// Needs no GL: the query is static and reads a board alone.
TEST(HudQueries, InCutscene) {
  struct Case {
    std::uint16_t mode;
    bool clear;
    std::uint8_t stage;
    int bars;
    bool cutscene;
  };
  // A cutscene needs mode 4 and no chapter clear, and then either stage 3 or bars on screen: stage
  // 2 counts with 10 rows of bars but not with 0.
  const Case cases[] = {
      {4, false, 3, 0, true},  {4, false, 2, 0, false},  {4, false, 2, 10, true},
      {4, true, 3, 10, false}, {5, false, 3, 10, false},
  };
  for (const Case& c : cases) {
    // A new board for each case, so nothing set for one reaches the next.
    test::HudBoard b;
    b.mem.set16(A::kMode, c.mode);
    b.mem.set8(A::kLetterboxTarget, c.stage);
    b.rt.clearState.active = c.clear;
    b.rt.letterbox = c.bars;
    EXPECT_EQ(Hud::inCutscene(b.rt), c.cutscene) << c.mode << " " << int(c.stage) << " " << c.bars;
  }
}

}  // namespace
}  // namespace vesk::game
