/*
 * Builds small PC installs from synthetic world, creature and texture files and checks the models,
 * placements and texture pages that PcSource makes of them. install() gives a map from file name
 * to bytes, a test may add, drop or replace entries, and writeInstall() puts the result on disk
 * for a PcSource, which also takes a blood number. Creature models have to be requested for a
 * stage before that stage is loaded. The ids, triangle counts and plain page colours are chosen so
 * that one number shows which file a result came from.
 */
#include "assets/pc_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

using vesk::test::RbhGroup;
using vesk::test::RbhObject;
using vesk::test::RbhPoly;
using vesk::test::RbhRecord;
using vesk::test::TempDir;
namespace t = vesk::test;

const std::vector<std::array<float, 3>> kVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// All corners get the same texture position, so any one vertex of a loaded mesh tells which
// polygon it came from.
RbhPoly textured(std::uint16_t page, float u, float v) {
  RbhPoly p;
  p.page = page;
  for (auto& point : p.uv) point[0] = u, point[1] = v;
  return p;
}

// One record with one group. The kind decides how a polygon is split: in these tests a kind 2
// polygon loads as one triangle and a kind 1 polygon as two.
RbhObject object(std::uint16_t id, int kind, std::vector<RbhPoly> polys) {
  RbhRecord r;
  RbhGroup g;
  g.kind = kind;
  g.polys = std::move(polys);
  r.groups.push_back(g);
  return {id, 0xFFFF, {r}};
}

// A page is 256 by 256 texels, and a plain one lets a test judge it by a single byte.
std::vector<std::uint16_t> filled(std::uint16_t texel) { return std::vector<std::uint16_t>(65536, texel); }

// The files of a small PC install: a world per stage folder, two creature
// files and the texture file with pages 5 and 6.
std::map<std::string, std::string> install() {
  std::map<std::string, std::string> files;
  for (int n : {1, 2, 3, 4, 5, 6}) {
    const std::string world = "ART/STAGE" + std::to_string(n) + "/WORLD/WORLD" + std::to_string(n) + ".RBH";
    // The id 100 + n names the folder, so a stage's first placement shows which world file was
    // read.
    files[world] = t::rbhFile({object(std::uint16_t(100 + n), 2, {textured(5, 1, 1)}),
                               object(7499, 0, {RbhPoly{}})},
                              kVertices, true);
  }
  // Model 1817 is in both creature files, with two polygons here and one in CREAT2.RBH, so its
  // triangle count tells which file won. Page 7 is used by 301 alone.
  files["ART/STAGE1/CREATURE/CREAT1.RBH"] =
      t::rbhFile({object(1817, 2, {textured(5, 10, 230), textured(6, 100, 100)}), object(300, 2, {textured(6, 0, 0)})},
                 kVertices, false);
  files["ART/STAGE1/CREATURE/CREAT2.RBH"] =
      t::rbhFile({object(1817, 2, {textured(6, 1, 1)}), object(301, 2, {textured(7, 0, 0)})}, kVertices, false);
  // Texels have the flag 0x8000, then five bits each of red, green and blue from the top: page 5
  // is red, page 6 green and page 7 opaque black.
  files["ART/STAGE1/CREATURE/BIGGER.VMC"] =
      t::vmcFile({{5, filled(0x8000 | 31 << 10)}, {6, filled(0x8000 | 31 << 5)}, {7, filled(0x8000)}}, true);
  return files;
}

std::string writeInstall(const TempDir& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) dir.write("pc/" + name, bytes);
  return dir.file("pc");
}

// A failed load fails the test unless the caller passed error to look at the text. The result can
// still be null, so callers assert it before use.
std::unique_ptr<vesk::StageData> load(vesk::PcSource& source, int stage, std::string* error = nullptr) {
  std::string text;
  auto data = source.loadStage(stage, text);
  if (error) *error = text;
  EXPECT_TRUE(data || error) << text;
  return data;
}

TEST(PcSource, StageFoldersAndAvailability) {
  TempDir dir;
  vesk::PcSource missing({dir.file("nowhere"), 0});
  EXPECT_FALSE(missing.available());
  EXPECT_EQ(missing.status(), "PC install not found (" + dir.file("nowhere") + "/ART/STAGE1/WORLD/WORLD1.RBH)");
  std::string error;
  EXPECT_FALSE(missing.loadStage(0, error));
  EXPECT_EQ(error, missing.status());

  const std::string pc = writeInstall(dir, install());
  vesk::PcSource source({pc, 0});
  EXPECT_TRUE(source.available());
  EXPECT_EQ(source.status(), "PC install in " + pc);
  EXPECT_EQ(source.source(), vesk::Source::Pc);
  // This count is no upper limit for loadStage: stages 0 to 6 load below.
  EXPECT_EQ(source.stageCount(), 4);
  // Indexed by stage: stages 4 and 5 share folder STAGE5, and stage 6 reads STAGE6.
  const int folder[] = {1, 2, 3, 4, 5, 5, 6};
  for (int stage = 0; stage <= 6; ++stage) {
    auto data = load(source, stage);
    ASSERT_TRUE(data) << stage;
    EXPECT_EQ(data->stage, stage);
    ASSERT_EQ(data->placements.size(), 2u);
    EXPECT_EQ(data->placements[0].id, std::uint32_t(100 + folder[stage])) << stage;
    EXPECT_EQ(data->placements[1].id, 2599u) << "object 7499 is placed as 2599";
    EXPECT_EQ(data->placements[1].model, 7499u);
    EXPECT_EQ(data->placements[1].row, -1);
  }
  for (int stage : {7, -1}) {
    EXPECT_FALSE(source.loadStage(stage, error));
    EXPECT_EQ(error, "PC: stage " + std::to_string(stage) + " not supported");
  }
}

TEST(PcSource, CreaturesOnlyWhenAskedFor) {
  TempDir dir;
  auto files = install();
  files.erase("ART/STAGE1/CREATURE/CREAT2.RBH");
  const std::string pc = writeInstall(dir, files);
  vesk::PcSource source({pc, 0});
  auto plain = load(source, 0);
  ASSERT_TRUE(plain) << "no creature file is opened without requests";
  EXPECT_EQ(plain->models.size(), 2u);
  // The texture file holds pages 5, 6 and 7, but only the page that the world's polygons use is
  // kept.
  EXPECT_EQ(plain->textureSets[0].pageNumbers, (std::vector<std::uint16_t>{5}));

  // Both models are in CREAT1.RBH, yet the load fails: with any request pending, CREAT2.RBH has to
  // open too.
  source.requestModels(0, {1817, 300});
  std::string error;
  EXPECT_FALSE(source.loadStage(0, error));
  EXPECT_EQ(error, "cannot open " + pc + "/ART/STAGE1/CREATURE/CREAT2.RBH");
}

TEST(PcSource, CreaturesTexturesAndTheGunOnlyModel) {
  TempDir dir;
  const std::string pc = writeInstall(dir, install());
  vesk::PcSource source({pc, 0});
  // Stage 2 has its world in STAGE3, while the creature and texture files come from STAGE1.
  source.requestModels(2, {1817, 301});
  auto data = load(source, 2);
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->models.count(1817));
  EXPECT_EQ(data->models[1817].triangleCount(), 2u) << "CREAT1.RBH's 1817 wins";
  EXPECT_TRUE(data->models.count(301));
  EXPECT_FALSE(data->models.count(300)) << "not asked for";
  EXPECT_EQ(data->placements.size(), 2u) << "creatures get no placement";
  const vesk::TextureSet& set = data->textureSets.at(0);
  EXPECT_EQ(set.name, "PC, BIGGER.VMC pages");
  EXPECT_EQ(set.pageNumbers, (std::vector<std::uint16_t>{5, 6, 7}));
  ASSERT_EQ(set.pages.size(), 3u);
  EXPECT_EQ(set.pages[1][1], 255) << "page 6 is green";
  EXPECT_TRUE(set.altPages.empty()) << "no palette files";
  ASSERT_TRUE(data->models.count(vesk::kGunOnlyKey));
  const vesk::Model& gun = data->models[vesk::kGunOnlyKey];
  EXPECT_EQ(gun.id, vesk::kGunOnlyKey);
  EXPECT_EQ(gun.name, " gun only");
  ASSERT_EQ(gun.triangleCount(), 1u) << "the hand's triangle is dropped";
  // Of 1817's two polygons, the one at (10, 230) is gone and the one at (100, 100) is left.
  EXPECT_EQ(gun.meshes[0].vertices[0].uv[0], 100.0f);

  vesk::PcSource noGun({pc, 0});
  noGun.requestModels(2, {300});
  auto without = load(noGun, 2);
  ASSERT_TRUE(without);
  EXPECT_FALSE(without->models.count(vesk::kGunOnlyKey));
}

TEST(PcSource, BloodFilesAndPalettes) {
  TempDir dir;
  auto files = install();
  // Pure blue in the low five bits. Page 5 of BIGGER.VMC has no blue, so the blue byte is 255 from
  // a blood file and 0 from the fallback.
  const std::string blue = t::vmcFile({{5, filled(0x8000 | 31)}, {6, filled(0x8000 | 31)}}, false);
  files["ART/STAGE1/CREATURE/B_BLUE.VMC"] = blue;
  files["ART/STAGE1/CREATURE/B_NO.VMC"] = blue;
  const std::string pc = writeInstall(dir, files);
  struct Case {
    std::uint32_t blood;
    const char* name;
    std::uint8_t blueOfPage5;
  };
  const Case cases[] = {
      {2, "PC, B_BLUE.VMC pages", 255},
      {1, "PC, B_NO.VMC pages", 255},         // the Spanish release's name for B_GREEN
      {3, "PC, BIGGER.VMC pages", 0},         // no B_PURPL.VMC (and no B_SI.VMC)
      {0x10000FF, "PC, BIGGER.VMC pages", 0},  // no B_RED.VMC for the tint
      {9, "PC, BIGGER.VMC pages", 0},
  };
  for (const Case& c : cases) {
    vesk::PcSource source({pc, c.blood});
    auto data = load(source, 0);
    ASSERT_TRUE(data) << c.blood;
    EXPECT_EQ(data->textureSets[0].name, c.name) << c.blood;
    EXPECT_EQ(data->textureSets[0].pages[0][2], c.blueOfPage5) << c.blood;
  }

  // Palette pairs: the stage's reduces the pages, BROWN makes altPages.
  std::string table(65536, '\1'), palette(1024, '\0');
  // The table sends each texel to colour 1, and colours take four bytes, so bytes 4 to 6 are the
  // only ones that matter.
  palette[4] = 9, palette[5] = 8, palette[6] = 7;
  dir.write("pc/STAGE1.TBL", table);
  dir.write("pc/STAGE1.PAL", palette);
  dir.write("pc/BROWN.TBL", table);
  dir.write("pc/BROWN.PAL", std::string(1024, '\x42'));
  vesk::PcSource source({pc, 9});
  auto data = load(source, 0);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->textureSets[0].pages[0][0], 9);
  ASSERT_EQ(data->textureSets[0].altPages.size(), 1u);
  EXPECT_EQ(data->textureSets[0].altPages[0][0], 0x42);
  ::setenv("VESK_PC_NO_PAL", "1", 1);
  // The same source loads again, so the variable is read at load time. It is unset before the
  // ASSERT below, which would leave the test early and let it leak into others.
  auto plain = load(source, 0);
  ::unsetenv("VESK_PC_NO_PAL");
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->textureSets[0].altPages.empty());
  EXPECT_EQ(plain->textureSets[0].pages[0][0], 255);
}

TEST(PcSource, CustomTint) {
  TempDir dir;
  auto files = install();
  // Differs from B_GREEN.VMC at each texel of page 5, which is why all 65536 are reported as
  // tinted. Five-bit 25 and 5 widen to 206 and 41.
  files["ART/STAGE1/CREATURE/B_RED.VMC"] = t::vmcFile({{5, filled(0x8000 | 25 << 10 | 5 << 5 | 5)}}, false);
  files["ART/STAGE1/CREATURE/B_GREEN.VMC"] = t::vmcFile({{5, filled(0x8000 | 1 << 10 | 25 << 5 | 1)}}, false);
  const std::string pc = writeInstall(dir, files);
  // The low 24 bits are the colour 0000FF; bits 24 and 25 are set above them.
  vesk::PcSource source({pc, 0x30000FF});
  testing::internal::CaptureStderr();
  auto data = load(source, 0);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(data);
  EXPECT_EQ(said, "PC custom blood 0000FF: 65536 texels tinted\n");
  const vesk::TextureSet& set = data->textureSets[0];
  EXPECT_EQ(set.name, "PC, B_RED.VMC pages (custom blood, tinted)");
  // (206, 41, 41) tinted pure blue keeps its strength in blue; bit 25 marks it.
  EXPECT_EQ(set.pages[0][0], 0);
  EXPECT_EQ(set.pages[0][2], 206);
  EXPECT_EQ(set.pages[0][3], 250);
}

TEST(PcSource, FlatStageAndAZippedInstall) {
  TempDir dir;
  auto files = install();
  // The world has no textured polygon, so the set gets no page numbers and one white page of 256 *
  // 256 * 4 = 262144 bytes.
  files["ART/STAGE1/WORLD/WORLD1.RBH"] = t::rbhFile({object(40, 1, {RbhPoly{}})}, kVertices, true);
  std::vector<t::ZipMember> members;
  // The files sit one folder down in the zip, so the install's root has to be found inside it.
  for (const auto& [name, bytes] : files) members.push_back({"Game/" + name, bytes, 8});
  const std::string zip = dir.write("pc.zip", t::buildZip(members));
  vesk::PcSource source({zip, 0});
  ASSERT_TRUE(source.available()) << source.status();
  auto flat = load(source, 0);
  ASSERT_TRUE(flat);
  const vesk::TextureSet& set = flat->textureSets[0];
  EXPECT_TRUE(set.pageNumbers.empty());
  ASSERT_EQ(set.pages.size(), 1u);
  EXPECT_EQ(set.pages[0], std::vector<std::uint8_t>(262144, 255));
  EXPECT_EQ(flat->models[40].triangleCount(), 2u);

  source.requestModels(4, {1817, 300, 301});
  auto whole = load(source, 4);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->placements[0].id, 105u);
  EXPECT_EQ(whole->textureSets[0].pages.size(), 3u);
  EXPECT_EQ(whole->models.size(), 6u);  // 105, 7499, 1817, 300, 301 and the gun only
}

}  // namespace
