// The seats' bodies: which body type each seat gets and where the body goes
// in the people list, its place beside the view base (checked by Eigen), the
// camera-drive routines that draw and hold it, and the start of a cut scene.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/body_rom.h"
#include "tests/support/copro_eigen.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// A row of kTypesBySet is 8 bytes, seat 0's body type and then seat 1's; kPeople is a list of
// 4-byte body addresses. The skin records at kSkins take 840 bytes each, so 16 of them need 0x3480
// bytes clear of the bodies and tasks placed below.
constexpr U kTypesBySet = 0xCA690, kPeople = 0x51F440, kSkins = 0x580000;

// Records the bodies made and drawn; body_init takes people slot `nextSlot`.
struct BodyHost : TestHost {
  using TestHost::TestHost;
  // Nothing is given back: mem_alloc moves this on by the size asked, so each body starts where
  // the last one ended. Two of 968 bytes end at 0x560790, short of the stage's own body0 at
  // 0x561000.
  U heap = 0x560000;
  I nextSlot = 3;
  std::vector<std::string> calls;
  U mem_alloc(U n) override {
    const U p = heap;
    heap += n;
    return p;
  }
  // Leaves the marks the tests follow: the type at +204, the slot number at +742 and the body's
  // address in the list. nextSlot does not advance, so the bodies of both seats pass through the
  // same slot.
  void body_init(U obj, I type, U motion) override {
    mem.set16(obj + 204, static_cast<std::uint16_t>(type));
    mem.set8(obj + 742, static_cast<std::uint8_t>(nextSlot));
    // Slots from 16 on go to the extra table when the host has one.
    if (nextSlot >= 16 && extraBodySlots != 0) mem.set32(body_slot_addr(nextSlot), obj);
    else mem.set32(kPeople + 4 * static_cast<U>(nextSlot), obj);
    calls.push_back("init " + std::to_string(type) + " " + std::to_string(motion));
  }
  void body_draw(U obj) override { calls.push_back("draw " + std::to_string(obj)); }
  void set_motion(U obj, U motion) override {
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
    calls.push_back("motion " + std::to_string(motion));
  }
};

struct BodyStage {
  // The board must be declared first: members are built in this order, and the host, the rom and
  // the reference m are all made from it.
  Board board;
  BodyHost host{board};
  vesk::test::BodyRom rom{board};
  vesk::port::Mem& m = board.mem;
  U task0 = 0x530000, task1 = 0x530100;
  U body0 = 0x561000, body1 = 0x562000;
  BodyStage() {
    // Character set n: body types 10n + 1 and 10n + 2; every type has a skin
    // template whose first word is 0x7000 + the type, but 32.
    for (U n = 0; n < 8; ++n) {
      m.set32(kTypesBySet + 8 * n, 10 * n + 1);
      m.set32(kTypesBySet + 8 * n + 4, 10 * n + 2);
    }
    // The gap at type 32 lets a test see that a body without a template leaves its skin record
    // empty.
    for (int t = 0; t < 40; ++t)
      if (t != 32) rom.skinTemplate(t, t, 0, 0x7000 + static_cast<U>(t));
    m.set32(A::kSkinBuffers, kSkins);
    // Byte 32 of a task is its seat number, by which the routines find the player record.
    m.set8(task0 + 32, 0);
    m.set8(task1 + 32, 1);
    // The camera-drive and scene routines reach the body through this word. player_char_models_set
    // puts the address of the body it makes here, so tests of that routine read the word afresh.
    m.set32(host.player_rec(0) + 188, body0);
    m.set32(host.player_rec(1) + 188, body1);
  }
  U slot(U i) { return board.mem.u32(kPeople + 4 * i); }
  // The first skin word of the people slot's record; 0 when none was copied.
  U skin(U slot) { return board.mem.u32(kSkins + 840 * slot + 12); }
};

TEST(PlayerBodies, CharacterSetRowAndPeopleSlots) {
  BodyStage st;
  auto& m = st.m;
  m.set32(A::kCharacterSet, 3);
  m.set32(kPeople + 4 * 3, 0x12345678);  // what body_init's slot held is overwritten, then cleared
  st.host.player_char_models_set();
  // Seat 0's word first: the row at 0xCA690 + 24.
  EXPECT_EQ(st.host.calls, (std::vector<std::string>{"init 31 462", "init 32 466"}));
  EXPECT_EQ(st.skin(14), 0x7000u + 31);
  EXPECT_EQ(st.skin(15), 0u) << "type 32 has no template";
  EXPECT_EQ(st.skin(3), 0u) << "the skin goes to the record of the seat's slot";
  const U b0 = m.u32(st.host.player_rec(0) + 188), b1 = m.u32(st.host.player_rec(1) + 188);
  EXPECT_EQ(b0, 0x560000u);
  // 968 is the size asked of mem_alloc for seat 0's body.
  EXPECT_EQ(b1, 0x560000u + 968);
  EXPECT_EQ(m.u32(A::kSeatBodyTypes), 31u);
  EXPECT_EQ(m.u32(A::kSeatBodyTypes + 4), 32u);
  // Each body is moved from the slot body_init chose to slot 14 + seat, and the old entry must not
  // keep a second reference to it.
  EXPECT_EQ(st.slot(3), 0u);
  EXPECT_EQ(st.slot(14), b0);
  EXPECT_EQ(st.slot(15), b1);
  // The body's own slot number has to follow the move, since it must agree with the list entry
  // that holds the body.
  EXPECT_EQ(m.s8(b0 + 742), 14);
  EXPECT_EQ(m.s8(b1 + 742), 15);
}

TEST(PlayerBodies, AnExtraSlotIsClearedToo) {
  BodyStage st;
  st.host.extraBodySlots = 4;
  st.host.extraBodySlotTable = 0x5A0000;
  st.host.nextSlot = 17;
  st.host.player_char_models_set();
  // The extra table counts from slot 16, so slot 17 is its second word: 0x5A0000 + 4 * (17 - 16).
  EXPECT_EQ(st.m.u32(0x5A0004), 0u);
  EXPECT_EQ(st.m.u32(kPeople + 4 * 17), 0u);  // nothing past the 16 slots of work memory
  EXPECT_EQ(st.slot(14), st.m.u32(st.host.player_rec(0) + 188));
}

// Only with four seats, the stamp and the marker together do the bodies come from the last two
// characters: {3, 4, 5, 2} then gives 5 and 2, types 34 and 13. With one of the three absent, the
// first two give 14 and 15.
TEST(PlayerBodies, PcModeCharactersAndTheFourSeatSubstitution) {
  struct Case {
    const char* name;
    bool coop, stamp, marker;
    std::array<I, 4> chars;
    I type0, type1;
  };
  // Character 1 is body 2, 2 is 13, 3 is 14, 4 is 15, 5 is 34; 25 counts as 1.
  const Case cases[] = {
      {"own characters", false, false, false, {3, 4, 1, 2}, 14, 15},
      {"substituted four-seat game", true, true, true, {3, 4, 5, 2}, 34, 13},
      {"four seats, no marker", true, true, false, {3, 4, 5, 2}, 14, 15},
      {"four seats, no stamp", true, false, true, {3, 4, 5, 2}, 14, 15},
      {"marker without four seats", false, true, true, {3, 4, 5, 2}, 14, 15},
      {"character 25 builds as 1", false, false, false, {25, 5, 1, 1}, 2, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh stage for each case, because the stamp is written only when a case asks for it and
    // would otherwise carry over.
    BodyStage st;
    st.host.charsOn = 1;
    st.host.coop4 = c.coop ? 1 : 0;
    st.host.seatCharacters = c.chars;
    if (c.stamp) st.m.set32(A::kCoopMagic, A::kCoopStamp);
    st.m.set8(A::kCoopSubstituted, c.marker ? 1 : 0);
    st.host.player_char_models_set();
    EXPECT_EQ(st.m.s32(A::kSeatBodyTypes), c.type0);
    EXPECT_EQ(st.m.s32(A::kSeatBodyTypes + 4), c.type1);
  }
}

// The body stands `offset` along the view's own x axis from the view base,
// facing as the view does.
TEST(PlayerBodies, PlacedSidewaysFromTheViewBase) {
  BodyStage st;
  auto& m = st.m;
  const U base = A::kCameraPosition;
  const float pos[] = {10.0f, -3.5f, 200.0f};
  // A full turn is 0x10000, so these are 11.25, 67.5 and -16.875 degrees. With all three nonzero,
  // a wrong order of rotations shows in the position.
  const U angles[] = {0x0800, 0x3000, 0xF400};  // about x, y, z
  for (U k = 0; k < 3; ++k) {
    m.setf32(base + 4 * k, pos[k]);
    m.set32(base + 12 + 4 * k, angles[k]);
  }
  // Two players: seat 0 at -12.5, seat 1 at +12.5; row 3 of the placing table.
  m.set16(A::kPlayersPresent, 2);
  // Rows are 8 bytes, one float for each seat, and are picked by the number of players: two
  // players give 8 * 2 = 16.
  m.setf32(0xC0CA8 + 16, -12.5f);
  m.setf32(0xC0CA8 + 20, 12.5f);
  // This word picks the row for player_body_place: 8 * 3 = 24 for seat 0, and 4 more for seat 1.
  m.set32(0x51F4A8, 3);
  m.setf32(0xC0CB8 + 24, 7.0f);
  m.setf32(0xC0CB8 + 28, -30.0f);
  struct Case {
    U task, body;
    void (BodyHost::*routine)(U);
    double offset;
  };
  const Case cases[] = {{st.task0, st.body0, &BodyHost::player_body_at_camera, -12.5},
                        {st.task1, st.body1, &BodyHost::player_body_at_camera, 12.5},
                        {st.task0, st.body0, &BodyHost::player_body_place, 7.0},
                        {st.task1, st.body1, &BodyHost::player_body_place, -30.0}};
  const Eigen::Affine3d view = Eigen::Translation3d(pos[0], pos[1], pos[2]) *
                               vesk::test::turn(angles[2], angles[1], angles[0]);
  for (const Case& c : cases) {
    (st.host.*c.routine)(c.task);
    // The offset is turned first and the base added after. With no rotation, -12.5 would put x at
    // 10 - 12.5 = -2.5.
    const Eigen::Vector3d want = view * Eigen::Vector3d(c.offset, 0, 0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.f32(c.body + 32 + 4 * static_cast<U>(k)), want[k], 1e-3) << k;
    for (U k = 0; k < 3; ++k) EXPECT_EQ(m.u32(c.body + 44 + 4 * k), angles[k]);
  }
  // The matrix stack is left as it was.
  EXPECT_EQ(st.host.coproCalls.front().fn, 33);
  EXPECT_EQ(st.host.coproCalls.back().fn, 6);
}

TEST(PlayerBodies, DrawCountsEvenWhenHidden) {
  BodyStage st;
  auto& m = st.m;
  const U rec = st.host.player_rec(1);
  // The frame count is at +248. It goes 40, 41, 42 over the two calls, although only the second
  // draws, so a body shown later is at the right point of its motion.
  m.set32(st.body1 + 248, 40);
  st.host.player_body_draw_camdr(st.task1);
  EXPECT_TRUE(st.host.calls.empty());
  EXPECT_EQ(m.u32(st.body1 + 248), 41u);
  // Byte 192 of the player record is the show flag; at 0 the body is not drawn.
  m.set8(rec + 192, 1);
  st.host.player_body_draw_camdr(st.task1);
  EXPECT_EQ(st.host.calls, std::vector<std::string>{"draw " + std::to_string(st.body1)});
  EXPECT_EQ(m.u32(st.body1 + 248), 42u);
  std::vector<int> fns;
  for (const auto& c : st.host.coproCalls) fns.push_back(c.fn);
  // The hidden call makes the same pair of coprocessor calls as the drawn one.
  EXPECT_EQ(fns, (std::vector<int>{5, 6, 5, 6}));
}

TEST(PlayerBodies, LastMotionPlaysToItsEndAndHolds) {
  BodyStage st;
  auto& m = st.m;
  const U rec = st.host.player_rec(0);
  m.set16(st.body0 + 208, 300);
  // Motion lengths are 4-byte words indexed by the motion number at +208.
  m.set32(A::kMotionLengths + 4 * 300, 57);
  m.set32(rec + 172, 0x62C0);
  m.set32(st.body0 + 248, 10);
  st.host.player_body_camdr(st.task0);
  EXPECT_EQ(m.u32(st.body0 + 248), 11u);
  EXPECT_EQ(m.u32(rec + 172), 0x62C0u);
  // With this bit set the motion is over: the frame is pinned to the length less 2, 57 - 2 = 55,
  // and the routine word at +172 moves on. Before that each call just adds one.
  m.set8(st.body0 + 965, 0x10);
  st.host.player_body_camdr(st.task0);
  EXPECT_EQ(m.u16(st.body0 + 244), 55u);
  EXPECT_EQ(m.u32(st.body0 + 248), 55u);
  EXPECT_EQ(m.u32(rec + 172), 0x6330u);
  st.host.calls.clear();
  st.host.player_body_hold(st.task0);
  EXPECT_EQ(st.host.calls, std::vector<std::string>{"draw " + std::to_string(st.body0)});
  // Holding draws without counting, so the frame stays at 55.
  EXPECT_EQ(m.u32(st.body0 + 248), 55u);
}

TEST(PlayerBodies, SceneStartTakesTheRowOfThePlayersInPlay) {
  const std::array<float, 6> cam{1, 2, 3, 4, 5, 60};
  constexpr U kTable = 0xC0C60;
  for (I players = 1; players <= 2; ++players) {
    SCOPED_TRACE(players);
    BodyStage st;
    auto& m = st.m;
    // Every word differs, so a value read back tells which word it came from: 115 is word 15.
    for (U k = 0; k < 18; ++k) m.setf32(kTable + 4 * k, 100.0f + static_cast<float>(k));
    m.set16(A::kPlayersInPlay, static_cast<std::uint16_t>(players));
    // The 9s make the clearing of the outer two angles visible, while the middle one has to
    // survive.
    m.set32(st.body1 + 44, 9);
    m.set32(st.body1 + 48, 0x1234);
    m.set32(st.body1 + 52, 9);
    EXPECT_EQ(st.host.player_scene_start(st.task1, cam, kTable), st.body1);
    // Seat 1's position: the second 12 bytes of the row at table + 24 * players.
    const float first = 100.0f + static_cast<float>(6 * players + 3);
    for (U k = 0; k < 3; ++k) EXPECT_EQ(m.f32(st.body1 + 32 + 4 * k), first + static_cast<float>(k));
    EXPECT_EQ(m.u32(st.body1 + 44), 0u);
    EXPECT_EQ(m.u32(st.body1 + 48), 0x1234u);
    EXPECT_EQ(m.u32(st.body1 + 52), 0u);
    const U eye = 0x51EC04, look = 0x51EC1C;
    for (U k = 0; k < 3; ++k) {
      EXPECT_EQ(m.f32(eye + 4 * k), cam[k]);
      EXPECT_EQ(m.f32(look + 4 * k), cam[3 + k]);
    }
    EXPECT_EQ(m.u32(A::kCameraSlot), 1u);
  }
}

TEST(PlayerBodies, SceneSpotSpreadsThePhasesAndHidesAtTime990) {
  BodyStage st;
  auto& m = st.m;
  constexpr U kPos = 0xC1088, kMotions = 0xC10D0;
  m.set16(A::kPlayersInPlay, 2);
  // Rows are 24 bytes, 12 for each seat: two players give 48 and seat 1 another 12.
  m.setf32(kPos + 48 + 12, 40.0f);  // seat 1, two players: x, then z
  m.setf32(kPos + 48 + 20, -8.0f);
  m.set32(kMotions + 4, 377);
  // Starts off zero so that the 0 expected later proves the height was written.
  m.setf32(st.body1 + 36, 5.0f);
  const U rec = st.host.player_rec(1);
  // Must come before the routine, which uses up this random number. The start frame is twice the
  // remainder: 123 gives 23 and frame 46.
  const I r = static_cast<I>(vesk::test::peekRand(st.host)) % 50;
  st.host.player_body_at_scene_pos(st.task1);
  EXPECT_EQ(m.f32(st.body1 + 32), 40.0f);
  EXPECT_EQ(m.f32(st.body1 + 36), 0.0f);
  EXPECT_EQ(m.f32(st.body1 + 40), -8.0f);
  EXPECT_EQ(m.u32(st.body1 + 48), 0x4000u);
  EXPECT_EQ(m.s16(st.body1 + 208), 377);
  EXPECT_EQ(m.s32(st.body1 + 248), 2 * r);
  EXPECT_EQ(m.u32(rec + 176), 0x4E220u);
  // Starting from 3, the 2 expected at the end shows that only the low bit changed.
  m.set8(rec + 192, 3);
  // The floats next to 990 on either side. Neither moves the routine on, so the time is tested for
  // equality and not for having passed.
  for (float t : {989.99994f, 990.00006f}) {
    m.setf32(0x51EB9C, t);
    st.host.player_body_at_scene_pos_wait(st.task1);
    EXPECT_EQ(m.u32(rec + 176), 0x4E220u);
  }
  m.setf32(0x51EB9C, 990.0f);
  st.host.player_body_at_scene_pos_wait(st.task1);
  EXPECT_EQ(m.u32(rec + 176), 0x4E270u);
  EXPECT_EQ(m.u8(rec + 192), 2);
}

}  // namespace
