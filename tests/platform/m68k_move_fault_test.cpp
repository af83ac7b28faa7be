// MOVE to an odd absolute address: the address error's frame shows the
// flags, the program counter and the clocks of the moment the chip began
// the faulting write, which depend on the source and on the destination's
// addressing mode. Each table holds hand-made cases next to neighbours that
// the recorded runs of the chip pin down.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/m68k/cpu.h"

namespace {

using vesk::m68k::Cpu;

// 64 KiB mirrored over the 24-bit bus: the program at 0x1000, the address
// error's handler at 0x2000, a source long at 0x2FFC and at 0x3000, the
// supervisor stack below 0x8000.
class SmallBus final : public vesk::m68k::Bus {
 public:
  SmallBus() : mem(0x10000, 0) {}
  uint32_t read8(uint32_t a) override { return mem[a & 0xFFFF]; }
  uint32_t read16(uint32_t a) override { return read8(a) << 8 | read8(a + 1); }
  void write8(uint32_t a, uint32_t v) override { mem[a & 0xFFFF] = static_cast<uint8_t>(v); }
  void write16(uint32_t a, uint32_t v) override {
    write8(a, v >> 8);
    write8(a + 1, v);
  }
  void put16(uint32_t a, uint32_t v) { write16(a, v); }
  void put32(uint32_t a, uint32_t v) {
    write16(a, v >> 16);
    write16(a + 2, v);
  }
  uint32_t get16(uint32_t a) { return read16(a); }
  uint32_t get32(uint32_t a) { return read16(a) << 16 | read16(a + 2); }
  std::vector<uint8_t> mem;
};

constexpr uint32_t kStart = 0x1000, kStack = 0x8000;
// The exception's own clocks: the frame's seven words, the vector and the
// refill of the queue, after the bus cycles the instruction had already run.
constexpr int kFault = 58;
constexpr uint16_t kX = 0x10, kN = 0x08, kZ = 0x04, kAll = 0x1F;

struct Row {
  const char* what;
  std::vector<uint16_t> code;  // opcode and extension words
  uint32_t value;              // in D0 and A1, and the long at 0x2FFC and 0x3000
  uint16_t ccr;                // flags before
  uint16_t stackedCcr;
  uint32_t stackedPc;  // from the start of the instruction
  uint32_t faultAddress;
  int clocks;
};

void expectFault(const Row& row) {
  SCOPED_TRACE(row.what);
  SmallBus bus;
  bus.put32(3 * 4, 0x2000);
  for (uint32_t a = 0x2000; a < 0x2010; a += 2) bus.put16(a, 0x4E71);
  for (size_t i = 0; i < row.code.size(); ++i) bus.put16(kStart + 2 * static_cast<uint32_t>(i), row.code[i]);
  bus.put32(0x2FFC, row.value);
  bus.put32(0x3000, row.value);

  Cpu cpu(bus);
  cpu.a[7] = kStack;
  cpu.setSr(static_cast<uint16_t>(0x2700 | row.ccr));
  cpu.d[0] = row.value;
  cpu.a[0] = 0x3000;
  cpu.a[1] = row.value;
  cpu.a[2] = 0x3000;
  cpu.d[1] = 0;
  cpu.pc = kStart + 4;
  cpu.ir = row.code[0];
  cpu.irc = row.code[1];
  int clocks = cpu.step();

  uint32_t frame = kStack - 14;
  ASSERT_EQ(cpu.a[7], frame);
  EXPECT_EQ(bus.get16(frame), (row.code[0] & 0xFFE0u) | 5u) << "a write of supervisor data";
  EXPECT_EQ(bus.get32(frame + 2), row.faultAddress);
  EXPECT_EQ(bus.get16(frame + 6), row.code[0]);
  EXPECT_EQ(bus.get16(frame + 8), 0x2700u | row.stackedCcr) << "stacked SR";
  EXPECT_EQ(bus.get32(frame + 10), kStart + row.stackedPc) << "stacked PC";
  EXPECT_EQ(cpu.sr(), 0x2700u | row.stackedCcr) << "SR in the handler";
  EXPECT_EQ(cpu.pc, 0x2004u);
  EXPECT_EQ(clocks, row.clocks);
}

// A long from a register clears V and C before the write to an absolute
// address, N and Z from the whole long; (d16,An) and (d8,An,Xn) keep V and C.
TEST(M68kMoveFault, LongFromRegisterClearsOverflowAndCarryBeforeAnAbsoluteWrite) {
  const Row rows[] = {
      {"MOVE.l D0,(xxx).w negative", {0x21C0, 0x3001}, 0x80000000, kAll, kX | kN, 4, 0x3001, kFault + 4},
      {"MOVE.l D0,(xxx).w zero", {0x21C0, 0x3001}, 0, kAll, kX | kZ, 4, 0x3001, kFault + 4},
      {"MOVE.l D0,(xxx).w low word negative", {0x21C0, 0x3001}, 0x00018000, kAll & ~kX, 0, 4, 0x3001, kFault + 4},
      {"MOVE.l D0,(xxx).w sign-extended", {0x21C0, 0x8001}, 0x00000001, kAll, kX, 4, 0xFFFF8001, kFault + 4},
      {"MOVE.l A1,(xxx).w", {0x21C9, 0x3001}, 0xFFFF0000, kAll, kX | kN, 4, 0x3001, kFault + 4},
      {"MOVE.l D0,(xxx).l", {0x23C0, 0x0012, 0x3457}, 0x80000000, kAll, kX | kN, 6, 0x123457, kFault + 8},
      {"MOVE.l D0,(d16,A2)", {0x2540, 0x0001}, 0x80000000, kAll, kAll & ~kZ, 4, 0x3001, kFault + 4},
      {"MOVE.l D0,(d8,A2,D1.w)", {0x2580, 0x1001}, 0, 0x03, 0x07, 4, 0x3001, kFault + 6},
  };
  for (const Row& row : rows) expectFault(row);
}

// A long read from memory has passed only its low word through the flags
// when it faults on (xxx).l; on (xxx).w the whole long has.
TEST(M68kMoveFault, LongFromMemoryShowsItsLowWordAtAnAbsoluteLongWrite) {
  const Row rows[] = {
      {"MOVE.l (A0),(xxx).l low word negative", {0x23D0, 0x0012, 0x3457}, 0x00008000, kAll, kX | kN, 4, 0x123457,
       kFault + 12},
      {"MOVE.l (A0),(xxx).l low word zero", {0x23D0, 0x0012, 0x3457}, 0x80000000, kAll, kX | kZ, 4, 0x123457,
       kFault + 12},
      {"MOVE.l (A0),(xxx).l X clear", {0x23D0, 0x0012, 0x3457}, 0xFFFF0001, kAll & ~kX, 0, 4, 0x123457,
       kFault + 12},
      {"MOVE.l (A0)+,(xxx).l", {0x23D8, 0x0012, 0x3457}, 0x80000000, kAll, kX | kZ, 4, 0x123457, kFault + 12},
      {"MOVE.l -(A0),(xxx).l", {0x23E0, 0x0012, 0x3457}, 0x00008000, kAll, kX | kN, 4, 0x123457, kFault + 14},
      {"MOVE.l (d16,A0),(xxx).l", {0x23E8, 0xFFFC, 0x0012, 0x3457}, 0x80000000, kAll, kX | kZ, 6, 0x123457,
       kFault + 16},
      {"MOVE.l (xxx).w,(xxx).l", {0x23F8, 0x3000, 0x0012, 0x3457}, 0x00008000, kAll, kX | kN, 6, 0x123457,
       kFault + 16},
      {"MOVE.l (A0),(xxx).w", {0x21D0, 0x3001}, 0x80000000, kAll, kX | kN, 4, 0x3001, kFault + 12},
      {"MOVE.l (A0),(xxx).w low word negative", {0x21D0, 0x3001}, 0x00008000, kAll, kX, 4, 0x3001, kFault + 12},
  };
  for (const Row& row : rows) expectFault(row);
}

// From a register, both words of an absolute long address are fetched
// before the write, whatever the size; from memory only the first is.
TEST(M68kMoveFault, WordFromRegisterFetchesTheWholeAbsoluteLongAddressFirst) {
  const Row rows[] = {
      {"MOVE.w D0,(xxx).l", {0x33C0, 0x0012, 0x3457}, 0x00008000, kAll, kX | kN, 6, 0x123457, kFault + 8},
      {"MOVE.w D0,(xxx).l zero", {0x33C0, 0x0012, 0x3457}, 0xFFFF0000, 0, kZ, 6, 0x123457, kFault + 8},
      {"MOVE.w A1,(xxx).l", {0x33C9, 0x0012, 0x3457}, 0x00000001, kAll, kX, 6, 0x123457, kFault + 8},
      {"MOVE.l D0,(xxx).l", {0x23C0, 0x0012, 0x3457}, 0x00000001, kAll, kX, 6, 0x123457, kFault + 8},
      {"MOVE.w (A0),(xxx).l", {0x33D0, 0x0012, 0x3457}, 0x80000000, kAll, kX | kN, 4, 0x123457, kFault + 8},
      {"MOVE.w D0,(xxx).w", {0x31C0, 0x3001}, 0x00008000, kAll, kX | kN, 4, 0x3001, kFault + 4},
  };
  for (const Row& row : rows) expectFault(row);
}

}  // namespace
