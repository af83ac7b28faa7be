#include "game/checks/spanish_release.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <thread>

#include "util/file_io.h"

#include "assets/sha1.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

using vesk::game::PcFile;
using vesk::test::TempDir;
namespace fs = std::filesystem;

constexpr std::size_t kBigger = 55211636;
constexpr std::size_t kOffsets[5] = {17109976, 20519160, 20648664, 36476376, 42048312};

// A Spanish table whose O_VOC02.RBH is a known synthetic file.
struct EsTable {
  EsTable() : voc(300, 'v') {
    voc.replace(0, 4, "PIFF");
    digest = vesk::sha1Hex(voc.data(), voc.size());
    rows.push_back({"SOUND/O_VOC02.RBH", voc.size(), digest.c_str()});
    tables = {{}, rows};
  }
  std::string voc, digest;
  std::vector<PcFile> rows;
  vesk::game::PcTables tables;
};

const EsTable& es() {
  static const EsTable t;
  return t;
}

TEST(DataChecksSpanish, ReleaseByItsVoiceFile) {
  TempDir dir;
  EXPECT_FALSE(vesk::game::isSpanishRelease("", es().tables));
  dir.write("es/sound/o_voc02.rbh", es().voc);
  EXPECT_TRUE(vesk::game::isSpanishRelease(dir.file("es"), es().tables)) << "names found in any case";
  dir.write("us/SOUND/O_VOC02.RBH", std::string(300, 'u'));
  EXPECT_FALSE(vesk::game::isSpanishRelease(dir.file("us"), es().tables));
  // The answer follows the file: completing a copy later is noticed, and a
  // copy whose voice file went away is no longer taken.
  dir.write("late/SOUND/other.rbh", "x");
  EXPECT_FALSE(vesk::game::isSpanishRelease(dir.file("late"), es().tables));
  dir.write("late/SOUND/O_VOC02.RBH", es().voc);
  EXPECT_TRUE(vesk::game::isSpanishRelease(dir.file("late"), es().tables));
  fs::remove(dir.file("late/SOUND/O_VOC02.RBH"));
  EXPECT_FALSE(vesk::game::isSpanishRelease(dir.file("late"), es().tables));
  const std::string zip = dir.write("es.zip", vesk::test::buildZip({{"SOUND/O_VOC02.RBH", es().voc, 8}}));
  EXPECT_TRUE(vesk::game::isSpanishRelease(zip, es().tables));
  EXPECT_TRUE(vesk::game::isSpanishFile("SOUND/O_VOC02.RBH", std::vector<std::uint8_t>(es().voc.begin(), es().voc.end()),
                                        es().tables));
  EXPECT_FALSE(vesk::game::isSpanishFile("sound/o_voc02.rbh",
                                         std::vector<std::uint8_t>(es().voc.begin(), es().voc.end()), es().tables));
}

TEST(DataChecksSpanish, VoicesAndTexturePages) {
  EXPECT_TRUE(vesk::game::spanishVoiceOn(0, "es"));
  EXPECT_FALSE(vesk::game::spanishVoiceOn(0, "en"));
  EXPECT_TRUE(vesk::game::spanishVoiceOn(1, "en"));
  EXPECT_FALSE(vesk::game::spanishVoiceOn(2, "es"));
  TempDir dir;
  dir.write("us/SOUND/O_VOC02.RBH", std::string(300, 'u'));
  dir.write("package/data/pc_spanish/readme.txt", "");
  dir.write("package/data/pc_spanish/Copy/Sound/O_Voc02.rbh", es().voc);
  dir.write("package/data/pc_spanish/Copy/Art/Stage1/Creature/Bigger.vmc", "PIFF");
  const std::string copy = dir.file("package/data/pc_spanish/Copy");
  EXPECT_EQ(vesk::game::spanishVoiceDir(dir.file("us"), "", dir.file("package"), es().tables), copy);
  EXPECT_EQ(vesk::game::spanishVoiceDir(dir.file("us"), "", "", es().tables), "");
  EXPECT_EQ(vesk::game::spanishTextureVmc("es", dir.file("us"), "", dir.file("package"), es().tables),
            copy + "/Art/Stage1/Creature/Bigger.vmc");
  EXPECT_EQ(vesk::game::spanishTextureVmc("en", dir.file("us"), copy, dir.file("package"), es().tables), "");
  const std::string zip = dir.write("es.zip", vesk::test::buildZip({{"SOUND/O_VOC02.RBH", es().voc}}));
  EXPECT_EQ(vesk::game::spanishVoiceDir(dir.file("us"), zip, "", es().tables), zip);
  EXPECT_EQ(vesk::game::spanishTextureVmc("es", dir.file("us"), zip, "", es().tables),
            zip + "/ART/STAGE1/CREATURE/BIGGER.VMC");
}

// The European CD's texture file on a sparse fixture of the real size.
TEST(DataChecksSpanish, EuropeanTextureFile) {
  TempDir dir;
  const std::string path = dir.file("BIGGER.VMC");
  {
    std::ofstream out(path, std::ios::binary);
    const std::uint8_t eu[5] = {0xFD, 0xFD, 0xFE, 0xFD, 0xEE};
    for (int i = 0; i < 5; ++i) {
      out.seekp(std::streamoff(kOffsets[i]));
      out.put(char(eu[i]));
    }
  }
  ASSERT_EQ(::truncate(path.c_str(), kBigger), 0);
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(vesk::readFile(path, bytes, error)) << error;
  ASSERT_EQ(bytes.size(), kBigger);
  EXPECT_TRUE(vesk::game::isEuBigger("ART\\STAGE1\\CREATURE\\BIGGER.VMC", bytes));
  EXPECT_FALSE(vesk::game::isEuBigger("pc/ART/STAGE1/CREATURE/BIGGER.VMC", bytes));
  std::vector<std::uint8_t> shorter(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(vesk::game::fixEuBigger("ART/STAGE1/CREATURE/BIGGER.VMC", shorter));
  const std::vector<std::uint8_t> before = bytes;
  ASSERT_TRUE(vesk::game::fixEuBigger("ART/STAGE1/CREATURE/BIGGER.VMC", bytes));
  // Exactly the five bytes changed, each by one bit.
  std::size_t from = 0;
  for (std::size_t at : kOffsets) {
    EXPECT_EQ(std::memcmp(bytes.data() + from, before.data() + from, at - from), 0);
    EXPECT_EQ(__builtin_popcount(bytes[at] ^ before[at]), 1) << at;
    from = at + 1;
  }
  EXPECT_EQ(std::memcmp(bytes.data() + from, before.data() + from, bytes.size() - from), 0);
  EXPECT_EQ(bytes[kOffsets[2]], 0xDE);
  EXPECT_FALSE(vesk::game::fixEuBigger("ART/STAGE1/CREATURE/BIGGER.VMC", bytes));
  std::vector<std::uint8_t> japanese(54293628, 0);
  EXPECT_FALSE(vesk::game::fixEuBigger("ART/STAGE1/CREATURE/BIGGER.VMC", japanese));
}

// The check worker and the main thread ask at once; the memo is shared.
TEST(DataChecksSpanishThreads, AskedFromSeveralThreads) {
  TempDir dir;
  dir.write("es/SOUND/O_VOC02.RBH", es().voc);
  dir.write("us/SOUND/O_VOC02.RBH", std::string(300, 'u'));
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i)
        if (!vesk::game::isSpanishRelease(dir.file("es"), es().tables) ||
            vesk::game::isSpanishRelease(dir.file("us"), es().tables))
          ++wrong;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
