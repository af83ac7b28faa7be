// The world placements of a frame on a synthetic stage of three zones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/view/game_view.h"
#include "tests/game/view/stage_builder.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::DrawItem;
using vesk::StageData;
using vesk::game::GameView;

// Builds a seven-piece arcade stage and a runtime memory, then checks which pieces a frame's world
// step puts into the draw list. Tests steer it through that memory: the zone byte, optional area
// lists, and a table with one 24-byte record per placement index, which holds a fade mode and a
// pointer to a list of models. The camera step runs before the world step in each drawn frame. The
// prepared world items point into the stage, so they are made again when a test replaces it.
constexpr std::uint32_t kWorld = 0x560000, kList = 0x561000, kAreas = 0x562000;
constexpr std::uint32_t kZoneByte = 0x51FDD4, kZoneTable = 0x5430B0, kWorldTable = 0x5430B4;
constexpr std::uint32_t kListPos = 0x5430D0, kFade = 0x543210;

struct WorldStage : ::testing::Test, vesk::test::RuntimeBoard {
  GameView view;
  // Placements 100 + i at index i: zone 0 holds 0 and 1, zone 1 holds 2 and
  // 3, zone 2 holds 4 and 5; 106 has no index. All lie far from the camera
  // but the piece at index 2, which stands just left of the arcade's picture.
  WorldStage() {
    auto stage = std::make_unique<StageData>();
    stage->source = vesk::Source::Arcade;
    for (std::uint32_t i = 0; i <= 6; ++i) {
      stage->models[100 + i] = vesk::test::boxModel(100 + i, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
      vesk::Placement p = vesk::test::placementOf(100 + i, i < 6 ? static_cast<int>(i) : -1, 1000.0f * i);
      // The camera looks along +z, so these pieces stand behind it and no wider picture can reach
      // them.
      p.pos[2] = -500;
      stage->placements.push_back(p);
    }
    stage->placements[2].pos[0] = -60;
    stage->placements[2].pos[2] = 100;
    stage->models[200] = vesk::test::boxModel(200, {0, 0, 0}, {1, 1, 1});
    stage->zoneRows = {{0, 1}, {2, 3}, {4, 5}};
    view.arcadeStage = std::move(stage);
    view.stage = 1;
    view.buildPlacementTables();
    resolve();
    mem.set16(0x51F494, 4);
    mem.set32(0x51F4C8, 1);
    // The camera at the origin looking along +z.
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // At offset 16 of a record is the fade mode; 255 leaves the prepared fade alone, so a test
    // sees fading only where it changes a record.
    for (std::uint32_t i = 0; i < 80; ++i) mem.set16(kWorld + 24 * i + 16, 255);
  }
  // Items keep the addresses of models and placements, not copies. A test may therefore move a
  // placement in place, but must call this again after it replaces the stage.
  void resolve() {
    view.worldItems.clear();
    for (const vesk::Placement& p : view.arcadeStage->placements) {
      DrawItem item;
      item.stage = view.arcadeStage.get();
      item.model = &view.arcadeStage->models.at(p.model);
      item.placement = &p;
      view.worldItems.push_back(item);
    }
  }
  // Gives the model ids of one frame in drawing order. The camera step comes first with the same
  // window size, because the reach to the sides depends on the picture's shape.
  std::vector<std::uint32_t> drawn(int width = 640, int height = 480) {
    view.drawCamera(rt, width, height, nullptr, 1);
    view.drawWorld(rt, width, height);
    std::vector<std::uint32_t> ids;
    for (const DrawItem& item : view.frameItems) ids.push_back(item.model->id);
    return ids;
  }
  // Finds a model among the last frame's items, or null if it was not drawn; the pointer holds
  // until the next frame is drawn.
  const DrawItem* item(std::uint32_t model) const {
    for (const DrawItem& i : view.frameItems)
      if (i.model->id == model) return &i;
    return nullptr;
  }
};

using Ids = std::vector<std::uint32_t>;

TEST_F(WorldStage, ZonesChooseThePieces) {
  // Walls are looked up by the address of a placement, so they are built from the same stage that
  // is drawn.
  view.walls.build(*view.arcadeStage);
  mem.set8(kZoneByte, 1);
  // Zone 1 lists indices 2 and 3; piece 106 has no index, so no zone can hide it.
  EXPECT_EQ(drawn(), (Ids{102, 103, 106}));
  const auto& by = view.walls.byPlacement;
  const auto& placements = view.arcadeStage->placements;
  EXPECT_EQ(view.walls.live, (std::vector<std::int32_t>{by.at(&placements[2]), by.at(&placements[3]),
                                                        by.at(&placements[6])}))
      << "the drawn pieces' walls are live";
  mem.set8(kZoneByte, 7);
  EXPECT_EQ(drawn(), (Ids{100, 101, 102, 103, 104, 105, 106})) << "a zone beyond the tables draws all";
  mem.set8(kZoneByte, 2);
  // The variable is read anew for each frame: it takes effect here in the middle of a test and
  // ends with the unset below.
  setenv("VESK_NO_ZONES", "1", 1);
  EXPECT_EQ(drawn(), (Ids{100, 101, 102, 103, 104, 105, 106}));
  unsetenv("VESK_NO_ZONES");
  EXPECT_EQ(drawn(), (Ids{104, 105, 106}));
}

TEST_F(WorldStage, AnAreaListOfItsOwnIsInForceEvenEmpty) {
  mem.set8(kZoneByte, 1);
  mem.set32(kZoneTable, kAreas);
  // Each zone has 50 bytes in the table, so zone 1 starts at offset 50. A first byte of 0xFF is an
  // empty list, which still replaces the stage's own zone rows.
  mem.set8(kAreas + 50, 0xFF);
  EXPECT_EQ(drawn(), (Ids{106})) << "every indexed piece hidden";
  mem.set8(kAreas + 50, 4);
  mem.set8(kAreas + 51, 0);
  mem.set8(kAreas + 52, 0xFF);
  mem.set8(kAreas + 53, 5);
  // The bytes 4 and 0 choose pieces 104 and 100, drawn in the stage's order and not the list's;
  // the 5 after the end mark is not read.
  EXPECT_EQ(drawn(), (Ids{100, 104, 106})) << "the list ends at 0xFF";
}

TEST_F(WorldStage, AWideWindowReachesIntoTheNextZone) {
  mem.set8(kZoneByte, 0);
  EXPECT_EQ(drawn(640, 480), (Ids{100, 101, 106})) << "4:3 adds nothing";
  // At depth 100 the piece at x = -60 lies at a ratio of 0.6, outside a 4:3 picture but inside a
  // 16:9 one. At -90 the ratio is 0.9, outside both.
  EXPECT_EQ(drawn(1920, 1080), (Ids{100, 101, 102, 106}));
  EXPECT_TRUE(item(102)->sideOnly);
  EXPECT_FALSE(item(100)->sideOnly);
  // Inside the arcade's own picture the reach adds nothing: the zone lists
  // decide there.
  view.arcadeStage->placements[2].pos[0] = 0;
  EXPECT_EQ(drawn(1920, 1080), (Ids{100, 101, 106}));
  // Outside the window's picture neither.
  view.arcadeStage->placements[2].pos[0] = -90;
  EXPECT_EQ(drawn(1920, 1080), (Ids{100, 101, 106}));
  // A piece of the zone itself at the same place keeps the reach out.
  view.arcadeStage->placements[2].pos[0] = -60;
  // The zone's own piece is moved to within 0.4 of the other on x and z, near enough to count as
  // the same place.
  view.arcadeStage->placements[0].pos[0] = -60.4f;
  view.arcadeStage->placements[0].pos[2] = 100.4f;
  EXPECT_EQ(drawn(1920, 1080), (Ids{100, 101, 106}));
}

TEST_F(WorldStage, ModelListsSwitchAndFadesClamp) {
  mem.set8(kZoneByte, 0);
  mem.set32(kWorldTable, kWorld);
  // Offset 20 of the record for index 1 points to its list of models; piece 100 has no list and
  // keeps its own model.
  mem.set32(kWorld + 24 * 1 + 20, kList);
  mem.set32(kList, 200);
  mem.set32(kList + 4, 0xFFFFFFFF);
  mem.set32(kList + 8, 555);  // not in the stage
  struct Case {
    std::uint32_t position;
    Ids want;
  };
  // Position 1 meets the 0xFFFFFFFF entry and still shows 200. Position 2 names a model the stage
  // lacks, so the piece's own 101 is drawn. Position 3 is an entry the test never writes, and the
  // piece is left out.
  const Case cases[] = {{0, {100, 200, 106}}, {1, {100, 200, 106}}, {2, {100, 101, 106}}, {3, {100, 106}}};
  for (const Case& c : cases) {
    // Positions are four bytes for each index, so + 4 is the one for index 1.
    mem.set32(kListPos + 4, c.position);
    EXPECT_EQ(drawn(), c.want) << "position " << c.position;
  }
  mem.set32(kListPos + 4, 0);
  drawn();
  // The switched piece has a placement with the new model's id but the index and position of the
  // piece it stands for.
  const vesk::Placement* switched = item(200)->placement;
  EXPECT_EQ(switched->id, 200u);
  EXPECT_EQ(switched->row, 1);
  EXPECT_EQ(switched->pos[0], 1000.0f) << "the piece's own place";
  // Fades: a level above 255 is opaque; a fade mode of 255 keeps the prepared.
  mem.set16(kWorld + 16, 0);
  mem.set32(kFade, 300);
  drawn();
  EXPECT_EQ(item(100)->fade, 1.0f);
  mem.set32(kFade, 51);
  drawn();
  EXPECT_FLOAT_EQ(item(100)->fade, 0.2f);
  EXPECT_EQ(item(106)->fade, 1.0f);
}

TEST_F(WorldStage, TheCanalLayersFollowTheirPiecesInTheFirstChapter) {
  // One zone-less stage 0 with pieces at indices 28 to 31 and the layers of
  // 28 (2326, 2330) and 30 (2328, 2332) but only 2329 for 29's second.
  auto stage = std::make_unique<StageData>();
  stage->source = vesk::Source::Arcade;
  for (int i = 28; i <= 31; ++i) {
    const auto id = static_cast<std::uint32_t>(i + 1000);
    stage->models[id] = vesk::test::boxModel(id, {0, 0, 0}, {1, 1, 1});
    stage->placements.push_back(vesk::test::placementOf(id, i));
  }
  // A layer's id is the piece's index plus 2298 or 2302, so piece 29 has 2327 and 2331. The latter
  // has no triangles and is not drawn, and nothing is present for piece 31.
  for (std::uint32_t id : {2326u, 2330u, 2328u, 2332u, 2327u}) stage->models[id] = vesk::test::boxModel(id, {0, 0, 0}, {1, 1, 1});
  stage->models[2331] = vesk::test::emptyModel(2331);
  view.arcadeStage = std::move(stage);
  view.stage = 0;
  // The zone tables still describe the stage built by the constructor and would choose among the
  // wrong indices.
  view.zoneIndices.clear();
  view.zoneIds.clear();
  resolve();
  EXPECT_EQ(drawn(), (Ids{1028, 2326, 2330, 1029, 2327, 1030, 2328, 2332, 1031}));
  // A layer carries the index of its piece.
  EXPECT_EQ(item(2330)->placement->row, 28);
  view.stage = 1;
  EXPECT_EQ(drawn(), (Ids{1028, 1029, 1030, 1031}));
}

TEST_F(WorldStage, ScenesWithoutTheWorldWithdrawIt) {
  mem.set8(kZoneByte, 0);
  struct Case {
    std::uint16_t mode;
    std::uint32_t sub;
    bool world, extra;
  };
  // Sub-modes count from 9 up in mode 4, and there the extra world is withdrawn too. Modes 0 and 5
  // drop the world but leave the extra one.
  const Case cases[] = {{4, 8, true, true}, {4, 9, false, false}, {4, 12, false, false},
                        {0, 0, false, true}, {5, 0, false, true},  {3, 0, true, true}};
  for (const Case& c : cases) {
    mem.set16(0x51F494, c.mode);
    mem.set32(0x51F4C8, c.sub);
    EXPECT_EQ(!drawn().empty(), c.world) << c.mode << "/" << c.sub;
    EXPECT_EQ(!view.extraWithdrawn, c.extra) << c.mode << "/" << c.sub;
  }
}

TEST_F(WorldStage, SwitchedPlacementsAreReservedAndNeverMove) {
  // Zone 7 is beyond the tables, so all six indexed pieces are drawn and each one is switched to
  // model 200.
  mem.set8(kZoneByte, 7);
  mem.set32(kWorldTable, kWorld);
  mem.set32(kList, 200);
  for (std::uint32_t i = 0; i < 6; ++i) mem.set32(kWorld + 24 * i + 20, kList);
  drawn();
  ASSERT_EQ(view.switchedPlacements.size(), 6u);
  // Room for the seven world items and eight more, 15 in all, is made before the first switch.
  // Items point into this storage, and growing it during a frame would leave them pointing at
  // freed memory.
  EXPECT_EQ(view.switchedPlacements.capacity(), view.worldItems.size() + 8);
  const vesk::Placement* storage = view.switchedPlacements.data();
  for (const DrawItem& i : view.frameItems)
    if (i.model->id == 200) {
      EXPECT_GE(i.placement, storage);
      EXPECT_LT(i.placement, storage + view.switchedPlacements.size());
    }
  drawn();
  EXPECT_EQ(view.switchedPlacements.data(), storage) << "the next frame reuses the storage";
}

}  // namespace
