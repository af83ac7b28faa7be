// The Gallery page in the classic look: the category column on the left,
// the 3D view's rectangle left transparent in the middle, the entry's name,
// facts and description under it and the buttons along the bottom; and the
// pieces the other gallery pages share with it (the records' helpers, the
// category column, the see-through hole, the mirroring and the wrapping).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "lang/language.h"
#include "lang/line_break.h"

namespace vesk::game {
namespace {

// Builds the classic Gallery page as a tree of widgets under a new root, filled from the record
// that the galleryText callback returns. screenGallery first picks the form: the remake page, the
// portraits, the full view or the classic page, and the first three return early. The buttons hand
// a numeric code to gallerySend and the category rows go through galleryCategory; both can end in
// screenGallery again, so the page shows fresh values by being rebuilt, not edited. Right-to-left
// mirroring comes last, because it moves whatever children the root has by then.
constexpr std::uint32_t kTitleFont = 0x10000, kListFont = 0x20000, kDimmed = 0x80000, kSmallFont = 0x800000,
                        kSelected = 0x4000000, kLeft = 0x2;
constexpr std::uint32_t kBackdropImage = 0x20000a;
constexpr int kBackdrop = 209;
constexpr int kClassicWidth = 640;
constexpr int kColumnButton = 146;


// A page widget of the classic look: a child of `parent` with a text.
Widget* textWidget(Frontend& f, Widget* parent, int x, int y, int w, int h, const std::string& text,
                   std::uint32_t style) {
  Widget* c = f.widgetNew();
  f.setRect(c, x, y, w, h);
  f.setText(c, text, style);
  f.addChild(parent, c);
  return c;
}

}  // namespace

// Zeroes only the alpha byte of each pixel under the widget and leaves the colours as they are.
// The rectangle is clipped first, so a widget at y -10 with height 30 clears rows 0 to 19.
void Frontend::drawHole(Widget& w) {
  if (!canvas) return;
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  // At least 1, since the row count below divides by it.
  const int stride = std::max(logicalWidth, 1);
  // Rows the buffer really holds, rounded down; the loop stops there even when the widget or the
  // 480-line page reaches further.
  const int rows = static_cast<int>(canvas->size() / (static_cast<std::size_t>(stride) * 4));
  const int top = std::max(0, y), bottom = std::min({y + height, 480, rows});
  const int left = std::max(0, x), right = std::min(x + width, stride);
  for (int j = top; j < bottom; ++j)
    for (int i = left; i < right; ++i)
      (*canvas)[(static_cast<std::size_t>(j) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(i)) * 4 +
                3] = 0;
}

// Reflects the page's direct children about the 640-pixel width; grandchildren are not visited. A
// column button at x 10, 146 wide, lands at 640 - 10 - 146 = 484.
void Frontend::mirrorPage(Widget* page) {
  if (!page) return;
  for (Widget* c = page->firstChild; c; c = c->next) {
    // Widgets of width 0, such as the key hints placed at x 0, keep their place and their
    // alignment.
    if (c->w <= 0) continue;
    c->x = kClassicWidth - c->x - c->w;
    // Centred text reads the same either way, so only other text swaps sides. Text with neither
    // alignment flag counts as left-aligned and becomes right-aligned.
    if ((c->flags & OwnText) && !(c->flags & CentreX)) {
      if (c->flags & AlignRight)
        c->flags = (c->flags & ~AlignRight) | kLeft;
      else
        c->flags = (c->flags & ~kLeft) | AlignRight;
    }
  }
}

// Adds one row per name, 25 pixels apart from y 50, and then a Cut-scenes row. Passing
// names.size() as `selected` highlights that last row, and a value outside 0 to names.size()
// highlights none.
void Frontend::galleryColumn(Widget* parent, const std::vector<std::string>& names, int selected) {
  const bool rtl = lang::rtl();
  const int n = static_cast<int>(names.size());
  // The bound is inclusive: index n is the Cut-scenes row, which with six names sits at y 200.
  for (int j = 0; j <= n; ++j) {
    // The two branches differ in value category, so the result is a temporary string, kept alive
    // by the reference until the end of the pass.
    const std::string& name = j < n ? names[static_cast<std::size_t>(j)] : std::string("Cut-scenes");
    recorded.push_back(name);
    Widget* row = textWidget(*this, parent, 10, 50 + 25 * j, kColumnButton, 24, name,
                             kListFont | (j == selected ? kSelected : 0u));
    row->maxTextWidth = kColumnButton;
    if (rtl) row->textScale = 0.85f;
    if (j < n) {
      // The help table has six texts; a longer list of names gets empty help instead of reading
      // past its end.
      row->help = j < 6 ? kGalleryCategoryHelp[j] : "";
      setAction(
          row,
          [this, j] { galleryCategory(j); },
          &Frontend::hitText);
    } else {
      row->help = "The players' cut-scenes, played by the game itself: 1-4 players, arcade or PC models. Key: C";
      // Without a scenes command the row stays visible but dimmed, and gets no action.
      if (!scenesCommand) {
        row->flags |= kDimmed;
      } else {
        setAction(
            row, [this] { screenScenes(); }, &Frontend::hitText);
      }
    }
  }
}

// Tells the program which category was chosen, then rebuilds the page so that it reads the record
// after the change.
void Frontend::galleryCategory(int category) {
  // From the Scenes page the gallery is opened first.
  if (pageId == kScenes && openGallery) {
    // Called through a local copy, so the callable outlives the call even if the callback replaces
    // the member; galleryCommand below is treated the same way.
    const std::function<void()> open = openGallery;
    open();
  }
  if (galleryCommand) {
    const std::function<void(int)> command = galleryCommand;
    // Categories travel as 100 and up, apart from the buttons' small codes: category 2 is sent as
    // 102, while 2 alone switches the model source.
    command(100 + category);
  }
  screenGallery();
}

void Frontend::gallerySend(int code) {
  // As the remake page's, but built again whatever page the hook left.
  reGallerySend(code);
  // Code 6 is the Exit button's, so the Gallery must not be built again after it.
  if (code != 6 && pageId != kGallery) screenGallery();
}

// Entry point and refresh in one: it drops the old tree and builds the whole page from the current
// record.
void Frontend::screenGallery() {
  scenesRole = -1;
  galleryMirrored = false;
  if (style == 1 && galleryText) {
    const GalleryText first = galleryText();
    // In style 1, layouts 1 and 2 fall through to the code below; any other value goes to the
    // remake page, which is handed this record before the old tree is touched here.
    if (first.layout != 1 && first.layout != 2) {
      galleryView = true;
      galleryNoMenu = first.uiHidden;
      galleryShort = first.infoShown;
      galleryPortraits = false;
      remakeGallery(first);
      return;
    }
  }
  galleryView = false;
  pageId = kGallery;
  freeTree();
  recorded.clear();
  // Without a callback the record's defaults are used, so the page can still be built.
  const GalleryText t = galleryText ? galleryText() : GalleryText{};

  root = widgetNew();
  setRect(root, 0, 0, 0, 0);
  setImage(root, kBackdrop, -1, kBackdropImage);
  galleryNoMenu = t.uiHidden;
  galleryShort = t.infoShown;
  // The full view wins over the portraits: with the page hidden, layout 1 also takes the branch
  // for t.uiHidden further down.
  galleryPortraits = !t.uiHidden && t.layout == 1;
  if (galleryPortraits) {
    screenGalleryRemake(t, root);
    return;
  }
  // The parameter `style` hides the member of that name inside this lambda only; the test of
  // `style` further down reads the member.
  const auto text = [this](int x, int y, int w, int h, const std::string& s, std::uint32_t style) {
    return textWidget(*this, root, x, y, w, h, s, style);
  };
  const auto sends = [this](Widget* w, int code) {
    setAction(
        w, [this, code] { gallerySend(code); }, &Frontend::hitText);
  };
  // The index is 0-based, so index 4 of 12 shows as "5 / 12".
  const std::string counter = std::to_string(t.index + 1) + " / " + std::to_string(t.count);

  // The full view has only text and a hole over the whole 640 x 480 page. It sets no action on a
  // widget and returns before the mirroring, so galleryMirrored stays false.
  if (t.uiHidden) {
    if (!t.problem.empty()) text(0, 234, 640, 12, t.problem, kSmallFont | CentreX);
    std::string line = t.group + "   " + counter;
    // Here the motion is named only while it plays; the classic page names it when held too.
    if (!t.motion.empty() && t.playing) line += "   Motion " + t.motion;
    text(0, 404, 640, 12, line, kSmallFont | CentreX);
    text(0, 416, 640, 24, t.name, kListFont | CentreX);
    text(0, 456, 640, 12,
         t.pad ? "Right stick: turn   Left stick: pan   LT / RT: zoom   R3: reset   LB / RB: entry   L3: category"
               : "Drag: turn   Right drag: pan   Wheel: zoom   R: reset   Q / E: entry   Tab: category",
         kSmallFont | CentreX);
    std::string keys = t.pad ? "X: motion " : "Space: motion ";
    keys += t.playing ? "off" : "on";
    keys += t.pad ? "   Y: next motion   View: background   Start / B: back"
                  : "   M: next motion   L: light   O: slow turn   B: background   T / Esc: back";
    text(0, 467, 640, 12, keys, kSmallFont | CentreX);
    Widget* hole = widgetNew();
    setRect(hole, 0, 0, 640, 480);
    hole->draw = &Frontend::drawHole;
    addChild(root, hole);
    return;
  }

  const int* r = galleryRect();
  const int rx = r[0], ry = r[1], rw = r[2], rh = r[3];
  if (style == 1 && pageLook == 1) root->draw = &Frontend::drawBackdropShade;

  text(rx, 6, rw, 0, "Gallery", kTitleFont | CentreX);
  std::vector<std::string> names = t.categories;
  // The catalogue's names stand in when the record has none, so that n, which places the rows
  // below the column, is not zero.
  if (names.empty()) names.assign(std::begin(kGalleryCategoryNames), std::end(kGalleryCategoryNames));
  galleryColumn(root, names, t.category);
  const int n = static_cast<int>(names.size());

  // The rows from here to Layout hang below the column by n. With six names Model is at y 239 and
  // Layout at 382, ending just above Exit, which is fixed at 400; a seventh name would push Layout
  // to 407, into Exit.
  Widget* model = text(10, 25 * n + 89, kColumnButton, 24, "Model: " + t.source,
                       kListFont | (t.bothSources ? 0u : kDimmed));
  // With a single source the row is dimmed, has no action and explains itself in its help.
  if (t.bothSources) {
    model->help = "Switch between the arcade and the PC models. Key: S";
    sends(model, 2);
  } else {
    model->help = "Only one model source is there";
  }
  Widget* background = text(10, 25 * n + 114, kColumnButton, 24, "Background", kListFont);
  background->help = "The window's background: dark, the game's skies, plain colors. Key: B, pad: View / Back";
  sends(background, 7);
  text(12, 25 * n + 138, kColumnButton, 12, t.background, kSmallFont);
  Widget* reset = text(10, 25 * n + 155, kColumnButton, 24, "Reset view", kListFont);
  reset->help = "Turn it back to the front, the first zoom, no pan. Keys: R, Home, pad: R3";
  sends(reset, 5);
  Widget* full = text(10, 25 * n + 180, kColumnButton, 24, "Full view", kListFont);
  full->help = "The model over the whole screen, the page hidden. Key: T, pad: Start (Esc / B back)";
  sends(full, 11);
  Widget* info = text(10, 25 * n + 205, kColumnButton, 24, t.infoShown ? "Info: On" : "Info: Off", kListFont);
  info->help = "Show or hide the info panel under the model (hidden: a bigger window). Key: I";
  sends(info, 12);
  Widget* layout = text(12, 25 * n + 232, kColumnButton, 12, "Layout: Classic (K)", kSmallFont);
  layout->help = "The portraits layout: the model in a room, the category's portraits beside it. Key: K";
  sends(layout, 15);
  Widget* exit = text(10, 400, kColumnButton, 24, "Exit", kListFont);
  exit->kind = 1;
  exit->help = "Back to the main menu (Escape)";
  sends(exit, 6);

  if (!t.problem.empty()) text(rx, ry + rh / 2 - 6, rw, 12, t.problem, kSmallFont | CentreX);
  // A 200-pixel box that ends at the view's right edge, just above it.
  text(rx + rw - 200, ry - 13, 200, 12, t.group + "  " + counter, kSmallFont | AlignRight);
  const bool translate = !noTranslate && lang::on();
  // For lines joined from several parts: each part is looked up by itself, and the finished widget
  // is marked preTranslated.
  const auto tr = [translate](const std::string& s) { return translate ? lang::tr(s) : s; };
  if (t.infoShown) {
    text(rx, ry + rh + 3, rw, 24, t.name, kListFont | CentreX);
    std::vector<std::string> lines;
    if (!t.where.empty()) lines.push_back(tr("Appears:").append(" ").append(tr(t.where)));
    for (const std::string& l : wrapTr(t.facts, 66, wrapText)) lines.push_back(l);
    for (const std::string& l : wrapTr(t.text, 66, wrapText)) lines.push_back(l);
    // The name's box starts 3 below the view and is 24 high, so the first line leaves 3 pixels
    // under it.
    int cursor = ry + rh + 30;
    for (const std::string& l : lines) {
      // Empty lines are dropped without moving the cursor, so they leave no gap.
      if (l.empty()) continue;
      text(rx, cursor, rw, 12, l, kSmallFont | CentreX)->preTranslated = true;
      cursor += 12;
    }
  } else {
    // With the panel hidden the name moves above the view's left end, on the counter's line.
    text(rx, ry - 13, 260, 12, t.name, kSmallFont);
  }
  if (!t.motion.empty()) text(rx, 386, rw, 12, "Motion " + t.motion, kSmallFont | CentreX);

  struct Button {
    const char* label;
    const char* help;
    int code;
  };
  // The last number is the code sent, not the position: Next is shown fourth but sends 1.
  const Button buttons[4] = {
      {"< Prev", "The one before in this category. Keys: Q, Page Up, pad: LB", 0},
      {"Motion", "Its next motion (or damage step). Key: M (Shift+M back), pad: Y", 3},
      {t.playing ? "Hold" : "Play", "Play the motion, or stop it on this frame (off at first). Key: Space, pad: X", 4},
      {"Next >", "The next one in this category. Keys: E, Page Down, pad: RB", 1},
  };
  for (int i = 0; i < 4; ++i) {
    // Multiplying before dividing keeps rounding from adding up: with rw 450 the offsets are 0,
    // 112, 225 and 337, not 0, 112, 224 and 336.
    Widget* b = text(rx + i * rw / 4, 402, rw / 4, 24, buttons[i].label, kListFont | CentreX);
    b->help = buttons[i].help;
    sends(b, buttons[i].code);
  }
  text(0, 430, 0, 12,
       t.pad ? "LB/RB: entry  L3: category  sticks: turn, pan  LT/RT: zoom  X: motion  Start: hide UI"
             : "Q/E: entry  Tab: category  drag: turn  right drag: pan  wheel: zoom  Space: motion  T: hide UI",
       kSmallFont | CentreX);
  if (!t.pad)
    text(0, 441, 0, 12, "G: blood color  N: rainbow  J: particles  Z: body part  X: its damage  Shift+Z: all whole",
         kSmallFont | CentreX);

  std::string blood = tr("Blood:");
  // bloodHex brings its own leading space, or nothing, so no separator is added before it.
  blood.append(" ").append(tr(t.bloodLabel)).append(t.bloodHex());
  if (!t.particles) blood.append(" ").append(tr("(no particles)"));
  blood.append("   ");
  // A damage note replaces the part's label. Otherwise the chosen part must be a valid index in
  // both lists, or nothing is added.
  if (!t.damageNote.empty()) {
    blood.append(tr(t.damageNote));
  } else if (t.part >= 0 && static_cast<std::size_t>(t.part) < t.parts.size() &&
             static_cast<std::size_t>(t.part) < t.damage.size()) {
    blood.append(tr(t.parts[static_cast<std::size_t>(t.part)]))
        .append(": ")
        .append(tr(t.damage[static_cast<std::size_t>(t.part)]));
  }
  text(rx + 4, ry + 3, rw - 8, 12, blood, kSmallFont)->preTranslated = true;

  Widget* hole = widgetNew();
  setRect(hole, rx, ry, rw, rh);
  hole->draw = &Frontend::drawHole;
  hole->help =
      "Drag to turn it, right / middle drag to pan, the wheel zooms; R or Home: the first view, T: hide the page";
  hole->flags |= TextMark;
  addChild(root, hole);

  if (lang::rtl()) {
    for (Widget* c = root->firstChild; c; c = c->next) {
      // Picks out the column's rows and the buttons under it by their exact size; the 12-pixel
      // captions do not match.
      if (c->w == kColumnButton && c->h == 24) {
        c->textScale = 0.85f;
        c->maxTextWidth = kColumnButton;
      }
    }
    // The hole is a child too and moves with the rest: one at x 180, 450 wide, goes to x 10.
    // galleryMirrored records that the view is no longer where galleryRect put it.
    mirrorPage(root);
    galleryMirrored = true;
  }
}

}  // namespace vesk::game
