/*
 * Drives vesk::game::checkPc over temporary folders and zips and compares its report lines, notes,
 * file map and cache with exact expected results. One shared Tables object supplies both the rows
 * to check against and the bytes written to disk, so an untouched file matches its digest and a
 * single flipped bit makes it differ. writeCopy lays out a US copy, a test then changes, moves or
 * removes files in it, and check runs the checker and joins lines and notes into one string.
 * Several tests call check repeatedly on the same folder, so later steps build on the files and
 * the cache that earlier steps left.
 */
#include "game/checks/pc_check.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <random>
#include <sstream>

#include "assets/sha1.h"
#include "game/checks/check_files.h"
#include "game/checks/spanish_release.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

using vesk::game::CheckReport;
using vesk::game::PcFile;
using vesk::test::TempDir;
namespace fs = std::filesystem;

// Synthetic tables with the real rows' paths, every digest known: small
// files of the right kind ("MZ" program, "PIFF" data) with random bytes;
// the Spanish rows' one-shot sounds 16 bytes longer, as on that CD.
struct Tables {
  // The real tables lend only their paths. Contents, sizes and digests are made here, so a full
  // match needs no file of the game.
  Tables() {
    // The fixed seed gives the same bytes on every run. The generator runs on through both loops,
    // so a Spanish file gets other bytes, and with them another digest, than the US file of the
    // same path.
    std::mt19937 rng(4);
    // The mark overwrites as many bytes as it is long, so the string keeps the size that goes into
    // its row. That holds only for sizes of at least the mark's length.
    auto make = [&](const char* path, std::size_t size) {
      std::string bytes(size, '\0');
      for (char& c : bytes) c = char(rng());
      const bool program = std::string(path) == "QARNE.EXE";
      bytes.replace(0, program ? 2 : 4, program ? "MZ" : "PIFF");
      return bytes;
    };
    for (const PcFile& row : vesk::game::kPcFiles) {
      const std::string path = row.path;
      // us.size() is still the index of the row being made, so data sizes climb by 3 a row: row 2
      // gets 106 bytes, row 155 would get 565. No two data files share a size, and none reaches
      // the program's 2048.
      const std::size_t size = path == "QARNE.EXE" ? 2048 : 100 + us.size() * 3;
      usBytes.push_back(make(row.path, size));
      us.push_back({row.path, size, own(vesk::sha1Hex(usBytes.back().data(), size))});
    }
    for (const PcFile& row : vesk::game::kPcFilesEs) {
      const std::string path = row.path;
      // The size comes from the US row of the same path, so outside the O_ sounds only the content
      // tells the two releases apart. An O_ sound of 160 bytes in the US table would have 176
      // here.
      std::size_t size = 0;
      for (const PcFile& u : us)
        if (path == u.path) size = std::size_t(u.size) + (path.starts_with("SOUND/O_") ? 16 : 0);
      esBytes.push_back(make(row.path, size));
      es.push_back({row.path, size, own(vesk::sha1Hex(esBytes.back().data(), size))});
    }
    // Set after both loops, because a push_back can move a vector's rows and a value taken earlier
    // would lack the later ones.
    tables = {us, es};
  }
  // Keeps a digest's text alive as long as the tables and returns a pointer to it. The store is a
  // deque because adding at its end leaves the existing strings where they are, so pointers handed
  // out before stay valid.
  const char* own(std::string s) { return text.emplace_back(std::move(s)).c_str(); }

  // Row and content share an index: usBytes[i] is the file that us[i] describes, and the same
  // holds for es and esBytes. The tests rely on this when they write or alter a file by its row.
  std::vector<PcFile> us, es;
  std::vector<std::string> usBytes, esBytes;
  vesk::game::PcTables tables;
  std::deque<std::string> text;
};

// Built on first use and then shared by the tests, so the files written and the digests expected
// come from the same object.
const Tables& tables() {
  static const Tables t;
  return t;
}

// The comparison is exact, so the path must be spelled as in the table, in upper case with forward
// slashes. An unknown path also gives 0, which is a real row.
std::size_t rowOf(const std::string& path) {
  for (std::size_t i = 0; i < tables().us.size(); ++i)
    if (path == tables().us[i].path) return i;
  return 0;
}

// The US copy in folder (names as given, or lower-cased), with the menu art.
void writeCopy(const TempDir& dir, const std::string& folder, bool lowerNames = false) {
  for (std::size_t i = 0; i < tables().us.size(); ++i) {
    std::string name = tables().us[i].path;
    if (lowerNames) name = vesk::game::checks::lower(name);
    dir.write(folder + "/" + name, tables().usBytes[i]);
  }
  // The menu art is no row of the table and is not counted among the 156. Its name stays in upper
  // case even with lowerNames, which lets a test see how the map spells the key of such a file.
  dir.write(folder + "/SPRITE/SPR.RBH", "PIFF sprites");
}

// What one run of the checker produced, with the text joined so that a test can compare a whole
// report, its order included, in one expectation.
struct Result {
  CheckReport report;
  std::map<std::string, std::string> map;
  std::string text;  // lines, then "note: " notes
};

// The map starts empty for each call, so the cache file is the only thing that carries over from
// one check to the next. Without t the synthetic tables are used; a test passes its own to change
// single rows.
Result check(const std::string& path, const std::string& cache, const vesk::game::PcTables* t = nullptr) {
  Result r;
  r.report = vesk::game::checkPc(path, cache, r.map, {}, t ? *t : tables().tables);
  for (const auto& l : r.report.lines) r.text += l + "\n";
  for (const auto& n : r.report.notes) r.text += "note: " + n + "\n";
  return r;
}

// Ends with a line break because it is compared as part of Result::text. In a report without notes
// it is the last line.
const std::string kMusic0 = "Music (optional, not checked): 0 CD track(s) found (Music\\TrackNN.ogg)\n";
// Has the line break of Result::text too, so it must be cut off before a comparison with a single
// report line.
const std::string kFailure = "Some PC files are missing or not readable: the game needs the 1998 PC release's files.\n";

TEST(DataChecksPc, PathsThatAreNoCopy) {
  TempDir dir;
  struct Case {
    std::string path;
    std::string text;
  };
  // Written ahead of the table because its full path is also part of the expected message.
  // Game.RAR, in contrast, is never written: the archive answer has to come from the name, before
  // the path is looked for.
  const std::string notZip = dir.write("bad.zip", "no archive here, only words");
  const Case cases[] = {
      {"", "PC files: not chosen yet (the folder, or a .zip, of the installed 1998 PC version).\n"},
      {dir.file("Game.RAR"),
       "PC files: Game.RAR is a rar archive that could not be opened: unpack it (or repack it as a .zip) and choose "
       "that.\n"},
      {dir.file("nowhere"), "PC files: '" + dir.file("nowhere") +
                                "' not found. Choose the folder (or the .zip) of your installed PC version (1998).\n"},
      {dir.write("QARNE.EXE", "MZ"), "PC files: '" + dir.file("QARNE.EXE") +
                                         "' not found. Choose the folder (or the .zip) of your installed PC version "
                                         "(1998).\n"},
      {notZip, "PC files: cannot read the zip: " + notZip + ": not a zip file (no central directory)\n"},
  };
  // The cases share one cache path, so the check after the loop covers them together: a path that
  // holds no copy must not leave a cache behind.
  for (const Case& c : cases) {
    Result r = check(c.path, dir.file("cache.tsv"));
    EXPECT_EQ(r.text, c.text) << c.path;
    EXPECT_FALSE(r.report.ok);
    EXPECT_TRUE(r.map.empty());
  }
  EXPECT_FALSE(fs::exists(dir.file("cache.tsv")));
}

// Follows one copy through a first check, cache hits, unusable caches and a zip. The order
// matters: the cache written by the first check is what the later steps rely on, until it is
// overwritten on purpose.
TEST(DataChecksPc, CompleteCopyCacheAndZip) {
  TempDir dir;
  writeCopy(dir, "pc", true);
  dir.write("pc/art/stage1/extra.txt", "more");
  const std::string cache = dir.file("pc_files.tsv");
  Result first = check(dir.file("pc"), cache);
  EXPECT_EQ(first.text, "PC files: 156 of 156 match the 1998 PC release\n" + kMusic0);
  EXPECT_TRUE(first.report.ok);
  // A table row is keyed by the table's spelling though the file on disk is in lower case. Files
  // outside the table are keyed by their lower-cased path within the game folder, as the sprite
  // file shows, and the value keeps the spelling on disk.
  EXPECT_EQ(first.map.at("QARNE.EXE"), dir.file("pc/qarne.exe"));
  EXPECT_EQ(first.map.at("art/stage1/extra.txt"), dir.file("pc/art/stage1/extra.txt"));
  EXPECT_EQ(first.map.at("sprite/spr.rbh"), dir.file("pc/SPRITE/SPR.RBH"));
  // A link in the folder that resolves outside it is left out of the map.
  dir.write("secret.txt", "outside");
  fs::create_symlink(dir.file("secret.txt"), dir.file("pc/link.txt"));
  // Uses a cache file of its own, so the one examined next is still as the first check left it.
  EXPECT_FALSE(check(dir.file("pc"), dir.file("other.tsv")).map.count("link.txt"));
  // The first tab-separated field of a cache line is the table path. There are 156 lines for 156
  // rows, so extra.txt and the sprite file have none, and they stand in sorted order.
  std::istringstream lines(vesk::test::readAll(cache));
  std::vector<std::string> fields;
  for (std::string line; std::getline(lines, line);) fields.push_back(line.substr(0, line.find('\t')));
  ASSERT_EQ(fields.size(), 156u);
  EXPECT_TRUE(std::is_sorted(fields.begin(), fields.end()));

  // The cache vouches for unchanged files: a file changed in place but given
  // back its size and time is not read again.
  const std::string sound = dir.file("pc/sound/o_aaah.rbh");
  // Taken before the write, since writing the file changes its modification time.
  struct stat before;
  ::stat(sound.c_str(), &before);
  std::string other = tables().usBytes[rowOf("SOUND/O_AAAH.RBH")];
  // One flipped bit changes the digest but not the size, so only the times have to be put back.
  other[10] = char(other[10] ^ 1);
  dir.write("pc/sound/o_aaah.rbh", other);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  // Sets the times to the nanosecond. If this failed, the file would count as changed and the next
  // expectation would test nothing about the cache, hence the ASSERT.
  ASSERT_EQ(::utimensat(AT_FDCWD, sound.c_str(), times, 0), 0);
  EXPECT_EQ(check(dir.file("pc"), cache).text, first.text);
  // A folder in the cache's place is no cache: every file is hashed, and
  // the folder stays.
  fs::create_directories(dir.file("folder.tsv/x"));
  // Without a usable cache the flipped bit is seen, so this report must differ from the first. It
  // then serves as the expected text for the next step.
  const std::string hashed = check(dir.file("pc"), dir.file("folder.tsv")).text;
  EXPECT_NE(hashed, first.text);
  EXPECT_TRUE(fs::is_directory(dir.file("folder.tsv/x")));
  // A cache line of two fields is ignored: the file is hashed again.
  dir.write("pc_files.tsv", "SOUND/O_AAAH.RBH\t" + sound + "\n");
  // The write above replaced the whole cache, so no valid line is left. Had the short line been
  // believed, the changed sound would have passed as a match.
  EXPECT_EQ(check(dir.file("pc"), cache).text, hashed);

  // The same copy zipped under one folder.
  std::vector<vesk::test::ZipMember> members;
  // The bytes come from the tables and not from the folder, where one sound is changed by now, so
  // the zip is a complete match again.
  for (std::size_t i = 0; i < tables().us.size(); ++i)
    members.push_back({std::string("Dunmarrow/") + tables().us[i].path, tables().usBytes[i], 8});
  members.push_back({"Dunmarrow/SPRITE/SPR.RBH", "PIFF sprites"});
  members.push_back({"../outside.txt", "escape"});
  // This name starts inside the game's folder but climbs out of it: two steps up from Dunmarrow
  // end above the zip's root.
  members.push_back({"Dunmarrow/../../up.txt", "escape"});
  const std::string zip = dir.write("pc.zip", vesk::test::buildZip(members));
  // The single folder at the top of the zip is taken as the game folder, so the report has no
  // "moved" lines. A file in a zip is named in the map by the zip's path, a slash and the member's
  // name.
  Result zipped = check(zip, dir.file("zip.tsv"));
  EXPECT_EQ(zipped.text, "PC files: 156 of 156 match the 1998 PC release (in the zip)\n" + kMusic0);
  EXPECT_EQ(zipped.map.at("QARNE.EXE"), zip + "/Dunmarrow/QARNE.EXE");
  for (const auto& [name, path] : zipped.map) EXPECT_EQ(path.find("up.txt"), std::string::npos) << name;
  // The second run finds the cache of the first and must give the same report.
  EXPECT_EQ(check(zip, dir.file("zip.tsv")).text, zipped.text);
}

TEST(DataChecksPc, MovedFilesAndTheFolderAbove) {
  TempDir dir;
  // The copy lies one folder below the one that is chosen, so no file is at its expected place.
  writeCopy(dir, "above/game");
  Result first = check(dir.file("above"), dir.file("cache.tsv"));
  EXPECT_TRUE(first.report.ok);
  // 156 "moved" lines, one a row, then the summary at index 156 and the music line at 157.
  ASSERT_EQ(first.report.lines.size(), 158u);
  EXPECT_EQ(first.report.lines[0], "moved   QARNE.EXE found as " + dir.file("above/game/QARNE.EXE"));
  EXPECT_EQ(first.report.lines[156], "PC files: 156 of 156 match the 1998 PC release (156 found elsewhere in the folder)");
  // The key is relative to the folder in which the game was found, not to the chosen one;
  // otherwise it would begin with "game/".
  EXPECT_EQ(first.map.at("sprite/spr.rbh"), dir.file("above/game/SPRITE/SPR.RBH"));
  EXPECT_EQ(check(dir.file("above"), dir.file("cache.tsv")).text, first.text);

  // A second copy checked with the cache the first one left: its files are
  // searched for and hashed, not taken for other versions; the one file
  // that does differ is reported so.
  writeCopy(dir, "second/game");
  std::string changed = tables().usBytes[rowOf("SOUND/O_AAAH.RBH")];
  changed[10] = char(changed[10] ^ 1);
  dir.write("second/game/SOUND/O_AAAH.RBH", changed);
  // The cache given here holds the paths of the first copy, none of which lie in this folder.
  Result second = check(dir.file("second"), dir.file("cache.tsv"));
  EXPECT_TRUE(second.report.ok);
  EXPECT_EQ(second.map.at("QARNE.EXE"), dir.file("second/game/QARNE.EXE"));
  EXPECT_EQ(second.report.lines[0], "moved   QARNE.EXE found as " + dir.file("second/game/QARNE.EXE"));
  // Each row gives exactly one line here, 155 "moved" and one "DIFFERS", so a row's index is also
  // its line's index. The size is unchanged, and the wording speaks of a few bytes; a file that
  // has grown, as in the next test, is called a different version instead.
  EXPECT_EQ(second.report.lines[rowOf("SOUND/O_AAAH.RBH")],
            "DIFFERS SOUND/O_AAAH.RBH: a few bytes differ (another pressing of the CD, or a read error while copying "
            "it), accepted (size " + std::to_string(changed.size()) + "; the 1998 release's: " +
                std::to_string(changed.size()) + ")");
  EXPECT_EQ(second.report.lines[156],
            "PC files: 155 of 156 match the 1998 PC release (155 found elsewhere in the folder), 1 another version "
            "(accepted)");
}

// Works on one folder that gets worse step by step, each time with a new cache file, so no result
// is carried over from the step before.
TEST(DataChecksPc, OtherVersionsBackupsAndGaps) {
  TempDir dir;
  writeCopy(dir, "pc");
  const std::size_t exe = rowOf("QARNE.EXE");
  std::string patched = tables().usBytes[exe];
  patched[1500] = char(patched[1500] ^ 1);
  // A patched program with the unpatched one kept as a backup.
  dir.write("pc/QARNE.EXE", patched);
  dir.write("pc/QARNE.EXE.orig", tables().usBytes[exe]);
  Result backup = check(dir.file("pc"), dir.file("c1.tsv"));
  EXPECT_EQ(backup.text, "PC files: 156 of 156 match the 1998 PC release\n" + kMusic0);
  // The backup has the known digest, so it takes the program's place in the map and the patched
  // file beside it is passed over without a line.
  EXPECT_EQ(backup.map.at("QARNE.EXE"), dir.file("pc/QARNE.EXE.orig"));
  EXPECT_EQ(backup.map.at("sprite/spr.rbh"), dir.file("pc/SPRITE/SPR.RBH")) << "the game folder is still merged";

  // The patched program alone, three more changed files, an empty sound.
  fs::remove(dir.file("pc/QARNE.EXE.orig"));
  for (const char* path : {"SOUND/O_BUN.RBH", "SOUND/O_PI.RBH", "SOUND/GAMESNDS.RBH"}) {
    std::string b = tables().usBytes[rowOf(path)];
    // Adds 6 bytes, which is where the + 6 in the sizes expected below comes from.
    b += "longer";
    dir.write(std::string("pc/") + path, b);
  }
  dir.write("pc/SOUND/O_AAAH.RBH", "");
  Result r = check(dir.file("pc"), dir.file("c2.tsv"));
  EXPECT_TRUE(r.report.ok);
  const std::string gamesnds = std::to_string(tables().us[rowOf("SOUND/GAMESNDS.RBH")].size);
  // The lines follow the table's order, not the order of the writes. The counts add up to the
  // table: 151 matches, 4 other versions and 1 silent sound make 156. Of the 4 other versions the
  // first three get a note each, and O_PI.RBH is left to the "1 more" note.
  EXPECT_EQ(r.text,
            "DIFFERS QARNE.EXE: a patched or other version of QARNE.EXE, accepted (size 2048; the 1998 release's: 2048)\n"
            "DIFFERS SOUND/GAMESNDS.RBH: a different version of the file, accepted (size " +
                std::to_string(std::stoul(gamesnds) + 6) + "; the 1998 release's: " + gamesnds +
                ")\n"
                "note    SOUND/O_AAAH.RBH cannot be read (" +
                dir.file("pc/SOUND/O_AAAH.RBH") +
                "): that sound stays silent\n"
                "DIFFERS SOUND/O_BUN.RBH: a different version of the file, accepted (size " +
                std::to_string(tables().us[rowOf("SOUND/O_BUN.RBH")].size + 6) + "; the 1998 release's: " +
                std::to_string(tables().us[rowOf("SOUND/O_BUN.RBH")].size) +
                ")\n"
                "DIFFERS SOUND/O_PI.RBH: a different version of the file, accepted (size " +
                std::to_string(tables().us[rowOf("SOUND/O_PI.RBH")].size + 6) + "; the 1998 release's: " +
                std::to_string(tables().us[rowOf("SOUND/O_PI.RBH")].size) +
                ")\n"
                "PC files: 151 of 156 match the 1998 PC release, 4 another version (accepted), 1 sound(s) missing "
                "(silent)\n" +
                kMusic0 +
                "note: QARNE.EXE: a patched or other version, accepted; an unpatched 1998 copy is recommended.\n"
                "note: GAMESNDS.RBH: a different version of the file, accepted; an unpatched 1998 copy is "
                "recommended.\n"
                "note: O_BUN.RBH: a different version of the file, accepted; an unpatched 1998 copy is recommended.\n"
                "note: 1 more file(s) of another version accepted (the list: settings\\vesk.log).\n"
                "note: 1 sound file(s) missing: those sounds stay silent.\n");
  // One line stands for one cached file. The count equals the 151 matches, so the unreadable sound
  // has no line either.
  std::istringstream cache(vesk::test::readAll(dir.file("c2.tsv")));
  std::size_t cached = 0;
  for (std::string line; std::getline(cache, line);) ++cached;
  EXPECT_EQ(cached, 151u) << "other versions are never cached";

  // An empty world file fails the check; the failure line comes last.
  dir.write("pc/ART/STAGE1/WORLD/WORLD1.RBH", "");
  fs::remove(dir.file("pc/ART/STAGE1/CREATURE/CREAT2.RBH"));
  fs::remove(dir.file("pc/SPRITE/SPR.RBH"));
  // The changes made above are still in place, so two more lost rows lower the matches from 151 to
  // 149. An empty sound was tolerated before, but an empty world file or a missing creature file
  // makes ok false.
  Result failed = check(dir.file("pc"), dir.file("c3.tsv"));
  EXPECT_FALSE(failed.report.ok);
  EXPECT_EQ(failed.report.lines[2], "WRONG   ART/STAGE1/WORLD/WORLD1.RBH: " + dir.file("pc/ART/STAGE1/WORLD/WORLD1.RBH") +
                                        " is not a Dunmarrow data file (empty, cut or another file; size 0, the 1998 "
                                        "release's: " +
                                        std::to_string(tables().us[rowOf("ART/STAGE1/WORLD/WORLD1.RBH")].size) + ")");
  EXPECT_EQ(failed.report.lines[3], "MISSING ART/STAGE1/CREATURE/CREAT2.RBH (1998 PC release)");
  EXPECT_EQ(failed.report.lines.back(), kFailure.substr(0, kFailure.size() - 1));
  EXPECT_NE(failed.text.find("note    SPRITE/SPR.RBH not found: the menu's pictures cannot be shown (the simple menu "
                             "instead)\nPC files: 149 of 156"),
            std::string::npos);
  EXPECT_NE(failed.text.find("note: SPRITE\\SPR.RBH not found: the simple menu instead of the PC game's menu art.\n"),
            std::string::npos);
  // A file refused as wrong must not be handed on through the map, although it exists on disk.
  EXPECT_FALSE(failed.map.count("ART/STAGE1/WORLD/WORLD1.RBH"));
}

// A zip unpacked without converting its names leaves the game folder in
// each file's name: "Dunmarrow\QARNE.EXE". A patched program file of that
// name is still the program file at its place.
TEST(DataChecksPc, AFolderHeldInTheFileNamesByBackslashes) {
  TempDir dir;
  writeCopy(dir, "pc");
  std::string patched = tables().usBytes[rowOf("QARNE.EXE")];
  patched[1500] = char(patched[1500] ^ 1);
  // With the regular program gone, the file with the backslash is the only candidate. On this
  // platform a backslash is an ordinary character, so that file lies directly in pc, not in a
  // subfolder.
  fs::remove(dir.file("pc/QARNE.EXE"));
  const std::string program = dir.write("pc/Dunmarrow\\QARNE.EXE", patched);
  Result r = check(dir.file("pc"), dir.file("cache.tsv"));
  EXPECT_TRUE(r.report.ok) << r.text;
  ASSERT_FALSE(r.report.lines.empty());
  // The line says "DIFFERS" and not "moved": the part before the backslash counts as the game
  // folder, so the file is at its expected place.
  EXPECT_EQ(r.report.lines[0],
            "DIFFERS QARNE.EXE: a patched or other version of QARNE.EXE, accepted (size 2048; the 1998 release's: "
            "2048)");
  EXPECT_EQ(r.map.at("QARNE.EXE"), program);
}

TEST(DataChecksPc, SpanishCopyAndUnknownDigests) {
  TempDir dir;
  writeCopy(dir, "es");
  // Overwrites the US copy with the Spanish files, all but the table's last row. That makes 153
  // Spanish files, and 156 less 153 leaves the 3 US matches expected below.
  for (std::size_t i = 0; i < tables().es.size() - 1; ++i) dir.write(std::string("es/") + tables().es[i].path, tables().esBytes[i]);
  Result es = check(dir.file("es"), dir.file("es.tsv"));
  EXPECT_TRUE(es.report.ok);
  EXPECT_NE(es.text.find("PC files: 3 of 156 match the 1998 PC release, 153 another version (accepted) (153 of them "
                         "the Spanish release's)\n"),
            std::string::npos)
      << es.text;
  // The whole list is compared: one note on the release replaces the notes that single files of
  // another version would get.
  EXPECT_EQ(es.report.notes,
            (std::vector<std::string>{"Spanish release (Castilian Spanish, Spain): 153 file(s) of the 2003 Spanish CD "
                                      "(the Spanish voices, its textures and QARNE.EXE), accepted: fully playable (on "
                                      "that CD the reload voice is silent)."}));
  EXPECT_TRUE(vesk::game::isSpanishRelease(dir.file("es"), tables().tables));

  // Rows whose digests are not known yet are checked for presence only.
  std::vector<PcFile> partial = tables().us;
  // An empty digest marks a row as not known. Row 2 keeps its size and row 7 loses that too, and
  // both must be treated alike.
  partial[2].sha1 = "";
  partial[7].sha1 = "";
  partial[7].size = 0;
  const vesk::game::PcTables t{partial, tables().es};
  writeCopy(dir, "us");
  Result r = check(dir.file("us"), dir.file("us.tsv"), &t);
  EXPECT_TRUE(r.report.ok);
  // The two rows leave the total as well as the matches: 156 less 2 gives 154 of 154.
  EXPECT_EQ(r.report.lines[0], "PC files: 154 of 154 known digests match, 2 present (digest not known)");
  EXPECT_EQ(r.report.notes, (std::vector<std::string>{
                                "ART/STAGE1/WORLD/WORLD1.RBH: present, not verified (its digest is not known)",
                                std::string(partial[7].path) + ": present, not verified (its digest is not known)"}));
  // Presence is still required of a row without a digest, so removing its file fails the check.
  fs::remove(dir.file("us/ART/STAGE1/WORLD/WORLD1.RBH"));
  EXPECT_FALSE(check(dir.file("us"), dir.file("us.tsv"), &t).report.ok);
  // Takes no tables, so this looks at the real list: its length and, by one sample, its order.
  EXPECT_EQ(vesk::game::pcManifestPaths().size(), 156u);
  EXPECT_EQ(vesk::game::pcManifestPaths()[5], "ART/STAGE1/CREATURE/BIGGER.VMC");
}

}  // namespace
