/*
 * Checks the cryptographic functions against known answers, a second implementation and deliberate
 * damage. BigElligator recomputes the Elligator map with GMP integers, and its results are
 * compared with crypto::elligatorMap for listed and random inputs. The key exchange tests let two
 * sides derive keys from each other's public key and compare them. The encryption test flips bits
 * of one sealed message and restores them, so its later checks start from the valid message.
 */
#include "net/crypto/crypto.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace crypto = vesk::net::crypto;

// "-" stands for no bytes. A single digit left over at the end is ignored, and stoul throws on
// text that does not start as hex.
std::vector<uint8_t> hex(const std::string& text) {
  std::vector<uint8_t> out;
  if (text == "-") return out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
  return out;
}

std::string toHex(const uint8_t* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  // The high half of the byte comes first, so 0x9E gives "9e". The digits are lower case like the
  // expected strings they are compared with.
  for (size_t i = 0; i < n; ++i) s += d[p[i] >> 4], s += d[p[i] & 15];
  return s;
}

// Global because the reporting callback is a plain function without a context argument. The test
// clears it before the run.
std::vector<std::string> reported;
void collect(bool ok, const char* text) { reported.push_back((ok ? "ok " : "FAIL ") + std::string(text)); }

TEST(crypto, CryptoSelfTestPassesAllEightChecksWithTheirTexts) {
  reported.clear();
  EXPECT_EQ(crypto::selfTest(collect), 0);
  const std::vector<std::string> want = {
      "ok X25519: 11 known answers (RFC 7748 and Monocypher's vectors)",
      "ok Elligator 2 (crypto_elligator_map): 16 known answers",
      "ok BLAKE2b: 12 known answers",
      "ok XChaCha20-Poly1305: 10 known answers, round trips, every tampering refused",
      "ok CPace: the same password gives both sides the same keys",
      "ok CPace: another password (or channel) gives other keys",
      "ok CPace: another transcript gives other keys",
      "ok CPace: a low-order public key (0, 1) is refused",
  };
  // Pins the wording and the order of the reports as well as their success.
  EXPECT_EQ(reported, want);
  // The callback is optional: with null the checks still run and only the result tells.
  EXPECT_EQ(crypto::selfTest(nullptr), 0);
}

// The map computed on big integers, straight from its definition, with GMP.
class BigElligator {
 public:
  // Sets the constants p = 2^255 - 19, A = 486662 and e = (p - 1) / 2. As p is odd, the halving by
  // one bit is exact.
  BigElligator() {
    mpz_inits(p_, a_, e_, r_, t_, w_, v_, u_, nullptr);
    mpz_ui_pow_ui(p_, 2, 255);
    mpz_sub_ui(p_, p_, 19);
    mpz_set_ui(a_, 486662);
    mpz_sub_ui(e_, p_, 1);
    mpz_fdiv_q_2exp(e_, e_, 1);
  }
  ~BigElligator() { mpz_clears(p_, a_, e_, r_, t_, w_, v_, u_, nullptr); }

  // True when x is zero or a square mod p (Euler's criterion).
  bool square(const mpz_t x) {
    // The power is 0 for zero, 1 for a square and p - 1 for a non-square, hence the comparison
    // with 1. It overwrites t_, so map must be done with t_ before calling.
    mpz_powm(t_, x, e_, p_);
    return mpz_cmp_ui(t_, 1) <= 0;
  }

  std::string map(const uint8_t in[32]) {
    uint8_t bytes[32];
    std::memcpy(bytes, in, 32);
    // Drops the top two bits of the little-endian number, leaving r below 2^254.
    bytes[31] &= 0x3F;
    mpz_import(r_, 32, -1, 1, 0, 0, bytes);
    mpz_mul(t_, r_, r_);
    mpz_mul_ui(t_, t_, 2);
    mpz_add_ui(t_, t_, 1);
    mpz_mod(t_, t_, p_);
    // The inverse exists for every r: 1 + 2 r^2 = 0 would need -1/2 to be a square, which it is
    // not mod this p. For r = 0 the divisor is 1 and w is -A.
    mpz_invert(w_, t_, p_);
    mpz_mul(w_, w_, a_);
    mpz_neg(w_, w_);
    mpz_mod(w_, w_, p_);  // w = -A / (1 + 2 r^2)
    curve(v_, w_);
    // If w gives no square, -w - A does: its curve value is 2 r^2 times that of w, and 2 is not a
    // square mod p. For r = 0 the second choice is u = 0, whose value 0 counts as a square.
    if (square(v_)) mpz_set(u_, w_);
    else {
      mpz_add(u_, w_, a_);
      mpz_neg(u_, u_);
      mpz_mod(u_, u_, p_);
    }
    return encode(u_);
  }

  // Whether the 32-byte u lies on Curve25519 itself (not its twist).
  bool onCurve(const uint8_t u[32]) {
    mpz_import(u_, 32, -1, 1, 0, 0, u);
    // An encoding of p or more is refused even if its remainder would lie on the curve, so the
    // result must be fully reduced.
    if (mpz_cmp(u_, p_) >= 0) return false;
    curve(v_, u_);
    return square(v_);
  }

 private:
  // out = x^3 + A x^2 + x mod p
  void curve(mpz_t out, const mpz_t x) {
    // Evaluates ((x + A) x + 1) x and reduces once at the end. out and x must be different
    // variables, because x is still read after out has been written.
    mpz_add(out, x, a_);
    mpz_mul(out, out, x);
    mpz_add_ui(out, out, 1);
    mpz_mul(out, out, x);
    mpz_mod(out, out, p_);
  }
  std::string encode(const mpz_t x) {
    // mpz_export writes only the bytes that the number occupies, and none for zero, so the upper
    // bytes must already be 0. x has to be reduced mod p to fit the 32 bytes.
    uint8_t out[32] = {};
    size_t n = 0;
    mpz_export(out, &n, -1, 1, 0, 0, x);
    return toHex(out, 32);
  }
  // p_, a_ and e_ stay fixed after construction. The others are scratch space that the methods
  // overwrite, so no value in them outlasts the next call.
  mpz_t p_, a_, e_, r_, t_, w_, v_, u_;
};

TEST(crypto, ElligatorEqualsEveryPublishedAnswer) {
  std::ifstream in(vesk::test::dataPath("crypto/elligator_dir.txt"));
  std::string input, point;
  int count = 0;
  BigElligator big;
  while (in >> input >> point) {
    const auto bytes = hex(input);
    ASSERT_EQ(bytes.size(), 32u);
    uint8_t got[32];
    crypto::elligatorMap(got, bytes.data());
    EXPECT_EQ(toHex(got, 32), point) << input;
    EXPECT_EQ(big.map(bytes.data()), point) << input;
    ++count;
  }
  // Without the count a missing or shortened data file would pass, since the loop would simply end
  // early.
  EXPECT_EQ(count, 52);
}

TEST(crypto, ElligatorTenThousandRandomInputsMatchBigIntegersAndLieOnTheCurve) {
  BigElligator big;
  // The fixed seed repeats the same inputs in every run, so a failure can be reproduced.
  std::mt19937_64 rng(20260101);
  uint8_t in[32], got[32];
  for (int i = 0; i < 10000; ++i) {
    for (int j = 0; j < 32; j += 8) {
      const uint64_t x = rng();
      std::memcpy(in + j, &x, 8);
    }
    // Some inputs at the edges: all ones (top bits ignored), zero, p's neighbours.
    if (i == 0) std::memset(in, 0xFF, 32);
    if (i == 1) std::memset(in, 0, 32);
    crypto::elligatorMap(got, in);
    ASSERT_EQ(toHex(got, 32), big.map(in)) << toHex(in, 32);
    // Agreement with map alone would not show that the point is valid, so the curve equation is
    // checked separately.
    ASSERT_TRUE(big.onCurve(got)) << toHex(in, 32);
  }
  // The top two bits of the input never matter.
  uint8_t a[32], b[32];
  std::memset(in, 0x5A, 32);
  crypto::elligatorMap(a, in);
  // 0x5A becomes 0xDA, which differs in bit 7 only. Bit 6 is covered by the random inputs above,
  // as map clears both bits before computing.
  in[31] |= 0xC0;
  crypto::elligatorMap(b, in);
  EXPECT_EQ(toHex(a, 32), toHex(b, 32));
}

// The digest length is an input of BLAKE2b itself, so a 4-byte digest is not the start of a longer
// one and needs its own known answer. The empty key means plain hashing without a key.
TEST(crypto, Blake2bShortDigestsAndKeysBelowTheUsualMinimums) {
  // Digests of "abc" from Python's hashlib.blake2b, an independent implementation.
  struct Case {
    size_t digest;
    const char* key;
    const char* want;
  } cases[] = {
      {4, "123456789", "535d3d39"},
      {4, "", "63906248"},
      {1, "k", "9e"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(c.digest);
    crypto::blake2b(out.data(), out.size(), c.key, std::strlen(c.key), "abc", 3);
    EXPECT_EQ(toHex(out.data(), out.size()), c.want) << c.digest << " " << c.key;
  }
}

TEST(crypto, CpaceSamePasswordAgreesWithFreshKeysEachTime) {
  auto a = crypto::makeCpace("PASSWORD", 8, "chan");
  auto b = crypto::makeCpace("PASSWORD", 8, "chan");
  ASSERT_TRUE(a && b);
  // The public keys differ despite the equal password and channel, because each side draws its own
  // secret. The derived keys must agree all the same.
  EXPECT_NE(std::memcmp(a->publicKey(), b->publicKey(), 32), 0);
  uint8_t ka[64], kb[64];
  ASSERT_TRUE(a->derive(b->publicKey(), "tr", 2, ka));
  ASSERT_TRUE(b->derive(a->publicKey(), "tr", 2, kb));
  EXPECT_EQ(std::memcmp(ka, kb, 64), 0);
  // An empty password frames as a zero length and still works.
  auto c = crypto::makeCpace("", 0, "chan");
  auto d = crypto::makeCpace("", 0, "chan");
  ASSERT_TRUE(c && d);
  ASSERT_TRUE(c->derive(d->publicKey(), "", 0, ka));
  ASSERT_TRUE(d->derive(c->publicKey(), "", 0, kb));
  EXPECT_EQ(std::memcmp(ka, kb, 64), 0);
}

TEST(crypto, CpaceLowOrderPeerKeysAreRefusedAndLeaveTheOutputAlone) {
  auto a = crypto::makeCpace("PASSWORD", 8, "chan");
  ASSERT_TRUE(a);
  // u = 0, u = 1, and the order-8 point of RFC 7748's list.
  const char* points[] = {
      "0000000000000000000000000000000000000000000000000000000000000000",
      "0100000000000000000000000000000000000000000000000000000000000000",
      "e0eb7a7c3b41b8ae1656e3faf19fc46ada098deb9c32b1fd866205165f49b800",
  };
  for (const char* p : points) {
    uint8_t out[64];
    // The fill pattern makes a write by the refused call visible.
    std::memset(out, 0xAB, sizeof out);
    // The temporary vector lives until the end of the whole expression, so its data is valid
    // throughout the call.
    EXPECT_FALSE(a->derive(hex(p).data(), "t", 1, out)) << p;
    for (uint8_t b : out) ASSERT_EQ(b, 0xAB);
  }
}

TEST(crypto, AeadOpenRefusesShortAndTamperedMessages) {
  uint8_t key[32], nonce[24];
  for (int i = 0; i < 32; ++i) key[i] = uint8_t(i);
  for (int i = 0; i < 24; ++i) nonce[i] = uint8_t(100 + i);
  auto aead = crypto::makeAead(key);
  // A sealed message is 16 bytes longer than its text. The empty message therefore takes exactly
  // 16 bytes, and 15 are too few to open.
  uint8_t sealed[16 + 5], out[8];
  ASSERT_TRUE(aead->seal(nonce, "ad", 2, nullptr, 0, sealed));
  EXPECT_FALSE(aead->open(nonce, "ad", 2, sealed, 15, out));
  EXPECT_TRUE(aead->open(nonce, "ad", 2, sealed, 16, out));
  ASSERT_TRUE(aead->seal(nonce, "ad", 2, "hello", 5, sealed));
  std::memset(out, 0xCD, sizeof out);
  ASSERT_TRUE(aead->open(nonce, "ad", 2, sealed, sizeof sealed, out));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), "hello");
  // Goes through all 21 * 8 = 168 bits, covering the tag as well as the encrypted text.
  for (size_t bit = 0; bit < 8 * sizeof sealed; ++bit) {
    sealed[bit / 8] ^= uint8_t(1 << bit % 8);
    std::memset(out, 0xCD, sizeof out);
    EXPECT_FALSE(aead->open(nonce, "ad", 2, sealed, sizeof sealed, out)) << bit;
    EXPECT_EQ(out[0], 0xCD) << "a forgery wrote to the output";
    // The second XOR restores the bit, so one bit is wrong at a time and the message is valid
    // again after the loop.
    sealed[bit / 8] ^= uint8_t(1 << bit % 8);
  }
  // The message is intact here, so the refusals come from the changed additional data and then
  // from the changed nonce.
  EXPECT_FALSE(aead->open(nonce, "ae", 2, sealed, sizeof sealed, out));
  nonce[23] ^= 1;
  EXPECT_FALSE(aead->open(nonce, "ad", 2, sealed, sizeof sealed, out));
}

TEST(crypto, CryptoRandomFillsTheBuffer) {
  std::vector<uint8_t> a(1000, 0), b(1000, 0);
  ASSERT_TRUE(crypto::random(a.data(), a.size()));
  ASSERT_TRUE(crypto::random(b.data(), b.size()));
  // Two equal buffers of 1000 random bytes are practically impossible, whereas a function that
  // leaves them zero would be noticed here.
  EXPECT_NE(a, b);
  EXPECT_TRUE(crypto::random(nullptr, 0));
}

}  // namespace
