// The classic look's chapter select, high-score, Boss Mode and best-time
// pages, and the framed box that other pages use as a panel. What the pages
// show comes from the program's callbacks; they never read a score file.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/boss_texts.h"
#include "game/frontend/frontend.h"

namespace vesk::game {

namespace {

// Builds these pages as widget trees, plus one draw routine. The four screen functions hand over
// to their remake counterparts when style is 1; otherwise they set pageId, call freeTree and store
// a new backdrop in root before adding anything else, because the helpers hang their widgets on
// root. Chapter cards and boss tiles do not start a game directly: they give askPlayers a start
// and a back callback, and the back one builds the page again. Arrows move to another table or
// boss and rebuild. drawCBox stands apart and writes straight into the canvas.
constexpr std::uint32_t kTitleFont = 0x10000, kItemFont = 0x20000, kGrey = 0x80000,
                        kSmallFont = 0x800000;
// A text style bit that the left-aligned cells and the left arrow carry.
constexpr std::uint32_t kLeftMark = 0x2;

// Left and top of the first four Boss Mode tiles; -1: placed from the
// picture's size against the opposite edge.
constexpr int kX[4] = {16, -1, 16, -1};
constexpr int kY[4] = {16, 16, -1, -1};

// MENU pictures of the pages.
constexpr int kChaptersBackdrop = 209, kTablesBackdrop = 210, kBossBackdrop = 168;
// The five tiles use pictures 227 to 231 and their hover versions 232 to 236. The two runs touch,
// so a sixth tile would pick up the first hover picture.
constexpr int kTile = 227, kTileHover = 232;  // + chapter or boss tile
constexpr int kArrowLeft = 216, kArrowRight = 217, kArrowLeftHover = 218, kArrowRightHover = 219;

// PC labels.
constexpr int kLabelExit = 36, kLabelBossMode = 66, kLabelHighScores = 67, kLabelArcadeMode = 68,
              kLabelFirstBoss = 69;

// Ten rows of 26 from y 96 end at 356, which leaves the Exit label at 416 clear.
constexpr int kTableRows = 10, kRowHeight = 26, kTablesTop = 96;

// The page's root: the full-page backdrop picture.
Widget* backdrop(Frontend& f, int picture) {
  Widget* root = f.widgetNew();
  f.setRect(root, 0, 0, 0, 0);
  f.setImage(root, picture, -1, 0);
  return root;
}

Widget* child(Frontend& f, Widget* parent, int x, int y, int w, int h) {
  Widget* c = f.widgetNew();
  f.setRect(c, x, y, w, h);
  f.addChild(parent, c);
  return c;
}

// The Exit label, back to the main menu (Escape too).
void backToMainMenu(Frontend& f, int x, int width, int height) {
  Widget* back = child(f, f.root, x, 416, width, height);
  f.setLabel(back, kLabelExit, kItemFont | CentreX);
  back->help = "Back to the main menu (Escape)";
  // The same kind value marks the Back and Exit entries of the quit, players and scenes pages,
  // whose help also names Escape.
  back->kind = 1;
  f.setHandlers(
      back,
      [&f](Widget&) {
        // Cleared before the page changes, as in the other handlers here. The handler holds the
        // front end by reference, so it must not outlive it.
        f.walking = false;
        f.screenMainMenu();
      },
      &Frontend::hitText);
}

// Two columns of ten rows, name on the left and detail on the right; rows
// past the end of the list are blank. The row `lit` is drawn lit.
void twoColumns(Frontend& f, const std::vector<Frontend::RankRow>& rows, int lit) {
  Widget* names = child(f, f.root, 64, kTablesTop, 224, 400);
  Widget* details = child(f, f.root, 352, kTablesTop, 224, 400);
  const Frontend::RankRow blank;
  for (int r = 0; r < kTableRows; ++r) {
    const Frontend::RankRow& row = std::size_t(r) < rows.size() ? rows[std::size_t(r)] : blank;
    Widget* name = child(f, names, 0, kRowHeight * r, 224, kRowHeight);
    f.setText(name, row.name, kItemFont | kLeftMark);
    Widget* detail = child(f, details, 0, kRowHeight * r, 224, kRowHeight);
    f.setText(detail, row.detail, kItemFont | AlignRight);
    // A lit of -1 matches no row, which is how callers ask for none. A row past the end of the
    // list can still be lit, but it has no text to show.
    if (r == lit) name->draw = detail->draw = &Frontend::drawTextLit;
  }
}

// Name, detail (only when some row has one) and value, ten rows.
void threeColumns(Frontend& f, const std::vector<Frontend::RankRow>& rows) {
  const bool details = std::any_of(rows.begin(), rows.end(), [](const Frontend::RankRow& r) {
    // An empty detail and "-" both count as none. The whole list is scanned, including rows past
    // the tenth, and one real detail is enough to show the column, with any "-" of the other rows
    // in it.
    return !r.detail.empty() && r.detail != "-";
  });
  Widget* columns[3] = {child(f, f.root, 64, kTablesTop, 128, 400),
                        child(f, f.root, 256, kTablesTop, 128, 400),
                        child(f, f.root, 448, kTablesTop, 128, 400)};
  for (int r = 0; r < kTableRows; ++r) {
    // Past the end of the list row is null, so each use below has to test shown first. A listed
    // value of 0 still prints as "0", while a missing row stays blank.
    const bool shown = std::size_t(r) < rows.size();
    const Frontend::RankRow* row = shown ? &rows[std::size_t(r)] : nullptr;
    f.setText(child(f, columns[0], 0, kRowHeight * r, 128, kRowHeight), shown ? row->name : "",
              kItemFont | kLeftMark);
    f.setText(child(f, columns[1], 0, kRowHeight * r, 128, kRowHeight),
              shown && details ? row->detail : "", kItemFont | AlignRight);
    f.setText(child(f, columns[2], 0, kRowHeight * r, 128, kRowHeight),
              shown ? std::to_string(row->value) : "", kItemFont | AlignRight);
  }
}

}  // namespace

void Frontend::screenChapters() {
  if (style == 1) {
    remakeChapters();
    return;
  }
  pageId = kChapters;
  freeTree();
  recorded.clear();
  root = backdrop(*this, kChaptersBackdrop);
  setText(child(*this, root, 0, 32, 0, 0), "Chapter Select", kTitleFont | CentreX);

  // Four cards of 148 make 592. On a page 640 wide x0 is 24, so the cards start at 24, 172, 320
  // and 468 and end at 616.
  const int x0 = (logicalWidth - 592) / 2;
  for (int i = 0; i < 4; ++i) {
    // Both conditions are needed: without a startChapter callback even an open chapter is shown
    // grey and takes no click.
    const bool playable = chapterOpen[i] && startChapter;
    const std::string number = std::to_string(i + 1), caption = std::string("Chapter ") + number;
    const std::string help =
        playable ? std::string("Start Chapter ") + number + " (its boss: " + kChapterBoss[i] + ")"
                 : caption + ": not playable yet";
    auto start = [this, i, caption](Widget&) {
      walking = false;
      // Tested again at the click, because the callback may have been cleared after the page was
      // built.
      if (!startChapter) return;
      // The copy goes into the start callback that askPlayers keeps while the question is open, so
      // a later change of startChapter does not affect the game being asked about.
      auto startCopy = startChapter;
      askPlayers(
          caption, [startCopy, i] { startCopy(i); }, [this] { screenChapters(); });
    };

    Widget* card = child(*this, root, x0 + 148 * i, 96, 148, 192);
    Widget* picture = child(*this, card, 14, 0, 120, 120);
    setImage(picture, kTile + i, playable ? kTileHover + i : -1, CentreX);
    picture->help = help;

    recorded.push_back(caption);
    Widget* name = child(*this, card, 0, 124, 148, 24);
    setText(name, caption, kItemFont | CentreX | (playable ? 0 : kGrey));
    name->help = help;
    // A locked card keeps its help text but gets no handlers.
    if (playable) {
      setHandlers(picture, start, &Frontend::hitRect);
      setHandlers(name, start, &Frontend::hitText);
    }
    setText(child(*this, card, 0, 152, 148, 12), kChapterBoss[i], kSmallFont | CentreX);
  }

  // The fifth flag belongs to the ending. It changes the texts and the grey here, and the line
  // gets no handler in either state.
  const bool ending = chapterOpen[4];
  Widget* end = child(*this, root, 0, 304, 0, 24);
  setText(end, "The Ending", kItemFont | CentreX | (ending ? 0 : kGrey));
  end->help = ending ? "The ending plays after the Magician: clear Chapter 4 to see it"
                     : "The ending: not ported yet";
  setText(child(*this, root, 0, 332, 0, 12), ending ? "after Chapter 4" : "not ported yet",
          kSmallFont | CentreX);

  backToMainMenu(*this, 64, 512, 24);
}

void Frontend::screenRanking() {
  if (style == 1) {
    remakeRanking();
    return;
  }
  pageId = kHighScores;
  freeTree();
  recorded.clear();
  root = backdrop(*this, kTablesBackdrop);
  setLabel(child(*this, root, 64, 16, 512, 0), kLabelHighScores, kTitleFont | CentreX);

  // At least one table is assumed, so the clamp below has a valid range even when the list is
  // empty and the index becomes 0.
  const int n = int(rankingTables.size()), tables = std::max(n, 1);
  // The choice is kept between visits and the list may have become shorter, so the member itself
  // is corrected before it is used as an index or passed to rankRowsFor.
  rankingTable = std::clamp(rankingTable, 0, tables - 1);

  // The first table is always the arcade's, whatever its name in the list.
  Widget* subtitle = child(*this, root, 64, 16 + rowPitch, 512, 0);
  subtitle->textScale = 0.8f;
  if (rankingTable != 0 && n) {
    const std::string& name = rankingTables[std::size_t(rankingTable)];
    setText(subtitle, name, kItemFont | CentreX);
    recorded.push_back(name);
  } else {
    setLabel(subtitle, kLabelArcadeMode, kItemFont | CentreX);
  }

  if (n >= 2) {
    auto arrow = [&](int x, int picture, int hover, const char* help, int step) {
      Widget* w = child(*this, root, x, 16 + rowPitch, 32, 24);
      setImage(w, picture, hover, 0);
      w->help = help;
      setHandlers(
          w,
          [this, tables, step](Widget&) {
            walking = false;
            // Going back is a step of tables - 1, which keeps the sum from turning negative: with
            // three tables, 0 goes to (0 + 2) % 3 = 2, and 2 goes to 1.
            rankingTable = (rankingTable + step) % tables;
            screenRanking();
          },
          &Frontend::hitRect);
    };
    arrow(64, kArrowLeft, kArrowLeftHover, "The table before", tables - 1);
    arrow(544, kArrowRight, kArrowRightHover, "The next table", 1);
  }

  backToMainMenu(*this, 64, 512, 0);

  std::vector<RankRow> entries;
  // The callback that takes a table index is preferred; rankRows knows nothing of the chosen
  // table. With neither set the list stays empty and the page says so.
  if (rankRowsFor)
    entries = rankRowsFor(rankingTable);
  else if (rankRows)
    entries = rankRows();

  // The first row alone decides the layout for the whole list, so rows of different kinds must not
  // be mixed. The empty test has to come first because front() needs a row.
  if (entries.empty())
    setText(child(*this, root, 0, 192, 0, 24), "No scores yet", kItemFont | kGrey | CentreX);
  else if (entries.front().twoColumns)
    twoColumns(*this, entries, -1);
  else if (entries.front().character >= 0)
    pcModeRankColumns(root, entries);
  else
    threeColumns(*this, entries);
}

void Frontend::screenBossMode() {
  if (style == 1) {
    remakeBossMode();
    return;
  }
  pageId = kBossMode;
  freeTree();
  root = backdrop(*this, kBossBackdrop);
  setLabel(child(*this, root, 0, 16, 0, 0), kLabelBossMode, kTitleFont | CentreX);

  for (int i = 0; i < 5; ++i) {
    const int w = menuSprites.width(kTile + i), h = menuSprites.height(kTile + i);
    // The fifth tile must be caught before kX and kY are read, as they hold four entries. A tile
    // 200 wide and 150 high lands at x 424 on the right, y 314 at the bottom, or (220, 165) in the
    // centre, so the outer tiles keep a margin of 16.
    const int x = i == 1 || i == 3 ? 624 - w : i == 4 ? (640 - w) / 2 : kX[i];
    const int y = i == 2 || i == 3 ? 464 - h : i == 4 ? (480 - h) / 2 : kY[i];
    Widget* tile = child(*this, root, x, y, w, h);
    setImage(tile, kTile + i, kTileHover + i, CentreX | CentreY);
    tile->help = kBossModeHelp[i];
    setHandlers(
        tile,
        [this, i](Widget&) {
          walking = false;
          if (!setChoice) return;
          auto choose = setChoice;
          // The callback gets 2 to 6 for tiles 0 to 4, the same boss numbers that screenBossTimes
          // uses.
          askPlayers(
              label(kLabelFirstBoss + i), [choose, i] { choose(i + 2); },
              [this] { screenBossMode(); });
        },
        &Frontend::hitRect);
  }

  backToMainMenu(*this, 0, 0, 0);
}

void Frontend::screenBossTimes(int boss, int highlight) {
  // Clamped before the look is chosen, so the remake page gets a valid boss too.
  boss = std::clamp(boss, 2, 6);
  if (style == 1) {
    remakeBossTimes(boss, highlight);
    return;
  }
  // Bosses 2 to 6 give page ids 32 to 36, one for each boss.
  pageId = 30 + boss;
  freeTree();
  root = backdrop(*this, kTablesBackdrop);
  setLabel(child(*this, root, 64, 16, 512, 0), kLabelHighScores, kTitleFont | CentreX);
  // 67 + boss gives labels 69 to 73, the same boss labels that the Boss Mode page reaches from
  // kLabelFirstBoss.
  setLabel(child(*this, root, 64, 16 + rowPitch, 512, 0), kLabelHighScores + boss,
           kItemFont | CentreX);
  addBossArrows(root, boss);
  backToMainMenu(*this, 64, 512, 0);
  // Ten rows always, blank ones when there are no times.
  twoColumns(*this, bossTimeRows ? bossTimeRows(boss) : std::vector<RankRow>{}, highlight);
}

void Frontend::addBossArrows(Widget* parent, int boss) {
  auto arrow = [&](int picture, int hover, std::uint32_t end, const char* help, int to) {
    // Both arrows and the Exit label share this row and its width from 64 to 576; the arrows
    // differ by their alignment bits. A hit test over the whole rectangle would make them cover
    // one another, hence hitImage below.
    Widget* w = child(*this, parent, 64, 416, 512, 0);
    setImage(w, picture, hover, end);
    w->help = help;
    setHandlers(
        w,
        [this, to](Widget&) {
          // The highlight belongs to the boss the page was opened for, so it is dropped when
          // moving to another.
          walking = false;
          screenBossTimes(to, -1);
        },
        &Frontend::hitImage);
  };
  // Wraps within 2 to 6: boss 2 goes to 1 % 5 + 2 = 3, and boss 6 to 5 % 5 + 2 = 2.
  arrow(kArrowRight, kArrowRightHover, AlignRight, "The next boss's times", (boss - 1) % 5 + 2);
  // Adding 2 before the remainder steps back without a negative number: boss 2 goes to 4 % 5 + 2 =
  // 6, and boss 3 to 5 % 5 + 2 = 2.
  arrow(kArrowLeft, kArrowLeftHover, kLeftMark, "The previous boss's times", (boss + 2) % 5 + 2);
}

void Frontend::drawCBox(Widget& w) {
  if (!canvas) return;
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  // The row count comes from the buffer's real size, so a canvas shorter than 480 rows is not
  // overrun. The max keeps a zero width from dividing by zero.
  const int canvasRows = int(canvas->size() / (std::size_t(std::max(logicalWidth, 1)) * 4));
  const int left = std::max(x, 0), right = std::min(x + width, logicalWidth);
  const int top = std::max(y, 0), bottom = std::min({y + height, 480, canvasRows});
  for (int j = top; j < bottom; ++j)
    for (int i = left; i < right; ++i) {
      // Tested against the unclipped box, so a box that runs off the canvas shows no false edge
      // where it is cut: with x at -10, column 0 is plain filling.
      const bool frame = i == x || i == x + width - 1 || j == y || j == y + height - 1;
      const std::uint8_t shade = frame ? 0x90 : 0x0C;
      std::uint8_t* p =
          canvas->data() + 4 * (std::size_t(j) * std::size_t(logicalWidth) + std::size_t(i));
      // The pixels are replaced, not blended, so the box hides what was painted under it.
      p[0] = p[1] = p[2] = shade;
      p[3] = 255;
    }
}

}  // namespace vesk::game
