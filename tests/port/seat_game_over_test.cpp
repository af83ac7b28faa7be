// A seat's game over: the last pose beside the view, the picture for 120
// frames and the wait in state 9 outside the game-over mode; in that mode no
// picture and no count. The continue display's pictures and the route map's
// hold.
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

// kPlaces is a byte table with two bytes a seat, x then y, so seat 1's pair is at +2 and +3.
constexpr U kTask = 0x530100, kBody = 0x561000, kPlaces = 0xCA714;

struct SeatHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> events;
  void set_motion(U obj, U motion) override {
    // A motion set on any object but the body is logged as 0, so a wrong target fails the
    // comparison.
    events.push_back("motion " + std::to_string(obj == kBody ? motion : 0));
  }
  void hud_start_prompt(I seat, I kind, I show) override {
    events.push_back("prompt " + std::to_string(seat) + " " + std::to_string(kind) + " " + std::to_string(show));
  }
  void sprite_bank_free(I bank) override { events.push_back("free " + std::to_string(bank)); }
  void bookkeeping_play_end(I seat) override { events.push_back("play end " + std::to_string(seat)); }
  void body_draw(U) override { events.push_back("draw"); }
};

// Seat 1 with its HUD place at (30, 12); its last pose is motion 377.
struct SeatStage {
  Board board;
  SeatHost host{board};
  vesk::port::Mem& m = board.mem;
  U rec = 0;
  // Builds seat 1 in state 6 under the given mode. Fields the set-up must change start with other
  // values: word 196 at 3, the body's heading at 0x1000 against the view's 0x1800, the sprite
  // clock at 55.
  explicit SeatStage(std::int16_t mode) {
    rec = host.player_rec(1);
    m.set16(A::kMode, static_cast<std::uint16_t>(mode));
    m.set8(kTask + 32, 1);
    m.set32(rec + 188, kBody);
    m.set32(rec, 6);
    m.set32(rec + 172, 0x6240);
    m.set32(rec + 196, 3);
    m.set32(kBody + 48, 0x1000);
    m.set32(A::kCameraPosition + 16, 0x1800);  // the view base's heading
    m.set16(0xA86E8 + 4, 377);
    // State 9's entry in the table of state routines, eight bytes a state from 0xA8790: 0xA8790 +
    // 8 * 9 = 0xA87D8.
    m.set32(0xA87D8, 0x5600);
    m.set8(kPlaces + 2, 30);
    m.set8(kPlaces + 3, 12);
    m.set8(A::kStartLamps + 28, 0x7);
    m.set32(A::kSpriteClock, 55);
    // The set-up stores 0x62C0 in word 172 and the routine is called through that address, so the
    // host needs a function defined there.
    host.define(0x62C0, "player_body_camdr", [this](U task) { host.player_body_camdr(task); });
  }
  // Empties the host's list as it reads it, so each call reports just the draws since the one
  // before.
  std::vector<std::string> pictures() {
    std::vector<std::string> out;
    for (const auto& d : host.draws) {
      // sprite_draw has one argument before x, the other hook three; the picture comes last in
      // both.
      const std::size_t at = d.hook == "sprite_draw" ? 1 : 3;  // sprite_draw(list, x, y, picture)
      out.push_back(d.hook + " " + std::to_string(d.args[at]) + "," + std::to_string(d.args[at + 1]) + ":" +
                    std::to_string(d.args.back()));
    }
    host.draws.clear();
    return out;
  }
};

TEST(SeatGameOver, PictureForOneHundredTwentyFramesThenWaiting) {
  SeatStage st(4);
  st.host.player_st6_game_over(kTask);
  EXPECT_EQ(st.pictures(), std::vector<std::string>{"sprite_place 30,12:165"});
  EXPECT_EQ(st.host.events, (std::vector<std::string>{"motion 377", "prompt 1 1 0"}));
  EXPECT_EQ(st.m.u32(st.rec + 172), 0x62C0u);
  EXPECT_EQ(st.m.u32(st.rec + 196), 0u);
  // Seat 1's eighth turn is overwritten as the body is placed: it faces the
  // view's heading.
  EXPECT_EQ(st.m.u32(kBody + 48), 0x1800u);
  EXPECT_EQ(st.m.u8(A::kStartLamps + 28), 0x6);
  EXPECT_EQ(st.m.u32(kTask), 0x5540u);
  // The wait's first frame ran with the set-up: 119 left.
  EXPECT_EQ(st.m.u32(st.rec + 96), 119u);
  // Drops the set-up's events, so the list at the end belongs to the wait alone. It holds no
  // "draw": in mode 4 the wait does not call body_draw.
  st.host.events.clear();
  // Starts at 1 for the wait frame that ran inside the set-up; the 119 left make 120.
  int frames = 1;
  while (st.m.u32(st.rec) == 6) {
    st.host.player_game_over_wait(kTask);
    ++frames;
  }
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(st.m.u32(st.rec), 9u);
  EXPECT_EQ(st.m.u32(kTask), 0x5600u) << "state 9's routine";
  EXPECT_EQ(st.m.u32(A::kSpriteClock), 0u);
  EXPECT_EQ(st.pictures(), std::vector<std::string>{"sprite_draw 30,12:165"});
  EXPECT_EQ(st.host.events, (std::vector<std::string>{"free 18", "play end 1"}));
}

TEST(SeatGameOver, InTheGameOverModeTheBodyOnlyFollowsItsRoutine) {
  SeatStage st(5);
  st.host.player_st6_game_over(kTask);
  EXPECT_TRUE(st.pictures().empty()) << "no game-over picture";
  EXPECT_EQ(st.m.u32(st.rec + 96), 120u) << "the wait does not count";
  // Well over the 120 frames that would end the wait in mode 4, so a count still running would
  // show as a change of state.
  for (int k = 0; k < 300; ++k) st.host.player_game_over_wait(kTask);
  EXPECT_EQ(st.m.u32(st.rec + 96), 120u);
  EXPECT_EQ(st.m.u32(st.rec), 6u);
  int draws = 0;
  for (const auto& e : st.host.events) draws += e == "draw" ? 1 : 0;
  EXPECT_EQ(draws, 301) << "the camera-drive routine every frame, the set-up's too";
}

TEST(ContinuePictures, PlacedErasedAndTheScreensPair) {
  struct Case {
    bool pcMode, credit;
    std::vector<std::string> shown;
  };
  // Outside PC Mode the picture appears even without a credit; in PC Mode it needs one.
  for (const Case& c : {Case{false, false, {"sprite_place 30,12:275"}}, Case{true, true, {"sprite_place 30,12:275"}},
                        Case{true, false, {}}}) {
    SeatStage st(4);
    st.host.pcMode = c.pcMode ? 1 : 0;
    st.host.credits = c.credit ? 1 : 0;
    st.host.hud_continue_sprite(1);
    EXPECT_EQ(st.pictures(), c.shown);
  }
  SeatStage st(4);
  // The digits' pictures are halfwords, so digit 7 is at +14. It is placed 22 to the right of the
  // seat's x: 30 + 22 = 52.
  st.m.set16(0xCA720 + 2 * 7, 607);
  st.host.hud_continue_digit(1, 7);
  EXPECT_EQ(st.pictures(), std::vector<std::string>{"sprite_place 52,12:607"});
  st.host.hud_continue_label(1);
  EXPECT_EQ(st.pictures(), (std::vector<std::string>{"sprite_draw 30,12:275", "sprite_draw 52,12:276"}));
  st.host.continue_screen_draw();
  // This pair has places of its own and does not follow the seat's 30,12.
  EXPECT_EQ(st.pictures(), (std::vector<std::string>{"sprite_draw 6,0:264", "sprite_draw 43,15:265"}));
  EXPECT_EQ(st.host.events, (std::vector<std::string>{"free 8", "free 7"}));
}

TEST(RouteMapHold, TheTickCountsDown) {
  SeatStage st(5);
  st.m.set32(A::kGameOverHold, 2);
  st.host.game_over_timer_tick();
  st.host.game_over_timer_tick();
  EXPECT_EQ(st.m.s32(A::kGameOverHold), 0);
}

}  // namespace
