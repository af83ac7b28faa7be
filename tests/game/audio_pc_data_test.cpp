// The PC edition's sound data read from files made for the test: program
// files in the PE format linked by Debian's binutils (as --32, ld -m
// i386pe) with the cue table in a section of its own, and RBH sound banks
// and one-shots written by the PIFF writer of tests/support.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/audio/find_path.h"
#include "tests/game/audio_fixture.h"
#include "tests/support/cue_program.h"
#include "tests/support/pc_writers.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Audio;
using vesk::test::TempDir;

using vesk::test::cueProgram;
using vesk::test::cueRows;
using Row = vesk::test::CueRow;

std::string record(std::uint16_t volume, std::uint32_t length, std::uint32_t rate, std::uint32_t offset,
                   std::uint32_t loopStart = 0, std::uint8_t flags = 0) {
  // sampleRecord takes the rate first, unlike this function. The struct's bytes are used as they
  // lie in memory, since that is the form of a table entry in the bank file.
  const Audio::SampleInfo r = vesk::test::sampleRecord(rate, volume, length, offset, loopStart, flags);
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// The order of the bodies matters: a bank has its sample table in the first BODY chunk and its
// sample bytes in the second.
std::string rbh(const std::vector<std::string>& bodies) {
  std::vector<std::pair<std::string, std::string>> chunks;
  for (const auto& b : bodies) chunks.push_back({"BODY", b});
  return vesk::test::piffFile("RBHF", chunks);
}

// A bank of `count` samples of 100 bytes each, sample i all of byte `fill + i`.
std::string bankFile(int count, std::uint8_t fill = 10) {
  // The sample data begins with 8 bytes that are not part of any sample. Offsets in the table
  // count from after them, so three samples make 308 bytes in the file but a bank of 300.
  std::string table, data(8, '\0');
  for (int i = 0; i < count; ++i) {
    table += record(255, 100, 11025, static_cast<std::uint32_t>(100 * i));
    data += std::string(100, static_cast<char>(fill + i));
  }
  return rbh({table, data});
}

// A one-shot has a single body with the same 8 leading bytes and no table; its rate and loop come
// from the bank slot that its cue names.
std::string oneShot(const std::string& samples) { return rbh({std::string(8, '\0') + samples}); }

TEST(PcSoundData, TheCueTableIsFoundInAProgramLinkedByBinutils) {
  TempDir dir;
  const std::string exe = cueProgram(dir, cueRows({{70, {4, 70, "HELP"}}, {3, {3, -1, ""}}}));
  const std::string listing = dir.file("objdump.txt");
  ASSERT_EQ(vesk::test::runTool({"objdump", "-h", exe}, listing), 0);
  // The size 0xC9C is 3228 bytes, which is 269 rows of 12 bytes. The address is the one at which
  // loadCueTable expects the table.
  EXPECT_NE(vesk::test::readAll(listing).find(".cues         00000c9c  005cbda8"), std::string::npos)
      << vesk::test::readAll(listing);

  Audio audio;
  std::string err;
  ASSERT_TRUE(audio.loadCueTable(exe, err)) << err;
  ASSERT_EQ(audio.cues.size(), 269u);
  EXPECT_EQ(audio.cues[70].kind, 4);
  EXPECT_EQ(audio.cues[70].name, "HELP");
  EXPECT_EQ(audio.cues[70].value, 70);
  EXPECT_EQ(audio.cues[3].value, -1);
  // Rows that are not overridden have kind 1 and their own number as value, so the last row shows
  // that the whole table was read.
  EXPECT_EQ(audio.cues[268].kind, 1);
  EXPECT_EQ(audio.cues[268].value, 268);
  EXPECT_EQ(audio.describe(70), "file O_HELP (slot 70)");
}

TEST(PcSoundData, ProgramFilesThatHoldNoCueTableSayWhy) {
  TempDir dir;
  const std::string good = cueProgram(dir, cueRows());
  const std::string bytes = vesk::test::readAll(good);
  std::string badSectionTable = bytes;
  // Byte 60 of the file holds the offset of the PE signature, little-endian; its two low bytes are
  // enough for a file this small.
  const auto sig = static_cast<unsigned char>(bytes[60]) | static_cast<unsigned char>(bytes[61]) << 8;
  // The size of the optional header lies 20 bytes after the start of the signature, and the
  // section table follows that header. A size of 0x7FFF therefore puts the section table beyond
  // the end of the file.
  badSectionTable[static_cast<size_t>(sig) + 20] = '\xFF';  // the optional header runs past the end
  badSectionTable[static_cast<size_t>(sig) + 21] = '\x7F';
  TempDir other;
  // cueProgram is given no file name, so each variant gets a folder of its own. This one is a
  // complete table at another address; the next has the right address but only 10 rows.
  const std::string elsewhere = cueProgram(other, cueRows(), 0x5D0000);
  TempDir few;
  const std::string shortTable = cueProgram(few, std::vector<Row>(10, Row{1, 1, ""}));

  const std::string noTable = ": no cue table at 0x5CBDA8 (not the 1998 QARNE.EXE?)";
  struct Case {
    std::string path, error;
  };
  // A file of 1023 bytes already counts as unreadable, while 2048 zero bytes are read and then
  // refused for lacking the signature. In far.exe the signature offset is 0xFFF0, far past the
  // file's 2064 bytes.
  const Case cases[] = {
      {dir.write("small.exe", std::string(1023, 'M')), "PC files: cannot read " + dir.file("small.exe")},
      {dir.file("missing.exe"), "PC files: cannot read " + dir.file("missing.exe")},
      {dir.write("plain.exe", std::string(2048, '\0')), dir.file("plain.exe") + ": not a PE file"},
      {dir.write("far.exe", std::string(60, 'M') + std::string("\xF0\xFF\x00\x00", 4) + std::string(2000, '\0')),
       dir.file("far.exe") + ": not a PE file"},
      {elsewhere, elsewhere + noTable},
      {shortTable, shortTable + noTable},
      {dir.write("tablepast.exe", badSectionTable), dir.file("tablepast.exe") + noTable},
  };
  for (const Case& c : cases) {
    Audio audio;
    // A table of one row, unlike any that a load would give, shows whether a failed load touched
    // it.
    audio.cues = {{1, "", 5}};
    std::string err;
    EXPECT_FALSE(audio.loadCueTable(c.path, err)) << c.path;
    EXPECT_EQ(err, c.error);
    EXPECT_EQ(audio.cues.size(), 1u) << "the old table stays";
  }
}

TEST(PcSoundData, TheBankGivesTheSampleTableAndTheSampleBytes) {
  TempDir dir;
  Audio audio;
  std::string err;
  ASSERT_TRUE(audio.loadBank(dir.write("bank.rbh", bankFile(3)), err)) << err;
  ASSERT_EQ(audio.samples.size(), 3u);
  EXPECT_EQ(audio.samples[2].offset, 200u);
  ASSERT_EQ(audio.bank.size(), 300u);
  // Byte 250 lies in sample 2, whose bytes are all 10 + 2.
  EXPECT_EQ(audio.bank[250], 12);

  struct Case {
    std::string name, file;
  };
  // The first three break one rule each: a table without sample data, a table of 41 bytes that is
  // no whole number of 40-byte records, and a data body shorter than its 8 leading bytes.
  const Case bad[] = {{"one.rbh", rbh({record(255, 1, 0, 0)})},
                      {"odd.rbh", rbh({record(255, 1, 0, 0) + "x", std::string(9, '\0')})},
                      {"tiny.rbh", rbh({record(255, 1, 0, 0), std::string(7, '\0')})},
                      {"notrbh.rbh", "PIFF\0\0\0\0VVTP" + std::string(40, '\0')}};
  for (const Case& c : bad) {
    EXPECT_FALSE(audio.loadBank(dir.write(c.name, c.file), err)) << c.name;
    EXPECT_EQ(err, dir.file(c.name) + ": not the sound bank layout");
    EXPECT_EQ(audio.samples.size(), 3u);
  }
  EXPECT_FALSE(audio.loadBank(dir.file("none.rbh"), err));
  EXPECT_EQ(err, "PC files: cannot read " + dir.file("none.rbh"));
}

TEST(PcSoundData, PathsAreFoundWithoutRegardToCase) {
  TempDir dir;
  dir.write("pc/sound/gamesnds.rbh", "x");
  // Both kinds of slash separate folders, and the result carries the names as they are on disk.
  EXPECT_EQ(vesk::game::findPath(dir.file("pc"), "SOUND/GAMESNDS.RBH", false), dir.file("pc/sound/gamesnds.rbh"));
  EXPECT_EQ(vesk::game::findPath(dir.file("pc"), "SOUND\\GAMESNDS.RBH", false), dir.file("pc/sound/gamesnds.rbh"));
  EXPECT_EQ(vesk::game::findPath(dir.file("pc"), "SOUND/O_HELP.RBH", false), dir.file("pc/SOUND/O_HELP.RBH"))
      << "a missing file: the path as given";
}

// A PC folder with the program, the bank and two one-shots, and a Spanish
// folder with the dubbed one.
struct Folders {
  // The log function set in the constructor writes to lines through this. Lines is declared before
  // audio and so outlives it, and a Folders object must stay where it was built.
  TempDir pc, es;
  std::vector<std::string> lines;
  Audio audio;
  Folders() {
    cueProgram(pc, cueRows({{70, {4, 70, "HELP"}}, {71, {4, 70, "BANG"}}}));
    // Eighty samples, so that sample 53, the one the Spanish bank can replace, exists.
    pc.write("SOUND/GAMESNDS.RBH", bankFile(80));
    pc.write("SOUND/O_HELP.RBH", oneShot("english"));
    pc.write("SOUND/O_BANG.RBH", oneShot("bang!"));
    es.write("sound/o_help.rbh", oneShot("espanol"));
    audio.log = [this](const std::string& l) { lines.push_back(l); };
  }
  std::string text(const std::vector<std::uint8_t>* v) { return v ? std::string(v->begin(), v->end()) : "(none)"; }
};

TEST(PcSoundData, DubbedOneShotsComeFromTheSpanishFolderAndOthersFromThePcFolder) {
  Folders f;
  std::string err;
  ASSERT_TRUE(f.audio.init(f.pc.path().string(), false, err));
  // This first load fills the cache with the English file, so that the next one shows whether
  // setVoiceDir drops it.
  EXPECT_EQ(f.text(f.audio.loadOneShot("HELP")), "english");
  f.audio.setVoiceDir(f.es.path().string());
  EXPECT_EQ(f.text(f.audio.loadOneShot("HELP")), "espanol") << "the cache was emptied";
  EXPECT_EQ(f.text(f.audio.loadOneShot("BANG")), "bang!");
  // The Spanish folder has no GAMESNDS.RBH here, yet nothing is logged, as the folder was set
  // after init.
  EXPECT_TRUE(f.lines.empty());
}

TEST(PcSoundData, AnUnreadableOneShotIsSaidOnceAndNotReadAgain) {
  Folders f;
  f.pc.write("SOUND/O_EMPTY.RBH", oneShot(""));
  std::string err;
  ASSERT_TRUE(f.audio.init(f.pc.path().string(), false, err));
  // A file that can be read but holds no samples counts as a failure too.
  EXPECT_EQ(f.audio.loadOneShot("EMPTY"), nullptr);
  f.pc.write("SOUND/O_EMPTY.RBH", oneShot("now there"));
  EXPECT_EQ(f.audio.loadOneShot("EMPTY"), nullptr) << "not read again";
  EXPECT_EQ(f.audio.loadOneShot("../SOUND/O_BANG"), nullptr) << "a name is never a path";
  // Two lines for three calls: the failure is remembered by name, so the second request for EMPTY
  // neither reads nor logs.
  EXPECT_EQ(f.lines, (std::vector<std::string>{"sound: cannot read " + f.pc.file("SOUND/O_EMPTY.RBH"),
                                               "sound: cannot read " + f.pc.file("SOUND/O_../SOUND/O_BANG.RBH")}));
}

TEST(PcSoundData, TheSpanishVoiceSampleReplacesOursOnlyWhenItsRecordIsTheSame) {
  struct Case {
    std::string spanishBank;
    std::uint8_t sample53;  // our bank's byte of sample 53 afterwards
    bool said;
  };
  std::string otherRecord = bankFile(80, 100);
  // Record 53's volume (byte 2 of the record) differs.
  const auto body1 = otherRecord.find("BODY") + 8;
  otherRecord[body1 + 53 * 40 + 2] = 7;
  // Byte values tell the banks apart: sample 53 is 10 + 53 = 63 in ours and 100 + 53 = 153 in the
  // Spanish one. A differing record keeps ours silently. A bank of 79 samples is refused with a
  // message although it does contain sample 53, just as a missing file is.
  const Case cases[] = {{bankFile(80, 100), 153, false},
                        {otherRecord, 63, false},
                        {bankFile(79, 100), 63, true},
                        {"", 63, true}};
  for (const Case& c : cases) {
    Folders f;
    if (!c.spanishBank.empty()) f.es.write("SOUND/GAMESNDS.RBH", c.spanishBank);
    // The folder must be set before init, because the sample is replaced while init loads the
    // bank.
    f.audio.setVoiceDir(f.es.path().string());
    std::string err;
    ASSERT_TRUE(f.audio.init(f.pc.path().string(), false, err));
    ASSERT_EQ(f.audio.bank.size(), 8000u);
    EXPECT_EQ(f.audio.bank[53 * 100 + 5], c.sample53);
    EXPECT_EQ(f.audio.bank[52 * 100], 62) << "no other sample changes";
    EXPECT_EQ(!f.lines.empty() && f.lines[0] == "spanish voices: cannot read " + f.es.path().string() +
                                                    "'s SOUND/GAMESNDS.RBH",
              c.said);
  }
}

TEST(PcSoundData, CueLengthAndLoopsFollowTheSlotsRecord) {
  TempDir pc;
  std::string table, data(8, '\0');
  // The three samples overlap at offset 0, which does no harm here: only their lengths, rates and
  // loop fields are looked at.
  table += record(255, 1000, 0, 0);          // 0: rate 0 is 11025 Hz
  table += record(255, 2205, 22050, 0, 5);   // 1: loops from 5
  table += record(255, 100, 8000, 0, 0, 1);  // 2: loop bit
  data += std::string(3000, 'x');
  pc.write("SOUND/GAMESNDS.RBH", rbh({table, data}));
  pc.write("SOUND/O_SHORT.RBH", oneShot(std::string(500, 'y')));
  // Kind 1 plays a bank sample, kind 4 a file with the settings of a slot, and kind 3 a music
  // track, which has no length here.
  cueProgram(pc, cueRows({{0, {1, 0, ""}},
                          {1, {1, 1, ""}},
                          {2, {4, 2, "SHORT"}},
                          {3, {4, 0, "SHORT"}},
                          {4, {3, 5, ""}},
                          {5, {1, 0x10000, ""}},
                          {6, {4, 2, "GONE"}},
                          {7, {1, 99, ""}}}));
  Audio audio;
  std::string err;
  ASSERT_TRUE(audio.init(pc.path().string(), false, err)) << err;
  struct Case {
    int row;
    double seconds;
    bool loops;
  };
  // For a file the shorter of its own length and the slot's counts: row 2 gives the record's 100
  // bytes at 8000 Hz, row 3 the file's 500 at 11025 Hz. Row 5 shows that only the low 16 bits of
  // the value choose the sample, so 0x10000 is sample 0. Row 6 has no file and so no length, but
  // still loops as its slot does. A sample or row outside its table gives 0 and no loop.
  for (const Case& c : {Case{0, 1000 / 11025.0, false}, Case{1, 0.1, true}, Case{2, 100 / 8000.0, true},
                        Case{3, 500 / 11025.0, false}, Case{4, 0, false}, Case{5, 1000 / 11025.0, false},
                        Case{6, 0, true}, Case{7, 0, false}, Case{-1, 0, false}, Case{269, 0, false}}) {
    EXPECT_DOUBLE_EQ(audio.cueLength(c.row), c.seconds) << c.row;
    EXPECT_EQ(audio.cueLoops(c.row), c.loops) << c.row;
  }
}

}  // namespace
