/*
 * Builds small stages by hand and checks how a scene is counted, bounded, transformed and resolved
 * into draw items. meshOf makes vertices whose coordinates equal their index, and stageWith wraps
 * one such triangle per id in a stage, so expected numbers follow from the indices. The resolve
 * tests pass an array of two stage pointers, PC first and arcade second, with a SourceSelection to
 * resolveScene. The returned items point into those stages, which must therefore outlive them.
 */
#include "assets/scene.h"

#include <gtest/gtest.h>

#include "assets/asset_source.h"
#include "assets/draw_item.h"

namespace {

using namespace vesk;

// Vertex i sits at (i, i, i), so one triangle spans 0 to 2 on each axis. The default variant -1
// makes the mesh count for whichever texture set the model uses.
Mesh meshOf(int triangles, std::int32_t variant = -1) {
  Mesh m;
  m.variant = variant;
  m.vertices.resize(3 * triangles);
  for (std::size_t i = 0; i < m.vertices.size(); ++i)
    m.vertices[i].pos[0] = m.vertices[i].pos[1] = m.vertices[i].pos[2] = float(i);
  return m;
}

// A stage whose model key k has one triangle, placed once per id in ids.
StageData stageWith(Source source, std::initializer_list<std::uint32_t> ids) {
  StageData s;
  s.source = source;
  for (std::uint32_t id : ids) {
    // Indexing creates the model on first use, so an id listed twice would add a second mesh to
    // the same model as well as a second placement.
    Model& m = s.models[id + 100];
    m.id = id + 100;
    // The set differs by source, so an item's variant can be checked against the model it was
    // really taken from.
    m.textureSet = source == Source::Arcade ? 1 : 0;
    m.meshes.push_back(meshOf(1));
    Placement p;
    p.id = id;
    p.model = id + 100;
    s.placements.push_back(p);
  }
  return s;
}

TEST(SceneNames, SourcesAndCategories) {
  EXPECT_STREQ(sourceName(Source::Pc), "PC");
  EXPECT_STREQ(sourceName(Source::Arcade), "arcade");
  EXPECT_STREQ(sourceName(static_cast<Source>(2)), "arcade");
  EXPECT_STREQ(categoryName(Category::World), "world");
  EXPECT_STREQ(categoryName(Category::Effects), "weapons/effects");
  EXPECT_STREQ(categoryName(Category::Humans), "humans");
  EXPECT_STREQ(categoryName(static_cast<Category>(5)), "?");
}

TEST(SceneModel, TriangleCountFollowsVariantsAndKeptCounts) {
  Model m;
  m.textureSet = -1;  // counts as set 0
  m.meshes.push_back(meshOf(2));      // every set
  m.meshes.push_back(meshOf(3, 0));   // set 0
  m.meshes.push_back(meshOf(5, 1));   // another set
  Mesh released;
  // This mesh holds no vertices, so its count must come from keptVertexCount: 13 / 3 = 4, with the
  // odd vertex dropped.
  released.keptVertexCount = 13;  // four whole triangles
  m.meshes.push_back(released);
  EXPECT_EQ(m.triangleCount(), 2u + 3u + 4u);

  Model other;
  other.textureSet = 2;
  // Neither mesh is for set 2 and neither has variant -1, so nothing is counted.
  other.meshes.push_back(meshOf(4, 0));
  other.meshes.push_back(meshOf(4, 1));
  EXPECT_EQ(other.triangleCount(), 0u);
}

TEST(SceneModel, BoundsCoverEveryVariantAndSurviveAnEmptyModel) {
  Model m;
  m.meshes.push_back(Mesh{});
  m.meshes.push_back(meshOf(1, 7));
  // Moves vertex 1 from y 1 to y -9, so a minimum taken from the wrong axis or only from the first
  // vertex would show.
  m.meshes[1].vertices[1].pos[1] = -9;
  m.computeBounds();
  EXPECT_EQ(m.boundsMin[0], 0);
  EXPECT_EQ(m.boundsMin[1], -9);
  EXPECT_EQ(m.boundsMax[2], 2);

  Model empty;
  // A marker value: with no vertices to measure, computeBounds must leave the old bounds in place.
  empty.boundsMin[0] = 5;
  empty.meshes.push_back(Mesh{});
  empty.computeBounds();
  EXPECT_EQ(empty.boundsMin[0], 5);
}

TEST(SceneZones, NearestZoneWithTiesAndNegativeSets) {
  StageData s;
  const float p[3] = {0, 0, 0};
  EXPECT_EQ(s.zoneVariant(p), -1);
  // Seen from the origin the zones lie at distances 3, 3 and 5, so the first two tie.
  s.zones = {{{3, 0, 0}, 4}, {{0, -3, 0}, 9}, {{0, 0, 5}, 2}};
  EXPECT_EQ(s.zoneVariant(p), 4) << "a tie keeps the earlier zone";
  s.zones[0].textureSet = -1;
  EXPECT_EQ(s.zoneVariant(p), 9) << "a zone without a set gives way to a farther-or-equal one";
  // The third zone is now 1 away, while the second is 5 away (3 and 4 at right angles).
  const float q[3] = {0, 0, 4};
  EXPECT_EQ(s.zoneVariant(q), 2);
}

TEST(SceneXform, ProductInverseAndPlacementRoundTrip) {
  // A quarter turn about y with a translation.
  Xform r;
  const float m[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
  std::copy(m, m + 9, r.m);
  r.t[0] = 3, r.t[1] = -2, r.t[2] = 7;
  const Xform id = inverse(r) * r;
  // Indices 0, 4 and 8 are the diagonal of the 3x3 part, hence the test on i % 4.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(id.m[i], i % 4 == 0 ? 1 : 0, 1e-6) << i;
  for (float t : id.t) EXPECT_NEAR(t, 0, 1e-5);

  Xform a;
  a.m[0] = 2;
  a.t[0] = 1;
  Xform b;
  b.t[0] = 5;
  // b moves the origin to x 5, then a doubles and shifts it: 2 * 5 + 1 = 11. The other order would
  // give 1 + 5 = 6.
  EXPECT_EQ((a * b).t[0], 11) << "b applies first";

  Xform flat;
  const float tiny[9] = {1e-5f, 0, 0, 0, 1e-4f, 0, 0, 0, 1e-4f};  // det 1e-13
  std::copy(tiny, tiny + 9, flat.m);
  flat.t[1] = 4;
  // With so small a determinant inverse gives up and returns the identity, dropping the
  // translation of 4 too.
  const Xform i = inverse(flat);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(i.m[k], k % 4 == 0 ? 1 : 0);
  for (float t : i.t) EXPECT_EQ(t, 0);

  Placement p;
  // These fields are no part of the transform; toPlacement must leave id and row as they were.
  p.id = 7, p.model = 8, p.row = 9;
  toPlacement(r, p);
  const Xform back = fromPlacement(p);
  // Compared exactly, since a trip through a placement must not round any value.
  EXPECT_EQ(std::vector<float>(back.m, back.m + 9), std::vector<float>(r.m, r.m + 9));
  EXPECT_EQ(std::vector<float>(back.t, back.t + 3), std::vector<float>(r.t, r.t + 3));
  EXPECT_EQ(p.id, 7u);
  EXPECT_EQ(p.row, 9);
}

TEST(SceneSelection, OverridesWinAndSetAllClears) {
  SourceSelection sel;
  EXPECT_EQ(sel.preferred(5, Category::Bosses), Source::Pc);
  // Index 2 is the slot for Category::Bosses, as the lookups of ids 5 and 6 below show.
  sel.byCategory[2] = Source::Arcade;
  sel.overrides[5] = Source::Pc;
  EXPECT_EQ(sel.preferred(5, Category::Bosses), Source::Pc);
  EXPECT_EQ(sel.preferred(6, Category::Bosses), Source::Arcade);
  sel.setAll(Source::Arcade);
  EXPECT_TRUE(sel.overrides.empty());
  EXPECT_EQ(sel.preferred(5, Category::World), Source::Arcade);
}

TEST(SceneResolve, PicksEachObjectFromTheSelectedSourceOrTheOnlyOne) {
  const StageData pc = stageWith(Source::Pc, {1, 2, 3});      // 3 only in PC
  const StageData arcade = stageWith(Source::Arcade, {1, 2, 4});  // 4 only arcade
  const StageData* both[2] = {&pc, &arcade};

  struct Case {
    const char* what;
    Source all;
    std::map<std::uint32_t, Source> overrides;
    std::vector<std::pair<std::uint32_t, Source>> want;
  } cases[] = {
      {"all arcade: a PC-only object is still drawn", Source::Arcade, {},
       {{1, Source::Arcade}, {2, Source::Arcade}, {3, Source::Pc}, {4, Source::Arcade}}},
      {"PC override of an arcade-only object draws the arcade one", Source::Arcade,
       {{4, Source::Pc}, {2, Source::Pc}},
       {{1, Source::Arcade}, {2, Source::Pc}, {3, Source::Pc}, {4, Source::Arcade}}},
      {"a source value above 1 skips the object", Source::Pc, {{1, static_cast<Source>(3)}},
       {{2, Source::Pc}, {3, Source::Pc}, {4, Source::Arcade}}},
  };
  for (const Case& c : cases) {
    SourceSelection sel;
    sel.setAll(c.all);
    // Assigned after setAll, which would otherwise clear the overrides again.
    sel.overrides = c.overrides;
    const auto items = resolveScene(both, sel);
    ASSERT_EQ(items.size(), c.want.size()) << c.what;
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].placement->id, c.want[i].first) << c.what;
      EXPECT_EQ(items[i].stage->source, c.want[i].second) << c.what;
      // Compares addresses, not contents: the item must refer to the model inside its own stage.
      EXPECT_EQ(items[i].model, &items[i].stage->models.at(items[i].placement->model));
      EXPECT_EQ(items[i].variant, items[i].model->textureSet);
      EXPECT_EQ(items[i].fade, 1);
      EXPECT_EQ(items[i].flat, 0xFFFF);
    }
  }

  // Both stages may be null at once; the result is then an empty list.
  const StageData* none[2] = {nullptr, nullptr};
  EXPECT_TRUE(resolveScene(none, SourceSelection{}).empty());
}

TEST(SceneResolve, RepeatedPlacementsKeepTheirOrderAndUndrawableModelsDrop) {
  StageData pc = stageWith(Source::Pc, {9});
  Placement extra = pc.placements[0];
  // The x position serves as a serial number, so the order of otherwise equal placements can be
  // read back.
  extra.pos[0] = 1;
  pc.placements.push_back(extra);
  extra.pos[0] = 2;
  pc.placements.push_back(extra);
  Placement missing;
  missing.id = 9;
  missing.model = 12345;  // no such model
  // Put between the good placements, so that dropping it would expose any disturbance of their
  // order.
  pc.placements.insert(pc.placements.begin() + 1, missing);
  pc.models[200].meshes.push_back(meshOf(1, 5));  // no triangles with its own set
  Placement hidden;
  hidden.id = 1;
  hidden.model = 200;
  pc.placements.push_back(hidden);

  // Of five placements three remain: the one without a model and the one without drawable
  // triangles drop out.
  const StageData* stages[2] = {&pc, nullptr};
  const auto items = resolveScene(stages, SourceSelection{});
  ASSERT_EQ(items.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i].placement->pos[0], float(i));
}

TEST(AssetSourceRequests, AppendWithDuplicates) {
  // Supplies just enough overrides to create an object; requestModels, the method under test,
  // comes from the base class.
  struct Null : AssetSource {
    Source source() const override { return Source::Pc; }
    bool available() const override { return false; }
    std::string status() const override { return {}; }
    std::int32_t stageCount() const override { return 4; }
    std::unique_ptr<StageData> loadStage(std::int32_t, std::string&) override { return {}; }
  } src;
  src.requestModels(2, {5, 6});
  src.requestModels(2, {5});
  EXPECT_EQ(src.requested[2], (std::vector<std::uint32_t>{5, 6, 5}));
  // Requests are grouped by stage number, so two calls for stage 2 share one entry.
  EXPECT_EQ(src.requested.size(), 1u);
}

}  // namespace
