// The name entry page: key codes, the length limit, the finished name, the
// on-screen keys clicked with the hand and the name field's drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/support/menu_art.h"

namespace vesk::game {
namespace {

// Drives the name entry page in three ways: codes given straight to nameKey, codes passed through
// update as a frame's input, and on-screen keys pressed at their centres. These edit typedName at
// nameCaret, and Enter or Done hands the result to nameEntered, which the NameEntry fixture logs
// in names. The page does not close itself; the callback decides what comes next. screenNameEntry
// empties the name and resets the caret, so tests call it to begin a new case. NameField builds on
// the fixture to draw the field alone and read rows of pixels as text.
class NameEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    test::addMenuFonts(f.menuSprites);
    f.nameEntered = [this](const std::string& name) { names.push_back(name); };
  }
  void type(const std::vector<int>& codes) {
    for (int c : codes) f.nameKey(c);
  }
  // Takes the way of a real click: the pointer goes to the middle of the key that shows the text,
  // then activate acts on what lies under it. False means that no such key is on the page.
  bool press(const std::string& key) {
    int x = 0, y = 0;
    if (!f.widgetCentre(key, x, y)) return false;
    f.pointerX = x;
    f.pointerY = y;
    f.activate();
    return true;
  }

  Frontend f;
  std::vector<std::string> names;
};

// Codes 1 and 2 move the caret left and right, 3 and 4 to the start and the end; 8 deletes before
// the caret, 127 at it. In the second case ABC leaves the caret at 3, two steps left put it at 1,
// and X goes in there: AXBC with the caret at 2. A full name of ten drops further letters but
// still lets the caret move.
TEST_F(NameEntry, KeyCodesEditTheNameAtTheCaret) {
  struct Case {
    const char* what;
    std::vector<int> codes;
    std::string name;
    int caret;
  } cases[] = {
      {"letters, digits and a space", {'A', '7', ' ', 'Z'}, "A7 Z", 4},
      {"two left, then X", {'A', 'B', 'C', 1, 1, 'X'}, "AXBC", 2},
      {"left stops at the start", {'A', 1, 1, 1, 'B'}, "BA", 1},
      {"right stops at the end", {'A', 'B', 3, 2, 2, 2, 'C'}, "ABC", 3},
      {"start and end", {'A', 'B', 3, 'C', 4, 'D'}, "CABD", 4},
      {"Backspace", {'A', 'B', 'C', 8}, "AB", 2},
      {"Backspace inside", {'A', 'B', 'C', 1, 8}, "AC", 1},
      {"Backspace at the start", {'A', 'B', 3, 8}, "AB", 0},
      {"Delete at the caret", {'A', 'B', 'C', 3, 127}, "BC", 0},
      {"Delete at the end", {'A', 'B', 127}, "AB", 2},
      {"lower case and others ignored", {'a', 'z', '!', '-', 0, 200, -1, 'Q'}, "Q", 1},
      {"ten at most", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'}, "ABCDEFGHIJ", 10},
      {"room again after Backspace",
       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 8, 'K', 'L'},
       "ABCDEFGHIK",
       10},
      {"full, the caret still moves",
       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 3, 'K'},
       "ABCDEFGHIJ",
       0},
  };
  for (const Case& c : cases) {
    f.screenNameEntry("1000", 0);
    type(c.codes);
    EXPECT_EQ(f.typedName, c.name) << c.what;
    EXPECT_EQ(f.nameCaret, c.caret) << c.what;
  }
  // No case contains Enter, so no amount of editing may hand a name over.
  EXPECT_TRUE(names.empty());
}

// The caret is brought into 0 to the name's length before the code acts: -4 inserts at the front,
// 9 at the end. Delete with the caret at 40 finds nothing to remove, but the corrected caret, 3,
// is stored.
TEST_F(NameEntry, ACaretOutOfRangeIsClampedFirst) {
  for (auto [caret, expected] : {std::pair{-4, "XABC"}, {9, "ABCX"}}) {
    f.typedName = "ABC";
    f.nameCaret = caret;
    f.nameKey('X');
    EXPECT_EQ(f.typedName, expected) << caret;
  }
  f.typedName = "ABC";
  f.nameCaret = 40;
  f.nameKey(127);
  EXPECT_EQ(f.typedName, "ABC");
  EXPECT_EQ(f.nameCaret, 3);
}

// Enter does not clear the name, so typing goes on from ANN and the second Enter hands over ANNB.
TEST_F(NameEntry, EnterHandsTheNameOver) {
  f.screenNameEntry("1000", 0);
  type({'A', 'N', 'N', 13});
  type({'B', 13});
  EXPECT_EQ(names, (std::vector<std::string>{"ANN", "ANNB"}))
      << "the page stays; the callback opens the next";
  EXPECT_EQ(f.pageId, Frontend::kNameEntry);
}

TEST_F(NameEntry, NoNameIsAnonymousButSpacesAreKept) {
  f.screenNameEntry("1000", 0);
  f.nameKey(13);
  f.screenNameEntry("1000", 0);
  type({' ', ' ', 13});
  EXPECT_EQ(names, (std::vector<std::string>{"ANONYMOUS", "  "}));
  // Without a callback nameDone still puts the default name into typedName and ends the walk.
  f.nameEntered = nullptr;
  f.screenNameEntry("1000", 0);
  f.walking = true;
  f.nameDone();
  EXPECT_EQ(f.typedName, "ANONYMOUS");
  EXPECT_FALSE(f.walking);
}

// The callback switches to the chapters page in the middle of the key list. The page has to be
// checked for each code, not once per update, or the D after Enter would still land in the name.
TEST_F(NameEntry, TheFrameCycleTypesTheCodesUntilOneLeavesThePage) {
  f.nameEntered = [this](const std::string& name) {
    names.push_back(name);
    f.screenChapters();
  };
  f.screenNameEntry("1000", 0);
  FrontendInput in;
  in.keys = {'A', 'B', 8, 'C', 13, 'D'};
  f.update(in, 0);
  EXPECT_EQ(names, std::vector<std::string>{"AC"});
  EXPECT_EQ(f.typedName, "AC") << "the code after Enter finds another page";

  f.typedName = "X";
  in.keys = {'E', 13};
  f.update(in, 16);
  EXPECT_EQ(f.typedName, "X") << "other pages ignore the codes";
  EXPECT_EQ(names.size(), 1u);
}

// After K, 3, space and 9 the caret is at the end, where Delete would do nothing. The on-screen
// Del removes the 9, so it acts like Backspace.
TEST_F(NameEntry, TheOnScreenKeysByPointer) {
  f.screenNameEntry("1000", 0);
  for (const char* key : {"K", "3", "Spc", "9", "Del", "Z"}) ASSERT_TRUE(press(key)) << key;
  EXPECT_EQ(f.typedName, "K3 Z");
  EXPECT_EQ(f.nameCaret, 4);
  ASSERT_TRUE(press("Done"));
  EXPECT_EQ(names, std::vector<std::string>{"K3 Z"});
}

// The rows hold 10, 10, 10 and 6 characters; Spc, Del and Done bring the 36 to 39.
TEST_F(NameEntry, ThirtyNineKeysInFourRows) {
  f.screenNameEntry("1000", 0);
  std::string keys;
  for (const char* row : {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ0123", "456789"})
    for (const char* c = row; *c; ++c) {
      int x = 0, y = 0;
      ASSERT_TRUE(f.widgetCentre(std::string(1, *c), x, y)) << *c;
      keys += *c;
    }
  int x = 0, y = 0;
  ASSERT_TRUE(f.widgetCentre("A", x, y));
  // A key is 40 wide and 28 high, so its centre lies 20 and 14 from its corner. The 9 is the sixth
  // key of the fourth row: 124 + 5 * 40 across and 296 + 3 * 28 = 380 down.
  EXPECT_EQ(x, 124 + 20);
  EXPECT_EQ(y, 296 + 14);
  ASSERT_TRUE(f.widgetCentre("9", x, y));
  EXPECT_EQ(x, 124 + 5 * 40 + 20);
  EXPECT_EQ(y, 380 + 14);
  ASSERT_TRUE(f.widgetCentre("Done", x, y));
  EXPECT_EQ(x, 492 + 32);
  int active = 0, back = 0;
  for (auto& w : f.widgets) {
    active += bool(w->onActivate);
    back += w->kind == 1 && w->text == "Done";
  }
  EXPECT_EQ(active, 39);
  EXPECT_EQ(back, 1) << "Done is the page's Back widget: Escape finishes the entry too";
}

TEST_F(NameEntry, ThePageOpensEmptyAndNamesTheSeat) {
  for (int seat : {0, 1, 2, 3}) {
    // Leftovers from an earlier entry, to show that opening the page discards them.
    f.typedName = "OLD";
    f.nameCaret = 2;
    f.screenNameEntry("123456", seat);
    EXPECT_EQ(f.pageId, Frontend::kNameEntry);
    EXPECT_EQ(f.typedName, "");
    EXPECT_EQ(f.nameCaret, 0);
    std::vector<int> labels;
    std::string score;
    for (Widget* w = f.root->firstChild; w; w = w->next) {
      if (w->flags & UsesId) labels.push_back(w->id);
      if (w->y == 160) score = w->text;
    }
    // The ids come in child order, and only the last one depends on the seat: 77 for seat 0, 78
    // for the other three.
    EXPECT_EQ(labels, (std::vector<int>{76, 75, 74, seat == 0 ? 77 : 78})) << seat;
    EXPECT_EQ(score, "123456");
  }
}

// The name field, drawn alone: glyphs 10 wide without a gap, centred in
// the page's width, the caret before the character at its index.
class NameField : public NameEntry {
 protected:
  // The base goes first so that the two solid sprites replace what the menu fonts put there. 381 +
  // 'W' follows the rule of MenuFont::glyphOf, 413 + 'W' - 32. A single glyph of another width
  // shows whether the field adds up real widths or just counts characters.
  void SetUp() override {
    NameEntry::SetUp();
    test::addSolid(f.menuSprites, 346, 2, 30, kCaretRgb);
    test::addSolid(f.menuSprites, 381 + 'W', 16, 24, kWideRgb);
    f.screenNameEntry("1000", 0);
    for (Widget* w = f.root->firstChild; w; w = w->next)
      if (w->draw == &Frontend::drawNameField) field = w;
  }
  // Each column of a row of the field, from its top: '.' empty, 'c' caret,
  // 'g' a glyph, 'w' the wide glyph. The caret reaches below the glyphs.
  std::string draw(int below = 0) {
    // Each call draws on a fresh black picture, so nothing of an earlier caret remains. The
    // field's top is canvas row 240; a colour that fits no part becomes '?', which makes a
    // comparison fail instead of passing as empty.
    std::vector<std::uint8_t> pic(640 * 480 * 4, 0);
    f.canvas = &pic;
    f.stackReset();
    f.drawNameField(*field);
    f.canvas = nullptr;
    std::string row;
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t* p = &pic[4 * (std::size_t(240 + below) * 640 + std::size_t(x))];
      const std::uint32_t rgb = std::uint32_t(p[0] << 16 | p[1] << 8 | p[2]);
      row += rgb == kCaretRgb        ? 'c'
             : rgb == kWideRgb       ? 'w'
             : rgb == test::kItemRgb ? 'g'
             : rgb                   ? '?'
                                     : '.';
    }
    return row;
  }
  // Both must differ from each other, from test::kItemRgb and from black, or the row text could
  // not tell the parts apart.
  static constexpr std::uint32_t kCaretRgb = 0x0000F0, kWideRgb = 0xF0F000;
  Widget* field = nullptr;
};

TEST_F(NameField, TheCaretStandsBeforeTheCharacterAtItsIndex) {
  ASSERT_NE(field, nullptr);
  type({'A', 'W', 'B', 1});
  // 10 + 16 + 10 = 36 wide from (640 - 36) / 2 = 302; the caret at 302 + 26.
  f.blinkPhase = true;
  const std::string glyphs = draw();
  EXPECT_EQ(glyphs.find_first_not_of('.'), 302u);
  EXPECT_EQ(glyphs.find_last_not_of('.'), 302u + 35);
  EXPECT_EQ(glyphs.substr(302, 36),
            std::string(10, 'g') + std::string(16, 'w') + std::string(10, 'g'));
  const std::string caret(std::string(328, '.') + "cc" + std::string(310, '.'));
  // Row 26 lies below the 24-high glyphs but within the 30-high caret, so the caret shows there
  // alone.
  EXPECT_EQ(draw(26), caret);
  f.blinkPhase = false;
  EXPECT_EQ(draw(26), std::string(640, '.'));
  // In the top row the B covers the caret, so the blink changes nothing there.
  EXPECT_EQ(draw(), glyphs);
}

TEST_F(NameField, AtTheEndTheCaretFollowsTheLastCharacterAndASpaceIsEightWide) {
  // blinkPhase is left as SetUp made it, with the caret lit; no update has run yet that could
  // switch it off.
  type({'A', ' ', 'B'});
  const std::string row = draw();
  // 10 + 8 + 10 = 28 wide from 306.
  EXPECT_EQ(row.substr(306, 30),
            std::string(10, 'g') + std::string(8, '.') + std::string(10, 'g') + "cc");
  f.typedName.clear();
  f.nameCaret = 0;
  // With no width to centre, the caret starts at 640 / 2 = 320, the second of the four columns
  // read.
  EXPECT_EQ(draw().substr(319, 4), ".cc.") << "an empty name shows the caret in the middle";
}

TEST_F(NameField, TheCaretBlinksWithAPeriodOfSixteenUpdates) {
  const FrontendInput idle;
  std::string shown;
  for (int i = 0; i < 32; ++i) {
    f.update(idle, unsigned(i) * 16);
    // Reading row 26 finds the caret whatever the name is. The updates are numbered 1 to 32 here:
    // it is lit in 8 to 15 and 24 to 31, and dark again at 32.
    shown += draw(26).find('c') != std::string::npos ? '1' : '0';
  }
  // The first update is number 1: eight updates off, eight on.
  EXPECT_EQ(shown, std::string(7, '0') + std::string(8, '1') + std::string(8, '0') +
                       std::string(8, '1') + "0");
}

}  // namespace
}  // namespace vesk::game
