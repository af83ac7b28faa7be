// Classic text: the PC edition's sprite font (its variants, glyph numbers,
// measuring and drawing, the small centred line), the TrueType fallback for
// scripts the sprite font lacks, the table of the PC edition's menu labels,
// the overflow check of the language tools and the recording of a page's
// texts for the translators.
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/page_canvas.h"
#include "lang/language.h"
#include "lang/line_break.h"
#include "render/text/bidi.h"
#include "render/text/ttf_text.h"
#include "render/text/utf8.h"

namespace vesk::game {

namespace {

// The PC edition's menu labels by number; their English texts are also the
// keys under which they are translated.
constexpr const char* kLabels[] = {
    "Main Menu",
    "Arcade",
    "PC Mode",
    "Kids",
    "Profiles",
    "Ranking",
    "Options",
    "Quit",
    "Are you sure?",
    "Yes",
    "No",
    "Options",
    "Difficulty",
    "Life",
    "Continues",
    "Sight Speed",
    "Sight Graphic",
    "Auto Reload",
    "Blood Color",
    "Sound FX",
    "Controller Config",
    "Sound Effects",
    "Music",
    "Very Easy",
    "Easy",
    "Normal",
    "Hard",
    "Very Hard",
    "Green",
    "Red",
    "Yellow",
    "Blue",
    "Purple",
    "None",
    "Stereo",
    "Mono",
    "Exit",
    "On",
    "Off",
    "Mouse",
    "Keyboard 1",
    "Keyboard 2",
    "Joystick 1",
    "Joystick 2",
    "Lightgun 1",
    "Lightgun 2",
    "Shoot",
    "Reload",
    "Up",
    "Down",
    "Left",
    "Right",
    "1P",
    "2P",
    "Button 1",
    "Button 2",
    "Button 3",
    "Button 4",
    "Button 5",
    "Button 6",
    "Button 7",
    "Button 8",
    " ",
    "-",
    "Next",
    "Last",
    "Boss Mode",
    "High Scores",
    "Arcade Mode",
    "Chariot Boss",
    "Hangedman Boss",
    "Hermit Boss",
    "Magician Boss",
    "All Bosses",
    "Congratulations!",
    "You have a high score.",
    "Please enter your name:",
    "Player 1",
    "Player 2",
    "Start",
    "No Player",
    "Hit Points:",
    "Chamber:",
    "Bullet Damage:",
    "Reload Time:",
    "Hit Size:",
    "Short",
    "Long",
    "Low",
    "Medium",
    "High",
    "Small",
    "Large",
    "Resolution",
    "Continue",
    "PAUSED",
    "Calibrate Gun",
    "Gun Calibration",
    "First shot calibrates",
    "Start button restarts",
};
// Labels are addressed by position, so an entry added or dropped in the middle would shift the
// later ones. The count catches that, but not two entries swapped.
static_assert(std::size(kLabels) == 100);

// The font bits of a text style, tried in this order: a style holding every
// bit of `all` and, when `any` is not 0, one of `any` uses the variant whose
// glyphs start at sprite `first` (0: no sprite font, every character 8 wide);
// `reference` is its letter A, whose height is the line's.
struct FontRow {
  std::uint32_t all, any;
  int first, reference;
};
constexpr std::uint32_t kSmallFont = 0x800000;
constexpr std::uint32_t kFixedWidth = 0x1000000 | 0x2000000;
// The first match wins, so order matters. The dimmed row stands before the lit one, which keeps a
// dimmed line dimmed while hovered, and the lit row stands before plain 0x20000, which would match
// it as well.
constexpr FontRow kFonts[] = {
    {0x20000 | 0x80000, 0, 2, 35},             // variant 1
    {0x10000, 0, 254, 287},                    // variant 2
    {0x20000, Hovered | 0x4000000, 572, 605},  // variant 3, lit
    {0x20000, 0, 413, 446},                    // variant 3
    {0x400000, 0, 731, 764},                   // variant 4
    {kSmallFont, 0, 890, 923},                 // the small font
    {0, kFixedWidth, 0, 0},                    // no sprite font
};

const FontRow* fontOf(unsigned style) {
  for (const FontRow& row : kFonts)
    if ((style & row.all) == row.all && (!row.any || (style & row.any))) return &row;
  return nullptr;
}

// Sprite 0 stands in when no row matches, and for the fixed-width row too.
int referenceSprite(unsigned style) {
  const FontRow* row = fontOf(style);
  return row ? row->reference : 0;
}

bool translating(bool noTranslate) { return !noTranslate && lang::on(); }

// Each sequence well formed: a lead byte, then as many continuation bytes as
// it announces, none cut off by the end.
bool validUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t more = lead < 0x80             ? 0
                             : (lead & 0xE0) == 0xC0 ? 1
                             : (lead & 0xF0) == 0xE0 ? 2
                             : (lead & 0xF8) == 0xF0 ? 3
                                                     : 4;  // not a lead byte
    // i + more is the index of the sequence's last byte, so it has to lie inside the text. E2 82
    // on its own gives more = 2 with size 2 and fails here, before the loop below could read past
    // the end.
    if (more == 4 || i + more >= text.size()) return false;
    for (std::size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

// Applied in integers: a channel of 255 becomes 255 * 26216 / 65536 = 102.
constexpr int kDim = 26216;  // of 65536: dimmed text at about 0.4

}  // namespace

// Gives the English text, which measure and drawText translate themselves; an id outside the table
// gives an empty string.
std::string Frontend::label(int id) {
  return id >= 0 && id < static_cast<int>(std::size(kLabels)) ? kLabels[id] : "";
}

// 0 means that the style has no sprite for this byte; the callers then move on by 8 without
// drawing.
int Frontend::glyph(unsigned char c, unsigned style) const {
  const FontRow* row = fontOf(style);
  if (!row || !row->first) return 0;
  if (c >= 32 && c <= 126) return row->first + c - 32;
  // The second range follows the first without a gap: 126 is first + 94 and 191 is first + 95. A
  // variant thus takes 159 sprites, 413 to 571 for plain 0x20000, with the lit one starting at
  // 572.
  if (c >= 191 && c <= 254) return row->first + c - 96;
  return 0;
}

// Turns UTF-8 into one byte per character, as glyph expects: a code point below 256 keeps its
// number (U+00E9 becomes byte 233) and a higher one becomes '?'.
std::string Frontend::pcBytes(const std::string& text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::uint32_t cp = render::utf8Next(text, pos);
    out += cp < 256 ? static_cast<char>(cp) : '?';
  }
  return out;
}

// The TrueType size whose capitals match the sprite line's height h, but at least 9, or 12 for the
// small font. ttfDraw repeats this calculation, so the two have to stay in step or text would be
// placed by a width it is not drawn with.
float Frontend::classicEm(unsigned style, int h, const render::TtfText* font) {
  return std::max(lang::pxForCap(static_cast<float>(std::max(h, 1)), font),
                  (style & kSmallFont) ? 12.0f : 9.0f);
}

// For text not yet translated. A caller that has already translated its text uses measureRaw,
// which takes it as it stands.
void Frontend::measure(const std::string& text, unsigned style, int& w, int& h) {
  measureRaw(translating(noTranslate) ? lang::tr(text) : text, style, w, h);
}

void Frontend::measureRaw(const std::string& text, unsigned style, int& w, int& h) {
  // The height comes from the sprite letter A even when a TrueType face supplies the width, so the
  // line height does not depend on the script.
  h = menuSprites.height(referenceSprite(style));
  if (const render::TtfText* font = lang::fontFor(text)) {
    w = static_cast<int>(std::ceil(font->width(text, classicEm(style, h, font))));
    return;
  }
  const std::string bytes = lang::plain(text) ? text : pcBytes(text);
  if (style & kFixedWidth) {
    w = 8 * static_cast<int>(bytes.size());
    return;
  }
  w = 0;
  for (const char c : bytes) {
    // A glyph takes its width plus a gap of 1, a space or missing glyph takes 8. drawText advances
    // by the same amounts; if one changed alone, centred and right-aligned text would be
    // misplaced.
    const int g = c == ' ' ? 0 : glyph(static_cast<unsigned char>(c), style);
    w += g ? menuSprites.width(g) + 1 : 8;
  }
}

// Settles the final text first, then its width and font, then its place, and draws last. Each
// stage uses the result of the one before, so a step that changes the text has to come before
// measuring.
void Frontend::drawText(Widget& w) {
  int bx = 0, by = 0, bw = 0, bh = 0;
  absRect(&w, bx, by, bw, bh);
  std::string text = (w.flags & UsesId) ? label(w.id) : w.text;
  if (translating(noTranslate) && !w.preTranslated) text = lang::tr(text);
  const bool mirror = w.rtlMirror && lang::rtl();
  // In a mirrored right-to-left line the trailing arrow changes side and direction: "Open >"
  // becomes "< Open". A text that is nothing but " >" is left alone.
  if (mirror && text.size() > 2 && text.compare(text.size() - 2, 2, " >") == 0)
    text = "< " + text.substr(0, text.size() - 2);

  int tw = 0, th = 0;
  measureRaw(text, w.flags, tw, th);
  const render::TtfText* font = lang::fontFor(text);
  // Sprites are drawn at their own size, so a text too wide for its limit moves to a TrueType face
  // if the widget allows it. When there is no such face, the sprites are drawn at full width.
  if (!font && w.fitWithTrueType && w.maxTextWidth > 0 && w.maxTextWidth < tw) {
    font = lang::anyFont();
    if (font) tw = static_cast<int>(std::ceil(font->width(text, classicEm(w.flags, th, font))));
  }
  float narrow = 1.0f;
  if (font) {
    if (w.textScale < 1.0f) {
      tw = static_cast<int>(std::ceil(static_cast<float>(tw) * w.textScale));
      narrow = w.textScale;
    }
    // The two reductions multiply: a width of 120 with textScale 0.5 becomes 60, and a limit of 30
    // then makes narrow 0.5 * 30 / 60 = 0.25. It scales the font size, so the letters get lower as
    // well as narrower.
    if (w.maxTextWidth > 0 && w.maxTextWidth < tw) {
      narrow = narrow * static_cast<float>(w.maxTextWidth) / static_cast<float>(tw);
      tw = w.maxTextWidth;
    }
  }

  // Mirroring swaps left and right alignment; a centred text stays centred.
  const bool right = ((w.flags & AlignRight) != 0) != mirror;
  int x = bx + ((w.flags & CentreX) ? (bw - tw) / 2 : right ? bw - tw : 0);
  const int y = by + ((w.flags & CentreY) ? (bh - th) / 2 : (w.flags & AlignBottom) ? bh - th : 0);
  // Checked before the conversion below, since single bytes above 127 would be reported as
  // malformed UTF-8.
  if (shotCheck) langOverflow(text, x, tw, bw);
  if (!font && !lang::plain(text)) text = pcBytes(text);

  // With a tint, the pixels the text may touch are kept to find what it drew.
  const int stride = logicalWidth;
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int rightEdge = std::min(x + tw + 2, stride), bottom = std::min(y + th + 2, 480);
  // The direct pixel access below needs a canvas of at least logicalWidth by 480; on a smaller one
  // the text is drawn without its tint.
  const bool tinted = w.tint && canvas && canvas->size() >= std::size_t(stride) * 480 * 4;
  std::vector<std::uint8_t> before;
  if (tinted)
    for (int row = top; row < bottom; ++row)
      for (int col = left; col < rightEdge; ++col) {
        const std::uint8_t* p =
            canvas->data() + (std::size_t(row) * std::size_t(stride) + std::size_t(col)) * 4;
        before.insert(before.end(), p, p + 4);
      }

  if (font) {
    ttfDraw(text, w.flags, x, y, th, narrow, false, font);
  } else {
    const FontRow* row = fontOf(w.flags);
    const bool small = row && row->all == kSmallFont;
    for (const char c : text) {
      const int g = c == ' ' ? 0 : glyph(static_cast<unsigned char>(c), w.flags);
      if (!g) {
        x += 8;
        continue;
      }
      if (small && c == ')')
        drawMirrored(g, x, y);
      else
        blit(g, x, y);
      x += menuSprites.width(g) + 1;
    }
  }

  if (!tinted) return;
  const std::uint32_t red = (w.tint >> 16) & 0xFF, green = (w.tint >> 8) & 0xFF,
                      blue = w.tint & 0xFF;
  // k steps through the saved pixels in the order they were stored, so both pairs of loops need
  // the same bounds.
  std::size_t k = 0;
  for (int row = top; row < bottom; ++row)
    for (int col = left; col < rightEdge; ++col, k += 4) {
      std::uint8_t* p =
          canvas->data() + (std::size_t(row) * std::size_t(stride) + std::size_t(col)) * 4;
      // A pixel that drawing left unchanged is background and keeps its colour.
      if (std::equal(p, p + 4, before.begin() + std::ptrdiff_t(k))) continue;
      // The brightest channel serves as the strength of the tint, which keeps soft edges and dark
      // outlines: a peak of 102 gives m = 0.4, so a tint channel of 128 becomes 51.
      const double m = std::max({p[0], p[1], p[2]}) / 255.0;
      p[0] = static_cast<std::uint8_t>(red * m);
      p[1] = static_cast<std::uint8_t>(green * m);
      p[2] = static_cast<std::uint8_t>(blue * m);
    }
}

// The flag is stored in the widget and stays set after the call.
void Frontend::drawTextLit(Widget& w) {
  w.flags |= Hovered;
  drawText(w);
}

// Collects the glyphs of the whole text in a coverage map, then blends shadow and colour from it
// onto the canvas. x, y and lineHeight are in page units; the map is in canvas pixels.
void Frontend::ttfDraw(const std::string& text, unsigned style, int x, int y, int lineHeight,
                       float narrow, bool dim, const render::TtfText* font) {
  if (!font || font->fonts.empty() || !canvas) return;
  const bool remake = pageLook == 2;
  // With pageLook 2 the canvas has `scale` pixels to a page unit, so positions, font size and
  // shadow are all multiplied by k.
  const double k = remake ? scale : 1.0;
  const int cw = pageCanvasW(*this), ch = pageCanvasH(*this);
  if (canvas->size() < std::size_t(cw) * std::size_t(ch) * 4) return;

  const bool small = (style & kSmallFont) != 0;
  // narrow is applied after the minimum size, so squeezed text can go below 9 or 12 and still fit
  // its limit.
  const float px = narrow *
                   std::max(small ? 12.0f : 9.0f,
                            lang::pxForCap(static_cast<float>(std::max(lineHeight, 1)), font)) *
                   static_cast<float>(k);
  const int bw = static_cast<int>(std::ceil(font->width(text, px))) + 8;
  const int bh = static_cast<int>(std::ceil(0.4 * px + 1.6 * lineHeight * k)) + 6;
  const int penLeft = static_cast<int>(std::floor(x * k));
  const int top = static_cast<int>(std::floor((y - 0.6 * lineHeight) * k));
  const int ox = penLeft - 3, oy = top - 3;
  // The baseline is the bottom of the line, counted in rows of the map. With y = 100, lineHeight =
  // 20 and k = 1, top is 88, oy is 85 and the baseline 35, which is canvas row 120.
  const int baseline = static_cast<int>(std::lround((y + lineHeight) * k)) - top + 3;
  // One map for the whole text means each canvas pixel is shaded once, and the shadow of one
  // letter cannot darken its neighbour.
  std::vector<float> cover(std::size_t(bw) * std::size_t(bh), 0.0f);

  // The pen only moves to the right, so right-to-left text is first put into the order in which it
  // is seen.
  const std::string shown = render::hasRtl(text) ? render::visual(text) : text;
  double pen = x * k;
  for (std::size_t pos = 0; pos < shown.size();) {
    const auto [face, index] = font->pick(render::utf8Next(shown, pos));
    const float unit = px / static_cast<float>(std::max(face->unitsPerEm, 1));
    const render::TtfFont::Bitmap& bitmap = face->glyph(index, unit);
    const int gx = static_cast<int>(std::floor(pen)) - penLeft + 3 + bitmap.left,
              gy = baseline + bitmap.top;
    for (int r = 0; r < bitmap.h; ++r)
      for (int c = 0; c < bitmap.w; ++c) {
        const int bx = gx + c, by = gy + r;
        if (bx < 0 || by < 0 || bx >= bw || by >= bh) continue;
        float& v = cover[std::size_t(by) * std::size_t(bw) + std::size_t(bx)];
        // Overlapping glyphs add up, capped at full coverage.
        v = std::min(
            1.0f,
            v + bitmap.pixels[std::size_t(r) * std::size_t(bitmap.w) + std::size_t(c)] / 255.0f);
      }
    // The pen keeps its fraction and is rounded down only when a glyph is placed, so rounding
    // errors do not build up along the line.
    pen += face->advance(index) * unit;
  }

  const std::uint32_t colour = fontColour(style);
  double rgb[3] = {double((colour >> 16) & 0xFF), double((colour >> 8) & 0xFF),
                   double(colour & 0xFF)};
  if (dim)
    for (double& c : rgb) c = double(int(c) * kDim / 65536);
  const int spread = std::max(1, static_cast<int>(std::lround(k)));
  // Reads outside the map count as uncovered, so the neighbour lookups below need no checks at its
  // edges.
  auto at = [&](int c, int r) {
    return c < 0 || r < 0 || c >= bw || r >= bh
               ? 0.0f
               : cover[std::size_t(r) * std::size_t(bw) + std::size_t(c)];
  };
  for (int r = 0; r < bh; ++r)
    for (int c = 0; c < bw; ++c) {
      const int cx = ox + c, cy = oy + r;
      if (cx < 0 || cy < 0 || cx >= cw || cy >= ch) continue;
      float shade = 0;
      // The small font gets a drop shadow down and to the right; the others get an outline, the
      // strongest coverage within `spread` pixels on every side.
      if (small) {
        shade = at(c - spread, r - spread);
      } else {
        for (int dr = -spread; dr <= spread; ++dr)
          for (int dc = -spread; dc <= spread; ++dc) shade = std::max(shade, at(c + dc, r + dr));
      }
      std::uint8_t* p = canvas->data() + (std::size_t(cy) * std::size_t(cw) + std::size_t(cx)) * 4;
      if (shade > 0.01f) {
        // Even a full shadow lets 15 percent through: a channel of 200 becomes 30.
        const double a = std::min(0.85 * shade, 1.0);
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(p[i] * (1 - a) + 0.5);
        // On this canvas the alpha is raised to the strength of the shadow and never lowered, so
        // pixels that were already opaque stay so.
        if (remake) p[3] = std::max<std::uint8_t>(p[3], static_cast<std::uint8_t>(a * 255));
      }
      const float own = at(c, r);
      // Comes after the shadow, so the letter covers the part of the outline beneath it.
      if (own > 0.01f) {
        const double a = std::min(own, 1.0f);
        for (int i = 0; i < 3; ++i)
          p[i] = static_cast<std::uint8_t>(rgb[i] * a + p[i] * (1 - a) + 0.5);
        if (remake) p[3] = std::max<std::uint8_t>(p[3], static_cast<std::uint8_t>(a * 255));
      }
    }
}

void Frontend::drawSmall(const std::string& text, int y, bool dim) {
  drawSmallRaw(translating(noTranslate) ? lang::tr(text) : text, y, dim);
}

void Frontend::drawSmallRaw(const std::string& text, int y, bool dim) {
  int tw = 0, th = 0;
  measureRaw(text, kSmallFont, tw, th);
  if (const render::TtfText* font = lang::fontFor(text)) {
    if (shotCheck && tw > logicalWidth - 4) langOverflow(text, 0, tw, logicalWidth);
    ttfDraw(text, kSmallFont, std::max(2, (logicalWidth - tw) / 2), y, th, 1.0f, dim, font);
    return;
  }
  const std::string bytes = lang::plain(text) ? text : pcBytes(text);
  // Spaces are drawn 4 wide here, though measured 8 wide.
  const int spaces = static_cast<int>(std::count(bytes.begin(), bytes.end(), ' '));
  // tw counts 8 for each space, so 4 per space is given back to centre what is really drawn. For
  // tw = 200 with 5 spaces on 640, x is (20 + 640 - 200) / 2 = 230, and the 180 drawn leave 230 on
  // the right too.
  int x = std::max(2, (4 * spaces + logicalWidth - tw) / 2);
  const bool canvasWhole = canvas && canvas->size() >= std::size_t(logicalWidth) * 480 * 4;
  for (const char c : bytes) {
    if (c == ' ') {
      x += 4;
      continue;
    }
    const int g = glyph(static_cast<unsigned char>(c), kSmallFont);
    if (!g) {
      x += 8;
      continue;
    }
    const int gw = menuSprites.width(g), gh = menuSprites.height(g);
    // Dimmed glyphs and the mirrored ')' are copied pixel by pixel here; the rest go through blit.
    if (dim || c == ')') {
      const std::vector<std::uint8_t> image = menuSprites.image(g);
      if (canvasWhole && gw > 0 && gh > 0 && image.size() >= std::size_t(gw) * std::size_t(gh) * 4)
        for (int r = 0; r < gh; ++r)
          for (int col = 0; col < gw; ++col) {
            const std::uint8_t* s =
                image.data() + (std::size_t(r) * std::size_t(gw) + std::size_t(col)) * 4;
            // Reading the columns from the far end flips the glyph: in one 5 wide, column 0 lands
            // at x + 4.
            const int cx = x + (c == ')' ? gw - 1 - col : col), cy = y + r;
            if (!s[3] || cy < 0 || cy > 479 || cx < 0 || cx >= logicalWidth) continue;
            std::uint8_t* d = canvas->data() +
                              (std::size_t(cy) * std::size_t(logicalWidth) + std::size_t(cx)) * 4;
            for (int i = 0; i < 3; ++i)
              d[i] = static_cast<std::uint8_t>(dim ? s[i] * kDim / 65536 : s[i]);
          }
    } else if (x + gw <= logicalWidth) {
      // A glyph that would cross the right edge is left out whole, whereas the copied ones above
      // are cut off at the edge.
      blit(g, x, y);
    }
    x += gw + 1;
  }
}

// Takes the brightest visible pixel of the variant's letter A as the text colour, so TrueType text
// matches the sprites. The result is cached under the complete style, alignment bits included.
std::uint32_t Frontend::fontColour(unsigned style) {
  const int key = static_cast<int>(style);
  if (const auto it = colourCache.find(key); it != colourCache.end()) return it->second;
  const int sprite = referenceSprite(style);
  const int w = menuSprites.width(sprite), h = menuSprites.height(sprite);
  const std::vector<std::uint8_t> image = menuSprites.image(sprite);
  std::uint32_t colour = 0xFFFFFF;
  // Starts below 0 so that even a black pixel, whose light is 0, can replace the white default.
  // White remains when the sprite has no visible pixel.
  int best = -1;
  const std::size_t pixels =
      w > 0 && h > 0 ? std::min(std::size_t(w) * std::size_t(h), image.size() / 4) : 0;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = image.data() + 4 * i;
    // Green weighs most: pure green scores 1530, pure red 765 and pure blue 255. Among equals the
    // first pixel is kept.
    const int light = 3 * p[0] + 6 * p[1] + p[2];
    if (!p[3] || light <= best) continue;
    best = light;
    colour = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
  }
  colourCache[key] = colour;
  return colour;
}

void Frontend::langOverflow(const std::string& text, int x, int width, int boxWidth) {
  const std::string where = "screen " + std::to_string(pageId) +
                            (pageTitle.empty() ? std::string() : " (" + pageTitle + ")");
  if (!validUtf8(text)) {
    // -1 marks malformed text; it cannot be mistaken for an overflow, as those are recorded from 3
    // up.
    overflows.push_back({text, -1, where});
    return;
  }
  // The worst of three overruns: past the right edge, past the left edge, and beyond the box. A
  // box without a width does not count. With x = 600, width = 60 and a page of 640, the amount is
  // 20.
  const int amount =
      std::max({x + width - logicalWidth, -x, boxWidth >= 1 ? width - boxWidth : INT_MIN});
  if (amount >= 3 && !text.empty()) overflows.push_back({text, amount, where});
}

void Frontend::recordTexts() {
  if (!lang::on()) return;
  auto record = [](const std::string& text) {
    // The translation is thrown away; the lookup is made for its recording.
    if (!text.empty()) lang::tr(text);
  };
  // Texts marked as already translated are left out, since looking them up would record a
  // translation as if it were a source text.
  for (const auto& w : widgets) {
    if (!w->preTranslated) record(w->text);
    if (w->flags & UsesId) record(label(w->id));
    record(w->help);
    record(w->value);
  }
  for (const Extra& row : rows) {
    if (!row.rawLabel) record(row.label);
    record(row.help);
    // Values and notes are computed by callbacks, so only the text for the current state is
    // recorded, while all of a row's items are.
    if (row.value) record(row.value());
    if (row.note) record(row.note());
    for (const std::string& item : row.items) record(item);
  }
  record(hintFor());
  record(rowsTitle);
  for (const std::string& name : tabNames) record(name);
}

// Returns the width the tag takes, or 0 when it does not fit, in which case no widget is made.
int Frontend::experimentalTag(Widget* parent, int x, int y, int right) {
  const std::string text = "EXPERIMENTAL";
  int tw = 0, th = 0;
  measure(text, kSmallFont, tw, th);
  if (right < x + tw) return 0;
  // Mirrors the tag inside its parent: with a parent 448 wide, x = 300 and tw = 90, it moves to
  // 58. The fit test above works with the unmirrored x and therefore has to come first.
  if (lang::rtl() && parent) x = parent->w - x - tw;
  Widget* tag = widgetNew();
  setRect(tag, x, y, tw, th);
  // The English text is stored and drawText translates it; measure has already used the
  // translation for the width.
  tag->text = text;
  tag->id = -1;
  tag->flags = kSmallFont | OwnText;
  tag->draw = &Frontend::drawText;
  if (parent) addChild(parent, tag);
  return tw;
}

}  // namespace vesk::game
