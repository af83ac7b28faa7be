// The PC Mode character select in both looks: opening PC Mode and the
// Character Select, the seat actions and the automatic start, the grid of
// panels and what each shows (statistics, notes, portraits, the seat's
// state), the starts reaching their callbacks, Back, and the classic
// four-panel seat's frame and half-size portrait in pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/pc_mode_select.h"
#include "tests/game/frontend/clicks.h"
#include "tests/support/menu_art.h"
#include "tests/support/menu_pc_files.h"

namespace vesk::game {
namespace {

using Picks = std::array<int, 4>;
using Flags = std::array<int, 4>;

// Checks the rules of the seats and the widgets built from them, first without regard to the look,
// then in the classic look, in pixels and in the remake look. A test usually presets the seats
// with setSeats, opens a page with pcModeOpen or charSelectOpen, and drives it through seat
// actions, clicks or a widget's onActivate. Results are read back from the seat fields, the widget
// tree or a log filled by the start callbacks. Presets made before opening act as an earlier
// visit's state, while those made afterwards replace what opening set up.
Picks picks(const Frontend& f) { return {f.pcPick[0], f.pcPick[1], f.pcPick[2], f.pcPick[3]}; }
Flags ready(const Frontend& f) { return {f.pcReady[0], f.pcReady[1], f.pcReady[2], f.pcReady[3]}; }
Flags cpu(const Frontend& f) { return {f.pcCpu[0], f.pcCpu[1], f.pcCpu[2], f.pcCpu[3]}; }

// Writes the fields directly and builds nothing, so a page already open has to be built again with
// screenPcMode to show the new seats. Leaving out r or c clears those flags.
void setSeats(Frontend& f, Picks p, Flags r = {}, Flags c = {}) {
  for (int i = 0; i < 4; ++i) {
    f.pcPick[i] = p[i];
    f.pcReady[i] = static_cast<std::uint8_t>(r[i]);
    f.pcCpu[i] = static_cast<std::uint8_t>(c[i]);
  }
}

// Every widget of the page with its absolute box, in tree order.
struct Placed {
  Widget* w;
  int x, y, width, height;
};
std::vector<Placed> placed(Frontend& f) {
  std::vector<Placed> out;
  // The lambda takes itself as its first argument because a lambda cannot call itself by name.
  const auto walk = [&](const auto& self, Widget* first, int px, int py, int pw, int ph) -> void {
    for (Widget* w = first; w; w = w->next) {
      const int x = px + w->x, y = py + w->y;
      // A width or height of zero means the rest of the parent: a child at x 16 with no width in a
      // 640-wide parent counts as 624 wide.
      const int width = w->w ? w->w : pw - w->x, height = w->h ? w->h : ph - w->y;
      out.push_back({w, x, y, width, height});
      self(self, w->firstChild, x, y, width, height);
    }
  };
  // Without a root the list stays empty, so searches on an unbuilt page find nothing.
  if (f.root) walk(walk, f.root, 0, 0, f.logicalWidth, 480);
  return out;
}

// Text comes from the label table when the widget is flagged to use its id, so tests can search by
// the words shown in either case.
std::string shown(const Widget& w) { return (w.flags & UsesId) ? Frontend::label(w.id) : w.text; }

// Returns a pointer into a static list that the next call overwrites, whichever front end it is
// for. Use the result at once or copy it. nth counts from zero and goes down on matching texts
// alone, so 1 gives the second match in tree order.
const Placed* find(Frontend& f, const std::string& text, int nth = 0) {
  static std::vector<Placed> all;
  all = placed(f);
  for (const Placed& p : all)
    if (shown(*p.w) == text && nth-- == 0) return &p;
  return nullptr;
}

// Returns copies of the boxes, so unlike the result of find the list survives later searches. The
// Widget pointers inside still refer to the page as it was built.
std::vector<Placed> drawnBy(Frontend& f, void (Frontend::*draw)(Widget&)) {
  std::vector<Placed> out;
  for (const Placed& p : placed(f))
    if (p.w->draw == draw) out.push_back(p);
  return out;
}

// ---------------------------------------------------------------------------
// The seats' rules (look-independent).

TEST(PcModeSelect, OpeningPcModeSetsUpTheSeats) {
  // In the expected values a computer seat starts out ready, so both flag sets agree. With three
  // players and seed 0, the first computer seat gets character 3 whichever seat it is, and a
  // second one gets 1.
  const struct Case {
    const char* what;
    int players;
    bool hasCpu;
    std::array<bool, 4> cpuFlags;
    unsigned seed;
    Picks before, picks;
    Flags ready, cpu;
    int panels;
  } cases[] = {
      {"three players, computer seat 3, seed 0", 3, true, {false, false, true, false}, 0,
       {1, 0, 0, 0}, {1, 2, 3, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, 4},
      {"computer seats 2 and 3, seed 0", 3, true, {false, true, true, false}, 0,
       {1, 0, 0, 0}, {1, 3, 1, 0}, {0, 1, 1, 0}, {0, 1, 1, 0}, 4},
      {"seat 4's computer flag counts with three players", 3, true, {false, false, false, true}, 0,
       {1, 0, 0, 0}, {1, 2, 3, 3}, {0, 0, 0, 1}, {0, 0, 0, 1}, 4},
      {"seat 1 is never a computer", 4, true, {true, false, false, false}, 5,
       {0, 0, 0, 0}, {1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, 4},
      {"no flags: defaults for empty seats, earlier picks kept", 4, false, {}, 0,
       {6, 0, 9, 0}, {6, 2, 9, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, 4},
      {"no flags, three players: seat 4 stays empty", 3, false, {}, 0,
       {1, 0, 0, 0}, {1, 2, 3, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 4},
      {"two players keep their picks", 2, true, {false, true, true, true}, 0,
       {0, 0, 5, 0}, {1, 0, 5, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, 2},
  };
  for (const Case& c : cases) {
    Frontend f;
    // Flags from an earlier visit: reset with three or four players only.
    setSeats(f, c.before, {1, 1, 1, 1}, {1, 1, 1, 1});
    // pcModeOpen takes a plain array or null. Null stands for no flags at all, which the hasCpu
    // column selects.
    bool flags[4] = {c.cpuFlags[0], c.cpuFlags[1], c.cpuFlags[2], c.cpuFlags[3]};
    f.pcModeOpen(c.players, c.hasCpu ? flags : nullptr, c.seed);
    EXPECT_EQ(picks(f), c.picks) << c.what;
    EXPECT_EQ(ready(f), c.ready) << c.what;
    EXPECT_EQ(cpu(f), c.cpu) << c.what;
    EXPECT_EQ(f.pcPanels, c.panels) << c.what;
    EXPECT_EQ(f.charSelectMode, 0) << c.what;
    EXPECT_EQ(f.pageId, Frontend::kPcMode) << c.what;
  }
}

TEST(PcModeSelect, TheCharacterSelectPresetsItsSeats) {
  Frontend f;
  // Picks of zero or below in the three playing seats become the seat's own number, here 1 and 2.
  // The 7 is kept, and seat 4 keeps its 0 because it does not play.
  setSeats(f, {0, -3, 7, 0}, {1, 1, 1, 1}, {0, 1, 1, 1});
  f.charSelectOpen(3);
  EXPECT_EQ(f.charSelectMode, 1);
  EXPECT_EQ(f.charSelectPlayers, 3);
  EXPECT_EQ(f.pcPanels, 4);
  EXPECT_EQ(picks(f), (Picks{1, 2, 7, 0}));
  EXPECT_EQ(ready(f), (Flags{}));
  EXPECT_EQ(cpu(f), (Flags{}));
  // The number asked for is held to 1 through 4, so 0 gives 1 and 9 gives 4. One or two players
  // get two panels, more get four.
  for (const auto& [asked, players, panels] : {std::array<int, 3>{0, 1, 2}, {2, 2, 2}, {9, 4, 4}}) {
    f.charSelectOpen(asked);
    EXPECT_EQ(f.charSelectPlayers, players) << asked;
    EXPECT_EQ(f.pcPanels, panels) << asked;
  }
}

TEST(PcModeSelect, SeatActionsFollowTheSeatsState) {
  // Each step: a seat action and the seat's pick, Ready and computer flag after it.
  struct Step {
    // Action 0 steps back, 1 steps forward, 2 switches Ready, 3 takes Ready back and 4 switches
    // between person and computer. The 7 used below is no action and must change nothing.
    int seat, action, pick, ready, cpu;
  };
  // Steps within a case build on each other. In the first one seat 2 goes from 1 back to 0, wraps
  // to 19, then comes forward through 0 to 1. A computer at 0 loses Ready but keeps its computer
  // flag, so stepping on to 1 makes it ready again.
  const struct Case {
    const char* what;
    Picks picks;
    Flags ready, cpu;
    std::vector<Step> steps;
  } cases[] = {
      {"a person not ready steps through No Player and wraps", {1, 1, 2, 3}, {}, {},
       {{1, 0, 0, 0, 0}, {1, 0, 19, 0, 0}, {1, 1, 0, 0, 0}, {1, 1, 1, 0, 0}}},
      {"seat 1 never shows No Player", {1, 2, 3, 4}, {}, {}, {{0, 0, 19, 0, 0}, {0, 1, 1, 0, 0}}},
      {"a ready person's character is fixed until not ready", {1, 4, 0, 0}, {0, 1, 0, 0}, {},
       {{1, 1, 4, 1, 0}, {1, 3, 4, 0, 0}, {1, 1, 5, 0, 0}, {1, 2, 5, 1, 0}, {1, 2, 5, 0, 0},
        {1, 7, 5, 0, 0}}},
      {"the computer toggle, and a computer stays ready while it steps", {1, 4, 0, 0}, {}, {},
       {{1, 4, 4, 1, 1}, {1, 2, 4, 1, 1}, {1, 3, 4, 1, 1}, {1, 1, 5, 1, 1}, {1, 4, 5, 0, 0}}},
      {"a computer stepped to No Player is not ready", {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0},
       {{1, 0, 0, 0, 1}, {1, 4, 0, 0, 1}, {1, 1, 1, 1, 1}}},
      {"no computer for seat 1 or an empty seat", {1, 0, 0, 0}, {}, {},
       {{0, 4, 1, 0, 0}, {1, 4, 0, 0, 0}, {1, 2, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    Frontend f;
    f.pcModeOpen(4, nullptr, 0);
    // This has to follow pcModeOpen, which clears the flags with four players and gives empty
    // seats a default character. Done earlier, the cases with empty seats would lose them.
    setSeats(f, c.picks, c.ready, c.cpu);
    int n = 0;
    for (const Step& s : c.steps) {
      f.pcModeSeat(s.seat, s.action);
      EXPECT_EQ(f.pcPick[s.seat], s.pick) << c.what << ", step " << n;
      EXPECT_EQ(f.pcReady[s.seat], s.ready) << c.what << ", step " << n;
      EXPECT_EQ(f.pcCpu[s.seat], s.cpu) << c.what << ", step " << n;
      ++n;
    }
  }
}

TEST(PcModeSelect, ActionsTheSeatsCannotTakeChangeNothing) {
  Frontend f;
  int builds = 0;
  // builds is captured by reference, so the check sees the number taken after the page is built
  // further down.
  const auto unchanged = [&](const char* what) {
    EXPECT_EQ(picks(f), (Picks{1, 1, 2, 0})) << what;
    EXPECT_EQ(ready(f), (Flags{})) << what;
    // Any rebuild should show up in the build counter, and any added widget in the widget count.
    // Their sum has to stay as it was.
    EXPECT_EQ(f.pageBuild + static_cast<unsigned>(f.widgets.size()), static_cast<unsigned>(builds)) << what;
  };
  f.pcModeOpen(4, nullptr, 0);
  setSeats(f, {1, 1, 2, 0});
  f.screenPcMode();
  builds = static_cast<int>(f.pageBuild + f.widgets.size());
  // Seats -1 and 4 and action -1 are out of range. Seat 4, index 3, is empty, so it can take
  // neither Ready nor the computer.
  for (const auto& [seat, action] : {std::array<int, 2>{-1, 1}, {4, 1}, {1, -1}, {3, 2}, {3, 4}})
    f.pcModeSeat(seat, action);
  unchanged("out of range, or an empty seat");

  // Changing the page id alone is enough for the step to be refused, although the seats are still
  // set up.
  f.pageId = Frontend::kMainMenu;
  f.pcModeSeat(1, 1);
  EXPECT_EQ(f.pcPick[1], 1) << "another page";

  // Two panels: the seats take no actions; the arrows still step.
  f.pcModeOpen(2, nullptr, 0);
  f.pcModeSeat(1, 1);
  f.pcModeSeat(0, 2);
  EXPECT_EQ(picks(f), (Picks{1, 1, 2, 0}));
  EXPECT_EQ(ready(f), (Flags{}));
  // pcModeStep is the way in that the two-panel arrows use, and it does not share the refusal of
  // pcModeSeat.
  f.pcModeStep(1, 1);
  EXPECT_EQ(f.pcPick[1], 2);
}

TEST(PcModeSelect, TheCharacterSelectOnlyStepsItsOwnSeats) {
  Frontend f;
  setSeats(f, {1, 1, 2, 5});
  f.charSelectOpen(3);
  // Seat 4 lies outside the three players, so its 5 stays. The next two calls try Ready and the
  // computer, which this page does not offer.
  f.pcModeSeat(3, 1);
  f.pcModeSeat(0, 2);
  f.pcModeSeat(1, 4);
  EXPECT_EQ(picks(f), (Picks{1, 1, 2, 5}));
  EXPECT_EQ(ready(f), (Flags{}));
  EXPECT_EQ(cpu(f), (Flags{}));
  // Back from 1 goes straight to 19, passing over 0. In PC Mode the same step on this seat would
  // show No Player.
  f.pcModeSeat(1, 0);
  EXPECT_EQ(f.pcPick[1], 19) << "no No Player in the Character Select";
  f.pcModeSeat(1, 1);
  EXPECT_EQ(f.pcPick[1], 1);

  // Two players, two panels: only the arrows step.
  f.charSelectOpen(2);
  f.pcModeSeat(1, 0);
  EXPECT_EQ(f.pcPick[1], 1);
  f.pcModeStep(1, -1);
  EXPECT_EQ(f.pcPick[1], 19);
}

TEST(PcModeSelect, TheLastSeatToGetReadyStartsTheGame) {
  Frontend f;
  int starts = 0;
  Picks started{};
  // The picks are copied inside the callback, which shows that the last step was already in place
  // when the game started.
  f.onPcModeStart = [&] {
    ++starts;
    started = picks(f);
  };
  f.pcModeOpen(4, nullptr, 0);
  // Seat 2 is empty and does not hold up the start, and seat 3 is a ready computer. That leaves
  // seat 4 as the one still picking.
  setSeats(f, {2, 0, 5, 6}, {1, 0, 1, 0}, {0, 0, 1, 0});
  EXPECT_FALSE(f.pcModeAllReady());
  f.pcModeSeat(3, 1);  // a step that leaves seat 4 not ready
  EXPECT_EQ(starts, 0);
  f.pcModeSeat(3, 2);
  EXPECT_EQ(starts, 1);
  // Seat 4's pick is 7 because the earlier step moved it on from 6 before it got ready.
  EXPECT_EQ(started, (Picks{2, 0, 5, 7}));
  EXPECT_TRUE(f.pcModeAllReady());

  // Seat 1 must be ready itself; the Character Select and two panels never
  // start by themselves.
  setSeats(f, {2, 0, 0, 0});
  EXPECT_FALSE(f.pcModeAllReady());
  f.pcModeSeat(0, 2);
  EXPECT_EQ(starts, 2);
  // The seats stay ready while the mode and then the panel count change, so each false answer
  // comes from that one field.
  f.charSelectMode = 1;
  EXPECT_FALSE(f.pcModeAllReady());
  f.charSelectMode = 0;
  f.pcPanels = 2;
  EXPECT_FALSE(f.pcModeAllReady());

  // Without the callback the last Ready only shows the state.
  Frontend quiet;
  quiet.pcModeOpen(4, nullptr, 0);
  setSeats(quiet, {1, 0, 0, 0});
  // Calling an empty std::function throws, so this passes only if the front end tests the callback
  // first.
  quiet.pcModeSeat(0, 2);
  EXPECT_EQ(quiet.pcReady[0], 1);
}

TEST(PcModeSelect, StatisticsComeFromTheCharacterTable) {
  const struct Case {
    int ch;
    std::array<const char*, 5> values;
  } cases[] = {
      {1, {"3", "6", "Medium", "Low", "Medium"}},    // Vardell
      {2, {"3", "2", "High", "Medium", "Medium"}},   // G: a hit size of exactly 1.2 is Medium
      {3, {"2", "12", "Medium", "Low", "Low"}},      // Vardell 2: 0.8 is Low
      {5, {"4", "12", "Low", "High", "Low"}},        // Tamsel
      {19, {"4", "12", "Low", "High", "Low"}},       // Tamsel (zombie) plays as Tamsel
      {13, {"4", "12", "Low", "High", "Low"}},       // Researcher (woman), also over Tamsel
  };
  for (const Case& c : cases) {
    // The rows depend on the character number alone, so no front end or page is needed.
    const std::array<PcStatRow, 5> rows = pcStatRows(c.ch);
    for (int r = 0; r < 5; ++r) {
      // The five labels have consecutive ids, 81 through 85, in the order of the rows.
      EXPECT_EQ(rows[r].label, 81 + r) << c.ch;
      EXPECT_EQ(rows[r].value, c.values[r]) << c.ch << " row " << r;
    }
  }
}

// The text is made from the seat fields without opening a page. An empty seat is left out even
// though it is not ready, which is why P2 is missing from the first text.
TEST(PcModeSelect, TheStatusLineNamesTheSeatsStillPicking) {
  Frontend f;
  const struct Case {
    Picks picks;
    Flags ready;
    const char* text;
  } cases[] = {
      {{1, 0, 3, 2}, {0, 0, 0, 1}, "Waiting for P1, P3"},
      {{1, 0, 0, 0}, {1, 0, 0, 0}, "Starting"},
      {{1, 2, 3, 4}, {1, 0, 1, 1}, "Waiting for P2"},
  };
  for (const Case& c : cases) {
    setSeats(f, c.picks, c.ready);
    EXPECT_EQ(pcModeWaiting(f), c.text);
  }
}

// ---------------------------------------------------------------------------
// The classic look.

struct PcModeSelectClassic : ::testing::Test {
  // The style is left at its default, which gives the classic look. The sprites are plain blocks,
  // just enough for widgets to have pictures and sizes.
  Frontend f;
  std::vector<std::string> calls;
  PcModeSelectClassic() {
    test::addMenuFonts(f.menuSprites);
    test::addSolid(f.menuSprites, 164, 640, 480, 0x202020);
    for (int n : {216, 217, 218, 219}) test::addSolid(f.menuSprites, n, 20, 20, 0xFFFFFF);
    // Sprites 237 through 242 are the full-size portraits. Extra characters get none here, so
    // tests can tell a missing portrait from a drawn one.
    for (int n = 237; n <= 242; ++n) test::addSolid(f.menuSprites, n, 120, 96, 0x4080C0);
    // The callbacks write to a log and leave the page open, so a test can press another button
    // after Start.
    f.onPcModeStart = [this] { calls.push_back("pc mode " + std::to_string(f.pcPick[0]) + "," + std::to_string(f.pcPick[1])); };
    f.onCharSelectStart = [this](bool defaults) { calls.push_back(defaults ? "defaults" : "picks"); };
  }
  void clickAt(int x, int y) { test::clickAt(f, x, y); }
  void click(const std::string& text) { test::click(f, text); }
};

TEST_F(PcModeSelectClassic, TwoPanelsWithStatisticsAStartAndExit) {
  // Set before opening, since a two-player opening keeps the picks it finds.
  setSeats(f, {2, 19, 0, 0});
  f.pcModeOpen(2, nullptr, 0);
  EXPECT_EQ(f.pageLook, 1);
  EXPECT_EQ(f.root->id, 164);
  ASSERT_NE(find(f, "PC Mode"), nullptr);
  EXPECT_EQ(find(f, "PC Mode")->y, 16);

  // Seat 1: G with its portrait and statistics; seat 2 an extra character
  // with no portrait yet and its notes under the panel.
  const std::vector<Placed> images = drawnBy(f, &Frontend::drawImage);
  std::vector<int> portraits;
  // drawImage also draws the page's background and the arrows, so the portraits are picked out by
  // sprite number. One at x 32 means that the second panel has none.
  for (const Placed& p : images)
    if (p.w->id >= 237 && p.w->id <= 242) portraits.push_back(p.x);
  EXPECT_EQ(portraits, (std::vector<int>{32}));
  ASSERT_NE(find(f, "Hit Points:"), nullptr);
  EXPECT_EQ(find(f, "Hit Points:")->y, 64 + 184);
  // Both panels have this label at the same height, so the second match checks the other panel.
  EXPECT_EQ(find(f, "Hit Size:", 1)->y, 64 + 280);
  ASSERT_NE(find(f, "Extra Characters"), nullptr);
  EXPECT_EQ(find(f, "Extra Characters")->x, 360);
  EXPECT_EQ(find(f, "Extra Characters")->y, 64 + 330);
  EXPECT_EQ(find(f, "Extra Characters")->w->draw, &Frontend::drawTextLit);
  EXPECT_NE(find(f, "Plays as Tamsel"), nullptr);

  // The arrows step the seat's character.
  clickAt(32 + 1, 64 + 304 + 1);
  EXPECT_EQ(f.pcPick[0], 1);
  // Seat 2 holds 19, the last character, so one step forward wraps to 0.
  clickAt(360 + 247, 64 + 304 + 1);
  EXPECT_EQ(f.pcPick[1], 0) << "seat 2 reaches No Player";
  EXPECT_NE(find(f, "No Player"), nullptr);

  click("Start");
  EXPECT_EQ(calls, (std::vector<std::string>{"pc mode 1,0"}));
  ASSERT_NE(find(f, "Exit"), nullptr);
  EXPECT_EQ(find(f, "Exit")->y, 448);
  EXPECT_EQ(find(f, "Exit")->w->kind, 1);
  f.escapeKey();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(PcModeSelectClassic, FourPanelsShowEachSeatsState) {
  f.pcModeOpen(4, nullptr, 0);
  setSeats(f, {1, 7, 3, 0}, {1, 0, 1, 0}, {0, 0, 1, 0});
  // The seats were changed after opening, so the page is built again before its widgets are read.
  f.screenPcMode();
  const std::vector<Placed> frames = drawnBy(f, &Frontend::drawFrame);
  ASSERT_EQ(frames.size(), 4u);
  std::vector<std::array<int, 5>> boxes;
  for (const Placed& p : frames) boxes.push_back({p.x, p.y, p.width, p.height, p.w->row});
  // row holds the frame's colour. Sorting by it makes the comparison independent of tree order, so
  // the expected boxes come as seats 3, 2, 1 and 4.
  std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a[4] < b[4]; });
  EXPECT_EQ(boxes, (std::vector<std::array<int, 5>>{{16, 230, 288, 176, 0x20B030},
                                                     {336, 48, 288, 176, 0x2858E0},
                                                     {16, 48, 288, 176, 0xD02020},
                                                     {336, 230, 288, 176, 0xE0C020}}));
  EXPECT_NE(find(f, "Player 2 - Extra"), nullptr);
  EXPECT_EQ(find(f, "Player 2 - Extra")->w->draw, &Frontend::drawTextLit);
  // Seat 2 is named alone: seats 1 and 3 are ready and seat 4 is empty.
  EXPECT_EQ(find(f, "Waiting for P2")->y, 416);
  EXPECT_EQ(find(f, "Start"), nullptr) << "the last Ready starts";
  EXPECT_EQ(find(f, "Exit")->y, 448);

  // Seat 1 a ready person: "Ready!" lit, arrows unlit; seat 3 the computer.
  EXPECT_EQ(find(f, "Ready!")->x, 16 + 88);
  EXPECT_EQ(find(f, "Ready!")->width, 196);
  EXPECT_EQ(find(f, "Ready!")->w->draw, &Frontend::drawTextLit);
  // An arrow without a hover sprite counts as unlit. Two of them means seat 1's pair, while the
  // computer's arrows still light up.
  int unlit = 0;
  for (const Placed& p : drawnBy(f, &Frontend::drawImage))
    if ((p.w->id == 216 || p.w->id == 217) && p.w->hoverId == -1) ++unlit;
  EXPECT_EQ(unlit, 2);
  const Placed* cpuState = find(f, "CPU");
  ASSERT_NE(cpuState, nullptr);
  bool computerShown = false;
  // "CPU" is also the text of a button, so the state label is told apart by having no action and
  // by its place in seat 3's panel.
  for (const Placed& p : placed(f))
    if (p.w->text == "CPU" && !p.w->onActivate && p.x == 16 + 88 && p.y == 230 + 52) computerShown = true;
  EXPECT_TRUE(computerShown);
  EXPECT_NE(find(f, "Player"), nullptr) << "seat 3's toggle makes it a person";
  // Seats 1 and 3 supply the two pictures, and the empty seat 4 adds none.
  EXPECT_EQ(drawnBy(f, &Frontend::drawHalfImage).size(), 2u) << "seat 2's extra has no portrait";

  // Seat 2 gets ready by its "Ready", and the game starts.
  click("Ready");
  EXPECT_EQ(calls, (std::vector<std::string>{"pc mode 1,7"}));
}

TEST_F(PcModeSelectClassic, TheCharacterSelectEndsWithPicksOrDefaults) {
  setSeats(f, {3, 4, 0, 0});
  f.charSelectOpen(1);
  ASSERT_NE(find(f, "Character Select"), nullptr);
  EXPECT_EQ(find(f, "Character Select")->w->maxTextWidth, 600);
  EXPECT_EQ(find(f, "Hit Points:"), nullptr) << "no statistics";
  // One player still gets two panels, but the second stays without portrait or arrows even though
  // its pick is 4.
  EXPECT_EQ(drawnBy(f, &Frontend::drawImage).size(), 1u + 1u + 2u) << "page, one portrait, two arrows";
  for (const Placed& p : drawnBy(f, &Frontend::drawImage))
    if (p.w->id == 240) {
      EXPECT_EQ(p.y, 64 + 60);
    }
  EXPECT_EQ(find(f, "Start")->y, 408);
  EXPECT_EQ(find(f, "Default Characters")->y, 432);
  EXPECT_EQ(find(f, "Exit")->y, 456);
  // Both buttons can be pressed in turn because the callback does not leave the page. The flag it
  // receives tells the two apart.
  click("Start");
  click("Default Characters");
  EXPECT_EQ(calls, (std::vector<std::string>{"picks", "defaults"}));
  f.escapeKey();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST(PcModeSelectPixels, TheSeatFrameIsTwoPixelsInsideTheBox) {
  Frontend f;
  std::vector<std::uint8_t> canvas(640 * 480 * 4, 0);
  f.canvas = &canvas;
  f.root = f.widgetNew();
  Widget* w = f.widgetNew();
  f.addChild(f.root, w);
  // The box covers x 630 to 649 and y 10 to 15 on a canvas that ends at x 639, so its right part
  // has to be clipped.
  f.setRect(w, 630, 10, 20, 6);
  w->row = 0x2858E0;
  f.stackReset();
  f.drawFrame(*w);
  const auto at = [&](int x, int y) {
    // Four bytes per pixel, 640 pixels per row. Unclipped, x 640 on row 10 would be the same place
    // as x 0 on row 11.
    const std::uint8_t* p = &canvas[(static_cast<std::size_t>(y) * 640 + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  const std::array<int, 4> blue{0x28, 0x58, 0xE0, 255}, none{0, 0, 0, 0};
  EXPECT_EQ(at(630, 10), blue);
  EXPECT_EQ(at(631, 11), blue);
  EXPECT_EQ(at(632, 12), none) << "inside the border";
  // With a height of 6 from y 10, the bottom border is rows 14 and 15.
  EXPECT_EQ(at(633, 14), blue) << "within two rows of the bottom";
  EXPECT_EQ(at(639, 12), none) << "the right edge lies outside the canvas";
  EXPECT_EQ(at(629, 10), none);
  EXPECT_EQ(at(630, 16), none);
  // Nothing past the canvas's last column wraps onto the next row.
  EXPECT_EQ(at(0, 11), none);
}

TEST(PcModeSelectPixels, HalfSizePortraitAveragesByAlpha) {
  Frontend f;
  // A 4 x 2 sprite: its left box mixes red and blue at two alphas, its
  // right box is transparent.
  std::vector<std::uint8_t> rgba = {
      255, 0, 0, 255, 0, 0, 255, 85, 0, 0, 0, 0, 0, 0, 0, 0,
      255, 0, 0, 0,   0, 0, 255, 0,  0, 0, 0, 0, 0, 0, 0, 0,
  };
  f.menuSprites.addImage(300, 4, 2, std::move(rgba));
  std::vector<std::uint8_t> canvas(640 * 480 * 4, 0);
  // Sets green to 200 and leaves alpha at 0, so a blended pixel, which ends with alpha 255,
  // differs from an untouched one.
  for (std::size_t i = 0; i < canvas.size(); i += 4) canvas[i + 1] = 200;
  f.canvas = &canvas;
  f.root = f.widgetNew();
  Widget* w = f.widgetNew();
  f.addChild(f.root, w);
  // The 4 x 2 sprite shrinks to 2 x 1, which leaves 6 of the box's 8 units free to show the
  // centring.
  f.setRect(w, 10, 20, 8, 1);
  f.setImage(w, 300, -1, 0x100020);
  f.stackReset();
  f.drawHalfImage(*w);
  // Centred: (8 - 2) / 2 = 3 units right. M = 340, W = 85; red (255 * 255) / 340 = 191,
  // blue (255 * 85) / 340 = 63; green 200 * 170 / 255 = 133.
  const std::uint8_t* p = &canvas[(20 * 640 + 13) * 4];
  // The bytes come to 63, 133, 21 and 255. Weighting by alpha keeps the red of the fully
  // transparent lower pixel out of the result.
  EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{191 * 85 / 255, 133, 63 * 85 / 255, 255}));
  const std::uint8_t* skipped = &canvas[(20 * 640 + 14) * 4];
  // All four source pixels of the right box are transparent, so the canvas keeps its bytes, alpha
  // 0 included.
  EXPECT_EQ((std::array<int, 4>{skipped[0], skipped[1], skipped[2], skipped[3]}), (std::array<int, 4>{0, 200, 0, 0}));
  EXPECT_EQ(canvas[(20 * 640 + 12) * 4 + 1], 200) << "nothing left of the centred picture";
}

// ---------------------------------------------------------------------------
// The remake look.

struct PcModeSelectRemake : ::testing::Test {
  Frontend f;
  std::vector<std::string> calls;
  PcModeSelectRemake() {
    // Style 1 selects the remake look, which the pages report as pageLook 2. No sprites are
    // loaded, so these tests rest on widgets and their fields alone.
    f.style = 1;
    f.onPcModeStart = [this] { calls.push_back("pc mode"); };
    f.onCharSelectStart = [this](bool defaults) { calls.push_back(defaults ? "defaults" : "picks"); };
  }
  // Looks at the root's direct children and compares their own text, without labels by id. nth
  // counts matches from zero in sibling order.
  Widget* withText(const std::string& text, int nth = 0) {
    for (Widget* w = f.root ? f.root->firstChild : nullptr; w; w = w->next)
      if (w->text == text && nth-- == 0) return w;
    return nullptr;
  }
  void activate(Widget* w) {
    // A failed assertion here ends this helper but not the test that called it.
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->onActivate);
    // The action may build the page again and so replace the widget that owns it. Calling a copy
    // keeps the function alive until it returns.
    const std::function<void(Widget&)> act = w->onActivate;
    act(*w);
  }
};

TEST_F(PcModeSelectRemake, TwoPanelsAcrossThePageWidth) {
  for (const int width : {640, 854}) {
    f.remakeWidth = width;
    // The 640-wide layout is centred in a wider page: at 854 the offset is 107, which puts the
    // first arrow at 139.
    const int ox = (width - 640) / 2;
    setSeats(f, {1, 2, 0, 0});
    // Cleared so that the name checked below has to come from this opening and not from the
    // previous width.
    f.pageName.clear();
    f.pcModeOpen(2, nullptr, 0);
    EXPECT_EQ(f.pageLook, 2);
    EXPECT_EQ(f.pageName, "pcmode2");
    EXPECT_EQ(f.pageArt, 164);
    EXPECT_TRUE(f.gridNav);
    EXPECT_TRUE(f.quietBackdrop);
    ASSERT_TRUE(f.remakeRebuild);
    ASSERT_NE(withText("PC Mode"), nullptr);
    EXPECT_EQ(withText("PC Mode")->w, width);

    std::vector<int> arrows;
    for (Widget* w = f.root->firstChild; w; w = w->next)
      if (w->draw == &Frontend::drawRSide) arrows.push_back(w->x);
    std::sort(arrows.begin(), arrows.end());
    EXPECT_EQ(arrows, (std::vector<int>{ox + 32, ox + 32 + 218, ox + 360, ox + 360 + 218})) << width;
    Widget* name = withText("G");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, ox + 360 + 28);
    EXPECT_EQ(name->y, 64 + 302);
    EXPECT_EQ(name->maxTextWidth, 168);
    // Siblings run from the later panel to the earlier one, so the second match belongs to the
    // first panel.
    Widget* stat = withText("Reload Time:", 1);
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->draw, &Frontend::drawRStat);
    EXPECT_EQ(stat->value, "Low");  // Vardell, the first panel's
    EXPECT_EQ(stat->row, 16);

    // Start is the default entry, under the hand when the page opens.
    Widget* start = withText("Start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(f.defaultWidget, start);
    EXPECT_EQ(start->x, width / 2 - 60);
    // The hand lands on the page's middle: 260 + 60 = 320 at width 640, and 367 + 60 = 427 at 854.
    EXPECT_EQ(f.pointerX, start->x + 60);
    EXPECT_EQ(f.pointerY, 404 + 13);
    EXPECT_EQ(withText("Exit")->y, 436);
    EXPECT_EQ(withText("Exit")->kind, 1);
    EXPECT_EQ(f.hintY, 466);
  }
  // Acts on the page from the loop's last pass, the 854-wide one.
  activate(withText("Start"));
  EXPECT_EQ(calls, (std::vector<std::string>{"pc mode"}));
}

TEST_F(PcModeSelectRemake, ArrowsStepAndHelpNamesThePlayer) {
  setSeats(f, {1, 0, 0, 0});
  f.pcModeOpen(2, nullptr, 0);
  std::vector<Widget*> arrows;
  for (Widget* w = f.root->firstChild; w; w = w->next)
    if (w->draw == &Frontend::drawRSide) arrows.push_back(w);
  // From left to right the arrows are seat 1's back and forward, then seat 2's, which gives the
  // indices below their meaning.
  std::sort(arrows.begin(), arrows.end(), [](Widget* a, Widget* b) { return a->x < b->x; });
  ASSERT_EQ(arrows.size(), 4u);
  EXPECT_EQ(arrows[0]->help, "The character before for player 1");
  EXPECT_EQ(arrows[3]->help, "The next character for player 2");
  EXPECT_TRUE(arrows[3]->focusable);
  EXPECT_NE(withText("No Player"), nullptr);
  // The page is rebuilt by this step, so the pointers in arrows must not be used afterwards. Seat
  // 2 goes from 0 to 1, the same character as seat 1, hence the search for a second name.
  activate(arrows[3]);
  EXPECT_EQ(f.pcPick[1], 1);
  EXPECT_NE(withText("Vardell", 1), nullptr) << "the page was built again";
}

TEST_F(PcModeSelectRemake, FourPanelsWithReadyAndComputerStrips) {
  f.remakeWidth = 640;
  f.pcModeOpen(4, nullptr, 0);
  setSeats(f, {1, 2, 14, 0}, {1, 0, 1, 0}, {0, 0, 1, 0});
  f.screenPcMode();
  EXPECT_EQ(f.pageName, "pcmode4");
  std::vector<std::pair<int, int>> frames;
  for (Widget* w = f.root->firstChild; w; w = w->next)
    if (w->draw == &Frontend::drawRFrame) frames.emplace_back(w->x * 1000 + w->y, w->row);
  std::sort(frames.begin(), frames.end());
  EXPECT_EQ(frames, (std::vector<std::pair<int, int>>{
                        {16 * 1000 + 48, 0xD02020}, {16 * 1000 + 230, 0x20B030},
                        {336 * 1000 + 48, 0x2858E0}, {336 * 1000 + 230, 0xE0C020}}));
  // Seat 1 ready: its strip says so and its arrows are grey.
  Widget* ready = withText("Ready!");
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->x, 16 + 142);
  EXPECT_EQ(ready->help, "Ready: wait for the others (click: not ready)");
  for (Widget* w = f.root->firstChild; w; w = w->next)
    if (w->draw == &Frontend::drawRSide) {
      // The position singles out seat 1, the upper left panel. The computer's arrows and the empty
      // seat's must keep key 0.
      EXPECT_EQ(w->drawKey, w->y == 48 + 28 && w->x < 336 ? 1 : 0) << w->x << "," << w->y;
    }
  // Seat 3 the computer: a "CPU" label and a strip that gives it back to a person.
  Widget* cpuLabel = nullptr;
  for (Widget* w = f.root->firstChild; w; w = w->next)
    if (w->text == "CPU" && w->draw == &Frontend::drawRLabel) cpuLabel = w;
  ASSERT_NE(cpuLabel, nullptr);
  EXPECT_EQ(cpuLabel->x, 16 + 94);
  EXPECT_EQ(cpuLabel->y, 230 + 54);
  Widget* toPerson = withText("Player");
  ASSERT_NE(toPerson, nullptr);
  EXPECT_EQ(toPerson->help, "A person plays this seat");
  // The extra's heading in yellow; the status line; no Start.
  ASSERT_NE(withText("Player 3 - Extra"), nullptr);
  EXPECT_EQ(withText("Player 3 - Extra")->row, 0xE0C020);
  ASSERT_NE(withText("Waiting for P2"), nullptr);
  EXPECT_EQ(withText("Start"), nullptr);
  // Without a Start button there is no entry for the hand to begin on.
  EXPECT_EQ(f.defaultWidget, nullptr);

  // Seat 2's Ready is the last: the game starts.
  Widget* seat2 = nullptr;
  // Seat 2's panel starts at x 336, so its strip is at 336 + 94.
  for (Widget* w = f.root->firstChild; w; w = w->next)
    if (w->text == "Ready" && w->x == 336 + 94) seat2 = w;
  activate(seat2);
  EXPECT_EQ(calls, (std::vector<std::string>{"pc mode"}));
}

TEST_F(PcModeSelectRemake, TheCharacterSelectHasNoPcModeRules) {
  setSeats(f, {1, 2, 3, 0});
  f.charSelectOpen(3);
  EXPECT_EQ(withText("Character Select")->y, 4);
  EXPECT_EQ(withText("Ready"), nullptr);
  EXPECT_EQ(withText("CPU"), nullptr);
  EXPECT_EQ(withText("Hit Points:"), nullptr);
  int frames = 0;
  // Adds one for each match. The page has room for four panels, but three players get three
  // frames.
  for (Widget* w = f.root->firstChild; w; w = w->next) frames += w->draw == &Frontend::drawRFrame;
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(withText("Player 1")->y, 48 + 46 + 3);
  Widget* start = withText("Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(f.defaultWidget, start);
  // Start leaves the page as it is, so the other buttons can still be looked up.
  activate(start);
  activate(withText("Default Characters"));
  EXPECT_EQ(calls, (std::vector<std::string>{"picks", "defaults"}));
  Widget* back = withText("Exit");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->x, f.logicalWidth / 2 + 35);
  f.escapeKey();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

// ---------------------------------------------------------------------------
// The portraits, on a front end loaded from synthetic PC files.

TEST(PcModeSelectPortraits, BuiltInPortraitsAndAnExtraOnceItsPictureArrives) {
  test::MenuPcFiles files;
  for (int n = 237; n <= 248; ++n) files.sprite(n, 64, 48, 1);
  for (int n : {164, 216, 217, 218, 219}) files.sprite(n, 16, 16, 1);
  // The files must be on disk before load reads the directory.
  files.write();
  Frontend f;
  std::string error;
  ASSERT_TRUE(f.load(files.dir, error)) << error;
  // Character 4 has a built-in portrait, while 12 is an extra whose picture has to be supplied.
  setSeats(f, {4, 12, 0, 0});
  f.pcModeOpen(2, nullptr, 0);
  const auto portraitIds = [&] {
    std::vector<int> ids;
    for (const Placed& p : placed(f))
      if (p.w->draw == &Frontend::drawImage && p.w->flags & CentreX) ids.push_back(p.w->id);
    return ids;
  };
  EXPECT_EQ(portraitIds(), (std::vector<int>{238})) << "G 2's; the extra has none yet";
  f.setPcPortrait(12, false, 8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
  // Tells the open page about the stored picture, after which the widgets are collected afresh.
  f.pcPortraitsChanged();
  const std::vector<int> ids = portraitIds();
  ASSERT_EQ(ids.size(), 2u);
  // Seat 2's portrait comes first because later panels come earlier in sibling order.
  EXPECT_EQ(ids[0], f.pcPortraitId(12, false));
  EXPECT_GT(ids[0], 0);

  // The remake look shows the same pictures, the four-panel ones at most
  // at half size.
  f.style = 1;
  // Opening for four keeps 4 and 12 and fills the empty seats with 3 and 4. Character 4 is thus
  // there twice, which explains the two entries of 238, and 3 gives 240.
  f.pcModeOpen(4, nullptr, 0);
  std::vector<std::pair<int, int>> sprites;
  for (Widget* w = f.root->firstChild; w; w = w->next)
    if (w->draw == &Frontend::drawRSprite) sprites.emplace_back(w->id, w->row);
  std::sort(sprites.begin(), sprites.end());
  EXPECT_EQ(sprites, (std::vector<std::pair<int, int>>{{238, 1}, {238, 1}, {240, 1}, {f.pcPortraitId(12, false), 1}}));
}

}  // namespace
}  // namespace vesk::game
