// The remake painters of the Gallery and Scenes pages drawn at scale 2 into
// a canvas and read back: the rule's thickness and fade, the category row's
// bar, a row that paints only while hovered, the button's edge and primary
// fill, the settings row's hairline and arrows, the Scenes root's shading
// (only on the Scenes page), and the fitting of texts with "..".
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/frontend.h"
#include "tests/game/frontend_remake/remake_canvas.h"

namespace vesk::game {
namespace {

class RemakePainters : public test::RemakeCanvas {
 protected:
  RemakePainters() : RemakeCanvas(1280, 960) { fe.stackReset(); }
  static Widget widget(int x, int y, int w, int h, const std::string& text = "") {
    Widget wd;
    wd.x = x, wd.y = y, wd.w = w, wd.h = h;
    wd.text = text;
    return wd;
  }
  int alpha(int x, int y) const { return px(x, y)[3]; }
};

TEST_F(RemakePainters, RuleIsOneAndAFifthUnitsThickAndFades) {
  Widget w = widget(10, 10, 100, 8);
  fe.drawReRule(w);
  // Rows trunc(20) to trunc(22.4) - 1 whatever the widget's height.
  EXPECT_GT(alpha(22, 20), 240);
  EXPECT_GT(alpha(22, 21), 240);
  EXPECT_EQ(alpha(22, 22), 0);
  EXPECT_EQ(alpha(22, 19), 0);
  EXPECT_EQ(rgb(22, 20), fe.tint(0xB8140C));
  // The far end keeps the 0.08 floor.
  EXPECT_GT(alpha(218, 21), 15);
  EXPECT_LT(alpha(218, 21), 30);
  EXPECT_EQ(alpha(220, 21), 0);

  clear();
  Widget thin = widget(10, 10, 1, 8);
  fe.drawReRule(thin);
  EXPECT_GT(alpha(20, 21), 0) << "a width under 2 divides by 1";
}

TEST_F(RemakePainters, CategoryRowSelectedHasABarAndAShade) {
  Widget w = widget(20, 60, 132, 20, "");
  fe.drawReCat(w);
  EXPECT_TRUE(blank()) << "neither hovered nor selected, no label: nothing";
  w.row = 1;
  fe.drawReCat(w);
  EXPECT_GT(alpha(41, 150), 240) << "the bar on the left edge";
  EXPECT_NE(rgb(41, 150), fe.tint(0x7A0A08));
  EXPECT_EQ(rgb(45, 150), fe.tint(0x7A0A08)) << "the bar ends 2.5 units in; the shade goes on";
  EXPECT_GT(alpha(60, 150), 0);
  EXPECT_LT(alpha(60, 150), 140) << "the shade, at most half";

  clear();
  w.row = 0;
  w.flags |= Hovered;
  fe.drawReCat(w);
  EXPECT_GT(alpha(41, 150), 0);
  EXPECT_LT(alpha(41, 150), 60) << "hovered: 0.22 and no bar";
}

TEST_F(RemakePainters, ListRowPaintsOnlyWhileHovered) {
  Widget w = widget(16, 250, 132, 16, "Lurcher");
  fe.drawReRow(w);
  EXPECT_TRUE(blank());
  w.flags |= Hovered;
  fe.drawReRow(w);
  EXPECT_EQ(rgb(33, 505), fe.tint(0x7A0A08));
  EXPECT_GT(alpha(33, 505), 60);
  EXPECT_LT(alpha(290, 505), alpha(33, 505)) << "fading to the right";
}

TEST_F(RemakePainters, ButtonEdgeInsideAndPrimary) {
  Widget w = widget(100, 100, 80, 24, "");
  fe.drawReButton(w);
  EXPECT_EQ(rgb(200, 230), 0x8A827Au) << "the one-unit edge";
  EXPECT_EQ(rgb(240, 220), 0x0C0909u);
  EXPECT_EQ(alpha(240, 220), 179) << "alpha 0.7";
  clear();
  w.row = 1;
  fe.drawReButton(w);
  EXPECT_EQ(rgb(200, 230), fe.tint(0xC8180E)) << "the primary button is lit";
  EXPECT_EQ(rgb(240, 220), fe.tint(0x5A0906));
  clear();
  w.flags |= Hovered;
  fe.drawReButton(w);
  EXPECT_EQ(rgb(240, 220), fe.tint(0x5A0906)) << "hovered without an action is not lit further";
  w.onActivate = [](Widget&) {};
  clear();
  fe.drawReButton(w);
  EXPECT_EQ(rgb(240, 220), fe.tint(0x8A0E08));
}

TEST_F(RemakePainters, SettingsRowHairlineAndArrows) {
  Widget w = widget(300, 100, 196, 14, "");
  fe.drawReOpt(w);
  EXPECT_EQ(alpha(700, 227), 20) << "the hairline on the last canvas row, alpha 0.08";
  EXPECT_EQ(alpha(700, 226), 0);
  // The right arrow's centre at 496 - 5.5 = 490.5, the row's middle at 107.
  EXPECT_EQ(alpha(981, 214), 0) << "no arrows without state bit 2";
  w.row = 4;
  fe.drawReOpt(w);
  EXPECT_GT(alpha(981, 214), 200);
  // With an empty value the left arrow's centre is 496 - 16.5 = 479.5.
  EXPECT_GT(alpha(959, 214), 200);
  EXPECT_EQ(alpha(970, 214), 0) << "between the arrows";
  EXPECT_FLOAT_EQ(fe.reOptLeftArrow(w), 479.5f);
  clear();
  w.row = 5;  // dimmed: no arrows
  fe.drawReOpt(w);
  EXPECT_EQ(alpha(981, 214), 0);
  EXPECT_EQ(alpha(959, 214), 0);
}

TEST_F(RemakePainters, LeftArrowMovesWithTheValue) {
  Widget w = widget(300, 100, 196, 14, "A");
  w.value = "II";
  const float v = fe.rTextWidth("II", 10.5f);
  ASSERT_GT(v, 0);
  EXPECT_FLOAT_EQ(fe.reOptLeftArrow(w), 496 - 11 - v - 5.5f);
}

TEST_F(RemakePainters, FitKeepsWholeTextsAndCutsAtCharacterStarts) {
  const float two = fe.rTextWidth("AB", 10);
  EXPECT_EQ(fe.reFit("AB", 10, two), "AB") << "exactly as wide";
  EXPECT_EQ(fe.reFit("ABCDEF", 10, 1), "..") << "not even one character fits";
  const std::string fitted = fe.reFit("ABC DEFGHIJ", 10, fe.rTextWidth("ABC..", 10));
  EXPECT_EQ(fitted, "ABC..") << "trailing spaces go before the mark";
  // Two-byte letters are never split.
  const std::string accented = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  const std::string cut = fe.reFit(accented, 10, fe.rTextWidth(accented, 10) - 0.5f);
  ASSERT_GE(cut.size(), 2u);
  EXPECT_EQ(cut.substr(cut.size() - 2), "..");
  EXPECT_EQ((cut.size() - 2) % 2, 0u) << cut;
}

TEST_F(RemakePainters, RootShadesOnlyTheScenesPage) {
  Widget root = widget(0, 0, 0, 0);
  fe.pageId = Frontend::kGallery;
  fe.drawReRoot(root);
  EXPECT_TRUE(blank());
  fe.pageId = Frontend::kScenes;
  fe.drawReRoot(root);
  EXPECT_GT(alpha(10, 10), 80) << "the left edge behind the list";
  EXPECT_EQ(alpha(640, 100), 0) << "the middle stays clear";
  EXPECT_GT(alpha(640, 958), 100) << "the bottom band";
  EXPECT_EQ(rgb(640, 958), 0u);
}

}  // namespace
}  // namespace vesk::game
