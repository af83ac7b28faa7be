// The session's gamepads in the main loop's own passes, on SDL virtual pads:
// the pads start after the first pass, a pad's Start joins its seat through
// the loop's join callback (offline at once, online as a request), the
// sticks' aim reaches the seat's gun, a pad unplugged in play keeps its seat
// for the next one, the input test plays on its own virtual pads alone, in
// the menus a touchpad moves the cursor, and the cursor check drives its own
// pad through the menus' route.
#include "src/menus/pad_session.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <linux/input.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/input/virtual_pad.h"
#include "port/layout.h"
#include "src/frontend/cursor_test.h"
#include "src/menus/menu_events.h"
#include "src/menus/menu_steps.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uinput_device.h"

namespace vesk::test {
namespace {

using game::VPad;
using port::A;

constexpr std::uint64_t kFrame = 16'666'667;  // ns

struct PadSessionTest : GameScreenFixture {
  PadSession session;
  std::vector<std::unique_ptr<VPad>> vpads;

  void SetUp() override {
    GameScreenFixture::SetUp();
    // The test's window never has the focus.
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_GAMEPAD)) << SDL_GetError();
    installPads(session, hooks);
    // Only the test's own pads, whatever the machine has plugged in.
    session.pads.virtualOnly = true;
  }
  void TearDown() override {
    session.pads.stop();
    vpads.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
    SDL_ResetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    GameScreenFixture::TearDown();
  }

  VPad& attach(VPad::Kind kind) {
    vpads.push_back(std::make_unique<VPad>());
    EXPECT_TRUE(vpads.back()->attach(kind)) << SDL_GetError();
    return *vpads.back();
  }
  // A loop in a screen state with players 1 and 2 on gamepads; the remotes
  // start before the first pass and the pads, as in every interactive run,
  // after it.
  void begin(int state = kGameScreen, std::vector<std::string> args = {"--no-launcher"}) {
    start(std::move(args), state);
    s->settings.p1input = s->settings.p2input = 2;
    board.mem.set16(A::kMode, 4);  // in play
    hooks.remotesStart(*loop);
    loop->padStartDeferred = true;
    step(2);
    ASSERT_TRUE(session.pads.started);
  }
  // n whole passes, the clock a frame further before each.
  void step(int n) {
    for (int i = 0; i < n; ++i) {
      clock.t += kFrame;
      loop->pass();
    }
  }
  // Passes until pads that came in the last one take presses.
  void settle() { step(2); }
  // A game in play, online or not, with players 1 and 2 on a DualSense and
  // an Xbox pad.
  void twoPads(bool online) {
    begin();
    if (online) goOnline();
    attach(VPad::kDualSense);
    attach(VPad::kXbox);
    settle();
  }
  // The pads gone, offline again, player 1 out, for the next game.
  void endGame() {
    session.pads.stop();
    vpads.clear();
    s->online.reset();
    board.mem.set32(board.rt.seat_record(0), 0);
  }
  bool joined(int seat) const {
    const auto k = static_cast<std::size_t>(seat);
    return board.rt.startLatch[k] != 0 || board.rt.startPresses[k] != 0;
  }
};

TEST_F(PadSessionTest, StartJoinsThroughTheLoopsCallbackOfflineAtOnceOnlineAsARequest) {
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    twoPads(online);
    VPad& first = *vpads[0];
    VPad& second = *vpads[1];
    ASSERT_EQ(session.pads.padOf(0), first.id);
    ASSERT_EQ(session.pads.padOf(1), second.id);
    EXPECT_EQ(hooks.start.padOfSeat(0), "Test DualSense (style Motion + Stick)");
    EXPECT_EQ(hooks.start.padOfSeat(2), "none connected yet (style Auto)");

    // Player 2 is not in play: its pad's Start joins seat 1.
    board.mem.set32(board.rt.seat_record(1), 0);
    ASSERT_FALSE(loop->pause.open);
    second.button(SDL_GAMEPAD_BUTTON_START, true);
    step(1);
    second.button(SDL_GAMEPAD_BUTTON_START, false);
    EXPECT_EQ(joined(1), !online);
    EXPECT_EQ(loop->joins.local, online) << "seat 1 outside four-seat co-op: the local request";
    EXPECT_FALSE(loop->joins.secondSeat);
    EXPECT_FALSE(loop->pause.open);

    // The light guns and the remotes have the same callback.
    loop->joins = {};
    session.wiimotes.join(3);
    EXPECT_EQ(joined(3), !online);
    EXPECT_EQ(loop->joins.local, online);
    loop->lightGuns.join(2);
    EXPECT_EQ(joined(2), !online);

    // Player 1 in play: Start asks for the pause instead.
    loop->joins = {};
    board.mem.set32(board.rt.seat_record(0), 5);
    first.button(SDL_GAMEPAD_BUTTON_START, true);
    step(1);
    first.button(SDL_GAMEPAD_BUTTON_START, false);
    EXPECT_FALSE(joined(0));
    EXPECT_FALSE(loop->joins.local);
    if (!online) {
      EXPECT_TRUE(loop->pause.open);
    }

    board.rt.startLatch = {};
    board.rt.startPresses = {};
    endGame();
  }
}

// A joiner of a two-computer game: this computer plays player 2.
struct JoinerOnline final : CountingOnline {
  Session session() const override {
    Session s;
    s.ownSeat = 1;
    return s;
  }
  bool joiner() const override { return true; }
};

// On a joiner the local pad is player 2's: its Start joins while the host's
// player 1 plays, and its rumble follows player 2's score, not the host's.
TEST_F(PadSessionTest, OnAJoinerThePadWatchesThisComputersOwnPlayer) {
  begin();
  s->online = std::make_unique<JoinerOnline>();
  VPad& pad = attach(VPad::kXbox);
  settle();
  ASSERT_EQ(session.pads.padOf(0), pad.id);
  const std::uint32_t host = board.rt.seat_record(0), own = board.rt.seat_record(1);
  board.mem.set32(host, 5);  // the host's player plays
  board.mem.set32(own, 0);
  pad.button(SDL_GAMEPAD_BUTTON_START, true);
  step(1);
  pad.button(SDL_GAMEPAD_BUTTON_START, false);
  step(1);
  EXPECT_TRUE(loop->joins.local) << "Start asks to join";
  EXPECT_FALSE(loop->pause.open);

  board.mem.set32(own, 5);  // joined
  step(1);
  const int before = session.pads.rumbles[0];
  board.mem.set32(host + 8, board.mem.s32(host + 8) + 100);
  step(1);
  EXPECT_EQ(session.pads.rumbles[0], before) << "the host's score";
  board.mem.set32(own + 8, board.mem.s32(own + 8) + 100);
  step(1);
  EXPECT_EQ(session.pads.rumbles[0], before + 1) << "this computer's player's score";
}

TEST_F(PadSessionTest, TheSticksAimReachesTheSeatsGunUnlessThePauseIsOpen) {
  begin();
  s->settings.pads[0].style = 1;  // Classic Pad: the left stick aims
  session.pads.configure(s->settings);
  VPad& pad = attach(VPad::kXbox);
  settle();
  ASSERT_EQ(session.pads.padOf(0), pad.id);
  loop->guns[0].x = kWidth / 2.0f;
  loop->guns[0].y = kHeight / 2.0f;

  pad.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
  step(3);
  const float moved = loop->guns[0].x;
  EXPECT_GT(moved, kWidth / 2.0f + 1) << "about 2.4 heights a second to the right";
  EXPECT_FLOAT_EQ(loop->guns[0].y, kHeight / 2.0f);
  EXPECT_LE(moved, kWidth + 0.05f * kHeight) << "held within the margin";

  loop->pause.open = true;
  step(2);
  EXPECT_EQ(loop->guns[0].x, moved) << "no aim while the pause is open";
}

TEST_F(PadSessionTest, WithTheWeaponsOnTheShouldersStepTheWeaponInsteadOfShooting) {
  begin();
  VPad& pad = attach(VPad::kXbox);
  settle();
  pad.button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, true);
  step(1);
  pad.button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, false);
  EXPECT_TRUE(board.rt.gunInput[0].fire) << "R1 shoots";
  EXPECT_EQ(board.rt.weapons.switchRequest[0], 0);

  board.rt.weaponsOn = 1;
  step(1);
  pad.button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, true);
  step(1);
  pad.button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, false);
  EXPECT_FALSE(board.rt.gunInput[0].fire);
  EXPECT_EQ(board.rt.weapons.switchRequest[0], 1) << "the next weapon";
  pad.button(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
  step(1);
  EXPECT_EQ(board.rt.weapons.switchRequest[0], -1) << "the previous one";
  EXPECT_EQ(session.pads.weaponStep[0], 0) << "taken";
}

// A skippable cut-scene: a pad's South button or right trigger holds its
// skip, whatever the pad's fire is bound to; another button does not.
TEST_F(PadSessionTest, APadsSouthButtonOrRightTriggerHoldsTheCutScenesSkip) {
  const struct {
    const char* what;
    SDL_GamepadButton button;  // or the right trigger pulled this far
    float trigger;
    bool holds;
  } kCases[] = {
      {"South", SDL_GAMEPAD_BUTTON_SOUTH, 0, true},
      {"the right trigger past 16000", SDL_GAMEPAD_BUTTON_INVALID, 0.6f, true},
      {"the right trigger short of it", SDL_GAMEPAD_BUTTON_INVALID, 0.4f, false},
      {"West", SDL_GAMEPAD_BUTTON_WEST, 0, false},
  };
  for (const auto& c : kCases) {
    begin();
    hooks.game.canSkipCutscene = [](const MainLoop&) { return true; };
    hooks.game.canHoldSkip = [](const MainLoop&) { return true; };
    s->settings.padBinds[0].custom = true;
    s->settings.padBinds[0].masks[0] = 1u << 3;  // fire on North
    session.pads.configure(s->settings);
    VPad& pad = attach(VPad::kXbox);
    settle();
    ASSERT_EQ(session.pads.padOf(0), pad.id) << c.what;
    if (c.button != SDL_GAMEPAD_BUTTON_INVALID) pad.button(c.button, true);
    if (c.trigger != 0) pad.trigger(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, c.trigger);
    step(3);
    EXPECT_EQ(loop->screen.heldSeconds > 0, c.holds) << c.what;
    endGame();
  }
}

TEST_F(PadSessionTest, APadUnpluggedInPlayPausesOnceAndItsSeatWaitsForTheNextPad) {
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    twoPads(online);
    VPad& first = *vpads[0];
    VPad& second = *vpads[1];
    board.mem.set32(board.rt.seat_record(0), 5);

    first.detach();
    step(1);
    EXPECT_EQ(session.pads.padOf(1), second.id) << "player 2 keeps its pad";
    EXPECT_EQ(session.pads.padOf(0), 0u);
    EXPECT_EQ(hooks.game.padNotice(),
              std::vector<std::string>{"PLAYER 1: CONTROLLER DISCONNECTED - connect it again"});
    EXPECT_EQ(loop->pause.open, !online) << "the pause opens in play, never online";
    loop->pause.open = false;
    step(2);
    EXPECT_FALSE(loop->pause.open) << "once";

    VPad& back = attach(VPad::kSwitchPro);
    step(1);
    EXPECT_EQ(session.pads.padOf(0), back.id) << "the new pad takes player 1's seat";
    EXPECT_EQ(session.pads.padOf(1), second.id);
    EXPECT_TRUE(hooks.game.padNotice().empty());
    EXPECT_EQ((std::array<int, 3>{back.ledR, back.ledG, back.ledB}), (std::array<int, 3>{255, 0, 0}));

    endGame();
  }
}

// A gamepad of the machine's, made through uinput: SDL finds it under
// /dev/input as it finds any pad plugged in.
struct MachinePad : UinputDevice {
  MachinePad()
      : UinputDevice({"vesk test machine pad",
                      {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE,
                       BTN_THUMBL, BTN_THUMBR},
                      {ABS_X, ABS_Y, ABS_RX, ABS_RY, ABS_Z, ABS_RZ},
                      -32768,
                      32767,
                      0x045E,
                      0x028E}) {}
  // The gamepad SDL lists for it once it has come, or 0.
  static SDL_JoystickID seen() {
    for (int i = 0; i < 200; ++i) {  // udev makes the node and sets its permissions
      SDL_UpdateJoysticks();
      int n = 0;
      SDL_JoystickID* ids = SDL_GetGamepads(&n);
      SDL_JoystickID found = 0;
      for (int k = 0; k < n && found == 0; ++k)
        if (!SDL_IsJoystickVirtual(ids[k])) found = ids[k];
      SDL_free(ids);
      if (found != 0) return found;
      SDL_Delay(10);
    }
    return 0;
  }
};

// The input test plays on its own virtual pads alone: a pad of the
// machine's stays unopened and unseated, and a virtual pad's first press
// counts at once, without the wait a real pad's first moments get.
TEST_F(PadSessionTest, TheInputTestSeatsItsVirtualPadsAloneAndTakesTheirFirstPress) {
  session.pads.virtualOnly = false;  // the program's own choice, not the fixture's
  MachinePad machine;
  const SDL_JoystickID machineId = machine.fd < 0 ? 0 : MachinePad::seen();
  if (machineId == 0)
    std::printf("pads: no uinput pad SDL sees here: the input test ran on its virtual pads alone\n");
  RecordProperty("ran", machineId == 0 ? "virtual pads only" : "virtual pads and a uinput pad");
  TempDir report;
  begin(kGameScreen, {"--input-test", (report.path() / "input.txt").string()});
  VPad& pad = attach(VPad::kXbox);
  settle();
  EXPECT_EQ(session.pads.padOf(0), pad.id) << "player 1 takes the test's pad";
  for (const auto& open : session.pads.pads) EXPECT_TRUE(SDL_IsJoystickVirtual(open.id)) << open.name;
  if (machineId != 0) {
    EXPECT_EQ(session.pads.find(machineId), nullptr) << "the machine's pad is not opened";
  }
  pad.button(SDL_GAMEPAD_BUTTON_SOUTH, true);
  step(1);
  pad.button(SDL_GAMEPAD_BUTTON_SOUTH, false);
  EXPECT_TRUE(board.rt.gunInput[0].fire) << "the press right after the pad came counts";
}

TEST_F(PadSessionTest, ARemotesButtonsBecomeTheMenusKeysUnlessItCaptures) {
  std::vector<SDL_Keycode> keys;
  hooks.menuPass = [&keys](MainLoop&) {
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_EVENT_KEY_DOWN) keys.push_back(e.key.key);
  };
  begin(kMenuScreen);
  game::wii::Remote& remote = session.wiimotes.remotes[0];
  remote.connected = remote.known = true;
  remote.buttons = remote.pressed = 0x0008 | 0x0800;  // A and up
  step(2);
  EXPECT_EQ(keys, (std::vector<SDL_Keycode>{SDLK_UP, SDLK_RETURN}));
  EXPECT_EQ(remote.pressed, 0) << "the edges are the menus'";
}

// The menus' share of a pass: the events along the menus' route, then the
// cursor's motion.
struct PadMenus : PadSessionTest {
  MenuHooks menu;
  RangeHooks range;
  MenuView view;
  MenuEvents events{menu};

  void SetUp() override {
    PadSessionTest::SetUp();
    menu.view = [this] { return view; };
    installMenuPads(session, menu, range);
    hooks.menuPass = [this](MainLoop& l) {
      events.begin();
      for (SDL_Event e; SDL_PollEvent(&e);) events.route(l, e);
      events.afterEvents(view);
    };
  }
};

TEST_F(PadMenus, ATouchpadMovesTheCursorWithThePadsPrompts) {
  begin(kMenuScreen);
  VPad& pad = attach(VPad::kDualSense);
  settle();
  pad.touch(0.2f, 0.5f, true);
  pad.touch(0.3f, 0.5f, true);
  step(1);
  EXPECT_TRUE(events.in.pointerMoved);
  EXPECT_TRUE(events.in.fromPad);
  EXPECT_EQ(events.in.padStyle, 6) << "the DualSense's prompts";
  const float x = events.cx;
  EXPECT_GT(x, 0.0f);
  pad.touch(0.5f, 0.5f, true);
  step(1);
  EXPECT_GT(events.cx, x) << "further right";
  EXPECT_EQ(session.cursor.touchMoves, 2);
}

// The cursor check on the menus' route: its own DualSense attached on frame
// 10, the touchpad stroked, the pad tilted with the left trigger held and
// the touchpad clicked, each frame after the last; the check ends on frame 64.
struct CursorCheck : PadMenus {
  std::FILE* out = std::tmpfile();
  ~CursorCheck() override { std::fclose(out); }
  // The frames the check ran, the hand and the prompts as the menus' route
  // leaves them (the prompts stay the pad's until a key is used).
  int run(CursorTest& test) {
    bool prompts = false;
    int frames = 0;
    for (bool going = true; going && frames < 100;) {
      step(1);
      ++frames;
      if (events.in.fromPad) prompts = true;
      if (events.in.fromKeyboard) prompts = false;
      going = test.frame({static_cast<int>(events.cx), prompts, true}, session, s->settings, out);
    }
    return frames;
  }
  std::vector<std::string> lines() {
    std::fflush(out);
    std::rewind(out);
    std::vector<std::string> all;
    for (char line[512]; std::fgets(line, sizeof line, out);) all.emplace_back(line);
    return all;
  }
};

TEST_F(CursorCheck, TheTouchpadAndTheGyroMoveTheHandAndTheTouchpadClicks) {
  begin(kMenuScreen);
  CursorTest test(2);
  EXPECT_EQ(run(test), 64);
  EXPECT_TRUE(test.passed);
  const std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
  EXPECT_EQ(got[0], "cursor test: prompts after the touchpad pad, after the gyro pad (Auto: the pad's, #40)\n");
  int touch = 0, touches = 0, gyro = 0, samples = 0;
  ASSERT_EQ(std::sscanf(got[1].c_str(),
                        "cursor test (Remake menu): touchpad stroke moved the hand %d (%d touches), the gyro %d "
                        "(%d samples): passed",
                        &touch, &touches, &gyro, &samples),
            4)
      << got[1];
  EXPECT_GE(touch, 21);
  EXPECT_GE(touches, 10);
  EXPECT_GE(std::abs(gyro), 6);
  EXPECT_GE(samples, 6);
  EXPECT_EQ(got[2], "cursor test: touchpad " + std::string(touch >= 0 ? "+" : "") + std::to_string(touch) +
                        ", gyro " + (gyro >= 0 ? "+" : "") + std::to_string(gyro) +
                        " (the pad: player 2's): passed\n");
  EXPECT_EQ(got[3], "cursor test: touchpad click passed\n");
  EXPECT_EQ(s->settings.p1input, 0);
  EXPECT_EQ(s->settings.p2input, 2);
}

TEST_F(CursorCheck, WithoutTheGyroCursorTheCheckFails) {
  begin(kMenuScreen);
  s->settings.gyrocursor = 0;
  CursorTest test(1);
  run(test);
  EXPECT_FALSE(test.passed);
  const std::vector<std::string> got = lines();
  ASSERT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
  EXPECT_NE(got[1].find("the gyro +0 (0 samples): FAILED"), std::string::npos) << got[1];
}

}  // namespace
}  // namespace vesk::test
