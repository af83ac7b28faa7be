/*
 * Runs the Wii Remote manager frame by frame against a fake transport and a clock moved by hand. A
 * test edits the transport's remotes, Refresh brings them into the manager, the two capture steps
 * look for a press they are waiting for, and Apply turns the rest into gun state, pause input and
 * joins. Settings, seats and pause state live in the fixture, so a test can change them between
 * frames and read the result. The last test builds its own managers to check when the transport is
 * made and what it is told.
 */
#include "game/input/wiimotes.h"

#include <gtest/gtest.h>

#include "game/input/pause.h"
#include "port/layout.h"
#include "tests/support/manual_clock.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wii_transport.h"

namespace vesk::game {
namespace {

using namespace std::chrono_literals;
using port::A;

using FakeTransport = vesk::test::WiiTransport;
using FakeBackend = vesk::test::WiiBackend;

// A game in play with both front players in, a manager on the fake
// transport with support on and remote 0 connected, aiming at the middle.
struct WiimotesTest : ::testing::Test, test::RuntimeBoard {
  WiimotesTest() {
    // Mode 4 is a game in play. A seat record starting with 5 is a player who is in; the tests
    // write 2 there for one who is out.
    mem.set16(A::kMode, 4);
    mem.set32(rt.seat_record(0), 5);
    mem.set32(rt.seat_record(1), 5);
    wm.clock = clock;
    wm.makeBackend = [t = transport] { return std::make_unique<FakeBackend>(t); };
    wm.join = [this](int k) { joins.push_back(k); };
    wm.settings.enabled = true;
    // Comes after the factory and the switch, which it works from. The calls it causes are
    // cleared, so the rumble test can check the whole list.
    wm.Configure();
    transport->calls.clear();
    remote(0) = {.connected = true, .known = true, .irValid = true, .battery = 80, .dots = 2};
  }
  // This is the transport's side; the manager sees a change at the next Refresh.
  wii::Remote& remote(int k) { return transport->state.remotes[std::size_t(k)]; }
  // Sets the level and the press edge together, as a new press does. Calling it again while the
  // button is down makes another press.
  void press(int k, std::uint16_t bits) {
    remote(k).buttons = std::uint16_t(remote(k).buttons | bits);
    remote(k).pressed = std::uint16_t(remote(k).pressed | bits);
  }
  // Clears the level but not the edge, so a press that has not been consumed survives the release.
  void release(int k, std::uint16_t bits) { remote(k).buttons = std::uint16_t(remote(k).buttons & ~bits); }
  // One main-loop pass in the game screen.
  void frame(int width = 1000, int height = 800) {
    // The order matters: Refresh has to come first to bring in the presses, and both captures come
    // before Apply so that a press they take is not also a shot or a reload.
    wm.Refresh();
    wm.CaptureCalibration();
    wm.CaptureBinding();
    wm.Apply(rt, seats, pause, pauseInput, width, height);
  }

  // Shared with the backend made from it, so the test can still steer and inspect the transport
  // that the manager uses.
  std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
  std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
  Wiimotes wm;
  std::array<GunState, 4> seats{};
  Pause pause;
  PauseInput pauseInput;
  std::vector<int> joins;
};

TEST_F(WiimotesTest, TheAimIsSmoothedAndKeptNearTheWindow) {
  wm.settings.profiles[0].smoothing = 2;
  remote(0).x = remote(0).y = 0.5;
  frame();
  // The first point is taken without smoothing: 0.5 * 1000.
  EXPECT_FLOAT_EQ(seats[0].x, 500);
  remote(0).x = 1.0;
  frame();
  // Smoothing 2 moves 35 % of the way in each frame: 500 + 0.35 * 500 = 675, then 675 + 0.35 * 325
  // = 788.75.
  EXPECT_NEAR(seats[0].x, 675, 1e-3);
  frame();
  EXPECT_NEAR(seats[0].x, 788.75, 1e-3);
  EXPECT_FLOAT_EQ(seats[0].y, 400);

  // Without IR the point stays; when it comes back the aim starts afresh.
  seats[0].touch = true;
  remote(0).irValid = false;
  remote(0).x = 0.1;
  frame();
  EXPECT_NEAR(seats[0].x, 788.75, 1e-3);
  // A touch on the seat holds as long as the remote has no aim, and gives way once it has one
  // again.
  EXPECT_TRUE(seats[0].touch);
  remote(0).irValid = true;
  frame();
  // 0.1 * 1000 at once. Smoothing from the old point would have given about 548.
  EXPECT_FLOAT_EQ(seats[0].x, 100);
  EXPECT_FALSE(seats[0].touch);

  // A first point beyond the picture stops 5 % of the height past its edges.
  remote(1) = {.connected = true, .known = true, .irValid = true, .x = 1.2, .y = -0.3};
  frame();
  // The margin is 5 % of the height on both axes, 0.05 * 800 = 40: 1200 is cut to 1040 and -240 to
  // -40.
  EXPECT_FLOAT_EQ(seats[1].x, 1040);
  EXPECT_FLOAT_EQ(seats[1].y, -40);

  // Through the calibration: a stored matrix doubling the raw aim.
  wm.settings.profiles[2].calibration.m = {2, 0, 0, 0, 2, 0, 0, 0, 1};
  wm.settings.profiles[2].calibration.valid = true;
  remote(2) = {.connected = true, .known = true, .irValid = true, .x = 0.25, .y = 0.125};
  frame();
  // The raw 0.25 and 0.125 double to 0.5 and 0.25 before they are scaled to 1000 by 800.
  EXPECT_FLOAT_EQ(seats[2].x, 500);
  EXPECT_FLOAT_EQ(seats[2].y, 200);
}

TEST_F(WiimotesTest, ButtonsFireReloadPauseAndJoin) {
  press(0, wii::kB);
  frame();
  EXPECT_TRUE(seats[0].trigger);
  EXPECT_TRUE(seats[0].held);
  EXPECT_TRUE(wm.fireHeld(0));
  // The test plays the game here, which takes the shot. The trigger follows the press and held
  // follows the level, so the next frame must not fire again.
  seats[0].trigger = false;
  frame();  // held, no new press
  EXPECT_FALSE(seats[0].trigger);
  EXPECT_TRUE(seats[0].held);
  release(0, wii::kB);
  press(0, wii::kA);
  frame();
  EXPECT_TRUE(seats[0].reload);
  EXPECT_FALSE(seats[0].held);

  // Start / Pause of a player in play pauses; of one who is out, joins.
  press(0, wii::kPlus);
  frame();
  EXPECT_TRUE(pauseInput.toggle);
  EXPECT_TRUE(joins.empty());
  pauseInput = {};
  // Player 0 is now out, so the same button asks to join although a game is running.
  mem.set32(rt.seat_record(0), 2);
  press(0, wii::kPlus);
  frame();
  EXPECT_FALSE(pauseInput.toggle);
  EXPECT_EQ(joins, std::vector<int>{0});
  // Outside a game it joins as well, for the remote's own player.
  mem.set32(rt.seat_record(0), 5);
  // In another mode the seat record no longer matters: a player marked as in joins all the same.
  // Remote 3 has no IR, which a join does not need.
  mem.set16(A::kMode, 2);
  remote(3) = {.connected = true, .known = true};
  press(3, wii::kPlus);
  frame();
  EXPECT_EQ(joins, (std::vector<int>{0, 3}));
  EXPECT_FALSE(pauseInput.toggle);
}

TEST_F(WiimotesTest, WhileThePauseMenuIsOpenTheButtonsMoveIt) {
  pause.open = true;
  press(0, wii::kUp);
  press(0, wii::kB);
  frame();
  EXPECT_TRUE(pauseInput.up);
  EXPECT_FALSE(pauseInput.down);
  // B moves no menu entry, and it must not fire a shot behind the menu either.
  EXPECT_FALSE(seats[0].trigger);
  pauseInput = {};
  // Confirm selects and Minus closes the menu; both count when they come in one frame.
  press(0, wii::kOne);  // Confirm
  press(0, wii::kMinus);
  frame();
  EXPECT_TRUE(pauseInput.select);
  EXPECT_TRUE(pauseInput.toggle);
  pauseInput = {};
  // A selects as well, although it is bound to Reload and not to Confirm.
  press(0, wii::kA);
  press(0, wii::kDown);
  frame();
  EXPECT_TRUE(pauseInput.select);
  EXPECT_TRUE(pauseInput.down);
  EXPECT_FALSE(pauseInput.toggle);
}

TEST_F(WiimotesTest, ALostRemotePausesOnceAndNeverOnline) {
  // The manager must have seen the remote connected once before it can notice the loss.
  frame();
  remote(0).connected = false;
  frame();
  EXPECT_TRUE(pause.open);
  // Closing the menu while the remote is still away must stick; otherwise the player could not go
  // on without it.
  pause.open = false;
  frame();
  EXPECT_FALSE(pause.open);
  // Back and lost again: once more.
  remote(0).connected = true;
  frame();
  remote(0).connected = false;
  frame();
  EXPECT_TRUE(pause.open);

  pause.open = false;
  wm.pauseOnDisconnect = false;  // an online game
  remote(0).connected = true;
  frame();
  remote(0).connected = false;
  frame();
  EXPECT_FALSE(pause.open);

  // A remote whose player is out does not pause either, and its seat is let go.
  wm.pauseOnDisconnect = true;
  remote(1) = {.connected = true, .known = true};
  mem.set32(rt.seat_record(1), 2);
  press(1, wii::kB);
  frame();
  // The button still reaches the seat of a player who is out, so the release below has something
  // to undo.
  EXPECT_TRUE(seats[1].held);
  remote(1).connected = false;
  frame();
  EXPECT_FALSE(pause.open);
  // Without this the gun would stay held down, as no release can come from a remote that is gone.
  EXPECT_FALSE(seats[1].held);
}

TEST_F(WiimotesTest, BindingCapture) {
  frame();
  ASSERT_TRUE(wm.BeginBinding(0, wii::kFire));
  EXPECT_TRUE(wm.BindingActive(0, wii::kFire));
  EXPECT_EQ(wm.BindingText(0, wii::kFire), "Press a button...");
  frame();  // nothing pressed: the capture waits
  EXPECT_TRUE(wm.BindingActive(0, wii::kFire));
  press(0, wii::kA);  // Reload's
  frame();
  EXPECT_EQ(wm.BindingText(0, wii::kFire), "Already used by Reload");
  // A refused button changes neither the binding nor the capture, which goes on waiting.
  EXPECT_EQ(wm.settings.profiles[0].buttons[wii::kFire], wii::kB);
  EXPECT_TRUE(wm.BindingActive(0, wii::kFire));
  release(0, wii::kA);
  press(0, wii::kUp);  // the D-pad cannot be captured
  frame();
  EXPECT_TRUE(wm.BindingActive(0, wii::kFire));

  // Reload takes B over A when both come in one frame; B is Fire's.
  wm.CancelBinding();
  ASSERT_TRUE(wm.BeginBinding(0, wii::kReload));
  // A alone would be accepted, since it is Reload's own button. The message about Fire shows that
  // B was looked at first.
  press(0, wii::kB);
  press(0, wii::kA);
  frame();
  EXPECT_EQ(wm.BindingText(0, wii::kReload), "Already used by Fire");
  // Up is still down from the step above and has to go too, so that Home is the one button held.
  release(0, wii::kA | wii::kB | wii::kUp);
  press(0, wii::kHome);
  float x, y;
  frame();
  EXPECT_FALSE(wm.BindingActive(0, wii::kReload));
  EXPECT_TRUE(wm.bindingsChanged);
  EXPECT_EQ(wm.settings.profiles[0].buttons[wii::kReload], wii::kHome);
  EXPECT_EQ(wm.BindingText(0, wii::kReload), "HOME");
  // The menu pointer waits for the new button's release.
  EXPECT_FALSE(wm.MenuPointer(x, y));
  release(0, wii::kHome);
  frame();
  EXPECT_TRUE(wm.MenuPointer(x, y));

  // The remote of slot 2 goes while it is bound: the row says so until the
  // next capture.
  remote(2) = {.connected = true, .known = true};
  frame();
  ASSERT_TRUE(wm.BeginBinding(2, wii::kConfirm));
  remote(2).connected = false;
  frame();
  // The loss ends the capture by itself, without a call to CancelBinding.
  EXPECT_FALSE(wm.BindingActive(2, wii::kConfirm));
  EXPECT_EQ(wm.BindingText(2, wii::kConfirm), "Remote disconnected");
  frame();
  EXPECT_EQ(wm.BindingText(2, wii::kConfirm), "Remote disconnected");
  EXPECT_FALSE(wm.BeginBinding(2, wii::kConfirm));  // not connected
  // A new capture, even for another slot, clears the old message, and the row of slot 2 shows its
  // button again.
  ASSERT_TRUE(wm.BeginBinding(0, wii::kConfirm));
  EXPECT_EQ(wm.BindingText(2, wii::kConfirm), "1");
  // Slots and actions both run from 0 to 3. A value of 4 gives a plain text or a refusal, never an
  // access past the arrays.
  EXPECT_EQ(wm.BindingText(4, 0), "Unknown");
  EXPECT_FALSE(wm.BeginBinding(0, 4));
}

TEST_F(WiimotesTest, Calibration) {
  frame();
  ASSERT_TRUE(wm.StartCalibration(0));
  float tx = 0, ty = 0;
  ASSERT_TRUE(wm.CalibrationTarget(tx, ty));
  EXPECT_FLOAT_EQ(tx, 0.15f);
  EXPECT_EQ(wm.CalibrationLines(),
            (std::vector<std::string>{"WII REMOTE CALIBRATION", "", "Player 1: point at the top left target",
                                      "Press A when both IR dots are visible", "B or Esc: cancel"}));
  // The trigger does not fire while the slot calibrates.
  remote(0).buttons = wii::kB;
  // Refresh alone is enough: fireHeld reads the remotes and not the seats, which Apply has not
  // touched.
  wm.Refresh();
  EXPECT_FALSE(wm.fireHeld(0));
  remote(0).buttons = 0;

  // A without IR captures nothing.
  remote(0).irValid = false;
  press(0, wii::kA);
  frame();
  EXPECT_EQ(wm.CalibrationLines()[2], "Player 1: point at the top left target");
  // The press was used up by the calibration although it captured nothing, so it does not reload.
  EXPECT_FALSE(seats[0].reload);
  remote(0).irValid = true;

  // Four points in a crossed order: taken again, with the line that says so.
  const wii::AimPoint crossed[4] = {{0.2, 0.2}, {0.8, 0.8}, {0.8, 0.2}, {0.2, 0.8}};
  // Each pass presses A once and takes one point. The fit runs after the fourth and fails because
  // the sides cross, which sends the capture back to the first target.
  for (const wii::AimPoint& p : crossed) {
    remote(0).x = p.x;
    remote(0).y = p.y;
    press(0, wii::kA);
    frame();
  }
  // The five usual lines and the one about the geometry.
  ASSERT_EQ(wm.CalibrationLines().size(), 6u);
  EXPECT_EQ(wm.CalibrationLines()[2], "Player 1: point at the top left target");
  EXPECT_EQ(wm.CalibrationLines()[5], "Calibration geometry invalid; repeat the four points");
  EXPECT_FALSE(wm.calibrationChanged);

  const wii::AimPoint square[4] = {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}};
  // The same four points in target order: top left, top right, bottom right, bottom left. The fit
  // succeeds and the calibration ends.
  for (const wii::AimPoint& p : square) {
    remote(0).x = p.x;
    remote(0).y = p.y;
    press(0, wii::kA);
    frame();
  }
  EXPECT_TRUE(wm.calibrationChanged);
  EXPECT_TRUE(wm.settings.profiles[0].calibration.valid);
  // No lines and no target is how a caller can tell that nothing is being calibrated.
  EXPECT_TRUE(wm.CalibrationLines().empty());
  EXPECT_FALSE(wm.CalibrationTarget(tx, ty));

  // B cancels; the slot stays deaf until B is up.
  release(0, wii::kA);
  ASSERT_TRUE(wm.StartCalibration(0));
  press(0, wii::kB);
  frame();
  EXPECT_EQ(wm.calibrationSlot(), -1);
  EXPECT_FALSE(seats[0].held);
  EXPECT_FALSE(wm.fireHeld(0));
  // B is still down from the cancel. One more frame shows that the slot waits for the release and
  // not just for the next frame.
  frame();
  EXPECT_FALSE(seats[0].held);
  EXPECT_FALSE(seats[0].trigger);
  release(0, wii::kB);
  // The manager must see B up in a frame of its own before the next press counts.
  frame();
  press(0, wii::kB);
  frame();
  EXPECT_TRUE(seats[0].trigger);

  // A remote lost while it calibrates ends the calibration.
  release(0, wii::kB);
  frame();
  ASSERT_TRUE(wm.StartCalibration(0));
  remote(0).connected = false;
  // The loss ends the calibration, and it cannot be started again until the remote is back; slot 5
  // does not exist.
  frame();
  EXPECT_EQ(wm.calibrationSlot(), -1);
  EXPECT_FALSE(wm.StartCalibration(0));
  EXPECT_FALSE(wm.StartCalibration(5));
}

TEST_F(WiimotesTest, RumblePulsesOnGameEvents) {
  std::int32_t reloads = 0;
  // Reloads come from this counter and not from game memory; a rise in it is the event.
  wm.reloadCount = [&](int player) { return player == 0 ? reloads : 0; };
  const std::uint32_t record = rt.seat_record(0);
  // Offset 12 holds the lives and offset 8 the points, the two values whose changes are felt.
  mem.set32(record + 12, 3);
  mem.set32(record + 8, 100);
  // The first look has nothing to compare with, so 3 lives and 100 points must not count as a
  // change.
  frame();  // remembered only
  frame();
  EXPECT_FALSE(transport->rumble[0]);

  struct Case {
    const char* what;
    std::function<void()> change;
    int ms;
  };
  // When two events meet, the longer pulse wins: 300 ms for the life, not 70 for the points.
  const Case cases[] = {
      {"a life lost and points in one frame",
       [&] {
         mem.set32(record + 12, std::uint32_t(mem.s32(record + 12) - 1));
         mem.set32(record + 8, std::uint32_t(mem.s32(record + 8) + 50));
       },
       300},
      {"points", [&] { mem.set32(record + 8, std::uint32_t(mem.s32(record + 8) + 50)); }, 70},
      {"a reload", [&] { ++reloads; }, 90},
  };
  for (const Case& c : cases) {
    c.change();
    frame();  // the rules see it; the next Refresh switches the motor
    frame();
    EXPECT_TRUE(transport->rumble[0]) << c.what;
    // The clock stands still between frames, so the pulse began at a known time: still on after ms
    // - 1, off after ms + 1.
    clock->advance(std::chrono::milliseconds(c.ms - 1));
    frame();
    EXPECT_TRUE(transport->rumble[0]) << c.what;
    clock->advance(2ms);
    frame();
    EXPECT_FALSE(transport->rumble[0]) << c.what;
  }

  // The longest pulse is half a second; with rumble off there is none.
  wm.PulseRumble(0, 2000);
  frame();
  EXPECT_TRUE(transport->rumble[0]);
  clock->advance(499ms);
  frame();
  EXPECT_TRUE(transport->rumble[0]);
  clock->advance(2ms);
  frame();
  EXPECT_FALSE(transport->rumble[0]);
  wm.settings.rumble = false;
  // Another life goes, from 2 to 1, so both sources of a pulse are tried with the switch off.
  mem.set32(record + 12, 1);
  wm.PulseRumble(0, 100);
  frame();
  frame();
  EXPECT_FALSE(transport->rumble[0]);
  // A prefix test over all calls since the constructor: nothing but rumble was sent, and none of
  // it to another remote.
  for (const std::string& call : transport->calls) EXPECT_EQ(call.rfind("rumble 0 ", 0), 0u) << call;
}

TEST_F(WiimotesTest, SupportOffReleasesEverything) {
  press(0, wii::kB);
  frame();
  ASSERT_TRUE(seats[0].held);
  float x = 0.5f, y = 0.5f;
  int slot = -1;
  ASSERT_TRUE(wm.MenuPointer(x, y, &slot));
  EXPECT_EQ(slot, 0);
  // This press is pending when support goes off. It must be dropped and not turn into a reload
  // later.
  press(0, wii::kA);
  // The setting alone takes effect at the next frame, without a call to Configure.
  wm.settings.enabled = false;
  frame();
  EXPECT_FALSE(seats[0].held);
  EXPECT_FALSE(seats[0].reload);
  EXPECT_EQ(wm.remotes[0].pressed, 0);
  EXPECT_FALSE(wm.MenuPointer(x, y, &slot));
  EXPECT_FALSE(wm.fireHeld(0));
  // Inert: the same, support on.
  wm.settings.enabled = true;
  wm.inert = true;
  seats[0].trigger = false;
  press(0, wii::kB);
  frame();
  EXPECT_FALSE(seats[0].held);
  EXPECT_FALSE(seats[0].trigger);
}

TEST_F(WiimotesTest, TheMenuPointerIsTheFirstRemoteThatSeesTheBar) {
  // Remote 0 is still connected but has no aim, so the pointer passes over it to slot 2.
  remote(0).irValid = false;
  remote(2) = {.connected = true, .known = true, .irValid = true, .x = 1.3, .y = 0.25};
  float x = 0.5f, y = 0.5f;
  int slot = -1;
  frame();
  ASSERT_TRUE(wm.MenuPointer(x, y, &slot));
  EXPECT_EQ(slot, 2);
  // The pointer is kept on the picture: 1.3 becomes 1.
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 0.25f);
  remote(2).y = 0.75;
  frame();
  ASSERT_TRUE(wm.MenuPointer(x, y, &slot));
  // The first call took the aim as it was, although y came in as 0.5. This one goes 65 % of the
  // way from 0.25 to 0.75, which is 0.575.
  EXPECT_NEAR(y, 0.25f + 0.65f * 0.5f, 1e-6);
  remote(2).connected = false;
  frame();
  EXPECT_FALSE(wm.MenuPointer(x, y, &slot));
}

TEST_F(WiimotesTest, PressesWaitUntilConsumedAndGoWithTheRemote) {
  press(0, wii::kA);
  wm.Refresh();
  remote(0).buttons = 0;
  press(0, wii::kB);
  wm.Refresh();
  // A was released before anyone consumed it and is still there; presses add up over several
  // Refresh calls.
  EXPECT_EQ(wm.remotes[0].pressed, wii::kA | wii::kB);
  remote(0).connected = false;
  wm.Refresh();
  // Presses of a lost remote are dropped, so they cannot act once it is back.
  EXPECT_EQ(wm.remotes[0].pressed, 0);
  wm.ClearEdges();
}

TEST(WiimotesSteering, TheTransportIsMadeWhenSupportIsFirstOn) {
  test::TempDir dir;
  auto transport = std::make_shared<FakeTransport>();
  int made = 0;
  Wiimotes wm;
  wm.makeBackend = [&] {
    ++made;
    return std::make_unique<FakeBackend>(transport);
  };
  // The file is missing, so the defaults stay, with support off. Neither Configure nor Refresh may
  // make a transport for that.
  EXPECT_FALSE(wm.Load(dir.file("wiimotes.ini")));
  wm.Configure();
  wm.Refresh();
  EXPECT_EQ(made, 0);
  EXPECT_EQ(wm.status, wii::kStatusOff);

  ASSERT_TRUE(wm.Load(dir.write("wiimotes.ini", "enabled=1\ncontinuous=1\n")));
  EXPECT_EQ(made, 1);
  // The digits are the enabled and continuous switches.
  EXPECT_EQ(transport->calls, (std::vector<std::string>{"enable 11", "scan"}));  // Reconnect is a scan
  transport->calls.clear();
  wm.settings.enabled = false;
  wm.Configure();
  // Switching off tells the transport and keeps it; the count of 1 further down shows that it is
  // used again.
  EXPECT_EQ(transport->calls, std::vector<std::string>{"enable 01"});
  transport->calls.clear();
  // Asking for a scan turns support on by itself, the setting included.
  wm.Scan();
  EXPECT_TRUE(wm.settings.enabled);
  EXPECT_EQ(transport->calls, (std::vector<std::string>{"enable 11", "scan"}));
  EXPECT_EQ(made, 1);
  transport->state.status = wii::kStatusSearching;
  transport->state.searching = true;
  transport->state.noPermission = true;
  wm.Refresh();
  EXPECT_TRUE(wm.searching);
  EXPECT_TRUE(wm.noPermission);
  EXPECT_EQ(wm.status, wii::kStatusSearching);
  ASSERT_TRUE(wm.Save(dir.file("saved.ini")));
  // The first 22 characters: ten for the first line with its end, twelve for the second without.
  EXPECT_EQ(test::readAll(dir.file("saved.ini")).substr(0, 22), "enabled=1\ncontinuous=1");

  Wiimotes scripted;
  scripted.inert = true;
  scripted.makeBackend = [&] {
    ++made;
    return std::make_unique<FakeBackend>(transport);
  };
  scripted.Scan();
  // An inert manager still reads the file and reports success, but enabled=1 in it makes no
  // transport, and neither did the scan before.
  EXPECT_TRUE(scripted.Load(dir.file("wiimotes.ini")));
  EXPECT_FALSE(scripted.backendMade());
}

}  // namespace
}  // namespace vesk::game
