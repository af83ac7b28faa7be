// Horde creatures at the camera's stops: the stand table's creatures by
// size, once a stop, parked and let out, and dropped when the camera moves
// on; the life of a placed creature.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "game/modes/horde.h"
#include "tests/support/horde_board.h"

namespace vesk::game {
namespace {

using test::HordeBoard;
using U = std::uint32_t;

// The camera comes to a stop of chapter index 2 that five stand rows know.
void stopAtTheYard(HordeBoard& b) {
  b.mem.set8(HordeBoard::kChapter, 2);
  b.camera(384.1f, -45.7f, 114, 0.958f, -0.287f);
  b.cameraStopped(false);
  b.h.standAtStop(b.rt);
  b.cameraStopped(true);
  b.h.standAtStop(b.rt);
}

TEST(HordeStops, StandCreaturesBySizeOnceAStop) {
  for (const int size : {1, 2, 3}) {
    HordeBoard b(size);
    stopAtTheYard(b);
    ASSERT_EQ(b.h.pending.size(), static_cast<std::size_t>(size));
    EXPECT_EQ(b.h.stood, size);
    EXPECT_EQ(b.h.placed, size);
    EXPECT_EQ(b.enemies(), size);
    EXPECT_EQ(b.h.seenChapter, 2);
    for (std::size_t i = 0; i < b.h.pending.size(); ++i) {
      const auto& p = b.h.pending[i];
      EXPECT_EQ(p.lane, -1);
      EXPECT_EQ(b.mem.u32(p.task), HordeBoard::kIdle);
      EXPECT_EQ(p.routine, 0x70000u) << "the spawn routine of kind 0";
      EXPECT_EQ(p.due, 6 * i) << "one after another";
      // Types of the chapter only: 53 and 65 are not among them.
      const auto& types = HordeMode::kChapterTypes[2];
      EXPECT_NE(std::find(types.begin(), types.end(), p.type), types.end()) << p.type;
      EXPECT_EQ(b.mem.s16(p.task + 204), p.type);
      EXPECT_EQ(b.mem.s16(p.task + 112), placeLife(p.type));
    }
    // The same stop again in the chapter gives nothing more.
    stopAtTheYard(b);
    EXPECT_EQ(b.h.stood, size);
  }
}

TEST(HordeStops, NoStandsWhileALetterboxShowsOrOutOfPlay) {
  for (int c = 0; c < 2; ++c) {
    HordeBoard b(3);
    if (c == 0) b.rt.letterbox = 3;
    if (c == 1) b.mem.set16(0x51F494, 5);
    stopAtTheYard(b);
    EXPECT_EQ(b.h.stood, 0) << c;
  }
}

TEST(HordeStops, ACreatureStandingAtAStopAppearsWhenDueAndGoesWhenTheCameraMovesOn) {
  HordeBoard b(2);
  stopAtTheYard(b);
  b.rt.frameNumber = 0;
  b.h.activate(b.rt);
  ASSERT_EQ(b.h.pending.size(), 1u) << "the first is due at once";
  EXPECT_EQ(b.mem.u32(b.h.made.back().task), 0x70000u);
  EXPECT_TRUE(b.h.made.back().isCopy);
  b.camera(384.1f, -45.7f, 150, 0.958f, -0.287f);
  b.h.activate(b.rt);
  EXPECT_TRUE(b.h.pending.empty());
  EXPECT_EQ(b.h.placed, 1);
  EXPECT_EQ(b.h.dropped, 1);
  EXPECT_EQ(b.enemies(), 0);
}

TEST(HordeStops, LeavingPlayDropsTheStandCreaturesFromThePlacedCount) {
  HordeBoard b(3);
  stopAtTheYard(b);
  b.mem.set32(0x51F5F0, 0);
  b.h.activate(b.rt);
  EXPECT_TRUE(b.h.pending.empty());
  EXPECT_EQ(b.h.placed, 0);
  EXPECT_EQ(b.h.copies, 0) << "they were never copies";
  EXPECT_EQ(b.h.dropped, 3);
  EXPECT_EQ(b.enemies(), 0);
}

TEST(HordeStops, AStopIsKnownByPlaceAndWay) {
  const struct {
    float x, z, lookX, lookZ;
    int stood;
  } cases[] = {
      {390, 120, -0.958f, 0.287f, 0},  // within 12 units, looking the other way
      {397.1f, 114, 0.958f, -0.287f, 0},  // 13 units away
      {395, 114, 0.958f, -0.287f, 1},     // within 12, the same way
      {384.1f, 114, 0.7f, -0.714f, 0},    // turned too far
  };
  for (const auto& c : cases) {
    HordeBoard b(1);
    b.mem.set8(HordeBoard::kChapter, 2);
    b.camera(c.x, -45.7f, c.z, c.lookX, c.lookZ);
    b.cameraStopped(true);
    b.h.standAtStop(b.rt);
    EXPECT_EQ(b.h.stood, c.stood) << c.x << " " << c.z;
  }
}

TEST(HordeStops, ThePlacesTableIsOffWithoutItsSwitch) {
  HordeBoard b(3);
  b.camera(0, -25, -1167.2f, 0, 1);
  b.cameraStopped(false);
  b.frame();
  b.cameraStopped(true);
  b.frame();
  EXPECT_EQ(b.h.stood, 1) << "one stand row at this stop";
  EXPECT_EQ(b.h.placed, 1) << "no place rows";
}

TEST(HordeStops, PlaceLife) {
  const struct {
    int type, life;
  } cases[] = {{11, 100}, {16, 200}, {72, 200}, {29, 160}, {53, 210}, {61, 90},
               {62, 150}, {73, 150}, {83, 150}, {28, 120}, {0, 120}, {-1, 120}};
  for (const auto& c : cases) EXPECT_EQ(placeLife(c.type), c.life) << c.type;
}

}  // namespace
}  // namespace vesk::game
