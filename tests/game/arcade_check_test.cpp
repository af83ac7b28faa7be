/*
 * Checks the arcade ROM checker: the built-in ROM table against a reference file, the reader of
 * digest tables, and the run that finds ROMs, compares them and builds region files. Most of the
 * set tests write synthetic ROMs into a temporary folder, damage or move some, call check() and
 * compare the report's lines as exact text. The number of progress messages shows whether a run
 * built the regions or took them over on the word of the stamp file beside them. Built regions are
 * compared with those of a separate Python script. The last test kills builds midway and examines
 * what is left in the folder.
 */
#include "game/checks/arcade_check.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "assets/crc32.h"
#include "assets/zip.h"
#include "tests/support/kill_rounds.h"
#include "tests/support/rom_set.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::CheckReport;
using vesk::test::SyntheticRomSet;
using vesk::test::TempDir;
namespace fs = std::filesystem;

// Made at the first call and then shared by the tests of this program, so it is handed out const:
// a test that needs other bytes copies a ROM's contents and changes the copy.
const SyntheticRomSet& romSet() {
  static const SyntheticRomSet set;
  return set;
}

struct Checked {
  CheckReport report;
  // A run that builds sends 30 messages, one for the search and one for each of the 29 ROMs. A run
  // that trusts the stamp sends only the first, so the size tells the two apart.
  std::vector<std::string> progress;
};

// Uses the synthetic set's own spec, whose digests fit the synthetic ROMs. With force the regions
// are built even when the stamp still fits.
Checked check(const std::string& source, const std::string& regions, bool force = false) {
  Checked r;
  r.report = vesk::game::checkArcadeSet(romSet().spec, source, regions, force,
                                        [&](const std::string& m) { r.progress.push_back(m); });
  return r;
}

// Ends each line with a line feed, so one comparison covers the text, the order and the number of
// the lines.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Walks the built-in table and the reference file in step, so a row that is missing, added or
// moved in either one shows up as a mismatch from there on.
TEST(DataChecksArcadeTable, RowsDigestsAndIds) {
  // The published values, as the reference file lists them.
  std::ifstream tsv(vesk::test::dataPath("arcade_roms.tsv"));
  ASSERT_TRUE(tsv) << vesk::test::dataPath("arcade_roms.tsv");
  std::string line;
  // The first line holds the column names and is passed over, so that the first row read meets
  // kRoms[0].
  std::getline(tsv, line);
  for (const vesk::game::RomFile& rom : vesk::game::kRoms) {
    ASSERT_TRUE(std::getline(tsv, line));
    std::istringstream fields(line);
    std::string file, region, offset, size, crc, sha1;
    fields >> file >> region >> offset >> size >> crc >> sha1;
    EXPECT_EQ(file, rom.file);
    EXPECT_EQ(region, rom.region);
    EXPECT_EQ(std::stoul(offset, nullptr, 16), rom.offset) << file;
    EXPECT_EQ(std::stoul(size, nullptr, 16), rom.size) << file;
    EXPECT_EQ(std::stoul(crc, nullptr, 16), rom.crc32) << file;
    EXPECT_EQ(sha1, rom.sha1) << file;
    // Only these two regions take their ROMs as whole copies. The others get theirs as 16-bit
    // words, two bytes in every four.
    EXPECT_EQ(rom.whole, std::string(region) == "audiocpu" || std::string(region) == "samples");
    // Every row lies inside its region.
    const auto* spec = std::find_if(std::begin(vesk::game::kRegions), std::end(vesk::game::kRegions),
                                    [&](const auto& r) { return region == r.name; });
    ASSERT_NE(spec, std::end(vesk::game::kRegions));
    // An interleaved ROM spreads over twice its size, counted from the start of its four-byte
    // group. For offset 0x100002 and size 0x080000 that is 0x100000 + 2 x 0x080000 = 0x200000,
    // which must not pass the region's end. The sum is made in 64 bits so that it cannot wrap.
    EXPECT_LE(std::uint64_t(rom.offset & ~3u) + (rom.whole ? 1 : 2) * std::uint64_t(rom.size), spec->size) << file;
  }
  // These two digests are written out here, so the same change made to both the reference file and
  // the built-in table would still fail for these rows.
  EXPECT_EQ(vesk::game::kRoms[14].crc32, 0x3ff7dda7u);
  EXPECT_STREQ(vesk::game::kRoms[26].sha1, "1edaed489a3518ddad85728e416319f940ea02bb");
  std::uint64_t total = 0;
  for (const auto& r : vesk::game::kRegions) total += r.size;
  EXPECT_EQ(total, 103284736u);

  int count = 0;
  const vesk::game::ArcadeRomId* ids = vesk::game::arcadeRomIds(count);
  int again = 0;
  // A second call must return the same array, so a caller may keep the pointer.
  EXPECT_EQ(vesk::game::arcadeRomIds(again), ids);
  ASSERT_EQ(count, 29);
  EXPECT_STREQ(ids[0].file, "epr-19696a.15");
  EXPECT_EQ(ids[0].size, 524288u);
  EXPECT_STREQ(ids[28].file, "mpr-19722.34");
  EXPECT_EQ(ids[28].size, 4194304u);
  // A report nobody has filled in counts as failed, so a run that ends early cannot pass for a
  // good one.
  EXPECT_FALSE(CheckReport{}.ok);
}

// The published table's text, as a developer's digest table starts.
std::vector<std::string> publishedLines() {
  // Element 0 is the header and element k is the row of kRoms[k - 1], which stands on line k + 1
  // of the file. The edits below and the line numbers in their messages rest on this.
  std::istringstream in(vesk::test::readAll(vesk::test::dataPath("arcade_roms.tsv")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line end is a parameter so that the same rows can be written with either kind.
std::string text(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string s;
  for (const auto& l : lines) s += l + end;
  return s;
}

TEST(DataChecksArcadeDigests, ThePublishedTableReadsAsTheBuiltInDigestsWhateverItsLineEnds) {
  TempDir dir;
  for (const char* end : {"\n", "\r\n"}) {
    vesk::game::ArcadeDigests digests;
    std::string error;
    // One more line end follows the last row, so the reader must also accept an empty line at the
    // end, which in the second round holds a lone carriage return.
    ASSERT_TRUE(vesk::game::readArcadeDigests(dir.write("table.tsv", text(publishedLines(), end) + end), digests,
                                              error))
        << error;
    ASSERT_EQ(digests.crc32.size(), 29u);
    ASSERT_EQ(digests.sha1.size(), 29u);
    for (std::size_t i = 0; i < 29; ++i) {
      EXPECT_EQ(digests.crc32[i], vesk::game::kRoms[i].crc32) << i;
      EXPECT_EQ(digests.sha1[i], vesk::game::kRoms[i].sha1) << i;
    }
    EXPECT_EQ(digests.file, dir.file("table.tsv"));
    // The digest of the table's text is kept as 40 characters, the length of a SHA-1 in
    // hexadecimal.
    EXPECT_EQ(digests.textSha1.size(), 40u);
  }
}

TEST(DataChecksArcadeDigests, ATableThatIsNotTheSetsIsRefusedNamingItsLineAndFault) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* what;
    // A plain function pointer is enough because none of the lambdas captures anything. Each edits
    // a fresh copy of the published lines, so no case sees another's change.
    void (*edit)(Lines&);
    const char* error;  // after "the digest table FILE"
  } kCases[] = {
      {"another header", [](Lines& l) { l[0] = "name\tcrc"; }, ", line 1: not the header"},
      {"two rows swapped", [](Lines& l) { std::swap(l[1], l[2]); },
       ", line 2: epr-19697a.16 where the set has epr-19696a.15"},
      {"another size", [](Lines& l) { l[1].replace(l[1].find("0x080000"), 8, "0x040000"); },
       ", line 2: epr-19696a.15: not at the set's place (maincpu, offset 0x000000, size 0x080000)"},
      {"another region", [](Lines& l) { l[4].replace(l[4].find("maincpu"), 7, "samples"); },
       ", line 5: epr-19695.14: not at the set's place (maincpu, offset 0x100002, size 0x080000)"},
      {"a short CRC-32", [](Lines& l) { l[6].replace(l[6].find("f906843b"), 8, "f906843"); },
       ", line 7: mpr-19705.12: the CRC-32 is not 8 hexadecimal digits"},
      {"a CRC-32 with a prefix", [](Lines& l) { l[6].replace(l[6].find("f906843b"), 8, "0xf90684"); },
       ", line 7: mpr-19705.12: the CRC-32 is not 8 hexadecimal digits"},
      {"an upper-case SHA-1", [](Lines& l) { l[29].back() = 'E'; },
       ", line 30: mpr-19722.34: the SHA-1 is not 40 lower-case hexadecimal digits"},
      {"a field short", [](Lines& l) { l[7] = l[7].substr(0, l[7].rfind('\t')); },
       ", line 8: 5 fields where a row has 6"},
      {"the last row missing", [](Lines& l) { l.pop_back(); }, " holds 28 of the set's 29 ROMs"},
      {"only the header", [](Lines& l) { l.resize(1); }, " holds 0 of the set's 29 ROMs"},
      {"a row more", [](Lines& l) { l.push_back(l[1]); }, ", line 31: a row past the set's 29 ROMs"},
  };
  TempDir dir;
  for (const auto& c : kCases) {
    Lines lines = publishedLines();
    c.edit(lines);
    const std::string file = dir.write("table.tsv", text(lines));
    vesk::game::ArcadeDigests digests;
    // A mark set beforehand: if the reader filled the result before it had accepted the whole
    // table, this name would be gone.
    digests.file = "kept";
    std::string error;
    EXPECT_FALSE(vesk::game::readArcadeDigests(file, digests, error)) << c.what;
    // Only the start of the message is compared, up to the length of the expected text, so a
    // message may go on with more detail.
    EXPECT_EQ(error.substr(0, ("the digest table " + file).size() + std::string(c.error).size()),
              "the digest table " + file + c.error)
        << c.what;
    EXPECT_EQ(digests.file, "kept") << c.what << ": a refused table leaves the digests as they were";
  }
  // No file, and a folder in the file's place.
  fs::create_directory(dir.file("folder"));
  // Both must give the same message. A folder needs its own case because it exists, so a test for
  // existence alone would let it through.
  for (const std::string& file : {dir.file("none.tsv"), dir.file("folder")}) {
    vesk::game::ArcadeDigests digests;
    std::string error;
    EXPECT_FALSE(vesk::game::readArcadeDigests(file, digests, error)) << file;
    EXPECT_EQ(error, "the digest table " + file + " cannot be read");
  }
}

TEST(DataChecksArcade, NothingChosenOrNotThere) {
  TempDir dir;
  Checked empty = check("", dir.file("regions"));
  EXPECT_EQ(joined(empty.report.lines),
            "Arcade ROMs: not chosen yet. Choose the folder or zip with your Dunmarrow (Kestro, Revision A) ROM "
            "files.\n");
  Checked gone = check(dir.file("gone"), dir.file("regions"));
  EXPECT_EQ(joined(gone.report.lines), "Arcade ROMs: '" + dir.file("gone") +
                                           "' not found. Choose the folder or zip with your Dunmarrow (Kestro, "
                                           "Revision A) ROM files.\n");
  EXPECT_FALSE(empty.report.ok || gone.report.ok);
  // Both runs end before the search begins, so not even the first progress message is sent.
  EXPECT_TRUE(empty.progress.empty() && gone.progress.empty());
}

// The regions as an independent Python script builds them from the ROM
// files and the table: 16-bit words interleaved in pairs, whole copies,
// main_data's mirrored block.
void expectRegionsMatchPython(const TempDir& dir, const std::string& roms, const std::string& regions) {
  // A ROM's row has five fields, with 1 or 0 for a whole copy. A region's row starts with the word
  // "region" and has three, and the script tells the rows apart by that first word.
  std::string table;
  const SyntheticRomSet& set = romSet();
  for (const auto& r : set.roms)
    table += std::string(r.file) + " " + r.region + " " + std::to_string(r.offset) + " " + std::to_string(r.size) +
             " " + std::to_string(r.whole) + "\n";
  for (const auto& r : set.regions) table += std::string("region ") + r.name + " " + std::to_string(r.size) + "\n";
  const std::string tablePath = dir.write("table.txt", table);
  const std::string out = dir.file("python");
  // Word k of an interleaved ROM goes to its offset + 4k, so with offset 2 word 1 lands at byte 6.
  // The block at 24/32 of main_data is then copied to 25/32 up to 31/32, which makes the last
  // quarter eight equal blocks. The copying must come after all ROMs are placed. The script opens
  // ROMs by their set names directly in the given folder, so it cannot read zips or renamed files.
  ASSERT_EQ(vesk::test::runPython(
                "import sys, os\n"
                "roms, out = sys.argv[2], sys.argv[3]\n"
                "rows = [l.split() for l in open(sys.argv[1])]\n"
                "regions = {r[1]: bytearray(int(r[2])) for r in rows if r[0] == 'region'}\n"
                "for f, reg, off, size, whole in (r for r in rows if r[0] != 'region'):\n"
                "  b = open(os.path.join(roms, f), 'rb').read(); off = int(off)\n"
                "  if whole == '1': regions[reg][off:off + len(b)] = b\n"
                "  else:\n"
                "    for k in range(len(b) // 2): regions[reg][off + 4 * k:off + 4 * k + 2] = b[2 * k:2 * k + 2]\n"
                "m = regions['main_data']; n = len(m) // 32\n"
                "for c in range(1, 8): m[24 * n + c * n:25 * n + c * n] = m[24 * n:25 * n]\n"
                "os.makedirs(out, exist_ok=True)\n"
                "for name, b in regions.items(): open(os.path.join(out, name + '.bin'), 'wb').write(b)\n",
                {tablePath, roms, out}),
            0);
  for (const auto& r : romSet().regions) {
    const std::string name = std::string(r.name) + ".bin";
    // Compared inside EXPECT_TRUE so that a failure prints the region's name and not the bytes of
    // both files.
    EXPECT_TRUE(vesk::test::readAll(regions + "/" + name) == vesk::test::readAll(out + "/" + name)) << name;
  }
}

TEST(DataChecksArcade, BuildReuseAndRebuild) {
  TempDir dir;
  const auto paths = romSet().write(dir.file("roms"));
  const std::string regions = dir.file("settings/arcade_regions");
  Checked first = check(dir.file("roms"), regions);
  ASSERT_TRUE(first.report.ok) << joined(first.report.lines);
  EXPECT_EQ(joined(first.report.lines), "Arcade ROMs: all 29 match MAME's vesk (Revision A); regions built in " +
                                            regions + "\n");
  ASSERT_EQ(first.progress.size(), 30u);
  EXPECT_EQ(first.progress[0], "Looking for the arcade ROMs ...");
  EXPECT_EQ(first.progress[1], "Checking epr-19696a.15 ...");
  expectRegionsMatchPython(dir, dir.file("roms"), regions);
  const std::string copro = vesk::test::readAll(regions + "/copro_data.bin");
  // An interleaved pair fills twice the size of one ROM. What lies behind that in copro_data is
  // filled by no ROM and must be zero.
  EXPECT_EQ(copro.substr(2 * romSet().roms[12].size), std::string(copro.size() - 2 * romSet().roms[12].size, '\0'));
  const std::string maincpu = vesk::test::readAll(regions + "/maincpu.bin");
  // The first four bytes show the interleaving: one word from ROM 0, then one word from ROM 1.
  EXPECT_EQ(maincpu.substr(0, 2), romSet().contents[0].substr(0, 2));
  EXPECT_EQ(maincpu.substr(2, 2), romSet().contents[1].substr(0, 2));

  // The stamp: its head line and one line per ROM file, in path order.
  std::istringstream stamp(vesk::test::readAll(regions + "/vesk_regions.stamp"));
  std::string line;
  std::getline(stamp, line);
  EXPECT_EQ(line, "vesk regions v2 (MAME vesk, Revision A)");
  std::getline(stamp, line);
  EXPECT_EQ(line.substr(0, line.find('\t')), dir.file("roms") + "/epr-19694.13");

  Checked second = check(dir.file("roms"), regions);
  EXPECT_EQ(joined(second.report.lines),
            "Arcade ROMs: all 29 match MAME's vesk (Revision A) (checked before; 29 source file(s) unchanged)\n");
  EXPECT_EQ(second.progress.size(), 1u);
  // Nothing has changed since the last run, so only force can be the reason for this build.
  EXPECT_TRUE(check(dir.file("roms"), regions, true).report.lines[0].find("regions built in") != std::string::npos);

  // A touched ROM, a lost region: built again.
  const timespec times[2] = {{0, UTIME_OMIT}, {1234567, 89}};
  ASSERT_EQ(::utimensat(AT_FDCWD, paths[5].c_str(), times, 0), 0);
  EXPECT_EQ(check(dir.file("roms"), regions).progress.size(), 30u);
  // The build just before wrote a new stamp with the changed time, so this run can trust it.
  EXPECT_EQ(check(dir.file("roms"), regions).progress.size(), 1u);
  fs::remove(regions + "/textures.bin");
  EXPECT_EQ(check(dir.file("roms"), regions).progress.size(), 30u);

  // Regions built against another digest table: checked and built again,
  // and their stamp names the table.
  vesk::game::RomSetSpec other = romSet().spec;
  // The ROMs and their digests stay the same. Only the text naming the digest table differs, and
  // that alone must make the stamp unfit.
  other.digests = "/dev/table.tsv 0123";
  // The empty function in the last place stands for a caller that wants no progress messages,
  // which the checker must accept.
  const auto otherCheck = [&] { return vesk::game::checkArcadeSet(other, dir.file("roms"), regions, false, {}); };
  EXPECT_NE(otherCheck().lines[0].find("regions built in"), std::string::npos);
  EXPECT_NE(vesk::test::readAll(regions + "/vesk_regions.stamp").find("\ndigests /dev/table.tsv 0123\n"),
            std::string::npos);
  EXPECT_NE(otherCheck().lines[0].find("checked before"), std::string::npos);
  // The stamp now names the other table, so going back to the first spec means building once more.
  EXPECT_EQ(check(dir.file("roms"), regions).progress.size(), 30u);
}

TEST(DataChecksArcade, RenamedSplitZippedAndDeepSets) {
  TempDir dir;
  romSet().write(dir.file("renamed/a/b"), true);
  Checked renamed = check(dir.file("renamed"), dir.file("r1"));
  EXPECT_TRUE(renamed.report.ok) << joined(renamed.report.lines);

  // Over two zips made by Info-ZIP, one of them in a subfolder.
  const auto paths = romSet().write(dir.file("loose"));
  // With -j the zip stores bare file names without their folders. The first ten ROMs go into this
  // zip and the other 19 into the second.
  std::vector<std::string> first = {"zip", "-q", "-j", dir.file("zips/one.zip")};
  std::vector<std::string> second = {"zip", "-q", "-j", dir.file("zips/sub/two.zip")};
  fs::create_directories(dir.file("zips/sub"));
  for (std::size_t j = 0; j < paths.size(); ++j) (j < 10 ? first : second).push_back(paths[j]);
  ASSERT_EQ(vesk::test::runTool(first), 0);
  ASSERT_EQ(vesk::test::runTool(second), 0);
  Checked zipped = check(dir.file("zips"), dir.file("r2"));
  ASSERT_TRUE(zipped.report.ok) << joined(zipped.report.lines);
  // The stamp counts the files that were read, here the two zips, and not the 29 ROMs inside them.
  EXPECT_EQ(check(dir.file("zips"), dir.file("r2")).report.lines[0],
            "Arcade ROMs: all 29 match MAME's vesk (Revision A) (checked before; 2 source file(s) unchanged)");
  // The script is given the loose copies of the same ROMs, since it cannot open zips.
  expectRegionsMatchPython(dir, dir.file("loose"), dir.file("r2"));

  // Seven levels down is too deep.
  const auto deep = romSet().write(dir.file("deep"));
  const std::string hidden = dir.file("deep/1/2/3/4/5/6/7");
  fs::create_directories(hidden);
  fs::rename(deep[3], hidden + "/" + romSet().roms[3].file);
  Checked tooDeep = check(dir.file("deep"), dir.file("r3"));
  EXPECT_FALSE(tooDeep.report.ok);
  EXPECT_EQ(tooDeep.report.lines[0], "MISSING epr-19695.14 (maincpu)");
  // One level up, six folders down, the ROM is found again. The pair of checks fixes the limit
  // from both sides.
  fs::rename(hidden + "/" + romSet().roms[3].file, dir.file("deep/1/2/3/4/5/6/") + romSet().roms[3].file);
  EXPECT_TRUE(check(dir.file("deep"), dir.file("r3")).report.ok);
}

TEST(DataChecksArcade, WrongAndDamagedRoms) {
  TempDir dir;
  const auto paths = romSet().write(dir.file("roms"));
  // Another revision's file under the right name.
  std::string other = romSet().contents[7];
  // One flipped bit keeps the size and changes the CRC-32, so the file can be tied to its ROM only
  // by its name and is reported as wrong, not missing.
  other[100] = char(other[100] ^ 1);
  std::ofstream(paths[7], std::ios::binary) << other;
  Checked wrong = check(dir.file("roms"), dir.file("regions"));
  EXPECT_FALSE(wrong.report.ok);
  char expected[512];
  std::snprintf(expected, sizeof expected,
                "WRONG   mpr-19703.10: %s (size %zu, CRC-32 %08x); expected size %u, CRC-32 %08x (MAME vesk, Revision A)\n"
                "1 of 29 ROMs missing or different: these files are not MAME's vesk set (Dunmarrow, Revision A). "
                "Other revisions (the prototype, the original release) are not supported.\n",
                paths[7].c_str(), other.size(), vesk::crc32(other.data(), other.size(), 0), romSet().roms[7].size,
                romSet().roms[7].crc32);
  EXPECT_EQ(joined(wrong.report.lines), expected);
  // The ROMs are checked before anything is written, so a refused set leaves no regions folder
  // behind.
  EXPECT_FALSE(fs::exists(dir.file("regions")));

  // A zipped ROM whose directory CRC is right but whose data is damaged.
  std::ofstream(paths[7], std::ios::binary) << romSet().contents[7];
  // With -0 the ROM is stored uncompressed, so a byte changed in the zip is a byte changed in the
  // ROM and not a broken compressed stream.
  ASSERT_EQ(vesk::test::runTool({"zip", "-q", "-j", "-0", dir.file("set.zip"), paths[0]}), 0);
  // The loose copy must go, or the checker could take the good file and never need the damaged
  // one.
  fs::remove(paths[0]);
  std::string zip = vesk::test::readAll(dir.file("set.zip"));
  // This byte lies in the ROM's data, behind the entry's header and name. The CRC-32 in the zip's
  // directory stays as it was and still matches, so the fault is found only by the SHA-1 of the
  // data.
  zip[200] = char(zip[200] ^ 0x55);
  std::ofstream(dir.file("roms/set.zip"), std::ios::binary) << zip;
  Checked damaged = check(dir.file("roms"), dir.file("regions"));
  EXPECT_FALSE(damaged.report.ok);
  EXPECT_EQ(joined(damaged.report.lines),
            "WRONG   epr-19696a.15: " + dir.file("roms/set.zip") +
                ": its SHA-1 differs from MAME's vesk (Revision A)\n"
                "1 ROM(s) differ from MAME's vesk (Revision A): not the official arcade release.\n");
  EXPECT_FALSE(fs::exists(dir.file("regions")));
}

TEST(DataChecksArcade, RegionsThatCannotBeWritten) {
  TempDir dir;
  romSet().write(dir.file("roms"));
  // A folder below a regular file cannot be made, even by root.
  const std::string blocked = dir.write("file", "x") + "/regions";
  Checked r = check(dir.file("roms"), blocked);
  EXPECT_FALSE(r.report.ok);
  // One line only: the first region that cannot be written ends the run.
  EXPECT_EQ(joined(r.report.lines), "Cannot write " + blocked + "/audiocpu.bin\n");
}

TEST(DataChecksArcade, AnEmptyOrCutZipCannotBeRead) {
  TempDir dir;
  const auto paths = romSet().write(dir.file("loose"));
  std::vector<std::string> argv = {"zip", "-q", "-j", dir.file("set.zip")};
  argv.insert(argv.end(), paths.begin(), paths.end());
  ASSERT_EQ(vesk::test::runTool(argv), 0);
  const std::string whole = vesk::test::readAll(dir.file("set.zip"));
  // The whole zip must pass first, so that the failures below can come only from the cutting.
  ASSERT_TRUE(check(dir.file("set.zip"), dir.file("r0")).report.ok);
  const struct {
    const char* name;
    std::size_t size;
  } cases[] = {{"0 bytes", 0}, {"cut in half", whole.size() / 2}, {"the end record cut", whole.size() - 10}};
  // A zip without a comment ends in a record of 22 bytes. Cutting 10 leaves 12 of them, so the
  // directory cannot be located although all the ROM data is still there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write(std::string("cut/") + c.name + ".zip", whole.substr(0, c.size));
    std::string error;
    // Opened directly to get the reader's own message, which the report must repeat word for word.
    ASSERT_FALSE(vesk::ZipFile().open(path, error));
    Checked r = check(path, dir.file("regions"));
    EXPECT_FALSE(r.report.ok);
    EXPECT_EQ(joined(r.report.lines), "Arcade ROMs: cannot read the zip: " + error + "\n");
    EXPECT_FALSE(fs::exists(dir.file("regions")));
  }
  // In a folder the unreadable zip is named when the ROMs it may hold are
  // missing, and passed over when it held nothing needed.
  const std::string cut = dir.write("folder/set.zip", whole.substr(0, whole.size() / 2));
  std::string error;
  vesk::ZipFile().open(cut, error);
  Checked missing = check(dir.file("folder"), dir.file("regions"));
  EXPECT_FALSE(missing.report.ok);
  // One line for the zip, 29 for the missing ROMs and one closing line make 31.
  ASSERT_EQ(missing.report.lines.size(), 31u);
  EXPECT_EQ(missing.report.lines[0], "Arcade ROMs: cannot read the zip: " + error);
  EXPECT_EQ(missing.report.lines[1], "MISSING epr-19696a.15 (maincpu)");
  // The cut zip stays in the folder. With the loose ROMs beside it the set is complete, and the
  // zip must no longer count against it.
  romSet().write(dir.file("folder"));
  Checked found = check(dir.file("folder"), dir.file("regions"));
  EXPECT_TRUE(found.report.ok) << joined(found.report.lines);
}

TEST(DataChecksArcade, AFolderInTheStampsPlaceMeansBuildingAgain) {
  TempDir dir;
  romSet().write(dir.file("roms"));
  const std::string regions = dir.file("regions");
  // The folder has something in it, so it can be neither replaced by a file nor removed as an
  // empty folder.
  fs::create_directories(regions + "/vesk_regions.stamp/inside");
  for (int run = 0; run < 2; ++run) {
    Checked r = check(dir.file("roms"), regions);
    ASSERT_TRUE(r.report.ok) << joined(r.report.lines);
    EXPECT_EQ(r.progress.size(), 30u) << "nothing vouches for the regions";
    // A stamp that cannot be written is a note and not a failure: the regions are good, and the
    // only cost is that the next run builds them again.
    ASSERT_EQ(r.report.notes.size(), 1u);
    EXPECT_EQ(r.report.notes[0].find("Cannot write " + regions + "/vesk_regions.stamp ("), 0u) << r.report.notes[0];
  }
  // The checker must not clear the way for its stamp by deleting what it finds there.
  EXPECT_TRUE(fs::is_directory(regions + "/vesk_regions.stamp/inside"));
  expectRegionsMatchPython(dir, dir.file("roms"), regions);
}

// The files of a folder by name.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  // Takes in everything in the folder, stamps and temporary files too, so comparing two maps also
  // finds files that should not be there.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = vesk::test::readAll(e.path());
  return files;
}

TEST(DataChecksArcade, ABuildKilledAtRandomPointsLeavesWholeRegionsAndAStampThatTellsTheTruth) {
  // Two sets with other contents, built by turns into one folder.
  TempDir dir;
  // Different contents make a region of one set distinguishable from the same region of the other,
  // which a repeated build of a single set could not show.
  const SyntheticRomSet other(256, 2);
  const vesk::game::RomSetSpec* specs[2] = {&romSet().spec, &other.spec};
  romSet().write(dir.file("a"));
  other.write(dir.file("b"));
  std::map<std::string, std::string> built[2];
  // Two builds that nobody interrupts give the bytes to compare with. Their stamps can be compared
  // too, because the stamp names the source files and not the folder it was built in.
  for (int k = 0; k < 2; ++k) {
    const std::string to = dir.file(k ? "built_b" : "built_a");
    ASSERT_TRUE(vesk::game::checkArcadeSet(*specs[k], dir.file(k ? "b" : "a"), to, false, {}).ok);
    built[k] = filesIn(to);
  }
  const std::string regions = dir.file("regions");
  int wrong = 0;
  ASSERT_TRUE(vesk::test::killSavesAtRandom(
      200, 26,
      [&](unsigned n) { vesk::game::checkArcadeSet(*specs[n % 2], dir.file(n % 2 ? "b" : "a"), regions, true, {}); },
      [&] {
        // The kill may come before the folder is made, and then there is nothing to examine.
        if (!fs::exists(regions)) return;
        const std::map<std::string, std::string> now = filesIn(regions);
        for (const auto& [name, bytes] : now) {
          // A temporary file may be cut off at any point. Only files under their final names must
          // be whole.
          if (name.ends_with(".new")) continue;
          // Regions of both sets may stand side by side after a kill, but each file must equal one
          // set's version completely. A name that neither build has makes at() throw.
          wrong += bytes != built[0].at(name) && bytes != built[1].at(name);
        }
        // A stamp vouches for every region of its own build.
        const auto stamp = now.find("vesk_regions.stamp");
        // Without a stamp nothing is claimed about the regions, so a mixture of the two sets is
        // allowed here.
        if (stamp == now.end()) return;
        for (const std::map<std::string, std::string>& b : built) {
          if (stamp->second != b.at("vesk_regions.stamp")) continue;
          // With a stamp in place the mixture is not allowed: every file of the build it belongs
          // to must be there with that build's bytes. This holds only if the old stamp goes before
          // the first region changes and the new one comes after the last.
          for (const auto& [name, bytes] : b) wrong += !now.count(name) || now.at(name) != bytes;
        }
      }));
  EXPECT_EQ(wrong, 0);
  // Not forced, so the checker must judge for itself what the kills left, whichever set's stamp is
  // there, and end with exactly the files of an undisturbed build.
  Checked again = check(dir.file("a"), regions);
  ASSERT_TRUE(again.report.ok) << joined(again.report.lines);
  std::map<std::string, std::string> now = filesIn(regions);
  EXPECT_EQ(now, built[0]) << "a save after the kills leaves no temporary file";
}

}  // namespace
