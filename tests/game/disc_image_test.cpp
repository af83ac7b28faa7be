/*
 * Builds small ISO 9660 images in a temporary folder and checks what the disc reader makes of
 * them. Two calls carry most tests: probe reports on an image, and extract copies its files into a
 * folder. Some tests first alter the image in memory (wrapped in raw sectors, a directory record
 * patched, the end cut off) and write it back as a new file for those calls. Failures are compared
 * as exact text, so a changed message breaks tests here. The tests share no state: where files are
 * needed, a test has its own TempDir, which must exist before the GameCd that writes into it.
 */
#include "game/checks/disc_image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/disc_images.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;
namespace fs = std::filesystem;
namespace td = vesk::test::disc;

// The i / 251 term keeps neighbouring sectors apart. Since 2048 * 7 is a multiple of 256, i * 7
// alone would make every 2048-byte sector the same, and a sector read from the wrong place would
// go unnoticed. With it, sector 1 starts at seed + 8 (2048 / 251 = 8).
std::string content(std::size_t n, char seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = char(seed + i * 7 + i / 251);
  return s;
}

// The game's CD in small: a few files in folders, one empty, one spanning
// several progress steps.
struct GameCd {
  explicit GameCd(const TempDir& dir) {
    dir.write("cd/README", "read me\n");
    dir.write("cd/ART/STAGE1/WORLD1.RBH", content(5000, 'w'));
    dir.write("cd/SOUND/EMPTY.RBH", "");
    dir.write("cd/SOUND/BIG.RBH", content(600 * 1024, 'b'));
    iso = td::makeIso(dir, "cd", "game.iso", {"-V", "DUNMARROW"});
  }
  // Path of the image, not its bytes; tests that alter the image load it with readAll.
  std::string iso;
};

TEST(DataChecksDiscImage, NamesThatAreImages) {
  // Case does not matter and the last extension decides: a.iso.zip is no image, and neither is a
  // bare "iso" without a dot.
  for (const char* yes : {"a.iso", "B.IMG", "c.Bin", "dir.x/d.CUE"}) EXPECT_TRUE(vesk::disc::isDiscImage(yes)) << yes;
  for (const char* no : {"a.mdf", "iso", "a.iso.zip", "a.nrg", ""}) EXPECT_FALSE(vesk::disc::isDiscImage(no)) << no;
}

TEST(DataChecksDiscImage, ProbesAPlainImageAndCopiesItOut) {
  TempDir dir;
  const GameCd cd(dir);
  const vesk::disc::Info info = vesk::disc::probe(cd.iso);
  EXPECT_TRUE(info.ok) << info.error;
  EXPECT_EQ(info.error, "");
  EXPECT_EQ(info.system, "");
  EXPECT_EQ(info.volume, "DUNMARROW");
  EXPECT_EQ(info.files, 4);
  // The sum of the file sizes, 619408 bytes, not the size of the image, which also holds
  // directories and sector padding.
  EXPECT_EQ(info.bytes, 8u + 5000u + 0u + 600u * 1024u);

  // Five calls are expected: one each for README and WORLD1, two for BIG (sectors 0 and 256) and
  // the final 1.0. EMPTY has no sector and adds none.
  std::vector<float> steps;
  std::string error;
  ASSERT_TRUE(vesk::disc::extract(cd.iso, dir.file("out"), [&](float f) { steps.push_back(f); }, error)) << error;
  // The version suffix and the dot of a name without extension are gone.
  EXPECT_EQ(vesk::test::readAll(dir.file("out/README")), "read me\n");
  EXPECT_EQ(vesk::test::readAll(dir.file("out/ART/STAGE1/WORLD1.RBH")), content(5000, 'w'));
  EXPECT_EQ(vesk::test::readAll(dir.file("out/SOUND/BIG.RBH")), content(600 * 1024, 'b'));
  EXPECT_TRUE(fs::is_regular_file(dir.file("out/SOUND/EMPTY.RBH")));
  EXPECT_EQ(fs::file_size(dir.file("out/SOUND/EMPTY.RBH")), 0u);
  // Sector 0 of every file with data, every 256th sector within one (BIG
  // has 300 sectors), and the end.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps.back(), 1.0f);
  // Strictly rising, so a value reported twice fails as well.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i], steps[i - 1]);
  EXPECT_EQ(error, "");
}

TEST(DataChecksDiscImage, RawSectorLayouts) {
  TempDir dir;
  const GameCd cd(dir);
  const std::string iso = vesk::test::readAll(cd.iso);
  // In a raw 2352-byte sector the 2048 data bytes start at 16 in mode 1 and at 24 in mode 2. The
  // cases with sync false make sure that the layout is still found then.
  struct Case {
    const char* name;
    int mode;
    bool sync;
  } cases[] = {{"mode1.bin", 1, true}, {"mode2.bin", 2, true}, {"nosync16.img", 1, false}, {"nosync24.bin", 2, false}};
  for (const Case& c : cases) {
    const std::string path = dir.write(c.name, td::rawImage(iso, c.mode, c.sync));
    const vesk::disc::Info info = vesk::disc::probe(path);
    EXPECT_TRUE(info.ok) << c.name << ": " << info.error;
    EXPECT_EQ(info.files, 4) << c.name;
    std::string error;
    const std::string out = dir.file(std::string("out_") + c.name);
    // An empty progress function is allowed; extract has to run without calling it.
    ASSERT_TRUE(vesk::disc::extract(path, out, {}, error)) << c.name << ": " << error;
    EXPECT_EQ(vesk::test::readAll(out + "/SOUND/BIG.RBH"), content(600 * 1024, 'b')) << c.name;
  }
}

TEST(DataChecksDiscImage, UnreadableImages) {
  TempDir dir;
  // A FIFO or a folder in a file's place is refused at once, never waited on.
  ASSERT_EQ(::mkfifo(dir.file("pipe.iso").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.file("pipe.cue").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.file("pipe.bin").c_str(), 0600), 0);
  fs::create_directories(dir.file("folder.iso"));
  // Messages carry the bare file name, not the path. The audio case is 40 sectors long, well past
  // sector 16 where the volume descriptors start, so it fails for its content and not for its
  // size. A sheet that cannot be read as a file counts as one that names no data file.
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {dir.write("audio.bin", std::string(2352 * 40, '\x11')), "no ISO 9660 data track (an audio CD or another format)"},
      {dir.write("tiny.iso", "0123456789"), "the image is too small"},
      {dir.file("nowhere/lost.iso"), "cannot open lost.iso"},
      {dir.write("empty.cue", "REM nothing\n"), "the .cue names no data file"},
      {dir.write("missing.cue", "FILE \"gone.bin\" BINARY\n"), "cannot open gone.bin"},
      {dir.file("pipe.iso"), "cannot open pipe.iso"},
      {dir.file("folder.iso"), "cannot open folder.iso"},
      {dir.file("pipe.cue"), "the .cue names no data file"},
      {dir.write("piped.cue", "FILE \"pipe.bin\" BINARY\n"), "cannot open pipe.bin"},
  };
  for (const Case& c : cases) {
    const vesk::disc::Info info = vesk::disc::probe(c.path);
    EXPECT_FALSE(info.ok) << c.path;
    EXPECT_EQ(info.error, c.error) << c.path;
    std::string error;
    // extract has to refuse the image by itself, with the same text as probe; no earlier probe is
    // required.
    EXPECT_FALSE(vesk::disc::extract(c.path, dir.file("out"), {}, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(DataChecksDiscImage, OtherConsolesAreRecognised) {
  TempDir dir;
  dir.write("cd/GAME.DAT", "data");
  // The console's signature in the system area, as its mastering tools put it.
  dir.write("vantor.sys", "ZEMA ZEMAVANTOR  disc header");
  dir.write("pellorn.sys", "ZEMA ZEMABRELIX  disc header");
  // The signature comes from the system area (-G), the PlayStation mark from the volume
  // descriptor's system identifier (-sysid). With both present the identifier wins, and an
  // identifier of no known console leaves the system empty.
  struct Case {
    std::vector<std::string> options;
    const char* system;
  } cases[] = {{{"-G", dir.file("vantor.sys")}, "vantor"},
               {{"-G", dir.file("pellorn.sys")}, "pellorn"},
               {{"-sysid", "PLAYSTATION"}, "playstation"},
               {{"-G", dir.file("vantor.sys"), "-sysid", "PLAYSTATION"}, "playstation"},
               {{"-sysid", "LINUX"}, ""}};
  int n = 0;
  // n goes up while the ISO is named, so console0.iso belongs to raw1.bin.
  for (const Case& c : cases) {
    const std::string iso = td::makeIso(dir, "cd", "console" + std::to_string(n++) + ".iso", c.options);
    const vesk::disc::Info info = vesk::disc::probe(iso);
    EXPECT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.system, c.system);
    // Also through a raw mode-2 copy, where sector 0's user data lies at 24.
    const std::string raw = dir.write("raw" + std::to_string(n) + ".bin", td::rawImage(vesk::test::readAll(iso), 2, true));
    EXPECT_EQ(vesk::disc::probe(raw).system, c.system);
  }
}

TEST(DataChecksDiscImage, NamesOnTheDiscAndTheDepthLimit) {
  TempDir dir;
  dir.write("cd/ABXCD.TXT", "colon");
  dir.write("cd/EFYGH.TXT", "dots");
  dir.write("cd/KEEP.TXT", "kept");
  // The limit lies between these two paths: a file below eight folders is extracted, one below
  // nine is left out without failing the whole extraction.
  std::string eight = "cd", nine = "cd";
  for (int i = 1; i <= 8; ++i) eight += "/E" + std::to_string(i);
  for (int i = 1; i <= 9; ++i) nine += "/N" + std::to_string(i);
  dir.write(eight + "/AT8.TXT", "eight");
  dir.write(nine + "/AT9.TXT", "nine");
  // Deep folders kept where they are (no relocation folder).
  std::string iso = vesk::test::readAll(td::makeIso(dir, "cd", "names.iso", {"-D"}));
  // Names no tool writes, put into the directory records by hand.
  ASSERT_TRUE(td::renameRecord(iso, "ABXCD.TXT;1", "AB:CD.TXT;1"));
  // Both replacements are as long as the names they replace (11 characters with the version), so
  // the records around them stay where they are.
  ASSERT_TRUE(td::renameRecord(iso, "EFYGH.TXT;1", "EF..H.TXT;1"));
  const std::string path = dir.write("names.iso", iso);

  std::string error;
  ASSERT_TRUE(vesk::disc::extract(path, dir.file("out"), {}, error)) << error;
  EXPECT_TRUE(fs::exists(dir.file("out/KEEP.TXT")));
  EXPECT_TRUE(fs::exists(dir.file("out/" + eight.substr(3) + "/AT8.TXT")));
  EXPECT_FALSE(fs::exists(dir.file("out/" + nine.substr(3) + "/AT9.TXT")));
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir.file("out")))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), dir.file("out")).string());
  // Five files went in. The two renamed ones and AT9.TXT drop out, which leaves KEEP.TXT and
  // AT8.TXT; probe must count by the same rules.
  EXPECT_EQ(files.size(), 2u) << "the colon and the two dots are not listed";
  EXPECT_EQ(vesk::disc::probe(path).files, 2);
}

TEST(DataChecksDiscImage, DirectoriesPointingBackAreListedOnce) {
  TempDir dir;
  dir.write("cd/LOOP/FILE.TXT", "x");
  dir.write("cd/TOP.TXT", "top");
  std::string iso = vesk::test::readAll(td::makeIso(dir, "cd", "loop.iso", {}));
  // The folder's record of FILE.TXT made a folder record pointing at the
  // root: a disc that would otherwise be walked round and round.
  ASSERT_TRUE(td::pointRecordAtRoot(iso, "FILE.TXT;1"));
  const std::string path = dir.write("loop.iso", iso);
  const vesk::disc::Info info = vesk::disc::probe(path);
  EXPECT_TRUE(info.ok);
  // FILE.TXT now counts as a folder, so one of the two files is left.
  EXPECT_EQ(info.files, 1) << "TOP.TXT once, not again below every turn of the loop";
}

TEST(DataChecksDiscImage, ImageEndingInsideAFile) {
  TempDir dir;
  const GameCd cd(dir);
  std::string iso = vesk::test::readAll(cd.iso);
  // The last file's last sectors are cut away.
  iso.resize(iso.size() - 250 * 2048);
  const std::string cut = dir.write("cut.iso", iso);
  // A good probe is no promise that extract succeeds: missing file data shows up when it is
  // copied.
  EXPECT_TRUE(vesk::disc::probe(cut).ok) << "the tree is still there";
  std::string error;
  EXPECT_FALSE(vesk::disc::extract(cut, dir.file("out"), {}, error));
  // rfind from position 0 matches at the start alone, so this tests the prefix and leaves open
  // which file is named.
  EXPECT_EQ(error.rfind("the image ends inside ", 0), 0u) << error;
}

TEST(DataChecksDiscImage, WritesThatFail) {
  TempDir dir;
  const GameCd cd(dir);
  // ART exists as a file, so the folders for WORLD1.RBH cannot be made. The error names the file
  // that was to be written, not the folder in the way.
  dir.write("blocked/ART", "a file where a folder goes");
  std::string error;
  EXPECT_FALSE(vesk::disc::extract(cd.iso, dir.file("blocked"), {}, error));
  EXPECT_EQ(error, "cannot write " + dir.file("blocked") + "/ART/STAGE1/WORLD1.RBH");
  // A full disk: a file size limit of 100 KiB stands for it, which the
  // 600 KiB file passes.
  const std::string full = dir.file("full");
  // The limit applies to a whole process, and a lowered hard limit cannot normally be raised
  // again, so a child takes it. Its exit code tells the outcome: 0 as expected, 1 for a wrong
  // message, 2 if extract succeeded.
  const int status = vesk::test::runInChild([&] {
    // By default SIGXFSZ would kill the child at the limit; ignored, it lets the write fail with
    // an error that extract can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100 * 1024, 100 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string e;
    if (vesk::disc::extract(cd.iso, full, {}, e)) return 2;
    return e == "cannot write " + full + "/SOUND/BIG.RBH (disk full?)" ? 0 : 1;
  });
  EXPECT_EQ(status, vesk::test::exitedWith(0));
  // symlink_status does not follow links, so even a dangling link left at this name would be
  // found.
  EXPECT_FALSE(fs::exists(fs::symlink_status(full + "/SOUND/BIG.RBH"))) << "no part of the file is left";
  EXPECT_FALSE(fs::exists(fs::symlink_status(full + "/SOUND/BIG.RBH.new")));
}

// A link planted at a file's name or at its temporary name is no way out of
// the folder: the file is made afresh and the link's target stays as it was.
TEST(DataChecksDiscImage, ALinkPlantedAtAFilesNameIsNeverWrittenThrough) {
  // Three ways in: the final name, the temporary name, and a file without data, which must replace
  // the link although there is nothing to write.
  for (const char* planted : {"out/README", "out/README.new", "out/SOUND/EMPTY.RBH"}) {
    SCOPED_TRACE(planted);
    TempDir dir;
    const GameCd cd(dir);
    const std::string outside = dir.write("outside/victim", "victim");
    fs::create_directories(fs::path(dir.file(planted)).parent_path());
    fs::create_symlink(outside, dir.file(planted));
    std::string error;
    ASSERT_TRUE(vesk::disc::extract(cd.iso, dir.file("out"), {}, error)) << error;
    EXPECT_EQ(vesk::test::readAll(outside), "victim");
    EXPECT_EQ(vesk::test::readAll(dir.file("out/README")), "read me\n");
    // Needed besides the content check, because readAll would follow a link and could read the
    // right text from elsewhere.
    EXPECT_FALSE(fs::is_symlink(dir.file("out/README")));
    EXPECT_FALSE(fs::is_symlink(dir.file("out/SOUND/EMPTY.RBH")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("out/README.new"))));
  }
}

TEST(DataChecksDiscImage, CueSheetsAndTheirDataFile) {
  TempDir dir;
  const GameCd cd(dir);
  const std::string raw = td::rawImage(vesk::test::readAll(cd.iso), 1, true);
  dir.write("a/GAME.BIN", raw);
  const std::string sheet = dir.write("a/game.cue", "FILE \"Game.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n");
  // A second sheet in the same folder: cueFor must go by the file a sheet names, not take any .cue
  // it finds.
  dir.write("a/other.cue", "FILE \"other.bin\" BINARY\n");
  EXPECT_EQ(vesk::disc::cueFor(dir.file("a/GAME.BIN")), sheet);
  EXPECT_EQ(vesk::disc::cueFor(sheet), sheet);
  EXPECT_EQ(vesk::disc::cueFor(dir.write("a/lone.bin", "x")), "");
  EXPECT_EQ(vesk::disc::cueFor(dir.file("nowhere/x.bin")), "");
  const std::string lone = dir.write("c/GAME.BIN", "x");
  ASSERT_EQ(::mkfifo(dir.file("c/pipe.cue").c_str(), 0600), 0);
  fs::create_directories(dir.file("c/folder.cue"));
  EXPECT_EQ(vesk::disc::cueFor(lone), "") << "a FIFO or a folder is no sheet";
  // The result has the spelling found on disk, GAME.BIN for Game.bin, and a trailing carriage
  // return is ignored. A file that is not there still gives a path beside the sheet, as the next
  // check shows.
  EXPECT_EQ(vesk::disc::cueFile(sheet, "Game.bin\r"), dir.file("a/GAME.BIN"));
  EXPECT_EQ(vesk::disc::cueFile(sheet, "absent.bin"), dir.file("a/absent.bin"));
  EXPECT_EQ(vesk::disc::probe(sheet).files, 4);

  // A name without quotes, and one below a folder written with a backslash.
  dir.write("b/data/game.bin", raw);
  const std::string bare = dir.write("b/bare.cue", "FILE data/game.bin BINARY\n");
  const std::string back = dir.write("b/back.cue", "REM x\nFILE \"DATA\\Game.BIN\" BINARY\n");
  // The backslash separates folders, and case is ignored in the folder name as well as in the file
  // name.
  EXPECT_EQ(vesk::disc::cueFile(back, "DATA\\Game.BIN"), dir.file("b/data/game.bin"));
  EXPECT_TRUE(vesk::disc::probe(bare).ok);
  EXPECT_TRUE(vesk::disc::probe(back).ok);

  // Quotes keep spaces in a name; without them it ends at the next blank, tab or carriage return.
  // Empty quotes hold no name, so that line falls back to the unquoted rule and yields the two
  // quote characters themselves.
  struct Name {
    const char* line;
    const char* name;
  } names[] = {{"FILE \"My Game.bin\" BINARY", "My Game.bin"},
               {"FILE game.bin BINARY", "game.bin"},
               {"FILE\tgame.bin\r", "game.bin"},
               {"  FILE \"\" game.bin", "\"\""},
               {"REM no file here", ""},
               {"FILE", ""}};
  for (const Name& n : names) EXPECT_EQ(vesk::disc::cueFileName(n.line), n.name) << n.line;
}

}  // namespace
