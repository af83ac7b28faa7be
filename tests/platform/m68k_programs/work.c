/* CRC-32, a sort, 32-bit and 16-bit multiply and divide, and packed
   decimal, with every result written to out[0..kWorkResults). */
#include "work.h"

static unsigned int lcg(unsigned int* seed) {
  *seed = *seed * 1103515245u + 12345u;
  return *seed;
}

static unsigned int crc32(const unsigned char* p, int n) {
  unsigned int crc = 0xFFFFFFFFu;
  for (int i = 0; i < n; ++i) {
    crc ^= p[i];
    /* 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
       goes in only for a set bit, without a branch. */
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

static void sort(int* a, int n) {
  for (int i = 1; i < n; ++i) {
    int v = a[i], j = i - 1;
    while (j >= 0 && a[j] > v) {
      a[j + 1] = a[j];
      --j;
    }
    a[j + 1] = v;
  }
}

void work(unsigned int* out) {
  unsigned int seed = 12345;
  unsigned char buf[600];
  /* The top byte is taken because the low bits of a generator modulo 2^32 repeat after short
     periods. */
  for (int i = 0; i < 600; ++i) buf[i] = (unsigned char)(lcg(&seed) >> 24);
  out[0] = crc32(buf, 600);

  int a[80];
  for (int i = 0; i < 80; ++i) a[i] = (int)lcg(&seed);
  sort(a, 80);
  /* Each element is weighted by its position, so two unequal neighbours swapped change the sum. */
  unsigned int sum = 0, sorted = 1;
  for (int i = 0; i < 80; ++i) {
    sum += (unsigned int)a[i] * (unsigned int)(i + 1);
    if (i && a[i - 1] > a[i]) sorted = 0;
  }
  out[1] = (unsigned int)a[0];
  out[2] = (unsigned int)a[79];
  out[3] = sum;
  out[4] = sorted;

  unsigned int uacc = 0, sacc = 0;
  for (int i = 0; i < 48; ++i) {
    unsigned int x = lcg(&seed);
    unsigned int y = lcg(&seed);
    /* The shift of 0 to 31 varies the divisor's size, and so the quotient's; the low bit set keeps
       it from being zero. */
    y = (y >> (lcg(&seed) & 31)) | 1;
    uacc = uacc * 31 + x / y + x % y;
    int sx = (int)x, sy = (int)(y >> 1) * ((i & 1) ? -1 : 1);
    /* Zero cannot divide, and -1 would overflow with the most negative sx. */
    if (sy == 0 || sy == -1) sy = 3;
    sacc = sacc * 17 + (unsigned int)(sx / sy + sx % sy);
  }
  out[5] = uacc;
  out[6] = sacc;

  int macc = 0;
  for (int i = 0; i < 64; ++i) {
    /* Each declarator's initializer is complete before the next begins, so p and q draw from the
       seed in the same order under both compilers. */
    short p = (short)lcg(&seed), q = (short)lcg(&seed);
    macc ^= (int)p * (int)q + i;
  }
  out[7] = (unsigned int)macc;

  unsigned int b = 0x12345678u, c = 0x00000001u, d = 0x99999999u;
  for (int i = 0; i < 24; ++i) {
    b = bcd_add(b, 0x00987659u);
    c = bcd_sub(c, 0x00123457u);
    /* The XOR keeps valid decimal digits: d runs through 00000001, 99999998, 00000002, 99999999
       and round again. */
    d = bcd_neg(d) ^ (i & 1 ? 0x00000001u : 0x00000000u);
  }
  out[8] = b;
  out[9] = c;
  out[10] = d;

  unsigned int du = 0, ds = 0;
  for (int i = 0; i < 32; ++i) {
    unsigned int x = lcg(&seed) >> (i & 15), y = lcg(&seed) >> 16;
    if (y == 0) y = 7;
    du = du * 5 + divu_w(x, y);
    ds = ds * 7 + divs_w(x, y >> (i & 7));
  }
  out[11] = du;
  out[12] = ds;
  out[13] = divu_w(0x12345678u, 0x10u);   /* overflow: unchanged */
  out[14] = divs_w(0xFFFF8000u, 0xFFFFu); /* -32768 / -1 overflows */
  out[15] = divs_w(0xFFFFFFF9u, 2u);      /* -7 / 2: -3 remainder -1 */
}
