#include "game/netplay/state_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "port/game.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::net::Hasher;

// Values from a separate implementation of the same mixing, written apart
// from this one in another language.
TEST(StateHash, HasherMatchesAnIndependentImplementation) {
  EXPECT_EQ(Hasher().fold(), 0xb9a2ad2c89a2ea77ull);
  Hasher eight;
  eight.add(0x0123456789abcdefull);
  EXPECT_EQ(eight.fold(), 0x9eb1a04706f015b3ull);
  std::vector<uint8_t> counting(33);
  for (size_t i = 0; i < counting.size(); ++i) counting[i] = uint8_t(i);
  Hasher odd;
  odd.bytes(counting.data(), counting.size());
  EXPECT_EQ(odd.fold(), 0x4c5c00f8bbaba4f2ull);
}

TEST(StateHash, ShortInputsArePaddedToOneBlock) {
  const uint64_t v = 0x8877665544332211ull;
  Hasher a, b;
  a.bytes(&v, 8);
  b.add(v);
  EXPECT_EQ(a.fold(), b.fold());
  // 33 bytes are two blocks, the second one byte and 31 zeros.
  uint8_t raw[64] = {};
  for (int i = 0; i < 33; ++i) raw[i] = uint8_t(i + 1);
  Hasher c, d;
  c.bytes(raw, 33);
  d.bytes(raw, 64);
  EXPECT_EQ(c.fold(), d.fold());
  Hasher e;
  e.bytes(raw, 32);
  EXPECT_NE(c.fold(), e.fold());
}

TEST(StateHash, StateHashReadsWorkMemoryButNotTheSoundQueue) {
  vesk::port::Mem empty;
  EXPECT_EQ(vesk::net::stateHash(empty), Hasher().fold());

  vesk::port::Mem mem;
  uint8_t* ram = mem.map(0x500000, 0x100000);
  ASSERT_NE(ram, nullptr);
  for (uint32_t i = 0; i < 4096; ++i) ram[i] = uint8_t(i * 7);
  // Only the first page is not zero: the hash is that of 256 pages in order.
  Hasher byPages;
  byPages.bytes(ram, 0x100000);
  const uint64_t base = vesk::net::stateHash(mem);
  EXPECT_EQ(base, byPages.fold());

  const struct {
    uint32_t address;
    bool changes;
  } cases[] = {{0x500000, true},  {0x5FFFFF, true},  {0x51233F, true}, {0x512340, false},
               {0x51236C, false}, {0x51239F, false}, {0x5123A0, true}};
  for (const auto& c : cases) {
    vesk::port::Mem copy = mem;
    copy.set8(c.address, uint8_t(copy.u8(c.address) ^ 0x5A));
    EXPECT_EQ(vesk::net::stateHash(copy) != base, c.changes) << std::hex << c.address;
  }
  // Memory outside work RAM is not part of it.
  vesk::port::Mem more = mem;
  more.map(0x700000, 0x1000)[5] = 9;
  EXPECT_EQ(vesk::net::stateHash(more), base);
}

TEST(StateHash, UnmappedPagesAreSkipped) {
  vesk::port::Mem one;
  uint8_t* page = one.map(0x512000, 0x1000);
  for (uint32_t i = 0; i < 4096; ++i) page[i] = uint8_t(i * 7);
  // The one page, its sound queue zeroed, is all that is hashed.
  std::vector<uint8_t> expected(page, page + 4096);
  std::memset(expected.data() + 0x340, 0, 0x60);
  Hasher h;
  h.bytes(expected.data(), expected.size());
  EXPECT_EQ(vesk::net::stateHash(one), h.fold());
}

// In a survival game every field of the weapons' bolts and blasts that the
// game logic reads shows in the frame's hash, so a drift in one is a desync.
TEST(StateHash, TheBoltsAndBlastsOfASurvivalGameAreInTheHash) {
  using Logic = vesk::port::Game<vesk::port::A>;
  const struct {
    const char* what;
    std::function<void(Logic&)> change;
  } cases[] = {
      {"a bolt's seat", [](Logic& g) { g.weaponShots[2].seat = 1; }},
      {"a bolt's aim kind", [](Logic& g) { g.weaponShots[2].kind = 2; }},
      {"a bolt's target", [](Logic& g) { g.weaponShots[2].target[1] = 4.0f; }},
      {"a blast's radius", [](Logic& g) { g.weaponBlasts[5].radius = 12.5f; }},
      {"a blast's percent", [](Logic& g) { g.weaponBlasts[5].percent = 150; }},
      {"a blast's point", [](Logic& g) { g.weaponBlasts[5].point[0] = 1.0f; }},
  };
  vesk::test::RuntimeBoard base;
  base.rt.survival.state = 2;
  const uint64_t before = vesk::net::gameHash(base.rt);
  for (const auto& c : cases) {
    vesk::test::RuntimeBoard board;
    board.rt.survival.state = 2;
    ASSERT_EQ(vesk::net::gameHash(board.rt), before) << c.what;
    c.change(board.rt);
    EXPECT_NE(vesk::net::gameHash(board.rt), before) << c.what;
  }
}

}  // namespace
