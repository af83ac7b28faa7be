// The Elligator 2 direct map onto Curve25519 (v^2 = u^3 + A u^2 + u, A = 486662,
// over the field of p = 2^255 - 19) with the non-square 2:
//   r = the input read little-endian with its top two bits cleared
//   w = -A / (1 + 2 r^2)
//   u = w when w^3 + A w^2 + w is a square (or zero), else -w - A.
// Everything runs in constant time: no branch or index depends on the input.
#include <cstring>

#include "net/crypto/crypto.h"

namespace vesk::net::crypto {

namespace {

using u128 = unsigned __int128;
constexpr uint64_t kMask51 = (uint64_t(1) << 51) - 1;

// A field element as five 51-bit limbs, least significant first. Limbs may
// run a little past 51 bits between operations; tobytes reduces fully.
struct Fe {
  uint64_t v[5];
};

constexpr Fe kZero{{0, 0, 0, 0, 0}};
constexpr Fe kOne{{1, 0, 0, 0, 0}};
constexpr Fe kA{{486662, 0, 0, 0, 0}};

void carry(Fe& h) {
  uint64_t c;
  c = h.v[0] >> 51, h.v[0] &= kMask51, h.v[1] += c;
  c = h.v[1] >> 51, h.v[1] &= kMask51, h.v[2] += c;
  c = h.v[2] >> 51, h.v[2] &= kMask51, h.v[3] += c;
  c = h.v[3] >> 51, h.v[3] &= kMask51, h.v[4] += c;
  c = h.v[4] >> 51, h.v[4] &= kMask51, h.v[0] += c * 19;
  c = h.v[0] >> 51, h.v[0] &= kMask51, h.v[1] += c;
}

Fe add(const Fe& a, const Fe& b) {
  Fe h;
  for (int i = 0; i < 5; ++i) h.v[i] = a.v[i] + b.v[i];
  carry(h);
  return h;
}

// a - b, computed as a + 2p - b so that no limb goes negative.
Fe sub(const Fe& a, const Fe& b) {
  constexpr uint64_t kTwoP0 = 2 * (kMask51 - 18), kTwoP = 2 * kMask51;
  Fe h;
  h.v[0] = a.v[0] + kTwoP0 - b.v[0];
  for (int i = 1; i < 5; ++i) h.v[i] = a.v[i] + kTwoP - b.v[i];
  carry(h);
  return h;
}

Fe mul(const Fe& f, const Fe& g) {
  const uint64_t f0 = f.v[0], f1 = f.v[1], f2 = f.v[2], f3 = f.v[3], f4 = f.v[4];
  const uint64_t g0 = g.v[0], g1 = g.v[1], g2 = g.v[2], g3 = g.v[3], g4 = g.v[4];
  const uint64_t g1_19 = 19 * g1, g2_19 = 19 * g2, g3_19 = 19 * g3, g4_19 = 19 * g4;
  u128 r0 = u128(f0) * g0 + u128(f1) * g4_19 + u128(f2) * g3_19 + u128(f3) * g2_19 + u128(f4) * g1_19;
  u128 r1 = u128(f0) * g1 + u128(f1) * g0 + u128(f2) * g4_19 + u128(f3) * g3_19 + u128(f4) * g2_19;
  u128 r2 = u128(f0) * g2 + u128(f1) * g1 + u128(f2) * g0 + u128(f3) * g4_19 + u128(f4) * g3_19;
  u128 r3 = u128(f0) * g3 + u128(f1) * g2 + u128(f2) * g1 + u128(f3) * g0 + u128(f4) * g4_19;
  u128 r4 = u128(f0) * g4 + u128(f1) * g3 + u128(f2) * g2 + u128(f3) * g1 + u128(f4) * g0;
  r1 += uint64_t(r0 >> 51);
  r2 += uint64_t(r1 >> 51);
  r3 += uint64_t(r2 >> 51);
  r4 += uint64_t(r3 >> 51);
  Fe h{{uint64_t(r0) & kMask51, uint64_t(r1) & kMask51, uint64_t(r2) & kMask51,
        uint64_t(r3) & kMask51, uint64_t(r4) & kMask51}};
  h.v[0] += uint64_t(r4 >> 51) * 19;
  carry(h);
  return h;
}

Fe sq(const Fe& f) { return mul(f, f); }

// f^(2^k).
Fe sqTimes(Fe f, int k) {
  for (int i = 0; i < k; ++i) f = sq(f);
  return f;
}

// Sets z11 = z^11 and returns z^(2^250 - 1), the common stem of inversion and
// the quadratic character.
Fe pow250(const Fe& z, Fe& z11) {
  const Fe z2 = sq(z);
  const Fe z9 = mul(sqTimes(z2, 2), z);
  z11 = mul(z9, z2);
  const Fe z5_0 = mul(sq(z11), z9);                     // 2^5 - 1
  const Fe z10_0 = mul(sqTimes(z5_0, 5), z5_0);         // 2^10 - 1
  const Fe z20_0 = mul(sqTimes(z10_0, 10), z10_0);      // 2^20 - 1
  const Fe z40_0 = mul(sqTimes(z20_0, 20), z20_0);      // 2^40 - 1
  const Fe z50_0 = mul(sqTimes(z40_0, 10), z10_0);      // 2^50 - 1
  const Fe z100_0 = mul(sqTimes(z50_0, 50), z50_0);     // 2^100 - 1
  const Fe z200_0 = mul(sqTimes(z100_0, 100), z100_0);  // 2^200 - 1
  return mul(sqTimes(z200_0, 50), z50_0);               // 2^250 - 1
}

// z^(p - 2) = z^(2^255 - 21).
Fe invert(const Fe& z) {
  Fe z11;
  const Fe t = pow250(z, z11);
  return mul(sqTimes(t, 5), z11);
}

// z^((p - 1) / 2) = z^(2^254 - 10): 1 for a non-zero square, p - 1 for a
// non-square, 0 for zero.
Fe character(const Fe& z) {
  Fe z11;
  const Fe t = pow250(z, z11);
  const Fe z2 = sq(z);
  return mul(sqTimes(t, 4), mul(sq(z2), z2));
}

void tobytes(uint8_t out[32], Fe h) {
  carry(h);
  carry(h);
  // q = 1 exactly when h >= p; adding 19q and dropping bit 255 subtracts p.
  uint64_t q = (h.v[0] + 19) >> 51;
  for (int i = 1; i < 5; ++i) q = (h.v[i] + q) >> 51;
  h.v[0] += 19 * q;
  for (int i = 0; i < 4; ++i) h.v[i + 1] += h.v[i] >> 51, h.v[i] &= kMask51;
  h.v[4] &= kMask51;
  const uint64_t w[4] = {h.v[0] | h.v[1] << 51, h.v[1] >> 13 | h.v[2] << 38,
                         h.v[2] >> 26 | h.v[3] << 25, h.v[3] >> 39 | h.v[4] << 12};
  for (int i = 0; i < 32; ++i) out[i] = uint8_t(w[i / 8] >> (8 * (i % 8)));
}

// Reads 32 bytes little-endian, ignoring the top two bits.
Fe frombytesMasked(const uint8_t in[32]) {
  uint64_t w[4] = {0, 0, 0, 0};
  for (int i = 0; i < 32; ++i) {
    const uint8_t b = i == 31 ? uint8_t(in[i] & 0x3F) : in[i];
    w[i / 8] |= uint64_t(b) << (8 * (i % 8));
  }
  return Fe{{w[0] & kMask51, (w[0] >> 51 | w[1] << 13) & kMask51, (w[1] >> 38 | w[2] << 26) & kMask51,
             (w[2] >> 25 | w[3] << 39) & kMask51, w[3] >> 12}};
}

// flag 1 gives b, flag 0 gives a.
Fe select(const Fe& a, const Fe& b, uint64_t flag) {
  const uint64_t mask = 0 - flag;
  Fe h;
  for (int i = 0; i < 5; ++i) h.v[i] = a.v[i] ^ (mask & (a.v[i] ^ b.v[i]));
  return h;
}

// 1 when both encode the same field element.
uint64_t equal(const Fe& a, const Fe& b) {
  uint8_t x[32], y[32];
  tobytes(x, a);
  tobytes(y, b);
  uint32_t diff = 0;
  for (int i = 0; i < 32; ++i) diff |= uint32_t(x[i] ^ y[i]);
  return 1 & ((diff - 1) >> 8);
}

}  // namespace

void elligatorMap(uint8_t* curve32, const uint8_t* hidden32) {
  Fe r = frombytesMasked(hidden32);
  Fe t = add(kOne, add(sq(r), sq(r)));                // 1 + 2 r^2, never 0: -1/2 is no square
  Fe w = sub(kZero, mul(kA, invert(t)));              // -A / (1 + 2 r^2)
  Fe v = mul(w, add(add(sq(w), mul(kA, w)), kOne));   // w^3 + A w^2 + w
  const uint64_t nonSquare = equal(character(v), sub(kZero, kOne));
  Fe u = select(w, sub(sub(kZero, w), kA), nonSquare);
  tobytes(curve32, u);
  // The input is a hash of the password: leave nothing of it on the stack.
  for (Fe* f : {&r, &t, &w, &v, &u}) wipe(f, sizeof *f);
}

}  // namespace vesk::net::crypto
