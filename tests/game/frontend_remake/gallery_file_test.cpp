// The remake Gallery page's entry list and file painters over the synthetic
// menu font: the list's lit row and chevrons, the file's title forms, how
// facts become rows and notes, how the file is cut to its column with and
// without a card, the texts a language translates, and the pixels of its
// rule, rows and card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "game/frontend_remake/gallery_remake.h"
#include "tests/game/frontend_remake/remake_canvas.h"

namespace vesk::game {
namespace {

using Text = GalleryFile::Text;

// The file's column on a 640-unit page.
constexpr int kX = 424, kW = 196, kBottom = 390;

class GalleryFilePainter : public test::RemakeCanvas {
 protected:
  GalleryFilePainter() : RemakeCanvas(1280, 840) {}

  GalleryFile layout(const Frontend::GalleryText& t, int cardW = 0, int cardH = 0, int bottom = kBottom) {
    return layoutGalleryFile(fe, t, cardW, cardH, kX, kW, bottom);
  }
  static std::vector<const Text*> bySeed(const GalleryFile& file, int seed) {
    std::vector<const Text*> out;
    for (const Text& t : file.texts)
      if (t.seed == seed) out.push_back(&t);
    return out;
  }
  static std::vector<std::string> textsOf(const GalleryFile& file, int seed) {
    std::vector<std::string> out;
    for (const Text* t : bySeed(file, seed)) out.push_back(t->text);
    return out;
  }
  std::uint8_t alpha(int x, int y) const { return px(x, y)[3]; }
  // The highest red value in the canvas rows y0..y1 (exclusive) over all columns.
  int brightest(int y0, int y1) const {
    int best = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width; ++x)
        if (px(x, y)[3] != 0) best = std::max(best, int(px(x, y)[0]));
    return best;
  }
  // Whether anything is drawn in the canvas box.
  bool inked(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (px(x, y)[3] != 0) return true;
    return false;
  }
};

TEST_F(GalleryFilePainter, TheListLightsItsRowAndShowsChevronsWhereRowsAreHidden) {
  // Column x 20, width 128; rows at 250 + 17 r, scale 2.
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("Entry " + std::to_string(i));
  paintGalleryList(fe, names, 10, 3, 12, 20, 128);
  // The lit row (row 7 at y 369): the bar on its left edge, then a shade
  // fading as 0.5 t t to the right.
  const int y = 2 * 369 + 4;
  const auto shade = [](float x) {
    const float t = 1 - (x - 16) / 132;
    return 0.5f * t * t * 255;
  };
  const float under = shade(16.5f) / 255;
  EXPECT_NEAR(alpha(2 * 16 + 1, y), (0.05f * under + 0.95f) * 255, 2);
  EXPECT_NEAR(px(2 * 16 + 1, y)[0], (0x7A * under * 0.05f + 0xD0 * 0.95f) / (0.05f * under + 0.95f), 2);
  EXPECT_NEAR(alpha(2 * 19, y), shade(19), 2);
  EXPECT_NEAR(alpha(2 * 147, y), shade(147), 1);
  EXPECT_EQ(alpha(2 * 148, y), 0) << "the shade ends at the column's right edge";
  // Names: the lit one light, the others grey.
  EXPECT_GT(brightest(2 * 369, 2 * 385), 0xD0) << "brighter than the bar";
  EXPECT_LE(brightest(2 * 250, 2 * 266), 0x8E);
  // Rows above (top 3): the up chevron; none below (3 + 9 = 12).
  EXPECT_TRUE(inked(2 * 80, 2 * 243, 2 * 88, 2 * 249));
  EXPECT_FALSE(inked(2 * 80, 2 * 403, 2 * 88, 2 * 410));

  struct Case {
    int count, top;
    bool up, down;
  };
  for (const Case& c : {Case{9, 0, false, false}, Case{10, 0, false, true}, Case{12, 1, true, true}}) {
    clear();
    paintGalleryList(fe, names, -1, c.top, c.count, 20, 128);
    EXPECT_EQ(inked(2 * 80, 2 * 243, 2 * 88, 2 * 249), c.up) << c.count << " rows from " << c.top;
    EXPECT_EQ(inked(2 * 80, 2 * 403, 2 * 88, 2 * 410), c.down) << c.count << " rows from " << c.top;
  }
}

TEST_F(GalleryFilePainter, TitlesSplitShrinkOrWrapToTheColumn) {
  Frontend::GalleryText t;
  t.group = "Bosses";
  t.name = "Corwin (the hunter of the hill)";
  ASSERT_GT(fe.rTextWidth(t.name, 28), kW);
  ASSERT_LE(fe.rTextWidth("Corwin", 28), kW);
  GalleryFile file = layout(t);
  EXPECT_EQ(textsOf(file, 71), std::vector<std::string>{"Corwin"});
  ASSERT_EQ(bySeed(file, 72).size(), 1u);
  EXPECT_EQ(bySeed(file, 72)[0]->text, "(the hunter of the hill)");
  EXPECT_EQ(bySeed(file, 72)[0]->size, 12);
  EXPECT_EQ(bySeed(file, 72)[0]->y, 34 + 34 - 2);
  EXPECT_EQ(file.ruleY, 34 + 34 + 16);

  t.name = "Ox (a)";
  ASSERT_LE(fe.rTextWidth(t.name, 28), kW);
  file = layout(t);
  EXPECT_EQ(textsOf(file, 71), std::vector<std::string>{"Ox (a)"}) << "a name that fits keeps its bracket";
  EXPECT_TRUE(bySeed(file, 72).empty());

  // Too long for 16: drawn at 19 over several lines, 25 apart.
  t.name = "Aaaa Bbbb Cccc Dddd Eeee Ffff Gggg Hhhh Iiii Jjjj Kkkk Llll Mmmm";
  ASSERT_LT(28 * kW / fe.rTextWidth(t.name, 28) * 0.96f, 16);
  file = layout(t);
  const std::vector<const Text*> lines = bySeed(file, 71);
  ASSERT_GE(lines.size(), 2u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]->size, 19);
    EXPECT_EQ(lines[i]->y, 34 + 25 * float(i));
    EXPECT_LE(fe.rTextWidth(lines[i]->text, 19), kW);
  }

  // An empty name still takes its line: the group at 34 + 28 + 6 + 10,
  // the counter at the column's right edge.
  t.name.clear();
  t.index = 2;
  t.count = 5;
  file = layout(t);
  ASSERT_EQ(bySeed(file, 73).size(), 1u);
  EXPECT_EQ(bySeed(file, 73)[0]->y, 78);
  ASSERT_EQ(bySeed(file, 74).size(), 1u);
  EXPECT_EQ(bySeed(file, 74)[0]->text, "3 / 5");
  EXPECT_EQ(bySeed(file, 74)[0]->x, kX + kW);
  EXPECT_EQ(bySeed(file, 74)[0]->align, 2);
}

TEST_F(GalleryFilePainter, FactsBecomeRowsAndNotes) {
  Frontend::GalleryText t;
  t.name = "Ox";
  t.where = "Chapter 2";
  t.facts =
      "Type Hermit. Hit points 40.. Developer name BO_OX (a guess). U: the lamp. "
      "Abcdefghijklmnopqrstuvw: twenty-three. Abcdefghijklmnopqrstuvwx: twenty-four. BO_HEAD.  . "
      "Developer name OXEN";
  const GalleryFile file = layout(t);
  std::vector<std::string> rows;
  for (const GalleryFile::Stat& s : file.rows) rows.push_back(s.label + "=" + s.value);
  EXPECT_EQ(rows, (std::vector<std::string>{"Appears=Chapter 2", "Type=Hermit", "Hit points=40",
                                            "Abcdefghijklmnopqrstuvw=twenty-three", "Developer name=BO_HEAD",
                                            "Developer name=OXEN"}));
  // The notes, each with its full stop, wrapped to the column.
  std::string notes;
  for (const std::string& line : textsOf(file, 76)) {
    EXPECT_LE(fe.rTextWidth(line, 9.5f), kW) << line;
    notes.append(notes.empty() ? "" : " ").append(line);
  }
  EXPECT_EQ(notes,
            "A developers' name: no official one is known. Key U: the lamp. Abcdefghijklmnopqrstuvwx: "
            "twenty-four.");
  EXPECT_EQ(textsOf(file, 77).front(), "Appears");
}

TEST_F(GalleryFilePainter, TheFileIsCutToItsColumn) {
  Frontend::GalleryText t;
  t.name = "Ox";
  t.text =
      "A quiet beast that sleeps in the mill and wakes when the bell rings twice at night. It walks the "
      "river road to the bridge and back before the sun is up, and nobody in the town has seen its face.";
  t.facts = "Type Hermit. Hit points 40";

  // Room enough: no card, single rows right-aligned, the whole description.
  GalleryFile file = layout(t);
  EXPECT_FALSE(file.stacked);
  const std::vector<std::string> whole = textsOf(file, 75);
  ASSERT_GE(whole.size(), 4u);
  EXPECT_EQ(bySeed(file, 78)[0]->align, 2);
  EXPECT_EQ(bySeed(file, 78)[0]->x, kX + kW);
  EXPECT_EQ(bySeed(file, 75)[0]->y, 78 + 22) << "the description starts 22 below the group";

  // With a card there is room for: rows stacked, the card at full size
  // (130 high) with its caption, right-aligned in the column.
  file = layout(t, 40, 60);
  EXPECT_TRUE(file.stacked);
  const float k = std::min({0.58f * kW / 40, 130.0f / 60, 3.0f});
  EXPECT_FLOAT_EQ(file.card.w, k * 40);
  EXPECT_FLOAT_EQ(file.card.x + file.card.w, kX + kW);
  ASSERT_EQ(bySeed(file, 79).size(), 1u);
  EXPECT_EQ(bySeed(file, 79)[0]->text, "Weak point");
  EXPECT_EQ(file.card.y, bySeed(file, 79)[0]->y + 14);

  // Less room: the short rows fit beside the smallest card, so they become
  // single; the card shrinks, never below f0 before the last fit.
  const float f0 = std::min({float(kW) / 40, 92.0f / 60, 1.6f}) * 0.5f / k;
  file = layout(t, 40, 60, 250);
  EXPECT_FALSE(file.stacked);
  EXPECT_GE(file.card.h, 60 * k * f0 - 0.01f);
  EXPECT_LT(file.card.h, 60 * k);
  // Rows too long to stand beside the card stay stacked.
  Frontend::GalleryText wide = t;
  wide.facts = "Type A hermit who keeps the old mill down by the river bridge. Hit points 40";
  ASSERT_GT(fe.rTextWidth("Type", 8.5f) + 14 + fe.rTextWidth("A hermit who keeps the old mill down by the river bridge", 10),
            kW - f0 * k * 40 - 12);
  ASSERT_LE(fe.rTextWidth("Hit points", 8.5f) + 14 + fe.rTextWidth("40", 10), kW - f0 * k * 40 - 12);
  file = layout(wide, 40, 60, 250);
  EXPECT_TRUE(file.stacked);

  // The description loses lines from its end, the last kept ending " ..".
  file = layout(t, 40, 60, 215);
  const std::vector<std::string> cut = textsOf(file, 75);
  ASSERT_FALSE(cut.empty());
  ASSERT_LT(cut.size(), whole.size());
  EXPECT_EQ(cut.back(), whole[cut.size() - 1] + " ..");
  EXPECT_EQ(bySeed(file, 77).size(), 2u) << "rows are all drawn";

  // A value too wide for its room ends "..", in single rows by the label's
  // width less.
  t.facts = "Kind: the longest value that one could ever write down here, and then some more words after it";
  ASSERT_GT(fe.rTextWidth(t.facts.substr(6), 10), kW - fe.rTextWidth("Kind", 8.5f) - 14);
  file = layout(t);
  const std::string value = bySeed(file, 78)[0]->text;
  ASSERT_GE(value.size(), 2u);
  EXPECT_EQ(value.substr(value.size() - 2), "..");
  EXPECT_LE(fe.rTextWidthRaw(value, 10), kW - fe.rTextWidth("Kind", 8.5f) - 14);
}

TEST_F(GalleryFilePainter, ALanguageTranslatesTheTextsItBreaks) {
  use("de", "A quiet beast of the mill = Ein stilles Tier der alten Muehle am Fluss\nHermit = Einsiedler\n");
  Frontend::GalleryText t;
  t.name = "Ox";
  t.text = "A quiet beast of the mill";
  t.facts = "Type Hermit";
  GalleryFile file = layout(t);
  std::string description;
  for (const std::string& line : textsOf(file, 75)) description.append(description.empty() ? "" : " ").append(line);
  EXPECT_EQ(description, "Ein stilles Tier der alten Muehle am Fluss");
  ASSERT_EQ(bySeed(file, 78).size(), 1u);
  EXPECT_EQ(bySeed(file, 78)[0]->text, "Einsiedler");
  EXPECT_TRUE(bySeed(file, 78)[0]->raw) << "drawn as translated here";
  EXPECT_FALSE(bySeed(file, 77)[0]->raw) << "the label is translated as it is drawn";

  fe.noTranslate = true;
  file = layout(t);
  EXPECT_EQ(textsOf(file, 75), std::vector<std::string>{"A quiet beast of the mill"});
  EXPECT_TRUE(fe.noTranslate);
}

TEST_F(GalleryFilePainter, PaintsTheRuleTheSeparatorsAndTheCard) {
  Frontend::GalleryText t;
  t.name = "Ox";
  t.group = "Bosses";
  t.facts = "Type Hermit";
  GalleryCardCopy card;
  card.width = 4;
  card.height = 6;
  card.pixels.assign(4 * 6 * 4, 0);
  for (std::size_t i = 0; i < card.pixels.size(); i += 4) {
    card.pixels[i] = 0x20;
    card.pixels[i + 1] = 0xC0;
    card.pixels[i + 2] = 0x40;
    card.pixels[i + 3] = 255;
  }
  fe.noTranslate = false;
  paintGalleryFile(fe, t, card, kX, kW, kBottom);
  EXPECT_FALSE(fe.noTranslate) << "the flag is as it was";
  const GalleryFile file = layout(t, 4, 6);

  // The rule: 0.9 t t + 0.08 of the red, t falling from 1 at the left edge.
  const int ruleY = int(2 * (file.ruleY + 2));
  EXPECT_EQ(rgb(2 * kX, ruleY), 0xB8140Cu);
  EXPECT_NEAR(alpha(2 * kX, ruleY), 0.98 * 255, 2);
  EXPECT_NEAR(alpha(2 * (kX + kW) - 1, ruleY), 0.08 * 255, 2);
  // The row's separator: white at 0.1 across the rows' column.
  ASSERT_EQ(file.separators.size(), 1u);
  const int sepY = int(2 * file.separators[0].y);
  EXPECT_EQ(rgb(2 * kX + 1, sepY), 0xFFFFFFu);
  EXPECT_NEAR(alpha(2 * kX + 1, sepY), 0.1 * 255, 1);
  EXPECT_EQ(alpha(int(2 * (kX + file.separators[0].width)) + 1, sepY), 0);
  // The card in its frame of black at 0.6.
  const GalleryFile::Box& b = file.card;
  EXPECT_EQ(rgb(int(2 * (b.x + b.w / 2)), int(2 * (b.y + b.h / 2))), 0x20C040u);
  EXPECT_EQ(rgb(int(2 * (b.x - 1)), int(2 * (b.y + b.h / 2))), 0u);
  EXPECT_NEAR(alpha(int(2 * (b.x - 1)), int(2 * (b.y + b.h / 2))), 0.6 * 255, 1);

  // Without a card: no frame where the card stood.
  clear();
  fe.noTranslate = true;
  paintGalleryFile(fe, t, GalleryCardCopy{}, kX, kW, kBottom);
  EXPECT_TRUE(fe.noTranslate);
  for (int y = int(2 * b.y); y < int(2 * (b.y + b.h)); ++y)
    for (int x = int(2 * b.x); x < int(2 * (b.x + b.w)); ++x) ASSERT_LT(alpha(x, y), 128) << x << "," << y;
}

}  // namespace
}  // namespace vesk::game
