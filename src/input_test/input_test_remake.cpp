// The input test's remake menu walk: the front end switched to the remake
// look and walked by keys, the synthetic pointer and clicks (focus moves,
// tabs, a drop-down opened and closed by keys and by the mouse, the players'
// choice, the wide Chapter Select, Boss Mode, High Scores and Jukebox
// pages, the Gallery, the pointer's hand, PC Mode's page), and the classic
// look again at the end. Each row ends in one check of the screen, the
// focused widget, the page, the model choice and the row's own condition.
#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "game/gallery/gallery.h"
#include "game/gallery/gallery_catalogue.h"
#include "game/settings/launch_config.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_walk.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

// Each row of the table gets 30 passes, numbered 0 to 29: set-up at 0, the key or click at 4, an
// arrow key's release at 8, the check at 29. The gaps give the menu time to react, so a row's
// result is read 25 passes after its input.
constexpr int kPasses = 30, kInputSub = 4, kArrowUpSub = 8, kCheckSub = 29;

// The rows' own behaviour; 0 none.
enum Kind : int {
  // remakeRowPass and remakeRowCondition receive the kind as a plain int, so these numbers are
  // part of what they are told and must not be renumbered on this side alone. Kinds without a case
  // in the check's switch are judged by remakeRowCondition.
  kRemakeOn = 1,
  kClassicOn = 2,
  kLiveBackground = 3,
  kBoot = 4,
  kAttract = 5,
  kListOpen = 6,
  kListClosed = 7,
  kSound = 8,
  kTint = 9,
  kWide = 16,
  kHandAway = 17,
  kNextTable = 18,
  kNextList = 19,
  kClassicGallery = 20,
  kGallery = 21,
  kNextEntry = 22,
  kNextCategory = 23,
  kFullView = 24,
  kScenes = 25,
  kPortraits = 26,
  kPickTwo = 31,
  kTwo = 32,
  kTwoCpu = 33,
  kOne = 34,
  kPickKept = 35,
  kNothingKept = 36,
  kThree = 37,
  kAutostart = 38,
  kHandFollows = 39,
  kBarDrag = 40,
  kChurn = 41,
  kBackgroundAgain = 42,
};

// The first two are compared directly with the models setting; a negative value skips that
// comparison.
constexpr int kArcade = 0, kPc = 1, kAny = -1;
constexpr SDL_Keycode kEnter = SDLK_RETURN, kEsc = SDLK_ESCAPE, kTab = SDLK_TAB;

// One step of the walk: what to send and what must hold afterwards. If a row names both a key and
// a click, the click is sent and the key is not. The focus may be empty but not null, because its
// first character is read without a null test.
struct RemakeRow {
  SDL_Keycode key;    // 0 none
  const char* click;  // a widget's text to point at and click, or none
  int kind;
  int screen;
  const char* focus;  // "": no focus test
  const char* page;   // none: no page test
  int models;
  const char* text;
};

// Values compared with the front end's page number. The Video and Audio tabs both show as kList,
// so their rows also name the page to tell them apart.
constexpr int kMain = 1, kOptions = 2, kBossPage = 7, kScores = 8, kChapters = 9, kPcMode = 16, kGalleryPage = 17;
constexpr int kScenesPage = 19, kJukebox = 20, kQuit = 21, kPlayers = 22, kList = 100;

// The rows form one continuous walk: each starts on the screen, focus and settings the row before
// left, so a row put in or taken out must leave the next one its starting place. The count has to
// follow the rows: more rows than it says do not compile, and fewer leave zeroed rows at the end
// whose null focus the check would read.
constexpr std::array<RemakeRow, 106> kRemake{{
    {0, nullptr, kRemakeOn, kMain, "", nullptr, kAny, "Menu Style Remake: the Remake main menu, as wide as the window"},
    {SDLK_DOWN, nullptr, 0, kMain, "Story Mode", nullptr, kAny, "Down: the focus on Story Mode"},
    {SDLK_DOWN, nullptr, 0, kMain, "More Modes", nullptr, kAny, "Down: More Modes"},
    {SDLK_DOWN, nullptr, 0, kMain, "Extras", nullptr, kAny, "Down: Extras"},
    {SDLK_DOWN, nullptr, 0, kMain, "Options", nullptr, kAny, "Down: Options"},
    {0, nullptr, kLiveBackground, kMain, "Options", nullptr, kAny,
     "the live attract behind the menu: running, drawn, none of the menu's keys reached it"},
    {0, nullptr, kChurn, kMain, "Options", nullptr, kAny,
     "rescrash: window sizes / Windowed / Borderless / Fullscreen / F11 every frame while the live attract loads "
     "again: a window of its size again"},
    {0, nullptr, kBackgroundAgain, kMain, "Options", nullptr, kAny,
     "rescrash: the live attract runs again after the changes"},
    {0, nullptr, kChurn, kMain, "Options", nullptr, kAny, "rescrash: the same again"},
    {0, nullptr, kBackgroundAgain, kMain, "Options", nullptr, kAny, "rescrash: the live attract runs again"},
    {kEnter, nullptr, 0, kOptions, "Difficulty", nullptr, kAny, "Enter on Options: its Game tab, the focus on Difficulty"},
    {SDLK_E, nullptr, 0, kList, "Models", "Video", kAny, "E: the Video tab"},
    {SDLK_E, nullptr, 0, kList, "", "Audio", kAny, "E: the Audio tab"},
    {SDLK_Q, nullptr, 0, kList, "Models", "Video", kAny, "Q: the Video tab again"},
    {SDLK_RIGHT, nullptr, 0, kList, "Models", "Video", kPc, "Right on Models: PC"},
    {SDLK_LEFT, nullptr, 0, kList, "Models", "Video", kArcade, "Left on Models: Arcade"},
    {kEnter, nullptr, kListOpen, kList, "Arcade", "Video", kArcade,
     "Enter on Models: its dropdown, the focus on Arcade (the current one)"},
    {SDLK_DOWN, nullptr, kListOpen, kList, "PC", "Video", kArcade, "Down in the dropdown: PC"},
    {kEnter, nullptr, kListClosed, kList, "Models", "Video", kPc, "Enter on PC: Models = PC, the dropdown closed"},
    {kEnter, nullptr, kListOpen, kList, "PC", "Video", kPc, "Enter on Models again: the dropdown, on PC"},
    {kEsc, nullptr, kListClosed, kList, "Models", "Video", kPc,
     "Escape: the dropdown closed, still Video, Models unchanged"},
    {SDLK_LEFT, nullptr, 0, kList, "Models", "Video", kArcade, "Left on Models: Arcade (Left / Right still step)"},
    {0, "Models", kListOpen, kList, "", "Video", kArcade, "a click on Models: its dropdown, the hand still shown"},
    {0, "PC", kListClosed, kList, "", "Video", kPc, "a click on PC: Models = PC, closed, the hand still shown"},
    {0, "Models", kListOpen, kList, "", "Video", kPc, "a click on Models: its dropdown again"},
    {0, "Audio", kListClosed, kList, "", "Video", kPc, "a click outside it (on the Audio tab): closed, still Video"},
    {SDLK_E, nullptr, kSound, kList, "", "Audio", kAny, "E: the Audio tab, with the menu's sound"},
    {SDLK_Q, nullptr, kSound, kList, "Models", "Video", kAny, "Q: the Video tab, with the menu's sound"},
    {SDLK_LEFT, nullptr, 0, kList, "Models", "Video", kArcade, "Left on Models: Arcade"},
    {kEsc, nullptr, 0, kOptions, "", nullptr, kAny, "Escape on Video: Options (the Game tab)"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on Options: the main menu"},
    {kEsc, nullptr, kTint, kQuit, "No", nullptr, kAny,
     "Escape on the main menu: Quit's question, the focus on No, the main menu's tint"},
    {kEnter, nullptr, 0, kMain, "", nullptr, kAny, "Enter on No: the main menu"},
    {0, "Story Mode", 0, kMain, "", nullptr, kAny, "a click on Story Mode: its list"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on Story Mode (Back): the main menu"},
    {0, "Extras", 0, kMain, "", nullptr, kAny, "a click on Extras: its list"},
    {0, "Gallery", 0, kGalleryPage, "", nullptr, kAny, "a click on Gallery: its page"},
    {SDLK_C, nullptr, 0, kScenesPage, "", nullptr, kAny, "C on the Gallery: its Cut-scenes page"},
    {0, "Attract Demo", kAttract, kScenesPage, "", nullptr, kAny,
     "Cut-scenes > Attract Demo, Escape: back on the Cut-scenes page"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on the Cut-scenes page: Extras"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on Extras (Back): the main menu"},
    {0, "Story Mode", 0, kMain, "", nullptr, kAny, "a click on Story Mode: its list"},
    {0, "Chapter Select", kWide, kChapters, "", nullptr, kAny,
     "a click on Chapter Select: its Remake page, as wide as the window"},
    {SDLK_RIGHT, nullptr, kHandAway, kChapters, "Chapter 1", nullptr, kAny,
     "Chapter Select, the hand away, Right: the focus on Chapter 1"},
    {SDLK_RIGHT, nullptr, 0, kChapters, "Chapter 2", nullptr, kAny, "Right: Chapter 2"},
    {kEnter, nullptr, 0, kPlayers, "Start", nullptr, kAny, "Enter on Chapter 2: the players' choice, the focus on Start"},
    {kEsc, nullptr, 0, kChapters, "Chapter 2", nullptr, kAny,
     "Escape on the players' choice: Chapter Select again, on Chapter 2"},
    {SDLK_DOWN, nullptr, 0, kChapters, "Exit", nullptr, kAny, "Down: Exit"},
    {kEnter, nullptr, 0, kMain, "", nullptr, kAny, "Enter on Exit: Story Mode"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on Story Mode (Back): the main menu"},
    {0, "More Modes", 0, kMain, "", nullptr, kAny, "a click on More Modes: its list"},
    {0, "Boss Mode", kWide, kBossPage, "", nullptr, kAny, "a click on Boss Mode: its Remake page"},
    {SDLK_RIGHT, nullptr, kHandAway, kBossPage, "Chariot Boss", nullptr, kAny,
     "Boss Mode, the hand away, Right: ror Azavedu"},
    {SDLK_RIGHT, nullptr, 0, kBossPage, "Hangedman Boss", nullptr, kAny, "Right: the Hanged Man"},
    {kEnter, nullptr, 0, kPlayers, "Start", nullptr, kAny, "Enter on the Hanged Man: the players' choice"},
    {kEsc, nullptr, 0, kBossPage, "Hangedman Boss", nullptr, kAny,
     "Escape on the players' choice: Boss Mode again, on the Hanged Man"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on Boss Mode: More Modes"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on More Modes (Back): the main menu"},
    {0, "Extras", 0, kMain, "", nullptr, kAny, "a click on Extras: its list"},
    {0, "High Scores", kWide, kScores, "", nullptr, kAny, "a click on High Scores: its Remake page"},
    {SDLK_E, nullptr, kNextTable, kScores, "", nullptr, kAny, "E on High Scores: the next table"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on High Scores: Extras"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on Extras (Back): the main menu"},
    {0, "Story Mode", 0, kMain, "", nullptr, kAny, "a click on Story Mode: its list"},
    {0, "PC Mode", kPickTwo, kPlayers, "Start", nullptr, kAny,
     "a click on PC Mode: the players' choice (2, player 2 a person), on Start"},
    {SDLK_UP, nullptr, 0, kPlayers, "Player 2: Human", nullptr, kAny, "Up: player 2's Human / CPU"},
    {kEnter, nullptr, kTwoCpu, kPlayers, "Player 2: CPU Normal", nullptr, kAny, "Enter: player 2 the computer (Normal)"},
    {SDLK_UP, nullptr, 0, kPlayers, "1", nullptr, kAny, "Up: the numbers"},
    {kEnter, nullptr, kOne, kPlayers, "1", nullptr, kAny, "Enter on 1: 1 player"},
    {SDLK_3, nullptr, kThree, kPlayers, "Start", nullptr, kAny, "the 3 key: 3 players, the focus on Start"},
    {SDLK_Q, nullptr, kTwo, kPlayers, "Start", nullptr, kAny, "Q: one less, 2 players"},
    {kEsc, nullptr, kNothingKept, kMain, "", nullptr, kAny, "Escape: Story Mode, nothing kept"},
    {0, "PC Mode", kTwo, kPlayers, "Start", nullptr, kAny, "a click on PC Mode again: 2 players, on Start"},
    {kEnter, nullptr, kPickKept, kPcMode, "", nullptr, kAny,
     "Enter (one press): PC Mode's Remake page, the 2 players kept"},
    {SDLK_DOWN, nullptr, kHandAway, kPcMode, "Start", nullptr, kAny, "PC Mode, the hand away, Down: the focus on Start"},
    {SDLK_DOWN, nullptr, 0, kPcMode, "Exit", nullptr, kAny, "Down: Exit"},
    {SDLK_UP, nullptr, 0, kPcMode, "Start", nullptr, kAny, "Up: Start"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on PC Mode: Story Mode"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on Story Mode (Back): the main menu"},
    {0, "Extras", 0, kMain, "", nullptr, kAny, "a click on Extras: its list"},
    {0, "Jukebox", kWide, kJukebox, "", nullptr, kAny, "a click on Jukebox: its Remake page"},
    {SDLK_E, nullptr, kNextList, kJukebox, "", nullptr, kAny, "E on the Jukebox: the next list"},
    {0, nullptr, kHandFollows, kJukebox, "", nullptr, kAny, "the mouse moved on the Jukebox: the hand follows it"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on the Jukebox: Extras"},
    {0, "Gallery", kGallery, kGalleryPage, "", nullptr, kAny,
     "a click on Gallery: the Remake Gallery, as wide as the window"},
    {0, nullptr, kHandFollows, kGalleryPage, "", nullptr, kAny,
     "the mouse moved on the Remake Gallery: the hand follows it"},
    {SDLK_2, nullptr, kBarDrag, kGalleryPage, "", nullptr, kAny,
     "2: Humans; its list's scroll bar dragged down: the list scrolls, the hand follows"},
    {SDLK_E, nullptr, kNextEntry, kGalleryPage, "", nullptr, kAny,
     "E on the Remake Gallery: the next entry, the menu's sound"},
    {SDLK_Q, nullptr, kNextEntry, kGalleryPage, "", nullptr, kAny, "Q: the entry before"},
    {kTab, nullptr, kNextCategory, kGalleryPage, "", nullptr, kAny, "Tab: the next category"},
    {0, "Bosses", kNextCategory, kGalleryPage, "", nullptr, kAny, "a click on Bosses: that category"},
    {SDLK_T, nullptr, kFullView, kGalleryPage, "", nullptr, kAny, "T: the full view (the page hidden)"},
    {kEsc, nullptr, kGallery, kGalleryPage, "", nullptr, kAny, "Escape in the full view: the page again"},
    {0, "Cut-scenes", kScenes, kScenesPage, "", nullptr, kAny, "a click on Cut-scenes: the Remake Cut-scenes page"},
    {0, nullptr, kHandFollows, kScenesPage, "", nullptr, kAny,
     "the mouse moved on the Cut-scenes page: the hand follows it"},
    {0, "Items", kGallery, kGalleryPage, "", nullptr, kAny, "a click on Items there: the Remake Gallery again"},
    {SDLK_K, nullptr, kPortraits, kGalleryPage, "", nullptr, kAny, "K: the portraits' layout"},
    {0, nullptr, kHandFollows, kGalleryPage, "", nullptr, kAny,
     "the mouse moved on the portraits' layout: the hand follows it"},
    {SDLK_K, nullptr, kClassicGallery, kGalleryPage, "", nullptr, kAny,
     "K: the Classic page over the Remake backdrop, the live attract"},
    {0, nullptr, kHandFollows, kGalleryPage, "", nullptr, kAny,
     "the mouse moved on the Classic Gallery page: the hand follows it"},
    {SDLK_K, nullptr, kGallery, kGalleryPage, "", nullptr, kAny, "K: the Remake Gallery again"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on the Gallery: Extras"},
    {kEsc, nullptr, 0, kMain, "", nullptr, kAny, "Escape on Extras (Back): the main menu"},
    {0, nullptr, kBoot, kMain, "", nullptr, kAny,
     "the Remake boot: the ZEMA logo only, the story, the attract once, the main menu"},
    {0, nullptr, kAutostart, kMain, "", nullptr, kAny,
     "the boot with 4 players (CPU seats), a pad held as it came, the launch click's release: the attract only, no "
     "start"},
    {0, nullptr, kClassicOn, kMain, "", nullptr, kAny, "Menu Style Classic PC: the PC's main menu again"},
}};

// Arrow keys are held for a few passes, from pass 4 to pass 8, while other keys are sent as one
// press.
bool arrow(SDL_Keycode key) { return key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT; }

// The Gallery page's own layout of the remake look (not the portraits nor
// the classic page).
bool remakeLayout(const game::Frontend& f) { return f.galleryText && f.galleryText().layout == 0; }

// The gallery's current entry and its category; -1 while it is closed.
void galleryPlace(const game::Gallery* g, int& entry, int& category) {
  // The current entry is used as an index only while the gallery is open. Saved as a row's base,
  // -1 differs from any valid entry or category, so opening the gallery counts as a change.
  const bool open = g && g->isOpen;
  entry = open ? g->current : -1;
  category = open ? game::galleryEntries()[std::size_t(g->current)].category : -1;
}

// The red gain of the backdrop's tint on the page shown, under the menu's
// own red whatever the player's colour: the quiet tint of the main menu
// (and of its quit question) stays below 1.2, the strong one is above.
float backdropTint(const game::Frontend& f) {
  // The call fills both arrays; only the red multiplier is used here, the added part is left
  // aside.
  float mul[3], add[3];
  game::Frontend::backdropTintFor(game::Frontend::kAccentRed, f.backdropStrong(), mul, add);
  return mul[0];
}

// The players PC Mode's page seats.
int pcSeats(const game::Frontend& f) {
  // Counts the non-zero picks among the panels shown, four at most: with 4 panels and picks 1, 1,
  // 0, 0 the result is 2.
  int n = 0;
  for (int i = 0; i < std::min(f.pcPanels, 4); ++i) n += f.pcPick[i] != 0;
  return n;
}

}  // namespace

int remakeWidthFor(int width, int height) {
  // A height of 0 gives an aspect of 0 instead of a division by zero. The menu's own formula is
  // asked, so the walk's expected width follows the menu's rule.
  return game::Frontend::remakeWidthFor(height > 0 ? float(width) / float(height) : 0.0f);
}

// Runs one pass per call. The place in the walk is kept in t.step alone, counted up before the
// pass does its work; to hold a pass, the step is set back.
void InputTest::remakeWalkMenu(game::Runtime& rt, int width, int height) {
  const int c = t.step++;
  // 106 rows of 30 passes are steps 0 to 3179; the call that finds 3180 hands over to the next
  // stage. The step returns to 0 because the stages share this counter.
  if (c >= int(kRemake.size()) * kPasses) {
    // Stage 6's first pass follows in this same pass.
    t.stage = kStagePcSeats;
    t.step = 0;
    return;
  }
  // The step gives both the row and the pass in it: step 95 is row 3, pass 5.
  const RemakeRow& row = kRemake[std::size_t(c / kPasses)];
  const int sub = c % kPasses;
  // At pass 28, the last before the check, a click that is still going on sets the step back, so
  // this pass repeats until the click is over. Without it the check could read the menu in the
  // middle of a click.
  if (sub == kCheckSub - 1 && clickUnderWay(*this)) {
    t.step = c;
    return;
  }
  game::Frontend* f = links.frontend ? links.frontend() : nullptr;
  game::LaunchConfig* settings = links.settings;
  MenuScenarioFields& m = t.menus;
  // The width of the canvas the menu's coordinates refer to: the front end's own in the remake
  // look, 640 otherwise. pointTo needs it to turn a place on the menu into a place in the window.
  const float canvasW = f && f->pageLook >= 2 ? float(f->logicalWidth) : 640.0f;
  const auto pointTo = [&](float cx, float cy) {
    float x = 0, y = 0;
    menuToWindow(cx, cy, width, height, canvasW, x, y);
    motionTo(0, x, y);
  };
  const auto handAt = [&](float& x, float& y) {
    x = f ? float(f->pointerX) : 0;
    y = f ? float(f->pointerY) : 0;
  };

  // The row's own actions.
  if (sub == 0) {
    // The row's keys find the remake main menu awake, however long the rows
    // before left it idle (the live background's waits): a faded menu takes
    // a key only to wake.
    if (f) f->fadeHold = true;
    if (row.kind == kRemakeOn && settings) {
      settings->menustyle = 1;
      pointTo(2, 2);
    } else if (row.kind == kClassicOn && settings) {
      settings->menustyle = 0;
    } else if (row.kind == kAttract) {
      // Both marks are cleared before the click, so the check can only be met by a demo that ended
      // during this row.
      t.attractFrames = 0;
      m.attractEnded = false;
    } else if (row.kind == kHandAway) {
      // Parks the pointer in the canvas's top left corner before the row's key is sent, so that
      // the focus tested afterwards comes from the key.
      pointTo(2, 2);
    } else if (row.kind == kPickTwo && settings) {
      // The player's own choice is saved once; a negative count means nothing is saved yet. A
      // second pass through here would otherwise save the test's values over the real ones.
      if (m.pickPlayers < 0) {
        m.pickPlayers = settings->players;
        m.pickBots = {settings->bots[1], settings->bots[2], settings->bots[3]};
      }
      // A known start for the rows that follow: two players and no computer seats, whatever the
      // settings held before.
      settings->players = 2;
      settings->bots[1] = settings->bots[2] = settings->bots[3] = 0;
    }
    // The sound count and the gallery's place are taken at pass 0, before the input at pass 4, so
    // the check sees just what this row caused.
    m.soundBase = f ? f->cueCount : 0;
    galleryPlace(links.gallery ? links.gallery() : nullptr, m.galleryBase, m.categoryBase);
    int x = 0, y = 0;
    // The pointer reaches the widget four passes before the click. If no widget has that text the
    // pointer stays where it was, and the click goes there.
    if (row.click && f && f->widgetCentre(row.click, x, y)) pointTo(float(x), float(y));
  }
  // Two moves with a reading between them: the hand is read at pass 12 after the move to 60, 300,
  // then the pointer goes to 140, 200. The check expects about 80 to the right and 100 up, and
  // accepts more than 20 each way.
  if (row.kind == kHandFollows) {
    if (sub == 6) pointTo(60, 300);
    if (sub == 12) handAt(m.handX, m.handY);
    if (sub == 16) pointTo(140, 200);
  }
  // The row's own key, 2, goes out at pass 4, so the bar looked up from pass 8 on belongs to the
  // list that key opened. The bar is read afresh on each pass, as its position changes while the
  // list scrolls.
  if (row.kind == kBarDrag && f) {
    const bool bar = !f->scrollBars.empty();
    const game::Frontend::ScrollBar b = bar ? f->scrollBars.front() : game::Frontend::ScrollBar{};
    const float mid = float(b.x) + float(b.w) / 2;
    if (sub == 8 && bar) {
      // The list's position before the drag; the check needs a greater one.
      m.barFirst = float(b.pos);
      pointTo(mid, float(b.y) + 3);
    } else if (sub == 10) {
      handAt(m.handX, m.handY);
      // The hand is read just before the button goes down, two passes after the pointer was put
      // near the bar's top.
      mouseButton(0, 1, true);
    } else if (sub >= 12 && sub <= 20 && bar) {
      // Nine even steps, one bar height in all: with a height of 180 the pointer goes 20 further
      // each pass, from 23 to 183 below the bar's top.
      pointTo(mid, float(b.y) + 3 + float(sub - 11) * float(b.h) / 9);
    } else if (sub == 22) {
      // Press and release do not depend on a bar being found, so the button is not left down for
      // the next row if the bar goes away.
      mouseButton(0, 1, false);
    }
  }
  // The row's extra work comes after the set-up and before the input. It may change t.step to hold
  // the row; the test below then leaves this pass without input or check, so waiting rows can last
  // longer than 30 passes.
  remakeRowPass(*this, rt, row.kind, sub, width, height);
  if (t.step != c + 1) return;  // the row holds at this pass

  // The row's input.
  const SDL_Scancode code = SDL_GetScancodeFromKey(row.key, nullptr);
  // A click comes first, then the arrows, which only go down here, then the other keys as a whole
  // press. A row with neither sends nothing.
  if (sub == kInputSub) {
    if (row.click)
      clickMouse(0, 1);
    else if (row.key != 0 && arrow(row.key))
      keyDown(row.key, code);
    else if (row.key != 0)
      pressKey(row.key, code);
  } else if (sub == kArrowUpSub && row.key != 0 && !row.click && arrow(row.key)) {
    // Four passes after it went down; an arrow left down would still be held in the rows that
    // follow.
    keyUp(row.key, code);
  }
  if (sub != kCheckSub) return;

  // The check.
  const int screen = f ? f->pageId : 0;
  const std::string focus = f ? f->focusText() : std::string();
  const int canvas = f ? f->logicalWidth : 0;
  const bool wide = f && f->pageLook >= 2 && canvas == remakeWidthFor(width, height);
  const bool hand = f && !f->handHidden;
  float hx = 0, hy = 0;
  handAt(hx, hy);
  // The part that applies to all rows. An empty focus, a null page or a negative model leaves its
  // own test out, and the page is not compared on the Options screen.
  const bool common = screen == row.screen &&
                      (!row.page || screen == kOptions || (f && pageLabel(*f) == row.page)) &&
                      (row.focus[0] == '\0' || focus == row.focus) &&
                      (row.models < 0 || (settings && settings->models == row.models));
  const game::Gallery* gallery = links.gallery ? links.gallery() : nullptr;
  int entry = -1, category = -1;
  galleryPlace(gallery, entry, category);
  // The Gallery and Cut-scenes pages in the remake look's own layout, as
  // wide as the window, not a classic page over the remake backdrop; for
  // the Gallery's own rows also the gallery open with its view up.
  const bool remakePages = f && f->pageLook >= 2 && (screen == kGalleryPage || screen == kScenesPage) &&
                           remakeLayout(*f) && canvas == remakeWidthFor(width, height) && f->style == 1 &&
                           !f->classicBackdrop();
  // The gallery pointer may be null, but galleryPlace then gives the entry -1, so testing the
  // entry first keeps the pointer from being used.
  const bool galleryUp = remakePages && entry >= 0 && gallery->remakeLook && f->galleryView;
  bool cond = true;
  switch (row.kind) {
    case kRemakeOn:
    case kWide:
      cond = wide;
      break;
    case kClassicOn:
      cond = f && f->pageLook <= 1 && canvas == 640;
      break;
    case kAttract:
      cond = m.attractEnded && links.loop && !links.loop->attractDemo;
      break;
    case kListOpen:
      // The hand matters only in rows that click: the mouse has just been used, so it must still
      // be shown. Rows worked by keys pass with or without it.
      cond = f && f->dropdownOpen() && (!row.click || hand);
      break;
    case kListClosed:
      cond = f && !f->dropdownOpen() && (!row.click || hand);
      break;
    case kSound:
      cond = f && f->cueCount > m.soundBase;
      break;
    case kTint:
      cond = f && backdropTint(*f) < 1.2f;
      break;
    case kClassicGallery: {
      const bool host = links.liveBackground && links.liveBackground().runtime;
      // Three things together: the classic page lies over the remake backdrop, the live attract
      // has a running game, and there is a texture of it to draw.
      cond = f && f->classicBackdrop() && host && f->liveTexture != 0;
      break;
    }
    case kGallery:
      cond = galleryUp && screen == kGalleryPage && !f->galleryNoMenu;
      break;
    case kNextEntry:
      // One step inside the same category, in either direction, with a sound. The bases are taken
      // anew for each row, so Q is measured from the entry E reached.
      cond = galleryUp && entry != m.galleryBase && category == m.categoryBase && f->cueCount > m.soundBase;
      break;
    case kNextCategory:
      cond = galleryUp && category != m.categoryBase;
      break;
    case kFullView:
      cond = galleryUp && screen == kGalleryPage && f->galleryNoMenu;
      break;
    case kScenes:
      cond = remakePages;
      break;
    case kPortraits:
      // Portraits are accepted in an older look, or in the remake look as long as its own layout 0
      // is not the one shown.
      cond = f && screen == kGalleryPage && f->galleryPortraits && (f->pageLook < 2 || !remakeLayout(*f));
      break;
    case kNextTable:
      // E can only move on if there is a second table; with fewer than two the first, table 0, has
      // to stay.
      cond = wide && f->rankingTable == (f->rankingTables.size() >= 2 ? 1 : 0);
      break;
    case kNextList:
      cond = wide && f->jukeboxText && f->jukeboxText().category == 1;
      break;
    case kPickTwo:
      cond = f && f->players == 2 && f->seatKind[1] == 0;
      break;
    case kTwo:
      cond = f && f->players == 2;
      break;
    case kTwoCpu:
      // The second seat's kind is 0 for a person, as kPickTwo's row expects, and 2 for the
      // computer at Normal.
      cond = f && f->players == 2 && f->seatKind[1] == 2;
      break;
    case kOne:
      cond = f && f->players == 1;
      break;
    case kThree:
      cond = f && f->players == 3;
      break;
    case kPickKept:
      // The choice must have reached both sides: the stored settings and the seats PC Mode's page
      // has filled.
      cond = f && settings && settings->players == 2 && settings->bots[1] == 0 && pcSeats(*f) == 2;
      break;
    case kNothingKept:
      // The settings must still hold what kPickTwo's row put there, although the rows between
      // changed the page's own count to 1, then 3, then 2.
      cond = settings && settings->players == 2 && settings->bots[1] == 0;
      break;
    case kHandFollows:
      // Heights grow downward, so a hand that moved up has the smaller value now, and the second
      // difference is taken the other way round.
      cond = hand && hx - m.handX > 20 && m.handY - hy > 20;
      if (!cond) reportLine("      the pointer: %.0f, %.0f -> %d, %d", double(m.handX), double(m.handY), int(hx), int(hy));
      break;
    case kBarDrag: {
      const bool bar = f && !f->scrollBars.empty();
      const int first = bar ? f->scrollBars.front().pos : 0;
      // The list must have moved on and the hand must have gone down by more than 40 with it,
      // still visible.
      cond = bar && float(first) > m.barFirst && hy - m.handY > 40 && hand;
      if (!cond)
        reportLine("      bar %d, first %.0f -> %d, the pointer %.0f, %.0f -> %d, %d", bar ? 1 : 0, double(m.barFirst),
                   first, double(m.handX), double(m.handY), int(hx), int(hy));
      break;
    }
    default:
      // Plain rows of kind 0 come here too, as do the kinds whose work is done in remakeRowPass
      // alone. It is also told whether the common part held.
      cond = remakeRowCondition(*this, rt, row.kind, common, width, height);
      break;
  }
  // A click that opens a list must have opened it.
  int lx = 0, ly = 0;
  // These lists open on the main menu's own screen, so the screen number cannot tell an opened
  // list from a dead click; an entry found inside the list can. The empty string stands in for a
  // null text, which must not be compared.
  const std::string click = row.click ? row.click : "";
  if (click == "Story Mode") cond = cond && f && f->widgetCentre("Chapter Select", lx, ly);
  if (click == "More Modes") cond = cond && f && f->widgetCentre("Boss Mode", lx, ly);
  const bool ok = common && cond;
  recordCheck(ok, std::string("Remake menu: ") + row.text + " (screen " + std::to_string(screen) + ", focus \"" +
                      focus + "\", width " + std::to_string(canvas) + ")");
  // Gives the player's own choice back once the check has read the test's values; doing it earlier
  // would make the check fail. The three saved entries go back to seats 1 to 3, and -1 marks the
  // store empty again.
  if (row.kind == kPickKept && settings && m.pickPlayers >= 0) {
    settings->players = m.pickPlayers;
    for (int i = 0; i < 3; ++i) settings->bots[std::size_t(i) + 1] = m.pickBots[std::size_t(i)];
    m.pickPlayers = -1;
  }
}

}  // namespace vesk
