// The Scenes page in the classic look: the cut-scenes in two columns beside
// the gallery's category column, the viewer's settings as two rows of
// buttons, who plays each role, and a role's actor list that opens over the
// page. What it shows comes from one `scenesText` record a build; every
// coded control sends its code through `scenesCommand` and builds the page
// again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "lang/language.h"

namespace vesk::game {
namespace {

// Builds the page from top to bottom, with most heights following from the number of scene rows,
// then lays the actor list over it if scenesRole names a role. scenesRole and scenesActorTop carry
// the list's state from one build to the next: role clicks, the scroll controls and the closing
// widget change them and call screenScenes again, while scenesSend resets scenesRole before
// passing a code on. The order of the last steps matters: the page is mirrored before the list is
// placed, and the widgets beneath it are disabled before its own are appended.
constexpr std::uint32_t kTitleFont = 0x10000, kListFont = 0x20000, kDimmed = 0x80000, kSmallFont = 0x800000,
                        kSelected = 0x4000000;
constexpr std::uint32_t kBackdropImage = 0x20000a;
constexpr int kBackdrop = 209;
// Six less than the 158 a button is wide, so a label keeps a little room at its sides.
constexpr int kButtonTextWidth = 152;


const char kCastListHelp[] =
    "Who plays this part while you watch (the picture only). Click: the list; keys 1-4 (Shift: back)";
// Used when the record has no actor names: there is no list to open, so a click sends the role's
// code instead.
const char kCastStepHelp[] = "Who plays this part while you watch (the picture only). Click or keys 1-4 (Shift: back)";

// Makes `c` the last child of `parent`: painted over, and hit-tested after,
// the children before it.
void append(Widget* parent, Widget* c) {
  if (!parent->firstChild) {
    parent->firstChild = c;
    return;
  }
  Widget* last = parent->firstChild;
  while (last->next) last = last->next;
  // The next pointer of c is left as it is, so c must be a fresh widget. One that is already in
  // the chain would turn it into a loop.
  last->next = c;
}

}  // namespace

void Frontend::scenesSend(int code) {
  // Reset before the code is sent, so the page that is built afterwards comes up without the list.
  // Choosing an actor closes the list this way too.
  scenesRole = -1;
  reScenesSend(code);
}

void Frontend::screenScenes() {
  const GalleryText gallery = style == 1 && galleryText ? galleryText() : GalleryText{};
  // Style 1 alone is not enough: without gallery text, or with gallery layout 1 or 2, the page is
  // still built by the code below.
  const bool remakeLook = style == 1 && galleryText && gallery.layout != 1 && gallery.layout != 2;
  if (!scenesListSwitchRead) {
    // A developer switch: the first build opens a role's actor list, as a
    // click on the role's row of the look being built opens it (centred on
    // the role's actor; the remake list also moves the pointer there).
    scenesListSwitchRead = true;
    // An unset or empty variable changes nothing. Text that is not a number reads as 0 and opens
    // the first role's list, and a 9 is clamped to 3.
    if (const char* v = std::getenv("VESK_SCENES_LIST"); v && *v) {
      const int role = std::clamp(std::atoi(v), 0, 3);
      if (remakeLook) {
        ddRow = role;
        ddKey = "scenes";
        ddTop = -1;
        ddOpened = true;
      } else {
        scenesRole = role;
        scenesActorTop = -1;
      }
    }
  }
  if (remakeLook) {
    galleryView = true;
    remakeScenes(scenesText ? scenesText() : ScenesText{}, gallery);
    return;
  }
  galleryView = false;
  pageId = kScenes;
  freeTree();
  recorded.clear();
  // The record is a local that ends with this call, so the handlers below capture plain numbers by
  // value and never a reference into it.
  const ScenesText t = scenesText ? scenesText() : ScenesText{};
  const bool rtl = lang::rtl();

  root = widgetNew();
  setRect(root, 0, 0, 0, 0);
  setImage(root, kBackdrop, -1, kBackdropImage);
  if (style == 1 && pageLook == 1) root->draw = &Frontend::drawBackdropShade;

  const auto text = [this](int x, int y, int w, int h, const std::string& s, std::uint32_t style) {
    Widget* c = widgetNew();
    setRect(c, x, y, w, h);
    setText(c, s, style);
    addChild(root, c);
    return c;
  };
  const auto sends = [this](Widget* w, int code, bool (Frontend::*hitTest)(Widget&, int, int)) {
    setAction(
        w, [this, code] { scenesSend(code); }, hitTest);
  };

  text(158, 6, 474, 0, "Cut-scenes", kTitleFont | CentreX);
  text(158, 46, 474, 12, "The game's own scene code plays them", kSmallFont | CentreX);
  {
    std::vector<std::string> names;
    if (galleryText) names = galleryText().categories;
    if (names.empty()) names.assign(std::begin(kGalleryCategoryNames), std::end(kGalleryCategoryNames));
    // The last argument is one past the last category's index, so it matches none of the names
    // passed in.
    galleryColumn(root, names, static_cast<int>(names.size()));
  }

  const int n = static_cast<int>(t.rows.size());
  // An odd count puts the extra scene in the first column: nine scenes give five and four. c is at
  // least 1 because it divides the row index below.
  const int h = (n + 1) / 2, c = std::max(h, 1);
  int widest = 0;
  for (int r = 0; r < std::min(c, n); ++r) {
    int w = 0, ht = 0;
    // Measured with the marker in front, so the column keeps its width when another scene is
    // chosen.
    measure("> " + t.rows[static_cast<std::size_t>(r)], kListFont, w, ht);
    widest = std::max(widest, w);
  }
  // The first column takes between 197 and 237 of the 474 available, and the second gets the rest.
  // The two cases meet at a text width of 183, which gives 197 either way; 223 and above give 237,
  // exactly half.
  const int w1 = widest < 183 ? 197 : std::min(widest, 223) + 14;
  for (int r = 0; r < n; ++r) {
    const bool chosen = r == t.scene;
    const bool first = r < c;
    const int x = first ? 158 : 158 + w1, width = first ? w1 : 474 - w1;
    // With nine scenes, row 5 is the first of the second column and wraps back to y 70.
    Widget* row = text(x, 70 + 23 * (r % c), width, 22, (chosen ? "> " : "  ") + t.rows[static_cast<std::size_t>(r)],
                       kListFont | (chosen ? kSelected : 0u));
    row->maxTextWidth = width - 8;
    row->fitWithTrueType = true;
    if (rtl) row->textScale = 0.8f;
    row->help = chosen ? "The chosen scene: Play shows it" : "Choose this scene";
    // Scene codes start at 100, clear of 0 to 5 for the buttons and of the role codes from 10 up.
    sends(row, 100 + r, &Frontend::hitText);
  }
  text(158, 23 * h + 76, 474, 12, t.line, kSmallFont | CentreX);

  const auto button = [&](int x, int y, const std::string& label, std::uint32_t extra, const char* help) {
    Widget* b = text(x, y, 158, 24, label, kListFont | CentreX | extra);
    b->maxTextWidth = kButtonTextWidth;
    if (rtl) b->textScale = 0.85f;
    b->help = help;
    return b;
  };
  // The tops of the two button rows follow the longer scene column: ten rows in it put them at 324
  // and 350.
  const int top = 23 * h + 94, second = 23 * h + 120;
  sends(button(158, top, "Players: " + std::to_string(t.players), 0,
               "1 to 4 players in the game; 3 or 4: the 4P mode. Key: P"),
        0, &Frontend::hitText);
  Widget* models = button(316, top, std::string("Models: ") + (t.pcModels ? "PC" : "Arcade"), t.pcReady ? 0u : kDimmed,
                          t.pcReady ? "The arcade's or the 1998 PC release's models. Key: M"
                                    : "Only the arcade models are there");
  // Without the PC models the button stays visible but dimmed, and gets no action.
  if (t.pcReady) sends(models, 1, &Frontend::hitText);
  sends(button(474, top, "Play", 0, "Watch it. The game runs ahead to it first, the next time at once. Key: F5"), 2,
        &Frontend::hitText);
  sends(button(158, second, std::string("Clean View: ") + (t.cleanView ? "On" : "Off"), 0,
               "On: only the picture while watching (no HUD, crosshairs or cursor; the keys show for 2 s). Key: C"),
        4, &Frontend::hitText);
  sends(button(316, second, std::string("Subtitles: ") + (t.subtitles ? "On" : "Off"), 0,
               "The cut-scenes' captions. Off with Clean View On: only the picture, for recording. Key: T"),
        5, &Frontend::hitText);
  // This button sends no code and does not rebuild the page; it just raises a flag.
  setAction(
      button(474, second, "Attract Demo", 0,
             "The arcade's attract (title, story, demo play) full screen with sound. Any key or button: back"),
      [this] { attractWanted = true; }, &Frontend::hitText);

  // The shorter of the two lists sets the count, so both can be indexed by role below. It may be
  // 0, which the division has to avoid.
  const int k = static_cast<int>(std::min(t.roles.size(), t.cast.size()));
  const int wc = k > 0 ? 474 / k : 0;
  for (int r = 0; r < k; ++r) {
    // Multiplying before dividing spreads the remainder over the columns: four roles start at 158,
    // 276, 395 and 513.
    const int x = 158 + r * 474 / k;
    const auto castWidget = [&](int y, const std::string& s, std::uint32_t extra) {
      Widget* w = text(x, y, wc, 12, s, kSmallFont | CentreX | extra);
      w->maxTextWidth = wc - 6;
      if (rtl) w->textScale = 0.85f;
      if (t.actors.empty()) {
        w->help = kCastStepHelp;
        sends(w, 10 + r, &Frontend::hitText);
      } else {
        w->help = kCastListHelp;
        setAction(
            w,
            [this, r] {
              // A second click on the open role closes its list. The top goes back to -1, so a
              // newly opened list is centred on the current actor.
              scenesRole = scenesRole == r ? -1 : r;
              scenesActorTop = -1;
              screenScenes();
            },
            &Frontend::hitText);
      }
    };
    castWidget(23 * h + 145, t.roles[static_cast<std::size_t>(r)], 0);
    castWidget(23 * h + 156, t.cast[static_cast<std::size_t>(r)], kSelected);
  }
  // Without roles, the message and key lines move up by 24 into the free space.
  const int messageY = k > 0 ? 23 * h + 172 : 23 * h + 148, keysY = k > 0 ? 23 * h + 186 : 23 * h + 162;
  if (!t.message.empty()) text(158, messageY, 474, 12, t.message, kSmallFont | CentreX);
  text(0, keysY, 0, 12, "Space pause, R replay, M slow, F free cam, C clean, T subs, A actors, Esc back",
       kSmallFont | CentreX);
  text(0, 434, 0, 12, "Q / E: scene  P: players  M: models  1-4: actors  C: clean  T: subs  F5: play  Tab: category",
       kSmallFont | CentreX);
  Widget* exit = text(10, 400, 146, 24, "Exit", kListFont);
  exit->kind = 1;
  exit->help = "Back to the main menu (Escape)";
  sends(exit, 3, &Frontend::hitText);

  // Has to run before the list is added, because the list works out its own right-to-left position
  // below.
  if (rtl) mirrorPage(root);

  // The open role's actor list, over the page.
  const int r = scenesRole;
  // The role may be left over from a build with other contents, so it is checked against
  // everything the list will index.
  if (r < 0 || r >= k || t.actors.empty() || static_cast<std::size_t>(r) >= t.castIndex.size()) {
    scenesRole = -1;  // a role whose list cannot show has none open
    return;
  }
  const int m = static_cast<int>(t.actors.size());
  const int cur = t.castIndex[static_cast<std::size_t>(r)];
  int wmax = 0;
  for (const std::string& name : t.actors) {
    int w = 0, ht = 0;
    measure(name, kListFont, w, ht);
    if (ht > 0) wmax = std::max(wmax, w);
  }
  int v = std::min(m, 12);
  if (m >= 4) {
    // The height of the box for a number of rows; the extra 24 are the two lines that say there is
    // more. The limit of 23 * h + 136 is the space between y 6 and the box's bottom edge. With h =
    // 5 that is 251, so 20 actors shrink from 12 rows (296) to 9 (230). The loop stops at four
    // rows.
    const auto needed = [m](int rows) { return rows < m ? 22 * rows + 32 : 22 * rows + 8; };
    while (needed(v) > 23 * h + 136 && v > 4) --v;
    if (needed(v) > 23 * h + 136) v = 3;
  }
  const bool scrolls = v < m;
  const int boxH = 22 * v + 8 + (scrolls ? 24 : 0);
  const int boxW = std::min(wmax + 24 + (scrolls ? 12 : 0), 632);
  // The right-to-left value is the role's column mirrored in a 640-wide page: with four roles,
  // role 0 moves from 158 to 364.
  const int columnX = rtl ? 482 - (r + 1) * wc : 158 + r * wc;
  const int boxX = columnX < 4 ? 4 : std::min(636 - boxW, columnX);
  // The bottom edge normally sits at 23 * h + 142, three above the role names, and the box grows
  // upwards from there.
  const int boxY = std::max(6, 23 * h + 142 - boxH);
  int s = scenesActorTop;
  // A negative top puts the current actor near the middle. With 9 of 20 rows shown, actor 10 gives
  // top 6; actor 19 gives 15, which the next line brings back to 11.
  if (s < 0) s = std::max(0, cur - v / 2);
  s = std::max(0, std::min(s, m - v));

  const auto added = [this](int x, int y, int w, int ht) {
    Widget* c = widgetNew();
    setRect(c, x, y, w, ht);
    append(root, c);
    return c;
  };
  // The widgets under the list take no clicks while it is open: the walk
  // tries the page's widgets before the list's, and a click on an actor
  // must not choose the scene or button beneath it.
  for (Widget* w = root->firstChild; w; w = w->next)
    if (w->x < boxX + boxW && boxX < w->x + w->w && w->y < boxY + boxH && boxY < w->y + w->h) {
      // This pass must come before the box and its rows are added, because they overlap the same
      // area and would lose their own actions.
      w->onActivate = nullptr;
      w->flags &= ~std::uint32_t(Active);
    }
  Widget* box = added(boxX, boxY, boxW, boxH);
  box->draw = &Frontend::drawCBox;
  const std::string& role = t.roles[static_cast<std::size_t>(r)];
  for (int i = 0; i < v; ++i) {
    const int a = s + i;
    // Rows start below the upper scroll line when there is one, and stop short of the scroll bar's
    // lane on the right.
    Widget* row = added(boxX + 10, boxY + 2 + (scrolls ? 12 : 0) + 22 * i, boxW - 14 - (scrolls ? 12 : 0), 22);
    const std::string& name = t.actors[static_cast<std::size_t>(a)];
    setText(row, name, kListFont);
    recorded.push_back(name);
    row->help = "Who plays " + role + " while you watch";
    if (a == cur) row->draw = &Frontend::drawTextLit;
    // Role and actor are packed into one negative number: role 2 with actor 7 sends -1207. The
    // hundreds step leaves room for actors 0 to 99 in each role.
    sends(row, -1000 - 100 * r - a, &Frontend::hitRect);
  }
  if (scrolls) {
    const auto more = [&](int y, const char* label, int by) {
      Widget* line = added(boxX, y, boxW - 12, 12);
      setText(line, label, kSmallFont | CentreX);
      setAction(
          line,
          [this, s, by] {
            scenesActorTop = s + by;
            screenScenes();
          },
          &Frontend::hitRect);
    };
    if (s > 0) more(boxY + 2, "more above", -(v - 1));
    // The step is one less than the rows shown, so the last visible actor becomes the first one
    // after a step down, unless the end of the list comes sooner.
    if (s + v < m) more(boxY + boxH - 18, "more below", v - 1);
    scrollBar(
        root, boxX + boxW - 12, boxY + 14, 6, 22 * v, s, v, m,
        [this](int first) {
          scenesActorTop = first;
          screenScenes();
        },
        true);
  }
  // Covers the whole page and is added last, so the list's rows get a click first. A click that no
  // earlier widget takes closes the list.
  Widget* closer = added(0, 0, logicalWidth, 480);
  setAction(
      closer,
      [this] {
        scenesRole = -1;
        screenScenes();
      },
      &Frontend::hitRect);
}

}  // namespace vesk::game
