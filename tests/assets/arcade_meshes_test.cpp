// Polygon streams into meshes, and skins, from synthetic regions.
#include <gtest/gtest.h>

#include "assets/arcade_source.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::ArcadeConfig;
using vesk::ArcadeSource;
using vesk::Mesh;
using vesk::Model;
using vesk::Vertex;
using vesk::test::ArcadeRegions;
using vesk::test::TempDir;
namespace vflag = vesk::vflag;
using Poly = ArcadeRegions::Polygon;
using Corner = ArcadeRegions::Corner;

constexpr std::uint32_t kQuad = 1, kTri = 2;
constexpr std::uint32_t sortMode(std::uint32_t m) { return m << 10; }
constexpr std::uint32_t carry(std::uint32_t c) { return c << 8; }
constexpr std::uint32_t step(int s) { return (static_cast<std::uint32_t>(s) & 31) << 12; }

struct Fixture {
  TempDir dir;
  ArcadeRegions regions;
  std::unique_ptr<ArcadeSource> src;
  void load() {
    regions.write(dir.path().string());
    ArcadeConfig cfg;
    cfg.regionDir = dir.path().string();
    src = std::make_unique<ArcadeSource>(cfg);
    std::string error;
    ASSERT_TRUE(src->loadRegions(error)) << error;
  }
};

bool samePos(const Vertex& v, const Corner& c) {
  return v.pos[0] == c[0] && v.pos[1] == c[1] && v.pos[2] == c[2];
}

TEST(ArcadeMeshes, PolygonsBecomeTrianglesWithTheirAttributesAndSortKeys) {
  Fixture f;
  const std::uint32_t uv = 0x400, hdr = 0x100;
  // Quad: 64 x 128 texels at (96, 64), bank 1, mirrored in u, micro-texture.
  f.regions.textureWords(hdr, {1 | 2 << 3 | 0x100 | 0x1000 | 2 << 10 | 0x4000, 0x33,
                               3 | 2 << 6 | 0x1000 | 5 << 13, 1023 << 6});
  f.regions.textureWords(hdr + 4, {0x2000, 0, 0, 7 << 6});     // translucent
  f.regions.textureWords(hdr + 4 - 64, {0x8000, 0, 0, 9 << 6});  // checker, reached by step -16
  // Texture points (v, u in eighths): the quad inside its rectangle, the
  // first triangle with one corner outside.
  f.regions.textureWords(uv, {8, 16, 0, 0, 1024, 512, 80, 40});
  f.regions.textureWords(uv + 8, {8, 8, 8, 8, 8, 8 * 65});
  const Corner P{1, 0, 0}, Q{0, 1, 0}, A{2, 2, 0}, B{3, 3, 0}, C{4, 4, 4}, D{5, 5, 5};
  const auto stream = ArcadeRegions::stream(
      P, Q,
      {{kQuad | step(1) | 1u << 17 | 5u << 18 | 7u << 27, {0, 0, 1}, A, B},
       {kTri | sortMode(2) | step(-16), {0, 0, 1}, C, {}},
       {kTri, {0, 0, 1}, D, {}}});
  f.regions.model(1, 0x40, stream, uv, hdr);
  f.load();
  std::vector<std::uint16_t> words(4096);
  words[1023] = 3 | 4 << 5 | 5 << 10;
  f.src->colorWords[0] = {words};

  Model m;
  f.src->buildMeshes(0, f.regions.polygons, 0x40, uv, hdr, 100, m);
  ASSERT_EQ(m.meshes.size(), 1u);
  const Mesh& mesh = m.meshes[0];
  EXPECT_EQ(mesh.textureSet, -1);
  EXPECT_EQ(mesh.variant, -1);
  ASSERT_EQ(mesh.vertices.size(), 12u);
  const auto& v = mesh.vertices;
  // (Q, P, A) and (Q, A, B); then, carried, (B, A, C) and (C, A... ) below.
  for (auto [i, c] : {std::pair{0, Q}, {1, P}, {2, A}, {3, Q}, {4, A}, {5, B}})
    EXPECT_TRUE(samePos(v[i], c)) << i;
  EXPECT_EQ(v[0].rect[0], 96);
  EXPECT_EQ(v[0].rect[1], 64);
  EXPECT_EQ(v[0].rect[2], 64);
  EXPECT_EQ(v[0].rect[3], 128);
  EXPECT_EQ(v[0].flags, vflag::TEXTURED | vflag::MIRRORU | vflag::DOUBLESIDED | vflag::INSIDERECT | 5 << 8);
  EXPECT_EQ(v[0].layer, 1 | 0x100 | 2 << 9 | 5 << 11 | 8);
  EXPECT_EQ(v[3].layer, 1 | 0x100 | 2 << 9 | 5 << 11 | 16);
  EXPECT_EQ(std::vector<int>(v[0].color, v[0].color + 4), (std::vector<int>{3, 4, 5, 0x33}));
  EXPECT_EQ(v[0].pal, 1023) << "entry 1023 + 0x1000 of 4096 words wraps to word 1023";
  EXPECT_EQ(v[0].lodCoef, 7);
  EXPECT_EQ(v[0].uv[0], 2);
  EXPECT_EQ(v[0].uv[1], 1);
  EXPECT_EQ(v[2].uv[0], 64) << "u on the rectangle's edge is still inside";
  EXPECT_EQ(v[5].uv[0], 5);
  EXPECT_EQ(v[5].uv[1], 10);

  // The triangle after the quad: carry mode 0 moved P to A and Q to B.
  EXPECT_TRUE(samePos(v[6], B));
  EXPECT_TRUE(samePos(v[7], A));
  EXPECT_TRUE(samePos(v[8], C));
  EXPECT_EQ(v[6].flags, vflag::TRANSLUCENT) << "u outside the rectangle: no INSIDERECT, and bit 14 clear";
  EXPECT_EQ(v[6].layer, 2 << 1);
  EXPECT_EQ(v[9].pal, 9) << "the header index stepped back 64 words";
  EXPECT_EQ(v[9].flags, vflag::CHECKER);

  // Keys: two for the quad before any reference, none for the reference,
  // one after it with the reference's corners (Q, P, A, A) and mode.
  ASSERT_EQ(mesh.sortKeys.size(), 3u);
  EXPECT_EQ(mesh.sortKeys[0].firstTriangle, 0u);
  EXPECT_EQ(mesh.sortKeys[1].firstTriangle, 1u);
  EXPECT_EQ(mesh.sortKeys[0].mode, 3);
  EXPECT_EQ(mesh.sortKeys[0].corners[2][0], 0);
  EXPECT_EQ(mesh.sortKeys[2].firstTriangle, 3u);
  EXPECT_EQ(mesh.sortKeys[2].mode, 2);
  EXPECT_EQ(mesh.sortKeys[2].corners[0][0], B[0]);
  EXPECT_EQ(mesh.sortKeys[2].corners[2][0], C[0]);
  EXPECT_EQ(mesh.sortKeys[2].corners[3][2], C[2]);
}

TEST(ArcadeMeshes, CarryModesLimitsUntexturedModelsAndShortStreams) {
  Fixture f;
  const Corner P{1, 0, 0}, Q{0, 1, 0}, A{2, 2, 0}, B{3, 3, 0}, C{4, 4, 4};
  struct Case {
    std::uint32_t carry;
    Corner next[3];  // the triangle after a quad (Q, P, A, B)
  } cases[] = {
      {0, {B, A, C}},  // P := A, Q := B (the last corner)
      {1, {A, P, C}},  // Q := A
      {2, {B, A, C}},  // as mode 0
      {3, {Q, B, C}},  // P := B
  };
  std::uint32_t word = 0;
  for (const Case& c : cases) {
    f.regions.model(10 + c.carry, word,
                    ArcadeRegions::stream(P, Q, {{kQuad | carry(c.carry), {}, A, B}, {kTri, {}, C, {}}}), 0, 0);
    word += 64;
  }
  // Three valid polygons with a limit of 0: two are read.
  f.regions.model(20, 0x1000, ArcadeRegions::stream(P, Q, {{kTri}, {kTri}, {kTri}}), 0, 0, 0);
  f.regions.textureWords(0x200, {3 | 3 << 3 | 0x4000, 0, 1 | 1 << 6, 17 << 6});
  f.load();
  f.src->colorWords[2] = {{}, std::vector<std::uint16_t>(8192, 0x7FFF)};

  for (const Case& c : cases) {
    Model m;
    m.textureSet = 9;  // clamped to the last set
    f.src->buildMeshes(2, f.regions.polygons, 64 * c.carry, 0, 0, 100, m);
    ASSERT_EQ(m.meshes.at(0).vertices.size(), 9u) << c.carry;
    EXPECT_EQ(m.meshes[0].vertices[0].color[0], 31) << "the clamped set's colour words";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(samePos(m.meshes[0].vertices[6 + i], c.next[i])) << c.carry << " " << i;
  }
  Model limited;
  f.src->buildMeshes(2, f.regions.polygons, 0x1000, 0, 0, 0, limited);
  EXPECT_EQ(limited.meshes.at(0).vertices.size(), 6u);

  // uvStart equal to headerStart: no texture points, no TEXTURED, but the
  // header's rectangle, palette entry and colour are read.
  Model plain;
  f.src->buildMeshes(2, f.regions.polygons, 0x1000, 0x200, 0x200, 0, plain);
  const Vertex& v = plain.meshes.at(0).vertices.at(0);
  EXPECT_EQ(v.flags & vflag::TEXTURED, 0);
  EXPECT_EQ(v.uv[0], 0);
  EXPECT_EQ(v.rect[0], 32);
  EXPECT_EQ(v.rect[2], 256);
  EXPECT_EQ(v.pal, 17);

  // The end header at once: one empty mesh. Too short or no colour words: none.
  Model empty;
  f.src->buildMeshes(2, ArcadeRegions::stream(P, Q, {}), 0, 0, 0, 100, empty);
  ASSERT_EQ(empty.meshes.size(), 1u);
  EXPECT_TRUE(empty.meshes[0].vertices.empty());
  Model none;
  f.src->buildMeshes(2, std::vector<std::uint8_t>(24), 0, 0, 0, 100, none);
  f.src->buildMeshes(1, f.regions.polygons, 0x1000, 0, 0, 100, none);
  EXPECT_TRUE(none.meshes.empty());
  // A last polygon cut short ends the stream.
  auto cut = ArcadeRegions::stream(P, Q, {{kTri}, {kTri}});
  cut.resize(cut.size() - 8);
  Model shortened;
  f.src->buildMeshes(2, cut, 0, 0, 0, 100, shortened);
  EXPECT_EQ(shortened.meshes.at(0).vertices.size(), 3u);
}

// Skin tables of one body and skin in the regions.
void putSkin(ArcadeRegions& r, int skin, int body, std::int32_t polygons, std::uint32_t uvStart,
             std::vector<std::pair<int, std::uint8_t>> partKinds) {
  ArcadeRegions::put16(r.program, 0x20E40 + 2 * skin, static_cast<std::uint16_t>(body));
  ArcadeRegions::put32(r.program, 0x20F00 + 8 * skin, uvStart);
  ArcadeRegions::put32(r.program, 0x20F04 + 8 * skin, uvStart + 0x10);
  for (auto [slot, kind] : partKinds) ArcadeRegions::put8(r.program, 0x1184E0 + 248 * skin + 8 * slot + 3, kind);
  if (body < 28) ArcadeRegions::put32(r.data, 0xF8D220 + 4 * body, static_cast<std::uint32_t>(polygons));
}

TEST(ArcadeSkins, WhichSkinsExistAndTheirJoints) {
  Fixture f;
  putSkin(f.regions, 3, 5, 5, 0x100, {{4, 8}, {9, 8}, {2, 9}});
  putSkin(f.regions, 4, 28, 5, 0x100, {{1, 8}, {2, 9}});
  putSkin(f.regions, 5, 6, 0, 0x100, {{1, 8}, {2, 9}});
  putSkin(f.regions, 6, 7, 31, 0x100, {{1, 8}, {2, 9}});
  putSkin(f.regions, 7, 8, 3, 0xFFFFFFFFu, {{1, 8}, {2, 9}});
  putSkin(f.regions, 8, 9, 3, 0x100, {{1, 8}});
  putSkin(f.regions, 9, 10, 1, 0x100, {{1, 8}, {2, 9}});
  // Body 5: two joints with their points and slots through the index list.
  for (int j = 0; j < 2; ++j) {
    ArcadeRegions::putF(f.regions.data, 0xF8B2A0 + 144 * 5 + 12 * j, 10.0f + j);
    ArcadeRegions::put32(f.regions.data, 0xF8CCE0 + 48 * 5 + 4 * j, static_cast<std::uint32_t>(3 - j));
  }
  ArcadeRegions::put32(f.regions.data, 0xF8C260 + 96 * 5 + 4 * 3, 2);
  ArcadeRegions::put32(f.regions.data, 0xF8C260 + 96 * 5 + 4 * 2, static_cast<std::uint32_t>(-1));
  ArcadeRegions::put32(f.regions.data, 0xF8D290 + 8 * 5, 2);
  ArcadeRegions::put32(f.regions.data, 0xF8D294 + 8 * 5, 0);
  const Corner P{1, 0, 0}, Q{0, 1, 0};
  const auto stream = ArcadeRegions::stream(P, Q, {{kTri, {}, {2, 0, 0}}, {kTri, {}, {3, 0, 0}},
                                                   {kTri, {}, {4, 0, 0}}, {kTri, {}, {5, 0, 0}},
                                                   {kTri, {}, {6, 0, 0}}});
  ArcadeRegions::putBytes(f.regions.data, 0xF803A0 + 0x640 * 5, stream);
  // The second variant of skin 34 wants kinds 14 and 13.
  putSkin(f.regions, 34, 1, 2, 0x100, {{3, 14}, {6, 13}});
  f.load();

  ArcadeSource::Skin s;
  ASSERT_TRUE(f.src->skinInfo(3, s, 0));
  EXPECT_EQ(s.body, 5u);
  EXPECT_EQ(s.polygonCount, 5);
  EXPECT_EQ(s.partA, 9);
  EXPECT_EQ(s.partB, 2);
  EXPECT_EQ(s.uvStart, 0x100u);
  EXPECT_EQ(s.headerStart, 0x110u);
  EXPECT_EQ(s.polygonData.size(), 40u * 5 + 28);
  EXPECT_EQ(s.jointSlots, (std::vector<std::int32_t>{2, -1}));
  ASSERT_EQ(s.jointPoints.size(), 2u);
  EXPECT_EQ(s.jointPoints[1][0], 11);
  EXPECT_EQ(s.copyFrom, 2);
  EXPECT_EQ(s.copyTo, 0);
  ArcadeSource::Skin v2;
  EXPECT_TRUE(f.src->skinInfo(3, v2, 2)) << "variant 2 reads like variant 0";
  ArcadeSource::Skin one;
  ASSERT_TRUE(f.src->skinInfo(9, one, 0));
  EXPECT_TRUE(one.jointSlots.empty()) << "one polygon has no joints";

  struct Refusal {
    int skin, variant;
    const char* why;
  } refusals[] = {{100, 0, "skin 100"},       {-1, 0, "negative skin"},   {33, 1, "variant 1 of 33"},
                  {4, 0, "body 28"},          {5, 0, "no polygons"},      {6, 0, "31 polygons"},
                  {7, 0, "uvStart all ones"}, {8, 0, "no part of kind 9"}, {0, 0, "body 0 without parts"}};
  for (const Refusal& r : refusals) {
    ArcadeSource::Skin x;
    EXPECT_FALSE(f.src->skinInfo(r.skin, x, r.variant)) << r.why;
  }
  ArcadeSource::Skin second;
  ASSERT_TRUE(f.src->skinInfo(34, second, 1));
  EXPECT_EQ(second.body, 100u);
  EXPECT_EQ(second.polygonCount, 2);
  EXPECT_EQ(second.partA, 3);
  EXPECT_EQ(second.partB, 6);
  EXPECT_EQ(second.polygonData.size(), 108u);
  EXPECT_EQ(second.jointSlots.size(), 2u);
  EXPECT_EQ(second.copyFrom, -2);

  // Rebuild with three points for two joints: slot 2 (corner A of polygon 2)
  // and its copy into slot 0 (P), and slot -1 (Q).
  f.src->colorWords[1] = {std::vector<std::uint16_t>(8192)};
  Model m;
  m.textureSet = 0;
  m.meshes.resize(3);
  f.src->rebuildSkin(1, s, {{{7, 7, 7}}, {{8, 8, 8}}, {{9, 9, 9}}}, m);
  ASSERT_EQ(m.meshes.size(), 1u);
  const auto& v = m.meshes[0].vertices;
  ASSERT_EQ(v.size(), 15u);
  EXPECT_TRUE(samePos(v[0], {8, 8, 8})) << "Q moved by the negative slot";
  EXPECT_TRUE(samePos(v[1], {7, 7, 7})) << "P got the copy";
  EXPECT_TRUE(samePos(v[2], {2, 0, 0}));
  EXPECT_TRUE(samePos(v[5], {7, 7, 7})) << "corner A of polygon 2 moved";
  EXPECT_EQ(m.textureSet, 0);
  for (const Vertex& x : v) EXPECT_NE(x.pos[0], 9);
}

}  // namespace
