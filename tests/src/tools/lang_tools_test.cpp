// The translators' tools over the PC files the front end loads: the export's
// template file in the default place and a chosen one, the check of a small
// translation (its missing keys and summary), the failures, the pictures of
// --lang-shots, the key rules and the subtitle table of a synthetic arcade
// program.
#include "src/tools/lang_tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "game/menu_pages/frontend_shot.h"
#include "game/settings/launch_config.h"
#include "lang/language.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using test::TempDir;

using test::linesOf;
using test::textOf;

// Checks the translators' tools from the inside out: the filter that decides which texts become
// keys, the reader of the arcade program's subtitle table, then whole runs of the tool over
// synthetic PC files. The runs go through a fixture that hands the tool temporary streams and
// folders and reads back its output, exit code and files. The active language, the data folders
// and one environment variable belong to the process, so the fixture sets or clears them around
// each test.
TEST(ExportKeys, CommentsLabelsShortTextsPathsAndTakenKeysStayOut) {
  ExportKeys keys;
  keys.taken.insert("Schwierigkeit, Leben");
  // Continue comes twice and is listed once, and the list keeps the order of adding. A and x1 are
  // too short while the two-letter Ok stays, and the accented word shows that letters outside
  // ASCII count as text.
  for (const char* key : {"Continue", "# a comment", "A", "x1", "C:\\Games\\vesk", "https://example.org",
                          "Continue", "Schwierigkeit, Leben", "\xc3\xa9t\xc3\xa9", "Ok"})
    keys.add(key);
  EXPECT_EQ(keys.list, (std::vector<std::string>{"Continue", "\xc3\xa9t\xc3\xa9", "Ok"}));
}

// An arcade program with subtitle entries where the game keeps them.
struct SubtitleProgram {
  // Room for 40 entries of two 48-byte lines, filled with zero bytes so that an entry no test
  // writes reads as empty.
  std::string bytes = std::string(832257 + 96 * 40, '\0');
  void line(int entry, int which, const std::string& text) {
    // Entry 4's second line starts 96 * 4 + 48 = 432 bytes into the table. As many bytes are
    // replaced as the text has, so the size and the later offsets stay; a text over 48 bytes runs
    // on into the next line.
    bytes.replace(832257 + 96 * static_cast<std::size_t>(entry) + 48 * static_cast<std::size_t>(which),
                  text.size(), text);
  }
};

TEST(SubtitleTable, TwoLinesAnEntryEndingAfterEightEmptyOnes) {
  SubtitleProgram p;
  p.line(0, 0, "Where is everyone?");
  p.line(0, 1, "Stay close.");
  p.line(1, 0, std::string(48, 'W') + "overflow");  // 48 characters, then the next line
  p.line(2, 0, "   ");                              // blank: empty, its second line unread
  p.line(2, 1, "never read");
  p.line(3, 0, "bad \x01 byte");                    // not printable: empty
  p.line(4, 0, "Run!");
  // A blank second line gives no key, but the entry's first line still counts.
  p.line(4, 1, "  ");
  // Entries 5 to 12 are empty: the table ends before entry 13.
  p.line(13, 0, "too late");
  TempDir t;
  const std::string file = t.write("maincpu.bin", p.bytes);
  const auto table = subtitleTable(file);
  // Keys count entries from 0 and lines from 1. The skipped entries 2 and 3 keep their numbers, so
  // Run! is sub.4.1 and not sub.2.1.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"sub.0.1", "Where is everyone?"},
      {"sub.0.2", "Stay close."},
      {"sub.1.1", std::string(48, 'W')},
      {"sub.1.2", "overflow"},
      {"sub.4.1", "Run!"},
  };
  EXPECT_EQ(table, want);
  EXPECT_TRUE(subtitleTable(t.file("missing.bin")).empty());
  // A file that ends before the table starts gives an empty table, just as a missing file does.
  EXPECT_TRUE(subtitleTable(t.write("short.bin", "tiny")).empty());
}

struct LangTools : ::testing::Test {
  test::MenuPcFiles pc;
  TempDir root, work;
  game::LaunchConfig settings;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  LangTools() {
    // The files are written before the settings point at them, since the tool loads the front end
    // from there.
    pc.write();
    settings.pc = pc.dir;
    // The export's default place lies under the data folder, so this keeps the tests' files out of
    // the real one.
    lang::setDataDirs({root.path().string()});
    lang::set("en");
  }
  ~LangTools() override {
    std::fclose(out);
    std::fclose(err);
    lang::set("en");
    lang::setDataDirs({});
    // A run with regions leaves this variable set in the process, and the next test's pictures
    // would look for a deleted folder.
    unsetenv("VESK_FE_REGIONS");
  }
  int tool(const std::string& exportLang, const std::string& langOut, const std::string& check,
           const std::string& shots, const std::string& regions = "") {
    // Empty strings leave a part out, except that an empty langOut with an export language means
    // the default file.
    return langTool(out, err, settings, exportLang, langOut, check, shots, regions, {});
  }
};

TEST_F(LangTools, EnglishExportGoesToTheLanguageFolderWithTheNotesAndSubtitles) {
  SubtitleProgram p;
  p.line(0, 0, "Where is everyone?");
  const std::string regions = work.file("regions");
  work.write("regions/maincpu.bin", p.bytes);
  EXPECT_EQ(tool("en", "", "", "", regions), 0) << textOf(err);
  const std::string file = root.path().string() + "/data/lang/en.txt";
  const std::vector<std::string> lines = linesOf(textOf(out));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("export-lang: ", 0), 0u);
  // The program holds one filled subtitle line, hence the 1; its second line is empty and not
  // counted.
  EXPECT_TRUE(lines[0].ends_with(" keys + 1 subtitle lines from 112 screens -> " + file)) << lines[0];
  EXPECT_EQ(textOf(err), "");
  const std::string written = test::readAll(file);
  for (const char* key : {"PAUSED", "> Continue <", "Calibration geometry invalid; repeat the four points",
                          "Where everyone fights the rounds", "Where is everyone?"})
    EXPECT_NE(written.find(key), std::string::npos) << key;
  EXPECT_STREQ(std::getenv("VESK_FE_REGIONS"), regions.c_str()) << "the menus' pictures find the regions";
}

// An export leaves its language active, and --lang-shots alone then checks
// it: each tour of a language costs seconds, so one run shows both.
TEST_F(LangTools, AnExportThenTheShotsAndCheckOfThatLanguage) {
  root.write("data/lang/de.txt", "Continue = Weiter\nExit = Beenden\nOptions = Optionen\n");
  const std::string shots = work.file("shots");
  EXPECT_EQ(tool("de", "", "", shots), 0) << textOf(err);
  EXPECT_EQ(textOf(err), "");
  EXPECT_EQ(lang::code(), "de");
  // German goes to de.all.txt beside de.txt, so the export does not overwrite the translation it
  // was made from.
  const std::string file = root.path().string() + "/data/lang/de.all.txt";
  EXPECT_NE(test::readAll(file).find("Weiter"), std::string::npos) << "the export holds the translations";

  const std::vector<std::string> lines = linesOf(textOf(out));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front().rfind("export-lang: ", 0), 0u);
  EXPECT_TRUE(lines.front().ends_with(" keys + 0 subtitle lines from 112 screens -> " + file)) << lines.front();
  int missing = 0;
  for (const std::string& line : lines) {
    if (line.rfind("MISSING ", 0) == 0) ++missing;
    EXPECT_NE(line, "MISSING Options") << "a translated key";
  }
  EXPECT_EQ(missing, 400) << "only the first 400 are listed";
  const std::string& summary = lines.back();
  EXPECT_EQ(summary.rfind("lang-check de: 112 screens, ", 0), 0u) << summary;
  EXPECT_TRUE(summary.ends_with(" keys not translated (screens: " + shots + ")")) << summary;
  int counted = 0;
  // The last comma and space stand just before the number of missing keys, so atoi starts two
  // characters on and stops at the space after the digits. This needs a shots path without a comma
  // and space in it.
  const std::size_t comma = summary.rfind(", ");
  ASSERT_NE(comma, std::string::npos);
  counted = std::atoi(summary.c_str() + comma + 2);
  EXPECT_GT(counted, 400) << "the summary counts them all";
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(shots) / "classic_main.png"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(shots) / "remake_quit.png"));
}

TEST_F(LangTools, ALanguageThatCannotBeActivatedOrAFileThatCannotBeWrittenEndsWithOne) {
  EXPECT_EQ(tool("xx", "", "", ""), 1);
  EXPECT_EQ(textOf(err), "export-lang: no data/lang/xx.txt\n");
  EXPECT_EQ(textOf(out), "");
  // An ordinary file stands where the export needs a folder, so the output file cannot be created.
  work.write("blocked", "a file where a folder should be");
  EXPECT_EQ(tool("en", work.file("blocked/en.txt"), "de", ""), 1) << "the check after it never runs";
  const std::string e = textOf(err);
  // Both runs write to the same stream. The first message starts the text, so one that follows a
  // line break must be the second run's.
  EXPECT_NE(e.find("\nexport-lang: "), std::string::npos) << e;
  EXPECT_EQ(e.find("lang-check: "), std::string::npos) << e;
  EXPECT_EQ(textOf(out), "");
}

}  // namespace
}  // namespace vesk
