// The digests of the arcade region files and of the PC Mode data, over
// folders and zips made by zip, and the program table of a PE image linked
// by the mingw linker, read against pefile.
#include "game/session/data_digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;
using vesk::game::DataDigests;
using vesk::test::TempDir;

// Checks that a digest is nonzero only when its input is complete, that it follows the files'
// contents, and that one DataDigests object keeps its first answer for a path. Tests that need a
// second reading therefore make a new DataDigests. RegionFolder supplies the three region files to
// the ROM tests, while LinkedProgram builds a real executable for each of its tests and takes the
// expected table from it through pefile. The zip, mingw and Python tools have to be installed.
const char* const kRegionFiles[] = {"maincpu.bin", "main_data.bin", "copro_data.bin"};

// Least significant byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

struct RegionFolder {
  TempDir dir;
  RegionFolder() {
    for (const char* name : kRegionFiles) dir.write(name, std::string(name) + " of 13 bytes");
  }
  std::string path() const { return dir.path().string(); }
};

TEST(RomDigest, NothingToDigestGivesZero) {
  DataDigests d;
  EXPECT_EQ(d.romDigest(""), 0u);
  TempDir missing;
  missing.write("maincpu.bin", "x");
  missing.write("copro_data.bin", "x");
  EXPECT_EQ(d.romDigest(missing.path().string()), 0u) << "main_data.bin is missing";
  TempDir empty;
  for (const char* name : kRegionFiles) empty.write(name, "x");
  // The other two files keep their one byte, so the zero comes from the empty file alone.
  empty.write("copro_data.bin", "");
  EXPECT_EQ(DataDigests().romDigest(empty.path().string()), 0u) << "an empty file";
}

TEST(RomDigest, TheSameFolderIsReadOnceAndAChangedByteChangesIt) {
  RegionFolder regions;
  DataDigests d;
  const std::uint64_t first = d.romDigest(regions.path());
  EXPECT_NE(first, 0u);
  // Only the last letter changes and the length stays the same, so a digest over sizes alone would
  // not notice.
  regions.dir.write("copro_data.bin", "copro_data.bin of 13 bytez");
  EXPECT_EQ(d.romDigest(regions.path()), first) << "kept, not read again";
  const std::uint64_t changed = DataDigests().romDigest(regions.path());
  EXPECT_NE(changed, first);
  // The s suffix keeps the literal's full length; as a plain C string it would end at the \0 and
  // lose the added byte.
  regions.dir.write("copro_data.bin", "copro_data.bin of 13 bytes\0"s);  // one zero more
  EXPECT_NE(DataDigests().romDigest(regions.path()), changed) << "the size counts";
}

TEST(RomDigest, ZipMembersGiveTheFolderDigest) {
  RegionFolder regions;
  TempDir out;
  const std::string zip = out.file("set.zip");
  // With -j zip stores bare file names without their folders, so the members carry the names in
  // kRegionFiles.
  std::vector<std::string> argv = {"zip", "-q", "-j", zip};
  for (const char* name : kRegionFiles) argv.push_back(regions.dir.file(name));
  ASSERT_EQ(vesk::test::runTool(argv), 0);
  EXPECT_EQ(DataDigests().romDigest(zip), DataDigests().romDigest(regions.path()));
}

TEST(PmData, CameraWordsAreBoundByTheFileAndItsCount) {
  const struct {
    std::size_t size;
    std::uint32_t count;
    std::size_t words;
  } cases[] = {
      {40 + 16, 16, 4}, {40 + 16, 400, 4}, {40 + 16, 8, 2},
      {40 + 15, 400, 3},  // a piece of a word is left out
      {40, 400, 0},
  };
  // The count at offset 36 is in bytes, and the smaller of it and the bytes after the 40-byte
  // header decides: a count of 8 gives 2 words, a count of 400 over 15 bytes gives 3.
  for (const auto& c : cases) {
    std::string file = "PIFF" + std::string(32, '\0') + le32(c.count);
    for (std::uint32_t i = 0; file.size() < c.size; ++i) file += le32(0x01020304u * (i + 1));
    file.resize(c.size);
    const std::vector<std::uint32_t> words = vesk::game::piffWords(bytesOf(file));
    ASSERT_EQ(words.size(), c.words) << c.size << " " << c.count;
    for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i], 0x01020304u * (i + 1));
  }
  EXPECT_TRUE(vesk::game::piffWords(bytesOf("RIFF" + std::string(60, '\x10'))).empty());
  // The tag is right here, but 34 bytes are too few for the header.
  EXPECT_TRUE(vesk::game::piffWords(bytesOf("PIFF" + std::string(30, '\x10'))).empty());
}

// A program linked by the mingw linker, its data section over the table's
// addresses, and the table as pefile reads it from the image.
struct LinkedProgram : ::testing::Test {
  TempDir dir;
  std::vector<std::uint8_t> exe, reference;

  void SetUp() override {
    const std::string blob = dir.file("blob.bin"), source = dir.file("p.s"),
                      object = dir.file("p.o"), program = dir.file("QARNE.EXE");
    // The fixed seed gives the same bytes in each run, and their variety makes a table read from a
    // shifted offset show up.
    ASSERT_EQ(vesk::test::runPython(
                  "import random, sys\nrandom.seed(5)\n"
                  "open(sys.argv[1], 'wb').write(bytes(random.randrange(256) for _ in range(0x4000)))",
                  {blob}),
              0);
    dir.write("p.s", ".text\n.globl _start\n_start: ret\n.data\n.incbin \"" + blob + "\"\n");
    ASSERT_EQ(vesk::test::runTool({"i686-w64-mingw32-as", "-o", object, source}), 0);
    // The data covers 0x5EF000 to 0x5F3000, so the 8192 bytes from 0x5EFBD0 lie wholly inside it.
    ASSERT_EQ(vesk::test::runTool({"i686-w64-mingw32-ld", "--image-base", "0x400000",
                                   "--section-start", ".data=0x5EF000", "-e", "_start", "-o",
                                   program, object}),
              0);
    // pefile takes addresses relative to the image base, hence the subtraction.
    ASSERT_EQ(vesk::test::runDebianPython(
                  "import pefile, sys\npe = pefile.PE(sys.argv[1])\n"
                  "open(sys.argv[2], 'wb').write(pe.get_data(0x5EFBD0 - 0x400000, 8192))",
                  {program, dir.file("table.bin")}),
              0);
    exe = bytesOf(vesk::test::readAll(program));
    reference = bytesOf(vesk::test::readAll(dir.file("table.bin")));
    ASSERT_EQ(reference.size(), 8192u);
  }
};

TEST_F(LinkedProgram, TheTableIsTheSectionsBytesOverItsAddresses) {
  EXPECT_EQ(vesk::game::programTableOf(exe), reference);
}

TEST_F(LinkedProgram, ImagesWithoutTheTableGiveNone) {
  const std::uint32_t header = exe[60] | exe[61] << 8;
  std::vector<std::uint8_t> noPe = exe;
  noPe[header + 2] = 'X';  // "PE\0X"
  // The section table follows the 4 signature bytes, the 20-byte file header and the optional
  // header, whose size is stored at header + 20.
  const std::uint32_t sections = header + 24 + (exe[header + 20] | exe[header + 21] << 8);
  // Section entries are 40 bytes long, so this copy ends in the middle of the second one.
  const std::vector<std::uint8_t> cut(exe.begin(), exe.begin() + sections + 40 + 20);
  const std::vector<std::uint8_t> small(exe.begin(), exe.begin() + 512);
  std::vector<std::uint8_t> moved = exe;
  moved[header + 52 + 2] = 0x50;  // image base 0x500000: the data section lies above the table
  const std::vector<std::uint8_t>* images[] = {&noPe, &cut, &small, &moved};
  for (const auto* image : images) EXPECT_TRUE(vesk::game::programTableOf(*image).empty());
}

TEST_F(LinkedProgram, PmDataTakesBothFilesOnceAndDigestsThem) {
  TempDir pc;
  std::string camera = "PIFF" + std::string(32, '\0') + le32(8) + le32(7) + le32(9);
  pc.write("CAM/ALLSTAGE/ROVIRA.RBH", camera);
  pc.write("QARNE.EXE", std::string(exe.begin(), exe.end()));
  DataDigests d;
  const vesk::game::PcModeData& data = d.pmData(pc.path().string());
  EXPECT_EQ(data.cameraWords, (std::vector<std::uint32_t>{7, 9}));
  EXPECT_EQ(data.programTable, reference);
  const std::uint64_t digest = data.digest;
  EXPECT_NE(digest, 0u);
  // Four bytes are less than the header, so a fresh reading has no camera words to digest.
  pc.write("CAM/ALLSTAGE/ROVIRA.RBH", "PIFF");
  EXPECT_EQ(d.pmData(pc.path().string()).digest, digest) << "kept, not read again";
  EXPECT_NE(DataDigests().pmData(pc.path().string()).digest, digest);

  TempDir none;
  EXPECT_EQ(DataDigests().pmData(none.path().string()).digest, 0u);
}

}  // namespace
