/*
 * Builds small zip archives in a temporary folder and reads members back through the streams that
 * pcfs::openStream returns, checking that content, seeking and end of data hold for stored,
 * deflated, empty and plain disk files alike. Some tests also call the detail functions directly,
 * to see which inflated members are kept and shared between streams. The last test runs readers
 * against a writer that keeps replacing the archive, so the state behind pcfs is used from several
 * threads at once.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <thread>

#include "assets/pcfs.h"
#include "assets/pcfs_internal.h"
#include "tests/support/corpus.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

using vesk::test::TempDir;
namespace pcfs = vesk::pcfs;
namespace detail = vesk::pcfs::detail;

// Copies from the current position to the end through the stream buffer, so no whitespace is
// skipped and the stream's own eof flag stays clear; callers may go on seeking and reading
// afterwards.
std::string drain(std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }

TEST(PcfsStream, RecentMembersKeptBySize) {
  constexpr std::uint64_t MiB = 1 << 20;
  struct Case {
    std::vector<std::uint64_t> sizes;  // most recent first
    std::size_t kept;
  };
  // Sizes are summed from the newest on, up to 160 MiB and three members, and counting stops at
  // the first member that goes over. In the last case 100 MiB + 60 MiB + 1 is over, so the 1-byte
  // member behind it is dropped too, although it would fit beside the first.
  const Case cases[] = {
      {{}, 0},
      {{70 * MiB, 100 * MiB}, 1},                 // 170 MiB: only the newest
      {{10 * MiB, 70 * MiB}, 2},                  // 80 MiB
      {{1, 10 * MiB, 70 * MiB}, 3},               //
      {{2, 1, 10 * MiB, 70 * MiB}, 3},            // a fourth never stays
      {{200 * MiB, 1}, 1},                        // the newest always stays
      {{100 * MiB, 60 * MiB, 1}, 2},              // exactly 160 MiB stays
      {{100 * MiB, 60 * MiB + 1, 1}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::keptRecent(c.sizes.data(), c.sizes.size()), c.kept) << c.sizes.size();
}

TEST(PcfsStream, CompressedMemberInflatedOnceAndShared) {
  TempDir dir;
  const std::string data = vesk::test::mixedCorpus(200000, 3);
  std::vector<vesk::test::ZipMember> members = {{"big.vmc", data, 8}};
  // The small members exist to be opened after big.vmc and so take its place among the recent
  // ones.
  for (int i = 0; i < 4; ++i) members.push_back({'s' + std::to_string(i), std::string(100, char('a' + i)), 8});
  const std::string path = dir.write("pc.zip", vesk::test::buildZip(members));
  const auto zip = detail::openZip(path, nullptr);
  ASSERT_TRUE(zip);
  const auto* big = detail::find(*zip, "BIG.VMC");
  ASSERT_TRUE(big);
  const auto first = detail::inflated(*zip, *big, nullptr);
  EXPECT_EQ(detail::inflated(*zip, *big, nullptr), first);

  // Both spellings name one member, and each stream has its own position: draining the first
  // leaves the second at its start.
  auto a = pcfs::openStream(path + "/big.vmc");
  auto b = pcfs::openStream(path + "/BIG.VMC");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(drain(*a), data);
  EXPECT_EQ(drain(*b), data);

  // Three newer members push it out; it is inflated again, while streams
  // made before keep their bytes.
  auto held = pcfs::openStream(path + "/big.vmc");
  // Each stream is destroyed at once; what counts is that opening it makes its member the newest.
  // After s0, s1 and s2, big.vmc is fourth in line and no longer kept.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pcfs::openStream(path + "/s" + std::to_string(i)));
  // The bytes are equal both times, so this inequality can only mean a different buffer, not
  // different content.
  EXPECT_NE(detail::inflated(*zip, *big, nullptr), first);
  EXPECT_EQ(drain(*held), data);
}

TEST(PcfsStream, StoredMemberSeeks) {
  TempDir dir;
  const std::string data = vesk::test::mixedCorpus(200000, 5);
  // The member in front keeps DATA.BIN away from the start of the archive, so a position in the
  // stream is never equal to one in the file.
  const std::string path =
      dir.write("pc.zip", vesk::test::buildZip({{"pad", "x"}, {"DATA.BIN", data}, {"zero", ""}}));
  auto in = pcfs::openStream(path + "/data.bin");
  ASSERT_TRUE(in);
  EXPECT_EQ(drain(*in), data);
  // Seeking on the buffer gives the new position or -1 directly, without setting fail bits on the
  // stream that later calls would trip over.
  std::streambuf* buf = in->rdbuf();
  const auto length = std::streamoff(data.size());
  // Across windows, from every direction.
  EXPECT_EQ(buf->pubseekoff(70000, std::ios::beg), 70000);
  EXPECT_EQ(char(buf->sgetc()), data[70000]);
  // sgetc did not advance, so the position is still 70000, and 70000 - 69999 = 1.
  EXPECT_EQ(buf->pubseekoff(-69999, std::ios::cur), 1);
  EXPECT_EQ(char(buf->sbumpc()), data[1]);
  EXPECT_EQ(buf->pubseekoff(-1, std::ios::end), length - 1);
  EXPECT_EQ(char(buf->sbumpc()), data.back());
  // The end itself, then one past it.
  EXPECT_EQ(buf->pubseekoff(0, std::ios::end), length);
  EXPECT_EQ(buf->sgetc(), std::char_traits<char>::eof());
  EXPECT_EQ(buf->pubseekpos(1000), 1000);
  EXPECT_EQ(buf->pubseekoff(length + 1, std::ios::beg), -1);
  // 1000 - 1001 is before the start. A refused seek must leave the position alone, which the next
  // two lines check by finding 1000 and its byte.
  EXPECT_EQ(buf->pubseekoff(-1001, std::ios::cur), -1);
  EXPECT_EQ(buf->pubseekoff(0, std::ios::cur), 1000);
  EXPECT_EQ(char(buf->sbumpc()), data[1000]);

  // A step back inside the window reads nothing more from the archive: the
  // file can be emptied under the stream.
  in->seekg(5000);
  char c[2];
  in->read(c, 2);
  // The position is now 5002. Truncating empties the file in place, unlike a rename, which would
  // leave the old content readable through an open descriptor.
  ASSERT_EQ(::truncate(path.c_str(), 0), 0);
  in->seekg(-1, std::ios::cur);
  // 5002 - 1 = 5001. get() returns 0 to 255, so the expected char is cast to unsigned; a plain
  // char may be negative.
  EXPECT_EQ(in->get(), (unsigned char)data[5001]);
  // This position lies outside the window, so the bytes must come from the file, which is now
  // empty; the failed read shows up as end of file.
  in->seekg(150000);
  EXPECT_EQ(in->get(), std::char_traits<char>::eof());
}

TEST(PcfsStream, EmptyMembersAndDiskFiles) {
  TempDir dir;
  const std::string path = dir.write("pc.zip", vesk::test::buildZip({{"zero", ""}, {"zero8", "", 8}}));
  for (const char* name : {"/zero", "/ZERO8"}) {
    // An empty member gives a valid stream that is at its end from the start, while a missing name
    // gives no stream at all.
    auto in = pcfs::openStream(path + name);
    ASSERT_TRUE(in) << name;
    EXPECT_EQ(in->get(), std::char_traits<char>::eof()) << name;
  }
  EXPECT_FALSE(pcfs::openStream(path + "/none"));

  dir.write("Pc/Art/a.bin", "disk bytes");
  auto disk = pcfs::openStream(dir.file("pc/ART/A.BIN"));
  ASSERT_TRUE(disk);
  EXPECT_EQ(drain(*disk), "disk bytes");
  // A folder gives no stream, just like a missing file.
  EXPECT_FALSE(pcfs::openStream(dir.file("pc/art")));
  EXPECT_FALSE(pcfs::openStream(dir.file("pc/missing")));
}

TEST(PcfsStream, DeflatedMemberSeeks) {
  TempDir dir;
  const std::string data = vesk::test::mixedCorpus(100000, 6);
  const std::string path = dir.write("pc.zip", vesk::test::buildZip({{"d", data, 8}}));
  auto in = pcfs::openStream(path + "/d");
  ASSERT_TRUE(in);
  std::streambuf* buf = in->rdbuf();
  EXPECT_EQ(buf->pubseekoff(-10, std::ios::end), std::streamoff(data.size() - 10));
  EXPECT_EQ(char(buf->sbumpc()), data[data.size() - 10]);
  EXPECT_EQ(buf->pubseekoff(std::streamoff(data.size()) + 1, std::ios::beg), -1);
  // One byte was read at size - 10, so the position is size - 9, and the refused seek past the end
  // did not move it.
  EXPECT_EQ(buf->pubseekoff(0, std::ios::cur), std::streamoff(data.size() - 9));
  EXPECT_EQ(buf->pubseekoff(0, std::ios::end), std::streamoff(data.size()));
  EXPECT_EQ(buf->sgetc(), std::char_traits<char>::eof());
}

// Readers on eight threads while another thread keeps replacing the
// archive with a copy of the same layout and other bytes: every read
// succeeds and sees one whole version of a member.
TEST(PcfsThreads, ReadersWhileTheArchiveIsReplaced) {
  TempDir dir;
  const std::string shared = vesk::test::mixedCorpus(30000, 8);
  // Names, order and lengths stay the same in every version and only the fill byte differs, so
  // offsets from one copy fit the other and a mix-up shows only in the bytes.
  auto version = [&](char fill) {
    return vesk::test::buildZip({{"SHARED.BIN", shared, 8},
                                 {"ART/ONE.BIN", std::string(70000, fill)},
                                 {"ART/TWO.BIN", std::string(3000, fill)}});
  };
  const std::string path = dir.write("pc.zip", version('A'));
  const std::string spare = dir.file("next.zip");
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::thread writer([&] {
    for (int i = 0; i < 40; ++i) {
      // The first replacement is 'B', as the archive starts with 'A', so each rename really
      // changes the content. The copy is finished under another name first; renaming it then swaps
      // the whole file in one step.
      dir.write("next.zip", version(i % 2 ? 'A' : 'B'));
      std::filesystem::rename(spare, path);
      pcfs::exists(path + "/ART/ONE.BIN");  // opens the new copy
    }
    stop = true;
  });
  // Accepts either version, but not a blend of both or a wrong length.
  auto uniform = [](const std::string& s, std::size_t n) {
    return s.size() == n && (s == std::string(n, 'A') || s == std::string(n, 'B'));
  };
  std::vector<std::thread> readers;
  for (int t = 0; t < 8; ++t)
    readers.emplace_back([&, t] {
      // At least three rounds run even if the writer is done before this thread starts.
      for (int round = 0; !stop || round < 3; ++round) {
        std::vector<std::uint8_t> out;
        if (!pcfs::readFile(path + (t % 2 ? "/art/one.bin" : "/ART/TWO.BIN"), out, nullptr) ||
            !uniform(std::string(out.begin(), out.end()), t % 2 ? 70000 : 3000))
          ++failures;
        auto in = pcfs::openStream(path + "/shared.bin");
        if (!in || drain(*in) != shared) ++failures;
        auto one = pcfs::openStream(path + "/ART/ONE.BIN");
        if (!one || !uniform(drain(*one), 70000)) ++failures;
      }
    });
  // The writer sets stop as its last act, so the readers can finish only after it. All threads
  // must be joined before the locals they capture by reference go away.
  writer.join();
  for (auto& r : readers) r.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
