#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/render/renderer_fixture.h"
#include "vr/vr_scene.h"

namespace vesk::vr {
namespace {

constexpr std::uint8_t kPart = 1, kSkinned = 4;

// A wall across x, y in +-50 at depth z, as a world piece.
WorldPiece wallPiece(float z) {
  WorldPiece p;
  p.boxMin[0] = p.boxMin[1] = -50, p.boxMin[2] = z;
  p.boxMax[0] = p.boxMax[1] = 50, p.boxMax[2] = z;
  p.triangles[0] = {-50, -50, z, 50, -50, z, 0, 50, z, 0, 0, 0};
  return p;
}

// A model with the box +-1 and one triangle across its middle plane (z = 0)
// covering the point (x, y) = (0.5, 0.5) but not (-0.8, -0.8).
Model creatureModel(bool bare = false, std::int32_t variant = -1) {
  Model m;
  m.boundsMin[0] = m.boundsMin[1] = m.boundsMin[2] = -1;
  m.boundsMax[0] = m.boundsMax[1] = m.boundsMax[2] = 1;
  Mesh mesh;
  mesh.variant = variant;
  const float corners[3][3] = {{-0.2f, 1, 0}, {1, -0.2f, 0}, {1, 1, 0}};
  if (bare) {
    for (const auto& c : corners) mesh.keptPositions.insert(mesh.keptPositions.end(), c, c + 3);
  } else {
    for (const auto& c : corners) {
      Vertex v{};
      v.pos[0] = c[0], v.pos[1] = c[1], v.pos[2] = c[2];
      mesh.vertices.push_back(v);
    }
  }
  m.meshes.push_back(mesh);
  return m;
}

class VrCpuRay : public ::testing::Test {
 protected:
  // The ray along +z from (x, y, 0).
  float cast(float x, float y, float maxDistance = 100) const {
    const float o[3] = {x, y, 0}, d[3] = {0, 0, 1};
    return scene.cpuRay(&world, items, o, d, maxDistance);
  }
  DrawItem placed(const Model& m, std::uint8_t kind, float z, float scale = 1) {
    Placement& p = placements.emplace_back();
    p.pos[2] = z;
    p.rot[0] = p.rot[4] = p.rot[8] = scale;
    DrawItem item;
    item.model = &m;
    item.placement = &p;
    item.originKind = kind;
    return item;
  }

  Scene scene;
  WorldPieces world;
  std::vector<DrawItem> items;
  std::vector<Placement> placements = [] {
    std::vector<Placement> v;
    v.reserve(16);
    return v;
  }();
};

TEST_F(VrCpuRay, TheWorldPiecesInPlayAreHit) {
  world.pieces = {wallPiece(30), wallPiece(12), wallPiece(0.3f)};
  world.inPlay = {0, -1, 9};
  EXPECT_FLOAT_EQ(cast(0, 0), 30);
  EXPECT_EQ(cast(0, 0, 25), -1);  // beyond the reach
  world.inPlay = {0, 1};
  EXPECT_FLOAT_EQ(cast(0, 0), 12);
  world.inPlay = {2};  // within half a unit of the start: not a hit
  EXPECT_EQ(cast(0, 0), -1);
  EXPECT_EQ(scene.cpuRay(nullptr, items, std::vector<float>{0, 0, 0}.data(),
                         std::vector<float>{0, 0, 1}.data(), 100),
            -1);
}

TEST_F(VrCpuRay, CreaturePartsAndSkinnedBodiesByTheirTriangles) {
  world.pieces = {wallPiece(60)};
  world.inPlay = {0};
  const Model full = creatureModel(), bare = creatureModel(true), otherVariant = creatureModel(false, 2);
  struct Case {
    const char* name;
    const Model* model;
    std::uint8_t kind;
    float fade;
    std::int32_t variant;
    float x;
    float want;
  } cases[] = {
      // Placed at 20 and scaled by 2: the triangle lies at 20, the box 18 to 22.
      {"a part's triangle", &full, kPart, 1, -1, 1, 20},
      {"a part by its bare positions", &bare, kPart, 1, -1, 1, 20},
      {"between a part's triangles: the wall", &full, kPart, 1, -1, -1.6f, 60},
      {"a faint part is not aimed at", &full, kPart, 0.04f, -1, 1, 60},
      {"no mesh of the part's variant: its box", &otherVariant, kPart, 1, 3, 1, 18},
      {"the mesh of the part's variant", &otherVariant, kPart, 1, 2, 1, 20},
      {"a skinned body's triangle", &full, kSkinned, 1, -1, 1, 20},
      {"a skinned body without its full vertices", &bare, kSkinned, 1, -1, 1, 60},
      {"other kinds are not aimed at", &full, 2, 1, -1, 1, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items = {placed(*c.model, c.kind, 20, 2)};
    items[0].fade = c.fade;
    items[0].variant = c.variant;
    EXPECT_NEAR(cast(c.x, c.x), c.want, 1e-4f);
  }
  // Without the wall behind, a ray between the triangles hits nothing.
  world.inPlay.clear();
  items = {placed(full, kPart, 20, 2)};
  EXPECT_EQ(cast(-1.6f, -1.6f), -1);
  // Items without a model or placement are passed over.
  items = {DrawItem{}, placed(full, kPart, 20, 2)};
  items[0].originKind = kPart;
  EXPECT_NEAR(cast(1, 1), 20, 1e-4f);
}

// The gap mode and boxes-only are read once a run: each case runs in a
// fresh copy of the program.
TEST_F(VrCpuRay, GapModesCountTheBoxCrossedBetweenTriangles) {
  const Model full = creatureModel();
  items = {placed(full, kPart, 20, 2)};
  const struct {
    const char* value;
    float want;
  } modes[] = {{"1", 20}, {"2", 18}};
  for (const auto& m : modes)
    test::inFreshProcess("VESK_AIM_GAP", m.value, [&](test::FreshProcessChecks& check) {
      const float got = cast(-1.6f, -1.6f);
      std::string what = "gap mode ";
      what.append(m.value).append(": ").append(std::to_string(got));
      check.expect(std::fabs(got - m.want) < 1e-4f, what);
      // A triangle hit is not a gap.
      check.expect(std::fabs(cast(1, 1) - 20) < 1e-4f, "the triangle");
    });
}

TEST_F(VrCpuRay, BoxesOnlyCountsEveryPartAsItsBox) {
  const Model full = creatureModel();
  test::inFreshProcess("VESK_AIM_BOXES", "1", [&](test::FreshProcessChecks& check) {
    items = {placed(full, kPart, 20, 2)};
    check.expect(std::fabs(cast(-1.6f, -1.6f) - 18) < 1e-4f, "a part is its box");
    items = {placed(full, kSkinned, 20, 2)};
    check.expect(cast(1, 1) == -1, "skinned bodies are not tested");
  });
}

}  // namespace
}  // namespace vesk::vr
