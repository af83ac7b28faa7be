// The setup window's widgets painted with the built-in font at scale 1:
// their looks by state, their hot rectangles and the shortening of texts.
#include "game/launcher/launcher_widgets.h"

#include <gtest/gtest.h>

namespace vesk::game {
namespace {

// Packs red, green and blue into 0xRRGGBB and leaves out the fourth byte. The row number is
// widened before the multiplication, so the offset is not worked out in int. Nothing here checks x
// and y: they must lie inside the painter.
std::uint32_t rgb(const Painter& p, int x, int y) {
  const std::uint8_t* c = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
  return static_cast<std::uint32_t>(c[0]) << 16 | c[1] << 8 | c[2];
}
// The right and bottom edges are left out, so y0 14 and y1 15 scan one row. Black whose fourth
// byte is not 255 does not count as painted black.
int count(const Painter& p, std::uint32_t colour, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3] == 255 &&
                                       rgb(p, x, y) == colour;
  return n;
}

// l is built from settings and w from p and l, so the members must stay in this order: C++ builds
// them from the top down.
class LauncherWidgets : public ::testing::Test {
 protected:
  LaunchConfig settings;
  Launcher l{settings};
  Painter p{1, 960, 600, nullptr};
  Widgets w{p, l, {}};
};

TEST_F(LauncherWidgets, ButtonsByState) {
  struct Case {
    bool enabled, isDefault;
    int hover, pressed;
    std::uint32_t face, caption;
    bool outline, hot;
  };
  // The button's id is 7, so -1 leaves it neither hovered nor pressed. The last row is default,
  // hovered and pressed at once: being disabled must beat all three.
  const Case cases[] = {
      {true, false, -1, -1, 0xE1E1E1, 0x000000, false, true},
      {true, false, 7, -1, 0xE8F0F8, 0x000000, false, true},
      {true, true, -1, -1, 0xE1E1E1, 0x000000, true, true},
      {false, true, 7, 7, 0xE1E1E1, 0xA0A0A0, false, false},  // disabled: plain, grey, no outline
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " default " << c.isDefault);
    Painter q(1, 200, 60, nullptr);
    Widgets v{q, l, {}};
    l.hoverId = c.hover;
    l.pressedId = c.pressed;
    v.button("OK", 10, 10, 110, 30, 7, c.enabled, c.isDefault);
    EXPECT_EQ(rgb(q, 20, 20), c.face);
    EXPECT_EQ(rgb(q, 10, 25) == 0x000000, c.outline);
    EXPECT_GT(count(q, c.caption, 40, 10, 90, 40), 0);
    ASSERT_EQ(v.hots.size(), c.hot ? 1u : 0u);
    if (c.hot) {
      EXPECT_EQ(v.hots[0].left, 10);
      EXPECT_EQ(v.hots[0].bottom, 40);
      EXPECT_EQ(v.hots[0].id, 7);
    }
  }
}

TEST_F(LauncherWidgets, APressedButtonIsSunkenAndItsCaptionMoves) {
  Painter up(1, 200, 60, nullptr), down(1, 200, 60, nullptr);
  Widgets a{up, l, {}}, b{down, l, {}};
  a.button("OK", 10, 10, 110, 30, 7, true, false);
  // Both buttons share l, so the raised one has to be painted before this line. b was made earlier
  // and must still show the press: the state is read at painting.
  l.pressedId = 7;
  b.button("OK", 10, 10, 110, 30, 7, true, false);
  EXPECT_EQ(rgb(up, 10, 10), 0xFFFFFFu);
  EXPECT_EQ(rgb(down, 10, 10), 0x404040u);
  // A black pixel at (30, 10) in the raised button is looked for at (31, 11) in the sunken one.
  // The furthest read, (100, 40), is still inside the surface.
  for (int y = 10; y < 40; ++y)
    for (int x = 30; x < 100; ++x)
      if (rgb(up, x, y) == 0) {
        EXPECT_EQ(rgb(down, x + 1, y + 1), 0u) << x << "," << y;
      }
}

TEST_F(LauncherWidgets, ElideKeepsTheStartOrTheEnd) {
  // The built-in font: 8 units a character at size 7.
  EXPECT_EQ(w.elide("short", 100, 7, false), "short");
  EXPECT_EQ(w.elide("abcdefghijkl", 64, 7, false), "abcde...");
  EXPECT_EQ(w.elide("/games/pc/QARNE.EXE", 80, 7, true), "...RNE.EXE");
  EXPECT_EQ(w.elide("abcdefghijkl", 30, 7, false), "...");
  // A character of two bytes at the cut is kept whole or dropped whole.
  EXPECT_EQ(w.elide("/x/\xC3\xB1" "abcd", 56, 7, true), "...abcd");
  // 56 units hold 7 characters, dots included. The literal is split after \xB1 because the hex
  // escape would otherwise take in the e, a hex digit too.
  EXPECT_EQ(w.elide("abcd\xC3\xB1" "efgh", 56, 7, false), "abcd...");
  // The two-byte character takes one place of the seven: width goes by characters, not bytes.
  EXPECT_EQ(w.elide("abc\xC3\xB1" "defgh", 56, 7, false), "abc\xC3\xB1...");
}

TEST_F(LauncherWidgets, ProgressBarBlocks) {
  struct Case {
    float fraction;
    int navyColumns;
  };
  // Fractions below 0 and above 1 paint like 0 and 1. The counts fit blocks of 8 navy columns, 2
  // apart, on a track of 332: half is 166 columns, 16 steps of 10 and 6 more.
  for (const Case c : {Case{0.001f, 0}, Case{0, 0}, Case{-1, 0}, Case{1, 33 * 8 + 2}, Case{7, 33 * 8 + 2},
                       Case{0.5f, 16 * 8 + 6}}) {
    Painter q(1, 400, 40, nullptr);
    Widgets v{q, l, {}};
    v.progressBar(10, 10, 340, c.fraction);
    EXPECT_EQ(count(q, 0x000080, 0, 14, 400, 15), c.navyColumns) << c.fraction;
    EXPECT_TRUE(v.hots.empty());
  }
}

TEST_F(LauncherWidgets, CheckRowsByState) {
  struct Case {
    bool checked, enabled;
    bool tick, hot;
    std::uint32_t box;
  };
  const Case cases[] = {{true, true, true, true, 0xFFFFFF},
                        {false, true, false, true, 0xFFFFFF},
                        {true, false, false, false, 0xF0F0F0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "checked " << c.checked << " enabled " << c.enabled);
    Painter q(1, 600, 100, nullptr);
    Widgets v{q, l, {}};
    // y has to be a variable: checkRow moves it on for the next row, here by 40.
    float y = 30;
    v.checkRow(c.checked, "Add to Steam", "(Steam must be closed)", 11, c.enabled, y);
    EXPECT_FLOAT_EQ(y, 70);
    EXPECT_EQ(rgb(q, 51, 34), c.box);
    EXPECT_EQ(count(q, 0x000000, 50, 32, 62, 44) > 0, c.tick);
    // The note is drawn after the label, enabled or not.
    const float noteX = 78 + v.p.textW("Add to Steam", 10) + 14;
    EXPECT_GT(count(q, 0x808080, static_cast<int>(noteX), 30, 600, 44), 0);
    ASSERT_EQ(v.hots.size(), c.hot ? 1u : 0u);
    if (c.hot) {
      EXPECT_EQ(v.hots[0].left, 44);
      EXPECT_EQ(v.hots[0].top, 24);
      EXPECT_EQ(v.hots[0].right, 44 + 300);  // at least 300 wide
      EXPECT_EQ(v.hots[0].bottom, 52);
    }
  }
}

TEST_F(LauncherWidgets, ZoneBoxFrameAndHotOrder) {
  struct Case {
    int state, hover, drop;
    std::uint32_t frame;
  };
  // Hovering over id 6 or dragging over zone 1 turns the frame navy whatever the state; the last
  // row would otherwise be red.
  const Case cases[] = {{0, -1, -1, 0xA0A0A0}, {1, -1, -1, 0xA0A0A0}, {2, -1, -1, 0x107010},
                        {3, -1, -1, 0x8A5A00}, {4, -1, -1, 0xB00000}, {1, 6, -1, 0x000080},
                        {4, -1, 1, 0x000080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hover " << c.hover);
    l.hoverId = c.hover;
    l.dropZone = c.drop;
    Painter q(1, 960, 600, nullptr);
    Widgets v{q, l, {}};
    Launcher::Zone zone;
    zone.state = c.state;
    if (c.state) {
      zone.path = "/games/PC";
      zone.message = "Checking";
      zone.progress = 0.5f;
      zone.tracks = 11;
    }
    v.zoneBox(zone, 1, 1, "PC game", "The 1998 PC version", 6, 8, true);
    EXPECT_EQ(rgb(q, 492 + 200, 168), c.frame);
    ASSERT_EQ(v.hots.size(), 2u);
    EXPECT_EQ(v.hots[0].id, 6);
    EXPECT_EQ(v.hots[0].left, 492);
    EXPECT_EQ(v.hots[1].id, 8);  // Folder... is added last, so it takes its clicks
    EXPECT_EQ(v.hots[1].left, 492 + 290);
    // A running check shows its progress bar.
    EXPECT_EQ(count(q, 0x000080, 532, 300, 880, 330) > 0, c.state == 1);
  }
}

}  // namespace
}  // namespace vesk::game
