// Light guns and extra mice: placement on seats by name and by kind, the
// two-shot calibration, the assignment by a trigger pull, the frame's
// points and presses into the seats, and the decoding of Linux input
// events.
#include "game/input/light_guns.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <vector>

#include "game/session/gun_area.h"
#include "game/session/gun_rules.h"
#include "game/settings/launch_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::GunState;
using vesk::game::LightGuns;

// The event codes the decoder uses are the kernel's.
static_assert(EV_SYN == 0 && EV_KEY == 1 && EV_REL == 2 && EV_ABS == 3);
static_assert(SYN_REPORT == 0 && SYN_DROPPED == 3);
static_assert(ABS_X == 0 && ABS_Y == 1 && REL_X == 0 && REL_Y == 1);
static_assert(BTN_LEFT == 272 && BTN_RIGHT == 273 && BTN_MIDDLE == 274);

// The expected pixels below follow from this size: a target at 0.1 is at (80, 60), and the 5 %
// margin of the height is 30 pixels.
constexpr int kW = 800, kH = 600;
// The ids are arbitrary but show up in results: the log prints them, and a device that was never
// described gets its key from its id, such as raw:12.
constexpr std::uint64_t kGun = 11, kGun2 = 12, kMouse = 21;

// The seats and the guns live through a whole test, so points, unread motion and placements carry
// over from one apply to the next. A test that needs a fresh start has to reset them itself.
struct LightGunsTest : ::testing::Test, vesk::test::RuntimeBoard {
  LightGuns guns;
  std::array<GunState, 4> seats{};
  vesk::test::LogCapture log;

  // Seat inputs: 3 a light gun, 0 a mouse, 2 a pad.
  void inputs(int p1, int p2, int p3 = 2, int p4 = 2, int players = 2) {
    // A new config each time leaves the seats' device names at their defaults, so devices are
    // placed by kind alone.
    vesk::game::LaunchConfig cfg;
    cfg.players = players;
    cfg.p1input = p1;
    cfg.p2input = p2;
    cfg.p3input = p3;
    cfg.p4input = p4;
    guns.configure(cfg);
  }
  void apply(bool paused = false) { guns.apply(rt, seats.data(), paused, kW, kH); }
  // One evdev packet: the events, then the report.
  void packet(std::uint64_t id, std::vector<std::array<int, 3>> events) {
    // Events only take effect with the report that closes their packet. Tests of partial or lost
    // packets therefore call evdevEvent directly.
    for (const auto& e : events) guns.evdevEvent(id, e[0], e[1], e[2]);
    guns.evdevEvent(id, EV_SYN, SYN_REPORT, 0);
  }
  // A gun's shot at a point, in 0..1 of its 0..4095 range.
  void gunShot(std::uint64_t id, float x, float y) {
    packet(id, {{EV_ABS, ABS_X, static_cast<int>(x * 4095 + 0.5f)}, {EV_ABS, ABS_Y, static_cast<int>(y * 4095 + 0.5f)},
                {EV_KEY, BTN_LEFT, 1}});
    packet(id, {{EV_KEY, BTN_LEFT, 0}});
  }
};

// A device takes the first free seat of its kind when it first reports, so the order of these
// calls decides the result. A device left over stays known, with seat -1.
TEST_F(LightGunsTest, DevicesGoToSeatsOfTheirKind) {
  inputs(3, 0);
  guns.absolute(kGun, 0.5f, 0.5f);
  guns.relative(kMouse, 1, 1);
  guns.absolute(kGun2, 0.5f, 0.5f);
  EXPECT_EQ(guns.deviceOf(0), kGun);
  EXPECT_EQ(guns.deviceOf(1), kMouse);
  EXPECT_EQ(guns.dev(kGun2).seat, -1) << "no second gun seat";
  EXPECT_TRUE(log.has("light guns: player 1: absolute (gun) device 11"));
  EXPECT_TRUE(log.has("light guns: player 2: relative (mouse) device 21"));

  inputs(3, 3);
  // The mouse already holds a seat from the first half; the reset forgets it, so that its next
  // motion is a first report again.
  guns.reset();
  guns.relative(kMouse, 1, 1);
  EXPECT_EQ(guns.dev(kMouse).seat, -1) << "a mouse gets no light-gun seat";
  // A trigger pull does not get the mouse onto a gun seat either, as no seat is waiting for an
  // assignment.
  guns.buttons(kMouse, LightGuns::kTriggerDown);
  EXPECT_EQ(guns.dev(kMouse).seat, -1);
}

TEST_F(LightGunsTest, ASeatPinnedToAnAbsentGunWaitsForIt) {
  vesk::game::LaunchConfig cfg;
  cfg.p1input = cfg.p2input = 3;
  // Only the second seat is pinned; the first takes whichever gun comes first. Seat indices count
  // from 0, while the log counts players from 1.
  cfg.gunDev[1] = "Sinden Lightgun";
  guns.configure(cfg);
  guns.describe(kGun, "Other Gun", "Other Gun");
  guns.absolute(kGun, 0.5f, 0.5f);
  guns.absolute(kGun2, 0.5f, 0.5f);
  EXPECT_EQ(guns.deviceOf(0), kGun);
  EXPECT_EQ(guns.dev(kGun2).seat, -1) << "seat 1 is kept for its own gun";
  EXPECT_FALSE(guns.connected("Sinden Lightgun"));
  // The second argument is the key that is matched with the seat's pinned name, the third the name
  // shown in the log. The device is described before its first reading, which is what places it.
  guns.describe(33, "Sinden Lightgun", "Sinden");
  guns.absolute(33, 0.5f, 0.5f);
  EXPECT_EQ(guns.deviceOf(1), 33u);
  EXPECT_TRUE(guns.connected("Sinden Lightgun"));
  EXPECT_TRUE(log.has("light guns: player 2: its assigned device Sinden (33)"));
}

// The two shots become the readings for 0.1 and 0.9 of the window, with a straight line between
// them. With shots at x 0.15 and 0.85, a reading of 0.5 gives 0.1 + 0.35 / 0.7 x 0.8 = 0.5, which
// is pixel 400.
TEST_F(LightGunsTest, TwoShotCalibrationMapsTheReadingsOntoTheTargets) {
  inputs(3, 2);
  guns.absolute(kGun, 0.5f, 0.5f);
  EXPECT_TRUE(guns.calibrationLines().empty());
  guns.startCalibration();
  EXPECT_TRUE(log.has("light guns: calibration (player 1 first)"));
  EXPECT_EQ(guns.calibrationLines(), (std::vector<std::string>{"LIGHT GUN CALIBRATION", "",
                                                                "Player 1: shoot the centre of the target (top left)",
                                                                "", "Esc: cancel"}));
  float tx = 0, ty = 0;
  ASSERT_TRUE(guns.calibrationTarget(tx, ty));
  EXPECT_EQ(tx, 0.1f);
  // The reading comes before the pull because a shot records the point the gun last reported.
  guns.absolute(kGun, 0.15f, 0.2f);
  guns.buttons(kGun, LightGuns::kTriggerDown);
  EXPECT_EQ(guns.calibrationLines()[2], "Player 1: shoot the centre of the target (bottom right)");
  ASSERT_TRUE(guns.calibrationTarget(tx, ty));
  EXPECT_EQ(ty, 0.9f);
  apply();
  EXPECT_FALSE(seats[0].trigger) << "calibration shots are no game shots";
  guns.absolute(kGun, 0.85f, 0.8f);
  guns.buttons(kGun, LightGuns::kTriggerDown);
  // Seat 0 is the only gun seat here, so its second shot ends the whole calibration.
  EXPECT_EQ(guns.calibrating, -1);
  EXPECT_TRUE(guns.calChanged);
  EXPECT_TRUE(log.has("light guns: player 1 calibrated: (0.150, 0.200) (0.850, 0.800)"));

  const struct {
    float x, y, wx, wy;
  } kReadings[] = {{0.15f, 0.2f, 80, 60}, {0.85f, 0.8f, 720, 540}, {0.5f, 0.5f, 400, 300}};
  for (const auto& r : kReadings) {
    guns.absolute(kGun, r.x, r.y);
    apply();
    EXPECT_NEAR(seats[0].x, r.wx, 0.01f);
    EXPECT_NEAR(seats[0].y, r.wy, 0.01f);
  }

  // The flag is cleared by hand so that the rejected second attempt can be seen to leave it unset.
  guns.calChanged = false;
  guns.startCalibration();
  guns.absolute(kGun, 0.5f, 0.5f);
  guns.buttons(kGun, LightGuns::kTriggerDown);
  // The shots are only 0.03 apart on each axis, too small a base for a mapping, so the earlier
  // values must survive. They are stored as x and y of the first shot, then of the second.
  guns.absolute(kGun, 0.53f, 0.53f);
  guns.buttons(kGun, LightGuns::kTriggerDown);
  EXPECT_TRUE(
      log.has("light guns: player 1: the two shots were too close together; calibration kept as it was"));
  EXPECT_FALSE(guns.calChanged);
  EXPECT_EQ(guns.cal[0], (std::array<float, 4>{0.15f, 0.2f, 0.85f, 0.8f}));
}

// Seats 0 and 2 hold guns and seat 1 a mouse, so calibration has to skip seat 1 and go from 0 to
// 2.
TEST_F(LightGunsTest, CalibrationGoesOnToTheNextGunSeat) {
  inputs(3, 0, 3, 2, 3);
  guns.absolute(kGun, 0.5f, 0.5f);
  guns.absolute(kGun2, 0.5f, 0.5f);
  ASSERT_EQ(guns.deviceOf(2), kGun2);
  guns.startCalibration();
  guns.buttons(kGun2, LightGuns::kTriggerDown);
  EXPECT_EQ(guns.shotIndex, 0) << "only the seat being calibrated shoots";
  guns.absolute(kGun, 0.1f, 0.1f);
  guns.buttons(kGun, LightGuns::kTriggerDown);
  guns.absolute(kGun, 0.9f, 0.9f);
  guns.buttons(kGun, LightGuns::kTriggerDown);
  EXPECT_EQ(guns.calibrating, 2);
}

TEST_F(LightGunsTest, AGunSeeingNoScreenReloads) {
  inputs(3, 2);
  guns.evdevRange(kGun, 0, 4095, 0, 4095);
  // Zero on both axes is read as a gun that sees no screen, not as the top left corner. The point
  // becomes -0.05 on each axis, and -0.05 x 600 puts y at -30.
  packet(kGun, {{EV_ABS, ABS_X, 0}, {EV_ABS, ABS_Y, 0}, {EV_KEY, BTN_LEFT, 1}});
  EXPECT_EQ(guns.dev(kGun).x, -0.05f);
  EXPECT_EQ(guns.dev(kGun).y, -0.05f);
  apply();
  EXPECT_TRUE(seats[0].trigger);
  EXPECT_LT(seats[0].x, 0);
  EXPECT_EQ(seats[0].y, -30);
  EXPECT_TRUE(vesk::game::gunAtEdge(seats[0], kW, kH)) << "off the screen: the pull is a reload";
  // With minimum and maximum equal there is no span to divide by, so the x axis takes the
  // off-screen value even though y has a usable range.
  guns.evdevRange(kGun2, 0, 0, 0, 4095);
  packet(kGun2, {{EV_ABS, ABS_X, 0}, {EV_ABS, ABS_Y, 900}});
  EXPECT_EQ(guns.dev(kGun2).x, -0.05f) << "an empty range sees no screen";
}

TEST_F(LightGunsTest, TheFramesPointsAndPresses) {
  inputs(0, 3);
  // A motion of zero is enough to place the mouse on its seat without leaving any movement to
  // apply.
  guns.relative(kMouse, 0, 0);
  guns.absolute(kGun, 0.25f, 0.75f);
  seats[0] = {.x = 400, .y = 300};
  seats[1].trigger = true;  // a pad pressed this tick too
  guns.buttons(kGun, LightGuns::kTriggerDown | LightGuns::kRightDown);
  // Motion adds up until the next apply: 10 + 1 moves x from 400 to 411.
  guns.relative(kMouse, 10, 5);
  guns.relative(kMouse, 1, 1);
  apply(true);
  EXPECT_EQ(seats[0].x, 411) << "paused, the points still move";
  EXPECT_FLOAT_EQ(seats[1].x, 200);
  EXPECT_FALSE(seats[1].reload) << "buttons while paused press nothing";
  // The buttons are sent again for the unpaused frame. The reload can only come from the gun, as
  // the pad's press set nothing but the trigger.
  guns.buttons(kGun, LightGuns::kTriggerDown | LightGuns::kRightDown);
  apply();
  EXPECT_TRUE(seats[1].trigger && seats[1].reload) << "both devices' pulls are one press";
  EXPECT_EQ(seats[0].x, 411) << "the motion was used up";

  // From y 306 this would reach 706; the limit is 600 + 30.
  guns.relative(kMouse, 0, 400);
  apply();
  EXPECT_EQ(seats[0].y, 630) << "5 % of the height beyond the bottom";
  guns.relative(kMouse, 0, 50);
  apply();
  EXPECT_EQ(seats[0].y, 630) << "and no further";
  // The side margin is also taken from the height, so x stops at -30 and not at -40, which would
  // be 5 % of the width.
  guns.relative(kMouse, -2000, 0);
  apply();
  EXPECT_EQ(seats[0].x, -30);

  std::vector<int> joined;
  guns.join = [&](int seat) { joined.push_back(seat); };
  // Two middle presses, one of them in a paused frame, must give a single join, with the seat's
  // index and not the player's number.
  guns.buttons(kGun, LightGuns::kMiddleDown);
  apply(true);
  guns.buttons(kGun, LightGuns::kMiddleDown);
  apply();
  EXPECT_EQ(joined, std::vector<int>{1});
}

// The pulling device leaves its old seat for the waiting one and the gun that sat there loses its
// place. The waiting seat then returns to -1, so later pulls are ordinary shots.
TEST_F(LightGunsTest, ATriggerPullAssignsTheDeviceToTheWaitingSeat) {
  inputs(3, 3);
  guns.absolute(kGun, 0.5f, 0.5f);
  guns.absolute(kGun2, 0.5f, 0.5f);
  ASSERT_EQ(guns.deviceOf(1), kGun2);
  guns.assignSeat = 0;
  guns.buttons(kGun, LightGuns::kRightDown);
  EXPECT_EQ(guns.assignSeat, 0) << "only the trigger assigns";
  guns.buttons(kGun2, LightGuns::kTriggerDown);
  EXPECT_EQ(guns.assignSeat, -1);
  EXPECT_EQ(guns.deviceOf(0), kGun2);
  EXPECT_EQ(guns.dev(kGun).seat, -1);
  // Neither gun was described, so the key is built from the id and the name is a general one.
  EXPECT_EQ(guns.deviceName[0], "raw:12");
  EXPECT_EQ(guns.lastAssignment.seat, 0);
  EXPECT_EQ(guns.lastAssignment.key, "raw:12");
  EXPECT_EQ(guns.lastAssignment.name, "Light Gun");
  EXPECT_TRUE(log.has("light guns: player 1 assigned: Light Gun (raw:12)"));
  apply();
  EXPECT_FALSE(seats[0].trigger) << "the assigning pull is no shot";
}

TEST_F(LightGunsTest, EvdevPacketsOfTheLightGunFrames) {
  inputs(0, 2, 0, 2, 3);  // seat 3 uses a mouse: per-device mice are in use
  packet(kMouse, {{EV_REL, REL_X, 3}, {EV_REL, REL_Y, -2}, {EV_REL, REL_X, 4}});
  EXPECT_EQ(guns.dev(kMouse).dx, 7) << "motion summed over the packet";
  EXPECT_EQ(guns.dev(kMouse).dy, -2);

  // This motion is still waiting for its report when events are lost, so it is thrown away with
  // them. The packet after it is skipped up to and including its report, and only the one after
  // that counts: 7 + 1 = 8.
  guns.evdevEvent(kMouse, EV_REL, REL_X, 5);
  guns.evdevEvent(kMouse, EV_SYN, SYN_DROPPED, 0);
  packet(kMouse, {{EV_REL, REL_X, 100}, {EV_KEY, BTN_LEFT, 1}});
  EXPECT_EQ(guns.dev(kMouse).dx, 7) << "lost events: nothing until the next report";
  EXPECT_FALSE(guns.dev(kMouse).fire);
  packet(kMouse, {{EV_REL, REL_X, 1}});
  EXPECT_EQ(guns.dev(kMouse).dx, 8);

  // The kernel sends 1 for a press, 0 for a release and 2 for a held key's repeat.
  packet(kMouse, {{EV_KEY, BTN_LEFT, 2}});
  EXPECT_FALSE(guns.dev(kMouse).fire) << "a repeat is no press";
  packet(kMouse, {{EV_KEY, BTN_LEFT, 1}, {EV_KEY, BTN_RIGHT, 1}});
  EXPECT_TRUE(guns.dev(kMouse).fire && guns.dev(kMouse).reloadPress);
}

// Mice on the first two seats alone do not switch on per-device reading. Until that happens, mice
// are only noted by id, once each and in order of first use.
TEST_F(LightGunsTest, UnusedRawMiceAreCountedOnceAndPlacedWhenSwitchedOn) {
  inputs(0, 0);
  EXPECT_FALSE(guns.active());
  packet(kMouse, {{EV_REL, REL_X, 3}});
  packet(kMouse, {{EV_KEY, BTN_LEFT, 1}});
  packet(22, {{EV_KEY, BTN_LEFT, 0}});  // a release alone is no use
  packet(22, {{EV_REL, REL_Y, 1}});
  EXPECT_EQ(guns.rawMice, (std::vector<std::uint64_t>{kMouse, 22}));
  EXPECT_EQ(guns.devices.size(), 0u) << "not in use: nothing moves";
  // Switching on seats the noted mice in that order, so they need not move again to be placed.
  guns.evdevMiceOn();
  EXPECT_TRUE(guns.active());
  EXPECT_EQ(guns.deviceOf(0), kMouse);
  EXPECT_EQ(guns.deviceOf(1), 22u);
  guns.reset();
  EXPECT_FALSE(guns.rawMiceOn);
  EXPECT_TRUE(guns.rawMice.empty() && guns.devices.empty());
}

}  // namespace
