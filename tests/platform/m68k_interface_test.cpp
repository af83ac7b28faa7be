// The process-wide processor behind the C-style interface the sound board
// calls, on a 68000 program assembled by Debian's m68k cross assembler
// (m68k_programs/exceptions.S): reset through the memory callbacks,
// exceptions with their frames, masked and unmasked interrupts, STOP, and
// the clock count seen from inside a memory callback.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/m68k/m68k.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<uint8_t> g_mem(1 << 20, 0);
std::vector<unsigned int> g_accesses;  // addresses of the reads, in order
std::vector<int> g_acks;
int g_probeCycles = -1;

unsigned int peek8(unsigned int a) { return a < g_mem.size() ? g_mem[a] : 0; }
unsigned int peek16(unsigned int a) { return peek8(a) << 8 | peek8(a + 1); }
unsigned int peek32(unsigned int a) { return peek16(a) << 16 | peek16(a + 2); }

int acknowledge(int level) {
  g_acks.push_back(level);
  m68k_set_irq(0);  // the device drops its request once acknowledged
  return M68K_INT_ACK_AUTOVECTOR;
}

// The labels listed at 0x300 by the program.
enum Label { T1, T2, T3, F4, T4, F5, T5, F6, T6, Spin, AfterStop, Done };
unsigned int label(Label l) { return peek32(0x300 + 4 * l); }

struct LogEntry {
  unsigned int vector, sr, pc;
};

std::vector<LogEntry> exceptionLog() {
  std::vector<LogEntry> log;
  for (unsigned int p = 0x2000; p < peek32(0x2FFC);) {
    LogEntry e{peek16(p), peek16(p + 2), peek32(p + 4)};
    p += e.vector == 3 ? 14 : 8;
    log.push_back(e);
  }
  return log;
}

class M68kInterface : public testing::Test {
 protected:
  void SetUp() override {
    std::string image = vesk::test::readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "exceptions.bin");
    ASSERT_GT(image.size(), 0x400u);
    std::fill(g_mem.begin(), g_mem.end(), 0);
    std::copy(image.begin(), image.end(), g_mem.begin());
    g_accesses.clear();
    g_acks.clear();
    g_probeCycles = -1;
    m68k_init();
    m68k_set_cpu_type(M68K_CPU_TYPE_68000);
    m68k_set_int_ack_callback(acknowledge);
    m68k_pulse_reset();
    m68k_set_irq(0);
  }
};

TEST_F(M68kInterface, ResetLoadsStackAndProgramCounterThroughTheCallbacks) {
  ASSERT_GE(g_accesses.size(), 2u);
  EXPECT_EQ(g_accesses[0], 0u);
  EXPECT_EQ(g_accesses[1], 4u);
  EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_A7), 0x80000u);
  EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_PC), peek32(4));
  EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_SR), 0x2700u);
}

TEST_F(M68kInterface, ExecuteRunsWholeInstructionsAndCountsClocksInsideCallbacks) {
  EXPECT_EQ(m68k_execute(1), 4);  // one NOP, past the budget of 1
  EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_PPC), 0x400u);
  // NOP, then MOVE.W D0,(xxx).W: inside the write the count holds the NOP,
  // the extension word and the write itself; the next fetch follows.
  EXPECT_EQ(m68k_execute(8), 16);
  EXPECT_EQ(g_probeCycles, 12);
}

TEST_F(M68kInterface, ExceptionsStackTheirFramesAndVector) {
  m68k_execute(3000);
  std::vector<LogEntry> log = exceptionLog();
  ASSERT_EQ(log.size(), 6u);
  struct Want {
    const char* what;
    unsigned int vector, sr, pc;
  } want[] = {
      {"TRAP #0", 32, 0x2700, label(T1)},
      {"CHK", 6, 0x2708, label(T2)},  // N set: the value was below 0
      {"DIVU by zero", 5, 0x2700, label(T3)},
      {"address error", 3, 0x2700, label(F4) + 2},
      {"privilege violation", 8, 0x0000, label(F5)},  // stacked in user mode
      {"ILLEGAL", 4, 0x2700, label(F6)},
  };
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].vector, want[i].vector) << want[i].what;
    EXPECT_EQ(log[i].sr & 0xFF00, want[i].sr & 0xFF00) << want[i].what;
    EXPECT_EQ(log[i].pc, want[i].pc) << want[i].what;
  }
  EXPECT_EQ(log[1].sr & 0x08, 0x08u);
  // The address error's access word: a data read in supervisor mode, the
  // opcode in the upper bits; then the address itself.
  unsigned int ae = 0x2000 + 8 * 3;
  EXPECT_EQ(peek16(ae + 8), (peek16(label(F4)) & 0xFFE0) | 0x10 | 5);
  EXPECT_EQ(peek32(ae + 10), 0x1001u);
}

TEST_F(M68kInterface, InterruptsTakeTheirAutovectorAboveTheMask) {
  m68k_execute(3000);  // through the exceptions, waiting with the mask at 2
  unsigned int pc = m68k_get_reg(nullptr, M68K_REG_PC);
  EXPECT_TRUE(pc >= label(Spin) && pc < label(AfterStop) - 4) << std::hex << pc;

  m68k_set_irq(2);  // not above the mask
  m68k_execute(1000);
  EXPECT_TRUE(g_acks.empty());
  EXPECT_EQ(peek16(0x2FF0), 0u);

  m68k_set_irq(5);
  m68k_execute(1000);
  ASSERT_EQ(g_acks, std::vector<int>{5});
  std::vector<LogEntry> log = exceptionLog();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[6].vector, 24u + 5);
  EXPECT_EQ(log[6].sr & 0xFF00, 0x2200u);
  EXPECT_EQ(peek16(0x2FF0), 5u);
}

// A request raised under the mask is taken by the first instruction
// boundary after the mask drops below it (here MOVE to SR), not later.
TEST_F(M68kInterface, ARequestUnderTheMaskIsTakenWhenTheMaskDrops) {
  std::fill(g_mem.begin(), g_mem.end(), 0);
  auto put16 = [](unsigned int a, unsigned int v) {
    g_mem[a] = static_cast<uint8_t>(v >> 8);
    g_mem[a + 1] = static_cast<uint8_t>(v);
  };
  auto put32 = [&](unsigned int a, unsigned int v) {
    put16(a, v >> 16);
    put16(a + 2, v & 0xFFFF);
  };
  put32(0, 0x1000);
  put32(4, 0x400);
  put16(0x400, 0x46FC);  // move.w #$2000,sr
  put16(0x402, 0x2000);
  put16(0x404, 0x60FE);  // bra.s *
  put32(0x64, 0x500);    // level 1's autovector
  put16(0x500, 0x60FE);
  m68k_pulse_reset();
  m68k_set_irq(1);  // under the mask of 7 that reset sets
  m68k_execute(1);  // the MOVE to SR
  EXPECT_TRUE(g_acks.empty());
  EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_PC), 0x404u);
  m68k_execute(1);
  EXPECT_EQ(g_acks, std::vector<int>{1});
  EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_PC), 0x500u);
}

TEST_F(M68kInterface, StopWaitsOutTheBudgetUntilAnInterrupt) {
  m68k_execute(3000);
  m68k_set_irq(5);
  m68k_execute(1000);  // the handler returns to the STOP, which then waits
  unsigned int stoppedAt = m68k_get_reg(nullptr, M68K_REG_PC);
  EXPECT_EQ(m68k_execute(1000), 1000);
  EXPECT_EQ(m68k_execute(777), 777);
  EXPECT_EQ(m68k_get_reg(nullptr, M68K_REG_PC), stoppedAt);

  m68k_set_irq(1);  // STOP #$2000 lowered the mask to 0
  m68k_execute(200);
  ASSERT_EQ(g_acks, (std::vector<int>{5, 1}));
  std::vector<LogEntry> log = exceptionLog();
  EXPECT_EQ(log.back().vector, 25u);
  EXPECT_EQ(log.back().pc, label(AfterStop));  // resumes after the STOP
}

TEST_F(M68kInterface, LevelSevenIsTakenThroughAFullMask) {
  m68k_execute(3000);
  m68k_set_irq(5);
  m68k_execute(1000);
  m68k_set_irq(1);
  m68k_execute(1000);  // now spinning with the mask at 7
  EXPECT_EQ(g_acks.size(), 2u);
  m68k_set_irq(6);
  m68k_execute(1000);
  EXPECT_EQ(g_acks.size(), 2u);
  m68k_set_irq(7);
  m68k_execute(1000);
  EXPECT_EQ(g_acks.back(), 7);
  EXPECT_EQ(peek16(0x2FF0), 7u);
  unsigned int pc = m68k_get_reg(nullptr, M68K_REG_PC);
  EXPECT_EQ(pc, label(Done));
}

}  // namespace

// The machine's memory for the process-wide processor.
unsigned int m68k_read_memory_8(unsigned int a) {
  g_accesses.push_back(a);
  return peek8(a);
}
unsigned int m68k_read_memory_16(unsigned int a) {
  g_accesses.push_back(a);
  return peek16(a);
}
unsigned int m68k_read_memory_32(unsigned int a) {
  g_accesses.push_back(a);
  return peek32(a);
}
void m68k_write_memory_8(unsigned int a, unsigned int v) {
  if (a < g_mem.size()) g_mem[a] = static_cast<uint8_t>(v);
}
void m68k_write_memory_16(unsigned int a, unsigned int v) {
  if (a == 0x2FF4) g_probeCycles = m68k_cycles_run();
  m68k_write_memory_8(a, v >> 8);
  m68k_write_memory_8(a + 1, v & 0xFF);
}
void m68k_write_memory_32(unsigned int a, unsigned int v) {
  m68k_write_memory_16(a, v >> 16);
  m68k_write_memory_16(a + 2, v & 0xFFFF);
}
