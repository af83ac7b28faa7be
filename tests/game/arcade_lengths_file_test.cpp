// The cache of measured arcade lengths: its key, what a worker keeps,
// measures and writes, how the files read back (also while four worker
// processes write them), and the failures.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/audio/jukebox.h"
#include "tests/game/jukebox_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "util/file_io.h"

namespace {

using vesk::game::Jukebox;
using vesk::test::readAll;
using vesk::test::TempDir;
using Env = vesk::test::ScopedEnv;
using Bytes = std::vector<std::uint8_t>;

// Runs the arcade length worker and its readers over temporary folders and checks the text files
// that pass between them. A worker takes one share of the code table, keeps what a file of the
// same key already holds, measures the rest and closes the file with an end line. The readers turn
// one file, or the four of a folder, back into lengths and say whether they are complete. The key
// in the header names both the images and the part, and a worker that finds another key starts
// again from nothing.
Bytes bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string hex(std::uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(code));
  return text;
}

// The codes of a part's share, in the order the worker takes them.
std::vector<std::uint32_t> share(int part, int parts) {
  std::vector<std::uint32_t> codes;
  const auto all = Jukebox::arcadeCodes();
  // Striding by the number of parts puts no code in two shares and leaves none out. Code 0xA01101,
  // at index 15, goes to part 3 of 4, since 15 = 3 + 3 * 4.
  for (size_t j = static_cast<size_t>(part); j < all.size(); j += static_cast<size_t>(parts)) codes.push_back(all[j].first);
  return codes;
}

// The trailing space belongs to the header, so the key starts at offset 28.
const std::string kHeader = "vesk-jukebox-arcade-lengths ";

TEST(ArcadeLengthsKey, IsTheFnv1aHashOfBothImagesAndTheChip) {
  // The published FNV-1a 64 vectors, over the program and then the samples.
  EXPECT_EQ(Jukebox::romKey({}, {}), "v2-cbf29ce484222325-f63");
  EXPECT_EQ(Jukebox::romKey(bytes("a"), {}), "v2-af63dc4c8601ec8c-f63");
  // One hash runs on from the program into the samples: the key depends on the joined bytes and
  // not on where they are divided.
  EXPECT_EQ(Jukebox::romKey(bytes("foo"), bytes("bar")), "v2-85944171f73967e8-f63");
  EXPECT_EQ(Jukebox::romKey({}, bytes("foobar")), "v2-85944171f73967e8-f63");
  EXPECT_EQ(kHeader.size(), 28u);
  // Parts count from 0 and file names from 1.
  EXPECT_EQ(Jukebox::lengthsFile("/cache", 2), "/cache/jukebox_arcade_lengths_3.txt");
}

// Members are initialised in the order they are declared, so dir has to stand before path and
// program before key. The key fits run() with its defaults; another part or another number of
// parts gives another key.
struct Worker : ::testing::Test {
  TempDir dir;
  Bytes program = vesk::test::songsProgram();
  std::string path = Jukebox::lengthsFile(dir.file("cache"), 0);
  std::string key = Jukebox::romKey(program, {}) + "-0of4";
  int run(int part = 0, int parts = 4) { return Jukebox::measureArcadeFile(program, {}, path, part, parts, {}); }
};

TEST_F(Worker, KeepsTheLinesOfAStoppedWorkerAndMeasuresTheRest) {
  const auto codes = share(0, 4);
  // The file of a stopped worker: a header and ten finished lines, at indexes 0, 4 and so on to 36
  // of the share, without the end line. A line measured again would lose its 9.99.
  std::string only, kept = kHeader + key + "\n";
  for (size_t i = 0; i < 40; ++i) only += hex(codes[i]) + ",";
  for (size_t i = 0; i < 40; i += 4) kept += hex(codes[i]) + " 9.99 0.00 0.00 0\n";  // never what is measured
  dir.write("cache/jukebox_arcade_lengths_1.txt", kept);
  Env env("VESK_JUKEBOX_CODES", only.c_str());
  std::vector<std::uint32_t> told;
  // Only measured codes count and reach the callback: 40 named less 10 kept give 30.
  ASSERT_EQ(Jukebox::measureArcadeFile(program, {}, path, 0, 4,
                                       [&](std::uint32_t code, const Jukebox::ArcadeLength& m, const std::string&) {
                                         told.push_back(code);
                                         EXPECT_TRUE(m.measured);
                                       }),
            30);
  const auto written = lines(readAll(path));
  // The header, 10 kept lines, 30 measured ones and the end line. The kept lines come first, so
  // the file is no longer in the order of the share.
  ASSERT_EQ(written.size(), 1u + 40 + 1);
  EXPECT_EQ(written.front(), kHeader + key);
  const std::string k = written.front().substr(28);
  ASSERT_EQ(k.size(), 3u + 16 + 9);
  EXPECT_EQ(k.substr(0, 3), "v2-");
  EXPECT_EQ(k.substr(3, 16).find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(k.substr(19), "-f63-0of4");
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(written[1 + i], hex(codes[4 * i]) + " 9.99 0.00 0.00 0");
  std::vector<std::uint32_t> measured;
  for (size_t i = 0; i < 40; ++i)
    if (i % 4) measured.push_back(codes[i]);
  EXPECT_EQ(told, measured);
  for (size_t i = 0; i < 30; ++i) EXPECT_EQ(written[11 + i], hex(measured[i]) + " 0.00 0.00 0.00 0");
  EXPECT_EQ(written.back(), "end");

  bool complete = false;
  std::string readKey;
  EXPECT_EQ(Jukebox::readArcadeLengths(path, &readKey, &complete).size(), 40u);
  EXPECT_TRUE(complete);
  EXPECT_EQ(readKey, key);

  // Finished: the next worker leaves the file alone.
  const std::string before = readAll(path);
  // A matching key and an end line leave nothing to measure, which gives 0, as distinct from the
  // -1 of a failure.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(readAll(path), before);
}

TEST_F(Worker, AFileOfAnotherKeyIsMeasuredAgainFromNothing) {
  // The images are the same and only the part suffix differs, yet that is enough: the file is
  // complete, but its 9.99 is dropped.
  const std::string other = Jukebox::romKey(program, {}) + "-1of4";
  dir.write("cache/jukebox_arcade_lengths_1.txt", kHeader + other + "\nA01000 9.99 0.00 0.00 0\nend\n");
  Env env("VESK_JUKEBOX_CODES", "A01000,A01004");
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(readAll(path), kHeader + key + "\nA01000 0.00 0.00 0.00 0\nA01004 0.00 0.00 0.00 0\nend\n");
}

TEST_F(Worker, MeasuresOnlyTheCodesNamedInTheEnvironment) {
  // A01010 is no code of the table: only A01003 is there to measure.
  Env env("VESK_JUKEBOX_CODES", "A01003,A01010");
  // With a single part the share is the whole table, and the key ends in -0of1.
  EXPECT_EQ(run(0, 1), 1);
  EXPECT_EQ(readAll(path), kHeader + Jukebox::romKey(program, {}) + "-0of1\nA01003 0.00 0.00 0.00 0\nend\n");
  Env one("VESK_JUKEBOX_CODES", "A01101");
  // Code 0xA01101 falls to part 3, so the path has to change with the part.
  path = Jukebox::lengthsFile(dir.file("cache"), 3);
  EXPECT_EQ(run(3, 4), 1);
  // A line holds the code, total, intro, loop and a 0 or 1 for looping. An intro of 3 s with a
  // loop of 5 s would read 8.00 3.00 5.00 1.
  EXPECT_EQ(lines(readAll(path))[1], "A01101 1.24 0.00 0.00 0") << "a one-shot as its line";
}

TEST_F(Worker, FailsOnABoardThatDoesNotLoadAndOnAFailedWrite) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Jukebox::measureArcadeFile(bytes("short"), {}, path, 0, 4, {}), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "jukebox lengths: sound board: no program ROM\n");
  EXPECT_FALSE(vesk::fileExists(path));

  dir.write("cache/jukebox_arcade_lengths_1.txt/x", "");  // a folder in the file's place
  EXPECT_EQ(run(), -1);
}

TEST_F(Worker, AWriteThatFailsPartWayIsAFailure) {
  // A file size limit of 100 bytes stands for a full disk: the header and
  // two lines fit, the third does not.
  Env env("VESK_JUKEBOX_CODES", "A01000,A01004,A01008");
  // The limit and the signal setting hold for the whole process, and an unprivileged process
  // cannot raise its hard limit again, so this runs in a child.
  const int status = vesk::test::runInChild([&] {
    // By default SIGXFSZ ends the process at a write past the limit. Ignored, it lets the write
    // fail with an error that the worker can report as -1.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    return run() == -1 ? 0 : 1;
  });
  EXPECT_EQ(status, vesk::test::exitedWith(0));
  bool complete = true;
  EXPECT_LE(Jukebox::readArcadeLengths(path, nullptr, &complete).size(), 2u);
  EXPECT_FALSE(complete);
}

TEST(ArcadeLengthsRead, OnlyWholeWellFormedLinesCount) {
  TempDir dir;
  struct Case {
    std::string text;
    size_t entries;
    bool complete;
    std::string key;
  };
  // A line counts once its newline is there, a malformed or blank line is passed over, and reading
  // stops at the end line. So the fourth text loses its second entry, the fifth still reaches
  // 0xA01001 after three bad lines, and the sixth is complete with no entries.
  const Case cases[] = {
      {kHeader + "k\nA01000 1.00 0.00 0.00 0\nend\n", 1, true, "k"},
      {kHeader + "k\nA01000 1.00 0.00 0.00 0\nend \n", 1, false, "k"},
      {kHeader + "k\nA01000 1.00 0.00 0.00 0\nend", 1, false, "k"},
      {kHeader + "k\nA01000 1.00 0.00 0.00 0\nA01001 8.00 3.00 5.00 1", 1, false, "k"},
      {kHeader + "k\nA01000 1.00\nbroken\n\nA01001 8.00 3.00 5.00 1\n", 1, false, "k"},
      {kHeader + "k\nend\nA01000 1.00 0.00 0.00 0\n", 0, true, "k"},
      {"vesk-jukebox-arcade-length k\nA01000 1.00 0.00 0.00 0\nend\n", 0, false, "untouched"},
      {"", 0, false, "untouched"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.write("lengths.txt", c.text);
    // Both start at values the reader should not leave in place, except that a wrong or missing
    // header must not touch the key.
    std::string key = "untouched";
    bool complete = !c.complete;
    EXPECT_EQ(Jukebox::readArcadeLengths(path, &key, &complete).size(), c.entries) << c.text;
    EXPECT_EQ(complete, c.complete) << c.text;
    EXPECT_EQ(key, c.key) << c.text;
  }
  // Codes are read in either letter case, so both lines name 0xA01001, and the second replaces the
  // whole entry, loop flag included.
  dir.write("lengths.txt", kHeader + "k\nA01001 8.00 3.00 5.00 1\na01001 9.50 0.00 0.00 0\n");
  const auto last = Jukebox::readArcadeLengths(dir.file("lengths.txt")).at(0xA01001);
  EXPECT_TRUE(last.measured);
  EXPECT_DOUBLE_EQ(last.total, 9.5) << "a later line replaces an earlier";
  EXPECT_FALSE(last.loops);
  bool complete = true;
  EXPECT_TRUE(Jukebox::readArcadeLengths(dir.file("missing.txt"), nullptr, &complete).empty());
  EXPECT_FALSE(complete);
}

TEST(ArcadeLengthsRead, LengthsThatAreNoTimeAreRefusedAsBadLines) {
  // inf, nan and 1e300 would reach a conversion to a whole number when the
  // jukebox writes the time; no piece plays longer than a day.
  TempDir dir;
  const std::string path = dir.write("lengths.txt", kHeader +
                                                        "k\nA01000 inf 0.00 0.00 0\n"
                                                        "A01001 8.00 3.00 1e300 1\n"
                                                        "A01002 nan 0.00 0.00 0\n"
                                                        "A01003 -inf 0.00 0.00 0\n"
                                                        "A01004 86400.01 0.00 0.00 0\n"
                                                        "A01005 8.00 1e300 5.00 1\n"
                                                        "A01006 86400.00 0.00 86400.00 1\n"
                                                        "end\n");
  bool complete = false;
  // One field that is not finite or exceeds 86400 refuses the whole line: 0xA01001 fails by its
  // loop, 0xA01005 by its intro. The end line still makes the file complete.
  const Jukebox::Lengths lengths = Jukebox::readArcadeLengths(path, nullptr, &complete);
  EXPECT_TRUE(complete);
  ASSERT_EQ(lengths.size(), 1u);
  EXPECT_EQ(lengths.begin()->first, 0xA01006u) << "a day is still a length";
  EXPECT_EQ(lengths.begin()->second.text(), "loops: intro 0.00 s + loop 86400.00 s (1440:00)");
}

TEST(ArcadeLengthsRead, AllFourFilesMergeAndAnotherKeyIsLeftOut) {
  TempDir dir;
  const auto file = [&](int part, const std::string& key, const std::string& body) {
    dir.write("jukebox_arcade_lengths_" + std::to_string(part + 1) + ".txt",
              kHeader + key + "-" + std::to_string(part) + "of4\n" + body + "end\n");
  };
  file(0, "rom", "A01000 1.00 0.00 0.00 0\nA01101 2.00 0.00 0.00 0\n");
  file(1, "rom", "A01001 8.00 3.00 5.00 1\n");
  file(3, "rom", "A01101 3.00 0.00 0.00 0\n");
  bool complete = true;
  auto all = Jukebox::readArcadeLengthsAll(dir.path().string(), &complete);
  EXPECT_FALSE(complete) << "file 3 is missing";
  // Four lines make three entries, as 0xA01101 stands in the files of parts 0 and 3.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_DOUBLE_EQ(all.at(0xA01101).total, 3.0) << "a later file's entry wins";

  file(2, "rom", "A01002 10.00 0.00 10.00 1\n");
  EXPECT_EQ(Jukebox::readArcadeLengthsAll(dir.path().string(), &complete).size(), 4u);
  EXPECT_TRUE(complete);
  file(1, "other", "A01001 8.00 3.00 5.00 1\n");
  const std::string key = "rom";
  // The key is passed without its part suffix. The file of part 1 now has another key, so its one
  // entry drops out and the set is incomplete again.
  all = Jukebox::readArcadeLengthsAll(dir.path().string(), &complete, &key);
  EXPECT_EQ(all.count(0xA01001), 0u) << "measured from other images";
  EXPECT_EQ(all.size(), 3u);
  EXPECT_FALSE(complete);
}

TEST(ArcadeLengthsWorkers, FourPartsAtOnceAreReadWhileTheyGrow) {
  TempDir dir;
  const Bytes program = vesk::test::songsProgram();
  const std::string folder = dir.file("cache");
  // Two or three codes in each share, cut short where they would go on.
  Env codes("VESK_JUKEBOX_CODES", "A01000,A01102,A01106,A01109,A0110B,A01002,A01101,A0120B");
  // Set before the workers start, because the children inherit the environment.
  Env cap("VESK_JUKEBOX_CAP", "4");
  std::vector<std::unique_ptr<vesk::test::ChildProcess>> workers;
  for (int part = 0; part < 4; ++part)
    workers.push_back(std::make_unique<vesk::test::ChildProcess>(
        [&, part] {
          // A worker with nothing to measure returns 0 and would count as failed here, so each
          // share needs one of the named codes.
          return Jukebox::measureArcadeFile(program, {}, Jukebox::lengthsFile(folder, part), part, 4, {}) > 0 ? 0 : 1;
        },
        300));
  std::vector<Jukebox::Lengths> seen;
  // Snapshots are kept and judged later, for the final lengths are known only once the workers
  // have ended. At 2 ms a read, the bound gives up after 200 s or more.
  for (bool complete = false; !complete && seen.size() < 100000;) {
    seen.push_back(Jukebox::readArcadeLengthsAll(folder, &complete));
    usleep(2000);
  }
  for (auto& w : workers) EXPECT_EQ(w->wait(), vesk::test::exitedWith(0));

  const Jukebox::Lengths final = Jukebox::readArcadeLengthsAll(folder);
  std::set<std::uint32_t> wanted;
  for (int part = 0; part < 4; ++part)
    for (std::uint32_t c : share(part, 4))
      if (std::string("A01000,A01102,A01106,A01109,A0110B,A01002,A01101,A0120B").find(hex(c)) != std::string::npos)
        wanted.insert(c);
  std::set<std::uint32_t> got;
  for (const auto& [code, m] : final) got.insert(code);
  EXPECT_EQ(got, wanted);
  EXPECT_DOUBLE_EQ(final.at(0xA01101).total, 1.24);
  EXPECT_TRUE(final.at(0xA01109).loops);
  EXPECT_GT(seen.size(), 1u);
  // A growing file can end in half a line, which must not show as an entry. What a snapshot held
  // therefore has to stand in the final lengths with the same values; a code not yet there is no
  // error.
  for (const auto& snapshot : seen)
    for (const auto& [code, m] : snapshot) {
      ASSERT_TRUE(final.count(code)) << hex(code);
      EXPECT_EQ(m.total, final.at(code).total) << hex(code);
      EXPECT_EQ(m.loops, final.at(code).loops) << hex(code);
    }
}

}  // namespace
