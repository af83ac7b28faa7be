// The binding capture: keys and pad buttons taken, refused, cancelled and
// timed out, with the messages the menu shows.
#include "game/input/bind_capture.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "tests/support/sdl_events.h"

namespace vesk::game {
namespace {

constexpr int kXbox = 3;

using test::mouseDown;
using test::padAxis;
SDL_Event keyDown(std::int32_t scancode, bool repeat = false) {
  return test::keyEvent(scancode, true, repeat);
}
SDL_Event keyUp(std::int32_t scancode) { return test::keyEvent(scancode, false); }
SDL_Event button(int b) { return test::padButton(b); }
SDL_Event axis(int a, int value) { return padAxis(a, value); }

// Holds what a capture reads and edits: the keys of four players, the pad binds being changed and
// the defaults they start from. A test calls start, then offers events; player is -1 once the
// capture has ended.
class BindCaptureTest : public ::testing::Test {
 protected:
  // The default time of 1500 lies inside the five seconds of a capture started at 1000, so only
  // tests that pass their own time reach the deadline.
  bool offer(const SDL_Event& e, std::uint64_t now = 1500) {
    return capture.event(e, keys, target, defaults, kXbox, now);
  }

  BindCapture capture;
  std::array<KeyBinds, 4> keys{defaultKeys(0), defaultKeys(1), defaultKeys(2), defaultKeys(3)};
  PadBinds target;
  // Only Fire and Reload have buttons here, so a mask copied from the defaults is easy to tell
  // from an edited one. target starts without custom set, which is what makes an edit copy them.
  PadBinds defaults = [] {
    PadBinds d;
    d.masks[0] = 1u | (1u << 7);  // fire: south and R2
    d.masks[1] = 1u << 1;         // reload: east
    return d;
  }();
};

TEST_F(BindCaptureTest, SecondsLeftAndTheTimeout) {
  capture.start(1, 4, false, 1000);
  EXPECT_EQ(capture.message, "Press a key (Esc: cancel)");
  EXPECT_EQ(capture.secondsLeft(1000), 5);
  // The seconds are rounded up: at 5001 there are 999 ms left and the menu still shows 1. It shows
  // 0 only from the deadline, 1000 + 5000 = 6000.
  EXPECT_EQ(capture.secondsLeft(5001), 1);
  EXPECT_EQ(capture.secondsLeft(6000), 0);
  EXPECT_FALSE(capture.tick(5999));
  EXPECT_TRUE(capture.tick(6000));
  EXPECT_EQ(capture.message, "Timed out: nothing changed");
  EXPECT_EQ(capture.player, -1);
  // tick returns true just once, on the call that ends the capture; an idle capture has nothing to
  // time out.
  EXPECT_FALSE(capture.tick(7000));
  EXPECT_EQ(capture.secondsLeft(1000), 0);

  // An event at the deadline ends the capture and is not used.
  capture.start(1, 4, false, 1000);
  EXPECT_FALSE(offer(keyDown(10), 6000));
  EXPECT_EQ(capture.message, "Timed out: nothing changed");
  EXPECT_EQ(keys[1].keys[4], (std::array<std::int32_t, 2>{44, 228}));
  EXPECT_EQ(capture.changes, 0);
  EXPECT_FALSE(offer(keyDown(10)));  // idle: nothing is used
}

TEST_F(BindCaptureTest, KeysAreSetTakenOffAndReportedTwice) {
  struct Case {
    int player;
    std::int32_t key;
    std::array<std::int32_t, 2> fire;
    const char* message;
  };
  // A key the action already has is taken off, and the other moves to the first slot: {44, 228}
  // without 44 is {228, 0}. A new key fills the free slot. A key that another player uses is still
  // bound, but the message warns of it.
  const Case cases[] = {
      {1, 44, {228, 0}, "Space taken off P2 Fire"}, {1, 228, {44, 0}, "R Ctrl taken off P2 Fire"},
      {2, 10, {9, 10}, "G is now P3 Fire"},         {2, 44, {9, 44}, "Space: also P2 Fire!"},
      {0, 44, {44, 0}, "Space: also P2 Fire!"},
  };
  for (const Case& c : cases) {
    keys = {defaultKeys(0), defaultKeys(1), defaultKeys(2), defaultKeys(3)};
    // The keys are reset for each case but the capture is not, so its count of changes is compared
    // with the value before.
    const int before = capture.changes;
    capture.start(c.player, 4, false, 1000);
    EXPECT_TRUE(offer(keyDown(c.key)));
    EXPECT_EQ(keys[static_cast<std::size_t>(c.player)].keys[4], c.fire) << c.message;
    EXPECT_EQ(capture.message, c.message);
    EXPECT_EQ(capture.changes, before + 1);
    EXPECT_EQ(capture.player, -1);
  }
  // A third key replaces the second.
  keys = {defaultKeys(0), defaultKeys(1), defaultKeys(2), defaultKeys(3)};
  // Both slots are full with {44, 228}; the first key stays and 10 takes the place of 228.
  capture.start(1, 4, false, 1000);
  offer(keyDown(10));
  EXPECT_EQ(keys[1].keys[4], (std::array<std::int32_t, 2>{44, 10}));
}

TEST_F(BindCaptureTest, RefusalsCancelsAndIgnoredEvents) {
  const KeyBinds p2 = keys[1];
  capture.start(1, 4, false, 1000);
  // True means the event was used up, even when it binds nothing, so the caller can keep it from
  // the menu. The capture goes on waiting after these four.
  EXPECT_TRUE(offer(keyDown(10, true)));  // a repeat is used and ignored
  EXPECT_TRUE(offer(keyUp(40)));          // the key-up of the menu's Enter
  EXPECT_TRUE(offer(button(SDL_GAMEPAD_BUTTON_SOUTH)));
  EXPECT_TRUE(offer(axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767)));
  EXPECT_EQ(capture.player, 1);
  SDL_Event other{};
  other.type = SDL_EVENT_WINDOW_RESIZED;
  // Events that are neither keys nor pad input are left to the caller and do not end the capture.
  EXPECT_FALSE(offer(other));
  EXPECT_TRUE(offer(keyDown(68)));
  EXPECT_EQ(capture.message, "F11 is fixed (fullscreen)");
  EXPECT_EQ(capture.player, -1);

  struct Cancel {
    bool pad;
    SDL_Event e;
    const char* message;
  };
  const SDL_Event click = mouseDown(1);
  // Esc cancels in both modes. East and Back cancel only shown while a key is awaited; Guide and
  // the touchpad are refused while a pad button is awaited, each with its own message. All of them
  // end the capture.
  const Cancel cancels[] = {
      {false, keyDown(41), "Cancelled"},
      {true, keyDown(41), "Cancelled"},
      {false, click, "Cancelled"},
      {false, button(SDL_GAMEPAD_BUTTON_EAST), "Cancelled"},
      {false, button(SDL_GAMEPAD_BUTTON_BACK), "Cancelled"},
      {true, button(SDL_GAMEPAD_BUTTON_GUIDE), "That button cannot be bound"},
      {true, button(SDL_GAMEPAD_BUTTON_TOUCHPAD),
       "The touchpad click: its own setting (Controller page)"},
  };
  for (const Cancel& c : cancels) {
    capture.start(1, 4, c.pad, 1000);
    EXPECT_TRUE(offer(c.e));
    EXPECT_EQ(capture.message, c.message);
    EXPECT_EQ(capture.player, -1);
  }
  // While a pad button is awaited other keys do nothing.
  capture.start(1, 0, true, 1000);
  EXPECT_TRUE(offer(keyDown(10)));
  EXPECT_EQ(capture.player, 1);
  capture.cancel("");
  EXPECT_EQ(capture.message, "");
  // None of the attempts above may count as a change, touch the player's keys or turn the pad
  // binds into custom ones.
  EXPECT_EQ(capture.changes, 0);
  EXPECT_EQ(keys[1], p2);
  EXPECT_FALSE(target.custom);
}

TEST_F(BindCaptureTest, PadEditsStartFromThePadsDefaults) {
  capture.start(0, 1, true, 1000);
  EXPECT_EQ(capture.message, "Press a pad button (Esc: cancel)");
  EXPECT_TRUE(offer(button(SDL_GAMEPAD_BUTTON_SOUTH)));
  EXPECT_TRUE(target.custom);
  // The first edit copies the defaults before it adds South to Reload. Without the copy Fire would
  // lose South and R2, since target began with empty masks.
  EXPECT_EQ(target.masks[0], 1u | (1u << 7));  // Fire kept its buttons
  EXPECT_EQ(target.masks[1], 1u | (1u << 1));
  EXPECT_EQ(capture.message, "A: also Fire!");

  capture.start(0, 1, true, 1000);
  // The same button again takes its bit off: 3 becomes 2, which leaves East alone.
  offer(button(SDL_GAMEPAD_BUTTON_SOUTH));
  EXPECT_EQ(target.masks[1], 1u << 1);
  EXPECT_EQ(capture.message, "A taken off P1 Pad Reload");

  capture.start(0, 4, true, 1000);
  offer(button(SDL_GAMEPAD_BUTTON_LEFT_PADDLE1));
  EXPECT_EQ(target.masks[4], 1u << 14);
  EXPECT_EQ(capture.message, "Paddle 2 is now P1 Pad Recentre");
  EXPECT_EQ(capture.changes, 3);
}

TEST_F(BindCaptureTest, ATriggerBindsOnlyPastItsPullPoint) {
  // With custom already set the defaults are not copied, so the mask for action 6 starts at 0.
  target.custom = true;
  capture.start(2, 6, true, 1000);
  EXPECT_TRUE(offer(axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 16000)));
  EXPECT_TRUE(offer(axis(SDL_GAMEPAD_AXIS_LEFTX, 32767)));
  EXPECT_EQ(target.masks[6], 0u);
  EXPECT_EQ(capture.player, 2);
  // 16000 is not yet a pull and 16001 is, so the value must exceed 16000. The stick at its full
  // 32767 above binds nothing, as only the triggers count as buttons.
  EXPECT_TRUE(offer(axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 16001)));
  EXPECT_EQ(target.masks[6], 1u << 7);
  EXPECT_EQ(capture.message, "RT is now P3 Pad Precise Aim");
  capture.start(2, 6, true, 1000);
  offer(axis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 20000));
  // Pad buttons gather in a mask, so the left trigger's bit 6 joins the right trigger's bit 7: 128
  // + 64 = 192.
  EXPECT_EQ(target.masks[6], (1u << 7) | (1u << 6));
}

}  // namespace
}  // namespace vesk::game
