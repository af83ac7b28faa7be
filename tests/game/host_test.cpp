/*
 * Writes made-up region files into a temporary folder, loads a Host from them and checks what it
 * then holds: memory map, boot values and routine names. Each test calls regions before load,
 * which reads the files from that folder. A refused load returns false, puts a message in error
 * and leaves the runtime unset, so memory is read only after a load the test has asserted.
 */
#include "game/runtime/host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Host;

// A region folder of the given sizes; byte i of each file is a pattern of i.
struct HostTest : ::testing::Test {
  vesk::test::TempDir dir;

  // With seed 1, byte 1 is (31 + 1) >> 3 = 4. The run repeats every 2048 bytes, so a compare shows
  // a shift only if it is not a multiple of that.
  static std::string pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed) >> 3);
    return bytes;
  }
  void regions(std::size_t program = 0x10000, std::size_t data = 0x1000, std::size_t copro = 0x400,
               bool withCopro = true) {
    dir.write("maincpu.bin", pattern(program, 1));
    dir.write("main_data.bin", pattern(data, 2));
    if (withCopro) dir.write("copro_data.bin", pattern(copro, 3));
  }
  bool load(Host& host, const std::string& snapshot, std::string& error, const std::string& list = "") {
    return host.load(dir.path().string(), snapshot, list, error);
  }
};

TEST_F(HostTest, MissingRegionOrBadSnapshotIsRefusedAndTheHostStaysEmpty) {
  const std::string regionMessage = "arcade regions missing in " + dir.path().string() +
                                    " (maincpu.bin, main_data.bin, copro_data.bin)";
  const std::string good = dir.write("good.ram", std::string(0x100000, '\0'));
  // The other two files are present, yet the message names all three.
  regions(0x10000, 0x1000, 0, false);
  Host host;
  std::string error;
  EXPECT_FALSE(load(host, good, error));
  EXPECT_EQ(error, regionMessage) << "even with a good snapshot";
  EXPECT_FALSE(host.mem || host.gxu || host.runtime);

  regions();
  // One byte under 1 MB, one byte over, no file at all, and a folder in place of a file.
  for (const std::string& snapshot : {dir.write("short.ram", std::string(0xFFFFF, '\0')),
                                      dir.write("long.ram", std::string(0x100001, '\0')),
                                      dir.file("absent.ram"), dir.path().string()}) {
    Host h;
    EXPECT_FALSE(load(h, snapshot, error));
    EXPECT_EQ(error, "work RAM snapshot missing or not 1 MB: " + snapshot);
    EXPECT_FALSE(h.runtime);
  }
}

TEST_F(HostTest, SnapshotIsTheWorkMemoryByteForByte) {
  regions();
  const std::string image = pattern(0x100000, 9);
  const std::string snapshot = dir.write("work.ram", image);
  Host host;
  std::string error;
  ASSERT_TRUE(load(host, snapshot, error)) << error;
  EXPECT_EQ(std::memcmp(host.mem->host(0x500000), image.data(), image.size()), 0);
  // The 0x400 bytes of copro_data.bin make 0x100 words of four bytes.
  EXPECT_EQ(host.coproWords.size(), 0x100u);
  EXPECT_EQ(host.runtime->localScratch, 0x700000u);
  EXPECT_NE(host.mem->host(0x700000), nullptr);
  EXPECT_NE(host.mem->host(0x1802000), nullptr) << "palette bank 2 is mapped";
  EXPECT_FALSE(host.mem->fault);
}

TEST_F(HostTest, DataRomAbove16MbIsMappedAgainAsASeparateCopy) {
  // Exactly 16 MB does not yet get the second range; the 32 MB folder below does.
  regions(0x10000, 0x1000000);
  Host small;
  std::string error;
  ASSERT_TRUE(load(small, "", error)) << error;
  EXPECT_EQ(small.mem->host(0x6000000), nullptr);

  regions(0x10000, 0x2000000);
  Host big;
  ASSERT_TRUE(load(big, "", error)) << error;
  auto& m = *big.mem;
  EXPECT_EQ(m.u32(0x6000000), m.u32(0x3000000));
  EXPECT_EQ(m.u32(0x6FFFFFC), m.u32(0x3FFFFFC));
  // Flipping every bit makes the new value differ for certain, so if both addresses shared one
  // store the next check would fail.
  m.set32(0x6000000, ~m.u32(0x3000000));
  EXPECT_NE(m.u32(0x6000000), m.u32(0x3000000)) << "writing one copy leaves the other";
}

TEST_F(HostTest, FreshGameIsBootedAndNamed) {
  regions(0x200000);
  Host host;
  std::string error;
  ASSERT_TRUE(load(host, "", error)) << error;
  EXPECT_EQ(host.mem->u32(0x543AF0), 123456u);
  EXPECT_EQ(host.mem->u32(0x51F710), 0x41323353u);
  EXPECT_EQ(host.runtime->routineName(0x66AD0), "0x66AD0 evt_run");
}

TEST_F(HostTest, RoutineListReplacesTheBuiltInNamesOnlyWhenItNamesOne) {
  regions();
  std::string error;
  Host dashes;
  // A dash in the address column names no routine, so the built-in names stay.
  ASSERT_TRUE(load(dashes, "", error, dir.write("dashes.tsv", "func\tx\t-\tnothing\n")));
  EXPECT_EQ(dashes.runtime->routineName(0x66AD0), "0x66AD0 evt_run");

  Host one;
  ASSERT_TRUE(load(one, "", error, dir.write("one.tsv", "func\tx\t0x1234\tmine\n")));
  EXPECT_EQ(one.runtime->routineName(0x1234), "0x1234 mine");
  // One usable row is enough to drop the built-in names: 0x66AD0 now prints as a bare address.
  EXPECT_EQ(one.runtime->routineName(0x66AD0), "0x66AD0");
}

}  // namespace
