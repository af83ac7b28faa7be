// Fonts and text against FreeType and ICU: first rasterisation of the ASCII
// glyphs and of every glyph of the font at four sizes, a cached glyph
// look-up, measuring and wrapping a paragraph, and the display order of a
// mixed right-to-left line.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <unicode/ubidi.h>
#include <unicode/ushape.h>

#include <chrono>
#include <string>
#include <vector>

#include "lang/line_break.h"
#include "render/text/bidi.h"
#include "render/text/ttf_font.h"
#include "render/text/ttf_text.h"
#include "render/text/utf8.h"

namespace {

using vesk::render::TtfFont;

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kPx = 40;

// The file is read once, on the first call, and later calls return the same bytes. Callers ask for
// them before their loop or outside the timed stretch, so disk access does not count as
// rasterising.
const std::vector<uint8_t>& fontBytes() {
  static const std::vector<uint8_t> bytes = [] {
    TtfFont f;
    std::string err;
    f.load(kFont, err);
    return f.data;
  }();
  return bytes;
}

// Owns a FreeType library and one face of the same font file. A pixel width of 0 means the same as
// the height.
struct Ft {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  Ft() {
    FT_Init_FreeType(&lib);
    FT_New_Face(lib, kFont, 0, &face);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(kPx));
  }
  ~Ft() {
    // The face goes first: closing the library frees the faces it still holds, and the face
    // pointer would then dangle.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
};

// Whole sentences are added until there are at least 1024 bytes, then the tail is cut to exactly
// 1024. The text is plain ASCII, so the cut cannot split a character.
std::string paragraph() {
  std::string p;
  while (p.size() < 1024)
    p += "The quick brown fox jumps over the lazy dog; zombies fill the mansion's halls. ";
  p.resize(1024);
  return p;
}

void BM_FirstRasteriseAscii_Vesk(benchmark::State& state) {
  TtfFont font;
  std::string err;
  for (auto _ : state) {
    // Loading is what empties the cache, and it has to happen in each iteration; the pause keeps
    // its cost out of the result. Without the reload, only the first iteration would rasterise.
    state.PauseTiming();
    font.loadMemory(fontBytes(), err);  // an empty cache
    state.ResumeTiming();
    // Codes 32 to 126 make the 95 characters counted as items below.
    for (uint32_t c = 32; c < 127; ++c)
      benchmark::DoNotOptimize(font.glyph(font.glyphIndex(c), kPx / float(font.unitsPerEm)));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 95);
}
BENCHMARK(BM_FirstRasteriseAscii_Vesk);

void BM_FirstRasteriseAscii_FreeType(benchmark::State& state) {
  Ft ft;
  for (auto _ : state) {
    for (uint32_t c = 32; c < 127; ++c) {
      // FreeType renders into the face's single glyph slot, and each load replaces the last, so
      // there is no cache to empty here. As in the loop above, the character look-up is part of
      // the time.
      FT_Load_Char(ft.face, c, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
      benchmark::DoNotOptimize(ft.face->glyph->bitmap.buffer);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 95);
}
BENCHMARK(BM_FirstRasteriseAscii_FreeType);

// Every glyph of DejaVu Sans rasterised at the pixel size, ours (from an
// empty cache) and FreeType's unhinted rendering taking turns in the same
// run; the counters give both rates and their ratio (goal: at least 1).
void BM_RasteriseAllGlyphsAgainstFreeType(benchmark::State& state) {
  const float px = float(state.range(0));
  Ft ft;
  // Replaces the size kPx that the constructor set.
  FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(px));
  TtfFont font;
  std::string err;
  using Clock = std::chrono::steady_clock;
  double ours = 0, freetype = 0;
  for (auto _ : state) {
    // Comes before t0, so it counts in neither sum. It does count in the time the library reports
    // for the iteration, as do both renderers together, so only the counters compare the two.
    font.loadMemory(fontBytes(), err);  // an empty cache
    const float scale = px / float(font.unitsPerEm);
    const auto t0 = Clock::now();
    // Goes by glyph index, not by character, so glyphs that no character maps to are drawn too.
    // The FreeType loop takes the same indices.
    for (int g = 0; g < font.numGlyphs; ++g) benchmark::DoNotOptimize(font.glyph(g, scale).pixels.data());
    const auto t1 = Clock::now();
    for (int g = 0; g < font.numGlyphs; ++g) {
      FT_Load_Glyph(ft.face, FT_UInt(g), FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
      benchmark::DoNotOptimize(ft.face->glyph->bitmap.buffer);
    }
    const auto t2 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    freetype += std::chrono::duration<double>(t2 - t1).count();
  }
  const double glyphs = double(font.numGlyphs) * double(state.iterations());
  state.counters["ours_glyphs/s"] = glyphs / ours;
  state.counters["freetype_glyphs/s"] = glyphs / freetype;
  // Both sides draw the same number of glyphs, so the ratio of rates is the inverse ratio of
  // times: 0.5 s for ours against 1.0 s gives 2.
  state.counters["ratio"] = freetype / ours;
}
BENCHMARK(BM_RasteriseAllGlyphsAgainstFreeType)->ArgName("px")->Arg(12)->Arg(24)->Arg(48)->Arg(96)->Unit(
    benchmark::kMillisecond);

void BM_CachedGlyph_Vesk(benchmark::State& state) {
  TtfFont font;
  std::string err;
  font.loadMemory(fontBytes(), err);
  const int g = font.glyphIndex('g');
  const float scale = kPx / float(font.unitsPerEm);
  // Fills the cache with the very glyph and scale the loop asks for, so that no iteration pays for
  // the first drawing.
  font.glyph(g, scale);
  for (auto _ : state) benchmark::DoNotOptimize(font.glyph(g, scale).w);
}
BENCHMARK(BM_CachedGlyph_Vesk);

// FreeType keeps no cache of its own: what one look-up saves.
void BM_CachedGlyph_FreeTypeRender(benchmark::State& state) {
  Ft ft;
  const FT_UInt g = FT_Get_Char_Index(ft.face, 'g');
  for (auto _ : state) {
    FT_Load_Glyph(ft.face, g, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
    benchmark::DoNotOptimize(ft.face->glyph->bitmap.width);
  }
}
BENCHMARK(BM_CachedGlyph_FreeTypeRender);

void BM_Width1K_Vesk(benchmark::State& state) {
  TtfFont font;
  std::string err;
  font.loadMemory(fontBytes(), err);
  const vesk::render::TtfText text{{&font}};
  const std::string p = paragraph();
  for (auto _ : state) benchmark::DoNotOptimize(text.width(p, 20));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
}
BENCHMARK(BM_Width1K_Vesk);

// Adds the advances in font units and scales the sum once at the end, so there is no rounding per
// glyph and the face's pixel size has no effect. In a font of 2048 units an em, a sum of 4096 at
// 20 px is 40 px. utf8Next moves pos, which is why the loop has no step of its own.
float freetypeWidth(FT_Face face, const std::string& s, float px) {
  FT_Fixed sum = 0;
  for (size_t pos = 0; pos < s.size();) {
    // Starts at 0 for each character, so the advance of the one before is never added again.
    FT_Fixed a = 0;
    FT_Get_Advance(face, FT_Get_Char_Index(face, vesk::render::utf8Next(s, pos)), FT_LOAD_NO_SCALE,
                   &a);
    sum += a;
  }
  return float(sum) * px / float(face->units_per_EM);
}

void BM_Width1K_FreeType(benchmark::State& state) {
  Ft ft;
  const std::string p = paragraph();
  for (auto _ : state) benchmark::DoNotOptimize(freetypeWidth(ft.face, p, 20));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
}
BENCHMARK(BM_Width1K_FreeType);

void BM_Wrap1K_Vesk(benchmark::State& state) {
  TtfFont font;
  std::string err;
  font.loadMemory(fontBytes(), err);
  const vesk::render::TtfText text{{&font}};
  const std::string p = paragraph();
  for (auto _ : state) benchmark::DoNotOptimize(text.wrap(p, 20, 400));
}
BENCHMARK(BM_Wrap1K_Vesk);

// The same breaking rule measuring with FreeType's advances.
void BM_Wrap1K_FreeTypeMeasure(benchmark::State& state) {
  Ft ft;
  const std::string p = paragraph();
  // Uses the size of 20 px and the width of 400 from the benchmark above, so that the two results
  // can be compared.
  const auto measure = [&](const std::string& s) { return freetypeWidth(ft.face, s, 20); };
  for (auto _ : state) benchmark::DoNotOptimize(vesk::lang::wrapBy(p, 400, measure));
}
BENCHMARK(BM_Wrap1K_FreeTypeMeasure);

// The part is repeated and cut at exactly 200 code points, not bytes; the inner test stops it in
// mid-part. It mixes Latin, Hebrew and Arabic letters with digits and brackets.
vesk::render::Line mixedLine() {
  const std::string part =
      "Score 1250 \u05e0\u05d9\u05e7\u05d5\u05d3 (\u0645\u0631\u062d\u0628\u0627 12) and ";
  vesk::render::Line line;
  while (line.size() < 200) {
    for (size_t pos = 0; pos < part.size() && line.size() < 200;)
      line.push_back(vesk::render::utf8Next(part, pos));
  }
  return line;
}

void BM_Visual200_Vesk(benchmark::State& state) {
  // The line goes back to UTF-8 before the loop, so building the input is not timed.
  std::string text;
  for (uint32_t c : mixedLine()) vesk::render::utf8Append(text, c);
  for (auto _ : state) benchmark::DoNotOptimize(vesk::render::visual(text));
}
BENCHMARK(BM_Visual200_Vesk);

void BM_Visual200_Icu(benchmark::State& state) {
  const auto line = mixedLine();
  // Each code point becomes one UTF-16 unit, which holds because every character of the line lies
  // below 0x10000. One above that would need a surrogate pair.
  std::u16string in(line.begin(), line.end());
  std::u16string shaped(in.size(), u'\0'), out(in.size(), u'\0');
  UBiDi* bidi = ubidi_open();
  for (auto _ : state) {
    // ICU functions return at once when the code passed in already holds an error, so it is reset
    // for each iteration.
    UErrorCode err = U_ZERO_ERROR;
    // Shaping comes before reordering because a letter's form depends on its neighbours in logical
    // order. Joining lam and alef can shorten the text, so n, not the buffer's size, is the length
    // passed on.
    const int32_t n = u_shapeArabic(reinterpret_cast<const UChar*>(in.data()), int32_t(in.size()),
                                    reinterpret_cast<UChar*>(shaped.data()), int32_t(shaped.size()),
                                    U_SHAPE_LETTERS_SHAPE | U_SHAPE_LAMALEF_RESIZE, &err);
    // The first strongly directional character sets the paragraph's direction: here the S of
    // Score, so left to right. The object keeps a pointer to shaped, which must stay unchanged
    // until the line is written out.
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(shaped.data()), n, UBIDI_DEFAULT_LTR,
                  nullptr, &err);
    benchmark::DoNotOptimize(ubidi_writeReordered(bidi, reinterpret_cast<UChar*>(out.data()),
                                                  int32_t(out.size()), UBIDI_DO_MIRRORING, &err));
  }
  ubidi_close(bidi);
}
BENCHMARK(BM_Visual200_Icu);

}  // namespace
