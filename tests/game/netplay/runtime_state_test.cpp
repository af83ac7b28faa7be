#include "game/netplay/runtime_state.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "game/netplay/state_hash.h"
#include "tests/support/horde_board.h"
#include "tests/support/runtime_board.h"
#include "tests/support/scoped_env.h"

namespace {

using vesk::net::bootHash;
using vesk::net::gameHash;
using vesk::net::RuntimeState;
using vesk::net::stateHash;

struct Board : vesk::test::RuntimeBoard {};

TEST(GameHash, PlainPlayIsTheWorkMemoryHashAndTheSoundQueueIsLeftOut) {
  Board a, b;
  EXPECT_EQ(gameHash(a.rt), stateHash(a.mem));
  a.mem.set8(0x512350, 7);
  EXPECT_EQ(gameHash(a.rt), gameHash(b.rt));
  a.mem.set8(0x512330, 7);
  EXPECT_NE(gameHash(a.rt), gameHash(b.rt));
}

TEST(GameHash, FourSeatCoopCountsTheSeatsTriggerPulls) {
  Board a, b;
  a.logic.coop4 = b.logic.coop4 = 1;
  a.rt.shotsOnScreen[2] = 5;
  EXPECT_EQ(stateHash(a.mem), stateHash(b.mem));
  EXPECT_NE(gameHash(a.rt), gameHash(b.rt));
  // Outside 4-seat co-op the counters are not part of it.
  a.logic.coop4 = b.logic.coop4 = 0;
  EXPECT_EQ(gameHash(a.rt), gameHash(b.rt));
}

TEST(BootHash, IsStableNeverZeroAndSeesRegionsOutsideWorkMemory) {
  Board a, b;
  const auto h = bootHash(a.rt);
  EXPECT_NE(h, 0u);
  EXPECT_EQ(h, bootHash(a.rt));
  EXPECT_EQ(h, bootHash(b.rt));
  b.mem.set8(0x1000, 1);  // the program region
  EXPECT_NE(bootHash(b.rt), h);
  b.mem.set8(0x1000, 0);
  b.rt.guards = !b.rt.guards;
  EXPECT_NE(bootHash(b.rt), h);
}

TEST(BootHash, ThePartsLineIsPrintedOnlyWhenAsked) {
  Board a;
  testing::internal::CaptureStdout();
  bootHash(a.rt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  vesk::test::ScopedEnvValue on("VESK_BOOT_HASH_PARTS", "1");
  testing::internal::CaptureStdout();
  bootHash(a.rt);
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(line.rfind("boothash parts: ram ", 0), 0u) << line;
  EXPECT_NE(line.find(" ev 0\n"), std::string::npos) << line;
}

TEST(RuntimeState, ARestoreGivesBackMemoryAndTheRuntimesOwnState) {
  Board b;
  for (int i = 0; i < 3; ++i) b.rt.frame();
  RuntimeState saved;
  EXPECT_FALSE(saved.valid);
  saved.restore(b.rt);  // never saved: nothing happens
  saved.save(b.rt);
  const auto hash = gameHash(b.rt);
  const auto frame = b.rt.frameNumber;
  const int clock = b.logic.msClock;
  for (int i = 0; i < 10; ++i) b.rt.frame();
  b.mem.set32(0x540000, 0xDEADBEEF);
  b.rt.gunInput[1].x = 55;
  ASSERT_NE(gameHash(b.rt), hash);
  saved.restore(b.rt);
  EXPECT_EQ(gameHash(b.rt), hash);
  EXPECT_EQ(b.rt.frameNumber, frame);
  EXPECT_EQ(b.logic.msClock, clock);
  EXPECT_EQ(b.rt.gunInput[1].x, 0.0f);
  // A moved record carries the state; the one it came from is empty.
  RuntimeState moved(std::move(saved));
  EXPECT_TRUE(moved.valid);
  EXPECT_FALSE(saved.valid);
  b.rt.frame();
  moved.restore(b.rt);
  EXPECT_EQ(gameHash(b.rt), hash);
}

TEST(RuntimeState, TheRollbackProbeFindsTheSameFramesAfterARestore) {
  Board b;
  for (int i = 0; i < 5; ++i) b.rt.frame();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(vesk::net::rollbackProbe(b.rt, 20));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ROLLBACK probe at frame 5: the same after the restore\n");
  EXPECT_EQ(b.rt.frameNumber, 25u);
}

TEST(RuntimeState, EachRestoreMovesTheViewsRevisionCountersOnByOneFromTheSavedValues) {
  Board b;
  b.rt.rowGeneration = 7;
  b.rt.greyGeneration = 3;
  b.rt.paletteAnimGeneration = 11;
  b.rt.rowEntries[5] = 9;
  b.rt.paletteAnim[4] = 0x1234;
  RuntimeState saved;
  saved.save(b.rt);
  b.rt.rowEntries.clear();
  b.rt.paletteAnim[4] = 0;
  b.rt.rowGeneration = 40;
  for (int i = 0; i < 2; ++i) {
    saved.restore(b.rt);
    EXPECT_EQ(b.rt.rowGeneration, 8u);
    EXPECT_EQ(b.rt.greyGeneration, 4);
    EXPECT_EQ(b.rt.paletteAnimGeneration, 12);
  }
  EXPECT_EQ(b.rt.rowEntries.at(5), 9);
  EXPECT_EQ(b.rt.paletteAnim[4], 0x1234);
}

TEST(RuntimeState, TheHordeAndSurvivalStateComeBack) {
  Board b;
  b.rt.horde.size = 2;
  b.rt.horde.awardText = "Chain x4";
  b.rt.horde.placeStops = {1, 2, 3};
  b.rt.horde.lanes.resize(2);
  b.rt.survival = vesk::game::SurvivalMode{};
  RuntimeState saved;
  saved.save(b.rt);
  b.rt.horde.size = 0;
  b.rt.horde.awardText.clear();
  b.rt.horde.placeStops.clear();
  b.rt.horde.lanes.clear();
  saved.restore(b.rt);
  EXPECT_EQ(b.rt.horde.size, 2);
  EXPECT_EQ(b.rt.horde.awardText, "Chain x4");
  EXPECT_EQ(b.rt.horde.placeStops, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(b.rt.horde.lanes.size(), 2u);
}

// A hit notice of seat 3 begun before the saved frame plays its voice five
// frames in after a rollback, though a later notice had replaced it.
TEST(RuntimeState, TheNoticesOfSeatsThreeAndFourComeBack) {
  Board b;
  std::vector<std::uint32_t> cues;
  b.rt.cueLog = &cues;
  b.rt.coop4 = 1;
  const std::uint32_t seat3 = b.rt.player_rec(2);
  const auto shake = [&](std::uint64_t frame, int kind) {
    b.rt.frameNumber = frame;
    if (kind >= 0) {
      b.mem.set32(seat3 + 180, 1);
      b.mem.set32(seat3 + 184, static_cast<std::uint32_t>(kind));
    }
    b.rt.hit_screen_shake();
  };
  shake(100, 3);
  RuntimeState saved;
  saved.save(b.rt);
  shake(200, 6);
  saved.restore(b.rt);
  EXPECT_EQ(b.rt.seatNotices[0], (vesk::game::Runtime::SeatNotice{3, 160}));
  cues.clear();
  shake(105, -1);
  EXPECT_EQ(cues, std::vector<std::uint32_t>{0xA01455});
}

// Two computers in Horde play the same frames through a chapter clear; one
// of them guessed wrong before the clear and rolls back to two frames before
// it. The perk for a chapter without damage must come on the clear's frame
// on both, or the gun it fills drifts apart.
TEST(RuntimeState, AHordeRollbackAcrossAChapterClearEndsAsTheRunWithoutIt) {
  constexpr std::uint64_t kClear = 6, kEnd = 10;
  const auto play = [](vesk::test::HordeBoard& b, std::uint32_t clearTask, std::uint64_t until) {
    while (b.rt.frameNumber < until) {
      if (b.rt.frameNumber == kClear) b.rt.kind176_chapter_clear(clearTask);
      b.h.tick(b.rt);
      b.WeaponsBoard::frame(0, true, false);  // one bullet a frame
    }
  };
  vesk::test::HordeBoard steady, rolled;
  std::uint32_t tasks[2];
  int k = 0;
  for (vesk::test::HordeBoard* b : {&steady, &rolled}) {
    b->seat(0).quickReload = true;  // the next perk fills a bigger magazine
    tasks[k++] = b->rt.mem_alloc(96);
  }
  play(steady, tasks[0], kEnd);
  play(rolled, tasks[1], kClear - 2);
  RuntimeState saved;
  saved.save(rolled.rt);
  play(rolled, tasks[1], kClear + 2);
  saved.restore(rolled.rt);
  play(rolled, tasks[1], kEnd);
  EXPECT_TRUE(steady.seat(0).bigMagazine);
  EXPECT_EQ(rolled.bullets(0), steady.bullets(0));
  EXPECT_EQ(rolled.w.digest(), steady.w.digest());
  EXPECT_EQ(gameHash(rolled.rt), gameHash(steady.rt));
}

TEST(RuntimeState, RegionsAreRestoredOnlyWhereTheSameBaseAndLengthAreMapped) {
  // Survival's page at 0x7E1000 is smaller than the horde's; a state saved
  // in survival is not poured into the horde's page, and a region mapped
  // after the save keeps what it holds.
  Board survival, horde;
  survival.mem.map(0x7E1000, 0xA00);
  horde.mem.map(0x7E1000, 0x2000);
  survival.mem.set32(0x7E1000, 0x11111111);
  survival.mem.set32(0x540000, 0x22222222);
  RuntimeState saved;
  saved.save(survival.rt);
  ASSERT_EQ(saved.regions.size(), 4u);  // work memory, scratch, palette, survival page
  horde.mem.set32(0x7E1000, 0x33333333);
  horde.mem.map(0x1D00000, 0x10000);
  horde.mem.set32(0x1D00000, 0x44444444);
  saved.restore(horde.rt);
  EXPECT_EQ(horde.mem.u32(0x540000), 0x22222222u);
  EXPECT_EQ(horde.mem.u32(0x7E1000), 0x33333333u);
  EXPECT_EQ(horde.mem.u32(0x1D00000), 0x44444444u);
  // The program region at 0 is never part of the copy.
  for (const auto& [base, bytes] : saved.regions) EXPECT_GE(base, 0x500000u);
}

TEST(RuntimeState, SavingARuntimeWithFewerRegionsDropsTheSurplusSlots) {
  Board big, small;
  big.mem.map(0x1080000, 0x80000);
  big.mem.map(0x1D00000, 0x10000);
  RuntimeState saved;
  saved.save(big.rt);
  EXPECT_EQ(saved.regions.size(), 5u);
  saved.save(small.rt);
  ASSERT_EQ(saved.regions.size(), 3u);
  EXPECT_EQ(saved.regions[0].first, 0x500000u);
  EXPECT_EQ(saved.regions[0].second.size(), 0x100000u);
}

TEST(RuntimeState, SavedFramesRunTheSameWayTwice) {
  Board b;
  for (int i = 0; i < 4; ++i) b.rt.frame();
  RuntimeState saved;
  saved.save(b.rt);
  std::vector<std::uint64_t> first, second;
  for (int i = 0; i < 30; ++i) {
    b.rt.frame();
    first.push_back(gameHash(b.rt));
  }
  const auto memoryAfter = stateHash(b.mem);
  saved.restore(b.rt);
  for (int i = 0; i < 30; ++i) {
    b.rt.frame();
    second.push_back(gameHash(b.rt));
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(stateHash(b.mem), memoryAfter);
}

// One frame of a game whose geometrizer commands span frames: after the
// frame, one word of the light (a new light command every third frame) and
// one word of the focal length (its command every other frame), then a
// model drawn under whatever the geometrizer holds. The frame's hash covers
// the memory, the drawn model's light and the focal length.
std::uint64_t splitCaptureFrame(vesk::game::Runtime& rt, int i) {
  constexpr std::uint32_t kData = 0x804000, kLight = 0x8000A0, kFocal = 0x800090;
  rt.frame();
  if (i % 3 == 0) rt.hw_write32(kLight, 0);
  rt.hw_write32(kData, std::bit_cast<std::uint32_t>(0.125f * static_cast<float>(i + 1)));
  if (i % 2 == 0)
    rt.hw_write32(kFocal, 0);
  else
    rt.hw_write32(kData, std::bit_cast<std::uint32_t>(300.0f + static_cast<float>(i)));
  rt.geo_draw_model(5);
  vesk::net::Hasher h;
  h.add(gameHash(rt));
  const auto& light = rt.drawModels.back().light;
  h.bytes(light.data(), sizeof light);
  h.bytes(&rt.focal, sizeof rt.focal);
  return h.fold();
}

TEST(RuntimeState, ARestoreInTheMiddleOfACaptureGivesTheFramesOfAStraightRun) {
  // Saved after frame 4: the light has one of its three words, the focal
  // command waits for its word.
  for (const int savedAt : {4, 5}) {
    Board b;
    int i = 0;
    for (; i <= savedAt; ++i) splitCaptureFrame(b.rt, i);
    RuntimeState saved;
    saved.save(b.rt);
    std::vector<std::uint64_t> straight, again;
    for (int k = i; k < i + 8; ++k) straight.push_back(splitCaptureFrame(b.rt, k));
    saved.restore(b.rt);
    for (int k = i; k < i + 8; ++k) again.push_back(splitCaptureFrame(b.rt, k));
    EXPECT_EQ(again, straight) << "saved after frame " << savedAt;
  }
}

// A ring of records saved in turn from one memory, as the rollback keeps
// them, takes only the pages written since each record's last save: each
// record must still hold the memory as a full copy would, and a restore
// must give back exactly those bytes, whatever was written between (stores
// across a page's end, a write through a host position, a restore).
TEST(RuntimeState, RecordsSavedInTurnHoldWhatAFullCopyHolds) {
  Board b;
  std::vector<RuntimeState> ring(3);
  const auto writes = [&](int i) {
    b.rt.frame();
    b.mem.set32(0x540FFE + 0x1000 * static_cast<std::uint32_t>(i % 5), static_cast<std::uint32_t>(i));
    b.mem.host(0x5A0000 + 0x1000 * static_cast<std::uint32_t>(i % 3))[9] = static_cast<std::uint8_t>(i);
    b.mem.wrote(0x5A0000 + 0x1000 * static_cast<std::uint32_t>(i % 3) + 9, 1);
  };
  const auto regionsOf = [](const vesk::port::Mem& m) {
    std::vector<std::vector<std::uint8_t>> all;
    for (const auto& r : m.regions)
      if (r.base >= 0x500000) all.emplace_back(r.bytes.get(), r.bytes.get() + r.size);
    return all;
  };
  for (int i = 0; i < 12; ++i) {
    RuntimeState& slot = ring[static_cast<std::size_t>(i) % ring.size()];
    slot.save(b.rt);
    std::vector<std::vector<std::uint8_t>> held;
    for (const auto& region : slot.regions) held.push_back(region.second);
    ASSERT_EQ(held, regionsOf(b.mem)) << "save " << i;
    if (i % 4 == 3) {
      // Back to the oldest record, then on from there.
      const RuntimeState& oldest = ring[static_cast<std::size_t>(i + 1) % ring.size()];
      std::vector<std::vector<std::uint8_t>> expected;
      for (const auto& region : oldest.regions) expected.push_back(region.second);
      writes(i);
      oldest.restore(b.rt);
      ASSERT_EQ(regionsOf(b.mem), expected) << "restore after save " << i;
    }
    writes(i);
  }
}

}  // namespace
