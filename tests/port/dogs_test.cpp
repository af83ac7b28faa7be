// The dogs: the pack list and the pack's first states and seats, dust, hit
// reactions and death, the bite and the attack places, the wait for the
// pack; the steering limit and its turns, the leap down, the jump-in arc and
// the look-around's turn; pack records of the extra body slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using vesk::test::CreatureHost;
using vesk::test::CreatureTest;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// kPacks holds 44-byte records, one to a body slot. An object finds its own through the slot byte
// at offset 742, so slot 3 starts at kPacks + 132. kBodySlots and kPackList are arrays of task
// addresses, four bytes an entry.
constexpr U kBodySlots = 0x51F440, kPackList = 0x520870, kPackCount = 0x520820, kPacks = 0x51FB40;
constexpr U kPlayers = 0x51F4A0, kLoneSeat = 0x51F700, kLive = 0x520792, kDamage = 0x51FDB2;
// An attack place takes 20 bytes: a used byte first, its holder's address at offset 4. Seat
// records lie 204 bytes apart, so seat 1's state is at kSeats + 204.
constexpr U kPlaces = 0x51F9F0, kSeats = 0x51F284, kCameraMode = 0x51F628, kFloor = 0x51EA40;
constexpr U kSetups = 0xC9730, kStates = 0xC9750, kRunMotions = 0xC9680, kReactions = 0xC96C0;
constexpr U kMotionFrames = 0xC7FD0, kDogFrame = 0x7EA80, kDust = 0x7EBB0;
// Indexed by the state number at object offset 92: 0 bites, 1 waits, 2 approaches, 3 steers away
// or circles. SetUp copies this order into kStates, so reordering it changes what a state number
// runs.
constexpr U kStateRoutines[] = {0x7DCB0, 0x7E270, 0x7DED0, 0x7E620};

// Cuts the dog routines off from body set-up, drawing and the players. Motions and player hits
// leave a line in calls instead, and the tests count those lines by exact text, so the wording of
// the strings matters.
struct DogHost : CreatureHost {
  using CreatureHost::CreatureHost;
  // A 16-bit angle with 0x10000 to the full turn, so 0x4000 is a quarter. Tests set it before the
  // frame that asks for it.
  U toCamera = 0;  // what angle_to_camera answers
  void body_init(U obj, I type, U motion) override {
    // The first zero word is the free slot. This stub empties none, so dogs made in a loop take
    // slot after slot and don't share a pack record. With all 14 taken, the object would keep the
    // slot byte it had.
    for (U s = 0; s < 14; ++s)
      if (mem.u32(kBodySlots + 4 * s) == 0) {
        mem.set32(kBodySlots + 4 * s, obj);
        mem.set8(obj + 742, static_cast<std::uint8_t>(s));
        break;
      }
    mem.set16(obj + 204, static_cast<std::uint16_t>(type));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  }
  void creature_type_setup(U) override {}
  void set_motion_blend(U obj, U motion, I start, I) override {
    calls.push_back("motion " + std::to_string(motion));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
    mem.set16(obj + 244, static_cast<std::uint16_t>(start));
  }
  // Forwarding gives both calls the same "motion N" line, so a count doesn't depend on which of
  // the two a routine used.
  void set_motion(U obj, U motion) override { set_motion_blend(obj, motion, 0, 0); }
  I angle_to_camera(U) override { return static_cast<I>(toCamera); }
  void player_hit(I seat, I, I) override { calls.push_back("hit " + std::to_string(seat)); }
  void object_draw(U) override {}
  void body_draw(U) override {}
};

struct Dogs : CreatureTest<DogHost> {
  void SetUp() override {
    for (U s = 0; s < 4; ++s) m.set32(kStates + 4 * s, kStateRoutines[s]);
    for (U k = 0; k < 6; ++k) m.set32(kRunMotions + 4 * k, 200 + k);  // the run motions 200 to 205
    for (U k = 0; k < 4; ++k) m.set32(kReactions + 4 * k, 120 + k);   // reactions 120 to 123
    // With 60 frames to motion 109, the bite test's times from 60 on fall in a second cycle: 60 is
    // its frame 0, 110 its frame 50.
    m.set32(kMotionFrames + 4 * 109, 60);
    m.set16(kPlayers, 2);
    // State 5 lets a bite land on the seat; the bite test's row with state 4 gets no hit.
    for (I seat : {0, 1}) m.set32(kSeats + 204 * static_cast<U>(seat), 5);
  }
  // A hittable dog in a body slot, in a state, at a place, facing the camera.
  U dog(std::uint16_t state, I type = 0) {
    const U t = host.task_create(kDogFrame, 968);
    // Has to come before the fields below are set, or it would wipe them.
    host.task_clear_work(t);
    // Bit 0 lets the dog be shot and listed in the pack. Some tests add 0x100, a hit that waits to
    // be handled.
    m.set32(t + 88, 1);
    host.body_init(t, type, 0);
    m.set16(t + 92, state);
    // Reads as -1 through s8: no attack place is held yet.
    m.set8(t + 743, 0xFF);
    m.set16(t + 112, 100);
    return t;
  }
  U pack(U t, U offset) { return m.u32(kPacks + 44 * m.u8(t + 742) + offset); }
  void setPack(U t, U offset, U value) { m.set32(kPacks + 44 * m.u8(t + 742) + offset, value); }
  std::vector<U> tasks(U routine) {
    std::vector<U> out;
    // The tasks form a ring linked through offset 16, so the walk ends when it is back at head. A
    // test that swaps head for a fresh group no longer finds the tasks of its earlier cases.
    for (U t = m.u32(head + 16); t != head; t = m.u32(t + 16))
      if (m.u32(t) == routine) out.push_back(t);
    return out;
  }
  long count(const std::string& call) const { return std::count(host.calls.begin(), host.calls.end(), call); }
  bool run(U t, void (DogHost::*routine)(U)) {
    // A task that ends itself leaves its routine by throwing Unwind, so false means that it
    // finished during this call.
    try {
      (host.*routine)(t);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
};

TEST_F(Dogs, OnlyKinThatCanBeShotJoinThePackWithoutGaps) {
  struct Member {
    I type;
    U flags;
    bool joins;
  };
  // Types 5 and 3 carry bit 0 and are left out by type alone; type 8 is left out here for lacking
  // the bit. The 0x101 row shows that a waiting hit doesn't keep a dog out.
  const Member members[] = {{0, 1, true}, {5, 1, false}, {8, 0, false}, {40, 1, true},
                            {79, 1, true}, {80, 0x101, true}, {81, 1, true}, {3, 1, false}};
  std::vector<U> joined;
  for (const Member& w : members) {
    const U t = dog(1, w.type);
    m.set32(t + 88, w.flags);
    if (w.joins) joined.push_back(t);
  }
  m.set32(kBodySlots + 4 * 13, 0);  // an empty slot at the end
  m.set32(kPackList + 4 * 12, 0xDEAD);  // a stale word
  // The dogs sit in body slots 0 to 7 and the joined ones in 0, 3, 4, 5 and 6, but the list packs
  // them into entries 0 to 4. The rest must be zeroed, the stale word in entry 12 included.
  EXPECT_EQ(host.dog_pack_list_build(), 5);
  for (U k = 0; k < 14; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(m.u32(kPackList + 4 * k), k < joined.size() ? joined[k] : 0u);
    if (k < joined.size()) {
      // The build also writes the list position back into the dog's own record, at offset 36.
      EXPECT_EQ(pack(joined[k], 36), k);
    }
  }
}

TEST_F(Dogs, ALoneDogApproachesAPackCirclesAndTwoSeatsSplitByPackIndex) {
  const U spawn = 0x560000;
  m.set8(spawn, 8);     // body type
  m.set8(spawn + 1, 0);  // set-up 0
  m.set32(kSetups, 0x7CB90);
  // Puts a new task through the entry routine as the game would find it: work cleared, hittable,
  // spawn record at offset 860. The routine reads the body type and the set-up number from that
  // record, then swaps the task's routine for kDogFrame.
  const auto enter = [&] {
    const U t = host.task_create(0x7C9A0, 968);
    host.task_clear_work(t);
    m.set32(t + 88, 1);
    m.set32(t + 860, spawn);
    host.kind97_ddog_kenfis(t);
    return t;
  };
  const U first = enter();
  EXPECT_EQ(m.u32(first), kDogFrame);
  EXPECT_EQ(m.s16(first + 92), 2) << "alone: straight to the approach";
  EXPECT_EQ(pack(first, 20), 0u);
  EXPECT_EQ(m.u8(first + 744), 0);
  EXPECT_EQ(m.u8(first + 964) & 0x80, 0x80);
  const U second = enter();
  EXPECT_EQ(m.s16(second + 92), 3) << "a pack circles first";
  EXPECT_EQ(pack(second, 24), 3u);
  EXPECT_EQ(pack(second, 36), 1u);
  EXPECT_EQ(m.u8(second + 744), 1) << "an odd pack index takes seat 1";
  EXPECT_EQ(pack(second, 32), 1u);
  EXPECT_EQ(m.s16(0x51FB30), 2);
  // One player: the lone player's seat.
  m.set16(kPlayers, 1);
  m.set8(kLoneSeat, 1);
  // Pack index 2 is even and would give seat 0 under the two-player split, so the seat 1 expected
  // below has to come from kLoneSeat.
  const U third = enter();
  EXPECT_EQ(pack(third, 36), 2u);
  EXPECT_EQ(m.u8(third + 744), 1);
}

TEST_F(Dogs, DustRisesAtFixedFramesOfThreeMotions) {
  struct Case {
    std::uint16_t motion, frame;
    bool dust;
  };
  // The false rows miss by one thing each: 207 one frame late, 107 at the frame that belongs to
  // 109, and motion 50 at a frame that works for 107.
  const Case cases[] = {{107, 23, true}, {109, 21, true}, {207, 6, true}, {207, 32, true},
                        {207, 7, false}, {107, 21, false}, {50, 23, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.motion << " " << c.frame);
    // A fresh group keeps dust left by the previous case out of the count.
    head = host.freshTaskGroup();
    const U t = dog(1);
    setPack(t, 16, 5);  // a wait with nothing to do
    m.setf32(t + 32, 3.0f);
    m.set32(t + 48, 0x1234);
    m.set16(t + 208, c.motion);
    m.set16(t + 244, c.frame);
    host.dog_frame(t);
    const std::vector<U> dust = tasks(kDust);
    ASSERT_EQ(dust.size(), c.dust ? 1u : 0u);
    if (!c.dust) continue;
    EXPECT_EQ(m.f32(dust[0] + 32), 3.0f);
    EXPECT_EQ(m.u32(dust[0] + 48), 0x1234u);
    // Counts the calls that returned. The call that ends the task isn't among them, hence the + 1
    // below: 18 returns and one unwind make 19. The bound of 50 turns dust that doesn't end into a
    // failure, not a hang.
    int frames = 0;
    while (run(dust[0], &DogHost::dog_dust) && frames < 50) ++frames;
    EXPECT_EQ(frames + 1, 19) << "models 716 to 734, one a frame";
  }
}

TEST_F(Dogs, AHitReactsByItsSideAndIsKnockedBackUnlessBiting) {
  struct Case {
    std::uint16_t motion;
    U toCamera;
    U reaction;
    F pushed;
  };
  // The first row is a dog caught in its bite, motion 109: it still reacts, but isn't pushed. The
  // other three are pushed 6 units, whichever side the hit came from.
  const Case cases[] = {{109, 0x4000, 3, 0.0f}, {50, 0x2000, 1, 6.0f}, {50, 0xA000, 2, 6.0f}, {50, 0xF000, 0, 6.0f}};
  for (bool hostMath : {false, true}) {
    host.pcMode = hostMath ? 1 : 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << hostMath << " " << c.motion << " " << std::hex << c.toCamera);
      head = host.freshTaskGroup();
      host.calls.clear();
      host.toCamera = c.toCamera;
      const U t = dog(2);
      // Placed 10 units from the origin, so the distance measured at the end is 10 while biting
      // and 16 after a push.
      m.setf32(t + 40, 10.0f);
      m.set16(t + 208, c.motion);
      m.set32(t + 88, 0x101);
      host.dog_frame(t);
      // The mask checks two things at once: the waiting hit 0x100 is used up, and 0x10000000, the
      // mark of a reaction under way, is set.
      EXPECT_EQ(m.u32(t + 88) & 0x10000100, 0x10000000u);
      EXPECT_EQ(pack(t, 28), c.reaction);
      EXPECT_EQ(count("motion " + std::to_string(120 + c.reaction)), 1);
      // The push is spread over several frames; with the one above, seven are run before the
      // distance is taken.
      for (int n = 0; n < 6; ++n) host.dog_frame(t);
      EXPECT_NEAR(std::hypot(m.f32(t + 32), m.f32(t + 40)), 10.0f + c.pushed, 0.05f) << "away from the camera";
      EXPECT_EQ(m.s16(t + 92), 2) << "no state routine runs during a reaction";
    }
  }
}

TEST_F(Dogs, AHitDuringAReactionOnlyCostsLifeAndTheLastCostsItsLife) {
  const U t = dog(2);
  // A reaction is already under way and a new hit waits. Life drops from 10 to 7, while motion and
  // push stay as they are.
  m.set32(t + 88, 0x10000101);
  m.set16(t + 208, 120);
  m.set16(kDamage, 3);
  m.set16(t + 112, 10);
  host.dog_hits(t);
  EXPECT_EQ(m.s16(t + 112), 7);
  EXPECT_TRUE(host.calls.empty()) << "no new reaction";
  EXPECT_EQ(pack(t, 4), 0u) << "no knockback";
  struct Case {
    U toCamera;
    U death;
    std::int16_t live;
  };
  const Case cases[] = {{0xA000, 116, 2}, {0x2000, 115, 1}, {0x6000, 114, 2}, {0xE000, 106, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.toCamera);
    host.calls.clear();
    host.toCamera = c.toCamera;
    m.set16(kLive, static_cast<std::uint16_t>(c.live));
    const U d = dog(2);
    // Life equal to the damage of 3 set above leaves exactly 0, and that already counts as death.
    m.set16(d + 112, 3);
    host.dog_hits(d);
    EXPECT_EQ(m.u32(d), 0x1C670u);
    EXPECT_EQ(count("motion " + std::to_string(c.death)), 1);
    EXPECT_EQ(count("cue " + std::to_string(0xA01359)), 1);
    EXPECT_EQ(m.s16(kLive), c.live - 1);
    // Bit 0 is gone after any of these deaths, so the body can't be shot again. Bit 0x100000 is
    // set while others live, as with a count of 2, and stays clear when the last one dies.
    EXPECT_EQ(m.u32(d + 88) & 0x100001, c.live > 1 ? 0x100000u : 0u);
  }
}

TEST_F(Dogs, TheBiteLandsOnceACycleOnASeatInPlay) {
  struct Case {
    std::uint16_t motion;
    U seatState;
    long hits;
  };
  // Row two has the right motion but a seat not in play; row three has a seat in play but the
  // wrong motion. Each must keep the bite from landing.
  const Case cases[] = {{109, 5, 1}, {109, 4, 0}, {108, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.motion << " " << c.seatState);
    host.calls.clear();
    m.set32(kSeats + 204, c.seatState);
    const U t = dog(0);
    setPack(t, 32, 1);
    m.set16(t + 208, c.motion);
    // Steps through the cycle frame by frame instead of jumping to the hit, so a bite that landed
    // on two frames would show up as a count of 2.
    for (U time = 60; time < 60 + 49; ++time) {
      m.set32(t + 248, time);
      host.dog_st0_bite(t);
    }
    EXPECT_EQ(count("hit 1"), c.hits);
    EXPECT_EQ(m.s16(t + 92), 0) << "still biting through time 49";
    m.set32(t + 248, 60 + 50);
    host.dog_st0_bite(t);
    // Turning away hangs on the motion, not on a hit: the row with seat state 4 hits nobody and
    // still goes to state 3.
    EXPECT_EQ(m.s16(t + 92), c.motion == 109 ? 3 : 0) << "after the bite it turns away";
  }
}

TEST_F(Dogs, AttackPlacesFrontForTheBiteBackForTheWait) {
  const auto used = [&](U p) { return m.u8(kPlaces + 20 * p) != 0; };
  // Sets both sides of a claim, the place's used byte and holder and the dog's place byte. The two
  // must agree, since a dog that moves on frees the old place through its own byte.
  const auto hold = [&](U p, U t) {
    m.set8(kPlaces + 20 * p, 1);
    m.set32(kPlaces + 20 * p + 4, t);
    m.set8(t + 743, static_cast<std::uint8_t>(p));
  };
  const U other = 0x565000;
  hold(0, other);
  hold(1, other);
  const U t = dog(0);
  setPack(t, 32, 0);
  hold(4, t);
  m.set16(t + 208, 109);
  // The frame of the cycle on which the bite lands, as the hit counted below shows.
  m.set32(t + 248, 42);
  host.dog_st0_bite(t);
  EXPECT_EQ(m.s8(t + 743), 4) << "both front places taken: it keeps its back place";
  EXPECT_EQ(count("hit 0"), 1);
  m.set8(kPlaces + 20, 0);
  // Place 1 is free now, so the dog takes it and gives up place 4, clearing the used byte and the
  // holder.
  host.dog_st0_bite(t);
  EXPECT_EQ(m.s8(t + 743), 1);
  EXPECT_EQ(m.u32(kPlaces + 20 + 4), t);
  EXPECT_FALSE(used(4));
  EXPECT_EQ(m.u32(kPlaces + 80 + 4), 0u);
  // Waiting it goes back to place 2 or 3, or keeps its front place.
  hold(2, other);
  hold(3, other);
  setPack(t, 16, 5);
  host.dog_st1(t);
  EXPECT_EQ(m.s8(t + 743), 1);
  // Frees place 3, as 60 is 3 * 20. The next wait moves the dog there and releases front place 1
  // for another biter.
  m.set8(kPlaces + 60, 0);
  host.dog_st1(t);
  EXPECT_EQ(m.s8(t + 743), 3);
  EXPECT_FALSE(used(1));
}

TEST_F(Dogs, ADogWaitsWhileAnotherOfThePackApproaches) {
  const U a = dog(1), b = dog(1);
  // A wait of 0 leaves both free to approach, so what holds one back must be the other dog.
  for (U t : {a, b}) setPack(t, 16, 0);
  // The order matters: the first call moves a to state 2, and b, run second, finds it there and
  // stays in state 1.
  host.dog_st1(a);
  host.dog_st1(b);
  EXPECT_EQ(m.s16(a + 92), 2);
  EXPECT_EQ(m.s16(b + 92), 1) << "the second sees the first approaching";
  EXPECT_EQ(m.u32(kPackCount), 2u);
  // Once a has left the approach, the same call lets b go.
  m.set16(a + 92, 3);
  host.dog_st1(b);
  EXPECT_EQ(m.s16(b + 92), 2);
}

TEST_F(Dogs, PackRecordsOfExtraBodySlotsStayOffWorkMemory) {
  const U t = dog(1);
  m.set8(t + 742, 17);
  // Fourteen records end at 0x51FDA8, shortly before kDamage at 0x51FDB2. A record for slot 17
  // written in line would start at 0x51FE2C, on top of other work memory.
  const U wouldBe = kPacks + 44 * 17;
  std::vector<U> before;
  for (U k = 0; k < 44; k += 4) before.push_back(m.u32(wouldBe + k));
  // A different value for each word, so that two offsets sharing storage would be noticed.
  for (U k = 0; k < 44; k += 4) host.dog_word_set(t, k, 0x1000 + k);
  for (U k = 0; k < 44; k += 4) {
    EXPECT_EQ(host.dog_word(t, k), 0x1000 + k);
    EXPECT_EQ(m.u32(wouldBe + k), before[k / 4]);
  }
  m.set8(t + 742, 3);
  host.dog_word_set(t, 8, 77);
  EXPECT_EQ(m.u32(kPacks + 44 * 3 + 8), 77u) << "the people list's slots keep theirs in work memory";
}

TEST_F(Dogs, AtDistanceOneTheLimitIsOutOfRangeAndTheAngleStays) {
  // log 1 = 0: the limit's quotient is infinite, its conversion the most
  // negative word, and adding it flips only the heading's top bit.
  const U t = dog(3);
  m.set32(t + 48, 0x1234);
  // The arguments are the goal's x and z and the speed; at speed 0 the dog turns without moving.
  host.dog_st3_steer(t, 0.0f, -1.0f, 0.0f);  // one unit behind it
  EXPECT_EQ(m.u32(t + 48), 0x80001234u);
}

// ---- Geometry, on the coprocessor and with host math.

struct DogGeometry : Dogs, ::testing::WithParamInterface<bool> {
  void SetUp() override {
    // This SetUp hides the one in Dogs, so it has to call it, or the tables would stay empty.
    Dogs::SetUp();
    host.pcMode = GetParam() ? 1 : 0;
  }
};

TEST_P(DogGeometry, TheTurnLimitGrowsAsTheDogClosesIn) {
  struct Case {
    F distance;
    I limit;
  };
  // The limit is 6553.6 / ln(distance)^2, cut to a whole number. At 10 units ln is 2.3026, its
  // square 5.302, and the limit 1236.
  const Case cases[] = {{std::exp(1.0f), 6553}, {10.0f, 1236}, {100.0f, 309}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const U t = dog(3);
    m.set32(t + 48, 0);
    // A goal half a turn away is beyond any of these limits, so the heading reached from 0 is the
    // limit itself.
    host.dog_st3_steer(t, 0.0f, -c.distance, 0.0f);  // straight behind it
    const I turned = static_cast<I>(m.u32(t + 48));
    if (GetParam())
      EXPECT_NEAR(turned, c.limit, c.limit / 100) << "the host's square root is near";
    else
      EXPECT_EQ(turned, c.limit);
  }
}

TEST_P(DogGeometry, AHalfTurnGoesTheDirectWayAndANearTargetIsFacedAtOnce) {
  // Two goals on either side of the half turn: the dog half a turn away
  // turns up toward a goal above its heading and down toward one below.
  const U t = dog(3);
  const F dist = std::hypot(30.0f, 20.0f);
  // About 36.06 units away, which gives a limit of 509.
  const I limit = static_cast<I>(6553.6f / (std::log(dist) * std::log(dist)));
  for (F sign : {1.0f, -1.0f}) {
    const F tx = 30.0f * sign, tz = -20.0f * sign;
    const U u = host.vec_heading(tx, 0.0f, tz) & 0xFFFF;
    // Both ways round are equally long from here, so the plain order of the two numbers decides.
    // The two goals are opposite, so one has its heading above d and the other below, and both
    // directions get tested.
    const U d = (u + 0x8000) & 0xFFFF;
    SCOPED_TRACE(testing::Message() << std::hex << u << " from " << d);
    m.set32(t + 48, d);
    host.dog_st3_steer(t, tx, tz, 0.0f);
    const I step = static_cast<I>(m.u32(t + 48) - d);
    EXPECT_NEAR(step, d < u ? limit : -limit, 4);
    // An offset of 100 is under the limit of 509, so the turn must end exactly on the goal's
    // heading.
    m.set32(t + 48, (u + 100) & 0xFFFF);
    host.dog_st3_steer(t, tx, tz, 0.0f);
    EXPECT_EQ(m.u32(t + 48), u) << "within the limit: faced at once";
  }
}

TEST_P(DogGeometry, ArrivalCountsAfterTheMoveWithinTwiceTheSpeed) {
  for (F start : {4.0f, 4.2f}) {
    SCOPED_TRACE(start);
    const U t = dog(3);
    m.setf32(t + 40, start);
    m.set32(t + 48, host.vec_heading(0.0f, 0.0f, -1.0f) & 0xFFFF);
    // Twice the speed is 2.7. From 4.0 the move ends at 2.65 and counts as arrived; from 4.2 it
    // ends at 2.85 and doesn't. Measured before the move, neither would count.
    const bool home = host.dog_st3_steer(t, 0.0f, 0.0f, 1.35f);
    EXPECT_NEAR(m.f32(t + 40), start - 1.35f, 0.02f);
    EXPECT_EQ(home, start < 4.0f + 0.1f);
  }
}

TEST_P(DogGeometry, TheJumpInArcPeaksAtFrameTwentyFive) {
  m.setf32(kFloor, -2.0f);
  const U t = dog(2);
  m.set16(t + 96, 2);
  m.set32(t, 0x7D330);
  for (std::uint16_t f : {0, 25, 50}) {
    SCOPED_TRACE(f);
    m.set16(t + 244, f);
    host.dog_set2_frame(t);
    // Height is floor + 20.8333 - (f - 25)^2 / 30. At frames 0 and 50 that takes away 625 / 30,
    // the whole peak, and the dog is on the floor.
    EXPECT_NEAR(m.f32(t + 36), f == 25 ? -2.0f + 20.833333f : -2.0f, 1e-5f);
  }
}

TEST_F(Dogs, WithHostMathTheJumpInArcTakesTheSquareOverThirtyRoundedOnce) {
  // (f - 25)^2 / 30 rounded to a float once, then taken from the peak in
  // float, in PC Mode and Boss Mode alike.
  struct Case {
    std::uint16_t frame;
    F drop;  // below the peak
  };
  const Case cases[] = {{0, 20.833334f}, {5, 13.333333f}, {15, 3.3333333f}, {25, 0.0f}, {35, 3.3333333f}, {50, 20.833334f}};
  m.setf32(kFloor, -2.0f);
  for (const bool boss : {false, true}) {
    host.pcMode = boss ? 0 : 1;
    host.bossMode = boss ? 1 : 0;
    const U t = dog(2);
    m.set16(t + 96, 2);
    m.set32(t, 0x7D330);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (boss ? "boss mode, frame " : "PC Mode, frame ") << c.frame);
      m.set16(t + 244, c.frame);
      host.dog_set2_frame(t);
      const F y = m.f32(t + 36);
      // Compared exactly, because the rounding is what is tested. The peak as a float is one step
      // below the float of 625 / 30, so frames 0 and 50 end a hair under the floor, near
      // -2.0000019, not on it.
      EXPECT_EQ(y, (-2.0f + 20.833333f) - c.drop) << std::setprecision(9) << y;
    }
  }
}

TEST_P(DogGeometry, TheLeapsSpeedCarriesItsArcThroughItsPoint) {
  // The parabola at the launch speed, in float32, meets the landing point:
  // y(D) = D tan a - g D^2 / (2 v^2 cos^2 a).
  struct Case {
    F along, rise;
    std::uint16_t angle;
  };
  const Case cases[] = {{15.0f, -8.0f, 0x1800}, {10.0f, 2.0f, 0x2000}, {25.0f, -3.0f, 0x0C00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.along << " " << c.rise);
    // The direction (0.6, 0.8) has length 1, so the level distance is along itself. For 10 along,
    // 2 up at 45 degrees, the speed should be near 0.825.
    const F v = host.dog_set3_fall(1.0f, 4.0f, 2.0f, 1.0f + c.along * 0.6f, 4.0f + c.rise, 2.0f + c.along * 0.8f, c.angle);
    const F a = static_cast<F>(c.angle) * 6.2831853f / 65536.0f;
    const F ca = std::cos(a), y = c.along * std::tan(a) - 0.054444443f * c.along * c.along / (2.0f * v * v * ca * ca);
    // The host's table square root is near, the coprocessor's all but exact.
    EXPECT_NEAR(y, c.rise, GetParam() ? 0.3f : 1e-3f) << v;
  }
}

TEST_P(DogGeometry, TheLeapDownLandsOnItsPoint) {
  const U spawn = 0x566000;
  m.set16(spawn + 2, 0x1800);  // the leap's elevation
  m.setf32(spawn + 4, 12.0f);
  m.setf32(spawn + 8, 0.0f);
  m.setf32(spawn + 12, 9.0f);
  m.setf32(kFloor, 0.0f);
  const U t = dog(2);
  m.set32(t + 872, spawn);
  // 8 up with the point 12 and 9 away, so 15 along and 8 down.
  m.setf32(t + 36, 8.0f);
  host.dog_set3(t);
  EXPECT_EQ(m.u32(t), 0x7D460u);
  // Counts flight frames; step 2 at offset 96 means it has touched down. The bound stops a flight
  // that misses the floor.
  int n = 0;
  while (m.u16(t + 96) != 2 && n < 500) host.dog_set3_frame(t), ++n;
  ASSERT_LT(n, 500);
  EXPECT_EQ(m.f32(t + 36), 0.0f) << "snapped to the floor";
  const F step = m.f32(t + 120);
  EXPECT_GT(step, 0.0f);
  // Frame by frame the flight ends within two strides of the point.
  EXPECT_NEAR(std::hypot(m.f32(t + 32) - 12.0f, m.f32(t + 40) - 9.0f), 0.0f, 2 * step);
  // Eight frames of landing, then the frame routine.
  for (int k = 0; k < 8; ++k) host.dog_set3_frame(t);
  EXPECT_EQ(m.u32(t), kDogFrame);
}

TEST_P(DogGeometry, ALandingOutOfReachLeapsWithNoSpeed) {
  // 50 up and 10 along at a low angle: no speed reaches it.
  const F v = host.dog_set3_fall(0.0f, 0.0f, 0.0f, 10.0f, 50.0f, 0.0f, 0x0400);
  // At 5.6 degrees even a straight line rises less than 1 over 10 units. The formula's square of
  // the speed is then negative, and its plain root would be NaN.
  EXPECT_NEAR(v, 0.0f, 1e-6f);
  EXPECT_FALSE(std::isnan(v));
}

TEST_P(DogGeometry, TheLookAroundTurnsOnlyWhenNotFacingTheCamera) {
  const U spawn = 0x566000;
  m.setf32(spawn + 8, 5.0f);  // the path point's height
  for (U toCamera : {0x1000u, 0x4000u}) {
    SCOPED_TRACE(testing::Message() << std::hex << toCamera);
    host.calls.clear();
    host.toCamera = toCamera;
    const U t = dog(2);
    m.set32(t + 872, spawn);
    m.set32(t, 0x7D780);
    // Starts at step 1, the walk down the slope, without running the set-up.
    m.set16(t + 96, 1);
    m.setf32(t + 36, 5.5f);
    host.dog_set4_frame(t);  // down the slope: to below the path's height
    EXPECT_EQ(m.f32(t + 36), 5.0f);
    if (toCamera == 0x1000u) {
      EXPECT_EQ(m.u32(t), kDogFrame) << "facing: no turn";
      EXPECT_EQ(count("motion 101"), 0);
      continue;
    }
    EXPECT_EQ(m.u16(t + 96), 2);
    EXPECT_EQ(count("motion 101"), 1);
    const U h = m.u32(t + 48);
    host.dog_set4_frame(t);
    host.dog_set4_frame(t);
    // The mask covers a heading that passes zero: from 0, two frames lead to 0xF800.
    EXPECT_EQ(m.u32(t + 48), (h - 2048) & 0xFFFF) << "1024 a frame, one way";
    // 0xF000 is 0x1000 short of a full turn, as near to facing as 0x1000 on the other side, so the
    // turn ends.
    host.toCamera = 0xF000;
    host.dog_set4_frame(t);
    EXPECT_EQ(m.u32(t), kDogFrame);
    EXPECT_EQ(m.u8(t + 966) & 1, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, DogGeometry, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HostMath" : "Coprocessor"; });

}  // namespace
