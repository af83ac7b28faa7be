/*
 * Tests the zip reader against archives from Info-ZIP, from Python's zipfile and from the builder
 * in the test support code, which can also write headers that disagree. Each test opens an
 * archive, which fills the entry list, and then reads members through those entries, comparing
 * bytes, sizes or the exact error text. Error texts begin with the archive's path, and for a
 * member's failure its name follows. The last two tests damage archives, first at chosen header
 * fields and then at random places.
 */
#include "assets/zip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "assets/crc32.h"
#include "tests/support/corpus.h"
#include "tests/support/fuzz_budget.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

using vesk::ZipFile;
using vesk::test::TempDir;
using vesk::test::ZipMember;

// Opens the archive and reads every member; name -> bytes.
std::map<std::string, std::string> readAllMembers(const std::string& path) {
  // The checks are EXPECT because gtest's ASSERT macros cannot be used in a function that returns
  // a value. After a failure the loop therefore goes on, and the caller compares whatever was
  // collected.
  ZipFile zip;
  std::string error;
  EXPECT_TRUE(zip.open(path, error)) << error;
  std::map<std::string, std::string> members;
  for (const ZipFile::Entry& e : zip.entries) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(zip.read(e, out, error)) << error;
    EXPECT_EQ(out.size(), e.size);
    EXPECT_EQ(vesk::crc32(out.data(), out.size(), 0), e.crc) << e.name;
    members[e.name] = std::string(out.begin(), out.end());
  }
  return members;
}

// A folder of files to archive, with their contents.
std::map<std::string, std::string> makeTree(const TempDir& dir) {
  // The tree mixes a large file, a very short one, an empty one and nested folders, so the archive
  // has members with no data as well as entries for the folders themselves.
  std::map<std::string, std::string> files = {
      {"tree/ART/STAGE1/WORLD/WORLD1.RBH", vesk::test::mixedCorpus(90000, 1)},
      {"tree/ART/STAGE1/a.txt", "short"},
      {"tree/empty.bin", ""},
      {"tree/SOUND/noise.bin", vesk::test::mixedCorpus(3000, 2)},
  };
  for (const auto& [name, bytes] : files) dir.write(name, bytes);
  return files;
}

TEST(ZipFile, ArchivesOfInfoZipAtEveryLevel) {
  TempDir dir;
  const auto files = makeTree(dir);
  // Level 0 stores the data without compressing it, so the loop covers both storage methods.
  for (int level = 0; level <= 9; ++level) {
    const std::string zip = dir.file('l' + std::to_string(level) + ".zip");
    // Run from the folder so that member names are relative; Info-ZIP adds
    // its extra fields (time stamps, Unix ids) to every header.
    ASSERT_EQ(vesk::test::runTool({"sh", "-c", "cd \"$0\" && zip -q -r -" + std::to_string(level) + " \"$1\" tree",
                                   dir.path().string(), zip}),
              0);
    const auto members = readAllMembers(zip);
    // zip -r also writes entries for the folders, so equal counts prove that the reader leaves
    // them out. The assertion also stops a missing member from reaching at() below, which would
    // throw.
    ASSERT_EQ(members.size(), files.size()) << "folder entries are hidden";
    for (const auto& [name, bytes] : files) EXPECT_TRUE(members.at(name) == bytes) << level << " " << name;
  }
}

TEST(ZipFile, StreamedMembersWithDataDescriptors) {
  TempDir dir;
  const std::string data = vesk::test::mixedCorpus(50000, 4);
  const std::string src = dir.write("in.bin", data);
  const std::string zip = dir.file("piped.zip");
  // zip reading from a pipe cannot seek back, so it writes data descriptors.
  ASSERT_EQ(vesk::test::runTool({"sh", "-c", "zip -q - - < \"$0\" > \"$1\"", src, zip}), 0);
  // Info-ZIP names a member read from standard input "-". Its sizes and CRC follow the data, so
  // the reader has to take them from the central directory.
  EXPECT_EQ(readAllMembers(zip).at("-"), data);
  // Python's zipfile on an unseekable stream does the same.
  const std::string py = dir.file("py.zip");
  // W has no tell or seek, which makes zipfile treat the output as unseekable. The stored member
  // is the harder one: unlike deflate data, its bytes do not mark their own end.
  ASSERT_EQ(vesk::test::runPython("import sys, zipfile\n"
                                  "class W:\n"
                                  "  def __init__(s, f): s.f = f\n"
                                  "  def write(s, b): return s.f.write(b)\n"
                                  "  def flush(s): s.f.flush()\n"
                                  "with open(sys.argv[2], 'wb') as f:\n"
                                  "  with zipfile.ZipFile(W(f), 'w') as z:\n"
                                  "    d = open(sys.argv[1], 'rb').read()\n"
                                  "    z.writestr('stored.bin', d, zipfile.ZIP_STORED)\n"
                                  "    z.writestr('Deflated.BIN', d, zipfile.ZIP_DEFLATED)\n",
                                  {src, py}),
            0);
  const auto members = readAllMembers(py);
  EXPECT_EQ(members.at("stored.bin"), data);
  EXPECT_EQ(members.at("Deflated.BIN"), data);
}

TEST(ZipFile, PythonArchivesAndMethodTwelve) {
  TempDir dir;
  const std::string zip = dir.file("py.zip");
  ASSERT_EQ(vesk::test::runPython("import sys, zipfile\n"
                                  "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                  "  z.writestr('dir/', b'')\n"
                                  "  z.writestr('dir/a', b'abc' * 1000, zipfile.ZIP_DEFLATED, 9)\n"
                                  "  z.writestr('b', b'plain', zipfile.ZIP_STORED)\n"
                                  "  z.writestr('c.bz2', b'x' * 100, zipfile.ZIP_BZIP2)\n",
                                  {zip}),
            0);
  ZipFile z;
  std::string error;
  ASSERT_TRUE(z.open(zip, error)) << error;
  std::vector<std::string> names;
  for (const auto& e : z.entries) names.push_back(e.name);
  // The folder is left out and the rest keep the archive's order. The bzip2 member is listed
  // although it cannot be read: opening does not reject a method, only reading does.
  EXPECT_EQ(names, (std::vector<std::string>{"dir/a", "b", "c.bz2"}));
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(z.read(z.entries[0], out, error)) << error;
  EXPECT_EQ(out.size(), 3000u);
  EXPECT_FALSE(z.read(z.entries[2], out, error));
  EXPECT_EQ(error, zip + ": c.bz2: unsupported compression 12");
}

// A member's first bytes, stored or deflated, and all of a shorter one.
TEST(ZipFile, AMembersHead) {
  TempDir dir;
  const std::string data = vesk::test::mixedCorpus(100000, 5);
  const std::string path = dir.write(
      "head.zip", vesk::test::buildZip({{"stored", data}, {"deflated", data, 8}, {"short", "abc", 8}}));
  ZipFile zip;
  std::string error;
  ASSERT_TRUE(zip.open(path, error)) << error;
  std::vector<std::uint8_t> out;
  for (const ZipFile::Entry& e : zip.entries) {
    // 40048 bytes is less than the 100000 of the two large members but more than the 3 of "short".
    // Asking for more than a member holds must succeed and give all of it, just as substr cuts its
    // count to the string's length.
    ASSERT_TRUE(zip.readHead(e, 40048, out, error)) << error;
    const std::string whole = e.name == "short" ? "abc" : data;
    EXPECT_EQ(std::string(out.begin(), out.end()), whole.substr(0, 40048)) << e.name;
  }
  ZipMember bzip{"b", "x", 12};
  const std::string other = dir.write("other.zip", vesk::test::buildZip({bzip}));
  // The same object opens a second archive, so entries[0] below must come from the new one and the
  // error must carry the new path.
  ASSERT_TRUE(zip.open(other, error)) << error;
  EXPECT_FALSE(zip.readHead(zip.entries[0], 10, out, error));
  EXPECT_EQ(error, other + ": b: unsupported compression 12");
}

TEST(ZipFile, EndRecordSearch) {
  TempDir dir;
  // 65535 is the largest comment length that the end record's 16-bit field can hold.
  const std::string body = vesk::test::buildZip({{"a", "alpha"}}, std::string(65535, 'c'));
  ZipFile zip;
  std::string error;
  // The longest comment, and one byte after it, still opens.
  EXPECT_TRUE(zip.open(dir.write("max.zip", body), error)) << error;
  EXPECT_EQ(zip.entries.size(), 1u);
  EXPECT_TRUE(zip.open(dir.write("plus1.zip", body + "x"), error)) << error;
  // Two bytes too many put the 22-byte end record outside the searched tail: it now starts 22 +
  // 65537 bytes before the end, while 22 + 65536 was still found.
  const std::string far = dir.write("far.zip", body + "xy");
  EXPECT_FALSE(zip.open(far, error));
  EXPECT_EQ(error, far + ": not a zip file (no central directory)");
  // A failed open must also drop the entry left by the successful open before it.
  EXPECT_TRUE(zip.entries.empty());

  // A comment holding a whole end record that names an empty directory:
  // the record nearest the end wins.
  std::string fake("PK\x05\x06", 4);
  // With the 4 signature bytes this makes a full 22-byte record. Its zeros mean no entries, a
  // directory of size 0 and no comment, so it fits exactly at the end of the file.
  fake += std::string(18, '\0');
  EXPECT_TRUE(zip.open(dir.write("fake.zip", vesk::test::buildZip({{"a", "alpha"}}, "note " + fake)), error));
  EXPECT_TRUE(zip.entries.empty());

  // An archive without members is valid: it opens without an error and has no entries.
  EXPECT_TRUE(zip.open(dir.write("none.zip", vesk::test::buildZip({})), error)) << error;
  EXPECT_TRUE(zip.entries.empty());
}

TEST(ZipFile, HeadersAndSizes) {
  TempDir dir;
  ZipMember longerLocal{"x/long-extra", "payload"};
  // The two copies of the extra field differ in length on purpose, so a reader that used the
  // directory's length to find the data would start 296 bytes too early.
  longerLocal.localExtra = std::string(300, 'e');
  longerLocal.centralExtra = std::string(4, 'e');
  longerLocal.comment = "member comment";
  ZipMember deflated{"x/d", vesk::test::mixedCorpus(10000, 8), 8};
  ZipMember mismatch{"x/mismatch", "1234567890"};
  // The directory now claims 11 bytes for a stored member that has 10.
  mismatch.centralSize = 11;
  ZipMember folder{"x/", ""};
  ZipMember unnamed{"", "nameless"};
  const std::string path =
      dir.write("h.zip", vesk::test::buildZip({folder, longerLocal, unnamed, deflated, mismatch}));
  ZipFile zip;
  std::string error;
  ASSERT_TRUE(zip.open(path, error));
  // The folder and the member with an empty name are left out, so the indexes below are 0 for
  // long-extra, 1 for the deflated member and 2 for the mismatch.
  ASSERT_EQ(zip.entries.size(), 3u);
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(zip.read(zip.entries[0], out, error)) << error;
  EXPECT_EQ(std::string(out.begin(), out.end()), "payload");
  ASSERT_TRUE(zip.read(zip.entries[1], out, error)) << error;
  EXPECT_EQ(std::string(out.begin(), out.end()), deflated.data);
  EXPECT_EQ(zip.entries[1].method, 8);
  EXPECT_FALSE(zip.read(zip.entries[2], out, error));
  // Method 0 itself is supported, as entry 0 shows; a stored member whose sizes disagree is
  // refused with the same text as an unknown method.
  EXPECT_EQ(error, path + ": x/mismatch: unsupported compression 0");

  std::uint64_t offset = 0;
  ASSERT_TRUE(zip.dataOffset(zip.entries[0], offset, error));
  // The data follows the 30-byte fixed local header, the 12-byte name "x/long-extra" and the
  // 300-byte local extra field.
  EXPECT_EQ(offset, zip.entries[0].offset + 30 + 12 + 300);
}

TEST(ZipFile, DamagedArchivesGiveTheirTexts) {
  TempDir dir;
  const std::string good = vesk::test::buildZip({{"m", vesk::test::mixedCorpus(4000, 2), 8}});
  struct Case {
    const char* what;
    std::string bytes;
    bool opens;
    std::string text;  // after the path
  };
  // Overwrites bytes in a copy without changing its length, so the offsets computed below stay
  // right for every case.
  auto patched = [&](std::size_t at, std::string with) {
    std::string s = good;
    s.replace(at, with.size(), with);
    return s;
  };
  const std::size_t end = good.size() - 22;
  // The directory is a single header of 46 fixed bytes plus the one-byte name "m", directly before
  // the end record.
  const std::size_t central = end - 46 - 1;
  // The patched fields are little-endian. In the end record, 12 is the directory's size and 16 its
  // offset; in the directory header, 20 is the compressed size, 24 the full size and 42 the local
  // header's offset. Strings with zero bytes need the explicit length 4, or they would end at the
  // first zero. Offset 40 lies in the deflate data, which starts at 30 + 1 = 31.
  const Case cases[] = {
      {"empty", "", false, ": not a zip file"},
      {"21 bytes", std::string(21, 'P'), false, ": not a zip file"},
      {"no end record", std::string(5000, 'P'), false, ": not a zip file (no central directory)"},
      {"directory past the end", patched(end + 16, std::string("\xFF\xFF\x00\x00", 4)), false,
       ": broken central directory"},
      {"directory size past the end", patched(end + 12, std::string("\xFF\xFF\xFF\x7F", 4)), false,
       ": broken central directory"},
      {"bad local signature", patched(0, "PK\x03\x05"), true, ": m: cannot read"},
      {"local header past the end", patched(central + 42, std::string("\xFF\xFF\xFF\x00", 4)), true,
       ": m: cannot read"},
      {"compressed size past the end", patched(central + 20, std::string("\xFF\xFF\xFF\xFF", 4)), true,
       ": m: cannot read"},
      {"4 GiB claimed from deflate data", patched(central + 24, std::string("\xFF\xFF\xFF\xFF", 4)), true,
       ": m: broken deflate data"},
      {"damaged deflate data", patched(40, std::string(8, '\xFF')), true, ": m: broken deflate data"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.write("case.zip", c.bytes);
    ZipFile zip;
    std::string error;
    const bool opened = zip.open(path, error);
    ASSERT_EQ(opened, c.opens) << c.what << ": " << error;
    // Opening checks only the end record and the directory, so damage to a local header or to the
    // data shows up at the read. Either call leaves its text in error, which is compared once
    // below.
    if (opened) {
      ASSERT_EQ(zip.entries.size(), 1u) << c.what;
      std::vector<std::uint8_t> out;
      EXPECT_FALSE(zip.read(zip.entries[0], out, error)) << c.what;
    }
    EXPECT_EQ(error, path + c.text) << c.what;
  }
  ZipFile zip;
  std::string error;
  EXPECT_FALSE(zip.open(dir.file("missing.zip"), error));
  EXPECT_EQ(error, dir.file("missing.zip") + ": cannot open");
}

// Damaged archives, mutated at random around their records: never a crash
// or a read outside a buffer (the sanitizers watch), and every failure is
// one of the reader's texts. VESK_FUZZ_SECONDS makes the loop as long as
// wanted.
TEST(ZipFile, MutatedArchivesFailCleanly) {
  TempDir dir;
  // The fixed seed repeats the same sequence of mutations, so a failure can be reproduced.
  std::mt19937 rng(5);
  ZipMember extra{"ART/x", "stored bytes"};
  // A well-formed extra field: the id "UT", the length 5 in two bytes, then five bytes, 1 and
  // "abcd". The explicit count keeps the zero byte inside the literal.
  extra.localExtra = std::string("UT\x05\x00\x01", 5) + "abcd";
  const std::string seeds[] = {
      vesk::test::buildZip({{"a/b.rbh", vesk::test::mixedCorpus(3000, 1), 8}, extra, {"c/", ""}}, "comment"),
      vesk::test::buildZip({{"one", std::string(500, 'z'), 8}}),
  };
  const std::string path = dir.file("fuzz.zip");
  const std::vector<std::string> texts = {": cannot open", ": not a zip file", ": not a zip file (no central directory)",
                                          ": broken central directory", ": cannot read", ": broken deflate data",
                                          ": unsupported compression "};
  auto known = [&](const std::string& error) {
    // Searches anywhere in the error, because the path and perhaps a mutated member name come
    // first. The compression text ends before its number, since an edit can produce any method.
    for (const std::string& t : texts)
      if (error.find(t) != std::string::npos) return true;
    return false;
  };
  vesk::test::FuzzBudget budget(1500);
  while (budget.next()) {
    std::string bytes = seeds[rng() % std::size(seeds)];
    // One to six edits, applied one after another, so positions are taken from the size that the
    // previous edit left.
    const int edits = 1 + rng() % 6;
    for (int e = 0; e < edits; ++e) {
      // Most edits land in the directory and end records, where sizes and
      // offsets live.
      const std::size_t at = rng() % 2 ? bytes.size() - 1 - rng() % std::min<std::size_t>(bytes.size(), 160)
                                       : rng() % bytes.size();
      switch (rng() % 4) {
        case 0: bytes[at] = char(rng()); break;
        case 1: bytes[at] = char(rng() % 2 ? 0xFF : 0); break;
        // erase stops at the end of the string, so a count past it is harmless. This and the
        // insertion shift the later records, which makes stored offsets wrong without touching
        // them.
        case 2: bytes.erase(at, 1 + rng() % 4); break;
        default: bytes.insert(at, 1 + rng() % 4, char(rng())); break;
      }
      // An erase can remove the last byte, and the next edit would then take a remainder by zero.
      if (bytes.empty()) bytes = 'P';
    }
    dir.write("fuzz.zip", bytes);
    ZipFile zip;
    std::string error;
    if (!zip.open(path, error)) {
      ASSERT_TRUE(known(error)) << error;
      continue;
    }
    for (const ZipFile::Entry& e : zip.entries) {
      std::vector<std::uint8_t> out;
      if (zip.read(e, out, error)) {
        // Only the size is checked, not the content: a changed byte in stored data still reads
        // successfully.
        ASSERT_EQ(out.size(), e.size);
      } else {
        ASSERT_TRUE(known(error)) << error;
      }
    }
  }
}

}  // namespace
