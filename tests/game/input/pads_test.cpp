// The gamepads on SDL virtual pads: seats and hot-plug, buttons held as a pad
// comes, triggers, shoot buttons, taps, weapons, the frame's presses and
// joins, rumble, light bars and the DualSense trigger, and the menu keys.
#include "game/input/pads.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/input/pause.h"
#include "game/input/virtual_pad.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"
#include "tests/support/sdl_events.h"

namespace vesk::game {
namespace {

using port::A;

constexpr int kW = 1280, kH = 720;
// One millisecond in nanoseconds, the unit of SDL's event times.
constexpr std::uint64_t kMs = 1'000'000;

// The fixture sets a Pads object over real SDL virtual pads and an emulated board. A test attaches
// its pads, calls begin, usually settle, then sends events straight to pads or changes a virtual
// pad's state, and lets frame pass the result on to guns and the pause menu.
class PadsTest : public ::testing::Test, public test::RuntimeBoard {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
    // Input 2 puts a player on a gamepad, so both of the first two seats want one.
    config.p1input = config.p2input = 2;
    mem.set16(A::kMode, 4);
    // State 5 is a player in play. Without it Start would join instead of pausing, and hits would
    // not rumble.
    for (int s = 0; s < 2; ++s) mem.set32(rt.seat_record(s), 5);
  }
  // The order matters: pads lets go of its devices first, then the virtual pads are unplugged, and
  // SDL shuts down last, since both steps before it still call SDL.
  void TearDown() override {
    pads.stop();
    for (auto& v : vpads) v->detach();
    SDL_Quit();
  }

  // Each pad sits behind a unique_ptr, so the returned reference stays valid when a later attach
  // makes the vector grow. The check is an EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  VPad& attach(VPad::Kind kind) {
    vpads.push_back(std::make_unique<VPad>());
    EXPECT_TRUE(vpads.back()->attach(kind)) << SDL_GetError();
    return *vpads.back();
  }
  // Settings go in before the start, so the pads found there are seated by them at once. Pads
  // attached earlier count as present from the beginning.
  void begin() {
    pads.configure(config);
    ASSERT_TRUE(pads.start());
  }
  // Refreshes twice so that new pads' presses count.
  void settle() {
    pads.refresh();
    pads.refresh();
  }
  // A button event of a pad, well after it came.
  SDL_Event button(const VPad& v, int b, bool down, std::uint64_t at = 0) {
    // 400 ms after the connection is past the 300 ms in which presses of a new pad are ignored.
    // The pad must already be known to pads, as the result of find is used unchecked; at adds
    // nanoseconds for tests that time a press.
    return test::padButton(b, down, v.id, pads.find(v.id)->connected + 400 * kMs + at);
  }
  // Plays the pad part of one game frame, which uses up the presses gathered since the last one.
  void frame() { pads.apply(rt, guns.data(), pause, in, kW, kH); }

  LaunchConfig config;
  Pads pads;
  std::vector<std::unique_ptr<VPad>> vpads;
  std::array<GunState, 4> guns{};
  Pause pause;
  PauseInput in;
  test::LogCapture log;
};

TEST_F(PadsTest, SeatsByArrivalAndHotPlug) {
  VPad& first = attach(VPad::kDualSense);
  VPad& second = attach(VPad::kXbox);
  begin();
  ASSERT_EQ(pads.pads.size(), 2u);
  EXPECT_EQ(pads.padOf(0), first.id);
  EXPECT_EQ(pads.padOf(1), second.id);
  EXPECT_TRUE(log.has("pads: player 1: Test DualSense (" + std::to_string(first.id) + ")"));
  EXPECT_EQ(pads.promptStyle(0), 6);
  EXPECT_EQ(pads.promptStyle(1), 45);
  // The light bar shows the seat's colour: red for player 1, blue for player 2 and, further down,
  // green for player 3.
  EXPECT_EQ((std::array<int, 3>{first.ledR, first.ledG, first.ledB}),
            (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ((std::array<int, 3>{second.ledR, second.ledG, second.ledB}),
            (std::array<int, 3>{0, 64, 255}));

  first.detach();
  pads.refresh();
  ASSERT_EQ(pads.pads.size(), 1u);
  // Player 2 keeps the same pad: a loss in one seat does not move the others up.
  EXPECT_EQ(pads.padOf(1), second.id);
  EXPECT_EQ(pads.notice(),
            std::vector<std::string>{"PLAYER 1: CONTROLLER DISCONNECTED - connect it again"});
  frame();
  EXPECT_TRUE(pause.open);  // in play: the pause opens
  // Closed by hand while the pad is still missing, to show that one loss opens the pause a single
  // time.
  pause.open = false;
  frame();
  EXPECT_FALSE(pause.open);  // once

  VPad& third = attach(VPad::kSwitchPro);
  pads.refresh();
  // A new pad fills the empty seat whatever its kind, and that takes the notice away.
  EXPECT_EQ(pads.padOf(0), third.id);
  EXPECT_TRUE(pads.notice().empty());

  // A seat that leaves the pads frees its pad; players 3 and 4 need four players.
  config.p2input = 0;
  // Player 3 asks for a pad here, but the player count does not allow a third seat yet, so the pad
  // that player 2 gave up stays free until players is raised below.
  config.p3input = 2;
  pads.configure(config);
  EXPECT_EQ(pads.padOf(1), 0u);
  EXPECT_EQ(pads.playerOf(second.id), -1);
  config.players = 3;
  pads.configure(config);
  EXPECT_EQ(pads.padOf(2), second.id);
  EXPECT_EQ((std::array<int, 3>{second.ledR, second.ledG, second.ledB}),
            (std::array<int, 3>{0, 255, 0}));
}

TEST_F(PadsTest, TheDualSenseTriggerFollowsTheAdaptiveSetting) {
  VPad& pad = attach(VPad::kDualSense);
  begin();
  ASSERT_EQ(pad.effect.size(), 47u);
  // Byte 10 of the packet holds the trigger's effect and byte 13 its strength. The bytes between
  // stay the same for the strengths tried below.
  EXPECT_EQ(pad.effect[0], 0x04);
  EXPECT_EQ(pad.effect[10], 0x25);
  EXPECT_EQ(pad.effect[11], 0x24);
  EXPECT_EQ(pad.effect[12], 0x00);
  EXPECT_EQ(pad.effect[13], 4);  // Medium
  EXPECT_EQ(pads.triggerEffects[0], 1);
  struct Case {
    int adaptive;
    Uint8 effect, strength;
  };
  // Settings 1, 2 and 3 give strengths 2, 4 and 7 with one effect; 0 changes the effect itself to
  // the off value 0x05. Medium, the default, was seen above.
  for (const Case c : {Case{1, 0x25, 2}, Case{3, 0x25, 7}, Case{0, 0x05, 0}}) {
    config.pads[0].adaptive = c.adaptive;
    pads.configure(config);
    EXPECT_EQ(pad.effect[10], c.effect) << c.adaptive;
    EXPECT_EQ(pad.effect[13], c.strength) << c.adaptive;
  }
  const int sent = pad.effects;
  pads.configure(config);  // nothing changed: nothing sent
  EXPECT_EQ(pad.effects, sent);
  // A pad without a seat gets the off packet.
  config.p1input = config.p2input = 0;
  pads.configure(config);
  EXPECT_EQ(pad.effect[10], 0x05);
  // Two seats were emptied but there is one pad, so one packet goes out.
  EXPECT_EQ(pad.effects, sent + 1);
}

TEST_F(PadsTest, ButtonsHeldAsThePadCameAreIgnoredUntilLetGo) {
  VPad& pad = attach(VPad::kXbox);
  // Pressed before the start, so the button is already down when pads first opens the device.
  pad.button(SDL_GAMEPAD_BUTTON_SOUTH, true);
  begin();
  Pads::Pad& p = *pads.find(pad.id);
  // The held buttons are kept as a bit mask. South is bit 0, which makes 1.
  EXPECT_EQ(p.heldAtConnect, 1u);
  EXPECT_EQ(log.count("pads: Test Xbox pad: buttons held as it came (0x1, triggers 0 0)"), 1);
  // With the waiting time and refreshes over, the only thing left that can block the press below
  // is the held bit.
  settle();
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_SOUTH, true));
  EXPECT_FALSE(p.shot);
  // Letting go clears the bit, though it counts as no action itself. The press after it is the
  // first real one.
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_SOUTH, false));
  EXPECT_EQ(p.heldAtConnect, 0u);
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_SOUTH, true));
  EXPECT_TRUE(p.shot);

  // A fresh pad: presses within 300 ms, or before the next refresh but one, are ignored.
  p.shot = false;
  const std::uint64_t at = p.connected;
  // At 299 ms the press is still too early and is remembered as ignored. Its release is therefore
  // dropped too, even at 500 ms, or the game would see a release without a press. The next press
  // of the same button counts.
  EXPECT_TRUE(
      pads.staleButton(test::padButton(SDL_GAMEPAD_BUTTON_WEST, true, pad.id, at + 299 * kMs)));
  EXPECT_TRUE(
      pads.staleButton(test::padButton(SDL_GAMEPAD_BUTTON_WEST, false, pad.id, at + 500 * kMs)));
  EXPECT_FALSE(
      pads.staleButton(test::padButton(SDL_GAMEPAD_BUTTON_WEST, true, pad.id, at + 500 * kMs)));
  // What a script that plugs a pad in waits for before it presses.
  EXPECT_FALSE(pads.settled(pad.id, at + 299 * kMs));
  EXPECT_TRUE(pads.settled(pad.id, at + 500 * kMs));
  // An id that belongs to no pad is reported as not settled, so a script keeps waiting.
  EXPECT_FALSE(pads.settled(pad.id + 100, at + 500 * kMs));
  // This makes the pad look as if it came with the latest refresh. Time alone is then not enough:
  // 500 ms have passed and the press is still ignored.
  p.generation = pads.generation;
  EXPECT_TRUE(
      pads.staleButton(test::padButton(SDL_GAMEPAD_BUTTON_EAST, true, pad.id, at + 500 * kMs)));
  EXPECT_FALSE(pads.settled(pad.id, at + 500 * kMs));
}

TEST_F(PadsTest, TriggerPointsAndShootButtons) {
  VPad& pad = attach(VPad::kXbox);
  // The setting counts in steps of 5 %, so 9 gives a point of 0.45.
  config.pads[0].trigger = 9;  // 45 %
  begin();
  settle();
  Pads::Pad& p = *pads.find(pad.id);
  const auto pull = [&](int value) {
    pads.event(test::padAxis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, value, pad.id));
  };
  // 0.45 x 32767 is 14745.15, so 14745 does not reach the point and 14746 does.
  pull(14745);  // just short of 0.45
  EXPECT_FALSE(p.shot);
  pull(14746);
  EXPECT_TRUE(p.shot);
  EXPECT_TRUE(p.select);
  p.shot = false;
  // The trigger is let go at 0.6 of its point: 0.27 x 32767 is 8847.09. At 8848 it still counts as
  // held, so pulling to 20000 gives no second shot; at 8847 it is released and the next pull
  // shoots. The gap stops a finger resting near the point from firing repeatedly.
  pull(8848);  // above 0.27: still held, no new press
  pull(20000);
  EXPECT_FALSE(p.shot);
  pull(8847);
  pull(20000);
  EXPECT_TRUE(p.shot);

  // With the shoot button L1, L1, R1 and South shoot; the others reload.
  config.pads[0].kinds[0].shoot = 4;
  pads.configure(config);
  struct Case {
    int button;  // -1, -2: the left and right triggers
    bool shoots;
  };
  const Case cases[] = {{SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, true},
                        {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, true},
                        {SDL_GAMEPAD_BUTTON_SOUTH, true},
                        {SDL_GAMEPAD_BUTTON_EAST, false},
                        {SDL_GAMEPAD_BUTTON_WEST, false},
                        {-1, false},
                        {-2, false}};
  for (const Case& c : cases) {
    p.shot = p.reloadEdge = false;
    // The trigger was left pulled above. Forgetting that state makes the full pull below a new
    // press.
    p.triggers = {};
    if (c.button >= 0) {
      pads.event(button(pad, c.button, true));
      pads.event(button(pad, c.button, false));
    } else {
      const auto axis =
          c.button == -1 ? SDL_GAMEPAD_AXIS_LEFT_TRIGGER : SDL_GAMEPAD_AXIS_RIGHT_TRIGGER;
      pads.event(test::padAxis(axis, 32767, pad.id));
    }
    EXPECT_EQ(p.shot, c.shoots) << c.button;
    // In every row the input either shoots or reloads, so the two flags are opposites.
    EXPECT_EQ(p.reloadEdge, !c.shoots) << c.button;
  }
  const PadBinds d = pads.defaultBinds(0);
  EXPECT_FALSE(d.custom);
  // The masks use one bit per input, with the triggers as bits 6 and 7 next to the buttons. Entry
  // 0 is shooting, 1 reloading and 5 gyro hold, which sits on North.
  EXPECT_EQ(d.masks[0], (1u << 4) | (1u << 5) | 1u);                     // L1, R1, South
  EXPECT_EQ(d.masks[1], (1u << 6) | (1u << 7) | (1u << 1) | (1u << 2));  // L2, R2, East, West
  EXPECT_EQ(d.masks[5], 1u << 3);
}

TEST_F(PadsTest, TapsRecentreAndTheWeaponsTakeTheShoulders) {
  VPad& pad = attach(VPad::kXbox);
  begin();
  settle();
  Pads::Pad& p = *pads.find(pad.id);
  // North holds the gyro while it is down. Let go after 199 ms it was a tap and recentres the aim;
  // the second press lasts 250 ms and is a plain hold.
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_NORTH, true, 0));
  EXPECT_TRUE(p.gyroHold);
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_NORTH, false, 199 * kMs));
  EXPECT_FALSE(p.gyroHold);
  EXPECT_TRUE(p.recentre);
  p.recentre = false;
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_NORTH, true, 1000 * kMs));
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_NORTH, false, 1250 * kMs));
  EXPECT_FALSE(p.recentre);

  // While weapons can be switched, the shoulders and the D-pad step through them and do not shoot.
  // Right shoulder and D-pad right add one each, left shoulder takes one away: 1 + 1 - 1 = 1.
  pads.weaponSwitch = true;
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, true));
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_DPAD_RIGHT, true));
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, true));
  EXPECT_EQ(pads.weaponStep[0], 1);
  EXPECT_FALSE(p.shot);
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_SOUTH, true));
  EXPECT_TRUE(p.shot);
}

TEST_F(PadsTest, OwnBindingsDecideWhatButtonsDo) {
  VPad& pad = attach(VPad::kXbox);
  // With custom set, the masks replace the default buttons. South is in no mask and so no longer
  // fires, and North loses its gyro hold.
  config.padBinds[0].custom = true;
  config.padBinds[0].masks[0] = 1u << 3;  // fire on North
  config.padBinds[0].masks[6] = 1u << 7;  // precise aim on R2
  begin();
  settle();
  Pads::Pad& p = *pads.find(pad.id);
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_NORTH, true));
  EXPECT_TRUE(p.shot);
  EXPECT_FALSE(p.gyroHold);
  p.shot = false;
  pads.event(button(pad, SDL_GAMEPAD_BUTTON_SOUTH, true));
  EXPECT_FALSE(p.shot);
  EXPECT_TRUE(p.select);  // South still chooses in the menus
  pads.event(test::padAxis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767, pad.id));
  EXPECT_TRUE(p.precise);
  pads.event(test::padAxis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 0, pad.id));
  EXPECT_FALSE(p.precise);
  // fireHeld looks at the pad's present state and not at events, so the virtual button itself is
  // pressed here.
  pad.button(SDL_GAMEPAD_BUTTON_NORTH, true);
  EXPECT_TRUE(pads.fireHeld(0));
  pad.button(SDL_GAMEPAD_BUTTON_NORTH, false);
  pad.button(SDL_GAMEPAD_BUTTON_SOUTH, true);
  EXPECT_FALSE(pads.fireHeld(0));
}

TEST_F(PadsTest, APadsFireInputHoldsItsSeatsFireUntilLetGo) {
  VPad& pad = attach(VPad::kXbox);
  begin();
  settle();
  // No event is sent: the held level is read from the pad on each frame.
  pad.button(SDL_GAMEPAD_BUTTON_SOUTH, true);
  frame();
  EXPECT_TRUE(guns[0].held);
  frame();
  EXPECT_TRUE(guns[0].held) << "held over the frames";
  EXPECT_FALSE(guns[1].held) << "the seat without the pad";
  pad.button(SDL_GAMEPAD_BUTTON_SOUTH, false);
  frame();
  EXPECT_FALSE(guns[0].held) << "let go";
  guns[0].held = true;  // the seat's mouse holds it now
  frame();
  EXPECT_TRUE(guns[0].held) << "a pad that holds nothing leaves the level to the others";
}

// A trigger bound to gyro hold or precise aim recentres when let go within
// the tap's time of its press, as the buttons do, and not after a hold.
TEST_F(PadsTest, ABoundTriggerRecentresOnATapOnly) {
  // These are positions in the masks array, the actions' numbers in a player's bindings.
  constexpr int kGyroHold = 5, kPrecise = 6;
  VPad& pad = attach(VPad::kXbox);
  config.padBinds[0].custom = true;
  begin();
  settle();
  Pads::Pad& p = *pads.find(pad.id);
  // The limits belong to the tap: 200 ms still counts for gyro hold and 150 ms for precise aim,
  // while one millisecond more does not.
  const struct Case {
    int action;
    std::uint64_t heldMs;
    bool recentres;
  } cases[] = {{kGyroHold, 200, true},  {kGyroHold, 201, false}, {kGyroHold, 1000, false},
               {kPrecise, 150, true},   {kPrecise, 151, false},  {kPrecise, 1000, false}};
  // Times run on from case to case, with a second between them, so no press is dated before the
  // one it follows.
  std::uint64_t at = p.connected + 400 * kMs;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "action " << c.action << ", held " << c.heldMs << " ms");
    config.padBinds[0].masks = {};
    config.padBinds[0].masks[c.action] = 1u << 7;  // R2
    // Pads works from the settings it was last given, so the changed mask has to be handed over
    // again.
    pads.configure(config);
    p.recentre = false;
    pads.event(test::padAxis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767, pad.id, at));
    EXPECT_TRUE(c.action == kGyroHold ? p.gyroHold : p.precise);
    at += c.heldMs * kMs;
    pads.event(test::padAxis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 0, pad.id, at));
    EXPECT_FALSE(p.gyroHold || p.precise);
    EXPECT_EQ(p.recentre, c.recentres);
    at += 1000 * kMs;
  }
}

TEST_F(PadsTest, TheFramesPressesPauseAndJoins) {
  VPad& pad = attach(VPad::kXbox);
  begin();
  settle();
  Pads::Pad& p = *pads.find(pad.id);
  std::vector<int> joined;
  // Stands in for the game's join and records which seat asked.
  pads.join = [&](int seat) { joined.push_back(seat); };

  p.shot = p.reloadEdge = true;
  frame();
  EXPECT_TRUE(guns[0].trigger);
  EXPECT_TRUE(guns[0].reload);
  // The frame takes the press with it, so one pull cannot shoot again on the next frame.
  EXPECT_FALSE(p.shot);
  p.start = true;  // the player is in play: Start pauses
  frame();
  EXPECT_TRUE(in.toggle);
  in = {};
  mem.set32(rt.seat_record(0), 0);  // out of play: Start joins
  p.start = true;
  frame();
  EXPECT_FALSE(in.toggle);
  EXPECT_EQ(joined, std::vector<int>{0});

  // With the pause open the same flags steer the menu: South selects and East closes it through
  // toggle.
  pause.open = true;
  p.menuDown = p.select = p.east = true;
  // Turning gathered during the pause is thrown away, or the aim would jump when play goes on.
  p.gyroAngle = {1, 1};
  frame();
  EXPECT_TRUE(in.down);
  EXPECT_TRUE(in.select);
  EXPECT_TRUE(in.toggle);
  EXPECT_EQ(p.gyroAngle[0], 0);
}

TEST_F(PadsTest, RumbleForHitsEnemiesAndReloads) {
  VPad& pad = attach(VPad::kXbox);
  begin();
  std::int32_t reloads = 0;
  // Reloads are counted outside Pads and asked for by player. A change in the count is what
  // rumbles.
  pads.reloadsOf = [&](int player) { return player == 0 ? reloads : 0; };
  const std::uint32_t rec = rt.seat_record(0);
  mem.set32(rec + 12, 3);
  pads.reset(guns.data(), kW, kH);
  EXPECT_EQ(guns[0].x, kW / 2);
  frame();
  // There is nothing to compare with yet, so the values of the first frame are only stored.
  EXPECT_EQ(pad.rumbles, 0);  // the first frame only looks
  // Offset 12 holds the lives, and a loss is a hit. The value at offset 8 rises on the same frame
  // and would give the light rumble, but one rumble is sent and the hit takes it.
  mem.set32(rec + 12, 2);
  mem.set32(rec + 8, 100);  // both at once: the hit wins
  frame();
  EXPECT_EQ(pad.rumbles, 1);
  EXPECT_EQ(pad.low, 45874);  // Medium: 0.70
  // The high motor runs at 0.8 of the low one: 0.70 x 0.8 = 0.56, and 0.56 x 65535 is 36699.
  EXPECT_EQ(pad.high, 36699);
  mem.set32(rec + 8, 200);
  frame();
  // The weak motors get half: 0.10 x 65535 is 6553. A reload below has the same two values with
  // the motors swapped, so the two can be told apart by feel.
  EXPECT_EQ(pad.low, 6553);
  EXPECT_EQ(pad.high, 13107);  // Light: 0.20
  ++reloads;
  frame();
  EXPECT_EQ(pad.low, 13107);
  EXPECT_EQ(pad.high, 6553);
  // Nothing changed since the last frame, so the count stays at 3.
  frame();
  EXPECT_EQ(pad.rumbles, 3);
  EXPECT_EQ(pads.rumbles[0], 3);
  // Strength 0 turns the hit rumble off, so the lost life below sends nothing.
  config.pads[0].rumblehit = 0;
  pads.configure(config);
  mem.set32(rec + 12, 1);
  frame();
  EXPECT_EQ(pad.rumbles, 3);
  mem.set32(rec, 0);  // out of play: nothing
  mem.set32(rec + 8, 300);
  frame();
  EXPECT_EQ(pad.rumbles, 3);
  // The firing range's hit.
  pads.rumble(0, 120, 0.35f, 0.30f);
  // The given strengths are scaled straight to 65535 and cut: 0.35 gives 22937 and 0.30 gives
  // 19660.
  EXPECT_EQ(pad.low, 22937);
  EXPECT_EQ(pad.high, 19660);
}

TEST_F(PadsTest, MenuKeys) {
  VPad& pad = attach(VPad::kXbox);
  begin();
  settle();
  struct Case {
    SDL_Event e;
    bool produced;
    SDL_Scancode code;
    bool down;
  };
  const auto stick = [&](int axis, float v) {
    return test::padAxis(axis, static_cast<int>(v * 32767), pad.id);
  };
  // The order of the rows matters, as the stick's state carries over. Up is pressed beyond 0.6 and
  // let go below 0.3, so -0.5 does nothing at first, -0.61 presses, -0.4 keeps the key down and
  // -0.29 releases it. North and the right stick have no menu key.
  const Case cases[] = {
      {button(pad, SDL_GAMEPAD_BUTTON_SOUTH, true), true, SDL_SCANCODE_RETURN, true},
      {button(pad, SDL_GAMEPAD_BUTTON_SOUTH, false), true, SDL_SCANCODE_RETURN, false},
      {button(pad, SDL_GAMEPAD_BUTTON_START, true), true, SDL_SCANCODE_RETURN, true},
      {button(pad, SDL_GAMEPAD_BUTTON_EAST, true), true, SDL_SCANCODE_ESCAPE, true},
      {button(pad, SDL_GAMEPAD_BUTTON_BACK, true), true, SDL_SCANCODE_ESCAPE, true},
      {button(pad, SDL_GAMEPAD_BUTTON_DPAD_LEFT, true), true, SDL_SCANCODE_LEFT, true},
      {button(pad, SDL_GAMEPAD_BUTTON_NORTH, true), false, SDL_SCANCODE_UNKNOWN, false},
      {stick(SDL_GAMEPAD_AXIS_LEFTY, -0.5f), false, SDL_SCANCODE_UNKNOWN, false},
      {stick(SDL_GAMEPAD_AXIS_LEFTY, -0.61f), true, SDL_SCANCODE_UP, true},
      {stick(SDL_GAMEPAD_AXIS_LEFTY, -0.4f), false, SDL_SCANCODE_UNKNOWN, false},  // kept
      {stick(SDL_GAMEPAD_AXIS_LEFTY, -0.29f), true, SDL_SCANCODE_UP, false},
      {stick(SDL_GAMEPAD_AXIS_LEFTX, 0.7f), true, SDL_SCANCODE_RIGHT, true},
      {stick(SDL_GAMEPAD_AXIS_LEFTX, 0.1f), true, SDL_SCANCODE_RIGHT, false},
      {stick(SDL_GAMEPAD_AXIS_RIGHTX, 1.0f), false, SDL_SCANCODE_UNKNOWN, false},
  };
  int row = 0;
  for (const Case& c : cases) {
    SDL_Event out{};
    EXPECT_EQ(pads.menuKey(c.e, out), c.produced) << row;
    // The key event is looked at only when menuKey says it made one.
    if (c.produced) {
      EXPECT_EQ(out.key.scancode, c.code) << row;
      EXPECT_EQ(out.key.down, c.down) << row;
      EXPECT_EQ(out.type, c.down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP) << row;
    }
    ++row;
  }
}

}  // namespace
}  // namespace vesk::game
