// The arcade source's set-up: region files, the texture-set file, object
// names and the ROM's block lists.
#include "assets/arcade_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::ArcadeConfig;
using vesk::ArcadeSource;
using vesk::test::ArcadeRegions;
using vesk::test::TempDir;

// A source is available once its four region files exist: with polygons.bin and textures.bin both
// absent the status names polygons.bin, the first it finds lacking, and one-byte files are then
// enough.
TEST(ArcadeSourceSetup, StatusTellsWhatWasFound) {
  TempDir dir;
  dir.write("maincpu.bin", "x");
  dir.write("main_data.bin", "x");
  ArcadeConfig cfg;
  cfg.regionDir = dir.path().string();
  {
    ArcadeSource src(cfg);
    EXPECT_FALSE(src.available());
    EXPECT_EQ(src.status(), "arcade data not found (" + cfg.regionDir + "/polygons.bin)");
    std::string error;
    EXPECT_EQ(src.loadStage(0, error), nullptr);
    EXPECT_EQ(error, src.status());
  }
  dir.write("polygons.bin", "x");
  dir.write("textures.bin", "x");
  ArcadeSource plain(cfg);
  EXPECT_TRUE(plain.available());
  EXPECT_EQ(plain.status(), "arcade ROM regions in " + cfg.regionDir + " (textures and colours from the ROM)");
  // Without a texture-set file the lists stay empty here, which differs from a file that cannot be
  // read: that one gives each stage its default tag, as checked below.
  for (const auto& sets : plain.texSets) EXPECT_TRUE(sets.empty());
  EXPECT_EQ(plain.source(), vesk::Source::Arcade);
  EXPECT_EQ(plain.stageCount(), 4);

  cfg.texSetsFile = dir.file("missing.txt");
  cfg.dumpDir = "/dumps";
  ArcadeSource withFile(cfg);
  EXPECT_EQ(withFile.status(), "arcade ROM regions in " + cfg.regionDir + ", texture sets " +
                                   cfg.texSetsFile + ", MAME dumps in /dumps");
  EXPECT_EQ(withFile.texSets[0], std::vector<std::string>{"t00300"}) << "an unreadable file counts as empty";
  EXPECT_EQ(withFile.texSets[3], std::vector<std::string>{"t11100"});
  cfg.texSetsFile = dir.file("folder.txt");
  std::filesystem::create_directory(cfg.texSetsFile);
  ArcadeSource withFolder(cfg);
  EXPECT_EQ(withFolder.texSets[0], std::vector<std::string>{"t00300"}) << "a folder counts as empty";
}

// The four region files are empty because only their presence matters here. The constructor parses
// the texture-set file, so the tests can inspect the tables straight away, without loadRegions or
// loadStage.
ArcadeSource withTexSets(const TempDir& dir, const std::string& text) {
  for (const char* f : {"maincpu.bin", "main_data.bin", "polygons.bin", "textures.bin"}) dir.write(f, "");
  ArcadeConfig cfg;
  cfg.regionDir = dir.path().string();
  cfg.texSetsFile = dir.write("sets.txt", text);
  return ArcadeSource(cfg);
}

TEST(ArcadeSourceSetup, TextureSetFileStatements) {
  TempDir dir;
  std::string light67 = "light 2 0";
  // A complete light line holds 67 numbers: 3 for the direction, then 32 pairs of diffuse and
  // ambient. With the numbers 1 to 67, a field's value tells its position in the line.
  for (int i = 1; i <= 67; ++i) light67 += ' ' + std::to_string(i);
  // Good and bad lines are mixed so that a rejected line must leave its neighbours alone. Stage 4,
  // a bare "sets", the upper-case "SETS" and the unknown last word change nothing.
  const ArcadeSource src = withTexSets(dir,
                                       "sets 4 nope\n"
                                       "sets\n"
                                       "sets 0 c\n"
                                       "\n"
                                       "sets 1 a b\n"
                                       "sets 0 d\n"
                                       "SETS 2 upper\n"
                                       "rows 0 2 5:7 8 9:11\n"
                                       "rows 0 3 5:7\n"
                                       "rows 0 3 1:1\n"
                                       "rows 0 4 x:1 2:y 3:4:5\n"
                                       "valid 0 1a2 3 3 4\n"
                                       "valid 0 1A2 4 5 x 6\n"
                                       "light 1 1 0.5 -1 0 10 20 30 40 50 60 70\n" +
                                           light67 +
                                           "\n"
                                           "sky 2 1 608 0 -9 0\n"
                                           "sky 2 1 609 0 -9\n"
                                           "zone 3 1 1 2 3\n"
                                           "zone 3 2 1 2\n"
                                           "model 1 abc 2\n"
                                           "model 1 ABC 3\n"
                                           "model 1 abd\n"
                                           "whatever 0 1 2\n");
  // Repeated "sets" lines for a stage add to its list, even with another stage's line between
  // them.
  EXPECT_EQ(src.texSets[0], (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(src.texSets[1], (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(src.texSets[2], std::vector<std::string>{"t06700"}) << "emptied lists get their default back";
  EXPECT_EQ(src.texSets[3], std::vector<std::string>{"t11100"});

  using Pairs = ArcadeSource::RowPairs;
  // In "5:7 8 9:11" the 8 has no colon and is skipped, while the pair after it still counts.
  EXPECT_EQ(src.colorRows[0].at(2), (Pairs{{5, 7}, {9, 11}}));
  // A second "rows" line for the same set replaces the first, so 5:7 is gone; this is unlike
  // "sets" and "valid", which add.
  EXPECT_EQ(src.colorRows[0].at(3), (Pairs{{1, 1}}));
  // x:1 and 2:y are dropped because one half is not a number, and 3:4:5 reads as 3 and 4.
  EXPECT_EQ(src.colorRows[0].at(4), (Pairs{{3, 4}})) << "split at the first colon";
  // Model numbers are hexadecimal in either case, so 1a2 and 1A2 share a list. Repeated sets are
  // stored once, and reading stops at x, which is why 6 is absent.
  EXPECT_EQ(src.modelSets[0].at(0x1A2), (std::vector<std::int32_t>{3, 4, 5}));

  // After the direction, 10 and 20 are diffuse and ambient 0, 30 and 40 belong to entry 1, 50 and
  // 60 to entry 2, and 70 is diffuse 3. The line ends before ambient 3, so lightKnown stays false
  // though the values read are kept.
  const auto& part = src.lightTables[1].at(1);
  EXPECT_FALSE(part.lightKnown);
  EXPECT_EQ(part.light[0], 0.5f);
  EXPECT_EQ(part.light[1], -1);
  EXPECT_EQ(part.diffuse[0], 10);
  EXPECT_EQ(part.ambient[0], 20);
  EXPECT_EQ(part.diffuse[3], 70);
  EXPECT_EQ(part.ambient[3], 0) << "fields after the last number keep their values";
  // The pairs begin at the fourth number, so diffuse 0 is 4 and ambient 31 is 3 + 2 * 32 = 67.
  const auto& full = src.lightTables[2].at(0);
  EXPECT_TRUE(full.lightKnown);
  EXPECT_EQ(full.light[2], 3);
  EXPECT_EQ(full.diffuse[0], 4);
  EXPECT_EQ(full.ambient[31], 67);

  ASSERT_EQ(src.skies[2].at(1).size(), 1u) << "a short sky line stores nothing";
  EXPECT_EQ(src.skies[2].at(1)[0].model, 0x608u);
  EXPECT_EQ(src.skies[2].at(1)[0].textureSet, 0);
  EXPECT_EQ(src.skies[2].at(1)[0].offset[1], -9);
  // The second zone line has two coordinates instead of three and is dropped.
  ASSERT_EQ(src.zones[3].size(), 1u);
  EXPECT_EQ(src.zones[3][0].textureSet, 1);
  EXPECT_EQ(src.zones[3][0].pos[2], 3);
  // For a repeated model the last line wins, whatever the case of its hexadecimal number; a line
  // without a set makes no entry.
  EXPECT_EQ(src.modelTexSet[1].at(0xABC), 3);
  EXPECT_EQ(src.modelTexSet[1].count(0xABD), 0u);
}

TEST(ArcadeSourceRegions, LoadedOnceAndNamed) {
  TempDir dir;
  ArcadeRegions regions;
  regions.objectName(0, 0x100000, "DOOR");
  regions.objectName(7476, 0x100100, "LAST");
  regions.write(dir.path().string());
  ArcadeConfig cfg;
  cfg.regionDir = dir.path().string();
  ArcadeSource src(cfg);
  std::string error;
  ASSERT_TRUE(src.loadRegions(error)) << error;
  ASSERT_EQ(src.objectNames.size(), 7477u);
  EXPECT_EQ(src.objectNames[0], "DOOR");
  EXPECT_EQ(src.objectNames[7476], "LAST");
  EXPECT_EQ(src.mainData.size(), regions.data.size());
  std::filesystem::remove(dir.file("textures.bin"));
  // The file removed above would make a second read fail, so success means the loaded regions are
  // reused. The new source below has nothing loaded and does fail.
  EXPECT_TRUE(src.loadRegions(error)) << "the regions are read once";

  ArcadeSource again(cfg);
  EXPECT_FALSE(again.loadRegions(error));
  EXPECT_EQ(error, "can't open " + cfg.regionDir + "/textures.bin");
}

TEST(ArcadeObjectNames, EntriesThatNameNothing) {
  EXPECT_EQ(vesk::arcadeObjectNames({}), std::vector<std::string>(7477));

  // The table of 7477 four-byte addresses starts at 0xEE4EB0; the 64 bytes after it give the
  // region an end that entries 3 and 4 can point near.
  std::vector<std::uint8_t> data(0xEE4EB0 + 4 * 7477 + 64, 0);
  const std::uint64_t tail = data.size() - 3;
  auto entry = [&](int i, std::uint32_t a) { ArcadeRegions::put32(data, 0xEE4EB0 + 4 * i, a); };
  // The name is what lies between "PN_" and the zero byte, so the X behind the zero must not show
  // up.
  ArcadeRegions::putBytes(data, 16, {'P', 'N', '_', 'G', 'U', 'N', 0, 'X'});
  ArcadeRegions::putBytes(data, 32, {'P', 'X', '_', 'N', 0});
  ArcadeRegions::putBytes(data, tail, {'P', 'N', '_'});
  entry(0, 0x2000000 + 16);
  entry(1, 16);                               // below the data base
  // As a plain offset 16 would find "PN_GUN"; the entry is refused because addresses start at
  // 0x2000000.
  entry(2, 0x2000000 + 32);                   // not "PN_"
  entry(3, 0x2000000 + static_cast<std::uint32_t>(tail));  // "PN_" at the very end
  // Two bytes remain from this address, fewer than the three of the prefix.
  entry(4, 0x2000000 + static_cast<std::uint32_t>(data.size()) - 2);  // past the end
  entry(5, 0xFFFFFFFFu);
  const auto names = vesk::arcadeObjectNames(data);
  EXPECT_EQ(names[0], "GUN");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(names[i], "") << i;

  // A region cut inside the table: names from the first missing entry stay empty.
  std::vector<std::uint8_t> cut(data.begin(), data.begin() + 0xEE4EB0 + 4 + 2);
  // The cut region holds entry 0 whole and two bytes of entry 1, so the first name must survive.
  EXPECT_EQ(vesk::arcadeObjectNames(cut)[0], "GUN");
}

TEST(ArcadeSourceRegions, RomStageTagsFollowTheBlockLists) {
  TempDir dir;
  ArcadeRegions regions;
  // Five lists for four stages: the fifth has no stage of its own, but its block 9 still reaches
  // them. The repeated 3 and the out-of-range 99, 0 and 13 must vanish.
  regions.blockLists({{{3, 2, 3, 1, 99}, {5, 2}, {}, {7, 0}, {9, 13}}});
  regions.write(dir.path().string());
  ArcadeConfig cfg;
  cfg.regionDir = dir.path().string();
  ArcadeSource src(cfg);
  std::string error;
  ASSERT_TRUE(src.loadRegions(error));
  using Tags = std::vector<std::string>;
  // The stage's own blocks come first in list order, 3 then 1, and the other lists' blocks follow.
  // Block 2 is passed over in the list and put at the end.
  EXPECT_EQ(src.romStageTags(0), (Tags{"rom:3", "rom:1", "rom:5", "rom:7", "rom:9", "rom:2"}));
  // The blocks of other lists follow in rising order, 1 before 3, although list 0 has 3 first.
  // Block 2 is in this stage's own list and still does not appear.
  EXPECT_EQ(src.romStageTags(1), (Tags{"rom:5", "rom:1", "rom:3", "rom:7", "rom:9"}));
  EXPECT_EQ(src.romStageTags(2), (Tags{"rom:1", "rom:3", "rom:5", "rom:7", "rom:9"}));
  // Stage 3 ends with blocks 12 and 2, and 12 is in none of the lists.
  EXPECT_EQ(src.romStageTags(3), (Tags{"rom:7", "rom:1", "rom:3", "rom:5", "rom:9", "rom:12", "rom:2"}));
}

}  // namespace
