// PC Mode's characters as the pages show them: the character table, names
// fitted into their room in the classic fonts (translated too), the extra
// characters' notes and their portraits handed in at run time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/pc_characters.h"
#include "tests/lang/language_fixture.h"
#include "tests/support/menu_art.h"

namespace vesk::game {
namespace {

// Checks a character lookup by id and the front end calls that build on it. Ids 0 to 6 are full
// records, while the higher ones tested here name a base whose rules and notes they share. The
// name tests write into a scratch widget and compare the text, style, height and room left there.
// The portrait test depends on its order: it looks an id up before, between and after stores,
// because lookups go through a cache that a store has to refresh.
constexpr std::uint32_t kLarge = 0x20020, kSmall = 0x800020;

TEST(PcCharacters, TheBuiltInRecordsAndTheExtraCharactersOverTheirBase) {
  const struct {
    int id;
    const char* name;
    int big, small, hitPoints, chamber;
    float damage;
    int reload;
    float hitSize;
  } kBuiltIn[] = {
      {0, "NULL PLAYER", 239, 245, 5, 8, 1.0f, 250, 1.0f}, {1, "Vardell", 239, 245, 3, 6, 1.0f, 0, 1.0f},
      {2, "G", 237, 243, 3, 2, 4.0f, 250, 1.2f},           {3, "Vardell 2", 240, 246, 2, 12, 1.0f, 0, 0.8f},
      {4, "G 2", 238, 244, 5, 6, 0.5f, 250, 1.2f},         {5, "Tamsel", 241, 247, 4, 12, 0.5f, 500, 0.8f},
      {6, "Researcher", 242, 248, 2, 10, 1.5f, 500, 1.0f},
  };
  for (const auto& c : kBuiltIn) {
    const PcCharacter got = pcCharacter(c.id);
    EXPECT_STREQ(got.name, c.name) << c.id;
    EXPECT_EQ(got.bigPortrait, c.big) << c.id;
    EXPECT_EQ(got.smallPortrait, c.small) << c.id;
    EXPECT_EQ(got.hitPoints, c.hitPoints) << c.id;
    EXPECT_EQ(got.chamber, c.chamber) << c.id;
    EXPECT_FLOAT_EQ(got.bulletDamage, c.damage) << c.id;
    EXPECT_EQ(got.reloadTime, c.reload) << c.id;
    EXPECT_FLOAT_EQ(got.hitSize, c.hitSize) << c.id;
    // A base and a body type of -1 mark a record that stands on its own; the extra characters
    // carry real values in both.
    EXPECT_EQ(got.base, -1) << c.id;
    EXPECT_EQ(got.bodyType, -1) << c.id;
  }
  const struct {
    int id;
    const char* name;
    int base;
    bool ownModel;
    int bodyType;
  } kExtra[] = {
      {7, "Researcher (1)", 6, true, 17},         {12, "Researcher (6)", 6, true, 49},
      {13, "Researcher (woman)", 5, true, 23},    {14, "Researcher (woman, 2)", 5, true, 25},
      {16, "Researcher (woman, 4)", 5, true, 27}, {17, "Dr. Morthane", 6, true, 60},
      {18, "Dr. Morthane (Dead)", 6, true, 78},   {19, "Tamsel (zombie)", 5, false, 67},
  };
  for (const auto& c : kExtra) {
    const PcCharacter got = pcCharacter(c.id), base = pcCharacter(c.base);
    EXPECT_STREQ(got.name, c.name) << c.id;
    EXPECT_EQ(got.base, c.base) << c.id;
    EXPECT_EQ(got.ownModel, c.ownModel) << c.id;
    EXPECT_EQ(got.bodyType, c.bodyType) << c.id;
    EXPECT_EQ(got.hitPoints, base.hitPoints) << c.id << ": the base character's rules";
    EXPECT_EQ(got.chamber, base.chamber) << c.id;
    // The record still carries its base's portrait number, yet pcPortraitId gives 0 for an extra
    // character until a picture is stored, so the two must not be used interchangeably.
    EXPECT_EQ(got.bigPortrait, base.bigPortrait) << c.id;
  }
  // Ids just past either end, and one far out, fall back to record 1 and not to record 0. The name
  // has to be compared because those two records share their portraits.
  for (const int outside : {-1, 20, 1000}) EXPECT_STREQ(pcCharacter(outside).name, "Vardell") << outside;
}

// A front end with the classic fonts of the tests: large glyphs 11 units a
// character, small ones 7, a space 8 in both.
class PcModeTexts : public test::LanguageTest {
 protected:
  PcModeTexts() { test::addMenuFonts(f.menuSprites); }

  struct Fitted {
    std::string text;
    std::uint32_t style;
    int y, maxTextWidth;
  };
  // Runs pcNameText on a fresh widget whose top is at 100, so the returned y shows whether the
  // name was moved down. The room is passed apart from the widget's own width of 160.
  Fitted fit(int ch, int room) {
    Widget* w = f.widgetNew();
    f.setRect(w, 10, 100, 160, 24);
    f.pcNameText(w, ch, room);
    // The two styles share the bit 0x20 and differ in one other bit each. Masking with both means
    // that a result equal to one constant also proves the other style's bit is clear.
    return {w->text, w->flags & (kLarge | kSmall), w->y, w->maxTextWidth};
  }

  Frontend f;
};

// The small font has to fit in the room less 12. For 15 in 102 that leaves 90: "Researcher W3"
// takes 12 * 7 + 8 = 92, "R. (woman, 3)" takes 93, and ". (woman, 3)" takes 86 and is kept. For 6
// in 60 it leaves 48: "Resear." is 49 wide, "Resea." 42.
TEST_F(PcModeTexts, ANameIsLargeWhenItFitsElseSmallAndLowerElseShortened) {
  const struct {
    int ch, room;
    const char* text;
    bool small;
  } kCases[] = {
      {1, 77, "Vardell", false},                 // 77 wide in the large font
      {3, 95, "Vardell 2", true},                // 96 large, 64 small: the small one within 95 - 12
      {3, 76, "Vardell 2", true},                // 64 small, just within 76 - 12
      {14, 104, "Researcher W2", true},          // the woman form first
      {13, 104, "Researcher W", true},           // without a digit
      {15, 102, ". (woman, 3)", true},           // W3 is 92 wide: base cut down to nothing
      {18, 122, "Morthane (Dead)", true},        // without its first word
      {19, 112, "Tams. (zombie)", true},         // cut until it fits, the tail kept
      {6, 60, "Resea.", true},                   // no tail: a period ends the cut name
      {6, 12, ".", true},                        // no character can stay
  };
  for (const auto& c : kCases) {
    const Fitted got = fit(c.ch, c.room);
    EXPECT_EQ(got.text, c.text) << c.ch << " in " << c.room;
    EXPECT_EQ(got.style, c.small ? kSmall : kLarge) << c.ch << " in " << c.room;
    // A small name sits 7 units lower than a large one in the same widget.
    EXPECT_EQ(got.y, c.small ? 107 : 100) << c.ch << " in " << c.room;
    // The widget gets the full room, not the room less 12 that the small font was measured
    // against.
    EXPECT_EQ(got.maxTextWidth, c.room) << c.ch << " in " << c.room;
  }
}

TEST_F(PcModeTexts, TranslatedNamesAreFittedByTheirTranslation) {
  use("de", "Researcher = Forscherin\nTamsel (zombie) = Zé (zombie)\n");
  // A narrow period and a wide é in the small font: the cut must take the
  // whole two-byte letter, or the broken byte left would show as a "?".
  test::addSolid(f.menuSprites, 890 + '.' - 32, 2, 10, 0xA0A0A0);
  // The letter is two bytes in UTF-8 but one glyph, found by its code 0xE9 with an offset of 96,
  // where the period uses 32.
  test::addSolid(f.menuSprites, 890 + 0xE9 - 96, 20, 10, 0xA0A0A0);
  EXPECT_EQ(fit(16, 104).text, "Forscherin W4") << "the woman form's prefix translated";
  // "Zé (zombie)" is 92 wide in the small font, "Z. (zombie)" 74 and
  // "Z?. (zombie)" 81.
  EXPECT_EQ(fit(19, 93).text, "Z. (zombie)");
  // A room of 104 leaves 92, exactly the width of the translated name, so nothing is cut and the
  // widget keeps the English text. Only a shortened name is stored already translated.
  const Fitted fits = fit(19, 104);
  EXPECT_EQ(fits.text, "Tamsel (zombie)") << "the English name, translated when drawn";
  EXPECT_EQ(fits.style, kSmall);
  f.noTranslate = true;
  EXPECT_EQ(fit(16, 104).text, "Researcher W4") << "nothing translated while the widget's texts are";
}

TEST_F(PcModeTexts, ANameInAScriptOfTheTrueTypeFontsIsNeverShortened) {
  root.copy(test::kDejaVu, "data/fonts/DejaVuSans.ttf");
  use("ru", "lang.font = DejaVuSans.ttf\nDr. Morthane (Dead) = Доктор Мортейн (мёртвый)\n");
  // A room of 20 would leave 8 units in the classic small font and force a cut. Here the name
  // stays whole, large and at its original height.
  const Fitted got = fit(18, 20);
  EXPECT_EQ(got.text, "Dr. Morthane (Dead)");
  EXPECT_EQ(got.style, kLarge);
  EXPECT_EQ(got.y, 100);
  EXPECT_EQ(got.maxTextWidth, 20) << "the front end shrinks it into its room";
}

// The ids on both sides of each limit are tried: 6 and 7, 19 and 20. The third line belongs to 19,
// the one extra character in the record test without a model of its own.
TEST_F(PcModeTexts, OnlyTheExtraCharactersHaveNotes) {
  using Lines = std::vector<std::string>;
  const Lines researcher = {"Extra Characters", "Plays as Researcher"},
              tamsel = {"Extra Characters", "Plays as Tamsel"};
  const struct {
    int ch;
    Lines notes;
  } kCases[] = {
      {-1, {}},
      {0, {}},
      {5, {}},
      {6, {}},
      {7, researcher},
      {12, researcher},
      {13, tamsel},
      {16, tamsel},
      {17, researcher},
      {18, researcher},
      {19, {"Extra Characters", "Plays as Tamsel", "PC models: Tamsel's body"}},
      {20, {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(f.pcExtraNotes(c.ch), c.notes) << c.ch;
}

// Opaque RGBA with green and blue at 255. The red value tells pictures apart, so byte 0 of a
// fetched image shows which one was stored.
std::vector<std::uint8_t> picture(int w, int h, std::uint8_t red) {
  std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4, 255);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
  return rgba;
}

TEST_F(PcModeTexts, BuiltInPortraitsAreSpritesAndExtraOnesExistOnceStored) {
  EXPECT_EQ(f.pcPortraitId(3, false), 240);
  EXPECT_EQ(f.pcPortraitId(3, true), 246);
  EXPECT_EQ(f.pcPortraitId(0, true), 245);
  EXPECT_EQ(f.pcPortraitId(25, true), 245) << "record 1's";
  EXPECT_EQ(f.pcPortraitId(-3, false), 239);
  EXPECT_EQ(f.pcPortraitId(13, false), 0) << "none until a picture is stored";
  // This lookup must come before the store below: it leaves an empty picture in the cache, which
  // setPcPortrait then has to drop.
  EXPECT_TRUE(f.glyphImage(0x700 + 13).empty());

  // Tamsel's big portrait hangs from (3, 5): so does her base's extra one.
  f.menuSprites.sprites.resize(assets::PcSprites::kUsCount);
  // Sprite 241 is the big portrait of record 5, the base of 13. Its part's offset is what the
  // stored picture must take over.
  f.menuSprites.sprites[241].parts.push_back({3, 5, 40, 40, 0, 0, 1});
  f.setPcPortrait(13, false, 160, 160, picture(160, 160, 10));
  // Big portraits are numbered from 0x700 and small ones from 0x740, each plus the character id:
  // 1792 + 13 = 1805, and 1856 + 19 = 1875 below.
  EXPECT_EQ(f.pcPortraitId(13, false), 1805);
  EXPECT_EQ(f.pcPortraitId(13, true), 0) << "the small one is a picture of its own";
  const assets::PcSprites::Image& big = f.menuSprites.images.at(1805);
  EXPECT_EQ(big.width, 160);
  EXPECT_EQ(big.ox, 3);
  EXPECT_EQ(big.oy, 5);
  ASSERT_EQ(f.glyphImage(1805).size(), 160u * 160u * 4u) << "the cached empty picture was dropped";
  EXPECT_EQ(f.glyphImage(1805)[0], 10);

  f.setPcPortrait(19, true, 24, 24, picture(24, 24, 20));
  EXPECT_EQ(f.pcPortraitId(19, true), 0x740 + 19);
  f.setPcPortrait(19, true, 24, 24, picture(24, 24, 30));
  EXPECT_EQ(f.glyphImage(1875)[0], 30) << "a later picture replaces the first, in the cache too";

  const std::size_t images = f.menuSprites.images.size();
  // The ids lie on both sides of the extra range, and the unchanged image count shows that none of
  // them added an entry.
  for (const int ch : {-1, 0, 6, 20}) f.setPcPortrait(ch, false, 160, 160, picture(160, 160, 40));
  EXPECT_EQ(f.menuSprites.images.size(), images) << "only extra characters take pictures";
  EXPECT_EQ(f.pcPortraitId(6, false), 242);
  // 4 x 4 pixels give 64 bytes, where 160 x 160 needs 102400.
  f.setPcPortrait(7, false, 160, 160, picture(4, 4, 40));
  EXPECT_EQ(f.pcPortraitId(7, false), 0) << "a picture smaller than its size is not stored";
}

TEST_F(PcModeTexts, ThePagesThatShowPortraitsAreBuiltAgain) {
  int builds = 0;
  // The ranking page asks for its rows whenever it is built, so counting the calls counts the
  // builds. An empty list is enough for that.
  f.rankRowsFor = [&builds](int) {
    ++builds;
    return std::vector<Frontend::RankRow>{};
  };
  f.screenRanking();
  ASSERT_EQ(builds, 1);
  f.pcPortraitsChanged();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(f.pageId, Frontend::kHighScores);
  f.screenChapters();
  f.pcPortraitsChanged();
  // With the chapters page open the count stays at 2, so the change neither rebuilds the ranking
  // page in the background nor returns to it.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(f.pageId, Frontend::kChapters);
}

}  // namespace
}  // namespace vesk::game
