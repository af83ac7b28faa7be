// The typing HUD's font and pictures: the game's text glyphs read from the
// emulated memory, the word-box and grade-box pictures, lines of text with
// an outline, and the cache of overlays that show them.
#include "game/typing/typing_hud.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "game/hud/hud_layout.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

// Shared by every HUD instance: loadFont fills it once, and hasGlyph, stamp and textImage read it
// afterwards. Until loaded is set hasGlyph answers false, so all text falls back to the debug
// font.
TypingFont gFont;

// Set anew at the start of each draw, before box pictures are looked up. labelImage reads it for
// the picture's size and labelKey puts it in the key, so a change makes the boxes again.
bool TypingHud::shadow = false;
bool TypingHud::liveLine = false;
std::uint64_t TypingHud::boxStats[3] = {};
double TypingHud::cover[3][5] = {};

namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kPlain = {240, 240, 230}, kTypedRed = {230, 60, 40}, kNext = {255, 230, 60},
              kSuffix = {150, 150, 150};
constexpr Rgb kBorderLocked = {225, 35, 25}, kBorderUrgent = {250, 220, 40}, kBorderCalm = {60, 220, 70};
constexpr Rgb kTrack = {60, 20, 20}, kBarHigh = {90, 220, 40}, kBarMid = {230, 200, 40}, kBarLow = {255, 60, 40};
constexpr std::uint8_t kShadowAlpha = 140, kInsideAlpha = 225;
constexpr Rgb kInside = {6, 6, 8};
constexpr std::uint8_t kOutline[4] = {20, 12, 6, 230};
// A text this long or longer is split in two at the space nearest its middle.
constexpr std::size_t kSplitBytes = 23;
// Must equal the constant of the same name in typing_hud_boxes.cpp: draw sets this kind on a label
// to ask labelImage for a grade picture.
constexpr int kGradeKind = 4;
// A line step is the 8 rows of a glyph plus 3 free rows; the mark under the next letter is drawn
// in the first free one.
constexpr int kCell = 8, kLineStep = 11;

// A 5-bit colour component as the text tiles show it.
int level5(int c) { return c < 8 ? 0 : ((c * 255 / 31) - 64) * 255 / 191; }

// Debug print: first which of the characters 33 to 126 have a glyph, then each wanted character as
// 8 rows of colour indices. Only the last digit of an index is shown, so 12 prints as 2, while a
// dot is index 0. Bytes from 128 up are skipped because the table ends there.
void printFont(const char* wanted) {
  std::string have, missing;
  for (int c = 33; c <= 126; ++c) (gFont.has[c] ? have : missing).push_back(char(c));
  std::printf("QWEL font: game glyphs for:%s\nQWEL font: missing:%s\n", have.c_str(), missing.c_str());
  for (const char* p = wanted; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 128) continue;
    for (int row = 0; row < 8; ++row) {
      char line[9] = {};
      for (int col = 0; col < 8; ++col) {
        const int n = gFont.pixels[c][row][col];
        line[col] = n == 0 ? '.' : char('0' + n % 10);
      }
      std::printf("%s\n", line);
    }
    std::printf("\n");
  }
}

// A character queued for stamping from the game font once the renderer is
// done with the surface.
struct Glyph {
  int x = 0, y = 0;
  char ch = 0;
  std::uint8_t r = 0, g = 0, b = 0;
};

// Draws onto a surface through the software renderer with blending off, so
// each fill replaces what is under it, alpha included.
class Painter {
 public:
  // When no renderer can be made r_ stays null and every drawing call returns without effect;
  // callers can ask ok().
  explicit Painter(SDL_Surface* s) : r_(SDL_CreateSoftwareRenderer(s)) {
    if (r_) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  }
  ~Painter() { finish(); }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  bool ok() const { return r_ != nullptr; }
  void fill(float x, float y, float w, float h, const Rgb& c, std::uint8_t a) {
    if (!r_) return;
    const SDL_FRect rect{x, y, w, h};
    SDL_SetRenderDrawColor(r_, c[0], c[1], c[2], a);
    SDL_RenderFillRect(r_, &rect);
  }
  void clear() {
    if (!r_) return;
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
  }
  // The character rule: the game glyph when there is one (queued), else
  // the debug font at once.
  void character(int x, int y, char ch, const Rgb& c) {
    // Game glyphs only join the queue here, since they are written straight into the pixels by
    // stamp, which must wait until finish has run.
    if (TypingHud::hasGlyph(ch)) {
      glyphs.push_back({x, y, ch, c[0], c[1], c[2]});
      return;
    }
    debug(x, y, ch, c);
  }
  void debug(int x, int y, char ch, const Rgb& c) {
    if (!r_) return;
    const char text[2] = {ch, 0};
    SDL_SetRenderDrawColor(r_, c[0], c[1], c[2], 255);
    SDL_RenderDebugText(r_, float(x), float(y), text);
  }
  // Presenting flushes the drawing the renderer still holds back, so the surface is complete
  // afterwards. Clearing r_ makes a second call, such as the destructor's, do nothing. The surface
  // must outlive this call.
  void finish() {
    if (!r_) return;
    SDL_RenderPresent(r_);
    SDL_DestroyRenderer(r_);
    r_ = nullptr;
  }

  std::vector<Glyph> glyphs;

 private:
  SDL_Renderer* r_;
};

// Stamps the queued game glyphs into the locked surface, clipped to it.
void stamp(SDL_Surface* s, const std::vector<Glyph>& glyphs) {
  // The renderer must be finished before this runs, or its pending fills could land over the
  // glyphs.
  if (glyphs.empty() || !SDL_LockSurface(s)) return;
  auto* px = static_cast<std::uint8_t*>(s->pixels);
  for (const Glyph& g : glyphs) {
    const auto c = static_cast<unsigned char>(g.ch);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        // The index stays below 128 because only characters that passed hasGlyph are queued.
        const int n = gFont.pixels[c][row][col];
        const int x = g.x + col, y = g.y + row;
        if (n == 0 || x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
        // The palette gives brightness only and the hue comes from the caller's colour: red 200 at
        // level 89 becomes 200 * 89 / 255 = 69. Index 0 was skipped above, so the box shows
        // through between strokes.
        const int L = gFont.levels[n];
        std::uint8_t* p = px + y * s->pitch + x * 4;
        p[0] = std::uint8_t(g.r * L / 255);
        p[1] = std::uint8_t(g.g * L / 255);
        p[2] = std::uint8_t(g.b * L / 255);
        p[3] = 255;
      }
  }
  SDL_UnlockSurface(s);
}

// The surface's pixels with each one repeated as a scale x scale block.
std::vector<std::uint8_t> scaled(const SDL_Surface* s, int scale) {
  // The source is stepped by its pitch, which may be wider than a row of pixels, while the result
  // is packed without gaps. At scale 3, output columns 0 to 2 all read source column 0.
  const int w = s->w * scale, h = s->h * scale;
  std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4);
  const auto* px = static_cast<const std::uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      std::memcpy(&out[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4],
                  px + (y / scale) * s->pitch + (x / scale) * 4, 4);
  return out;
}

Rgb gradeColour(char g) {
  switch (g) {
    case 'S': return {255, 200, 40};
    case 'A': return {90, 200, 255};
    case 'B': return {80, 220, 90};
    case 'C': return {235, 235, 225};
    case 'D': return {150, 150, 150};
    default: return {200, 60, 50};
  }
}

// The lines of a word box: one, or two split after the space nearest the
// middle of a long text.
std::vector<std::string> boxLines(const std::string& text) {
  const std::size_t n = text.size();
  std::size_t split = std::string::npos, best = std::string::npos;
  // Position p stops at n - 2, so at least one byte follows the space and neither line is empty.
  // With 24 bytes and spaces at 8 and 14 the distances from 12 are 4 and 2, so the split falls at
  // 14. On a tie the earlier space wins.
  if (n >= kSplitBytes)
    for (std::size_t p = 1; p + 2 <= n; ++p) {
      if (text[p] != ' ') continue;
      const std::size_t d = p > n / 2 ? p - n / 2 : n / 2 - p;
      if (d < best) {
        best = d;
        split = p;
      }
    }
  if (split == std::string::npos) return {text};
  // The space stays at the end of the first line, so the two lines together hold every byte of the
  // text. labelImage counts on this when it compares positions with the typed count.
  return {text.substr(0, split + 1), text.substr(split + 1)};
}

}  // namespace

void TypingHud::loadFont(const Runtime& rt) {
  // Later calls cost only this test, so draw can call it each frame. The flag is set at the very
  // end, so a return for unmapped pages leaves it false and the next call tries again.
  if (gFont.loaded) return;
  const port::Mem& mem = rt.mem;
  const std::uint32_t source = mem.host(hud::kTextTiles)   ? hud::kTextTiles
                               : mem.host(hud::kTilePages) ? hud::kTilePages
                                                           : 0;
  if (source == 0 || !mem.host(hud::kTextColours)) return;
  for (std::uint32_t j = 0; j < 128; ++j) {
    gFont.has[j] = false;
    for (std::uint32_t r = 0; r < 8; ++r) {
      // A glyph takes 32 bytes, 4 for each row, and each pixel is 4 bits.
      const std::uint32_t word = mem.peek<std::uint32_t>(source + 32 * j + 4 * r);
      for (int half = 0; half < 2; ++half) {
        // The low half-word holds the left four pixels, and within a half the highest 4 bits come
        // first. The word 0x56781234 therefore gives the row 1 2 3 4 5 6 7 8.
        const std::uint32_t bits = (word >> (16 * half)) & 0xFFFF;
        for (int k = 0; k < 4; ++k) {
          const auto n = std::uint8_t((bits >> (12 - 4 * k)) & 0xF);
          gFont.pixels[j][r][4 * half + k] = n;
          if (n != 0) gFont.has[j] = true;
        }
      }
    }
  }
  for (std::uint32_t i = 0; i < 16; ++i) {
    const std::uint16_t c = mem.peek<std::uint16_t>(hud::kTextColours + 2 * i);
    // The strongest of the three 5-bit components becomes the brightness. level5 maps 8 to 1, 16
    // to 89 and 31 to 255, and everything below 8 to 0.
    gFont.levels[i] = std::uint8_t(std::max({level5(c & 31), level5((c >> 5) & 31), level5((c >> 10) & 31)}));
  }
  // Whatever the tile for the space holds, it must count as missing, so that textImage leaves a
  // gap and the other pictures go through the debug font.
  gFont.has[static_cast<unsigned char>(' ')] = false;
  gFont.loaded = true;
  if (const char* wanted = std::getenv("VESK_QWEL_FONT")) printFont(wanted);
}

bool TypingHud::hasGlyph(char c) {
  // The unsigned cast keeps bytes from 128 up from becoming negative indices; they fail the range
  // test before the table is read.
  const auto u = static_cast<unsigned char>(c);
  return u < 128 && gFont.loaded && gFont.has[u];
}

// Works out the layout at scale 1, paints box and bar through the renderer, stamps the queued
// glyphs over them, and enlarges the result last. w and h are the enlarged size.
std::vector<std::uint8_t> TypingHud::labelImage(const Typing::Label& l, int scale, int& w, int& h) {
  scale = std::max(scale, 1);
  w = h = 0;
  const bool grade = l.kind == kGradeKind;
  std::vector<std::string> lines;
  std::string suffix;
  int M = 0, B = 0, T = 0;
  bool twoRow = false;
  if (grade) {
    lines = {"RANK " + l.text};
  } else {
    lines = boxLines(l.text);
    if (l.extraWords > 0) suffix = " +" + std::to_string(l.extraWords);
    // A single line of two or more bytes gets a second row below it that shows only what is still
    // to be typed.
    twoRow = lines.size() == 1 && l.text.size() >= 2;
    M = l.quick ? 3 : 4;
  }
  // A negative value means that there is no such timer. The window timer wins when both run, and
  // its bar is 3 pixels high instead of 2.
  B = l.windowLeft >= 0 ? 3 : l.attackLeft >= 0 ? 2 : 0;
  std::size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  int W0 = 0, H0 = 0;
  if (grade) {
    W0 = 8 * int(longest) + 2;
    H0 = 10;
  } else {
    // Two rows take 8 + 3 + 8 = 19 pixels, one row takes 8. An unlocked "cat" with margin 4 gives
    // a box 2 * 4 + 2 + 24 = 34 wide and 2 * 4 + 2 + 19 = 29 high; a 3-pixel bar adds 5.
    T = twoRow ? 19 : kLineStep * int(lines.size()) - 3;
    W0 = 2 * M + 2 + 8 * int(longest + suffix.size());
    H0 = 2 * M + 2 + T;
  }
  if (B != 0) H0 += B + 2;
  const bool shadowed = shadow && !grade;
  // The shadow is the same rectangle moved one pixel right and down, so the picture grows by one
  // pixel each way.
  const int pw = shadowed ? W0 + 1 : W0, ph = shadowed ? H0 + 1 : H0;

  SDL_Surface* surface = SDL_CreateSurface(pw, ph, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  {
    Painter paint(surface);
    paint.clear();
    if (!grade) {
      if (shadowed) paint.fill(1, 1, float(W0), float(H0), {0, 0, 0}, kShadowAlpha);
      const Rgb& border = l.locked ? kBorderLocked : (l.urgent || l.quick) ? kBorderUrgent : kBorderCalm;
      paint.fill(0, 0, float(W0), float(H0), border, 255);
      // With blending off this replaces all but the outermost pixel of the border fill, which
      // leaves a frame one pixel wide.
      paint.fill(1, 1, float(W0 - 2), float(H0 - 2), kInside, kInsideAlpha);
    }
    // The distance from the edge to the text, used across and down alike: frame plus margin for a
    // box, one free pixel for a grade.
    const int X0 = grade ? 1 : M + 1;
    const char initial = l.text.empty() ? '?' : char(std::toupper(static_cast<unsigned char>(l.text[0])));
    std::size_t offset = 0;  // the text position of the line's first byte
    int firstX = X0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      const int top = X0 + kLineStep * int(i);
      // Centres the line under the longest one: each missing byte moves it by 4, half a cell.
      const int x = X0 + 4 * int(longest - line.size());
      if (i == 0) firstX = x;
      for (std::size_t k = 0; k < line.size(); ++k) {
        const int cx = x + kCell * int(k);
        // Position in the whole text, so typed can be compared across both lines: after a first
        // line of 15 bytes the second begins at 15.
        const std::size_t pos = offset + k;
        if (grade) {
          paint.character(cx, top, line[k], k + 1 == line.size() ? gradeColour(line[k]) : kPlain);
        } else if (l.quick) {
          paint.character(cx, top, initial, kPlain);
        } else if (twoRow) {
          paint.character(cx, top, line[k], kPlain);
          // The remaining letters keep their own columns: after one typed letter of "cat" the
          // lower row shows "at" shifted one cell right, with the "a" highlighted if the box is
          // locked.
          if (pos >= l.typed)
            paint.character(cx, top + kLineStep, line[k], pos == l.typed && l.locked ? kNext : kPlain);
        } else if (pos < l.typed) {
          // A typed space is drawn as an underscore, since a blank cell could not show the typed
          // colour.
          paint.character(cx, top, line[k] == ' ' ? '_' : line[k], kTypedRed);
        } else if (pos == l.typed && l.locked) {
          paint.character(cx, top, line[k], kNext);
          paint.fill(float(cx), float(top + 8), kCell, 1, kNext, 255);
        } else {
          paint.character(cx, top, line[k], kPlain);
        }
      }
      offset += line.size();
    }
    if (!suffix.empty()) {
      // The suffix follows the first line's own end, not the longest line's, and always uses the
      // debug font.
      const int sx = firstX + kCell * int(lines[0].size());
      for (std::size_t k = 0; k < suffix.size(); ++k) paint.debug(sx + kCell * int(k), X0, suffix[k], kSuffix);
    }
    if (B != 0) {
      const int e = grade ? 0 : 1;
      const int track = W0 - 2 * X0;
      // Counted up from the bottom: the box keeps its frame and one free row below the bar, a
      // grade picture just one free row.
      const float y = float(H0 - 1 - e - B);
      paint.fill(float(X0), y, float(track), float(B), kTrack, 255);
      const float v = l.windowLeft >= 0 ? l.windowLeft : l.attackLeft;
      // Only the width is clamped to the track. With v at 0.5 and a track of 24 pixels, 12 are
      // filled in the middle colour.
      const float part = std::clamp(v, 0.0f, 1.0f);
      const Rgb& c = v > 0.6f ? kBarHigh : v > 0.3f ? kBarMid : kBarLow;
      // Whole pixels of the track, as the renderer fills them.
      paint.fill(float(X0), y, float(int(part * float(track))), float(B), c, 255);
    }
    std::vector<Glyph> glyphs = std::move(paint.glyphs);
    // The order matters: the queue is taken out, the renderer is finished, and only then are the
    // pixels written directly.
    paint.finish();
    stamp(surface, glyphs);
  }
  std::vector<std::uint8_t> out = scaled(surface, scale);
  w = surface->w * scale;
  h = surface->h * scale;
  SDL_DestroySurface(surface);
  return out;
}

std::vector<std::uint8_t> TypingHud::textImage(const std::string& text, const std::uint8_t (&rgb)[3], int scale,
                                               int& w, int& h) {
  scale = std::max(scale, 1);
  const int n = int(text.size());
  const int mw = 8 * n + 2, mh = 10;
  // One brightness per pixel at scale 1, 0 for empty. The extra pixel on each side leaves room for
  // the outline.
  std::vector<std::uint8_t> coverage(std::size_t(mw) * mh, 0);
  SDL_Surface* cell = nullptr;
  for (int i = 0; i < n; ++i) {
    const char ch = text[std::size_t(i)];
    const int left = 1 + 8 * i, top = 1;
    if (hasGlyph(ch)) {
      const auto c = static_cast<unsigned char>(ch);
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          if (const int p = gFont.pixels[c][row][col]; p != 0)
            coverage[std::size_t(top + row) * mw + std::size_t(left + col)] =
                std::max<std::uint8_t>(gFont.levels[p], 1);
      continue;
    }
    if (ch == ' ') continue;
    // Made only when a first character needs the debug font, then cleared and used again for later
    // ones.
    if (!cell) cell = SDL_CreateSurface(8, 8, SDL_PIXELFORMAT_RGBA32);
    if (!cell) continue;
    {
      // The inner block ends the painter, and with it the drawing, before the cell's pixels are
      // read below.
      Painter paint(cell);
      if (!paint.ok()) continue;
      paint.clear();
      paint.debug(0, 0, ch, {255, 255, 255});
    }
    if (!SDL_LockSurface(cell)) continue;
    const auto* px = static_cast<const std::uint8_t*>(cell->pixels);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (px[row * cell->pitch + col * 4 + 3] != 0)
          coverage[std::size_t(top + row) * mw + std::size_t(left + col)] = 255;
    SDL_UnlockSurface(cell);
  }
  SDL_DestroySurface(cell);

  w = mw * scale;
  h = mh * scale;
  std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4, 0);
  for (int y = 0; y < mh; ++y)
    for (int x = 0; x < mw; ++x) {
      std::uint8_t px[4] = {0, 0, 0, 0};
      if (const int c = coverage[std::size_t(y) * mw + std::size_t(x)]; c > 0) {
        for (int k = 0; k < 3; ++k) px[k] = std::uint8_t(rgb[k] * c / 255);
        px[3] = 255;
      } else {
        // An empty pixel joins the outline when any of its eight neighbours is text. This is
        // decided before enlarging, so the outline is scale pixels thick.
        bool edge = false;
        for (int dy = -1; dy <= 1 && !edge; ++dy)
          for (int dx = -1; dx <= 1 && !edge; ++dx) {
            const int nx = x + dx, ny = y + dy;
            edge = (dx || dy) && nx >= 0 && ny >= 0 && nx < mw && ny < mh &&
                   coverage[std::size_t(ny) * mw + std::size_t(nx)] > 0;
          }
        if (edge) std::memcpy(px, kOutline, 4);
      }
      for (int sy = 0; sy < scale; ++sy)
        for (int sx = 0; sx < scale; ++sx)
          std::memcpy(&out[((std::size_t(y) * scale + sy) * std::size_t(w) + std::size_t(x) * scale + sx) * 4], px,
                      4);
    }
  return out;
}

// Growing a deque at its end leaves the existing slots where they are, so pointers from earlier
// calls stay valid until shutdown.
TypingHud::Slot* TypingHud::slot(std::size_t index) {
  while (slots.size() <= index) slots.emplace_back();
  Slot& s = slots[index];
  if (!s.ready) {
    std::string error;
    s.ready = s.overlay.init(error);
    if (!s.ready) return nullptr;
  }
  return &s;
}

void TypingHud::shutdown() {
  for (Slot& s : slots)
    if (s.ready) s.overlay.shutdown();
  slots.clear();
  // The tuples hold pointers, so the loop resets the members themselves. The keys are cleared too,
  // so none claims a picture that is gone.
  for (auto [overlay, ready, key] : {std::tuple{&results, &resultsReady, &resultsKey},
                                     std::tuple{&status, &statusReady, &statusKey},
                                     std::tuple{&live, &liveReady, &liveKey},
                                     std::tuple{&header, &headerReady, &headerKey}}) {
    if (*ready) overlay->shutdown();
    *ready = false;
    key->clear();
  }
}

// Heights of 480, 720, 1080 and 2160 give 2, 3, 4 and 5.
int TypingHud::scaleFor(int H) { return H > 1799 ? 5 : H > 999 ? 4 : H >= 600 ? 3 : 2; }

double TypingHud::wordsPerMinute(const TypingStats& s) {
  // Five letters count as a word: 500 letters in 120000 ms are 100 words in 2 minutes, so 50.
  // Without typing time the result is 0, which avoids a division by zero.
  return s.typingMs > 0 ? (double(s.letters) / 5) / (s.typingMs / 60000) : 0;
}

double TypingHud::accuracyOf(const TypingStats& s) {
  const double keys = double(s.letters) + double(s.misses);
  // 90 letters and 10 misses give 90; before the first key it is 100.
  return keys > 0 ? double(s.letters) * 100 / keys : 100;
}

}  // namespace vesk::game
