// The weapon set's gun input, reloads, shot patterns and frame step over a
// runtime with synthetic work memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/modes/weapons.h"
#include "game/view/ragdoll_walls.h"
#include "tests/support/fresh_process.h"
#include "tests/support/weapons_board.h"

namespace {

using Mode = vesk::game::Weapons::Mode;
using vesk::game::weaponDefs;

// Positions in the weaponDefs() table, also used for owned, loaded, reserve and shots. The handgun
// is 0 and is written as a plain 0 in the tests.
constexpr int kSmg = 1, kRifle = 2, kDual = 3, kShotgun = 4, kHand = 5;
constexpr std::uint32_t kReloadCue = 0xA01200;

// Some tests write straight into the shared weapon table, such as the double pistols' pellets and
// spread below. Loading starts from the built-in weapons again, so such edits end with the test
// that made them. Seats count from 0, so seat 1 is the one the log calls 2P.
struct WeaponGunInput : ::testing::Test, vesk::test::WeaponsBoard {
  void TearDown() override { vesk::game::loadWeapons("", nullptr); }
  // The frames (from 0) in which a seat's counted shots fell while `press`
  // and `held` say what the trigger does.
  template <class Press, class Held>
  std::vector<int> shotFrames(int s, int frames, Press press, Held held) {
    // The numbers count from the start of this call and are not values of rt.frameNumber; tests
    // that need the latter add the frame number they noted before.
    std::vector<int> at;
    for (int f = 0; f < frames; ++f)
      if (frame(s, press(f), held(f))) at.push_back(f);
    return at;
  }
};

// A press starts a burst that runs on after the release: three shots five frames apart for the
// SMG, four shots six frames apart for the rifle. Holding the trigger extends it. After the last
// shot fired while held, two more follow: 15 and 20 after the one at 10, 30 and 35 after the one
// at 25. The handgun and the double pistols fire once a press, however long it is held.
TEST_F(WeaponGunInput, AutomaticWeaponsFireBurstsAndEveryPeriodWhileHeld) {
  struct Case {
    const char* what;
    int weapon;
    int heldUntil;  // the trigger is held in frames 0 .. heldUntil - 1
    int frames;
    std::vector<int> shots;
  };
  const Case cases[] = {
      {"SMG pressed and released", kSmg, 1, 40, {0, 5, 10}},
      {"SMG held to frame 11", kSmg, 12, 40, {0, 5, 10, 15, 20}},
      {"SMG held to frame 26", kSmg, 27, 40, {0, 5, 10, 15, 20, 25, 30, 35}},
      {"rifle pressed", kRifle, 1, 40, {0, 6, 12, 18}},
      {"handgun held", 0, 30, 40, {0}},
      {"double pistols held", kDual, 30, 40, {0}},
  };
  for (const Case& c : cases) {
    // begin() gives each row fresh seats, counters and burst state. active is set by hand, since
    // gunInput does nothing without it.
    w.begin(rt, Mode::Survival);
    w.active = true;
    if (c.weapon != 0) hold(1, c.weapon);
    const auto shots = shotFrames(
        1, c.frames, [](int f) { return f == 0; }, [&](int f) { return f < c.heldUntil; });
    EXPECT_EQ(shots, c.shots) << c.what;
  }

  // Held until the magazine is empty: 30 shots five frames apart, then
  // the empty gun counts no more.
  w.begin(rt, Mode::Survival);
  w.active = true;
  hold(0, kSmg);
  const std::uint64_t base = rt.frameNumber;
  const auto shots = shotFrames(
      0, 200, [](int f) { return f == 0; }, [](int) { return true; });
  // The first shot falls in frame 0, so the thirtieth falls in frame 29 * 5 = 145. The remaining
  // frames of the 200 show that holding on adds no shot to the counters.
  ASSERT_EQ(shots.size(), 30u);
  EXPECT_EQ(shots.back(), 145);
  EXPECT_EQ(bullets(0), 0);
  EXPECT_EQ(seat(0).shots[kSmg], 30);
  EXPECT_EQ(seat(0).lastShotFrame, base + 145);
}

// A reload moves bullets and creates none. With 12 of 30 loaded it takes 18, which leaves 40 - 18
// = 22 in reserve; with 5 in reserve the magazine ends at 12 + 5 = 17. The quick reload halves the
// time, 72 frames to 36, and changes nothing else.
TEST_F(WeaponGunInput, AnOffScreenPullReloadsFromTheReserve) {
  struct Case {
    int bullets, reserve;
    bool quick;
    int frames;  // of the reload
    int after, reserveAfter;
  };
  const Case cases[] = {
      {12, 40, false, 72, 30, 22},
      {12, 40, true, 36, 30, 22},
      {12, 5, false, 72, 17, 0},
  };
  for (const Case& c : cases) {
    w.begin(rt, Mode::Survival);
    w.active = true;
    cues.clear();
    hold(0, kSmg);
    setBullets(0, c.bullets);
    seat(0).reserve[kSmg] = c.reserve;
    seat(0).quickReload = c.quick;
    // The last argument says whether the gun points at the screen. Away from it, the pull asks for
    // a reload.
    frame(0, true, true, false);
    EXPECT_EQ(lastFire, 0) << "the pull is spent on the reload";
    EXPECT_EQ(seat(0).reloadLeft, c.frames);
    EXPECT_EQ(cues, std::vector<std::uint32_t>{kReloadCue});
    EXPECT_EQ(seat(0).reloads[kSmg], 1);
    EXPECT_EQ(w.lastReloader, 0);
    int f = 0;
    // The frame of the pull sets the full time and does not count it down, so exactly c.frames
    // more frames follow. The limit of 1000 ends the loop if the reload never finishes. The
    // trigger is pulled in every frame to show that neither a shot nor a second reload comes of
    // it.
    while (seat(0).reloadLeft > 0 && f < 1000) {
      EXPECT_FALSE(frame(0, true, true)) << "no shot during a reload";
      ++f;
    }
    EXPECT_EQ(f, c.frames);
    EXPECT_EQ(bullets(0), c.after);
    // loaded is the set's own record for each weapon and must agree with the bullets in the game's
    // memory once the reload is over.
    EXPECT_EQ(seat(0).loaded[kSmg], c.after);
    EXPECT_EQ(seat(0).reserve[kSmg], c.reserveAfter);
    EXPECT_EQ(rt.weaponSeats[0].damagePercent, 100);
    EXPECT_EQ(w.reloadingFrames[kSmg], static_cast<std::uint64_t>(c.frames));
  }
}

TEST_F(WeaponGunInput, OffScreenPullsThatStartNoReload) {
  // A full magazine: nothing at all.
  frame(2, true, true, false);
  EXPECT_EQ(lastFire, 0);
  EXPECT_EQ(seat(2).reloads[0], 0);
  EXPECT_EQ(seat(2).reloadLeft, 0);
  EXPECT_TRUE(cues.empty());

  // No reserve left: the pull is cleared and starts nothing; the last
  // bullets fired, the empty SMG goes and the best weapon left comes.
  hold(1, kSmg);
  // give() adds the double pistols but leaves the SMG in hand, so the bullets and the reserve set
  // next are the SMG's.
  w.give(rt, 1, kDual);
  setBullets(1, 3);
  seat(1).reserve[kSmg] = 0;
  frame(1, true, true, false);
  EXPECT_EQ(lastFire, 0);
  EXPECT_EQ(seat(1).reloadLeft, 0);
  EXPECT_TRUE(cues.empty());
  const int switches = seat(1).switches;
  const std::uint64_t base = rt.frameNumber;
  const auto shots = shotFrames(
      1, 20, [](int f) { return f == 0; }, [](int) { return false; });
  // The three bullets leave as one SMG burst. The third empties the gun in frame 10, and the
  // change to the double pistols with their 16 bullets happens in that same frame.
  EXPECT_EQ(shots, (std::vector<int>{0, 5, 10}));
  EXPECT_EQ(seat(1).current, kDual);
  EXPECT_FALSE(seat(1).owned[kSmg]);
  EXPECT_EQ(bullets(1), 16);
  EXPECT_EQ(rt.fullRoundsOverride[1], 16);
  EXPECT_EQ(w.notice[1], "SMG EMPTY");
  EXPECT_EQ(w.noticeUntil[1], base + 10 + 90) << "from the frame the last bullet went";
  EXPECT_EQ(seat(1).switches, switches) << "not counted as a switch";

  // The hand is kept when empty.
  hold(0, kHand);
  setBullets(0, 0);
  seat(0).reserve[kHand] = 0;
  w.afterFrame(rt);
  EXPECT_TRUE(seat(0).owned[kHand]);
  EXPECT_EQ(seat(0).current, 0);
  EXPECT_EQ(w.notice[0], "MAGICIAN'S HAND EMPTY");
}

// The same pull takes two routes. In Survival the set swallows it and runs its own reload of 36
// frames. In Drops it passes the pull on, so lastFire stays 1 and the six bullets are back in the
// same frame; the reload is still counted, but no cue of the set is played.
TEST_F(WeaponGunInput, TheHandgunReloadsAtOnceInDropsAndTimedInSurvival) {
  setBullets(0, 2);
  frame(0, true, true, false);
  EXPECT_EQ(lastFire, 0);
  EXPECT_EQ(seat(0).reloadLeft, 36);
  EXPECT_EQ(cues, std::vector<std::uint32_t>{kReloadCue});

  w.begin(rt, Mode::Drops);
  w.active = true;
  cues.clear();
  setBullets(0, 2);
  frame(0, true, true, false);
  EXPECT_EQ(lastFire, 1) << "the game's own instant reload";
  EXPECT_EQ(seat(0).reloadLeft, 0);
  EXPECT_EQ(seat(0).reloads[0], 1);
  EXPECT_EQ(bullets(0), 6);
  EXPECT_TRUE(cues.empty());
}

TEST_F(WeaponGunInput, ShotPatternsOfTheWeapons) {
  const auto& p = rt.weaponSeats[1];
  hold(1, kShotgun);
  ASSERT_TRUE(frame(1, true, true));
  EXPECT_EQ(p.pellets, 6);
  EXPECT_EQ(p.range, 170.0f);
  EXPECT_EQ(p.blastRadius, 0.0f);
  EXPECT_EQ(p.bolt, 0);
  EXPECT_EQ(p.damagePercent, 130);
  EXPECT_EQ(p.pelletEffects, 0);
  for (int j = 0; j < 6; ++j) {
    const auto& o = p.offsets[static_cast<std::size_t>(j)];
    // The pellets lie in a ring, no nearer to the aim than 10.8 and no farther than 23.868, one in
    // each sixth of the circle. 1.0471976 is a sixth of a turn in radians, so pellet 2 has its
    // angle between 2.094 and 3.142.
    const float r = std::hypot(o[0], o[1]);
    EXPECT_GE(r, 10.8f - 1e-3f) << j;
    EXPECT_LE(r, 23.868f + 1e-3f) << j;
    // atan2 gives angles from -pi to pi, so the lower half is moved up by a full turn. The small
    // tolerance keeps a pellet at angle 0 from jumping to nearly a full turn when rounding makes
    // it slightly negative.
    float angle = std::atan2(o[1], o[0]);
    if (angle < -1e-4f) angle += 6.2831855f;
    EXPECT_GE(angle, static_cast<float>(j) * 1.0471976f - 1e-3f) << "pellet " << j << " in its own sixth";
    EXPECT_LE(angle, static_cast<float>(j + 1) * 1.0471976f + 1e-3f) << j;
  }
  // Replays the generator from its starting value, 6 pellets * 2 draws = 12 steps, with unsigned
  // arithmetic that wraps at 32 bits. An extra draw anywhere would shift the later patterns.
  EXPECT_EQ(w.rng, [] {
    std::uint32_t x = 0x57504E53;
    for (int i = 0; i < 12; ++i) x = x * 1103515245u + 12345u;
    return x;
  }()) << "two draws a pellet";

  // The pattern belongs to a single shot and must not linger into a frame without one. The damage
  // belongs to the weapon in hand and stays.
  frame(1, false, false);
  EXPECT_EQ(p.pellets, 0) << "no shot: the pattern is cleared";
  EXPECT_EQ(p.damagePercent, 130);

  hold(0, kDual);
  ASSERT_TRUE(frame(0, true, true));
  const auto& d = rt.weaponSeats[0];
  // One pellet is the second gun's shot, set off to the side by the weapon's dual value of 14 and
  // vertically by 4.9, which is 0.35 of it.
  EXPECT_EQ(d.pellets, 1);
  EXPECT_EQ(d.offsets[0][0], 14.0f);
  EXPECT_FLOAT_EQ(d.offsets[0][1], 4.9f);
  EXPECT_EQ(d.pelletEffects, 1);
  EXPECT_EQ(d.damagePercent, 200);
  rt.vrDual = true;
  ASSERT_TRUE(frame(0, true, true));
  EXPECT_EQ(d.pellets, 0) << "the seat already holds two guns in VR";
  rt.vrDual = false;
  rt.vrDualWanted = true;
  ASSERT_TRUE(frame(0, true, true));
  EXPECT_EQ(d.pellets, 0) << "two guns shown in VR, one magazine: each hand's pull is one shot";
  rt.vrDualWanted = false;

  // 15 is the most the ini file allows for pellets. With the second gun's shot that makes 16, so
  // offsets needs room for 16 entries.
  weaponDefs()[kDual].pellets = 15;
  weaponDefs()[kDual].spread = 30;
  ASSERT_TRUE(frame(0, true, true));
  EXPECT_EQ(d.pellets, 16) << "the second gun first, then 15 pellets fit";

  hold(2, kHand);
  ASSERT_TRUE(frame(2, true, true));
  EXPECT_EQ(rt.weaponSeats[2].blastRadius, 50.0f);
  EXPECT_EQ(rt.weaponSeats[2].bolt, 1);
  EXPECT_EQ(rt.weaponSeats[2].damagePercent, 550);
}

// A pull on an empty gun still reaches the game but counts as no shot and leaves no pattern. It
// does count as a held frame, because that counter looks at the trigger and at whether shooting is
// allowed, not at bullets.
TEST_F(WeaponGunInput, AShotNeedsABulletAndShootingAllowed) {
  mem.set32(record(1), 0);  // seat 2 out of play: only seat 1's frames count
  setBullets(0, 0);
  EXPECT_FALSE(frame(0, true, true));
  EXPECT_EQ(lastFire, 1) << "the game clicks on the empty gun";
  EXPECT_EQ(rt.weaponSeats[0].pellets, 0);
  EXPECT_EQ(seat(0).shots[0], 0);
  EXPECT_EQ(w.heldFrames[0], 1u);

  setBullets(0, 6);
  mem.set32(kShotsLive, 0);
  EXPECT_FALSE(frame(0, true, true));
  EXPECT_EQ(w.heldFrames[0], 1u) << "held frames count only while shooting is allowed";
  mem.set32(kShotsLive, 1);
  EXPECT_TRUE(frame(0, true, true));
  EXPECT_EQ(w.heldFrames[0], 2u);

  w.active = false;
  // gunInput is called directly here with the trigger pulled, so the unchanged shot count comes
  // from its own checks of active and of the seat number.
  std::uint8_t fire = 1;
  w.gunInput(rt, 0, fire, 1, 1, 0, 0);
  EXPECT_EQ(seat(0).shots[0], 1) << "nothing while the set is not in play";
  w.active = true;
  w.gunInput(rt, 4, fire, 1, 1, 0, 0);
  EXPECT_EQ(seat(0).shots[0], 1) << "no fifth seat";
}

// A request of 100 or more names a weapon, 104 being the shotgun at index 4; smaller values step
// through the owned weapons, and 0 asks for nothing. The rows depend on their order, since each
// starts with the weapon the row before left in hand. From the shotgun, 1 wraps round to the
// handgun, and -1 goes back again. 106 is past the six weapons and changes nothing, yet is still
// used up.
TEST_F(WeaponGunInput, SwitchRequestsAndTheAutomaticBestWeapon) {
  w.give(rt, 0, kSmg);
  w.give(rt, 0, kShotgun);
  struct Case {
    std::int32_t request;
    int current;
  };
  for (const Case& c : {Case{104, kShotgun}, Case{1, 0}, Case{-1, kShotgun}, Case{-7, kSmg}, Case{106, kSmg},
                        Case{100, 0}, Case{0, 0}}) {
    w.switchRequest[0] = c.request;
    frame(0, false, false);
    EXPECT_EQ(seat(0).current, c.current) << c.request;
    EXPECT_EQ(w.switchRequest[0], 0) << c.request;
  }

  w.autoBest[0] = true;
  frame(0, false, false);
  EXPECT_EQ(seat(0).current, 0) << "only on a shot";
  // The change comes before the shot is counted, so the bullet and the count belong to the SMG and
  // not to the handgun that was in hand when the trigger was pulled.
  EXPECT_TRUE(frame(0, true, true));
  EXPECT_EQ(seat(0).current, kSmg);
  EXPECT_EQ(seat(0).shots[kSmg], 1) << "the shot is the best weapon's";

  mem.set32(record(0), 3);
  w.switchRequest[0] = 104;
  frame(0, false, false);
  EXPECT_EQ(w.switchRequest[0], 0) << "a seat out of play drops its request";
  EXPECT_EQ(seat(0).current, kSmg);
}

// The test switch puts its weapon in hand, given afresh when the seat has no
// bullets for it: an empty handgun comes back loaded, one with bullets left
// keeps them.
TEST_F(WeaponGunInput, AForcedWeaponWithoutBulletsIsGivenAfresh) {
  // setenv changes the environment of the whole process. In a process of its own the forced weapon
  // cannot reach the other tests.
  vesk::test::inFreshProcess([this] {
    setenv("VESK_WEAPONS_FORCE", "0", 1);
    for (const int left : {0, 3}) {
      w.begin(rt, Mode::Survival);
      w.active = true;
      hold(1, kSmg);
      // The handgun is not in hand here, so its bullets are kept in loaded and not in the game's
      // memory. With 0 it has to come back with a full magazine, with 3 it keeps the 3.
      seat(1).loaded[0] = left;
      frame(1, false, false);
      EXPECT_EQ(seat(1).current, 0) << left;
      EXPECT_EQ(bullets(1), left == 0 ? w.magazine(1, 0) : left) << left;
      EXPECT_EQ(emptyFlag(1), 0) << left;
    }
    unsetenv("VESK_WEAPONS_FORCE");
  });
}

TEST_F(WeaponGunInput, ADropsPlayerOutOfLivesKeepsTheWeaponsForTheContinue) {
  w.begin(rt, Mode::Drops);
  w.active = true;
  logged.clear();
  hold(1, kSmg);
  w.give(rt, 1, kRifle);
  setBullets(1, 10);
  // afterFrame copies the bullets of the weapon in hand into loaded. That copy is what the player
  // gets back later.
  w.afterFrame(rt);
  EXPECT_EQ(seat(1).loaded[kSmg], 10);

  mem.set32(record(1), 7);
  mem.set32(record(1) + 0x0C, 0);
  // The game's bullets are wiped while the player is out. The stored 10 must survive the next
  // afterFrame, or the continue would hand back an empty SMG.
  setBullets(1, 0);
  w.afterFrame(rt);
  EXPECT_TRUE(seat(1).comeBack);

  rt.frameNumber = 900;
  mem.set32(record(1), 5);
  mem.set32(record(1) + 0x0C, 3);
  // A reload left over from before must not run on after the continue, so it is expected to be
  // dropped.
  seat(1).reloadLeft = 4;
  w.afterFrame(rt);
  EXPECT_FALSE(seat(1).comeBack);
  EXPECT_EQ(bullets(1), 10);
  EXPECT_EQ(seat(1).reloadLeft, 0);
  EXPECT_EQ(rt.fullRoundsOverride[1], 30);
  // The three weapons are the handgun, the SMG and the rifle.
  EXPECT_EQ(logged, std::vector<std::string>{"weapons: 2P plays again with the smg (3 weapons kept) at frame 900"});

  // Survival keeps no weapons for a come-back.
  w.begin(rt, Mode::Survival);
  w.active = true;
  mem.set32(record(1), 7);
  mem.set32(record(1) + 0x0C, 0);
  w.afterFrame(rt);
  EXPECT_FALSE(seat(1).comeBack);
}

TEST_F(WeaponGunInput, AfterFrameSetsTheGamesWeaponFrameAndSeatsThreeAndFourOnlyInFourSeatPlay) {
  rt.frameNumber = 1234;
  hold(3, kSmg);
  setBullets(3, 0);
  seat(3).reserve[kSmg] = 0;
  w.afterFrame(rt);
  // The cast reads the frameNumber of the Game base, which has to match the one set through rt
  // after afterFrame has run.
  EXPECT_EQ(static_cast<vesk::port::Game<vesk::port::A>&>(rt).frameNumber, 1234u);
  // The SMG is empty and has no reserve, so a seat in play would lose it at once. It stays until
  // coop4 is set, then the handgun takes its place.
  EXPECT_EQ(seat(3).current, kSmg) << "seat 4 is not in play";
  rt.coop4 = 1;
  w.afterFrame(rt);
  EXPECT_EQ(seat(3).current, 0);
}

// The runtime reaches the stage geometry through a callback, which here returns the fixture's own
// walls. A test fills them with wallAt() and asks with ray().
struct WorldRay : WeaponGunInput {
  vesk::game::RagdollWalls walls;
  WorldRay() {
    rt.ragdollWalls = [this] { return &walls; };
  }
  // A cell holding one upright square across x and y at depth z.
  void wallAt(float z, std::vector<float> vesk::game::RagdollWalls::Obj::* list) {
    vesk::game::RagdollWalls::Obj cell;
    cell.min = {-10, -10, z};
    cell.max = {10, 10, z};
    // Two triangles make up the square. Each is stored as twelve floats, nine for its corners and
    // three for its normal, which points back toward a ray coming from z = 0.
    const float tri[2][9] = {{-10, -10, z, 10, -10, z, -10, 10, z}, {10, -10, z, 10, 10, z, -10, 10, z}};
    for (const auto& t : tri) {
      (cell.*list).insert((cell.*list).end(), t, t + 9);
      (cell.*list).insert((cell.*list).end(), {0, 0, -1});
    }
    walls.objs.push_back(cell);
    walls.live.push_back(static_cast<std::int32_t>(walls.objs.size() - 1));
  }
  float ray(const std::array<float, 3>& o, const std::array<float, 3>& d, float most, bool* hit) {
    // The -1 is a marker: when it comes back unchanged, worldRay wrote no distance for the miss.
    float dist = -1;
    *hit = w.worldRay(rt, o.data(), d.data(), most, dist) != 0;
    return dist;
  }
};

TEST_F(WorldRay, TheStageCellsStopTheRayBeyondTwoUnits) {
  using Obj = vesk::game::RagdollWalls::Obj;
  wallAt(80, &Obj::walls);
  wallAt(50, &Obj::ground);
  wallAt(1.5f, &Obj::walls);
  // Marks all three cells as the stage's own, which matters in the online part below.
  walls.staticCount = 3;
  bool hit = false;
  EXPECT_FLOAT_EQ(ray({3, 2, 0}, {0, 0, 1}, 1000, &hit), 50.0f);
  EXPECT_TRUE(hit) << "the nearest beyond 2; the one at 1.5 is too near";
  EXPECT_FLOAT_EQ(ray({3, 2, 0}, {0, 0, 1}, 60, &hit), 50.0f);
  ray({3, 2, 0}, {0, 0, 1}, 40, &hit);
  EXPECT_FALSE(hit) << "beyond the longest distance";
  EXPECT_EQ(ray({30, 0, 0}, {0, 0, 1}, 1000, &hit), -1.0f);
  EXPECT_FALSE(hit) << "beside every cell, and no other answer with stage cells";

  // live holds indexes into objs. -1 and 7 point at no cell and have to be skipped without reading
  // outside the list. Online, with staticCount at 1, index 0 alone would be allowed, and it is not
  // in the list; offline the cell at 50 counts again.
  walls.live = {2, 1, -1, 7};
  rt.onlineGame = true;
  walls.staticCount = 1;
  ray({3, 2, 0}, {0, 0, 1}, 1000, &hit);
  EXPECT_FALSE(hit) << "online, cells past the stage's own are left out";
  rt.onlineGame = false;
  EXPECT_FLOAT_EQ(ray({3, 2, 0}, {0, 0, 1}, 1000, &hit), 50.0f);
}

// Without stage cells the floor is taken as a level plane at a creature's height. The ray starts
// at y = 10 and sinks 0.6 a unit, so it meets the floor at -20 after 30 / 0.6 = 50 units. Had b at
// -90 been used, the distance would be about 167.
TEST_F(WorldRay, WithoutStageCellsTheFloorIsAtTheNearestCreature) {
  rt.ragdollWalls = nullptr;
  const std::uint32_t a = 0x560000, b = 0x560400, c = 0x560800;
  const auto place = [&](std::uint32_t t, float x, float y, float z, std::uint32_t body) {
    mem.setf32(t + 32, x);
    mem.setf32(t + 36, y);
    mem.setf32(t + 40, z);
    mem.set32(t + 200, body);
  };
  place(a, 0, -20, 40, 1);
  place(b, 1, -90, 40, 0);    // no body
  place(c, 0, -60, -100, 1);  // behind the ray
  rt.depthObjects = {b, c, a};
  bool hit = false;
  EXPECT_FLOAT_EQ(ray({0, 10, 0}, {0, -0.6f, 0.8f}, 1000, &hit), 50.0f);
  EXPECT_TRUE(hit);
  ray({0, 10, 0}, {0, -0.6f, 0.8f}, 49, &hit);
  EXPECT_FALSE(hit) << "beyond the longest distance";
  ray({0, 10, 0}, {0, 0, 1}, 1000, &hit);
  EXPECT_FALSE(hit) << "a level ray meets no floor";
  // From y = -19 the floor is 1 / 0.6, about 1.67 units away, and so falls under the lower limit
  // of 2.
  ray({0, -19, 0}, {0, -0.6f, 0.8f}, 1000, &hit);
  EXPECT_FALSE(hit) << "not nearer than 2";
  // The one creature left has no body, so there is no height to take a floor from and the ray
  // misses.
  rt.depthObjects = {b};
  ray({0, 10, 0}, {0, -0.6f, 0.8f}, 1000, &hit);
  EXPECT_FALSE(hit);
}

}  // namespace
