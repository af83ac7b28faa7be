// Loading whole arcade stages from synthetic regions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "assets/arcade_source.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::ArcadeConfig;
using vesk::ArcadeSource;
using vesk::StageData;
using vesk::test::ArcadeRegions;
using vesk::test::TempDir;
using Poly = ArcadeRegions::Polygon;

// These sit in the low bits of a polygon's first word; the header step and sort mode are combined
// with them from higher bits.
constexpr std::uint32_t kTri = 2, kQuad = 1;

// A test first edits regions and cfg, then calls open(), which writes the files and makes the
// source. Later edits to either do not reach that source, whereas tables of src itself can be set
// between open() and loadStage().
struct Stage {
  TempDir dir;
  ArcadeRegions regions;
  ArcadeConfig cfg;
  std::unique_ptr<ArcadeSource> src;
  Stage() {
    // Stage 0 names block 1 and stage 1 names blocks 5 and 6, so stage 1 gets three sets: its own
    // two, then block 1.
    regions.blockLists({{{1}, {5, 6}, {}, {}, {}}});
    cfg.romColors = true;  // as the game makes its sources
  }
  void open() {
    regions.write(dir.path().string());
    cfg.regionDir = dir.path().string();
    src = std::make_unique<ArcadeSource>(cfg);
  }
  // A model of one triangle (or the given polygons) with texture headers at
  // headerStart, which the polygons step through one header each.
  void model(std::uint32_t number, std::uint32_t word, std::vector<Poly> polys = {{kTri}},
             std::uint32_t headerStart = 0x10) {
    // The stream starts with corners (0,0,0) and (1,0,0), so even a default triangle reaches x =
    // 1. The texture points start at 0x8000, away from the headers, because equal starts would
    // mean a model without texture points.
    regions.model(number, word, ArcadeRegions::stream({0, 0, 0}, {1, 0, 0}, polys), 0x8000, headerStart);
  }
};

// Tables exist for stages 0 to 3, so the tests take the first number above that range and the
// first below it.
TEST(ArcadeStage, RefusesStagesWithoutATable) {
  Stage s;
  s.open();
  std::string error;
  EXPECT_EQ(s.src->loadStage(4, error), nullptr);
  EXPECT_EQ(error, "arcade: no placement table for stage 4");
  EXPECT_EQ(s.src->loadStage(-1, error), nullptr);
  EXPECT_EQ(error, "arcade: no placement table for stage -1");
}

TEST(ArcadeStage, SetsSkiesPlacementsAndModelsOfAStage) {
  Stage s;
  s.cfg.builtinSkies = true;
  // The ROM's lighting table has 31 records of 8 bytes. Consecutive values in the first four bytes
  // tell both the record and the byte a field was read from.
  for (int j = 0; j < 31; ++j)
    ArcadeRegions::putBytes(s.regions.program, 0x7A0 + 8 * j,
                            {std::uint8_t(j), std::uint8_t(j + 1), std::uint8_t(j + 2), std::uint8_t(j + 3)});
  s.model(0x100, 0x100);
  s.model(0x101, 0x200);
  s.model(0x608, 0x300);
  s.model(0x137C, 0x400);
  s.model(0x91F, 0x500);
  s.regions.model(0x102, 0x600, ArcadeRegions::stream({}, {}, {{kTri}}), 0, 0, 0, false);
  s.regions.objectName(0x100, 0x200000, "CHAIR");
  // Rows 0 and 1 are skies, 3 is the model that needs zone rows, and 2 and 4 repeat one model, so
  // the test sees both filtering and sharing of models.
  s.regions.placements(1, {{0x608, 0, 0, 0},
                           {0x137C, 0, 0, 0},
                           {0x100, 1, 2, 3},
                           {0x91F, 0, 0, 0},
                           {0x100, 4, 5, 6},
                           {0x102, 0, 0, 0}});
  s.open();
  // 0x101 is in no placement row, so the request alone brings it into the stage; 0x100 is both
  // placed and requested and must still be built once.
  s.src->requestModels(1, {0x100, 0x101});
  s.src->modelTexSet[1][0x100] = 3;  // as many as the stage has sets: set 0
  s.src->modelTexSet[1][0x101] = 2;
  s.src->modelSets[1][0x101] = {0, 1};
  std::string error;
  const auto st = s.src->loadStage(1, error);
  ASSERT_NE(st, nullptr) << error;
  EXPECT_EQ(st->source, vesk::Source::Arcade);
  EXPECT_EQ(st->stage, 1);
  // No texture-set file was given, so loadStage filled the list from the ROM's block lists.
  EXPECT_EQ(s.src->texSets[1], (std::vector<std::string>{"rom:5", "rom:6", "rom:1"}));
  ASSERT_EQ(st->textureSets.size(), 3u);
  EXPECT_EQ(st->textureSets[1].tag, 6u);
  EXPECT_EQ(s.src->colorWords[1].size(), 3u);

  // ROM lighting in every set, entry 31 fixed.
  const vesk::TextureSet& lit = st->textureSets[2];
  EXPECT_TRUE(lit.lightKnown);
  EXPECT_EQ(lit.light[1], -1);
  // Byte 0 of record 4 is 4 and byte 3 of record 30 is 30 + 3 = 33, which ties diffuse and specCtl
  // to their places in the record. Entry 31 lies beyond the table and takes constants.
  EXPECT_EQ(lit.diffuse[4], 4);
  EXPECT_EQ(lit.specCtl[30], 33);
  EXPECT_EQ(lit.ambient[31], 255);
  EXPECT_EQ(lit.diffuse[31], 0);

  // Sets 0 (tag 5) and 1 (tag 6) have their built-in skies.
  ASSERT_EQ(st->skies.size(), 4u);
  // Two skies for set 0 come before two for set 1; set 2, made from block 1, has none.
  EXPECT_EQ(st->skies[0].model, 0x608u);
  EXPECT_EQ(st->skies[1].model, 0x1238u);
  EXPECT_EQ(st->skies[1].textureSet, 0);
  EXPECT_EQ(st->skies[3].model, 0x137Cu);
  EXPECT_EQ(st->skies[3].textureSet, 1);
  EXPECT_EQ(st->skies[3].offset[1], -200);

  // Sky models and 0x91F (no zone rows) are not placed; rows keep their numbers.
  ASSERT_EQ(st->placements.size(), 3u);
  // Rows 0, 1 and 3 are dropped, so list positions 0, 1, 2 stand for table rows 2, 4, 5. Code that
  // wants the table row must use the row field, not the position.
  EXPECT_EQ(st->placements[0].row, 2);
  EXPECT_EQ(st->placements[0].pos[2], 3);
  EXPECT_EQ(st->placements[1].row, 4);
  EXPECT_EQ(st->placements[2].row, 5);
  EXPECT_EQ(st->placements[0].rot[0], 1);
  EXPECT_TRUE(st->zoneRows.empty());

  // Placed twice and requested once: one model; sky models are built too.
  // 0x100, 0x102, 0x101 and the skies 0x608, 0x1238 (an empty record) and 0x137C.
  EXPECT_EQ(st->models.size(), 6u);
  const vesk::Model& chair = st->models.at(0x100);
  EXPECT_EQ(chair.name, "CHAIR");
  EXPECT_EQ(chair.meshes.size(), 1u);
  EXPECT_EQ(chair.textureSet, 0);
  // The extent comes from the stream's second leading corner, (1, 0, 0), since the triangle's own
  // corner is the origin.
  EXPECT_EQ(chair.boundsMax[0], 1);
  EXPECT_EQ(st->models.at(0x101).textureSet, 2);
  EXPECT_EQ(st->models.at(0x101).sets, (std::vector<std::int32_t>{0, 1}));
  EXPECT_TRUE(st->models.at(0x102).meshes.empty()) << "a record without its bit 23";
  // No modelTexSet entry was given for 0x102, and its set stays at -1; 0x100 had an entry out of
  // range and got 0.
  EXPECT_EQ(st->models.at(0x102).textureSet, -1);
  EXPECT_EQ(st->models.count(0x91F), 0u);
}

TEST(ArcadeStage, ZoneRowsFixedRotationsAndKeptModels) {
  Stage s;
  // 72 rows are just enough to include row 71, the higher of the two rows with a fixed rotation.
  std::vector<ArcadeRegions::Row> rows(72, {0x91F, 0, 0, 0});
  s.regions.placements(0, rows);
  // 0xFF ends a list: the first gives 1 and 2, and the third is empty although a 3 follows. The
  // second has 50 entries and no end mark, and is kept whole.
  s.regions.zoneRows(0, {{1, 2, 0xFF}, std::vector<std::uint8_t>(50, 7), {0xFF, 3}});
  s.open();
  std::string error;
  const auto st = s.src->loadStage(0, error);
  ASSERT_NE(st, nullptr) << error;
  ASSERT_EQ(st->zoneRows.size(), 64u);
  EXPECT_EQ(st->zoneRows[0], (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(st->zoneRows[1].size(), 50u);
  EXPECT_TRUE(st->zoneRows[2].empty());
  ASSERT_EQ(st->placements.size(), 72u) << "with zone rows 0x91F is placed";
  // A quarter turn about the y axis: x and z trade places, one of them negated, and y is
  // untouched.
  const float turned[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
  // No row is dropped here, so a row's number is also its index in placements.
  for (int row : {55, 71}) {
    EXPECT_EQ(st->placements[row].row, row);
    EXPECT_EQ(std::vector<float>(st->placements[row].rot, st->placements[row].rot + 9),
              std::vector<float>(turned, turned + 9));
  }
  // Entry 2 of the turned matrix is -1, so a 0 here shows that the neighbour of row 55 is not
  // turned.
  EXPECT_EQ(st->placements[54].rot[2], 0);
  EXPECT_TRUE(st->skies.empty()) << "no built-in skies unless asked";
}

TEST(ArcadeStage, GunOnlyModelLosesTheHandsTrianglesAndRenumbersKeys) {
  Stage s;
  // Gun 0x719: three triangles with their own headers; the hand (875) uses
  // the first header's texture rectangle.
  s.regions.textureWords(0x10, {0, 0, 1, 0});
  // The third header word places the rectangle in steps of 32 texels, so the three headers have
  // rect[0] of 32, 64 and 96 and each triangle can be told from the others.
  s.regions.textureWords(0x14, {0, 0, 2, 0});
  s.regions.textureWords(0x18, {0, 0, 3, 0});
  const std::uint32_t next = 1u << 12;  // step one header
  // The steps lead from header 0x10 to 0x14 and 0x18. The third triangle has sort mode 2, so it
  // makes no key of its own, and the gun has two keys for three triangles.
  s.model(0x719, 0x100, {{kTri | next}, {kTri | next}, {kTri | 2u << 10}});
  // The hand is not placed in the stage; loadStage still uses it to find the triangles to cut.
  s.model(875, 0x200, {{kQuad}});
  s.regions.placements(0, {{0x719, 0, 0, 0}});
  s.open();
  std::string error;
  const auto st = s.src->loadStage(0, error);
  ASSERT_NE(st, nullptr) << error;
  ASSERT_EQ(st->models.count(vesk::kGunOnlyKey), 1u);
  const vesk::Model& gun = st->models.at(0x719);
  const vesk::Model& only = st->models.at(vesk::kGunOnlyKey);
  EXPECT_EQ(only.id, vesk::kGunOnlyKey);
  EXPECT_EQ(only.name, gun.name + " gun only");
  ASSERT_EQ(only.meshes.size(), 1u);
  // The first triangle shares its rectangle with the hand and goes; two triangles, 6 vertices,
  // remain, and their rect[0] values show which ones.
  ASSERT_EQ(only.meshes[0].vertices.size(), 6u);
  EXPECT_EQ(only.meshes[0].vertices[0].rect[0], 64);
  EXPECT_EQ(only.meshes[0].vertices[3].rect[0], 96);
  ASSERT_EQ(gun.meshes[0].sortKeys.size(), 2u);
  ASSERT_EQ(only.meshes[0].sortKeys.size(), 1u) << "the cut triangle's key goes";
  EXPECT_EQ(only.meshes[0].sortKeys[0].firstTriangle, 0u) << "triangle 1 became triangle 0";

  // Without the hand model, or when nothing is left, no gun-only model.
  Stage bare;
  bare.model(0x719, 0x100);
  bare.regions.placements(0, {{0x719, 0, 0, 0}});
  bare.open();
  EXPECT_EQ(bare.src->loadStage(0, error)->models.count(vesk::kGunOnlyKey), 0u);
  Stage all;
  // The gun's one triangle and the hand use the same header, so the cut would leave an empty
  // model.
  all.model(0x719, 0x100);
  all.model(875, 0x200);
  all.regions.placements(0, {{0x719, 0, 0, 0}});
  all.open();
  EXPECT_EQ(all.src->loadStage(0, error)->models.count(vesk::kGunOnlyKey), 0u);
}

TEST(ArcadeStage, SkinRequestsAndTexSetDumps) {
  Stage s;
  // With block 1 alone in the lists, stage 0 gets rom:1 and the rom:2 that is added at its end.
  s.regions.blockLists({{{1}, {}, {}, {}, {}}});
  // The smallest skin that is accepted: skin 3 uses body 5, has a part of kind 8 in slot 0 and one
  // of kind 9 in slot 1, and body 5 has one polygon.
  ArcadeRegions::put16(s.regions.program, 0x20E40 + 2 * 3, 5);
  ArcadeRegions::put32(s.regions.program, 0x20F00 + 8 * 3, 0x100);
  ArcadeRegions::put8(s.regions.program, 0x1184E0 + 248 * 3 + 3, 8);
  ArcadeRegions::put8(s.regions.program, 0x1184E0 + 248 * 3 + 8 + 3, 9);
  ArcadeRegions::put32(s.regions.data, 0xF8D220 + 4 * 5, 1);
  ArcadeRegions::putBytes(s.regions.data, 0xF803A0 + 0x640 * 5,
                          ArcadeRegions::stream({0, 0, 0}, {1, 0, 0}, {{kTri, {}, {0, 5, 0}}}));
  s.open();
  // A request is the key for the finished model, the skin and the variant. Skin 4 has no tables
  // here and is refused, but the stage must still load.
  s.src->skinRequests[0] = {{0xF0000030, 3, 0}, {0xF0000040, 4, 0}};
  // The dump names are appended directly to this prefix, so the slash is needed to put the files
  // inside the folder.
  const std::string prefix = s.dir.file("dumps") + "/";
  std::filesystem::create_directories(prefix);
  setenv("VESK_DUMP_TEXSETS", prefix.c_str(), 1);
  std::string error;
  const auto st = s.src->loadStage(0, error);
  // The variable belongs to the whole process, so it is cleared before the first ASSERT; an early
  // return there would leave later tests writing dumps.
  unsetenv("VESK_DUMP_TEXSETS");
  ASSERT_NE(st, nullptr) << error;
  ASSERT_EQ(st->models.count(0xF0000030), 1u);
  EXPECT_EQ(st->models.count(0xF0000040), 0u) << "a refused skin adds no model";
  const vesk::Model& skin = st->models.at(0xF0000030);
  // The name carries the body number, 5, and not the skin number, 3.
  EXPECT_EQ(skin.name, "skin 5");
  EXPECT_EQ(skin.textureSet, 0);
  EXPECT_EQ(skin.triangleCount(), 1u);
  EXPECT_EQ(skin.boundsMax[1], 5);

  ASSERT_EQ(st->textureSets.size(), 2u);  // rom:1 and rom:2
  for (const char* name : {"0_0_palette.bin", "0_0_xlat.bin", "0_0_luma.bin", "0_1_palette.bin",
                           "0_1_xlat.bin", "0_1_luma.bin"})
    EXPECT_TRUE(std::filesystem::exists(prefix + name)) << name;
  // The colour words are dumped as 8192 values of two bytes; the translation below is 3 planes of
  // 8192 single bytes.
  EXPECT_EQ(std::filesystem::file_size(prefix + "0_1_palette.bin"), 2u * 8192);
  EXPECT_EQ(std::filesystem::file_size(prefix + "0_0_xlat.bin"), 24576u);
}

TEST(ArcadeStage, AFailedTextureSetReturnsNothing) {
  Stage s;
  s.open();
  // A list that is already filled is used as it stands, so this pair replaces the ROM's tags.
  // Block 40 fails after block 3 has loaded.
  s.src->texSets[2] = {"rom:3", "rom:40"};
  std::string error;
  EXPECT_EQ(s.src->loadStage(2, error), nullptr);
  EXPECT_EQ(error, "texture area block must be 1-12");
  // A null result does not mean an untouched source: the colour words of set 0 are already stored.
  EXPECT_EQ(s.src->colorWords[2].size(), 1u) << "the sets before the failure stay";
}

}  // namespace
