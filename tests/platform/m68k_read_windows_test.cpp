// The processor's read windows: a read whose bytes all lie in a window comes
// from the window's memory (window 0 first where the two overlap), any
// other read goes to the bus, whole; the clocks are the same either way.
// Windows of whole and partial pages, unaligned starts, overlaps, longs at
// page ends and at window ends, against that definition.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/m68k/cpu.h"

namespace {

using vesk::m68k::Cpu;

// Bus bytes follow one pattern, window bytes another, so every read tells
// where it came from.
uint8_t busByte(uint32_t a) { return static_cast<uint8_t>((a * 7 + 3) ^ (a >> 9)); }
uint8_t windowByte(int window, uint32_t offset) {
  return static_cast<uint8_t>((offset * 13 + 1) ^ (offset >> 11) ^ (window ? 0xA5 : 0x3C));
}

class PatternBus final : public vesk::m68k::Bus {
 public:
  uint32_t read8(uint32_t a) override { return ++reads, busByte(a); }
  uint32_t read16(uint32_t a) override {
    return ++reads, uint32_t{busByte(a)} << 8 | busByte(a + 1);
  }
  void write8(uint32_t, uint32_t) override {}
  void write16(uint32_t, uint32_t) override {}
  int reads = 0;
};

struct Window {
  uint32_t start, size;
};

struct Case {
  const char* what;
  Window windows[2];
};

constexpr Case kCases[] = {
    {"the board's RAM and a short program", {{0, 0x80000}, {0x600000, 0x1234}}},
    {"window 0 inside window 1", {{0x18000, 0x8000}, {0x10000, 0x20000}}},
    {"window 1 inside window 0", {{0x10000, 0x30000}, {0x20000, 0x10000}}},
    {"unaligned starts and ends", {{0x12344, 0x2FFFE}, {0x7FFF2, 0x10010}}},
    {"a window ending at a page's last word", {{0x10000, 0xFFFE}, {0, 0}}},
    {"a window up to the end of the address space", {{0xFF0000, 0x10000}, {0, 0}}},
    {"no windows", {{0, 0}, {0, 0}}},
};

template <int S>
uint32_t expected(const Case& c, uint32_t x, bool& fromBus) {
  for (int i = 0; i < 2; ++i) {
    const Window& w = c.windows[i];
    if (uint64_t{x - w.start} + S <= w.size) {
      fromBus = false;
      uint32_t v = 0;
      for (int k = 0; k < S; ++k) v = v << 8 | windowByte(i, x - w.start + k);
      return v;
    }
  }
  fromBus = true;
  uint32_t v = 0;
  for (int k = 0; k < S; ++k) v = v << 8 | busByte((x + k) & 0xFFFFFF);
  return v;
}

template <int S>
void check(Cpu& cpu, PatternBus& bus, const Case& c, uint32_t x) {
  if (S != 1) x &= ~1u;
  bool fromBus = false;
  uint32_t want = expected<S>(c, x, fromBus);
  int reads = bus.reads, clocks = cpu.cyclesRun();
  EXPECT_EQ(cpu.read<S>(x), want) << c.what << ": size " << S << " at " << std::hex << x;
  EXPECT_EQ(bus.reads > reads, fromBus) << c.what << ": size " << S << " at " << std::hex << x;
  EXPECT_EQ(cpu.cyclesRun() - clocks, S == 4 ? 8 : 4);
}

TEST(M68kReadWindows, ReadsComeFromTheWindowHoldingAllTheirBytes) {
  std::mt19937 random(73);
  for (const Case& c : kCases) {
    PatternBus bus;
    Cpu cpu(bus);
    std::vector<uint8_t> memory[2];
    for (int i = 0; i < 2; ++i) {
      const Window& w = c.windows[i];
      memory[i].resize(w.size);
      for (uint32_t o = 0; o < w.size; ++o) memory[i][o] = windowByte(i, o);
      cpu.setReadWindow(i, {w.start, w.size, memory[i].data()});
    }
    // Around every window edge and page boundary near them, and at random.
    std::vector<uint32_t> addresses;
    for (const Window& w : c.windows) {
      for (uint32_t edge : {w.start, w.start + w.size, w.start & ~0xFFFFu,
                            (w.start + w.size) & ~0xFFFFu, (w.start & ~0xFFFFu) + 0x10000})
        for (uint32_t d = 0; d < 12; ++d) addresses.push_back((edge + d - 6) & 0xFFFFFF);
    }
    for (int k = 0; k < 3000; ++k) addresses.push_back(random() & 0xFFFFFF);
    for (uint32_t x : addresses) {
      check<1>(cpu, bus, c, x);
      check<2>(cpu, bus, c, x);
      check<4>(cpu, bus, c, x);
    }
  }
}

// A window set again replaces the old one, and a size of 0 leaves only the bus.
TEST(M68kReadWindows, AWindowMovedOrClosedIsReadNoMore) {
  PatternBus bus;
  Cpu cpu(bus);
  std::vector<uint8_t> memory(0x20000, 0x11);
  cpu.setReadWindow(0, {0x100000, 0x20000, memory.data()});
  EXPECT_EQ(cpu.read<2>(0x110000), 0x1111u);
  cpu.setReadWindow(0, {0x200000, 0x20000, memory.data()});
  EXPECT_EQ(cpu.read<2>(0x110000), uint32_t{busByte(0x110000)} << 8 | busByte(0x110001));
  EXPECT_EQ(cpu.read<2>(0x210000), 0x1111u);
  cpu.setReadWindow(0, {0x200000, 0, memory.data()});
  int reads = bus.reads;
  cpu.read<2>(0x210000);
  EXPECT_EQ(bus.reads, reads + 1);
}

}  // namespace
