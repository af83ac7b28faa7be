/*
 * Checks SHA-1 hex digests against fixed vectors, against OpenSSL on random data and against
 * Python's hashlib on short messages. The first two tests name each implementation path and skip
 * those the processor can't run; the hashlib test leaves the choice of path to sha1Hex.
 */
#include "assets/sha1.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>
#include <sstream>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Sha1, Fips180Vectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      // 56 bytes: the padding needs a second block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
       "mnopqrstnopqrstu",
       "a49b2446a02c645bf419f995b67091253a04a259"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const Case& c : cases) {
    // Without a path argument sha1Hex chooses for itself, so this choice is checked besides the
    // named paths below.
    EXPECT_EQ(vesk::sha1Hex(c.message.data(), c.message.size()), c.digest) << c.message.size();
    for (vesk::Sha1Path path : {vesk::Sha1Path::Portable, vesk::Sha1Path::ShaInstructions}) {
      if (!vesk::sha1PathAvailable(path)) continue;
      EXPECT_EQ(vesk::sha1Hex(c.message.data(), c.message.size(), path), c.digest) << int(path);
    }
  }
}

std::string opensslHex(const std::uint8_t* data, std::size_t length) {
  unsigned char md[SHA_DIGEST_LENGTH];
  SHA1(data, length, md);
  std::string hex;
  // The high four bits come first, and the comma operator keeps both appends inside the loop body:
  // 0xA9 gives "a9".
  for (unsigned char b : md) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
  return hex;
}

// OpenSSL is the reference: at every start alignment within a cache line,
// a short, a middling and a long random length up to 1 MiB, on each path
// this processor runs (the portable one always).
TEST(Sha1, EveryPathMatchesOpensslAtEveryAlignment) {
  ASSERT_TRUE(vesk::sha1PathAvailable(vesk::Sha1Path::Portable));
  std::mt19937 rng(11);
  // The 64 spare bytes let a length of a full 1 MiB begin at offset 63 and still end inside the
  // buffer.
  std::vector<std::uint8_t> data((1 << 20) + 64);
  for (auto& b : data) b = std::uint8_t(rng());
  for (vesk::Sha1Path path : {vesk::Sha1Path::Portable, vesk::Sha1Path::ShaInstructions}) {
    if (!vesk::sha1PathAvailable(path)) continue;
    for (std::size_t start = 0; start < 64; ++start) {
      for (std::size_t most : {std::size_t{300}, std::size_t{5000}, std::size_t{1} << 20}) {
        // The + 1 makes the upper bound itself possible, and length 0 can occur too.
        const std::size_t length = rng() % (most + 1);
        ASSERT_EQ(vesk::sha1Hex(data.data() + start, length, path), opensslHex(data.data() + start, length))
            << "path " << int(path) << " start " << start << " length " << length;
      }
    }
  }
}

// Python's hashlib over every length from 0 to 200 covers each padding case.
TEST(Sha1, MatchesHashlibOnEveryShortLength) {
  vesk::test::TempDir dir;
  const std::string out = dir.file("digests");
  // The script prints one digest per line for lengths 0 to 200. Byte i is (i * 31 + 7) % 256, so
  // the bytes begin 7, 38, 69.
  ASSERT_EQ(vesk::test::runPython("import hashlib\n"
                                  "for n in range(201): print(hashlib.sha1(bytes((i * 31 + 7) % 256 for i in range(n))).hexdigest())",
                                  {}, out),
            0);
  std::istringstream lines(vesk::test::readAll(out));
  std::string want;
  for (int n = 0; n <= 200; ++n) {
    // Fails if the script printed fewer lines than expected, instead of comparing with an old
    // digest.
    ASSERT_TRUE(std::getline(lines, want));
    std::string message;
    // Must stay the same formula as in the script above, or the digests differ from length 1 on.
    for (int i = 0; i < n; ++i) message += char((i * 31 + 7) % 256);
    ASSERT_EQ(vesk::sha1Hex(message.data(), message.size()), want) << n;
  }
}

}  // namespace
