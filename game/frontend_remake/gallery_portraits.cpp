// The gallery's portraits layout: the 3D view over the whole window with
// three translucent panels on the classic canvas: a grid of the category's
// portrait tiles on the left, the category and its keys at the top, and the
// entry's name, texts a page at a time, card picture and the viewer's keys
// on the right. Built in both looks from the page's gallery record; every
// action goes through the classic page's send.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "lang/language.h"

namespace vesk::game {
namespace {

// Builds the page front to back: texts, key captions and tiles are added first, the key frames
// next, then the panels, and the full-canvas hole last, so a later child lies beneath the earlier
// ones. The column on the right is stacked from computed heights: whether there is a card picture
// sets the lines per page, which place the dots, the card and the key table. The helpers at the
// top of the method create the widgets and tie clicks to numeric codes. Nothing here changes the
// gallery record; a click only sends its code.
constexpr std::uint32_t kTitleFont = 0x10000, kSmallFont = 0x800000;

// One line of the key table.
struct Row {
  const char* key;
  std::string label;
};

// The motion label without its frame count: the text before two spaces
// and an opening parenthesis.
std::string motionName(const std::string& motion) {
  // A label such as "Walk  (24)" gives "Walk"; one without the two spaces and parenthesis comes
  // back whole.
  const std::size_t at = motion.find("  (");
  return at == std::string::npos ? motion : motion.substr(0, at);
}

// Tells whether a card can be drawn: a four-byte head with width and height, each 16 bits with the
// low byte first, then four bytes per pixel. A 2 x 1 picture so needs at least 12 bytes. Null, a
// short head, a zero side or too few pixels all count as no card, and the layout then closes the
// gap.
bool cardPicture(const std::vector<std::uint8_t>* card) {
  if (!card || card->size() < 4) return false;
  const std::size_t w = (*card)[0] | (*card)[1] << 8, h = (*card)[2] | (*card)[3] << 8;
  return w > 0 && h > 0 && card->size() >= w * h * 4 + 4;
}

}  // namespace

// Lays out the whole page from `t` on the 640 x 480 canvas. The order of the add calls is the
// stacking order, so a new text or tile must be added before the frames and panels at the end or
// it is covered by them.
void Frontend::screenGalleryRemake(const GalleryText& t, Widget* page) {
  const auto add = [this, page](int x, int y, int w, int h) {
    Widget* c = widgetNew();
    setRect(c, x, y, w, h);
    addChild(page, c);
    return c;
  };
  const auto text = [&](int x, int y, int w, int h, const std::string& s, std::uint32_t style, unsigned colour) {
    Widget* c = add(x, y, w, h);
    setText(c, s, style);
    c->tint = colour;
    return c;
  };
  const auto sends = [this](Widget* w, int code, bool (Frontend::*hitTest)(Widget&, int, int)) {
    setAction(
        w, [this, code] { gallerySend(code); }, hitTest);
  };
  // Key caps: the text now, the frame set aside to go under the texts.
  std::vector<Widget*> frames;
  // Six units a character plus seven: "Esc" is 25 wide and "R-drag" 43, which still ends before
  // the key table's labels, 48 units to the right of the caps. The label is returned so that the
  // caller can give it an action; the frame gets none.
  const auto keyCap = [&](const std::string& key, int x, int y) {
    const int w = 6 * static_cast<int>(key.size()) + 7;
    Widget* label = text(x, y + 2, w, 10, key, kSmallFont | CentreX, 0);
    Widget* frame = widgetNew();
    setRect(frame, x, y, w, 13);
    frame->draw = &Frontend::drawFill;
    // drawFill widgets carry their ARGB colour in `kind` and their style in `id`, as the panels
    // below do too.
    frame->kind = static_cast<int>(0xFF4A0C0Cu);
    frame->id = 2;
    frames.push_back(frame);
    return label;
  };

  // The name is measured in the title font first; one wider than 180 of the column's 188 units
  // falls back to the small font, four units lower.
  int nameW = 0, nameH = 0;
  measure(t.name, kTitleFont, nameW, nameH);
  if (nameW > 180)
    text(446, 46, 188, 12, t.name, kSmallFont | CentreX, 0xE03030);
  else
    text(446, 42, 188, 24, t.name, kTitleFont | CentreX, 0xD82020);
  if (!t.motion.empty())
    text(446, 66, 188, 12, (t.playing ? "Motion " : "Pose ") + motionName(t.motion), kSmallFont | CentreX, 0x9A8A8A);

  const bool translate = !noTranslate && lang::on();
  // Lines are translated piece by piece here, because a joined line such as the blood line is no
  // single phrase of the language file.
  const auto tr = [translate](const std::string& s) { return translate ? lang::tr(s) : s; };
  std::vector<std::string> lines;
  const auto wrapped = [&](const std::string& s) {
    for (const std::string& l : wrapTr(s, 24, wrapText)) lines.push_back(l);
  };
  wrapped(t.text);
  // The place goes in as one line, not wrapped at 24 like its neighbours. The empty line before it
  // takes a place on the page like any other.
  if (!t.where.empty()) {
    lines.emplace_back();
    lines.push_back(tr("Appears:").append(" ").append(tr(t.where)));
  }
  wrapped(t.facts);
  if (!t.problem.empty()) {
    lines.emplace_back();
    wrapped(t.problem);
  }
  lines.emplace_back();
  std::string blood = tr("Blood:");
  blood.append(" ").append(tr(t.bloodLabel)).append(t.bloodHex());
  if (!t.particles) blood.append("  ").append(tr("(no particles)"));
  lines.push_back(blood);
  // A damage note replaces the line for the selected part. Otherwise the part must lie inside both
  // lists, which are checked separately; a negative part adds no line.
  if (!t.damageNote.empty()) {
    wrapped(t.damageNote);
  } else if (t.part >= 0 && static_cast<std::size_t>(t.part) < t.parts.size() &&
             static_cast<std::size_t>(t.part) < t.damage.size()) {
    lines.push_back(tr(t.parts[static_cast<std::size_t>(t.part)])
                        .append(": ")
                        .append(tr(t.damage[static_cast<std::size_t>(t.part)])));
  }

  // The provider itself may be unset, so it is tested before the call. A card costs four lines of
  // text per page.
  const bool card = galleryCard && cardPicture(galleryCard());
  const int perPage = card ? 8 : 12;
  const int count = static_cast<int>(lines.size());
  // Rounds up: 25 lines at 12 a page make 3 pages. There is at least one page, since the blood
  // line is added in every case.
  const int pages = (count + perPage - 1) / perPage;
  const int modulus = pages < 2 ? 1 : pages;
  // The page number may run past either end and wraps around. The second remainder is for
  // negatives: -1 with 3 pages gives -1, then 2, the last page.
  const int shown = (t.textPage % modulus + modulus) % modulus;
  // The mark keeps the finished lines from being translated a second time.
  for (int i = 0; i < perPage && shown * perPage + i < count; ++i)
    text(454, 80 + 11 * i, 176, 11, lines[static_cast<std::size_t>(shown * perPage + i)], kSmallFont, 0)
        ->preTranslated = true;
  if (pages >= 2) {
    Widget* dots = add(446, 82 + 11 * perPage, 188, 8);
    dots->draw = &Frontend::drawDots;
    dots->kind = pages;
    dots->id = static_cast<std::int16_t>(shown);
  }
  if (card) add(454, 94 + 11 * perPage, 172, 96)->draw = &Frontend::drawCard;
  // The key table starts below what precedes it: at 284 with a card, at 226 without.
  const int y0 = card ? 196 + 11 * perPage : 94 + 11 * perPage;

  const std::string animation = t.playing ? "Pause Animation" : "Play Animation";
  std::vector<Row> rows;
  if (t.pad)
    rows = {{"RS", "Rotation"}, {"LT/RT", "Zoom"}, {"D-pad", "Navigation"}, {"LS", "Panning"},
            {"Start", "Hide UI"}, {"X", animation},  {"Y", "Next motion"},  {"View", "Background"}};
  else
    rows = {{"Drag", "Rotation"},      {"Wheel", "Zoom"},   {"WASD", "Navigation"},
            {"R-drag", "Panning"},     {"T", "Hide UI"},    {"Space", animation},
            {"M", "Next motion"},      {"B", "Background"}, {"K", "Classic layout"},
            {"G/N", "Blood Color, Rainbow"}, {"Z/X", "Damage: part, state"}};
  if (pages >= 2) rows.push_back({t.pad ? "L3" : "Tab", "More text"});
  // An unsigned division, as a table below the bottom leaves the 15 step.
  const unsigned room = static_cast<unsigned>(436 - y0) / std::max<unsigned>(static_cast<unsigned>(rows.size()), 1u);
  // With a card and several pages the keyboard table has 12 rows in 436 - 284 = 152 units, so the
  // step shrinks to 12 and the last cap ends at 429, inside the panel. Without a card there is
  // room for 17, held to 15.
  const int step = static_cast<int>(std::min(15u, room));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int y = y0 + static_cast<int>(r) * step;
    keyCap(rows[r].key, 456, y);
    text(504, y + 2, 128, 10, rows[r].label, kSmallFont, 0);
  }

  text(200, 8, 240, 10, "Gallery Navigation", kSmallFont | CentreX, 0xC8B8A8);
  sends(keyCap(t.pad ? "LB" : "Q", 212, 6), 8, &Frontend::hitText);
  // The two captions differ in width, so they start apart to end together: 408 + 19 and 414 + 13
  // are both 427.
  sends(t.pad ? keyCap("RB", 408, 6) : keyCap("E", 414, 6), 9, &Frontend::hitText);
  text(200, 20, 240, 24, t.group + "  " + std::to_string(t.index + 1) + " / " + std::to_string(t.count),
       kTitleFont | CentreX, 0);

  const int n = static_cast<int>(t.entries.size());
  const int gridRows = (n + 2) / 3;
  // Keeps the current entry on the third of five visible rows, except near the ends. With 20
  // entries in 7 rows, entry 10 (row 3) gives a first row of 1, while entry 19 (row 6) is held at
  // 2 so that the last view stays full.
  const int first = t.index < 6 ? 0 : std::min(n < 16 ? 0 : gridRows - 5, t.index / 3 - 2);
  if (first > 0) text(14, 36, 166, 10, "^", kSmallFont | CentreX, 0);
  if (first + 5 < gridRows) text(14, 438, 166, 10, "v", kSmallFont | CentreX, 0);
  for (int k = 3 * first; k < std::min(3 * (first + 5), n); ++k) {
    Widget* tile = add(14 + 58 * (k % 3), 46 + 78 * (k / 3 - first), 54, 74);
    tile->draw = &Frontend::drawTile;
    tile->kind = t.entries[static_cast<std::size_t>(k)];
    tile->id = k == t.index ? 1 : 0;
    tile->flags |= TextMark;
    // The code carries the entry's own number from the list, not its position in the grid.
    sends(tile, 1000 + t.entries[static_cast<std::size_t>(k)], &Frontend::hitRect);
  }
  if (n > 15) {
    const int column = t.index % 3;
    // The callback runs after this method has returned, so it holds its own copy of the entries
    // instead of a reference into `t`.
    const std::vector<int> entries = t.entries;
    scrollBar(
        page, 185, 46, 6, 386, first, 5, gridRows,
        [this, column, entries, gridRows](int top) {
          // The entry in the current entry's column on the new view's third row.
          const int n = static_cast<int>(entries.size());
          // Choosing the third row makes the next build arrive at the same top: with 20 entries,
          // column 2 and top 2 give entry 14, whose row 4 less 2 is 2 again. The limits keep the
          // index inside the list.
          const int k = std::min(column + 3 * std::min(top + 2, gridRows - 1), n - 1);
          gallerySend(1000 + entries[static_cast<std::size_t>(k)]);
        },
        false);
  }

  keyCap(t.pad ? "B" : "Esc", 12, 452);
  Widget* back = text(44, 454, 80, 10, "Main Menu", kSmallFont, 0);
  back->kind = 1;
  sends(back, 6, &Frontend::hitText);

  // The frames wait until here so that they lie under their captions yet above the panels added
  // next.
  for (Widget* frame : frames) addChild(page, frame);
  const struct {
    int x, y, w, h;
    std::uint32_t colour;
    int style;
  } panels[] = {
      {204, 2, 232, 44, 0xD8120A0Au, 1},
      {446, 34, 188, 406, 0xD8140A0Au, 1},
      {6, 34, 188, 408, 0xC8100808u, 0},
      {6, 448, 124, 22, 0xA0100808u, 0},
  };
  for (const auto& p : panels) {
    Widget* panel = add(p.x, p.y, p.w, p.h);
    panel->draw = &Frontend::drawFill;
    panel->kind = static_cast<int>(p.colour);
    panel->id = static_cast<std::int16_t>(p.style);
  }
  add(0, 0, 640, 480)->draw = &Frontend::drawHole;
}

}  // namespace vesk::game
