// The world routines on a synthetic board: a texture area's colour rows and
// the rows the game sets later as the view sees them, the texture scroll of
// the scrolling models, the world draw task's walk over a zone, and the
// crawling creatures' shadow on their raised floor, and the sky tasks' sky
// mark.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using U = std::uint32_t;

constexpr U kRed = 0x512D20, kGreen = 0x513D20, kBlue = 0x514D20;
constexpr U kScrollCount = 0x51E800;

struct WorldTest : ::testing::Test, vesk::test::RuntimeBoard {
  // Area 2's row table at 0x100000; its row 1 at 0x101000.
  WorldTest() {
    mem.set32(0xA99A0 + 4 * 2, 0x100000);
    mem.set32(0x100000 + 4 * 1, 0x101000);
    mem.set32(0xA99E0 + 4 * 2, 0xA1B2C3);
    mem.set32(0xA9960 + 4 * 2, 0x123450);
  }
  std::uint16_t plane(U base, U row, U entry) { return mem.u16(base + 256 * row + 2 * entry); }
};

TEST_F(WorldTest, AnAreasColourRowsAreScaledAndCutAt255) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float scale;
    std::uint8_t r, g, b;
    std::uint16_t wantR, wantG, wantB;
  } cases[] = {
      {1.5f, 200, 100, 170, 255, 150, 255},  // 300 and exactly 255 are 255
      {0.5f, 255, 3, 0, 127, 1, 0},          // truncated
      {-2.0f, 10, 0, 1, 255, 0, 255},        // negative products are 255
      {kNaN, 10, 0, 1, 255, 255, 255},       // no number at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    mem.setf32(0xA831C, c.scale);
    mem.set8(0x101000 + 3 * 5, c.r);
    mem.set8(0x101000 + 3 * 5 + 1, c.g);
    mem.set8(0x101000 + 3 * 5 + 2, c.b);
    rt.texture_area_load(2, -1);
    EXPECT_EQ(plane(kRed, 1, 5), c.wantR);
    EXPECT_EQ(plane(kGreen, 1, 5), c.wantG);
    EXPECT_EQ(plane(kBlue, 1, 5), c.wantB);
  }
}

TEST_F(WorldTest, AnAreaLoadSetsItsWordsAndForgetsTheRowsSetBefore) {
  mem.set32(A::kTextureArea, 2);
  rt.color_row_set(4, 1);
  rt.ggset_blood_row(6);
  const U generation = rt.rowGeneration;
  rt.texture_area_load(2, -1);
  EXPECT_EQ(mem.u32(0x510EC4), 0u) << "the same area keeps its word";
  EXPECT_EQ(mem.u32(A::kTexturePaletteNext), 0x123450u);
  EXPECT_EQ(mem.u32(A::kVblankList), 0x1F70u) << "the palette upload is queued";
  EXPECT_EQ(mem.u32(A::kRowUploadRequest), 1u);
  EXPECT_TRUE(rt.rowEntries.empty());
  EXPECT_TRUE(rt.bloodRows.empty());
  EXPECT_EQ(rt.rowGeneration, generation + 1);
  EXPECT_EQ(rt.area, 2);

  mem.set32(A::kTextureArea, 0);
  rt.texture_area_load(2, -1);
  EXPECT_EQ(mem.u32(0x510EC4), 0xA1B2C3u) << "a new area sets it";
  EXPECT_EQ(mem.u32(A::kTextureArea), 2u);
}

TEST_F(WorldTest, ARowSetLaterIsRecordedAndClearsItsBloodMark) {
  constexpr U kSet3 = 0xE211 + 192 * 3;
  mem.set8(kSet3 + 3 * 63, 250);  // entry 63's red, copied unscaled
  mem.set8(kSet3 + 3 * 63 + 2, 9);
  mem.setf32(0xA831C, 0.5f);
  rt.ggset_blood_row(5);
  rt.ggset_blood_row(7);
  const U generation = rt.rowGeneration;
  rt.color_row_set(5, 3);
  EXPECT_EQ(rt.rowGeneration, generation + 1);
  rt.color_row_set(5, 3);
  EXPECT_EQ(rt.rowGeneration, generation + 2) << "once for each call, even the same row again";
  EXPECT_EQ(rt.bloodRows, (std::set<int>{15})) << "row 5's mark is gone, row 7's stays";
  EXPECT_EQ(rt.rowEntries, (std::map<int, int>{{11, 3}}));
  EXPECT_EQ(plane(kRed, 5, 63), 250);
  EXPECT_EQ(plane(kBlue, 5, 63), 9);
}

struct ScrollTest : WorldTest {
  static constexpr U kModels = 0x1B290;
  ScrollTest() {
    mem.map(0x2E70000, 0x20000);
    for (U s = 0; s < 9; ++s) mem.set32(kModels + 4 * s, 2200 + 4 * s);  // 2200, 2204, ... 2232
  }
  // Slot s's source pairs are (m, v) = (k << 5 | 31, (k + 100) << 5) for k = 0, 1, ...
  void fillSource(U slot, U pairs) {
    for (U k = 0; k < pairs; ++k) {
      mem.set32(0x1B2C0 + 560 * slot + 8 * k, k << 5 | 31);
      mem.set32(0x1B2C0 + 560 * slot + 8 * k + 4, (k + 100) << 5);
    }
  }
  void setQuads(U model, U q) { mem.set32(0x2E7353C + 16 * model, q); }
};

TEST_F(ScrollTest, AModelNotAmongTheNineIsLeftAlone) {
  mem.set32(kScrollCount, 24);
  setQuads(2201, 1);
  rt.uv_scroll_model(2201);
  EXPECT_EQ(mem.u32(kScrollCount), 24u);
  EXPECT_EQ(mem.u32(0x51E190 + 4 * 24), 0u);
}

TEST_F(ScrollTest, ScrollingModelsMoveTheirCoordinatesByTheFrameCounter) {
  struct Case {
    U model, slot;
    U frame;
    U firstWord0, secondWord0, firstWord1, secondWord1;
  } cases[] = {
      {2204, 1, 1030, 6 + 0, 100, 6 + 1, 101},             // across: t = 1030 mod 1024
      {2212, 3, 1030, 0, 100 - 6 + 1023, 1, 101 - 6 + 1023},  // model 2212 scrolls down
      {2204, 1, 0xFFFFFFFF, U(-1), 100, 0, 101},           // a signed remainder: t = -1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    fillSource(c.slot, 4);
    setQuads(c.model, 1);
    mem.set32(A::kFrameCounter, c.frame);
    mem.set32(kScrollCount, 3);  // rounded down to a pair boundary: the pairs start at word 2
    rt.uv_scroll_model(c.model);
    const U at = 0x51E190 + 8;
    EXPECT_EQ(mem.u32(at), c.firstWord0);
    EXPECT_EQ(mem.u32(at + 4), c.secondWord0);
    EXPECT_EQ(mem.u32(at + 8), c.firstWord1);
    EXPECT_EQ(mem.u32(at + 12), c.secondWord1);
    EXPECT_EQ(mem.u32(kScrollCount), 3u + 8);
    EXPECT_EQ(mem.u32(0x51E7D0 + 4 * c.slot), 3u + 0x808000);
  }
}

TEST_F(ScrollTest, TheCoordinatesStopWhereTheSlotWordsBegin) {
  setQuads(2200, 0x40000000);  // a count no area holds
  mem.set32(kScrollCount, 0);
  mem.set32(0x51E7D0 + 4 * 5, 0xABCD);
  rt.uv_scroll_model(2200);
  EXPECT_EQ(mem.u32(0x51E7D0 + 4 * 5), 0xABCDu) << "another slot's word is not overwritten";
  EXPECT_EQ(mem.u32(0x51E7D0), 0x808000u);
}

TEST_F(WorldTest, TheWorldTaskStepsModelListsAndFadesWithoutDrawing) {
  constexpr U kZones = 0x110000, kWorld = 0x120000, kList = 0x130000;
  mem.set32(A::kZoneTable, kZones);
  mem.set32(A::kWorldTable, kWorld);
  mem.set8(A::kChapter, 2);
  mem.set8(A::kCameraZone, 1);
  const std::uint8_t slots[] = {4, 9, 0xFF};
  for (U i = 0; i < 3; ++i) mem.set8(kZones + 50 + i, slots[i]);
  // Slot 4: a model list of two models then the end mark; fades in by 100.
  mem.set32(kWorld + 24 * 4 + 20, kList);
  mem.set32(kList, 501);
  mem.set32(kList + 4, 502);
  mem.set32(kList + 8, 0xFFFFFFFF);
  mem.set16(kWorld + 24 * 4 + 16, 1);
  mem.set16(kWorld + 24 * 4 + 18, 100);
  // Slot 9: fade mode 255 never fades.
  mem.set16(kWorld + 24 * 9 + 16, 255);
  mem.set16(kWorld + 24 * 9 + 18, 100);
  mem.set32(A::kPlacementListPos + 4 * 4, 1);
  mem.set32(kScrollCount, 40);

  std::vector<U> positions, fades;
  for (int f = 0; f < 3; ++f) {
    rt.world_draw_task(0);
    positions.push_back(mem.u32(A::kPlacementListPos + 4 * 4));
    fades.push_back(mem.u32(A::kPlacementFade + 4 * 4));
  }
  EXPECT_EQ(positions, (std::vector<U>{2, 1, 2})) << "the end mark restarts the list";
  EXPECT_EQ(fades, (std::vector<U>{100, 200, 255}));
  EXPECT_EQ(mem.u32(A::kPlacementFade + 4 * 9), 0u);
  EXPECT_EQ(mem.u32(kScrollCount), 0u);
  EXPECT_TRUE(rt.drawModels.empty());
}

// In PC Mode and Boss Mode a crawling creature (type 6) rides its height
// offset above the floor; over the arcade world its shadow goes onto the
// floor raised by that offset, over the PC world onto the floor itself. The
// model mix decides by the world's category, whatever the humans use.
TEST_F(WorldTest, ACrawlersShadowRisesWithItsOffsetOnlyOverTheArcadeWorld) {
  constexpr U kObj = 0x510000, kFloorNormal = 0x45FD0, kDefaultFloor = 0x51EA40;
  constexpr U kHumans = 1u << 0, kWorld = 1u << 3;
  struct Case {
    const char* name;
    int pcMode, bossMode;
    int mixed;
    bool pcModels;
    U mixMask;
    float planeD;  // the plane the shadow was last projected onto: y = -d
  } cases[] = {
      {"PC humans over the arcade world", 1, 0, 1, false, kHumans, -17},
      {"the PC world with arcade humans", 1, 0, 1, false, kWorld, -5},
      {"Boss Mode, PC humans over the arcade world", 0, 3, 1, false, kHumans, -17},
      {"every model the PC edition's", 1, 0, 0, true, 0, -5},
      {"every model the arcade's", 1, 0, 0, false, 0, -17},
      {"outside PC Mode and Boss Mode", 0, 0, 1, false, kHumans, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rt.pcMode = c.pcMode;
    logic.bossMode = c.bossMode;
    rt.mixedModels = c.mixed;
    rt.pcModels = c.pcModels;
    rt.mixMask = c.mixMask;
    rt.molb_height_offset_set(std::bit_cast<U>(12.0f));
    mem.set16(kObj + 204, 6);
    // The floor under the creature: y = 5, facing up; a light from above and aside.
    mem.setf32(kDefaultFloor, 5.0f);
    mem.setf32(kFloorNormal + 4, 1.0f);
    mem.set32(A::kShadowLight, 0xE000);
    mem.set32(A::kShadowLight + 4, 0x1000);
    mem.set32(A::kShadowCache, 0);  // nothing cached from the case before
    rt.shadow_update(kObj);
    EXPECT_EQ(mem.f32(A::kShadowPlane + 4), 1.0f);
    EXPECT_EQ(mem.f32(A::kShadowPlane + 12), c.planeD);
  }
}

// The chapters' sky task and the ending's, each made by its starter and run
// by the task runner as the game runs them: the sky model and the horizon
// they draw carry the sky mark, and a model drawn after them does not.
TEST_F(WorldTest, BothSkyTasksMarkWhatTheyDrawAsSky) {
  mem.set32(0xAC1F0, 900);  // kind 0's sky model
  mem.set8(A::kScreenKind, 0);
  mem.set8(A::kScreenLayerOn, 1);
  for (const bool ending : {false, true}) {
    SCOPED_TRACE(ending ? "the ending's" : "the chapters'");
    const U head = rt.task_group_create(0);
    mem.set32(A::kCurrentGroup, head);
    ending ? rt.sky_task_ending_start() : rt.sky_task_start();
    rt.drawModels.clear();
    rt.task_group_run(head);
    rt.geo_draw_model(77);
    std::vector<std::pair<U, int>> drawn;
    for (const auto& d : rt.drawModels) drawn.emplace_back(d.model, d.sky);
    EXPECT_EQ(drawn, (std::vector<std::pair<U, int>>{{900, 1}, {1544, 1}, {77, 0}}));
    EXPECT_FALSE(rt.sky);
    EXPECT_TRUE(rt.boundary.hits().empty()) << "no routine reported as not ported";
  }
}

}  // namespace
