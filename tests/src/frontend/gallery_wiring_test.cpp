// The Gallery page's wiring: the action codes on a gallery opened over
// synthetic region files, the record the page is built from, the remake
// page's panels shading the view, the split page read back on Mesa, the
// menu's Gallery entry opening the gallery and its page over a loaded front
// end, the page driven by keys, pad buttons and clicks through the menus'
// event route, the first entry's entrance in the page's look, the remake
// page's model in its view read back from the window, and the gallery's
// picture check.
#include "src/frontend/gallery_wiring.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "src/frontend/gallery_shot.h"

#include "game/frontend/gallery_text.h"
#include "game/hud/hud.h"
#include "render/renderer.h"
#include "src/game_screen/window_hud.h"
#include "src/loop/menu_hooks.h"
#include "tests/game/frontend/clicks.h"
#include "tests/game/gallery/gallery_fixture.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/gl_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_files.h"
#include "tests/support/sdl_events.h"

namespace vesk::test {
namespace {

class GalleryWiringTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    damage(2, 1, {0x200, 0x201});
    routine(2, 0x68EC0);
    regions.write(dir.path().string());
    game::Gallery::Paths p;
    p.arcade = dir.path().string();
    std::string error;
    ASSERT_TRUE(wired.gallery.open(p, error)) << error;
  }
  GalleryOutcome act(int code, bool remake = true) { return galleryAction(wired, code, layout, remake); }
  GalleryWiring wired;
  int layout = 0;
};

TEST_F(GalleryWiringTest, CodesMoveThroughTheCatalogue) {
  game::Gallery& g = wired.gallery;
  struct Case {
    int code, current;
  };
  // 9 the next category, 8 the previous, round the six.
  for (const Case& c : {Case{1, 1}, Case{1, 2}, Case{0, 1}, Case{9, 4}, Case{8, 0}, Case{8, 61}, Case{9, 0},
                        Case{104, 51}, Case{1020, 20}, Case{100, 0}, Case{102, 20}, Case{1069, 69}, Case{1070, 69}}) {
    act(c.code);
    EXPECT_EQ(g.current, c.current) << c.code;
  }
  wired.textPage = 3;
  act(16);
  EXPECT_EQ(wired.textPage, 4);
  EXPECT_EQ(galleryText(wired, 1, false).textPage, 4) << "the page shows it";
  act(1);
  EXPECT_EQ(wired.textPage, 0);
}

TEST_F(GalleryWiringTest, CodesFlipTheViewAndPageState) {
  game::Gallery& g = wired.gallery;
  act(4);
  EXPECT_TRUE(g.playing);
  act(13);
  EXPECT_TRUE(g.spin);
  act(31);
  EXPECT_EQ(g.light, 8);
  act(14);
  EXPECT_EQ(g.light, 0);
  act(32);
  EXPECT_EQ(g.background, 8);
  EXPECT_TRUE(wired.fileShown) << "the info shows until hidden";
  act(11);
  act(12);
  EXPECT_TRUE(wired.uiHidden);
  EXPECT_FALSE(wired.fileShown);
  act(35);
  EXPECT_EQ(wired.panel, 2);
  act(37);
  EXPECT_EQ(wired.panel, 1);
  // The remake look cycles its three layouts; the classic look has the
  // portraits and its own page.
  const struct {
    bool remake;
    int from, code, to;
  } layouts[] = {{true, 0, 33, 2}, {true, 2, 15, 0}, {true, 1, 15, 2},
                 {false, 2, 15, 1}, {false, 1, 15, 0}, {false, 0, 33, 1}, {false, 1, 33, 0}};
  for (const auto& c : layouts) {
    layout = c.from;
    EXPECT_TRUE(act(c.code, c.remake).layoutChanged);
    EXPECT_EQ(layout, c.to) << (c.remake ? "remake " : "classic ") << c.from << " " << c.code;
  }
  const GalleryOutcome scenes = act(17);
  EXPECT_TRUE(scenes.leave && scenes.keepOpen);
  EXPECT_TRUE(g.isOpen);
  const GalleryOutcome back = act(6);
  EXPECT_TRUE(back.leave && !back.keepOpen);
  EXPECT_FALSE(g.isOpen);
}

TEST_F(GalleryWiringTest, BloodAndDamageCodesShowTheirPanels) {
  game::Gallery& g = wired.gallery;
  act(41);
  EXPECT_EQ(g.blood.color, 5);
  EXPECT_EQ(wired.panel, 1);
  act(40);
  EXPECT_EQ(g.blood.color, 0);
  act(43);  // custom red down a sixteenth
  EXPECT_EQ(g.blood.rgb, 0xF0FFFFu);
  EXPECT_EQ(g.blood.color, 5);
  act(44);
  EXPECT_EQ(g.blood.rgb, 0xF0FFFFu) << "at most 255";
  act(48);
  EXPECT_TRUE(g.blood.rainbow);
  act(51);
  EXPECT_FLOAT_EQ(g.blood.speed, 0.1f);
  act(53);
  EXPECT_EQ(g.blood.creature, 0);
  act(54);
  EXPECT_FALSE(g.blood.gore);
  act(55);
  EXPECT_TRUE(g.blood.gore) << "both codes switch the particles";

  act(60);  // the head: two steps
  EXPECT_EQ(wired.panel, 2);
  EXPECT_EQ(g.damageLabel(0), "Damage 1");
  act(70);
  EXPECT_EQ(g.damageLabel(0), "Whole");
  act(56);
  EXPECT_EQ(g.damagePart, 1);
  act(57);
  EXPECT_EQ(g.damageLabel(1), "Off") << "the arm has no steps but comes off";
  act(59);
  EXPECT_EQ(g.damageLabel(1), "Whole");
}

TEST_F(GalleryWiringTest, TextRecordMirrorsTheGallery) {
  act(1048);  // the Hangedman
  wired.fileShown = true;
  wired.panel = 2;
  const game::Frontend::GalleryText t = galleryText(wired, 1, true);
  EXPECT_EQ(t.name, "The Hangedman");
  EXPECT_EQ(t.key, "t50");
  EXPECT_EQ(t.group, "Bosses");
  EXPECT_EQ(t.category, 3);
  EXPECT_EQ(t.index, 2);
  EXPECT_EQ(t.count, 5);
  EXPECT_EQ(t.entries, (std::vector<int>{46, 47, 48, 49, 50}));
  EXPECT_EQ(t.entryNames.size(), 5u);
  EXPECT_EQ(t.categories.size(), 6u);
  EXPECT_EQ(t.layout, 1);
  EXPECT_TRUE(t.pad);
  EXPECT_TRUE(t.infoShown);
  EXPECT_EQ(t.panel, 2);
  EXPECT_EQ(t.source, "Arcade");
  EXPECT_FALSE(t.bothSources);
  EXPECT_EQ(t.background, "Dark");
  EXPECT_EQ(t.light, "Game");
  EXPECT_EQ(t.parts.size(), 5u);
  EXPECT_EQ(t.damage[0], "-");
  EXPECT_EQ(t.damageNote, "No damage models for this one");
  EXPECT_EQ(t.bloodLabel, "Red");
  EXPECT_EQ(t.rainbowSpeed, "Normal");
  act(1000);
  const game::Frontend::GalleryText body = galleryText(wired, 0, false);
  EXPECT_EQ(body.damageSteps, (std::vector<int>{2, 1, 0, 0, 0}));
  EXPECT_EQ(body.motion, "1 / 3:  Idle  (p_kamae)");
}

// The remake page's panels shade the view beside them: their edges in the
// page's units placed on a 64 x 48 window at a tenth of a pixel a unit.
class GalleryShade : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    bodyModels();
    openGallery();
    gallery.select(0);
    gallery.remakeLook = true;
    gallery.fade = 1;
    gallery.background = 6;  // white: a shade shows
    page.pageLook = 2;
    page.pageId = game::Frontend::kGallery;
    view.scale = 0.1f;
  }
  // The red of a pixel of the view drawn with the page's edges.
  int redAt(int x, int y) {
    galleryPanelEdges(gallery, page, view, 1);
    gl::Disable(GL_SCISSOR_TEST);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gallery.draw(kWidth, kHeight, 0, 0, kWidth, kHeight, -1, nullptr);
    std::uint8_t rgba[4] = {};
    gl::ReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0];
  }
  game::Frontend page;
  MenuView view;
};

TEST_F(GalleryShade, TheEdgesInWindowPixelsDarkenTheViewBesideThePanels) {
  const int edges[3] = {148, 424, 428};
  std::copy(edges, edges + 3, page.galleryEdges);
  view.offsetX = 2;  // the page two points in, two pixels a point
  galleryPanelEdges(gallery, page, view, 2);
  EXPECT_FLOAT_EQ(gallery.panelLeft, 33.6f);
  EXPECT_FLOAT_EQ(gallery.panelRight, 88.8f);
  EXPECT_FLOAT_EQ(gallery.panelTop, 85.6f);
  view.offsetX = 0;

  // Ten units left of the column's edge.
  const int x = 13, y = kHeight / 2;
  const int shaded = redAt(x, y);
  std::fill(page.galleryEdges, page.galleryEdges + 3, 0);  // the controls hidden
  const int plain = redAt(x, y);
  EXPECT_EQ(gallery.panelLeft, 0.0f);
  EXPECT_LT(shaded, plain) << "the column's side is darker";
  EXPECT_EQ(redAt(x, y), plain) << "no edges, the same picture";

  std::copy(edges, edges + 3, page.galleryEdges);
  page.pageLook = 1;  // the classic look has no panels
  EXPECT_EQ(redAt(x, y), plain);
  EXPECT_EQ(gallery.panelLeft, 0.0f);
  EXPECT_EQ(gallery.panelTop, 0.0f);
}

// The split page on Mesa: a canvas of three coloured columns, full in its
// upper half and half as bright below, over a black window.
class GallerySplitPage : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    openGallery();
    canvas.resize(std::size_t{640} * 480 * 4);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        std::uint8_t* p = &canvas[(std::size_t(y) * 640 + std::size_t(x)) * 4];
        const std::uint8_t level = y < 240 ? 255 : 128;
        p[x < 200 ? 0 : x < 440 ? 1 : 2] = level;
        p[3] = 255;
      }
  }
  // The colour's channel at window pixel (x, y), top row first: 0 red, 1
  // green, 2 blue, -1 black.
  static int channel(const std::vector<std::uint8_t>& picture, int width, int x, int y, int& level) {
    const std::uint8_t* p = &picture[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    level = std::max({p[0], p[1], p[2]});
    if (level == 0) return -1;
    return p[0] == level ? 0 : p[1] == level ? 1 : 2;
  }
  std::vector<std::uint8_t> canvas;
};

TEST_F(GallerySplitPage, TheColumnsSpreadOverAWideWindowAndKeepTheirPlaceOnAFourByThreeOne) {
  struct Column {
    int from, to, colour;  // window pixels, inclusive
  };
  const struct {
    int width, height;
    std::vector<Column> columns;
  } windows[] = {
      {1920, 1080, {{0, 449, 0}, {450, 689, -1}, {690, 1229, 1}, {1230, 1469, -1}, {1470, 1919, 2}}},
      {800, 600, {{0, 249, 0}, {250, 549, 1}, {550, 799, 2}}},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.width);
    GlTarget target(w.width, w.height);
    ASSERT_TRUE(target.complete());
    target.clear(0, 0, 0);
    drawGallerySplit(gallery, canvas, w.width, w.height);
    const std::vector<std::uint8_t> picture = target.rgba();
    for (const Column& c : w.columns)
      for (const int x : {c.from + 2, (c.from + c.to) / 2, c.to - 2}) {
        // Black between the columns; the canvas's upper half at the top.
        int upper = 0, lower = 0;
        EXPECT_EQ(channel(picture, w.width, x, w.height / 4, upper), c.colour) << x;
        EXPECT_EQ(channel(picture, w.width, x, w.height * 3 / 4, lower), c.colour) << x;
        EXPECT_EQ(upper, c.colour < 0 ? 0 : 255) << x;
        EXPECT_NEAR(lower, c.colour < 0 ? 0 : 128, 1) << x;
      }
  }
}

TEST_F(GallerySplitPage, ACanvasOneByteShortDrawsNothing) {
  GlTarget target(800, 600);
  target.clear(0, 0, 0);
  canvas.pop_back();
  drawGallerySplit(gallery, canvas, 800, 600);
  const std::vector<std::uint8_t> picture = target.rgba();
  for (std::size_t i = 0; i < picture.size(); i += 4) ASSERT_EQ(picture[i] | picture[i + 1] | picture[i + 2], 0) << i;
}

// The menus of a run whose region folder is `regions` (written when
// `write`), the main menu's Extras shown.
struct GalleryEntryTest : FrontendFixture {
  TempDir folder;
  ArcadeRegions regions;
  LogCapture log;

  void enter(bool write) {
    if (write) regions.write(folder.path().string());
    begin({"--regions", write ? folder.path().string() : (folder.path() / "missing").string()});
    ASSERT_TRUE(wiring.build(*loop));
    f().mainGroup = 2;
    f().screenMainMenu();
  }
  void click(const std::string& shown) { test::click(f(), shown); }
};

TEST_F(GalleryEntryTest, TheMenuEntryOpensTheGalleryAndItsPage) {
  enter(true);
  ASSERT_TRUE(f().openGallery) << "the entry is live";
  click("Gallery");
  const game::Gallery& g = wiring.gallery.gallery;
  EXPECT_TRUE(g.isOpen) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(f().pageId, game::Frontend::kGallery);
  EXPECT_FALSE(f().walking);
  EXPECT_EQ(g.key(), "t2") << "a fresh settings folder starts on its first entry";
  ASSERT_TRUE(f().galleryText);
  EXPECT_EQ(f().galleryText().name, g.name()) << "the page reads the open gallery";
  EXPECT_FALSE(f().galleryText().pad);
  f().promptMode = 1;
  EXPECT_TRUE(f().galleryText().pad) << "the prompts follow the legend's device";

  // Back closes it and shows the menu again; the entry opens it anew.
  f().galleryCommand(6);
  EXPECT_FALSE(g.isOpen);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  f().mainGroup = 2;
  f().screenMainMenu();
  click("Gallery");
  EXPECT_TRUE(g.isOpen);
  EXPECT_EQ(f().pageId, game::Frontend::kGallery);
}

TEST_F(GalleryEntryTest, ACategoryChosenOnTheScenesPageOpensTheGalleryFirst) {
  enter(true);
  f().screenScenes();
  ASSERT_EQ(f().pageId, game::Frontend::kScenes);
  ASSERT_FALSE(wiring.gallery.gallery.isOpen);
  f().galleryCategory(3);
  const game::Gallery& g = wiring.gallery.gallery;
  EXPECT_TRUE(g.isOpen);
  EXPECT_EQ(game::galleryEntries()[g.current].category, 3);
  EXPECT_EQ(f().pageId, game::Frontend::kGallery);
}

TEST_F(GalleryEntryTest, AGalleryThatCannotOpenLeavesTheMenu) {
  enter(false);
  click("Gallery");
  EXPECT_FALSE(wiring.gallery.gallery.isOpen);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  EXPECT_EQ(log.count("gallery: "), 1) << ::testing::PrintToString(log.lines());
}

// The Gallery page as a player drives it: the menus' event route (keys and
// pad buttons) and the page's own hooks, over synthetic region files, with
// a settings folder of the test's own.
struct GalleryPlayer : FrontendSessionFixture {
  TempDir folder;
  ArcadeRegions regions;

  void SetUp() override {
    FrontendSessionFixture::SetUp();
    regions.write(folder.path().string());
    s->run.regions = folder.path().string();
  }
  void TearDown() override { SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST); }
  // The menus in a look (0 classic, 1 remake) and Gallery layout, and the
  // menu's Gallery entry taken.
  void open(int look, int layout) {
    inMenus(look, layout);
    enter();
  }
  void inMenus(int look, int layout) {
    edited().menustyle = look;
    edited().gallerylayout = layout;
    passes(2);
    ASSERT_EQ(w->screenState, kMenuScreen);
  }
  void enter() {
    ASSERT_TRUE(f().openGallery);
    f().openGallery();
    ASSERT_TRUE(gallery().isOpen);
    ASSERT_EQ(f().pageId, game::Frontend::kGallery);
    passes(1);
  }
  // An event into the menus' route, then a pass of the menus.
  void send(const SDL_Event& e) {
    menus.events.route(*loop, e);
    passes(1);
  }
  void key(SDL_Keycode k) { send(keyDown(k)); }
  void pad(int button) {
    send(padButton(button));
    send(padButton(button, false));
  }
  // The page's button that shows `text`, pressed (its action, as a click
  // on it ends).
  void press(const std::string& text) {
    game::Widget* button = widgetWithText(f(), text);
    ASSERT_TRUE(button && button->onActivate) << text;
    const std::function<void(game::Widget&)> action = button->onActivate;
    action(*button);
  }
  game::Gallery& gallery() { return wiring.gallery.gallery; }
  int category() { return game::galleryEntries()[gallery().current].category; }
};

TEST_F(GalleryPlayer, TheLeftKeysGoToThePreviousCategoryTheRightOnesToTheNext) {
  open(0, 1);  // the portraits layout: Q, E and the shoulders step the categories
  ASSERT_EQ(category(), 0);
  const struct {
    const char* what;
    std::function<void()> press;
    int category;
  } steps[] = {
      {"Q", [this] { key(SDLK_Q); }, 5},
      {"the left shoulder", [this] { pad(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER); }, 4},
      {"E", [this] { key(SDLK_E); }, 5},
      {"the right shoulder", [this] { pad(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER); }, 0},
  };
  for (const auto& step : steps) {
    step.press();
    EXPECT_EQ(category(), step.category) << step.what;
  }
}

// Stepping between an entry that draws (Corwin Vardell's body, with its
// models) and ones that cannot be shown (no skeleton), each frame's page
// carries the sentence its view gives from the frame the entry is chosen
// in, and none over the entry that draws.
TEST_F(GalleryPlayer, AnEntrysProblemShowsInTheFrameItIsChosenAndGoesWithIt) {
  GalleryRegions drawable;
  drawable.vardell();
  drawable.bodyModels();
  drawable.write(folder.path().string());
  open(0, 2);  // the classic page
  ASSERT_EQ(gallery().current, 0);
  int shown = 0, drawn = 0;
  std::string last;  // the last sentence seen
  const auto check = [&] {
    SCOPED_TRACE(gallery().key());
    const std::string now = gallery().message;  // what this frame's view could not draw
    if (now.empty()) {
      ++drawn;
      if (!last.empty()) {
        EXPECT_EQ(widgetWithText(f(), last), nullptr) << "no sentence over a drawn entry";
      }
    } else {
      ++shown;
      EXPECT_NE(widgetWithText(f(), now), nullptr) << now;
      last = now;
    }
  };
  for (const SDL_Keycode k : {SDLK_E, SDLK_E, SDLK_Q, SDLK_Q}) {
    check();
    key(k);
  }
  check();
  EXPECT_EQ(shown, 3) << "the entries after the first cannot be shown";
  EXPECT_EQ(drawn, 2) << "the first draws, before and after";
}

TEST_F(GalleryPlayer, ThePageOpensWithItsInfoShownAndTabPagesTheText) {
  open(0, 1);
  EXPECT_TRUE(f().galleryText().infoShown);
  key(SDLK_TAB);
  EXPECT_EQ(f().galleryText().textPage, 1) << "the portraits page shows the text's next page";
  key(SDLK_TAB);
  EXPECT_EQ(f().galleryText().textPage, 2);
  key(SDLK_E);
  EXPECT_EQ(f().galleryText().textPage, 0) << "another category starts on its first page";
  key(SDLK_TAB);
  ASSERT_EQ(f().galleryText().textPage, 1);
  const int before = gallery().current;
  key(SDLK_D);  // the grid's next tile
  EXPECT_NE(gallery().current, before);
  EXPECT_EQ(f().galleryText().textPage, 0) << "another entry starts on its first page";

  // The classic page itself, after K.
  key(SDLK_K);
  ASSERT_EQ(edited().gallerylayout, 0);
  EXPECT_NE(widgetWithText(f(), "Info: On"), nullptr);
  key(SDLK_I);
  EXPECT_NE(widgetWithText(f(), "Info: Off"), nullptr);
}

TEST_F(GalleryPlayer, KInTheClassicLookSwitchesThePortraitsAndIsKept) {
  open(0, 2);
  f().handHidden = true;
  key(SDLK_K);
  EXPECT_EQ(edited().gallerylayout, 1);
  EXPECT_EQ(s->settings.gallerylayout, 1) << "the running record too";
  EXPECT_EQ(saved().gallerylayout, 1);
  EXPECT_TRUE(f().galleryPortraits);
  EXPECT_FALSE(f().handHidden) << "the hand shows again";
  key(SDLK_K);
  EXPECT_EQ(edited().gallerylayout, 0);
  EXPECT_EQ(saved().gallerylayout, 0);
  EXPECT_FALSE(f().galleryPortraits);
}

TEST_F(GalleryPlayer, AColourChannelStepsInSixteenthsEndsTheRainbowAndBothParticleCodesSwitch) {
  open(1, 0);
  const struct {
    int rgb, code, want;
  } steps[] = {
      {0x350000, 42, 0x400000}, {0x350000, 43, 0x300000}, {0xF50000, 42, 0xFF0000}, {0x100000, 43, 0x000000},
      {0x003500, 44, 0x004000}, {0x000011, 47, 0x000010}, {0x0000E5, 46, 0x0000F0},
  };
  for (const auto& c : steps) {
    game::GalleryBlood b = gallery().blood;
    b.rgb = static_cast<std::uint32_t>(c.rgb);
    b.rainbow = true;
    gallery().setBlood(b);
    f().galleryCommand(c.code);
    EXPECT_EQ(gallery().blood.rgb, static_cast<std::uint32_t>(c.want)) << std::hex << c.rgb << " " << std::dec << c.code;
    EXPECT_EQ(gallery().blood.color, 5) << "the custom colour";
    EXPECT_FALSE(gallery().blood.rainbow) << "a colour ends the rainbow";
  }
  f().galleryCommand(48);
  f().galleryCommand(41);
  EXPECT_FALSE(gallery().blood.rainbow) << "so does another kind";
  const bool particles = gallery().blood.gore;
  f().galleryCommand(55);
  EXPECT_NE(gallery().blood.gore, particles);
  f().galleryCommand(54);
  EXPECT_EQ(gallery().blood.gore, particles);
}

TEST_F(GalleryPlayer, LeavingKeepsTheSelectionInLauncherIni) {
  open(0, 0);
  key(SDLK_4);         // the bosses
  key(SDLK_PAGEDOWN);  // the next of them
  key(SDLK_B);         // the next background
  const std::string chosen = gallery().key();
  const int background = gallery().background;
  ASSERT_EQ(game::galleryEntries()[gallery().current].category, 3);
  press("Exit");
  ASSERT_FALSE(gallery().isOpen);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  EXPECT_EQ(saved().gallery, chosen);
  EXPECT_EQ(saved().gallerybg, background);
  EXPECT_EQ(s->settings.gallery, chosen) << "the running record too";

  // The column's Cut-scenes row stores it on its way to the Scenes page.
  enter();
  EXPECT_EQ(gallery().key(), chosen) << "the page opens where it was left";
  key(SDLK_2);
  const std::string second = gallery().key();
  f().galleryCommand(17);
  EXPECT_TRUE(gallery().isOpen);
  EXPECT_EQ(saved().gallery, second);
}

// With Models = PC and PC files that pass, the page opens on the PC models
// and their blood is the running game's.
TEST_F(GalleryPlayer, WithThePcModelsChosenItOpensOnThem) {
  pc.pc.write("ART/STAGE1/WORLD/WORLD1.RBH", "");
  edited().models = 1;
  inMenus(0, 0);
  // The running game's blood: the custom colour; the menus' edit is Green.
  s->settings.blood = 5;
  s->settings.bloodrgb = 0x123456;
  edited().blood = 1;
  enter();
  EXPECT_EQ(gallery().source, Source::Pc);
  EXPECT_EQ(f().galleryText().source, "PC");
  EXPECT_TRUE(f().galleryText().bothSources);
  EXPECT_EQ(gallery().paths.pcBlood, 0x1123456);
}

// The entry shown as the page opens enters as the page's look has it:
// fading and sliding in on the remake page, at once on the classic one,
// whichever look the Gallery was last opened in.
TEST_F(GalleryPlayer, TheEntryShownAsThePageOpensEntersInThePagesLook) {
  const struct {
    int look;
    bool slides;
    const char* leave;  // the page's button that leaves it
  } visits[] = {{1, true, "Back"}, {0, false, "Exit"}, {1, true, "Back"}};
  for (const auto& visit : visits) {
    SCOPED_TRACE(visit.look == 1 ? "remake" : "classic");
    inMenus(visit.look, 0);
    ASSERT_TRUE(f().openGallery);
    f().openGallery();
    ASSERT_TRUE(gallery().isOpen);
    EXPECT_EQ(gallery().fade, visit.slides ? 0.0f : 1.0f);
    EXPECT_EQ(gallery().panNow[0] != gallery().panTo[0], visit.slides);
    press(visit.leave);
    ASSERT_FALSE(gallery().isOpen);
  }
}

// The Gallery in a window of 640 by 480, where the remake page's canvas is
// the window's own pixels.
struct GalleryAt640 : GalleryPlayer {
  static constexpr int kW = 640, kH = 480;
  static void SetUpTestSuite() {
    context() = new GlContext;
    std::string error;
    ASSERT_TRUE(context()->create(kW, kH, error)) << error;
    ASSERT_EQ(gl::load(), nullptr);
  }
  void SetUp() override {
    GalleryPlayer::SetUp();
    loop->width = loop->windowWidth = kW;
    loop->height = loop->windowHeight = kH;
    std::string error;
    ASSERT_TRUE(hud.init(error)) << error;
    windowHud.hud = &hud;
    picture.hud = &windowHud;  // the remake look's layers drawn as the program draws them
  }
  void TearDown() override {
    picture.hud = nullptr;
    GalleryPlayer::TearDown();
  }
  game::Hud hud;
  WindowHud windowHud;
};

// The remake page's model stands in the view between the list and the
// file, above the button legend: the pixels a zoom out changes (the model
// alone, as it shrinks) lie in that rectangle, centred in it.
TEST_F(GalleryAt640, TheRemakePagesModelStandsInItsViewRectangle) {
  GalleryRegions drawable;
  drawable.vardell();
  drawable.bodyModels();
  drawable.write(folder.path().string());
  open(1, 0);
  ASSERT_TRUE(f().galleryText().infoShown);
  const int* view = f().galleryRect();
  ASSERT_EQ(std::vector<int>(view, view + 4), (std::vector<int>{160, 26, 250, 400})) << "the page's view";
  // Passes until the view settles: the entrance over, the zoom eased.
  const auto settle = [this] {
    const std::uint64_t until = SDL_GetTicks() + 20'000;
    while ((gallery().fade < 1 || std::abs(gallery().zoomNow - gallery().zoomTo) > 1e-3f) && SDL_GetTicks() < until)
      passes(1);
    passes(1);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return Renderer::readBack(kW, kH);
  };
  const std::vector<std::uint8_t> before = settle();
  key(SDLK_MINUS);
  const std::vector<std::uint8_t> after = settle();
  ASSERT_GT(gallery().zoomTo, 1.0f) << "zoomed out";
  int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 3;
      if (std::abs(before[at] - after[at]) + std::abs(before[at + 1] - after[at + 1]) +
              std::abs(before[at + 2] - after[at + 2]) < 12)
        continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  ASSERT_GE(x1, x0) << "the model shrinks";
  EXPECT_GE(x0, 160);
  EXPECT_LT(x1, 410);
  EXPECT_GE(y0, 26);
  EXPECT_LT(y1, 426) << "not into the legend";
  EXPECT_NEAR((x0 + x1 + 1) / 2.0, 285, 12) << "in the view's middle";
}

TEST(GalleryShot, ItsFieldsAndTheirDefaults) {
  const std::string settings = "/home/a/.vesk";
  const std::string picture = settings + "/private/gallery/gallery.png";
  struct Case {
    const char* value;
    GalleryShot shot;
  } cases[] = {
      {"3,pc,2,30,/tmp/g.png", {"3", true, 2, 30, "/tmp/g.png"}},
      {"t7,arcade,1", {"t7", false, 1, 30, picture}},
      {"-,pc,0,5", {"-", true, 0, 5, picture}},
      {",,,", {"-", false, 0, 30, picture}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseGalleryShot(c.value, settings), c.shot) << c.value;
}

// The shot on the menus over synthetic region files: the page opened on
// the entry and motion, and on the wanted frame the picture (read back by
// libpng) with its line; the Cut-scenes page's line; an unknown entry and a
// page left early end the run with code 1.
struct GalleryShotTest : GalleryEntryTest {
  void SetUp() override {
    GalleryEntryTest::SetUp();
    enter(true);
    loop->width = 64;
    loop->height = 48;
    loop->running = true;
  }
  void frame(GalleryShot& shot) { galleryShotFrame(shot, wiring, *loop, f().pageId); }
};

TEST_F(GalleryShotTest, TheGalleryPageOnItsFrame) {
  GalleryShot shot = parseGalleryShot("3,arcade,1,2," + folder.file("shots/g.png"), s->settingsFolder);
  frame(shot);
  const game::Gallery& g = wiring.gallery.gallery;
  ASSERT_TRUE(g.isOpen);
  EXPECT_EQ(f().pageId, game::Frontend::kGallery);
  EXPECT_EQ(g.current, 3);
  EXPECT_EQ(g.motion, g.motions.size() > 1 ? 1 : 0);
  frame(shot);
  EXPECT_TRUE(loop->running);
  frame(shot);
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 0);
  EXPECT_EQ(text(out), "GALLERY SHOT: " + shot.file + " (" + g.name() + ", " + g.group() + ", " + g.sourceLabel() +
                           ", " + g.motionLabel() + ", " + game::galleryBackdrop(g.background).name + ")" +
                           (g.message.empty() ? "" : ": " + g.message) + "\n");
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(readLibpngRgba(shot.file, w, h, rgba));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
}

TEST_F(GalleryShotTest, TheCutScenesPageHasItsOwnLine) {
  GalleryShot shot = parseGalleryShot("-,arcade,0,1," + folder.file("s.png"), s->settingsFolder);
  frame(shot);
  f().screenScenes();
  frame(shot);
  EXPECT_EQ(text(out), "GALLERY SHOT: " + shot.file + " (Cut-scenes page)\n");
  EXPECT_EQ(loop->exitCode, 0);
}

TEST_F(GalleryShotTest, AnUnknownEntryOrALeftPageFailsTheCheck) {
  GalleryShot unknown = parseGalleryShot("zz,arcade,0", s->settingsFolder);
  frame(unknown);
  EXPECT_EQ(text(out), "GALLERY SHOT: no entry zz\n");
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 1);

  clearStreams();
  loop->running = true;
  loop->exitCode = 0;
  GalleryShot left = parseGalleryShot("-,arcade,0", s->settingsFolder);
  frame(left);
  f().screenMainMenu();
  frame(left);
  EXPECT_EQ(text(out), "GALLERY SHOT: left the page (screen 1), gallery=" + loop->w.setupSettings.gallery +
                           " gallerybg=" + std::to_string(loop->w.setupSettings.gallerybg) + "\n");
  EXPECT_EQ(loop->exitCode, 1);
}

}  // namespace
}  // namespace vesk::test
