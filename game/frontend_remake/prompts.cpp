// The remake look's button legend and the glyph toolkit that draws one
// button: generic pad words in the current pad's names, icons of the two
// free icon packs, drawn face-button, arrow and menu symbols, and drawn key
// caps. The legend speaks the language of the last input device.
#include "game/frontend_remake/prompts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "game/frontend/frontend.h"
#include "game/input/pad_style.h"
#include "game/input/prompt_icons.h"
#include "lang/language.h"
#include "render/png.h"
#include "render/text/utf8.h"

namespace vesk::game {

// While this is empty, padIconsOf finds no icons and buttons are drawn as key caps with a symbol
// or text.
std::string Frontend::promptIconDir;

namespace {

constexpr int kQuitPage = 21;
constexpr unsigned kGlyphInk = 0xF4ECE4;

// Generic pad words and the pad inputs they stand for.
constexpr struct {
  const char* word;
  // Handed to padInputName together with the pad style. "View" and "Back" share input 11, so both
  // come out under the same name.
  int input;
} kPadWords[] = {{"A", 0},  {"B", 1},  {"X", 2},  {"Y", 3},      {"LB", 4},   {"RB", 5},  {"LT", 6},
                 {"RT", 7}, {"LS", 8}, {"RS", 9}, {"Start", 10}, {"View", 11}, {"Back", 11}};

constexpr struct {
  const char* name;
  unsigned colour;
} kFaceButtons[] = {{"Cross", 0x9CC0F4}, {"Circle", 0xF49C9C}, {"Square", 0xEAAAD8}, {"Triangle", 0x9CE6CE}};

// Splits at slashes and always returns at least one part: "LB/RB" gives "LB" and "RB", and an
// empty word gives one empty part.
std::vector<std::string> splitWord(const std::string& word) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = word.find('/', start)) != std::string::npos; start = slash + 1)
    parts.push_back(word.substr(start, slash - start));
  parts.push_back(word.substr(start));
  return parts;
}

// Counts characters, not bytes: a two-byte UTF-8 letter passes because decoding it once reaches
// the end of the text.
bool oneCharacter(const std::string& text) {
  if (text.empty()) return false;
  std::size_t pos = 0;
  render::utf8Next(text, pos);
  return pos == text.size();
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The distance from p to the segment a-b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float ex = bx - ax, ey = by - ay;
  const float len = ex * ex + ey * ey;
  // `len` is the squared length, so t is the projection of p as a fraction of the segment.
  // Clamping it measures to an end point beyond the ends, and a segment of no length counts as the
  // point a.
  const float t = len > 0 ? clamp01(((px - ax) * ex + (py - ay) * ey) / len) : 0.0f;
  return std::hypot(px - (ax + t * ex), py - (ay + t * ey));
}

// Signed distance to a box of half-size (hx, hy) with corners of radius rc,
// from its centre's offset (dx, dy).
float roundBox(float dx, float dy, float hx, float hy, float rc) {
  // Measures to the box shrunk by rc, then takes rc off again, which rounds the corners. With hx =
  // hy = 9 and rc = 3, the offset (12, 0) gives qx = 6, qy = -6 and a distance of 3; the centre
  // gives -9.
  const float qx = std::fabs(dx) - (hx - rc), qy = std::fabs(dy) - (hy - rc);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - rc;
}

}  // namespace

// Loads a picture on first use and keeps it for the rest of the run. A failed read is kept too,
// with ok false, so it is reported once and the file is not tried again. The lock is held during
// the read, so two threads cannot load the same path twice.
const PromptIcon& promptIcon(const std::string& path) {
  static std::map<std::string, PromptIcon> icons;
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
  if (const auto it = icons.find(path); it != icons.end()) return it->second;
  PromptIcon icon;
  std::string error;
  const bool read = readPngRgba(path, icon.width, icon.height, icon.rgba, error);
  icon.ok = read && icon.width > 0 && icon.height > 0;
  if (!icon.ok && !error.empty()) std::fprintf(stderr, "prompt icon: %s\n", error.c_str());
  // Map nodes do not move when others are added and nothing is erased here, so callers may hold
  // the returned reference without the lock.
  return icons.emplace(path, std::move(icon)).first->second;
}

// Collects the legend's entries in reading order, then chooses between a column at the lower right
// and a single row along the bottom, and makes one widget per entry. Right-to-left languages get
// the same layout mirrored.
void Frontend::remakePrompts(Widget* parent, bool pageKeys, std::function<void()> back) {
  struct Entry {
    std::string label, key, pad;
    std::function<void()> action;
    int escape = 0;
  };
  std::vector<Entry> entries;
  if (pageKeys && !(promptMode && isVrStyle(promptStyle))) {
    // The tab keys' lines open the next or previous tab, wrapping, in the
    // tab row's own direction.
    auto step = [this](int d) {
      return [this, d] {
        const int n = tabCount;
        // A page without tabs would otherwise divide by zero below.
        if (n <= 0) return;
        // The second "+ n" keeps the result from going negative. With 4 tabs, stepping -1 from tab
        // 0 gives (3 % 4 + 4) % 4 = 3, and stepping +1 from tab 3 gives 0.
        remakeTab(((n + tabIndex + (tabsReversed ? -d : d)) % n + n) % n);
      };
    };
    entries.push_back({"Right", "E", "RB", step(1), 0});
    entries.push_back({"Left", "Q", "LB", step(-1), 0});
  }
  const bool mainTop = pageId == kMainMenu && mainGroup == 0;
  entries.push_back(
      {mainTop ? "Quit" : "Back", "Esc", "B", std::move(back), pageId == kMainMenu || pageId == kQuitPage ? 0 : 1});
  // Accept carries no action, so it gets no click handler and is not highlighted under the
  // pointer.
  entries.push_back({"Accept", "Enter", "A", {}, 0});

  const int W = logicalWidth, n = static_cast<int>(entries.size());
  std::vector<int> widths;
  int maxW = 0;
  for (const Entry& e : entries) {
    widths.push_back(static_cast<int>(std::ceil(rTextWidth(e.label, 12))));
    maxW = std::max(maxW, widths.back());
  }
  // 59 is the 18 units left free at the screen edge plus 41 for the glyph beside the label. With W
  // = 640 and maxW = 50 the column starts at 531, is 91 wide and ends at 622.
  const int colX = W - maxW - 59;
  const bool rtl = lang::rtl();
  const int* panel = panelRect;
  // Whether the column would come within 6 units of the panel sideways. Mirrored, the column ends
  // at W - colX, so that edge is tested against the panel's left side instead.
  const bool across = rtl ? W - colX > panel[0] - 6 : colX < panel[0] + panel[2] + 6;
  // 464 - 26 * n is the top of the column's highest entry: 360 for four entries.
  const bool down = 464 - 26 * n < panel[1] + panel[3];
  // The row is used when the column would run into the panel in both directions; the main menu and
  // the quit page keep the column regardless.
  const bool inRow = pageId != kMainMenu && pageId != kQuitPage && across && down;

  int right = W - 18;
  for (int k = 0; k < n; ++k) {
    // Placing starts from the last entry, so Accept lands at the bottom of the column or the right
    // end of the row, and the others stack up or leftwards from it.
    const int i = n - 1 - k;
    Entry& e = entries[std::size_t(i)];
    Widget* w = widgetNew();
    addChild(parent, w);
    if (inRow) {
      const int width = widths[std::size_t(i)] + 41;
      setRect(w, right - width, 438, width, 24);
      right -= width + 18;
    } else {
      // One shared width lines the glyphs up, since drawRPrompt measures their place from the
      // widget's edge.
      setRect(w, colX, 438 - 26 * k, maxW + 41, 24);
    }
    if (rtl) {
      // Mirrors the finished rectangle about the screen's middle: x = 531 with width 91 on a 640
      // screen becomes 18.
      w->x = W - w->x - w->w;
      w->rtlMirror = true;
    }
    w->text = e.label;
    // Both names travel in one string, such as "E|RB". drawRPrompt splits it when drawing, so a
    // change of device shows without rebuilding the widgets.
    w->value = e.key;
    w->value.append("|").append(e.pad);
    w->drawKey = 900 + 5 * i;
    w->draw = &Frontend::drawRPrompt;
    w->flags |= TextMark;
    w->kind = e.escape;
    if (e.action) setAction(w, std::move(e.action), &Frontend::hitRect);
  }
}

// Draws one legend entry, trying an icon first, then a symbol on a cap, then the name as text on a
// cap. The device is looked at on each drawing.
void Frontend::drawRPrompt(Widget& w) {
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  const std::size_t bar = w.value.find('|');
  const std::string keyText = w.value.substr(0, bar);
  const std::string padWord = bar == std::string::npos ? std::string() : w.value.substr(bar + 1);
  const std::string glyph = promptMode ? padKey(padWord) : keyText;

  // VR button names that do not suit a round cap get a box widened to the name, at least 18 units.
  // Other pad buttons use an 18-unit round cap and keys a 30-unit one.
  const bool boxed = promptMode && isVrStyle(promptStyle) && !ringKey(glyph);
  const float capW = boxed ? std::max(rTextWidth(glyph, 7) + 8, 18.0f) : promptMode ? 18.0f : 30.0f;
  const bool round = promptMode && !boxed;
  const float cx = static_cast<float>(w.rtlMirror ? x + 15 : x + width - 15);
  const float yTop = static_cast<float>(y) + static_cast<float>(height - 18) / 2, cy = yTop + 9;

  rBlood(2, cx + 4, cy - 2, 40, 0.38f, 0.72f, false, 1, 1);
  // rPadGlyph draws nothing when it returns false, so the cap starts on a clean spot. The cap must
  // come before the symbol or text, which is laid over it.
  if (!rPadGlyph(glyph, cx, cy, 9)) {
    rKeyCap(cx - capW / 2, yTop, capW, 18, round);
    if (!rPadSymbol(glyph, cx, cy, 9)) rText(glyph, cx, yTop + 5.5f, 7, kGlyphInk, 1, 0, 0, 0);
  }

  unsigned colour = 0xE2DAD2;
  if ((w.flags & Hovered) && w.onActivate) {
    if (accentColour == kAccentRed) {
      colour = 0xE0261C;
    } else {
      colour = 0;
      for (const int shift : {16, 8, 0}) {
        // Lifts each accent channel so that dark accents stay readable: 128 becomes 184, and 240
        // would reach 322 and is held at 255 so it cannot spill into the next channel.
        const float c = static_cast<float>((accentColour >> shift) & 0xFF) * 1.225f + 28;
        colour |= static_cast<unsigned>(std::min(255.0f, c)) << shift;
      }
    }
  }
  rText(w.text, static_cast<float>(w.rtlMirror ? x + 39 : x + width - 39), yTop + 3, 12, colour,
        w.rtlMirror ? 0 : 2, 0.06f, w.drawKey, 3);
}

// Decides which device's names the legend shows. A lock comes first, then a VR style, then the
// last device used, which a fixed icon choice overrides. Input from no device leaves the mode as
// it was.
void Frontend::promptDevice(const FrontendInput& in) {
  if (promptsLocked) return;
  if (vrStyle >= 1) {
    promptMode = 1;
    promptStyle = vrStyle;
    return;
  }
  // The pad-driven cursor moves the pointer too, and marks its input as the
  // pad's: only a pointer moved by the mouse hides the pad's prompts.
  if (in.fromPad) {
    promptMode = 1;
    // Style 0 names no pad, so the style seen before is kept.
    if (in.padStyle != 0) promptStyle = in.padStyle;
  } else if (in.fromKeyboard || in.pointerMoved) {
    promptMode = 0;
  }
  if (buttonIcons == 0) return;
  const int forced = promptChoiceStyle(buttonIcons);
  // A negative style means the keyboard's prompts were chosen; promptStyle then keeps its value.
  promptMode = forced >= 0;
  if (forced >= 0) promptStyle = forced;
}

std::string Frontend::padKey(const std::string& word) const {
  std::string out;
  const std::vector<std::string> parts = splitWord(word);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    std::string shown = parts[i];
    for (const auto& p : kPadWords)
      if (parts[i] == p.word) shown = padInputName(p.input, promptStyle);
    out += shown;
  }
  return out;
}

// Tells whether a glyph suits a round cap; drawRPrompt uses it to decide on the box for VR names.
bool Frontend::ringKey(const std::string& glyph) const {
  if (!promptMode) return false;
  if (oneCharacter(glyph)) return true;
  if (isVrStyle(promptStyle)) return glyph == "Menu";
  for (const char* ring : {"Cross", "Circle", "Square", "Triangle", "Left", "Down", "Up", "Right"})
    if (glyph == ring) return true;
  return false;
}

// Finds an icon path for each part of a word already in the current pad's names. It is all or
// nothing: one part without a readable icon gives an empty list, so a combination is never half
// icons and half text.
std::vector<std::string> Frontend::padIconsOf(const std::string& word) const {
  if (promptIconDir.empty() || buttonStyle >= 2) return {};
  std::vector<std::string> icons;
  for (const std::string& part : splitWord(word)) {
    std::string accepted;
    // Runs at most twice: the chosen pack, then pack 1 if the choice was pack 0 and a pad is in
    // use.
    for (int pack = buttonStyle; accepted.empty(); pack = 1) {
      std::string candidate;
      if (promptMode) {
        for (int input = 0; input <= 20 && candidate.empty(); ++input)
          if (part == padInputName(input, promptStyle)) candidate = padIcon(pack, promptStyle, input);
      } else {
        candidate = keyIcon(pack, part);
      }
      if (!candidate.empty() && promptIcon(promptIconDir + "/" + candidate + ".png").ok) accepted = candidate;
      // Tolva stands in for pad icons that Plume lacks; keys never fall back.
      if (pack != 0 || !promptMode) break;
    }
    if (accepted.empty()) return {};
    icons.push_back(std::move(accepted));
  }
  return icons;
}

bool Frontend::rPadGlyph(const std::string& word, float x, float y, float r) {
  const std::vector<std::string> icons = padIconsOf(word);
  if (icons.empty()) return false;
  const float s = scale, d = 2 * r;
  const int rowsEnd = static_cast<int>(std::lround(480 * s));
  const int colsEnd = static_cast<int>(std::lround(static_cast<float>(logicalWidth) * s));
  const float n = static_cast<float>(icons.size());

  for (std::size_t i = 0; i < icons.size(); ++i) {
    const std::string& path = icons[i];
    // Centres the row of icons on x: two icons with r = 9 at x = 100 sit at 91 and 109.
    const float cx = x + (static_cast<float>(i) - (n - 1) / 2) * d;
    const bool tolva = startsWith(path, "tolva/");
    const float size = (tolva ? 1.3f : 1.25f) * d;
    const PromptIcon* picture = &promptIcon(promptIconDir + "/" + path + ".png");
    unsigned tint = 0xFFFFFF;
    bool outline = false, shadow = false, stretch = false;
    float brighten = 0;
    if (tolva) {
      const std::size_t slash = path.find('/', 6);
      // Above 64 canvas pixels the larger drawing is used if it can be read: "tolva/a/b" is looked
      // up as "tolva/a/double/b". The search starts at 6, just past "tolva/".
      if (size * s > 64 && slash != std::string::npos) {
        std::string twice = path.substr(0, slash);
        twice.append("/double").append(path, slash, std::string::npos);
        const PromptIcon& large = promptIcon(promptIconDir + "/" + twice + ".png");
        if (large.ok) picture = &large;
      }
      tint = kGlyphInk;
    } else {
      outline = iconOutline != 0;
      brighten = outline ? 0.28f : 0.0f;
      shadow = stretch = startsWith(path, "plume/switch/");
    }
    if (!picture->ok) continue;
    const PromptIcon& icon = *picture;

    // One pass: the picture's alpha (and, for the icon itself, its colour)
    // supersampled into the square of side `side` at (left, top).
    auto pass = [&](float left, float top, float side, float factor, bool own, unsigned colour) {
      // Samples per pixel side follow how far the picture is shrunk: 128 picture pixels over 46.8
      // canvas pixels give 2.7, so 3 by 3 samples. The limit of 4 bounds the work.
      const int ss = std::clamp(static_cast<int>(std::ceil(static_cast<float>(icon.width) / (s * side))), 1, 4);
      const int r0 = std::max(0, static_cast<int>(top * s)), r1 = std::min(static_cast<int>((top + side) * s) + 1, rowsEnd);
      const int c0 = std::max(0, static_cast<int>(left * s)), c1 = std::min(static_cast<int>((left + side) * s) + 1, colsEnd);
      for (int py = r0; py < r1; ++py)
        for (int px = c0; px < c1; ++px) {
          float alpha = 0, sum[3] = {0, 0, 0};
          for (int b = 0; b < ss; ++b)
            for (int a = 0; a < ss; ++a) {
              const float u = ((static_cast<float>(px) + (static_cast<float>(a) + 0.5f) / static_cast<float>(ss)) / s - left) / side;
              const float v = ((static_cast<float>(py) + (static_cast<float>(b) + 0.5f) / static_cast<float>(ss)) / s - top) / side;
              if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
              const int tx = std::min(static_cast<int>(u * static_cast<float>(icon.width)), icon.width - 1);
              const int ty = std::min(static_cast<int>(v * static_cast<float>(icon.height)), icon.height - 1);
              const std::uint8_t* t = icon.rgba.data() + (std::size_t(ty) * std::size_t(icon.width) + std::size_t(tx)) * 4;
              const float ta = t[3] / 255.0f;
              alpha += ta;
              // Colours are weighted by alpha and divided by its sum later, so the hidden colour
              // of transparent pixels does not tint the edges.
              for (int c = 0; c < 3; ++c) sum[c] += t[c] * ta;
            }
          if (alpha <= 0) continue;
          unsigned shade = colour;
          if (own) {
            shade = 0;
            for (int c = 0; c < 3; ++c) {
              float v = sum[c] / alpha;
              // Spreads the brighter tones: 150 becomes 215, and about 168 upwards reaches 255.
              if (stretch && v > 100) v = std::min(255.0f, (v - 100) * 2.3f + 100);
              v *= static_cast<float>((tint >> (16 - 8 * c)) & 0xFF) / 255.0f;
              v += (255 - v) * brighten;
              shade |= static_cast<unsigned>(std::clamp(v, 0.0f, 255.0f)) << (16 - 8 * c);
            }
          }
          rBlend(px, py, shade, factor * alpha / static_cast<float>(ss * ss));
        }
    };
    const float left = cx - size / 2, top = y - size / 2;
    // Back to front: a shadow shifted by 7 % of the size, the silhouette enlarged to 1.14 times as
    // a rim, then the icon itself over both.
    if (shadow) pass(left + 0.07f * size, top + 0.07f * size, size, 0.6f, false, 0);
    if (outline) pass(cx - 0.57f * size, y - 0.57f * size, 1.14f * size, 0.8f, false, 0xE8DCD0);
    pass(left, top, size, 1, true, 0);
  }
  return true;
}

// Draws a symbol from distance formulas, so it stays sharp at any scale. It returns false with
// nothing drawn for other names, and the caller writes those as text. Arrow words match for keys
// as well as pads.
bool Frontend::rPadSymbol(const std::string& glyph, float x, float y, float r) {
  const bool vr = promptMode && isVrStyle(promptStyle);
  enum Shape { kNone, kMenu, kArrow, kFace } shape = kNone;
  unsigned colour = kGlyphInk;
  if (glyph == "Menu" && vr) shape = kMenu;
  if (glyph == "Left" || glyph == "Down" || glyph == "Up" || glyph == "Right") shape = kArrow;
  for (const auto& f : kFaceButtons)
    if (glyph == f.name) shape = kFace, colour = f.colour;
  if (shape == kNone) return false;

  const float s = scale, u = 0.42f * r, t = 0.46f * r;
  // The triangle: half-side a, centred 0.12 t below the point, apex up.
  const float a = 1.05f * t, ty = 0.12f * t, circum = 2 * a / std::sqrt(3.0f);
  const float apexY = ty - circum, baseY = ty + circum / 2;
  const int r0 = std::max(0, static_cast<int>((y - r) * s));
  const int r1 = std::min(static_cast<int>((y + r) * s) + 1, static_cast<int>(std::lround(480 * s)));
  const int c0 = std::max(0, static_cast<int>((x - r) * s));
  const int c1 = std::min(static_cast<int>((x + r) * s) + 1, static_cast<int>(std::lround(static_cast<float>(logicalWidth) * s)));
  for (int py = r0; py < r1; ++py)
    for (int px = c0; px < c1; ++px) {
      const float dx = (static_cast<float>(px) + 0.5f) / s - x, dy = (static_cast<float>(py) + 0.5f) / s - y;
      float cover = 0;
      if (shape == kMenu) {
        float d = 1e9f;
        for (const float c : {-0.3f * r, 0.0f, 0.3f * r}) d = std::min(d, roundBox(dx, dy - c, 0.42f * r, 0.075f * r, 0));
        // Turns distance into coverage over one canvas pixel: full half a pixel inside the edge,
        // half on it, none half a pixel outside.
        cover = clamp01((0.5f / s - d) * s);
      } else if (shape == kArrow) {
        // K runs against the arrow's direction, M across it.
        float k = dx, m = dy;
        if (glyph == "Right") k = -dx;
        if (glyph == "Up") k = dy, m = dx;
        if (glyph == "Down") k = -dy, m = dx;
        // The wedge's tip lies at k = -u and its flat back at k = 0.6 u, where it is u to each
        // side. 1.887 is the length of (1.6, 1), which turns the slanted sides' value into a true
        // distance.
        const float d = std::max((1.6f * std::fabs(m) - (u + k)) / 1.887f, k - 0.6f * u);
        cover = clamp01((0.5f / s - d) * s);
      } else {
        float d = 0;
        if (glyph == "Circle") {
          d = std::fabs(std::hypot(dx, dy) - t);
        } else if (glyph == "Square") {
          d = std::fabs(std::max(std::fabs(dx), std::fabs(dy)) - 0.85f * t);
        } else if (glyph == "Cross") {
          d = std::min(segmentDistance(dx, dy, -t, -t, t, t), segmentDistance(dx, dy, -t, t, t, -t));
        } else {
          d = std::min({segmentDistance(dx, dy, 0, apexY, a, baseY), segmentDistance(dx, dy, a, baseY, -a, baseY),
                        segmentDistance(dx, dy, -a, baseY, 0, apexY)});
        }
        // The face symbols are outlines: 0.45 is half the stroke's width, so lines are about 0.9
        // units thick.
        cover = clamp01((0.5f / s + 0.45f - d) * s);
      }
      if (cover > 0) rBlend(px, py, colour, cover);
    }
  return true;
}

void Frontend::rKeyCap(float x, float y, float w, float h, bool circular) {
  const float s = scale, cx = x + w / 2, cy = y + h / 2;
  auto distance = [&](float px, float py) {
    // The circle takes its radius from the height alone, so a round cap needs w equal to h to fill
    // its rectangle.
    return circular ? std::hypot(px - cx, py - cy) - h / 2 : roundBox(px - cx, py - cy, w / 2, h / 2, 3);
  };
  const int r0 = std::max(0, static_cast<int>((y - 4) * s));
  const int r1 = std::min(static_cast<int>(std::lround(480 * s)), static_cast<int>((y + h + 6) * s));
  const int c0 = std::max(0, static_cast<int>((x - 4) * s));
  const int c1 = std::min(static_cast<int>(std::lround(static_cast<float>(logicalWidth) * s)), static_cast<int>((x + w + 6) * s));
  for (int py = r0; py < r1; ++py)
    for (int px = c0; px < c1; ++px) {
      const float X = (static_cast<float>(px) + 0.5f) / s, Y = (static_cast<float>(py) + 0.5f) / s;
      // The shadow is the cap's shape moved right and down, fading out 2 units beyond its edge.
      // The wider margins of the pixel range leave room for it.
      const float drop = distance(X - 0.8f, Y - 1.4f);
      if (drop < 2) rBlend(px, py, 0, clamp01((2 - drop) * 0.25f) * 0.7f);
      const float d = distance(X, Y);
      if (d < 1 / s) rBlend(px, py, 0x120A09, clamp01((1 / s - d) * s) * 0.78f);
      // Centres the rim half a unit inside the edge, so the light line covers the cap's outermost
      // unit. It is blended last, over shadow and fill.
      const float e = std::fabs(d + 0.5f);
      if (e < 0.5f + 1 / s) rBlend(px, py, 0xECE4DC, clamp01((0.5f + 1 / s - e) * s) * 0.95f);
    }
}

}  // namespace vesk::game
