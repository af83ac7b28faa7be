// Palettes and the vertical-blank queue on a synthetic board: the queue walk,
// the texture palette and words uploads, the flush bookkeeping, the bounded
// upload queues, the grey palette mirror and the palette animation table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/fresh_process.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

using U = std::uint32_t;

// The queue is a run of 32-bit slots, four bytes apart, and a zero slot is a free one that ends
// the walk.
constexpr U kQueue = 0x511FE0;
// This word holds the address of the next list to upload. Each texture upload moves it past the
// list it has read.
constexpr U kTexturePalette = 0x511F04;
constexpr U kBank2 = 0x1802000;

// Inheriting the board gives each test its own memory and runtime, reached directly as mem and rt.
struct VblankTest : ::testing::Test, vesk::test::RuntimeBoard {
  // A palette list at an address: a count, then its colour words.
  void list(U at, const std::vector<std::uint16_t>& words) {
    // A list takes 2 + 2 x count bytes, which the expected end addresses in these tests rely on.
    mem.set16(at, static_cast<std::uint16_t>(words.size()));
    for (std::size_t i = 0; i < words.size(); ++i) mem.set16(at + 2 + 2 * static_cast<U>(i), words[i]);
  }
  std::uint16_t bank2(U i) { return mem.u16(kBank2 + 2 * i); }
};

// The slot at +4 stays zero, so the walk never reaches the one at +8. The list of two colours
// takes 6 bytes, which moves the pointer from 0x540000 to 0x540006.
TEST_F(VblankTest, WalkStopsAtTheFirstFreeSlot) {
  list(0x540000, {0x1111, 0x2222});
  mem.set32(kTexturePalette, 0x540000);
  mem.set32(kQueue + 0, 0x1F70);
  mem.set32(kQueue + 8, 0x1A300);
  rt.vblank_run();
  EXPECT_EQ(bank2(500), 0x1111);
  EXPECT_EQ(bank2(501), 0x2222);
  EXPECT_EQ(mem.u32(kQueue), 0u) << "run and cleared";
  EXPECT_EQ(mem.u32(kQueue + 8), 0x1A300u) << "after the free slot: neither run nor cleared";
  EXPECT_EQ(mem.u32(kTexturePalette), 0x540006u);
}

// The first list is 2 + 3 x 2 = 8 bytes long, so the second has to start at 0x540008. Both uploads
// write from colour 500 on; the second has only two colours, and 502 keeps the first one's 0x3333.
TEST_F(VblankTest, TwoTextureUploadsWalkConsecutiveListsAndTheSecondWins) {
  list(0x540000, {0x1111, 0x2222, 0x3333});
  list(0x540008, {0x4444, 0x5555});
  mem.set32(kTexturePalette, 0x540000);
  mem.set32(kQueue + 0, 0x1F70);
  mem.set32(kQueue + 4, 0x1F70);
  rt.vblank_run();
  EXPECT_EQ(bank2(500), 0x4444);
  EXPECT_EQ(bank2(501), 0x5555);
  EXPECT_EQ(bank2(502), 0x3333);
  EXPECT_EQ(mem.u32(kTexturePalette), 0x54000Eu);
}

// With a count of zero just the count word is consumed, two bytes, and the 0x7777 put at colour
// 500 beforehand shows that nothing was written.
TEST_F(VblankTest, EmptyTextureListStillAdvancesThePointer) {
  list(0x540000, {});
  mem.set32(kTexturePalette, 0x540000);
  mem.set16(kBank2 + 2 * 500, 0x7777);
  mem.set32(kQueue, 0x1F70);
  rt.vblank_run();
  EXPECT_EQ(mem.u32(kTexturePalette), 0x540002u);
  EXPECT_EQ(bank2(500), 0x7777);
}

// The list is laid downwards from colour 1023. The byte at 0x51F9C0 picks the chosen colour, here
// word 3 of the table at 0xAB110, and it lands on both 1023 and 984. Passing true also copies the
// 31 words from 0xA35CC to 0x520662 through 0x52069E.
TEST_F(VblankTest, WordsUploadFillsFromTheTopAndEndsWithTheChosenColour) {
  list(0x540000, {0x0101, 0x0202, 0x0303});
  for (U i = 0; i < 31; ++i) mem.set16(0xA35CC + 2 * i, static_cast<std::uint16_t>(0x4000 + i));
  mem.set8(0x51F9C0, 3);
  mem.set16(0xAB110 + 6, 0x7FFF);
  rt.vblank_words_upload(0x540000, true);
  EXPECT_EQ(bank2(1023), 0x7FFF) << "the chosen colour overrides the first word";
  EXPECT_EQ(bank2(1022), 0x0202);
  EXPECT_EQ(bank2(1021), 0x0303);
  EXPECT_EQ(bank2(984), 0x7FFF);
  EXPECT_EQ(mem.u16(0x520662), 0x4000);
  EXPECT_EQ(mem.u16(0x52069E), 0x401E);
  // A marker that differs from the seed's 0x4000, so a second copy would show.
  mem.set16(0x520662, 1);
  rt.vblank_words_upload(0x540000, false);
  EXPECT_EQ(mem.u16(0x520662), 1) << "no seeding";
}

TEST_F(VblankTest, RoutinesOtherThanTheUploadsRunThroughTheRunner) {
  mem.set32(kQueue, 0x4444);
  rt.vblank_run();
  EXPECT_TRUE(said("routine not ported: 0x4444"));
}

struct PaletteTest : VblankTest {};

// The counter moves only while the request is set, and the request ends when the counter becomes
// even. From 4 it goes to 5, keeping the request, then to 6; from 5 it reaches 6 at once and the
// second flush leaves it there.
TEST_F(PaletteTest, FullUploadRequestLastsOneOrTwoFlushesByItsCounter) {
  struct Case {
    U counter;
    int flushesKept;  // flushes after which the request is still set
  };
  for (const Case c : {Case{4, 1}, Case{5, 0}}) {
    vesk::test::RuntimeBoard b;
    b.mem.set16(0x51F706, 1);
    b.mem.set32(0x517CA8, c.counter);
    b.mem.set32(0x51DCC0, 9);
    b.rt.palette_flush_ram();
    EXPECT_EQ(b.mem.u32(0x51DCC0), 0u);
    EXPECT_EQ(b.mem.u16(0x51F706), c.flushesKept ? 1 : 0) << c.counter;
    b.rt.palette_flush_ram();
    EXPECT_EQ(b.mem.u16(0x51F706), 0) << c.counter;
    EXPECT_EQ(b.mem.u32(0x517CA8), c.counter + (c.flushesKept ? 2 : 1));
    EXPECT_EQ(b.mem.u16(0x51F9EC), 0);
  }
}

TEST_F(PaletteTest, FlushEmptiesPendingQueuesUnlessHeldOff) {
  // Palette entries are stored one higher than their number, so 10 and 11 become 11 and 12. Number
  // 0 thus never looks like the zero word that ends the queue.
  rt.palette_queue_add(10, 2);
  rt.colour_row_queue(7);
  EXPECT_EQ(mem.u32(0x51DCC0), 11u);
  EXPECT_EQ(mem.u32(0x51DCC4), 12u);
  EXPECT_EQ(mem.u32(0x51E0D0), 15u);
  mem.set16(0x51F9EE, 1);
  rt.palette_flush_ram();
  EXPECT_EQ(mem.u32(0x51DCC0), 11u) << "held off: untouched";
  EXPECT_EQ(mem.u32(0x51DCB4), 1u);
  EXPECT_EQ(mem.u32(0x51DCB0), 1u);
  mem.set16(0x51F9EE, 0);
  rt.palette_flush_ram();
  EXPECT_EQ(mem.u32(0x51DCC0), 0u);
  EXPECT_EQ(mem.u32(0x51DCC4), 0u);
  EXPECT_EQ(mem.u32(0x51E0D0), 0u);
  EXPECT_EQ(mem.u32(0x51DCB4), 0u);
  EXPECT_EQ(mem.u32(0x51DCB0), 0u);
}

// These calls ask for 600 entries, but the queue starting at 0x51DCC0 has room for 258 up to
// 0x51E0C4. The word after that must stay zero, as it marks the end.
TEST_F(PaletteTest, FullQueuesDropEntriesInsteadOfRunningPastTheirArea) {
  // Without a flush the queues fill; the next entry would overwrite the
  // colour-row queue (and the words after it).
  for (int i = 0; i < 300; ++i) rt.palette_queue_add(i, 2);
  EXPECT_NE(mem.u32(0x51E0C4), 0u) << "filled up to the end";
  EXPECT_EQ(mem.u32(0x51E0C8), 0u) << "and still ended by a zero word";
  EXPECT_EQ(mem.u32(0x51E0D0), 0u) << "the colour-row queue is untouched";
  for (int i = 0; i < 300; ++i) rt.colour_row_queue(i);
  EXPECT_EQ(mem.u32(0x51E4E0), 0u);
  int full = 0;
  for (const auto& l : logged) full += l.find("queue full") != std::string::npos;
  EXPECT_EQ(full, 2) << "each queue logs once";
  rt.palette_flush_ram();
  rt.palette_queue_add(0, 1);
  EXPECT_EQ(mem.u32(0x51DCC0), 1u) << "after a flush entries go in again";
}

// The table at 0xAA050 has three 16-bit words for each level, 6 bytes in all, read as signed and
// held to 0 to 255: -5 becomes 0 and 300 becomes 255.
TEST_F(PaletteTest, GreyOnOffOnCountsThreeChangesAndRebuildsSepia) {
  mem.set16(0xAA050 + 6 * 32, static_cast<std::uint16_t>(-5));
  mem.set16(0xAA050 + 6 * 32 + 2, 300);
  mem.set16(0xAA050 + 6 * 32 + 4, 128);
  mem.set16(0x51F9AC, 1);
  rt.grey_palette_sync();
  EXPECT_TRUE(rt.greyActive);
  EXPECT_EQ(rt.sepia[32], (std::array<std::uint8_t, 3>{0, 255, 128}));
  EXPECT_TRUE(said("grey palette on (palette_grey_build; sepia[0/32/63] = 0,0,0 / 0,255,128 / 0,0,0)"));
  rt.grey_palette_sync();
  EXPECT_EQ(rt.greyGeneration, 1) << "no change, no count";
  mem.set16(0x51F9AC, 0);  // what the restore does
  rt.palette_restore_vblank();
  EXPECT_FALSE(rt.greyActive);
  EXPECT_TRUE(said("grey palette off"));
  // Changed while grey is off, this word is picked up because switching on again rebuilds the
  // table. That last switch goes through vblank_run, which therefore syncs too.
  mem.set16(0xAA050 + 6 * 32 + 4, 17);
  mem.set16(0x51F9AC, 1);
  rt.vblank_run();
  EXPECT_EQ(rt.greyGeneration, 3);
  EXPECT_EQ(rt.sepia[32][2], 17);
}

// Table indices fall as addresses rise: 0x520664 is 1021, and 0x52066A, three words later, is
// 1018. The generation goes up only when the contents differ, so a reader can tell from it whether
// to refresh.
TEST_F(PaletteTest, AnimationTableChangesOnlyWhenItsWordsDo) {
  mem.set16(0x520664, 0x1234);
  mem.set16(0x52066A, 0x0AAA);
  mem.set16(0x520688, 0x0BBB);  // skipped
  mem.set16(0x5206E0, 0x0CCC);
  mem.set32(0x51F9B4, 9);
  rt.palette_anim_copy();
  EXPECT_EQ(rt.paletteAnimGeneration, 1);
  EXPECT_EQ(rt.paletteAnim[1021], 0x1234);
  EXPECT_EQ(rt.paletteAnim[1018], 0x0AAA);
  EXPECT_EQ(rt.paletteAnim[1003], 0);
  EXPECT_EQ(rt.paletteAnim[959], 0x0CCC);
  EXPECT_EQ(rt.paletteAnim[689], 0x9854);
  EXPECT_EQ(rt.paletteAnim[211], 0xEBDF);
  for (int i = 0; i < 5; ++i) rt.frame();
  EXPECT_EQ(rt.paletteAnimGeneration, 1) << "repeated frames change nothing";
  mem.set16(0x520666, 1);
  rt.frame();
  EXPECT_EQ(rt.paletteAnimGeneration, 2);
  EXPECT_EQ(rt.paletteAnim[1020], 1);
}

TEST_F(PaletteTest, MagicianAfterimageFollowsItsTextureArea) {
  mem.set16(kBank2 + 2 * 583, 0x1234);
  mem.set32(0x51F9B4, 4);
  struct Case {
    int colour;
    std::uint16_t want;
  };
  // The word is copied with its top bit set, 0x1234 to 0x9234, only while the colour equals the
  // value at 0x51F9B4. The cases after the match also prove that an old word is cleared.
  for (const Case c : {Case{4, 0x9234}, Case{-1, 0}, Case{5, 0}}) {
    rt.magicianColour = c.colour;
    rt.palette_anim_copy();
    EXPECT_EQ(rt.paletteAnim[583], c.want) << "colour " << c.colour;
  }
  // Bank 2 unmapped: no afterimage word.
  vesk::port::Mem bare;
  // Only work memory is mapped here, so the read of bank 2 has nothing behind it and must give 0.
  bare.map(0x500000, 0x100000);
  std::vector<std::uint32_t> copro(256);
  vesk::port::Gxu gxu{copro.data(), copro.size()};
  vesk::game::Runtime unmapped{bare, gxu};
  bare.set32(0x51F9B4, 4);
  unmapped.magicianColour = 4;
  unmapped.palette_anim_copy();
  EXPECT_EQ(unmapped.paletteAnim[583], 0);
}

// The count is not copied, so the first colour lands on the destination itself. The return value
// is the source address after the list: 0x540000 + 2 + 3 x 2.
TEST_F(PaletteTest, ListUploadCopiesToItsDestinationAndReturnsTheEnd) {
  mem.set16(0x540000, 3);
  for (U i = 0; i < 3; ++i) mem.set16(0x540002 + 2 * i, std::uint16_t(0x700 + i));
  EXPECT_EQ(rt.palette_list_upload(0x541000, 0x540000), 0x540008u);
  EXPECT_EQ(mem.u16(0x541000), 0x700);
  EXPECT_EQ(mem.u16(0x541004), 0x702);
  EXPECT_EQ(mem.u16(0x541006), 0) << "nothing past the list";
}

TEST_F(PaletteTest, AnimationLogLineFormat) {
  // The log is opened at the first palette step of the process: the checks
  // run in a fresh one.
  vesk::test::inFreshProcess([this] {
    vesk::test::TempDir dir;
    const std::string path = (dir.path() / "palanim.txt").string();
    // The variable has to be set before the first palette step, since the log is not opened again
    // later.
    setenv("VESK_PALANIM_LOG", path.c_str(), 1);
    mem.set32(0x51F428, 77);
    mem.set8(0x51F9D1, 3);
    mem.set16(0x5206E0, 0xBEEF);
    mem.set16(0x520664, 0x0102);
    rt.palette_anim_copy();
    unsetenv("VESK_PALANIM_LOG");
    // The line starts with two decimal numbers and table word 959 in hex, followed by words 984 to
    // 1021 as four hex digits each. It is read back while the runtime still exists, so it must
    // have reached the file by then.
    std::string expected = "77 3 beef";
    for (U i = 984; i <= 1021; ++i) expected += i == 1021 ? " 0102" : " 0000";
    std::ifstream in(path);
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, expected);
  });
}

}  // namespace
