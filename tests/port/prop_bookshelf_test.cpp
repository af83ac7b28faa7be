// The bookshelf: the toppling shelf's timer, the collapse's books and loose
// pieces (their draws, places, throws and chapter models), their flights with
// the floor's bounces, and the blinking remains.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kTopple = 0x3E800, kBookFly = 0x40980, kRemains = 0x42E70, kBookRows = 0xAEF00;
constexpr U kFloor = 0x51EA40, kChapter = 0x51F9D1, kEvent = 0x520704;
constexpr U kLoose = 4986;
constexpr F kFloorLevel = -3.5f;

// The table's models: the three that the first chapter swaps among others.
constexpr I kTableModels[12] = {4798, 4801, 4799, 4790, 4791, 4792, 4793, 4794, 4795, 4796, 4797, 4802};

struct Bookshelf : ::testing::Test, PropStage {
  U shelf = 0;
  void SetUp() override {
    board.mem.setf32(kFloor, kFloorLevel);
    board.mem.set8(kChapter, 1);
    rom.row(8, PropRow::of(8));
    for (int n = 0; n < 12; ++n)
      rom.row28(kBookRows, n, kTableModels[n], {0.5f * static_cast<F>(n), 1.25f, -0.75f * static_cast<F>(n)},
                {100 * n, 0x1000, -7 * n});
    shelf = spawn({.routine = kTopple, .prop = 8, .at = {10.0f, 2.0f, 40.0f}, .angles = {0x100, 0x2000, 0x300}});
    board.mem.set32(shelf + 84, 4500);
    board.mem.setf32(shelf + 148, 1.5f);
  }
  // The collapse called on the shelf; its pieces in the order made.
  std::vector<U> collapse() {
    game.created.clear();
    game.prop_bookshelf_collapse(shelf);
    return game.made(kBookFly);
  }
  // A lone piece of the flight routine in a fresh group.
  U piece(U model, F y, F vy) {
    // The fresh group leaves the shelf out of the frames, so the models and draws counted belong
    // to this piece alone.
    group = game.freshTaskGroup();
    const U t = game.task_create(kBookFly, 968);
    game.task_clear_work(t);
    board.mem.set32(t + 84, model);
    board.mem.set16(t + 204, 8);
    board.mem.setf32(t + 36, y);
    board.mem.setf32(t + 124, vy);
    board.mem.setf32(t + 148, 1.0f);
    return t;
  }
  F f(U at) { return board.mem.f32(at); }
};

TEST_F(Bookshelf, FallsOnThe130thFrameFromEventFive) {
  board.mem.set8(kEvent, 4);
  for (int n = 0; n < 20; ++n) frame();
  EXPECT_EQ(board.mem.s32(shelf + 80), 0);
  board.mem.set8(kEvent, 5);
  int fell = 0;
  // Frame 1 is the first with event 5. The cues are emptied before each frame, so what is left
  // after the loop belongs to the frame of the fall.
  for (int n = 1; n <= 200 && fell == 0; ++n) {
    game.models.clear();
    game.cues.clear();
    frame();
    // Once counting, the event index no longer matters.
    board.mem.set8(kEvent, 2);
    if (!alive(shelf)) {
      fell = n;
      const std::vector<U> drawn = game.drawnModels();
      EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 4500u), 0);
    } else {
      EXPECT_EQ(game.drawnModels(), std::vector<U>{4500}) << n;
      EXPECT_TRUE(game.cues.empty()) << n;
    }
  }
  EXPECT_EQ(fell, 130);
  EXPECT_EQ(game.cues, std::vector<U>{PropRow::of(8).cue});
  EXPECT_EQ(game.callsOf("prop_bookshelf_collapse"), 1);
  EXPECT_EQ(game.callsOf("prop_bookshelf_remains"), 1);
  EXPECT_EQ(game.made(kBookFly).size(), 18u);
  EXPECT_EQ(game.made(kRemains).size(), 1u);
}

TEST_F(Bookshelf, ShelfPastTheFifthEventNeverFalls) {
  // The timer needs event 5 itself: with 6 it does not catch up on an event that was missed. One
  // shelf goes through all three cases, and 300 frames are more than twice the 130 a fall takes.
  for (int event : {6, 0, 4}) {
    SCOPED_TRACE(event);
    board.mem.set8(kEvent, static_cast<std::uint8_t>(event));
    for (int n = 0; n < 300; ++n) frame();
    EXPECT_TRUE(alive(shelf));
    EXPECT_EQ(board.mem.s32(shelf + 80), 0);
  }
}

TEST_F(Bookshelf, CollapseMakesTwelveBooksAndSixLoosePiecesIn234Draws) {
  std::vector<U> pieces;
  // At the 14 draws a book replayed in the next test, twelve books take 168, which leaves 66 for
  // the six loose pieces.
  EXPECT_EQ(drawsOf([&] { pieces = collapse(); }), 234);
  ASSERT_EQ(pieces.size(), 18u);
  for (int n = 0; n < 18; ++n) {
    SCOPED_TRACE(n);
    const U p = pieces[static_cast<std::size_t>(n)];
    const U row = kBookRows + 28 * static_cast<U>(n);
    EXPECT_EQ(board.mem.s16(p + 204), 8);
    EXPECT_EQ(f(p + 852), 0.8f);
    EXPECT_EQ(f(p + 856), 0.6f);
    if (n < 12) {
      EXPECT_EQ(board.mem.s32(p + 84), kTableModels[n]);
      EXPECT_NE(board.mem.u32(p + 88) & (1u << 26), 0u);
      // Row offsets and angles are added to the shelf's own, and y gets a further 17: 2 + 1.25 +
      // 17 = 20.25.
      EXPECT_EQ(f(p + 32), 10.0f + f(row + 4));
      EXPECT_EQ(f(p + 36), 2.0f + 1.25f + 17.0f);
      EXPECT_EQ(f(p + 40), 40.0f + f(row + 12));
      EXPECT_EQ(board.mem.u32(p + 44), 0x100u + static_cast<U>(100 * n));
      EXPECT_EQ(board.mem.u32(p + 48), 0x3000u);
      EXPECT_EQ(board.mem.u32(p + 52), 0x300u - static_cast<U>(7 * n));
      EXPECT_EQ(f(p + 148), n == 1 ? 1.5f * 0.8f : 1.5f);
    } else {
      EXPECT_EQ(board.mem.u32(p + 84), kLoose);
      EXPECT_EQ(board.mem.u32(p + 88) & (1u << 26), 0u);
      // Loose pieces use no table row: x lies within 2 of the shelf's 10, y is 2 + 17, z is 40 -
      // 3, and the scale is three times the shelf's 1.5.
      EXPECT_GE(f(p + 32), 8.0f);
      EXPECT_LE(f(p + 32), 12.0f);
      EXPECT_EQ(f(p + 36), 19.0f);
      EXPECT_EQ(f(p + 40), 37.0f);
      EXPECT_EQ(board.mem.u32(p + 44), 0u);
      EXPECT_EQ(board.mem.u32(p + 52), 0u);
      EXPECT_EQ(f(p + 124), 0.2f);
      EXPECT_EQ(f(p + 148), 4.5f);
    }
  }
}

// Book n + 1 flies along the spread drawn for piece n, book 0 along angle 0:
// the generator's values replayed give each book's throw.
TEST_F(Bookshelf, EachBookFliesAlongTheSpreadDrawnBeforeIt) {
  U state = randState();
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  const std::vector<U> pieces = collapse();
  U heading = 0;
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    U r[14];
    for (U& v : r) v = next();
    const U p = pieces[static_cast<std::size_t>(n)];
    const double angle = 2 * std::numbers::pi * heading / 65536.0;
    EXPECT_NEAR(f(p + 120), static_cast<F>(r[3] % 20) / 1000.0f + std::sin(angle) / -6.5, 2e-4);
    EXPECT_NEAR(f(p + 128), static_cast<F>(r[4] % 20) / 1000.0f + std::cos(angle) / -6.5, 2e-4);
    EXPECT_EQ(f(p + 124), static_cast<F>(r[11] % 10) / 100.0f + 0.05f);
    EXPECT_EQ(f(p + 136), -0.02f - static_cast<F>(r[12] % 10) / 1000.0f);
    const I spin = static_cast<I>(r[9] % 2303);
    // Draw 8 picks the axis among words 796, 800 and 804, and draw 10 the sign: an even value
    // makes the spin negative.
    EXPECT_EQ(board.mem.s32(p + 796 + 4 * (r[8] % 3)), r[10] % 2 == 0 ? -spin : spin);
    const I spread = static_cast<I>(r[13] % 9) + 15 * n;
    // 182.04445 units are one degree, cut to a whole number. For piece 0 a remainder of 4 gives no
    // turn and a heading of 0x6000, or 135 degrees, for book 1. Late pieces turn by more than
    // that; the unsigned result then wraps by 65536 whole turns, which leaves its sine and cosine
    // as they were.
    heading = 0x2000u - static_cast<U>(static_cast<I>(static_cast<F>(spread - 4) * 182.04445f)) + 0x4000u;
  }
}

TEST_F(Bookshelf, BrokenShelfThrowsEveryPieceLower) {
  const U seed = randState();
  std::vector<F> whole;
  for (U p : collapse()) whole.push_back(f(p + 36));
  // The same seed gives both collapses the same draws, so the heights differ only by the broken
  // shelf's 5.5: a book made at 20.25 is now made at 14.75.
  board.mem.set32(0x53E380, seed);
  board.mem.set32(shelf + 812, 1);
  const std::vector<U> broken = collapse();
  ASSERT_EQ(broken.size(), whole.size());
  for (std::size_t k = 0; k < whole.size(); ++k) EXPECT_EQ(f(broken[k] + 36), whole[k] - 5.5f) << k;
}

TEST_F(Bookshelf, ChapterModelsOfBooksAndRemains) {
  struct Case {
    int chapter;
    std::array<I, 4> books;  // rows 0, 1, 2 and 3
    U remains;
  } cases[] = {{0, {2923, 2922, 2920, 4790}, 2921}, {1, {4798, 4801, 4799, 4790}, 4800}, {2, {4798, 4801, 4799, 4790}, 2921}};
  // Of these chapters, 0 alone swaps the books of rows 0 to 2, while 1 alone has the remains 4800,
  // so the two choices are separate. Row 3 stands for the books that stay the same.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    board.mem.set8(kChapter, static_cast<std::uint8_t>(c.chapter));
    const std::vector<U> pieces = collapse();
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(board.mem.s32(pieces[k] + 84), c.books[k]) << k;
    EXPECT_EQ(f(pieces[1] + 148), 1.5f * 0.8f);  // the 4801 book, swapped or not
    game.prop_bookshelf_remains(shelf);
    const U r = game.made(kRemains).at(0);
    EXPECT_EQ(board.mem.u32(r + 84), c.remains);
    for (U at = 32; at <= 52; at += 4) EXPECT_EQ(board.mem.u32(r + at), board.mem.u32(shelf + at)) << at;
    EXPECT_EQ(f(r + 148), 1.5f);
  }
}

TEST_F(Bookshelf, PiecesAndRemainsLiveTheirFramesAndBlink) {
  struct Case {
    const char* name;
    U routine, model;
    int lasts, blinkFrom;
  } cases[] = {{"book", kBookFly, 4798, 91, 60}, {"loose piece", kBookFly, kLoose, 180, 60}, {"remains", kRemains, 2921, 81, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const U t = piece(c.model, 50.0f, 0.0f);
    // Word 0 of a task is its routine, so overwriting it turns the flight piece into remains
    // before its first frame.
    board.mem.set32(t, c.routine);
    int end = 0, drawnFrames = 0;
    for (int n = 1; n <= 300 && end == 0; ++n) {
      game.models.clear();
      frame();
      if (!alive(t)) {
        end = n;
        EXPECT_TRUE(game.models.empty());
        break;
      }
      // From blinkFrom on only odd frames draw, so a book first misses frame 60. The remains blink
      // from the start: frames 1, 3 and so on up to 81 make 41. The frame after the last, 92 for a
      // book, ends the task undrawn.
      const bool drawn = n < c.blinkFrom || n % 2 == 1;
      EXPECT_EQ(game.models.size(), drawn ? 1u : 0u) << n;
      drawnFrames += drawn ? 1 : 0;
    }
    EXPECT_EQ(end, c.lasts + 1);
    if (c.routine == kRemains) {
      EXPECT_EQ(drawnFrames, 41);
    }
  }
}

// A book lands at the floor plus its height, leaving with its bounce speed,
// 0.1 lower each landing; after the seventh it sinks.
TEST_F(Bookshelf, BookBouncesEverLowerOnTheFloor) {
  const U b = piece(4798, kFloorLevel + 0.8f, 0.0f);
  board.mem.setf32(b + 852, 0.8f);
  board.mem.setf32(b + 856, 0.6f);
  board.mem.setf32(b + 136, -0.2f);
  board.mem.setf32(b + 120, 0.3f);
  board.mem.set32(b + 796, 100);
  frame();
  // The landing sets the speed to 0.6 and the frame's -0.2 is added after it, giving 0.4. The next
  // bounce is then 0.5, and the sideways speed has grown by one 150th, from 0.3 to 0.302.
  EXPECT_EQ(f(b + 124), 0.6f + -0.2f);
  EXPECT_EQ(f(b + 856), 0.6f - 0.1f);
  EXPECT_EQ(f(b + 120), 0.3f + 0.3f / 150.0f);
  EXPECT_EQ(board.mem.u32(b + 44), 100u);
  int landings = 1;
  F last = 0.6f - 0.1f;
  // 85 more frames stay within the 91 a book lasts. A landing shows as a change of the bounce
  // speed; seven of them take 0.6 to about -0.1, so the book then leaves the floor downwards.
  for (int n = 0; n < 85; ++n) {
    frame();
    if (f(b + 856) != last) ++landings, last = f(b + 856);
  }
  EXPECT_GE(landings, 7);
  EXPECT_LT(f(b + 856), 0.0f);
  EXPECT_LT(f(b + 36), kFloorLevel + 0.8f);
}

TEST_F(Bookshelf, LoosePieceKickedOnlyWhenFallingFastAtTheFloor) {
  // A loose piece counts falling as positive speed, unlike a book: the kick sets -0.4 and a frame
  // adds 0.03. The limit for a kick lies between 0.1 and 0.2, and a piece a whole unit under the
  // floor neither speeds up nor turns.
  struct Case {
    const char* name;
    F y, vy;
    bool kicked, accelerates;
  } cases[] = {{"fast at the floor", kFloorLevel, 0.2f, true, true},
               {"slow at the floor", kFloorLevel, 0.1f, false, true},
               {"fast below the floor", kFloorLevel - 1.0f, 0.2f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const U p = piece(kLoose, c.y, c.vy);
    board.mem.set32(p + 52, 1000);
    board.mem.setf32(p + 120, 0.05f);
    const int draws = drawsOf([&] { frame(); });
    EXPECT_EQ(draws, c.kicked ? 2 : 0);
    if (c.kicked) {
      EXPECT_EQ(f(p + 124), -0.4f + 0.03f);
      // The kick sets the angle to 5461 and the frame's usual step of -910 follows at once,
      // leaving 4551.
      EXPECT_EQ(board.mem.u32(p + 52), 5461u - 910u);
      bool twentieth = false;
      for (int k = -10; k < 10; ++k) twentieth = twentieth || f(p + 120) == static_cast<F>(k) / 20.0f;
      EXPECT_TRUE(twentieth) << f(p + 120);
    } else {
      EXPECT_EQ(f(p + 124), c.accelerates ? c.vy + 0.03f : c.vy);
      EXPECT_EQ(board.mem.u32(p + 52), c.accelerates ? 1000u - 910u : 1000u);
      EXPECT_EQ(f(p + 120), 0.05f);
    }
  }
}

}  // namespace
