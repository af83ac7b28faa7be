/*
 * Writes model files with the helpers from pc_writers.h, reads them with readRbhObjects and turns
 * the raw objects into meshes with buildPcModel. The reader fills a list of objects and the set of
 * texture pages they use; that set, as a sorted list, is what the builder needs to give each
 * vertex its layer. Files are made and read in two forms, and the number given to the reader has
 * to match the flag given to rbhFile: 12 for true, 8 for false. The last test sends damaged files
 * down the same path.
 */
#include "assets/rbh_model.h"

#include <gtest/gtest.h>

#include "tests/support/fuzz_budget.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::RbhGroup;
using vesk::test::RbhObject;
using vesk::test::RbhPoly;
using vesk::test::RbhRecord;
using vesk::test::TempDir;
namespace t = vesk::test;

// Six vertices with differing positions, so a coordinate in the result tells which index was used,
// and any index from 6 on is out of range.
const std::vector<std::array<float, 3>> kVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 2}, {5, 5, 5}};

RbhPoly tri(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t page) {
  RbhPoly p;
  p.v[0] = a, p.v[1] = b, p.v[2] = c;
  p.page = page;
  return p;
}

// Makes a record with a single group. firstVertex is added to every vertex index of its polygons,
// and colours stays empty unless the caller fills it.
RbhRecord record(int kind, std::vector<RbhPoly> polys, std::uint32_t firstVertex = 0, std::uint16_t attributes = 0) {
  RbhRecord r;
  r.firstVertex = firstVertex;
  RbhGroup g;
  g.kind = kind;
  g.attributes = attributes;
  g.polys = std::move(polys);
  r.groups.push_back(g);
  return r;
}

struct Read {
  bool ok = false;
  std::vector<vesk::RawObject> objects;
  std::set<std::uint16_t> pages;
  std::string error;
};

// Rewrites the same m.rbh on each call, so error texts can be compared against one fixed path. A
// null wanted set reads every object.
Read read(const TempDir& dir, const std::string& bytes, int form, const std::set<std::uint32_t>* wanted = nullptr) {
  const std::string path = dir.write("m.rbh", bytes);
  Read r;
  r.ok = vesk::readRbhObjects(path, form, wanted, r.objects, r.pages, r.error);
  return r;
}

TEST(PiffContainer, ChunksAndBodies) {
  TempDir dir;
  const std::string path = dir.file("m.rbh");
  // An unknown chunk and a chunk of size 0 between the two BODY chunks.
  const std::string between = t::rbhFile({{1, 0xFFFF, {record(2, {tri(0, 1, 2, 9)})}}}, kVertices, true,
                                         {{"JUNK", "0123456789"}, {"NULL", ""}});
  // The walk over the chunks has to step past the one of size 0 and skip both unknown names to
  // reach the second BODY.
  Read r = read(dir, between, 12);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.objects.size(), 1u);
  EXPECT_EQ(r.objects[0].polys[0].pos[1][0], 1.0f) << "BODY 2 is the second BODY chunk";
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
  };
  // The first case gives its length because the literal holds zero bytes and would otherwise end
  // after PIFF. It is a complete header with nothing behind it, so the form is accepted and the
  // BODY chunks are what is missing.
  const Case cases[] = {
      {"exactly 12 bytes", std::string("PIFF\0\0\0\0RBHF", 12), ": missing BODY chunks"},
      {"one BODY", t::piffFile("RBHF", {{"BODY", std::string(8, '\0')}}), ": missing BODY chunks"},
      {"VVTP form", t::piffFile("VVTP", {}), ": not an RBHF file"},
      {"no magic", "RIFF\0\0\0\0RBHF", ": not an RBHF file"},
      {"short", "PIFF", ": not an RBHF file"},
  };
  for (const Case& c : cases) {
    Read bad = read(dir, c.bytes, 12);
    EXPECT_FALSE(bad.ok) << c.what;
    EXPECT_EQ(bad.error, path + c.text) << c.what;
  }
  // A file that cannot be opened has its own message, with the path at the end rather than in
  // front.
  Read missing;
  EXPECT_FALSE(vesk::readRbhObjects(dir.file("none.rbh"), 12, nullptr, missing.objects, missing.pages, missing.error));
  EXPECT_EQ(missing.error, "cannot open " + dir.file("none.rbh"));
}

TEST(RbhObjects, DirectoryRecordsAndPolygons) {
  TempDir dir;
  RbhPoly quad;
  quad.v[0] = 0, quad.v[1] = 1, quad.v[2] = 2, quad.v[3] = 3;
  quad.page = 40;
  quad.uv[2][0] = 255;
  // In a group of kind 0 the page field is an index into the record's colours, not a texture page.
  // The top byte of a colour is dropped, so 0x11223344 reads as 0x223344.
  RbhRecord flat = record(0, {tri(0, 1, 2, 0), tri(0, 1, 2, 1), tri(0, 1, 2, 60000)}, 0, 0x200);
  flat.colours = {0x11223344, 0};  // index 0: 0x223344; 1: black, drawn 0x080808; 60000: outside BODY 1
  // Object 10 has four polygons, of which the one using vertex 9 goes, leaving 3. Its quad counts
  // from vertex 1, so indices 0 to 3 stand for vertices 1 to 4.
  const std::vector<RbhObject> objects = {
      {10, 0xFFFF, {record(2, {tri(0, 1, 2, 12), tri(0, 1, 9, 13), tri(3, 4, 5, 14)}), record(4, {quad}, 1)}},
      {11, 0xFFFF, {flat}},
      {12, 0xFFFE, {record(2, {tri(0, 1, 2, 77)})}},  // ends the directory
      {13, 0xFFFF, {record(2, {tri(0, 1, 2, 78)})}},
  };
  Read r = read(dir, t::rbhFile(objects, kVertices, true), 12);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.objects.size(), 2u);
  const auto& a = r.objects[0];
  EXPECT_EQ(a.id, 10u);
  ASSERT_EQ(a.polys.size(), 3u) << "the polygon with vertex 9 is dropped, both records read in order";
  EXPECT_EQ(a.polys[0].page, 12);
  EXPECT_EQ(a.polys[1].page, 14);
  EXPECT_EQ(a.polys[1].pos[2][2], 5.0f);
  EXPECT_EQ(a.polys[2].count, 4);
  EXPECT_EQ(a.polys[2].pos[0][0], 1.0f) << "the second record starts at vertex 1";
  // Texture coordinates stay in the file's units, 0 to 255, and are not scaled to 1.
  EXPECT_EQ(a.polys[2].uv[2][0], 255.0f);
  EXPECT_TRUE(a.polys[2].textured);
  // 13 is absent because its polygon was dropped, 77 and 78 because reading stopped before them,
  // and 0, 1 and 60000 because they are colour indices.
  EXPECT_EQ(r.pages, (std::set<std::uint16_t>{12, 14, 40}));
  const auto& b = r.objects[1];
  ASSERT_EQ(b.polys.size(), 3u);
  EXPECT_FALSE(b.polys[0].textured);
  // The attributes of the group are passed on to each of its polygons.
  EXPECT_EQ(b.polys[0].bits, 0x200);
  EXPECT_EQ(b.polys[0].colour, 0x223344u);
  EXPECT_EQ(b.polys[1].colour, 0x080808u);
  EXPECT_EQ(b.polys[2].colour, 0x080808u);
}

TEST(RbhObjects, UnknownKindFailsOnlyWhenRead) {
  TempDir dir;
  const std::vector<RbhObject> objects = {{5, 0xFFFF, {record(2, {tri(0, 1, 2, 3)})}},
                                          {6, 0xFFFF, {record(3, {tri(0, 1, 2, 3)})}}};
  const std::string bytes = t::rbhFile(objects, kVertices, false);
  Read all = read(dir, bytes, 8);
  EXPECT_FALSE(all.ok);
  EXPECT_EQ(all.error, dir.file("m.rbh") + ": unknown polygon group kind 3");
  EXPECT_EQ(all.objects.size(), 1u) << "objects read before the failure stay";
  // With a wanted set the groups of other objects are not looked at, so the unknown kind in object
  // 6 does no harm.
  const std::set<std::uint32_t> five = {5};
  Read some = read(dir, bytes, 8, &five);
  ASSERT_TRUE(some.ok) << some.error;
  ASSERT_EQ(some.objects.size(), 1u);
  EXPECT_EQ(some.objects[0].id, 5u);
}

TEST(RbhObjects, DamagedOffsetsDropObjectsQuietly) {
  TempDir dir;
  // A group claiming more polygons than BODY 1 holds drops its object;
  // a group of 0 polygons is passed over.
  RbhRecord overrun = record(2, {tri(0, 1, 2, 3)});
  // Writes a count of 5000 into the group although only one polygon follows it.
  overrun.groups[0].countOverride = 5000;
  RbhRecord empty = record(2, {});
  RbhRecord good = record(2, {tri(0, 1, 2, 8)});
  const std::vector<RbhObject> objects = {{1, 0xFFFF, {overrun}}, {2, 0xFFFF, {empty}}, {3, 0xFFFF, {empty, good}}};
  Read r = read(dir, t::rbhFile(objects, kVertices, true), 12);
  ASSERT_TRUE(r.ok) << r.error;
  // Object 2 has no polygons at all and is left out. Object 3 stays because its second record has
  // one, so an empty group must not end the reading of an object.
  ASSERT_EQ(r.objects.size(), 1u);
  EXPECT_EQ(r.objects[0].id, 3u);
  // Page 3 of the dropped object must not be listed either.
  EXPECT_EQ(r.pages, (std::set<std::uint16_t>{8}));
}

TEST(RbhModel, MeshesOfAnObject) {
  vesk::RawObject o;
  o.id = 77;
  vesk::RawPoly quad;
  quad.count = 4;
  quad.textured = true;
  quad.page = 40;
  // The fourth corner is lifted to z = 1, so the quad is not flat and its two halves have
  // different normals: A B C gives z = 1, while A C D would give 4 / sqrt(24), about 0.82. The
  // loop below can thus tell which one was used.
  const float corners[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 1}};
  for (int c = 0; c < 4; ++c)
    for (int j = 0; j < 3; ++j) quad.pos[c][j] = corners[c][j];
  quad.uv[3][1] = 9;
  quad.bits = 0x80;  // half-transparent, drawn plain without VESK_PC_HALF_ALPHA
  vesk::RawPoly flat;
  flat.count = 3;
  flat.page = 12;
  flat.colour = 0x102030;
  flat.bits = 0x200;
  // Puts the corners at 1 on the x, y and z axis in turn, so the normal is (1, 1, 1) / sqrt(3),
  // about 0.57735 in each part.
  for (int c = 0; c < 3; ++c) flat.pos[c][c] = 1;
  o.polys = {quad, flat};
  vesk::StageData stage;
  // A layer is the place of the page in this list: 40 is at index 1, 12 at index 0.
  vesk::buildPcModel(stage, {12, 40}, o);
  ASSERT_EQ(stage.models.count(77), 1u);
  const vesk::Model& m = stage.models[77];
  EXPECT_EQ(m.id, 77u);
  EXPECT_EQ(m.textureSet, -1);
  ASSERT_EQ(m.meshes.size(), 1u);
  const auto& v = m.meshes[0].vertices;
  // The quad becomes two triangles of 6 vertices in all, and the flat polygon adds 3.
  ASSERT_EQ(v.size(), 9u);
  // A B C, then A C D, all with the normal of A B C.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].pos[0], corners[order[i]][0]) << i;
    EXPECT_EQ(v[i].pos[2], corners[order[i]][2]) << i;
    EXPECT_EQ(v[i].nrm[2], 1.0f) << i;
    EXPECT_EQ(v[i].layer, 1) << i;
    EXPECT_EQ(v[i].flags, vesk::vflag::TEXTURED) << i;
    EXPECT_EQ(v[i].pal, 0xFFFF);
    EXPECT_EQ(v[i].rect[2], 256);
  }
  // Vertex 5 is the quad's last corner, the one that was given the coordinate 9.
  EXPECT_EQ(v[5].uv[1], 9.0f);
  EXPECT_EQ(v[6].layer, 0) << "the colour index 12 is looked up as a page";
  EXPECT_EQ(v[6].flags, vesk::vflag::DOUBLESIDED);
  EXPECT_EQ(v[6].color[0], 0x10);
  EXPECT_EQ(v[6].color[2], 0x30);
  EXPECT_EQ(v[6].color[3], 255);
  EXPECT_NEAR(v[6].nrm[0], 0.57735f, 1e-5);
  EXPECT_EQ(m.boundsMax[0], 2.0f);
  EXPECT_EQ(m.boundsMax[2], 1.0f);
  // A second object of the same id adds meshes.
  vesk::buildPcModel(stage, {12, 40}, o);
  // Models are keyed by id, and a repeated id appends its meshes to the model already there
  // instead of replacing it.
  EXPECT_EQ(stage.models[77].meshes.size(), 2u);
}

// Mutated model files: the reader fails with one of its texts or reads
// what lies inside BODY 1, and the model builder takes whatever it read.
// VESK_FUZZ_SECONDS makes the loop as long as wanted.
TEST(RbhObjects, MutatedFilesFailCleanly) {
  TempDir dir;
  RbhPoly quad;
  quad.page = 3;
  RbhRecord mixed = record(2, {tri(0, 1, 2, 4), tri(2, 3, 4, 5)});
  RbhGroup flat;
  flat.kind = 1;
  flat.polys = {quad};
  mixed.groups.push_back(flat);
  mixed.colours = {0x123456, 0x654321};
  const std::string seeds[] = {
      t::rbhFile({{1, 0xFFFF, {mixed, record(4, {quad})}}, {2, 0xFFFF, {record(0, {tri(0, 1, 2, 1)})}}}, kVertices, true),
      t::rbhFile({{1817, 0xFFFF, {mixed}}, {300, 0xFFFF, {record(4, {quad}, 1)}}}, kVertices, false),
  };
  const std::string path = dir.file("m.rbh");
  // The fixed seed gives the same sequence of mutations in every run, so a failing round can be
  // repeated.
  std::mt19937 rng(3);
  t::FuzzBudget budget(1000);
  while (budget.next()) {
    // The seed file also decides the form passed to the reader below: index 0 was written for 12,
    // index 1 for 8.
    const std::size_t which = rng() % std::size(seeds);
    std::string bytes = seeds[which];
    t::mutate(bytes, rng, 6);
    dir.write("m.rbh", bytes);
    std::vector<vesk::RawObject> objects;
    std::set<std::uint16_t> pages;
    std::string error;
    if (!vesk::readRbhObjects(path, which == 0 ? 12 : 8, nullptr, objects, pages, error)) {
      // "cannot open" is not accepted, as the file was written just before. The kind number may be
      // anything after a mutation, so only the text in front of it is compared; rfind from
      // position 0 matches at the start alone.
      const bool known = error == path + ": not an RBHF file" || error == path + ": missing BODY chunks" ||
                         error.rfind(path + ": unknown polygon group kind ", 0) == 0;
      ASSERT_TRUE(known) << error;
    }
    vesk::StageData stage;
    const std::vector<std::uint16_t> list(pages.begin(), pages.end());
    // Runs after a failed read too, since objects read before the failure stay in the list and
    // must still be fit to build.
    for (const auto& o : objects) {
      // The reader leaves out objects without polygons, so the builder is never handed an empty
      // one here.
      ASSERT_FALSE(o.polys.empty());
      vesk::buildPcModel(stage, list, o);
    }
  }
}

}  // namespace
