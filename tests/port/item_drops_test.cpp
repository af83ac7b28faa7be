// Item drops: the life item, the gold coin and the gold frog from a broken
// prop to their reward, and the sparkles' colour blend.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kDefault = 0x3B160, kLifeItem = 0x3D260, kCoin = 0x3D680, kFrogInit = 0x429B0, kGift = 0x1E200;
constexpr U kBounce = 0x40520, kSparkle = 0x42C20, kSplash = 0x42AB0;
constexpr U kFloor = 0x51EA40, kChapter = 0x51F9D1, kRand = 0x53E380, kTakenCue = 0xA01351;
constexpr U kScore0 = 0x51F284 + 8, kScore1 = 0x51F284 + 204 + 8;
constexpr F kFloorLevel = -3.5f;

struct Drops : ::testing::Test, PropStage {
  std::vector<U> gifts;
  void SetUp() override {
    board.mem.setf32(kFloor, kFloorLevel);
    board.mem.setf32(0x51EAB8, -50.0f);  // the camera eye, behind the props
    game.define(kGift, "hostage_gift_task", [this](U t) {
      gifts.push_back(t);
      game.task_exit();
    });
    for (int n : {0, 15}) rom.row(n, PropRow::of(n));
  }
  // A prop of number 15 that breaks at its first hit, with its drop flags,
  // shot by seat 0 and broken; the reward it left.
  U breakProp(U flags, U reward) {
    group = game.freshTaskGroup();
    PropRow row = PropRow::of(15);
    row.models[1] = 0;
    rom.row(15, row);
    rom.routine(15, kDefault);
    const U p = spawn({.prop = 15, .flags = flags, .at = {4.0f, 1.0f, 30.0f}, .angles = {0, 0x1200, 0}});
    frame();
    frame({{p, 0}});
    game.created.clear();
    frame();
    const auto made = game.made(reward);
    return made.empty() ? 0 : made[0];
  }
  // Frames until the task ends; how many it lived.
  int runOut(U task, int most = 400) {
    for (int n = 1; n <= most; ++n) {
      frame();
      if (!alive(task)) return n;
    }
    return 0;
  }
};

TEST_F(Drops, LifeItemGoesToItsShooterAndBlinksUnderItsSparkle) {
  const U item = breakProp(1u << 5, kLifeItem);
  ASSERT_NE(item, 0u);
  EXPECT_EQ(board.mem.u32(item + 84), 786u);
  EXPECT_EQ(board.mem.f32(item + 36), (kFloorLevel + PropRow::of(15).height) - PropRow::of(15).height + 2.0f);
  frame({{item, 1}});
  game.models.clear();
  game.cues.clear();
  frame();
  EXPECT_EQ(game.cues, std::vector<U>{kTakenCue});
  ASSERT_EQ(gifts.size(), 1u);
  EXPECT_EQ(board.mem.u8(gifts[0] + 747), 1u);
  // Taken: it draws under the sparkle (models 737 to 785) in odd frames and
  // ends 121 frames after.
  const int lived = runOut(item);
  EXPECT_EQ(lived, 121);
  std::vector<U> sparkles;
  int items = 0;
  for (U m : game.drawnModels()) {
    if (m >= 737 && m <= 785) sparkles.push_back(m);
    if (m == 786) ++items;
  }
  std::vector<U> expected;
  for (U m = 737; m <= 785; ++m) expected.push_back(m);
  EXPECT_EQ(sparkles, expected);
  EXPECT_EQ(items, 61);  // +80 odd from 1 to 121
  EXPECT_EQ(game.cues.size(), 1u);
}

TEST_F(Drops, LifeItemInFourSeatCoopGoesToTheSeatThatShot) {
  struct Case {
    std::vector<int> seats;
    int gift;
  } cases[] = {{{2}, 2}, {{0, 2}, 0}, {{0}, 0}, {{3}, 3}, {{1, 3}, 1}};
  game.coop4 = 1;
  for (const Case& c : cases) {
    gifts.clear();
    const U item = breakProp(1u << 5, kLifeItem);
    std::vector<std::pair<U, int>> shots;
    for (int s : c.seats) shots.emplace_back(item, s);
    frame(shots);
    frame();
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(board.mem.u8(gifts[0] + 747), c.gift) << c.seats.size();
  }
}

TEST_F(Drops, InChapter3TheDropEndsThePropAndKeepsItsHeading) {
  for (int chapter : {0, 3}) {
    board.mem.set8(kChapter, static_cast<std::uint8_t>(chapter));
    const U item = breakProp(1u << 5, kLifeItem);
    ASSERT_NE(item, 0u);
    if (chapter == 3) {
      EXPECT_EQ(board.mem.u32(item + 48), 0x1200u);
    } else {
      EXPECT_NE(board.mem.u32(item + 48), 0x1200u);  // turned to the camera
    }
  }
}

TEST_F(Drops, OnlyTheLifeItemOfTwoDropFlags) {
  const U item = breakProp(1u << 5 | 1u << 6, kLifeItem);
  EXPECT_NE(item, 0u);
  EXPECT_TRUE(game.made(kCoin).empty());
}

TEST_F(Drops, GoldCoinPaysTwoHundredNotBelowZero) {
  struct Case {
    I score, after;
    std::uint8_t noScoring;
  } cases[] = {{-150, 50, 0}, {-250, 0, 0}, {1000, 1200, 0}, {1000, 1000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    game.noScoring = c.noScoring;
    board.mem.set32(kScore0, static_cast<U>(c.score));
    const U coin = breakProp(1u << 6, kCoin);
    ASSERT_NE(coin, 0u);
    EXPECT_EQ(board.mem.f32(coin + 36), static_cast<F>(static_cast<double>(kFloorLevel) + 0.22));
    frame({{coin, 0}});
    game.cues.clear();
    game.created.clear();
    frame();
    EXPECT_EQ(board.mem.s32(kScore0), c.after);
    // Cue, sparkle and tumbling copy whether or not points are kept.
    EXPECT_EQ(game.cues, std::vector<U>{kTakenCue});
    EXPECT_EQ(game.made(kSparkle).size(), 1u);
    ASSERT_EQ(game.made(kBounce).size(), 1u);
    const U copy = game.made(kBounce)[0];
    const U heading = board.mem.u32(copy + 48);
    frame();
    EXPECT_EQ(board.mem.u32(copy + 48) - heading, 4096u);
    EXPECT_EQ(runOut(coin), 179);  // 180 frames after the one it was taken in
  }
  game.noScoring = 0;
}

TEST_F(Drops, BothSeatsAtOnceDrawOnceForTheScoringSeat) {
  for (U pick : {0u, 1u}) {
    board.mem.set32(kScore0, 0);
    board.mem.set32(kScore1, 0);
    const U coin = breakProp(1u << 6, kCoin);
    frame({{coin, 0}, {coin, 1}});
    seedNext(pick);
    const U before = board.mem.u32(kRand);
    frame();
    // The shooter's draw, then the tumbling copy's 14.
    U state = before;
    for (int k = 0; k < 15; ++k) state = state * 1103515245u + 12345u;
    EXPECT_EQ(board.mem.u32(kRand), state);
    EXPECT_EQ(board.mem.s32(pick == 0 ? kScore0 : kScore1), 200);
    EXPECT_EQ(board.mem.s32(pick == 0 ? kScore1 : kScore0), 0);
  }
}

TEST_F(Drops, GoldFrogPaysAThousandAndLeapsAway) {
  board.mem.set32(kScore1, 5);
  const U frog = breakProp(1u << 7, kFrogInit);
  ASSERT_NE(frog, 0u);
  EXPECT_EQ(game.callsOf("body_init 91 178"), 1);
  EXPECT_EQ(game.callsOf("creature_type_setup"), 1);
  EXPECT_EQ(board.mem.u32(0x51FDB4), 91u);
  frame({{frog, 1}});
  game.calls.clear();
  game.created.clear();
  game.cues.clear();
  frame();
  EXPECT_EQ(board.mem.s32(kScore1), 1005);
  EXPECT_EQ(game.cues, std::vector<U>{kTakenCue});
  EXPECT_EQ(game.callsOf("set_motion 179"), 1);
  EXPECT_EQ(game.made(kSplash).size(), 1u);
  EXPECT_EQ(game.made(kSparkle).size(), 1u);
  // The leap: 90 frames, drawn in every frame until 40, then in odd ones.
  game.calls.clear();
  std::vector<bool> drawn;
  for (int n = 1; n <= 91 && alive(frog); ++n) {
    const int before = game.callsOf("object_draw");
    frame();
    if (alive(frog)) drawn.push_back(game.callsOf("object_draw") > before);
  }
  ASSERT_EQ(drawn.size(), 90u);
  for (int k = 1; k <= 90; ++k) EXPECT_EQ(drawn[static_cast<std::size_t>(k - 1)], k < 40 || k % 2 == 1) << k;
  EXPECT_FALSE(alive(frog));
  EXPECT_EQ(game.callsOf("body_free_parts"), 1);
}

TEST_F(Drops, ColourBlend) {
  EXPECT_EQ(game.colour_blend32(0xFF44, 0xFE52, 0), 0xFF44);
  for (U t : {0u, 5u, 17u, 31u}) EXPECT_EQ(game.colour_blend32(0xFF44, 0xFE52, t + 32), game.colour_blend32(0xFF44, 0xFE52, t));
  // Each 5-bit channel moved by the share t / 32 with the quotient truncated,
  // its lowest bit cleared unless it is 31; computed here in doubles.
  const auto blend = [](U a, U b, int t) {
    t %= 32;
    U out = 0x8000;
    for (int at : {0, 5, 10}) {
      const int ca = static_cast<int>((a >> at) & 31), cb = static_cast<int>((b >> at) & 31);
      const int c = ca + static_cast<int>(std::trunc((cb - ca) * t / 32.0));
      out |= static_cast<U>(c == 31 ? c : c & 0x1E) << at;
    }
    return static_cast<I>(out);
  };
  const U pairs[][2] = {{0xFF44, 0xFE52}, {0xABDE, 0x9ADF}, {0x801F, 0xFC00}, {0xFFFF, 0x8000}, {0x0000, 0x7FFF}};
  for (const auto& p : pairs)
    for (int t : {0, 1, 7, 15, 16, 30, 31, 33, 63})
      EXPECT_EQ(game.colour_blend32(p[0], p[1], static_cast<U>(t)), blend(p[0], p[1], t)) << std::hex << p[0] << " " << p[1] << " " << t;
}

}  // namespace
