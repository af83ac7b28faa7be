// A loop that waits (reads window memory only, writes nothing, comes back to
// its top unchanged) has its whole passes counted rather than run, in a later
// execute() too while what its pass read is unchanged; whatever a loop does,
// and whatever changes its memory between two calls, execute(n) ends exactly
// as running single steps until n clocks have passed: the same clocks,
// registers, memory and bus accesses.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "platform/m68k/cpu.h"

namespace {

using vesk::m68k::Cpu;

constexpr uint32_t kRamSize = 0x10000;
constexpr uint32_t kDevice = 0x20000;  // a register outside the RAM: reads are counted

class RamBus final : public vesk::m68k::Bus {
 public:
  uint32_t read8(uint32_t a) override { return ++accesses, a < kRamSize ? ram[a] : 0; }
  uint32_t read16(uint32_t a) override {
    ++accesses;
    if (a == kDevice) ++deviceReads;
    return a + 1 < kRamSize ? uint32_t{ram[a]} << 8 | ram[a + 1] : 0;
  }
  void write8(uint32_t a, uint32_t v) override {
    ++accesses;
    if (a < kRamSize) ram[a] = static_cast<uint8_t>(v);
  }
  void write16(uint32_t a, uint32_t v) override {
    ++accesses;
    if (a + 1 < kRamSize) ram[a] = static_cast<uint8_t>(v >> 8), ram[a + 1] = static_cast<uint8_t>(v);
  }
  std::vector<uint8_t> ram = std::vector<uint8_t>(kRamSize, 0);
  int accesses = 0, deviceReads = 0;
};

void poke16(std::vector<uint8_t>& ram, uint32_t a, uint16_t v) {
  ram[a] = static_cast<uint8_t>(v >> 8);
  ram[a + 1] = static_cast<uint8_t>(v);
}

// A processor on its own RAM, the RAM its read window or not.
struct Machine {
  RamBus bus;
  Cpu cpu{bus};
  Machine(const std::vector<uint16_t>& program, bool window) {
    poke16(bus.ram, 0, 0);
    poke16(bus.ram, 2, 0x8000);  // SSP
    poke16(bus.ram, 4, 0);
    poke16(bus.ram, 6, 0x400);   // PC
    for (size_t i = 0; i < program.size(); ++i) poke16(bus.ram, static_cast<uint32_t>(0x400 + 2 * i), program[i]);
    if (window) cpu.setReadWindow(0, {0, kRamSize, bus.ram.data()});
    cpu.reset();
  }
  // The reference: single steps until the budget has passed.
  int stepUntil(int budget) {
    int used = 0;
    while (used < budget) used += cpu.step();
    return used;
  }
};

struct Case {
  const char* what;
  std::vector<uint16_t> program;  // at 0x400
  bool window;
  // Done to both machines (their RAM, their processor) before the execute
  // of that index.
  std::function<void(std::vector<uint8_t>&, Cpu&, size_t)> between;
};

// move.w $1000.w,d0; sub.w $1010.w,d0; cmpi.w #3,d0; blt.s back; nop; bra.s *
const std::vector<uint16_t> kPoll = {0x3038, 0x1000, 0x9078, 0x1010, 0x0C40, 0x0003, 0x6DF2, 0x4E71, 0x60FE};

const Case kCases[] = {
    {"a poll of RAM that waits", kPoll, true, nullptr},
    {"the same poll with its reads on the bus", kPoll, false, nullptr},
    {"a loop adding to RAM each pass",  // addq.w #1,$1020.w; bra.s back
     {0x5278, 0x1020, 0x60FA},
     true,
     nullptr},
    {"a loop reading a device register",  // tst.w $20000; bra.s back
     {0x4A79, 0x0002, 0x0000, 0x60F8},
     true,
     nullptr},
};

// Every budget up to a little more than a pass of the poll (42 clocks), so
// that a call ends on each of its boundaries, exactly and one clock past.
std::vector<int> budgets() {
  std::vector<int> b = {84, 100, 256, 257, 1000, 4099};
  for (int n = 1; n <= 50; ++n) b.push_back(n);
  std::mt19937 random(73);
  for (int i = 0; i < 40; ++i) b.push_back(1 + static_cast<int>(random() % 3000));
  return b;
}

// Runs the case on two machines, one by execute() and one by single steps,
// and compares them after each call.
void runAlike(const Case& c) {
  Machine fast(c.program, c.window), reference(c.program, c.window);
  const std::vector<int> b = budgets();
  int64_t clocks = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    if (c.between) c.between(fast.bus.ram, fast.cpu, i), c.between(reference.bus.ram, reference.cpu, i);
    int used = fast.cpu.execute(b[i]);
    ASSERT_EQ(used, reference.stepUntil(b[i])) << c.what << ", execute " << i;
    clocks += used;
    for (int r = 0; r < 8; ++r) {
      ASSERT_EQ(fast.cpu.d[r], reference.cpu.d[r]) << c.what << ", execute " << i << ", d" << r;
      ASSERT_EQ(fast.cpu.a[r], reference.cpu.a[r]) << c.what << ", execute " << i << ", a" << r;
    }
    ASSERT_EQ(fast.cpu.pc, reference.cpu.pc) << c.what << ", execute " << i;
    ASSERT_EQ(fast.cpu.ir, reference.cpu.ir) << c.what << ", execute " << i;
    ASSERT_EQ(fast.cpu.irc, reference.cpu.irc) << c.what << ", execute " << i;
    ASSERT_EQ(fast.cpu.ppc, reference.cpu.ppc) << c.what << ", execute " << i;
    ASSERT_EQ(fast.cpu.opcode, reference.cpu.opcode) << c.what << ", execute " << i;
    ASSERT_EQ(fast.cpu.faultPcBias, reference.cpu.faultPcBias) << c.what << ", execute " << i;
    ASSERT_EQ(fast.cpu.sr(), reference.cpu.sr()) << c.what << ", execute " << i;
    ASSERT_EQ(fast.cpu.usp(), reference.cpu.usp()) << c.what << ", execute " << i;
    ASSERT_EQ(fast.bus.ram, reference.bus.ram) << c.what << ", execute " << i;
    ASSERT_EQ(fast.bus.accesses, reference.bus.accesses) << c.what << ", execute " << i;
    ASSERT_EQ(fast.bus.deviceReads, reference.bus.deviceReads) << c.what << ", execute " << i;
  }
  EXPECT_GT(clocks, 50000) << c.what;
}

TEST(M68kWaitLoop, ExecuteEndsAsSingleStepsDo) {
  for (const Case& c : kCases) runAlike(c);
}

// The poll's data, its own code or a register it uses changed between two
// calls, before each of the first 30 calls in turn, so the change finds the
// loop at every point of its pass: the loop ends when it meets the change,
// never later.
TEST(M68kWaitLoop, MemoryChangedBetweenCallsIsSeen) {
  for (size_t at = 1; at <= 30; ++at) {
    runAlike({"the poll, its RAM changed", kPoll, true, [at](std::vector<uint8_t>& ram, Cpu&, size_t i) {
                if (i == at) poke16(ram, 0x1000, 5);  // three bytes have come
              }});
    runAlike({"the poll, its code changed", kPoll, true, [at](std::vector<uint8_t>& ram, Cpu&, size_t i) {
                if (i == at) poke16(ram, 0x40A, 0);  // cmpi.w #0
              }});
    // d0 is the count the poll compares: in the midst of a pass, a count of
    // 3 ends the loop at its compare.
    runAlike({"the poll, d0 set", kPoll, true, [at](std::vector<uint8_t>&, Cpu& cpu, size_t i) {
                if (i == at) cpu.d[0] = 3;
              }});
  }
}

}  // namespace
