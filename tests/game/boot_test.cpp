/*
 * Runs the boot's work-RAM setup over a hand-filled program ROM and checks the words it leaves
 * behind. The fixture writes recognisable byte patterns at the ROM tables' addresses, so an
 * expected value can be traced back to its source byte. Most tests then call boot(), which passes
 * applySettings in as a callback that runs partway through; the lives and difficulty checks call
 * applySettings directly instead. Changes to ROM or settings must therefore come before boot().
 * The last test does without the fixture and boots from a program cut short.
 */
#include "game/runtime/boot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "port/game.h"

namespace {

using vesk::game::boot::Settings;
using vesk::port::Mem;

// A zeroed work memory over a synthetic program ROM: the settings copy at
// 0xAA530 holds byte i = 7i + 3, the lives table at 0xD780 row r = (r+1, r+2).
struct BootTest : ::testing::Test {
  Mem mem;
  Settings settings;

  void SetUp() override {
    mem.map(0, 0x200000);
    mem.map(0x500000, 0x100000);
    for (std::uint32_t i = 0; i < 40; ++i) mem.set8(0xAA530 + i, static_cast<std::uint8_t>(i * 7 + 3));
    for (std::uint32_t r = 0; r < 12; ++r) {
      mem.set8(0xD780 + 2 * r, static_cast<std::uint8_t>(r + 1));
      mem.set8(0xD781 + 2 * r, static_cast<std::uint8_t>(r + 2));
    }
    // Every part-record group ends at once, but for the rows set below.
    for (std::uint32_t g = 0; g < 94; ++g) mem.set32(0x1359B0 + 900 * g, 0xFFFFFFFF);
  }

  void boot() {
    vesk::game::boot::bootWorkRam(mem, [this] { vesk::game::boot::applySettings(mem, settings); });
  }
};

TEST_F(BootTest, SettingsBlockCarriesItsChecksumAndASecondCopy) {
  boot();
  EXPECT_EQ(mem.u32(0x51F710), 0x41323353u);
  EXPECT_EQ(mem.u16(0x51F714), 0x6655);
  // Bytes 4 to 7 of the pattern are 0x1F, 0x26, 0x2D and 0x34, read as a little-endian word.
  EXPECT_EQ(mem.u32(0x51F71C), 0x342D261Fu + 1) << "the ROM's counter plus one";
  EXPECT_EQ(mem.u8(0x51F720), 26);
  EXPECT_EQ(mem.u8(0x51F721), 1);
  EXPECT_EQ(mem.u8(0x51F729), 1);
  // Worked out apart from the code, over the block after those changes.
  EXPECT_EQ(mem.u16(0x51F718), 0x0A2A);
  // The second copy starts right behind the 40-byte block and includes the checksum in its first
  // word, so it has to be made after the checksum is stored.
  EXPECT_EQ(std::memcmp(mem.host(0x51F740), mem.host(0x51F718), 40), 0);
}

TEST_F(BootTest, ChecksumAddsTheFeedbackWord) {
  // One byte 0x80 after the start value: the feedback is added, never xored.
  mem.set8(0x500000, 0x80);
  std::uint32_t acc = 0xDEBDEB80;
  for (int i = 0; i < 16; ++i) {
    const bool top = acc & 0x80000000u;
    // The first step tells the two apart: 0xBD7BD700 plus the feedback is 0xCD9CD700, while xor
    // would give 0xAD5AD700.
    acc = (acc << 1) + (top ? 0x10210000u : 0);
  }
  // Equal first and last addresses still cover one byte: the end is inclusive.
  EXPECT_EQ(vesk::game::boot::settingsChecksum(mem, 0x500000, 0x500000), acc >> 16);
}

TEST_F(BootTest, SettingsAreWrittenAsTheGameReadsThem) {
  // Codes 0 to 11 pick a row of the lives table, so 10 gives (11, 12). Larger codes are two hex
  // digits, start then most: 0x12 gives 1 and 2. A start above the most (0x21), a digit above 9
  // (0xA5), 0x0C or a negative code falls back to row 9, (10, 11).
  struct Case {
    std::int32_t lives;
    std::uint8_t start, most;
  } cases[] = {
      {0x12, 1, 2},  {0x11, 1, 1},  {0x99, 9, 9},  {0x21, 10, 11}, {0x0C, 10, 11},
      {0xA5, 10, 11}, {-3, 10, 11}, {10, 11, 12},  {11, 12, 13},   {0, 1, 2},
  };
  for (const Case& c : cases) {
    settings.lives = c.lives;
    vesk::game::boot::applySettings(mem, settings);
    EXPECT_EQ(mem.u8(0x51F5B1), c.start) << std::hex << c.lives;
    EXPECT_EQ(mem.u8(0x51F5B0), c.most) << std::hex << c.lives;
  }
  settings.lives = 0x21;
  vesk::game::boot::applySettings(mem, settings);
  EXPECT_EQ(settings.lives, 9) << "an invalid code is kept as 9";

  // Difficulties 0 and 4 are kept; 5 and -1, just outside them, become 2.
  for (auto [difficulty, written] : {std::pair{5, 2}, {-1, 2}, {4, 4}, {0, 0}}) {
    settings.difficulty = difficulty;
    vesk::game::boot::applySettings(mem, settings);
    EXPECT_EQ(mem.u16(0x51F490), written) << difficulty;
  }
  settings.blood = 6;
  settings.freePlay = 0;
  vesk::game::boot::applySettings(mem, settings);
  EXPECT_EQ(mem.u8(0x51F9C0), 2);
  EXPECT_EQ(mem.u32(0x51FDB8), 0u);
}

TEST_F(BootTest, DerivedWordsModeAndPresets) {
  settings.freePlay = 0;
  // Set in the ROM copy, not in work RAM, because the boot fills the block from there.
  mem.set16(0x51F730 - 0x51F718 + 0xAA530, 5);   // x0 of the first value set
  mem.set16(0x51F734 - 0x51F718 + 0xAA530, 5);   // x1: equal to x0
  boot();
  EXPECT_EQ(mem.u32(0x51FDB8), 1u) << "the settings byte's free play is derived after the settings";
  EXPECT_EQ(mem.u16(0x51E810), 26);
  // 73 is byte 10 of the pattern, 7 * 10 + 3.
  EXPECT_EQ(mem.u16(0x51E812), 73) << "invalid settings byte: the ROM's byte is used";
  EXPECT_EQ(mem.u32(0x51FDBC), 115u);
  EXPECT_EQ(mem.u8(0x51F791), 1);
  EXPECT_EQ(mem.u16(0x51F494), 1) << "mode word of the cabinet setting 1";
  EXPECT_EQ(mem.u32(0x51F708), 24u);
  EXPECT_EQ(mem.f32(0x51F578 + 8), 1.0f) << "equal raw values never give 0";
  EXPECT_EQ(mem.u32(0x543AF0), 123456u);
  // The same pair of values goes to two places 0xCC bytes apart.
  EXPECT_EQ(mem.u32(0x51F334), 0x4B820u);
  EXPECT_EQ(mem.u32(0x51F400), 0x4B820u);
  EXPECT_EQ(mem.u32(0x51F284), 9u);
  EXPECT_EQ(mem.u32(0x51F350), 9u);
  EXPECT_EQ(mem.u32(0x51E854), 1u);
  EXPECT_EQ(mem.u32(0x51F9A8), 0x0FFFFFFFu);
  EXPECT_EQ(mem.u32(0x510E14), 0x510800u);
  EXPECT_FALSE(mem.fault);
}

TEST_F(BootTest, BlocksAreCopiedFromTheProgram) {
  // The copy is 257 words, not 256: the last one lands at 0x510C00.
  for (std::uint32_t i = 0; i < 257; ++i) mem.set32(0x2B40 + 4 * i, 0x1000 + i);
  for (std::uint32_t i = 0; i < 0x2C; ++i) mem.set8(0xA9A50 + i, static_cast<std::uint8_t>(0x40 + i));
  boot();
  EXPECT_EQ(mem.u32(0x510800), 0x1000u);
  EXPECT_EQ(mem.u32(0x510C00), 0x1000u + 256);
  // Each player block starts with a copy of its own ROM part.
  for (std::uint32_t base : {0u, 0x44u}) {
    // ROM bytes 0, 1 and 0x20 do not keep their spacing here, so one straight block copy would
    // fail.
    EXPECT_EQ(mem.u8(0x51F4EC + base), 0x40);
    EXPECT_EQ(mem.u8(0x51F4D1 + base), 0x41);
    EXPECT_EQ(mem.u8(0x51F508 + base), 0x60);
  }
  EXPECT_EQ(mem.u16(0x51F4FC), 0) << "cleared after the copy";
  // ROM bytes 0x10 and 0x11, which only the second block keeps.
  EXPECT_EQ(mem.u16(0x51F4FC + 0x44), 0x5150);
}

TEST_F(BootTest, PartRecordsGoToTheirIndexAndLaterRowsWin) {
  // A row is 20 bytes: the index word, then the 16-byte record.
  auto row = [&](std::uint32_t at, std::uint32_t index, std::uint8_t fill) {
    mem.set32(at, index);
    for (std::uint32_t i = 0; i < 16; ++i) mem.set8(at + 4 + i, fill);
  };
  row(0x1359B0, 3, 0xAA);
  row(0x1359B0 + 20, 7, 0xBB);
  // The first row overwrote the end mark from SetUp, so the group needs a new one after its last
  // row.
  mem.set32(0x1359B0 + 40, 0xFFFFFFFF);
  // Groups lie 900 bytes apart; this one reuses index 3 to collide with the first group.
  row(0x1359B0 + 900, 3, 0xCC);
  mem.set32(0x1359B0 + 920, 0xFFFFFFFF);
  boot();
  EXPECT_EQ(mem.u32(0x520B10 + 16 * 3), 0xCCCCCCCCu);
  EXPECT_EQ(mem.u32(0x520B10 + 16 * 7 + 12), 0xBBBBBBBBu);
  EXPECT_EQ(mem.u32(0x520B10 + 16 * 4), 0u);
}

TEST_F(BootTest, TheFirstPackCoinAfterBoot) {
  boot();
  std::vector<std::uint32_t> rom(16);
  vesk::port::Gxu gxu{rom.data(), rom.size()};
  vesk::port::Game<vesk::port::A> game{mem, gxu};
  // Starts from the seed 123456 that the boot stored; the result is also the next state.
  EXPECT_EQ(game.crand(), 211313392);
  EXPECT_EQ(mem.u32(0x543AF0), 211313392u);
}

TEST(BootDamaged, AShortProgramWithoutEndRowsStillBoots) {
  Mem mem;
  // Zeros never match the 0xFFFFFFFF end mark, so the walk over the rows needs a limit of its own.
  mem.map(0, 0x136000);  // ends inside the part-record table; the rest reads zeros
  mem.map(0x500000, 0x100000);
  Settings settings;
  vesk::game::boot::bootWorkRam(mem, [&] { vesk::game::boot::applySettings(mem, settings); });
  EXPECT_EQ(mem.u32(0x543AF0), 123456u) << "the boot ran to its end";
}

}  // namespace
