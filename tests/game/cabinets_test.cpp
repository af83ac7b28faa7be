/*
 * Checks the way from a game CD to a playable folder: gameCabinet picks the first cabinet,
 * extractSet unpacks the set with an external program, and arrange moves the unpacked files and
 * copies the CD's own into the game's layout. The tests work on real files in temporary folders
 * and make their cabinets with gcab. Which unpacking program is found is steered through PATH, and
 * failing renames and copies are injected through PlaceOps.
 */
#include "game/checks/cabinets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/checks/pc_check.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;
namespace fs = std::filesystem;

// PATH for the length of a test.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    // The old value is copied into a string at once, because the pointer from getenv may no longer
    // be valid after setenv.
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

// A folder of links to the named programs only, for a PATH that lacks the others.
std::string binWith(const TempDir& dir, const std::vector<std::string>& programs) {
  const std::string bin = dir.file("bin");
  fs::create_directories(bin);
  // A link is made even if its target is not installed, so a missing program shows only when a
  // test tries to run it. An empty list leaves an empty folder, in which PATH finds nothing. An
  // existing link makes create_symlink throw, so each call needs a fresh folder.
  for (const std::string& p : programs) fs::create_symlink("/usr/bin/" + p, bin + "/" + p);
  return bin;
}

// A real cabinet made by gcab from files under dir/folder (relative names).
std::string makeCab(const TempDir& dir, const std::string& folder, const std::string& cab,
                    const std::vector<std::string>& files) {
  const std::string out = dir.file(cab);
  fs::create_directories(fs::path(out).parent_path());
  const fs::path here = fs::current_path();
  // gcab runs inside the folder so that the relative names in files resolve there. The working
  // directory belongs to the whole process, so it is put back below; the EXPECT in between does
  // not return early, and a failing gcab still reaches that line.
  fs::current_path(dir.file(folder));
  std::vector<std::string> argv = {"gcab", "-c", "-z", out};
  argv.insert(argv.end(), files.begin(), files.end());
  EXPECT_EQ(vesk::test::runTool(argv), 0) << "gcab " << cab;
  fs::current_path(here);
  return out;
}

TEST(DataChecksCabinets, FindsTheFirstCabinetOfAGameCd) {
  // The cabinet must be called cab1.cab and lie in a folder called cab, in any case of letters, at
  // the top of the CD or one folder down: x/cab/cab1.cab is found, x/y/cab/cab1.cab is not. A
  // QARNE.EXE two folders down (x/y) makes the answer empty, while one three folders down (x/y/z)
  // does not.
  struct Case {
    std::vector<std::string> files;
    std::string found;  // relative; "" for none
  } cases[] = {
      {{"CAB/CAB1.CAB", "CAB/CAB2.CAB", "SETUP.EXE"}, "CAB/CAB1.CAB"},
      {{"Cab/Cab1.cab", "x/y/QARNE.EXE"}, ""},
      {{"Cab/Cab1.cab", "x/y/z/QARNE.EXE"}, "Cab/Cab1.cab"},
      {{"cab1.cab", "disk/cab1.cab"}, ""},
      {{"x/cab/cab1.cab"}, "x/cab/cab1.cab"},
      {{"x/y/cab/cab1.cab"}, ""},
      {{"cab/cab2.cab"}, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Each file gets the same content, so only names and depth tell the cases apart.
    for (const std::string& f : c.files) dir.write("cd/" + f, "MSCF");
    EXPECT_EQ(vesk::cab::gameCabinet(dir.file("cd")), c.found.empty() ? "" : dir.file("cd/" + c.found))
        << c.files.front();
  }
  TempDir dir;
  EXPECT_EQ(vesk::cab::gameCabinet(""), "");
  EXPECT_EQ(vesk::cab::gameCabinet(dir.write("cab/cab1.cab", "MSCF")), "") << "a file is no folder";
}

TEST(DataChecksCabinets, CabextractUnpacksAndTheGameIsLaidOut) {
  TempDir dir;
  dir.write("src/GAMESNDS.RBH", "PIFF sounds");
  dir.write("src/STAGE1/CREATURE/BIGGER.VMC", "PIFF textures");
  dir.write("src/rovira.rbh", "PIFF camera");
  dir.write("src/QARNE.EXE", "MZ program");
  const std::string cab =
      makeCab(dir, "src", "cd/cab/cab1.cab", {"GAMESNDS.RBH", "STAGE1/CREATURE/BIGGER.VMC", "rovira.rbh", "QARNE.EXE"});
  // This file is on the CD but not in the cabinet, so it reaches the game folder only through the
  // copying half of arrange.
  dir.write("cd/ART/MENU/TITLE.VMC", "PIFF menu");
  EXPECT_EQ(vesk::cab::gameCabinet(dir.file("cd")), cab);

  std::string error;
  // Starts as true so that the check below proves extractSet clears it on success too.
  bool noProgram = true;
  ASSERT_TRUE(vesk::cab::extractSet(cab, dir.file("game_cabinets"), error, noProgram)) << error;
  EXPECT_FALSE(noProgram);
  EXPECT_EQ(error, "");
  EXPECT_EQ(vesk::test::readAll(dir.file("game_cabinets/STAGE1/CREATURE/BIGGER.VMC")), "PIFF textures");

  const int placed = vesk::cab::arrange(dir.file("game_cabinets"), dir.file("cd"), dir.file("game"),
                                        vesk::game::pcManifestPaths());
  // Four files from the cabinet and one from the CD's ART folder.
  EXPECT_EQ(placed, 5);
  EXPECT_EQ(vesk::test::readAll(dir.file("game/SOUND/GAMESNDS.RBH")), "PIFF sounds");
  EXPECT_EQ(vesk::test::readAll(dir.file("game/ART/STAGE1/CREATURE/BIGGER.VMC")), "PIFF textures");
  EXPECT_EQ(vesk::test::readAll(dir.file("game/CAM/ALLSTAGE/rovira.rbh")), "PIFF camera");
  EXPECT_EQ(vesk::test::readAll(dir.file("game/QARNE.EXE")), "MZ program");
  EXPECT_EQ(vesk::test::readAll(dir.file("game/ART/MENU/TITLE.VMC")), "PIFF menu");
  EXPECT_FALSE(fs::exists(dir.file("game_cabinets/GAMESNDS.RBH"))) << "unpacked files are moved";
  EXPECT_TRUE(fs::exists(dir.file("cd/ART/MENU/TITLE.VMC"))) << "the CD's files are copied";
}

TEST(DataChecksCabinets, ProgramsAndTheirFailures) {
  TempDir dir;
  dir.write("src/GAMESNDS.RBH", "PIFF sounds");
  dir.write("src/EVTALL.RBH", "PIFF events");
  makeCab(dir, "src", "one/cab/cab1.cab", {"GAMESNDS.RBH"});
  makeCab(dir, "src", "one/cab/CAB2.CAB", {"EVTALL.RBH"});
  dir.write("bad/cab/cab1.cab", "MSCF but not a cabinet");
  dir.write("bad/cab/cab2.cab", "neither");
  dir.write("bad/cab/.cab", "too short a name");
  // Cabinets one by one: the first is real, the others are not.
  makeCab(dir, "src", "some/cab/cab1.cab", {"GAMESNDS.RBH"});
  dir.write("some/cab/cab2.cab", "broken");
  dir.write("some/cab/cab3.cab", "broken");

  // The rows follow the order of choice: cabextract if PATH has it, then bsdtar, then the given
  // system tar. A cabextract that fails ends the attempt, with no second try by bsdtar. bsdtar
  // takes the cabinets one by one, and one readable cabinet is enough for success. noProgram is
  // set only when nothing could be run, not when a program failed.
  struct Case {
    const char* what;
    std::vector<std::string> programs;
    std::string systemTar;
    const char* cabinet;
    bool ok;
    std::string error;
    bool noProgram;
  } cases[] = {
      {"cabextract", {"cabextract", "bsdtar"}, "/usr/bin/tar", "one/cab/cab1.cab", true, "", false},
      {"cabextract failing, tar not tried", {"cabextract", "bsdtar"}, "/usr/bin/tar", "bad/cab/cab1.cab", false,
       "cabextract failed", false},
      {"bsdtar, every cabinet", {"bsdtar"}, "", "one/cab/cab1.cab", true, "", false},
      {"bsdtar, one of three", {"bsdtar"}, "", "some/cab/cab1.cab", true, "", false},
      {"bsdtar, none", {"bsdtar"}, "", "bad/cab/cab1.cab", false, "bsdtar could not read the cabinets", false},
      {"a system tar that reads cabinets", {}, "/usr/bin/bsdtar", "one/cab/cab1.cab", true, "", false},
      {"no program", {}, "/nonexistent/tar", "one/cab/cab1.cab", false, "no cabextract or bsdtar", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    TempDir bins;
    // Declared after bins, so it is destroyed first: PATH is restored before the folder it points
    // to is removed.
    const ScopedPath path(binWith(bins, c.programs));
    const std::string out = dir.file("out" + std::to_string(n++));
    std::string error;
    // Starts as the opposite of the expected value, so a case fails if the function leaves it
    // unwritten.
    bool noProgram = !c.noProgram;
    // The system tar is passed in so that the result does not hang on the machine's own. An empty
    // entry in the table becomes a path inside bins where no file exists.
    EXPECT_EQ(vesk::cab::detail::extractSetWith(dir.file(c.cabinet), out, error, noProgram,
                                                c.systemTar.empty() ? bins.file("none") : c.systemTar),
              c.ok)
        << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(noProgram, c.noProgram) << c.what;
    // The output folder is expected after failures as well, so its existence says nothing about
    // success.
    EXPECT_TRUE(fs::is_directory(out)) << c.what;
    if (c.ok) {
      EXPECT_EQ(vesk::test::readAll(out + "/GAMESNDS.RBH"), "PIFF sounds") << c.what;
    }
  }
  // Both cabinets of the folder, by bsdtar; cabextract takes the set from
  // the first (gcab makes no spanned sets, so only its own files).
  EXPECT_EQ(vesk::test::readAll(dir.file("out2/EVTALL.RBH")), "PIFF events");

  // A path that cannot be passed as one argument.
  dir.write("q\"uote/cab/cab1.cab", "MSCF");
  std::string error;
  bool noProgram = true;
  // The refusal leaves noProgram false, so a caller can tell a bad path from a missing program.
  EXPECT_FALSE(vesk::cab::extractSet(dir.file("q\"uote/cab/cab1.cab"), dir.file("outq"), error, noProgram));
  EXPECT_EQ(error, "a path with a double quote (\") cannot be handed to the unpacking program");
  EXPECT_FALSE(noProgram);
}

TEST(DataChecksCabinets, PlacesByTheListAndByKind) {
  TempDir dir;
  // A file named in the list goes to the list's path and takes its spelling. Others go by kind:
  // rovira.rbh to CAM/ALLSTAGE, a folder starting with "stage" under ART, a loose .rbh to SOUND.
  // What fits no rule keeps its relative path, as data/xyz.rbh does, and so does .rbh, which has
  // no name before the extension.
  struct Case {
    const char* unpacked;
    const char* placed;
  } cases[] = {
      {"GAMESNDS.RBH", "SOUND/GAMESNDS.RBH"},
      {"creature/bigger.vmc", "ART/STAGE1/CREATURE/BIGGER.VMC"},
      {"rovira.rbh", "CAM/ALLSTAGE/rovira.rbh"},
      {"EvtAll.rbh", "EVT/ALLSTAGE/EvtAll.rbh"},
      {"menu/SPR.RBH", "SPRITE/menu/SPR.RBH"},
      {"stage3/abc.vmc", "ART/stage3/abc.vmc"},
      {"Stage3X/d/e.vmc", "ART/Stage3X/d/e.vmc"},
      {"xyz.rbh", "SOUND/xyz.rbh"},
      {".rbh", ".rbh"},
      {"docs/readme.txt", "docs/readme.txt"},
      {"data/xyz.rbh", "data/xyz.rbh"},
  };
  // The content of each file is its own unpacked path, so reading a destination shows which source
  // ended up there.
  for (const Case& c : cases) dir.write(std::string("unpacked/") + c.unpacked, c.unpacked);
  // Two entries end in BIGGER.VMC; the unpacked creature folder belongs to the first of them.
  const std::vector<std::string> list = {"SOUND/GAMESNDS.RBH", "ART/STAGE1/CREATURE/BIGGER.VMC", "OTHER/BIGGER.VMC"};
  EXPECT_EQ(vesk::cab::arrange(dir.file("unpacked"), "", dir.file("game"), list), 11);
  for (const Case& c : cases)
    EXPECT_EQ(vesk::test::readAll(dir.file(std::string("game/") + c.placed)), c.unpacked) << c.unpacked;
}

TEST(DataChecksCabinets, FilesInPlaceAndAcrossFileSystems) {
  TempDir dir;
  // The CD folder is the game folder: its ART is already where it goes.
  dir.write("game/Art/MENU.VMC", "menu");
  struct stat before {};
  ASSERT_EQ(::stat(dir.file("game/Art/MENU.VMC").c_str(), &before), 0);
  fs::create_directories(dir.file("empty"));
  // A file already in place counts as placed, hence 1, and its folder keeps the spelling Art.
  EXPECT_EQ(vesk::cab::arrange(dir.file("empty"), dir.file("game"), dir.file("game"), {}), 1);
  struct stat after {};
  ASSERT_EQ(::stat(dir.file("game/Art/MENU.VMC").c_str(), &after), 0);
  // A copy renamed into place would have another inode. One written over the file itself would
  // keep the inode, so the content is checked as well.
  EXPECT_EQ(after.st_ino, before.st_ino) << "neither moved nor copied";
  EXPECT_EQ(vesk::test::readAll(dir.file("game/Art/MENU.VMC")), "menu");

  // Unpacked on another file system: the rename fails, the copy counts once.
  struct stat shm {}, tmp {};
  // Differing st_dev values mean two file systems, between which a rename cannot work. The skip
  // ends the test here, after the in-place half has already run.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
    GTEST_SKIP() << "no second file system to unpack on";
  // The process id keeps runs at the same time apart. No TempDir owns this folder, so the test
  // removes it at the end.
  const fs::path other = fs::path("/dev/shm") / ("vesk_cab_" + std::to_string(::getpid()));
  fs::create_directories(other);
  std::string file = (other / "GAMESNDS.RBH").string();
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("sounds", f);
  std::fclose(f);
  EXPECT_EQ(vesk::cab::arrange(other.string(), "", dir.file("game2"), {"SOUND/GAMESNDS.RBH"}), 1);
  EXPECT_EQ(vesk::test::readAll(dir.file("game2/SOUND/GAMESNDS.RBH")), "sounds");
  fs::remove_all(other);
}

// The destination is replaced only by a whole new file: a move renames over
// it, a copy (or a move whose rename fails) goes to "<destination>.new" and is
// renamed over it. A file that can be placed neither way leaves the old one
// as it was, no ".new" behind, and a log line.
TEST(DataChecksCabinets, AnOldDestinationStaysUntilTheNewFileIsWhole) {
  // Only an error value: both folders are on one file system, and the operations below hand this
  // code back to simulate the failure.
  const std::error_code refused = std::make_error_code(std::errc::cross_device_link);
  struct Case {
    const char* name;
    bool renameFails, copyFails;
    int placed;
    const char* kept;
  } cases[] = {
      {"moved", false, false, 1, "new sounds"},
      {"copied", true, false, 1, "new sounds"},
      {"neither", true, true, 0, "old sounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("unpacked/GAMESNDS.RBH", "new sounds");
    const std::string dest = dir.write("game/SOUND/GAMESNDS.RBH", "old sounds");
    vesk::cab::detail::PlaceOps ops;
    // In "copied" the rename of GAMESNDS.RBH is refused, but the one of the finished .new file
    // goes through. In "neither" both are refused, so a complete .new file exists at that moment
    // and has to be cleared away.
    ops.rename = [&](const fs::path& from, const fs::path& to, std::error_code& ec) {
      // The rename of the finished copy stands for the one that fails too.
      if (c.renameFails && (from.extension() != ".new" || c.copyFails))
        ec = refused;
      else
        fs::rename(from, to, ec);
    };
    // The copy itself works in every case; copyFails takes effect in the rename after it.
    ops.copy = [&](const fs::path& from, const fs::path& to, std::error_code& ec) {
      fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    };
    vesk::test::LogCapture log;
    EXPECT_EQ(vesk::cab::detail::arrangeWith(dir.file("unpacked"), "", dir.file("game"), {"SOUND/GAMESNDS.RBH"}, ops),
              c.placed);
    EXPECT_EQ(vesk::test::readAll(dest), c.kept);
    EXPECT_FALSE(fs::exists(dest + ".new"));
    EXPECT_EQ(log.lines(), c.placed ? std::vector<std::string>{}
                                    : std::vector<std::string>{"cabinets: cannot place GAMESNDS.RBH: " +
                                                               refused.message()});
  }
}

// A copy that breaks off halfway leaves neither its part nor a changed
// destination.
TEST(DataChecksCabinets, AFailedCopyLeavesNoPartBehind) {
  TempDir dir;
  dir.write("cd/ART/MENU/TITLE.VMC", "new menu");
  const std::string dest = dir.write("game/ART/MENU/TITLE.VMC", "old menu");
  vesk::cab::detail::PlaceOps ops;
  // Fails with a different code from the copy, so the log line checked below shows that the copy's
  // error is the one reported.
  ops.rename = [](const fs::path&, const fs::path&, std::error_code& ec) {
    ec = std::make_error_code(std::errc::io_error);
  };
  // Writes five of the eight bytes of "new menu" and then reports a full disk, as a copy that
  // broke off would.
  ops.copy = [](const fs::path&, const fs::path& to, std::error_code& ec) {
    std::FILE* f = std::fopen(to.c_str(), "wb");
    std::fputs("new m", f);
    std::fclose(f);
    ec = std::make_error_code(std::errc::no_space_on_device);
  };
  // Left empty, so the CD's file is the only one to place and the expected count is 0.
  fs::create_directories(dir.file("unpacked"));
  vesk::test::LogCapture log;
  EXPECT_EQ(vesk::cab::detail::arrangeWith(dir.file("unpacked"), dir.file("cd"), dir.file("game"), {}, ops), 0);
  EXPECT_EQ(vesk::test::readAll(dest), "old menu");
  EXPECT_FALSE(fs::exists(dest + ".new"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"cabinets: cannot place ART/MENU/TITLE.VMC: " +
                                                  std::make_error_code(std::errc::no_space_on_device).message()});
}

}  // namespace
