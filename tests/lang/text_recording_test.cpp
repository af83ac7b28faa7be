/*
 * Checks the recording of shown texts and their export as a language file. While recording is on,
 * tr, fmt and noteLines add to a list that recorded returns; exportFile takes such a list and the
 * subtitles and writes them with the active language's header and translations. The export tests
 * parse the result back or compare its lines. The LanguageTest fixture gives each test one data
 * root with English active.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "lang/language.h"
#include "lang/language_state.h"
#include "tests/lang/language_fixture.h"
#include "tests/support/files.h"

namespace {

namespace lang = vesk::lang;
using Recording = vesk::test::LanguageTest;
using Subs = std::vector<std::pair<std::string, std::string>>;

// tr notes the trimmed text, so the later "Start" is a repeat, and a blank text notes nothing. fmt
// notes its template with the outer blanks kept and then the value "3".
TEST_F(Recording, TextsOnceTrimmedInFirstShownOrder) {
  lang::record(true);
  EXPECT_TRUE(lang::recorded().empty());
  // English is active, so on() is true here because of the recording alone and turns false when it
  // stops.
  EXPECT_TRUE(lang::on());
  lang::tr("  Start ");
  lang::tr("Options");
  lang::tr("Start");
  lang::tr("   ");
  lang::fmt(" Chapter {n} ", {{"n", "3"}});
  // These pieces are looked up one by one, yet the final list holds just the paragraph joined with
  // spaces.
  const std::vector<std::string> lines{"A long paragraph", "wrapped over", "three lines"};
  for (const std::string& l : lines) lang::tr(l);
  lang::tr("A long paragraph wrapped over three lines");
  // The argument itself comes back by reference, so a call can be wrapped around a list in place
  // without a copy.
  EXPECT_EQ(&lang::noteLines(lines), &lines);
  lang::noteLines({"Options"});  // one line notes nothing
  lang::record(false);
  EXPECT_FALSE(lang::on());
  EXPECT_EQ(lang::recorded(), (std::vector<std::string>{"Start", "Options", " Chapter {n} ", "3",
                                                        "A long paragraph wrapped over three lines"}));
  // Stopping keeps the list so that it can be read; starting again empties it.
  lang::record(true);
  EXPECT_TRUE(lang::recorded().empty());
  lang::record(false);
}

// Texts that the escaping must carry through a write and a read unchanged.
const std::vector<std::string> kCorpus = {
    "Score = points", "Score =", "= x", "#1 player", " leading space", "tab\there", "\ttab first",
    "two\nlines", "back\\slash\\", "a=b", "=", "{n} of {total}", "x = y = z", "50% \\n literal"};

// In English a text is exported as its own translation, so reading the file back must give the
// same strings. The German pass checks that a line feed in a header value is escaped again on the
// way out.
TEST_F(Recording, ExportReadsBackExactly) {
  // The values hold a separator, a line feed and a leading '#', which would change the meaning of
  // a line if written unescaped.
  const Subs subs{{"sub.12.1", "Run!"}, {"sub.3.2", "Look = out\nnow"}, {"sub.7.1", "# not a comment"}};
  for (const bool german : {false, true}) {
    if (german) use("de", "lang.name = Deutsch\\nzwei\nlang.font =\n");
    const std::string path = root.dir.file("out.txt");
    std::string err;
    ASSERT_TRUE(lang::exportFile(path, kCorpus, subs, err)) << err;
    lang::FileTables back;
    ASSERT_TRUE(lang::parseFile(path, back, err));
    if (german) {
      EXPECT_EQ(back.header["lang.name"], "Deutsch\nzwei");
      continue;  // untranslated lines are written commented out
    }
    EXPECT_EQ(back.header["lang.name"], "English");
    for (const std::string& t : kCorpus) {
      // The trimmed copy serves just to look for a brace. The lookup below uses the untrimmed
      // text, so leading blanks and tabs must survive the round trip.
      const std::string key = lang::trim(t);
      if (key.find('{') != std::string::npos) {
        ASSERT_EQ(back.filePatterns.size(), 1u);
        EXPECT_EQ(back.filePatterns[0].key, t);
        EXPECT_EQ(back.filePatterns[0].text, t);
        continue;
      }
      const auto it = back.texts.find(t);
      ASSERT_NE(it, back.texts.end()) << t;
      EXPECT_EQ(it->second, t);
    }
    // The one template goes to filePatterns, so 13 of the 14 texts remain here.
    EXPECT_EQ(back.texts.size(), kCorpus.size() - 1);
    for (const auto& [key, english] : subs) {
      int event = 0;
      int line = 0;
      ASSERT_EQ(std::sscanf(key.c_str(), "sub.%d.%d", &event, &line), 2);
      // The extra parentheses keep the comma inside the braces from splitting the macro's
      // arguments.
      EXPECT_EQ((back.subtitles[{event, line}]), english);
    }
  }
}

// The file is compared byte for byte. The text "lang.name" is left out of the list of texts, as it
// would read back as a header.
TEST_F(Recording, ExportWithoutALanguage) {
  const std::string path = root.dir.file("en.txt");
  std::string err;
  ASSERT_TRUE(lang::exportFile(path, {"Start", "lang.name"}, {{"sub.12.1", "Run!"}}, err));
  EXPECT_EQ(vesk::test::readAll(path),
            "# Dunmarrow: Ossuvane - language file (UTF-8). How to translate: docs/translating.md\n"
            "# Each line: English text = your text. Keep {placeholders} as they are (they may move). \\n = a new "
            "line.\n"
            "# A line left out (or commented with #) shows in English. F5 in the menu reloads this file.\n"
            "# Written by: vesk --export-lang en\n"
            "\n"
            "lang.name = English\n"
            "# a TTF / OTF in data/fonts (or next to this file) for characters the game's own fonts lack (Korean,\n"
            "# Japanese, Chinese, Cyrillic ...); a comma list: fallbacks. Empty: the game's fonts (Latin-1 letters "
            "only)\n"
            "lang.font = \n"
            "lang.font_scale = 1\n"
            "lang.upper = 1\n"
            "lang.sample = 0\n"
            "\n"
            "Start = Start\n"
            "\n"
            "# ---- cut-scene subtitles: sub.<event>.<line> (the game's own line in the comment above each) ----\n"
            "# Run!\n"
            "sub.12.1 = Run!\n");
}

// Translated lines are written as they are, and untranslated ones are commented out with the
// English text as their value. lang.rtl appears because the German file sets it; lang.english is
// not set and must not appear as an empty line.
TEST_F(Recording, ExportWithGermanCarriesTranslations) {
  use("de", "lang.name = Deutsch\nlang.rtl = 0\nStart = Anfang\nScore {n} = Punkte {n}\nsub.12.1 = Lauf!\n");
  const std::string path = root.dir.file("de-new.txt");
  std::string err;
  ASSERT_TRUE(lang::exportFile(path, {"Start", "Score {n}", "Quit"}, {{"sub.12.1", "Run!"}, {"sub.12.2", "Go"}}, err));
  const std::vector<std::string> lines = vesk::test::linesOf(vesk::test::readAll(path));
  // Compares whole lines, so a commented line does not pass for an active one.
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("# Written by: vesk --export-lang de"));
  EXPECT_TRUE(has("lang.name = Deutsch"));
  EXPECT_TRUE(has("lang.rtl = 0"));
  EXPECT_FALSE(has("lang.english = "));
  EXPECT_TRUE(has("Start = Anfang"));
  EXPECT_TRUE(has("Score {n} = Punkte {n}"));
  EXPECT_TRUE(has("# Quit = Quit"));
  EXPECT_TRUE(has("sub.12.1 = Lauf!"));
  EXPECT_TRUE(has("# sub.12.2 = Go"));
}

// The export is first written to the target's name plus ".new", so a failure there leaves the old
// file untouched. A folder that is not empty stands under that name and cannot be opened as a
// file. The message names the target and not the ".new" file.
TEST_F(Recording, WriteFailureKeepsTheOldFile) {
  const std::string path = root.dir.write("keep/de.txt", "old");
  std::filesystem::create_directories(path + ".new/blocker");  // the new file cannot be made
  std::string err;
  EXPECT_FALSE(lang::exportFile(path, {"Start"}, {}, err));
  EXPECT_EQ(err, "cannot write " + path);
  EXPECT_EQ(vesk::test::readAll(path), "old");
  err.clear();
  // Missing parent folders are not created; the export fails instead.
  EXPECT_FALSE(lang::exportFile(root.dir.file("missing/folder/x.txt"), {}, {}, err));
  EXPECT_EQ(err, "cannot write " + root.dir.file("missing/folder/x.txt"));
}

}  // namespace
