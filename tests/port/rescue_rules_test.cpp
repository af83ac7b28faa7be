// The rules that hostages and researchers share: scores, the rescue bonus,
// the seat a shot is blamed on, the scream, gifts and their pictures, blood
// marks, the humans list, the shot researcher and the voice messages.
#include <gtest/gtest.h>

#include "tests/support/hostage_stage.h"

namespace {

using vesk::test::PropHost;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using L = vesk::port::A;

// The person is a bare address in the board's memory. No task is created there; the cases write
// just the fields they need, such as +88 for the hit flags, +204 for the body type and +747 for
// the seat.
constexpr U kPerson = 0x510000;
constexpr U kRand = 0x53E380, kRescuer = 0x5207B0, kMostLives = 0x51F5B0;
constexpr U kMode = 0x51F494;
constexpr U kGiftTask = 0x1E200, kGiftFly = 0x1E040, kGiftPicture = 0x1DE90, kHostageMark = 0x1DCD0;
constexpr U kResearcherMark = 0x1DB30;

// Seat records are 204 bytes long but lie in two blocks, seats 0 and 1 in one and 2 and 3 in the
// other: seat(3) is 0x50C104 + 204 = 0x50C1D0. Counting on from seat 0 would miss the last two.
U seat(int s) { return s < 2 ? 0x51F284 + 204 * static_cast<U>(s) : 0x50C104 + 204 * static_cast<U>(s - 2); }

// The shooter's 100 points as the kill scoring of the enemies takes them.
struct PeopleHost : PropHost {
  using PropHost::PropHost;
  // Bit 2 of the flags at +88 names seat 0 and its absence seat 1, so 0x105 pays seat 1. With both
  // seat bits set, as in 0x107, seat 0 is paid.
  I kill_score_shooter(U obj, I points) override {
    add_score((mem.u32(obj + 88) & 2) != 0 ? 0 : 1, points);
    return 0;
  }
};

struct Rescue : ::testing::Test {
  vesk::test::Board board;
  PeopleHost game{board};
  PropStage::U group = 0;
  void SetUp() override {
    group = game.freshTaskGroup();
    // A unit matrix without translation makes view and world coordinates the same, so the picture
    // cases can work out positions by hand.
    board.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    board.mem.set8(kMostLives, 5);
    board.mem.set16(kMode, 4);
    for (int s = 0; s < 4; ++s) play(s, 5, 1000, 3);
    // These six words and the four directly behind them are numbered by table and entry, so a
    // recorded cue tells where it came from: 0xA01312 is entry 2 of the second table.
    for (U k = 0; k < 6; ++k) board.mem.set32(0xC6850 + 4 * k, 0xA01300 + k);
    for (U k = 0; k < 4; ++k) board.mem.set32(0xC6868 + 4 * k, 0xA01310 + k);
  }
  // State 5 puts a seat in play; the cases use 2, 3 and 4 for seats that are not.
  void play(int s, I state, I score, I lives) {
    board.mem.set32(seat(s), static_cast<U>(state));
    board.mem.set32(seat(s) + 8, static_cast<U>(score));
    board.mem.set32(seat(s) + 12, static_cast<U>(lives));
  }
  I score(int s) { return board.mem.s32(seat(s) + 8); }
  I lives(int s) { return board.mem.s32(seat(s) + 12); }
  // Steps the random generator backwards so that the next draw is known. 0xEEB9EB65 is the inverse
  // of 1103515245 modulo 2^32, so the next step lands on the value in the upper half and 0x1357 in
  // the lower: seedNext(1) leads to 0x11357.
  void seedNext(U value) { board.mem.set32(kRand, ((value << 16 | 0x1357u) - 12345u) * 0xEEB9EB65u); }
  // Replays the generator from the earlier state until it meets the present one. No draw gives 0;
  // a state not met within 100 steps gives 100, which fails every expectation here.
  int drawsSince(U before) {
    int n = 0;
    for (U s = before; s != board.mem.u32(kRand) && n < 100; s = s * 1103515245u + 12345u) ++n;
    return n;
  }
  // Runs a task's routine to its end; the models it drew each run.
  std::vector<std::vector<U>> runOut(U task, void (PeopleHost::*routine)(U)) {
    // The task's end arrives as an Unwind exception, and the call that ends it gets an empty entry
    // of its own: 60 frames of life give 61 entries.
    std::vector<std::vector<U>> runs;
    for (int n = 0; n < 100; ++n) {
      game.models.clear();
      try {
        (game.*routine)(task);
      } catch (const vesk::test::TestHost::Unwind&) {
        runs.push_back({});
        return runs;
      }
      runs.push_back(game.drawnModels());
    }
    return runs;
  }
};

TEST_F(Rescue, RescuerScoreRule) {
  // The rescuer byte names seats 0 and 1, and 2 and 3 only in 4-seat co-op.
  struct Case {
    std::int8_t rescuer;
    bool coop;
    // State 4 earns nothing even when the seat is named. A score stops at zero: -500 + 400 would
    // be -100, so the row expects 0.
    I state, before;
    std::uint8_t noScoring;
    I after;  // the named seat's score
  } cases[] = {
      {0, false, 5, 1000, 0, 1400}, {1, false, 5, 1000, 0, 1400}, {0, false, 4, 1000, 0, 1000},
      {0, false, 5, 1000, 1, 1000}, {1, false, 5, -500, 0, 0},    {2, true, 5, 1000, 0, 1400},
      {2, false, 5, 1000, 0, 1000}, {-1, false, 5, 1000, 0, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.rescuer) << " " << c.coop << " " << c.state << " " << c.before);
    for (int s = 0; s < 4; ++s) play(s, 5, 1000, 3);
    // Rescuer -1 names nobody; seat 0 stands in so that its score is still compared with the row's
    // unchanged 1000.
    const int named = c.rescuer < 0 ? 0 : c.rescuer;
    play(named, c.state, c.before, 3);
    game.coop4 = c.coop;
    game.noScoring = c.noScoring;
    board.mem.set8(kPerson + 747, static_cast<std::uint8_t>(c.rescuer));
    game.hostage_rescuer_score(kPerson, 400);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(score(s), s == named ? c.after : 1000) << s;
  }
  game.coop4 = 0;
  game.noScoring = 0;
}

TEST_F(Rescue, RescueBonusByTheRescuerWord) {
  struct Case {
    // Words 0 and 1 name a seat, which forfeits the bonus when out of play. Word 2 draws between
    // the two and passes the bonus on: draw 0 picks seat 0, but with that seat out, seat 1 gets
    // the 400. Word 7 names nobody.
    U word;
    bool in0, in1;
    U draw;
    int draws;
    I seat0, seat1;
  } cases[] = {
      {0, true, true, 0, 0, 1400, 1000},  {1, true, true, 0, 0, 1000, 1400}, {0, false, true, 0, 0, 1000, 1000},
      {2, true, true, 1, 1, 1000, 1400},  {2, false, true, 0, 1, 1000, 1400}, {2, false, false, 0, 1, 1000, 1000},
      {7, true, true, 0, 0, 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.word << " " << c.in0 << c.in1);
    play(0, c.in0 ? 5 : 3, 1000, 3);
    play(1, c.in1 ? 5 : 3, 1000, 3);
    board.mem.set32(kRescuer, c.word);
    seedNext(c.draw);
    // Read after the seeding, or the count of draws would start from the wrong state.
    const U before = board.mem.u32(kRand);
    game.researcher_rescue_bonus();
    EXPECT_EQ(drawsSince(before), c.draws);
    EXPECT_EQ(score(0), c.seat0);
    EXPECT_EQ(score(1), c.seat1);
  }
}

TEST_F(Rescue, CoopShooterMasks) {
  struct Case {
    // Seats pair up as 0 with 2 and 1 with 3. The asked seat wins if it has a hit itself,
    // otherwise its partner does: bits 12 asked for seat 0 give 2, and bits 9 asked for seat 1
    // give 3, whatever seat 0 hit.
    I seat;
    U bits;
    I shooter;
  } cases[] = {{0, 4, 2}, {0, 5, 0}, {0, 1, 0}, {0, 12, 2}, {1, 8, 3}, {1, 10, 1}, {1, 9, 3}, {2, 4, 2}};
  game.coop4 = 1;
  for (const Case& c : cases) {
    board.mem.set32(0x50C008, 0);
    if (c.bits & 1) game.coop4_hit_add(kPerson, 0);
    if (c.bits & 2) game.coop4_hit_add(kPerson, 1);
    if (c.bits & 4) game.coop4_hit_add(kPerson, 2);
    if (c.bits & 8) game.coop4_hit_add(kPerson, 3);
    EXPECT_EQ(game.coop4_shooter(kPerson, c.seat), c.shooter) << c.seat << " " << c.bits;
  }
  game.coop4 = 0;
  // The table still holds the last row's hit by seat 2, which would turn seat 0 into 2 in co-op.
  // Outside co-op the seat passed in comes back as it is.
  EXPECT_EQ(game.coop4_shooter(kPerson, 0), 0);
}

TEST_F(Rescue, ShotBlamesOneSeat) {
  struct Case {
    U flags, draw;
    int pc;
    // Bit 2 is seat 0 and bit 4 seat 1. In the PC rows draw 0 takes bit 4 away, so 0x105 becomes
    // 0x101, blaming nobody, while 0x103 stays as it is although the draw is spent.
    U after;
    int draws;
  } cases[] = {{0x107, 1, 0, 0x105, 1}, {0x107, 0, 0, 0x103, 1}, {0x103, 0, 0, 0x103, 0}, {0x105, 1, 0, 0x105, 0},
               {0x103, 0, 1, 0x103, 1}, {0x105, 0, 1, 0x101, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.draw << " " << c.pc);
    game.pcMode = c.pc;
    board.mem.set32(kPerson + 88, c.flags);
    seedNext(c.draw);
    const U before = board.mem.u32(kRand);
    // Both seats' bits: an odd draw blames seat 1, an even seat 0; PC Mode
    // then drops one bit with a draw of its own.
    if (c.pc != 0)
      game.pm_shot_bit_drop(kPerson);
    else
      game.hostage_settle_shooter(kPerson);
    EXPECT_EQ(board.mem.u32(kPerson + 88), c.after);
    EXPECT_EQ(drawsSince(before), c.draws);
  }
  game.pcMode = 0;
  board.mem.set32(kPerson + 88, 0x103);
  const U before = board.mem.u32(kRand);
  game.pm_shot_bit_drop(kPerson);  // arcade play: no draw
  EXPECT_EQ(board.mem.u32(kRand), before);
}

TEST_F(Rescue, ScreamCuesAndPenalties) {
  struct Case {
    I body;
    // Bodies 17 and 21 use the six-entry table, 16 and 18 the four-entry one. The last two entries
    // of each are for a shot person, the rest for a struck one: draw 7 unshot gives entry 3 of
    // six, draw 3 shot gives entry 5.
    U shot, draw, cue;
  } cases[] = {{17, 0, 2, 0xA01302}, {17, 1, 3, 0xA01305}, {18, 0, 1, 0xA01311}, {16, 1, 0, 0xA01312}, {21, 0, 7, 0xA01303}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    board.mem.set16(kPerson + 204, static_cast<std::uint16_t>(c.body));
    board.mem.set32(kPerson + 88, 0x103);
    seedNext(c.draw);
    game.cues.clear();
    game.researcher_scream_penalty(kPerson, game.hostage_is_female(kPerson), c.shot);
    EXPECT_EQ(game.cues, std::vector<U>{c.cue});
  }
  // Struck in 4-seat co-op with seats 0 and 2 in play: both pay.
  game.coop4 = 1;
  play(0, 5, 1000, 3);
  play(1, 3, 1000, 3);
  // The penalty is 100, and 50 - 100 stops at 0. Seats 1 and 3 are out of play and keep their
  // points.
  play(2, 5, 50, 3);
  play(3, 2, 1000, 3);
  game.researcher_scream_penalty(kPerson, 0, 0);
  EXPECT_EQ(score(0), 900);
  EXPECT_EQ(score(1), 1000);
  EXPECT_EQ(score(2), 0);
  EXPECT_EQ(score(3), 1000);
  game.coop4 = 0;
}

TEST_F(Rescue, HostageGift) {
  struct Case {
    std::uint8_t seat;
    // Five is the most lives set up for these cases. Below it the gift is a life and a picture; at
    // it, 300 points without a picture, or nothing while scoring is off.
    I lives;
    std::uint8_t noScoring;
    U draw;
    // A byte that names no seat of a two-seat game, 3 or 0xFF, costs one draw; draw 0 gives the
    // gift to seat 0.
    int draws;
    I livesAfter, scoreAfter;
    bool picture;
  } cases[] = {{0, 3, 0, 0, 0, 4, 1000, true},  {0, 5, 0, 0, 0, 5, 1300, false}, {0, 5, 1, 0, 0, 5, 1000, false},
               {3, 3, 0, 0, 1, 4, 1000, true}, {0xFF, 3, 0, 0, 1, 4, 1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.seat));
    play(0, 5, 1000, c.lives);
    game.noScoring = c.noScoring;
    const U t = game.task_create(kGiftTask, 968);
    board.mem.set8(t + 747, c.seat);
    seedNext(c.draw);
    const U before = board.mem.u32(kRand);
    bool ended = false;
    try {
      game.hostage_gift_task(t);
    } catch (const vesk::test::TestHost::Unwind&) {
      ended = true;
    }
    EXPECT_EQ(drawsSince(before), c.draws);
    EXPECT_EQ(lives(0), c.livesAfter);
    EXPECT_EQ(score(0), c.scoreAfter);
    // A gift that shows its picture lives on in the same task, whose first word then holds the
    // flying routine. The ended flag is asked first because a task that has unwound has no routine
    // left to compare.
    EXPECT_EQ(!ended && board.mem.u32(t) == kGiftFly, c.picture);
  }
  game.noScoring = 0;
}

TEST_F(Rescue, ResearcherGift) {
  struct Case {
    int pc;
    I lives;
    // Word 7 names no seat, so no life is given, yet the arcade picture appears. At five lives the
    // arcade still shows the picture while PC Mode leaves it out.
    U word;
    I livesAfter;
    bool picture;
  } cases[] = {{0, 3, 0, 4, true}, {0, 5, 0, 5, true}, {0, 3, 7, 3, true}, {1, 3, 0, 4, true}, {1, 5, 0, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pc << " " << c.lives);
    game.pcMode = c.pc;
    play(0, 3, 1000, c.lives);  // not in play: the gift does not ask
    board.mem.set32(kRescuer, c.word);
    game.created.clear();
    game.researcher_gift_spawn(kPerson);
    EXPECT_EQ(lives(0), c.livesAfter);
    EXPECT_EQ(game.made(kGiftPicture).size(), c.picture ? 1u : 0u);
  }
  game.pcMode = 0;
}

TEST_F(Rescue, PicturesAndMarksBlinkAndHoldTheirDepth) {
  struct Case {
    U routine, size;
    void (PeopleHost::*run)(U);
    std::int8_t seat;
    U model;
    F depth;
  } cases[] = {{kGiftFly, 968, &PeopleHost::hostage_gift_fly, 0, 955, 10.0f},
               {kGiftFly, 968, &PeopleHost::hostage_gift_fly, 1, 956, 10.0f},
               {kGiftPicture, 88, &PeopleHost::gift_effect, 1, 955, 10.0f},
               {kHostageMark, 968, &PeopleHost::hostage_shot_effect, 0, 1013, 30.0f},
               {kHostageMark, 968, &PeopleHost::hostage_shot_effect, 1, 1014, 30.0f},
               {kResearcherMark, 88, &PeopleHost::researcher_blood_effect, 1, 1013, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.routine << " " << int(c.seat));
    const U t = game.task_create(c.routine, c.size);
    board.mem.setf32(t + 32, 1.0f);
    board.mem.setf32(t + 36, 2.0f);  // 2 below for the gift
    board.mem.setf32(t + 40, 5.0f);
    board.mem.set32(t + 80, 0);
    // The 88-byte tasks end before +747 and carry no seat, so their model is the same for
    // everyone; the larger ones choose 955 or 956, and 1013 or 1014, by seat.
    if (c.size > 88) board.mem.set8(t + 747, static_cast<std::uint8_t>(c.seat));
    const auto runs = runOut(t, c.run);
    ASSERT_EQ(runs.size(), 61u);
    for (int n = 0; n < 60; ++n) {
      // Steady for 40 frames, then shown on odd frames alone: 40 is blank, 41 drawn, 59 the last
      // one seen.
      const bool drawn = n < 40 || n % 2 == 1;
      EXPECT_EQ(runs[static_cast<std::size_t>(n)], drawn ? std::vector<U>{c.model} : std::vector<U>{}) << n;
    }
    EXPECT_TRUE(runs[60].empty());
    EXPECT_EQ(board.mem.f32(t + 64), c.depth);
    // The point slides along the line of sight to a fixed depth, which keeps its place on the
    // screen. From (1, 2, 5) a gift first drops 2 and scales by 10 / 5 to (2, 0, 10); a mark
    // scales by 30 / 5 to (6, 12, 30).
    const F k = c.depth / 5.0f, y = c.routine == kGiftFly || c.routine == kGiftPicture ? 0.0f : 2.0f;
    EXPECT_FLOAT_EQ(board.mem.f32(t + 56), 1.0f * k);
    EXPECT_FLOAT_EQ(board.mem.f32(t + 60), y * k);
  }
}

TEST_F(Rescue, HumansListPacksTheHumans) {
  const I types[14] = {14, 16, 0, 17, 18, 24, 27, 28, 15, 19, 0, 23, 26, 40};
  const U slots = 0x51F440;
  std::vector<U> humans;
  for (U k = 0; k < 14; ++k) {
    const U obj = types[k] == 0 ? 0 : 0x510000 + 0x400 * k;
    board.mem.set32(slots + 4 * k, obj);
    if (obj != 0) board.mem.set16(obj + 204, static_cast<std::uint16_t>(types[k]));
    // The mask has a bit for each human type. The test against 32 comes first because shifting a
    // 32-bit value by 40 is undefined in C++.
    if (obj != 0 && types[k] < 32 && ((0xEFAC000u >> types[k]) & 1) != 0) humans.push_back(obj);
    // Filler in the output shows that the tail behind the seven humans is cleared and not merely
    // left alone.
    board.mem.set32(0x520830 + 4 * k, 0xDEAD);
  }
  EXPECT_EQ(game.hostage_list_humans(), 7);
  for (U k = 0; k < 14; ++k) EXPECT_EQ(board.mem.u32(0x520830 + 4 * k), k < humans.size() ? humans[k] : 0u) << k;
}

// People on a stage whose hits and texts are recorded.
struct People : ::testing::Test, vesk::test::HostageStage {
  vesk::port::Mem& mem = board.mem;
  // Message 5: entries 3 (one player on seat 0), none (one on seat 1), 4
  // (more). Entry 3 plays cue 0xA01400 with a caption on the upper layer and
  // subtitles of two lines, the second from 10 frames left; entry 4 has no
  // cue, a caption on the lower layer and one line.
  void SetUp() override {
    // Three bytes per message, one for each column of players; a zero byte means no entry.
    const U entries = 0xCB210 + 3 * 5;
    mem.set8(entries, 3);
    mem.set8(entries + 1, 0);
    mem.set8(entries + 2, 4);
    row(3, 0x2A0, 30, 1, 0xA01400, 4, "FIRST LINE", 10, 6, "SECOND");
    row(4, 0x2B0, 20, 0, 0xA00000, 2, "ONLY LINE", 0, 0, "");
  }
  // Fills two tables for one entry: a 12-byte record with sprite, duration, layer and cue, and a
  // 96-byte subtitle record of two 48-byte halves. Each half starts with the text column; the word
  // at +46 holds the frames left when line two takes over.
  void row(U e, U sprite, U frames, U upper, U cue, U col1, const char* line1, U second, U col2, const char* line2) {
    const U r = 0xCADD0 + 12 * e;
    mem.set16(r, static_cast<std::uint16_t>(sprite));
    mem.set16(r + 2, static_cast<std::uint16_t>(frames));
    mem.set8(r + 6, static_cast<std::uint8_t>(upper));
    mem.set32(r + 8, cue);
    const U t = 0xCB300 + 96 * e;
    mem.set8(t, static_cast<std::uint8_t>(col1));
    for (U k = 0; line1[k] != 0; ++k) mem.set8(t + 1 + k, static_cast<std::uint8_t>(line1[k]));
    mem.set16(t + 46, static_cast<std::uint16_t>(second));
    mem.set8(t + 48, static_cast<std::uint8_t>(col2));
    for (U k = 0; line2[k] != 0; ++k) mem.set8(t + 49 + k, static_cast<std::uint8_t>(line2[k]));
  }
  // Takes the newest message task, so earlier messages need not be cleared away. One must have
  // been created, since back() on an empty list is undefined.
  U message(I id) {
    game.voice_message_start(id);
    return game.made(0x9B380).back();
  }
  // Frames until the message task ends.
  int runOut(U task) {
    int n = 0;
    while (alive(task) && n < 100) {
      frame();
      ++n;
    }
    return n;
  }
};

TEST_F(People, VoiceMessageColumnsByWhoPlays) {
  struct Case {
    I inPlay, lone;
    bool shown;
    U sprite, layer, cue;
  } cases[] = {
      {1, 0, true, 0x2A0, 0x1004000, 0xA01400},
      {1, 1, false, 0, 0, 0},  // column 1 holds no entry
      {2, 0, true, 0x2B0, 0x1000000, 0},
      {1, 2, false, 0, 0, 0},  // no column for a lone player on seat 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inPlay << " " << c.lone);
    mem.set16(L::kPlayersInPlay, static_cast<std::uint16_t>(c.inPlay));
    mem.set8(L::kLoneSeat, static_cast<std::uint8_t>(c.lone));
    game.cues.clear();
    game.draws.clear();
    const U t = message(5);
    frame();
    EXPECT_EQ(alive(t), c.shown);
    if (!c.shown) {
      EXPECT_TRUE(game.cues.empty());
      EXPECT_TRUE(game.draws.empty());
      continue;
    }
    EXPECT_EQ(game.cues, c.cue != 0 ? std::vector<U>{c.cue} : std::vector<U>{});
    ASSERT_EQ(game.draws.size(), 1u);
    EXPECT_EQ(game.draws[0].hook, "sprite_draw_anim");
    EXPECT_EQ(game.draws[0].args, (std::vector<std::int64_t>{c.layer, 1, 0, 53, 5, c.sprite}));
    // The first frame has already run above, so the count covers the frames after it, including
    // the one on which the task ends.
    const int n = runOut(t);
    EXPECT_EQ(n, c.sprite == 0x2A0 ? 30 : 20);  // the entry's duration
    EXPECT_EQ(game.draws.back().hook, "sprite_draw");
    EXPECT_EQ(game.draws.back().args, (std::vector<std::int64_t>{c.layer, 53, 5, c.sprite}));
  }
}

TEST_F(People, VoiceMessageSubtitlesTakeTheSecondLineAtItsFrame) {
  mem.set8(L::kRegion, 1);
  mem.set16(L::kPlayersInPlay, 1);
  mem.set8(L::kLoneSeat, 0);
  const U t = message(5);
  frame();
  EXPECT_EQ(game.textCalls, (std::vector<std::string>{"draw 4 40 FIRST LINE"}));
  EXPECT_EQ(mem.u16(t + 102), 0);
  // 30 frames left: the second line takes over on the frame that finds 11.
  for (int k = 0; k < 19; ++k) frame();
  // Still one call after 20 frames: a line is written once and stays up, not redrawn each frame.
  EXPECT_EQ(game.textCalls.size(), 1u);
  frame();
  // The old line must be erased before the new one is drawn, as both use row 40 and would overlap.
  EXPECT_EQ(game.textCalls, (std::vector<std::string>{"draw 4 40 FIRST LINE", "erase 4 40 FIRST LINE", "draw 6 40 SECOND"}));
  EXPECT_EQ(mem.u16(t + 102), 1);
  EXPECT_EQ(runOut(t), 10);
  EXPECT_EQ(game.textCalls.back(), "erase 6 40 SECOND");

  // A scene skip ends a message at once, erasing its line.
  game.textCalls.clear();
  // Two players select the third column, hence entry 4 with its single line.
  mem.set16(L::kPlayersInPlay, 2);
  const U skipped = message(5);
  frame();
  mem.set32(L::kSkipping, 1);
  EXPECT_EQ(runOut(skipped), 1);
  EXPECT_EQ(game.textCalls, (std::vector<std::string>{"draw 2 40 ONLY LINE", "erase 2 40 ONLY LINE"}));
}

TEST_F(People, AShotResearcherCostsItsShooterAHit) {
  struct Case {
    bool coop;
    U bits;
    // The flag bits alone tell seat 0 from seat 1; in co-op the table refines that to one of four,
    // so bit 4 can mean seat 3 or seat 1. -1 adds no hit.
    int tableSeat;  // the seat the co-op shooter table has for the researcher
    int seat;
  } cases[] = {
      {false, 2, -1, 0}, {false, 4, -1, 1}, {false, 6, -1, 0}, {true, 2, 2, 2}, {true, 4, 3, 3}, {true, 4, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coop << " " << c.bits << " " << c.tableSeat);
    game.coop4 = c.coop;
    for (int s = 0; s < 4; ++s) play(s, 5, 1000, 3);
    game.peopleShot = {};
    game.playerHits.clear();
    const U r = person({});
    mem.set32(r + 88, 1 | 0x100 | c.bits);
    mem.set8(r + 808, 1);  // female
    mem.set32(0x50C008, 0);
    if (c.coop) game.coop4_hit_add(r, c.tableSeat);
    game.created.clear();
    game.researcher_hit_by_player(r);
    ASSERT_EQ(game.made(0x1DB30).size(), 1u);
    EXPECT_EQ(game.peopleShot[static_cast<std::size_t>(c.seat)], 1);
    if (!c.coop) {
      // With two seats the hit goes through the common player hit, recorded by the host. In co-op
      // the life is taken directly and the seat gets 90 frames of invulnerability.
      EXPECT_EQ(game.playerHits, (std::vector<std::array<I, 3>>{{c.seat, 0, 0}}));
    } else {
      EXPECT_TRUE(game.playerHits.empty());
      EXPECT_EQ(lives(c.seat), 2);
      EXPECT_EQ(mem.u32(game.invuln_at(c.seat)), 90u);
    }
  }
  game.coop4 = 0;
}

TEST_F(People, InvincibleOrInvulnerableSeatsLoseNothingInCoop) {
  game.coop4 = 1;
  for (const bool invincible : {true, false}) {
    SCOPED_TRACE(invincible);
    play(0, 5, 1000, 3);
    game.invincible = invincible;
    // One protection at a time: the first pass relies on the invincible setting with the counter
    // at 0, the second on 5 remaining frames.
    mem.set32(L::kInvuln, invincible ? 0 : 5);
    const U r = person({});
    mem.set32(r + 88, 1 | 0x100 | 2);
    game.researcher_hit_by_player(r);
    EXPECT_EQ(lives(0), 3);
    EXPECT_EQ(score(0), 900);  // the scream's penalty only
  }
  game.invincible = 0;
  game.coop4 = 0;
}

}  // namespace
