/*
 * Checks how textures get their IDs, how a stage's textures are listed and how one is turned into
 * RGBA. Each test builds a stage from textured triangles, which listStageTextures gathers into
 * entries with sizes, palettes and user names; textureRgba then takes a stage and an entry. Arcade
 * entries are rectangles on palette-indexed sheets with hashed IDs, while PC entries are whole
 * RGBA pages named by page number. The listing order matters, because the tests read entries by
 * index.
 */
#include "assets/texture_ids.h"

#include <gtest/gtest.h>

#include "tests/support/texture_stage.h"

namespace {

using vesk::Mesh;
using vesk::Model;
using vesk::StageData;
using vesk::TexEntry;
using vesk::TextureSet;
using vesk::Vertex;

TextureSet arcadeSet() { return vesk::test::arcadeTextureSet(); }

void triangle(Mesh& mesh, std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h, std::uint16_t pal,
              std::uint8_t luma = 0, std::uint16_t flags = vesk::vflag::TEXTURED, std::uint16_t layer = 0) {
  vesk::test::texturedTriangle(mesh, x, y, w, h, pal, luma, flags, layer);
}

Model& addModel(StageData& stage, std::uint32_t id, const std::string& name) {
  return vesk::test::addStageModel(stage, id, name);
}

TEST(TextureIds, SanitiseAndPaletteIds) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"PN_Door.Frame__", "door-frame"},
      {"Pn_x", "pn_x"},
      {"###", "tex"},
      {"", "tex"},
      {"abcdefghijklmnopqrstuvwxyz0123456789ABCD", "abcdefghijklmnopqrstuvwx"},
      {"abcdefghijklmnopqrstuvw-___", "abcdefghijklmnopqrstuvw"},
      {"caf\xc3\xa9", "caf"},
  };
  for (const Case& c : cases) EXPECT_EQ(vesk::sanitise(c.in), c.out) << c.in;
  // The colour number is written in decimal without padding.
  EXPECT_EQ(vesk::paletteId("0123456789abcdef", 5), "0123456789abcdef-c5");
  EXPECT_EQ(vesk::paletteId("0123456789abcdef", 1023), "0123456789abcdef-c1023");
}

TEST(TextureIds, ArcadeHashOfSizeAndTexels) {
  TextureSet set = arcadeSet();
  set.pages[0][0] = 5;
  set.pages[0][1] = 7;
  // 64-bit FNV-1a from 14650FB0739D0383 over 2, 0, 1, 0, 5, 7.
  EXPECT_EQ(vesk::arcadeHash(set, 0, 0, 0, 2, 1), "087d88ed91f53510");
  // An empty rectangle still hashes its size, here four zero bytes, so the result isn't the bare
  // start value.
  EXPECT_EQ(vesk::arcadeHash(set, 0, 0, 0, 0, 0), "315446a086a23133");
  // The same texels elsewhere, on the other sheet, give the same ID.
  set.pages[1][64 * 10 + 20] = 5;
  // The sheet is 64 texels wide, so this is column 21 of row 10, right after the texel set before
  // it.
  set.pages[1][64 * 10 + 21] = 7;
  EXPECT_EQ(vesk::arcadeHash(set, 1, 20, 10, 2, 1), "087d88ed91f53510");
  // The height is part of the hash, and one more row also adds its texels.
  EXPECT_NE(vesk::arcadeHash(set, 1, 20, 10, 2, 2), "087d88ed91f53510");
  // Texels past the right edge count as 0: a rectangle at x 63 hashes its
  // second column as 0 like a sheet whose texel there is 0.
  set.pages[0][63] = 5;
  TextureSet other = arcadeSet();
  other.pages[0][0] = 5;
  EXPECT_EQ(vesk::arcadeHash(set, 0, 63, 0, 2, 1), vesk::arcadeHash(other, 0, 0, 0, 2, 1));
}

TEST(TextureIds, ArcadeListingColoursUsersAndSizes) {
  StageData stage;
  stage.source = vesk::Source::Arcade;
  // Two equal sets, so the same rectangle has the same ID in both and yields one entry per set.
  stage.textureSets = {arcadeSet(), arcadeSet()};
  Mesh& door = addModel(stage, 7, "PN_Door").meshes[0];
  triangle(door, 0, 0, 32, 32, 3, 0x85);
  triangle(door, 0, 0, 32, 32, 3, 0x85);
  triangle(door, 0, 0, 32, 32, 1023, 2);
  triangle(door, 0, 0, 32, 32, 1023, 2, vesk::vflag::TEXTURED | vesk::vflag::TRANSLUCENT);
  // Its palette 9 must stay out of the listing, which the exact comparison of e.palettes below
  // would reveal.
  triangle(door, 0, 0, 16, 16, 9, 0, 0);  // not textured
  // This model has no name, so it is listed as a user under its id, "2".
  Mesh& wall = addModel(stage, 2, "").meshes[0];
  triangle(wall, 0, 0, 32, 32, 3, 0x85);
  // A width of 2048 is still accepted; the next two triangles go one past the limits of 2048 wide
  // and 1024 high.
  triangle(wall, 32, 0, 2048, 8, 4);
  triangle(wall, 32, 32, 2049, 8, 4);
  triangle(wall, 0, 32, 8, 1025, 4);

  const std::vector<TexEntry> all = vesk::listStageTextures(stage, true);
  ASSERT_EQ(all.size(), 4u) << "two textures in two sets; the 2049-wide and 1025-high ones left out";
  const TexEntry& e = all[0];
  EXPECT_EQ(e.key, 0u);
  EXPECT_EQ(e.set, 0);
  // Entries run by key first and by set within a key, so the door's texture fills places 0 and 1.
  EXPECT_EQ(all[1].set, 1);
  EXPECT_EQ(all[1].id, e.id);
  EXPECT_EQ(e.width, 32);
  EXPECT_EQ(e.palette, 3) << "3 and 1023 are both used twice by the door: the smaller key wins the tie";
  // Only the low part of the luma value 0x85 is kept, giving 5.
  EXPECT_EQ(e.lumaBase, 5);
  EXPECT_TRUE(e.blood);
  // One translucent triangle among those that use the texture is enough to mark the entry.
  EXPECT_TRUE(e.translucent);
  EXPECT_EQ(e.palettes, (std::map<std::uint16_t, std::uint8_t>{{3, 5}, {1023, 2}}));
  EXPECT_EQ(e.users, (std::set<std::string>{"2", "PN_Door"}));
  EXPECT_EQ(e.name, "2") << "the smallest user name";
  EXPECT_EQ(all[2].width, 2048);
  // Vertex 3 begins the wall's second triangle, the 2048-wide one.
  EXPECT_EQ(all[2].key, vesk::arcadeTextureKey(stage.models[2].meshes[0].vertices[3]));

  // Without all sets, each texture only in the sets its models use.
  stage.models[7].textureSet = 9;  // clamped to the last set
  stage.models[2].sets = {0};
  const std::vector<TexEntry> used = vesk::listStageTextures(stage, false);
  // The shared texture appears in set 0 for the wall and in set 1 for the door; the wide one
  // appears only in set 0, for the wall.
  ASSERT_EQ(used.size(), 3u);
  EXPECT_EQ(used[0].set, 0);
  EXPECT_EQ(used[1].set, 1);
  EXPECT_EQ(used[2].set, 0);
}

TEST(TextureIds, ArcadeUsersAreCappedAtTwelve) {
  StageData stage;
  stage.source = vesk::Source::Arcade;
  stage.textureSets = {arcadeSet(), arcadeSet()};
  // All twenty models draw the same rectangle, so they would all be users of a single entry.
  for (std::uint32_t id = 1; id <= 20; ++id) {
    std::string name = "m";
    name.append(std::to_string(100 + id));
    triangle(addModel(stage, id, name).meshes[0], 0, 0, 8, 8, 0);
  }
  EXPECT_EQ(vesk::listStageTextures(stage, true)[0].users.size(), 12u);
}

TEST(TextureIds, PcPagesAndTheirUsers) {
  StageData stage;
  stage.source = vesk::Source::Pc;
  TextureSet set;
  set.width = set.height = 4;
  // A page of 4 x 4 texels at four bytes each takes 64 bytes.
  set.pages.assign(2, std::vector<std::uint8_t>(64, 9));
  set.pageNumbers = {7, 12345};
  stage.textureSets = {set};
  // For a PC stage the layer is the index of the page, so this triangle uses the second one,
  // number 12345.
  triangle(addModel(stage, 0x1A, "a").meshes[0], 0, 0, 1, 1, 0, 0, vesk::vflag::TEXTURED, 1);
  triangle(addModel(stage, 0x2B, "b").meshes[0], 0, 0, 1, 1, 0, 0, vesk::vflag::TEXTURED, 5);  // no such page
  const std::vector<TexEntry> pages = vesk::listStageTextures(stage, false);
  ASSERT_EQ(pages.size(), 2u);
  // Page numbers are padded to four digits, and longer ones are kept whole.
  EXPECT_EQ(pages[0].id, "p0007");
  EXPECT_EQ(pages[1].id, "p12345");
  EXPECT_EQ(pages[1].key, 1u);
  EXPECT_EQ(pages[1].name, "page");
  // PC pages hold finished colours, so the entry carries this value in place of a palette number.
  EXPECT_EQ(pages[1].palette, 0xFFFF);
  EXPECT_TRUE(pages[0].users.empty());
  // PC users are listed by model id in lower-case hex, 0x1A as "1a", not by the name "a".
  EXPECT_EQ(pages[1].users, std::set<std::string>{"1a"});
  vesk::ReplImage img;
  ASSERT_TRUE(vesk::textureRgba(stage, pages[1], img));
  // The page is handed back byte for byte, without a colour table in between.
  EXPECT_EQ(img.rgba, std::vector<std::uint8_t>(64, 9));

  // Leaves one number for two pages; the whole listing is then empty rather than partly numbered.
  stage.textureSets[0].pageNumbers.pop_back();
  EXPECT_TRUE(vesk::listStageTextures(stage, false).empty()) << "page numbers that do not match the pages";
}

TEST(TextureIds, ArcadeRenderingThroughTheColourTables) {
  StageData stage;
  stage.source = vesk::Source::Arcade;
  stage.textureSets = {arcadeSet(), arcadeSet()};
  TextureSet& set = stage.textureSets[0];
  set.pages[1][0] = 10;
  set.pages[1][1] = 15;
  // Red is in the low five bits, green in the next five and blue above them, so this colour is (1,
  // 2, 3).
  set.basePalette[4] = static_cast<std::uint16_t>(1 | 2 << 5 | 3 << 10);
  TexEntry e;  // at (0, 0) of sheet 1, luma row 0
  e.page = 1;
  // The third texel was left at 0 and gives the shade 0 pixel at the end of the expected row.
  e.width = 3, e.height = 1;
  e.palette = 4;
  // With this set, shade 15 comes out with alpha 0 while the other shades stay opaque.
  e.translucent = true;
  vesk::ReplImage img;
  ASSERT_TRUE(vesk::textureRgba(stage, e, img));
  // Shade 10: luma byte 80 of row 0 is 40, level (40 * 255) >> 8 = 39.
  const std::vector<std::uint8_t> want = {1 + 39, 50 + 2 + 39, 100 + 3 + 39, 255,  // shade 10
                                          1 + 59, 50 + 2 + 59, 100 + 3 + 59, 0,    // shade 15, see-through
                                          1,      50 + 2,      100 + 3,      255};  // shade 0
  EXPECT_EQ(img.rgba, want);
  // No palette entry is written for it: red is 31 and green 0, before the offset and level are
  // added.
  e.palette = 1023;  // the blood colour: pure red
  ASSERT_TRUE(vesk::textureRgba(stage, e, img));
  EXPECT_EQ(img.rgba[0], 31 + 39);
  EXPECT_EQ(img.rgba[1], 50 + 39);
  e.palette = 2000;  // outside the palette: white
  ASSERT_TRUE(vesk::textureRgba(stage, e, img));
  EXPECT_EQ(img.rgba[2], 100 + 31 + 39);

  // Only sets 0 and 1 exist, so the entry is refused.
  e.set = 2;
  EXPECT_FALSE(vesk::textureRgba(stage, e, img));
  e.set = 0;
  // A colour table that is too short makes textureRgba fail instead of reading past its end.
  set.xlat.resize(100);
  EXPECT_FALSE(vesk::textureRgba(stage, e, img));
}

}  // namespace
