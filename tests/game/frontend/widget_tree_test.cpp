// The widget tree on small trees of image and rectangle widgets: linking,
// contents, the layout frames, the three walks, a page rebuilt from inside
// an activation, the hit tests and the drawing of MENU sprites in both
// page looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// A front end drawing into its own classic canvas, with sprites made of
// one colour each.
struct Page {
  Frontend f;
  // The canvas pointer refers to this member, so a Page has to stay where it was built; a copy's
  // front end would still draw into the first one's picture.
  std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(640 * 480 * 4, 0);

  Page() {
    f.canvas = &picture;
    // Puts the root frame on the layout stack, so that code measuring against the parent frame has
    // one before the first walk.
    f.stackReset();
  }
  // Registers sprite n as w x h copies of one colour, so a single sampled pixel tells which sprite
  // was drawn there.
  void sprite(int n, int w, int h, Rgba colour) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), colour.begin(), colour.end());
    f.menuSprites.addImage(n, w, h, std::move(rgba));
  }
  // A hover of -1 means the widget has no second sprite. The new widget is linked to nothing; the
  // caller adds it to a parent or makes it the root.
  Widget* image(int x, int y, int w, int h, int sprite, int hover = -1, std::uint32_t style = 0) {
    Widget* widget = f.widgetNew();
    f.setRect(widget, x, y, w, h);
    f.setImage(widget, sprite, hover, style);
    return widget;
  }
  // The hit test is hitRect, so the whole box takes the click, whatever is drawn in it.
  Widget* button(int x, int y, int w, int h, std::function<void(Widget&)> action) {
    Widget* widget = f.widgetNew();
    f.setRect(widget, x, y, w, h);
    f.setHandlers(widget, std::move(action), &Frontend::hitRect);
    return widget;
  }
  // The row stride is logicalWidth, which matches the picture only at a scale of 1 and a width of
  // 640. There is no bounds check, so x and y must lie on the page.
  Rgba at(int x, int y) const {
    const std::uint8_t* p = picture.data() + 4 * (y * f.logicalWidth + x);
    return {p[0], p[1], p[2], p[3]};
  }
  // Runs one drawing pass by hand. walking has to be set first because a cleared flag is what
  // stops a walk, and the stack starts again from the root frame. The picture isn't wiped, so a
  // test that draws twice clears it itself.
  void draw() {
    f.walking = true;
    f.stackReset();
    f.drawWalk(f.root);
    f.walking = false;
  }
  void hover() {
    f.walking = true;
    f.stackReset();
    // Emptied before the walk, or the help of an earlier pass would remain when nothing is under
    // the hand.
    f.hoverHelp.clear();
    f.hoverWalk(f.root);
    f.walking = false;
  }
};

// Alpha 255 makes the classic blend return the colour unchanged: (200 x 255 + canvas x 0) / 255 =
// 200.
constexpr Rgba kRed = {200, 0, 0, 255}, kGreen = {0, 200, 0, 255}, kBlue = {0, 0, 200, 255};
// The canvas's starting value; a drawn pixel differs from it in alpha too.
constexpr Rgba kNothing = {0, 0, 0, 0};

TEST(WidgetTree, ANewWidgetHasTheDefaultsAndBelongsToTheFrontEnd) {
  Frontend f;
  Widget* w = f.widgetNew();
  ASSERT_EQ(f.widgets.size(), 1u);
  // The front end owns the widget and the returned pointer only refers to it, so it is good until
  // freeTree or the end of f.
  EXPECT_EQ(f.widgets[0].get(), w);
  EXPECT_EQ(w->id, -1);
  EXPECT_EQ(w->hoverId, -1);
  EXPECT_EQ(w->flags, 0u);
  EXPECT_EQ(w->textScale, 1.0f);
  EXPECT_EQ(w->draw, nullptr);
  EXPECT_EQ(w->hit, nullptr);
}

TEST(WidgetTree, ChildrenArePrependedSoTheLastAddedIsDrawnFirst) {
  Page p;
  p.sprite(1, 4, 1, kRed);
  p.sprite(2, 4, 1, kGreen);
  p.sprite(3, 4, 1, kBlue);
  Widget* parent = p.f.widgetNew();
  // Sprites 4 wide start 2 apart, so each neighbouring pair shares two columns and the colour left
  // there shows which was drawn later.
  Widget* a = p.image(0, 0, 0, 0, 1);
  Widget* b = p.image(2, 0, 0, 0, 2);
  Widget* c = p.image(4, 0, 0, 0, 3);
  p.f.addChild(parent, a);
  p.f.addChild(parent, b);
  p.f.addChild(parent, c);
  EXPECT_EQ(parent->firstChild, c);
  EXPECT_EQ(c->next, b);
  EXPECT_EQ(b->next, a);
  EXPECT_EQ(a->next, nullptr);
  p.f.root = parent;
  p.draw();
  // C first, then B over C's left half, then A over B's left half.
  const std::vector<Rgba> row = {p.at(0, 0), p.at(2, 0), p.at(3, 0), p.at(4, 0),
                                 p.at(5, 0), p.at(6, 0), p.at(8, 0)};
  // Red holds columns 0 to 3, green keeps 4 and 5, blue keeps 6 and 7, and column 8 is past the
  // last sprite.
  EXPECT_EQ(row, (std::vector<Rgba>{kRed, kRed, kRed, kGreen, kGreen, kBlue, kNothing}));
}

TEST(WidgetTree, ImageContentKeepsOnlyTheLastingFlags) {
  Frontend f;
  Widget* w = f.widgetNew();
  w->flags =
      AlignRight | AlignBottom | CentreY | TextMark | OwnText | UsesId | Active | Blink | 0x20000;
  f.setImage(w, 5, 6, CentreX);
  // Active, Blink and 0x20000 survive a change of content. The old alignment and text marks go,
  // and CentreX comes from the style argument.
  EXPECT_EQ(w->flags, Active | Blink | 0x20000 | CentreX | ImageMark | UsesId);
  EXPECT_EQ(w->id, 5);
  EXPECT_EQ(w->hoverId, 6);
  EXPECT_EQ(w->draw, &Frontend::drawImage);
  f.setHandlers(
      w, [](Widget&) {}, &Frontend::hitImage);
  // Active was on before setHandlers, so this shows that it is kept, not that the call sets it.
  EXPECT_TRUE(w->flags & Active);
  EXPECT_TRUE(w->onActivate);
  EXPECT_EQ(w->hit, &Frontend::hitImage);
}

TEST(WidgetLayout, AZeroSizeWidgetFillsItsParentButItsChildrenGetTheRest) {
  Frontend f;
  f.stackReset();
  Widget* parent = f.widgetNew();
  f.setRect(parent, 30, 40, 200, 100);
  Widget* w = f.widgetNew();
  f.setRect(w, 20, 10, 0, 0);
  f.push(parent);
  int x, y, width, height;
  f.absRect(w, x, y, width, height);
  // The offset is added to the parent's corner, 30 + 20 and 40 + 10, while the zero size takes the
  // parent's full 200 x 100 without subtracting the offset.
  EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({50, 50, 200, 100}));
  f.push(w);
  const Frontend::LayoutFrame& frame = f.layoutStack.back();
  EXPECT_EQ(frame.widget, w);
  // The frame for the children does subtract it: 200 - 20 = 180 and 100 - 10 = 90, so they end at
  // the parent's right and bottom edges.
  EXPECT_EQ(std::vector<int>({frame.x, frame.y, frame.w, frame.h}),
            std::vector<int>({50, 50, 180, 90}));
  // The root frame, the parent and w.
  EXPECT_EQ(f.layoutStack.size(), 3u);
}

TEST(WidgetLayout, TheRootFrameIsThePageWidth) {
  Frontend f;
  // Set before stackReset, which reads the width when it makes the root frame.
  f.logicalWidth = 854;
  f.stackReset();
  ASSERT_EQ(f.layoutStack.size(), 1u);
  EXPECT_EQ(f.layoutStack[0].widget, nullptr);
  EXPECT_EQ(std::vector<int>(
                {f.layoutStack[0].x, f.layoutStack[0].y, f.layoutStack[0].w, f.layoutStack[0].h}),
            std::vector<int>({0, 0, 854, 480}));
  // A walk leaves the stack as it found it.
  Widget* w = f.widgetNew();
  // With a child there is a nested level, so a frame left behind by either walk would show in the
  // final count.
  w->firstChild = f.widgetNew();
  f.root = w;
  f.walking = true;
  f.hoverWalk(f.root);
  f.drawWalk(f.root);
  EXPECT_EQ(f.layoutStack.size(), 1u);
}

TEST(WidgetWalks, OnlyTheEarlierOfTwoOverlappingWidgetsIsActivated) {
  Page p;
  std::vector<int> got;
  Widget* root = p.f.widgetNew();
  Widget* first = p.button(10, 10, 100, 100, [&](Widget&) { got.push_back(1); });
  Widget* second = p.button(50, 50, 100, 100, [&](Widget&) { got.push_back(2); });
  p.f.addChild(root, second);
  // Added last, so it heads the child list and is asked first. The boxes cover 10 to 109 and 50 to
  // 149 and share the square from 50 to 109, where 60 lies.
  p.f.addChild(root, first);
  p.f.root = root;
  p.f.pointerX = p.f.pointerY = 60;
  p.f.activate();
  EXPECT_EQ(got, std::vector<int>{1});
  EXPECT_FALSE(p.f.walking);
  // 120 is outside the first box, so the click reaches the second.
  p.f.pointerX = p.f.pointerY = 120;
  p.f.activate();
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  // A parent that passes comes before its children.
  Widget* inner = p.button(60, 60, 10, 10, [&](Widget&) { got.push_back(3); });
  p.f.addChild(second, inner);
  p.f.setHandlers(
      second, [&](Widget&) { got.push_back(4); }, &Frontend::hitRect);
  // 55 is in both outer boxes but not in the inner one; the earlier sibling still wins.
  p.f.pointerX = p.f.pointerY = 55;
  p.f.activate();
  EXPECT_EQ(got, (std::vector<int>{1, 2, 1}));
  // 115 is in second and in inner. The parent takes the click and the walk ends there, so 3 is
  // never logged.
  p.f.pointerX = p.f.pointerY = 115;
  p.f.activate();
  EXPECT_EQ(got, (std::vector<int>{1, 2, 1, 4}));
}

TEST(WidgetWalks, TheHandOutsideABoxSkipsItsChildrenAndTheRightAndBottomEdges) {
  Page p;
  int got = 0;
  Widget* box = p.f.widgetNew();
  p.f.setRect(box, 100, 100, 50, 50);
  Widget* child = p.button(0, 0, 300, 300, [&](Widget&) { ++got; });  // sticks out of its parent
  p.f.addChild(box, child);
  p.f.root = box;
  // The box covers 100 to 149. The points are past both edges, exactly on the right edge, exactly
  // on the bottom edge, and one pixel left of it; the first three lie inside the child, so only
  // the parent's box keeps them out.
  for (auto [x, y] : {std::pair{160, 160}, {150, 120}, {120, 150}, {99, 120}}) {
    p.f.pointerX = x;
    p.f.pointerY = y;
    p.f.activate();
  }
  EXPECT_EQ(got, 0);
  // The first and the last pixel inside the box, 100 and 100 + 50 - 1, both count.
  p.f.pointerX = p.f.pointerY = 100;
  p.f.activate();
  p.f.pointerX = p.f.pointerY = 149;
  p.f.activate();
  EXPECT_EQ(got, 2);
}

TEST(WidgetWalks, AnActivationThatRebuildsThePageStopsTheWalk) {
  Page p;
  int later = 0, rebuilt = 0;
  // A lambda can't name itself, so it is handed itself as again; the rebuilding button can then
  // build the page that contains it.
  auto build = [&](auto& again) -> void {
    p.f.freeTree();
    Widget* root = p.f.widgetNew();
    Widget* row = p.f.widgetNew();
    p.f.setRect(row, 10, 10, 200, 200);
    // The rebuilding widget lies deep, with siblings after it at every
    // level, each of which would take the click too.
    Widget* rebuilder = p.button(0, 0, 50, 50, [&](Widget&) {
      // Counted before the rebuild, and nothing follows again(again): by then freeTree has
      // released the widget that holds this handler.
      ++rebuilt;
      again(again);
    });
    p.f.addChild(row, p.button(0, 0, 100, 100, [&](Widget&) { ++later; }));
    // Added after its sibling and so asked before it; the row is likewise added after the large
    // button below.
    p.f.addChild(row, rebuilder);
    p.f.addChild(root, p.button(0, 0, 300, 300, [&](Widget&) { ++later; }));
    p.f.addChild(root, row);
    // The root has a sibling too, so the walk must also stop at the top level and not go on along
    // next.
    root->next = p.button(0, 0, 640, 480, [&](Widget&) { ++later; });
    p.f.root = root;
  };
  build(build);
  p.f.pointerX = p.f.pointerY = 20;
  p.f.activate();
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(later, 0);
  p.f.activate();  // the new page works the same
  EXPECT_EQ(rebuilt, 2);
  EXPECT_EQ(later, 0);
  // Root, row, the rebuilder and three counting buttons: each rebuild drops the old six before
  // making new ones.
  EXPECT_EQ(p.f.widgets.size(), 6u);
}

TEST(WidgetWalks, AFreedTreeResetsThePageState) {
  Page p;
  std::vector<int> gone;
  // Writes its number when the last shared_ptr to it goes, which makes the release of a widget's
  // handler visible.
  struct Goodbye {
    std::vector<int>* log;
    int n;
    ~Goodbye() { log->push_back(n); }
  };
  for (int n = 0; n < 3; ++n) {
    auto note = std::make_shared<Goodbye>(&gone, n);
    // root is overwritten each time and note ends with the loop body, so the first two records are
    // held only by handlers of widgets that no tree refers to. freeTree has to release those as
    // well.
    p.f.root = p.button(0, 0, 1, 1, [note](Widget&) {});
  }
  // Every value from here on differs from what freeTree should leave, so a field it skipped would
  // show.
  p.f.logicalWidth = 854;
  p.f.pageLook = 2;
  p.f.tabIndex = 4;
  p.f.remakeRebuild = [] {};
  p.f.remakeRowHook = [](int) { return true; };
  p.f.walking = true;
  p.f.scrollBars.resize(2);
  p.f.sliderBars.resize(1);
  p.f.freeTree();
  // The widgets are released newest first.
  EXPECT_EQ(gone, (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(p.f.widgets.empty());
  EXPECT_EQ(p.f.root, nullptr);
  EXPECT_FALSE(p.f.walking);
  EXPECT_EQ(p.f.logicalWidth, 640);
  EXPECT_EQ(p.f.pageLook, 1);
  EXPECT_EQ(p.f.tabIndex, -1);
  EXPECT_FALSE(p.f.remakeRebuild);
  EXPECT_FALSE(p.f.remakeRowHook);
  EXPECT_TRUE(p.f.scrollBars.empty());
  EXPECT_TRUE(p.f.sliderBars.empty());
}

TEST(WidgetWalks, HoverMarksWidgetsThatWouldActivateAndTakesTheDeepestHelp) {
  Page p;
  Widget* root = p.f.widgetNew();
  root->help = "page";
  Widget* plain = p.f.widgetNew();  // no handler: never hovered
  p.f.setRect(plain, 0, 0, 100, 100);
  plain->help = "plain";
  Widget* button = p.button(0, 0, 100, 100, [](Widget&) {});
  button->help = "button";
  Widget* far = p.button(200, 200, 10, 10, [](Widget&) {});
  far->help = "far";
  p.f.addChild(root, far);
  p.f.addChild(root, button);
  // plain heads the list and covers the pointer, yet without a handler it neither takes the mark
  // nor hides the button behind it.
  p.f.addChild(root, plain);
  p.f.root = root;
  p.f.pointerX = p.f.pointerY = 5;
  p.hover();
  EXPECT_FALSE(root->flags & Hovered);
  EXPECT_FALSE(plain->flags & Hovered);
  EXPECT_TRUE(button->flags & Hovered);
  EXPECT_FALSE(far->flags & Hovered);
  // The root's own help is "page", but the help of the hovered widget below it is what remains.
  EXPECT_EQ(p.f.hoverHelp, "button");
  // Drawing clears the marks.
  p.draw();
  EXPECT_FALSE(button->flags & Hovered);
}

TEST(WidgetWalks, ABlinkingWidgetIsDrawnInEveryOtherRunOfEightUpdates) {
  Page p;
  p.sprite(1, 1, 1, kRed);
  p.f.root = p.image(0, 0, 1, 1, 1);
  p.f.root->flags |= Blink;
  std::string drawn;
  for (int n = 1; n <= 32; ++n) {
    p.f.updateCount = n;
    // Bit 3 of the count is set for 8 to 15 and 24 to 31, hence seven dots, eight crosses, eight
    // dots, eight crosses and a last dot at 32.
    p.f.blinkPhase = (n & 8) != 0;
    // Drawing leaves old pixels alone, so without this the first red pixel would be read in all
    // later rounds.
    p.picture.assign(p.picture.size(), 0);
    p.draw();
    drawn += p.at(0, 0) == kRed ? 'x' : '.';
  }
  EXPECT_EQ(drawn, ".......xxxxxxxx........xxxxxxxx.");
}

TEST(WidgetWalks, HiddenWidgetsAreNotDrawnButTheirChildrenAre) {
  Page p;
  p.sprite(1, 1, 1, kRed);
  p.sprite(2, 1, 1, kGreen);
  // Round 0 sets hidden and round 1 hiddenToo; either flag alone must be enough.
  for (int which = 0; which < 2; ++which) {
    p.f.freeTree();
    p.picture.assign(p.picture.size(), 0);
    Widget* parent = p.image(0, 0, 10, 10, 1);
    (which ? parent->hiddenToo : parent->hidden) = true;
    p.f.addChild(parent, p.image(2, 0, 1, 1, 2));
    p.f.root = parent;
    p.draw();
    EXPECT_EQ(p.at(0, 0), kNothing) << which;
    EXPECT_EQ(p.at(2, 0), kGreen) << which;
  }
}

TEST(WidgetImages, AHoveredImageShowsItsHoverSpriteIfItHasOne) {
  Page p;
  p.sprite(1, 2, 2, kRed);
  p.sprite(2, 2, 2, kGreen);
  Widget* keeps = p.image(0, 0, 2, 2, 1, -1);
  Widget* swaps = p.image(10, 0, 2, 2, 1, 2);
  // The two are linked as siblings without a parent; a walk from keeps goes on along next.
  keeps->next = swaps;
  p.f.root = keeps;
  // The marks are set by hand in place of a hover pass, which would skip these images since they
  // have no handlers.
  keeps->flags |= Hovered;
  swaps->flags |= Hovered;
  p.draw();
  EXPECT_EQ(p.at(0, 0), kRed);
  EXPECT_EQ(p.at(10, 0), kGreen);
  p.draw();  // the marks are gone
  EXPECT_EQ(p.at(10, 0), kRed);
}

TEST(WidgetImages, AHoveredParentThatSpreadsLightsItsChildren) {
  Page p;
  p.sprite(1, 1, 1, kRed);
  p.sprite(2, 1, 1, kGreen);
  Widget* parent = p.button(0, 0, 50, 50, [](Widget&) {});
  parent->spreadHover = true;
  p.f.addChild(parent, p.image(0, 0, 1, 1, 1, 2));
  p.f.root = parent;
  // At 40 the hand is in the button but far from the 1 x 1 child, so the child can only light up
  // through its parent.
  p.f.pointerX = p.f.pointerY = 40;
  p.hover();
  p.draw();
  EXPECT_EQ(p.at(0, 0), kGreen);
  parent->spreadHover = false;
  // The draw before cleared the marks, so the parent has to be hovered again for this to test the
  // switch.
  p.hover();
  p.draw();
  EXPECT_EQ(p.at(0, 0), kRed);
}

TEST(WidgetImages, TheSpriteIsPlacedByTheAlignmentFlagsForDrawingAndHitting) {
  struct Case {
    std::uint32_t style;
    int x, y;  // where the 10 x 6 sprite lands in the 40 x 20 box at (100, 200)
  };
  // The spare room is 40 - 10 = 30 across and 20 - 6 = 14 down. Aligning right or bottom adds all
  // of it and centring adds half, 15 and 7; where both are set on one axis, centring wins.
  const Case cases[] = {
      {0, 100, 200},
      {AlignRight, 130, 200},
      {AlignBottom, 100, 214},
      {CentreX | AlignRight, 115, 200},
      {CentreY | AlignBottom, 100, 207},
      {CentreX | CentreY, 115, 207},
  };
  for (const Case& c : cases) {
    Page p;
    p.sprite(7, 10, 6, kBlue);
    Widget* w = p.image(100, 200, 40, 20, 7, -1, c.style);
    p.f.root = w;
    p.draw();
    EXPECT_EQ(p.at(c.x, c.y), kBlue) << c.style;
    EXPECT_EQ(p.at(c.x + 9, c.y + 5), kBlue) << c.style;
    EXPECT_EQ(p.at(c.x - 1, c.y), kNothing) << c.style;
    EXPECT_EQ(p.at(c.x + 10, c.y + 5), kNothing) << c.style;
    EXPECT_EQ(p.at(c.x, c.y + 6), kNothing) << c.style;
    // hitImage is called outside a walk here, so the root frame has to be in place for the
    // widget's position to be right.
    p.f.stackReset();
    EXPECT_TRUE(p.f.hitImage(*w, c.x, c.y)) << c.style;
    EXPECT_TRUE(p.f.hitImage(*w, c.x + 9, c.y + 5)) << c.style;
    EXPECT_FALSE(p.f.hitImage(*w, c.x + 10, c.y)) << c.style;
    EXPECT_FALSE(p.f.hitImage(*w, c.x, c.y - 1)) << c.style;
    // hitRect ignores the sprite: the whole box from 100 to 139 counts, whatever the alignment.
    EXPECT_TRUE(p.f.hitRect(*w, 100, 200)) << c.style;
    EXPECT_FALSE(p.f.hitRect(*w, 140, 200)) << c.style;
  }
}

TEST(WidgetImages, ASpriteWithoutPixelsDrawsNothingAndIsNeverHit) {
  Page p;
  // No sprite 99 was added, so there is no size to test a hit against, even at the widget's own
  // corner.
  Widget* w = p.image(0, 0, 0, 0, 99);
  p.f.root = w;
  p.draw();
  EXPECT_EQ(p.picture, std::vector<std::uint8_t>(640 * 480 * 4, 0));
  EXPECT_FALSE(p.f.hitImage(*w, 0, 0));
  p.f.canvas = nullptr;
  p.draw();  // no canvas: nothing happens
}

TEST(WidgetBlit, ClassicPagesBlendByTheSpritesAlpha) {
  Page p;
  std::vector<std::uint8_t> rgba = {255, 0, 10, 128, 40, 80, 120, 255, 9, 9, 9, 0, 100, 200, 50, 1};
  p.f.menuSprites.addImage(1, 4, 1, std::move(rgba));
  for (int x = 0; x < 4; ++x) {
    std::uint8_t* px = p.picture.data() + 4 * (300 * 640 + 10 + x);
    // The unusual alpha of 7 tells an untouched pixel from a blended one, which ends with 255.
    px[0] = 100, px[1] = 50, px[2] = 200, px[3] = 7;
  }
  p.f.blit(1, 10, 300);
  // channel = (sprite x a + canvas x (255 - a)) / 255, the alpha 255.
  EXPECT_EQ(p.at(10, 300), (Rgba{177, 24, 104, 255}));  // 45340, 6350, 26680 / 255
  EXPECT_EQ(p.at(11, 300), (Rgba{40, 80, 120, 255}));
  EXPECT_EQ(p.at(12, 300), (Rgba{100, 50, 200, 7}));    // alpha 0: untouched
  EXPECT_EQ(p.at(13, 300), (Rgba{100, 50, 199, 255}));  // 25500, 12900, 50850 / 255
  // Clipped at the page's right edge: nothing wraps into the next row.
  p.f.blit(1, 638, 300);
  EXPECT_EQ(p.at(639, 300), (Rgba{40, 80, 120, 255}));
  EXPECT_EQ(p.at(0, 301), kNothing);
  EXPECT_EQ(p.at(1, 301), kNothing);
}

TEST(WidgetBlit, RemakePagesScaleByNearestNeighbourWithoutBlending) {
  Page p;
  p.f.pageLook = 2;
  p.f.logicalWidth = 10;
  p.f.scale = 1.5f;
  // A width of 10 at 1.5 needs 15 x 720 pixels, and this holds 15 x 15.
  p.picture.assign(15 * 15 * 4,
                   0);  // round(10 x 1.5) x round(480 x 1.5) would not fit: nothing drawn
  const Rgba a = {10, 20, 30, 128}, b = {40, 50, 60, 255}, c = {70, 80, 90, 0}, d = {1, 2, 3, 4};
  std::vector<std::uint8_t> rgba;
  for (const Rgba& px : {a, b, c, d}) rgba.insert(rgba.end(), px.begin(), px.end());
  p.f.menuSprites.addImage(1, 2, 2, std::vector<std::uint8_t>(rgba));
  p.f.blit(1, 1, 1);
  EXPECT_EQ(p.picture, std::vector<std::uint8_t>(15 * 15 * 4, 0));

  // Now the buffer matches the page, 15 x round(480 x 1.5), and the same call draws.
  p.picture.assign(15 * 720 * 4, 0);
  const Rgba under = {9, 9, 9, 9};
  for (std::size_t i = 0; i < p.picture.size(); i += 4)
    std::copy(under.begin(), under.end(), p.picture.begin() + long(i));
  p.f.blit(1, 1, 1);  // at round(1.5) = 2; 3 x 3 pixels from source columns and rows 0, 0, 1
  auto px = [&](int x, int y) {
    const std::uint8_t* q = p.picture.data() + 4 * (y * 15 + x);
    return Rgba{q[0], q[1], q[2], q[3]};
  };
  // Pixels are copied whole with their own alpha, so a keeps 128 and d keeps 4 instead of mixing
  // with the 9s below.
  const std::vector<std::vector<Rgba>> want = {
      {a, a, b}, {a, a, b}, {under, under, d},  // c has alpha 0
  };
  for (int j = 0; j < 3; ++j)
    for (int o = 0; o < 3; ++o)
      EXPECT_EQ(px(2 + o, 2 + j), want[std::size_t(j)][std::size_t(o)]) << o << "," << j;
  // One pixel right of, below and diagonally before the 3 x 3 square, which covers 2 to 4 on both
  // axes.
  EXPECT_EQ(px(5, 2), under);
  EXPECT_EQ(px(2, 5), under);
  EXPECT_EQ(px(1, 1), under);
  // At the canvas's right edge the columns beyond it are dropped.
  p.f.blit(1, 9, 0);  // at 14: one column
  EXPECT_EQ(px(14, 0), a);
  EXPECT_EQ(px(0, 1), under);
}

TEST(WidgetBlit, AMirroredSpriteWritesOnlyItsColours) {
  Page p;
  const Rgba a = {10, 20, 30, 128}, b = {40, 50, 60, 255}, c = {70, 80, 90, 0};
  std::vector<std::uint8_t> rgba;
  // The rows are a b c and b a a, so mirrored they read c b a and a a b.
  for (const Rgba& px : {a, b, c, b, a, a}) rgba.insert(rgba.end(), px.begin(), px.end());
  p.f.menuSprites.addImage(1, 3, 2, std::move(rgba));
  p.f.drawMirrored(1, 100, 50);
  EXPECT_EQ(p.at(100, 50), kNothing);  // c: alpha 0
  // The colours are copied without blending and the canvas's alpha stays 0, although b is opaque.
  EXPECT_EQ(p.at(101, 50), (Rgba{40, 50, 60, 0}));
  EXPECT_EQ(p.at(102, 50), (Rgba{10, 20, 30, 0}));
  EXPECT_EQ(p.at(100, 51), (Rgba{10, 20, 30, 0}));
  EXPECT_EQ(p.at(102, 51), (Rgba{40, 50, 60, 0}));
  // Clipped at both sides and at the top and bottom rows.
  p.picture.assign(p.picture.size(), 0);
  // The top row lands as c at 638 and b at 639; its a is past the right edge and the second row is
  // past the bottom.
  p.f.drawMirrored(1, 638, 479);
  EXPECT_EQ(p.at(638, 479), kNothing);
  EXPECT_EQ(p.at(639, 479), (Rgba{40, 50, 60, 0}));
  p.picture.assign(p.picture.size(), 0);
  p.f.drawMirrored(1, -2, -1);  // only the second row's first pixel lands, at (0, 0)
  EXPECT_EQ(p.at(0, 0), (Rgba{40, 50, 60, 0}));
  // The three bytes that aren't zero are b's colours; one more would mean a clipped pixel got
  // through.
  EXPECT_EQ(std::count(p.picture.begin(), p.picture.end(), 0), long(p.picture.size()) - 3);
}

TEST(WidgetTools, FocusTextIsTheFocusableRemakeWidgetUnderTheHand) {
  Frontend f;
  Widget* root = f.widgetNew();
  Widget* a = f.widgetNew();
  f.setRect(a, 10, 10, 100, 20);
  a->text = "Start";
  Widget* b = f.widgetNew();
  f.setRect(b, 10, 10, 100, 20);
  b->text = "Options";
  b->focusable = true;
  f.addChild(root, b);
  // Added last, so a is asked before b although both have the same rectangle; at first it isn't
  // focusable and is passed over.
  f.addChild(root, a);
  f.root = root;
  f.pointerX = 50;
  f.pointerY = 15;
  EXPECT_EQ(f.focusText(), "");  // a classic page
  f.pageLook = 2;
  EXPECT_EQ(f.focusText(), "Options");
  a->focusable = true;
  EXPECT_EQ(f.focusText(), "Start");
  // The rectangles cover rows 10 to 29, so 30 is just below them.
  f.pointerY = 30;
  EXPECT_EQ(f.focusText(), "");
}

// Text widgets in the menu font, whose letter A is sprite 446: 10 wide
// and 24 high, so "A" measures 11 x 24.
TEST(WidgetText, ATextIsHitOnlyOverItsOwnRectangle) {
  struct Case {
    std::uint32_t style;
    bool rtlMirror;
    int x, y;  // where "AA" (22 x 24) lands in the 100 x 40 box at (200, 100)
  };
  // The spare room is 100 - 22 = 78 across and 40 - 24 = 16 down: right alignment gives 200 + 78 =
  // 278, centring 200 + 39 = 239, the bottom 116 and the vertical centre 108.
  const Case cases[] = {
      {0, false, 200, 100},
      {AlignRight, false, 278, 100},
      {AlignRight, true, 278, 100},  // no right-to-left language is on
      {CentreX | AlignRight, false, 239, 100},
      {AlignBottom, false, 200, 116},
      {CentreY, false, 200, 108},
  };
  for (const Case& c : cases) {
    Page p;
    p.sprite(446, 10, 24, kRed);
    Widget* w = p.f.widgetNew();
    p.f.setRect(w, 200, 100, 100, 40);
    p.f.setText(w, "AA", 0x20000 | c.style);
    w->rtlMirror = c.rtlMirror;
    EXPECT_TRUE(p.f.hitText(*w, c.x, c.y)) << c.style;
    // The last column and row of the measured 22 x 24. The measure is 11 for a letter 10 wide, so
    // this column lies beyond the last letter's pixels and still counts.
    EXPECT_TRUE(p.f.hitText(*w, c.x + 21, c.y + 23)) << c.style;
    EXPECT_FALSE(p.f.hitText(*w, c.x + 22, c.y)) << c.style;
    EXPECT_FALSE(p.f.hitText(*w, c.x, c.y + 24)) << c.style;
    EXPECT_FALSE(p.f.hitText(*w, c.x - 1, c.y)) << c.style;
  }
}

TEST(WidgetText, LabelsAndTextsKeepOnlyTheLastingFlags) {
  Frontend f;
  Widget* w = f.widgetNew();
  w->flags = AlignRight | ImageMark | UsesId | Active | Blink | 0x20000;
  w->text = "old";
  f.setLabel(w, 36, CentreX);
  // A label is shown by its id, so UsesId is set and the old text is emptied.
  EXPECT_EQ(w->flags, Active | Blink | 0x20000 | CentreX | TextMark | UsesId);
  EXPECT_EQ(w->id, 36);
  EXPECT_EQ(w->text, "");
  EXPECT_EQ(w->draw, &Frontend::drawText);
  f.setText(w, "Video", AlignBottom);
  // Own text works the other way round: OwnText replaces UsesId and the id goes back to -1.
  EXPECT_EQ(w->flags, Active | Blink | 0x20000 | AlignBottom | TextMark | OwnText);
  EXPECT_EQ(w->id, -1);
  EXPECT_EQ(w->text, "Video");
  EXPECT_EQ(w->draw, &Frontend::drawText);
}

TEST(WidgetTools, WidgetCentreFindsTheFirstActivatableWidgetShowingTheText) {
  Frontend f;
  Widget* root = f.widgetNew();
  f.setRect(root, 100, 50, 0, 0);
  Widget* shown = f.widgetNew();  // not activatable
  f.setRect(shown, 0, 0, 40, 20);
  f.setText(shown, "Exit", 0);
  Widget* box = f.widgetNew();
  f.setRect(box, 10, 20, 200, 100);
  Widget* exit = f.widgetNew();
  // The width of 0 takes that of the box, 200, so the centre is 115 + 100 across and 76 + 15 down.
  f.setRect(exit, 5, 6, 0, 30);
  f.setLabel(exit, 36, 0);  // "Exit"
  exit->onActivate = [](Widget&) {};
  Widget* later = f.widgetNew();
  f.setText(later, "Exit", 0);
  later->onActivate = [](Widget&) {};
  f.addChild(box, exit);
  f.addChild(root, later);
  f.addChild(root, box);
  // The children are visited as shown, box, later. shown has the text but no handler and is passed
  // over, and the label inside box comes before later.
  f.addChild(root, shown);
  f.root = root;
  int x = 0, y = 0;
  ASSERT_TRUE(f.widgetCentre("Exit", x, y));
  // The box: (100 + 10 + 5, 50 + 20 + 6), 200 x 30.
  EXPECT_EQ(x, 215);
  EXPECT_EQ(y, 91);
  // The whole text has to match; a beginning of it isn't enough.
  EXPECT_FALSE(f.widgetCentre("Exi", x, y));
  EXPECT_FALSE(f.widgetCentre("", x, y));
}

}  // namespace
}  // namespace vesk::game
