// Programs compiled for the plain 68000 by Debian's m68k cross compiler run
// on the core and give what the same C code gives on the host.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/m68k/cpu.h"
#include "tests/platform/m68k_programs/work.h"
#include "tests/support/temp_dir.h"

// Host versions of the 68000 helpers of bcd.S, written from the decimal
// digits rather than the chip's carries.
extern "C" {

static unsigned int toDecimal(unsigned int bcd) {
  unsigned int v = 0;
  // Top digit first, each step moving the earlier digits up one decimal place.
  for (int i = 7; i >= 0; --i) v = v * 10 + ((bcd >> (4 * i)) & 15);
  return v;
}

static unsigned int toBcd(unsigned int v) {
  unsigned int r = 0;
  for (int i = 0; i < 8; ++i, v /= 10) r |= (v % 10) << (4 * i);
  return r;
}

unsigned int bcd_add(unsigned int a, unsigned int b) { return toBcd((toDecimal(a) + toDecimal(b)) % 100000000u); }

unsigned int bcd_sub(unsigned int a, unsigned int b) {
  // Adding 10^8 first keeps the unsigned difference from wrapping below zero: 1 - 123457 becomes
  // 99876544, the borrow out dropped.
  return toBcd((toDecimal(a) + 100000000u - toDecimal(b)) % 100000000u);
}

unsigned int bcd_neg(unsigned int a) { return bcd_sub(0, a); }

unsigned int divu_w(unsigned int dividend, unsigned int divisor) {
  // Only the divisor's low word counts, and it must not be zero.
  unsigned int d = divisor & 0xFFFF;
  unsigned int q = dividend / d;
  if (q > 0xFFFF) return dividend;
  return (dividend % d) << 16 | q;
}

unsigned int divs_w(unsigned int dividend, unsigned int divisor) {
  int n = static_cast<int>(dividend), d = static_cast<int16_t>(divisor);
  // The quotient is taken in 64 bits because the most negative int divided by -1 does not fit in
  // an int. The range check then returns before n % d below could meet that same pair.
  long long q = static_cast<long long>(n) / d;
  if (q < -32768 || q > 32767) return dividend;
  // The casts to unsigned let negative halves be packed as bit patterns: -7 / 2 has remainder -1
  // and quotient -3, which give 0xFFFF and 0xFFFD, so 0xFFFFFFFD.
  return static_cast<unsigned int>(n % d) << 16 | (static_cast<unsigned int>(q) & 0xFFFF);
}
}

namespace {

class Ram final : public vesk::m68k::Bus {
 public:
  // The image is loaded at address 0, where the processor finds its initial stack pointer and
  // program counter at reset. It must fit in the 1 MiB of memory.
  explicit Ram(const std::string& image) : mem(1 << 20, 0) {
    std::copy(image.begin(), image.end(), mem.begin());
  }
  // Past the end of memory reads give 0 and writes are dropped, so a stray access by the program
  // cannot touch the host's memory.
  uint32_t read8(uint32_t a) override { return a < mem.size() ? mem[a] : 0; }
  uint32_t read16(uint32_t a) override { return read8(a) << 8 | read8(a + 1); }
  void write8(uint32_t a, uint32_t v) override {
    if (a < mem.size()) mem[a] = static_cast<uint8_t>(v);
  }
  void write16(uint32_t a, uint32_t v) override {
    write8(a, v >> 8);
    write8(a + 1, v);
  }
  uint32_t word32(uint32_t a) { return read16(a) << 16 | read16(a + 2); }
  std::vector<uint8_t> mem;
};

std::string program(const char* name) {
  return vesk::test::readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / (std::string(name) + ".bin"));
}

TEST(M68kPrograms, CompiledWorkMatchesTheHost) {
  std::string image = program("work");
  ASSERT_GT(image.size(), 0x400u);
  Ram ram(image);
  vesk::m68k::Cpu cpu(ram);
  cpu.reset();
  long long cycles = 0;
  // The limit of 4000 slices makes a program that never stops fail the test rather than hang it.
  for (int i = 0; i < 4000 && !cpu.stopped(); ++i) cycles += cpu.execute(10000);
  ASSERT_TRUE(cpu.stopped()) << "the program did not reach its STOP";
  EXPECT_GT(cycles, 100000);

  unsigned int expected[kWorkResults];
  // On the host, work() calls the helpers defined at the top, so both the compiled C and the
  // decimal and divide instructions are compared.
  work(expected);
  static const char* what[kWorkResults] = {"crc32", "sort min", "sort max", "sort sum", "sorted",
                                           "udiv", "sdiv", "muls", "abcd", "sbcd", "nbcd",
                                           "divu", "divs", "divu overflow", "divs overflow", "divs -7/2"};
  for (int i = 0; i < kWorkResults; ++i) {
    // The program's out array is read from 0x3000 as big-endian longs, put together by value so
    // that the host's byte order does not matter.
    EXPECT_EQ(ram.word32(0x3000 + 4 * i), expected[i]) << what[i];
  }
  // Spot checks of the host side against known values.
  EXPECT_EQ(bcd_add(0x00000999u, 0x00000001u), 0x00001000u);
  EXPECT_EQ(divs_w(0xFFFFFFF9u, 2u), 0xFFFFFFFDu);
  EXPECT_EQ(expected[4], 1u);
}

}  // namespace
