// The key script: what each pass does, a key's release at the pass after its
// press, screenshot names that are plain file names only, and the key events
// as they come out of SDL's queue.
#include "src/loop/key_script.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

using Strings = std::vector<std::string>;

// A script's text is turned into presses, releases, shots and a quit for each pass, and pushKey is
// checked separately through SDL's real event queue. The script is asked for its passes in rising
// order, because a press handed out by one call to at() is remembered and comes back as a release
// from a later one.
TEST(KeyScript, PassesPressesReleasesShotsAndQuit) {
  vesk::test::LogCapture log;
  vesk::KeyScript script("3:Down Return;4:Up;6:shot=door shot=../x quit;bad;9:");
  EXPECT_TRUE(script.scripted());
  EXPECT_EQ(script.at(1).down, Strings{});
  const auto three = script.at(3);
  EXPECT_EQ(three.down, (Strings{"Down", "Return"}));
  EXPECT_EQ(three.up, Strings{});
  const auto four = script.at(4);
  EXPECT_EQ(four.down, Strings{"Up"});
  EXPECT_EQ(four.up, (Strings{"Down", "Return"})) << "released at the next pass";
  const auto five = script.at(5);
  EXPECT_EQ(five.up, Strings{"Up"});
  EXPECT_EQ(five.down, Strings{});
  const auto six = script.at(6);
  EXPECT_EQ(six.up, Strings{});
  EXPECT_EQ(six.shots, Strings{"door"});
  EXPECT_TRUE(six.quit);
  EXPECT_EQ(log.count("key script: shot=../x: a screenshot takes a plain file name"), 1);
  // Asking for pass 4 again shows that at() uses up its state: Down and Return were already
  // released by the first call.
  EXPECT_FALSE(script.at(4).up.size()) << "a release happens once";
  EXPECT_FALSE(vesk::KeyScript("").scripted());
}

struct KeyEvents : ::testing::Test {
  // SDL counts the starts of a subsystem, so each start here is paired with one quit in TearDown.
  void SetUp() override { ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(KeyEvents, APushedKeyArrivesWithItsScanCodeAndKey) {
  // Key events left in the queue would upset the exact count of two below.
  SDL_FlushEvents(SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP);
  ASSERT_TRUE(vesk::pushKey("Return", true, 7));
  ASSERT_TRUE(vesk::pushKey("A", false, 7));
  EXPECT_FALSE(vesk::pushKey("NoSuchKey", true, 7));
  SDL_Event e;
  std::vector<SDL_KeyboardEvent> keys;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP) keys.push_back(e.key);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].type, SDL_EVENT_KEY_DOWN);
  EXPECT_TRUE(keys[0].down);
  EXPECT_EQ(keys[0].scancode, SDL_SCANCODE_RETURN);
  EXPECT_EQ(keys[0].key, SDL_Keycode{'\r'});
  EXPECT_EQ(keys[0].windowID, 7u);
  EXPECT_EQ(keys[1].type, SDL_EVENT_KEY_UP);
  EXPECT_EQ(keys[1].scancode, SDL_SCANCODE_A);
  // The key code is the unshifted character, so the name "A" gives a lower-case 'a'.
  EXPECT_EQ(keys[1].key, SDL_Keycode{'a'});
}

}  // namespace
