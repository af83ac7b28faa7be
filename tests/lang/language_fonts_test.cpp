/*
 * Checks which font a text gets and how large it is drawn. A null result stands for the built-in
 * fonts; otherwise the answer is the active language's own lang.font or a stack built from
 * data/fonts. What was found in data/fonts is kept for the life of the process, so the tests that
 * depend on that folder run inside inFreshProcess, where an earlier lookup cannot decide the
 * result.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <filesystem>

#include "lang/language.h"
#include "render/text/ttf_text.h"
#include "tests/lang/language_fixture.h"
#include "tests/support/font_builder.h"

namespace {

namespace fs = std::filesystem;
namespace lang = vesk::lang;
using vesk::test::inFreshProcess;
using vesk::test::kDejaVu;
using vesk::test::LangRoot;

// A font with glyphs for a few CJK characters and none for 'A'.
std::string cjkOnlyFont() {
  // Both characters share glyph 1, a square of 500 units, and glyph 0 has no outline. Having no
  // 'A' is what sets this font apart from DejaVu in the folder order test.
  vesk::test::FontSpec spec;
  spec.cmap = {{0x65E5, 1}, {0x672C, 1}};
  const vesk::test::TtContour square = {{0, 0}, {500, 0}, {500, 500}, {0, 500}};
  return vesk::test::trueTypeFont({{}, {{square}}}, spec);
}

// The roots are temporary folders with changing paths, so just the file name can be compared.
std::string leaf(const vesk::render::TtfFont* f) { return fs::path(f->path).filename().string(); }

TEST(LanguageFonts, PlainAndLatin1TextsUseTheBuiltInFonts) {
  inFreshProcess([] {
    LangRoot r;
    fs::create_directories(r.dir.path() / "data/fonts");
    r.copy(kDejaVu, "data/fonts/DejaVuSans.ttf");
    lang::setDataDirs({r.root()});
    EXPECT_EQ(lang::fontFor("Hello"), nullptr);
    EXPECT_EQ(lang::fontFor("caf\xC3\xA9"), nullptr);
    const vesk::render::TtfText* folder = lang::fontFor("\xD0\x9F\xD1\x80\xD0\xB8");  // Cyrillic
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(leaf(folder->fonts[0]), "DejaVuSans.ttf");
    // The same pointer comes back, so the folder's stack is built once and shared between the two
    // calls.
    EXPECT_EQ(lang::anyFont(), folder);
    r.lang("fr", "lang.font = DejaVuSans.ttf\n");
    ASSERT_TRUE(lang::set("fr"));
    const vesk::render::TtfText* own = lang::font();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, folder);
    // Even with a language font active, plain ASCII stays with the built-in fonts; the accented
    // text moves to the language's font.
    EXPECT_EQ(lang::fontFor("Hello"), nullptr);
    EXPECT_EQ(lang::fontFor("caf\xC3\xA9"), own);
    // The folder's copy of the same file name is not stacked twice.
    EXPECT_EQ(own->fonts.size(), 1u);
    // Going back to English drops the language's font, so the same accented text is null again.
    lang::set("en");
    EXPECT_EQ(lang::fontFor("caf\xC3\xA9"), nullptr);
  });
}

// The root with just a readme is passed over, the next one supplies the stack, and e.ttf of the
// last root never joins it. By name a.otf would come first, but it has no 'A' and goes behind the
// others. The endings .TTF and .ttc are accepted, and the broken d.ttf is left out, which gives
// three fonts.
TEST(LanguageFonts, FolderOrderAndFirstRootOnly) {
  inFreshProcess([] {
    LangRoot empty;
    LangRoot first;
    LangRoot second;
    fs::create_directories(empty.dir.path() / "data/fonts");
    empty.dir.write("data/fonts/readme.txt", "");
    first.dir.write("data/fonts/a.otf", cjkOnlyFont());
    first.copy(kDejaVu, "data/fonts/b.TTF");
    first.copy(kDejaVu, "data/fonts/c.ttc");
    first.dir.write("data/fonts/d.ttf", "broken");
    second.copy(kDejaVu, "data/fonts/e.ttf");
    lang::setDataDirs({empty.root(), first.root(), second.root()});
    const vesk::render::TtfText* stack = lang::anyFont();
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->fonts.size(), 3u);
    EXPECT_EQ(leaf(stack->fonts[0]), "b.TTF");
    EXPECT_EQ(leaf(stack->fonts[1]), "c.ttc");
    EXPECT_EQ(leaf(stack->fonts[2]), "a.otf");
  });
}

// The first lookup finds no font and that answer is kept: the font copied in afterwards stays
// unseen.
TEST(LanguageFonts, EmptyFolderIsReadOnce) {
  inFreshProcess([] {
    LangRoot r;
    fs::create_directories(r.dir.path() / "data/fonts");
    lang::setDataDirs({r.root()});
    EXPECT_EQ(lang::anyFont(), nullptr);
    r.copy(kDejaVu, "data/fonts/DejaVuSans.ttf");
    EXPECT_EQ(lang::anyFont(), nullptr);
    EXPECT_EQ(lang::fontFor("\xD0\x9F"), nullptr);
  });
}

TEST(LanguageFonts, PixelSizeForCapitalsAgreesWithFreeType) {
  FT_Library lib = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(lib, kDejaVu, 0, &face), 0);
  // The capital height: the top of 'H' in font units.
  ASSERT_EQ(FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE), 0);
  // Both numbers are copied out before FT_Done_Face, which frees the face and its glyph slot.
  const float upem = static_cast<float>(face->units_per_EM);
  const float cap = static_cast<float>(face->glyph->metrics.horiBearingY);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  vesk::render::TtfFont font;
  std::string err;
  ASSERT_TRUE(font.load(kDejaVu, err)) << err;
  vesk::render::TtfText stack;
  stack.fonts = {&font};
  // The size is the wanted capital height times em over capital height, times a scale of 0.9. With
  // an em of 2000 and capitals of 1500 units, 20 would give 20 * 2000 / 1500 * 0.9 = 24.
  EXPECT_NEAR(lang::pxForCap(20, &stack), 20 * upem / cap * 0.9f, 1e-3);
  // With no font to measure, a null or empty stack returns the height unchanged.
  EXPECT_EQ(lang::pxForCap(20, nullptr), 20);
  vesk::render::TtfText empty;
  EXPECT_EQ(lang::pxForCap(20, &empty), 20);

  LangRoot r;
  r.lang("ru", "lang.font = DejaVuSans.ttf\nlang.font_scale = 1.2\n");
  // The font lies beside the language file and not in data/fonts; lang.font is found there as
  // well.
  r.copy(kDejaVu, "data/lang/DejaVuSans.ttf");
  lang::setDataDirs({r.root()});
  ASSERT_TRUE(lang::set("ru"));
  ASSERT_NE(lang::font(), nullptr);
  EXPECT_NEAR(lang::pxForCap(20, lang::font()), 20 * upem / cap * 1.2f, 1e-3);
  // lang.font_scale belongs to the language's own font: another stack keeps 0.9 while ru is
  // active.
  EXPECT_NEAR(lang::pxForCap(20, &stack), 20 * upem / cap * 0.9f, 1e-3);
  lang::set("en");
  lang::setDataDirs({});
}

}  // namespace
