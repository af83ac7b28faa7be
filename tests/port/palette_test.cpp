// Palettes and fades.
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using G = vesk::port::Game<A>;

// Source and faded palettes share one layout: three planes of 2048 sixteen-bit values, each plane
// 0x1000 bytes long, so value i of plane p sits at 2 * i + 0x1000 * p. The level is read as signed
// because a finished fade out leaves -1 there.
constexpr U kSource = 0x512CA0, kFaded = 0x517CB0, kLevel = 0x517CA4, kGeneration = 0x517CA0;
// Colour memory is 0x800 bytes, 1024 sixteen-bit entries, and the tests that need it map it
// themselves. Writes to the register are observed through host.hwWrites.
constexpr U kColourMemory = 0x1802000, kRegister = 0x1800124;

// The fade starts take their duration as the raw bits of a float in an integer word. A plain
// numeric cast of 64.0f would pass the integer 64, whose bits are a tiny denormal float.
U fbits(float f) { return std::bit_cast<U>(f); }

TEST(PaletteBlend, TwoValuesAWordForEveryInputPair) {
  // The two halves must blend independently, with no borrow or carry between them. Level 0 gives
  // 255 whatever the input and level 32 gives the input back; the division truncates, so level 16
  // on 100 subtracts 16 * 155 / 32 = 77 and gives 178.
  for (std::int32_t level = 0; level <= 32; ++level)
    for (U lo = 0; lo < 256; ++lo)
      for (U hi = 0; hi < 256; hi += 1) {
        const auto blend = [&](U v) { return 255 - static_cast<U>(level) * (255 - v) / 32; };
        ASSERT_EQ(G::palette_blend(hi << 16 | lo, level), blend(hi) << 16 | blend(lo))
            << level << " " << lo << " " << hi;
      }
}

struct Palette : ::testing::Test {
  Board board;
  // The host is built on the board, so board has to be declared before it.
  TestHost host{board};
  U head = 0;

  void SetUp() override {
    host.heap_reset();
    board.mem.set32(0x510000, 0);
    head = host.task_group_create(0x510000);  // an empty group whose head is current
    // The fixed seed makes a failure repeatable. Values stay within 0 to 255 because the blend
    // formula in fadedIs would wrap below zero for larger ones.
    std::mt19937 rng(7);
    for (U i = 0; i < 3 * 2048; ++i) board.mem.set16(kSource + 2 * i, rng() % 256);
  }
  std::int32_t level() { return static_cast<std::int32_t>(board.mem.u32(kLevel)); }
  // Runs one step of the fade task t with t current, as the walk does.
  bool step(U t, bool in) {
    // A directly called task routine has no walk to set the current task, so it is set here. A
    // routine that ends its task throws Unwind, which becomes false; true means the task lives on.
    board.mem.set32(A::kCurrentTask, t);
    try {
      in ? host.palette_fade_in_task(t) : host.palette_fade_out_task(t);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
  // Checks all three planes against the blend at the level given. That is the level last drawn,
  // not the one stored: a step draws and then moves on, so after a fade in's first step level() is
  // 1 while the palette matches level 0.
  bool fadedIs(std::int32_t at) {
    for (U i = 0; i < 3 * 2048; ++i) {
      const U v = board.mem.u16(kSource + 2 * i);
      if (board.mem.u16(kFaded + 2 * i) != 255 - static_cast<U>(at) * (255 - v) / 32) return false;
    }
    return true;
  }
};

TEST_F(Palette, FadeInOfDurationZeroReachesLevelOneAtStart) {
  // The start runs the first step itself, which is why the level, the palette and one register
  // write can be checked before step() is called. That first write has bit 15 clear; the later
  // ones set it.
  host.palette_fade_in_start(fbits(0.0f));
  const U t = board.mem.u32(head + 20);  // the child, right after the current task
  EXPECT_EQ(board.mem.u32(t), 0x18F00u);
  EXPECT_EQ(level(), 1);
  EXPECT_TRUE(fadedIs(0));  // all white
  EXPECT_EQ(board.mem.u16(0x51F704), 1);
  EXPECT_EQ(board.mem.u16(0x51E8C4), 1);
  EXPECT_EQ(host.hwWrites, (std::vector<std::pair<U, U>>{{kRegister, 0x7FFF}}));
  // The task keeps the generation it was started under; a newer fade changes the shared one, and
  // that is how an older task learns to end.
  EXPECT_EQ(board.mem.u32(t + 32), board.mem.u32(kGeneration));
  // Each later step moves one level; after 32 the palette is left alone.
  for (std::int32_t l = 1; l <= 32; ++l) {
    ASSERT_TRUE(step(t, true));
    // One five-bit grey is repeated in three fields by 0x421: l = 1 gives 30 * 0x421 | 0x8000 =
    // 0xFBDE. The test for 31 and above also keeps the unsigned 31 - l from wrapping at 32.
    EXPECT_EQ(host.hwWrites.back().second, l >= 31 ? 0x8000u : (31u - l) * 0x421 | 0x8000);
  }
  EXPECT_EQ(board.mem.u16(0x51F704), 0);
  EXPECT_EQ(level(), 33);
  EXPECT_FALSE(step(t, true));  // past 32: the register is cleared and the task ends
  EXPECT_EQ(host.hwWrites.back(), (std::pair<U, U>{kRegister, 0}));
}

TEST_F(Palette, ALevelLastsCeilOfThePeriodPlusOneSteps) {
  struct Case {
    float duration;
    int steps;
  } cases[] = {{0, 1}, {64, 3}, {80, 4}, {2, 2}};  // periods 0, 2, 2.5, 1/16
  // The period is the duration over 32: 80 gives 2.5, rounded up to 3, plus one makes 4 steps.
  // Unlike a fade in, the start takes no step, so the count begins at zero with level 32
  // untouched.
  for (const Case& c : cases) {
    host.palette_fade_out_start(fbits(c.duration));
    const U t = board.mem.u32(head + 16);  // at the tail
    int steps = 0;
    while (level() == 32) {
      ASSERT_TRUE(step(t, false));
      ++steps;
    }
    EXPECT_EQ(steps, c.steps) << c.duration;
    EXPECT_TRUE(fadedIs(32));  // the first steps wrote the source colours
  }
}

TEST_F(Palette, FadeOutEndsWhiteAndCancelsAFadeIn) {
  host.palette_fade_in_start(fbits(64.0f));
  const U in = board.mem.u32(head + 20);
  host.palette_fade_out_start(fbits(0.0f));
  const U out = board.mem.u32(head + 16);
  EXPECT_EQ(level(), 32);
  // Taken after the fade out has started, so that any difference found below can come only from
  // stepping the older fade in.
  const auto writes = host.hwWrites.size();
  std::vector<std::uint16_t> before;
  for (U i = 0; i < 3 * 2048; ++i) before.push_back(board.mem.u16(kFaded + 2 * i));
  EXPECT_FALSE(step(in, true));  // an older generation: ends, touches nothing
  EXPECT_EQ(host.hwWrites.size(), writes);
  for (U i = 0; i < 3 * 2048; ++i) ASSERT_EQ(board.mem.u16(kFaded + 2 * i), before[i]);
  // Ending replaces the routine word of the task, its first, with the unlink routine.
  EXPECT_EQ(board.mem.u32(in), A::kTaskUnlink);

  int steps = 0;
  while (step(out, false)) ++steps;
  EXPECT_EQ(steps, 33);  // levels 32 down to 0
  EXPECT_EQ(level(), -1);
  EXPECT_TRUE(fadedIs(0));
  EXPECT_EQ(host.hwWrites.back().second, 0xFFFFu);
}

TEST_F(Palette, FadeInStartedInAWalkStepsTwiceThatFrame) {
  host.define(0x40000, "starter", [&](U) {
    host.palette_fade_in_start(fbits(64.0f));
    // Without this the starter would begin another fade each time the group is walked.
    host.mem.set32(host.mem.u32(A::kCurrentTask), 0x40010);  // starts once
  });
  host.define(0x40010, "idle", [](U) {});
  host.define(0x18F00, "fade in", [&](U t) { host.palette_fade_in_task(t); });
  host.task_create(0x40000, 32);
  // The new task is linked right after the starter, so this same walk reaches it. Duration 64
  // holds each level for three steps, so two steps still leave level 0.
  host.task_group_run(head);
  EXPECT_EQ(host.hwWrites.size(), 2u);  // the start's step and the child's
  EXPECT_EQ(host.hwWrites[1].second, 0xFFFFu);  // still level 0
  EXPECT_EQ(level(), 0);
}

TEST_F(Palette, VblankListTakes32Routines) {
  // The result is the slot's number counted from 1, so slot k ends up holding 0x1001 + k. A full
  // list answers 33 and stays unchanged.
  for (std::int32_t k = 1; k <= 32; ++k) EXPECT_EQ(host.vblank_callback_add(0x1000 + k), k);
  EXPECT_EQ(board.mem.u32(0x512064), 32u);
  EXPECT_EQ(host.vblank_callback_add(0x9999), 33);
  EXPECT_EQ(board.mem.u32(0x512064), 32u);
  for (U k = 0; k < 32; ++k) EXPECT_EQ(board.mem.u32(0x511FE0 + 4 * k), 0x1001 + k);
  // Freeing a slot does not lower the count; the next add fills the hole, and index 5 is reported
  // as 6.
  board.mem.set32(0x511FE0 + 4 * 5, 0);  // a slot the vertical blank freed
  EXPECT_EQ(host.vblank_callback_add(0x7777), 6);
}

TEST_F(Palette, GreyPictureAndTheWayBack) {
  board.mem.map(kColourMemory, 0x800);
  std::mt19937 rng(3);
  std::vector<std::uint16_t> colours(1024);
  for (U h = 0; h < 1024; ++h) {
    colours[h] = static_cast<std::uint16_t>(rng());
    board.mem.set16(kColourMemory + 2 * h, colours[h]);
  }
  for (U n = 0; n < 64; ++n)
    for (U p = 0; p < 3; ++p) board.mem.set16(0xAA050 + 6 * n + 2 * p, 1000 * p + n);
  host.palette_grey_build();
  EXPECT_EQ(board.mem.u32(0x511FE0), 0x1A300u);  // the grey copy goes up at the vertical blank
  EXPECT_EQ(board.mem.u16(0x51F9AC), 1);
  EXPECT_EQ(board.mem.u16(0x51F704), 1);
  for (U i = 0; i < 2048; i += 97) {
    const std::int32_t s = board.mem.s16(kSource + 2 * i) + board.mem.s16(kSource + 0x1000 + 2 * i) +
                           board.mem.s16(kSource + 0x2000 + 2 * i);
    for (U p = 0; p < 3; ++p)
      EXPECT_EQ(board.mem.u16(kFaded + 0x1000 * p + 2 * i), 1000 * p + static_cast<U>(s / 3 / 4));
  }
  const std::uint16_t c = colours[30];
  // 86 / 256 stands in for a third, and the mask, applied last, clears the low bit: full white
  // sums to 93, giving 31 and then 30. Bit 15 of the colour is carried over unchanged.
  const U m = (((c >> 10) & 31) + ((c >> 5) & 31) + (c & 31)) * 86 / 256 & ~1u;
  EXPECT_EQ(board.mem.u16(0x51D4B0 + 60), (c & 0x8000) | m * 0x421);

  host.palette_bank2_upload();  // what the vertical blank runs
  EXPECT_EQ(board.mem.u16(kColourMemory + 60), (c & 0x8000) | m * 0x421);
  // Entries 8 to 23 are changed after the grey copy because the restore must leave them as they
  // are.
  for (U h = 8; h < 24; ++h) board.mem.set16(kColourMemory + 2 * h, 0xABCD);
  host.palette_restore_vblank();
  for (U h = 0; h < 1024; ++h) {
    const std::uint16_t expected = h >= 8 && h < 24 ? 0xABCD : colours[h];
    ASSERT_EQ(board.mem.u16(kColourMemory + 2 * h), expected) << h;
  }
  EXPECT_EQ(board.mem.u16(0x51F9AC), 0);
  EXPECT_EQ(board.mem.u16(0x51F704), 0);
}

TEST_F(Palette, ColourMemoryCopiesNeedColourMemory) {
  host.palette_grey_build();  // not mapped: no copies, no fault
  host.palette_restore_vblank();
  host.palette_anim_copy();
  EXPECT_FALSE(board.mem.fault);
}

struct Animation : Palette {
  // Sets the two inputs and runs one update. Colours persist between calls, so a test can tell an
  // entry left alone from one rewritten.
  void frame(std::int32_t u, std::int8_t chapter) {
    board.mem.set32(0x51F428, static_cast<U>(u));
    board.mem.set8(0x51F9D1, static_cast<std::uint8_t>(chapter));
    host.palette_animation();
  }
};

TEST_F(Animation, FrameZeroOfChapterOne) {
  // Each table entry holds its own index, which shows that the nine colours are taken from every
  // second entry.
  for (U n = 0; n < 90; ++n) board.mem.set16(0xAB120 + 2 * n, 0x100 + n);
  for (U k = 0; k < 3; ++k) board.mem.set16(0xA35E8 + 2 * k, 0xFFFF);
  frame(0, 1);
  for (U i = 0; i < 9; ++i) EXPECT_EQ(board.mem.u16(0x52066C + 2 * i), 0x100 + 2 * i) << i;
  for (U at : {0x52067Eu, 0x520680u, 0x520682u, 0x520684u, 0x52068Cu})
    EXPECT_EQ(board.mem.u16(at), 0x8000) << std::hex << at;
  EXPECT_EQ(board.mem.u16(0x5206AE), 0x801F);  // s = 0
  EXPECT_EQ(board.mem.u16(0x5206E0), 0x8000);
  // Half a pulse later: Z = trunc(47 / 1.5) = 31, full scale.
  frame(47, 1);
  EXPECT_EQ(board.mem.u16(0x52067E), 0xFFFF & ~0x0421 & 0xFFFF);  // 31 -> 30 in each component
  EXPECT_EQ(board.mem.u16(0x52068C), 0x8000 | 20 * 0x421);
}

TEST_F(Animation, ChapterSixBlanksTwoEntries) {
  // A nonzero start value, so that the zero read back must have been written.
  board.mem.set16(0x520698, 0x1234);
  for (std::int32_t u : {0, 1, 50, 333}) {
    frame(u, 6);
    EXPECT_EQ(board.mem.u16(0x520684), 0) << u;
    EXPECT_EQ(board.mem.u16(0x520698), 0) << u;
  }
  board.mem.set16(0x520698, 0x1234);
  frame(5, 1);
  EXPECT_EQ(board.mem.u16(0x520698), 0x1234);  // left alone outside chapter 6
}

TEST_F(Animation, StepCaseWritesNoColours) {
  board.mem.set16(0x52066C, 0x4444);
  frame(10, 5);
  EXPECT_EQ(board.mem.u16(0x52066C), 0x4444);
}

TEST_F(Animation, CopyIntoColourMemory) {
  board.mem.map(kColourMemory, 0x800);
  for (U k = 0; k < 38; ++k) board.mem.set16(0x520664 + 2 * k, 0x100 + k);
  board.mem.set32(0x51F9B4, 9);
  host.palette_anim_copy();
  for (U k = 0; k < 38; ++k) {
    // The copy runs backwards: entry 0 lands at 0x18027FA and entry 37 at 0x18027B0. Entries 2, 18
    // and 19 arrive as 0 although their sources are not.
    const U at = 0x18027FA - 2 * k;
    if (at == 0x180277E) continue;  // overwritten with 0x5206E0 below
    EXPECT_EQ(board.mem.u16(at), k == 2 || k == 18 || k == 19 ? 0 : 0x100 + k) << k;
  }
  EXPECT_EQ(board.mem.u16(0x1802562), 0x9854);
  EXPECT_EQ(board.mem.u16(0x18021A6), 0xEBDF);
  EXPECT_EQ(board.mem.u16(0x180277E), board.mem.u16(0x5206E0));
}

}  // namespace
