// Player 1's gun input from the VR hand controllers over a runtime: dual
// pistols taking turns, one gun fired by both hands, reloads, pulls that
// point away, the stick's weapon steps and the start button.
#include "src/start/vr_gun_input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/modes/weapons.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"
#include "tests/support/weapons_board.h"

namespace vesk {
namespace {

using Aim = vr::Scene::Aim;

constexpr int kDualWeapon = 3;  // the double pistols of the weapon set

// Both hands aim at the screen: the gun hand at (40, 20), the other at
// (-60, -10); no pulls yet.
Aim bothHands() {
  Aim a;
  a.valid = true;
  a.x = 40;
  a.y = 20;
  a.onScreen = true;
  a.dual = true;
  a.offValid = true;
  a.offX = -60;
  a.offY = -10;
  a.offOnScreen = true;
  return a;
}

class VrGunInputTest : public testing::Test {
 protected:
  void SetUp() override {
    gVrShotHand = -1;
    gVrCarryLeft = false;
    gVrCarryLeftKind = 0;
    gVrTestLeftReload = false;
    gVrDualForce = false;
    gVrDualCfg = -1;
    rt.vrActive = true;
  }
  void TearDown() override { SetUp(); }

  // One tick: the seats gave player 1 no shot (their fire held or not),
  // then the VR input; whether player 1's fire is held after it.
  bool tick(const Aim& aim, bool localReload = false, bool held = false) {
    in() = game::Runtime::GunInput{};
    in().extra = held;
    if (localReload) {
      in().fire = 1;  // as the seats' conversion gives a reload
    }
    vrGunInput(rt, aim, localReload);
    return in().extra != 0;
  }
  game::Runtime::GunInput& in() { return rt.gunInput[0]; }

  test::RuntimeBoard board;
  game::Runtime& rt = board.rt;
};

TEST_F(VrGunInputTest, DualPistolsAreWantedAndInUseByTheSettings) {
  const struct {
    const char* what;
    bool force;
    int cfg;
    bool settingsDual;
    int weapon;  // -1 the weapons feature off
    bool barred;
    bool wanted, inUse;
  } cases[] = {
      {"Auto: the VR settings say one gun", false, -1, false, -1, false, false, false},
      {"Auto: the VR settings say two", false, -1, true, -1, false, true, true},
      {"the setting off wins over the VR settings", false, 0, true, -1, false, false, false},
      {"the setting on", false, 1, false, -1, false, true, true},
      {"--vr-dual over the setting off", true, 0, false, -1, false, true, true},
      {"the game forbids a second gun", false, 1, false, -1, true, true, false},
      {"the handgun of the weapon set: one", false, 1, true, 0, false, false, false},
      {"the double pistols of the weapon set: the weapon's own pair", false, 0, false, kDualWeapon, false, true,
       false},
  };
  for (const auto& c : cases) {
    gVrDualForce = c.force;
    gVrDualCfg = c.cfg;
    rt.vrDual = false;
    rt.vrDualBarred = c.barred;
    rt.weaponsOn = c.weapon >= 0 ? 1 : 0;
    rt.weapons.seats[0].current = c.weapon >= 0 ? c.weapon : 0;
    EXPECT_EQ(vrUpdateDual(rt, c.settingsDual), c.wanted) << c.what;
    EXPECT_EQ(rt.vrDualWanted, c.wanted) << c.what;
    EXPECT_EQ(rt.vrDual, c.inUse) << c.what;
  }
}

TEST_F(VrGunInputTest, ASecondGunComesIntoUseWithAFullMagazine) {
  gVrDualCfg = 1;
  rt.vrLeftRounds = 1;
  rt.vrLeftExtra = 1;
  rt.vrLeftPending = true;
  board.logic.fullRoundsOverride[0] = 9;
  vrUpdateDual(rt, false);
  EXPECT_TRUE(rt.vrDual);
  EXPECT_EQ(rt.vrLeftRounds, 9);
  EXPECT_EQ(rt.vrLeftExtra, 0) << "no reload pending";
  EXPECT_FALSE(rt.vrLeftPending);
  // Already in use: its rounds are the game's to count.
  rt.vrLeftRounds = 3;
  vrUpdateDual(rt, false);
  EXPECT_EQ(rt.vrLeftRounds, 3);
  // Without VR nothing is decided.
  rt.vrActive = false;
  gVrDualCfg = 0;
  vrUpdateDual(rt, false);
  EXPECT_TRUE(rt.vrDual);
}

TEST_F(VrGunInputTest, DualPistolsFireOneGunATickTheGunHandFirst) {
  gVrDualCfg = 1;
  Aim a = bothHands();
  a.pulls = a.offPulls = 1;
  a.triggerHeld = a.offTriggerHeld = true;
  EXPECT_FALSE(tick(a, false, true)) << "two pistols never hold fire";
  EXPECT_EQ(in().fire, 1);
  EXPECT_EQ(in().onScreen, 1);
  EXPECT_FLOAT_EQ(in().x, 40);
  EXPECT_FLOAT_EQ(in().y, 20);
  EXPECT_EQ(gVrShotHand, 1);
  EXPECT_FALSE(rt.vrLeftPending);
  EXPECT_EQ(gVrCarryLeftKind, 1) << "the other gun's shot waits";

  EXPECT_FALSE(tick(bothHands()));
  EXPECT_EQ(in().fire, 1);
  EXPECT_EQ(in().onScreen, 1);
  EXPECT_FLOAT_EQ(in().x, -60);
  EXPECT_FLOAT_EQ(in().y, -10);
  EXPECT_EQ(gVrShotHand, 0);
  EXPECT_TRUE(rt.vrLeftPending) << "the second gun's magazine fires";
  EXPECT_EQ(gVrCarryLeftKind, 0);

  rt.vrLeftPending = false;  // the frame took it
  tick(bothHands());
  EXPECT_EQ(in().fire, 0);
  EXPECT_EQ(in().onScreen, 1);
  EXPECT_FLOAT_EQ(in().x, 40);
  EXPECT_EQ(gVrShotHand, -1);
  EXPECT_FALSE(rt.vrLeftPending);
  EXPECT_EQ(rt.weaponPending[0].pending, 0) << "two pistols make no second-gun shot";
}

TEST_F(VrGunInputTest, DualPistolsReload) {
  gVrDualCfg = 1;
  // What each tick gives player 1: the gun (1 the gun hand, 0 the other
  // one, -1 none), fire, on screen, and the hand that shot.
  struct Tick {
    int gun;
    bool fire, onScreen;
    int shotHand;
  };
  const struct {
    const char* what;
    void (*change)(Aim&, bool& localReload);
    Tick now, next;
  } cases[] = {
      {"a reload from the devices: the gun hand's now, the other's next",
       [](Aim&, bool& local) { local = true; }, {1, true, false, -1}, {0, true, false, -1}},
      {"the gun hand's reload button", [](Aim& a, bool&) { a.reload = a.reloadGun = true; },
       {1, true, false, -1}, {-1, false, true, -1}},
      {"the other hand's reload", [](Aim& a, bool&) { a.reload = a.reloadOff = true; }, {0, true, false, -1},
       {-1, false, true, -1}},
      {"the other hand's reload over its pull", [](Aim& a, bool&) {
         a.reloadOff = a.reload = true;
         a.offPulls = 1;
       },
       {0, true, false, -1}, {-1, false, true, -1}},
      {"the self-test's reload of the other gun", [](Aim&, bool&) { gVrTestLeftReload = true; },
       {0, true, false, -1}, {-1, false, true, -1}},
      {"a pull of the other hand alone", [](Aim& a, bool&) { a.offPulls = 1; }, {0, true, true, 0},
       {-1, false, true, -1}},
  };
  for (const auto& c : cases) {
    SetUp();
    gVrDualCfg = 1;
    Aim a = bothHands();
    bool local = false;
    c.change(a, local);
    for (const Tick* at : {&c.now, &c.next}) {
      const Tick& t = *at;
      const std::string when = std::string(c.what) + (&t == &c.now ? " (now)" : " (next)");
      rt.vrLeftPending = false;
      tick(a, local);
      EXPECT_EQ(in().fire != 0, t.fire) << when;
      EXPECT_EQ(in().onScreen != 0, t.onScreen) << when;
      EXPECT_FLOAT_EQ(in().x, t.gun == 0 ? -60.0f : 40.0f) << when;
      EXPECT_EQ(rt.vrLeftPending, t.gun == 0) << when;
      EXPECT_EQ(gVrShotHand, t.shotHand) << when;
      a = bothHands();
      local = false;
    }
    EXPECT_FALSE(gVrTestLeftReload) << c.what;
  }
}

TEST_F(VrGunInputTest, OneGunFiredByBothHandsShootsTwicePerPull) {
  // Two are wanted but a rule of the game keeps the second gun off.
  gVrDualCfg = 1;
  rt.vrDualBarred = true;
  Aim a = bothHands();
  a.pulls = a.offPulls = 1;
  EXPECT_FALSE(tick(a));
  EXPECT_FALSE(rt.vrDual);
  EXPECT_EQ(in().fire, 1);
  EXPECT_EQ(in().onScreen, 1);
  EXPECT_FLOAT_EQ(in().x, 40);
  const auto& second = rt.weaponPending[0];
  EXPECT_EQ(second.pending, 1);
  EXPECT_FLOAT_EQ(second.x, -60);
  EXPECT_FLOAT_EQ(second.y, -10);
  EXPECT_EQ(gVrShotHand, 2);
  EXPECT_FALSE(rt.vrLeftPending) << "one gun, one magazine";
  tick(bothHands());
  EXPECT_EQ(second.pending, 0) << "the second-gun shot is for one tick";
  EXPECT_EQ(in().fire, 0);
  EXPECT_EQ(gVrShotHand, -1);
}

TEST_F(VrGunInputTest, OneGunTheOtherHandShootsAloneOrAfter) {
  // The double pistols of the weapon set: two guns shown, one magazine.
  rt.weaponsOn = 1;
  rt.weapons.seats[0].current = kDualWeapon;
  Aim a = bothHands();
  a.offPulls = 1;
  a.offTriggerHeld = true;
  EXPECT_TRUE(tick(a)) << "the other hand holds the trigger";
  EXPECT_TRUE(rt.vrDualWanted);
  EXPECT_FALSE(rt.vrDual);
  EXPECT_EQ(in().fire, 1);
  EXPECT_FLOAT_EQ(in().x, -60);
  EXPECT_FLOAT_EQ(in().y, -10);
  EXPECT_EQ(gVrShotHand, 0);
  EXPECT_EQ(rt.weaponPending[0].pending, 0);

  // Both pull, but the other hand points off the screen: its shot comes
  // on the next tick, alone.
  a = bothHands();
  a.pulls = a.offPulls = 1;
  a.offOnScreen = false;
  tick(a);
  EXPECT_EQ(in().fire, 1);
  EXPECT_FLOAT_EQ(in().x, 40);
  EXPECT_EQ(gVrShotHand, 1);
  EXPECT_EQ(rt.weaponPending[0].pending, 0);
  EXPECT_TRUE(gVrCarryLeft);
  tick(bothHands());
  EXPECT_EQ(in().fire, 1);
  EXPECT_FLOAT_EQ(in().x, -60);
  EXPECT_EQ(gVrShotHand, 0);
  EXPECT_FALSE(gVrCarryLeft);
  tick(bothHands());
  EXPECT_EQ(in().fire, 0);
}

TEST_F(VrGunInputTest, APullPointingAwayIsNoShot) {
  const struct {
    const char* what;
    bool pullIgnored, reload, localReload, seatFire, held;
    bool fire, onScreen, heldOut;
  } cases[] = {
      {"pointing away: the seats' shot is cleared", true, false, false, true, true, false, false, false},
      {"pointing away with a reload: the reload goes through", true, true, false, false, false, true, false, false},
      {"pointing away with the devices' reload", true, false, true, true, false, true, false, false},
      {"pointing at the screen: the seats' shot stays", false, false, false, true, true, true, true, true},
      {"a reload gesture is a shot off the screen", false, true, false, false, true, true, false, false},
  };
  for (const auto& c : cases) {
    Aim a;
    a.valid = true;
    a.onScreen = !c.pullIgnored;
    a.pullIgnored = c.pullIgnored;
    a.reload = a.reloadGun = c.reload;
    in() = game::Runtime::GunInput{};
    in().fire = c.seatFire;
    in().extra = c.held;
    vrGunInput(rt, a, c.localReload);
    EXPECT_EQ(in().fire != 0, c.fire) << c.what;
    EXPECT_EQ(in().onScreen != 0, c.onScreen) << c.what;
    EXPECT_EQ(in().extra != 0, c.heldOut) << c.what;
    EXPECT_EQ(gVrShotHand, -1) << c.what;
  }
}

// The gun hand's trigger pulled at the first tick with the SMG in hand:
// one burst of three when let go at once, a shot every fifth tick while
// it stays held.
TEST_F(VrGunInputTest, TheGunHandsHeldTriggerFiresTheSmgOn) {
  for (const auto& [heldTicks, shots] : {std::pair{1, 3}, std::pair{40, 8}}) {
    test::weaponsInPlay(rt, game::Weapons::Mode::Drops);
    const int fired = test::smgShots(rt, 0, 40, [&, heldTicks = heldTicks](int t) {
      Aim a;
      a.valid = a.onScreen = true;
      a.pulls = t == 0 ? 1 : 0;
      a.triggerHeld = t < heldTicks;
      tick(a);
    });
    EXPECT_EQ(fired, shots) << "held for " << heldTicks << " ticks";
  }
}

TEST_F(VrGunInputTest, TheStickStepsTheWeaponAndStartJoins) {
  test::LogCapture log;
  Aim a;
  a.weaponStep = 1;
  tick(a);
  EXPECT_EQ(rt.weapons.switchRequest[0], 0) << "no weapon set in this game";
  EXPECT_EQ(log.count("vr: weapon"), 0);

  rt.weaponsOn = 1;
  rt.weapons.seats[0].current = 2;
  tick(a);
  EXPECT_EQ(rt.weapons.switchRequest[0], 1);
  a.weaponStep = -1;
  tick(a);
  EXPECT_EQ(rt.weapons.switchRequest[0], -1);
  EXPECT_TRUE(log.has("vr: weapon next (the right stick; in the hand: weapon 2)"));
  EXPECT_TRUE(log.has("vr: weapon previous (the right stick; in the hand: weapon 2)"));

  // Start joins the first seat; a controller that aims nowhere gives nothing.
  Aim start;
  start.join = true;
  tick(start);
  EXPECT_EQ(rt.startLatch[0], 0);
  start.valid = true;
  tick(start);
  EXPECT_EQ(rt.startLatch[0], 1);
}

TEST_F(VrGunInputTest, TheSceneTickTakesTheAimAndShowsTheSecondGun) {
  vr::Scene scene;
  scene.settings.dualPistols = true;
  scene.aimInput = bothHands();
  scene.aimInput.pulls = 1;
  scene.aimInput.triggerHeld = true;
  vrGunTick(scene, rt, false);
  EXPECT_EQ(in().extra, 0) << "two pistols hold no fire";
  EXPECT_TRUE(scene.dual) << "the VR settings' own choice";
  EXPECT_EQ(in().fire, 1);
  EXPECT_EQ(scene.aimInput.pulls, 0) << "the pull was taken";
  scene.settings.dualPistols = false;
  in() = game::Runtime::GunInput{};
  scene.aimInput.dual = false;
  vrGunTick(scene, rt, false);
  EXPECT_EQ(in().extra, 1) << "one gun: the trigger is held";
  EXPECT_FALSE(scene.dual);
  EXPECT_EQ(in().fire, 0);
}

}  // namespace
}  // namespace vesk
