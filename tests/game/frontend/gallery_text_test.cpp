// The gallery pages' records and line breakers: the custom blood colour's
// hex note, the byte-counting wrap with long words, UTF-8 and blank texts,
// and the translated wrap, which breaks by display columns once a language
// file is in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "lang/language.h"
#include "tests/lang/language_fixture.h"

namespace vesk::game {
namespace {

using Lines = std::vector<std::string>;

TEST(GalleryText, BloodHexOnlyForACustomColourWithoutRainbow) {
  const struct {
    int colour;
    int rgb;
    bool rainbow;
    std::string want;
  } cases[] = {
      {5, 0x1a2b3c, false, " #1A2B3C"},
      {5, 0x00000f, false, " #00000F"},
      {5, 0x1a2b3c, true, ""},
      {0, 0x1a2b3c, false, ""},
      {4, 0xffffff, false, ""},
  };
  for (const auto& c : cases) {
    Frontend::GalleryText t;
    t.bloodColor = c.colour;
    t.bloodRgb = c.rgb;
    t.rainbow = c.rainbow;
    EXPECT_EQ(t.bloodHex(), c.want) << c.colour << " " << c.rgb << " " << c.rainbow;
  }
}

TEST(GalleryText, DefaultsAreWhatAPageShowsWithoutAHook) {
  const Frontend::GalleryText g;
  EXPECT_TRUE(g.playing);
  EXPECT_TRUE(g.infoShown);
  EXPECT_TRUE(g.particles);
  EXPECT_EQ(g.bloodRgb, 0xFFFFFF);
  const Frontend::ScenesText s;
  EXPECT_EQ(s.players, 4);
  EXPECT_TRUE(s.pcReady);
  EXPECT_TRUE(s.cleanView);
  EXPECT_TRUE(s.subtitles);
  EXPECT_FALSE(s.pcModels);
}

TEST(WrapText, Cases) {
  const std::string longWord(70, 'w');
  const struct {
    const char* name;
    std::string text;
    std::size_t width;
    Lines want;
  } cases[] = {
      {"fits exactly", "alpha beta", 10, {"alpha beta"}},
      {"one byte over", "alpha betas", 10, {"alpha", "betas"}},
      {"runs of white space are one", "a \t\n  b\r\nc", 10, {"a b c"}},
      {"a long word stands alone, uncut", "to " + longWord + " end", 66, {"to", longWord, "end"}},
      {"blank", " \t \n ", 66, {}},
      {"empty", "", 66, {}},
      // Bytes are counted: each é is two.
      {"UTF-8 counts bytes", "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 10, {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
      {"right-to-left text keeps its order", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", 9,
       {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapText(c.text, c.width), c.want) << c.name;
}

class WrapTr : public test::LanguageTest {
 protected:
  Frontend f;
};

TEST_F(WrapTr, EnglishUsesTheGivenBreaker) {
  EXPECT_EQ(f.wrapTr("alpha beta gamma", 10, wrapText), (Lines{"alpha beta", "gamma"}));
  const Frontend::LineBreaker halves = [](const std::string& s, std::size_t) {
    return Lines{s.substr(0, s.size() / 2), s.substr(s.size() / 2)};
  };
  EXPECT_EQ(f.wrapTr("abcd", 10, halves), (Lines{"ab", "cd"}));
}

TEST_F(WrapTr, ALanguageFileTranslatesAndBreaksByColumns) {
  // Eight columns of two-byte letters fit 8 columns; by bytes (14) they
  // would not.
  use("de", "Old words = \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\n");
  EXPECT_EQ(f.wrapTr("Old words", 8, wrapText), (Lines{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9"}));
  f.noTranslate = true;
  EXPECT_EQ(f.wrapTr("Old words", 8, wrapText), (Lines{"Old", "words"})) << "translation switched off";
}

}  // namespace
}  // namespace vesk::game
