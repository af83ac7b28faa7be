// The common zombie kinds 0 to 12: what each entry builds and stores, the
// entrances frame by frame, and the hand-over to the common AI.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// Fixed addresses in the emulated memory. kObj is the zombie record under test, kParams the
// parameter block that record +860 points to, and kPlayerPoint stands in for the point of both
// players. The tests check raw offsets from these, so a change in the record layout has to be
// followed here by hand.
constexpr U kObj = 0x530000, kParams = 0x531000, kPlayerPoint = 0x531100, kRows = 0x90000;
// Routines outside the kinds that a finished entrance leaves in the record. defineKinds registers
// neither, so the tests check the word and stop once one of them is reached.
constexpr U kEnemyMain = 0x77410, kWaitCamera = 0x77350;
constexpr U kCameraFrame = 0x51EB9C, kTargeted = 0x5209A0, kPlaces = 0x51F9F0;

std::string hex(U v) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", v);
  return text;
}

// Logs the services the kinds call, in order.
struct KindHost : TestHost {
  using TestHost::TestHost;
  // Shared by all the overrides below. KindStage::run clears it before each frame, so the tests
  // can compare one frame's calls in exact order.
  std::vector<std::string> log;
  void put(std::string s) { log.push_back(std::move(s)); }
  void body_init(U, I, U motion) override { put("body " + std::to_string(motion)); }
  void creature_type_setup(U) override {}
  void set_motion(U obj, U motion) override {
    put("set " + std::to_string(motion));
    mem.set8(obj + 965, 0);  // a new motion has not ended
  }
  void set_motion_blend(U obj, U motion, I frame, I n) override {
    put("blend " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
    mem.set8(obj + 965, 0);
  }
  // The comma expression logs first and then returns 0, because put itself returns nothing.
  // "depth" in a log is what the tests take as the sign that the zombie can be shot.
  I depth_list_add(U) override { return put("depth"), 0; }
  I attack_slot_take_waiting(U) override { return put("waiting"), 0; }
  I enemy_wait_camera_stop(U) override { return put("camera"), 0; }
  I enemy_target_distance(U) override { return put("target"), 0; }
  void floor_splat_spawn_b(U) override { put("splat"); }
  void sound_cue(U cue) override { put("cue " + hex(cue)); }
  void player_hit(I seat, I notice, I kind) override {
    put("hit " + std::to_string(seat) + " " + std::to_string(notice) + " " + std::to_string(kind));
  }
  void geo_draw_model(U model) override { put("model " + std::to_string(model)); }
};

// One emulated memory, its host and a zombie record ready to run. The fixture derives from it, and
// tests that need clean memory for each case make further ones as locals. The board must be
// declared before the host, which is constructed from it.
struct KindStage {
  Board board;
  KindHost host{board};
  KindStage() {
    host.freshTaskGroup();
    // Type 3, set-up 0; motion rows 100 + r.
    board.mem.set16(kObj + 204, 3);
    // Two steps lead to the motion rows: the pointer at 4 x type 3 = 12, then the first word it
    // points to, for set-up 0. Rows are 8 bytes apart, so row 2 gives motion 102, the one seen in
    // "blend 102 0 5".
    board.mem.set32(0xC6B60 + 12, kRows - 0x10);
    board.mem.set32(kRows - 0x10, kRows);
    for (U r = 0; r < 5; ++r) board.mem.set32(kRows + 8 * r, 100 + r);
    // Two tables of eight motions with different bases, so a logged number tells both the table
    // and the entry: 403 is entry 3 of the first, 506 entry 6 of the second.
    for (U k = 0; k < 8; ++k) board.mem.set16(0x757B8 + 4 * k, static_cast<std::uint16_t>(400 + k));
    for (U k = 0; k < 8; ++k) board.mem.set16(0x757D8 + 4 * k, static_cast<std::uint16_t>(500 + k));
    board.mem.set32(kObj + 88, 1);  // AI on
    board.mem.set16(kObj + 112, 100);
    // Reads as -1 when signed, here and in the next byte, so the tests of kinds 11 and 12 can tell
    // that a place index, even 0, has been written.
    board.mem.set8(kObj + 743, 0xFF);
    board.mem.set8(kObj + 744, 0xFF);
    board.mem.set32(kObj + 860, kParams);
    board.mem.set16(A::kPlayersInPlay, 1);
    // Both seats get a valid point, since some tests set two players in play or give the zombie to
    // seat 1.
    board.mem.set32(host.player_rec(0) + 188, kPlayerPoint);
    board.mem.set32(host.player_rec(1) + 188, kPlayerPoint);
  }
  U u32(U a) { return board.mem.u32(a); }
  I s16(U a) { return board.mem.s16(a); }
  void words(U a, U b) {
    board.mem.set32(kObj + 800, a);
    board.mem.set32(kObj + 804, b);
  }
  U counted() { return board.mem.u16(A::kEnemyCount); }
  // Runs the record's routine, as the runtime would, and returns the log.
  std::vector<std::string> run() {
    // Clearing first limits the log to this call. The member keeps its contents after the return,
    // so a test may also read host.log for the last frame run.
    host.log.clear();
    host.run(u32(kObj), kObj);
    return host.log;
  }
  std::vector<std::string> enter(U routine) {
    // The entry is run at once, so what comes back is the log of the first frame, and later frame
    // counts have to allow for it.
    board.mem.set32(kObj, routine);
    return run();
  }
  // Sets the mark that the current motion is over. It stays until the host's set_motion or
  // set_motion_blend clears it, so a test calls this just before the run that should react.
  void ended() { board.mem.set8(kObj + 965, 0x10); }
  bool has(const std::vector<std::string>& log, const std::string& s) {
    for (const auto& l : log)
      if (l == s) return true;
    return false;
  }
};

struct Kinds : ::testing::Test, KindStage {
  // Makes the random picks of the fixture's own host repeatable. A KindStage created inside a test
  // does not pass through here.
  void SetUp() override { host.rand_seed(1); }
};

using Log = std::vector<std::string>;

// Binds each routine's address to its method, so that run can follow the address word in the
// record. It must be called once for each host, including those of local stages, and the host must
// outlive the bindings because the lambda holds a reference to it.
void defineKinds(TestHost& host) {
  struct Row {
    U address;
    const char* name;
    void (TestHost::*fn)(U);
  };
  const Row rows[] = {
      {0x77110, "kind000_enemy_spawn", &TestHost::kind000_enemy_spawn},
      {0x92D30, "kind1_zombie_wake", &TestHost::kind1_zombie_wake},
      {0x92DC0, "kind1_zombie_wake_wait", &TestHost::kind1_zombie_wake_wait},
      {0x92E10, "kind1_zombie_fight", &TestHost::kind1_zombie_fight},
      {0x92EE0, "kind2_zombie_kick", &TestHost::kind2_zombie_kick},
      {0x92F50, "kind2_zombie_kick_wait", &TestHost::kind2_zombie_kick_wait},
      {0x93030, "kind2_zombie_fight", &TestHost::kind2_zombie_fight},
      {0x93100, "kind003_zombie_jump_down", &TestHost::kind003_zombie_jump_down},
      {0x931A0, "kind003_zombie_jump_down_frame", &TestHost::kind003_zombie_jump_down_frame},
      {0x935A0, "kind004_zombie_turn_walk", &TestHost::kind004_zombie_turn_walk},
      {0x93630, "kind004_zombie_turn_walk_frame", &TestHost::kind004_zombie_turn_walk_frame},
      {0x93720, "kind5_zombie_hidden", &TestHost::kind5_zombie_hidden},
      {0x937A0, "kind5_zombie_hidden_wait", &TestHost::kind5_zombie_hidden_wait},
      {0x93860, "kind5_zombie_fight", &TestHost::kind5_zombie_fight},
      {0x93930, "kind6_zombie_stab", &TestHost::kind6_zombie_stab},
      {0x939A0, "kind6_zombie_stab_frame", &TestHost::kind6_zombie_stab_frame},
      {0x93BE0, "kind7_zombie_drop", &TestHost::kind7_zombie_drop},
      {0x93CC0, "kind7_zombie_drop_frame", &TestHost::kind7_zombie_drop_frame},
      {0x942D0, "kind7_falling_piece", &TestHost::kind7_falling_piece},
      {0x93EC0, "kind008_enemy_rise", &TestHost::kind008_enemy_rise},
      {0x93FA0, "kind008_enemy_rise_frame", &TestHost::kind008_enemy_rise_frame},
      {0x94040, "kind009_enemy_spawn_b", &TestHost::kind009_enemy_spawn_b},
      {0x941E0, "kind10_zombie_scene", &TestHost::kind10_zombie_scene},
      {0x94290, "kind10_zombie_scene_wait", &TestHost::kind10_zombie_scene_wait},
      {0xA13D0, "kind11_ebita_leap", &TestHost::kind11_ebita_leap},
      {0xA1550, "kind11_ebita_leap_frame", &TestHost::kind11_ebita_leap_frame},
      {0xA1900, "kind012_zombie_above", &TestHost::kind012_zombie_above},
      {0xA19D0, "kind012_zombie_above_frame", &TestHost::kind012_zombie_above_frame},
  };
  // The method pointer is copied into the lambda because the rows are gone when this function
  // returns.
  for (const Row& r : rows) host.define(r.address, r.name, [&host, fn = r.fn](U obj) { (host.*fn)(obj); });
}

// What every entry builds: the body motion, the frame count preset, whether
// it is counted in and the routine it leaves in the record.
TEST_F(Kinds, Entries) {
  struct Case {
    U entry;
    U body;
    I frames;  // -1: rand() mod 10, 0: none
    bool counted;
    U routine;
  };
  const Case cases[] = {
      {0x77110, 101, -1, true, kWaitCamera}, {0x92D30, 540, 25, true, 0x92DC0},
      {0x92EE0, 337, 32, true, 0x92F50},     {0x93100, 641, 15, true, 0x931A0},
      {0x935A0, 658, 20, true, 0x93630},     {0x93720, 515, 0, false, 0x937A0},
      {0x93930, 516, 0, true, 0x939A0},      {0x93BE0, 624, 0, true, 0x93CC0},
      {0x93EC0, 100, -1, true, 0x93FA0},     {0x94040, 100, -1, true, kWaitCamera},
      {0x941E0, 100, -1, true, 0x94290},     {0xA13D0, 570, 0, true, 0xA1550},
      {0xA1900, 594, -1, true, 0xA19D0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.entry));
    // A new stage for each entry keeps the enemy count, the record and the random state of one
    // case out of the next.
    KindStage t;
    defineKinds(t.host);
    // Word B 1 selects motion row 1 for kind 0, hence its expected body motion of 100 + 1 = 101.
    t.words(0, 1);
    t.board.mem.set8(kParams, 3);      // kind 7 and 8: type 3
    t.board.mem.set8(kParams + 3, 1);  // word B 1
    // A move of 40 frames is still going after the entry's first frame, so kinds 7 and 8 are
    // caught in their frame routines. Their own tests use 4 to reach the end.
    t.board.mem.set32(kParams + 16, 40);
    t.board.mem.setf32(kCameraFrame, 0);
    const Log log = t.enter(c.entry);
    // Stops this test before log[0] is read from an empty log.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "body " + std::to_string(c.body));
    // Presets: a fixed count (a frame run at once may add one), or rand() mod 10.
    if (c.frames > 0) {
      EXPECT_GE(t.board.mem.s32(kObj + 248), c.frames);
      EXPECT_LE(t.board.mem.s32(kObj + 248), c.frames + 1);
    }
    if (c.frames == -1) {
      // The pick is 9 at most and a frame run at once may add one, so 10 is the highest value
      // allowed.
      EXPECT_LT(t.board.mem.s32(kObj + 248), 11);
    }
    // Kind 5 is the one entry here that is not counted in yet; its own test shows the count rising
    // when its flag is set.
    EXPECT_EQ(t.counted(), c.counted ? 1u : 0u);
    EXPECT_EQ(t.u32(kObj), c.routine);
    EXPECT_EQ(t.s16(kObj + 92), 0);
    EXPECT_EQ(t.board.mem.u32(A::kCreatureType), 3u);
  }
}

TEST_F(Kinds, Kind0WalkLevelsByWordB) {
  defineKinds(host);
  struct Case {
    U b;
    I low, high;  // the walk levels it may pick
  };
  const Case cases[] = {{6, 2, 7}, {7, 6, 7}, {8, 8, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b);
    std::vector<bool> seen(9);
    KindStage t;
    defineKinds(t.host);
    // Many seeds, spread out by the multiplier, so that each level in the range turns up at least
    // once for the check after the loop.
    for (U seed = 0; seed < 60; ++seed) {
      t.board.mem.set32(A::kRandState, seed * 7919);
      // The entry leaves 1 in word B, so both words must be written again for every seed.
      t.words(3, c.b);
      const Log log = t.enter(0x77110);
      const I level = t.board.mem.s32(kObj + 816);
      // These are ASSERTs because the level is used as an index into seen, which has nine entries.
      ASSERT_GE(level, c.low);
      ASSERT_LE(level, c.high);
      seen[static_cast<U>(level)] = true;
      // The stage fills the table for levels 0 to 7 only; level 8 has the fixed motion 647
      // instead. Level 5, for example, gives 405.
      const U expected = c.b == 8 ? 647 : 400 + static_cast<U>(level);  // the level's walk motion
      EXPECT_EQ(log[0], "body " + std::to_string(expected));
      EXPECT_EQ(t.u32(kObj + 804), 1u);
      EXPECT_EQ(t.s16(kObj + 96), 1);
      // Word A 3 gives a delay of 30 here, while the same 3 gives 15 with word B 2 below.
      EXPECT_EQ(t.board.mem.s32(kObj + 748), 30);
      EXPECT_EQ(log.back(), "camera");
    }
    // Shows that the range is reached in full, not merely respected: word B 7 must produce both 6
    // and 7.
    for (I l = c.low; l <= c.high; ++l) EXPECT_TRUE(seen[static_cast<U>(l)]) << l;
  }
  // Word B 2: the hurt gait, A x 5 frames of delay.
  words(3, 2);
  enter(0x77110);
  EXPECT_EQ(board.mem.s32(kObj + 748), 15);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
  EXPECT_EQ(s16(kObj + 96), 2);
}

TEST_F(Kinds, Kind1ShootableFromFrameThirty) {
  defineKinds(host);
  words(4, 5);  // delay 4 x 5, stage flag 5
  enter(0x92D30);
  for (int frame = 0; frame < 29; ++frame) {
    // The motion frame is set by hand, since the logging host does not play motions.
    board.mem.set16(kObj + 244, static_cast<std::uint16_t>(frame));
    EXPECT_FALSE(has(run(), "depth"));
  }
  // Frame 30 sets the stage flag named by word B and moves the record to the fight routine. The
  // run after it is the one that must log "depth".
  board.mem.set16(kObj + 244, 30);
  run();
  EXPECT_EQ(board.mem.u8(A::kItemFlags + 5), 1);
  EXPECT_EQ(u32(kObj), 0x92E10u);
  EXPECT_EQ(run(), (Log{"depth"}));
  ended();
  // The hand-over in order: waiting slot, blend into the walk of row 2, target, and still a depth
  // entry in the same frame, so the zombie does not drop out for a frame.
  EXPECT_EQ(run(), (Log{"waiting", "blend 102 0 5", "target", "depth"}));
  EXPECT_EQ(s16(kObj + 92), 1);
  EXPECT_EQ(s16(kObj + 96), 2);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
  EXPECT_EQ(board.mem.s32(kObj + 748), 20);
  EXPECT_EQ(u32(kObj), kEnemyMain);
}

TEST_F(Kinds, Kind2ShootableFromMotion673) {
  defineKinds(host);
  words(0, 3);
  enter(0x92EE0);
  std::vector<std::string> all;
  int frames = 0;
  // The cap of 200 ends the loop if the routine never leaves its wait; the exact count below then
  // fails.
  while (u32(kObj) == 0x92F50 && frames < 200) {
    for (const auto& l : run()) all.push_back(l);
    ++frames;
  }
  // 16 frames to 48, the kick's sound, 51 frames, 16 frames back to 32.
  EXPECT_EQ(frames, 16 + 51 + 16);
  // These two lines are all that 83 frames may log, which also proves that no "depth" came during
  // the kick.
  EXPECT_EQ(all, (Log{"cue A01102", "set 673"}));
  EXPECT_EQ(run(), (Log{"depth"}));
  ended();
  EXPECT_EQ(run(), (Log{"waiting", "blend 103 0 5", "target", "depth"}));
  // Word B 3 gives both the row, seen as blend 103, and this value.
  EXPECT_EQ(s16(kObj + 96), 3);
}

TEST_F(Kinds, Kind3LandsOnceOnTheFloor) {
  defineKinds(host);
  words(0, 2);
  // Floor at 0 and a start at height 1 make the fall short but longer than one frame.
  board.mem.setf32(A::kDefaultFloor, 0);
  board.mem.setf32(kObj + 36, 1.0f);
  enter(0x93100);
  // Compared as raw bits, so the stored float must match exactly, with no rounding allowance.
  EXPECT_EQ(u32(kObj + 136), 0xBCDF0123u);
  // Falls until the height is not above the floor: y after n frames is
  // 1 - g n (n + 1) / 2.
  int frames = 1, splats = 0;
  std::vector<std::string> all;
  // Runs until the routine word changes, not until the floor is reached, so a second splat after
  // touch-down would be counted too.
  while (u32(kObj) == 0x931A0 && frames < 200) {
    for (const auto& l : run()) all.push_back(l);
    ++frames;
  }
  for (const auto& l : all) splats += l == "splat";
  EXPECT_EQ(splats, 1);
  EXPECT_TRUE(has(all, "cue A0125B"));
  // Exact equality holds only if the height is set to the floor on landing, as the last step of
  // the fall need not end at 0.
  EXPECT_EQ(board.mem.f32(kObj + 36), 0.0f);
  EXPECT_EQ(u32(kObj), kEnemyMain);
  EXPECT_EQ(s16(kObj + 96), 2);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
  EXPECT_EQ(board.mem.s32(kObj + 248), 65);
}

TEST_F(Kinds, Kind4TurnsThenWalks) {
  defineKinds(host);
  words(3, 2);
  enter(0x935A0);
  int frames = 0;
  while (u32(kObj) == 0x93630 && frames < 100) run(), ++frames;
  EXPECT_EQ(frames, 48 - 21);  // from the preset 20, one frame run at once
  // run clears the log each time, so this is the last frame alone. The blend takes 10 frames here,
  // against 5 for kinds 1 and 2.
  EXPECT_EQ(host.log, (Log{"waiting", "blend 102 0 10", "target", "depth"}));
  EXPECT_EQ(board.mem.s32(kObj + 748), 15);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
  EXPECT_EQ(s16(kObj + 92), 1);
}

TEST_F(Kinds, Kind5HiddenUntilItsFlag) {
  defineKinds(host);
  // Entry 3 of a table of words, for creature type 3: 4 x 3 = 12. The odd number makes the drawn
  // model easy to recognise.
  board.mem.set32(0x76470 + 12, 4321);
  // Word A is the number of the stage flag it waits for, here item flag 7.
  words(7, 0);
  const Log first = enter(0x93720);
  EXPECT_TRUE(has(first, "model 4321"));
  for (int k = 0; k < 100; ++k) {
    const Log log = run();
    EXPECT_FALSE(has(log, "depth"));
  }
  EXPECT_EQ(counted(), 0u);
  // The run that sees the flag counts the zombie in and changes its routine; only the next run is
  // checked for "depth".
  board.mem.set8(A::kItemFlags + 7, 1);
  run();
  EXPECT_EQ(counted(), 1u);
  EXPECT_EQ(u32(kObj), 0x93860u);
  EXPECT_EQ(run(), (Log{"depth"}));
}

TEST_F(Kinds, Kind6StrikesSeatZeroInATwoPlayerGame) {
  defineKinds(host);
  board.mem.set16(A::kPlayersInPlay, 2);
  enter(0x93930);
  for (int k = 0; k < 29; ++k) EXPECT_EQ(run(), (Log{"depth"}));  // the delay of 30 frames
  // The wait is over: the strike motion starts with its sound in the same frame, ahead of the
  // depth entry.
  EXPECT_EQ(run(), (Log{"blend 517 0 5", "cue A01313", "depth"}));
  // The blow belongs to a frame of the motion, set by hand here. With two players in play it still
  // goes to seat 0.
  board.mem.set16(kObj + 244, 21);
  EXPECT_EQ(run(), (Log{"hit 0 1 0", "depth"}));
  ended();
  const Log log = run();
  EXPECT_EQ(log[0], "blend 516 0 5");
  // Shot: it dies without a life test.
  board.mem.set32(kObj + 88, 0x101);
  // Selects seat 1 for the shot. That player's word +8 is zeroed next, so the 80 found afterwards
  // comes from this run alone.
  board.mem.set8(kObj + 747, 1);
  board.mem.set32(host.player_rec(1) + 8, 0);
  run();
  EXPECT_EQ(u32(kObj), 0x76B80u);
  EXPECT_EQ(board.mem.u32(host.player_rec(1) + 8), 80u);
}

TEST_F(Kinds, Kind7DropsThenLandsAsKind3) {
  defineKinds(host);
  board.mem.set8(kParams, 3);
  board.mem.set8(kParams + 2, 1);
  board.mem.set8(kParams + 3, 0);
  board.mem.setf32(kParams + 8, -0.5f);
  board.mem.set32(kParams + 16, 4);
  board.mem.setf32(kObj + 36, 10);
  const Log log = enter(0x93BE0);
  EXPECT_TRUE(has(log, "model 5762"));  // the falling piece, drawn at once
  EXPECT_TRUE(has(log, "cue A01470"));
  for (int k = 0; k < 3; ++k) run();
  // Four frames at -0.5 from height 10: one inside enter and three in the loop, 10 - 4 x 0.5 = 8.
  EXPECT_EQ(board.mem.f32(kObj + 36), 8.0f);
  EXPECT_EQ(u32(kObj), 0x931A0u);
  // The same motion 641 and frame 15 that kind 3 starts with, so the rest of the fall runs in kind
  // 3's frame routine.
  EXPECT_EQ(host.log[0], "blend 641 15 5");
}

TEST_F(Kinds, Kind8RisesUnshootable) {
  defineKinds(host);
  board.mem.set8(kParams, 3);
  board.mem.set8(kParams + 2, 2);
  board.mem.set8(kParams + 3, 2);
  board.mem.setf32(kParams + 8, 0.25f);
  board.mem.set32(kParams + 16, 4);
  EXPECT_FALSE(has(enter(0x93EC0), "depth"));
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(has(run(), "depth"));
  // Four steps of 0.25, the first taken by enter, end at 1.0.
  EXPECT_EQ(board.mem.f32(kObj + 36), 1.0f);
  EXPECT_EQ(u32(kObj), kWaitCamera);
  // Byte +2 of the parameters acts as word A does elsewhere: 2 x 5 = 10 frames of delay.
  EXPECT_EQ(board.mem.s32(kObj + 748), 10);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
}

TEST_F(Kinds, Kind9And10) {
  defineKinds(host);
  words(1, 2);
  EXPECT_EQ(enter(0x94040), (Log{"body 506", "camera"}));
  EXPECT_EQ(u32(kObj + 800), 0u);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
  // Kind 10 waits unseen, then leaves at camera frame 623 (a route enemy
  // sets the route flag).
  KindStage t;
  defineKinds(t.host);
  // Bit 0 keeps the AI on and bit 21 marks the route enemy.
  t.board.mem.set32(kObj + 88, 1 | 1u << 21);
  EXPECT_EQ(t.enter(0x941E0), (Log{"body 100"}));
  t.board.mem.setf32(kCameraFrame, 622.9f);
  EXPECT_TRUE(t.run().empty());
  t.board.mem.setf32(kCameraFrame, 623.0f);
  // Leaving surfaces as an exception out of run, so the route flag can only be checked after it
  // has been caught.
  EXPECT_ANY_THROW(t.run());
  EXPECT_EQ(t.board.mem.u8(A::kRouteFlag), 1);
  // Released by its stage flag.
  KindStage s;
  defineKinds(s.host);
  s.enter(0x941E0);
  s.board.mem.set8(0x51E952, 1);
  s.run();
  EXPECT_EQ(s.u32(kObj), kWaitCamera);
}

TEST_F(Kinds, Kind11LeapsAndStrikes) {
  defineKinds(host);
  board.mem.setf32(kObj + 40, 100);
  // Place 0 begins at kPlaces. Its float at +16 is given a value of its own so that the copy into
  // record +936 can be recognised at the end.
  board.mem.setf32(kPlaces + 16, 44);
  enter(0xA13D0);
  EXPECT_EQ(board.mem.u8(kPlaces), 1);
  EXPECT_EQ(u32(kPlaces + 4), kObj);
  EXPECT_EQ(board.mem.s8(kObj + 744), 0);
  EXPECT_EQ(board.mem.u8(kTargeted), 1);
  ended();
  EXPECT_TRUE(has(run(), "set 569"));
  // Moves the zombie from 100 to 20, near enough for the leap to turn into the strike motion 571.
  board.mem.setf32(kObj + 40, 20);
  EXPECT_TRUE(has(run(), "set 571"));
  ended();
  const Log log = run();
  EXPECT_TRUE(has(log, "hit 0 1 1"));
  EXPECT_EQ(board.mem.u8(kTargeted), 0);
  // This kind joins the AI with 9 here, where kinds 1, 4 and 12 leave 1.
  EXPECT_EQ(s16(kObj + 92), 9);
  EXPECT_EQ(u32(kObj), kEnemyMain);
  EXPECT_EQ(board.mem.f32(kObj + 936), 44.0f);
}

TEST_F(Kinds, Kind12ForTheOtherSeatOfALonePlayerNeverStrikes) {
  for (I seat : {0, 1}) {
    SCOPED_TRACE(seat);
    KindStage t;
    defineKinds(t.host);
    t.board.mem.set8(kObj + 44, static_cast<std::uint8_t>(seat));
    t.words(0, 1);
    t.enter(0xA1900);
    EXPECT_EQ(t.board.mem.s8(kObj + 743), seat + 2);
    // Places are 20 bytes apart with the owner at +4. Seat 1 takes place 3, so its owner word is
    // at kPlaces + 64.
    EXPECT_EQ(t.u32(kPlaces + 20 * static_cast<U>(seat + 2) + 4), kObj);
    t.board.mem.setf32(kCameraFrame, 300);
    std::vector<std::string> all;
    for (int k = 0; k < 40; ++k)
      for (const auto& l : t.run()) all.push_back(l);
    // One player is in play, so only the zombie of seat 0 may land its blow; the other runs the
    // same 40 frames without a hit.
    EXPECT_EQ(t.has(all, "hit 0 1 0"), seat == 0);
    t.ended();
    t.run();
    EXPECT_EQ(t.u32(kObj), kEnemyMain);  // joins the AI either way
    EXPECT_EQ(t.s16(kObj + 92), 1);
  }
}

}  // namespace
