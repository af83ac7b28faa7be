// The horde's record: its sizes, its start, its random numbers and its
// summary line.
#include "game/modes/horde.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/horde_board.h"

namespace vesk::game {
namespace {

TEST(HordeSizes, TheNameOfASizeClampedToOffToHigh) {
  const struct {
    int size;
    std::string name;
  } cases[] = {{-5, "Off"}, {0, "Off"}, {1, "Low"}, {2, "Normal"}, {3, "High"}, {4, "High"}, {9, "High"}};
  for (const auto& c : cases) EXPECT_EQ(HordeMode::sizeName(c.size), c.name) << c.size;
}

// The match is exact: no trimming, no case folding and no clamping, unlike sizeName. Empty text
// counts as Normal (2). Text outside the list gives -1, and that includes "off" and "0", so size 0
// cannot be asked for by text.
TEST(HordeSizes, ParsedExactlyAndCaseSensitive) {
  const struct {
    const char* text;
    int size;
  } cases[] = {{"low", 1},  {"1", 1},   {"normal", 2}, {"2", 2},     {"", 2},   {"high", 3}, {"3", 3},
               {"High", -1}, {"off", -1}, {"0", -1},     {"4", -1},    {" low", -1}, {"lowx", -1}};
  for (const auto& c : cases) EXPECT_EQ(HordeMode::sizeParse(c.text), c.size) << '"' << c.text << '"';
}

TEST(Horde, TheGeneratorStartsFromItsSeedAndRepeats) {
  HordeMode a, b;
  // x := x * 1103515245 + 12345 from 0x484F5244, drawn as x >> 8.
  EXPECT_EQ(a.next(), 14249711u);
  EXPECT_EQ(a.next(), 13298108u);
  EXPECT_EQ(a.next(), 3323713u);
  // The second generator draws as often with its results unused. Comparing rng then covers the
  // whole state, including the low 8 bits that the shift by 8 keeps out of each draw.
  for (int i = 0; i < 3; ++i) b.next();
  EXPECT_EQ(a.rng, b.rng);
}

TEST(Horde, BeginAtSizeOffResetsEverythingAndMapsNothing) {
  test::RuntimeBoard b;
  HordeMode& h = b.rt.horde;
  // These fields are made dirty first, so that the checks below show a reset and not just the
  // values of a fresh object. A bannerTimer of -1 means that no banner runs, since 0 is already
  // its first frame.
  h.copies = 7;
  h.lanes.resize(3);
  h.bannerTimer = 5;
  h.rng = 1;
  h.begin(b.rt, 0);
  EXPECT_EQ(h.size, 0);
  EXPECT_EQ(h.copies, 0);
  EXPECT_TRUE(h.lanes.empty());
  EXPECT_EQ(h.bannerTimer, -1);
  EXPECT_EQ(h.rng, HordeMode::kSeed);
  EXPECT_EQ(b.mem.host(HordeMode::kExtraSlots), nullptr);
  EXPECT_EQ(b.rt.extraBodySlots, 0);
  EXPECT_TRUE(b.logged.empty());
}

TEST(Horde, BeginMapsZeroedExtraBodySlotsAndSaysTheSize) {
  test::RuntimeBoard b;
  // The slots are mapped and marked with 99 before the start, so begin has to clear memory that is
  // already there; a fresh mapping alone would not prove it. The size 7 passed in is clamped to 3.
  b.mem.map(HordeMode::kExtraSlots, HordeMode::kExtraSlotsBytes);
  b.mem.set32(HordeMode::kExtraSlots + 40, 99);
  b.rt.horde.begin(b.rt, 7);
  EXPECT_EQ(b.rt.horde.size, 3);
  EXPECT_EQ(b.rt.extraBodySlots, 26);
  EXPECT_EQ(b.rt.extraBodySlotTable, HordeMode::kExtraSlots);
  EXPECT_EQ(b.mem.u32(HordeMode::kExtraSlots + 40), 0u);
  EXPECT_TRUE(b.said("horde: size High (3 copies a creature)")) << (b.logged.empty() ? "" : b.logged[0]);
}

// Fields left unset print as 0. Some labels differ from their fields: retired is watch.sentAway,
// chain is bestChain and multi is bestBurst. The trail triple runs walkers, switches, freed, and
// the gifts triple crate, saved, bonus room.
TEST(Horde, SummaryLine) {
  HordeMode h;
  h.size = 2;
  h.originals = 4;
  h.copies = 12;
  h.watch.sentAway = 3;
  h.trailWalkers = 5;
  h.trailSwitches = 6;
  h.trailFreed = 7;
  h.giftsCrate = 1;
  h.giftsSaved = 2;
  h.giftsBonusRoom = 3;
  h.bestChain = 21;
  h.bestBurst = 4;
  h.cutCopies = 9;
  EXPECT_EQ(h.summary(),
            "size=Normal originals=4 copies=12 escorts=0 skipped=0 dropped=0 other_type=0 peak=0 bodies=0 retired=3 "
            "waiting=0 held=0 trail=5/6/7 moved=0 pioneers=0 placed=0 cut=0 chain=21 multi=4 bonus=0 gifts=1/2/3 "
            "upgrades=0/0/0 stood=0 cutcopies=9");
}

TEST(Horde, TheRuntimeRunsTheHordeThroughItsHooks) {
  test::HordeBoard b(1);
  const std::uint32_t task = b.creature(0, 0, 0);
  b.mem.set32(test::HordeBoard::kRecord, 0);
  b.rt.evt_spawned(task, test::HordeBoard::kRecord);
  EXPECT_EQ(b.h.originals, 1);
  b.rt.weapon_kill(task, 1);
  EXPECT_EQ(b.h.chains[1].kills, 1);
}

TEST(Horde, TwoRunsFromTheSameStartMakeTheSameCopies) {
  const auto run = [] {
    test::HordeBoard b(3);
    // The originals die at once: their lanes' copies set off as pioneers.
    for (int i = 0; i < 3; ++i) b.mem.set32(b.original(40.0f * static_cast<float>(i), 0, 300), 0);
    std::vector<std::pair<std::uint32_t, int>> seen;
    for (int f = 0; f < 200; ++f) {
      b.frame();
      // The made list keeps entries of earlier frames, so the frame test picks out just the copies
      // made in this one.
      for (const auto& m : b.h.made)
        if (m.isCopy && m.frame == b.rt.frameNumber) seen.push_back({m.task, static_cast<int>(m.frame)});
    }
    return std::make_pair(seen, b.h.summary());
  };
  const auto a = run(), c = run();
  // Without this check two runs that made no copies at all would pass as equal.
  EXPECT_FALSE(a.first.empty());
  EXPECT_EQ(a, c);
}

}  // namespace
}  // namespace vesk::game
