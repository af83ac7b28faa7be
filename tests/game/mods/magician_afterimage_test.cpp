// The Magician's afterimage colours: settings texts, the palette word of each
// kind and the colour of one afterimage draw.
#include <gtest/gtest.h>

#include "game/mods/builtin_mods.h"
#include "tests/support/runtime_board.h"

namespace {

using namespace vesk::game;

constexpr std::uint32_t kAfterimageWord = 0x180248E;
// Start of the rainbow table, 90 words of 16 bits as far as these tests use it.
constexpr std::uint32_t kRainbow = 0xAB120;
constexpr std::uint32_t kBody = 0x560000;

struct MagicianAfterimages : ::testing::Test {
  vesk::test::RuntimeBoard b;
  // The settings are one shared object that outlives a test, so they go back to their defaults
  // here; otherwise the "mod off" checks would depend on which test ran before.
  void TearDown() override { *magicianAfterimageSettings() = MagicianAfterimageSettings{}; }
};

// -2 stands for the rainbow and -1 for the game's own colour, which is also the answer to text
// that can't be read. Names must match in case, so "pink" gives -1. A custom colour needs the #
// and exactly six hex digits, in either case.
TEST_F(MagicianAfterimages, SettingsTextsGiveColourCodes) {
  const struct {
    const char* text;
    int code;
  } cases[] = {{"Rainbow", -2},         {"Original", -1},       {"Pink", 0xFF40C0}, {"pink", -1},
               {"Blue", 0x0040FF},      {"#00ff80", 0x00FF80},  {"#00ff8", -1},     {"#00fg80", -1},
               {"#FFFFFF", 0xFFFFFF},   {"00ff800", -1},        {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(afterimageColour(c.text), c.code) << c.text;

  // With no settings given, both kinds become rainbow.
  magicianAfterimageConfigure(true, {});
  EXPECT_EQ(magicianAfterimageSettings()->colour1, -2);
  EXPECT_EQ(magicianAfterimageSettings()->colour2, -2);
  const struct {
    const char* text;
    float speed;
  } speeds[] = {{"Still", 0.25f}, {"Normal", 0.25f}, {"Slow", 0.1f}, {"Fast", 0.6f}, {"fast", 0.25f}};
  // A speed text that isn't known, including one in the wrong case such as "fast", falls back to
  // 0.25.
  for (const auto& s : speeds) {
    magicianAfterimageConfigure(true, {{"speed", s.text}});
    EXPECT_EQ(magicianAfterimageSettings()->speed, s.speed) << s.text;
  }
}

// A palette word holds red in bits 0-4, green in bits 5-9 and blue in bits 10-14. The first kind
// is known by 0x7EC0 and the second by 0x001F, in both cases with bit 15 ignored.
TEST_F(MagicianAfterimages, ThePaletteWordOfEachKind) {
  EXPECT_EQ(magicianAfterimageWord(0xFEC0, 20), 0xFEC0) << "the mod off";
  magicianAfterimageConfigure(true, {{"afterimage1", "Red"}, {"afterimage2", "Original"}});
  EXPECT_EQ(magicianAfterimageWord(0xFEC0, 20), 0x801F);
  EXPECT_EQ(magicianAfterimageWord(0x7EC0, 20), 0x801F) << "bit 15 set on every word returned";
  EXPECT_EQ(magicianAfterimageWord(0x801F, 20), 0x801F) << "the second kind keeps the game's colour";
  // Words of neither kind come back exactly as passed: 0x1234 does not gain bit 15.
  for (const std::uint16_t other : {0x1234, 0x9234, 0x0000}) EXPECT_EQ(magicianAfterimageWord(other, 20), other);
  magicianAfterimageConfigure(true, {{"afterimage2", "Rainbow"}, {"afterimage1", "#102030"}});
  // Each 8-bit part loses its low three bits: 0x10, 0x20 and 0x30 become 2, 4 and 6.
  EXPECT_EQ(magicianAfterimageWord(0x7EC0, 0), 0x8000 | 2 | (4 << 5) | (6 << 10));
  EXPECT_EQ(magicianAfterimageWord(0x801F, 0), 0x801F) << "red at the start of the wheel";
  // A twelfth of a turn on: half way from red to yellow.
  EXPECT_EQ(magicianAfterimageWord(0x801F, 20), 0x8000 | 31 | (15 << 5));
  // Half a turn on: cyan.
  EXPECT_EQ(magicianAfterimageWord(0x801F, 120), 0x8000 | (31 << 5) | (31 << 10));
}

TEST_F(MagicianAfterimages, EachAfterimageKeepsTheColourOfItsFirstFrame) {
  b.mem.set16(kAfterimageWord, 0x7EC0);
  // Each entry holds its own index, so the word returned, less bit 15, tells which entry was
  // picked.
  for (std::uint32_t i = 0; i < 90; ++i) b.mem.set16(kRainbow + 2 * i, static_cast<std::uint16_t>(i));
  // 0 means "no colour for this draw", which is why a chosen colour needs bit 15: entry 0 comes
  // back as 0x8000.
  EXPECT_EQ(magicianAfterimageItemWord(b.rt, 7200, kBody, false), 0) << "the mod off";
  magicianAfterimageConfigure(true, {});
  b.rt.frameNumber = 100;
  const struct {
    const char* speed;
    std::uint64_t frame;
    std::int16_t fade;
    std::uint16_t entry;
  } cases[] = {
      {"Normal", 100, 255, 500 % 90}, {"Normal", 100, 155, 400 % 90}, {"Normal", 5, 155, 0},
      {"Normal", 100, 260, 500 % 90}, {"Normal", 100, -500, 200 % 90}, {"Slow", 100, 255, 200 % 90},
      {"Fast", 100, 255, 0},
  };
  // At Normal the expected entries fit five per frame: frame 100 at fade 255 gives 500 % 90 = 50.
  // Fade 155 gives 400 % 90 = 40, as if the image began 20 frames earlier, at frame 80. A start
  // before frame 0 gives entry 0, a fade above 255 counts as 255, and a very low fade stops at 200
  // % 90 = 20.
  for (const auto& c : cases) {
    magicianAfterimageConfigure(true, {{"speed", c.speed}});
    b.rt.frameNumber = c.frame;
    // The fade is signed, so -500 is stored as its 16-bit pattern and has to be read back with its
    // sign.
    b.mem.set16(kBody + 736, static_cast<std::uint16_t>(c.fade));
    EXPECT_EQ(magicianAfterimageItemWord(b.rt, 7200, kBody, false), 0x8000 | c.entry)
        << c.speed << " frame " << c.frame << " fade " << c.fade;
  }
  EXPECT_EQ(magicianAfterimageItemWord(b.rt, 7201, kBody, false), 0) << "another model";
  EXPECT_EQ(magicianAfterimageItemWord(b.rt, 7200, 0, false), 0) << "no body";
  EXPECT_EQ(magicianAfterimageItemWord(b.rt, 7200, 0x3000000, false), 0) << "a body outside memory";
  b.mem.set16(kAfterimageWord, 0x1234);
  EXPECT_EQ(magicianAfterimageItemWord(b.rt, 7200, kBody, false), 0) << "no afterimage colour in the palette";

  magicianAfterimageConfigure(true, {{"afterimage2", "Green"}});
  b.mem.set16(kAfterimageWord, 0x001F);
  EXPECT_EQ(magicianAfterimageItemWord(b.rt, 7200, kBody, false), 0) << "a fixed colour comes through the palette";
  // With the last argument true, the fixed colour is returned for the draw itself. The word
  // 0x001F, without bit 15, still counts as the second kind.
  EXPECT_EQ(magicianAfterimageItemWord(b.rt, 7200, kBody, true), 0x8000 | (31 << 5));
}

}  // namespace
