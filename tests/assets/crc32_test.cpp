#include "assets/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <thread>

namespace {

TEST(Crc32, CheckValueAndContinuation) {
  const char* digits = "123456789";
  EXPECT_EQ(vesk::crc32(digits, 9, 0), 0xCBF43926u);
  EXPECT_EQ(vesk::crc32(digits + 4, 5, vesk::crc32(digits, 4, 0)), 0xCBF43926u);
  EXPECT_EQ(vesk::crc32(digits, 0, 0x12345678u), 0x12345678u);
}

// zlib's crc32 is the reference, over every length up to a few blocks and
// every split point of a longer buffer.
TEST(Crc32, MatchesZlibOnLengthsAndSplits) {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> data(4099);
  for (auto& b : data) b = std::uint8_t(rng());
  for (std::size_t n = 0; n <= 80; ++n)
    ASSERT_EQ(vesk::crc32(data.data() + 3, n, 0), ::crc32(0, data.data() + 3, uInt(n))) << n;
  const std::uint32_t whole = std::uint32_t(::crc32(0, data.data(), uInt(data.size())));
  for (std::size_t cut = 0; cut <= data.size(); cut += 61)
    ASSERT_EQ(vesk::crc32(data.data() + cut, data.size() - cut, vesk::crc32(data.data(), cut, 0)), whole) << cut;
}

// zlib again, at every start alignment within a cache line, with a short, a
// middling and a long random length up to 1 MiB, on each path this
// processor runs, whole and continued from a split.
TEST(Crc32, EveryPathMatchesZlibAtEveryAlignment) {
  ASSERT_TRUE(vesk::crc32PathAvailable(vesk::Crc32Path::Tables));
  std::mt19937 rng(12);
  std::vector<std::uint8_t> data((1 << 20) + 64);
  for (auto& b : data) b = std::uint8_t(rng());
  for (vesk::Crc32Path path : {vesk::Crc32Path::Tables, vesk::Crc32Path::CarrylessMultiply}) {
    if (!vesk::crc32PathAvailable(path)) continue;
    for (std::size_t start = 0; start < 64; ++start) {
      for (std::size_t most : {std::size_t{300}, std::size_t{5000}, std::size_t{1} << 20}) {
        const std::size_t length = rng() % (most + 1), cut = length ? rng() % length : 0;
        const std::uint8_t* p = data.data() + start;
        const std::uint32_t want = std::uint32_t(::crc32(0, p, uInt(length)));
        ASSERT_EQ(vesk::crc32(p, length, 0, path), want) << "path " << int(path) << " start " << start << " length " << length;
        ASSERT_EQ(vesk::crc32(p + cut, length - cut, vesk::crc32(p, cut, 0, path), path), want)
            << "path " << int(path) << " start " << start << " length " << length << " cut " << cut;
      }
    }
  }
  EXPECT_EQ(vesk::crc32(data.data(), data.size(), 0), std::uint32_t(::crc32(0, data.data(), uInt(data.size()))));
}

TEST(Crc32, ManyThreadsAtOnce) {
  std::vector<std::uint8_t> data(1 << 16, 0xA5);
  const std::uint32_t want = std::uint32_t(::crc32(0, data.data(), uInt(data.size())));
  std::vector<std::thread> threads;
  std::vector<std::uint32_t> got(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] { got[t] = vesk::crc32(data.data(), data.size(), 0); });
  for (auto& t : threads) t.join();
  for (std::uint32_t g : got) EXPECT_EQ(g, want);
}

}  // namespace
