// The remake Chapter Select and Boss Mode pages: the cards' layout at
// several page widths, which cards can be chosen and what they start, the
// ending strip, Back; and the pixels of the picture card, the fitted
// sprite and the side chevron.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend_remake/drawing.h"
#include "tests/support/menu_art.h"

namespace vesk::game {
namespace {

// The widgets of the page's root drawn by `draw`, left to right.
std::vector<Widget*> drawnBy(Frontend& f, void (Frontend::*draw)(Widget&)) {
  std::vector<Widget*> out;
  for (Widget* w = f.root ? f.root->firstChild : nullptr; w; w = w->next)
    if (w->draw == draw) out.push_back(w);
  std::sort(out.begin(), out.end(), [](const Widget* a, const Widget* b) { return a->x < b->x; });
  return out;
}

Widget* withText(Frontend& f, const std::string& text) {
  for (Widget* w = f.root ? f.root->firstChild : nullptr; w; w = w->next)
    if (w->text == text) return w;
  return nullptr;
}

struct RemakeChapterPages : ::testing::Test {
  Frontend f;
  RemakeChapterPages() { f.style = 1; }
};

TEST_F(RemakeChapterPages, CardsFollowThePageWidth) {
  struct Case {
    bool boss;
    int width, cardW, firstX;
  } cases[] = {
      {false, 640, 137, 25}, {false, 794, 176, 24}, {false, 1200, 176, 227},
      {true, 640, 112, 20},  {true, 876, 160, 18},  {true, 1200, 160, 180},
  };
  for (const Case& c : cases) {
    f.remakeWidth = c.width;
    if (c.boss)
      f.screenBossMode();
    else
      f.screenChapters();
    EXPECT_EQ(f.pageLook, 2);
    EXPECT_EQ(f.pageId, c.boss ? Frontend::kBossMode : Frontend::kChapters);
    EXPECT_TRUE(f.gridNav);
    EXPECT_TRUE(f.quietBackdrop);
    const std::vector<Widget*> cards = drawnBy(f, &Frontend::drawRCard);
    ASSERT_EQ(cards.size(), c.boss ? 5u : 4u) << c.width;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      EXPECT_EQ(cards[i]->x, c.firstX + int(i) * (c.cardW + (c.boss ? 10 : 14))) << c.width << " card " << i;
      EXPECT_EQ(cards[i]->w, c.cardW);
      EXPECT_EQ(cards[i]->y, 72);
      EXPECT_EQ(cards[i]->h, c.boss ? 280 : 252);
      EXPECT_EQ(cards[i]->id, 227 + int(i));
    }
  }
}

TEST_F(RemakeChapterPages, OnlyPlayableChaptersCanBeChosen) {
  std::vector<int> started;
  f.startChapter = [&](int i) { started.push_back(i); };
  f.chapterOpen[1] = false;
  f.screenChapters();
  std::vector<Widget*> cards = drawnBy(f, &Frontend::drawRCard);
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[0]->help, "Start Chapter 1 (its boss: Ror Azavedu)");
  EXPECT_EQ(cards[0]->value, "Ror Azavedu");
  EXPECT_EQ(cards[0]->hoverId, 232);
  EXPECT_EQ(cards[1]->help, "Chapter 2: not playable yet");
  EXPECT_EQ(cards[1]->row, 1);
  EXPECT_EQ(cards[1]->hoverId, -1);
  EXPECT_FALSE(cards[1]->onActivate);
  EXPECT_FALSE(cards[1]->focusable);
  EXPECT_TRUE(cards[3]->focusable);

  // Without a players question the choice starts at once.
  cards[3]->onActivate(*cards[3]);
  EXPECT_EQ(started, std::vector<int>{3});

  // Without the hook no chapter is playable.
  f.startChapter = nullptr;
  f.screenChapters();
  for (Widget* w : drawnBy(f, &Frontend::drawRCard)) {
    EXPECT_EQ(w->row, 1);
    EXPECT_FALSE(w->onActivate);
  }
}

TEST_F(RemakeChapterPages, BossCardsStartTheirBoss) {
  std::vector<int> bosses;
  f.setChoice = [&](int b) { bosses.push_back(b); };
  f.screenBossMode();
  const std::vector<Widget*> cards = drawnBy(f, &Frontend::drawRCard);
  ASSERT_EQ(cards.size(), 5u);
  EXPECT_EQ(cards[0]->text, "Chariot Boss");
  EXPECT_EQ(cards[4]->text, "All Bosses");
  EXPECT_EQ(cards[4]->value, "One clock");
  EXPECT_EQ(cards[4]->help, "All Bosses: the four bosses one after the other on one clock");
  cards[4]->onActivate(*cards[4]);
  f.screenBossMode();
  Widget* chariot = drawnBy(f, &Frontend::drawRCard)[0];
  chariot->onActivate(*chariot);
  EXPECT_EQ(bosses, (std::vector<int>{6, 2}));
  EXPECT_FALSE(f.walking);

  // A hook that is gone by the click leaves the page as it was.
  f.screenBossMode();
  f.setChoice = nullptr;
  const std::uint32_t build = f.pageBuild;
  Widget* card = drawnBy(f, &Frontend::drawRCard)[1];
  card->onActivate(*card);
  EXPECT_EQ(f.pageBuild, build);
  EXPECT_EQ(f.pageId, Frontend::kBossMode);
}

TEST_F(RemakeChapterPages, TheEndingStripAndItsLine) {
  for (const bool ending : {false, true}) {
    f.chapterOpen[4] = ending;
    f.screenChapters();
    Widget* strip = withText(f, "The Ending");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->row, ending ? 0 : 1);  // a plain strip draws disabled
    EXPECT_FALSE(strip->onActivate);
    EXPECT_EQ(strip->w, 240);
    EXPECT_EQ(strip->help, ending ? "The ending plays after the Magician: clear Chapter 4 to see it"
                                  : "The ending: not ported yet");
    EXPECT_NE(withText(f, ending ? "after Chapter 4" : "not ported yet"), nullptr);
  }
}

TEST_F(RemakeChapterPages, TitlesAndLinesAreLabelsAndTheLegendLeadsBack) {
  for (const bool boss : {false, true}) {
    if (boss)
      f.screenBossMode();
    else
      f.screenChapters();
    Widget* title = withText(f, boss ? "Boss Mode" : "Chapter Select");
    ASSERT_NE(title, nullptr) << boss;
    EXPECT_EQ(title->draw, &Frontend::drawRLabel);
    EXPECT_EQ(title->row, 0xFFF2E6);
    if (!boss) {
      Widget* under = withText(f, f.chapterOpen[4] ? "after Chapter 4" : "not ported yet");
      ASSERT_NE(under, nullptr);
      EXPECT_EQ(under->draw, &Frontend::drawRLabel);
    }
    std::vector<std::string> texts;
    Widget* back = nullptr;
    for (Widget* w : drawnBy(f, &Frontend::drawRPrompt)) {
      texts.push_back(w->text);
      if (w->text == "Back") back = w;
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Accept", "Back"})) << "no page keys";
    ASSERT_NE(back, nullptr);
    const std::function<void(Widget&)> act = back->onActivate;
    ASSERT_TRUE(act);
    act(*back);
    EXPECT_EQ(f.pageId, Frontend::kMainMenu) << boss;
  }
}

TEST_F(RemakeChapterPages, BackAndRebuild) {
  f.screenChapters();
  const std::uint32_t build = f.pageBuild;
  ASSERT_TRUE(f.remakeRebuild);
  f.remakeRebuild();
  EXPECT_EQ(f.pageBuild, build + 1);
  EXPECT_EQ(f.pageId, Frontend::kChapters);
  EXPECT_FALSE(f.pageChanged);
  Widget* back = withText(f, "Exit");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->kind, 1);
  f.walking = true;
  f.escapeKey();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(RemakeChapterPages, FirstFocusOnANewPage) {
  f.startChapter = [](int) {};
  f.screenChapters();
  // The hand rests on the first chapter's card.
  Widget* first = drawnBy(f, &Frontend::drawRCard)[0];
  EXPECT_EQ(f.pointerX, first->x + first->w / 2);
  EXPECT_EQ(f.pointerY, first->y + first->h / 2);
}

// Card drawing at two pixels a unit, with solid pictures for the card.
struct CardDrawing : ::testing::Test {
  test::Drawing d{400, 700};
  static constexpr unsigned kPicture = 0x2050A0, kLitPicture = 0x30C040;
  CardDrawing() {
    test::addMenuFonts(d.fe.menuSprites);
    test::addSolid(d.fe.menuSprites, 227, 40, 40, kPicture);
    test::addSolid(d.fe.menuSprites, 232, 40, 40, kLitPicture);
    test::addSolid(d.fe.menuSprites, 240, 10, 200, kPicture);
  }
  Widget card(int sprite, int lit, bool locked, bool hot, const std::string& sub = "Ror Azavedu") {
    Widget w;
    w.x = 30;
    w.y = 20;
    w.w = 137;
    w.h = 252;
    w.text = "Chapter 1";
    w.value = sub;
    w.id = static_cast<std::int16_t>(sprite);
    w.hoverId = static_cast<std::int16_t>(lit);
    w.row = locked ? 1 : 0;
    w.drawKey = 41;
    if (hot) w.flags |= Hovered;
    return w;
  }
  unsigned rgb(int x, int y) const {
    const test::Rgba p = d.at(x, y);
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  }
  void draw(Widget w) {
    std::fill(d.px.begin(), d.px.end(), 0);
    d.fe.stackReset();
    d.fe.drawRCard(w);
  }
};

TEST_F(CardDrawing, PictureLitLockedOrMissing) {
  // The picture's centre: the card's centre across, the picture area's
  // centre down ((252 - 72) / 2 + 12 units from the top).
  const int cx = (30 * 2 + 137), cy = (20 + 12 + 90) * 2;
  draw(card(227, 232, false, false));
  EXPECT_EQ(rgb(cx, cy), kPicture);
  draw(card(227, 232, false, true));
  EXPECT_EQ(rgb(cx, cy), kLitPicture);
  // A locked card has no lit picture, and shows its own faintly.
  draw(card(0, -1, true, true));
  const test::Rgba under = d.at(cx, cy);
  draw(card(227, -1, true, true));
  const test::Rgba faint = d.at(cx, cy);
  const unsigned pic[3] = {(kPicture >> 16) & 0xFF, (kPicture >> 8) & 0xFF, kPicture & 0xFF};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(faint[c], 0.35 * pic[c] + 0.65 * under[c], 2.0) << c;
  // A missing picture leaves the rest of the card.
  draw(card(999, -1, false, false));
  EXPECT_GT(d.drawn(), 0);
  EXPECT_NE(rgb(cx, cy), kPicture);
}

TEST_F(CardDrawing, AnEmptySubtitleGivesThePictureMoreRoom) {
  // A picture 200 texels tall fills the area's height: 180 units with a
  // subtitle, 196 without. (Scaled, its colour may be a step off.)
  auto nearPicture = [](const test::Rgba& p) {
    return std::abs(p[0] - 0x20) <= 1 && std::abs(p[1] - 0x50) <= 1 && std::abs(p[2] - 0xA0) <= 1;
  };
  auto pictureRows = [&](const std::string& sub) {
    draw(card(240, -1, false, false, sub));
    int n = 0;
    for (int y = 0; y < d.h; ++y) n += nearPicture(d.at(30 * 2 + 137, y));
    return n;
  };
  EXPECT_EQ(pictureRows("Ror Azavedu"), 360);
  EXPECT_EQ(pictureRows(""), 392);
}

TEST_F(CardDrawing, TheGlowFollowsTheHotBit) {
  // Ten units left of the card, on its middle row: 0.5 x (1 - 10/12)^2.
  const int x = (30 - 10) * 2, y = (20 + 126) * 2;
  draw(card(227, -1, true, false));
  EXPECT_EQ(d.at(x, y)[3], 0);
  draw(card(227, -1, true, true));
  EXPECT_EQ(d.at(x, y)[3], 4);
  EXPECT_EQ(rgb(x, y), 0xB01008u);
  // Twelve units out there is none.
  EXPECT_EQ(d.at((30 - 12) * 2 - 1, y)[3], 0);
}

TEST(RemakeSpriteDrawing, FitsCentredAndTopAligned) {
  for (const bool half : {false, true}) {
    test::Drawing d(200, 200);
    test::addSolid(d.fe.menuSprites, 300, 20, 20, 0xFF0000);
    Widget w;
    w.x = 0;
    w.y = 10;
    w.w = 100;
    w.h = 80;
    w.id = 300;
    w.row = half ? 1 : 0;
    d.fe.stackReset();
    d.fe.drawRSprite(w);
    const int size = half ? 20 : 40;  // pixels at 2 a unit
    EXPECT_EQ(d.drawn(), size * size);
    EXPECT_EQ(d.at(100 - size / 2, 20)[3], 255);       // top-left of the picture
    EXPECT_EQ(d.at(100 - size / 2 - 1, 20)[3], 0);
    EXPECT_EQ(d.at(100, 19)[3], 0);                   // nothing above the box's top
  }
  test::Drawing none(100, 100);
  Widget w;
  w.id = 301;  // not in the set
  w.w = w.h = 40;
  none.fe.stackReset();
  none.fe.drawRSprite(w);
  EXPECT_EQ(none.drawn(), 0);
}

TEST(RemakeStatDrawing, LabelAtTheLeftValueAtTheRight) {
  for (const int size : {0, 10}) {
    test::Drawing d(300, 100);
    test::addMenuFonts(d.fe.menuSprites);
    Widget w;
    w.x = 20;
    w.y = 10;
    w.w = 100;
    w.h = 30;
    w.row = size;
    w.text = "HP";
    w.value = "12";
    d.fe.stackReset();
    d.fe.drawRStat(w);
    int first = d.w, last = -1, top = d.h, bottom = -1;
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x)
        if (d.at(x, y)[3] > 128) {
          first = std::min(first, x);
          last = std::max(last, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    // Both texts inside the box's width, one at each end, and centred down
    // it at their size (15 for 0).
    const int t = size > 0 ? size : 15;
    EXPECT_NEAR(first, 2 * 20, 4) << size;
    EXPECT_NEAR(last, 2 * 120, 6) << size;
    EXPECT_NEAR(top, 2 * (10 + (30 - t) / 2), 4) << size;
    EXPECT_NEAR(bottom - top, 2 * t, 8) << size;
  }
}

TEST(RemakeSideDrawing, PointsItsWayInItsColour) {
  struct Case {
    int dir;
    bool hot, action;
    int seed;
    unsigned colour;
  } cases[] = {
      {1, false, true, 0, 0xFFF2E6}, {0, false, true, 0, 0xFFF2E6}, {1, true, true, 0, 0xE0261C},
      {1, true, false, 0, 0xFFF2E6}, {0, true, true, 1, 0x6A625C},
  };
  for (const Case& c : cases) {
    test::Drawing d(200, 200, 4.0f);
    Widget w;
    w.x = 10;
    w.y = 10;
    w.w = w.h = 25;  // centre (22.5, 22.5), r = 10.5
    w.row = c.dir;
    w.drawKey = c.seed;
    if (c.hot) w.flags |= Hovered;
    if (c.action) w.onActivate = [](Widget&) {};
    d.fe.stackReset();
    d.fe.drawRSide(w);
    // The point lies 0.25 r from the centre, on the side it points to.
    const float r = 0.42f * 25;
    const int tip = int((22.5f + (c.dir ? 1 : -1) * 0.25f * r) * 4), other = int((22.5f - (c.dir ? 1 : -1) * 0.25f * r) * 4);
    const test::Rgba p = d.at(tip, 90);
    EXPECT_EQ(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2], c.colour) << c.dir << c.hot << c.seed;
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(d.at(other, 90)[3], 0);
    // Nothing beyond the box the chevron may take.
    EXPECT_EQ(d.at(int((22.5f - r) * 4) - 1, 90)[3], 0);
  }
}

}  // namespace
}  // namespace vesk::game
