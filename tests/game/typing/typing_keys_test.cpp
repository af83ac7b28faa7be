// Typed keys against prompt characters: case by difficulty, the shift
// grace of a US keyboard, and punctuation typed for the player.
#include <gtest/gtest.h>

#include <string>

#include "game/typing/typing.h"

namespace vesk::game {
namespace {

TEST(TypingKeys, CaseCountsFromTheConfiguredDifficulty) {
  Typing t;
  t.difficulty = 2;
  EXPECT_TRUE(t.same('a', 'A'));
  EXPECT_TRUE(t.same('A', 'a'));
  EXPECT_TRUE(t.same('!', '!'));
  EXPECT_FALSE(t.same('a', 'b'));
  t.difficulty = 3;
  EXPECT_FALSE(t.same('a', 'A'));
  EXPECT_FALSE(t.same('A', 'a'));
  EXPECT_TRUE(t.same('A', 'A'));
  t.config.caseFromDifficulty = 4;
  EXPECT_TRUE(t.same('A', 'a'));
}

TEST(TypingKeys, KeysOutsideAsciiAndBytesOfUtf8NeverMatch) {
  Typing t;
  for (int difficulty : {0, 4}) {
    t.difficulty = difficulty;
    EXPECT_FALSE(t.same(0, 0));
    EXPECT_FALSE(t.same(0xC3, 0xC3));
    EXPECT_FALSE(t.same(0xE9, 0xE9));
    EXPECT_FALSE(t.same('a', 'a' + 256));
    EXPECT_FALSE(t.keyMatches(0xC3, 0xC3, true));
  }
  EXPECT_EQ(Typing::shiftOf(0), 0u);
  EXPECT_EQ(Typing::shiftOf(200), 200u);
  EXPECT_FALSE(Typing::shiftedKey(0));
  EXPECT_FALSE(Typing::shiftedKey(0x21 + 256));
}

TEST(TypingKeys, ShiftPartnersOfAUsKeyboard) {
  const std::string unshifted = "1234567890-=[]\\;',./`", shifted = "!@#$%^&*()_+{}|:\"<>?~";
  for (std::size_t i = 0; i < unshifted.size(); ++i) {
    EXPECT_EQ(Typing::shiftOf(std::uint8_t(unshifted[i])), std::uint8_t(shifted[i])) << unshifted[i];
    EXPECT_TRUE(Typing::shiftedKey(std::uint8_t(shifted[i]))) << shifted[i];
    EXPECT_FALSE(Typing::shiftedKey(std::uint8_t(unshifted[i]))) << unshifted[i];
    EXPECT_EQ(Typing::shiftOf(std::uint8_t(shifted[i])), std::uint8_t(shifted[i]));
  }
  EXPECT_EQ(Typing::shiftOf('q'), std::uint32_t('Q'));
  EXPECT_EQ(Typing::shiftOf('Q'), std::uint32_t('Q'));
  EXPECT_EQ(Typing::shiftOf(' '), std::uint32_t(' '));
  EXPECT_TRUE(Typing::shiftedKey('Z'));
  EXPECT_FALSE(Typing::shiftedKey('z'));
  EXPECT_FALSE(Typing::shiftedKey(' '));
}

TEST(TypingKeys, AKeyJustAfterAShiftedOneMayStandForItsShiftedForm) {
  Typing t;
  t.difficulty = 4;  // exact case
  // The prompt OK: after 'O' (shifted), 'k' types the 'K'.
  EXPECT_TRUE(t.keyMatches('K', 'k', Typing::shiftedKey('O')));
  EXPECT_FALSE(t.keyMatches('K', 'k', Typing::shiftedKey('o')));
  EXPECT_TRUE(t.keyMatches('!', '1', true));
  EXPECT_FALSE(t.keyMatches('!', '1', false));
  EXPECT_TRUE(t.keyMatches('k', 'k', true));   // the plain match still counts
  EXPECT_FALSE(t.keyMatches('k', 'K', true));  // the grace goes one way only
  t.config.shiftGrace = false;
  EXPECT_FALSE(t.keyMatches('K', 'k', true));
}

TEST(TypingKeys, PunctuationIsTypedForThePlayerOnlyWhenAsked) {
  Typing t;
  Typing::Target target;
  target.prompt = "rock'n'roll";
  target.typed = 4;
  t.skipPunct(target);
  EXPECT_EQ(target.typed, 4u);
  t.config.autoSkipPunctuation = true;
  t.skipPunct(target);
  EXPECT_EQ(target.typed, 5u);  // over the apostrophe, stopping at the n
  struct Case {
    const char* prompt;
    std::size_t from, to;
  } cases[] = {
      {"...go", 0, 3},
      {"a - b", 1, 1},            // a blank is never skipped
      {"caf\xC3\xA9!", 3, 6},     // bytes of a UTF-8 letter are skipped over
      {"end.", 3, 4},             // up to the end, no further
      {"", 0, 0},
  };
  for (const auto& k : cases) {
    target.prompt = k.prompt;
    target.typed = k.from;
    t.skipPunct(target);
    EXPECT_EQ(target.typed, k.to) << k.prompt;
  }
  EXPECT_FALSE(t.skippable(' '));
  EXPECT_FALSE(t.skippable('7'));
  EXPECT_TRUE(t.skippable(0xFF));
}

}  // namespace
}  // namespace vesk::game
