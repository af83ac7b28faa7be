// The comparison replay on a synthetic board: recordings are built byte by
// byte here; the record file is also read back by an independent reader
// (tests/game/check_diff_record.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/runtime/diff_replay.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

using U = std::uint32_t;
using vesk::game::DiffReplay;

// Builds recordings in memory, replays them on a RuntimeBoard and checks both the memory and the
// files that come out. Inputs assembles the bytes, load() stores them as inputs.bin and opens the
// replay, apply() puts a frame's writes into memory, and record() appends the frame to ours.rec.
// Writes meant to fall between tasks are released as set_task_current() meets new tasks, which
// needs the runtime to be pointed at the replay first. Tests that read ours.rec destroy the replay
// beforehand, because that closes the file.
constexpr U kBank2 = 0x1802000;
constexpr U kQueue = 0x511FE0;
constexpr U kTexturePalette = 0x511F04;
constexpr U kTaskTag = 0x80018691;

std::string le(U v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> 8 * i);
  return s;
}

// inputs.bin, block by block.
struct Inputs {
  // The magic takes 8 bytes, so the first block starts at byte 8. A block without runs or mids is
  // 16 bytes long, which puts the next one at byte 24.
  std::string bytes = "VESKINP1";
  struct Write {
    U address;
    std::string bytes;
  };
  // A block is the tag, the frame number, the run count with address, length and bytes for each
  // run, then the mid count with 16 bytes for each mid. The tag can be replaced to make a block
  // that load() must refuse, and the returned reference lets frames be chained.
  Inputs& frame(U number, const std::vector<Write>& runs = {}, const std::vector<DiffReplay::Mid>& mids = {},
                const char* tag = "INPT") {
    bytes += std::string(tag, 4) + le(number) + le(static_cast<U>(runs.size()));
    for (const Write& r : runs) bytes += le(r.address) + le(static_cast<U>(r.bytes.size())) + r.bytes;
    bytes += le(static_cast<U>(mids.size()));
    for (const auto& m : mids)
      bytes += le(m.position) + le(m.address) + std::string(reinterpret_cast<const char*>(m.value.data()), 4) +
               le(m.lanes);
    return *this;
  }
};

// The value is stored low byte first, as it will lie in memory. The lanes mask selects the bits
// that are written, by default the whole word.
DiffReplay::Mid mid(U position, U address, U value, U lanes = 0xFFFFFFFF) {
  return {position, address, {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                              std::uint8_t(value >> 24)}, lanes};
}

struct DiffReplayTest : ::testing::Test, vesk::test::RuntimeBoard {
  vesk::test::TempDir dir;
  // Optional so that a test can destroy the replay, and with it close ours.rec, while the board
  // and the folder live on.
  std::optional<DiffReplay> replay{std::in_place};
  std::string error;
  // Uses dir in its initialiser, so it has to stay declared after it. One address has the 0x
  // prefix and one does not, and both forms must be read.
  std::string stateMap = dir.write("state_map.tsv", "# name\taddress\tlength\nmode\t51F494\t4\nseat0\t0x51F284\t8\n");

  bool load(const Inputs& in) {
    dir.write("inputs.bin", in.bytes);
    return replay->load(dir.path().string(), stateMap, error);
  }
  // The runtime gets a plain pointer into the optional, so no frame or task change may run after
  // replay.reset().
  void attach() {
    rt.diffReplay = &*replay;
    replay->onVblank = [this](U routine, U list) { rt.diff_vblank_ran(routine, list); };
  }
  // A live task record at `at` whose heap block is `words` 32-bit words long.
  void task(U at, U words) {
    // The block's length in words stands 12 bytes before the record and the task mark 12 bytes
    // after its start. A test that fills the record with a pattern must do so before this call, or
    // the mark is lost.
    mem.set32(at - 12, words);
    mem.set32(at + 12, kTaskTag);
  }
  std::uint16_t bank2(U i) { return mem.u16(kBank2 + 2 * i); }
};

TEST_F(DiffReplayTest, LoadRefusesBadRecordingsWithTheirMessages) {
  const std::string d = dir.path().string();
  struct Case {
    const char* what;
    std::string inputs;
    std::string message;
  };
  // A wrong tag is refused with its byte position, but a block that runs past the end of the file
  // is only dropped. When that leaves no block at all, the message is that there are no frames.
  const std::vector<Case> cases = {
      {"magic alone", "VESKINP1", "inputs.bin: no frames"},
      {"short", "VESK", d + "/inputs.bin: missing or not VESKINP1"},
      {"wrong magic", "VESKINP2" + Inputs{}.frame(1).bytes.substr(8), d + "/inputs.bin: missing or not VESKINP1"},
      {"first tag", Inputs{}.frame(1, {}, {}, "INPX").bytes, "inputs.bin: bad frame at byte 8"},
      {"second tag", Inputs{}.frame(1).frame(2, {}, {}, "XXXX").bytes, "inputs.bin: bad frame at byte 24"},
      // A run count with nothing behind it: the block is dropped, nothing is
      // reserved from the count.
      {"huge run count", "VESKINP1INPT" + le(5) + le(0xFFFFFFFF), "inputs.bin: no frames"},
      {"run past the end", "VESKINP1INPT" + le(5) + le(1) + le(0x500000) + le(0xFFFFFFF0) + "ab", "inputs.bin: no frames"},
      {"mids past the end", "VESKINP1INPT" + le(5) + le(0) + le(0x10000000), "inputs.bin: no frames"},
  };
  for (const Case& c : cases) {
    DiffReplay r;
    // Cleared so that a message left by the case before cannot satisfy this one.
    error.clear();
    dir.write("inputs.bin", c.inputs);
    EXPECT_FALSE(r.load(d, stateMap, error)) << c.what;
    EXPECT_EQ(error, c.message) << c.what;
  }
  std::filesystem::remove(dir.file("inputs.bin"));
  DiffReplay r;
  EXPECT_FALSE(r.load(d, stateMap, error));
  EXPECT_EQ(error, d + "/inputs.bin: missing or not VESKINP1");
}

TEST_F(DiffReplayTest, FramesStopAtTheFirstThatDoesNotFollowOn) {
  Inputs in;
  // Frame 103 does not follow 101, so two frames remain. The base frame is one below the first
  // number, 99 for a recording that starts at 100.
  in.frame(100, {{0x520000, "\x01"}}).frame(101).frame(103, {{0x520000, "\x03"}});
  ASSERT_TRUE(load(in)) << error;
  EXPECT_EQ(replay->frames.size(), 2u);
  EXPECT_EQ(replay->baseFrame, 99u);
  EXPECT_EQ(replay->frames[0][0].address, 0x520000u);
  // A block cut short at the end of the file is dropped too.
  Inputs cut;
  cut.frame(7).frame(8, {{0x520000, "abcd"}});
  // The last block ends in 4 data bytes and a 4-byte mid count; cutting 6 bytes takes the count
  // and half the data.
  cut.bytes.resize(cut.bytes.size() - 6);
  dir.write("inputs.bin", cut.bytes);
  DiffReplay r2;
  ASSERT_TRUE(r2.load(dir.path().string(), stateMap, error)) << error;
  EXPECT_EQ(r2.frames.size(), 1u);
}

TEST_F(DiffReplayTest, StateMapLinesAndTheirFaults) {
  const std::string d = dir.path().string();
  dir.write("inputs.bin", Inputs{}.frame(1).bytes);
  struct Case {
    const char* map;
    std::vector<std::pair<U, U>> watch;  // empty: refused
    std::string message;
  };
  const std::string path = dir.file("m.tsv");
  // Lengths are hexadecimal too, so 10 means 16 bytes. A line that cannot be read is skipped, but
  // one whose range leaves 0x500000 to 0x600000 refuses the whole map, with comment lines included
  // in the line number. 5FFFFC with 4 ends exactly at the limit and passes; 5FFFFF with 2 goes one
  // byte over. FFFFFFFF with 2 would wrap round to 1 in 32 bits and must still be refused, and
  // 1000520000 must not be cut down to 520000.
  const std::vector<Case> cases = {
      {"", {}, path + ": no state map"},
      {"# only a comment\n\n", {}, path + ": no state map"},
      {"a\t51F494\n", {}, path + ": no state map"},                   // two fields
      {"a\tzz\t4\nb\t0x520000\t10\n", {{0x520000, 0x10}}, ""},        // not hexadecimal: skipped
      {"a\t51F494\t4x\nb\t5FFFFC\t4\r\n", {{0x5FFFFC, 4}}, ""},        // a tail after the digits
      {"a\t500000\t100000\n", {{0x500000, 0x100000}}, ""},             // the whole of work memory
      {"ok\t520000\t4\nwide\t500000\t100001\n", {}, path + ": bad range on line 2"},
      {"low\t4FFFFF\t1\n", {}, path + ": bad range on line 1"},
      {"#\nhigh\t5FFFFF\t2\n", {}, path + ": bad range on line 2"},
      {"wrap\tFFFFFFFF\t2\n", {}, path + ": bad range on line 1"},
      {"long\t1000520000\t4\n", {}, path + ": no state map"},
  };
  for (const Case& c : cases) {
    dir.write("m.tsv", c.map);
    DiffReplay r;
    error.clear();
    const bool ok = r.load(d, path, error);
    EXPECT_EQ(ok, !c.watch.empty()) << c.map;
    if (ok)
      EXPECT_EQ(r.watch, c.watch) << c.map;
    else
      EXPECT_EQ(error, c.message) << c.map;
  }
  DiffReplay r;
  EXPECT_FALSE(r.load(d, dir.file("none.tsv"), error));
  EXPECT_EQ(error, dir.file("none.tsv") + ": no state map");
}

TEST_F(DiffReplayTest, AFolderThatCannotTakeTheRecordIsRefused) {
  dir.write("inputs.bin", Inputs{}.frame(1).bytes);
  std::filesystem::create_directory(dir.file("ours.rec"));  // a folder where the file would go
  // load() itself opens the record for writing, so the failure is known before a frame has run.
  EXPECT_FALSE(replay->load(dir.path().string(), stateMap, error));
  EXPECT_EQ(error, dir.path().string() + "/ours.rec: cannot write");
}

TEST_F(DiffReplayTest, WritesBetweenTasksFollowTheTaskOrdinals) {
  Inputs in;
  // A mid's position is the number of different tasks that became current before it is due:
  // position 1 waits for the second new task, position 2 for the third. The mask 0x0000FF00 lets
  // only E5 of 0xC3D4E5F6 through, which leaves 0xE500 in the word.
  in.frame(1, {{0x520010, std::string("\x11\x22", 2)}},
           {mid(0, 0x520000, 0xA1), mid(1, 0x520001, 0xB2), mid(2, 0x520004, 0xC3D4E5F6, 0x0000FF00),
            mid(2, 0x520008, 0x77)});
  ASSERT_TRUE(load(in)) << error;
  attach();
  replay->apply(mem);
  EXPECT_EQ(mem.u16(0x520010), 0x2211) << "the frame's runs";
  EXPECT_EQ(mem.u8(0x520000), 0xA1) << "position 0 comes before the first task";
  EXPECT_EQ(mem.u8(0x520001), 0);
  rt.set_task_current(0x540100);
  rt.set_task_current(0x540100);  // made current twice: still the first task
  EXPECT_EQ(mem.u8(0x520001), 0);
  rt.set_task_current(0x540200);
  EXPECT_EQ(mem.u8(0x520001), 0xB2);
  EXPECT_EQ(mem.u32(0x520004), 0u);
  rt.set_task_current(0x540100);
  EXPECT_EQ(mem.u32(0x520004), 0u) << "a task seen before is no new ordinal";
  rt.set_task_current(0x540300);
  EXPECT_EQ(mem.u32(0x520004), 0xE500u) << "only the selected byte lane";
  EXPECT_EQ(mem.u8(0x520008), 0x77);
  EXPECT_EQ(replay->taskOrder, (std::vector<U>{0x540100, 0x540200, 0x540300}));
}

TEST_F(DiffReplayTest, AClearedQueueSlotReplaysThePaletteEffect) {
  // The texture palette list pointer as it was when the writes began: a
  // write before the slot's clearing moves it, and the effect still takes
  // the old list.
  for (U i = 0; i < 3; ++i) mem.set16(0x540000 + 2 * i, std::uint16_t(i == 0 ? 2 : 0x100 + i));
  mem.set32(kTexturePalette, 0x540000);
  // Each slot holds the address of a routine, and a recorded write that turns it to zero is what
  // sets off the replayed effect.
  mem.set32(kQueue + 4, 0x1F70);
  mem.set32(kQueue + 8, 0x1A710);
  mem.set32(kQueue + 12, 0x1A300);
  mem.set32(kQueue + 16, 0x12345);
  // Two full images with different fill values, so the bank shows which routine wrote it last:
  // 0x3000 after 0x1A710, 0x4000 after 0x1A300.
  for (U i = 0; i < 1024; ++i) {
    mem.set16(0x51CCB0 + 2 * i, 0x3000);
    mem.set16(0x51D4B0 + 2 * i, 0x4000);
  }
  mem.set16(0xA35C8, 1);
  mem.set16(0xA35CA, 0x5555);
  mem.set16(0xA35CC, 0x6666);  // a seed word: not copied by the replay's upload
  Inputs in;
  // The mid at position 1 writes only the top byte of the slot, which is already zero in
  // 0x0001A710. The slot keeps its routine, and nothing may run until position 2 clears it whole.
  in.frame(1, {}, {mid(0, kTexturePalette, 0x550000), mid(0, kQueue + 4, 0), mid(1, kQueue + 8, 0, 0xFF000000),
                   mid(2, kQueue + 8, 0), mid(3, kQueue + 12, 0), mid(3, kQueue + 16, 0)});
  ASSERT_TRUE(load(in)) << error;
  std::vector<std::pair<U, U>> ran;
  rt.diffReplay = &*replay;
  // Notes each call before passing it on, so that the order and the list can be checked as well as
  // the effect; attach() would only pass it on.
  replay->onVblank = [&](U routine, U list) {
    ran.emplace_back(routine, list);
    rt.diff_vblank_ran(routine, list);
  };
  replay->apply(mem);
  EXPECT_EQ(ran, (std::vector<std::pair<U, U>>{{0x1F70, 0x540000}}));
  EXPECT_EQ(bank2(500), 0x101);
  EXPECT_EQ(bank2(501), 0x102);
  EXPECT_EQ(bank2(1022), 0);
  EXPECT_EQ(mem.u16(0x520662), 0) << "no seed copy";
  EXPECT_EQ(mem.u32(kTexturePalette), 0x550000u) << "the pointer is the recording's";
  rt.set_task_current(0x540100);
  rt.set_task_current(0x540200);
  EXPECT_EQ(ran.size(), 1u) << "a slot only partly cleared runs nothing";
  rt.set_task_current(0x540300);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[1].first, 0x1A710u);
  EXPECT_EQ(bank2(0), 0x3000);
  EXPECT_EQ(bank2(500), 0x3000);
  EXPECT_EQ(bank2(8), 0) << "words 8-23 are not the images'";
  // Only three tasks became current, so the writes at position 3 are still waiting. record() has
  // to bring them in before it closes the frame, and both slots run then.
  replay->record(mem);
  ASSERT_EQ(ran.size(), 4u);
  EXPECT_EQ(ran[2].first, 0x1A300u);
  EXPECT_EQ(ran[3].first, 0x12345u);
  EXPECT_EQ(bank2(7), 0x4000);
  EXPECT_EQ(bank2(1023), 0x4000) << "another routine changes nothing";
}

TEST_F(DiffReplayTest, RecordsTasksFramesAndFullDumps) {
  Inputs in;
  for (U f = 1; f <= 3; ++f) in.frame(f, {{0x520000, std::string(1, char(f))}});
  ASSERT_TRUE(load(in)) << error;
  replay->fullEvery = 2;
  // The recorded length is the block's bytes less 16: 48 gives 32 and 8208 gives 8192. Where that
  // would fall below 16 or rise above 8192, 16 bytes are recorded, so 2053 words, or 8212 bytes,
  // are already too many.
  task(0x540100, 3);     // 12 bytes: too small, recorded with 16
  task(0x540200, 12);    // 48 bytes: 32 recorded
  task(0x540300, 2052);  // 8208 bytes: the largest, 8192 recorded
  task(0x540400, 2053);  // too large: 16
  mem.set32(0x540500 + 12, 0x12345678);  // no task mark: left out
  // Four rounds over three recorded frames, to show that recording continues when there is nothing
  // left to apply.
  for (int f = 0; f < 4; ++f) {
    replay->apply(mem);
    // 0x540500 lacks the task mark and 0x700000 lies outside work memory; both are noted but must
    // not reach the record.
    for (U t : {0x540100u, 0x540500u, 0x540200u, 0x540300u, 0x540400u, 0x700000u}) replay->noteTask(t);
    replay->record(mem);
  }
  replay.reset();  // closes the record file
  EXPECT_EQ(mem.u8(0x520000), 3) << "past the last frame nothing more is written";
  const std::string rec = vesk::test::readAll(dir.file("ours.rec"));
  ASSERT_GE(rec.size(), 28u);
  EXPECT_EQ(rec.substr(0, 8), "VESKREC1");
  // Five header words, the watched ranges of 4 and 8 bytes, one more word, two words for each of
  // the four tasks and then their contents: 8324 bytes a frame. The file header before the first
  // frame takes 28.
  const std::size_t frameBytes = 4 * 5 + 4 + 8 + 4 + 4 * 8 + 16 + 32 + 8192 + 16;
  EXPECT_EQ(rec.size(), 8 + 4 + 16 + 4 * frameBytes);
  EXPECT_EQ(rec.substr(28 + 4, 4), le(1));
  EXPECT_EQ(rec.substr(28 + 3 * frameBytes + 4, 4), le(4)) << "the records go on past the recording";
  for (U f : {2u, 4u}) {
    char name[32];
    std::snprintf(name, sizeof name, "ours_full_%06u.bin", f);
    EXPECT_EQ(std::filesystem::file_size(dir.file(name)), 1048576u) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("ours_full_000001.bin")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("ours_full_000003.bin")));
}

TEST_F(DiffReplayTest, FullDumpsEvery600FramesFromTheFirstFrame) {
  Inputs in;
  in.frame(1);
  ASSERT_TRUE(load(in)) << error;
  // The last word of work memory, so that finding it at the end of the dump shows the dump reaches
  // that far.
  mem.set32(0x5FFFFC, 0xFEEDF00D);
  // fullEvery is left as it is, so this fixes its default at 600. The recording starts at frame 1,
  // which makes the round with f = 599 frame 600.
  for (int f = 0; f < 1200; ++f) {
    replay->apply(mem);
    replay->record(mem);
  }
  const std::string dump = vesk::test::readAll(dir.file("ours_full_000600.bin"));
  ASSERT_EQ(dump.size(), 1048576u);
  EXPECT_EQ(dump.substr(dump.size() - 4), le(0xFEEDF00D));
  EXPECT_EQ(std::filesystem::file_size(dir.file("ours_full_001200.bin")), 1048576u);
  EXPECT_FALSE(std::filesystem::exists(dir.file("ours_full_000599.bin")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("ours_full_001200.bin.new")));
}

TEST_F(DiffReplayTest, FramesOfTheRuntimeApplyBeforeTheTasksAndRecordAfter) {
  mem.set16(0x51F494, 1);
  Inputs in;
  in.frame(50, {{0x51F494, std::string("\x05\x00", 2)}}).frame(51);
  ASSERT_TRUE(load(in)) << error;
  attach();
  // The runtime calls apply() and record() itself here. Were the write applied after the frame had
  // looked at the mode, the frame would run with the 1 set above.
  rt.frame();  // the recorded write makes it a game-over frame, which records too
  rt.frame();
  EXPECT_EQ(replay->frameIndex, 2u);
  replay.reset();
  const std::string rec = vesk::test::readAll(dir.file("ours.rec"));
  ASSERT_GT(rec.size(), 28u + 8);
  EXPECT_EQ(rec.substr(28, 8), "FRAM" + le(50));
  // The mode is the fourth word of a frame, after the tag, the number and the counter.
  EXPECT_EQ(rec.substr(28 + 12, 4), le(5)) << "the mode word after the recorded write";
}

TEST_F(DiffReplayTest, StartRestoresTheSnapshotAndFillsBank2) {
  mem.set32(0x5ABCD0, 0xCAFE);
  // 2048 bytes are exactly the bank's 1024 words, so they are taken as they are.
  rt.diff_replay_start(std::vector<unsigned char>(2048, 0x12));
  EXPECT_EQ(mem.u32(0x5ABCD0), 0xCAFEu);
  EXPECT_EQ(bank2(0), 0x1212);
  EXPECT_EQ(bank2(1023), 0x1212);

  // Without a whole recorded bank: the boot lists, the area's texture list,
  // the words list and the blood colour.
  mem.set32(0xA9960, 0x560000);
  mem.set32(0xA9964, 0x560010);
  mem.set32(0xA9960 + 4 * 3, 0x560020);
  mem.set16(0x560000, 1);
  mem.set16(0x560002, 0x0A0A);
  mem.set16(0x560010, 2);
  mem.set16(0x560012, 0x0B0B);
  mem.set16(0x560014, 0x0B0C);
  mem.set16(0x560020, 1);
  mem.set16(0x560022, 0x0C0C);
  mem.set32(0x51F9B4, 3);
  mem.set16(0xA35C8, 2);
  mem.set16(0xA35CA, 0x0D0D);
  mem.set16(0xA35CC, 0x0D0E);
  mem.set8(0x51F9C0, 1);
  mem.set16(0xAB112, 0x0E0E);
  // One byte short of a whole bank: the recorded bytes are ignored and the bank is built from the
  // lists.
  rt.diff_replay_start(std::vector<unsigned char>(2047, 0x34));
  EXPECT_EQ(bank2(0), 0x0A0A);
  EXPECT_EQ(bank2(500), 0x0C0C) << "the area's list over the boot list";
  EXPECT_EQ(bank2(501), 0x0B0C);
  EXPECT_EQ(bank2(1022), 0x0D0E);
  EXPECT_EQ(bank2(1023), 0x0E0E);
  EXPECT_EQ(bank2(984), 0x0E0E);
  EXPECT_EQ(mem.u16(0x520662), 0) << "no seed copy";
  EXPECT_EQ(mem.u32(0x5ABCD0), 0xCAFEu);

  // An area past the table's 13 has no texture list.
  rt.palette_ram_map();
  // Cleared so that the value checked below can only come from the next start.
  mem.set16(kBank2 + 2 * 500, 0);
  mem.set32(0x51F9B4, 13);
  // Entry 13 is given a usable list on purpose. If it were read, word 500 would become 0x0C0C; the
  // boot list's 0x0B0B shows that it was not.
  mem.set32(0xA9960 + 4 * 13, 0x560020);
  rt.diff_replay_start({});
  EXPECT_EQ(bank2(500), 0x0B0B);
}

TEST_F(DiffReplayTest, TheArcadeGunReadingIsReportedUntilItIsTranslated) {
  rt.player_input_update_arcade();
  // at() throws when the name is absent, so a call that goes unreported fails the test.
  EXPECT_EQ(rt.boundary.missingCounts().at("player_input_update_arcade"), 1u);
  ASSERT_EQ(rt.boundary.hits().size(), 1u) << "no stand-in hit beside it";
  const auto& hit = rt.boundary.hits().at("player_input_update_arcade");
  EXPECT_EQ(hit.address, 0x5DF0u);
  EXPECT_STREQ(hit.kind, "stub");
}

// The record of a small run, for the independent reader: with
// VESK_DIFF_RECORD_DIR set the recording goes there, with the values the
// reader expects beside it.
TEST_F(DiffReplayTest, RecordForTheIndependentReader) {
  const char* out = std::getenv("VESK_DIFF_RECORD_DIR");
  // An empty variable counts as unset, and the run then stays in the temporary folder.
  const std::string folder = out && *out ? out : dir.path().string();
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/inputs.bin", std::ios::binary)
      << Inputs{}.frame(10, {{0x51F428, le(0x111)}}).frame(11, {{0x53E380, le(0xABCDEF01)}}).bytes;
  // The pattern goes in before task(), whose mark then replaces bytes 12 to 15. The expected text
  // therefore has 91860180 between 4B and 50.
  for (U i = 0; i < 24; ++i) mem.set8(0x540200 + i, std::uint8_t(0x40 + i));
  task(0x540100, 3);
  // 10 words are 40 bytes, of which 24 are recorded.
  task(0x540200, 10);
  mem.set32(0x51F284, 5);
  mem.set32(0x51F288, 0x01020304);
  ASSERT_TRUE(replay->load(folder, stateMap, error)) << error;
  replay->fullEvery = 0;
  std::ofstream expected(folder + "/expected.txt");
  expected << "watch 51F494 4 51F284 8\n";
  for (U f = 0; f < 2; ++f) {
    replay->apply(mem);
    // Set after apply() and before record(), so the two frames show modes 4 and 5. The counter
    // 0x111 is written only in frame 10 and stays in memory, which is why both lines say 273.
    mem.set16(0x51F494, std::uint16_t(4 + f));
    // The higher address is noted first, and the expected lines keep this order rather than
    // sorting by address.
    replay->noteTask(0x540200);
    replay->noteTask(0x540100);
    replay->record(mem);
  }
  // A frame: number, counter, mode, random word, the two ranges; then the
  // tasks every frame has.
  expected << "frame 10 273 4 0 04000000 0500000004030201\n"
              "frame 11 273 5 ABCDEF01 05000000 0500000004030201\n"
              "task 540200 24 404142434445464748494A4B9186018050515253545556 57\n"
              "task 540100 16 000000000000000000000000 91860180\n";
  // Closes the record, so that the independent reader finds all of it on disk.
  replay.reset();
  EXPECT_TRUE(std::filesystem::exists(folder + "/ours.rec"));
}

}  // namespace
