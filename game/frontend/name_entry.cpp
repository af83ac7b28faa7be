// The name entry page: after a game that earned a place in a table the
// player types a name of at most ten characters, with the keyboard or with
// the page's 39 on-screen keys, and the finished name goes to the program's
// nameEntered callback, which stores it and opens the next page. The page
// has one form in both looks.
#include <algorithm>
#include <string>

#include "game/frontend/frontend.h"

namespace vesk::game {

namespace {

constexpr std::size_t kMaxName = 10;

// The first three rows of the on-screen keyboard; the fourth holds the
// digits 4 to 9 and the Spc, Del and Done keys.
constexpr const char* kGrid[3] = {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZ0123"};

constexpr std::uint32_t kTitleFont = 0x10000, kItemFont = 0x20000;

// The MENU pictures of the field: the caret, and the item font's glyphs of
// the characters 32 to 126 and of the single bytes 191 to 254.
constexpr int kCaret = 346, kGlyphAscii = 381, kGlyphHigh = 317;

int glyphPicture(unsigned char c) {
  if (c >= 32 && c <= 126) return kGlyphAscii + c;
  if (c >= 191 && c <= 254) return kGlyphHigh + c;
  return 0;
}

bool accepted(int code) {
  return code == ' ' || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
}

}  // namespace

void Frontend::screenNameEntry(const std::string& scoreText, int seat) {
  pageId = kNameEntry;
  freeTree();
  typedName.clear();
  nameCaret = 0;

  root = widgetNew();
  setRect(root, 0, 0, 0, 0);
  setImage(root, 210, -1, 0);

  auto line = [&](int y) {
    Widget* w = widgetNew();
    setRect(w, 0, y, 0, 0);
    addChild(root, w);
    return w;
  };
  setLabel(line(32), seat == 0 ? 77 : 78, kItemFont | CentreX);
  setLabel(line(64), 74, kTitleFont | CentreX);
  setLabel(line(112), 75, kTitleFont | CentreX);
  setText(line(160), scoreText, kTitleFont | CentreX);
  setLabel(line(208), 76, kItemFont | CentreX);
  line(240)->draw = &Frontend::drawNameField;

  auto key = [&](const std::string& text, int x, int y, int width, const std::string& help,
                 auto action) {
    Widget* w = widgetNew();
    setRect(w, x, y, width, 28);
    setText(w, text, kItemFont | CentreX);
    w->help = help;
    setHandlers(
        w, [action](Widget&) { action(); }, &Frontend::hitText);
    addChild(root, w);
    return w;
  };
  const std::string addLetter = "Add this letter (10 at most)";
  for (int u = 0; u < 3; ++u)
    for (int k = 0; k < 10; ++k) {
      const char c = kGrid[u][k];
      key(std::string(1, c), 124 + 40 * k, 296 + 28 * u, 40, addLetter, [this, c] { nameKey(c); });
    }
  const int y = 296 + 28 * 3;
  for (int k = 0; k < 6; ++k) {
    const char c = char('4' + k);
    key(std::string(1, c), 124 + 40 * k, y, 40, addLetter, [this, c] { nameKey(c); });
  }
  key("Spc", 64 * 6 - 20, y, 64, "Add a space", [this] { nameKey(' '); });
  key("Del", 64 * 7 - 20, y, 64, "Delete the letter before the cursor (Backspace)",
      [this] { nameKey(8); });
  key("Done", 64 * 8 - 20, y, 64, "Done: put the name in the table (no name: ANONYMOUS; Enter)",
      [this] { nameDone(); })
      ->kind = 1;
}

void Frontend::nameKey(int code) {
  const int len = int(typedName.size());
  nameCaret = std::clamp(nameCaret, 0, len);
  switch (code) {
    case 1:
      nameCaret = std::max(nameCaret, 1) - 1;
      return;
    case 2:
      nameCaret = std::min(nameCaret + 1, len);
      return;
    case 3:
      nameCaret = 0;
      return;
    case 4:
      nameCaret = len;
      return;
    case 8:
      if (nameCaret > 0) typedName.erase(std::size_t(--nameCaret), 1);
      return;
    case 13:
      nameDone();
      return;
    case 127:
      if (nameCaret < len) typedName.erase(std::size_t(nameCaret), 1);
      return;
    default:
      if (typedName.size() >= kMaxName || !accepted(code)) return;
      typedName.insert(std::size_t(nameCaret++), 1, char(code));
  }
}

void Frontend::drawNameField(Widget& w) {
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  // Glyphs stand side by side here, without the gap of ordinary texts.
  auto advance = [&](unsigned char c) {
    const int n = glyphPicture(c);
    return c == ' ' || !n ? 8 : menuSprites.width(n);
  };
  int total = 0;
  for (const char c : typedName) total += advance(static_cast<unsigned char>(c));

  int at = x + (width - total) / 2;
  const int len = int(typedName.size());
  for (int i = 0;; ++i) {
    if (i == nameCaret && blinkPhase) blit(kCaret, at, y);
    if (i == len) break;
    const auto c = static_cast<unsigned char>(typedName[std::size_t(i)]);
    const int n = glyphPicture(c);
    if (c == ' ' || !n || !menuSprites.drawable(n)) {
      at += 8;
      continue;
    }
    blit(n, at, y);
    at += menuSprites.width(n);
  }
}

void Frontend::nameDone() {
  walking = false;
  if (typedName.empty()) typedName = "ANONYMOUS";
  if (nameEntered) {
    // The callback may open the next entry, which puts its own in its place.
    const auto entered = nameEntered;
    const std::string name = typedName;
    entered(name);
  }
}

}  // namespace vesk::game
