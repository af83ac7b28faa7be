// The remake look's button legend and its glyphs: the entries by page, the
// column or row beside the panel, generic pad words in a pad's names, round
// caps, icon files of the two packs (written here with libpng) with their
// fallbacks, icons drawn side by side and at double resolution, the drawn
// symbols and key caps, and one legend line drawn for keys and pads.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/prompts.h"
#include "game/input/pad_style.h"
#include "game/input/prompt_icons.h"
#include "lang/language.h"
#include "tests/game/frontend_remake/remake_canvas.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

constexpr int kPs5 = 6, kVr = 46;

// A one-colour w x h PNG written by libpng at `path`, folders made.
void writeIcon(const std::string& path, unsigned colour, int w = 16, int h = 16) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = std::uint8_t(colour >> 16), rgba[i + 1] = std::uint8_t(colour >> 8), rgba[i + 2] = std::uint8_t(colour);
    rgba[i + 3] = 255;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr), 0) << image.message;
}

class RemakePrompts : public test::RemakeCanvas {
 protected:
  static constexpr int kW = 1280, kH = 960;
  RemakePrompts() : RemakeCanvas(kW, kH) {
    fe.stackReset();
    Frontend::promptIconDir = icons.path().string();
  }
  ~RemakePrompts() override { Frontend::promptIconDir.clear(); }

  std::string iconFile(const std::string& relative) const { return icons.file(relative + ".png"); }
  // The legend's widgets, top child first.
  std::vector<Widget*> legend(bool pageKeys, std::function<void()> back = {}) {
    fe.freeTree();
    fe.logicalWidth = 640;
    fe.stackReset();
    fe.root = fe.widgetNew();
    fe.remakePrompts(fe.root, pageKeys, std::move(back));
    std::vector<Widget*> out;
    for (Widget* w = fe.root->firstChild; w; w = w->next) out.push_back(w);
    return out;
  }
  // The tiles' texts with their size and colour: "Back|12|E2DAD2".
  bool drewText(const std::string& text, const char* sizeAndColour) const {
    std::string head = text;
    head.append("|").append(sizeAndColour);
    return std::any_of(fe.textTiles.begin(), fe.textTiles.end(),
                       [&](const auto& t) { return t.first.rfind(head, 0) == 0; });
  }

  test::TempDir icons;
};

TEST_F(RemakePrompts, TheLegendByPage) {
  const struct {
    const char* what;
    int page, group;
    bool pageKeys;
    int mode, style;
    std::vector<std::string> lines;  // label, key|pad, Escape mark
  } cases[] = {
      {"main menu", Frontend::kMainMenu, 0, false, 0, 0, {"Quit Esc|B 0", "Accept Enter|A 0"}},
      {"main submenu", Frontend::kMainMenu, 2, false, 0, 0, {"Back Esc|B 0", "Accept Enter|A 0"}},
      {"quit page", Frontend::kQuit, 0, false, 0, 0, {"Back Esc|B 0", "Accept Enter|A 0"}},
      {"players page", Frontend::kPlayers, 0, false, 0, 0, {"Back Esc|B 1", "Accept Enter|A 0"}},
      {"tabbed page",
       Frontend::kSettingsList,
       0,
       true,
       0,
       0,
       {"Right E|RB 0", "Left Q|LB 0", "Back Esc|B 1", "Accept Enter|A 0"}},
      {"tabbed page, PlayStation pad",
       Frontend::kSettingsList,
       0,
       true,
       1,
       kPs5,
       {"Right E|RB 0", "Left Q|LB 0", "Back Esc|B 1", "Accept Enter|A 0"}},
      {"tabbed page, VR controller", Frontend::kSettingsList, 0, true, 1, kVr, {"Back Esc|B 1", "Accept Enter|A 0"}},
  };
  for (const auto& c : cases) {
    fe.pageId = c.page;
    fe.mainGroup = c.group;
    fe.promptMode = std::uint8_t(c.mode);
    fe.promptStyle = c.style;
    const std::vector<Widget*> got = legend(c.pageKeys);
    std::vector<std::string> lines;
    for (const Widget* w : got) {
      std::string line = w->text;
      line.append(" ").append(w->value).append(" ").append(std::to_string(w->kind));
      lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i]->drawKey, 900 + 5 * int(i)) << c.what;
      EXPECT_TRUE(got[i]->flags & TextMark) << c.what;
      EXPECT_TRUE(got[i]->draw == &Frontend::drawRPrompt) << c.what;
      if (i) {
        EXPECT_EQ(got[i]->y, got[i - 1]->y + 26) << c.what;  // a column, top to bottom
      }
    }
    EXPECT_EQ(got.back()->y, 438) << c.what;
  }
}

TEST_F(RemakePrompts, BackIsTheEscapeTargetAndStopsTheWalk) {
  int backs = 0;
  auto back = [&] { ++backs; };
  fe.pageId = Frontend::kPlayers;
  std::vector<Widget*> got = legend(false, back);
  ASSERT_TRUE(got[0]->onActivate);
  EXPECT_FALSE(got[1]->onActivate);  // Accept acts through the focused widget
  fe.walking = true;
  got[0]->onActivate(*got[0]);
  EXPECT_FALSE(fe.walking);
  fe.escapeKey();
  EXPECT_EQ(backs, 2);

  // The main menu's Quit and the quit page's Back are not Escape's.
  for (const int page : {int(Frontend::kMainMenu), int(Frontend::kQuit)}) {
    fe.pageId = page;
    got = legend(false, back);
    fe.escapeKey();
    EXPECT_EQ(backs, 2) << page;
    ASSERT_TRUE(got[0]->onActivate);
  }
}

TEST_F(RemakePrompts, TheTabLinesOpenTheNextAndPreviousTabs) {
  std::vector<int> opened;
  fe.remakeTabChanged = [&](int tab) { opened.push_back(tab); };
  const struct {
    int count, current;
    bool reversed;
    std::vector<int> rightThenLeft;
  } cases[] = {
      {3, 2, false, {0, 1}},  // Right on the last tab wraps to the first
      {3, 0, false, {1, 2}},
      {3, 0, true, {2, 1}},  // mirrored tabs: Right is the previous one
      {1, 0, false, {0, 0}},
      {0, -1, false, {}},  // no tabs: nothing opens
  };
  for (const auto& c : cases) {
    fe.pageId = Frontend::kSettingsList;
    const std::vector<Widget*> got = legend(true);
    fe.tabCount = c.count;
    fe.tabIndex = c.current;
    fe.tabsReversed = c.reversed;
    opened.clear();
    ASSERT_EQ(got[0]->text, "Right");
    ASSERT_EQ(got[1]->text, "Left");
    fe.walking = true;
    got[0]->onActivate(*got[0]);
    EXPECT_FALSE(fe.walking);
    got[1]->onActivate(*got[1]);
    EXPECT_EQ(opened, c.rightThenLeft) << c.count << " " << c.current;
  }
}

TEST_F(RemakePrompts, AColumnUnlessItWouldCoverThePanel) {
  const int maxW = int(std::ceil(std::max(fe.rTextWidth("Accept", 12), fe.rTextWidth("Back", 12))));
  const int colX = 640 - maxW - 59;
  const int accept = int(std::ceil(fe.rTextWidth("Accept", 12))) + 41;
  const int back = int(std::ceil(fe.rTextWidth("Back", 12))) + 41;

  const struct {
    const char* what;
    int page;
    int panel[4];
    bool row;
  } cases[] = {
      {"no panel", Frontend::kPlayers, {0, 0, 0, 0}, false},
      {"narrow panel", Frontend::kPlayers, {175, 150, 290, 200}, false},
      {"wide panel", Frontend::kPlayers, {60, 74, 520, 396}, true},
      {"wide but short panel", Frontend::kPlayers, {60, 74, 520, 300}, false},
      {"wide panel on the main menu", Frontend::kMainMenu, {60, 74, 520, 396}, false},
      {"wide panel on the quit page", Frontend::kQuit, {60, 74, 520, 396}, false},
  };
  for (const auto& c : cases) {
    fe.pageId = c.page;
    std::copy(c.panel, c.panel + 4, fe.panelRect);
    const std::vector<Widget*> got = legend(false);
    ASSERT_EQ(got.size(), 2u);
    if (c.row) {
      // One row at y 438, right-aligned 18 from the edge, gaps of 18.
      EXPECT_EQ(got[1]->x, 640 - 18 - accept) << c.what;
      EXPECT_EQ(got[1]->w, accept) << c.what;
      EXPECT_EQ(got[0]->x, got[1]->x - 18 - back) << c.what;
      EXPECT_EQ(got[0]->w, back) << c.what;
      EXPECT_EQ(got[0]->y, 438) << c.what;
    } else {
      for (const Widget* w : got) {
        EXPECT_EQ(w->x, colX) << c.what;
        EXPECT_EQ(w->w, maxW + 41) << c.what;
        EXPECT_EQ(w->h, 24) << c.what;
      }
      EXPECT_EQ(got[0]->y, 412) << c.what;
    }
    EXPECT_EQ(got[1]->y, 438) << c.what;
  }
}

TEST_F(RemakePrompts, RightToLeftLanguagesMirrorTheLegend) {
  use("xr", "lang.rtl = 1\n");
  fe.pageId = Frontend::kPlayers;
  const std::vector<Widget*> got = legend(false);
  const int maxW = int(std::ceil(std::max(fe.rTextWidth("Accept", 12), fe.rTextWidth("Back", 12))));
  for (const Widget* w : got) {
    EXPECT_TRUE(w->rtlMirror);
    EXPECT_EQ(w->x, 59 - 41);  // W - colX - (maxW + 41)
    EXPECT_EQ(w->w, maxW + 41);
  }
}

TEST_F(RemakePrompts, PadWordsInThePadsOwnNames) {
  const struct {
    int style;
    const char* word;
    const char* shown;
  } cases[] = {
      {kPs5, "LB/RB", "L1/R1"},
      {kPs5, "A", "Cross"},
      {kPs5, "B", "Circle"},
      {kPs5, "Enter/A", "Enter/Cross"},
      {kPs5, "Esc", "Esc"},
      {kPs5, "", ""},
      {0, "A", "A"},
      {0, "View", padInputName(11, 0)},
      {0, "Back", padInputName(11, 0)},
      {kPs5, "Start", padInputName(10, kPs5)},
  };
  for (const auto& c : cases) {
    fe.promptStyle = c.style;
    EXPECT_EQ(fe.padKey(c.word), c.shown) << c.word;
  }
}

TEST_F(RemakePrompts, RoundCapsForPadButtons) {
  const struct {
    int mode, style;
    const char* glyph;
    bool round;
  } cases[] = {
      {0, 0, "A", false},           {1, 0, "A", true},          {1, kPs5, "Cross", true},
      {1, kPs5, "Triangle", true},  {1, kPs5, "Up", true},      {1, kPs5, "L1", false},
      {1, kPs5, "Options", false},  {1, kVr, "Menu", true},     {1, kVr, "X", true},
      {1, kVr, "Cross", false},     {1, kVr, "Grip", false},    {1, 0, "\xC3\x89", true},
      {1, 0, "", false},
  };
  for (const auto& c : cases) {
    fe.promptMode = std::uint8_t(c.mode);
    fe.promptStyle = c.style;
    EXPECT_EQ(fe.ringKey(c.glyph), c.round) << c.mode << " " << c.style << " " << c.glyph;
  }
}

TEST_F(RemakePrompts, IconsFromThePacksWithTheirFallbacks) {
  // Plume has the south button and LB, Tolva has the east button, RB and
  // the keys; Plume's Esc is missing.
  const std::string plumeA = padIcon(0, kPs5, 0), plumeLB = padIcon(0, kPs5, 4);
  const std::string tolvaB = padIcon(1, kPs5, 1), tolvaRB = padIcon(1, kPs5, 5), tolvaA = padIcon(1, kPs5, 0);
  const std::string tolvaEsc = keyIcon(1, "Esc"), plumeEnter = keyIcon(0, "Enter");
  for (const std::string& p : {plumeA, plumeLB, tolvaB, tolvaRB, tolvaA, tolvaEsc, plumeEnter}) {
    ASSERT_FALSE(p.empty());
    writeIcon(iconFile(p), 0xFFFFFF);
  }
  const struct {
    const char* what;
    int mode, pack;
    const char* word;
    std::vector<std::string> files;
  } cases[] = {
      {"Plume pad icon", 1, 0, "Cross", {plumeA}},
      {"Tolva stands in for Plume", 1, 0, "Circle", {tolvaB}},
      {"two parts", 1, 0, "L1/R1", {plumeLB, tolvaRB}},
      {"all or nothing", 1, 0, "L1/Square", {}},
      {"Tolva chosen", 1, 1, "Cross", {tolvaA}},
      {"Tolva never falls back", 1, 1, "L1", {}},
      {"Plume key", 0, 0, "Enter", {plumeEnter}},
      {"keys never fall back", 0, 0, "Esc", {}},
      {"Tolva key", 0, 1, "Esc", {tolvaEsc}},
      {"drawn buttons", 1, 2, "Cross", {}},
      {"no key by that name", 0, 0, "Nothing", {}},
  };
  fe.promptStyle = kPs5;
  for (const auto& c : cases) {
    fe.promptMode = std::uint8_t(c.mode);
    fe.buttonStyle = c.pack;
    EXPECT_EQ(fe.padIconsOf(c.word), c.files) << c.what;
  }
  fe.buttonStyle = 0;
  fe.promptMode = 1;
  Frontend::promptIconDir.clear();
  EXPECT_TRUE(fe.padIconsOf("Cross").empty());
}

TEST_F(RemakePrompts, ABrokenIconIsReportedOnceAndDrawnAsACap) {
  fe.promptMode = 1;
  fe.promptStyle = kPs5;
  const std::string plumeA = padIcon(0, kPs5, 0);
  icons.write(plumeA + ".png", "not a picture");
  // Drawn buttons never open a file.
  fe.buttonStyle = 2;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fe.rPadGlyph("Cross", 100, 100, 9));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  fe.buttonStyle = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(fe.rPadGlyph("Cross", 100, 100, 9));
  EXPECT_FALSE(fe.rPadGlyph("Cross", 100, 100, 9));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.rfind("prompt icon: ", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;  // Plume's, then Tolva's missing file
  EXPECT_FALSE(promptIcon(iconFile(plumeA)).ok);
  EXPECT_TRUE(blank());
}

TEST_F(RemakePrompts, IconsSitSideBySideAtTheirPitch) {
  fe.promptMode = 1;
  fe.promptStyle = kPs5;
  writeIcon(iconFile(padIcon(0, kPs5, 4)), 0xFF0000);
  writeIcon(iconFile(padIcon(0, kPs5, 5)), 0x0000FF);
  ASSERT_TRUE(fe.rPadGlyph("L1/R1", 200, 100, 9));
  // Centres 18 units apart around x; Plume icons are 1.25 x 18 units.
  EXPECT_EQ(rgb(2 * 191, 200), 0xFF0000u);
  EXPECT_EQ(px(2 * 191, 200)[3], 255);
  EXPECT_EQ(rgb(2 * 209, 200), 0x0000FFu);
  EXPECT_GT(px(359, 200)[3], 0);  // 11.25 units left of the first centre
  EXPECT_EQ(px(358, 200)[3], 0);
  EXPECT_EQ(px(2 * 209, 2 * 112)[3], 0);

  // With Icon Outline the Plume icon is brightened and rimmed.
  clear();
  fe.iconOutline = 1;
  ASSERT_TRUE(fe.rPadGlyph("L1", 200, 100, 9));
  EXPECT_EQ(rgb(400, 200), 0xFF4747u);  // 0 + 255 x 0.28 = 71
  EXPECT_EQ(rgb(2 * 200 - 2 * 12, 200), 0xE8DCD0u);
}

TEST_F(RemakePrompts, LargeTolvaIconsUseTheirDoubleFile) {
  fe.promptMode = 1;
  fe.promptStyle = kPs5;
  fe.buttonStyle = 1;
  const std::string path = padIcon(1, kPs5, 0);
  const std::size_t slash = path.find('/', 6);
  ASSERT_NE(slash, std::string::npos);
  writeIcon(iconFile(path), 0xFFFFFF);
  writeIcon(iconFile(path.substr(0, slash) + "/double" + path.substr(slash)), 0x000000, 32, 32);
  // 1.3 x 18 units at scale 2 is 46.8 pixels: the plain file, tinted.
  ASSERT_TRUE(fe.rPadGlyph("Cross", 100, 100, 9));
  EXPECT_EQ(rgb(200, 200), 0xF4ECE4u);
  // At scale 3, 70.2 pixels: the double file.
  fe.scale = 3;
  ASSERT_TRUE(fe.rPadGlyph("Cross", 100, 100, 9));
  EXPECT_EQ(rgb(300, 300), 0u);
  EXPECT_EQ(px(300, 300)[3], 255);
}

TEST_F(RemakePrompts, DrawnSymbols) {
  fe.promptMode = 1;
  fe.promptStyle = kPs5;
  // The face buttons in their colours; the circle is hollow.
  const struct {
    const char* glyph;
    unsigned colour;
    int dx, dy;  // a pixel on the stroke, from the centre, in pixels
  } faces[] = {
      {"Cross", 0x9CC0F4, 0, 0}, {"Circle", 0xF49C9C, 8, 0}, {"Square", 0xEAAAD8, 7, 0}, {"Triangle", 0x9CE6CE, 0, 6}};
  for (const auto& f : faces) {
    clear();
    ASSERT_TRUE(fe.rPadSymbol(f.glyph, 100, 100, 9)) << f.glyph;
    EXPECT_EQ(rgb(200 + f.dx, 200 + f.dy), f.colour) << f.glyph;
    EXPECT_GT(px(200 + f.dx, 200 + f.dy)[3], 200) << f.glyph;
    for (int y = 0; y < kH; y += 1)
      for (int x = 0; x < kW; x += 1)
        if (px(x, y)[3]) {
          ASSERT_GE(x, 182) << f.glyph;
          ASSERT_LE(x, 218) << f.glyph;
        }
  }
  clear();
  fe.rPadSymbol("Circle", 100, 100, 9);
  EXPECT_EQ(px(200, 200)[3], 0);

  // Arrows are mirror images of each other.
  auto picture = [&](const char* glyph) {
    clear();
    EXPECT_TRUE(fe.rPadSymbol(glyph, 100, 100, 9)) << glyph;
    return canvas;
  };
  const std::vector<std::uint8_t> up = picture("Up"), down = picture("Down");
  const std::vector<std::uint8_t> left = picture("Left"), right = picture("Right");
  int inked = 0;
  for (int y = 170; y < 230; ++y)
    for (int x = 170; x < 230; ++x) {
      const std::size_t at = (std::size_t(y) * kW + std::size_t(x)) * 4 + 3;
      ASSERT_EQ(up[at], down[(std::size_t(399 - y) * kW + std::size_t(x)) * 4 + 3]) << x << "," << y;
      ASSERT_EQ(left[at], right[(std::size_t(y) * kW + std::size_t(399 - x)) * 4 + 3]) << x << "," << y;
      ASSERT_EQ(up[at], left[(std::size_t(x) * kW + std::size_t(y)) * 4 + 3]) << x << "," << y;
      inked += up[at] > 0;
    }
  EXPECT_GT(inked, 50);
  // Up points up: its tip row is above the centre, its base below.
  EXPECT_GT(up[(std::size_t(194) * kW + 200) * 4 + 3], 0);
  EXPECT_EQ(up[(std::size_t(190) * kW + 200) * 4 + 3], 0);

  // The menu bars belong to VR controllers; other words have no symbol.
  clear();
  EXPECT_FALSE(fe.rPadSymbol("Menu", 100, 100, 9));
  EXPECT_FALSE(fe.rPadSymbol("L1", 100, 100, 9));
  EXPECT_TRUE(blank());
  fe.promptStyle = kVr;
  EXPECT_TRUE(fe.rPadSymbol("Menu", 100, 100, 9));
  EXPECT_EQ(rgb(200, 200), 0xF4ECE4u);
  EXPECT_EQ(px(200, 203)[3], 0);  // between the bars
}

TEST_F(RemakePrompts, KeyCapsFaceRimAndShadow) {
  fe.rKeyCap(100, 100, 30, 18, false);
  // Centre: the face over the drop shadow.
  const std::uint8_t* c = px(230, 218);
  EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int>{15, 8, 8, 238}));
  // The rim runs along the edge; the shadow shows below and right only.
  EXPECT_GT(px(230, 200)[0], 150);
  EXPECT_EQ(px(196, 218)[3], 0);
  EXPECT_GT(px(230, 238)[3], 0);
  EXPECT_EQ(rgb(230, 238), 0u);
  EXPECT_EQ(px(230, 198)[3], 0);

  // A round cap fills its circle only: its box's corners stay empty.
  clear();
  fe.rKeyCap(100, 100, 18, 18, true);
  EXPECT_EQ(std::vector<int>(px(218, 218), px(218, 218) + 4), (std::vector<int>{15, 8, 8, 238}));
  EXPECT_EQ(px(202, 202)[3], 0);
  clear();
  fe.rKeyCap(100, 100, 18, 18, false);
  EXPECT_GT(px(202, 202)[3], 0);
}

TEST_F(RemakePrompts, ALegendLineForKeysAndForPads) {
  fe.pageId = Frontend::kPlayers;
  const std::vector<Widget*> got = legend(false, [] {});
  Widget& back = *got[0];
  int x, y, w, h;
  fe.absRect(&back, x, y, w, h);

  // Keys: a 30-unit key cap with the key's name, the label right-aligned.
  fe.drawRPrompt(back);
  EXPECT_TRUE(drewText("Esc", "7|F4ECE4|0|0|0|"));
  EXPECT_TRUE(drewText("Back", "12|E2DAD2|0.06|900|3|"));
  const int capLeft = 2 * (x + w - 15 - 15), capMiddle = 2 * (y + 12);
  EXPECT_EQ(px(capLeft - 10, capMiddle)[3], 0);
  EXPECT_GT(px(capLeft + 4, capMiddle)[3], 200);

  // Focused with an action: the accent's bright red, or the accent made
  // lighter.
  back.flags |= Hovered;
  fe.drawRPrompt(back);
  EXPECT_TRUE(drewText("Back", "12|E0261C|"));
  fe.accentColour = 0x204080;
  fe.drawRPrompt(back);
  EXPECT_TRUE(drewText("Back", "12|436AB8|"));
  fe.accentColour = Frontend::kAccentRed;

  // A PlayStation pad: the drawn circle on a round cap, no text glyph.
  fe.textTiles.clear();
  clear();
  fe.promptMode = 1;
  fe.promptStyle = kPs5;
  fe.drawRPrompt(back);
  EXPECT_FALSE(drewText("Circle", "7|"));
  EXPECT_FALSE(drewText("B", "7|"));
  int circle = 0;
  for (int py = capMiddle - 20; py < capMiddle + 20; ++py)
    for (int qx = 2 * (x + w - 15) - 20; qx < 2 * (x + w - 15) + 20; ++qx) circle += rgb(qx, py) == 0xF49C9Cu;
  EXPECT_GT(circle, 10);
  EXPECT_EQ(px(capLeft + 4, capMiddle)[3], 0);  // the round cap is narrower

  // A VR controller's named button: a box cap sized to the name, as text.
  fe.promptStyle = kVr;
  fe.textTiles.clear();
  fe.drawRPrompt(*got[1]);
  EXPECT_TRUE(drewText(padInputName(0, kVr), "7|F4ECE4|"));
}

TEST_F(RemakePrompts, TheLegendSpeaksForTheLastDevice) {
  FrontendInput pad, keys;
  pad.fromPad = true;
  pad.padStyle = kPs5;
  keys.fromKeyboard = true;
  fe.update(pad, 10);
  EXPECT_EQ(fe.promptMode, 1);
  EXPECT_EQ(fe.promptStyle, kPs5);
  fe.update(FrontendInput{}, 20);  // a frame without input changes nothing
  EXPECT_EQ(fe.promptMode, 1);
  fe.update(keys, 30);
  EXPECT_EQ(fe.promptMode, 0);

  // The Button Icons setting fixes the prompts whatever the device.
  const struct {
    int setting;
    int mode, style;
  } fixed[] = {{14, 0, kPs5}, {4, 1, kPs5}, {1, 1, 45}};
  for (const auto& c : fixed) {
    fe.buttonIcons = c.setting;
    for (const FrontendInput& in : {pad, keys}) {
      fe.promptDevice(in);
      EXPECT_EQ(fe.promptMode, c.mode) << c.setting;
      if (c.mode) {
        EXPECT_EQ(fe.promptStyle, c.style) << c.setting;
      }
    }
  }
}

// The mouse moving hides the pad's prompts; the pad-driven cursor moves the
// pointer too and keeps them; a pad input without a style of its own keeps
// the style shown.
TEST_F(RemakePrompts, TheMouseHidesThePadsPromptsAndThePadsCursorKeepsThem) {
  FrontendInput pad, mouse, padCursor, styleless;
  pad.fromPad = true;
  pad.padStyle = kPs5;
  mouse.pointerMoved = true;
  mouse.pointerX = mouse.pointerY = 40;
  padCursor = mouse;
  padCursor.fromPad = true;
  padCursor.padStyle = 45;
  styleless.fromPad = true;
  const struct {
    const char* what;
    const FrontendInput& in;
    int mode, style;
  } steps[] = {
      {"a pad button", pad, 1, kPs5},          {"the mouse moved", mouse, 0, kPs5},
      {"the pad's cursor", padCursor, 1, 45}, {"a pad input without a style", styleless, 1, 45},
      {"the mouse again", mouse, 0, 45},
  };
  int now = 10;
  for (const auto& s : steps) {
    fe.update(s.in, now += 10);
    EXPECT_EQ(fe.promptMode, s.mode) << s.what;
    EXPECT_EQ(fe.promptStyle, s.style) << s.what;
  }
}

// While a headset session runs the program gives its controllers' style
// each frame: it wins over the last device and the Button Icons setting,
// though not over prompts the screenshot harness locked.
TEST_F(RemakePrompts, TheHeadsetsControllersWinOverTheDeviceAndTheSetting) {
  FrontendInput keys, pad;
  keys.fromKeyboard = true;
  pad.fromPad = true;
  pad.padStyle = kPs5;
  fe.vrStyle = kVr;
  for (const int setting : {0, 14, 4}) {
    fe.buttonIcons = setting;
    for (const FrontendInput& in : {keys, pad}) {
      fe.update(in, 10);
      EXPECT_EQ(fe.promptMode, 1) << setting;
      EXPECT_EQ(fe.promptStyle, kVr) << setting;
    }
  }
  fe.vrStyle = 0;  // the session ended: the device speaks again
  fe.buttonIcons = 0;
  fe.update(keys, 20);
  EXPECT_EQ(fe.promptMode, 0);

  fe.promptsLocked = true;
  fe.promptMode = 1;
  fe.promptStyle = kPs5;
  fe.vrStyle = kVr;
  fe.update(keys, 30);
  EXPECT_EQ(fe.promptStyle, kPs5);
}

TEST_F(RemakePrompts, LockedPromptsKeepTheirStyleWhateverTheDeviceOrSetting) {
  fe.promptsLocked = true;
  fe.promptMode = 1;
  fe.promptStyle = kPs5;
  FrontendInput keys, xbox, vr, mouse;
  keys.fromKeyboard = true;
  xbox.fromPad = true;
  xbox.padStyle = 45;
  vr.fromPad = true;
  vr.padStyle = kVr;
  mouse.pointerMoved = true;
  mouse.pointerX = mouse.pointerY = 40;
  for (const int setting : {0, 14, 1}) {
    fe.buttonIcons = setting;
    for (const FrontendInput& in : {keys, xbox, vr, mouse}) {
      fe.update(in, 10);
      EXPECT_EQ(fe.promptMode, 1) << setting;
      EXPECT_EQ(fe.promptStyle, kPs5) << setting;
    }
  }
}

}  // namespace
}  // namespace vesk::game
