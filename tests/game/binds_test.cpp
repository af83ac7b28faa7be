// Binding lines of launcher.ini.
#include "game/input/binds.h"

#include <gtest/gtest.h>

namespace {

using namespace vesk::game;

struct Seats {
  std::array<KeyBinds, 4> keys{defaultKeys(0), defaultKeys(1), defaultKeys(2), defaultKeys(3)};
  std::array<PadBinds, 4> pads{};
};

TEST(Binds, OnlyChangedBindingsAreWritten) {
  Seats s;
  EXPECT_EQ(bindsIni(s.keys.data(), s.pads.data()), "");
  s.keys[1].keys[4] = {44, 0};
  EXPECT_EQ(bindsIni(s.keys.data(), s.pads.data()), "\nkey2.fire=44");
  s.keys[1].keys[4] = {0, 0};
  s.keys[0].keys[6] = {0, 30};  // the same key in the other slot is a change
  s.pads[2].custom = true;
  s.pads[2].masks[6] = 1u | (1u << 7) | (1u << 20);
  EXPECT_EQ(bindsIni(s.keys.data(), s.pads.data()),
            "\nkey1.start=30\nkey2.fire=\npadbind3.fire=\npadbind3.reload=\npadbind3.start="
            "\npadbind3.pause="
            "\npadbind3.recentre=\npadbind3.gyrohold=\npadbind3.precise=south,r2,right");
}

TEST(Binds, LinesReadBack) {
  const struct {
    const char* key;
    const char* value;
    bool taken;
    std::array<std::int32_t, 2> fire3;  // player 3's Fire afterwards
  } cases[] = {
      {"key3.fire", " 9 , 44 ,\r", true, {9, 44}},
      {"key3.fire", "41,9", true, {9, 0}},
      {"key3.fire", "0,600,9,44,21", true, {9, 44}},
      {"key3.fire", "x", true, {0, 0}},
      {"key3.jump", "21", true, {9, 0}},
      {"key5.fire", "21", false, {9, 0}},
      {"key1fire", "21", false, {9, 0}},
      {"KEY3.fire", "21", false, {9, 0}},
      {"keyboard", "21", false, {9, 0}},
      {"key3.", "21", false, {9, 0}},
  };
  for (const auto& c : cases) {
    Seats s;
    EXPECT_EQ(bindsIniLine(c.key, c.value, s.keys.data(), s.pads.data()), c.taken)
        << c.key << "=" << c.value;
    EXPECT_EQ(s.keys[2].keys[4], c.fire3) << c.key << "=" << c.value;
  }

  Seats s;
  s.pads[3].masks[0] = 5;
  EXPECT_TRUE(bindsIniLine("padbind4.precise", "south,foo,r2", s.keys.data(), s.pads.data()));
  EXPECT_TRUE(s.pads[3].custom);
  EXPECT_EQ(s.pads[3].masks[6], 1u | (1u << 7));
  EXPECT_EQ(s.pads[3].masks[0], 5u);
  EXPECT_FALSE(bindsIniLine("padbind4precise", "south", s.keys.data(), s.pads.data()));

  // What was written reads back into fresh bindings.
  Seats a;
  a.keys[0].keys[4] = {9, 0};
  a.keys[3].keys[5] = {99, 28};
  a.pads[0].custom = true;
  Seats b;
  const std::string text = bindsIni(a.keys.data(), a.pads.data());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at + 1), text.size());
    const std::string line = text.substr(at + 1, end - at - 1);
    EXPECT_TRUE(bindsIniLine(line.substr(0, line.find('=')), line.substr(line.find('=') + 1),
                             b.keys.data(), b.pads.data()));
    at = end;
  }
  EXPECT_EQ(b.keys, a.keys);
  EXPECT_EQ(b.pads, a.pads);
}

TEST(Binds, FixedKeys) {
  EXPECT_STREQ(keyFixed(41), "the pause");
  EXPECT_EQ(keyFixed(42), nullptr);
  EXPECT_STREQ(keyFixed(600), "unknown key");
  EXPECT_STREQ(keyFixed(0), "unknown key");
  EXPECT_STREQ(keyFixed(231), "Windows");
}

}  // namespace
