// The remotes' buttons as menu keys, pass by pass.
#include "src/loop/wii_menu_keys.h"

#include <gtest/gtest.h>

namespace {

using vesk::RemoteMenuState;
using Keys = std::vector<std::pair<std::string, bool>>;

constexpr std::uint16_t kUp = 0x0800, kDown = 0x0400, kLeft = 0x0100, kRight = 0x0200, kA = 0x0008,
                        kB = 0x0004, kHome = 0x0080;

// One remote with the given buttons, the others left at their defaults. `held` is what is down now
// and `pressed` the fresh edges, so a button kept down from an earlier pass is in `held` alone.
RemoteMenuState remote(int index, std::uint16_t held, std::uint16_t pressed = 0) {
  RemoteMenuState s;
  s.remotes[static_cast<std::size_t>(index)] = {true, true, held, pressed, kHome};
  return s;
}

TEST(RemoteMenuKeys, EachChangedBitIsOneKeyInTheFixedOrder) {
  auto s = vesk::remoteMenuKeys(0, remote(1, kB | kA | kRight | kLeft | kDown | kUp), false, false);
  EXPECT_EQ(s.keys, (Keys{{"Up", true}, {"Down", true}, {"Left", true}, {"Right", true}, {"Return", true},
                          {"Escape", true}}));
  EXPECT_TRUE(s.clearEdges) << "outside the game the edges are cleared";
  // The word of the last pass goes back in as the state to compare with. It was 0x0F0C and is now
  // 0x0400, so five bits are released, and Down, unchanged, sends nothing.
  s = vesk::remoteMenuKeys(s.word, remote(1, kDown), false, false);
  EXPECT_EQ(s.keys, (Keys{{"Up", false}, {"Left", false}, {"Right", false}, {"Return", false},
                          {"Escape", false}}));
  EXPECT_EQ(s.word, kDown);

  RemoteMenuState off = remote(0, kUp);
  off.remotes[0].active = false;
  EXPECT_TRUE(vesk::remoteMenuKeys(0, off, false, false).keys.empty()) << "an inactive remote";
}

TEST(RemoteMenuKeys, WhileARemoteCapturesNoKeysAreSent) {
  RemoteMenuState s = remote(0, kDown | kA);
  s.capturing = true;
  // Without the capture this pass would release Up and press Down and Return, as the old word
  // holds Up and the remote holds Down and A.
  const auto step = vesk::remoteMenuKeys(kUp, s, false, false);
  EXPECT_TRUE(step.keys.empty());
  EXPECT_EQ(step.word, kUp) << "the held word stays for after the capture";
}

TEST(RemoteMenuKeys, AButtonHeldIntoTheGameIsLetGoThere) {
  const auto menus = vesk::remoteMenuKeys(0, remote(0, kA), false, false);
  ASSERT_EQ(menus.keys, (Keys{{"Return", true}}));
  // A is down in both words, so nothing has changed yet. The returned word must still carry it, or
  // the release in the next pass would be lost and Return would stay down.
  auto game = vesk::remoteMenuKeys(menus.word, remote(0, kA), true, false);
  EXPECT_TRUE(game.keys.empty());
  EXPECT_FALSE(game.clearEdges) << "the game's own edges stay";
  game = vesk::remoteMenuKeys(game.word, remote(0, 0), true, false);
  EXPECT_EQ(game.keys, (Keys{{"Return", false}}));
  EXPECT_TRUE(vesk::remoteMenuKeys(game.word, remote(0, kA, kA), true, false).keys.empty())
      << "a press in the game is the game's";
}

TEST(RemoteMenuKeys, ThePointingRemotesAClicksAndThePauseButtonLeavesTheAttract) {
  RemoteMenuState s = remote(2, kA, kA);
  s.pointing = 2;
  auto step = vesk::remoteMenuKeys(0, s, false, false);
  EXPECT_TRUE(step.click);
  EXPECT_TRUE(step.keys.empty()) << "no Return from the pointing remote";

  // In the attract the button gives a press and its release in the same pass, so no later pass has
  // to let Return go. The edges are cleared here, unlike in the game case above.
  step = vesk::remoteMenuKeys(0, remote(3, kHome, kHome), true, true);
  EXPECT_EQ(step.keys, (Keys{{"Return", true}, {"Return", false}}));
  EXPECT_TRUE(step.clearEdges);
}

}  // namespace
