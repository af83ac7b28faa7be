// The GPU copy of a stage on a real context: ranges, vertex and key buffers
// read back, texture sets, the byte totals.
#include <gtest/gtest.h>

#include "render/gl.h"
#include "render/renderer.h"
#include "tests/support/gl_context.h"

namespace {

using vesk::Mesh;
using vesk::Model;
using vesk::Renderer;
using vesk::StageData;
using vesk::Vertex;

// Every field not set here stays zero from the value initialisation, so a vertex differs from
// another only in its position and sheet word.
Vertex at(float x, float y, float z, std::uint16_t layer = 0) {
  Vertex v{};
  v.pos[0] = x, v.pos[1] = y, v.pos[2] = z;
  v.layer = layer;
  return v;
}

// Triangle t of a mesh has corners (t, 0, 0), (t, 1, 0), (t, 2, 0) and the
// given sheet word.
Mesh triangles(const std::vector<std::uint16_t>& words) {
  Mesh m;
  for (std::size_t t = 0; t < words.size(); ++t)
    for (int k = 0; k < 3; ++k) m.vertices.push_back(at(float(t), float(k), 0, words[t]));
  return m;
}

// Builds the expected 16 floats of one triangle: four corners of x, y, z and a fourth float that
// is 0, except that the first corner's holds the mode (index 3). It needs at least one corner, and
// a full key needs four.
std::vector<float> key(std::initializer_list<std::array<float, 3>> corners, float mode) {
  std::vector<float> k;
  for (const auto& c : corners) k.insert(k.end(), {c[0], c[1], c[2], 0});
  k[3] = mode;
  return k;
}

TEST(RendererSortKeys, ModesRecordsAndQuadNeighbours) {
  // The sort mode sits in bits 1 and 2 of the sheet word, and bits 3 and 4 say which neighbour
  // holds the other half of a quad. A mode 1 triangle with bit 3 is thus the word 2 + 8 = 10.
  constexpr std::uint16_t mode1 = 1 << 1, mode2 = 2 << 1, nextHalf = 8, prevHalf = 16;
  // Triangles 0 and 1 have mode 0, while 2 with 3 and 4 with 5 form two quads whose halves point
  // at each other.
  Mesh m = triangles({0, 0, mode1 | nextHalf, mode2 | prevHalf, mode1 | nextHalf, prevHalf | mode2});
  Mesh::SortKey rec;
  // The 9s in the record's corners occur in no vertex of the mesh, so a key that shows them can
  // only have come from the record.
  rec.firstTriangle = 1;
  rec.mode = 2;
  for (int c = 0; c < 4; ++c) rec.corners[c][0] = 9, rec.corners[c][1] = float(c);
  m.sortKeys = {rec};  // triangle 0 has no record

  std::vector<float> out;
  Renderer::sortKeysOf(m, m.vertices.size(), out, false);
  ASSERT_EQ(out.size(), 6u * 16);
  auto keyOf = [&](int t) { return std::vector<float>(out.begin() + 16 * t, out.begin() + 16 * (t + 1)); };
  EXPECT_EQ(keyOf(0), std::vector<float>(16, 0)) << "mode 0 without a record";
  EXPECT_EQ(keyOf(1), key({{9, 0, 0}, {9, 1, 0}, {9, 2, 0}, {9, 3, 0}}, 2)) << "mode 0 takes its record";
  EXPECT_EQ(keyOf(2), key({{2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {3, 2, 0}}, 1)) << "bit 3: the next triangle's third vertex";
  EXPECT_EQ(keyOf(3), key({{3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {2, 1, 0}}, 2)) << "bit 4: the previous triangle's second";
  EXPECT_EQ(keyOf(5), key({{5, 0, 0}, {5, 1, 0}, {5, 2, 0}, {4, 1, 0}}, 2));

  // Bit 3 on the last triangle and bit 4 on the first fall back to C.
  Mesh edge = triangles({mode1 | prevHalf, mode2 | nextHalf});
  // Emptied before each call, since the checks below count their offsets from the start of the
  // vector.
  out.clear();
  Renderer::sortKeysOf(edge, 6, out, false);
  EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 16), key({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 2, 0}}, 1));
  EXPECT_EQ(std::vector<float>(out.begin() + 16, out.end()), key({{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 2, 0}}, 2));

  // Nearest: every triangle mode 1 with its own corners; a partial count.
  out.clear();
  // Seven vertices hold two whole triangles (7 / 3 = 2) and the odd one gets no key. Triangle 1
  // has a mode 2 record, yet with the last argument true it gets mode 1 and its own corners, the
  // third repeated as the fourth.
  Renderer::sortKeysOf(m, 7, out, true);
  ASSERT_EQ(out.size(), 2u * 16);
  EXPECT_EQ(std::vector<float>(out.begin() + 16, out.end()), key({{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 2, 0}}, 1));
}

TEST(RendererBytes, EstimatesOfTexturesAndVertices) {
  StageData s;
  vesk::TextureSet arcade;
  arcade.arcade = true;
  arcade.width = 2048, arcade.height = 1024;
  arcade.pages.resize(2);
  vesk::TextureSet pc;
  pc.width = 256, pc.height = 256;
  pc.pages.resize(3);
  pc.altPages.resize(3);
  s.textureSets = {arcade, pc};
  s.models[1].meshes.push_back(triangles({0, 0}));
  Mesh released;
  // A mesh whose vertices are gone still counts by this number: 52 x (6 + 9) = 780 bytes.
  released.keptVertexCount = 9;
  s.models[2].meshes.push_back(released);
  // Arcade pages count one byte a texel. The PC set has 3 pages and 3 alternates at 16 / 3 bytes a
  // texel, which is 4 bytes times the 4 / 3 of a full mip chain; multiplying before dividing keeps
  // it whole: 65536 x 6 x 16 / 3 = 2097152.
  EXPECT_EQ(Renderer::textureBytesOf(s), 2048u * 1024 * 2 + 43008 + 256u * 256 * 6 * 16 / 3);
  EXPECT_EQ(Renderer::vertexBytesOf(s), 52u * (6 + 9));
}

class RendererStage : public vesk::test::GlTest {
 protected:
  // The base class goes first because loading the GL functions needs a current context. The
  // renderer's init is not called; these tests only upload and read back, they draw nothing.
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    getBufferSubData = reinterpret_cast<PFNGLGETBUFFERSUBDATAPROC>(SDL_GL_GetProcAddress("glGetBufferSubData"));
    getTexImage = reinterpret_cast<PFNGLGETTEXIMAGEPROC>(SDL_GL_GetProcAddress("glGetTexImage"));
    ASSERT_TRUE(getBufferSubData && getTexImage);
    r.makeSpareTextures();
  }
  // GL keeps an error until it is read, so this one check after the shutdown covers the test's own
  // calls, its uploads and the deletions.
  void TearDown() override {
    r.shutdown();
    EXPECT_EQ(gl::GetError(), GLenum(GL_NO_ERROR));
  }
  // The offset is in bytes but the count is in elements of T. The range must lie inside the
  // buffer, or GL raises an error and the result stays zeros.
  template <typename T>
  std::vector<T> buffer(GLenum target, unsigned name, std::size_t offset, std::size_t count) {
    std::vector<T> out(count);
    gl::BindBuffer(target, name);
    getBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(count * sizeof(T)), out.data());
    gl::BindBuffer(target, 0);
    return out;
  }
  GLint bufferSize(GLenum target, unsigned name) {
    auto getParam = reinterpret_cast<PFNGLGETBUFFERPARAMETERIVPROC>(SDL_GL_GetProcAddress("glGetBufferParameteriv"));
    // Starts at -1 so that a failed query can't pass for an empty buffer's size of 0.
    GLint size = -1;
    gl::BindBuffer(target, name);
    getParam(target, GL_BUFFER_SIZE, &size);
    gl::BindBuffer(target, 0);
    return size;
  }
  Renderer r;
  PFNGLGETBUFFERSUBDATAPROC getBufferSubData = nullptr;
  PFNGLGETTEXIMAGEPROC getTexImage = nullptr;
};

TEST_F(RendererStage, UploadOnceEmptyStagesAndClampedTotals) {
  StageData empty;
  r.upload(empty);
  const Renderer::GpuStage* g = r.gpuStage(empty);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, g->vbo), 0);
  EXPECT_EQ(bufferSize(GL_TEXTURE_BUFFER, g->sortKeyBuffer), 64) << "at least 16 floats";

  StageData s;
  s.models[3].meshes.push_back(triangles({0}));
  vesk::TextureSet pc;
  pc.width = pc.height = 4;
  pc.pages.assign(2, std::vector<std::uint8_t>(64, 200));
  s.textureSets.push_back(pc);
  r.upload(s);
  const auto tb = r.textureBytes, vb = r.vertexBytes;
  // The empty stage is still uploaded at this point, so the exact totals also show that it added
  // nothing.
  EXPECT_EQ(vb, 52u * 3);
  // 4 x 4 x 2 x 16 = 512, and 512 / 3 is cut to 170.
  EXPECT_EQ(tb, 4u * 4 * 2 * 16 / 3);
  const Renderer::GpuStage* first = r.gpuStage(s);
  // A second upload of the same stage must keep the GPU copy and not count its bytes twice.
  r.upload(s);
  EXPECT_EQ(r.gpuStage(s), first);
  EXPECT_EQ(r.gpuStage(s)->vao, first->vao);
  EXPECT_EQ(r.textureBytes, tb);
  EXPECT_EQ(r.vertexBytes, vb);

  r.textureBytes = 5;  // lower than the stage's share
  r.release(s);
  // Taking the stage's 170 bytes from 5 would pass below zero, so the total has to stop at 0.
  EXPECT_EQ(r.textureBytes, 0u);
  EXPECT_EQ(r.vertexBytes, 0u);
  EXPECT_EQ(r.gpuStage(s), nullptr);
  r.release(s);  // not uploaded: nothing
}

TEST_F(RendererStage, RangesBuffersAndUpdatesAroundAnEmptyMesh) {
  StageData s;
  s.source = vesk::Source::Arcade;
  Model& a = s.models[1];
  a.meshes.push_back(triangles({0}));
  Model& b = s.models[2];
  b.id = 2;
  b.name = "onnatama head";
  b.meshes.push_back(triangles({1 << 1}));
  // The empty mesh keeps its place in the model but gets no range, so from here on range 1 belongs
  // to mesh 2. An update has to step over it in the same way.
  b.meshes.push_back(Mesh{});
  Mesh second = triangles({2 << 1, 2 << 1});
  second.textureSet = 1, second.variant = 4, second.pass = 1;
  b.meshes.push_back(second);
  r.upload(s);
  const Renderer::GpuStage& g = *r.gpuStage(s);
  EXPECT_EQ(g.keyModes.at(2), 0) << "the arcade heads draw by depth";
  EXPECT_EQ(g.keyModes.count(1), 0u);
  const auto& ranges = g.models.at(2);
  ASSERT_EQ(ranges.size(), 2u) << "no range for the empty mesh";
  // Model 1's triangle fills vertices 0 to 2, so this model starts at 3.
  EXPECT_EQ(ranges[0].first, 3);
  EXPECT_EQ(ranges[0].count, 3);
  EXPECT_EQ(ranges[1].first, 6);
  EXPECT_EQ(ranges[1].count, 6);
  EXPECT_EQ(ranges[1].set, 1);
  EXPECT_EQ(ranges[1].variant, 4);
  EXPECT_EQ(ranges[1].late, 1);
  EXPECT_EQ(g.vertexCount, 12);

  const auto verts = buffer<Vertex>(GL_ARRAY_BUFFER, g.vbo, 0, 12);
  // Vertex 4 is the second corner of the triangle that starts at vertex 3, hence y = 1.
  EXPECT_EQ(verts[4].pos[1], 1);
  EXPECT_EQ(verts[4].layer, 1 << 1);
  EXPECT_EQ(verts[9].pos[0], 1) << "second triangle of the third mesh";
  const auto keys = buffer<float>(GL_TEXTURE_BUFFER, g.sortKeyBuffer, 0, 4 * 16);
  EXPECT_EQ(keys[16 + 3], 1) << "triangle 1 carries mode 1";
  EXPECT_EQ(keys[3 * 16 + 3], 2);

  // Move the third mesh and rewrite the model in place.
  for (Vertex& v : b.meshes[2].vertices) v.pos[2] = 7;
  // Mesh 0 now has 4 vertices against the 3 of its range. Only that mesh is passed over; mesh 2
  // after it is still rewritten.
  b.meshes[0].vertices.push_back(at(0, 0, 0));  // a count that differs: skipped
  r.updateModel(s, b);
  const auto after = buffer<Vertex>(GL_ARRAY_BUFFER, g.vbo, 0, 12);
  EXPECT_EQ(after[4].pos[2], 0);
  for (int i = 6; i < 12; ++i) EXPECT_EQ(after[i].pos[2], 7) << i;
  // The third mesh starts at vertex 6, so its keys start at triangle 2, byte 128.
  const auto newKeys = buffer<float>(GL_TEXTURE_BUFFER, g.sortKeyBuffer, (6 / 3) * 64, 2 * 16);
  EXPECT_EQ(newKeys[2], 7) << "keys written at (first / 3) x 64 bytes";
  // Float 14 is the z of the fourth corner, which repeats the moved third corner because these
  // triangles have no neighbour bit.
  EXPECT_EQ(newKeys[16 + 14], 7);
  r.updateModel(StageData{}, b);  // not uploaded: nothing
}

TEST_F(RendererStage, ArcadeSetTablesArePaddedAndTranslationsReplaced) {
  StageData s;
  s.source = vesk::Source::Arcade;
  // One set has three palette words and the other none, so both a partly filled and an empty
  // palette must be padded to 1024 entries.
  for (std::size_t words : {3u, 0u}) {
    vesk::TextureSet t;
    t.arcade = true;
    t.width = 8, t.height = 4;
    t.pages.assign(2, std::vector<std::uint8_t>(32, 5));
    t.luma.assign(16384, 1);
    t.xlat.assign(24576, 2);
    for (std::size_t i = 0; i < words; ++i) t.basePalette.push_back(static_cast<std::uint16_t>(0x7000 + i));
    s.textureSets.push_back(t);
  }
  r.upload(s);
  const Renderer::GpuStage& g = *r.gpuStage(s);
  ASSERT_EQ(g.sets.size(), 2u);
  // Rows are read back without padding bytes, whatever the texture's width; the default of 4 is
  // put back at the end.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int i = 0; i < 2; ++i) {
    // Prefilled with 0xFFFF so that entries the read never wrote can't be taken for zero padding.
    std::vector<std::uint16_t> pal(1024, 0xFFFF);
    gl::BindTexture(GL_TEXTURE_2D, g.sets[i].setPal);
    getTexImage(GL_TEXTURE_2D, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT, pal.data());
    EXPECT_EQ(pal[0], i == 0 ? 0x7000 : 0);
    EXPECT_EQ(pal[2], i == 0 ? 0x7002 : 0);
    EXPECT_EQ(pal[3], 0) << "padded with zeros";
    EXPECT_EQ(pal[1023], 0);
  }
  std::vector<std::uint8_t> table(24576, 9), back(24576, 0);
  r.updateXlat(s, 1, table);
  r.updateXlat(s, 2, table);                              // no such set
  r.updateXlat(s, 0, std::vector<std::uint8_t>(24575, 4));  // too short
  for (int i = 0; i < 2; ++i) {
    gl::BindTexture(GL_TEXTURE_2D, g.sets[i].xlat);
    getTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, back.data());
    // Set 1 shows the new table's 9, while set 0 keeps its uploaded 2 because the table of 4s was
    // one byte short.
    EXPECT_EQ(back[100], i == 1 ? 9 : 2);
  }
  gl::BindTexture(GL_TEXTURE_2D, 0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
}

}  // namespace
