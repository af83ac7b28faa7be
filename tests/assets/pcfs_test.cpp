/*
 * Checks how pcfs turns one path string into either a member of a zip archive or a file on disk,
 * ignoring case and the kind of separator. Each test writes its files or archives to a temporary
 * folder, then asks for them in another spelling and compares content, size and exact error text.
 * The last test covers the file map, which is shared state that setPcFileMap replaces and
 * pcFileMapped and pcPath consult.
 */
#include "assets/pcfs.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "assets/pc_files.h"
#include "assets/pcfs_internal.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

using vesk::test::TempDir;
using vesk::test::ZipMember;
namespace pcfs = vesk::pcfs;

// Returns a marker in place of the content on failure, so one comparison covers both outcomes. The
// error text is passed on only then; after a successful read *error still holds its earlier value.
std::string readText(const std::string& path, std::string* error = nullptr) {
  std::vector<std::uint8_t> out;
  std::string text;
  if (!pcfs::readFile(path, out, &text)) {
    if (error) *error = text;
    return "<failed>";
  }
  return std::string(out.begin(), out.end());
}

TEST(Pcfs, PathsThroughAnArchiveFoldCaseAndSeparators) {
  TempDir dir;
  dir.write("PC.ZIP", vesk::test::buildZip({{"ART/STAGE1/WORLD/WORLD1.RBH", "world one", 8}, {"QARNE.EXE", "MZ"}}));
  const std::string pc = dir.file("PC.ZIP");
  const std::string path = pc + "\\art\\stage1\\world\\world1.rbh";
  EXPECT_TRUE(pcfs::inZip(path));
  EXPECT_TRUE(pcfs::exists(path));
  // The size is that of the content, 9 characters, not of the deflated bytes in the archive.
  EXPECT_EQ(pcfs::size(path), 9);
  EXPECT_EQ(readText(path), "world one");
  EXPECT_EQ(readText(pc + "/qarne.exe"), "MZ");
  EXPECT_TRUE(pcfs::isZip(pc));

  std::string error;
  EXPECT_EQ(readText(pc + "/ART/NOPE.RBH", &error), "<failed>");
  EXPECT_EQ(error, pc + "/ART/NOPE.RBH: not in the zip");
  // -1 sets a missing member apart from an empty one, whose size is 0.
  EXPECT_EQ(pcfs::size(pc + "/ART/NOPE.RBH"), -1);
  EXPECT_FALSE(pcfs::exists(pc + "/ART/NOPE.RBH"));
}

TEST(Pcfs, RootPrefixOfAnArchiveWithOneTopFolder) {
  TempDir dir;
  const std::string game =
      dir.write("game.zip", vesk::test::buildZip({{"Game/ART/STAGE1/WORLD/WORLD1.RBH", "w"}, {"Game/readme.txt", "r"}}));
  // Every member lies under Game/, so that folder may be left out of a path or spelled out.
  EXPECT_EQ(readText(game + "/ART/STAGE1/WORLD/WORLD1.RBH"), "w");
  EXPECT_EQ(readText(game + "/Game/readme.txt"), "r");
  std::vector<pcfs::ZipItem> items;
  std::string error;
  ASSERT_TRUE(pcfs::listZip(game, items, error));
  ASSERT_EQ(items.size(), 2u);
  // The listed name is lower case and without the top folder, while path keeps the archive's own
  // spelling and the full member name, so it can be read back as it is.
  EXPECT_EQ(items[0].name, "art/stage1/world/world1.rbh");
  EXPECT_EQ(items[0].path, game + "/Game/ART/STAGE1/WORLD/WORLD1.RBH");
  EXPECT_EQ(items[0].size, 1u);
  EXPECT_EQ(items[1].name, "readme.txt");

  // Game files at the root as well: no prefix.
  const std::string mixed = dir.write("mixed.zip", vesk::test::buildZip({{"x/art/stage1/a", "a"}, {"art/b", "b"}}));
  EXPECT_EQ(readText(mixed + "/art/b"), "b");
  EXPECT_EQ(readText(mixed + "/art/stage1/a"), "<failed>");
  ASSERT_TRUE(pcfs::listZip(mixed, items, error));
  EXPECT_EQ(items[0].name, "x/art/stage1/a");

  // items still holds the list of mixed.zip here, so finding it empty afterwards shows that a
  // failed listing clears it.
  EXPECT_FALSE(pcfs::listZip(dir.file("none.zip"), items, error));
  EXPECT_EQ(error, dir.file("none.zip") + ": not found");
  EXPECT_TRUE(items.empty());
}

TEST(Pcfs, ArchiveBoundaries) {
  TempDir dir;
  const std::string a = dir.write("a.zip", vesk::test::buildZip({{"m", "member"}}));
  // Nothing after the archive: a disk path, naming the archive file itself.
  EXPECT_FALSE(pcfs::inZip(a + "/"));
  EXPECT_EQ(pcfs::size(a + "/"), std::int64_t(std::filesystem::file_size(a)));
  // A folder named like an archive is passed over on the way to the real one.
  const std::string inner = dir.write("old.zip/pc.zip", vesk::test::buildZip({{"ART/X", "x"}}));
  // The first .zip on this path is a folder, so the search for the archive must go on to the next
  // part instead of stopping there.
  EXPECT_TRUE(pcfs::inZip(dir.file("old.zip/pc.zip/ART/X")));
  EXPECT_EQ(readText(dir.file("old.zip/pc.zip/art/x")), "x");
  EXPECT_FALSE(pcfs::isZip(dir.file("old.zip")));
  EXPECT_TRUE(pcfs::isZip(inner));

  std::string error;
  const std::string missing = dir.file("missing.zip");
  EXPECT_FALSE(pcfs::inZip(missing + "/m"));
  EXPECT_EQ(readText(missing + "/m", &error), "<failed>");
  // With no such archive the whole path counts as a disk path, and the message names all of it. A
  // file that exists but is no zip is reported by the archive's name alone, as the next case
  // shows.
  EXPECT_EQ(error, "cannot open " + missing + "/m");
  const std::string broken = dir.write("broken.zip", "not an archive at all, but long enough");
  EXPECT_EQ(readText(broken + "/m", &error), "<failed>");
  EXPECT_EQ(error, broken + ": not a zip file (no central directory)");
}

TEST(Pcfs, DiskPathsResolveCase) {
  TempDir dir;
  dir.write("pc/Art/Stage1/World/world1.rbh", "on disk");
  dir.write("pc/empty.bin", "");
  const std::string asked = dir.file("Pc/ART/STAGE1/WORLD/WORLD1.RBH");
  EXPECT_EQ(readText(asked), "on disk");
  EXPECT_EQ(pcfs::size(asked), 7);
  // Backslashes, a "." part and doubled slashes drop out before the names are matched.
  EXPECT_EQ(readText(dir.file("pc\\art\\.\\stage1//world\\WORLD1.rbh")), "on disk");
  EXPECT_EQ(vesk::pcfs::detail::onDisk(asked), dir.file("pc/Art/Stage1/World/world1.rbh"));

  std::string error;
  const std::string nowhere = dir.file("Pc/ART/STAGE9/WORLD1.RBH");
  // The result is all or nothing: Pc/ART would match pc/Art, but as STAGE9 does not exist the path
  // comes back exactly as asked, which keeps the caller's spelling in error messages.
  EXPECT_EQ(vesk::pcfs::detail::onDisk(nowhere), nowhere);
  EXPECT_EQ(readText(nowhere, &error), "<failed>");
  EXPECT_EQ(error, "cannot open " + nowhere);

  EXPECT_TRUE(pcfs::exists(dir.file("PC/EMPTY.BIN")));
  // Only files count as existing; a folder has size -1 as well, and reading one gives "cannot
  // read" rather than "cannot open".
  EXPECT_FALSE(pcfs::exists(dir.file("pc/Art")));
  EXPECT_EQ(pcfs::size(dir.file("pc")), -1);
  EXPECT_EQ(readText(dir.file("pc/art"), &error), "<failed>");
  EXPECT_EQ(error, "cannot read " + dir.file("pc/art"));
}

TEST(Pcfs, ArchiveReplacedOnDiskIsOpenedAgain) {
  TempDir dir;
  const std::string path = dir.file("pc.zip");
  dir.write("pc.zip", vesk::test::buildZip({{"A", "first"}}));
  EXPECT_EQ(readText(path + "/A"), "first");
  // Another size.
  dir.write("pc.zip", vesk::test::buildZip({{"A", "second!"}}));
  EXPECT_EQ(readText(path + "/A"), "second!");
  // The same size, another modification time.
  dir.write("pc.zip", vesk::test::buildZip({{"A", "third!!"}}));
  // Both archives have the same length, and two quick writes can fall on the same clock tick. A
  // fixed modification time makes the difference certain; UTIME_OMIT leaves the access time as it
  // is.
  const timespec times[2] = {{0, UTIME_OMIT}, {12345, 678}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(readText(path + "/A"), "third!!");
}

TEST(Pcfs, UnsupportedArchiveAdvice) {
  struct Case {
    const char* path;
    const char* text;
  };
  // The name is what follows the last slash or backslash and keeps its spelling, while the type is
  // matched in any case and printed in lower case. Without a dot there is no extension, so
  // "/x/rar" and "7z" get no advice.
  const Case cases[] = {
      {"/x/game.rar", "game.rar is a rar archive that could not be opened: unpack it (or repack it as a .zip) and choose that."},
      {"C:\\dl\\PC.7Z", "PC.7Z is a 7z archive that could not be opened: unpack it (or repack it as a .zip) and choose that."},
      {"bare.Rar", "bare.Rar is a rar archive that could not be opened: unpack it (or repack it as a .zip) and choose that."},
      {"/x/game.zip", ""},
      {"/x/rar", ""},
      {"7z", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(pcfs::unsupportedArchive(c.path), c.text) << c.path;
}

TEST(PcFileMap, FoldedKeysAndPaths) {
  // Keys are folded in case and separators; the paths they lead to are kept letter for letter.
  vesk::setPcFileMap({{"ART/STAGE1/CREATURE/BIGGER.VMC", "/elsewhere/bigger.vmc"}, {"Sound\\x.wav", "/s/x.wav"}});
  EXPECT_EQ(vesk::pcFileMapped("art\\stage1\\creature\\bigger.vmc"), "/elsewhere/bigger.vmc");
  EXPECT_EQ(vesk::pcFileMapped("SOUND/X.WAV"), "/s/x.wav");
  EXPECT_EQ(vesk::pcFileMapped("QARNE.EXE"), "");
  EXPECT_EQ(vesk::pcPath("/pc", "ART/STAGE1/CREATURE/BIGGER.VMC"), "/elsewhere/bigger.vmc");
  // A name that is not in the map is joined to the root folder.
  EXPECT_EQ(vesk::pcPath("/pc", "QARNE.EXE"), "/pc/QARNE.EXE");
  // Keys folding to one: the later in the map's order wins.
  vesk::setPcFileMap({{"A", "upper"}, {"a", "lower"}});
  // 'A' sorts before 'a', so the entry for "a" is stored last.
  EXPECT_EQ(vesk::pcFileMapped("a"), "lower");
  // The map outlives the test, so it has to be emptied here or later lookups in this process would
  // still find its entries.
  vesk::setPcFileMap({});
  EXPECT_EQ(vesk::pcFileMapped("a"), "");
}

}  // namespace
