// The sound ROM images from region files, a ROM folder and zips made by zip.
#include "src/start/sound_roms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;

// The sizes of one program ROM and one sample ROM. The finished sample image holds two of the
// latter, 8 MiB in all.
constexpr std::size_t kProgram = 512 * 1024, kSamples = 4 * 1024 * 1024;

std::string filled(std::size_t size, char c) { return std::string(size, c); }

// Makes a zip with the zip program from the files of a folder (run in it).
void zipFolder(const std::string& folder, const std::string& zip) {
  // Changing into the folder first keeps its own path out of the zip, so the entries are relative
  // to it.
  const std::string cmd = "cd '" + folder + "' && zip -qr '" + zip + "' .";
  // A fatal check inside a helper leaves only the helper; the calling test goes on and fails later
  // at the load.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// The three files have different fill letters, so a test can tell from one byte which ROM lies
// where. The flags give upper-case names or leave out the second sample ROM.
void writeRoms(const TempDir& t, const std::string& dir, bool upper = false, bool third = true) {
  t.write(dir + (upper ? "/EPR-19720.31" : "/epr-19720.31"), filled(kProgram, 'p'));
  t.write(dir + (upper ? "/MPR-19721.32" : "/mpr-19721.32"), filled(kSamples, 'a'));
  if (third) t.write(dir + (upper ? "/MPR-19722.34" : "/mpr-19722.34"), filled(kSamples, 'b'));
}

// The zip has its files two folders down and in upper case, so the search must ignore both depth
// and case.
TEST(SoundRoms, FromAFolderAndFromZips) {
  TempDir t;
  writeRoms(t, "set");
  writeRoms(t, "nested/sub/roms", true);
  writeRoms(t, "short", false, false);
  zipFolder(t.file("nested"), t.file("nested.zip"));
  zipFolder(t.file("short"), t.file("short.zip"));

  for (const std::string& roms : {t.file("set"), t.file("nested.zip")}) {
    std::vector<std::uint8_t> program, samples;
    std::string error;
    ASSERT_TRUE(vesk::loadSoundRoms("", roms, program, samples, error)) << roms << ": " << error;
    ASSERT_EQ(program.size(), kProgram);
    ASSERT_EQ(samples.size(), 2 * kSamples);
    EXPECT_EQ(program[0], 'p');
    EXPECT_EQ(samples[0], 'a');
    // The first byte after one ROM's length shows that the second follows the first without a gap.
    EXPECT_EQ(samples[kSamples], 'b');
  }

  const struct {
    std::string roms;
    std::string error;
  } failures[] = {
      {t.file("short.zip"), "no mpr-19722.34 in " + t.file("short.zip")},
      {t.file("short"), "no mpr-19722.34 in " + t.file("short")},
      {"", "no arcade ROMs"},
  };
  for (const auto& f : failures) {
    std::vector<std::uint8_t> program, samples;
    std::string error;
    EXPECT_FALSE(vesk::loadSoundRoms("", f.roms, program, samples, error));
    EXPECT_EQ(error, f.error);
  }
  std::vector<std::uint8_t> program, samples;
  std::string error;
  // The reason comes from reading the damaged zip, so only its presence is checked, not its
  // wording.
  EXPECT_FALSE(vesk::loadSoundRoms("", t.write("not.zip", "hello"), program, samples, error));
  EXPECT_FALSE(error.empty());
}

// Region files win only as a complete pair. In the folder called bad the program is one byte
// short, so the ROM set is used even though its samples fit. A ROM of the wrong size has nothing
// to fall back on and is an error.
TEST(SoundRoms, BuiltRegionsComeFirstWhenTheirSizesAreRight) {
  TempDir t;
  writeRoms(t, "set");
  t.write("regions/audiocpu.bin", filled(kProgram, 'R'));
  t.write("regions/samples.bin", filled(2 * kSamples, 'S'));
  t.write("bad/audiocpu.bin", filled(kProgram - 1, 'R'));
  t.write("bad/samples.bin", filled(2 * kSamples, 'S'));
  t.write("wrong/epr-19720.31", filled(kProgram, 'p'));
  t.write("wrong/mpr-19721.32", filled(kSamples - 2, 'a'));
  t.write("wrong/mpr-19722.34", filled(kSamples, 'b'));

  std::vector<std::uint8_t> program, samples;
  std::string error;
  ASSERT_TRUE(vesk::loadSoundRoms(t.file("regions"), t.file("set"), program, samples, error));
  EXPECT_EQ(program[0], 'R');
  EXPECT_EQ(samples[0], 'S');
  // The vectors still hold the R and S images of the call before, so a p proves that they were
  // replaced.
  ASSERT_TRUE(vesk::loadSoundRoms(t.file("bad"), t.file("set"), program, samples, error));
  EXPECT_EQ(program[0], 'p');
  EXPECT_EQ(samples.size(), 2 * kSamples);
  EXPECT_FALSE(vesk::loadSoundRoms("", t.file("wrong"), program, samples, error));
  EXPECT_EQ(error, "the sound ROMs have the wrong sizes");
}

}  // namespace
