/*
 * Hashes a buffer in one call. digest passes the whole 64-byte blocks to a compression function,
 * then a padded tail, and prints the five state words. The two compression functions share one
 * contract: they update h in place over a number of whole blocks, and zero blocks leave it
 * unchanged. Callers either name a path or get the one picked on first use.
 */
#include "assets/sha1.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "util/cpu_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vesk {

namespace {

// n must lie between 1 and 31, as a shift by 32 is undefined.
inline std::uint32_t rol(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline std::uint32_t loadBig(const std::uint8_t* p) {
  std::uint32_t v;
  // memcpy because p may have any alignment; the swap then turns the bytes 00 00 00 01 into 1 on a
  // little-endian processor.
  std::memcpy(&v, p, 4);
  return __builtin_bswap32(v);
}

// The 80 rounds with the message schedule kept in a ring of 16 words; every
// loop below has a constant trip count and is unrolled whole.
void portable(std::uint32_t h[5], const std::uint8_t* p, std::size_t blocks) {
  for (; blocks; --blocks, p += 64) {
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = loadBig(p + 4 * i);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    auto round = [&](int i, std::uint32_t f, std::uint32_t k) {
      std::uint32_t word;
      if (i < 16) {
        word = w[i];
      } else {
        // Modulo 16 the offsets 13, 8, 2 and 0 mean 3, 8, 14 and 16 words back. Round 16 reads
        // slots 13, 8, 2 and 0 and then overwrites slot 0, which no later round needs in its old
        // form.
        word = rol(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15], 1);
        w[i & 15] = word;
      }
      const std::uint32_t t = rol(a, 5) + f + e + k + word;
      e = d;
      d = c;
      c = rol(b, 30);
      b = a;
      a = t;
    };
#pragma GCC unroll 20
    // Takes the bits of c where b is 1 and those of d where b is 0.
    for (int i = 0; i < 20; ++i) round(i, d ^ (b & (c ^ d)), 0x5A827999u);
#pragma GCC unroll 20
    for (int i = 20; i < 40; ++i) round(i, b ^ c ^ d, 0x6ED9EBA1u);
#pragma GCC unroll 20
    // The majority of b, c and d, bit by bit.
    for (int i = 40; i < 60; ++i) round(i, (b & c) | (d & (b | c)), 0x8F1BBCDCu);
#pragma GCC unroll 20
    for (int i = 60; i < 80; ++i) round(i, b ^ c ^ d, 0xCA62C1D6u);
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
}

#if defined(__x86_64__)
// Four rounds an instruction. Message words go in groups of four: group
// g + 4 comes from groups g to g + 3 through the two schedule instructions;
// the E of each group is made by SHA1NEXTE from the A four rounds before.
__attribute__((target("sha,ssse3,sse4.1"))) void shaInstructions(std::uint32_t h[5], const std::uint8_t* p,
                                                                   std::size_t blocks) {
  // Reverses all 16 bytes, which makes the words big-endian and puts the first one in the top
  // lane, where the SHA instructions expect it.
  const __m128i order = _mm_set_epi64x(0x0001020304050607, 0x08090a0b0c0d0e0f);
  // Reverses the lanes so that A is on top; the store at the end reverses them back.
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(h[4]), 0, 0, 0);
  for (; blocks; --blocks, p += 64) {
    const __m128i abcdBefore = abcd, eBefore = e0;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), order);
    __m128i previous = abcd;
    // The first group adds E directly, since there is no earlier A to derive it from.
    __m128i e = _mm_add_epi32(e0, m[0]);
#pragma GCC unroll 20
    for (int g = 0; g < 20; ++g) {
      if (g > 0) e = _mm_sha1nexte_epu32(previous, m[g & 3]);
      previous = abcd;
      // The round selector must be a compile-time constant, hence a switch. Groups 0 to 4 are
      // rounds 0 to 19, and so on.
      switch (g / 5) {
        case 0: abcd = _mm_sha1rnds4_epu32(abcd, e, 0); break;
        case 1: abcd = _mm_sha1rnds4_epu32(abcd, e, 1); break;
        case 2: abcd = _mm_sha1rnds4_epu32(abcd, e, 2); break;
        default: abcd = _mm_sha1rnds4_epu32(abcd, e, 3); break;
      }
      // Overwrites the slot only after e has used it: group 0 makes way for group 4. Group 19 is
      // the last, so nothing is scheduled from g = 16 on.
      if (g < 16) {
        m[g & 3] = _mm_sha1msg2_epu32(
            _mm_xor_si128(_mm_sha1msg1_epu32(m[g & 3], m[(g + 1) & 3]), m[(g + 2) & 3]), m[(g + 3) & 3]);
      }
    }
    // previous holds the A from four rounds before the end; rotated, it is the final E, to which
    // the block's starting E is added.
    e0 = _mm_sha1nexte_epu32(previous, eBefore);
    abcd = _mm_add_epi32(abcd, abcdBefore);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_shuffle_epi32(abcd, 0x1B));
  h[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}
#endif

using Compress = void (*)(std::uint32_t[5], const std::uint8_t*, std::size_t);

// Does not ask the processor: sha1PathAvailable must have confirmed the SHA path before its
// function is called. Builds for other processors get the portable code for either path.
Compress compressor(Sha1Path path) {
#if defined(__x86_64__)
  if (path == Sha1Path::ShaInstructions) return shaInstructions;
#endif
  (void)path;
  return portable;
}

std::string digest(Compress compress, const void* data, std::size_t length) {
  std::uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  const auto* p = static_cast<const std::uint8_t*>(data);
  compress(h, p, length / 64);
  const std::size_t left = length % 64;
  p += length - left;
  // The tail, the 0x80 marker and the 64-bit bit count: one block, or two
  // when 56 or more bytes are left.
  std::uint8_t tail[128] = {};
  // With no bytes left p may be null, which memcpy does not accept even for a length of zero.
  if (left) std::memcpy(tail, p, left);
  tail[left] = 0x80;
  // 55 bytes, the marker and the 8 count bytes fill exactly 64; with 56 they need 65.
  const std::size_t blocks = left >= 56 ? 2 : 1;
  const std::uint64_t bits = std::uint64_t(length) * 8;
  // The count ends the last block, highest byte first: 3 bytes of input put 24 in tail[63].
  for (int i = 0; i < 8; ++i) tail[blocks * 64 - 1 - i] = std::uint8_t(bits >> (8 * i));
  compress(h, tail, blocks);
  char text[41];
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x%08x", h[0], h[1], h[2], h[3], h[4]);
  return text;
}

}  // namespace

bool sha1PathAvailable(Sha1Path path) {
  switch (path) {
    case Sha1Path::Portable: return true;
#if defined(__x86_64__)
    // SSSE3 is for the byte shuffle and SSE4.1 for extracting E.
    case Sha1Path::ShaInstructions: return cpuFeatures().sha && cpuFeatures().ssse3 && cpuFeatures().sse41;
#endif
    default: return false;
  }
}

std::string sha1Hex(const void* data, std::size_t length, Sha1Path path) {
  return digest(compressor(path), data, length);
}

std::string sha1Hex(const void* data, std::size_t length) {
  // Chosen once; initialising a local static is thread-safe.
  static const Compress best =
      compressor(sha1PathAvailable(Sha1Path::ShaInstructions) ? Sha1Path::ShaInstructions : Sha1Path::Portable);
  return digest(best, data, length);
}

}  // namespace vesk
