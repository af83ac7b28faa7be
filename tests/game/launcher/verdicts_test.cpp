/*
 * Feeds hand-made check reports to the verdict functions and compares the state, title and lines
 * that come back. No real check runs, so a verdict follows from the wording and number of the
 * report's lines and from the path. The path counts twice: by its name, and by what lies in the
 * folder, which the placement test fills with small files. The Spanish verdict is built on a
 * finished PC verdict instead of a report. In these tables 2 is accepted, 3 accepted with a note
 * and 4 refused.
 */
#include "game/launcher/verdicts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/checks/placement_hint.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using Lines = std::vector<std::string>;

CheckReport report(bool ok, Lines lines, Lines notes = {}) { return {ok, std::move(lines), std::move(notes)}; }

// name is a printf format that must take two ints; both get the running number, so the default
// gives mpr-19700.0, then mpr-19701.1. Names longer than 63 characters would be cut.
Lines missing(int n, const char* name = "mpr-197%02d.%d") {
  Lines lines;
  for (int i = 0; i < n; ++i) {
    char file[64];
    std::snprintf(file, sizeof file, name, i, i);
    lines.push_back(std::string("MISSING ") + file + " (Revision A)");
  }
  return lines;
}

TEST(Verdicts, NamedFile) {
  // The name starts after the run of blanks and ends before the next blank, without a colon. A
  // line with no blank comes back whole; one that ends in its blank gives an empty name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MISSING epr-19694a.13 (program ROM)", "epr-19694a.13"},
      {"WRONG   ART/STAGE1/X.RBH: /pc/ART/STAGE1/X.RBH is not a Dunmarrow data file", "ART/STAGE1/X.RBH"},
      {"MISSING    QARNE.EXE", "QARNE.EXE"},
      {"MISSING", "MISSING"},
      {"MISSING ", ""},
  };
  for (const auto& [line, name] : cases) EXPECT_EQ(namedFile(line), name) << line;
}

TEST(Verdicts, Arcade) {
  test::TempDir dir;
  const std::string path = dir.file("roms.zip");
  // These three missing alone mean another release of the game. With two more, below, the verdict
  // falls back to counting: "5 of 29", and the first missing file is named.
  Lines revisionA = {"MISSING epr-19694a.13 (x)", "MISSING epr-19695a.14 (x)", "MISSING epr-19696a.15 (x)"};
  Lines fiveA = revisionA;
  fiveA.push_back("MISSING epr-19697a.16 (x)");
  fiveA.push_back("MISSING epr-19698a.5 (x)");
  struct Case {
    std::string path;
    CheckReport report;
    int state;
    std::string message;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {path, report(true, {}), 2, "All 29 ROM files match (Revision A)", {}},
      {path, report(false, {"WRONG   mpr-19700.7: CRC differs"}), 4, "Not Revision A: MAME's \"vesk\" set is needed",
       {"The original release (vesko) and prototypes do not work."}},
      {dir.file("VESKO.zip"), report(false, {}), 4, "Not Revision A: MAME's \"vesk\" set is needed",
       {"The original release (vesko) and prototypes do not work."}},
      {path, report(false, revisionA), 4, "Not Revision A: MAME's \"vesk\" set is needed",
       {"The original release (vesko) and prototypes do not work."}},
      {path, report(false, fiveA), 4, "5 of 29 ROM files are missing", {"epr-19694a.13 is missing"}},
      {path, report(false, missing(2)), 4, "2 of 29 ROM files are missing", {"mpr-19700.0 is missing"}},
  };
  for (const Case& c : cases) {
    const Verdict v = arcadeVerdict(c.path, c.report);
    EXPECT_EQ(v.state, c.state) << c.message;
    EXPECT_EQ(v.message, c.message);
    EXPECT_EQ(v.lines, c.lines) << c.message;
  }
}

TEST(Verdicts, Pc) {
  test::TempDir dir;
  const std::string path = dir.file("pc");
  // Only the MISSING line counts as a problem here; the music and moved lines do not. The single
  // problem leaves one empty line under the title.
  Lines oneMissing = {"MISSING ART/STAGE1/A.RBH (1998 PC release)", "Music (optional): 0", "moved   X found as Y"};
  Lines twoProblems = {"MISSING ART/STAGE1/A.RBH (1998 PC release)", "WRONG   SOUND/B.RBH: not a data file"};
  // 40 missing files with QARNE.EXE not among them are taken for the demo; 39, tried below, are
  // reported as ordinary missing files.
  Lines demo = missing(40, "ART/F%02d.RBH%d");
  Lines noGame = demo;
  noGame.push_back("MISSING QARNE.EXE (1998 PC release)");
  Lines thirtyNine = missing(39, "ART/F%02d.RBH%d");
  struct Case {
    CheckReport report;
    int state;
    std::string message;
    Lines lines;
  };
  // An accepted copy gets state 3 only for real remarks: lines starting with "PC files:", DIFFERS
  // or note do not count. The report's notes go before its lines and two are shown, so "third" is
  // dropped.
  const std::vector<Case> cases = {
      {report(true, {"PC files: 156 match the 1998 release", "DIFFERS X", "note    y"}), 2,
       "The 1998 PC game: all files match", {}},
      {report(true, {"first remark"}), 3, "Accepted, with a note:", {"first remark"}},
      {report(true, {"second", "third"}, {"an item"}), 3, "Accepted, with a note:", {"an item", "second"}},
      {report(false, {"PC files: not chosen yet (the folder)."}), 4, "not chosen yet (the folder).", {}},
      {report(false, oneMissing), 4, "ART/STAGE1/A.RBH is missing", {""}},
      {report(false, twoProblems), 4, "ART/STAGE1/A.RBH is missing",
       {"2 files missing or different (all of them: settings\\vesk.log)"}},
      {report(false, demo), 4, "This is the PC demo: the full 1998 PC game is needed", {}},
      {report(false, thirtyNine), 4, "ART/F00.RBH0 is missing",
       {"39 files missing or different (all of them: settings\\vesk.log)"}},
      {report(false, {"WRONG   QARNE.EXE: /pc/QARNE.EXE is not a Windows program"}), 4,
       "QARNE.EXE is not the 1998 PC version's file", {}},
  };
  for (const Case& c : cases) {
    const Verdict v = pcVerdict(path, c.report);
    EXPECT_EQ(v.state, c.state) << c.message;
    EXPECT_EQ(v.message, c.message);
    EXPECT_EQ(v.lines, c.lines) << c.message;
  }
}

TEST(Verdicts, TheSpanishBoxTakesOnlyTheSpanishRelease) {
  // pc is the verdict to start from and spanish tells whether the copy is the Spanish release. A
  // refused copy has its old title put before its lines, so 2 become 3. State 0 passes through
  // unchanged.
  const struct {
    Verdict pc;
    bool spanish;
    int state;
    std::string message;
    std::size_t lines;
  } cases[] = {
      {{4, "QARNE.EXE is missing", {"a", "b"}}, true, 4, "Not a usable Spanish copy: it will not be used", 3},
      {{2, "The PC game", {}}, true, 2, "The Spanish PC release (Castilian Spanish, Spain)", 2},
      {{3, "The PC game, with a note", {"note"}}, true, 2, "The Spanish PC release (Castilian Spanish, Spain)", 2},
      {{2, "The PC game", {}}, false, 4, "This is not the Spanish PC release", 1},
      {{3, "The PC game", {}}, false, 4, "This is not the Spanish PC release", 1},
      {{0, "empty", {"x"}}, false, 0, "empty", 1},
  };
  for (const auto& c : cases) {
    const Verdict v = spanishVerdict(c.pc, c.spanish);
    EXPECT_EQ(v.state, c.state) << c.pc.message;
    EXPECT_EQ(v.message, c.message);
    EXPECT_EQ(v.lines.size(), c.lines) << c.pc.message;
  }
  // A copy that failed is told by the PC check's own title first.
  EXPECT_EQ(spanishVerdict({4, "QARNE.EXE is missing", {"a"}}, true).lines.front(), "QARNE.EXE is missing");
}

TEST(Verdicts, PlacementAdvice) {
  test::TempDir dir;
  dir.write("pc/QARNE.EXE", "MZ");
  dir.write("pc/ART/STAGE1/A.RBH", "PIFF");
  dir.write("roms/mpr-19700.7", "rom");
  dir.write("patch/QARNE.EXE", "MZ");
  const Verdict pcAsArcade = arcadeVerdict(dir.file("pc"), report(false, missing(29)));
  EXPECT_EQ(pcAsArcade.message, "This is the PC game, not the arcade ROMs");
  EXPECT_TRUE(pcAsArcade.lines.empty());
  EXPECT_EQ(pcVerdict(dir.file("roms"), report(false, missing(3))).message,
            "These are the arcade ROMs, not the PC game");
  // By number alone this would be the demo, as 150 is above 40. The folder holding nothing but
  // QARNE.EXE has to win over the count.
  const Verdict patch = pcVerdict(dir.file("patch"), report(false, missing(150, "ART/F%03d.RBH%d")));
  EXPECT_EQ(patch.message, "Only QARNE.EXE is here (a no-CD patch?)");
  EXPECT_EQ(patch.lines, Lines{"The whole PC game is needed: drop its folder, CD image or zip."});
  // Nothing found: the advice, when there is any, under the title.
  for (const std::string& path : {std::string(), dir.file("missing"), dir.file("roms")}) {
    const Verdict none = arcadeVerdict(path, report(false, missing(29)));
    EXPECT_EQ(none.message, "No arcade ROM files found here");
    // The expected line comes from placementHint itself, so the test holds whether or not there is
    // a hint for the path.
    const std::string hint = placementHint(path, true);
    EXPECT_EQ(none.lines, hint.empty() ? Lines{} : Lines{hint}) << path;
  }
  Lines noGame = missing(40, "ART/F%02d.RBH%d");
  // This one line turns the demo verdict for 40 missing files into "nothing found".
  noGame.push_back("MISSING QARNE.EXE (1998 PC release)");
  const Verdict empty = pcVerdict(dir.file("missing"), report(false, noGame));
  EXPECT_EQ(empty.message, "No PC game files found here");
  const std::string hint = placementHint(dir.file("missing"), false);
  EXPECT_EQ(empty.lines, hint.empty() ? Lines{} : Lines{hint});
}

}  // namespace
}  // namespace vesk::game
