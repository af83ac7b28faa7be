// Key and pad bindings: their names, lists and clashes, and their lines in
// launcher.ini.
#include "game/input/binds.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

namespace {

using namespace vesk::game;

// Bindings are pushed through their ini text, display names and clash lookups, and the results
// compared with literal strings and raw slot values. The tests that read or write ini text start
// from a Seats, whose keys hold each player's defaults and whose pads are not custom. bindsIni
// turns those arrays into text and bindsIniLine edits them in place, so lines fed to one Seats add
// up. Players count from 1 in the text but from 0 in the arrays.
struct Seats {
  std::array<KeyBinds, 4> keys{defaultKeys(0), defaultKeys(1), defaultKeys(2), defaultKeys(3)};
  std::array<PadBinds, 4> pads{};
};

TEST(Binds, OnlyChangedBindingsAreWritten) {
  Seats s;
  EXPECT_EQ(bindsIni(s.keys.data(), s.pads.data()), "");
  // Index 4 is Fire, which defaults to Space and R Ctrl for this player. Dropping the second key
  // is the change, and the empty slot 0 is not written.
  s.keys[1].keys[4] = {44, 0};
  EXPECT_EQ(bindsIni(s.keys.data(), s.pads.data()), "\nkey2.fire=44");
  // A cleared action still gets a line with an empty value, otherwise reading back would restore
  // the default.
  s.keys[1].keys[4] = {0, 0};
  s.keys[0].keys[6] = {0, 30};  // the same key in the other slot is a change
  s.pads[2].custom = true;
  // Bits 0, 7 and 20 come out as south, r2 and right, in bit order. A custom pad writes all seven
  // actions, the empty ones too.
  s.pads[2].masks[6] = 1u | (1u << 7) | (1u << 20);
  EXPECT_EQ(bindsIni(s.keys.data(), s.pads.data()),
            "\nkey1.start=30\nkey2.fire=\npadbind3.fire=\npadbind3.reload=\npadbind3.start="
            "\npadbind3.pause="
            "\npadbind3.recentre=\npadbind3.gyrohold=\npadbind3.precise=south,r2,right");
}

TEST(Binds, LinesReadBack) {
  // Unusable entries are dropped and the rest move up: in "0,600,9,44,21" 0 and 600 go, 9 and 44
  // fill both slots, and 21 finds none left. An unknown action is taken but changes nothing, while
  // a wrong prefix or player number is refused.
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
    // Fresh for each case, so {9, 0} is the untouched default and not left over from an earlier
    // line.
    Seats s;
    EXPECT_EQ(bindsIniLine(c.key, c.value, s.keys.data(), s.pads.data()), c.taken)
        << c.key << "=" << c.value;
    EXPECT_EQ(s.keys[2].keys[4], c.fire3) << c.key << "=" << c.value;
  }

  Seats s;
  // A mask set beforehand shows that a line for one action turns custom on and leaves the other
  // masks alone.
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
  // Custom with empty masks must survive too: its lines have no values, yet reading them sets the
  // flag.
  a.pads[0].custom = true;
  Seats b;
  const std::string text = bindsIni(a.keys.data(), a.pads.data());
  // Each line begins with its newline, so at rests on one and the text starts at at + 1. The last
  // line has no newline after it, and min turns npos into the text's size.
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

// A null result means the key may be bound; otherwise the text says what holds it.
TEST(Binds, FixedKeys) {
  EXPECT_STREQ(keyFixed(41), "the pause");
  EXPECT_EQ(keyFixed(42), nullptr);
  EXPECT_STREQ(keyFixed(600), "unknown key");
  EXPECT_STREQ(keyFixed(0), "unknown key");
  EXPECT_STREQ(keyFixed(231), "Windows");
}

TEST(Binds, KeyNamesFromSdlsTable) {
  struct Case {
    std::int32_t scancode;
    const char* name;
  };
  const Case cases[] = {
      {0, "-"},         {40, "Enter"}, {228, "R Ctrl"}, {99, "Kp ."},     {96, "Kp 8"},
      {225, "L Shift"}, {82, "Up"},    {44, "Space"},   {500, "Key 500"}, {4, "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(keyName(c.scancode), c.name) << c.scancode;
  // SDL's longer names are cut to 10 bytes: "ScrollLock" (71) has 10 and
  // stays whole, "Application" (101) has 11 and loses one.
  EXPECT_EQ(keyName(71), "ScrollLock");
  EXPECT_EQ(keyName(101), "Applicatio");
}

TEST(Binds, KeyListsAndClashes) {
  const std::array<KeyBinds, 4> keys{defaultKeys(0), defaultKeys(1), defaultKeys(2),
                                     defaultKeys(3)};
  EXPECT_EQ(keyList(keys[1], 4), "Space, R Ctrl");
  EXPECT_EQ(keyList(keys[0], 4), "-");
  KeyBinds second{};
  second.keys[5] = {0, 21};  // slot 1 alone still lists
  EXPECT_EQ(keyList(second, 5), "R");
  // An index past the last action gives an empty string, not null.
  EXPECT_EQ(keyActionName(8), std::string());
  EXPECT_STREQ(keyActionName(0), "Aim Up");

  EXPECT_EQ(keyClash(keys, 1, 4, 44), "");  // Space only on the edited action
  EXPECT_EQ(keyClash(keys, 2, 4, 44), "P2 Fire");
  // 0 marks an empty slot, so it must not clash with the other empty slots.
  EXPECT_EQ(keyClash(keys, 2, 4, 0), "");
  std::array<KeyBinds, 4> twice = keys;
  twice[2].keys[6] = {30, 0};  // P3 Start on 1 as well as P1 Start
  EXPECT_EQ(keyClash(twice, 1, 4, 30), "P1 Start, P3 Start");
  EXPECT_EQ(keyClash(twice, 0, 7, 30), "P1 Start, P3 Start");  // the player's own other action
}

TEST(Binds, PadInputsAndLists) {
  EXPECT_EQ(padInputOf(SDL_GAMEPAD_BUTTON_GUIDE), -1);
  EXPECT_EQ(padInputOf(SDL_GAMEPAD_BUTTON_TOUCHPAD), -1);
  EXPECT_EQ(padInputOf(SDL_GAMEPAD_BUTTON_MISC2), -1);
  EXPECT_EQ(padInputOf(SDL_GAMEPAD_BUTTON_INVALID), -1);
  EXPECT_EQ(padInputOf(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER), 4);
  EXPECT_EQ(padInputOf(SDL_GAMEPAD_BUTTON_LEFT_PADDLE1), 14);
  EXPECT_EQ(padInputOf(SDL_GAMEPAD_BUTTON_DPAD_RIGHT), 20);
  // An input with an empty key could not be named in a padbind line.
  for (int i = 0; i < kPadInputs; ++i) EXPECT_NE(*padInputKey(i), 0) << i;
  EXPECT_STREQ(padInputKey(7), "r2");
  EXPECT_STREQ(padInputKey(21), "");
  EXPECT_STREQ(padActionName(6), "Precise Aim");
  EXPECT_STREQ(padActionName(7), "");

  // The second argument picks the label set: the same mask reads RT, LT, A for 3 and R2, L2, Cross
  // for 6.
  EXPECT_EQ(padList(0, 3), "-");
  EXPECT_EQ(padList(1u | (1u << 6) | (1u << 7), 3), "RT, LT, A");  // right before left, then south
  EXPECT_EQ(padList(1u | (1u << 6) | (1u << 7), 6), "R2, L2, Cross");
  // R1, L1 and the four face buttons of a PlayStation pad: 18 bytes and "..".
  const std::string cut = padList(0x3Fu, 6);
  EXPECT_EQ(cut, "R1, L1, Cross, Cir..");
  EXPECT_EQ(cut.size(), 20u);
  EXPECT_EQ(padList(1u << 12, 6), "Mic");
}

TEST(Binds, PadBindsCompareOnlyCustomMasks) {
  PadBinds a, b;
  b.masks[0] = 7;
  EXPECT_EQ(a, b);  // neither is custom: the masks mean nothing
  b.custom = true;
  EXPECT_NE(a, b);
  a.custom = true;
  // Both are custom now, so the masks count, and 7 differs from 0.
  EXPECT_NE(a, b);
  a.masks[0] = 7;
  EXPECT_EQ(a, b);
}

}  // namespace
