#include "assets/crc32.h"

#include <array>

#include "util/cpu_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vesk {

namespace {

// Eight tables of 256 entries, made at compile time: table 0 is the classic
// byte-wise table, table k advances a byte through k further zero bytes, so
// eight bytes are folded in per step.
constexpr std::array<std::array<std::uint32_t, 256>, 8> makeTables() {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i)
    for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

constexpr auto kTables = makeTables();

// The register as it stands (not inverted) through `length` bytes.
std::uint32_t tables(const std::uint8_t* p, std::size_t length, std::uint32_t c) {
  while (length >= 8) {
    const std::uint32_t lo = c ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                  std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    c = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
        kTables[4][lo >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^
        kTables[0][p[7]];
    p += 8;
    length -= 8;
  }
  while (length--) c = (c >> 8) ^ kTables[0][(c ^ *p++) & 0xFF];
  return c;
}

#if defined(__x86_64__)
#define VESK_CLMUL __attribute__((target("pclmul,sse4.1")))

VESK_CLMUL inline __m128i load(const std::uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); }

// x times both halves of k, added to the next 128 bits.
VESK_CLMUL inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Folding: the message is kept as four 128-bit lanes, each multiplied
// forward by x^512 (mod P) and added to the next 64 bytes; the lanes fold
// into one, and a Barrett reduction gives the 32-bit remainder. Constants
// are powers of x modulo the bit-reflected polynomial, as the reflected
// multiply needs them.
VESK_CLMUL std::uint32_t folded(const std::uint8_t* p, std::size_t length, std::uint32_t c) {
  if (length < 64) return tables(p, length, c);
  const __m128i k512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);  // x^(512+32), x^(512-32)
  const __m128i k128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);  // x^(128+32), x^(128-32)
  const __m128i k64 = _mm_set_epi64x(0, 0x163cd6124);               // x^64
  const __m128i poly = _mm_set_epi64x(0x1f7011641, 0x1db710641);    // floor(x^64 / P), P
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(c)));
  __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
  p += 64;
  length -= 64;
  for (; length >= 64; p += 64, length -= 64) {
    x0 = fold(x0, k512, load(p));
    x1 = fold(x1, k512, load(p + 16));
    x2 = fold(x2, k512, load(p + 32));
    x3 = fold(x3, k512, load(p + 48));
  }
  x0 = fold(fold(fold(x0, k128, x1), k128, x2), k128, x3);
  for (; length >= 16; p += 16, length -= 16) x0 = fold(x0, k128, load(p));
  // 128 bits to 64, then 64 to 32 with the reduction.
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 8), _mm_clmulepi64_si128(k128, x0, 0x01));
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 4), _mm_clmulepi64_si128(_mm_and_si128(x0, low32), k64, 0x00));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x0, low32), poly, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
  c = static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x0, t), 1));
  return tables(p, length, c);
}
#undef VESK_CLMUL
#endif

using Kernel = std::uint32_t (*)(const std::uint8_t*, std::size_t, std::uint32_t);

Kernel kernel(Crc32Path path) {
#if defined(__x86_64__)
  if (path == Crc32Path::CarrylessMultiply) return folded;
#endif
  (void)path;
  return tables;
}

}  // namespace

bool crc32PathAvailable(Crc32Path path) {
  switch (path) {
    case Crc32Path::Tables: return true;
#if defined(__x86_64__)
    case Crc32Path::CarrylessMultiply: return cpuFeatures().pclmul && cpuFeatures().sse41;
#endif
    default: return false;
  }
}

std::uint32_t crc32(const void* data, std::size_t length, std::uint32_t crc, Crc32Path path) {
  return ~kernel(path)(static_cast<const std::uint8_t*>(data), length, ~crc);
}

std::uint32_t crc32(const void* data, std::size_t length, std::uint32_t crc) {
  static const Kernel best = kernel(crc32PathAvailable(Crc32Path::CarrylessMultiply) ? Crc32Path::CarrylessMultiply
                                                                                     : Crc32Path::Tables);
  return ~best(static_cast<const std::uint8_t*>(data), length, ~crc);
}

}  // namespace vesk
