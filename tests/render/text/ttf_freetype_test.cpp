// The font reader against FreeType on the fonts of Debian's font packages:
// character maps, advances, capital heights, outlines and unhinted coverage.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "render/text/bidi.h"
#include "render/png.h"
#include "render/text/utf8.h"
#include "tests/render/text/font_test_util.h"

namespace {

using namespace vesk::test;
using vesk::render::TtfFont;

// Owns the FreeType library for as long as the object lives. Faces opened from it must be closed
// first, because FT_Done_FreeType destroys the faces that are left.
struct FtLibrary {
  FT_Library lib = nullptr;
  FtLibrary() { FT_Init_FreeType(&lib); }
  ~FtLibrary() { FT_Done_FreeType(lib); }
};

// Owns one face, the first in the file. The pointer stays null when the file cannot be opened, and
// the destructor then has nothing to release.
struct FtFace {
  FT_Face face = nullptr;
  explicit FtFace(FT_Library lib, const std::string& path) {
    FT_New_Face(lib, path.c_str(), 0, &face);
  }
  ~FtFace() {
    if (face) FT_Done_Face(face);
  }
};

struct LoadedFont {
  // The library is declared before the face on purpose: members are built in this order and
  // destroyed in reverse, so the library exists when the face opens and outlives it.
  FtLibrary ft;
  FtFace face;
  TtfFont ours;
  explicit LoadedFont(const std::string& path) : face(ft.lib, path) {
    std::string err;
    // googletest's ASSERT macros cannot be used in a constructor, so a failed load is recorded
    // here and the object is still built.
    EXPECT_TRUE(ours.load(path, err)) << err;
    EXPECT_NE(face.face, nullptr) << path;
  }
};

// FreeType's outline of a glyph in font units, its curves flattened by the
// reader's rule. The face is scaled to one pixel per font unit, which keeps
// every integer coordinate exact in 26.6.
struct Flattener {
  // The largest distance, in font units, that a flattened curve should keep from the true one.
  float flatness;
  TtfFont::Contours contours;
  // The last point added. FreeType's callbacks receive the control and end points alone, so the
  // start of each segment has to be remembered here.
  TtfFont::Pt pen;

  // Coordinates arrive in 26.6 fixed point, with 64 steps to the pixel.
  static TtfFont::Pt pt(const FT_Vector* v) { return {float(v->x) / 64.0f, float(v->y) / 64.0f}; }
  // Needs an open contour. FreeType calls moveTo at the start of each contour, and that is where
  // one is created.
  void add(TtfFont::Pt p) {
    contours.back().push_back(p);
    pen = p;
  }
  static int moveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->contours.emplace_back();
    f->add(pt(to));
    // A return value other than zero would make FreeType stop the walk through the outline.
    return 0;
  }
  static int lineTo(const FT_Vector* to, void* user) {
    static_cast<Flattener*>(user)->add(pt(to));
    return 0;
  }
  // The error of a flattened curve falls with the square of the number of pieces, hence the root.
  // With d = 10 and a flatness of 1 the root is 3.16, which gives 4 pieces.
  static int segments(float d, float flatness) {
    const float n = std::ceil(std::sqrt(std::max(d, 0.0f) / flatness));
    // Written as a negated comparison so that a NaN, as from 0 / 0, also ends up as one piece. The
    // upper limit is 48.
    return !(n >= 2) ? 1 : n > 48 ? 48 : int(n);
  }
  static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    // The start point is copied, because add moves the pen with each point of the loop below.
    const TtfFont::Pt p0 = f->pen, c = pt(control), p1 = pt(to);
    // A quarter of the second difference is the curve's greatest distance from its chord. For
    // (0,0), (50,100), (100,0) that is 200 / 4 = 50, and with a flatness of 1 the curve gets 8
    // pieces.
    const int n =
        segments(std::hypot(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y) / 4, f->flatness);
    // Starts at 1 because the start point is already in the contour. At i = n, t is 1 and the
    // point falls on the curve's end.
    for (int i = 1; i <= n; ++i) {
      const float t = float(i) / float(n), u = 1 - t;
      f->add({u * u * p0.x + 2 * u * t * c.x + t * t * p1.x,
              u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
    }
    return 0;
  }
  static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const TtfFont::Pt p0 = f->pen, p1 = pt(c1), p2 = pt(c2), p3 = pt(to);
    const float d = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                             std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y));
    // A cubic's second derivative is at most six times its larger second difference, and a chord's
    // error is at most an eighth of that: 6 / 8 = 0.75.
    const int n = segments(0.75f * d, f->flatness);
    for (int i = 1; i <= n; ++i) {
      const float t = float(i) / float(n), u = 1 - t;
      const float a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, e = t * t * t;
      f->add(
          {a * p0.x + b * p1.x + cc * p2.x + e * p3.x, a * p0.y + b * p1.y + cc * p2.y + e * p3.y});
    }
    return 0;
  }
};

// Expects the face to be scaled by scaleToFontUnits first; otherwise the coordinates are not font
// units. Hinting stays off because it would move points. A glyph that cannot be loaded gives no
// contours.
TtfFont::Contours freetypeOutline(FT_Face face, int glyph, float flatness) {
  Flattener f{flatness, {}, {}};
  if (FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
  // The two zeros are FreeType's shift and delta, so coordinates reach the callbacks unchanged.
  static const FT_Outline_Funcs funcs = {
      Flattener::moveTo, Flattener::lineTo, Flattener::conicTo, Flattener::cubicTo, 0, 0};
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &f);
  return f.contours;
}

// Contours without repeated points (also the closing repeat of the start).
TtfFont::Contours normalised(TtfFont::Contours in) {
  auto same = [](TtfFont::Pt a, TtfFont::Pt b) {
    // The tolerance absorbs float rounding and is far below one font unit, so distinct integer
    // points are never merged.
    return std::fabs(a.x - b.x) < 0.05f && std::fabs(a.y - b.y) < 0.05f;
  };
  TtfFont::Contours out;
  for (auto& c : in) {
    TtfFont::Contour n;
    for (const auto& p : c)
      if (n.empty() || !same(n.back(), p)) n.push_back(p);
    while (n.size() > 1 && same(n.back(), n.front())) n.pop_back();
    // Contours that shrink to a single point enclose no area and are dropped. Both outlines pass
    // through this function, so the contour counts stay comparable.
    if (n.size() > 1) out.push_back(std::move(n));
  }
  return out;
}

// Both lists of contours hold the same closed polylines, each possibly
// starting at another of its points.
bool sameContours(const TtfFont::Contours& a, const TtfFont::Contours& b) {
  if (a.size() != b.size()) return false;
  auto same = [](TtfFont::Pt p, TtfFont::Pt q) {
    return std::fabs(p.x - q.x) < 0.05f && std::fabs(p.y - q.y) < 0.05f;
  };
  for (size_t i = 0; i < a.size(); ++i) {
    const auto& x = a[i];
    const auto& y = b[i];
    if (x.size() != y.size()) return false;
    bool found = false;
    // The search goes on after a failed start, because an outline can pass the same point twice
    // and the first match of y[0] need not be the right one.
    for (size_t k = 0; k < x.size() && !found; ++k) {
      if (!same(x[k], y[0])) continue;
      found = true;
      for (size_t j = 0; j < x.size() && found; ++j) found = same(x[(k + j) % x.size()], y[j]);
    }
    if (!found) return false;
  }
  return true;
}

// Asks for units_per_EM points at 72 dpi, where a point is a pixel: 2048 units make an em of 2048
// pixels. The factor 64 converts to 26.6, and the width of 0 means the same as the height.
void scaleToFontUnits(FT_Face face) {
  FT_Set_Char_Size(face, 0, FT_F26Dot6(face->units_per_EM) * 64, 72, 72);
}

const char* const kDejaVu[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"};

TEST(TtfFreeType, CharacterMapsAndAdvancesMatch) {
  for (const char* name : kDejaVu) {
    LoadedFont f(std::string(kDejaVuDir) + name);
    FT_Select_Charmap(f.face.face, FT_ENCODING_UNICODE);
    int mismatches = 0;
    // Covers the first two planes, unmapped code points included: for those both sides have to
    // give glyph 0.
    for (uint32_t cp = 0; cp < 0x20000; ++cp)
      mismatches += f.ours.glyphIndex(cp) != int(FT_Get_Char_Index(f.face.face, cp));
    EXPECT_EQ(mismatches, 0) << name;
    // The glyph count has to agree before the loop below uses it to ask FreeType for advances.
    ASSERT_EQ(f.ours.numGlyphs, f.face.face->num_glyphs) << name;
    EXPECT_EQ(f.ours.unitsPerEm, f.face.face->units_per_EM) << name;
    mismatches = 0;
    for (int g = 0; g < f.ours.numGlyphs; ++g) {
      FT_Fixed advance = 0;
      // Without scaling the advance comes in font units, the unit of the reader's own value.
      FT_Get_Advance(f.face.face, FT_UInt(g), FT_LOAD_NO_SCALE, &advance);
      mismatches += f.ours.advance(g) != int(advance);
    }
    EXPECT_EQ(mismatches, 0) << name;
  }
}

TEST(TtfFreeType, CapitalHeightIsTheTopOfH) {
  for (const char* name : kDejaVu) {
    LoadedFont f(std::string(kDejaVuDir) + name);
    // FT_LOAD_NO_SCALE leaves the outline in font units, so its top can be compared with capHeight
    // directly.
    ASSERT_EQ(FT_Load_Char(f.face.face, 'H', FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    FT_BBox box;
    // The control box also takes in off-curve points. An H made of straight strokes has none, so
    // this is its exact box.
    FT_Outline_Get_CBox(&f.face.face->glyph->outline, &box);
    EXPECT_EQ(f.ours.capHeight, box.yMax) << name;
  }
}

// glyf xMin - hmtx lsb of a TrueType glyph (0 for CFF fonts).
float lsbCorrection(const TtfFont& font, int g) {
  if (font.cffOff) return 0;
  // Reads a big-endian number and gives 0 past the end of the data.
  auto u16 = [&](uint64_t o) {
    return o + 2 <= font.data.size() ? unsigned(font.data[o] << 8 | font.data[o + 1]) : 0u;
  };
  auto u32 = [&](uint64_t o) { return uint64_t(u16(o)) << 16 | u16(o + 2); };
  // Long offsets take 4 bytes each. Short ones take 2 bytes and hold half the offset, so a stored
  // 300 means byte 600.
  const uint64_t off = font.locFormat ? u32(font.locaOff + 4 * uint64_t(g))
                                      : 2 * uint64_t(u16(font.locaOff + 2 * uint64_t(g)));
  const uint64_t next = font.locFormat ? u32(font.locaOff + 4 * uint64_t(g) + 4)
                                       : 2 * uint64_t(u16(font.locaOff + 2 * uint64_t(g) + 2));
  if (next <= off) return 0;  // no outline
  // The glyph header starts with the contour count, followed by xMin at byte 2.
  const int xMin = int16_t(u16(font.glyfOff + off + 2));
  // The first numHMetrics entries are 4 bytes, an advance and then the bearing; later glyphs have
  // the 2-byte bearing alone. With 3 metrics, glyph 1 is read at byte 6 and glyph 4 at 12 + 2 =
  // 14.
  const uint64_t lsbAt = g < font.numHMetrics ? font.hmtxOff + 4 * uint64_t(g) + 2
                                              : font.hmtxOff + 4 * uint64_t(font.numHMetrics) +
                                                    2 * uint64_t(g - font.numHMetrics);
  return float(xMin - int16_t(u16(lsbAt)));
}

// Every glyph of the font, or every `step`th, outlined by both.
void expectOutlinesMatch(const std::string& path, int step, float flatness) {
  LoadedFont f(path);
  scaleToFontUnits(f.face.face);
  int mismatches = 0, compared = 0;
  std::string first;
  for (int g = 0; g < f.ours.numGlyphs; g += step) {
    TtfFont::Contours ours;
    f.ours.outline(g, ours, flatness);
    auto theirs = normalised(freetypeOutline(f.face.face, g, flatness));
    // FreeType moves a TrueType glyph so that its left edge lies at the
    // left side bearing of hmtx; this reader keeps the glyf coordinates.
    const float shift = lsbCorrection(f.ours, g);
    for (auto& c : theirs)
      for (auto& p : c) p.x += shift;
    ++compared;
    // The index of the first differing glyph is kept for the message, so that a faulty rule does
    // not print a line for every glyph.
    if (!sameContours(normalised(ours), theirs)) {
      if (!mismatches) first = std::to_string(g);
      ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0) << path << ": " << compared << " glyphs compared, first mismatch glyph "
                           << first;
}

TEST(TtfFreeType, TrueTypeOutlinesMatch) {
  for (const char* name : kDejaVu) expectOutlinesMatch(std::string(kDejaVuDir) + name, 1, 1.0f);
}

TEST(TtfFreeType, CffOutlinesMatch) {
  for (const char* name : {"FreeSans.otf", "FreeSerifBold.otf", "FreeMono.otf"})
    expectOutlinesMatch(std::string(kFreeFontDir) + name, 1, 1.0f);
}

TEST(TtfFreeType, CidKeyedCffOutlinesMatch) {
  LoadedFont f(kNotoCjk);
  // Makes sure that the font is of the kind this test is meant for, since the outlines alone would
  // not show it.
  EXPECT_TRUE(f.ours.cidKeyed);
  EXPECT_GT(f.ours.localSubrs.size(), 1u);
  // Looks at one glyph in 97, which spreads the sample over the whole font without outlining all
  // of it.
  expectOutlinesMatch(kNotoCjk, 97, 1.0f);
}

// Grey pictures for the review sheet.
struct Sheet {
  int w, h;
  std::vector<uint8_t> px;
  // The picture starts white, one byte per pixel, row by row.
  Sheet(int width, int height) : w(width), h(height), px(size_t(width * height), 255) {}
  // Draws a coverage bitmap with its top left corner at (x0, y0) and clips it to the sheet. The
  // pitch is the distance between rows in bytes, which can exceed the width.
  void blit(const uint8_t* cov, int bw, int bh, int pitch, int x0, int y0) {
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) {
        const int X = x0 + x, Y = y0 + y;
        if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
        uint8_t& d = px[size_t(Y * w + X)];
        // Full coverage is black. Taking the darker value keeps neighbouring glyphs whose boxes
        // overlap: coverage 64 gives 191, but a pixel already at 100 stays at 100.
        d = uint8_t(std::min<int>(d, 255 - cov[y * pitch + x]));
      }
  }
};

// VESK_REVIEW_DIR chooses the folder, otherwise one under the system's temporary directory is
// used. It is created if needed.
std::filesystem::path reviewDir() {
  const char* dir = std::getenv("VESK_REVIEW_DIR");
  auto path =
      dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "vesk-review";
  std::filesystem::create_directories(path);
  return path;
}

// Unhinted coverage of sample texts, glyph by glyph, against FreeType's
// smooth rasteriser. Both compute exact area coverage; they differ where the
// curves are flattened (0.2 pixel here, finer in FreeType), which touches
// only the pixels along the outline. The stated tolerance, per glyph: no pixel
// further apart than 64 of 255, and the summed difference at most 1.5 / px of
// FreeType's summed coverage (12.5 % at 12 px, 3.1 % at 48 px: the outline's
// share of a glyph's pixels falls as the size grows).
TEST(TtfFreeType, CoverageMatchesUnhintedRendering) {
  LoadedFont f(std::string(kDejaVuDir) + "DejaVuSans.ttf");
  const char* samples[] = {
      "Hamburgefonstiv", "\u03b1\u03b2\u03b3", "\u041f\u0440\u0438\u0432\u0435\u0442",
      "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd",
      "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"};
  const int sizes[] = {12, 24, 48};
  // Each of the five samples takes one and a half times its size in rows: 84 * 5 * 3 / 2 = 630,
  // plus 24 below the last baseline for descenders.
  Sheet sheet(1400, (12 + 24 + 48) * 5 * 3 / 2 + 24);
  int baseline = 0;
  float worstMax = 0, worstRatio = 0;
  for (int px : sizes) {
    FT_Set_Pixel_Sizes(f.face.face, 0, FT_UInt(px));
    const float scale = float(px) / float(f.ours.unitsPerEm);
    for (const char* sample : samples) {
      // The text is shaped and put into display order first, so the loop below can place glyphs
      // from left to right by plain character map lookups.
      const std::string shown = vesk::render::visual(sample);
      baseline += px * 3 / 2;
      float penOurs = 10, penTheirs = 700;
      for (size_t pos = 0; pos < shown.size();) {
        const int g = f.ours.glyphIndex(vesk::render::utf8Next(shown, pos));
        ASSERT_NE(g, 0) << sample;
        const auto& ours = f.ours.glyph(g, scale);
        // The glyph is rendered into the face's single slot, which the next load overwrites, so it
        // has to be drawn and compared within this pass.
        ASSERT_EQ(FT_Load_Glyph(f.face.face, FT_UInt(g), FT_LOAD_NO_HINTING | FT_LOAD_RENDER), 0);
        const FT_GlyphSlot slot = f.face.face->glyph;
        const FT_Bitmap& fb = slot->bitmap;
        ASSERT_EQ(lsbCorrection(f.ours, g), 0) << "glyph " << g << " would be shifted by FreeType";
        sheet.blit(ours.pixels.data(), ours.w, ours.h, ours.w, int(std::floor(penOurs)) + ours.left,
                   baseline + ours.top);
        // FreeType counts bitmap_top upwards from the baseline and the sheet's rows run downwards,
        // hence the minus. The reader's own top already counts downwards.
        sheet.blit(fb.buffer, int(fb.width), int(fb.rows), fb.pitch,
                   int(std::floor(penTheirs)) + slot->bitmap_left, baseline - slot->bitmap_top);
        // Both pens move by the reader's advance, so the two columns stay aligned glyph for glyph.
        // They keep their fractions, and rounding happens when drawing.
        penOurs += scale * float(f.ours.advance(g));
        penTheirs += scale * float(f.ours.advance(g));
        // Compare over the union of both boxes, in pixels from the pen.
        const int x0 = std::min(ours.left, slot->bitmap_left),
                  y0 = std::min(ours.top, -slot->bitmap_top);
        const int x1 = std::max(ours.left + ours.w, slot->bitmap_left + int(fb.width));
        const int y1 = std::max(ours.top + ours.h, -slot->bitmap_top + int(fb.rows));
        int maxDiff = 0;
        long sumDiff = 0, sumTheirs = 0;
        for (int y = y0; y < y1; ++y) {
          for (int x = x0; x < x1; ++x) {
            // Pixels outside a bitmap count as uncovered, so a glyph that is larger in one of the
            // two renderings is charged for the extra pixels.
            auto get = [](const uint8_t* p, int w, int h, int pitch, int cx, int cy) {
              return cx < 0 || cy < 0 || cx >= w || cy >= h ? 0 : int(p[cy * pitch + cx]);
            };
            const int a =
                get(ours.pixels.data(), ours.w, ours.h, ours.w, x - ours.left, y - ours.top);
            const int b = get(fb.buffer, int(fb.width), int(fb.rows), fb.pitch,
                              x - slot->bitmap_left, y + slot->bitmap_top);
            maxDiff = std::max(maxDiff, std::abs(a - b));
            sumDiff += std::abs(a - b);
            sumTheirs += b;
          }
        }
        // A blank glyph such as the space has no coverage to divide by. The raw sum then has to
        // stay below the limit, which a single differing level would already exceed.
        const float ratio = sumTheirs ? float(sumDiff) / float(sumTheirs) : float(sumDiff);
        worstMax = std::max(worstMax, float(maxDiff));
        worstRatio = std::max(worstRatio, ratio);
        EXPECT_LE(maxDiff, 64) << sample << " glyph " << g << " at " << px << " px";
        EXPECT_LE(ratio, 1.5f / float(px)) << sample << " glyph " << g << " at " << px << " px";
      }
    }
  }
  const auto png = reviewDir() / "glyph_coverage.png";
  std::vector<uint8_t> rgb;
  // The grey value is repeated for red, green and blue, since writePng is given three bytes per
  // pixel.
  for (uint8_t v : sheet.px) rgb.insert(rgb.end(), {v, v, v});
  ASSERT_TRUE(vesk::writePng(png.string(), sheet.w, sheet.h, rgb));
  std::cout << "review sheet (ours left, FreeType right): " << png.string() << "\n"
            << "worst pixel difference " << worstMax << ", worst summed difference "
            << worstRatio * 100 << " %\n";
}

}  // namespace
