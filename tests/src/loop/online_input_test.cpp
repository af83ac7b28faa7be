// This computer's input for a network frame: the buttons byte of each seat
// record, the on-screen tests of the two records, player 2 on the keyboard,
// the pending weapon codes, the automatic reload, the CPU teammate's record
// and autofire in place of the players.
#include "src/loop/online_input.h"

#include <gtest/gtest.h>

#include "game/input/light_guns.h"
#include "game/modes/weapon_defs.h"
#include "game/netplay/net_game.h"
#include "game/input/pads.h"
#include "game/session/gun_area.h"
#include "game/session/gun_rules.h"
#include "game/session/seat_join.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "render/crt.h"
#include "src/start/boot_hooks.h"
#include "src/start/start_hooks.h"
#include "tests/support/light_gun_weapons.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::GunState;
using vesk::port::A;
using namespace vesk::netbits;

// Builds this computer's input for one network frame after another and checks the two seat records
// that would be sent. A test sets up guns, weapons, settings and the two doubles for the session
// and the CPU teammate, then calls step(), which runs the provider once over the fixture's
// members. Record 0 belongs to this computer's own player, and record 1 to its second seat or its
// CPU teammate. The provider also writes back: it takes presses, start requests and pending weapon
// codes, so a test must set them again before the next step if it wants them twice.
struct NetDouble : vesk::OnlineGame {
  // A second seat of -1 means that this computer has no second player; record 1 then stays blank
  // unless a teammate or autofire fills it.
  int own = 0, second = -1, delay = 0;
  std::uint64_t now = 0;
  bool plain = true, isJoiner = false, hostSkips = false;

  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override {
    return true;
  }
  Session session() const override {
    Session s;
    s.ownSeat = own;
    return s;
  }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int) override { return ""; }
  void leave(int) override {}
  bool joiner() const override { return isJoiner; }
  int secondSeat() const override { return second; }
  bool plainSeats() const override { return plain; }
  std::uint64_t frame() const override { return now; }
  int inputDelay() const override { return delay; }
  bool onlyHostSkips(vesk::game::Runtime&) const override { return hostSkips; }
};

// Notes which seat and frame it was asked for, so that a test can tell a teammate who was not
// asked from one who gave nothing. Its aim of -5000 by 4500 lies outside the range of a record on
// purpose, to show the limit being applied.
struct TeamDouble : vesk::CpuTeam {
  std::vector<std::string> asked;
  float halfW = 0;
  bool seatInput(vesk::game::Runtime&, int seat, std::uint64_t frame,
                 vesk::game::Runtime::GunInput& gun) override {
    asked.push_back("seat " + std::to_string(seat) + " frame " + std::to_string(frame));
    gun.onScreen = 1;
    gun.fire = 1;
    gun.x = -5000;
    gun.y = 4500;
    return true;
  }
  void setHalfWidth(float w) override { halfW = w; }
};

// A 640 x 480 window (0.8 arcade units a pixel, the picture 256 units to
// each side) over a game in play with reloads offered.
struct OnlineInputTest : ::testing::Test, vesk::test::RuntimeBoard {
  NetDouble net;
  // Each entry packs the seat into the upper 32 bits and the frame into the lower: 30 is seat 0 at
  // frame 30, and 2ull << 32 | 31 is seat 2 at frame 31.
  std::vector<std::uint64_t> joins;
  std::array<std::array<bool, 4>, 4> aimKeys{};
  vesk::game::LaunchConfig settings;
  // Indexed by the player at this computer, not by seat: guns[0] is the own player whatever
  // net.own says, and guns[1] is the second one.
  std::array<GunState, 4> guns{};
  vesk::Crt crt;
  vesk::game::JoinRequests starts;
  vesk::game::Pads pads;
  vesk::game::LightGuns lightGuns;
  vesk::OnlineWeapons weapons;
  // The provider gets a pointer to this double in each test, but with teamMask at 0 no seat is the
  // team's and it is not asked.
  TeamDouble team;
  std::array<int, 4> reloads{};
  // Lives in the fixture because step() makes a new provider each time; pending weapons, the count
  // of edge reloads and the note's end time have to last from frame to frame.
  vesk::OnlineInputState state;
  bool autofire = false, bugs4Before = false;
  std::uint32_t teamMask = 0;
  // The frame at which the edge test stops. At -1 no frame comes before it, so the test is off
  // unless a case sets it.
  std::int64_t edgeTestEnd = -1;

  OnlineInputTest() {
    // The gun area and the edge reload's memory are global and outlive a fixture, so a test that
    // ran earlier could otherwise change what counts as on the screen or as a new reload.
    vesk::game::gGunArea = {};
    vesk::game::edgeReloadReset();
    mem.set16(A::kMode, 4);
    mem.set32(A::kShotsLive, 1);
    mem.set32(A::kAmmoInUse, 1);
    // Three rounds in each gun, so that a shot stays a shot; tests about reloading empty the seat
    // they need.
    for (int seat = 0; seat < 4; ++seat) inPlay(seat, 3);
  }
  ~OnlineInputTest() override { vesk::game::gGunArea = {}; }
  void inPlay(int seat, int rounds) {
    mem.set8(rt.seat_record(seat), 5);
    // Byte 61 of the seat record holds the rounds left.
    mem.set8(rt.seat_record(seat) + 61, static_cast<std::uint8_t>(rounds));
  }
  // The gun's window point for an arcade point.
  static GunState at(float ax, float ay) { return {.x = 320 + ax / 0.8f, .y = 240 - ay / 0.8f}; }
  // The provider works on the members themselves, so its changes to guns, starts, pads, reloads
  // and state can be checked after the call. The time and the pause flag are arguments because
  // they belong to one frame.
  vesk::net::Input step(std::uint64_t nowMs = 0, bool pauseOpen = false) {
    vesk::OnlineInput provider{.autofire = autofire,
                               .rt = rt,
                               .online = net,
                               .joins = joins,
                               .aimKeys = aimKeys,
                               .settings = settings,
                               .width = 640,
                               .height = 480,
                               .guns = guns,
                               .crt = crt,
                               .starts = starts,
                               .pads = pads,
                               .pauseOpen = pauseOpen,
                               .lightGuns = lightGuns,
                               .weapons = weapons,
                               .team = {&team, teamMask},
                               .bugs4Before = bugs4Before,
                               .edgeTestEnd = edgeTestEnd,
                               .reloads = reloads,
                               .state = state,
                               .nowMs = nowMs};
    return provider();
  }
};

TEST_F(OnlineInputTest, TheButtonsOfAPlayersRecord) {
  weapons.running = [](vesk::game::Runtime&) { return true; };
  weapons.lightGunOption = [] { return true; };
  const struct {
    const char* what;
    GunState gun;
    int weapon;  // the pending weapon code
    bool lightGun, start;
    int buttons;
  } kCases[] = {
      {"a shot held in the picture",
       {.x = 320, .y = 200, .trigger = true, .held = true},
       0,
       false,
       false,
       kOnScreen | kFire | kFireHeld},
      {"a reload is fire off the screen and not held",
       {.x = 320, .y = 200, .reload = true, .held = true},
       0,
       false,
       false,
       kFire},
      {"the next weapon",
       {.x = 320, .y = 200},
       kNextWeapon,
       false,
       false,
       kOnScreen | kNextWeapon << kWeaponShift},
      {"a light gun's previous weapon",
       {.x = 320, .y = 200},
       kPreviousWeapon,
       true,
       false,
       kOnScreen | (kPreviousWeapon + kLightGunWeapon) << kWeaponShift},
      {"a light gun's pull carries its mark",
       {.x = 320, .y = 200, .trigger = true},
       0,
       true,
       false,
       kOnScreen | kFire | kLightGunWeapon << kWeaponShift},
      {"a light gun's aim alone carries none",
       {.x = 320, .y = 200},
       0,
       true,
       false,
       kOnScreen},
      {"a start carries neither held nor a weapon",
       {.x = 320, .y = 200, .trigger = true, .held = true},
       kNextWeapon,
       true,
       true,
       kOnScreen | kFire | kStart},
      {"the window's edge is off the screen",
       {.x = 0, .y = 200, .held = true},
       0,
       false,
       false,
       kFireHeld},
  };
  // Every row sets all four inputs again, since the step before has taken the presses, the weapon
  // code and the start.
  for (const auto& c : kCases) {
    guns[0] = c.gun;
    state.weapon[0] = c.weapon;
    lightGuns.useGun[0] = c.lightGun;
    starts.local = c.start;
    const vesk::net::Input in = step();
    // The weapon code sits above the button bits, and a light gun adds kLightGunWeapon to it. The
    // reload row aims inside the picture yet loses kOnScreen and kFireHeld. In the last row, x 0
    // is (0 - 320) * 0.8 = -256 units, exactly the half width, and that already counts as off the
    // screen.
    EXPECT_EQ(in.seat[0].buttons, c.buttons) << c.what;
    EXPECT_TRUE(vesk::net::seatValid(in.seat[0])) << c.what;
    EXPECT_EQ(in.seat[1], vesk::net::SeatInput{}) << c.what << ": no second seat";
    EXPECT_FALSE(guns[0].trigger || guns[0].reload) << c.what << ": the presses are taken";
    EXPECT_FALSE(starts.local) << c.what;
  }
  // The last row's gun is still in place: (240 - 200) * 0.8 = 32, with y growing upwards.
  EXPECT_NEAR(step().seat[0].y, 32, 1e-3f) << "the point in arcade units";
}

// This computer's light-gun pull as the online game applies it: the shot
// takes the seat's best weapon only when weapons.ini asks for it.
TEST_F(OnlineInputTest, ALightGunSeatsShotTakesItsBestWeaponOnlyWhenTheWeaponsAskForIt) {
  weapons.running = [](vesk::game::Runtime&) { return true; };
  weapons.lightGunOption = [] { return vesk::game::weaponOptions().autoBestLightGun; };
  lightGuns.useGun[0] = true;
  for (const bool option : {true, false}) {
    vesk::test::LightGunWeapons arms(rt, vesk::game::Weapons::Mode::Survival, option);
    rt.survival.state = 1;
    guns[0] = {.x = 320, .y = 200, .trigger = true};
    // Only this computer's half of the pair is filled; the other stays blank, as from a player who
    // does nothing.
    vesk::net::Frame pair{};
    pair[0] = step();
    vesk::net::NetGame game;
    // Applying the records only hands the input to the runtime. The seat's input task has to run
    // afterwards for the shot to be acted on, and the weapon is read after both.
    game.applyInputs(rt, pair);
    rt.input_task_stand_in(0);  // the frame's input task
    EXPECT_EQ(arms.current(), option ? arms.kSmg : 0) << "auto_best_light_gun " << option;
    rt.survival.state = 0;
  }
}

TEST_F(OnlineInputTest, TheSecondRecordTestsOnlyItsHeightTheFirstBothAxes) {
  rt.coop4 = 1;
  net.second = 2;
  settings.aspect = 1;  // a 4:3 picture: 248 units to each side
  // Reaches 20 pixels past the window on each side, so the points above and below the picture
  // still lie within the gun area.
  vesk::game::gGunArea = {-20, -20, 680, 520};
  const struct {
    const char* what;
    float ax, ay;
    bool first, second;
  } kCases[] = {
      {"inside", 100, 100, true, true},     {"beyond the half width", 250, 0, false, true},
      {"left of it", -250, 0, false, true}, {"below the picture", 0, -192.5f, false, false},
      {"above it", 100, 193, false, false},
  };
  // 250 units is pixel 632.5, inside the window but past the 248 units of a 4:3 picture, and only
  // the first record minds. The height limit is 240 * 0.8 = 192 units, so -192.5 and 193 are just
  // outside for both.
  for (const auto& c : kCases) {
    guns[0] = guns[1] = at(c.ax, c.ay);
    const vesk::net::Input in = step();
    EXPECT_EQ((in.seat[0].buttons & kOnScreen) != 0, c.first) << c.what;
    EXPECT_EQ((in.seat[1].buttons & kOnScreen) != 0, c.second) << c.what;
  }
  // Trigger and reload together count as a reload: the gun is at the centre, yet kOnScreen is
  // missing from the result.
  guns[1] = {.x = 320, .y = 240, .trigger = true, .reload = true};
  starts.secondSeat = true;
  const vesk::net::Input in = step();
  EXPECT_EQ(in.seat[1].buttons, kFire | kStart) << "the second seat's reload and its start";
  EXPECT_FALSE(starts.secondSeat);
  EXPECT_FALSE(guns[1].trigger || guns[1].reload);
}

TEST_F(OnlineInputTest, PlayerTwoOnTheKeyboardDrivesThisComputersSeat) {
  // With this setting player 2's keys and gun flags feed record 0, and there is no second record
  // for them.
  settings.p2input = 1;
  guns[0] = {.x = 320, .y = 240};
  aimKeys[1][2] = true;  // player 2's aim left
  guns[1].trigger = true;
  guns[1].held = true;
  vesk::net::Input in = step();
  // One frame of a held aim key moves the gun by a ninetieth of the width, about 7.1 pixels of
  // 640.
  EXPECT_FLOAT_EQ(guns[0].x, 320 - 640.0f / 90);
  EXPECT_EQ(in.seat[0].buttons, kOnScreen | kFire | kFireHeld);
  // The held flag is still set from before, so the missing kFireHeld below comes from the reload.
  guns[1].reload = true;
  in = step();
  EXPECT_EQ(in.seat[0].buttons, kFire) << "player 2's reload: fire off the screen, not held";
  EXPECT_FALSE(guns[1].reload);

  // Player 2's aim key is still down and the flags are set again, so only the setting keeps them
  // away from this seat.
  settings.p2input = 0;
  guns[0] = {.x = 320, .y = 240};
  guns[1] = {.trigger = true, .reload = true, .held = true};
  in = step();
  EXPECT_EQ(in.seat[0].buttons, kOnScreen) << "a player 2 elsewhere does not reach this seat";
  EXPECT_FLOAT_EQ(guns[0].x, 320) << "nor do their aim keys";
}

TEST_F(OnlineInputTest, TheEdgeTestPointsTheSecondSeatAtTheEdgeAndCountsItsReloads) {
  rt.coop4 = 1;
  net.second = 2;
  settings.edgereload = 1;
  edgeTestEnd = 100;
  // The seat's own gun rests at the centre throughout, so what goes off the screen before frame
  // 100 is the edge test's doing.
  guns[1] = {.x = 320, .y = 240};
  const struct {
    std::uint64_t frame;
    int buttons, counted;
  } kCases[] = {
      {0, kFire, 1},               // the first frame at the edge reloads
      {1, 0, 1},                   // still there: no second reload
      {2, kOnScreen, 1},           // back at the centre
      {20, kOnScreen | kFire, 1},  // the test's trigger, not counted
      {40, kFire, 2},
      {100, kOnScreen, 2},  // the test is over: the seat's own gun
  };
  // The rows must stay in order. A reload happens on arriving at the edge and not while staying
  // there, and the count adds up: frames 0 and 40 each bring one, frame 1 none.
  for (const auto& c : kCases) {
    net.now = c.frame;
    const vesk::net::Input in = step();
    EXPECT_EQ(in.seat[1].buttons, c.buttons) << "frame " << c.frame;
    EXPECT_EQ(state.edgeReloads, c.counted) << "frame " << c.frame;
  }
  bugs4Before = true;
  // Before the test's end and at the edge again: the record is off the screen as expected, but no
  // fire comes with it.
  net.now = 80;
  EXPECT_EQ(step().seat[1].buttons, 0) << "VESK_BUGS4_BEFORE: no edge reload of a second seat";
}

// The pending codes (the game screen's weapon changes) go out once; the
// pads step weapons only while the weapons run and the pause is shut.
TEST_F(OnlineInputTest, APendingWeaponCodeIsSentOnce) {
  rt.coop4 = 1;
  net.second = 2;
  bool running = true;
  weapons.exists = [](vesk::game::Runtime&) { return true; };
  // Captured by reference, so that the test can switch the weapons off later without a new
  // callback.
  weapons.running = [&](vesk::game::Runtime&) { return running; };
  guns[0] = guns[1] = {.x = 320, .y = 240};
  // One code for each of the two players at this computer; the step that sends them also clears
  // them.
  state.weapon = {kNextWeapon, kPreviousWeapon};
  vesk::net::Input in = step();
  EXPECT_EQ(in.seat[0].buttons >> kWeaponShift, kNextWeapon);
  EXPECT_EQ(in.seat[1].buttons >> kWeaponShift, kPreviousWeapon);
  EXPECT_TRUE(pads.weaponSwitch);
  in = step();
  EXPECT_EQ(in.seat[0].buttons >> kWeaponShift, 0) << "not repeated on the next frame";
  EXPECT_EQ(in.seat[1].buttons >> kWeaponShift, 0);

  step(0, true);
  EXPECT_FALSE(pads.weaponSwitch) << "no switching while the pause menu is open";

  running = false;
  // The paused step has already cleared the switch, so it is set by hand here; otherwise the check
  // below would pass without the provider doing anything.
  pads.weaponSwitch = true;
  step();
  EXPECT_FALSE(pads.weaponSwitch) << "the feature off";
}

TEST_F(OnlineInputTest, AnAutomaticReloadIsFireOffTheScreenAndCounted) {
  // This computer plays seat 1, but its gun is still guns[0] and its record still seat[0]; only
  // the seat's memory and the reload count use the seat number.
  net.own = 1;
  // No rounds left, which together with the prompt below is what the automatic reload looks for.
  inPlay(1, 0);
  mem.set8(rt.seat_record(1) + 62, 1);  // the reload prompt
  guns[0] = {.x = 320, .y = 240, .trigger = true};
  vesk::net::Input in = step();
  EXPECT_FALSE(rt.autoReload);
  EXPECT_EQ(in.seat[0].buttons, kOnScreen | kFire) << "the setting off: the shot as it was";
  settings.autoreload = 1;
  // The step before took the trigger, so the shot has to be pulled again. The setting is read on
  // each step, and the same shot now goes out as a reload.
  guns[0] = {.x = 320, .y = 240, .trigger = true};
  in = step();
  EXPECT_TRUE(rt.autoReload);
  EXPECT_EQ(in.seat[0].buttons, kFire);
  EXPECT_EQ(reloads, (std::array<int, 4>{0, 1, 0, 0})) << "counted for this computer's seat";
}

TEST_F(OnlineInputTest, TheCpuTeammateFillsTheSecondRecordInThePlainFourSeatLayout) {
  const struct {
    const char* what;
    bool four, plain, joiner;
    std::uint32_t mask;
    const char* asked;  // null: the record stays this computer's
  } kCases[] = {
      {"the host's teammate plays seat 2", true, true, false, 0b0100, "seat 2 frame 12"},
      {"a joiner's plays seat 3", true, true, true, 0b1000, "seat 3 frame 12"},
      {"the team does not play that seat", true, true, false, 0b1000, nullptr},
      {"two seats", false, true, false, 0b0100, nullptr},
      {"another seat layout", true, false, false, 0b0100, nullptr},
  };
  // The seat is 2 for a host and 3 for a joiner, and bit n of the mask stands for seat n. The mask
  // 0b1000 therefore leaves a host's record alone while it lets a joiner's teammate play.
  for (const auto& c : kCases) {
    rt.coop4 = c.four ? 1 : 0;
    net.plain = c.plain;
    net.isJoiner = c.joiner;
    // The teammate is asked about the frame this input will be used in, 10 + 2 = 12, and not about
    // the current one.
    net.now = 10;
    net.delay = 2;
    teamMask = c.mask;
    team.asked.clear();
    guns[0] = {.x = 320, .y = 240};
    const vesk::net::Input in = step();
    if (!c.asked) {
      EXPECT_TRUE(team.asked.empty()) << c.what;
      EXPECT_EQ(in.seat[1], vesk::net::SeatInput{}) << c.what;
      continue;
    }
    EXPECT_EQ(team.asked, std::vector<std::string>{c.asked}) << c.what;
    // The double gives only the shot and the aim. The provider adds kStart and limits the aim to
    // 4000 either way, so -5000 by 4500 becomes -4000 by 4000.
    EXPECT_EQ(in.seat[1], (vesk::net::SeatInput{kStart | kOnScreen | kFire, -4000, 4000}))
        << c.what;
  }
  // Half of 640 pixels at 0.8 units each is 256.
  EXPECT_FLOAT_EQ(team.halfW, 256) << "the team sees the picture's half width";
}

TEST_F(OnlineInputTest, WithAutofireOnlyAutofiresInputIsSent) {
  autofire = true;
  rt.coop4 = 1;
  net.now = 28;
  net.delay = 2;  // autofire's frame: 30, a multiple of its 15
  // Both seats that autofire plays are empty, so its shots at frame 30 go out as reloads, without
  // kOnScreen.
  inPlay(0, 0);
  inPlay(2, 0);
  // Joins are compared with the frame the input is for: 28 + 2 = 30 meets the first entry, while
  // seat 2's entry is one frame away and gives no kStart yet.
  joins = {30, 2ull << 32 | 31};
  guns[0] = {.x = 320, .y = 240, .trigger = true, .held = true};
  starts.local = true;
  // net.second is still -1, so record 1 is filled because autofire plays the plain layout's second
  // seat, not because a second player is here.
  const vesk::net::Input in = step();
  EXPECT_EQ(in.seat[0].buttons, kStart | kFire) << "the join due now, and an empty gun reloads";
  EXPECT_EQ(in.seat[1].buttons, kFire)
      << "seat 2, the second seat of the plain layout; its join is due later";
  EXPECT_TRUE(guns[0].trigger) << "the players' input is not read";
  EXPECT_TRUE(starts.local);
}

TEST_F(OnlineInputTest, AJoinerFiringWhereOnlyTheHostSkipsShowsTheNote) {
  const struct {
    bool joiner, hostSkips, fire;
    std::uint64_t until;
  } kCases[] = {
      {true, true, true, 7000},
      {true, true, false, 0},
      {true, false, true, 0},
      {false, true, true, 0},
  };
  for (const auto& c : kCases) {
    net.isJoiner = c.joiner;
    net.hostSkips = c.hostSkips;
    // Cleared for each row, so that the 7000 of the first does not carry over into the rows that
    // must leave it at 0.
    state.skipNoteUntil = 0;
    guns[0] = {.x = 320, .y = 240, .trigger = c.fire};
    // The note stays for two seconds: a shot at 5000 ms sets its end to 7000. A joiner, a
    // host-only skip and a shot are all needed; each later row lacks one of them.
    step(5000);
    EXPECT_EQ(state.skipNoteUntil, c.until) << c.joiner << c.hostSkips << c.fire;
  }
}

}  // namespace
