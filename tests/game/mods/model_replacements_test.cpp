// The model step of the texture packs over small packs the tests write:
// game models copied in place of others, OBJ models with their materials
// drawn as game textures, colour-only variants or new pages.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/texture_ids.h"
#include "game/mods/mod_reader.h"
#include "game/mods/texture_pack_store.h"
#include "tests/support/png_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/texture_stage.h"

namespace {

using vesk::ModTexturePacks;
using vesk::StageData;
using vesk::StageReplacements;
using vesk::Vertex;
using vesk::test::TempDir;
namespace vflag = vesk::vflag;

// Creates the parent folders first, so a picture can be written before any other file of its pack.
// A failed ASSERT leaves only this helper; the calling test runs on.
void png(const TempDir& root, const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba) {
  const std::string path = root.file(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(vesk::test::writeLibpngRgba(path, w, h, rgba));
}

// Takes the packs found under root through the store to the finished replacements, and hands back
// through err what was printed to stderr meanwhile. The capture starts before the packs are
// searched for, so messages from that step are included.
StageReplacements build(const TempDir& root, const std::vector<std::string>& order, const StageData& stage,
                        std::string& err) {
  testing::internal::CaptureStderr();
  std::vector<vesk::ModPack> found = vesk::findModPacks({root.path().string()}), active;
  // The outer loop runs over the wanted IDs, so the active list follows the caller's order and not
  // the order of discovery. That order decides which pack wins a model. An ID without a pack is
  // passed over silently.
  for (const std::string& id : order)
    for (const vesk::ModPack& p : found)
      if (p.id == id) active.push_back(p);
  ModTexturePacks store;
  store.setActive(active);
  StageReplacements repl = store.build(stage);
  err = testing::internal::GetCapturedStderr();
  return repl;
}

// Keeps the order of the vertices, so a swap of two corners shows in the comparison.
std::vector<float> positions(const std::vector<Vertex>& vs) {
  std::vector<float> out;
  for (const Vertex& v : vs) out.insert(out.end(), v.pos, v.pos + 3);
  return out;
}

// The triangle (0,0,0), (1,0,0), (0,1,0) with texture corners (0,0), (1,0),
// (0,1), once for each material named.
std::string triangles(const std::vector<std::string>& materials, const std::string& mtl) {
  // The faces share the same three corners, so the results differ by material alone: vertex 3 * n
  // of the built model is the first corner of the n-th material, counted from 0.
  std::string obj = "mtllib " + mtl + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";
  for (const std::string& m : materials) obj += "usemtl " + m + "\nf 1/1 2/2 3/3\n";
  return obj;
}

// A stage with one drawable model, 0x10, and five targets, 0x11 to 0x15, to be replaced. The two
// pages are numbered 7 and 12 but lie at indices 0 and 1, so mixing up number and index would fail
// the test.
StageData pcStage() {
  StageData stage;
  stage.source = vesk::Source::Pc;
  vesk::TextureSet set;
  set.width = set.height = 2;
  set.pages = {std::vector<std::uint8_t>(16, 1), std::vector<std::uint8_t>(16, 2)};
  set.pageNumbers = {7, 12};
  stage.textureSets = {set};
  vesk::Mesh& mesh = vesk::test::addStageModel(stage, 0x10, "source").meshes[0];
  vesk::test::texturedTriangle(mesh, 0, 0, 1, 1, 0);
  // A length other than 1 makes the normalising visible: 2 divided by a z scale of -1 is -2, which
  // must come out as -1.
  for (Vertex& v : mesh.vertices) v.nrm[2] = 2;
  vesk::Mesh other = mesh;
  other.variant = 4;  // drawn only with set 4: not copied
  stage.models[0x10].meshes.push_back(other);
  for (std::uint32_t id = 0x11; id <= 0x15; ++id) vesk::test::addStageModel(stage, id, "");
  return stage;
}

TEST(ModelReplacements, PcStageGameCopiesFilesAndPages) {
  TempDir root;
  // Model IDs are hexadecimal here: id = 11 is model 0x11 and game:10 is model 0x10. Two sections
  // cannot be carried out: game:99 names a source the stage lacks, and id = 99 a target it lacks.
  root.write("a/mod.ini",
             "depth = sort\n"
             "[model mirror]\nid = 11\nfile = game:10\nscale = 2, 1, -1\noffset = 0, 0, 3\n"
             "[model]\nid = 12\nfile = models/tri.obj\n"
             "[model]\nid = 14\nfile = game:99\n"
             "[model]\nid = 99\nfile = game:10\n"
             "[model]\nid = 15\nfile = models/broken.obj\n");
  root.write("a/models/tri.obj", triangles({"page_p0012", "paint"}, "tri.mtl"));
  // page_p0012 has no picture and so stands for the game's page. paint brings a picture and a
  // colour with one part above 1, to reach the upper limit.
  root.write("a/models/tri.mtl", "newmtl page_p0012\nKd 1 1 1\nnewmtl paint\nKd 0.5 0.25 2\nmap_Kd pic.png\n");
  png(root, "a/models/pic.png", 1, 1, {10, 20, 30, 255});
  // The ending _o12 claims model 0x12 as well, in competition with the [model] section above.
  root.write("a/models/same_o12.obj", triangles({"paint"}, "tri.mtl"));
  root.write("a/models/other_o13.obj", triangles({"page_p0007"}, "other.mtl"));
  root.write("a/models/other.mtl", "newmtl page_p0007\nmap_Kd page.png\n");
  png(root, "a/models/page.png", 2, 2, std::vector<std::uint8_t>(16, 9));
  // The word in place of a number makes the reader refuse the file, and the next file, also for
  // 0x15, must then take its place.
  root.write("a/models/broken.obj", "v 0 zero 0\nf 1 2 3\n");
  root.write("a/models/fine_o15.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  root.write("b/mod.ini", "[model]\nid = 12\nfile = game:10\n");
  std::string err;
  const StageReplacements repl = build(root, {"a", "b"}, pcStage(), err);

  // 0x11: the game model 0x10 scaled, turned by nothing, moved and mirrored.
  const std::vector<Vertex>& mirror = repl.models.at(0x11);
  ASSERT_EQ(mirror.size(), 3u) << "the mesh of another texture set is not copied";
  // Corner (1,0,0) becomes (2,0,3) and (0,1,0) becomes (0,1,3). One negative scale turns the
  // winding round, and the swap of the last two corners turns it back.
  EXPECT_EQ(positions(mirror), (std::vector<float>{0, 0, 3, 0, 1, 3, 2, 0, 3})) << "corners 2 and 3 swapped";
  EXPECT_FLOAT_EQ(mirror[0].nrm[2], -1) << "the normal divided by the scale, normalised";
  EXPECT_EQ(mirror[0].flags, vflag::TEXTURED) << "the game's own vertex fields stay";

  // 0x12: a's [model] file wins over its own models folder and over pack b.
  const std::vector<Vertex>& tri = repl.models.at(0x12);
  // Six vertices can only come from tri.obj with its two materials; same_o12.obj and the copy from
  // pack b would each give three.
  ASSERT_EQ(tri.size(), 6u);
  EXPECT_EQ(tri[0].layer, 1) << "page_p0012 without a picture draws page 12";
  EXPECT_EQ(tri[0].flags, vflag::TEXTURED | vflag::DOUBLESIDED);
  EXPECT_EQ((std::vector<std::uint16_t>(tri[0].rect, tri[0].rect + 4)), (std::vector<std::uint16_t>{0, 0, 2, 2}));
  // Corners are multiplied by the page size and v is flipped: u 1 gives 1 * 2 = 2, v 1 gives (1 -
  // 1) * 2 = 0, and v 0 gives 2.
  EXPECT_FLOAT_EQ(tri[1].uv[0], 2);
  EXPECT_FLOAT_EQ(tri[2].uv[1], 0);
  EXPECT_FLOAT_EQ(tri[0].uv[1], 2);
  // The OBJ has no normals, so this one comes from the corners: (1,0,0) x (0,1,0) points along +z.
  EXPECT_FLOAT_EQ(tri[0].nrm[2], 1);
  // The painted material: a new page after the set's two.
  EXPECT_EQ(tri[3].layer, 2);
  EXPECT_EQ(tri[3].flags, vflag::TEXTURED | vflag::DOUBLESIDED);
  // The colour is scaled to 255, cut to a whole number and limited: 0.5 gives 127, 0.25 gives 63,
  // and 2 stops at 255.
  EXPECT_EQ((std::vector<std::uint8_t>(tri[3].color, tri[3].color + 4)), (std::vector<std::uint8_t>{127, 63, 255, 255}));
  // Measured on the material's own 1 by 1 picture, not on the set's 2 by 2 pages.
  EXPECT_FLOAT_EQ(tri[4].uv[0], 1);
  // 0x13: a page picture that differs from the page is a page of its own.
  EXPECT_EQ(repl.models.at(0x13)[0].layer, 3);
  ASSERT_EQ(repl.sets.size(), 1u);
  ASSERT_EQ(repl.sets[0].size(), 2u);
  // The key of a new page equals the layer its vertices name: 2 for pic.png and 3 for page.png,
  // following the set's layers 0 and 1.
  EXPECT_EQ(repl.sets[0][0].key, 2u);
  EXPECT_EQ(repl.sets[0][1].key, 3u);
  EXPECT_EQ(repl.pictures.at(static_cast<std::size_t>(repl.sets[0][1].picture))->rgba, std::vector<std::uint8_t>(16, 9));

  EXPECT_FALSE(repl.models.count(0x14));
  EXPECT_FALSE(repl.models.count(0x99));
  // 0x15: the broken [model] file leaves the ID to the models folder's file.
  ASSERT_EQ(repl.models.count(0x15), 1u);
  // fine_o15.obj names no material, and its triangles come out white.
  EXPECT_EQ((std::vector<std::uint8_t>(repl.models.at(0x15)[0].color, repl.models.at(0x15)[0].color + 4)),
            (std::vector<std::uint8_t>{255, 255, 255, 255}));
  for (const std::uint32_t id : {0x11u, 0x12u, 0x13u, 0x15u}) EXPECT_EQ(repl.modelDepth.at(id), 1) << id;

  EXPECT_NE(err.find("mods: PC stage 0: model 11 drawn as game model 10 (1 triangles)\n"), std::string::npos) << err;
  EXPECT_NE(err.find("mods: PC stage 0: model 14: game:99 is not in this stage (left as it is)\n"), std::string::npos);
  EXPECT_NE(err.find("mods: PC stage 0: model 12 from " + root.file("a/models/tri.obj") + " (2 triangles, 2 materials)\n"),
            std::string::npos);
  EXPECT_NE(err.find("(model 15 left as it is)\n"), std::string::npos);
  // The four are 11, 12, 13 and 15; the failed sections are not counted.
  EXPECT_NE(err.find("4 models\n"), std::string::npos);
}

TEST(ModelReplacements, ArcadeMaterialsOfGameTexturesAndColourOnlyPictures) {
  StageData stage;
  stage.source = vesk::Source::Arcade;
  stage.textureSets = {vesk::test::arcadeTextureSet()};
  stage.textureSets[0].pages[0][1] = 7;
  vesk::Mesh& mesh = vesk::test::addStageModel(stage, 0x20, "door").meshes[0];
  vesk::test::texturedTriangle(mesh, 0, 0, 4, 4, 3);
  // Both triangles show the same rectangle, but only this one uses palette entry 5. A material
  // ending in -c5 must therefore take its luma row and translucency from here.
  vesk::test::texturedTriangle(mesh, 0, 0, 4, 4, 5, 9, vflag::TEXTURED | vflag::TRANSLUCENT);
  vesk::test::addStageModel(stage, 0x30, "");
  vesk::TexEntry e = vesk::listStageTextures(stage, true).at(0);
  const std::string id = e.id;
  // With the entry and luma row of the second triangle, textureRgba gives the picture that belongs
  // to the -c5 name; it is written out below as same.png.
  e.palette = 5;
  e.lumaBase = 9;
  vesk::ReplImage exported;
  ASSERT_TRUE(vesk::textureRgba(stage, e, exported));

  TempDir root;
  // The second name differs in the case of its prefix and has an x after the entry number, and
  // must still find the same texture.
  root.write("p/models/x_o30.obj", triangles({"tex_" + id + "-c5", "TEX_" + id + "-c5x", "glow", "plain"}, "x.mtl"));
  root.write("p/models/x.mtl", "newmtl tex_" + id + "-c5\n" + "newmtl TEX_" + id + "-c5x\nmap_Kd same.png\n" +
                                   "newmtl glow\nKd 0.5 1 -1\nmap_Kd glow.png\nnewmtl plain\nKd 1 0.5 0\n");
  png(root, "p/models/same.png", 4, 4, exported.rgba);
  png(root, "p/models/glow.png", 1, 1, {1, 2, 3, 255});
  std::string err;
  const StageReplacements repl = build(root, {"p"}, stage, err);
  const std::vector<Vertex>& v = repl.models.at(0x30);
  ASSERT_EQ(v.size(), 12u);
  // Indices 0 and 3 begin the triangles of the first two materials, which must end up alike
  // whether or not a picture is given.
  for (const std::size_t t : {0u, 3u}) {
    EXPECT_EQ(v[t].pal, 5) << t;
    EXPECT_EQ(v[t].color[3], 9) << "the luma row of entry 5";
    EXPECT_EQ(v[t].flags, vflag::TEXTURED | vflag::TRANSLUCENT | vflag::DOUBLESIDED);
    EXPECT_EQ((std::vector<std::uint16_t>(v[t].rect, v[t].rect + 4)), (std::vector<std::uint16_t>{0, 0, 4, 4}));
    EXPECT_FLOAT_EQ(v[t + 1].uv[0], 4) << "texture corners times the texture's size";
    EXPECT_FLOAT_EQ(v[t].uv[1], 4);
    EXPECT_EQ(v[t].lodCoef, 0) << "the game's texture itself";
  }
  // glow: a colour-only variant of its own; plain: only a colour.
  EXPECT_EQ(v[6].flags, vflag::TEXTURED | vflag::DOUBLESIDED);
  EXPECT_EQ(v[6].lodCoef, 32) << "variant 0";
  EXPECT_EQ(v[6].pal, 0xFFFF);
  // Arcade colours run to 31 here: 0.5 gives 15, 1 gives 31, and -1 is raised to 0.
  EXPECT_EQ((std::vector<std::uint8_t>(v[6].color, v[6].color + 4)), (std::vector<std::uint8_t>{15, 31, 0, 0}));
  EXPECT_EQ(v[9].flags, vflag::DOUBLESIDED);
  EXPECT_EQ((std::vector<std::uint8_t>(v[9].color, v[9].color + 4)), (std::vector<std::uint8_t>{31, 15, 0, 0}));
  EXPECT_EQ(repl.colourOnly.size(), 1u);
  // The model ID stands above the low 16 bits, and the final 2 equals glow's place among the
  // materials, counted from 0.
  EXPECT_EQ(repl.colourOnly.begin()->first, (1ull << 63) + 0x30ull * 65536 + 2);
  ASSERT_EQ(repl.pictures.size(), 1u) << "the byte-exact export adds nothing";
  ASSERT_EQ(repl.sets.size(), 1u);
  ASSERT_EQ(repl.sets[0].size(), 1u);
  // glow is variant 0, so its key is the base itself.
  EXPECT_EQ(repl.sets[0][0].key, StageReplacements::kColourKeyBase);
  EXPECT_EQ(repl.sets[0][0].reference, -1);
  EXPECT_EQ(repl.modelDepth.at(0x30), 0) << "auto: replaced models with the depth buffer";
}

}  // namespace
