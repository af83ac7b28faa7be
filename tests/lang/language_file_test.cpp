/*
 * Checks how the text of a language file becomes lookup tables and how the files in several data
 * roots become the list of languages. The parsing tests write a text to a temporary file, run
 * parseFile on it and compare the FileTables it filled. The listing tests build LangRoot folders,
 * pass them to setDataDirs and then read available and displayName. The data roots are shared by
 * the whole process, so a test that sets folders empties the list again at its end.
 */
#include <gtest/gtest.h>

#include "lang/language.h"
#include "lang/language_state.h"
#include "tests/lang/language_fixture.h"

namespace {

using vesk::lang::FileTables;
using vesk::test::LangRoot;

// A failed parse is logged with err but does not stop here: ASSERT macros need a void function, so
// the tables come back as they are and the caller's own checks run on them.
FileTables parsed(const std::string& text) {
  vesk::test::TempDir dir;
  FileTables t;
  std::string err;
  EXPECT_TRUE(vesk::lang::parseFile(dir.write("x.txt", text), t, err)) << err;
  return t;
}

// The separator is the first '=' with blanks around it, and a bare '=' counts when there is none:
// "a=b = c" gives the key "a=b", while "Start=Begin" still splits. An empty value is dropped for a
// text but kept for a header such as lang.font.
TEST(LanguageFile, LinesToTables) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, std::string>> header;
  } cases[] = {
      {"bom on line 1", "\xEF\xBB\xBFStart = Begin\n", {{"Start", "Begin"}}, {}},
      {"bom on line 2 stays", "a = b\n\xEF\xBB\xBFStart = Begin\n", {{"a", "b"}, {"\xEF\xBB\xBFStart", "Begin"}}, {}},
      {"no blanks", "Start=Begin", {{"Start", "Begin"}}, {}},
      {"crlf and tabs", "\tStart = Begin \r\n", {{"Start", "Begin"}}, {}},
      {"spaced separator first", "a=b = c", {{"a=b", "c"}}, {}},
      {"empty key, no separator", "=x\nplain line\n", {}, {}},
      {"comment after blanks", "   # Start = Begin\n", {}, {}},
      {"escaped number sign", "\\#x = y", {{"#x", "y"}}, {}},
      {"empty value", "Start =\n", {}, {}},
      {"empty font", "lang.font =\n", {}, {{"lang.font", ""}}},
      {"line feed escape", "Two\\nlines = Zwei\\nZeilen\\t!", {{"Two\nlines", "Zwei\nZeilen\t!"}}, {}},
      {"escaped ends survive trimming", "\\ a = b\\\\", {{" a", "b\\"}}, {}},
      {"trailing backslash stays", "a = b\\", {{"a", "b\\"}}, {}},
      {"later exact text wins", "a = 1\na = 2\n", {{"a", "2"}}, {}},
      {"later header wins", "lang.name = A\nlang.name = B\n", {}, {{"lang.name", "B"}}},
      {"bad template is an exact text", "Hi {a b} = x\n{} = y", {{"Hi {a b}", "x"}, {"{}", "y"}}, {}},
  };
  for (const auto& c : cases) {
    const FileTables t = parsed(c.text);
    // The loop below looks up the expected keys and would not notice an extra entry, so the sizes
    // are compared too.
    EXPECT_EQ(t.texts.size(), c.texts.size()) << c.name;
    for (const auto& [k, v] : c.texts) {
      const auto it = t.texts.find(k);
      // Must be an ASSERT, because the next line dereferences the iterator. It leaves the whole
      // test, so later cases do not run after a missing key.
      ASSERT_NE(it, t.texts.end()) << c.name << ": " << k;
      EXPECT_EQ(it->second, v) << c.name;
    }
    EXPECT_EQ(t.header, (std::map<std::string, std::string>(c.header.begin(), c.header.end()))) << c.name;
    // "{a b}" and "{}" are not accepted as placeholders, so no row may produce a pattern.
    EXPECT_TRUE(t.filePatterns.empty()) << c.name;
  }
}

// Repeated templates are both kept in file order, unlike exact texts, where the later line
// replaces the earlier. "sub.x.2" has no event number and "sub.3.1" has no text, so neither leaves
// a subtitle.
TEST(LanguageFile, TemplatesKeepFileOrderAndSubtitleKeys) {
  const FileTables t = parsed(
      "Hi {name} = Hallo {name}\nHi {name} = Servus {name}\n"
      "sub.12.2 = Lauf!\nsub.x.2 = nein\nsub.3.1 =\nsub.12.2x = spaeter\n");
  ASSERT_EQ(t.filePatterns.size(), 2u);
  EXPECT_EQ(t.filePatterns[0].text, "Hallo {name}");
  // Literal text and placeholder names alternate, starting and ending with a literal: "Hi {name}"
  // ends in an empty string because nothing follows the brace.
  EXPECT_EQ(t.filePatterns[0].parts, (std::vector<std::string>{"Hi ", "name", ""}));
  // "%d.%d" reads "12.2x" as 12, 2: the later line replaces the first.
  EXPECT_EQ(t.subtitles, (std::map<std::pair<int, int>, std::string>{{{12, 2}, "spaeter"}}));
}

TEST(LanguageFile, MissingFileIsReported) {
  FileTables t;
  std::string err;
  EXPECT_FALSE(vesk::lang::parseFile("/nonexistent/de.txt", t, err));
  EXPECT_EQ(err, "cannot open /nonexistent/de.txt");
}

// English is built in, so the en.txt written here changes neither its name nor its file. After it
// come the first root's languages, then the new ones of the later root: de stands before fr
// although fr was written first, and ab follows both. For fr, found twice, the first root wins.
TEST(LanguageList, TwoRootsEnglishFirstEachCodeOnce) {
  LangRoot first;
  LangRoot second;
  first.lang("fr", "lang.name = Français\nlang.sample = 1\n"
                   "Difficulty, lives, volumes and all settings = Difficulté, vies\n");
  first.lang("de", "lang.name = Deutsch\nlang.sample = yes\n");
  first.lang("en", "lang.name = Not English\n");
  // Neither this name with a dot in the code nor notes.md shows up in the expected list, while
  // zh-tw with a hyphen does.
  first.lang("zh.tw", "");
  first.dir.write("data/lang/notes.md", "");
  second.lang("fr", "lang.name = Autre\n");
  second.lang("zh-tw", "lang.name = 中文\n");
  second.lang("ab", "lang.english = Abkhaz\n");
  // The missing folder in the middle must not end the search: ab and zh-tw come from the root
  // after it.
  vesk::lang::setDataDirs({first.root(), "/nonexistent", second.root()});
  const auto list = vesk::lang::available();
  std::vector<std::string> codes;
  for (const auto& i : list) codes.push_back(i.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"en", "de", "fr", "ab", "zh-tw"}));
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].name, "English");
  EXPECT_EQ(list[0].preview, "Difficulty, lives, volumes and all settings");
  EXPECT_EQ(list[0].english, "");
  EXPECT_EQ(list[0].file, "");
  // "yes" does not switch the sample mark on; the "1" in fr.txt does.
  EXPECT_FALSE(list[1].sample);
  // de.txt has no lang.english, so the name comes from the code. For ab the file's own header
  // supplies it, and zh-tw has neither and stays empty.
  EXPECT_EQ(list[1].english, "German");
  EXPECT_EQ(list[1].preview, "");
  EXPECT_EQ(list[2].name, "Français");
  EXPECT_TRUE(list[2].sample);
  EXPECT_EQ(list[2].preview, "Difficulté, vies");
  EXPECT_EQ(list[2].file, first.root() + "/data/lang/fr.txt");
  EXPECT_EQ(list[3].english, "Abkhaz");
  // Without lang.name the code itself serves as the name.
  EXPECT_EQ(list[3].name, "ab");
  EXPECT_EQ(list[4].english, "");
  EXPECT_EQ(vesk::lang::displayName("fr"), "Français");
  EXPECT_EQ(vesk::lang::displayName("zh-tw"), "中文");
  vesk::lang::setDataDirs({});
}

// With no root there is no file for de, so displayName falls back to the code, while en keeps its
// built-in name.
TEST(LanguageList, NoRootIsEnglishAlone) {
  vesk::lang::setDataDirs({});
  const auto list = vesk::lang::available();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].code, "en");
  EXPECT_EQ(vesk::lang::displayName("de"), "de");
  EXPECT_EQ(vesk::lang::displayName("en"), "English");
}

// The files are empty, so the English names can come from nothing but the codes.
TEST(LanguageList, EnglishNamesOfKnownCodes) {
  LangRoot r;
  for (const char* code : {"zh", "el", "ar", "sv"}) r.lang(code, "");
  vesk::lang::setDataDirs({r.root()});
  std::map<std::string, std::string> english;
  for (const auto& i : vesk::lang::available()) english[i.code] = i.english;
  EXPECT_EQ(english["zh"], "Chinese");
  EXPECT_EQ(english["el"], "Greek");
  EXPECT_EQ(english["ar"], "Arabic");
  EXPECT_EQ(english["sv"], "Swedish");
  vesk::lang::setDataDirs({});
}

}  // namespace
