// The classic Options page: stepping and showing the option values, the
// page's eleven lines, their clicks and callbacks, and the volume sliders
// hit, clicked and drawn on a classic canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/settings/launch_config.h"
#include "tests/game/frontend/clicks.h"
#include "tests/support/menu_art.h"

namespace vesk::game {
namespace {

// Flag bit of a greyed widget. The Resolution value and the Controller Config line are expected to
// carry it, with no onActivate, while the program has not set the callback behind them.
constexpr std::uint32_t kDimmed = 0x80000;
// The slider's MENU pictures by colour: arrows plain and lit, cell, knob
// plain and lit.
constexpr std::uint32_t kLeftRgb = 0x101010, kLeftLitRgb = 0x202020, kRightRgb = 0x303030,
                        kRightLitRgb = 0x404040, kCellRgb = 0x505050, kKnobRgb = 0x606060,
                        kKnobLitRgb = 0x707070;
// Where the lines of the page stand on the canvas: the box at (96, 96), a
// line every 32 units; the sliders end at the box's right edge, 544.
constexpr int kBoxX = 96, kBoxY = 96, kSliderX = 544 - 160;
// The sound effects slider stands on the sixth line and the music slider on the seventh, so their
// tops are at 96 + 160 = 256 and 96 + 192 = 288.
constexpr int kSfxY = kBoxY + 5 * 32, kMusicY = kBoxY + 6 * 32;

// Gives each test a fresh Frontend with synthetic sprites and callbacks that log to calls. The
// helpers find widgets in the page as it stands now, so a test calls screenOptions first and looks
// its widgets up again after the page is rebuilt.
class ClassicOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    test::addMenuFonts(f.menuSprites);
    test::addSolid(f.menuSprites, 167, 640, 480, 0x000040);
    const std::uint32_t slider[] = {kLeftRgb, kLeftLitRgb, kRightRgb,  kRightLitRgb,
                                    kCellRgb, kKnobRgb,    kKnobLitRgb};
    // The array's order is the sprite order: 220 is the plain left arrow, 224 the cell and 226 the
    // lit knob. Every picture has one colour of its own, so a single pixel tells which one was
    // drawn.
    for (int i = 0; i < 7; ++i) test::addSolid(f.menuSprites, 220 + i, 16, 24, slider[i]);
    // Both callbacks write to the same list, so a test can check their order as well as their
    // number.
    f.settingsChanged = [this] { calls.push_back("settingsChanged"); };
    f.setFlagSetting = [this](bool on) { calls.push_back(on ? "free play on" : "free play off"); };
  }

  // Finds the box by its position among the root's direct children, and gives null when the page
  // has none there. line() goes straight through the result, so it needs an Options page to have
  // been built.
  Widget* box() {
    for (Widget* w = f.root->firstChild; w; w = w->next)
      if (w->x == kBoxX && w->y == kBoxY) return w;
    return nullptr;
  }
  // The line of the page that shows a PC label.
  Widget* line(int label) {
    // The id counts only with UsesId set; a widget that shows its own text is passed over whatever
    // its id holds.
    for (Widget* w = box()->firstChild; w; w = w->next)
      if ((w->flags & UsesId) && w->id == label) return w;
    return nullptr;
  }
  // The texts of a line's right-aligned values, left to right.
  std::vector<std::string> values(int label) {
    std::vector<std::string> out;
    // Children are listed with the last added first, so each value goes in at the front to restore
    // the order from left to right. A value may be a numbered label or its own text, and both come
    // back as the text shown.
    for (Widget* w = line(label)->firstChild; w; w = w->next)
      if (w->flags & AlignRight)
        out.insert(out.begin(), w->flags & UsesId ? f.label(w->id) : w->text);
    return out;
  }
  void clickAt(int x, int y) { vesk::test::clickAt(f, x, y); }
  // A click on the left end of a line, over its label.
  void clickLine(int label) { clickAt(kBoxX + 4, kBoxY + line(label)->y + 12); }
  // The picture's colour at (x, y) as 0xRRGGBB.
  std::uint32_t pixel(const std::vector<std::uint8_t>& picture, int x, int y) {
    // The picture is 640 pixels wide with four bytes each; the fourth, alpha, is left out of the
    // result. There is no bounds check, so the caller makes sure of the picture's size first.
    const std::uint8_t* p = picture.data() + 4 * (std::size_t(y) * 640 + std::size_t(x));
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
  }

  Frontend f;
  std::vector<std::string> calls;
};

// Steps one setting at a time from a given start. A value outside its range is first brought into
// it and then stepped: difficulty 9 counts as 4 and wraps to 0, while -3 counts as 0 and goes to
// 1.
TEST(OptionsStep, EachTypeStepsAndWraps) {
  struct Case {
    const char* what;
    // Types 0 to 6 are difficulty, starting lives, continues, auto reload, blood colour, effects
    // volume and music volume; 100 is the most lives. dir is +1 or -1.
    int type, dir;
    std::function<void(Frontend&)> given;
    std::function<int(const Frontend&)> field;
    int expected;
  };
  const auto difficulty = [](const Frontend& f) { return f.difficulty; };
  const auto continues = [](const Frontend& f) { return f.continues; };
  // None, 5, can be shown but not reached by stepping: it counts as Yellow, 4, so up gives Red, 0,
  // and down from Red gives 4.
  const auto blood = [](const Frontend& f) { return f.bloodColour; };
  // Volumes move to the next multiple of 5 in the step's direction, not by a fixed 5: 37 goes up
  // to 40 or down to 35, and 40 goes down to 35. They wrap between 100 and 0.
  const auto sfx = [](const Frontend& f) { return f.sfxVolume; };
  const auto music = [](const Frontend& f) { return f.musicVolume; };
  // One code holds both lives settings. From 0x11 up, the high digit is the start and the low
  // digit the most, so 0x36 is 3 of 6; low codes are a list of their own, where 9 is 3 of 5 and 11
  // is 5 of 5. The start may not pass the most: raising the start lifts the most (5 of 5 to 6 of
  // 6), and lowering the most pulls the start down (3 of 3 to 2 of 2).
  const auto lives = [](const Frontend& f) { return f.livesCode; };
  const Case cases[] = {
      {"Very Hard to Very Easy", 0, +1, [](Frontend& f) { f.difficulty = 4; }, difficulty, 0},
      {"Very Easy back to Very Hard", 0, -1, [](Frontend& f) { f.difficulty = 0; }, difficulty, 4},
      {"above Very Hard steps from it", 0, +1, [](Frontend& f) { f.difficulty = 9; }, difficulty,
       0},
      {"below Very Easy steps from it", 0, +1, [](Frontend& f) { f.difficulty = -3; }, difficulty,
       1},
      {"continues 8 to 9", 2, +1, [](Frontend& f) { f.continues = 8; }, continues, 9},
      {"continues 9 wrap to 0", 2, +1, [](Frontend& f) { f.continues = 9; }, continues, 0},
      {"continues 0 back to 9", 2, -1, [](Frontend& f) { f.continues = 0; }, continues, 9},
      {"None steps from Yellow to Red", 4, +1, [](Frontend& f) { f.bloodColour = 5; }, blood, 0},
      {"Red back to Yellow, never None", 4, -1, [](Frontend& f) { f.bloodColour = 0; }, blood, 4},
      {"37 up", 5, +1, [](Frontend& f) { f.sfxVolume = 37; }, sfx, 40},
      {"37 down", 5, -1, [](Frontend& f) { f.sfxVolume = 37; }, sfx, 35},
      {"40 down", 5, -1, [](Frontend& f) { f.sfxVolume = 40; }, sfx, 35},
      {"100 up wraps", 5, +1, [](Frontend& f) { f.sfxVolume = 100; }, sfx, 0},
      {"0 down wraps", 5, -1, [](Frontend& f) { f.sfxVolume = 0; }, sfx, 100},
      {"150 down from 100", 5, -1, [](Frontend& f) { f.sfxVolume = 150; }, sfx, 95},
      {"-12 up from 0", 5, +1, [](Frontend& f) { f.sfxVolume = -12; }, sfx, 5},
      {"the music its own", 6, +1, [](Frontend& f) { f.musicVolume = 37; }, music, 40},
      {"start 5 of 5 to 6 of 6", 1, +1, [](Frontend& f) { f.livesCode = 11; }, lives, 6 * 16 + 6},
      {"start 9 wraps to 1, most kept", 1, +1, [](Frontend& f) { f.livesCode = 0x99; }, lives,
       0x19},
      {"start 1 back to 9", 1, -1, [](Frontend& f) { f.livesCode = 0; }, lives, 0x99},
      {"an invalid code steps from 3 of 5", 1, +1, [](Frontend& f) { f.livesCode = 200; }, lives,
       livesCode(4, 5)},
      {"most 3 of 3 down to 2 of 2", 100, -1, [](Frontend& f) { f.livesCode = 2; }, lives,
       2 * 16 + 2},
      {"most 1 of 1 wraps to 1 of 9", 100, -1, [](Frontend& f) { f.livesCode = 0x11; }, lives, 25},
      {"most 5 up to 6, start kept", 100, +1, [](Frontend& f) { f.livesCode = 9; }, lives, 0x36},
  };
  for (const Case& c : cases) {
    // A new Frontend for each case keeps one case's values out of the next.
    Frontend f;
    c.given(f);
    f.optionsStep(c.type, c.dir);
    EXPECT_EQ(c.field(f), c.expected) << c.what;
  }
  // Auto reload starts off in a new Frontend, so +1 turns it on and -1 turns it off again.
  Frontend f;
  f.optionsStep(3, +1);
  EXPECT_TRUE(f.autoReload);
  f.optionsStep(3, -1);
  EXPECT_FALSE(f.autoReload);
  f.optionsStep(7, +1);  // not an option: nothing changes
  // Only auto reload has been stepped on f, so its other settings must still equal the defaults,
  // which are read from a second object instead of being written out here.
  Frontend untouched;
  EXPECT_EQ(f.difficulty, untouched.difficulty);
  EXPECT_EQ(f.livesCode, untouched.livesCode);
  EXPECT_EQ(f.continues, untouched.continues);
  EXPECT_EQ(f.sfxVolume, untouched.sfxVolume);
}

// Most types show the nearest end of the range, such as 12 continues as 9. A lives code that is
// not valid has no nearest end and shows as 3 of 5: -4 gives a start of 3 and 500 a most of 5. An
// unknown type gives an empty text.
TEST(OptionsValue, ShowsEachValueClampedIntoItsRange) {
  struct Case {
    int type;
    std::function<void(Frontend&)> given;
    std::string shown;
  };
  const Case cases[] = {
      {0, [](Frontend& f) { f.difficulty = 2; }, "Normal"},
      {0, [](Frontend& f) { f.difficulty = -1; }, "Very Easy"},
      {0, [](Frontend& f) { f.difficulty = 7; }, "Very Hard"},
      {1, [](Frontend& f) { f.livesCode = 102; }, "6"},
      {1, [](Frontend& f) { f.livesCode = -4; }, "3"},
      {100, [](Frontend& f) { f.livesCode = 0x29; }, "9"},
      {100, [](Frontend& f) { f.livesCode = 500; }, "5"},
      {2, [](Frontend& f) { f.continues = 12; }, "9"},
      {2, [](Frontend& f) { f.continues = -2; }, "0"},
      {3, [](Frontend& f) { f.autoReload = true; }, "On"},
      {3, [](Frontend& f) { f.autoReload = false; }, "Off"},
      {4, [](Frontend& f) { f.bloodColour = 0; }, "Red"},
      {4, [](Frontend& f) { f.bloodColour = 1; }, "Green"},
      {4, [](Frontend& f) { f.bloodColour = 4; }, "Yellow"},
      {4, [](Frontend& f) { f.bloodColour = 5; }, "None"},
      {4, [](Frontend& f) { f.bloodColour = 9; }, "None"},
      {4, [](Frontend& f) { f.bloodColour = -1; }, "Red"},
      {5, [](Frontend& f) { f.sfxVolume = 37; }, "37%"},
      {6, [](Frontend& f) { f.musicVolume = 130; }, "100%"},
      {42, [](Frontend&) {}, ""},
  };
  for (const Case& c : cases) {
    Frontend f;
    c.given(f);
    EXPECT_EQ(f.optionsValue(c.type), c.shown) << "type " << c.type << ", shown " << c.shown;
  }
}

TEST_F(ClassicOptions, ElevenLinesUnderTheTitle) {
  // An empty function is enough to make the Resolution line available; nothing here clicks it.
  f.openResolution = [] {};
  // The note is joined to the help text as it is, so it brings its own leading space.
  f.optionsNote = " (In a game: from the next game.)";
  f.screenOptions();
  EXPECT_EQ(f.pageId, Frontend::kOptions);
  EXPECT_EQ(f.root->id, 167);
  ASSERT_NE(box(), nullptr);
  // The order is the order on the page: the index gives the line's y. noted marks the lines whose
  // help must end with optionsNote.
  const struct {
    int label;
    bool noted;
  } lines[] = {{12, true},  {13, true},  {14, true},  {17, false}, {18, true}, {21, false},
               {22, false}, {93, false}, {20, false}, {-1, false}, {36, false}};
  for (int i = 0; i < 11; ++i) {
    if (lines[i].label < 0) continue;  // the way into the other settings, empty here
    const Widget* w = line(lines[i].label);
    ASSERT_NE(w, nullptr) << lines[i].label;
    // Positions are relative to the box, so the first line is at 0 and Exit, the eleventh, at 320.
    EXPECT_EQ(w->y, 32 * i) << lines[i].label;
    EXPECT_EQ(w->w, 448) << lines[i].label;
    EXPECT_EQ(w->h, 24) << "the menu font's line";
    const std::string& help = w->help;
    const std::string note = f.optionsNote;
    // The size comparison comes first because the sizes are unsigned: for a help text shorter than
    // the note, the subtraction would wrap to a huge offset and compare would throw.
    EXPECT_EQ(help.size() > note.size() &&
                  help.compare(help.size() - note.size(), note.size(), note) == 0,
              lines[i].noted)
        << lines[i].label;
  }
  EXPECT_EQ(line(36)->kind, 1) << "Exit is the page's Back widget";
  EXPECT_EQ(line(36)->flags & CentreX, CentreX);
  EXPECT_EQ(line(36)->help, "Back to the main menu (Escape)");
  EXPECT_EQ(line(12)->help,
            "How hard the game is: Very Easy .. Very Hard (the arcade's operator levels) (In a "
            "game: from the next game.)");
  // The title stands above the box.
  bool title = false;
  // The title is a child of the root and not of the box, so its y of 32 is a canvas position, 64
  // above the box.
  for (Widget* w = f.root->firstChild; w; w = w->next)
    title = title || ((w->flags & UsesId) && w->id == 11 && w->y == 32);
  EXPECT_TRUE(title);
}

// The settings are out of range where they can be, and the page must show them as optionsValue
// would. 0x47 is 4 of 7 lives, and the line shows the start, 4, once for each player. Auto reload
// is one setting, also shown twice.
TEST_F(ClassicOptions, TheLinesShowTheValuesClamped) {
  f.difficulty = 9;
  f.livesCode = 0x47;
  f.continues = 14;
  f.autoReload = true;
  f.bloodColour = 5;
  f.screenOptions();
  EXPECT_EQ(values(12), (std::vector<std::string>{"Very Hard"}));
  EXPECT_EQ(values(13), (std::vector<std::string>{"4", "4"}));
  EXPECT_EQ(values(14), (std::vector<std::string>{"9"}));
  EXPECT_EQ(values(17), (std::vector<std::string>{"On", "On"}));
  EXPECT_EQ(values(18), (std::vector<std::string>{"None"}));
  // Free play hides the number of continues, although continues still holds 14.
  f.freeplay = true;
  f.screenOptions();
  EXPECT_EQ(values(14), (std::vector<std::string>{"Free"}));
  // recorded holds the texts of the latest page only: had the first build's entries stayed, its
  // Auto would come before Free.
  EXPECT_EQ(f.recorded, (std::vector<std::string>{"Free", "Auto"}));
}

TEST_F(ClassicOptions, TheTwoCellLinesSitUnderThePlayerLabels) {
  f.screenOptions();
  for (const int label : {13, 17}) {
    // Both lists are filled from the front, as in values(), to undo the reversed order of the
    // children.
    std::vector<int> cells, players;
    for (Widget* w = line(label)->firstChild; w; w = w->next) {
      // A right-aligned child is a value cell that can be clicked; the others are the player
      // labels, 52 and 53. A label shares its cell's x, 296 or 376, so it stands at the left of
      // the cell and the value at the right.
      if (w->flags & AlignRight) {
        cells.insert(cells.begin(), w->x);
        EXPECT_EQ(w->w, 72);
        EXPECT_EQ(w->maxTextWidth, 60 - 2 * 11) << "60 less the width of 1P or 2P";
        EXPECT_TRUE(w->onActivate);
      } else {
        players.insert(players.begin(), w->id);
        EXPECT_EQ(w->x, w->id == 52 ? 448 - 152 : 448 - 72);
      }
    }
    EXPECT_EQ(cells, (std::vector<int>{448 - 152, 448 - 72})) << label;
    EXPECT_EQ(players, (std::vector<int>{52, 53})) << label;
  }
}

// Each case sets a value, builds the page, clicks once and checks the setting, the callbacks in
// order and the text on the new page.
TEST_F(ClassicOptions, AClickChangesTheValueCallsTheProgramAndShowsIt) {
  struct Case {
    const char* what;
    int label;
    // Otherwise a canvas position inside a player's cell: the 1P cell is hit at 96 + 296 + 40 =
    // 432 and the 2P cell at 512. Both must change the same setting.
    int x;  // 0: on the line's label
    std::function<void(Frontend&)> given;
    std::function<bool(const Frontend&)> after;
    std::vector<std::string> calls;
    std::string shown;
  };
  const std::vector<std::string> changed = {"settingsChanged"};
  const Case cases[] = {
      {"Very Hard to Very Easy", 12, 0, [](Frontend& f) { f.difficulty = 4; },
       [](const Frontend& f) { return f.difficulty == 0; }, changed, "Very Easy"},
      {"above the range, from Very Hard", 12, 0, [](Frontend& f) { f.difficulty = 6; },
       [](const Frontend& f) { return f.difficulty == 0; }, changed, "Very Easy"},
      {"1P cell: 5 of 5 to 6 of 6", 13, kBoxX + 448 - 152 + 40,
       [](Frontend& f) { f.livesCode = 11; }, [](const Frontend& f) { return f.livesCode == 102; },
       changed, "6"},
      {"2P cell: the same lives", 13, kBoxX + 448 - 72 + 40, [](Frontend& f) { f.livesCode = 11; },
       [](const Frontend& f) { return f.livesCode == 102; }, changed, "6"},
      {"continues 8 to 9", 14, 0, [](Frontend& f) { f.continues = 8; },
       [](const Frontend& f) { return f.continues == 9 && !f.freeplay; }, changed, "9"},
      {"continues 9 to Free Play",
       14,
       0,
       [](Frontend& f) { f.continues = 9; },
       [](const Frontend& f) { return f.freeplay; },
       {"settingsChanged", "free play on", "settingsChanged"},
       "Free"},
      {"Free Play to 0",
       14,
       0,
       [](Frontend& f) {
         // Continues is left at 9 on purpose: leaving free play must set it to 0, not step on from
         // the old number.
         f.freeplay = true;
         f.continues = 9;
       },
       [](const Frontend& f) { return !f.freeplay && f.continues == 0; },
       {"settingsChanged", "free play off", "settingsChanged"},
       "0"},
      {"negative continues count from 0", 14, 0, [](Frontend& f) { f.continues = -3; },
       [](const Frontend& f) { return f.continues == 1; }, changed, "1"},
      {"auto reload on", 17, kBoxX + 448 - 10, [](Frontend& f) { f.autoReload = false; },
       [](const Frontend& f) { return f.autoReload; }, changed, "On"},
      {"None to Red", 18, 0, [](Frontend& f) { f.bloodColour = 5; },
       [](const Frontend& f) { return f.bloodColour == 0; }, changed, "Red"},
      {"Yellow to Red", 18, 0, [](Frontend& f) { f.bloodColour = 4; },
       [](const Frontend& f) { return f.bloodColour == 0; }, changed, "Red"},
  };
  for (const Case& c : cases) {
    // All cases share the fixture's Frontend, so every setting returns to a known value before the
    // case changes its own.
    f.difficulty = 2;
    f.livesCode = 9;
    f.continues = 5;
    f.freeplay = f.autoReload = false;
    f.bloodColour = 0;
    c.given(f);
    f.screenOptions();
    // Emptied after the page is built, so that the list holds only what the click causes.
    calls.clear();
    // Kept only to compare the address: a changed setting shows through a new tree, not through an
    // edit of the old one.
    const Widget* before = f.root;
    if (c.x)
      clickAt(c.x, kBoxY + line(c.label)->y + 12);
    else
      clickLine(c.label);
    EXPECT_TRUE(c.after(f)) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
    EXPECT_EQ(f.pageId, Frontend::kOptions) << c.what;
    EXPECT_NE(f.root, before) << c.what << ": the page is built again";
    EXPECT_FALSE(f.walking) << c.what;
    // On the lines with two cells, front() is the 1P value, even when the 2P cell was clicked.
    EXPECT_EQ(values(c.label).front(), c.shown) << c.what;
  }
  // Without the program's callbacks the values change all the same.
  f.settingsChanged = nullptr;
  // Calling an empty std::function throws, so the click below also proves that both callbacks are
  // tested before use.
  f.setFlagSetting = nullptr;
  // The step from 9 to free play is the one that uses both callbacks, as the table above shows.
  f.continues = 9;
  f.screenOptions();
  calls.clear();
  clickLine(14);
  EXPECT_TRUE(f.freeplay);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ClassicOptions, TheResolutionLineOpensItsPageOrIsDimmed) {
  f.screenOptions();
  const Widget* mode = line(93)->firstChild;
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->text, "Auto");
  EXPECT_TRUE(mode->flags & kDimmed);
  EXPECT_FALSE(mode->onActivate);
  EXPECT_EQ(line(93)->help, "The picture is scaled to any window (F11: fullscreen; Video: Aspect)");

  // Setting the callback alone does not change the widgets that exist; the page is built again to
  // take it up.
  f.openResolution = [this] { calls.push_back("openResolution"); };
  f.screenOptions();
  EXPECT_EQ(values(93), (std::vector<std::string>{"Auto"})) << "no text callback";
  f.optionsText = [] { return std::string("1920 x 1080"); };
  f.screenOptions();
  EXPECT_EQ(values(93), (std::vector<std::string>{"1920 x 1080"}));
  // Looked up anew, because mode belongs to the first page built in this test.
  EXPECT_FALSE(line(93)->firstChild->flags & kDimmed);
  EXPECT_EQ(line(93)->help,
            "Fullscreen: Auto (the desktop's size) or a display mode; in a window: its size (F11 "
            "switches)");
  const Widget* before = f.root;
  clickLine(93);
  EXPECT_EQ(calls, (std::vector<std::string>{"openResolution"}));
  EXPECT_EQ(f.root, before) << "the program shows the next page";
}

// Here the dimming and the click belong to the line itself, not to a value beside it, and only the
// text reacts.
TEST_F(ClassicOptions, ControllerConfigOpensTheControlsPage) {
  f.screenOptions();
  EXPECT_TRUE(line(20)->flags & kDimmed) << "no Controls page";
  EXPECT_FALSE(line(20)->onActivate);
  f.openControls = [this] { calls.push_back("openControls"); };
  f.screenOptions();
  EXPECT_FALSE(line(20)->flags & kDimmed);
  clickAt(kBoxX + 448 - 4, kBoxY + line(20)->y + 12);  // beside the text: nothing
  EXPECT_TRUE(calls.empty());
  clickLine(20);
  EXPECT_EQ(calls, (std::vector<std::string>{"openControls"}));
}

TEST_F(ClassicOptions, TheCategoryTabsStandOnTheTenthLine) {
  f.tabNames = {"Video", "Audio", "Controls"};
  std::vector<int> opened;
  f.openCategory = [&opened](int c) { opened.push_back(c); };
  f.screenOptions();
  int x = 0, y = 0;
  ASSERT_TRUE(f.widgetCentre("Audio", x, y));
  // The centre lies inside the line, so it is rounded down to a multiple of 32 to give the line's
  // top: 396 becomes 384. This works because the box's own y is a multiple of 32.
  EXPECT_EQ(y / 32 * 32, kBoxY + 9 * 32);
  clickAt(x, y);
  // The callback gets the tab's index in tabNames, and Audio is the second.
  EXPECT_EQ(opened, (std::vector<int>{1}));
  for (const auto& w : f.widgets) EXPECT_FALSE(w->draw == &Frontend::drawTextLit) << "no tab lit";
}

TEST_F(ClassicOptions, MoreOptionsShowsTheProgramsRowsInOneList) {
  f.screenOptions();
  int x = 0, y = 0;
  EXPECT_FALSE(f.widgetCentre("More Options", x, y)) << "no rows: the line stays empty";
  Frontend::Extra row;
  row.label = "Subtitles";
  row.value = [] { return std::string("On"); };
  // The program's rows alone, with no tabs set, bring up the More Options line.
  f.rows = {row};
  f.screenOptions();
  ASSERT_TRUE(f.widgetCentre("More Options", x, y));
  EXPECT_EQ(y, kBoxY + 9 * 32 + 12);
  EXPECT_EQ(f.recorded.back(), "More Options");
  clickAt(kBoxX + 4, y);
  EXPECT_EQ(f.pageId, Frontend::kSettingsList);
  f.escapeKey();
  EXPECT_EQ(f.pageId, Frontend::kOptions) << "the list's Exit comes back";

  // The rows are still set, so this shows that the tabs win when both are there.
  f.tabNames = {"Video", "Audio"};  // the tabs stand in its place
  f.screenOptions();
  EXPECT_FALSE(f.widgetCentre("More Options", x, y));
}

TEST_F(ClassicOptions, ExitAndEscapeShowTheMainMenu) {
  int x = 0, y = 0;
  f.screenOptions();
  ASSERT_TRUE(f.widgetCentre("Exit", x, y));
  EXPECT_EQ(y, kBoxY + 10 * 32 + 12);
  clickAt(x, y);
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  // The click on Exit has left the page, so it is opened again to try the Escape key by itself.
  f.screenOptions();
  f.escapeKey();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(ClassicOptions, TheMainMenuOpensThePageAndALanguageChangeBuildsItAgain) {
  f.screenMainMenu();
  int x = 0, y = 0;
  ASSERT_TRUE(f.widgetCentre("Options", x, y));
  clickAt(x, y);
  EXPECT_EQ(f.pageId, Frontend::kOptions);
  // A mark on the old root. Were the page kept or only redrawn after the language change, the 99
  // would still be there.
  f.root->kind = 99;
  f.langChanged();
  EXPECT_EQ(f.pageId, Frontend::kOptions);
  EXPECT_NE(f.root->kind, 99);

  f.optionsOn = false;
  f.screenMainMenu();
  EXPECT_FALSE(f.widgetCentre("Options", x, y)) << "greyed: the program offers no Options";
}

// The slider has ten columns of 16: the left arrow at 0 to 15, eight cells from 16 to 143, and the
// right arrow from 144. A cell stores 100 * cell / 7 rounded to the nearest ten, so cell 2 gives
// 30 and cell 5 gives 70. An arrow moves by a cell, not by ten: 70 is in cell 5, and one up is
// cell 6, which is 90.
TEST_F(ClassicOptions, ASliderClickStoresTheVolumeWithoutBuildingThePage) {
  struct Case {
    const char* what;
    int y;
    int volume;  // before
    int d;       // from the slider's left end
    int expected;
  };
  const Case cases[] = {
      {"left arrow in cell 0 keeps 0", kSfxY, 0, 5, 0},
      {"left arrow: one cell down", kSfxY, 70, 0, 60},
      {"right arrow: one cell up", kSfxY, 70, 150, 90},
      {"right arrow in cell 7 keeps 100", kSfxY, 100, 159, 100},
      {"cell 0", kSfxY, 50, 16, 0},
      {"cell 1", kSfxY, 50, 35, 10},
      {"cell 2", kSfxY, 50, 48, 30},
      {"cell 4", kSfxY, 50, 80, 60},
      {"cell 5", kSfxY, 50, 104, 70},
      {"cell 7", kSfxY, 50, 143, 100},
      {"a volume far below 0 counts as cell 0", kSfxY, -40, 150, 10},
      {"the music's slider", kMusicY, 100, 0, 90},
  };
  for (const Case& c : cases) {
    // Both volumes start at 50, and then only the tested one gets the case's value; the other must
    // still be 50 after the click.
    f.sfxVolume = f.musicVolume = 50;
    (c.y == kSfxY ? f.sfxVolume : f.musicVolume) = c.volume;
    f.screenOptions();
    calls.clear();
    const Widget* before = f.root;
    clickAt(kSliderX + c.d, c.y + 10);
    EXPECT_EQ(c.y == kSfxY ? f.sfxVolume : f.musicVolume, c.expected) << c.what;
    EXPECT_EQ(c.y == kSfxY ? f.musicVolume : f.sfxVolume, 50) << c.what << ": the other volume";
    // One call for every click, also where the volume stays as it was at either end.
    EXPECT_EQ(calls, (std::vector<std::string>{"settingsChanged"})) << c.what;
    EXPECT_EQ(f.root, before) << c.what;
  }
}

TEST_F(ClassicOptions, TheSliderHitAreaEndsAreIncluded) {
  // A slider alone on a page, where its whole hit area can be reached.
  f.root = f.widgetNew();
  Widget* slider = f.widgetNew();
  f.addChild(f.root, slider);
  // The widget is made larger than the slider, 200 by 40, so that on the right and below it is
  // hitSlider that sets the limits and not the widget's rectangle.
  f.setRect(slider, 100, 100, 200, 40);
  // Row 1 ties the slider to the music volume.
  slider->row = 1;
  f.setHandlers(
      slider, [this](Widget& s) { f.clickSlider(s); }, &Frontend::hitSlider);
  // From 0 the right arrow would give 10, so the 100 expected below shows that the last column
  // does not act as the arrow.
  f.musicVolume = 0;
  clickAt(100 + 160, 100 + 24);  // the last column and row: past the cells
  EXPECT_EQ(f.musicVolume, 100);
  // 40 is a value that a wrong hit would change: a click at x 150 is in cell 2 and would store 30.
  f.musicVolume = 40;
  clickAt(100 + 161, 110);
  clickAt(150, 100 + 25);
  clickAt(99, 110);
  EXPECT_EQ(f.musicVolume, 40) << "outside the hit area";
  // The one call comes from the first click; the three outside must not report a change either.
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ClassicOptions, TheSliderDrawsItsKnobAndLightsWhatThePointerIsOver) {
  struct Case {
    const char* what;
    int volume, pointerD;  // pointerD < 0: the pointer elsewhere
    std::uint32_t left, knob, right;
    int knobCell;
  };
  const Case cases[] = {
      {"volume 37, pointer away", 37, -100, kLeftRgb, kKnobRgb, kRightRgb, 3},
      {"volume 0", 0, -100, kLeftRgb, kKnobRgb, kRightRgb, 0},
      {"volume 100", 100, -100, kLeftRgb, kKnobRgb, kRightRgb, 7},
      {"volume 93: the last cell", 93, -100, kLeftRgb, kKnobRgb, kRightRgb, 7},
      {"volume 92", 92, -100, kLeftRgb, kKnobRgb, kRightRgb, 6},
      {"over a cell: the knob lit", 37, 70, kLeftRgb, kKnobLitRgb, kRightRgb, 3},
      {"over the left arrow", 37, 3, kLeftLitRgb, kKnobRgb, kRightRgb, 3},
      {"over the right arrow", 37, 150, kLeftRgb, kKnobRgb, kRightLitRgb, 3},
  };
  std::vector<std::uint8_t> picture;
  for (const Case& c : cases) {
    f.sfxVolume = c.volume;
    f.screenOptions();
    // The point (10, 10) is outside the box, so nothing of the slider is under the pointer.
    f.pointerX = c.pointerD < 0 ? 10 : kSliderX + c.pointerD;
    f.pointerY = c.pointerD < 0 ? 10 : kSfxY + 5;
    f.handHidden = true;
    f.frame(picture);
    // An assertion that stops the test, since pixel() would read past the end of a smaller
    // picture.
    ASSERT_EQ(picture.size(), 640u * 480 * 4);
    // Samples are taken in row 20 of pictures 24 high, and in the middle column of each 16.
    const int y = kSfxY + 20;
    EXPECT_EQ(pixel(picture, kSliderX + 8, y), c.left) << c.what;
    EXPECT_EQ(pixel(picture, kSliderX + 152, y), c.right) << c.what;
    // The left arrow takes the first column, so cell n starts at 16 * (n + 1). Every cell but the
    // knob's must show the plain cell picture.
    for (int cell = 0; cell < 8; ++cell)
      EXPECT_EQ(pixel(picture, kSliderX + 16 * (cell + 1) + 8, y),
                cell == c.knobCell ? c.knob : kCellRgb)
          << c.what << ", cell " << cell;
    // The music slider below is not lit.
    EXPECT_EQ(pixel(picture, kSliderX + 8, kMusicY + 20), kLeftRgb) << c.what;
    // The test never sets musicVolume; its default is expected to put the knob in the last cell,
    // the ninth column.
    EXPECT_EQ(pixel(picture, kSliderX + 16 * 8 + 8, kMusicY + 20), kKnobRgb) << c.what;
  }
}

}  // namespace
}  // namespace vesk::game
