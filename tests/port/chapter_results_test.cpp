// The results screens: the chapter clear's timed reveals, its skip and the
// bonus lives given once, a seat's score in six places, the final results'
// grades, the grey scene, and the score grade's thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// The table holds eight bytes a chapter, indexed by the rescued count, so chapter 2's row begins
// at +16.
constexpr U kBonusTable = 0xCD510, kDone = 0x51EA3E, kGreyAsked = 0x51EA3C, kBonusGiven = 0x543AA0;
constexpr U kHud = 0x1000000;

// A host whose overrides only log the call as text, so a test can compare which effects were asked
// for and in what order. Pictures are not logged here; they are read back from the inherited draws
// list.
struct ResultsHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> events;  // everything but the HUD pictures, in order
  void sprite_bank_load(I bank, I set) override {
    events.push_back("bank " + std::to_string(bank) + " " + std::to_string(set));
  }
  void geo_draw_model(U model) override { events.push_back("model " + std::to_string(model)); }
  void palette_grey_build() override { events.push_back("grey"); }
  void palette_restore_vblank() override { events.push_back("restore"); }
  void sound_send3(U cue) override { events.push_back("sound " + std::to_string(cue)); }
  void text_layers_clear() override { events.push_back("clear"); }
  // The pictures drawn on a layer as "column,row:picture".
  std::vector<std::string> pictures(U layer) const {
    // The draws list grows until a test clears it, so this gives one frame's pictures only if
    // draws was cleared after the frame before.
    std::vector<std::string> out;
    for (const auto& d : draws)
      if (d.hook == "sprite_draw_anim" && static_cast<U>(d.args[0]) == layer)
        out.push_back(std::to_string(d.args[3]) + "," + std::to_string(d.args[4]) + ":" + std::to_string(d.args[5]));
    return out;
  }
};

// Both seats start in state 5 with 2 lives and a cap of 5. The tests call a set-up routine on obj
// themselves, then step() it frame by frame.
struct ResultsStage {
  Board board;
  ResultsHost host{board};
  vesk::port::Mem& m = board.mem;
  U obj = 0x560000;
  ResultsStage() {
    // Chapter 2: i rescued give i / 2 + 1 lives (7 standing for seven or more).
    m.set8(A::kChapter, 2);
    // Integer division makes the row 1, 1, 2, 2, 3, 3, 4, 4: three rescued give 2 lives, seven
    // give 4.
    for (U i = 0; i < 8; ++i) m.set8(kBonusTable + 16 + i, static_cast<std::uint8_t>(i / 2 + 1));
    m.set8(A::kMostLives, 5);
    for (I s = 0; s < 2; ++s) {
      m.set32(host.player_rec(s), 5);
      m.set32(host.player_rec(s) + 12, 2);
    }
  }
  I lives(I seat) { return m.s32(host.player_rec(seat) + 12); }
  // One frame of the object's current routine.
  void step() {
    // The object's first word holds the address of its current routine, which the routines
    // themselves rewrite to move on. Dispatching on it lets a test follow the transitions; an
    // unexpected address fails the test.
    switch (m.u32(obj)) {
      case 0x9B9F0: host.kind176_results(obj); break;
      case 0x9BC00: host.kind176_results_hold(obj); break;
      case 0x9BDC0: host.kind176_results_end(obj); break;
      default: FAIL() << std::hex << m.u32(obj);
    }
  }
};

// The frame (1 = the set-up's) in which each picture came up.
TEST(ChapterClear, RevealsByFrame) {
  ResultsStage st;
  st.m.set16(A::kHostagesRescued, 3);
  st.m.set32(st.host.player_rec(1), 4);  // seat 1 out of lives: no score shown, lives still given
  st.m.set32(A::kShotsLive, 1);
  st.m.set8(A::kSkipRequest, 1);
  st.host.kind176_chapter_clear(st.obj);
  EXPECT_EQ(st.host.events.front(), "sound 10489861");
  EXPECT_EQ(st.m.u32(A::kModeFlags) & 0x10, 0x10u);
  EXPECT_EQ(st.m.u32(A::kShotsLive), 0u);
  EXPECT_EQ(st.m.u8(A::kSkipRequest), 0);
  std::map<std::string, int> first;
  // emplace keeps the frame already stored for a picture, so one redrawn every frame still counts
  // from its first appearance. Clearing the draws keeps the next call to its own frame.
  const auto note = [&](int frame) {
    for (const auto& p : st.host.pictures(kHud)) first.emplace(p, frame);
    st.host.draws.clear();
  };
  // The set-up has already drawn, so its pictures are noted as frame 1 before the loop steps from
  // frame 2.
  note(1);
  int doneFrom = 0;
  for (int frame = 2; frame <= 500; ++frame) {
    st.step();
    note(frame);
    if (doneFrom == 0 && st.m.u8(kDone) == 1) doneFrom = frame;
    // One frame before the bonus picture comes up at 240 the lives must still be the 2 they
    // started with.
    if (frame == 239) {
      EXPECT_EQ(st.lives(0), 2);
    }
  }
  // Three rescued show as picture 201 and their 2 lives as 210. Comparing the whole map also
  // catches any extra picture, such as a score for seat 1.
  const std::map<std::string, int> want = {
      {"8,32:291", 1},  {"20,35:385", 1},  // seat 0's label and score 0 in the last place
      {"17,15:218", 60}, {"41,13:201", 120}, {"18,25:219", 180}, {"42,25:210", 240}};
  EXPECT_EQ(first, want);
  EXPECT_EQ(doneFrom, 480);
  EXPECT_EQ(st.m.u32(A::kModeFlags) & 0x10, 0u);
  // 2 lives plus the table's 2 for three rescued; seat 1 gets the same although its state is 4.
  EXPECT_EQ(st.lives(0), 4);
  EXPECT_EQ(st.lives(1), 4);
  EXPECT_EQ(st.m.u8(kBonusGiven), 1);
  EXPECT_EQ(st.m.u32(st.obj), 0x9B9F0u) << "the object keeps running";
}

TEST(ChapterClear, SkipIsTakenBelow421AndTheBonusGivenOnce) {
  struct Case {
    int skipFrame;       // the frame whose step first sees the request
    int holdFrame;       // the frame the hold runs in
    bool bonusBeforeHold;
  };
  // A request made in frame 2 stays pending and is taken in frame 61, just as one made in 61 is;
  // the hold runs in the next frame. At 239 the skip comes before the timed bonus of frame 240, at
  // 300 after it.
  for (const Case c : {Case{2, 62, false}, Case{61, 62, false}, Case{239, 240, false}, Case{300, 301, true}}) {
    SCOPED_TRACE(c.skipFrame);
    ResultsStage st;
    st.m.set16(A::kHostagesRescued, 9);  // the eighth entry: 4 lives; picture 207
    st.host.kind176_chapter_clear(st.obj);
    int frame = 1, heldAt = 0, bonusDraws = 0;
    while (frame < 400) {
      ++frame;
      if (frame == c.skipFrame) st.m.set8(A::kSkipRequest, 1);
      const U routine = st.m.u32(st.obj);
      if (routine == 0x9BC00) {
        heldAt = frame;
        // Read before the step, so it tells whether the timed reveal had already given the bonus
        // or the hold still has to.
        EXPECT_EQ(st.m.u8(kBonusGiven) == 1, c.bonusBeforeHold);
      }
      st.step();
      // Picture 212 stands for 4 lives. Counted over the whole run, it must come up once, whether
      // from the reveal or from the hold.
      for (const auto& p : st.host.pictures(kHud)) bonusDraws += p == "42,25:212" ? 1 : 0;
      // heldAt moves on with every frame spent in the hold, so the later comparison with holdFrame
      // also proves that the hold lasts a single frame.
      if (heldAt == frame) {
        EXPECT_EQ(st.m.u8(kDone), 1);
        const auto shown = st.host.pictures(kHud);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "41,13:207"), shown.end());
      }
      st.host.draws.clear();
    }
    EXPECT_EQ(heldAt, c.holdFrame);
    EXPECT_EQ(st.m.u32(st.obj), 0x9BDC0u);
    EXPECT_EQ(bonusDraws, 1);
    EXPECT_EQ(st.lives(0), 5) << "2 + 4 lives held to the cap of 5";
  }
}

// The seats' states differ on purpose: the bonus does not depend on them. With 4 lives to give, 0
// becomes 4, while 3, 4 and 1 all end at 5.
TEST(ChapterClear, BonusForEverySeatUpToTheCap) {
  ResultsStage st;
  st.host.coop4 = 1;
  st.m.set16(A::kHostagesRescued, 7);
  const I before[] = {0, 3, 4, 1};
  const I states[] = {5, 0, 9, 4};
  for (I s = 0; s < 4; ++s) {
    st.m.set32(st.host.player_rec(s), static_cast<U>(states[s]));
    st.m.set32(st.host.player_rec(s) + 12, static_cast<U>(before[s]));
  }
  st.host.kind176_bonus_add();  // 4 lives for seven rescued
  const I want[] = {4, 5, 5, 5};
  for (I s = 0; s < 4; ++s) EXPECT_EQ(st.lives(s), want[s]) << s;
}

// The score's six places against the C library's decimal text: the last six
// characters, right-aligned, blank where the number has no digit.
TEST(ChapterClear, ScorePlacesMatchTheDecimalText) {
  for (I score : {0, 7, 10, 99, 1000, 45678, 100000, 999999, 1234567, 2000000000}) {
    SCOPED_TRACE(score);
    ResultsStage st;
    st.m.set32(st.host.player_rec(1) + 8, static_cast<U>(score));
    // Seat 1 is drawn 33 columns to the right of column 10, so its first place is column 43.
    st.host.kind176_score_draw(1, 10, 35, 33);
    char text[16];
    std::snprintf(text, sizeof text, "%d", score);
    std::string want(text);
    // Short numbers are padded to six and long ones cut to their last six: 7 becomes five blanks
    // and a 7, 1234567 becomes 234567. Testing the size first keeps the unsigned subtraction from
    // wrapping.
    want = std::string(6 > want.size() ? 6 - want.size() : 0, ' ') + want;
    want = want.substr(want.size() - 6);
    std::string got(6, ' ');
    for (const auto& d : st.host.draws) {
      ASSERT_EQ(d.args[4], 35);
      const auto k = static_cast<std::size_t>(d.args[3] - 43);
      // Places are two columns apart, so column 47 gives k = 4 and place 2. Digit pictures start
      // at 385 for 0, so 392 reads as 7.
      ASSERT_EQ(k % 2, 0u);
      got[k / 2] = static_cast<char>('0' + d.args[5] - 385);
    }
    EXPECT_EQ(got, want);
  }
}

TEST(FinalResults, GradesBySeatsFinished) {
  struct Case {
    I state0, state1;
    I score0, score1;
    std::vector<std::string> front, hud;
    I grade0, grade1;
  };
  // 30000 is grade 6 with one seat (set 1) and grade 4 with two (set 2).
  const Case cases[] = {
      {7, 4, 30000, 70000, {"0,0:500"}, {"0,0:383", "6,30:611"}, 6, 0},
      {4, 7, 70000, 30000, {"31,0:501"}, {"31,0:383", "37,30:641"}, 0, 6},
      {7, 7, 30000, 62000, {"0,0:500", "31,0:501"}, {"0,0:381", "6,30:613", "31,0:377", "37,30:647"}, 4, 0},
  };
  for (const Case& c : cases) {
    ResultsStage st;
    auto& m = st.m;
    m.set16(0xCD530, 500);
    m.set16(0xCD532, 501);
    m.set16(0xCD534, 610);
    m.set16(0xCD536, 640);
    m.set32(st.host.player_rec(0), static_cast<U>(c.state0));
    m.set32(st.host.player_rec(1), static_cast<U>(c.state1));
    m.set32(st.host.player_rec(0) + 8, static_cast<U>(c.score0));
    m.set32(st.host.player_rec(1) + 8, static_cast<U>(c.score1));
    // 99 is no grade, so a seat that did not finish must still hold it afterwards.
    m.set32(st.host.player_rec(0) + 20, 99);
    m.set32(st.host.player_rec(1) + 20, 99);
    st.host.kind179_chapter_results(st.obj);
    EXPECT_EQ(st.host.pictures(0x1004000), c.front);
    auto hud = st.host.pictures(kHud);
    std::erase_if(hud, [](const std::string& p) { return p.find(",42:") != std::string::npos; });  // the scores
    EXPECT_EQ(hud, c.hud);
    EXPECT_EQ(m.s32(st.host.player_rec(0) + 20), c.state0 == 7 ? c.grade0 : 99);
    EXPECT_EQ(m.s32(st.host.player_rec(1) + 20), c.state1 == 7 ? c.grade1 : 99);
    EXPECT_EQ(st.host.events.back(), "clear");
    // 240 frames, the set-up's the first, then the screen is done every frame.
    EXPECT_EQ(m.u32(st.obj), 0x9C200u);
    // The flag is checked before each step, so it must still be 0 after frame 239 and is first set
    // by the step of frame 240.
    for (int frame = 2; frame <= 240; ++frame) {
      EXPECT_EQ(m.u8(kDone), 0) << frame;
      st.host.kind179_chapter_results_frame(st.obj);
    }
    EXPECT_EQ(m.u8(kDone), 1);
    // Clearing the flag by hand shows that the routine sets it again on each later frame, not just
    // once.
    m.set8(kDone, 0);
    st.host.kind179_chapter_results_frame(st.obj);
    EXPECT_EQ(m.u8(kDone), 1);
  }
}

TEST(GreyScene, WaitsHoldsAndEnds) {
  struct Case {
    const char* name;
    int askFrame, skipFrame;
    int endFrame;
    std::vector<std::string> events;
  };
  // The parameter +112 is 5: grey from the asking frame, restored 5 frames on.
  const Case cases[] = {
      {"held its time", 3, 0, 8, {"grey", "restore"}},
      {"skipped while waiting", 0, 4, 4, {}},
      {"skipped while grey", 2, 4, 4, {"grey", "restore"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultsStage st;
    auto& m = st.m;
    m.set16(st.obj + 112, 5);
    int ended = 0;
    // The bound of 20 frames keeps a scene that never ends from hanging the test; ended then stays
    // 0 and the comparison fails.
    for (int frame = 1; frame <= 20 && ended == 0; ++frame) {
      if (frame == c.askFrame) m.set8(kGreyAsked, 1);
      if (frame == c.skipFrame) m.set32(A::kSceneSkipped, 1);
      try {
        switch (m.u32(st.obj)) {
          case 0: st.host.kind182_grey_scene(st.obj); break;
          case 0x9B620: st.host.kind182_wait(st.obj); break;
          case 0x9B660: st.host.kind182_grey_hold(st.obj); break;
          default: FAIL();
        }
      } catch (const TestHost::Unwind&) {
        ended = frame;
      }
    }
    EXPECT_EQ(ended, c.endFrame);
    EXPECT_EQ(st.host.events, c.events);
  }
}

TEST(ScoreGrade, Thresholds) {
  struct Case {
    I score, set, grade;
  };
  // Pairs on either side of a threshold show that the lower bound belongs to the better grade:
  // 62000 is 0, 61999 is 1. The set picks the scale, so 37000 is grade 4 in set 1 but 2 in set 2.
  const Case cases[] = {{62000, 1, 0},  {62000, 2, 0},  {61999, 1, 1},  {61999, 2, 1}, {55000, 1, 1},
                        {54999, 1, 2},  {48000, 2, 1},  {47999, 2, 2},  {25000, 1, 6}, {24999, 1, 7},
                        {13000, 2, 6},  {12999, 2, 7},  {12999, 0, 7},  {0, 1, 7},     {-5, 2, 7},
                        {200000, 3, 0}, {37000, 1, 4},  {37000, 2, 2}};
  for (const Case& c : cases) {
    ResultsStage st;
    // Seat 1's score, written by address: the seats' records lie 204 bytes apart with the score at
    // +8.
    st.m.set32(0x51F28C + 204, static_cast<U>(c.score));
    EXPECT_EQ(st.host.score_rank_get(1, c.set), c.grade) << c.score << " set " << c.set;
  }
}

}  // namespace
