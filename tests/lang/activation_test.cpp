/*
 * Writes small language files into a test folder, activates them with lang::set and checks what
 * the rest of the program then reads: code, generation, font, scale, direction and capitals. That
 * state belongs to the process and outlives a test, so generations are compared with a value taken
 * first, and the starting state is checked in a process of its own. Choosing a language from LANG
 * and converting UTF-8 to Latin-1 are tested apart from activation.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "lang/language.h"
#include "render/text/bidi.h"
#include "render/text/ttf_text.h"
#include "tests/lang/language_fixture.h"
#include "tests/support/run_tool.h"

namespace {

using vesk::test::LanguageTest;
namespace lang = vesk::lang;

using Activation = LanguageTest;

// Earlier tests in the same process would already have raised the generation, so the value 1 can
// be seen only in a fresh one.
TEST(ActivationStart, GenerationIsOneBeforeTheFirstActivation) {
  vesk::test::inFreshProcess([] {
    EXPECT_EQ(lang::gen(), 1u);
    EXPECT_EQ(lang::code(), "en");
    EXPECT_FALSE(lang::active());
    EXPECT_FALSE(lang::on());
    EXPECT_TRUE(lang::set(""));
    EXPECT_EQ(lang::gen(), 2u);
  });
}

TEST_F(Activation, EnglishAndAMissingFile) {
  // The generation rises by one for each activation, failed ones included: "", "en", the German
  // file and the missing "xx" make 4 by the end of the test.
  const uint64_t before = lang::gen();
  EXPECT_TRUE(lang::set(""));
  EXPECT_EQ(lang::gen(), before + 1);
  EXPECT_TRUE(lang::set("en"));
  EXPECT_EQ(lang::gen(), before + 2);
  EXPECT_EQ(lang::code(), "en");
  use("de", "Start = Begin\n");
  EXPECT_TRUE(lang::active());
  EXPECT_EQ(lang::code(), "de");
  std::string err;
  // A failed call does not keep the language that was active: German is dropped and English takes
  // its place.
  EXPECT_FALSE(lang::set("xx", &err));
  EXPECT_EQ(err, "no data/lang/xx.txt");
  EXPECT_FALSE(lang::active());
  EXPECT_FALSE(lang::on());
  EXPECT_EQ(lang::code(), "en");
  EXPECT_EQ(lang::tr("Start"), "Start");
  EXPECT_EQ(lang::gen(), before + 4);
}

TEST_F(Activation, UnreadableFileLeavesEnglish) {
  root.dir.write("data/lang/de.txt/inside", "");  // a folder in the file's place
  std::string err;
  EXPECT_FALSE(lang::set("de", &err));
  EXPECT_EQ(err, "cannot open " + root.root() + "/data/lang/de.txt");
  EXPECT_FALSE(lang::active());
}

TEST_F(Activation, FontScaleIsHeldToItsRange) {
  // The range is 0.3 to 3. Text that is no number, and nan, end at the lower bound, while 1.5x
  // counts as its leading number. The empty file comes after 1.5 and shows that a scale is not
  // carried over to the next language.
  const struct {
    const char* line;
    float scale;
  } cases[] = {{"lang.font_scale = 0.1\n", 0.3f}, {"lang.font_scale = 5\n", 3.0f}, {"lang.font_scale = x\n", 0.3f},
               {"lang.font_scale = nan\n", 0.3f}, {"lang.font_scale = 1.5x\n", 1.5f}, {"", 1.0f}};
  for (const auto& c : cases) {
    use("de", c.line);
    EXPECT_FLOAT_EQ(lang::fontScale(), c.scale) << c.line;
  }
}

TEST_F(Activation, DirectionAndCapitals) {
  const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // shalom
  const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
  // An explicit lang.rtl beats the texts, and a Hebrew name is enough even when the text is Latin.
  // Otherwise more than half of the texts must be right-to-left: 3 of 5 is, 2 of 4 is not.
  const struct {
    const char* name;
    std::string text;
    bool rtl;
  } cases[] = {
      {"lang.rtl 0 over Hebrew texts", "lang.rtl = 0\na = " + hebrew + "\nb = " + hebrew + "\n", false},
      {"lang.rtl 1", "lang.rtl = 1\n", true},
      {"Hebrew name", "lang.name = " + hebrew + "\na = b\n", true},
      {"3 Arabic of 5", "a = " + arabic + "\nb = " + arabic + "\nc = " + arabic + "\nd = x\ne = y\n", true},
      {"2 Arabic of 4", "a = " + arabic + "\nb = " + arabic + "\nd = x\ne = y\n", false},
      {"no texts", "lang.name = Deutsch\n", false},
  };
  for (const auto& c : cases) {
    use("xq", c.text);
    EXPECT_EQ(lang::rtl(), c.rtl) << c.name;
    EXPECT_EQ(vesk::render::baseRtl(), c.rtl) << c.name;
  }
  use("xq", "lang.upper = 0\n");
  EXPECT_FALSE(lang::upperCase());
  use("xq", "lang.upper = no\n");
  EXPECT_TRUE(lang::upperCase());
  // Both settings differ from English here, so the return to English has something to reset.
  use("xq", "lang.upper = 0\nlang.rtl = 1\n");
  lang::set("en");
  EXPECT_TRUE(lang::upperCase());
  EXPECT_FALSE(lang::rtl());
  EXPECT_FALSE(vesk::render::baseRtl());
}

TEST_F(Activation, NamedFonts) {
  root.copy(vesk::test::kDejaVu, "data/lang/DejaVuSans.ttf");
  // The marker shows that err is not written when a later font in the list loads, although the
  // first one is missing.
  std::string err = "untouched";
  root.lang("ru", "lang.font = Missing.ttf, DejaVuSans.ttf\n");
  EXPECT_TRUE(lang::set("ru", &err));
  EXPECT_EQ(err, "untouched");
  ASSERT_NE(lang::font(), nullptr);
  EXPECT_EQ(lang::font()->fonts[0]->path, root.dir.file("data/lang/DejaVuSans.ttf"));

  // A missing font does not fail the activation: the language is on, err tells what was not found,
  // and the font of the activation before is gone.
  root.lang("ru", "lang.font = Missing.ttf\n");
  EXPECT_TRUE(lang::set("ru", &err));
  EXPECT_TRUE(lang::active());
  EXPECT_EQ(err, "font Missing.ttf not found (data/fonts)");
  EXPECT_EQ(lang::font(), nullptr);

  root.dir.write("data/fonts/Broken.ttf", "not a font");
  root.lang("ru", "lang.font = Broken.ttf\n");
  EXPECT_TRUE(lang::set("ru", &err));
  // rfind from position 0 tests for a prefix, so the loader's own reason after the colon is left
  // open.
  EXPECT_EQ(err.rfind("Broken.ttf: ", 0), 0u) << err;

  // A name holding a path is first taken as given: absolute, or relative to
  // the working folder; the texts then draw with that font.
  root.copy(vesk::test::kDejaVu, "fonts/Own.ttf");
  root.dir.write("fonts/Bad.ttf", "not a font");
  const std::filesystem::path was = std::filesystem::current_path();
  // The relative name below resolves only from this folder. The change holds for the whole process
  // and is undone at the end of the test.
  std::filesystem::current_path(root.dir.path());
  for (const std::string& name : {std::string(vesk::test::kDejaVu), std::string("fonts/Own.ttf"),
                                  root.dir.file("fonts/Own.ttf")}) {
    err = "untouched";
    root.lang("ru", "lang.font = " + name + "\n");
    EXPECT_TRUE(lang::set("ru", &err));
    EXPECT_EQ(err, "untouched") << name;
    const vesk::render::TtfText* own = lang::font();
    // An ASSERT would leave the test here and skip restoring the working folder, hence the check
    // and the continue.
    EXPECT_NE(own, nullptr) << name;
    if (!own) continue;
    EXPECT_EQ(own->fonts[0]->path, name);
    EXPECT_EQ(lang::fontFor("caf\xC3\xA9"), own) << name;
  }
  // A named file that is no font is still refused by the loader.
  root.lang("ru", "lang.font = fonts/Bad.ttf\n");
  EXPECT_TRUE(lang::set("ru", &err));
  EXPECT_EQ(err.rfind("fonts/Bad.ttf: ", 0), 0u) << err;
  EXPECT_EQ(lang::font(), nullptr);
  std::filesystem::current_path(was);
}

TEST_F(Activation, AutoPickFromLang) {
  for (const char* code : {"zh-tw", "zh-cn", "pt"}) root.lang(code, "");
  const struct {
    const char* locale;
    const char* pick;
  } cases[] = {{"zh_HK.UTF-8", "zh-tw"}, {"zh_CN", "zh-cn"}, {"pt_BR.UTF-8", "pt"},
               {"en_US.UTF-8", ""},      {"C", ""},          {"de_DE", ""}};
  const char* was = std::getenv("LANG");
  // Copied because setenv may invalidate the pointer from getenv; the pointer itself later tells
  // only whether LANG was set.
  const std::string saved = was ? was : "";
  for (const auto& c : cases) {
    setenv("LANG", c.locale, 1);
    EXPECT_EQ(lang::autoPick(), c.pick) << c.locale;
  }
  // With its own file present, zh_HK no longer falls back to zh-tw. A plain zh file does not win
  // over zh-cn for zh_SG.
  root.lang("zh-hk", "");
  root.lang("zh", "");
  setenv("LANG", "zh_HK.UTF-8", 1);
  EXPECT_EQ(lang::autoPick(), "zh-hk");
  setenv("LANG", "zh_SG", 1);
  EXPECT_EQ(lang::autoPick(), "zh-cn");
  // An English locale picks nothing even when an en file exists.
  root.lang("en", "");
  setenv("LANG", "en", 1);
  EXPECT_EQ(lang::autoPick(), "");
  unsetenv("LANG");
  EXPECT_EQ(lang::autoPick(), "");
  if (was) setenv("LANG", saved.c_str(), 1);
}

TEST(Latin1, AgreesWithIconv) {
  std::string out;
  EXPECT_TRUE(lang::toLatin1("caf\xC3\xA9", out));
  EXPECT_EQ(out, "caf\xE9");
  EXPECT_TRUE(lang::toLatin1("", out));
  EXPECT_EQ(out, "");
  // On failure out keeps what was converted before the first character that does not fit.
  EXPECT_FALSE(lang::toLatin1("ab\xE6\x97\xA5x", out));  // a Japanese character
  EXPECT_EQ(out, "ab");

  // The literal is split before the e because a hex escape would take that letter as another
  // digit.
  const std::string corpus[] = {"Stra\xC3\x9F" "e", "\xC3\x85ngstr\xC3\xB6m", "\xC2\xA1Hola! \xC2\xBF" "Qu\xC3\xA9?",
                                "na\xC3\xAFve \xC3\xA7\xC3\xA0 \xC3\xBF", "\xC2\xA0\xC2\xB0\xC2\xB1", "plain"};
  vesk::test::TempDir dir;
  for (const std::string& text : corpus) {
    const std::string in = dir.write("in.txt", text);
    const std::string expected = dir.file("out.txt");
    // Stops the test if iconv fails, as the comparison below would have no fresh output to read.
    ASSERT_EQ(vesk::test::runTool({"iconv", "-f", "UTF-8", "-t", "ISO-8859-1", in}, expected), 0);
    EXPECT_TRUE(lang::toLatin1(text, out)) << text;
    EXPECT_EQ(out, vesk::test::readAll(expected)) << text;
  }
}

}  // namespace
