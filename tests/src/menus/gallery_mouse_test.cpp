// The Gallery page under the mouse, through the menu pass and the wiring
// the program binds: drags that turn and pan the model, where a press may
// start one, the wheel's zoom and list, the hand's brightness over the
// model and the system cursor between the split page's columns.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "game/gallery/gallery.h"
#include "src/menus/menu_events.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {
namespace {

using Pair = std::pair<float, float>;

struct GalleryMouse : FrontendSessionFixture {
  TempDir folder;
  ArcadeRegions regions;
  std::vector<Pair> turns, pans;
  std::vector<bool> cursor;  // the system cursor's changes

  void SetUp() override {
    FrontendSessionFixture::SetUp();
    regions.write(folder.path().string());
    s->run.regions = folder.path().string();
    // Spies around the bound hooks: what the events asked, then the real
    // work on the gallery.
    MenuHooks& menu = menuHooks.menu;
    menu.galleryTurnNow = [this, real = menu.galleryTurnNow](float x, float y) {
      turns.emplace_back(x, y);
      real(x, y);
    };
    menu.galleryPanPixels = [this, real = menu.galleryPanPixels](float x, float y) {
      pans.emplace_back(x, y);
      real(x, y);
    };
    menu.systemCursor = [this](bool shown) { cursor.push_back(shown); };
  }
  void TearDown() override { SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST); }

  // The Gallery page in a look (0 classic, 1 remake) and layout over a
  // window of points, its pixels `density` a point.
  void open(int look, int layout, int width, int height, int density = 1) {
    edited().menustyle = look;
    edited().gallerylayout = layout;
    passes(2);
    ASSERT_EQ(w->screenState, kMenuScreen);
    loop->windowWidth = width;
    loop->windowHeight = height;
    loop->width = width * density;
    loop->height = height * density;
    passes(1);  // the menus follow the window
    ASSERT_TRUE(f().openGallery);
    f().openGallery();
    ASSERT_TRUE(gallery().isOpen);
    ASSERT_EQ(f().pageId, game::Frontend::kGallery);
    passes(1);  // the page drawn: the picture placed
  }
  game::Gallery& gallery() { return wiring.gallery.gallery; }
  const MenuEvents& events() const { return menus.events; }

  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  void press(float x, float y, Uint8 button = SDL_BUTTON_LEFT, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    e.button.button = button;
    e.button.down = down;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void release(float x, float y, Uint8 button) { press(x, y, button, false); }
  void move(float x, float y) {
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_MOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  void wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_WHEEL;
    e.wheel.y = notches;
    push(e);
  }
  // The classic page's model rectangle in window points (one a unit).
  std::array<float, 4> classicRect() {
    const MenuView v = menuView(*loop, wiring, picture);
    return {v.offsetX + static_cast<float>(v.galleryRect[0]) * v.scale,
            v.offsetY + static_cast<float>(v.galleryRect[1]) * v.scale,
            static_cast<float>(v.galleryRect[2]) * v.scale, static_cast<float>(v.galleryRect[3]) * v.scale};
  }
};

TEST_F(GalleryMouse, ALeftDragTurnsTheModelAtOnceAHundredthARadianAPoint) {
  open(0, 0, 1280, 960);
  EXPECT_EQ(gallery().splitTexture, 0u) << "the classic page has no split";
  const auto r = classicRect();
  const float x = r[0] + 100, y = r[1] + 100;
  press(x, y);
  passes(1);
  EXPECT_TRUE(events().drag.turn);
  EXPECT_FALSE(events().drag.pan);
  EXPECT_FALSE(events().in.click) << "the drag's press clicks nothing under it";

  const float yaw = gallery().yawTo, pitch = gallery().pitchTo;
  move(x + 100, y);
  passes(1);
  ASSERT_EQ(turns, (std::vector<Pair>{{1.0f, 0.0f}}));
  EXPECT_FLOAT_EQ(gallery().yawTo, yaw + 1.0f);
  EXPECT_FLOAT_EQ(gallery().yaw, gallery().yawTo) << "the drawn view follows the drag at once";

  move(x + 100, y - 50);  // up: the pitch grows
  move(x + 130, y - 60);
  passes(1);
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_FLOAT_EQ(turns[1].second, 0.5f);
  EXPECT_FLOAT_EQ(turns[2].first, 0.30f);
  EXPECT_FLOAT_EQ(turns[2].second, 0.10f);
  EXPECT_FLOAT_EQ(gallery().pitchTo, pitch + 0.6f);
  EXPECT_FLOAT_EQ(gallery().pitch, gallery().pitchTo);
}

TEST_F(GalleryMouse, TheOtherButtonsPanByTheWindowsPixelsAndEachReleaseEndsItsOwnDrag) {
  open(0, 0, 640, 480, 2);  // two pixels a point
  const auto r = classicRect();
  const float x = r[0] + 50, y = r[1] + 50;
  press(x, y, SDL_BUTTON_RIGHT);
  passes(1);
  ASSERT_TRUE(events().drag.pan);
  gallery().viewHeight = 400;
  const float panX = gallery().panTo[0];
  move(x + 20, y);  // 40 pixels
  passes(1);
  ASSERT_EQ(pans, (std::vector<Pair>{{40.0f, 0.0f}}));
  EXPECT_FLOAT_EQ(gallery().panTo[0], panX + 0.1f);
  EXPECT_FLOAT_EQ(gallery().panNow[0], gallery().panTo[0]);

  // Both drags at once: the left release ends the turn only, the middle
  // one the pan.
  press(x + 20, y, SDL_BUTTON_LEFT);
  press(x + 20, y, SDL_BUTTON_MIDDLE);
  release(x + 20, y, SDL_BUTTON_LEFT);
  passes(1);
  EXPECT_FALSE(events().drag.turn);
  EXPECT_TRUE(events().drag.pan);
  release(x + 20, y, SDL_BUTTON_MIDDLE);
  move(x + 40, y);
  passes(1);
  EXPECT_FALSE(events().drag.pan);
  EXPECT_EQ(pans.size(), 1u) << "no drag: the motion only moves the pointer";
  EXPECT_TRUE(turns.empty());
}

// F switches the full view while the left button still turns the model:
// the drag ends there, and the mouse's next motion turns nothing.
TEST_F(GalleryMouse, TheFullViewSwitchEndsAHeldDrag) {
  open(0, 0, 1280, 960);
  const auto r = classicRect();
  const float x = r[0] + 100, y = r[1] + 100;
  for (const Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT}) {
    SCOPED_TRACE(static_cast<int>(button));
    press(x, y, button);
    passes(1);
    ASSERT_TRUE(events().drag.turn || events().drag.pan);
    push(keyDown(SDLK_F));
    move(x + 100, y + 40);
    passes(1);
    EXPECT_FALSE(events().drag.turn || events().drag.pan);
    EXPECT_TRUE(turns.empty() && pans.empty()) << "the model stays as it was";
    release(x + 100, y + 40, button);
    passes(1);
  }
}

TEST_F(GalleryMouse, APressOutsideTheModelStartsNoDragAndClicksAsEver) {
  open(0, 0, 1280, 960);
  const auto r = classicRect();
  press(r[0] - 10, r[1] + 20);
  passes(1);
  EXPECT_FALSE(events().drag.turn);
  EXPECT_TRUE(events().in.click) << "the press went on to the page";

  // The controls hidden (the page's focus flag): anywhere drags.
  f().galleryCommand(11);
  ASSERT_TRUE(menuView(*loop, wiring, picture).galleryFocus);
  press(5, 5);
  passes(1);
  EXPECT_TRUE(events().drag.turn);
}

TEST_F(GalleryMouse, OnTheSplitPageOnlyTheViewBetweenAndBelowThePanelsDrags) {
  // 1920 x 1080: scale 2.25, the panels at 0, 690 and 1470.
  open(0, 1, 1920, 1080);
  ASSERT_TRUE(f().galleryPortraits);
  EXPECT_NE(gallery().splitTexture, 0u) << "the pass drew the split page";
  EXPECT_EQ(gallery().viewHeight, 1080) << "its view over the page's whole band";
  const struct {
    float x, y;
    bool drags;
  } cases[] = {
      {100, 500, false},   // the tiles
      {1600, 500, false},  // the entry's panel
      {900, 100, false},   // the title above menu y 48
      {900, 120, true},    // the middle column below it
      {560, 500, true},    // between the panels
      {1350, 900, true},
  };
  for (const auto& c : cases) {
    press(c.x, c.y);
    passes(1);
    EXPECT_EQ(events().drag.turn, c.drags) << c.x << "," << c.y;
    release(c.x, c.y, SDL_BUTTON_LEFT);
    passes(1);
  }
}

TEST_F(GalleryMouse, TheWheelZoomsUnlessTheListTakesIt) {
  open(0, 0, 1280, 960);
  const auto r = classicRect();
  move(r[0] + 10, r[1] + 10);
  wheel(1);
  passes(1);
  EXPECT_FLOAT_EQ(gallery().zoomTo, 1 / 1.12f);
  wheel(-1);
  wheel(-1);
  passes(1);
  EXPECT_FLOAT_EQ(gallery().zoomTo, 1.12f);
  EXPECT_EQ(events().in.wheel, 0) << "the page's own wheel gets none";
}

TEST_F(GalleryMouse, OverTheRemakeListTheWheelScrollsItTwoRowsANotch) {
  open(1, 0, 1280, 960);  // remake: 640 units at two pixels each
  ASSERT_EQ(f().pageLook, 2);
  // A category long enough to scroll, its first entry shown.
  int category = 0;
  while (category < 5 && gallery().countInCategory(category) < 12) ++category;
  ASSERT_GE(gallery().countInCategory(category), 12);
  f().galleryCommand(100 + category);
  f().screenGallery();
  ASSERT_EQ(f().galleryListTop, -1);
  const int* list = f().galleryListRect;
  move(static_cast<float>(2 * (list[0] + 10)), static_cast<float>(2 * (list[1] + 20)));
  wheel(-1);
  passes(1);
  EXPECT_EQ(f().galleryListTop, 2) << "down: two rows on";
  EXPECT_FLOAT_EQ(gallery().zoomTo, 1.0f) << "a notch the list takes does not zoom";

  // The controls hidden: the wheel zooms wherever the pointer is.
  f().galleryCommand(11);
  f().screenGallery();
  wheel(-1);
  passes(1);
  EXPECT_FLOAT_EQ(gallery().zoomTo, 1.12f);
}

TEST_F(GalleryMouse, TheHandDimsOverTheRemakeModelOnly) {
  open(1, 0, 1280, 960);
  const int* view = f().galleryRect();
  move(static_cast<float>(2 * (view[0] + 20)), static_cast<float>(2 * (view[1] + 20)));
  passes(1);
  EXPECT_FLOAT_EQ(events().pointerBright, 0.55f);
  EXPECT_FLOAT_EQ(f().handAlpha, 0.55f) << "the front end draws the hand so";
  move(10, 10);
  passes(1);
  EXPECT_FLOAT_EQ(events().pointerBright, 1.0f);

  move(static_cast<float>(2 * (view[0] + 20)), static_cast<float>(2 * (view[1] + 20)));
  passes(1);
  f().screenMainMenu();
  passes(1);
  EXPECT_FLOAT_EQ(events().pointerBright, 1.0f) << "other pages";
  EXPECT_TRUE(cursor.empty()) << "the remake page keeps the system cursor hidden";
}

TEST_F(GalleryMouse, BetweenTheSplitPagesColumnsTheSystemCursorShows) {
  open(1, 1, 1920, 1080);
  move(1600, 500);  // the entry's panel: its menu point
  passes(1);
  EXPECT_EQ(events().mouseX, 440 + static_cast<int>(130 / 2.25f));
  EXPECT_EQ(events().mouseY, static_cast<int>(500 / 2.25f));
  EXPECT_TRUE(cursor.empty());
  EXPECT_FLOAT_EQ(events().pointerBright, 1.0f) << "not the remake look's page";

  move(560, 500);
  passes(1);
  move(570, 500);
  passes(1);
  EXPECT_EQ(cursor, (std::vector<bool>{true})) << "shown once, on the change";
  EXPECT_EQ(events().mouseX, 497) << "between the columns no menu point: the hand stays";
  EXPECT_TRUE(f().handHidden) << "the system cursor stands in for the hand, which is not drawn";
  move(900, 500);
  passes(1);
  EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
  EXPECT_FALSE(f().handHidden);
  move(560, 500);
  passes(1);
  EXPECT_TRUE(f().handHidden);
  f().screenMainMenu();
  passes(1);
  EXPECT_EQ(cursor, (std::vector<bool>{true, false, true, false})) << "hidden again off the page";
  EXPECT_FALSE(f().handHidden) << "the main menu's hand";
}

// The hand that gave way to the system cursor between the split page's
// columns comes back with the next layout, from K or from the page's own
// button, before the mouse moves again.
TEST_F(GalleryMouse, ALayoutSwitchBringsTheHandBack) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "K" : "the page's action");
    cursor.clear();
    open(1, 1, 1920, 1080);
    move(560, 500);
    passes(1);
    ASSERT_TRUE(f().handHidden);
    if (byKey) {
      push(keyDown(SDLK_K));
    } else {
      f().galleryCommand(15);
      EXPECT_FALSE(f().handHidden) << "at once";
    }
    passes(1);
    EXPECT_EQ(edited().gallerylayout, 2);
    EXPECT_FALSE(f().handHidden) << "the hand shows again";
    EXPECT_EQ(cursor, (std::vector<bool>{true, false})) << "the system cursor hidden again";
    passes(1);
    EXPECT_FALSE(f().handHidden);
    f().screenMainMenu();
    passes(1);
  }
}

}  // namespace
}  // namespace vesk::test
