// The runtime around the hits on players and the shots on people: the log
// lines of the seats hurt, the typing mode's hold of projectiles, the
// people-shot tally, and the notices and voices of seats 3 and 4.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/runtime_board.h"

namespace {

using vesk::game::gQwelProjectileHold;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kCameraMode = 0x51F628, kMode = 0x51F494, kInPlay = 0x51F4A0, kLastVictim = 0x50C00D;
constexpr U kPoint = 0x530000, kTask = 0x531000;
constexpr U kNoticeCues = 0xCA660;

// A game with the seats in play, three lives each.
struct HitHooks : ::testing::Test {
  RuntimeBoard b;
  std::vector<U> cues;

  void SetUp() override {
    b.mem.set16(kMode, 4);
    b.mem.set32(kCameraMode, 2);
    b.mem.set16(kInPlay, 2);
    b.rt.cueLog = &cues;
    for (U k = 0; k < 8; ++k) b.mem.set32(kNoticeCues + 4 * k, 0xA01300 + k);
    seats();
  }
  void seats() {
    for (I s = 0; s < b.rt.seat_count(); ++s) {
      const U p = b.rt.player_rec(s);
      b.mem.set32(p, 5);
      b.mem.set32(p + 12, 3);
      b.mem.set32(vesk::game::Runtime::invuln_at(s), 0);
      b.mem.set32(p + 180, 0);
    }
  }
  void coop() {
    b.rt.coop4 = 1;
    b.mem.set8(kLastVictim, 3);  // the next strike passed on goes to seat 1
    seats();
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    out.swap(b.logged);
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(HitHooks, AHitLogsTheSeatItHurt) {
  struct Case {
    const char* name;
    bool coop;
    I seat;
    I invulnSeat;  // a seat already invulnerable; -1 none
    U timer;       // its timer: 90 in the frame of the hit that started it
    Lines want;
  };
  const Case cases[] = {
      {"seat 1", false, 0, -1, 0, {"player 1 hit: lives 2"}},
      {"seat 2", false, 1, -1, 0, {"player 2 hit: lives 2"}},
      {"an invulnerable seat", false, 1, 1, 40, {}},
      {"a strike blocked in the frame of a hit", false, 0, 0, 90, {}},
      {"a third seat outside co-op", false, 2, -1, 0, {}},
      {"co-op: the seat the strike went to", true, 1, -1, 0, {"player 1 hit: lives 2"}},
      {"co-op: a fourth seat", true, 3, -1, 0, {"player 4 hit: lives 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.coop4 = 0;
    if (c.coop) coop();
    seats();
    if (c.invulnSeat >= 0) b.mem.set32(vesk::game::Runtime::invuln_at(c.invulnSeat), c.timer);
    b.rt.player_hit(c.seat, 1, 0);
    EXPECT_EQ(lines(), c.want);
  }
  // Co-op with every seat invulnerable: nobody is hurt, nothing is logged.
  coop();
  for (I s = 0; s < 4; ++s) b.mem.set32(vesk::game::Runtime::invuln_at(s), 40);
  b.rt.player_hit(0, 1, 0);
  EXPECT_EQ(lines(), Lines{});
}

// The notice trace is read once a process: checked in a fresh copy of the
// test program, with it set. It shows the notice argument and the seat's
// notice flag as it was before the strike, with and without co-op.
TEST_F(HitHooks, TheNoticeTraceAddsTheShakeToTheLines) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [this] {
    setenv("VESK_TRACE_NOTICE", "1", 1);
    coop();
    b.rt.player_hit(1, 1, 0);
    const Lines coopLines = lines();
    b.rt.coop4 = 0;
    seats();
    b.rt.player_hit(0, 1, 0);
    const Lines plain = lines();
    const bool ok = coopLines == Lines{"player 1 hit: lives 2 shake 1 b4 0"} &&
                    plain == Lines{"player 1 hit: lives 2 shake 1 b4 0"};
    if (!ok)
      for (const Lines& ls : {coopLines, plain})
        for (const std::string& l : ls) std::fprintf(stderr, "%s\n", l.c_str());
    std::_Exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(HitHooks, AProjectileHitLogsUnlessTheTypingModeHoldsIt) {
  b.mem.setf32(kPoint, 100.0f);  // right of the middle: seat 2
  b.mem.set16(kInPlay, 2);
  b.mem.setf32(kPoint + 8, 496.0f);
  gQwelProjectileHold = [] { return true; };
  EXPECT_EQ(b.rt.projectile_hit_player(kPoint, 0, 0), 0);
  EXPECT_EQ(b.mem.u32(b.rt.player_rec(1) + 12), 3u);
  EXPECT_EQ(lines(), Lines{});
  gQwelProjectileHold = [] { return false; };
  EXPECT_EQ(b.rt.projectile_hit_player(kPoint, 0, 0), 1);
  EXPECT_EQ(lines(), Lines{"player 2 hit by a projectile: lives 2"});
  gQwelProjectileHold = nullptr;
  EXPECT_EQ(b.rt.projectile_hit_player(kPoint, 0, 0), 1);  // invulnerable now
  EXPECT_EQ(lines(), Lines{});
  coop();  // four seats: the hit goes to the next seat in turn
  EXPECT_EQ(b.rt.projectile_hit_player(kPoint, 0, 0), 1);
  EXPECT_EQ(lines(), Lines{"player 1 hit by a projectile: lives 2"});
}

// The effect tasks, run by their routine addresses: the shot counts once,
// on the effect's first frame.
TEST_F(HitHooks, AShotPersonIsCountedAndLoggedOnce) {
  for (int frame = 0; frame < 3; ++frame) {
    b.rt.frameNumber = 12 + static_cast<U>(frame);
    b.mem.set32(kTask + 80, static_cast<U>(frame));
    b.mem.set8(kTask + 747, 5);  // seat 2, in the low two bits
    b.rt.run(0x1DCD0, kTask);
    EXPECT_EQ(b.mem.u32(kTask + 80), static_cast<U>(frame + 1));
  }
  EXPECT_EQ(b.rt.peopleShot, (std::array<I, 4>{0, 1, 0, 0}));
  EXPECT_EQ(lines(), Lines{"hostage shot by a player (frame 12)"});
  for (int frame = 0; frame < 2; ++frame) {
    b.mem.set32(kTask + 80, static_cast<U>(frame));
    b.rt.run(0x1DB30, kTask);
  }
  EXPECT_EQ(b.rt.peopleShot, (std::array<I, 4>{0, 1, 0, 0}));  // the game's researcher rule counts those
  EXPECT_EQ(lines(), Lines{"researcher shot by a player (frame 14)"});
}

// Seats 3 and 4 show a notice for 60 frames with the kind's sound, and their
// voice five frames in; a request while it shows starts nothing.
TEST_F(HitHooks, SeatsThreeAndFourShowNoticesWithSoundAndVoice) {
  coop();
  const auto frame = [&](std::uint64_t f) {
    b.rt.frameNumber = f;
    b.rt.hit_screen_shake();
  };
  const auto request = [&](I seat, I kind) {
    b.mem.set32(b.rt.player_rec(seat) + 180, 1);
    b.mem.set32(b.rt.player_rec(seat) + 184, static_cast<U>(kind));
  };
  request(2, 3);
  frame(100);
  EXPECT_EQ(cues, std::vector<U>{0xA01303});
  EXPECT_EQ(b.rt.seatNotices[0], (vesk::game::Runtime::SeatNotice{3, 160}));
  EXPECT_EQ(b.mem.u32(b.rt.player_rec(2) + 180), 0u);  // the base took the request
  frame(104);
  frame(105);
  EXPECT_EQ(cues, (std::vector<U>{0xA01303, 0xA01455}));  // voice A on an odd frame
  request(2, 5);
  frame(120);
  EXPECT_EQ(cues.size(), 2u);
  EXPECT_EQ(b.rt.seatNotices[0].kind, 3);
  request(2, 8);  // after the notice: a new one, without a sound
  frame(160);
  EXPECT_EQ(cues.size(), 2u);
  EXPECT_EQ(b.rt.seatNotices[0], (vesk::game::Runtime::SeatNotice{8, 220}));

  // The voice by seat, frame parity and character.
  struct Case {
    I seat;
    bool chars;
    I character;
    std::uint64_t start;
    U voice;
  };
  const Case cases[] = {
      {2, false, 2, 301, 0xA01456}, {3, false, 1, 301, 0xA01459}, {3, false, 1, 300, 0xA01458},
      {3, true, 1, 301, 0xA01456},  {2, true, 2, 300, 0xA01458},  {2, true, 4, 300, 0xA01455},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seat " << c.seat << " character " << c.character << " from " << c.start);
    b.rt.seatNotices = {};
    b.rt.charsOn = c.chars ? 1 : 0;
    b.rt.seatCharacters[static_cast<std::size_t>(c.seat)] = c.character;
    request(c.seat, 0);
    frame(c.start);
    cues.clear();
    frame(c.start + 5);
    EXPECT_EQ(cues, std::vector<U>{c.voice});
  }
}

// Seats 1 and 2 get the HUD's notice (whose sound is the kind's too) when
// they have a player object; seats 3 and 4 outside co-op nothing.
TEST_F(HitHooks, SeatsOneAndTwoGetTheHudNotice) {
  const U object = 0x532000;
  b.mem.set8(object + 32, 1);
  for (I seat : {0, 1, 2, 3}) {
    b.mem.set32(b.rt.player_rec(seat) + 180, 1);
    b.mem.set32(b.rt.player_rec(seat) + 184, 2);
  }
  b.mem.set32(b.rt.player_rec(1) + 164, object);
  b.rt.frameNumber = 50;
  b.rt.hit_screen_shake();
  EXPECT_EQ(cues, std::vector<U>{0xA01302});
  EXPECT_EQ(b.rt.seatNotices, (std::array<vesk::game::Runtime::SeatNotice, 2>{}));
  EXPECT_EQ(b.mem.u32(b.rt.player_rec(1) + 180), 0u);
}

}  // namespace
