#include "port/mem.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

using vesk::port::Mem;

TEST(Mem, MappedWordsAreLittleEndianAndStartAtZero) {
  Mem mem;
  std::uint8_t* p = mem.map(0x500000, 0x100000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(mem.u32(0x500000), 0u);
  mem.set32(0x5FFFFC, 0x04030201);
  EXPECT_EQ(mem.u8(0x5FFFFC), 1);
  EXPECT_EQ(mem.u8(0x5FFFFD), 2);
  EXPECT_EQ(mem.u8(0x5FFFFF), 4);
  EXPECT_EQ(mem.u16(0x5FFFFE), 0x0403);
  EXPECT_EQ(p[0xFFFFC], 1);  // the host block holds the same bytes
  mem.set16(0x500010, 0xFFFE);
  EXPECT_EQ(mem.s16(0x500010), -2);
  mem.set8(0x500012, 0x80);
  EXPECT_EQ(mem.s8(0x500012), -128);
  mem.setf32(0x500014, -1.5f);
  EXPECT_EQ(mem.f32(0x500014), -1.5f);
  EXPECT_EQ(mem.u32(0x500014), 0xBFC00000u);
  EXPECT_FALSE(mem.fault);
}

TEST(Mem, MapsWholePages) {
  Mem mem;
  std::uint8_t* p = mem.map(0x1802000, 0x800);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(mem.u8(0x1802FFF), 0);
  mem.set8(0x1802FFF, 9);
  EXPECT_EQ(p[0xFFF], 9);
  EXPECT_FALSE(mem.fault);
  ASSERT_EQ(mem.regions.size(), 1u);
  EXPECT_EQ(mem.regions[0].base, 0x1802000u);
  EXPECT_EQ(mem.regions[0].size, 0x1000u);

  // An address inside a page maps from the page start; the pointer is the address's.
  std::uint8_t* q = mem.map(0x700123, 0x1000);
  EXPECT_EQ(mem.regions.back().base, 0x700000u);
  EXPECT_EQ(mem.regions.back().size, 0x2000u);
  EXPECT_EQ(q, mem.host(0x700123));
}

TEST(Mem, RefusesEmptyAndOverlongRanges) {
  Mem mem;
  EXPECT_EQ(mem.map(0x500000, 0), nullptr);
  EXPECT_EQ(mem.map(0xFFFFF000, 0x2000), nullptr);
  EXPECT_TRUE(mem.regions.empty());
  EXPECT_NE(mem.map(0xFFFFF000, 0x1000), nullptr);  // the last page itself is fine
  EXPECT_EQ(mem.u32(0xFFFFFFF0), 0u);
  EXPECT_FALSE(mem.fault);
}

TEST(Mem, UnmappedAccessRecordsTheFirstAddressAndUsesScratch) {
  Mem mem;
  mem.map(0x500000, 0x1000);
  EXPECT_EQ(mem.u32(0x900000), 0u);
  EXPECT_TRUE(mem.fault);
  EXPECT_EQ(mem.faultAddress, 0x900000u);
  mem.set32(0x900100, 7);
  EXPECT_EQ(mem.faultAddress, 0x900000u);
  EXPECT_EQ(mem.u32(0xA00000), 7u);
  mem.set32(0xB00000, 5 * 65536 + 7);
  EXPECT_EQ(mem.u16(0xC00000), 7);
  EXPECT_EQ(mem.u32(0xC00000), 5u * 65536 + 7);
  // Mapped memory is untouched by all of it.
  EXPECT_EQ(mem.u32(0x500000), 0u);
  EXPECT_EQ(mem.faultAddress, 0x900000u);
}

TEST(Mem, APeekReadsTheMapAndGivesZeroElsewhereWithoutAFault) {
  Mem mem;
  mem.map(0x500000, 0x2000);
  mem.set32(0x500FFE, 0xA1B2C3D4);  // across the two pages
  mem.setf32(0x501000 + 8, 2.5f);
  EXPECT_EQ(mem.peek<std::uint32_t>(0x500FFE), 0xA1B2C3D4u);
  EXPECT_EQ(mem.peek<std::int16_t>(0x501000), static_cast<std::int16_t>(0xA1B2));
  EXPECT_EQ(mem.peek<float>(0x501008), 2.5f);
  mem.set32(0x900000, 7);  // off the map: into the scratch, a fault
  mem.fault = false;
  mem.faultAddress = 0;
  EXPECT_EQ(mem.peek<std::uint32_t>(0x900000), 0u) << "not the scratch's value";
  EXPECT_EQ(mem.peek<float>(0xF0000000), 0.0f);
  EXPECT_FALSE(mem.fault);
  EXPECT_EQ(mem.faultAddress, 0u);
}

TEST(Mem, RemappingGivesFreshZeroesAndKeepsTheOldRegion) {
  Mem mem;
  std::uint8_t* first = mem.map(0x500000, 0x2000);
  mem.set32(0x500100, 0xDEADBEEF);
  std::uint8_t* second = mem.map(0x500000, 0x1000);
  EXPECT_NE(first, second);
  EXPECT_EQ(mem.u32(0x500100), 0u);
  EXPECT_EQ(mem.regions.size(), 2u);
  // The page the new range does not cover still points at the old block.
  mem.set32(0x501000, 3);
  EXPECT_EQ(first[0x1000], 3);
}

TEST(Mem, PageTableIsOneFlatLevel) {
  Mem mem;
  mem.map(0x2000000, 0x3000);
  for (std::uint32_t page = 0x2000; page < 0x2003; ++page)
    EXPECT_EQ(mem.pages[page], mem.regions[0].bytes.get() + (page - 0x2000) * Mem::kPageSize);
  EXPECT_EQ(mem.pages[0x1FFF], nullptr);
  EXPECT_EQ(mem.pages[0x2003], nullptr);
  EXPECT_EQ(mem.pages[Mem::kPageCount - 1], nullptr);
}

TEST(Mem, CopiesAreIndependentAndRestoreInPlace) {
  static_assert(std::is_copy_constructible_v<Mem> && std::is_copy_assignable_v<Mem>);
  Mem mem;
  mem.map(0x500000, 0x2000);
  mem.map(0x500000, 0x1000);  // a re-mapped page: the copy must keep the newest block
  mem.set32(0x500000, 11);
  mem.set32(0x501000, 22);
  mem.u32(0x900000);  // a fault
  Mem saved = mem;
  EXPECT_EQ(saved.u32(0x500000), 11u);
  EXPECT_EQ(saved.u32(0x501000), 22u);
  EXPECT_TRUE(saved.fault);
  EXPECT_NE(saved.host(0x500000), mem.host(0x500000));

  std::uint8_t* live = mem.host(0x500000);
  mem.set32(0x500000, 99);
  mem.fault = false;
  mem = saved;
  EXPECT_EQ(mem.host(0x500000), live);  // same layout: restored into the same blocks
  EXPECT_EQ(mem.u32(0x500000), 11u);
  EXPECT_TRUE(mem.fault);
  EXPECT_EQ(mem.faultAddress, 0x900000u);

  Mem other;  // a different layout is rebuilt
  other.map(0x700000, 0x1000);
  other = saved;
  EXPECT_EQ(other.host(0x700000), nullptr);
  EXPECT_EQ(other.u32(0x501000), 22u);
}

// The stamps of a region's pages above a stamp: the pages written since.
std::vector<std::uint32_t> writtenSince(const Mem& mem, std::size_t region, std::uint64_t since) {
  std::vector<std::uint32_t> pages;
  const Mem::Region& r = mem.regions[region];
  for (std::uint32_t i = 0; i < r.stamps.size(); ++i)
    if (r.stamps[i] > since) pages.push_back(i);
  return pages;
}

TEST(Mem, EachWayOfWritingMarksThePagesItWrites) {
  Mem mem;
  std::uint8_t* p = mem.map(0x500000, 0x8000);
  const std::uint64_t mapped = mem.stamp();
  EXPECT_EQ(writtenSince(mem, 0, mapped - 1).size(), 8u);  // a fresh block counts as written
  EXPECT_EQ(writtenSince(mem, 0, mapped), (std::vector<std::uint32_t>{}));

  mem.u32(0x503000);  // a read writes nothing
  mem.set8(0x500010, 1);
  mem.set32(0x501FFE, 0x01020304);  // across a page's end: both pages
  const std::uint64_t first = mem.stamp();
  EXPECT_GT(first, mapped);
  EXPECT_EQ(writtenSince(mem, 0, mapped), (std::vector<std::uint32_t>{0, 1, 2}));

  p[0x5000] = 7;  // through the host position, reported
  mem.wrote(0x505000, 1);
  mem.setf32(0x507FFC, 1.0f);
  mem.stamp();
  EXPECT_EQ(writtenSince(mem, 0, first), (std::vector<std::uint32_t>{5, 7}));
  // Older stamps stay where they were.
  EXPECT_EQ(writtenSince(mem, 0, mapped), (std::vector<std::uint32_t>{0, 1, 2, 5, 7}));

  // A copy poured over the memory writes every page.
  const Mem other = mem;
  const std::uint64_t before = mem.stamp();
  mem = other;
  mem.stamp();
  EXPECT_EQ(writtenSince(mem, 0, before).size(), 8u);
  EXPECT_NE(other.serial(), mem.serial());
}

TEST(Mem, AStoreToARemappedPageStampsEveryRegionOverIt) {
  Mem mem;
  mem.map(0x500000, 0x2000);
  mem.map(0x500000, 0x1000);
  const std::uint64_t s = mem.stamp();
  mem.set16(0x500020, 5);
  mem.stamp();
  EXPECT_EQ(writtenSince(mem, 0, s), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(writtenSince(mem, 1, s), (std::vector<std::uint32_t>{0}));
}

}  // namespace
