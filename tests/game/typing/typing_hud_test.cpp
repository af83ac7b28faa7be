// The typing HUD's font and pictures: the game glyphs read from memory,
// word-box and grade-box pictures pixel by pixel, text lines with their
// outline, and the overlay slots.
#include "game/typing/typing_hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl3/debug_font.h"
#include "tests/game/typing/typing_hud_fixture.h"
#include "tests/support/gl_context.h"

namespace vesk::game {
namespace {

using test::Pixel;
using test::pixelAt;

// Checks the typing HUD's font store and its pictures as plain RGBA bytes; only the slot test at
// the end needs a GL context. Glyphs go from board memory through loadFont into the process-wide
// gFont, and labelImage and textImage draw from there, falling back to the debug font. Because
// gFont and the shadow switch outlive a test, each test that loads a font resets them, by hand or
// through TypingHudBoard. Expected positions are worked out from 8-pixel character cells plus the
// margins, at scale 1 unless a test says otherwise.
Typing::Label word(const std::string& text, std::size_t typed = 0, bool locked = false) {
  Typing::Label l;
  l.text = text;
  l.typed = typed;
  l.locked = locked;
  l.windowLeft = -1;
  l.attackLeft = -1;
  return l;
}

// Integer division rounds down, which the exact comparisons rely on: {240, 240, 230} at level 89
// becomes {83, 83, 80}. Alpha stays 255, as the level dims the colour and not the coverage.
Pixel scaledBy(Pixel p, int level) { return {p.r * level / 255, p.g * level / 255, p.b * level / 255, 255}; }

// Whether the debug font's glyph of c is lit at (col, row) of its cell.
bool debugLit(char c, int col, int row) {
  // One byte per row with the leftmost pixel in the top bit. The table starts at kDebugFontFirst,
  // so c must not lie below it.
  return sdl3::kDebugFont[std::size_t(c - sdl3::kDebugFontFirst)][std::size_t(row)] & (0x80 >> col);
}

TEST(TypingHudFont, ReadsGlyphsAndLevelsFromTheDataRomOrElseTheTilePages) {
  // Each round maps the glyphs at one of the two addresses only, so the second passes only if the
  // loader looks beyond the data ROM.
  for (const std::uint32_t base : {test::kFontTiles, 0x1080000u}) {
    // Without this reset the second round would keep the first round's font, since a loaded store
    // is not read again.
    gFont = TypingFont{};
    test::RuntimeBoard b;
    test::putTestFont(b.mem, base);
    // Palette entries: three 5-bit components, the brightest counts.
    const std::pair<std::uint16_t, int> levels[] = {{7, 0}, {8, 1}, {16u << 10, 89}, {24u << 5 | 3, 177}, {31, 255}};
    // Entry i goes to colour index i + 1. 24u << 5 | 3 holds the components 3 and 24, and its
    // level follows the 24.
    for (std::size_t i = 0; i < std::size(levels); ++i)
      b.mem.set16(test::kFontColours + 2 * std::uint32_t(i + 1), levels[i].first);
    // One glyph of distinct indices: row r, column c holds (r + c) % 16.
    test::putGlyph(b.mem, base, 'Q', [](int r, int c) { return (r + c) % 16; });
    EXPECT_FALSE(TypingHud::hasGlyph('A')) << "before loading";
    TypingHud::loadFont(b.rt);
    ASSERT_TRUE(gFont.loaded) << std::hex << base;
    // In the second round the first address is unmapped, so the loader has to find that out
    // without a faulting read.
    EXPECT_FALSE(b.mem.fault) << "reading the font records no fault";
    for (std::size_t i = 0; i < std::size(levels); ++i) EXPECT_EQ(gFont.levels[i + 1], levels[i].second) << i;
    // Neighbouring pixels differ, so a wrong nibble or half-word order shows. Row 0 holds 0 to 7
    // and is stored as the word 0x45670123.
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) EXPECT_EQ(gFont.pixels['Q'][r][c], (r + c) % 16) << r << "," << c;
    EXPECT_TRUE(TypingHud::hasGlyph('A'));
    EXPECT_FALSE(TypingHud::hasGlyph(' ')) << "the space never has a glyph";
    EXPECT_FALSE(TypingHud::hasGlyph(test::kNoGlyph));
    // Negative where char is signed, so the lookup cannot use it as an index as it stands.
    EXPECT_FALSE(TypingHud::hasGlyph(char(0xC3)));
  }
  gFont = TypingFont{};
}

TEST(TypingHudFont, StaysUnloadedWithoutItsPagesAndLoadsOnceTheyAreMapped) {
  gFont = TypingFont{};
  test::RuntimeBoard b;
  // A bare board has no glyph pages mapped. The attempt must leave the store unloaded and not
  // marked as done, or the call after putTestFont would change nothing.
  TypingHud::loadFont(b.rt);
  EXPECT_FALSE(gFont.loaded) << "no glyph pages";
  EXPECT_FALSE(TypingHud::hasGlyph('A'));
  test::putTestFont(b.mem);
  TypingHud::loadFont(b.rt);
  EXPECT_TRUE(gFont.loaded) << "the next call tries again";
  // Loaded once: later changes of the data do not reach the store.
  test::putGlyph(b.mem, test::kFontTiles, 'A', [](int, int) { return 0; });
  TypingHud::loadFont(b.rt);
  // The glyph in memory is blank by now; the answer comes from the copy made by the earlier load.
  EXPECT_TRUE(TypingHud::hasGlyph('A'));
  gFont = TypingFont{};
}

TEST(TypingHudFont, TheFontSwitchPrintsTheGlyphsFoundAndTheOnesAsked) {
  // The font is in memory but not loaded yet, because the switch has to be set before the call
  // that loads.
  test::TypingHudBoard b(false);
  setenv("VESK_QWEL_FONT", "A", 1);
  testing::internal::CaptureStdout();
  TypingHud::loadFont(b.rt);
  // This second call finds the font loaded and must print nothing, which the last check of the
  // test looks for.
  TypingHud::loadFont(b.rt);
  const std::string out = testing::internal::GetCapturedStdout();
  unsetenv("VESK_QWEL_FONT");
  // The list starts at '!' because the space does not count as a glyph.
  EXPECT_NE(out.find("QWEL font: game glyphs for:!\"#"), std::string::npos) << out;
  EXPECT_NE(out.find("\nQWEL font: missing:~\n"), std::string::npos) << out;
  EXPECT_NE(out.find("55555555\n5.......\n"), std::string::npos) << "15 mod 10 and empty dots";
  // The bottom row has index 15 on the left and 8 on the right, and a blank line ends the glyph.
  EXPECT_NE(out.find("5......8\n\n"), std::string::npos) << out;
  // Searches from just past the first "missing", so any further heading would be a second
  // printout.
  EXPECT_EQ(out.find("QWEL font", out.find("missing") + 1), std::string::npos) << "printed on the loading call only";
}

// One row of the size table; w and h are the expected picture size after scaling.
struct BoxSize {
  const char* what;
  Typing::Label label;
  bool shadow;
  int scale, w, h;
};

TEST(TypingHudPicture, WordAndGradeBoxesHaveTheirSizes) {
  test::TypingHudBoard b;
  // Takes the label by value, so each case changes its own copy and the shared one stays plain.
  auto with = [](Typing::Label l, auto f) {
    f(l);
    return l;
  };
  const Typing::Label lantern = word("lantern");
  // Width is 10 plus 8 per character, so "lantern" gives 66, and two extra words add the three
  // characters " +2" for 90. Two rows take 29 pixels and one row 18. A boss window bar adds 5
  // rows, an attack bar 4, a shadow one column and one row, all before scaling. A split box is as
  // wide as its longer line, and the space stays on the first: 28 letters and a space make 29
  // characters.
  const BoxSize cases[] = {
      {"two rows", lantern, false, 1, 66, 29},
      {"scale 2", lantern, false, 2, 132, 58},
      {"shadow", lantern, true, 1, 67, 30},
      {"boss window bar", with(lantern, [](auto& l) { l.windowLeft = 0.55f; }), false, 1, 66, 34},
      {"attack wait bar", with(lantern, [](auto& l) { l.attackLeft = 0.2f; }), false, 1, 66, 33},
      {"extra words", with(lantern, [](auto& l) { l.extraWords = 2; }), false, 1, 90, 29},
      {"no extra", with(lantern, [](auto& l) { l.extraWords = -3; }), false, 1, 66, 29},
      {"one letter", word("k"), false, 1, 18, 18},
      {"initial only", with(word("k"), [](auto& l) { l.quick = true; }), false, 1, 16, 16},
      // 23 bytes, spaces at 9 and 13 both 2 from the middle: the earlier wins.
      {"split earlier", word("aaaaaaaaa bbb ccccccccc"), false, 1, 10 + 8 * 13, 29},
      {"22 bytes unsplit", word("aaaaaaaaaa bbbbbbbbbbb"), false, 1, 10 + 8 * 22, 29},
      {"no space to split", word(std::string(30, 'x')), false, 1, 10 + 8 * 30, 29},
      {"space only at the end", word(std::string(28, 'x') + " x"), false, 1, 10 + 8 * 29, 29},
      {"grade", with(word("S"), [](auto& l) { l.kind = 4; }), false, 1, 50, 10},
      {"grade ignores the shadow", with(word("S"), [](auto& l) { l.kind = 4; }), true, 3, 150, 30},
  };
  for (const BoxSize& c : cases) {
    TypingHud::shadow = c.shadow;
    // Starting at -1 makes a size that labelImage leaves unset fail the checks.
    int w = -1, h = -1;
    const auto pic = TypingHud::labelImage(c.label, c.scale, w, h);
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
    EXPECT_EQ(pic.size(), std::size_t(w) * std::size_t(h) * 4) << c.what;
  }
}

// "lantern", 3 typed, locked: a red border, the dark inside, the whole word
// on the top row, and on the second row only the letters from the next one
// on, the next in yellow.
TEST(TypingHudPicture, TheTwoRowBoxShowsTheLettersLeftToType) {
  test::TypingHudBoard b;
  int w = 0, h = 0;
  const auto pic = TypingHud::labelImage(word("lantern", 3, true), 1, w, h);
  ASSERT_EQ(w, 66);
  EXPECT_EQ(pixelAt(pic, w, 0, 0), (Pixel{225, 35, 25, 255}));
  EXPECT_EQ(pixelAt(pic, w, 65, 28), (Pixel{225, 35, 25, 255}));
  EXPECT_EQ(pixelAt(pic, w, 1, 1), (Pixel{6, 6, 8, 225}));
  const Pixel plain{240, 240, 230, 255}, next{255, 230, 60, 255}, inside{6, 6, 8, 225};
  // Text origin 5: character k at x = 5 + 8k; rows at y 5 and 16.
  for (int k = 0; k < 7; ++k) {
    const int x = 5 + 8 * k;
    EXPECT_EQ(pixelAt(pic, w, x, 5), plain) << k;
    // The dot is at column 7, row 7 of the glyph, so 7 to the right of and 7 below the cell's
    // corner at y 5.
    EXPECT_EQ(pixelAt(pic, w, x + 7, 12), scaledBy(plain, 89)) << "the dim dot of " << k;
    EXPECT_EQ(pixelAt(pic, w, x + 3, 8), inside) << "inside the glyph: untouched";
    // The letters left keep their columns: with three typed, the cells at x 5, 13 and 21 stay dark
    // and the yellow letter starts at x 29.
    EXPECT_EQ(pixelAt(pic, w, x, 16), k < 3 ? inside : k == 3 ? next : plain) << k;
  }
}

TEST(TypingHudPicture, BorderColoursFollowLockUrgencyAndInitials) {
  test::TypingHudBoard b;
  struct Case {
    bool locked, urgent, quick;
    Pixel border;
  };
  // The first case sets all three flags to show that the lock wins; urgency and an initial share
  // the yellow, and green is left for none of them.
  for (const Case& c : {Case{true, true, true, {225, 35, 25, 255}}, Case{false, true, false, {250, 220, 40, 255}},
                        Case{false, false, true, {250, 220, 40, 255}}, Case{false, false, false, {60, 220, 70, 255}}}) {
    Typing::Label l = word("k", 0, c.locked);
    l.urgent = c.urgent;
    l.quick = c.quick;
    int w = 0, h = 0;
    const auto pic = TypingHud::labelImage(l, 1, w, h);
    // Taken relative to w, because the initial-only box is 16 wide and the others 18.
    EXPECT_EQ(pixelAt(pic, w, w - 1, 0), c.border) << c.locked << c.urgent << c.quick;
  }
}

// A split text shows typed letters in red (a typed space as '_', from the
// debug font's look of the game glyph here), the next letter in yellow
// over an underline, the rest plain; the shorter line is centred.
TEST(TypingHudPicture, ASplitTextMarksTypedLettersAndUnderlinesTheNext) {
  test::TypingHudBoard b;
  // Lines "aaaaaaaaa " (10) and "bbb ccccccccc" (13).
  int w = 0, h = 0;
  // 11 typed characters are the whole first line, its space included, and one letter of the
  // second.
  const auto pic = TypingHud::labelImage(word("aaaaaaaaa bbb ccccccccc", 11, true), 1, w, h);
  const Pixel red{230, 60, 40, 255}, next{255, 230, 60, 255}, plain{240, 240, 230, 255};
  // Half of the 3 missing characters is 12 pixels, so the first line starts at x 17 and its space
  // at x 89.
  const int first = 5 + 4 * 3;  // centred: 3 characters shorter
  EXPECT_EQ(pixelAt(pic, w, first, 5), red);
  EXPECT_EQ(pixelAt(pic, w, first + 8 * 9, 5), red) << "the typed space, drawn as '_'";
  EXPECT_EQ(pixelAt(pic, w, 5, 16), red) << "second line, position 10";
  EXPECT_EQ(pixelAt(pic, w, 5 + 8, 16), next) << "position 11";
  for (int x = 13; x < 21; ++x) EXPECT_EQ(pixelAt(pic, w, x, 16 + 8), next) << "underline at " << x;
  EXPECT_EQ(pixelAt(pic, w, 5 + 16, 16), plain);
  // The underline at y 24 fits into the bottom margin, so the box does not grow.
  EXPECT_EQ(h, 29);
}

// Characters without a game glyph, and bytes of 128 or more, come from the
// debug font in their colour; the extra count is grey, after the word.
TEST(TypingHudPicture, MissingGlyphsAndTheExtraCountUseTheDebugFont) {
  test::TypingHudBoard b;
  Typing::Label l = word(std::string("a~\xC3"));
  l.extraWords = 2;
  int w = 0, h = 0;
  const auto pic = TypingHud::labelImage(l, 1, w, h);
  // Three bytes of text plus the three characters of " +2".
  ASSERT_EQ(w, 10 + 8 * 6);
  struct Cell {
    int x;
    char shown;
    Pixel colour;
  };
  const Pixel plain{240, 240, 230, 255}, grey{150, 150, 150, 255};
  // Cells start at x 5 + 8k; the byte 0xC3 is shown as '?'. The test font does have '+' and '2',
  // so these two cells also prove that the count is drawn from the debug font regardless.
  for (const Cell& c : {Cell{13, '~', plain}, Cell{21, '?', plain}, Cell{29, ' ', grey}, Cell{37, '+', grey},
                        Cell{45, '2', grey}})
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        const Pixel p = pixelAt(pic, w, c.x + col, 5 + row);
        if (debugLit(c.shown, col, row))
          EXPECT_EQ(p, c.colour) << c.shown << " " << col << "," << row;
        else
          EXPECT_EQ(p, (Pixel{6, 6, 8, 225})) << c.shown << " " << col << "," << row;
      }
}

TEST(TypingHudPicture, TheTimeBarFillsItsShareInTheColourOfItsLevel) {
  test::TypingHudBoard b;
  struct Case {
    float window, wait;
    int fill;  // of the 56-pixel track
    Pixel colour;
  };
  // The fill is rounded down: 0.55 of 56 is 30.8 and gives 30. In the second case both values are
  // set and the window wins. A wait of 0 still draws the empty track, unlike a negative one, and
  // 1.7 is cut to the full 56.
  for (const Case& c : {Case{0.55f, -1, 30, {230, 200, 40, 255}}, Case{0.9f, 0.1f, 50, {90, 220, 40, 255}},
                        Case{-1, 0.3f, 16, {255, 60, 40, 255}}, Case{-1, 0.0f, 0, {255, 60, 40, 255}},
                        Case{1.7f, -1, 56, {90, 220, 40, 255}}}) {
    Typing::Label l = word("lantern");
    l.windowLeft = c.window;
    l.attackLeft = c.wait;
    int w = 0, h = 0;
    const auto pic = TypingHud::labelImage(l, 1, w, h);
    const int B = c.window >= 0 ? 3 : 2;
    // Both kinds start at row 29: 34 - 2 - 3 for the window bar, 33 - 2 - 2 for the wait bar.
    const int top = h - 2 - B;
    for (int y = top; y < top + B; ++y)
      for (int x = 5; x < 61; ++x)
        EXPECT_EQ(pixelAt(pic, w, x, y), x - 5 < c.fill ? c.colour : (Pixel{60, 20, 20, 255}))
            << c.window << " " << c.wait << " at " << x << "," << y;
    EXPECT_EQ(pixelAt(pic, w, 5, top - 1), (Pixel{6, 6, 8, 225}));
  }
}

TEST(TypingHudPicture, TheShadowLiesAlongTheRightAndBottomEdges) {
  test::TypingHudBoard b;
  TypingHud::shadow = true;
  int w = 0, h = 0;
  const auto pic = TypingHud::labelImage(word("lantern"), 1, w, h);
  ASSERT_EQ(w, 67);
  EXPECT_EQ(pixelAt(pic, w, 66, 29), (Pixel{0, 0, 0, 140}));
  EXPECT_EQ(pixelAt(pic, w, 66, 5), (Pixel{0, 0, 0, 140}));
  // The shadow is offset by one pixel both ways, so the top right and bottom left corners of the
  // larger picture stay clear.
  EXPECT_EQ(pixelAt(pic, w, 66, 0), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(pixelAt(pic, w, 0, 29), (Pixel{0, 0, 0, 0}));
  // The box's own last corner keeps its border colour; the shadow does not cover it.
  EXPECT_EQ(pixelAt(pic, w, 65, 28), (Pixel{60, 220, 70, 255}));
}

TEST(TypingHudPicture, AGradeBoxShowsRankAndTheGradeInItsColour) {
  test::TypingHudBoard b;
  const std::pair<char, Pixel> grades[] = {{'S', {255, 200, 40, 255}}, {'A', {90, 200, 255, 255}},
                                           {'B', {80, 220, 90, 255}},  {'C', {235, 235, 225, 255}},
                                           {'D', {150, 150, 150, 255}}, {'F', {200, 60, 50, 255}}};
  for (const auto& [g, colour] : grades) {
    Typing::Label l = word(std::string(1, g));
    l.kind = 4;
    int w = 0, h = 0;
    const auto pic = TypingHud::labelImage(l, 1, w, h);
    ASSERT_EQ(w, 50);
    EXPECT_EQ(pixelAt(pic, w, 0, 0), (Pixel{0, 0, 0, 0})) << "no border";
    EXPECT_EQ(pixelAt(pic, w, 1, 1), (Pixel{240, 240, 230, 255})) << "R";
    // The grade is the sixth character, after "RANK" and a space, with a margin of 1 in place of a
    // border.
    EXPECT_EQ(pixelAt(pic, w, 1 + 8 * 5, 1), colour) << g;
    EXPECT_EQ(pixelAt(pic, w, 1 + 8 * 5 + 7, 8), scaledBy(colour, 89)) << g;
  }
}

TEST(TypingHudPicture, AScaledPictureRepeatsEachPixelAsABlock) {
  test::TypingHudBoard b;
  // A split text with typed letters, an underline and a time bar puts most drawing steps through
  // the scaling at once.
  Typing::Label l = word("aaaaaaaaa bbb ccccccccc", 4, true);
  l.windowLeft = 0.4f;
  int w1 = 0, h1 = 0, w3 = 0, h3 = 0;
  const auto one = TypingHud::labelImage(l, 1, w1, h1);
  const auto three = TypingHud::labelImage(l, 3, w3, h3);
  ASSERT_EQ(w3, 3 * w1);
  ASSERT_EQ(h3, 3 * h1);
  // Pixel (x, y) at scale 3 comes from (x / 3, y / 3): columns 0 to 2 all repeat column 0. The
  // assertion ends the test at the first difference instead of reporting thousands.
  for (int y = 0; y < h3; ++y)
    for (int x = 0; x < w3; ++x) ASSERT_EQ(pixelAt(three, w3, x, y), pixelAt(one, w1, x / 3, y / 3)) << x << "," << y;
}

// An initial-only box shows the upper-cased first letter at every place.
TEST(TypingHudPicture, AnInitialOnlyBoxShowsTheUpperCaseInitial) {
  test::TypingHudBoard b;
  // All letters of the test font look alike, so only the debug font can tell 'K' from 'k'. The
  // board's destructor undoes this change.
  gFont.has['K'] = false;  // so the initial comes from the debug font
  Typing::Label l = word("k");
  l.quick = true;
  int w = 0, h = 0;
  const auto pic = TypingHud::labelImage(l, 1, w, h);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      EXPECT_EQ(pixelAt(pic, w, 4 + col, 4 + row).a == 255, debugLit('K', col, row)) << col << "," << row;
}

TEST(TypingHudText, ALineIsCoveredByGlyphsAndOutlined) {
  test::TypingHudBoard b;
  const std::uint8_t gold[3] = {255, 214, 70};
  int w = 0, h = 0;
  const auto pic = TypingHud::textImage("A~ ", gold, 2, w, h);
  // Three characters of 8 plus a margin of one on each side make 26 x 10, doubled by the scale.
  ASSERT_EQ(w, (8 * 3 + 2) * 2);
  ASSERT_EQ(h, 20);
  const Pixel outline{20, 12, 6, 230}, clear{0, 0, 0, 0};
  // Reads the picture in unscaled coordinates and checks that opposite corners of the 2 x 2 block
  // agree.
  auto at1 = [&](int x, int y) {
    const Pixel p = pixelAt(pic, w, 2 * x, 2 * y);
    EXPECT_EQ(p, pixelAt(pic, w, 2 * x + 1, 2 * y + 1)) << "a 2 x 2 block at " << x << "," << y;
    return p;
  };
  EXPECT_EQ(at1(1, 1), (Pixel{255, 214, 70, 255})) << "game glyph at full level";
  EXPECT_EQ(at1(8, 8), (Pixel{255 * 89 / 255, 214 * 89 / 255, 70 * 89 / 255, 255}));
  EXPECT_EQ(at1(0, 0), outline);
  EXPECT_EQ(at1(2, 2), outline) << "inside the glyph, next to its lit row and column";
  // Three pixels from the lit row and column, beyond the reach of the one-pixel outline.
  EXPECT_EQ(at1(4, 4), clear);
  // '~' from the debug font: every lit pixel at full coverage.
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if (debugLit('~', col, row)) {
        EXPECT_EQ(at1(9 + col, 1 + row), (Pixel{255, 214, 70, 255})) << col << "," << row;
      }
  // Column 25 is the last one. The '~' cell ends at 16, so its outline cannot get this far.
  for (int y = 0; y < 10; ++y) EXPECT_EQ(at1(25, y), clear) << "the space's cell and the margin stay clear";
}

TEST(TypingHudText, AnEmptyTextIsATransparentStrip) {
  int w = 0, h = 0;
  const std::uint8_t white[3] = {235, 235, 235};
  // No font is loaded and none is needed: only the two margins remain, 2 x 3 wide, at the full
  // height of 10 x 3.
  const auto pic = TypingHud::textImage("", white, 3, w, h);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 30);
  ASSERT_EQ(pic.size(), 6u * 30 * 4);
  for (std::uint8_t v : pic) ASSERT_EQ(v, 0);
}

// A colour index of level 0 still covers its pixel, at the lowest level.
TEST(TypingHudText, ADarkGlyphPixelStillCounts) {
  test::TypingHudBoard b(false);
  // Has to be written before loadFont, which copies the glyphs once. Index 4 has no palette entry
  // in the test font, hence its level of 0.
  test::putGlyph(b.mem, test::kFontTiles, 'A', [](int r, int c) { return r == 2 && c == 3 ? 4 : 0; });
  TypingHud::loadFont(b.rt);
  ASSERT_EQ(gFont.levels[4], 0);
  const std::uint8_t white[3] = {255, 255, 255};
  int w = 0, h = 0;
  const auto pic = TypingHud::textImage("A", white, 1, w, h);
  // Glyph pixel (row 2, column 3) lies at (4, 3) behind the margin. Drawn at level 1 of 255 it
  // stays opaque; at level 0 it could not be told from an empty pixel.
  EXPECT_EQ(pixelAt(pic, w, 4, 3), (Pixel{1, 1, 1, 255}));
  EXPECT_EQ(pixelAt(pic, w, 5, 4), (Pixel{20, 12, 6, 230}));
}

class TypingHudSlots : public test::TypingHudGl {};

TEST_F(TypingHudSlots, SlotsGrowOnDemandAndShutdownForgetsEveryPicture) {
  TypingHud hud;
  // Asking for index 3 makes the list four long, but only that entry gets its GL objects.
  TypingHud::Slot* s = hud.slot(3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(hud.slots.size(), 4u);
  EXPECT_TRUE(s->ready);
  EXPECT_FALSE(hud.slots[0].ready) << "only the slot asked for is made";
  s->key = "x";
  TypingHud::Slot* again = hud.slot(1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(hud.slot(3), s) << "a slot keeps its place while the queue grows";
  // Grows the list to 41 entries. The pointer from the first call must still be good, so the
  // container may not move its elements.
  hud.slot(40);
  EXPECT_EQ(&hud.slots[3], s);
  std::string error;
  // Set up by hand, since no drill is drawn here, to give shutdown a header to release.
  ASSERT_TRUE(hud.header.init(error)) << error;
  hud.headerReady = true;
  hud.headerKey = "PRACTICE";
  hud.shutdown();
  EXPECT_TRUE(hud.slots.empty());
  EXPECT_FALSE(hud.headerReady);
  EXPECT_TRUE(hud.headerKey.empty());
  ASSERT_NE(hud.slot(0), nullptr) << "made again after a shutdown";
  // An empty key matches no picture, so the old "x" cannot pass for one already drawn.
  EXPECT_TRUE(hud.slots[0].key.empty());
  // Releases the slot made after the first shutdown while the context is still there, ahead of the
  // GL error check in TearDown.
  hud.shutdown();
}

}  // namespace
}  // namespace vesk::game
