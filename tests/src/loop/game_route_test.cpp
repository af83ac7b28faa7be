// The game's event route over synthetic SDL events: held keys, touches, the
// attract, the wheel, the pause's key rules, weapon requests, the name entry
// and the order in which receivers take events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/input/gun_state.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/loop/game_screen.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/fake_displays.h"
#include "tests/support/log_capture.h"
#include "util/display.h"

namespace {

using vesk::test::buttonEvent;
using vesk::test::fingerEvent;
using vesk::test::keyEvent;
using vesk::test::motionEvent;
using vesk::test::TestVr;
using vesk::test::wheelEvent;

struct GameRoute : vesk::test::GameScreenFixture {
  // The first of the keys bound to a seat's action. The tests use action 4 for Fire, 5 for Reload
  // and 6 for Start, and seat 1 for player 2. Reading the binding keeps them independent of the
  // default keys.
  SDL_Scancode seatKey(int seat, int action) {
    return static_cast<SDL_Scancode>(s->settings.keyBinds[seat].keys[action][0]);
  }
};

TEST_F(GameRoute, AKeyHeldWhileTheGameIsLeftIsNotHeldWhenItComesBack) {
  start({"--no-launcher"});
  const SDL_Scancode fire = seatKey(1, 4), start2 = seatKey(1, 6);
  send({keyEvent(fire, SDLK_SPACE), keyEvent(start2, SDLK_2), buttonEvent(SDL_BUTTON_LEFT, true)});
  EXPECT_TRUE(loop->screen.heldKeys[fire]);
  EXPECT_TRUE(loop->screen.heldKeys[start2]);
  EXPECT_TRUE(loop->screen.leftHeld);
  EXPECT_TRUE(loop->guns[1].held);
  // Cleared by hand so that the next send, which counts as the following game pass, shows that the
  // flag is not set again while the game goes on.
  loop->screen.heldAtStart = false;
  send({keyEvent(fire, SDLK_SPACE, true, 0, true)});
  EXPECT_TRUE(loop->screen.heldKeys[fire]) << "the next game pass keeps what is held";
  EXPECT_FALSE(loop->screen.heldAtStart);

  // The extra count leaves a gap between two passes of the game's route. The send after it carries
  // no events, so the gap alone makes the route forget the held keys and the button.
  ++loop->passes;  // a pass in the menus
  send({});
  EXPECT_FALSE(loop->screen.heldKeys[fire]) << "the release was never seen: forgotten";
  EXPECT_FALSE(loop->screen.heldKeys[start2]);
  EXPECT_FALSE(loop->screen.leftHeld);
  EXPECT_TRUE(loop->screen.heldAtStart) << "a hold into the game does not skip";

  // A key bound to neither Fire nor Start, so pressing it leaves no mark in heldKeys.
  const SDL_Scancode other = SDL_SCANCODE_F13;
  send({keyEvent(other, SDLK_F13)});
  EXPECT_FALSE(loop->screen.heldKeys[other]) << "only Fire and Start keys are tracked";
}

TEST_F(GameRoute, EachFingerThatComesDownWhileAnotherIsDownReloadsOnce) {
  // One finger event with the reload flag and the number of fingers down expected after it.
  struct Step {
    Uint32 type;
    SDL_TouchID touch;
    int reloads, touches;
  };
  // Traced: the first finger gives 1 touch and no reload, the second and third give 2 and 3 with a
  // reload each. Three releases lead back to 0, and a fourth stays at 0 instead of going negative.
  // The last two rows come from the mouse's and the pen's pseudo-touch devices and change neither
  // value.
  const Step steps[] = {
      {SDL_EVENT_FINGER_DOWN, 7, 0, 1},
      {SDL_EVENT_FINGER_DOWN, 7, 1, 2},
      {SDL_EVENT_FINGER_DOWN, 7, 1, 3},
      {SDL_EVENT_FINGER_UP, 7, 0, 2},
      {SDL_EVENT_FINGER_UP, 7, 0, 1},
      {SDL_EVENT_FINGER_UP, 7, 0, 0},
      {SDL_EVENT_FINGER_UP, 7, 0, 0},
      {SDL_EVENT_FINGER_DOWN, 7, 0, 1},
      {SDL_EVENT_FINGER_DOWN, SDL_MOUSE_TOUCHID, 0, 1},
      {SDL_EVENT_FINGER_DOWN, SDL_PEN_TOUCHID, 0, 1},
  };
  start({"--no-launcher"});
  int n = 0;
  for (const Step& step : steps) {
    // The route sets the flag and this test has no game step to use it up, so it is cleared before
    // each event.
    loop->guns[0].reload = false;
    send({fingerEvent(step.type, step.touch)});
    EXPECT_EQ(loop->guns[0].reload, step.reloads) << "step " << n;
    EXPECT_EQ(loop->screen.touches, step.touches) << "step " << n;
    ++n;
  }

  // Player 2 on the mouse and player 1 on a pad: the touch is player 2's.
  s->settings.p1input = 2;
  s->settings.p2input = 0;
  // The table ended with one finger still down, so this one is the second and asks for a reload.
  send({fingerEvent(SDL_EVENT_FINGER_DOWN)});
  EXPECT_TRUE(loop->guns[1].reload);
  EXPECT_FALSE(loop->guns[0].reload);
}

TEST_F(GameRoute, InTheAttractF11TogglesFullScreenAndAnyOtherKeyLeavesIt) {
  start({"--no-launcher"});
  int leaves = 0;
  // The real leaving is replaced by a counter, and the hook below names the screen the loop has to
  // switch to.
  hooks.leaveGame = [&](vesk::MainLoop&) { ++leaves; };
  hooks.game.backToMenu = [](vesk::MainLoop&) { return vesk::kMenuScreen; };
  loop->attractDemo = true;
  vesk::test::FakeDisplays displays;
  displays.list = {{"A", {0, 0, 1920, 1080}, {vesk::test::FakeDisplays::modeOf(1920, 1080, 60)}}};
  vesk::util::setDisplayBackend(&displays);
  w->window = displays.window();
  send({keyEvent(SDL_SCANCODE_F11, SDLK_F11)});
  // The results are kept in variables so that the window and the display backend can be detached
  // before any check runs. Both point into the local displays object and must not outlive it.
  const bool fullAfter = vesk::util::windowFullscreen(w->window);
  send({keyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, true, SDL_KMOD_RALT)});
  const bool fullAgain = vesk::util::windowFullscreen(w->window);
  w->window = nullptr;
  vesk::util::setDisplayBackend(nullptr);
  // The function returns a reference to state that outlasts the test, so it is put back to -1 by
  // hand.
  vesk::util::fullscreenLive() = -1;
  EXPECT_TRUE(fullAfter) << "F11 toggles full screen";
  EXPECT_FALSE(fullAgain) << "and Alt with Return";
  // Four keys that must not end the attract, in one pass. The A counts as a system combination
  // here because Alt is held, whereas A alone leaves the attract further down.
  send({keyEvent(SDL_SCANCODE_F12, SDLK_F12), keyEvent(SDL_SCANCODE_LALT, SDLK_LALT),
        keyEvent(SDL_SCANCODE_A, SDLK_A, true, SDL_KMOD_LALT), keyEvent(SDL_SCANCODE_F5, SDLK_F5)});
  EXPECT_TRUE(loop->attractDemo) << "F12, Alt and system keys stay in the attract";
  EXPECT_EQ(w->screenState, vesk::kGameScreen);
  EXPECT_EQ(leaves, 0);

  loop->frontendBuilt = true;
  // Origin 2 stands for the Scenes page: leaving must call screenScenes once in addition to
  // returning to the menu screen.
  loop->attractOrigin = 2;
  int scenes = 0;
  hooks.game.screenScenes = [&] { ++scenes; };
  // A ends the attract and the route stops reading there, so B is still in SDL's queue. If the
  // route read on, the menus would lose that key.
  send({keyEvent(SDL_SCANCODE_A, SDLK_A), keyEvent(SDL_SCANCODE_B, SDLK_B)});
  EXPECT_FALSE(loop->attractDemo);
  EXPECT_EQ(w->screenState, vesk::kMenuScreen);
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(scenes, 1) << "an attract of the Scenes page goes back there";
  SDL_Event rest;
  ASSERT_TRUE(SDL_PollEvent(&rest)) << "the events after the change wait for the menus";
  EXPECT_EQ(rest.key.key, SDLK_B);
}

TEST_F(GameRoute, TheWheelAsksForWeaponsOnlyWithTheWeaponsFeatureAndNotPaused) {
  // One wheel event and the change of weapon it asks player 1's seat for, 0 meaning none.
  struct Case {
    bool weapons, paused, twoMouse;
    float y;
    SDL_MouseID mouse;
    int request;
  };
  // Wheel up (y 1) asks for -1, the previous weapon, and wheel down for 1, the next. In two-mouse
  // play an event of mouse 0 is ignored, and a y of 0 asks for nothing.
  const Case cases[] = {
      {false, false, false, 1, 1, 0}, {false, false, false, -1, 1, 0},
      {true, false, false, 1, 1, -1}, {true, false, false, -1, 1, 1},
      {true, true, false, 1, 1, 0},   {true, false, true, 1, 0, 0},
      {true, false, false, 0, 1, 0},
  };
  start({"--no-launcher"});
  for (const Case& c : cases) {
    board.rt.weaponsOn = c.weapons;
    loop->paused = c.paused;
    loop->twoMouse = c.twoMouse;
    // Cleared for each case, or the request of an earlier row would be read as the answer to this
    // one.
    board.rt.weapons.switchRequest = {};
    send({wheelEvent(c.y, c.mouse)});
    EXPECT_EQ(board.rt.weapons.switchRequest[0], c.request)
        << "weapons " << c.weapons << " paused " << c.paused << " y " << c.y << " mouse "
        << c.mouse;
  }
}

TEST_F(GameRoute, WhilePausedOnlyTheSingleStepTheShotAndTheDeveloperLinesWork) {
  // With --dev-lines the lines begin switched on, so a working F1 shows as false below.
  start({"--no-launcher", "--dev-lines"});
  int cycles = 0, joins = 0;
  hooks.game.cycleNetInfo = [&](vesk::MainLoop&, bool) { ++cycles; };
  board.rt.weaponsOn = 1;
  // Action 6 is Start. A digit bound to an action belongs to that action, so the check on key 1
  // would say nothing about weapons if the binding stayed.
  s->settings.keyBinds[0].keys[6] = {0, 0};  // key 1 free for the weapons
  loop->paused = true;
  const SDL_Scancode fire = seatKey(1, 4), reload = seatKey(1, 5), start2 = seatKey(1, 6);
  // All seven keys go through one paused pass: the first three must work, while the weapon, fire,
  // reload and Start keys must leave no trace.
  send({keyEvent(SDL_SCANCODE_N, SDLK_N), keyEvent(SDL_SCANCODE_F12, SDLK_F12),
        keyEvent(SDL_SCANCODE_F1, SDLK_F1), keyEvent(SDL_SCANCODE_1, SDLK_1),
        keyEvent(fire, SDLK_SPACE), keyEvent(reload, SDLK_RSHIFT), keyEvent(start2, SDLK_2)});
  EXPECT_TRUE(loop->stepRequested);
  EXPECT_TRUE(loop->shot.due);
  EXPECT_FALSE(loop->screen.devLines) << "on with --dev-lines, F1 turned them off";
  EXPECT_EQ(board.rt.weapons.switchRequest[0], 0);
  EXPECT_FALSE(loop->guns[1].trigger);
  EXPECT_FALSE(loop->guns[1].reload);
  EXPECT_EQ(board.rt.startLatch[1], 0) << "no join";

  vesk::test::CountingOnline& online = goOnline();
  // F3 is sent twice, paused and then in play, so the count of 1 can only come from the second
  // press.
  send({keyEvent(SDL_SCANCODE_F3, SDLK_F3)});
  EXPECT_EQ(cycles, 0) << "F3 paused";
  loop->paused = false;
  send({keyEvent(SDL_SCANCODE_F3, SDLK_F3)});
  EXPECT_EQ(cycles, 1) << "F3 in play";
  (void)online;
  (void)joins;
}

TEST_F(GameRoute, WeaponRequestsOfflineAndOnline) {
  // The event, the seat it must reach and the value expected there. Offline the value is read from
  // the runtime, online from the input that is sent.
  struct Case {
    bool online;
    int solo;
    SDL_Event event;
    int seat, request;  // the runtime's seat, or the local seat online
  };
  // Offline a digit asks for 99 plus itself, so 4 gives 103, and the wheel gives -1 or 1. Online a
  // digit gives itself plus 2, so 6 gives 8, which leaves 1 and 2 for wheel up and down. With
  // soloSeat2 set, the request goes to seat 1. Ctrl with a digit, and digit 7, ask for nothing.
  const Case cases[] = {
      {false, 0, keyEvent(SDL_SCANCODE_1, SDLK_1), 0, 100},
      {false, 0, keyEvent(SDL_SCANCODE_4, SDLK_4), 0, 103},
      {false, 0, keyEvent(SDL_SCANCODE_6, SDLK_6), 0, 105},
      {false, 0, wheelEvent(1), 0, -1},
      {false, 0, wheelEvent(-1), 0, 1},
      {false, 1, keyEvent(SDL_SCANCODE_3, SDLK_3), 1, 102},
      {false, 1, wheelEvent(-1), 1, 1},
      {false, 0, keyEvent(SDL_SCANCODE_1, SDLK_1, true, SDL_KMOD_LCTRL), 0, 0},
      {false, 0, keyEvent(SDL_SCANCODE_7, SDLK_7), 0, 0},
      {true, 0, keyEvent(SDL_SCANCODE_1, SDLK_1), 0, 3},
      {true, 0, keyEvent(SDL_SCANCODE_6, SDLK_6), 0, 8},
      {true, 0, wheelEvent(1), 0, 1},
      {true, 0, wheelEvent(-1), 0, 2},
  };
  start({"--no-launcher"});
  board.rt.weaponsOn = 1;
  for (vesk::game::KeyBinds& keys : s->settings.keyBinds) keys.keys[6] = {0, 0};  // digits free
  int n = 0;
  for (const Case& c : cases) {
    // Once online, the loop does not go back, so the online rows have to stay at the end of the
    // table.
    if (c.online && !s->online) goOnline();
    board.rt.soloSeat2 = c.solo;
    board.rt.weapons.switchRequest = {};
    loop->onlineInput.weapon = {};
    send({c.event});
    const int got = c.online ? loop->onlineInput.weapon[static_cast<std::size_t>(c.seat)]
                             : board.rt.weapons.switchRequest[static_cast<std::size_t>(c.seat)];
    EXPECT_EQ(got, c.request) << "case " << n;
    ++n;
  }

  // A digit bound to an action is that action's.
  s->online.reset();
  // With the online game gone, key 1 is bound to player 1's Start again: the latch must be set and
  // no weapon asked for.
  s->settings.keyBinds[0].keys[6] = {SDL_SCANCODE_1, 0};
  board.rt.weapons.switchRequest = {};
  send({keyEvent(SDL_SCANCODE_1, SDLK_1)});
  EXPECT_EQ(board.rt.weapons.switchRequest[0], 0);
  EXPECT_EQ(board.rt.startLatch[0], 1) << "player 1's Start";
}

// Player 2's keyboard Start: offline the second seat joins; online it asks
// for this computer's second seat in four-seat co-op when this computer has
// one, else for this computer's player.
TEST_F(GameRoute, PlayerTwosStartKeyJoinsTheSecondSeatOfflineAndOnlineAsThisComputersSeats) {
  // An online game whose second seat on this computer can be chosen, with -1 for none.
  struct Online final : vesk::test::CountingOnline {
    int second = -1;
    int secondSeat() const override { return second; }
  };
  // The last three fields are the three places a join can end up. Each row expects exactly one of
  // them.
  struct Case {
    const char* name;
    bool online, coop4;
    int secondSeat;  // this computer's second seat online, -1 none
    bool joined, local, secondRequest;
  };
  // The second seat is asked for only when the game is four-seat co-op and secondSeat() is not -1.
  // The last row has the co-op but no second seat, so its request falls back to this computer's
  // own player.
  const Case cases[] = {
      {"offline", false, false, -1, true, false, false},
      {"online, one seat a computer", true, false, -1, false, true, false},
      {"online co-op, two seats on this computer", true, true, 1, false, false, true},
      {"online co-op of three or four computers, one seat here", true, true, -1, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start({"--no-launcher"});
    if (c.online) {
      auto online = std::make_unique<Online>();
      online->second = c.secondSeat;
      s->online = std::move(online);
    }
    // Set after start(), which runs anew for each case, and followed by clearing both join records
    // so that only the key below can fill them.
    board.logic.coop4 = c.coop4;
    loop->joins = {};
    board.rt.startLatch = {};
    send({keyEvent(seatKey(1, 6), SDLK_2)});
    EXPECT_EQ(board.rt.startLatch[1] != 0, c.joined);
    // Player 1's latch must stay empty in all rows, as the key belongs to player 2.
    EXPECT_EQ(board.rt.startLatch[0], 0);
    EXPECT_EQ(loop->joins.local, c.local);
    EXPECT_EQ(loop->joins.secondSeat, c.secondRequest);
    s->online.reset();
  }
}

TEST_F(GameRoute, CtrlWithOneOrTwoTogglesTheInfiniteCheatWithTheFrontEndsFlag) {
  start({"--no-launcher"});
  bool cheats = false;
  // Reads the variable at each call, so the flag can be switched on halfway through the test.
  hooks.game.cheatsOn = [&] { return cheats; };
  board.rt.weaponsOn = 1;
  // Both seats begin with 7 so that the cheat can be seen to clear the count of its own seat and
  // leave the other.
  board.rt.seatMostRounds = {7, 7};
  send({keyEvent(SDL_SCANCODE_2, SDLK_2, true, SDL_KMOD_LCTRL)});
  EXPECT_EQ(board.rt.infiniteSeats, 0u) << "without the flag";
  EXPECT_FALSE(board.rt.cheatUsed);
  cheats = true;
  // Cleared so that the check below speaks only of the press made with the flag on.
  board.rt.startLatch = {};
  vesk::test::LogCapture log;
  send({keyEvent(SDL_SCANCODE_2, SDLK_2, true, SDL_KMOD_LCTRL)});
  // A mask with one bit per seat: player 2 is bit 1, hence 2. The second press flips the same bit
  // and gives 0.
  EXPECT_EQ(board.rt.infiniteSeats, 2u);
  EXPECT_TRUE(board.rt.cheatUsed) << "the game keeps no high score";
  EXPECT_EQ(board.rt.seatMostRounds[1], 0);
  EXPECT_EQ(board.rt.seatMostRounds[0], 7);
  EXPECT_EQ(board.rt.startLatch[1], 0) << "not player 2's Start";
  // The right Ctrl key counts like the left one.
  send({keyEvent(SDL_SCANCODE_2, SDLK_2, true, SDL_KMOD_RCTRL)});
  EXPECT_EQ(board.rt.infiniteSeats, 0u);
  EXPECT_TRUE(board.rt.cheatUsed) << "switched off, the score was still made with it";
  EXPECT_TRUE(log.has("cheat: player 2 infinite rounds / lives on"));
  EXPECT_TRUE(log.has("cheat: player 2 infinite rounds / lives off"));
}

TEST_F(GameRoute, NameEntryKeysGoToTheRuntimeOnlyWhileItsNameEntryRuns) {
  // A key with its modifier and the character code the name entry must receive.
  struct Case {
    SDL_Scancode code;
    SDL_Keycode key;
    SDL_Keymod mod;
    int sent;  // -1 none
  };
  // Letters arrive as capitals with or without Shift. The slash key gives '?' without Shift, while
  // the 1 key gives '!' only with it and nothing alone. Both Enter keys give 13. Alt with a
  // letter, and Space, give nothing.
  const Case cases[] = {
      {SDL_SCANCODE_A, SDLK_A, 0, 'A'},
      {SDL_SCANCODE_Z, SDLK_Z, SDL_KMOD_LSHIFT, 'Z'},
      {SDL_SCANCODE_SLASH, SDLK_SLASH, 0, '?'},
      {SDL_SCANCODE_1, SDLK_1, SDL_KMOD_LSHIFT, '!'},
      {SDL_SCANCODE_1, SDLK_1, 0, -1},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0, 9},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 13},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 13},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 8},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, 0, '-'},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0, '.'},
      {SDL_SCANCODE_A, SDLK_A, SDL_KMOD_LALT, -1},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, -1},
  };
  start({"--no-launcher"});
  // All bindings are emptied, since Enter, for one, is player 2's reload by default and could be
  // taken as an action before it reaches the name entry.
  for (vesk::game::KeyBinds& keys : s->settings.keyBinds) keys = {};
  board.mem.set16(vesk::port::A::kMode, 4);
  for (const bool active : {false, true}) {
    // In mode 4, sub-mode 10 is the running name entry. Sub-mode 2 is used as the opposite, where
    // every row must send nothing.
    board.mem.set16(vesk::port::A::kSubMode, active ? 10 : 2);
    for (const Case& c : cases) {
      board.rt.nameKeys.clear();
      send({keyEvent(c.code, c.key, true, c.mod)});
      const std::vector<int> want =
          active && c.sent >= 0 ? std::vector<int>{c.sent} : std::vector<int>{};
      EXPECT_EQ(std::vector<int>(board.rt.nameKeys.begin(), board.rt.nameKeys.end()), want)
          << "key " << c.key << " mod " << c.mod << " active " << active;
    }
  }
  board.mem.set16(vesk::port::A::kSubMode, 2);
  board.rt.nameKeys.clear();
  send({keyEvent(SDL_SCANCODE_A, SDLK_A)});
  // The name entry begins only after the key was sent. The empty pass that follows would deliver
  // the key if the route had stored it.
  board.mem.set16(vesk::port::A::kSubMode, 10);
  send({});
  EXPECT_TRUE(board.rt.nameKeys.empty()) << "a key before the name entry is not kept for it";
}

TEST(SystemKeys, TheScancodesOfTheSystemAndTheVolumeKeyCodes) {
  // Three neighbouring key codes, 0x4000007F to 0x40000081. They match scancodes 127 to 129 with
  // SDL's scancode bit set.
  constexpr SDL_Keycode kMute = 0x4000007F, kVolumeDown = 0x40000081;
  const int system[] = {0, 70, 101, 127, 128, 129, 224, 227, 231, 262, 263, 265, 268, 272};
  for (int code : system)
    EXPECT_TRUE(vesk::isSystemKey(static_cast<SDL_Scancode>(code), SDLK_UNKNOWN)) << code;
  // Most of these sit directly beside a system code, for instance 126 and 130 around 127 to 129,
  // or 223 and 232 around 224 to 231, so a range that is off by one fails here.
  const int game[] = {4, 58, 69, 71, 100, 102, 126, 130, 223, 232, 261, 264, 273};
  for (int code : game)
    EXPECT_FALSE(vesk::isSystemKey(static_cast<SDL_Scancode>(code), SDLK_UNKNOWN)) << code;
  // The scancode is that of the letter A, which is no system key, so the answer has to come from
  // the key code.
  for (SDL_Keycode key : {kMute, kMute + 1, kVolumeDown})
    EXPECT_TRUE(vesk::isSystemKey(SDL_SCANCODE_A, key)) << key;
  for (SDL_Keycode key : {kMute - 1, kVolumeDown + 1, SDLK_A})
    EXPECT_FALSE(vesk::isSystemKey(SDL_SCANCODE_A, key)) << key;
}

TEST(MouseSeats, ASecondMouseIsPlayerTwosOnlyWithItsMouseInputAndAThirdNever) {
  constexpr int kMouse = 0, kKeyboard = 1;
  // A mouse event with both players' input settings at that moment, and the seat it must be given
  // to.
  struct Event {
    const char* what;
    SDL_MouseID mouse;
    int p1input, p2input, seat;
  };
  // The rows share one MouseSeats and depend on their order. Mouse 4 comes while player 2 uses the
  // keyboard and so does not become the second mouse; mouse 5 does and keeps the place, so 6 and 4
  // fall to seat 0. Once player 1 no longer plays with the mouse, even mouse 3 and mouse 0 go to
  // seat 1.
  const Event events[] = {
      {"the first mouse", 3, kMouse, kKeyboard, 0},
      {"a second while player 2 uses the keyboard", 4, kMouse, kKeyboard, 0},
      {"player 2 takes the mouse: the first stays player 1's", 3, kMouse, kMouse, 0},
      {"the first other mouse becomes player 2's", 5, kMouse, kMouse, 1},
      {"again", 5, kMouse, kMouse, 1},
      {"a third mouse", 6, kMouse, kMouse, 0},
      {"the earlier second one", 4, kMouse, kMouse, 0},
      {"a touch while player 1 plays with the mouse", SDL_TOUCH_MOUSEID, kMouse, kMouse, 0},
      {"a touch while player 1 does not", SDL_TOUCH_MOUSEID, kKeyboard, kMouse, 1},
      {"player 1's mouse while player 1 does not", 3, kKeyboard, kMouse, 1},
      {"mouse 0 likewise", 0, kKeyboard, kMouse, 1},
  };
  vesk::MouseSeats mice;
  vesk::test::LogCapture log;
  for (const Event& e : events) EXPECT_EQ(mice.seatOf(e.mouse, e.p1input, e.p2input), e.seat) << e.what;
  // Mouse 5 comes twice but is announced only when it is taken on.
  EXPECT_EQ(log.count("player 2: mouse"), 1);
  EXPECT_TRUE(log.has("player 2: mouse 5"));
}

TEST(MouseSeats, TheDesktopCursorIsNoMouseOfItsOwnForTwoMousePlay) {
  vesk::MouseSeats mice;
  // Mouse 0 and the touch's pseudo-mouse leave no entry, and the repeated 101 is listed once, in
  // the order of first use.
  for (const SDL_MouseID mouse : {SDL_MouseID{0}, SDL_MouseID{101}, SDL_MouseID{0}, SDL_TOUCH_MOUSEID,
                                  SDL_MouseID{101}, SDL_MouseID{202}})
    mice.moved(mouse);
  EXPECT_EQ(mice.used, (std::vector<SDL_MouseID>{101, 202}));
}

TEST_F(GameRoute, AltEnterAndF11AreTheWindowsKeysNotASeatsBinding) {
  start({"--no-launcher"});
  const SDL_Scancode reload2 = SDL_SCANCODE_RETURN;
  // The test's premise. Without this binding the checks that the reload stays off would pass for
  // the wrong reason.
  ASSERT_EQ(s->settings.keyBinds[1].keys[5][1], reload2) << "Enter is player 2's reload";
  send({keyEvent(reload2, SDLK_RETURN, true, SDL_KMOD_LALT)});
  EXPECT_FALSE(loop->guns[1].reload) << "Alt+Enter";
  // F11 is now a real binding of the reload, and the window's use of the key must still win.
  s->settings.keyBinds[1].keys[5][0] = SDL_SCANCODE_F11;
  send({keyEvent(SDL_SCANCODE_F11, SDLK_F11)});
  EXPECT_FALSE(loop->guns[1].reload) << "F11, even when bound";
  // Sent last to show that the binding works, so the two refusals above came from Alt and from
  // F11.
  send({keyEvent(reload2, SDLK_RETURN)});
  EXPECT_TRUE(loop->guns[1].reload) << "Enter alone is player 2's reload";
}

TEST(RelativeAim, HeldWithinATwentiethOfTheHeightAroundTheWindow) {
  vesk::game::GunState gun;
  gun.x = 100;
  gun.y = 50;
  // The margin is 0.05 x 480 = 24 on both axes, so the large move stops at -24, -24. The next move
  // counts from there, not from the lost distance: -24 + 30 = 6 and -24 + 10 = -14.
  vesk::relativeAimMove(gun, -5000, -5000, 640, 480);
  EXPECT_FLOAT_EQ(gun.x, -24) << "far left stops at -0.05 x the height";
  EXPECT_FLOAT_EQ(gun.y, -24);
  vesk::relativeAimMove(gun, 30, 10, 640, 480);
  EXPECT_FLOAT_EQ(gun.x, 6);
  EXPECT_FLOAT_EQ(gun.y, -14);
}

TEST(MouseFactor, SensitivityTenthsFromFiveAndAHalfBelow) {
  // The setting is divided by 10 and held between 0.5 and 2: 7 gives 0.7, while 1 and 4 give 0.5
  // and 35 gives 2.
  const std::pair<int, float> cases[] = {{1, 0.5f},  {4, 0.5f},  {5, 0.5f}, {7, 0.7f},
                                         {10, 1.0f}, {20, 2.0f}, {35, 2.0f}};
  for (const auto& [s, f] : cases) EXPECT_FLOAT_EQ(vesk::mouseFactor(s), f) << s;
}

TEST_F(GameRoute, MouseMotionIsRelativeForASecondMouseAndAbsoluteForTheFirst) {
  start({"--no-launcher"});
  s->settings.p2input = 0;
  s->settings.mousesens2 = 20;
  // The first motion also makes mouse 5 the first mouse, so that mouse 6 below counts as player
  // 2's.
  send({motionEvent(5, 10, 20, 1, 1)});
  EXPECT_FLOAT_EQ(loop->guns[0].x, 10) << "the first mouse aims where it points";
  EXPECT_FLOAT_EQ(loop->guns[0].y, 20);
  loop->guns[1].x = loop->guns[1].y = 30;
  vesk::test::LogCapture log;
  // Both events point to 0, 0, which must be ignored in favour of their relative part. Sensitivity
  // 20 doubles it: from 30, 30 the first event leads to 38, 26, and the second is large enough to
  // reach the far margin.
  send({motionEvent(6, 0, 0, 4, -2), motionEvent(6, 0, 0, 100, 100)});
  EXPECT_FLOAT_EQ(loop->guns[1].x, kWidth + 0.05f * kHeight)
      << "moved by twice and held at the margin";
  EXPECT_FLOAT_EQ(loop->guns[1].y, kHeight + 0.05f * kHeight);
  EXPECT_TRUE(log.has("player 2: mouse 6"));
  send({motionEvent(SDL_TOUCH_MOUSEID, 3, 4, 0, 0)});
  EXPECT_TRUE(loop->guns[0].touch) << "a touch's pseudo-mouse";
  EXPECT_FLOAT_EQ(loop->guns[0].x, 3);
}

TEST_F(GameRoute, ActiveLightGunsTakeTheSystemMouseAndTheirCalibrationKeys) {
  start({"--no-launcher"});
  // Only player 2 has a gun here, yet the system mouse must stop aiming for player 1 as well.
  loop->lightGuns.useGun[1] = true;  // player 2 holds a light gun
  loop->guns[0] = {.x = 5, .y = 5};
  // The event points to 30, so an x still at 5 proves that it was ignored.
  send({motionEvent(1, 30, 40, 25, 35), buttonEvent(SDL_BUTTON_LEFT, true)});
  EXPECT_FLOAT_EQ(loop->guns[0].x, 5) << "the system mouse does not aim";
  EXPECT_FALSE(loop->guns[0].trigger);
  send({motionEvent(SDL_TOUCH_MOUSEID, 30, 40, 0, 0)});
  EXPECT_FLOAT_EQ(loop->guns[0].x, 30) << "a touch still aims";

  loop->paused = true;
  send({keyEvent(SDL_SCANCODE_F9, SDLK_F9)});
  EXPECT_EQ(loop->lightGuns.calibrating, -1) << "no calibration while paused";
  loop->paused = false;
  vesk::test::LogCapture log;
  send({keyEvent(SDL_SCANCODE_F9, SDLK_F9)});
  // Seats count from 0, so 1 is the player 2 of the log line, and -1 means that no calibration
  // runs.
  EXPECT_EQ(loop->lightGuns.calibrating, 1) << "the first seat with a gun";
  EXPECT_TRUE(log.has("light guns: calibration (player 2 first)"));
  send({keyEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)});
  EXPECT_EQ(loop->lightGuns.calibrating, -1) << "Escape cancels it";
  EXPECT_FALSE(loop->pauseInput.toggle) << "and does not pause";
  // The same key again, now with no calibration to cancel, so it reaches the pause.
  send({keyEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)});
  EXPECT_TRUE(loop->pauseInput.toggle);

  loop->lightGuns.useGun[1] = false;
  send({motionEvent(1, 50, 40, 25, 35)});
  EXPECT_FLOAT_EQ(loop->guns[0].x, 50) << "without light guns the mouse aims again";
}

// Which receiver takes an event first: each case lets one receiver take
// it and lists the receivers that saw it.
TEST_F(GameRoute, TheFirstReceiverThatTakesAnEventEndsItsRoute) {
  // The receiver that takes the event, the state of the loop, and the names expected to have seen
  // it, in order.
  struct Case {
    const char* taker;
    bool attract, viewer;
    std::vector<std::string> seen;
  };
  // In play the order is VR, scene viewer, photo mode, pads, and the viewer is asked only while it
  // is open. In the attract the viewer and the pads are passed over, and the pad's menu key is
  // asked instead, so "pads" in the last row names a receiver that is not reached.
  const std::vector<Case> cases = {
      {"vr", false, true, {"vr"}},
      {"viewer", false, true, {"vr", "viewer"}},
      {"photo", false, true, {"vr", "viewer", "photo"}},
      {"pads", false, true, {"vr", "viewer", "photo", "pads"}},
      {"photo", true, true, {"vr", "photo"}},
      {"none", false, false, {"vr", "photo", "pads"}},
      {"pads", true, false, {"vr", "photo", "menu key"}},
  };
  start({"--no-launcher"});
  w->vr = std::make_unique<TestVr>();
  std::vector<std::string> seen;
  std::string taker;
  // Builds a receiver that notes its name and takes the event if it is the chosen one. The name is
  // captured by value because the parameter ends with this call, while seen and taker are shared
  // by reference so that each case can change them.
  const auto receiver = [&](const char* name) {
    return [&, name](const SDL_Event&) {
      seen.push_back(name);
      return taker == name;
    };
  };
  hooks.game.vrEvent = receiver("vr");
  hooks.game.sceneViewerEvent = receiver("viewer");
  hooks.game.photoModeEvent = receiver("photo");
  hooks.game.padEvent = receiver("pads");
  hooks.game.padMenuKey = [&](const SDL_Event&, SDL_Event&) {
    // Does not translate the event into a menu key, so the route goes on with the key as it came.
    seen.push_back("menu key");
    return false;
  };
  bool viewer = false;
  hooks.game.sceneViewer = [&] { return viewer; };
  for (const Case& c : cases) {
    seen.clear();
    taker = c.taker;
    viewer = c.viewer;
    loop->attractDemo = c.attract;
    loop->guns[1].trigger = false;
    send({keyEvent(seatKey(1, 4), SDLK_SPACE, true)});
    EXPECT_EQ(seen, c.seen) << c.taker << " attract " << c.attract << " viewer " << c.viewer;
    // The key is player 2's Fire. The trigger is pulled only in the row where no receiver takes
    // the event, which shows that a taken event does not also reach the game.
    EXPECT_EQ(loop->guns[1].trigger, taker == "none") << c.taker;
  }
  w->vr.reset();
}

}  // namespace
