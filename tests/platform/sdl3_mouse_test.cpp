// The layer's cursor, relative-mode and hint calls under the offscreen driver.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Wraps the cursor, window and event tests in an SDL_Init and SDL_Quit of their own, so cursor
// state, window modes and queued events do not carry over from one test to the next. The tests
// compare what the public SDL3 calls give back with what went in: a mode set on one window is read
// from both windows, and pushed motion events are polled out again. The hint test needs no video,
// stands outside the fixture and resets the two hints it sets.
class Sdl3Mouse : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(Sdl3Mouse, CursorVisibilityAndSystemCursors) {
  EXPECT_TRUE(SDL_HideCursor());
  EXPECT_FALSE(SDL_CursorVisible());
  EXPECT_TRUE(SDL_ShowCursor());
  EXPECT_TRUE(SDL_CursorVisible());
  // The COUNT value is one past the last cursor id, so it is the smallest id that must be refused.
  // The error text is read straight away, before another call can replace it.
  EXPECT_EQ(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_COUNT), nullptr);
  EXPECT_STREQ(SDL_GetError(), "Parameter 'id' is invalid");
  // The offscreen driver has no system cursors; either way the calls hold.
  SDL_Cursor* cross = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
  if (cross) {
    EXPECT_TRUE(SDL_SetCursor(cross));
    SDL_DestroyCursor(cross);
  }
}

TEST_F(Sdl3Mouse, RelativeModeIsKeptForEachWindow) {
  SDL_Window* a = SDL_CreateWindow("a", 64, 64, SDL_WINDOW_HIDDEN);
  SDL_Window* b = SDL_CreateWindow("b", 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_TRUE(a && b);
  // A driver may refuse relative mode, so the answer is kept instead of asserted. The getter must
  // agree with it either way.
  const bool supported = SDL_SetWindowRelativeMouseMode(a, true);
  EXPECT_EQ(SDL_GetWindowRelativeMouseMode(a), supported);
  EXPECT_FALSE(SDL_GetWindowRelativeMouseMode(b));
  if (supported) {
    // Window b is switched on before a is switched off, so a mode shared by both windows would
    // show up as a wrong answer for b.
    EXPECT_TRUE(SDL_SetWindowRelativeMouseMode(b, true));
    EXPECT_TRUE(SDL_SetWindowRelativeMouseMode(a, false));
    EXPECT_FALSE(SDL_GetWindowRelativeMouseMode(a));
    EXPECT_TRUE(SDL_GetWindowRelativeMouseMode(b));
    EXPECT_TRUE(SDL_SetWindowRelativeMouseMode(b, false));
  }
  EXPECT_FALSE(SDL_SetWindowRelativeMouseMode(nullptr, true));
  SDL_DestroyWindow(a);
  SDL_DestroyWindow(b);
}

TEST(Sdl3Hints, ActivateWhenShownIsTurnedOverForSdl2) {
  EXPECT_TRUE(SDL_SetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, "0"));
  // The older name has the opposite sense: "0" for activating reads as "1" for not activating,
  // while the SDL3 name still gives back the "0" that was set.
  EXPECT_STREQ(SDL_GetHint("SDL_WINDOW_NO_ACTIVATION_WHEN_SHOWN"), "1");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN), "0");
  // The default passed is the opposite of the expected answer, so a hint that is not found fails
  // the check.
  EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, true));
  EXPECT_TRUE(SDL_SetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, "1"));
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, false));
  EXPECT_TRUE(SDL_ResetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN));
  EXPECT_EQ(SDL_GetHint("SDL_WINDOW_NO_ACTIVATION_WHEN_SHOWN"), nullptr);
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, true));
  EXPECT_TRUE(SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"));
  EXPECT_TRUE(SDL_GetHintBoolean("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", false));
  SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST_F(Sdl3Mouse, TheSystemMouseHasItsOwnIdBesideTheTouchAndPenIds) {
  int count = 0;
  SDL_MouseID* mice = SDL_GetMice(&count);
  ASSERT_NE(mice, nullptr);
  ASSERT_EQ(count, 1);
  const SDL_MouseID id = mice[0];
  // The array belongs to the caller, so the id is copied out before the array is freed.
  SDL_free(mice);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, SDL_TOUCH_MOUSEID);
  EXPECT_NE(id, SDL_PEN_MOUSEID);
  EXPECT_STREQ(SDL_GetMouseNameForID(id), "System mouse");
  EXPECT_EQ(SDL_GetMouseNameForID(id + 1), nullptr);

  // Events carry the id both ways through SDL2's queue; touch stays touch
  // and a pushed mouse 0 stays 0.
  for (const SDL_MouseID which : {id, SDL_TOUCH_MOUSEID, SDL_MouseID{0}}) {
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_MOTION;
    e.motion.which = which;
    ASSERT_TRUE(SDL_PushEvent(&e));
    SDL_Event out{};
    bool seen = false;
    // The queue is drained to its end because other event types may be waiting in it. The last
    // motion polled decides seen.
    while (SDL_PollEvent(&out))
      if (out.type == SDL_EVENT_MOUSE_MOTION) seen = out.motion.which == which;
    EXPECT_TRUE(seen) << which;
  }
}

TEST_F(Sdl3Mouse, PushedMotionsComeBackWithTheirFractions) {
  // SDL2's queue holds whole pixels; the layer gives a pushed motion its
  // fractions back, also when an earlier pushed one was flushed.
  const struct {
    // Halves and quarters are exact in a float, so the comparisons below can ask for equality.
    // -0.25 is the delicate one: cutting off its fraction gives 0, rounding down gives -1.
    float x, y, xrel, yrel;
  } kMoves[] = {{827.5f, 266.25f, -0.5f, 0.75f}, {3, 3, -500, -500}, {-0.25f, 99.75f, 0, 0}};
  const auto pushAll = [&] {
    for (const auto& m : kMoves) {
      SDL_Event e{};
      e.type = SDL_EVENT_MOUSE_MOTION;
      e.motion.which = 101;
      e.motion.x = m.x;
      e.motion.y = m.y;
      e.motion.xrel = m.xrel;
      e.motion.yrel = m.yrel;
      ASSERT_TRUE(SDL_PushEvent(&e));
    }
  };
  pushAll();
  SDL_Event lost{};
  lost.type = SDL_EVENT_MOUSE_MOTION;
  lost.motion.x = 1.5f;
  ASSERT_TRUE(SDL_PushEvent(&lost));
  SDL_FlushEvents(SDL_EVENT_MOUSE_MOTION, SDL_EVENT_MOUSE_MOTION);
  pushAll();
  std::vector<SDL_MouseMotionEvent> seen;
  for (SDL_Event out; SDL_PollEvent(&out);)
    if (out.type == SDL_EVENT_MOUSE_MOTION) seen.push_back(out.motion);
  // Seven motions were pushed and the flush dropped the first four, so the second batch of three
  // must come back, in order.
  ASSERT_EQ(seen.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].which, 101u);
    EXPECT_EQ(seen[i].x, kMoves[i].x);
    EXPECT_EQ(seen[i].y, kMoves[i].y);
    EXPECT_EQ(seen[i].xrel, kMoves[i].xrel);
    EXPECT_EQ(seen[i].yrel, kMoves[i].yrel);
  }
}

}  // namespace
