/*
 * Builds small stages in memory, exports their models as OBJ and MTL files into a temporary
 * folder, and checks the files in two ways. The text is compared directly, and the OBJ is then
 * read back through readObj, so that writer and reader must agree on materials, pictures and
 * texture corners. Triangles that cannot be exported are mixed in to show that they are dropped
 * without failing the rest.
 */
#include "game/mods/model_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/obj_import.h"
#include "assets/texture_ids.h"
#include "tests/support/temp_dir.h"
#include "tests/support/texture_stage.h"

namespace {

using vesk::StageData;
using vesk::test::TempDir;

TEST(ModelExport, ObjAndMtlReadBackIntoTheSameTriangles) {
  StageData stage;
  stage.source = vesk::Source::Arcade;
  stage.textureSets = {vesk::test::arcadeTextureSet()};
  vesk::Model& model = vesk::test::addStageModel(stage, 0x12, "");
  vesk::Mesh& mesh = model.meshes[0];
  vesk::test::texturedTriangle(mesh, 0, 0, 4, 2, 5);
  vesk::test::texturedTriangle(mesh, 0, 0, 4, 2, 5);
  vesk::test::texturedTriangle(mesh, 0, 0, 4, 2, 2000, 0, 0);  // untextured, outside the palette
  vesk::test::texturedTriangle(mesh, 0, 0, 4, 2, 5);
  vesk::test::texturedTriangle(mesh, 0, 0, 4096, 2, 5);  // too wide: left out
  // With the 4 by 2 rectangle, u = 4 becomes 4 / 4 = 1 on the second corner, and v = 2 becomes 1 -
  // 2 / 2 = 0 on the third, because v is flipped on the way out.
  mesh.vertices[1].uv[0] = 4;
  mesh.vertices[2].uv[1] = 2;
  mesh.vertices.push_back(mesh.vertices[0]);  // an incomplete last triangle
  TempDir out;
  ASSERT_TRUE(vesk::exportStageModel(stage, model, out.path().string()));

  const std::string obj = vesk::test::readAll(out.file("model_o0012.obj"));
  const std::string id = vesk::arcadeHash(stage.textureSets[0], 0, 0, 0, 4, 2);
  const std::string tex = "tex_" + id + "-c5";
  EXPECT_EQ(obj.rfind("# vesk --export-models: model 12 (), arcade models, in its own space (left-handed: x right, y up, "
                      "z forward). docs/modding.md\nmtllib model_o0012.mtl\nusemtl " + tex + "\n",
                      0),
            0u)
      << obj;
  EXPECT_NE(obj.find("vt 1 1\n"), std::string::npos) << "u 4 of 4, v 0 of 2";
  // The third triangle uses the plain colour, so the texture's material has to be named again
  // before the fourth; the MTL file still lists it once.
  EXPECT_NE(obj.find("f 7/7 8/8 9/9\nusemtl " + tex + "\n"), std::string::npos) << obj;
  EXPECT_EQ(vesk::test::readAll(out.file("model_o0012.mtl")),
            "newmtl " + tex + "\nKd 1 1 1\nmap_Kd " + tex + ".png\n\nnewmtl colour_ffffff\nKd 1 1 1\n\n");
  EXPECT_TRUE(std::filesystem::exists(out.file(tex + ".png")));

  vesk::ImportModel back;
  std::string error;
  ASSERT_TRUE(vesk::readObj(out.file("model_o0012.obj"), back, error)) << error;
  // Five triangles and one loose vertex go in; the wide triangle and the loose vertex are dropped,
  // which leaves 4.
  ASSERT_EQ(back.tris.size(), 4u);
  ASSERT_EQ(back.materials.size(), 2u);
  EXPECT_EQ(back.materials[0].name, tex);
  EXPECT_EQ(back.materials[0].picturePath, out.file(tex + ".png"));
  EXPECT_EQ(back.tris[2].material, 1);
  EXPECT_EQ(back.tris[3].material, 0);
  // Corners are stored flat: pos[3] is x of the second corner, uv[2] its u, and uv[5] is v of the
  // third corner.
  EXPECT_FLOAT_EQ(back.tris[0].pos[3], 1);
  EXPECT_FLOAT_EQ(back.tris[0].uv[2], 1);
  EXPECT_FLOAT_EQ(back.tris[0].uv[5], 0);
}

TEST(ModelExport, PcPagesAndColoursAndNothingToWrite) {
  StageData stage;
  stage.source = vesk::Source::Pc;
  vesk::TextureSet set;
  set.width = set.height = 1;
  set.pages = {{1, 2, 3, 255}};
  // The page sits at index 0 but has the number 12, and the material name must carry the number:
  // page_p0012.
  set.pageNumbers = {12};
  stage.textureSets = {set};
  vesk::Model& model = vesk::test::addStageModel(stage, 0x5, "PN_Crate");
  vesk::test::texturedTriangle(model.meshes[0], 0, 0, 1, 1, 0);
  vesk::test::texturedTriangle(model.meshes[0], 0, 0, 1, 1, 0, 0, 0);
  for (std::size_t k = 3; k < 6; ++k) model.meshes[0].vertices[k].color[0] = 255;
  vesk::test::texturedTriangle(model.meshes[0], 0, 0, 1, 1, 0, 0, vesk::vflag::TEXTURED, 3);  // no such page
  TempDir out;
  ASSERT_TRUE(vesk::exportStageModel(stage, model, out.path().string()));
  // PN_Crate with ID 0x5 gives the file name crate_o0005, while an empty name gives model_o and
  // the ID, as in the test above.
  EXPECT_EQ(vesk::test::readAll(out.file("crate_o0005.mtl")),
            "newmtl page_p0012\nKd 1 1 1\nmap_Kd page_p0012.png\n\nnewmtl colour_ff0000\nKd 1 0 0\n\n");
  vesk::ImportModel back;
  std::string error;
  ASSERT_TRUE(vesk::readObj(out.file("crate_o0005.obj"), back, error)) << error;
  EXPECT_EQ(back.tris.size(), 2u);

  vesk::Model& empty = vesk::test::addStageModel(stage, 0x6, "");
  vesk::test::texturedTriangle(empty.meshes[0], 0, 0, 1, 1, 0, 0, vesk::vflag::TEXTURED, 3);
  // The only triangle names a page the set lacks, so nothing remains to write and the export
  // returns false.
  EXPECT_FALSE(vesk::exportStageModel(stage, empty, out.path().string()));
  std::string err;
  EXPECT_EQ(vesk::exportModels(out.path().string(), 1, "", out.file("missing"), {1}, err), -1);
  EXPECT_FALSE(err.empty());
}

}  // namespace
