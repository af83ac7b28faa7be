// Pads moving the menus' pointer with the touchpad and the gyro.
#include "game/input/menu_cursor.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "tests/support/sdl_events.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kPad = 7;
constexpr float kWidth = 640;

SDL_Event touch(Uint32 type, int finger, float x, float y) {
  return test::padTouch(type, finger, x, y, kPad);
}
SDL_Event gyro(std::uint64_t ns, float pitch, float yaw) {
  return test::padSensor(SDL_SENSOR_GYRO, ns, pitch, yaw, 0, kPad);
}
SDL_Event leftTrigger(int value) {
  return test::padAxis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, value, kPad);
}
SDL_Event touchButton(bool down) {
  return test::padButton(SDL_GAMEPAD_BUTTON_TOUCHPAD, down, kPad);
}

TEST(MenuCursor, TheTouchpadMovesFasterForFastSwipes) {
  MenuCursor c;
  const MenuCursorConfig on{true, 0, 100, 100};
  EXPECT_TRUE(c.event(touch(SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN, 0, 0.5f, 0.5f), on, kWidth));
  EXPECT_TRUE(c.event(touch(SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION, 0, 0.51f, 0.5f), on, kWidth));
  float dx, dy;
  bool click;
  ASSERT_TRUE(c.take(dx, dy, click));
  // A slow step: (0.01 × 40 + 1) × 640 × 0.6 per pad width.
  EXPECT_NEAR(dx, 0.01f * 1.4f * kWidth * 0.6f, 1e-3);
  EXPECT_FLOAT_EQ(dy, 0);
  // A fast step moves three times as far as a slow one would.
  c.event(touch(SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION, 0, 0.51f, 0.61f), on, kWidth);
  c.take(dx, dy, click);
  EXPECT_NEAR(dy, 0.11f * 3 * kWidth * 0.6f * 0.6f, 1e-3);
  EXPECT_EQ(c.touchMoves, 2);
  EXPECT_EQ(c.lastPad, kPad);

  // A second finger is used up and moves nothing.
  EXPECT_TRUE(c.event(touch(SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN, 1, 0.1f, 0.1f), on, kWidth));
  EXPECT_TRUE(c.event(touch(SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION, 1, 0.9f, 0.9f), on, kWidth));
  EXPECT_FALSE(c.take(dx, dy, click));
  // After the finger is lifted, a motion counts as a new touch.
  EXPECT_TRUE(c.event(touch(SDL_EVENT_GAMEPAD_TOUCHPAD_UP, 0, 0.5f, 0.6f), on, kWidth));
  EXPECT_TRUE(c.event(touch(SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION, 0, 0.2f, 0.2f), on, kWidth));
  EXPECT_FALSE(c.take(dx, dy, click));

  // Without the setting the touchpad goes on to the pads.
  const MenuCursorConfig off{};
  EXPECT_FALSE(c.event(touch(SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION, 0, 0.3f, 0.2f), off, kWidth));
  EXPECT_FALSE(c.event(touchButton(true), off, kWidth));
}

TEST(MenuCursor, AClickIsTakenOnce) {
  MenuCursor c;
  const MenuCursorConfig on{true, 0, 100, 100};
  EXPECT_TRUE(c.event(touchButton(true), on, kWidth));
  EXPECT_TRUE(c.event(touchButton(false), on, kWidth));
  float dx, dy;
  bool click;
  EXPECT_TRUE(c.take(dx, dy, click));
  EXPECT_TRUE(click);
  EXPECT_FALSE(c.take(dx, dy, click));
  EXPECT_FALSE(click);
  EXPECT_EQ(c.clicks, 1);
}

TEST(MenuCursor, TheGyroMovesWhileTheLeftTriggerIsHeld) {
  MenuCursor c;
  const MenuCursorConfig held{false, 1, 100, 100};
  float dx, dy;
  bool click;
  constexpr std::uint64_t kStep = 10'000'000;  // 10 ms
  EXPECT_FALSE(c.event(gyro(1'000'000'000, 0, 1.0f), held, kWidth));
  EXPECT_FALSE(c.event(gyro(1'000'000'000 + kStep, 0, 1.0f), held, kWidth));
  EXPECT_FALSE(c.take(dx, dy, click));  // tilting alone moves nothing
  EXPECT_FALSE(c.event(leftTrigger(16001), held, kWidth));
  c.event(gyro(1'000'000'000 + 2 * kStep, -0.5f, 1.0f), held, kWidth);
  ASSERT_TRUE(c.take(dx, dy, click));
  // 0.7 rad of turn crosses the menu's width.
  EXPECT_NEAR(dx, -1.0f * 0.01f * kWidth / 0.7f, 1e-3);
  EXPECT_NEAR(dy, 0.5f * 0.01f * kWidth / 0.7f, 1e-3);
  // Rates within ±0.02 rad/s stay still; a gap of a second counts 0.05 s.
  c.event(gyro(1'000'000'000 + 3 * kStep, 0.01f, -0.02f), held, kWidth);
  EXPECT_FALSE(c.take(dx, dy, click));
  const MenuCursorConfig always{false, 2, 200, 50};
  c.event(leftTrigger(0), always, kWidth);
  c.event(gyro(2'000'000'000 + 3 * kStep, 0, 1.0f), always, kWidth);
  c.take(dx, dy, click);
  EXPECT_NEAR(dx, -0.05f * kWidth / 0.7f * 0.5f, 1e-3);
  EXPECT_EQ(c.gyroMoves, 3);
  // A time that goes back moves nothing.
  c.event(gyro(1'000'000'000, 0, 1.0f), always, kWidth);
  EXPECT_FALSE(c.take(dx, dy, click));
}

}  // namespace
}  // namespace vesk::game
