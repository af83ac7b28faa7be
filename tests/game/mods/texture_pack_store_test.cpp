/*
 * Turns pack folders written to a temporary directory into stage replacements and checks the
 * result. The stage tests write mod.ini files and PNGs, make a small PC or arcade stage, and pass
 * both to buildWith, which finds the packs, activates them in the order given and returns the
 * replacements along with what was printed to stderr. Their checks index repl.sets by texture set,
 * then follow an entry's picture and reference numbers into repl.pictures. The wildcard and
 * large-picture tests go round that path and call packGlob and load directly.
 */
#include "game/mods/texture_pack_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/texture_ids.h"
#include "game/mods/mod_reader.h"
#include "render/recolour.h"
#include "tests/support/fresh_process.h"
#include "tests/support/png_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/texture_stage.h"

namespace {

using vesk::ModPack;
using vesk::ModTexturePacks;
using vesk::ReplImage;
using vesk::StageData;
using vesk::StageReplacements;
using vesk::TexEntry;
using vesk::test::TempDir;

// A PNG written by libpng under the folder, folders made on the way.
bool png(const TempDir& root, const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba) {
  const std::string path = root.file(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return vesk::test::writeLibpngRgba(path, w, h, rgba);
}

// Opaque RGBA, four bytes a pixel, so solid(2, 2, ...) gives 16 bytes and can be compared directly
// with a picture's rgba.
std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
  return px;
}

// The packs of the folders under root, in the order given, as the store's
// active packs; the build's error lines in err.
StageReplacements buildWith(ModTexturePacks& store, const TempDir& root, const std::vector<std::string>& order,
                            const StageData& stage, std::string* err = nullptr) {
  // GoogleTest allows one stderr capture at a time, so a caller must not have one open here, and
  // this one is closed before returning.
  testing::internal::CaptureStderr();
  std::vector<ModPack> found = vesk::findModPacks({root.path().string()}), active;
  // The outer loop runs over order, so the caller's order decides which pack comes first, whatever
  // order the folders were found in. An ID that matches no folder is skipped without a word and
  // only shows as a missing pack.
  for (const std::string& id : order)
    for (const ModPack& p : found)
      if (p.id == id) active.push_back(p);
  store.setActive(active);
  StageReplacements repl = store.build(stage);
  const std::string text = testing::internal::GetCapturedStderr();
  if (err) *err = text;
  return repl;
}

StageData pcStage() {
  StageData stage;
  stage.source = vesk::Source::Pc;
  stage.stage = 3;
  vesk::TextureSet set;
  set.width = set.height = 2;
  set.pages = {solid(2, 2, 1, 2, 3), solid(2, 2, 4, 5, 6)};
  // Page numbers differ from page indices on purpose: picture names use 7 and 12, while the keys
  // of the entries are the indices 0 and 1.
  set.pageNumbers = {7, 12};
  stage.textureSets = {set};
  vesk::test::texturedTriangle(vesk::test::addStageModel(stage, 0x10, "wall").meshes[0], 0, 0, 1, 1, 0, 0,
                               vesk::vflag::TEXTURED, 1);
  return stage;
}

// An arcade stage with one 4 x 4 texture drawn in palette entries 3 and 5.
StageData arcadeStage() {
  StageData stage;
  stage.source = vesk::Source::Arcade;
  stage.stage = 1;
  stage.textureSets = {vesk::test::arcadeTextureSet()};
  vesk::TextureSet& set = stage.textureSets[0];
  // The 4 x 4 texels sit in the corner of a page 64 texels wide, hence the row step of 64. The
  // last one, x = 3 and y = 3, lands at offset 195 with value 12.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) set.pages[0][static_cast<std::size_t>(y * 64 + x)] = static_cast<std::uint8_t>(x + y * 3);
  set.basePalette[3] = 31;       // red
  set.basePalette[5] = 31 << 10;  // blue
  vesk::Mesh& mesh = vesk::test::addStageModel(stage, 0x20, "PN_Door").meshes[0];
  vesk::test::texturedTriangle(mesh, 0, 0, 4, 4, 3);
  // Two triangles in entry 5 against one in entry 3 make 5 the entry drawn most. The recolour test
  // depends on that count when it expects the whole texture to be rendered in entry 5.
  vesk::test::texturedTriangle(mesh, 0, 0, 4, 4, 5);
  vesk::test::texturedTriangle(mesh, 0, 0, 4, 4, 5);
  vesk::test::addStageModel(stage, 0x21, "other");
  return stage;
}

// The game's rendering of the stage's only texture in a palette entry.
ReplImage exported(const StageData& stage, std::uint16_t palette) {
  // Works on a copy of the listed entry, so forcing the palette leaves the stage as it was. at(0)
  // throws if the stage lists no texture.
  TexEntry e = vesk::listStageTextures(stage, true).at(0);
  e.palette = palette;
  e.lumaBase = 0;
  ReplImage img;
  // An ASSERT macro returns without a value and would not compile in a function that returns a
  // picture, so a failure here is recorded and the test goes on.
  EXPECT_TRUE(vesk::textureRgba(stage, e, img));
  return img;
}

std::string arcadeId(const StageData& stage) { return vesk::listStageTextures(stage, true).at(0).id; }

// A pattern has to cover the whole text: "d*r" fails on "door-frame" because the text ends in "e",
// although "door" alone would fit. A star may stand for nothing, a question mark needs exactly one
// character, and letter case does not count.
TEST(TexturePackStore, WildcardsOfRecolourRules) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"*_p00*", "page_p0012", true}, {"Tex_*", "tex_0123", true}, {"?", "a", true},   {"?", "", false},
      {"?", "ab", false},             {"", "", true},             {"", "a", false},    {"*", "", true},
      {"a*b*c", "aXbYbZc", true},     {"a*b*c", "aXbYbZ", false}, {"door", "DOOR", true}, {"d*r", "door-frame", false},
  };
  for (const Case& c : cases) EXPECT_EQ(vesk::packGlob(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

TEST(TexturePackStore, PcPagesFromTheFirstPackThatHasAReadablePicture) {
  TempDir root;
  ASSERT_TRUE(png(root, "b/textures/x_p0012.png", 1, 1, solid(1, 1, 9, 9, 9)));
  ASSERT_TRUE(png(root, "b/textures/x_p0007.png", 2, 2, solid(2, 2, 1, 2, 3)));
  root.write("a/textures/broken_p0012.png", "not a png");
  // Its own colour, 7, would show up in the page 12 check below if this name were taken for that
  // page.
  ASSERT_TRUE(png(root, "a/textures/x_p12.png", 1, 1, solid(1, 1, 7, 7, 7)));
  root.write("a/mod.ini", "[recolour]\nblood = #102030\n");
  root.write("b/mod.ini", "depth = sort\n[recolour]\nblood = #405060\n");
  ModTexturePacks store;
  std::string err;
  const StageReplacements repl = buildWith(store, root, {"a", "b"}, pcStage(), &err);
  // Both packs set blood; a stands first in the order, so its value wins over b's #405060.
  EXPECT_EQ(store.bloodRgb(), 0x102030);
  ASSERT_EQ(repl.sets.size(), 1u);
  ASSERT_EQ(repl.sets[0].size(), 2u);
  // Page 7 (index 0): the same bytes as the page, still used on a PC stage.
  EXPECT_EQ(repl.sets[0][0].key, 0u);
  // -1 stands for no reference picture; the arcade tests expect a real index here.
  EXPECT_EQ(repl.sets[0][0].reference, -1);
  EXPECT_EQ(repl.sets[0][1].key, 1u);
  const ReplImage& page12 = *repl.pictures.at(static_cast<std::size_t>(repl.sets[0][1].picture));
  EXPECT_EQ(page12.rgba, solid(1, 1, 9, 9, 9)) << "a's broken file gives way to b's; a's _p12 names no page";
  EXPECT_EQ(repl.modelDepth.at(0x10), 1) << "the model drawn with b's page takes b's depth";
  EXPECT_NE(err.find("broken_p0012.png"), std::string::npos) << err;
  EXPECT_NE(err.find("mods: PC stage 3: 2 textures from pack pictures, 0 recoloured, 0 unchanged (left out), 2 "
                     "pictures, 0 colour-only, 0 models\n"),
            std::string::npos)
      << err;
  // The failure is said once until the packs change.
  testing::internal::CaptureStderr();
  // Calls build on the same store rather than going through buildWith, which would set the active
  // packs again and so could let the failure be reported anew.
  store.build(pcStage());
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("broken_p0012"), std::string::npos);
}

// Pack a has a rule that matches every name but is marked for arcade models, and b has nothing but
// a name. On a PC stage neither yields an entry, and then even the summary line is left out.
TEST(TexturePackStore, NothingAppliesNothingIsLogged) {
  TempDir root;
  root.write("a/mod.ini", "models = arcade\n[recolour]\n* = hue 20\n");
  root.write("b/mod.ini", "name = Empty\n");
  ModTexturePacks store;
  std::string err;
  const StageReplacements repl = buildWith(store, root, {"a", "b"}, pcStage(), &err);
  EXPECT_TRUE(repl.sets.empty());
  EXPECT_TRUE(repl.pictures.empty());
  EXPECT_EQ(err, "");
}

TEST(TexturePackStore, ArcadeExportsAreLeftOutAndEditsKeepTheirReference) {
  const StageData stage = arcadeStage();
  const std::string id = arcadeId(stage);
  const ReplImage blue = exported(stage, 5);
  ReplImage edited = blue;
  // Raises the red byte of the first four pixels, which is the top row, and leaves the other
  // twelve pixels alone, so the picture is no longer an exact export but is still closest to entry
  // 5.
  for (int i = 0; i < 4; ++i) edited.rgba[static_cast<std::size_t>(i) * 4] = static_cast<std::uint8_t>(edited.rgba[static_cast<std::size_t>(i) * 4] + 60);
  ReplImage doubled;
  doubled.width = doubled.height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Each source pixel becomes a 2 x 2 block: x = 5, y = 3 reads source pixel 2, 1, which
      // starts at byte (1 * 4 + 2) * 4 = 24.
      const std::uint8_t* p = &blue.rgba[static_cast<std::size_t>((y / 2) * 4 + x / 2) * 4];
      doubled.rgba.insert(doubled.rgba.end(), p, p + 4);
    }
  struct Case {
    const char* what;
    const ReplImage* picture;
    bool used;
    std::uint8_t close;
  } cases[] = {
      {"the byte-exact export in entry 5", &blue, false, 0},
      {"an edit of that export", &edited, true, 1},
      {"the export at twice the size", &doubled, true, 1},
  };
  for (const Case& c : cases) {
    // A folder and a store of its own for each case, so nothing found or decoded for one picture
    // carries over to the next.
    TempDir root;
    ASSERT_TRUE(png(root, "p/textures/door_" + id + ".png", c.picture->width,
                                            c.picture->height, c.picture->rgba));
    ModTexturePacks store;
    std::string err;
    const StageReplacements repl = buildWith(store, root, {"p"}, stage, &err);
    if (!c.used) {
      EXPECT_TRUE(repl.sets.empty()) << c.what;
      EXPECT_NE(err.find("0 textures from pack pictures, 0 recoloured, 1 unchanged (left out), 0 pictures"),
                std::string::npos)
          << c.what << ": " << err;
      continue;
    }
    ASSERT_EQ(repl.sets.size(), 1u) << c.what;
    ASSERT_EQ(repl.sets[0].size(), 1u) << c.what;
    const StageReplacements::Entry& e = repl.sets[0][0];
    EXPECT_EQ(e.key, vesk::arcadeTextureKey(stage.models.at(0x20).meshes[0].vertices[0]));
    // Checked before the cast below, which would turn -1 into a huge index.
    ASSERT_GE(e.reference, 0) << c.what;
    EXPECT_EQ(repl.pictures[static_cast<std::size_t>(e.reference)]->rgba, blue.rgba)
        << c.what << ": the reference is the rendering in entry 5, the nearest colour";
    EXPECT_EQ(e.close, c.close) << c.what;
  }
}

// The byte-exact export that the test before sees left out becomes an entry once the variable is
// 1, with a reference equal to the picture itself.
TEST(TexturePackStore, KeepSameUsesAnExportWithItsRenderingAsReference) {
  // A separate process keeps the variable away from the other tests, and whatever this process has
  // already read from its environment cannot decide the result.
  vesk::test::inFreshProcess([] {
    vesk::test::ScopedEnvValue keep("VESK_MODS_KEEP_SAME", "1");
    const StageData stage = arcadeStage();
    const ReplImage blue = exported(stage, 5);
    TempDir root;
    ASSERT_TRUE(png(root, "p/textures/door_" + arcadeId(stage) + ".png", 4, 4, blue.rgba));
    ModTexturePacks store;
    const StageReplacements repl = buildWith(store, root, {"p"}, stage);
    ASSERT_EQ(repl.sets.size(), 1u);
    ASSERT_EQ(repl.sets[0].size(), 1u);
    EXPECT_EQ(repl.sets[0][0].close, 1);
    ASSERT_GE(repl.sets[0][0].reference, 0);
    EXPECT_EQ(repl.pictures[static_cast<std::size_t>(repl.sets[0][0].reference)]->rgba, blue.rgba);
  });
}

TEST(TexturePackStore, ColourOnlyPicturesAndRecolouredGameTextures) {
  const StageData stage = arcadeStage();
  const std::string id = arcadeId(stage);
  TempDir root;
  ASSERT_TRUE(png(root, "a/textures/door_" + id + "-c5.png", 4, 4, solid(4, 4, 0, 200, 0)));
  // Neither this pattern nor b's has a wildcard, so both fit the whole texture but not the longer
  // name ending in -c5.
  root.write("a/mod.ini", "[recolour]\ndoor_" + id + " = mul #808080\n");
  root.write("b/mod.ini", "[recolour]\n" + id + " = #ff0000\n");
  ModTexturePacks store;
  std::string err;
  const StageReplacements repl = buildWith(store, root, {"a", "b"}, stage, &err);
  const std::uint32_t key = vesk::arcadeTextureKey(stage.models.at(0x20).meshes[0].vertices[0]);
  ASSERT_EQ(repl.colourOnly.size(), 1u);
  // The palette entry fills the low 1024 values, so two textures never share a key: texture key 2
  // in entry 5 would give 2053. Widening to 64 bits before multiplying keeps a large texture key
  // from overflowing.
  EXPECT_EQ(repl.colourOnly.begin()->first, std::uint64_t{key} * 1024 + 5);
  // The variant's number, which added to kColourKeyBase gives the key of its entry in the set,
  // checked further down.
  EXPECT_EQ(repl.colourOnly.begin()->second, 0);
  ASSERT_EQ(repl.sets.size(), 1u);
  ASSERT_EQ(repl.sets[0].size(), 2u);
  // The whole texture: the game's own, recoloured by b's rule, then a's.
  const StageReplacements::Entry& whole = repl.sets[0][0];
  EXPECT_EQ(whole.key, key);
  ReplImage want = exported(stage, 5);  // the texture is drawn most in entry 5
  vesk::Recolour tint, mul;
  ASSERT_TRUE(vesk::parseRecolour("#ff0000", tint));
  ASSERT_TRUE(vesk::parseRecolour("mul #808080", mul));
  // 16 is the pixel count, not the byte count. Both calls change want in place, so the second
  // works on the output of the first.
  vesk::recolourRgba(want.rgba.data(), 16, tint);
  vesk::recolourRgba(want.rgba.data(), 16, mul);
  EXPECT_EQ(repl.pictures[static_cast<std::size_t>(whole.picture)]->rgba, want.rgba);
  // Entry 5 alone: a's picture, which no rule names.
  const StageReplacements::Entry& five = repl.sets[0][1];
  EXPECT_EQ(five.key, StageReplacements::kColourKeyBase);
  EXPECT_EQ(repl.pictures[static_cast<std::size_t>(five.picture)]->rgba, solid(4, 4, 0, 200, 0));
  EXPECT_NE(err.find("mods: arcade stage 1: 1 textures from pack pictures, 1 recoloured, 0 unchanged (left out)"),
            std::string::npos)
      << err;
}

TEST(TexturePackStore, AStageHoldsAtMost2047ColourOnlyVariants) {
  // Two textures drawn in every palette entry; a rule recolours every
  // colour-only ID, which makes 2048 candidates.
  StageData stage;
  stage.source = vesk::Source::Arcade;
  stage.textureSets = {vesk::test::arcadeTextureSet()};
  vesk::Mesh& mesh = vesk::test::addStageModel(stage, 1, "m").meshes[0];
  for (std::uint16_t p = 0; p < 1024; ++p) {
    vesk::test::texturedTriangle(mesh, 0, 0, 1, 1, p);
    // Starting at 32 instead of 0 makes this a second texture. Each round adds six vertices, so
    // vertex 3 is the first one that belongs to it.
    vesk::test::texturedTriangle(mesh, 32, 0, 1, 1, p);
  }
  TempDir root;
  // The pattern requires "-c", so the two whole textures are not recoloured and the set holds
  // colour-only entries alone.
  root.write("a/mod.ini", "[recolour]\n*-c* = #ff0000\n");
  ModTexturePacks store;
  std::string err;
  const StageReplacements repl = buildWith(store, root, {"a"}, stage, &err);
  EXPECT_EQ(repl.colourOnly.size(), 2047u);
  ASSERT_EQ(repl.sets.size(), 1u);
  EXPECT_EQ(repl.sets[0].size(), 2047u);
  // Variants are numbered from 0 without gaps, so the last of 2047 is 2046.
  EXPECT_EQ(repl.sets[0].back().key, StageReplacements::kColourKeyBase + 2046);
  const std::uint32_t second = vesk::arcadeTextureKey(mesh.vertices[3]);
  // The missing one is the second texture's last palette entry, so the limit cuts off the end of
  // the list and not an arbitrary variant.
  EXPECT_EQ(repl.colourOnly.count(std::uint64_t{second} * 1024 + 1023), 0u) << "the 2048th is dropped";
  EXPECT_EQ(repl.colourOnly.count(std::uint64_t{second} * 1024 + 1022), 1u);
}

TEST(TexturePackStore, LargePicturesAreHalvedUntilTheyFit) {
  TempDir root;
  // The largest picture the reader takes, 4096 wide; the odd last row drops.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(4096) * 101 * 4, 0);
  // Red alternates between 100 and 200 by column, as the width is even. Each 2 x 2 block therefore
  // averages (100 + 200 + 100 + 200) / 4 = 150, a value no single source pixel has, so picking one
  // pixel instead of averaging would fail.
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = (i / 4) % 2 ? 200 : 100, px[i + 3] = 255;
  ASSERT_TRUE(png(root, "big.png", 4096, 101, px));
  ModTexturePacks store;
  const auto img = store.load(root.file("big.png"));
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 2048);
  EXPECT_EQ(img->height, 50);
  EXPECT_EQ(img->rgba[0], 150) << "the mean of four pixels";
  // Compares the returned handles and not the pixels, so an equal picture decoded a second time
  // would not pass.
  EXPECT_EQ(store.load(root.file("big.png")), img) << "decoded once";
}

}  // namespace
