// The stage cards and the scene skip: the opening title's and the chapter
// card's pictures, timings and skips, the emblem's animation, and the watch
// that raises the scene skip flag for one pass of the task list.
#include <gtest/gtest.h>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kTitle = 0x9AFB0, kCard = 0x9B0E0, kSkip = 0x9C230;
constexpr U kSkipRequest = 0x51F5F4, kSkippable = 0x520944, kSkipFlag = 0x520948, kSkipped = 0x51F9E0;
constexpr U kPathFrame = 0x51EB30, kPathEnd = 0x51EB34, kStateFlags = 0x51F564, kRegion = 0x51F791;
constexpr U kChapter = 0x51F9D1, kFrameCounter = 0x51F428, kFlags = 0x51E940, kVblankList = 0x511FE0;
constexpr U kTitleLayer = 0x1000000, kEmblemLayer = 0x1002000, kCardLayer = 0x1004000, kFlash = 0x100C000;

using Draw = TestHost::Draw;

// Both cards count their life in frames, so this fixture spawns a routine in a scripted game and
// counts the calls of frame() until its task is gone.
struct StageCards : ::testing::Test, PropStage {
  // The frames a card lives after its set-up frame, with the skip request
  // set from the given frame of its wait on (0: never).
  int lifetime(U routine, int requestFrom) {
    // The first frame() sets the card up and is not counted. The request byte is written before
    // each later frame, so requestFrom 1 is there for the first counted one, and it is written
    // again every frame from then on. The limit of 400 turns a card that never ends into a wrong
    // count instead of a hang.
    const U card = spawn({.routine = routine});
    frame();
    int frames = 0;
    while (alive(card) && frames < 400) {
      ++frames;
      if (requestFrom != 0 && frames >= requestFrom) board.mem.set8(kSkipRequest, 1);
      frame();
    }
    return frames;
  }
  bool drew(const Draw& d) { return std::find(game.draws.begin(), game.draws.end(), d) != game.draws.end(); }
};

TEST_F(StageCards, OpeningTitleLastsAndSkipsByTheRegionByte) {
  struct Case {
    std::uint8_t region;
    bool fixedRegion;
    int requestFrom, frames;
    bool picture;
  };
  // With region byte 0 the title lasts 180 frames. A request ends it after 61 at the earliest, and
  // one at frame 100 ends it at 100. Byte 2 shortens this to 60 and 31 and drops the picture. The
  // last row shows that fixedTextRegion brings back the picture but not the longer timing.
  const Case cases[] = {
      {0, false, 0, 180, true},  {0, false, 1, 61, true},  {0, false, 100, 100, true},
      {2, false, 0, 60, false},  {2, false, 1, 31, false}, {2, true, 1, 31, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.region} << " " << c.fixedRegion << " " << c.requestFrom);
    // Everything a former case could leave behind is reset, so the 1 expected later at kFlags +
    // 249 must come from this case's own title.
    group = game.freshTaskGroup();
    game.draws.clear();
    board.mem.set8(kSkipRequest, 0);
    board.mem.set8(kFlags + 249, 0);
    board.mem.set8(kRegion, c.region);
    game.fixedTextRegion = c.fixedRegion;
    EXPECT_EQ(lifetime(kTitle, c.requestFrom), c.frames);
    // The whole list is compared, so order counts too: the bank is loaded before its sprite is
    // drawn and freed after the sprite is taken away. Without the picture only the grey palette
    // call remains.
    const std::vector<Draw> picture = {{"sprite_bank_load", {47, 129}},
                                       {"sprite_draw_anim", {kTitleLayer, 1, 0, 0, 0, 129}},
                                       {"palette_grey_build", {}},
                                       {"sprite_draw", {kTitleLayer, 0, 0, 129}},
                                       {"sprite_bank_free", {47}}};
    const std::vector<Draw> grey = {{"palette_grey_build", {}}};
    EXPECT_EQ(game.draws, c.picture ? picture : grey);
    EXPECT_EQ(board.mem.u8(kFlags + 249), 1);
    // The title leaves a request as it found it.
    EXPECT_EQ(board.mem.u8(kSkipRequest), c.requestFrom != 0 ? 1 : 0);
  }
  game.fixedTextRegion = false;
}

TEST_F(StageCards, TitleRaisesItsStateBitAndRestoresThePaletteAtItsEnd) {
  // Two bits are set beforehand to show that the title touches only its own: 0x101 becomes 0x111
  // while it runs and returns to 0x101 at its end.
  board.mem.set32(kStateFlags, 0x101);
  const U title = spawn({.routine = kTitle});
  frame();
  EXPECT_EQ(board.mem.u32(kStateFlags), 0x111u);
  EXPECT_EQ(board.mem.u32(kVblankList), 0u);
  board.mem.set8(kSkipRequest, 1);
  for (int f = 0; f < 60; ++f) frame();
  EXPECT_TRUE(alive(title));
  frame();
  EXPECT_FALSE(alive(title));
  EXPECT_EQ(board.mem.u32(kStateFlags), 0x101u);
  EXPECT_EQ(board.mem.u32(kVblankList), 0x1A710u);
}

struct ChapterCard : StageCards {
  static constexpr U kSprite = 300, kBank = 12;
  void SetUp() override {
    board.mem.set8(kChapter, 2);
    board.mem.set8(kRegion, 1);
    // The card table has 20 bytes a chapter and 4 a region, so chapter 2 and region 1 read offset
    // 44. Sprite 300 is stored low byte first, as 0x2C, 0x01. The second table gives the sprite's
    // bank at two bytes a sprite, here offset 600.
    rom.bytes(0xCD4C0 + 20 * 2 + 4 * 1, {kSprite & 0xFF, kSprite >> 8, 0, 0});
    rom.bytes(0xA9B60 + 2 * kSprite, {kBank, 0});
  }
};

TEST_F(ChapterCard, ShowsTheChaptersCardAndEmblemAndCleansUp) {
  board.mem.set32(kStateFlags, 1);
  board.mem.set8(kSkipRequest, 1);  // an old request does not count
  const U card = spawn({.routine = kCard});
  frame();
  EXPECT_EQ(game.draws, (std::vector<Draw>{{"sprite_bank_load", {kBank, kSprite}},
                                           {"sprite_draw_anim", {kCardLayer, 1, 0, 0, 0, kSprite}},
                                           {"gun_flash_on", {kFlash}},
                                           {"sprite_bank_load", {44, 125}},
                                           {"sprite_draw_anim", {kEmblemLayer, 1, 0, 28, 1, 125}}}));
  // Unlike the title, the card clears the request at its set-up, so a press from before it cannot
  // cut it short.
  EXPECT_EQ(board.mem.u8(kSkipRequest), 0);
  EXPECT_EQ(board.mem.u32(kStateFlags), 0x21u);
  int frames = 0;
  while (alive(card) && frames < 400) {
    ++frames;
    // The list is emptied before each frame, so after the loop it holds the calls of the card's
    // last frame alone.
    game.draws.clear();
    frame();
  }
  EXPECT_EQ(frames, 180);
  EXPECT_EQ(game.draws, (std::vector<Draw>{{"sprite_draw_clipped", {kEmblemLayer, 1, 0, 0, 0, 0, 61, 24, 47, 125}},
                                           {"sprite_draw", {kCardLayer, 0, 0, kSprite}},
                                           {"gun_flash_off", {kFlash}},
                                           {"sprite_draw_anim", {kEmblemLayer, 1, 0, 0, 0, 162}},
                                           {"sprite_bank_free", {kBank}},
                                           {"sprite_bank_free", {44}}}));
  EXPECT_EQ(board.mem.u8(kFlags + 248), 1);
  EXPECT_EQ(board.mem.u32(kStateFlags), 1u);
}

TEST_F(ChapterCard, RequestDuringItsFirstSixtyFramesEndsItOnTheSixtyFirst) {
  // Requests from 1 and 30 must wait for frame 61, 61 is the boundary itself, and from 90 the card
  // ends in the same frame.
  for (int from : {1, 30, 61, 90}) {
    SCOPED_TRACE(from);
    group = game.freshTaskGroup();
    board.mem.set8(kSkipRequest, 0);
    EXPECT_EQ(lifetime(kCard, from), std::max(from, 61));
  }
}

TEST_F(ChapterCard, EmblemDrawsOneHalfAFrameTopHalfOnOddFrames) {
  struct Case {
    U frame, sprite;
    I top, bottom;
  };
  // Each sprite shows its top half on an odd frame and its bottom half on the next even one, so
  // the three sprites take six frames. In numbers the sprite is 125 + (frame + 1) / 2 % 3: frame 4
  // gives 127 and frame 5 is back at 125. The jump to 601 shows that the counter alone decides,
  // not the card's age.
  const Case cases[] = {{0, 125, 24, 47}, {1, 126, 0, 23}, {2, 126, 24, 47}, {3, 127, 0, 23},
                        {4, 127, 24, 47}, {5, 125, 0, 23}, {6, 125, 24, 47}, {601, 126, 0, 23}};
  const U card = spawn({.routine = kCard});
  frame();
  for (const Case& c : cases) {
    board.mem.set32(kFrameCounter, c.frame);
    game.draws.clear();
    frame();
    EXPECT_EQ(game.draws, (std::vector<Draw>{{"sprite_draw_clipped", {kEmblemLayer, 1, 0, 0, 0, 0, 61, c.top, c.bottom, c.sprite}}}))
        << c.frame;
  }
  EXPECT_TRUE(alive(card));
}

TEST_F(StageCards, SceneSkipOutsideAStretchClearsTheRequestAndEnds) {
  board.mem.set8(kSkipRequest, 1);
  const U watch = spawn({.routine = kSkip});
  frame();
  EXPECT_FALSE(alive(watch));
  EXPECT_EQ(board.mem.u8(kSkipRequest), 0);
  EXPECT_EQ(board.mem.u32(kSkipFlag), 0u);
}

// Tasks before and after the watch in the list see the flag for one pass:
// after the watch in the skip's frame, before its end in the next.
TEST_F(StageCards, SkipRaisesTheFlagForOnePassAndEndsTheCameraPath) {
  std::vector<std::pair<char, U>> seen;
  game.define(0x70000, "before", [&](U) { seen.push_back({'a', board.mem.u32(kSkipFlag)}); });
  game.define(0x70010, "after", [&](U) { seen.push_back({'b', board.mem.u32(kSkipFlag)}); });
  board.mem.set32(kSkippable, 1);
  // The path stands at frame 212 of 400. A skip pulls its end back to the current frame, so the
  // 212 expected later in kPathEnd is this value.
  board.mem.set32(kPathFrame, 212);
  board.mem.set32(kPathEnd, 400);
  spawn({.routine = 0x70000});
  const U watch = spawn({.routine = kSkip});
  spawn({.routine = 0x70010});
  frame();
  frame();
  EXPECT_TRUE(alive(watch));
  EXPECT_EQ(board.mem.u32(kPathEnd), 400u);
  // The two frames without a request are dropped, which leaves three frames of two entries each.
  // In the first, 'a' runs before the watch and sees 0 while 'b' sees 1. In the second, 'a' still
  // sees 1, then the watch clears the flag and ends, so 'b' sees 0. The third is 0 for both.
  seen.clear();
  board.mem.set8(kSkipRequest, 1);
  frame();
  EXPECT_EQ(board.mem.u32(kSkipped), 1u);
  EXPECT_EQ(board.mem.u32(kPathEnd), 212u);
  EXPECT_EQ(board.mem.u8(kSkipRequest), 0);
  frame();
  EXPECT_FALSE(alive(watch));
  frame();
  EXPECT_EQ(seen, (std::vector<std::pair<char, U>>{{'a', 0}, {'b', 1}, {'a', 1}, {'b', 0}, {'a', 0}, {'b', 0}}));
}

}  // namespace
