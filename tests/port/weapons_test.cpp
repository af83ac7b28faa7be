// The weapons feature: pellets and the pending extra shot, bolts and their
// flight, blast slots, blasts against parts, the damage scaling and the
// trace lines of the four switches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/shot_stage.h"

namespace {

using vesk::port::a::ShotRay;
using vesk::test::loadMatrix;
using U = std::uint32_t;
using I = std::int32_t;
using V3 = std::array<float, 3>;

using namespace vesk::test::shot;

// kTally0 is the first of two halfwords, seat 0 at +0 and seat 1 at +2; kFrameDamage is a halfword
// as well.
constexpr U kBodyOwner = 0x51FE2C, kFrameDamage = 0x51FDB2, kTally0 = 0x543520;
constexpr U kPartTable = 0x1184E0, kBurst = 0x30E50, kBlastCue = 0xA0120A, kBoltCue = 0xA01464;
// Nine numbers of the rotation, then three for the camera's place; the landing test moves the
// camera by changing the last three.
constexpr std::array<float, 12> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Records what the feature asks of the host: effect tasks (from a bump area),
// sounds, shot effects and kills; the stage ray answers from a set distance.
struct WeaponHost : vesk::test::ResolveHost {
  using ResolveHost::ResolveHost;
  std::vector<U> tasks, cues, effects;
  std::vector<std::pair<U, I>> kills;
  // Records are handed out 968 bytes apart and never reused, so the fields of every effect task
  // can still be read after the call.
  U nextTask = 0x5A0000;
  float stageAt = -1;  // the stage's distance along a world ray; negative: none
  // Seven floats per call: the start, the direction and, at index 6, the longest distance asked
  // for.
  std::vector<std::vector<float>> rays;
  // Stores the routine in the first word of the record, where the burst test reads it back; the
  // second argument is ignored.
  U task_create(U routine, U) override {
    const U t = nextTask;
    nextTask += 968;
    mem.set32(t, routine);
    tasks.push_back(t);
    return t;
  }
  void sound_cue(U code) override { cues.push_back(code); }
  void shot_effect(U task) override { effects.push_back(task); }
  void weapon_kill(U object, I killer) override { kills.push_back({object, killer}); }
  I weapon_world_ray(const F* from, const F* dir, F most, F& at) override {
    rays.push_back({from[0], from[1], from[2], dir[0], dir[1], dir[2], most});
    // A stage exactly at the longest distance still counts as hit. When 0 is returned, at is left
    // untouched.
    if (stageAt < 0 || stageAt > most) return 0;
    at = stageAt;
    return 1;
  }
};

// Holds a complete board and host, so a loop over cases can build a new Stage each time and carry
// no shots, blasts or flags from one case to the next.
struct Stage : vesk::test::ShotStage<WeaponHost> {
  Stage() {
    host.bossMode = 1;  // the rays by the host's math
    host.weaponsOn = 1;
    // Any number above 2 would do for the age rules, but the blasts' made values and the expected
    // trace text are written for 10.
    host.frameNumber = 10;
    loadMatrix(host, kIdentity, 1);
  }
  // An object at depth z on the ray through the screen point (x, y).
  U onRay(float x, float y, float z, float r = 1, U body = 0) { return object(x * z / 496, y * z / 496, z, r, body); }
  // The seat pulls its trigger at (x, y), as player_shoot leaves it.
  void shoot(I seat, I x, I y) {
    // The point goes into two pairs of halfwords, 48/50 and 52/54. The ray is set up last, with
    // the same 496 that onRay divides by, so an object from onRay(x, y, z) lies on the ray of a
    // shot at (x, y). With x = 124 and z = 400 that object is at x = 100.
    fire(seat);
    const U p = kSeat[seat];
    board.mem.set16(p + 48, static_cast<std::uint16_t>(x));
    board.mem.set16(p + 50, static_cast<std::uint16_t>(y));
    board.mem.set16(p + 52, static_cast<std::uint16_t>(x));
    board.mem.set16(p + 54, static_cast<std::uint16_t>(y));
    host.shot_ray_setup(seat, static_cast<float>(x), static_cast<float>(y), 496);
  }
  // Returns 32-bit words rather than single bytes; n should be a multiple of 4, as a remainder
  // would read one whole word more.
  std::vector<U> bytes(U at, U n) {
    std::vector<U> w;
    for (U k = 0; k < n; k += 4) w.push_back(board.mem.u32(at + k));
    return w;
  }
  // An enemy with one part at view point at, part radius r and class c.
  U enemy(const V3& at, float r, U partClass = 0) {
    // The body is made first because the object takes its address, and the part is hung under the
    // body last. A part that is not linked with child() would not be found through the body.
    const U b = body();
    const U o = object(at[0], at[1], at[2], 5, b);
    const U p = part(o, at[0], at[1], at[2], r);
    board.mem.set32(p + 56, partClass);
    child(b, p);
    return o;
  }
  // Follows three pointers: the object's body at 200, the body's list at 36, and the list's first
  // entry. It needs an object with a body and at least one part.
  U firstPart(U obj) { return board.mem.u32(board.mem.u32(board.mem.u32(obj + 200) + 36)); }
  // Fills a slot directly, without the sound and burst tasks of weapon_blast_at, so a test can
  // choose the slot and its age.
  vesk::test::TestHost::WeaponBlast& blast(int slot, const V3& at, float radius, I percent, std::uint64_t made,
                                           I seat = 0) {
    auto& b = host.weaponBlasts[static_cast<std::size_t>(slot)];
    // Clears whatever the slot still held before the new values go in.
    b = {};
    b.point = at;
    b.radius = radius;
    b.percent = percent;
    b.made = made;
    b.seat = seat;
    return b;
  }
};

struct Weapons : ::testing::Test, Stage {};

TEST_F(Weapons, SixteenPelletsAndTheOwnRayWhichIsRebuiltAfter) {
  auto& w = host.weaponSeats[0];
  w.pellets = 16;
  std::vector<U> targets;
  for (int j = 0; j < 16; ++j) {
    // A 4 by 4 grid 20 apart, from -30 to 30 both ways. Pellet 5 has the offset (-10, -10), so its
    // target lies on the ray through (90, -60) at depth 155.
    w.offsets[static_cast<std::size_t>(j)] = {static_cast<float>(20 * (j % 4) - 30), static_cast<float>(20 * (j / 4) - 30)};
    targets.push_back(onRay(w.offsets[static_cast<std::size_t>(j)][0] + 100, w.offsets[static_cast<std::size_t>(j)][1] - 50,
                            150 + static_cast<float>(j)));
  }
  const U own = onRay(100, -50, 400);
  shoot(0, 100, -50);
  // Copied before the resolution, which has to use the seat's ray for every pellet and then put it
  // back.
  const auto ray = bytes(kRay[0], sizeof(ShotRay));
  host.shot_resolve();
  // 0x103 is the 0x1 the object had, 0x100 for the hit and 0x2 for seat 0; a hit by seat 1 gives
  // 0x105.
  for (U t : targets) EXPECT_EQ(flags(t), 0x103u) << std::hex << t;
  EXPECT_EQ(flags(own), 0x103u);
  // Sixteen pellets and the own shot, all of them counted for the seat.
  EXPECT_EQ(host.seatHits[0], 17);
  EXPECT_EQ(bytes(kRay[0], sizeof(ShotRay)), ray) << "the seat's own ray afterwards";
  // The result is the own shot's, not the last pellet's.
  EXPECT_FLOAT_EQ(board.mem.f32(kResult[0] + 8), 400);
  EXPECT_TRUE(host.effects.empty()) << "pellet effects off";
}

TEST_F(Weapons, APelletHitsOnlyWithinItsRange) {
  struct Case {
    float range, depth;
    bool hit;
  };
  // A range of 0 or below means no limit, so depths of 700 and 900 are hit. A depth equal to the
  // range, 200 and 200, is still hit.
  for (const Case c : {Case{100, 200, false}, Case{300, 200, true}, Case{0, 700, true}, Case{-1, 900, true},
                       Case{200, 200, true}}) {
    Stage t;
    t.host.weaponSeats[0].pellets = 1;
    t.host.weaponSeats[0].offsets[0] = {40, 0};
    t.host.weaponSeats[0].range = c.range;
    t.host.weaponSeats[0].pelletEffects = 1;
    const U o = t.onRay(40, 0, c.depth);
    t.shoot(0, 0, 0);
    t.host.shot_resolve();
    EXPECT_EQ(t.flags(o), c.hit ? 0x103u : 1u) << c.range << " " << c.depth;
    // Each pellet's effect shows at its own point; the aim is the seat's again.
    EXPECT_EQ(t.host.effects.size(), 1u);
    // While the pellet is resolved the aim stands at x = 40 for its effect; back at 0 it shows
    // that the seat's own point was restored.
    EXPECT_EQ(t.board.mem.s16(kSeat[0] + 52), 0);
  }
}

TEST_F(Weapons, ThePendingExtraShotCountsMadeAndHit) {
  host.weaponsOn = 0;  // the VR hand's shot needs no weapons feature
  onRay(-80, 30, 120);
  auto& extra = host.weaponPending[0];
  // The first point lies on the object and the second on nothing, so hit stays at 1 while made
  // goes on to 2.
  for (const auto& [x, y, hits] : {std::tuple{-80.0f, 30.0f, 1}, std::tuple{200.0f, 200.0f, 1}}) {
    // Set again in each round because the resolution clears it: one flag gives one extra shot.
    extra.pending = 1;
    extra.x = x;
    extra.y = y;
    shoot(0, 0, 0);
    host.shot_resolve();
    EXPECT_EQ(extra.pending, 0);
    EXPECT_EQ(extra.hit, hits);
  }
  EXPECT_EQ(extra.made, 2);
  EXPECT_EQ(host.effects.size(), 2u) << "the extra shot always shows its effect";
  // Without the pending flag and the feature nothing else runs.
  shoot(0, 0, 0);
  host.shot_resolve();
  EXPECT_EQ(extra.made, 2);
}

TEST_F(Weapons, BoltFlightByDistanceAndTheAimWithNothingInRange) {
  // The bolt starts 30 units out along the ray, 3 below it: (0, -3, 30).
  struct Case {
    float depth;  // of the object on the ray; 0: none
    I flight;
    I kind;
  };
  // The flight follows the distance from the start: depth 90 is about 60 units away and takes 3
  // frames, depth 120 about 90 units and 4. It is held at both ends: 10 and 50 units both take 2,
  // and 370 units take 12 although 270 already take 11. Kind 1 is an object, 0 nothing in range.
  for (const Case c : {Case{40, 2, 1}, Case{80, 2, 1}, Case{90, 3, 1}, Case{120, 4, 1}, Case{400, 12, 1},
                       Case{0, 11, 0}}) {
    Stage t;
    auto& w = t.host.weaponSeats[0];
    w.blastRadius = 20;
    w.bolt = 1;
    w.damagePercent = 250;
    U o = 0;
    // The object gets a body here, which makes it a creature. A bodiless one would be stored as
    // the bolt's item.
    if (c.depth > 0) o = t.onRay(0, 0, c.depth, 1, t.body());
    t.shoot(0, 0, 0);
    t.host.shot_resolve();
    const auto& b = t.host.weaponShots[0];
    EXPECT_EQ(b.seat, 0);
    EXPECT_EQ(b.flight, c.flight) << c.depth;
    EXPECT_EQ(b.kind, c.kind);
    EXPECT_EQ(b.percent, 250);
    EXPECT_EQ(b.item, 0) << "a creature is no item";
    EXPECT_FLOAT_EQ(b.start[1], -3);
    // With nothing hit, the bolt flies to the point 300 units along the ray.
    EXPECT_FLOAT_EQ(b.target[2], c.depth > 0 ? c.depth : 300.0f);
    if (o != 0) {
      EXPECT_EQ(t.flags(o), 1u) << "the bolt strikes only when it lands";
    }
    EXPECT_TRUE(t.host.cues.empty());
  }
}

TEST_F(Weapons, TheStageInFrontOfTheAimAndAnItemTarget) {
  auto& w = host.weaponSeats[0];
  w.blastRadius = 20;
  w.bolt = 1;
  const U crate = onRay(0, 0, 200);
  // The word at 8 serves as the object's identity; the bolt keeps a copy of it to know the same
  // object again when it lands.
  board.mem.set32(crate + 8, 0xC0DE);
  host.stageAt = 150;
  shoot(0, 0, 0);
  host.shot_resolve();
  ASSERT_EQ(host.rays.size(), 1u);
  EXPECT_FLOAT_EQ(host.rays[0][6], 200) << "min(300, the hit's distance)";
  // Kind 2 is the stage. It lies at 150, in front of the crate at 200, and the aim is put one unit
  // before it, at 149.
  EXPECT_EQ(host.weaponAims[0].kind, 2);
  EXPECT_FLOAT_EQ(host.weaponAims[0].point[2], 149);
  EXPECT_EQ(host.weaponShots[0].kind, 2);
  EXPECT_EQ(host.weaponShots[0].item, 0);
  // Without the stage in front: the crate, bodiless, is the bolt's item.
  host.stageAt = -1;
  // Emptied so that the second bolt takes slot 0 again, which is the slot the checks read.
  host.weaponShots = {};
  board.mem.set32(kDepthCount, 1);  // the resolution ended the list
  shoot(0, 0, 0);
  host.shot_resolve();
  EXPECT_EQ(host.weaponShots[0].kind, 1);
  // Here item is a yes or no; the address of the crate itself is in itemHit[6].
  EXPECT_EQ(host.weaponShots[0].item, 1);
  EXPECT_EQ(host.weaponShots[0].itemIdentity, 0xC0DEu);
  EXPECT_EQ(host.weaponShots[0].itemHit[6], crate);
}

TEST_F(Weapons, ABoltLandsInTheMovedCameraAndIsFreedFourteenFramesLater) {
  auto& w = host.weaponSeats[1];
  w.blastRadius = 30;
  w.bolt = 1;
  w.damagePercent = 150;
  const U crate = onRay(0, 0, 120);  // flight 4
  board.mem.set32(crate + 8, 7);
  shoot(1, 0, 0);
  host.shot_resolve();
  auto& b = host.weaponShots[0];
  ASSERT_EQ(b.flight, 4);
  // The camera moves 10 to the right and 5 up: the world target is seen at
  // (-10, -5, 120).
  loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 5, 0}, 1);
  // The crate moved too; the item strike takes its place now.
  board.mem.setf32(crate + 56, 3);
  // A flight of 4 leaves three resolutions without a blast; the fourth one lands the bolt.
  for (int frame = 1; frame <= 3; ++frame) {
    host.shot_resolve();  // the bolts fly at its start
    EXPECT_EQ(b.after, 0) << frame;
  }
  EXPECT_EQ(host.weaponCounts.blasts, 0);
  host.shot_resolve();  // the bolts fly at its start
  // From the landing on, after counts down from 14. The slot stays with its seat for 13 more
  // resolutions and is free, seat -1, on the 14th.
  EXPECT_EQ(b.after, 14);
  const auto& blast = host.weaponBlasts[0];
  EXPECT_EQ(blast.seat, 1);
  EXPECT_EQ(blast.percent, 150);
  EXPECT_FLOAT_EQ(blast.point[0], -10);
  EXPECT_FLOAT_EQ(blast.point[1], -5);
  EXPECT_FLOAT_EQ(blast.point[2], 120);
  EXPECT_EQ(flags(crate), 0x105u) << "the item struck by seat 1";
  EXPECT_FLOAT_EQ(board.mem.f32(kResult[1]), 3) << "at its current place";
  EXPECT_EQ(host.weaponCounts.items, 1);
  EXPECT_EQ(host.cues, std::vector<U>{kBoltCue});
  for (int frame = 1; frame <= 13; ++frame) host.shot_resolve();  // the bolts fly at its start
  EXPECT_EQ(b.seat, 1);
  host.shot_resolve();  // the bolts fly at its start
  EXPECT_EQ(b.seat, -1);
}

TEST_F(Weapons, AnItemThatChangedIsNotStruckDirectly) {
  auto& w = host.weaponSeats[0];
  w.blastRadius = 1;
  w.bolt = 1;
  const U crate = onRay(0, 0, 120);
  board.mem.set32(crate + 8, 7);
  shoot(0, 0, 0);
  host.shot_resolve();
  board.mem.set32(crate + 8, 8);  // another object in its record
  board.mem.setf32(crate + 56, 50);  // and outside the blast
  // Four updates are the whole flight to depth 120. They are called directly, so no shot is
  // resolved in between that could strike the crate by itself.
  for (int frame = 0; frame < 4; ++frame) host.weapon_bolts_update();
  // Neither way of being struck is left: the identity is 8 instead of 7, and x = 50 is far outside
  // the radius of 1.
  EXPECT_EQ(flags(crate), 1u);
  EXPECT_EQ(host.weaponCounts.items, 0);
}

TEST_F(Weapons, AnInstantBlastAtTheHitAndItsBurstEffects) {
  // Without bolt the blast is made in the same resolution as the shot, at the point that was hit.
  host.weaponSeats[0].blastRadius = 40;
  const U o = onRay(0, 0, 100, 1, body());
  shoot(0, 0, 0);
  host.shot_resolve();
  const auto& b = host.weaponBlasts[0];
  EXPECT_EQ(b.seat, 0);
  EXPECT_EQ(b.percent, 100);
  EXPECT_EQ(b.made, 10u);
  EXPECT_FLOAT_EQ(b.point[2], 100);
  // The shot's own hit is kept; the blast comes on top of it.
  EXPECT_EQ(flags(o), 0x103u);
  EXPECT_EQ(host.cues, std::vector<U>{kBlastCue});
  ASSERT_EQ(host.tasks.size(), 5u);
  // The middle burst and four around it. At radius 40 the offsets are multiplied by 18, so the
  // second burst stands at (18, 7.2), and all five are 2 units nearer than the blast.
  const float offsets[5][2] = {{0, 0}, {1.0f, 0.4f}, {-1.0f, 0.3f}, {0.3f, 1.0f}, {-0.4f, -0.8f}};
  for (U j = 0; j < 5; ++j) {
    const U t = host.tasks[j];
    EXPECT_EQ(board.mem.u32(t), kBurst);
    EXPECT_FLOAT_EQ(board.mem.f32(t + 32), offsets[j][0] * 18);
    EXPECT_FLOAT_EQ(board.mem.f32(t + 36), offsets[j][1] * 18);
    EXPECT_FLOAT_EQ(board.mem.f32(t + 40), 98);
    // Each burst gets its own angle and its own value at 84, so that the five do not look alike:
    // burst 3 has 0x9000 and 122.
    EXPECT_EQ(board.mem.u32(t + 48), 0x3000 * j);
    EXPECT_EQ(board.mem.u32(t + 84), 116 + 2 * j);
    EXPECT_EQ(board.mem.u32(t + 796), 136u);
    EXPECT_EQ(board.mem.f32(t + 828), j == 0 ? 4.5f : 3.0f);
  }
  // A miss bursts 300 units along the ray.
  host.weaponBlasts = {};
  shoot(0, 0, 0);
  // Emptied after the shot is set up, so the resolution finds no object and takes the miss.
  board.mem.set32(kDepthCount, 0);
  host.shot_resolve();
  EXPECT_FLOAT_EQ(host.weaponBlasts[0].point[2], 300);
}

TEST_F(Weapons, BlastSlotsOfThisAndThePreviousFrameArePassedOver) {
  struct Case {
    std::array<std::int64_t, 8> made;  // -1: free
    int slot;
  };
  // The frame is 10. An older slot (8) or a free one is taken past those of 9 and 10; with neither
  // to be had, the first slot of frame 9 is taken, and when all are of frame 10, slot 0.
  for (const Case& c : {Case{{10, 9, 8, 10, 10, 10, 10, 10}, 2}, Case{{10, 9, 9, -1, 10, 10, 10, 10}, 3},
                       Case{{10, 10, 9, 10, 9, 10, 10, 10}, 2}, Case{{10, 10, 10, 10, 10, 10, 10, 10}, 0},
                       Case{{0, 10, 10, 10, 10, 10, 10, 10}, 0}}) {
    for (int k = 0; k < 8; ++k) {
      // made is unsigned, so the -1 that stands for a free slot is raised to 0 here, and the next
      // line marks the slot free through its seat.
      auto& b = blast(k, {0, 0, 0}, 5, 100, static_cast<std::uint64_t>(std::max<std::int64_t>(c.made[static_cast<std::size_t>(k)], 0)));
      if (c.made[static_cast<std::size_t>(k)] < 0) b.seat = -1;
    }
    host.weapon_blast_at(1, {1, 2, 3}, 50, 100);
    for (int k = 0; k < 8; ++k) {
      const auto& b = host.weaponBlasts[static_cast<std::size_t>(k)];
      // The helper fills the slots for seat 0 and the new blast belongs to seat 1, so the seat
      // tells which slot was overwritten.
      EXPECT_EQ(b.seat == 1, k == c.slot) << c.slot << " " << k;
    }
  }
}

TEST_F(Weapons, TheBlastPercentFallsFromThreeTenthsOfTheRadiusToTheEdge) {
  struct Case {
    float distance;  // from the blast to the part's surface
    I percent, at;
  };
  // Full up to 30 of the radius of 100, then down in a line to 40 at the edge: 65 is halfway and
  // gives 70. A small percent does not drop to nothing inside the radius, as 40 % of 1 still gives
  // 1, while a distance equal to the radius gives 0.
  for (const Case c : {Case{0, 100, 100}, Case{30, 100, 100}, Case{65, 100, 70}, Case{99.9f, 100, 40},
                       Case{99.9f, 1, 1}, Case{99.9f, 3, 1}, Case{100, 100, 0}, Case{150, 100, 0}}) {
    Stage t;
    const U o = t.enemy({0, 0, 200}, 4);
    // Measured back from the part's near surface, not from its centre: for 65 the blast is at 200
    // - 4 - 65 = 131.
    t.blast(0, {0, 0, 200 - 4 - c.distance}, 100, c.percent, 10, 1);
    t.board.mem.set32(kBodyOwner, o);
    t.host.weapon_blast_hit(o);
    EXPECT_EQ(t.host.blastPercents[1], c.at) << c.distance << " " << c.percent;
    EXPECT_EQ(t.partFlags(t.firstPart(o)), c.at > 0 ? 0x304u : 0x200u);
    EXPECT_EQ(t.host.blastTarget, c.at > 0 ? o : 0u);
  }
}

TEST_F(Weapons, TheNearestCountingPartIsStruckAndEachBlastStrikesOnce) {
  const U o = enemy({0, 0, 200}, 4);
  const U b = board.mem.u32(o + 200);
  // gone has 0 as its last argument and does not count, although its surface is just 6 units from
  // the first blast. near counts, at 16 units.
  const U near = part(o, 0, 0, 150, 4), gone = part(o, 0, 0, 140, 4, 0);
  const U deep = part(o, 0, 0, 145, 0.5f);
  child(b, near);
  child(b, gone);
  // deep hangs under near, not under the body, so the search has to go down through the parts to
  // find it.
  child(near, deep);
  blast(0, {0, 0, 130}, 100, 100, 9);
  blast(1, {0, 0, 125}, 100, 100, 10, 1);
  // With the frame at 10, a blast made in frame 9 still strikes and one of frame 8 does not.
  blast(2, {0, 0, 130}, 40, 100, 8);  // too old
  blast(3, {0, 0, 130}, 0, 100, 10);  // no radius
  host.weapon_blast_hit(o);
  // The strikes of both seats are joined in one part's flags: 0x200, 0x100 and the bits 0x2 and
  // 0x4.
  EXPECT_EQ(partFlags(deep), 0x306u) << "14.5 and 19.5 units from the blasts beat 16 and 21";
  EXPECT_EQ(partFlags(near), 0x200u);
  EXPECT_EQ(partFlags(gone), 0x200u);
  EXPECT_EQ(host.weaponCounts.doubles, 1);
  // Counts strikes, one for each blast, so a single object struck by two blasts gives 2 here and 1
  // in doubles.
  EXPECT_EQ(host.weaponCounts.objectsStruck, 2);
  EXPECT_EQ(host.blastPercents[0], 100);
  EXPECT_EQ(host.blastPercents[1], 100);
  host.weapon_blast_hit(o);
  EXPECT_EQ(host.weaponCounts.objectsStruck, 2) << "each blast strikes an object once";
  EXPECT_EQ(host.weaponCounts.doubles, 1);
  // A call that strikes nothing also clears the target, so the percents of an earlier blast are
  // not used for this object again.
  EXPECT_EQ(host.blastTarget, 0u);
}

TEST_F(Weapons, BossBlastsOnlyStrikeTheListedClassesAndClearTheTarget) {
  const U o = enemy({0, 0, 200}, 4, 3);
  const U b = board.mem.u32(o + 200);
  const U tail = part(o, 0, 0, 260, 4);
  board.mem.set32(tail + 56, 5);
  child(b, tail);
  blast(0, {0, 0, 215}, 100, 100, 10);
  const U classes[] = {5};
  host.weapon_blast_boss(o, classes, 1);
  // The tail's surface is 41 units away and that of the class-3 part 11, so distance alone would
  // have chosen the other part.
  EXPECT_EQ(partFlags(tail), 0x302u);
  EXPECT_EQ(partFlags(firstPart(o)), 0x200u) << "class 3 is not listed, though nearer";
  // Unlike weapon_blast_hit, this leaves no target and no percent behind, so weapon_damage has no
  // blast percent to use for a boss.
  EXPECT_EQ(host.blastTarget, 0u);
  EXPECT_EQ(host.blastPercents[0], 0);
  // Without a list any class is struck: the class-3 part, nearer to this blast.
  blast(1, {0, 0, 190}, 100, 100, 10);
  host.weapon_blast_boss(o, nullptr, 0);
  EXPECT_EQ(partFlags(firstPart(o)), 0x302u);
  EXPECT_EQ(host.blastTarget, 0u);
}

TEST_F(Weapons, DamageScaledByTheWeaponOrTheBlastPercent) {
  struct Case {
    std::int16_t tally;
    I percent;
    std::int16_t scaled;
  };
  // Halves round up, 1.5 to 2 and 10.5 to 11. A tally above zero stays at least 1 and zero stays
  // zero. The result is held at 30000, also for 30000 x 71583, which is more than a signed 32-bit
  // product can hold.
  for (const Case c : {Case{1, 10, 1}, Case{400, 10000, 30000}, Case{30000, 71583, 30000}, Case{3, 50, 2},
                       Case{1, 49, 1}, Case{10, 100, 10}, Case{0, 500, 0}, Case{7, 150, 11}}) {
    Stage t;
    t.board.mem.set32(kBodyOwner, 0x560000);
    t.host.weaponSeats[1].damagePercent = c.percent;
    t.board.mem.set16(kTally0 + 2, static_cast<std::uint16_t>(c.tally));
    // Seat 0 keeps the default percent, so its 5 must come through unchanged while seat 1 is
    // scaled.
    t.board.mem.set16(kTally0, 5);
    t.board.mem.set16(kFrameDamage, static_cast<std::uint16_t>(c.tally + 5));
    t.host.weapon_damage();
    EXPECT_EQ(t.board.mem.s16(kTally0 + 2), c.scaled) << c.tally << " " << c.percent;
    EXPECT_EQ(t.board.mem.s16(kTally0), 5);
    // The frame's damage follows the change, within 0 to 30000.
    const int change = c.scaled - c.tally;
    // A tally of 7 becomes 11, so the frame's damage goes from 12 to 16. 400 becomes 30000, and
    // 405 + 29600 is cut to 30000. With no change the sum is left alone, even at 30005.
    EXPECT_EQ(t.board.mem.s16(kFrameDamage), change == 0 ? c.tally + 5 : std::min(c.tally + 5 + change, 30000));
  }
  // A blast's percent counts on its own target only.
  Stage t;
  t.board.mem.set32(kBodyOwner, 0x560000);
  t.host.blastTarget = 0x560000;
  t.host.blastPercents[0] = 300;
  t.host.weaponSeats[0].damagePercent = 50;
  t.board.mem.set16(kTally0, 4);
  t.host.weapon_damage();
  // The blast's 300 % replaces the weapon's 50 % and is not multiplied with it: 4 becomes 12, not
  // 6.
  EXPECT_EQ(t.board.mem.s16(kTally0), 12);
  t.host.blastTarget = 0x570000;
  t.board.mem.set16(kTally0, 4);
  t.host.weapon_damage();
  // The target is now another object than the body's owner, so the weapon's own 50 % is used
  // again.
  EXPECT_EQ(t.board.mem.s16(kTally0), 2);
}

TEST_F(Weapons, AnEnemysPartHitsTakeTheBlastAndReportTheKill) {
  const U o = enemy({0, 0, 200}, 4);
  board.mem.set32(0x51F628, 2);  // the camera stands: enemies can be shot
  board.mem.set16(o + 112, 1);
  board.mem.set8(kPartTable + 1, 2);  // a hit of class 0 does 2
  host.weaponSeats[0].damagePercent = 100000;
  blast(0, {0, 0, 190}, 50, 100, 10);
  host.enemy_part_hits(o);
  EXPECT_GT(board.mem.s16(kFrameDamage), 0);
  ASSERT_EQ(host.kills.size(), 1u);
  // The killer is given as the seat of the blast, 0 here.
  EXPECT_EQ(host.kills[0], (std::pair<U, I>{o, 0}));
  EXPECT_EQ(host.weaponCounts.kills, 1);
  // With the feature off nothing of it runs.
  Stage t;
  t.host.weaponsOn = 0;
  const U e = t.enemy({0, 0, 200}, 4);
  t.board.mem.set32(0x51F628, 2);
  // The same blast stands ready in its slot, so the untouched part flags show that the switch
  // alone keeps it from striking.
  t.blast(0, {0, 0, 190}, 50, 100, 10);
  t.board.mem.set8(kPartTable + 1, 2);
  t.host.enemy_part_hits(e);
  EXPECT_EQ(t.partFlags(t.firstPart(e)), 0x200u);
  EXPECT_TRUE(t.host.kills.empty());
}

// Runs body in a fresh copy of the test program with the switch set and
// checks what it wrote to standard error.
template <class Body>
void traced(const char* name, const std::string& want, Body body) {
  // In this style the child starts the test program anew, so the switch is in place before the
  // body first runs, whatever earlier tests did in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [&] {
    // Set within the child, so the variable does not reach the tests that follow.
    setenv(name, "1", 1);
    std::FILE* out = std::tmpfile();
    // Sends out what is already buffered before descriptor 2 is redirected; otherwise that text
    // would land in the captured output.
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(fileno(out), 2);
    body();
    // Flushed before descriptor 2 is put back, or the last trace lines would miss the file.
    std::fflush(stderr);
    dup2(saved, 2);
    // At most 4096 bytes are read back, so an expected text has to be shorter than that.
    std::string got(4096, '\0');
    std::rewind(out);
    got.resize(std::fread(got.data(), 1, got.size(), out));
    // Ends the child at once, without destructors or exit handlers. EXPECT_EXIT needs the
    // statement to end the process, so neither path may return.
    if (got == want) std::_Exit(0);
    std::fprintf(stderr, "got:\n%s", got.c_str());
    std::_Exit(1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << name;
}

TEST_F(Weapons, TraceLinesOfEachSwitch) {
  const auto boltShot = [](Stage& t, bool creature) {
    // An object at depth 120 gives a flight of 4, the number in the trace text. The flag decides
    // between a creature with a body and an item without one.
    auto& w = t.host.weaponSeats[0];
    w.blastRadius = 30;
    w.bolt = 1;
    t.onRay(0, 0, 120, 1, creature ? t.body() : 0);
    t.shoot(0, 0, 0);
    t.host.shot_resolve();
  };
  traced("VESK_WEAPONS_TRACE", "bolt frame 10: seat 0, 4 frames to (0 0 120) camera, a creature\n", [&] {
    Stage t;
    boltShot(t, true);
  });
  traced("VESK_BLAST_LOG",
         "blast slot 0: seat 1 frame 10 at 0 0 190 radius 50 100 %\n"
         "blast slot 1: seat 0 frame 10 at 0 0 191 radius 50 100 %\n"
         "   blast hit: seat 1 obj 560080, 6 units from its part, 100 % (life 0)\n"
         "   blast hit: seat 0 obj 560080, 5 units from its part, 100 % (life 0)\n"
         "blast double: obj 560080 took 2 explosions at once (100 % / 100 % / 0 % / 0 % by seat)\n",
         [&] {
           Stage t;
           // The addresses in the expected text come from the order in which the stage hands out
           // its records, so another object made before this one would change them.
           const U o = t.enemy({0, 0, 200}, 4);
           t.host.weapon_blast_at(1, {0, 0, 190}, 50, 100);
           // The first blast is of the same frame, so this one goes to slot 1. Their distances to
           // the part's surface at 196 are 6 and 5, both near enough for the full 100 %.
           t.host.weapon_blast_at(0, {0, 0, 191}, 50, 100);
           t.host.weapon_blast_hit(o);
         });
  traced("VESK_BLAST_TRACE",
         "bolt frame 10: seat 0, 4 frames to (0 0 120) camera, an item\n"
         "blast frame 10 at 0 0 120 on an item (camera_stopped 2, 1 shootable)\n"
         "   near: obj 560000 (item) d 0 routine 0 flags 1\n"
         "   item hit: obj 560000\n",
         [&] {
           Stage t;
           t.board.mem.set32(0x51F628, 2);
           boltShot(t, false);
           // The resolution in boltShot ended the list; with the count back at 1 the landing finds
           // the crate again, which the "1 shootable" in the text shows.
           t.board.mem.set32(kDepthCount, 1);
           for (int k = 0; k < 4; ++k) t.host.weapon_bolts_update();
         });
  traced("VESK_BLAST_DOUBLE", "", [&] {
    Stage t;
    boltShot(t, false);
    for (int k = 0; k < 4; ++k) t.host.weapon_bolts_update();
    // The switch writes nothing itself but makes the landing burst twice: two blasts with five
    // tasks each. A wrong count is reported by writing to stderr, which then differs from the
    // empty text expected and fails the child.
    if (t.host.weaponCounts.blasts != 2 || t.host.tasks.size() != 10) std::fputs("not twice\n", stderr);
  });
}

}  // namespace
