// The texts of the board's 2D layer: strings drawn with the font into tile
// layer 0 and erased again, kept by position (and, for cut-scene lines, by
// message and line with the frame they appeared in) so that the HUD can show
// translations and subtitles in their place; and the small printf of the
// numbers and labels, at the text cursor.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/runtime/board2d.h"
#include "game/runtime/mode_steps.h"
#include "game/runtime/runtime.h"
#include "lang/subtitle_file.h"

namespace vesk::game {

using port::A;
using namespace board2d;

namespace {

// The font: per character code the sprite of its glyph (0 none); the text
// bank.
constexpr std::uint32_t kGlyphSprites = 0x9C250;
constexpr std::uint32_t kTextBank = 46;
// The printf: the two formats it knows, the cursor, the left margin and the
// attribute or-ed into the cells.
constexpr std::uint32_t kFormats[] = {0x94CB0, 0x94730};
constexpr std::size_t kPrintedMost = 64;
constexpr std::size_t kStringMost = 256;

// A string of emulated memory: up to its zero, an unmapped page, or 256
// characters.
std::string stringAt(port::Mem& mem, std::uint32_t at) {
  std::string s;
  for (std::uint32_t a = at; s.size() < kStringMost && mem.host(a) && mem.u8(a) != 0; ++a)
    s.push_back(static_cast<char>(mem.u8(a)));
  return s;
}

// The glyph sheet of a character code.
Sheet glyphOf(port::Mem& mem, unsigned char c) { return sheetOf(mem, mem.u32(kGlyphSprites + 4 * c)); }

// The printf's text: "%", an optional "0", an optional width, then "d"
// prints the value with its sign in front of the fill; any other character
// after them stands for itself. The text stops taking format bytes once it
// holds 64 characters.
std::string formatted(const std::string& format, std::int32_t value) {
  std::string out;
  for (std::size_t i = 0; i < format.size() && out.size() < kPrintedMost; ++i) {
    if (format[i] != '%') {
      out.push_back(format[i]);
      continue;
    }
    const bool zeros = i + 1 < format.size() && format[i + 1] == '0';
    if (zeros) ++i;
    std::size_t width = 0;
    while (i + 1 < format.size() && format[i + 1] >= '0' && format[i + 1] <= '9')
      width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(format[++i] - '0'), kPrintedMost);
    if (++i >= format.size()) break;
    if (format[i] != 'd') {
      out.push_back(format[i]);
      continue;
    }
    const std::int64_t v = value;
    const std::string digits = std::to_string(v < 0 ? -v : v);
    const std::size_t used = digits.size() + (v < 0 ? 1 : 0);
    if (v < 0) out.push_back('-');
    if (used < width) out.append(width - used, zeros ? '0' : ' ');
    out += digits;
  }
  return out;
}

}  // namespace

void Runtime::tile_text_draw(I x, I y, U text) {
  if (boss_next_on() || modes::textHeld(*this)) return;
  sprites_ensure();
  const auto first = static_cast<I>(mem.u32(A::kSpriteBanks + 16 * kTextBank));
  const std::string s = stringAt(mem, text);
  cellTexts[{x, y}] = s;

  const U k = (text - A::kMessages) % A::kMessageBytes;
  if (text >= A::kMessages && text < A::kMessagesEnd && (k == 1 || k == 49)) {
    const I m = static_cast<I>((text - A::kMessages) / A::kMessageBytes), line = k == 1 ? 1 : 2;
    subtitleLines[{x, y}] = {m * 2 + line - 1, frameNumber};
    if (subs::trace())
      std::fprintf(stderr, "subs: frame %llu show %d.%d (event %u frames, line 2 at %u left): %s\n",
                   static_cast<unsigned long long>(frameNumber), m, line,
                   static_cast<unsigned>(mem.u16(A::kEventFrames + 12 * static_cast<U>(m))),
                   static_cast<unsigned>(mem.u16(A::kMessages + A::kLine2Left + A::kMessageBytes * static_cast<U>(m))),
                   s.c_str());
  } else {
    subtitleLines.erase({x, y});
  }

  for (I i = 0; i < static_cast<I>(s.size()) && x + i <= 63; ++i)
    if (x + i >= 0 && y >= 0 && y <= 62)
      for (const I r : {y, y + 1}) {
        textMask[static_cast<std::size_t>(r * kCells + x + i)] = 1;
        cellSide[static_cast<std::size_t>(r * kCells + x + i)] = 0;
      }
  if (std::getenv("VESK_TRACE_SPRITES"))
    std::fprintf(stderr, "frame %llu text at %d,%d: %s\n", static_cast<unsigned long long>(frameNumber), x, y,
                 s.c_str());

  const auto base = static_cast<std::uint16_t>(first * 128 - 0x8000);
  for (I i = 0; i < static_cast<I>(s.size()); ++i) {
    const auto c = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
    if (mem.u32(kGlyphSprites + 4 * c) == 0) continue;
    const Sheet glyph = glyphOf(mem, c);
    for (int r = 0; r < glyph.height; ++r)
      for (int col = 0; col < glyph.width; ++col)
        mem.set16(cell(kLayers, x + i + col, y + r), static_cast<std::uint16_t>(glyph.code(mem, r, col) + base));
  }
}

void Runtime::voice_message_frame_sub(I x, I y, U text) {
  sprites_ensure();
  cellTexts.erase({x, y});
  if (const auto line = subtitleLines.find({x, y}); line != subtitleLines.end()) {
    if (subs::trace())
      std::fprintf(stderr, "subs: frame %llu clear %d.%d (shown %llu frames)\n",
                   static_cast<unsigned long long>(frameNumber), line->second.first / 2, line->second.first % 2 + 1,
                   static_cast<unsigned long long>(frameNumber - line->second.second));
    subtitleLines.erase(line);
  }
  const std::string s = stringAt(mem, text);
  for (I i = 0; i < static_cast<I>(s.size()); ++i) {
    if (x + i >= 0 && x + i <= 63 && y >= 0 && y <= 62)
      for (const I r : {y, y + 1}) textMask[static_cast<std::size_t>(r * kCells + x + i)] = 0;
    const Sheet glyph = glyphOf(mem, static_cast<unsigned char>(s[static_cast<std::size_t>(i)]));
    for (int r = 0; r < glyph.height; ++r)
      for (int col = 0; col < glyph.width; ++col) mem.set16(cell(kLayers, x + i + col, y + r), 0);
  }
}

void Runtime::text_cursor(I x, I y) {
  mem.set32(A::kTextMargin, static_cast<U>(x));
  mem.set32(A::kTextColumn, static_cast<U>(x));
  mem.set32(A::kTextRow, static_cast<U>(y));
}

void Runtime::text_printf(U format, I value) {
  if (format != kFormats[0] && format != kFormats[1]) return;
  const std::string text = formatted(stringAt(mem, format), value);
  auto column = static_cast<I>(mem.u32(A::kTextColumn));
  auto row = static_cast<I>(mem.u32(A::kTextRow));
  const auto attribute = static_cast<std::uint16_t>(mem.u32(A::kTextAttribute));
  const auto newLine = [&](I to) {
    column = to;
    if (row < 47) ++row;
  };
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c > 31) {
      if (column >= 0 && column <= 63 && row >= 0 && row <= 63)
        mem.set16(cell(kLayers, column, row), static_cast<std::uint16_t>(c | attribute | 0x8000));
      if (column < 62) ++column;
    } else if (c == '\n') {
      newLine(static_cast<I>(mem.u32(A::kTextMargin)));
    } else if (c == '\t') {
      const I tab = column & ~7;
      if (tab >= 54)
        newLine(0);
      else
        column = tab + 8;
    }
  }
  mem.set32(A::kTextColumn, static_cast<U>(column));
  mem.set32(A::kTextRow, static_cast<U>(row));
}

}  // namespace vesk::game
