/*
 * Checks how subtitle files are read, chosen and read again. parse turns lines into Entries keyed
 * by event * 2 + line - 1, and find looks a line up in the file chosen for the current language,
 * taking a mod folder before the settings folder and that before the data root. Folders, language
 * and clock are shared by the whole process, so the file search test puts them back at its end.
 */
#include "lang/subtitle_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lang/language.h"
#include "tests/lang/language_fixture.h"

namespace {

namespace subs = vesk::subs;
namespace lang = vesk::lang;

// The example file from the format's description.
const char* const kExample =
    "#my captions\n"
    "1.1 = Welcome to the mansion.\n"
    "1.2 size=120% pos=top start=0.5s = Stay close.\\nDon't look back.\n"
    "3.1 hide\n";

// The keys follow from the line numbers: 1.1 is 2, 1.2 is 3 and 3.1 is 6. A line with options and
// no '=' stores an entry without text.
TEST(SubtitleFile, ExampleFile) {
  std::vector<std::string> errors;
  const subs::Entries e = subs::parse(kExample, &errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e.at(2).text, "Welcome to the mansion.");
  const subs::Entry& second = e.at(3);
  EXPECT_EQ(second.text, "Stay close.\nDon't look back.");
  EXPECT_EQ(second.sizePercent, 120);
  EXPECT_EQ(second.place, 2);
  // Times are stored in sixtieths of a second: 0.5 s is 30.
  EXPECT_EQ(second.start, 30);
  EXPECT_TRUE(e.at(6).hide);
  EXPECT_FALSE(e.at(6).hasText);
}

TEST(SubtitleFile, LineKeysAndOptions) {
  const struct {
    const char* line;
    int key;             // -1: nothing stored
    const char* error;   // "" for none
  } cases[] = {
      {"12.2 = Hello", 25, ""},
      {"12.3 = x", -1, "line 1: not <event>.<line> (e.g. 1.1): 12.3"},
      {"256.1 = x", -1, "line 1: not <event>.<line> (e.g. 1.1): 256.1"},
      {"1.1x = x", -1, "line 1: not <event>.<line> (e.g. 1.1): 1.1x"},
      {"1. = x", -1, "line 1: not <event>.<line> (e.g. 1.1): 1."},
      {"5.1 colour=red size=150 = Hi", -1, "line 1: unknown option: colour=red"},
      {"5.1 end=2x = Hi", -1, "line 1: unknown option: end=2x"},
      {"5.1 pos=TOP = Hi", -1, "line 1: unknown option: pos=TOP"},
      {"5.1 size= = Hi", -1, "line 1: unknown option: size="},
      {"5.1 start=inf = Hi", -1, "line 1: unknown option: start=inf"},
      {"5.1 start=nan = Hi", -1, "line 1: unknown option: start=nan"},
      {"5.1 start=1e30s = Hi", -1, "line 1: unknown option: start=1e30s"},
      {"5.1 pos= = Hi", -1, "line 1: unknown option: pos="},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    const subs::Entries e = subs::parse(c.line, &errors);
    EXPECT_EQ(e.size(), c.key < 0 ? 0u : 1u) << c.line;
    // The size check above does not stop the test, so begin() must not be dereferenced on an empty
    // map.
    if (c.key >= 0 && !e.empty()) {
      EXPECT_EQ(e.begin()->first, c.key) << c.line;
    }
    // The whole list is compared, so a second message for the same line would fail too.
    EXPECT_EQ(errors, std::string(c.error).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error})
        << c.line;
  }
}

// Option names match in any case, although values do not: pos=TOP is refused above. A time without
// a unit is already in sixtieths, so -12 stays -12.
TEST(SubtitleFile, OptionValues) {
  const subs::Entries e = subs::parse(
      "5.1 hide\n5.2 =\n6.1 SIZE=5 = a\n6.2 size=999% = b\n7.1 start=0.5s end=250ms = c\n7.2 end=-12 = d\n"
      "8.1 pos=50% = e\n8.2 pos=150 = f\n9.1 POS=top Hide = g\n9.2 pos=bottom start=2.5 = h\n",
      nullptr);
  ASSERT_EQ(e.size(), 10u);
  EXPECT_TRUE(e.at(10).hide);
  EXPECT_FALSE(e.at(10).hasText);
  // An empty text with no options changes nothing, whatever the game's own line is.
  EXPECT_TRUE(e.at(11).neutral("anything"));
  // Sizes are held between 10 and 400: 5 becomes 10 and 999 becomes 400.
  EXPECT_EQ(e.at(12).sizePercent, 10);
  EXPECT_EQ(e.at(13).sizePercent, 400);
  EXPECT_EQ(e.at(14).start, 30);
  // 250 ms is 0.25 * 60 = 15.
  EXPECT_EQ(e.at(14).end, 15);
  EXPECT_EQ(e.at(15).end, -12);
  // Place 3 means a height in percent, kept in placeY and capped at 100, so pos=150 gives 100.
  // Places 1 and 2 are bottom and top.
  EXPECT_EQ(e.at(16).place, 3);
  EXPECT_FLOAT_EQ(e.at(16).placeY, 50);
  EXPECT_FLOAT_EQ(e.at(17).placeY, 100);
  EXPECT_EQ(e.at(18).place, 2);
  EXPECT_TRUE(e.at(18).hide);
  EXPECT_EQ(e.at(19).place, 1);
  EXPECT_EQ(e.at(19).start, 3);  // halves away from zero
  // The general size has a higher floor than the one in a file: 10 becomes 25. The mode is capped
  // at 2.
  subs::configure(1, 10);
  EXPECT_EQ(subs::sizePercent(), 25);
  EXPECT_EQ(subs::mode(), 1);
  subs::configure(9, 999);
  EXPECT_EQ(subs::mode(), 2);
  EXPECT_EQ(subs::sizePercent(), 400);
  // A mode beyond the last one gets the last name.
  EXPECT_STREQ(subs::modeName(7), "Custom");
  EXPECT_STREQ(subs::modeName(0), "Off");
}

// The escapes here are the line feed and the backslash. Unlike in language files, \t stays as two
// characters, and so does a single backslash at the end of a line.
TEST(SubtitleFile, EscapesAndRepeatedLines) {
  const subs::Entries e = subs::parse(
      "\xEF\xBB\xBF" "1.1 = a\\nb\n1.2 = a\\\\b\n2.1 = a\\tb\\\n3.1 size=150 = first\n3.1 = second\n", nullptr);
  EXPECT_EQ(e.at(2).text, "a\nb");
  EXPECT_EQ(e.at(3).text, "a\\b");
  EXPECT_EQ(e.at(4).text, "a\\tb\\");
  EXPECT_EQ(e.at(6).text, "second");
  // A repeated line replaces the whole entry and is not merged with it, so size=150 from the first
  // one is gone.
  EXPECT_EQ(e.at(6).sizePercent, 100);
  EXPECT_FALSE(e.at(6).neutral("first"));
  // Blanks at the ends do not count when the text is compared with the game's line.
  EXPECT_TRUE(e.at(6).neutral(" second\t"));
}

// Milliseconds, moved by hand so that the timed check can be tested without waiting.
int64_t fakeNow = 0;
int64_t fakeClock() { return fakeNow; }

// The file search and the timed re-read, over real folders.
TEST(SubtitleFile, FindsTheFirstFileAndSeesEdits) {
  vesk::test::LangRoot root;
  vesk::test::TempDir pref;
  vesk::test::TempDir mod;
  lang::setDataDirs({root.root()});
  root.lang("de", "a = b\n");
  subs::setClock(fakeClock);
  fakeNow = 100000;
  root.dir.write("data/subtitles/en.txt", "1.1 = root\n");
  EXPECT_EQ(subs::find(1, 0), nullptr);
  EXPECT_EQ(subs::find(1, 3), nullptr);
  ASSERT_NE(subs::find(1, 1), nullptr);
  EXPECT_EQ(subs::find(1, 1)->text, "root");
  // The clock stands still, so it is the changed folder that makes the next find search again.
  subs::setPrefDir(pref.path().string());
  const std::string prefFile = pref.write("subtitles/en.txt", "1.1 = settings\n");
  EXPECT_EQ(subs::find(1, 1)->text, "settings");
  subs::setModDirs({mod.path().string()});
  mod.write("subtitles/en.txt", "1.2 = mod\n");
  EXPECT_EQ(subs::find(1, 1), nullptr);  // the mod's file is used alone
  EXPECT_EQ(subs::fileInUse(), mod.file("subtitles/en.txt"));

  // An edit is seen on the first look 1000 ms after the last check.
  mod.write("subtitles/en.txt", "1.2 = edited\n");
  // The two writes may fall within one step of the file system's clock, so the time is pushed 5
  // seconds ahead to make the edit show.
  std::filesystem::last_write_time(mod.file("subtitles/en.txt"),
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  fakeNow += 999;
  EXPECT_EQ(subs::find(1, 2)->text, "mod");
  fakeNow += 1;
  EXPECT_EQ(subs::find(1, 2)->text, "edited");

  // A new language, or a new generation of the same, reads at once.
  pref.write("subtitles/de.txt", "1.1 = deutsch\n");
  // The mod folder has just an English file, so the search for de goes on to the settings folder.
  // The clock has not moved since the last check.
  ASSERT_TRUE(lang::set("de"));
  EXPECT_EQ(subs::find(1, 1)->text, "deutsch");
  pref.write("subtitles/de.txt", "1.1 = neu\n");
  ASSERT_TRUE(lang::reload());
  EXPECT_EQ(subs::find(1, 1)->text, "neu");

  lang::set("en");
  subs::setModDirs({});
  subs::setPrefDir("");
  lang::setDataDirs({});
  EXPECT_EQ(subs::fileInUse(), "");
  subs::setClock(nullptr);
  (void)prefFile;
}

TEST(SubtitleFile, ProblemsGoToStandardError) {
  vesk::test::LangRoot root;
  lang::setDataDirs({root.root()});
  lang::set("en");
  // Nothing is written to the mod folder named below, so the search still ends at this file.
  root.dir.write("data/subtitles/en.txt", "1.1 = ok\n9.9 = bad\n");
  subs::setModDirs({root.dir.file("m")});  // a new folder list: read at once
  testing::internal::CaptureStderr();
  subs::fileInUse();
  const std::string err = testing::internal::GetCapturedStderr();
  // The count covers the lines that were stored, one of two here; the refused line follows with
  // its own number in the file.
  EXPECT_EQ(err, "subs: " + root.dir.file("data/subtitles/en.txt") + ": 1 line(s)\n"
                 "subs: line 2: not <event>.<line> (e.g. 1.1): 9.9\n");
  subs::setModDirs({});
  lang::setDataDirs({});
}

// The first call fixes the answer for the life of the process, so the later "0" is ignored and the
// two settings need a process each. With the switch on, a file is reported even when it has no
// errors.
TEST(SubtitleFile, TraceSwitchIsReadOnce) {
  vesk::test::inFreshProcess([] {
    setenv("VESK_TRACE_SUBS", "1", 1);
    EXPECT_TRUE(subs::trace());
    setenv("VESK_TRACE_SUBS", "0", 1);
    EXPECT_TRUE(subs::trace());
    vesk::test::LangRoot root;
    lang::setDataDirs({root.root()});
    root.dir.write("data/subtitles/en.txt", "1.1 = ok\n");
    testing::internal::CaptureStderr();
    subs::fileInUse();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "subs: " + root.dir.file("data/subtitles/en.txt") + ": 1 line(s)\n");
  });
  vesk::test::inFreshProcess([] {
    setenv("VESK_TRACE_SUBS", "0", 1);
    EXPECT_FALSE(subs::trace());
  });
}

}  // namespace
