// What the bosses share: the aggression level, the four-seat scaling of a
// boss's hit points, the life bar task, the direct camera set-up and the
// camera-facing model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// The tests place the boss record and the task record at these two addresses and reach their
// fields by byte offset.
constexpr U kBoss = 0x510000, kTask = 0x511000;
constexpr U kInPlay = 0x51F4A0, kCameraMode = 0x51F628, kCameraPosition = 0x51F250;
// kLife and kLife2 receive the addresses of the two hit point words, not their values; kBase
// receives the full value from before scaling and kCounted the number of seats.
constexpr U kCounted = 0x50C00E, kLife = 0x50C010, kLife2 = 0x50C014, kBase = 0x50C018;

// Records the life bar's calls and the models drawn; the bar answers -1
// once its closing is over.
struct BossHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> bar;
  std::vector<U> models;
  // How many finishing updates still answer 0 before one answers -1: with 2, the third ends the
  // bar; with 0, the first does.
  I closingFrames = 0;
  void life_bar_init(I x, I y, I maximum) override {
    bar.push_back("init " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(maximum));
  }
  I life_bar_update(I value, I finish) override {
    bar.push_back("update " + std::to_string(value) + " " + std::to_string(finish));
    // The test of finish comes first, so ordinary updates leave closingFrames untouched.
    return finish != 0 && --closingFrames < 0 ? -1 : 0;
  }
  void geo_draw_model(U model) override { models.push_back(model); }
};

struct Bosses : ::testing::Test {
  Board board;
  // Built from board, so board has to stay declared above it.
  BossHost host{board};
  vesk::port::Mem& mem = board.mem;

  void lives(I seat0, I seat1) {
    mem.set32(host.player_rec(0) + 12, static_cast<U>(seat0));
    mem.set32(host.player_rec(1) + 12, static_cast<U>(seat1));
  }
  I level() { return mem.s16(kBoss + 102); }
  // Runs a task's routine as the runner does: false once the task ended.
  bool step(void (BossHost::*routine)(U)) {
    // Both words are written again before each call, so nothing a previous step left there carries
    // over.
    mem.set32(A::kCurrentTask, kTask);
    mem.set32(kTask + 4, A::kNoExit);
    // A task ends by throwing Unwind out of its routine; a plain return means it wants another
    // frame.
    try {
      (host.*routine)(kTask);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
};

// After a lost life the level is 0; it comes back in the frame the calm
// count passes its limit.
TEST_F(Bosses, AggressionReturnsAfterTheCalmFrames) {
  struct Case {
    std::int16_t type;
    std::int16_t players;
    int frames;
  };
  // A second player halves the wait: 1200 to 600 for type 35, 900 to 450 for type 76.
  for (const Case& c : {Case{35, 1, 1200}, Case{76, 1, 900}, Case{35, 2, 600}, Case{76, 2, 450}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.players << " players");
    mem.set16(kBoss + 204, static_cast<std::uint16_t>(c.type));
    mem.set16(kInPlay, static_cast<std::uint16_t>(c.players));
    // The lives at init are what the first update compares with, so they must be set before it.
    lives(3, 3);
    host.boss_aggression_init(kBoss);
    EXPECT_EQ(level(), 1);
    lives(2, 3);
    host.boss_aggression_update(kBoss);
    EXPECT_EQ(level(), 0);
    int frame = 0;
    // The update that saw the loss already counted 1, so after 1200 more the count stands at 1201.
    // The bound of 2000 stops the loop should the level stay at 0.
    while (level() == 0 && frame < 2000) {
      ++frame;
      host.boss_aggression_update(kBoss);
    }
    EXPECT_EQ(frame, c.frames);
    host.boss_aggression_update(kBoss);
    EXPECT_EQ(level(), 1);  // capped
  }
}

TEST_F(Bosses, AGainedLifeRestartsTheCountAndNoPlayersStopIt) {
  mem.set16(kBoss + 204, 35);
  mem.set16(kInPlay, 1);
  lives(3, 0);
  host.boss_aggression_init(kBoss);
  lives(2, 0);
  host.boss_aggression_update(kBoss);
  // 500 frames are well short of the 1200 this type needs alone, so the level is still 0 when the
  // life is gained.
  for (int f = 0; f < 500; ++f) host.boss_aggression_update(kBoss);
  // One from the update that saw the loss, plus the 500 calm ones.
  EXPECT_EQ(mem.s32(kBoss + 768), 501);
  lives(3, 0);  // a life gained
  host.boss_aggression_update(kBoss);
  EXPECT_EQ(level(), 0);
  EXPECT_EQ(mem.s32(kBoss + 768), 1);
  mem.set16(kInPlay, 0);
  // 2000 updates would bring the level back if they counted; with nobody in play the count stays
  // where it was.
  for (int f = 0; f < 2000; ++f) host.boss_aggression_update(kBoss);
  EXPECT_EQ(mem.s32(kBoss + 768), 1);
  EXPECT_EQ(level(), 0);
}

TEST_F(Bosses, FourSeatScalingOfTheHitPoints) {
  struct Case {
    const char* name;
    bool coop;
    float step;
    int seats;
    std::int16_t hp;
    std::int16_t want;
  };
  const Case cases[] = {
      {"three seats, 50 %", true, 0.5f, 3, 600, 900},
      {"a half point rounds up", true, 0.5f, 3, 501, 752},
      {"capped", true, 2.0f, 4, 30000, 32767},
      {"three seats, 200 %", true, 2.0f, 3, 600, 1800},
      {"four seats, 200 %", true, 2.0f, 4, 600, 3000},
      {"two seats", true, 2.0f, 2, 600, 600},
      {"co-op off", false, 2.0f, 4, 600, 600},
  };
  const U hp = kBoss + 112, full = kBoss + 114;
  // Each seat past the second adds step times the base: 501 with three seats at 0.5 gives 751.5,
  // stored as 752, while 30000 with four seats at 2.0 gives 150000 and stops at the signed 16-bit
  // limit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.coop4 = c.coop ? 1 : 0;
    host.coopBossScale = c.step;
    // A seat counts when the first word of its record is 5; 4 leaves it out.
    for (I s = 0; s < 4; ++s) mem.set32(host.player_rec(s), s < c.seats ? 5u : 4u);
    // Cleared for each case, because the co-op off case expects these words to stay zero and
    // earlier cases fill them.
    mem.set8(kCounted, 0);
    mem.set32(kLife, 0);
    mem.set32(kLife2, 0);
    mem.set32(kBase, 0);
    mem.set16(hp, static_cast<std::uint16_t>(c.hp));
    mem.set16(full, static_cast<std::uint16_t>(c.hp));
    host.coop4_boss_scale(hp, full);
    EXPECT_EQ(mem.s16(hp), c.want);
    EXPECT_EQ(mem.s16(full), c.want);
    EXPECT_EQ(mem.u32(kLife), c.coop ? hp : 0u);
    EXPECT_EQ(mem.u32(kLife2), c.coop ? full : 0u);
    EXPECT_EQ(mem.s32(kBase), c.coop ? c.hp : 0);  // the full value before scaling
    EXPECT_EQ(mem.u8(kCounted), c.coop ? std::max(c.seats, 2) : 0);
  }
  // One word named twice is scaled once.
  host.coop4 = 1;
  host.coopBossScale = 0.5f;
  for (I s = 0; s < 4; ++s) mem.set32(host.player_rec(s), s < 3 ? 5u : 4u);
  mem.set16(hp, 600);
  // A second pass over the same word would take 900 on to 1350.
  host.coop4_boss_scale(hp, hp);
  EXPECT_EQ(mem.s16(hp), 900);
}

TEST_F(Bosses, TheLifeBarComesTwentyFramesIntoTheFight) {
  mem.set32(kTask + 24, kBoss);
  mem.set16(kTask + 96, 0);
  mem.set16(kBoss + 112, 300);
  mem.set16(kBoss + 114, 400);
  mem.set32(kCameraMode, 1);
  // In camera mode 1 the task only waits: its state word at +96 stays 0 and no frames are counted.
  for (int f = 0; f < 5; ++f) EXPECT_TRUE(step(&BossHost::boss_life_bar_task));
  EXPECT_EQ(mem.s16(kTask + 96), 0);
  mem.set32(kCameraMode, 2);
  for (int f = 1; f < 20; ++f) EXPECT_TRUE(step(&BossHost::boss_life_bar_task));  // the first counts
  EXPECT_TRUE(host.bar.empty());
  EXPECT_TRUE(step(&BossHost::boss_life_bar_task));
  // The bar is set up with the full value from +114 and then updated with the current one from
  // +112, both in the twentieth frame.
  EXPECT_EQ(host.bar, (std::vector<std::string>{"init 11 1 400", "update 300 0"}));
  host.bar.clear();
  mem.set16(kBoss + 112, 0);
  host.closingFrames = 2;
  EXPECT_TRUE(step(&BossHost::boss_life_bar_task));
  EXPECT_TRUE(step(&BossHost::boss_life_bar_task));
  EXPECT_FALSE(step(&BossHost::boss_life_bar_task));
  EXPECT_EQ(host.bar, (std::vector<std::string>{"update 0 1", "update 0 1", "update 0 1"}));

  // A boss already beaten when the bar would show closes it at once.
  host.bar.clear();
  mem.set16(kTask + 96, 1);
  // State 1 with 19 frames counted puts the next step on the frame that shows the bar.
  mem.set32(kTask + 80, 19);
  // Negative hit points reach the bar as 0, with the finish flag set.
  mem.set16(kBoss + 112, static_cast<std::uint16_t>(-5));
  host.closingFrames = 0;
  EXPECT_FALSE(step(&BossHost::boss_life_bar_task));
  EXPECT_EQ(host.bar, (std::vector<std::string>{"init 11 1 400", "update 0 1"}));
}

TEST_F(Bosses, TheDirectCameraKeepsTheWordsBitForBit) {
  // A NaN with a payload, minus zero, minus infinity and a denormal are among these, values that
  // float handling could alter. They are compared as integers, since a NaN never equals itself and
  // -0 equals +0.
  const U words[6] = {0x7FC00001, 0x80000000, 0x3F800000, 0xFF800000, 0x00000001, 0xC2C80000};
  host.camera_set_direct(words[0], words[1], words[2], words[3], words[4], words[5]);
  for (U k = 0; k < 3; ++k) {
    EXPECT_EQ(mem.u32(0x51EAB0 + 4 * k), words[k]);
    EXPECT_EQ(mem.u32(0x51EAC8 + 4 * k), words[3 + k]);
  }
}

TEST_F(Bosses, TheBillboardFacesTheCamera) {
  const auto place = [&](float x, float y, float z) {
    mem.setf32(kTask + 32, x);
    mem.setf32(kTask + 36, y);
    mem.setf32(kTask + 40, z);
  };
  mem.setf32(kCameraPosition, 10);
  mem.setf32(kCameraPosition + 4, 20);
  mem.setf32(kCameraPosition + 8, 30);
  // Same x and y as the camera, 100 further along z.
  place(10, 20, 130);
  mem.set32(kTask + 52, 0x1234);
  host.coproCalls.clear();
  EXPECT_TRUE(step(&BossHost::billboard_model));
  EXPECT_EQ(host.models, std::vector<U>{5292});
  std::vector<I> fns;
  for (const auto& c : host.coproCalls) fns.push_back(c.fn);
  EXPECT_EQ(fns, (std::vector<I>{15, 5, 18, 21, 20, 22, 19, 6}));
  const U pitch = mem.u32(kTask + 44);
  // The task writes its pitch at +44 during the step, so it is read afterwards; the call gets it
  // less a quarter turn, wrapping as unsigned.
  EXPECT_EQ(host.coproCalls[4].args, std::vector<U>{pitch - 0x4000});
  EXPECT_EQ(host.coproCalls[5].args, std::vector<U>{0x1234});
  // 0x40A00000 is 5.0 as float bits.
  EXPECT_EQ(host.coproCalls[6].args, (std::vector<U>{0x40A00000, 0x40A00000, 0x40A00000}));
  EXPECT_EQ(host.coproCalls[2].args, (std::vector<U>{mem.u32(kTask + 32), mem.u32(kTask + 36), mem.u32(kTask + 40)}));

  // Both paths face the camera alike, folding a pitch past a quarter turn.
  struct Way {
    float x, y, z;
  };
  for (const Way& w : {Way{10, 20, 130}, Way{-50, -40, 80}, Way{60, 90, -70}, Way{0, 0, -40}}) {
    SCOPED_TRACE(testing::Message() << w.x << " " << w.y << " " << w.z);
    place(w.x, w.y, w.z);
    host.pcMode = 0;
    step(&BossHost::billboard_model);
    // Saved now, because the PC Mode step overwrites both angles.
    const U h0 = mem.u32(kTask + 48), p0 = mem.u32(kTask + 44);
    host.pcMode = 1;
    host.coproCalls.clear();
    step(&BossHost::billboard_model);
    EXPECT_NE(host.coproCalls.front().fn, 15);
    // The 16-bit cast measures the difference around the circle: 0x0010 against 0xFFF0 gives 32,
    // not nearly a full turn.
    EXPECT_NEAR(static_cast<std::int16_t>(mem.u32(kTask + 48) - h0), 0, 32);
    EXPECT_NEAR(static_cast<std::int16_t>(mem.u32(kTask + 44) - p0), 0, 32);
  }

  // A creator's model stays; at the camera itself it still draws.
  host.models.clear();
  // With this word nonzero the task draws the model at +84 instead of 5292.
  mem.set16(kTask + 96, 1);
  mem.set32(kTask + 84, 777);
  // Exactly the camera's position, so there is no direction to face in either path.
  place(10, 20, 30);
  for (I pc : {0, 1}) {
    host.pcMode = pc;
    EXPECT_TRUE(step(&BossHost::billboard_model));
  }
  EXPECT_EQ(host.models, (std::vector<U>{777, 777}));
  // The scene's end ends it before it draws.
  mem.set8(0x51EA3D, 1);
  EXPECT_FALSE(step(&BossHost::billboard_model));
  EXPECT_EQ(host.models.size(), 2u);
}

}  // namespace
