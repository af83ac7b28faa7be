/*
 * Writes small OBJ files and material libraries to a temporary folder, reads them through the
 * model reader and checks the outcome. The fixture turns a read into one short string, "ok" or the
 * error without its path, and keeps the model for closer checks. Since a read replaces that model,
 * a test has to look at it before it reads again. The cases cover face indexes, materials and
 * their pictures, repeated libraries, the choice of reader by file name, and the limits on size
 * and triangles.
 */
#include "assets/obj_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/imported_models.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::ImportModel;
using vesk::test::TempDir;

class ObjImport : public testing::Test {
 protected:
  // "ok" or the error without the path; the model in model_.
  std::string read(const std::string& name, const std::string& text) {
    return readPath(dir_.write(name, text));
  }
  // The model is emptied first, so nothing from an earlier read can pass for a result of this one.
  // Success and an empty error text must go together, and an error must start with the path.
  std::string readPath(const std::string& path) {
    model_ = {};
    std::string error;
    const bool ok = vesk::readModelFile(path, model_, error);
    EXPECT_EQ(ok, error.empty()) << error;
    if (ok) return "ok";
    EXPECT_EQ(error.rfind(path, 0), 0u) << error;
    // substr throws if it starts beyond the end of the string, so the start is capped for an error
    // shorter than the path.
    return error.substr(std::min(error.size(), path.size()));
  }
  // Both lists are flat, in triangle and corner order: three floats a corner here and two for the
  // uvs. A quad gives two triangles, so 18 and 12 floats.
  std::vector<float> positions() const { return vesk::test::cornerPositions(model_); }
  std::vector<float> uvs() const { return vesk::test::cornerUvs(model_); }

  TempDir dir_;
  ImportModel model_;
};

// The corners of a unit square in order around it, so that a quad face can name them as 1 2 3 4.
const char* kFourVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

TEST_F(ObjImport, FacesAndIndexForms) {
  struct Case {
    std::string text, result;
    std::vector<float> positions, uvs;
  };
  // Three corners with two zeros each, which is what a single triangle gets when its texture
  // coordinates are absent or cannot be used.
  const std::vector<float> none(6, 0.0f);
  // Indexes start at 1, and negative ones count back from the latest line: with three vertices -3
  // is the first and -4 is an error. A bad vertex index fails the file, but a texture index
  // without a coordinate just gives 0, 0. A face of two corners adds no triangle and is no error.
  // 1e99 is refused as a coordinate because it is beyond the range of a float.
  const Case cases[] = {
      // A quad is a fan around its first corner.
      {std::string(kFourVertices) + "f 1 2 3 4\n", "ok", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf -3 -2 -1\r\n", "ok", {0, 0, 0, 1, 0, 0, 0, 1, 0}, none},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/2 3/3\n", "ok", {0, 0, 0, 1, 0, 0, 0, 1, 0}, none},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0 9\nvt 0.5 0.25\nvt 1\nf 1/1/7 2//5 3/-2/1\n", "ok", {0, 0, 0, 1, 0, 0, 0, 1, 0},
       {0.5f, 0.25f, 0, 0, 0.5f, 0.25f}},
      // A coordinate defined after the face line cannot be used.
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\nvt 1 1\n", "ok", {0, 0, 0, 1, 0, 0, 0, 1, 0}, none},
      {"v +1 2 3\nv 1e3 0 0\nv 0 1 -0.5\nf 1 2\nf 3 2 1\n# end\ng group\nvn 0 0 1\n", "ok",
       {0, 1, -0.5f, 1000, 0, 0, 1, 2, 3}, none},
      {"v 0 0 0\nv 1 0 0\nf 1 2 9\n", ": bad face index", {}, {}},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", ": bad face index", {}, {}},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", ": bad face index", {}, {}},
      {"f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", ": bad face index", {}, {}},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 # a comment\n", ": bad face index", {}, {}},
      {"v 0 zero 0\nf 1 1 1\n", ": bad vertex: v 0 zero 0", {}, {}},
      {"v 0 0\n", ": bad vertex: v 0 0", {}, {}},
      {"v 0 1e99 0\n", ": bad vertex: v 0 1e99 0", {}, {}},
      {"v 0 nan 0\n", ": bad vertex: v 0 nan 0", {}, {}},
      {"# nothing\n", ": no faces", {}, {}},
      {"", ": no faces", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read("m.obj", c.text), c.result) << c.text;
    if (c.result != "ok") continue;
    EXPECT_EQ(positions(), c.positions) << c.text;
    EXPECT_EQ(uvs(), c.uvs) << c.text;
    // No case has a usemtl line, and -1 stands for no material.
    for (const ImportModel::Tri& t : model_.tris) EXPECT_EQ(t.material, -1);
  }
}

TEST_F(ObjImport, MaterialLibraries) {
  // The Kd and map_Kd lines before the first newmtl belong to no material, and early.png must not
  // turn up in the results. The name blue is followed by a space and a carriage return, which must
  // not become part of it.
  dir_.write("pack/lib/mats.mtl",
             "Kd 0 0 0\nmap_Kd early.png\n"
             "newmtl red\nKd 1 0 0\nmap_Kd -s 1 1 1 red.png\n"
             "newmtl blue \r\nKd 0 0 0.5\nmap_Kd ../../secret.png\n"
             "newmtl far\nmap_Kd /tmp/far.png\n");
  // This library defines red again without a picture, so red takes the new colour but keeps
  // red.png from the first library.
  dir_.write("pack/more.mtl", "newmtl red\nKd 0.5 0.5 0.5\nnewmtl green\nKd 0 1 0\nmap_Kd sub/g.png\n");
  const std::string obj = std::string(kFourVertices) +
                          "f 1 2 3\n"
                          "usemtl  red\n"
                          "mtllib lib/mats.mtl\n"
                          "mtllib ../outside.mtl\n"
                          "mtllib missing.mtl\n"
                          "f 1 3 4\n"
                          "usemtl blue\n"
                          "f 2 3 4\n"
                          "usemtl ghost\n"
                          "f 1 2 4\n"
                          "mtllib more.mtl\n"
                          "usemtl green\r\n"
                          "f 4 3 2\n";
  dir_.write("outside.mtl", "newmtl red\nKd 0 0 0\n");
  ASSERT_EQ(read("pack/m.obj", obj), "ok");
  ASSERT_EQ(model_.tris.size(), 5u);
  // Materials are numbered as they first appear, in a usemtl or a newmtl line. Red gets 0 from its
  // usemtl, before a library is read; blue and far get 1 and 2 from the library; ghost, which no
  // library defines, gets 3; green gets 4. No face uses far, but it keeps its number.
  const std::vector<int> used = {-1, 0, 1, 3, 4};
  for (std::size_t i = 0; i < used.size(); ++i) EXPECT_EQ(model_.tris[i].material, used[i]) << i;
  const auto& m = model_.materials;
  ASSERT_EQ(m.size(), 5u);
  const std::string folder = dir_.file("pack");
  struct Expect {
    std::string name, picture;
    float colour[3];
  };
  // Picture names resolve against the OBJ's folder; a later library's lines
  // overwrite the fields of a material defined again.
  const Expect expect[] = {
      {"red", folder + "/red.png", {0.5f, 0.5f, 0.5f}},
      {"blue", "", {0, 0, 0.5f}},
      {"far", "", {1, 1, 1}},
      {"ghost", "", {1, 1, 1}},
      {"green", folder + "/sub/g.png", {0, 1, 0}},
  };
  for (std::size_t i = 0; i < m.size(); ++i) {
    EXPECT_EQ(m[i].name, expect[i].name) << i;
    EXPECT_EQ(m[i].picturePath, expect[i].picture) << i;
    // The reader hands back the path alone and leaves the picture itself unset.
    EXPECT_FALSE(m[i].picture) << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m[i].colour[k], expect[i].colour[k]) << i << " " << k;
  }
}

TEST_F(ObjImport, EachLibraryIsReadOnceHoweverOftenItIsNamed) {
  // 40,000 lines that name the OBJ file itself as a library, by two names:
  // read each time, the import would read 40,000 x 40,000 lines.
  dir_.write("pack/mats.mtl", "newmtl red\nKd 1 0 0\n");
  std::string obj = std::string(kFourVertices) + "mtllib mats.mtl\nusemtl red\nf 1 2 3\n";
  for (int i = 0; i < 40000; ++i) obj += i % 2 ? "mtllib self.obj\n" : "mtllib ./self.obj\n";
  obj += "mtllib mats.mtl\nf 1 3 4\n";
  ASSERT_EQ(read("pack/self.obj", obj), "ok");
  ASSERT_EQ(model_.tris.size(), 2u);
  ASSERT_EQ(model_.materials.size(), 1u);
  EXPECT_EQ(model_.materials[0].name, "red");
  EXPECT_EQ(model_.materials[0].colour[0], 1.0f);
  // The second face follows all the library lines, and red must still be the current material
  // there.
  EXPECT_EQ(model_.tris[1].material, 0);
}

TEST_F(ObjImport, DispatchByExtension) {
  const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  EXPECT_EQ(read("upper.OBJ", triangle), "ok");
  EXPECT_EQ(model_.tris.size(), 1u);
  // The text is a valid OBJ, so the refusal rests on the file name alone.
  EXPECT_EQ(read("model.fbx", triangle), ": not an .obj, .gltf or .glb file");
  EXPECT_EQ(read("noextension", triangle), ": not an .obj, .gltf or .glb file");
  // glTF and GLB files go to their reader, which tells them apart by content.
  EXPECT_EQ(read("model.GLTF", "{}"), ": not a glTF 2.0 file (asset.version)");
  EXPECT_EQ(read("model.glb", "not json"), ": not glTF JSON (unexpected character)");
  // file gives a path without writing anything there, so the open fails.
  EXPECT_EQ(readPath(dir_.file("missing.obj")), ": cannot open");
}

TEST_F(ObjImport, FileAndTriangleLimits) {
  // Exactly as many triangles as a model may hold, then one more.
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  const std::string face = "f 1 2 3\n";
  text.reserve(text.size() + face.size() * (vesk::kModelTriangleLimit + 1));
  for (std::size_t i = 0; i < vesk::kModelTriangleLimit; ++i) text += face;
  EXPECT_EQ(read("limit.obj", text), "ok");
  EXPECT_EQ(model_.tris.size(), vesk::kModelTriangleLimit);
  EXPECT_EQ(read("over.obj", text + face), ": more than 1048576 triangles");
  // One face line of many corners passes the limit at once.
  std::string fan = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
  // A fan of n corners gives n - 2 triangles, so this line stands exactly at the limit and the one
  // corner added below takes it over. Corners that all name the same vertex still count as
  // triangles.
  for (std::size_t i = 0; i < vesk::kModelTriangleLimit + 2; ++i) fan += " 1";
  EXPECT_EQ(read("fan.obj", fan + " 1\n"), ": more than 1048576 triangles");

  // A file of exactly 64 MB is read (comments padding it), one byte more is refused.
  std::string big = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n#";
  // The # opens a comment that the padding fills. One byte is left for the newline, which brings
  // the file to exactly the limit.
  big.resize(vesk::kModelFileLimit - 1, 'x');
  big += '\n';
  EXPECT_EQ(read("big.obj", big), "ok");
  big += 'x';
  EXPECT_EQ(read("big.obj", big), ": too large (64 MB at most)");
}

}  // namespace
