/* The compiler's helpers for 32-bit multiply and divide on the plain
   68000 (the cross compiler's own library is built for the 68020). */

unsigned int __mulsi3(unsigned int a, unsigned int b) {
  unsigned int r = 0;
  while (b) {
    if (b & 1) r += a;
    a <<= 1;
    b >>= 1;
  }
  return r;
}

/* Binary long division, one quotient bit per pass from bit 31 down. The shift of r loses nothing,
   as at most 31 bits of n have entered before the last pass. A zero d gives all ones and leaves n
   as the remainder. */
static unsigned int divmod(unsigned int n, unsigned int d, unsigned int* rem) {
  unsigned int q = 0, r = 0;
  for (int i = 31; i >= 0; --i) {
    r = (r << 1) | ((n >> i) & 1);
    if (r >= d) {
      r -= d;
      q |= 1u << i;
    }
  }
  *rem = r;
  return q;
}

unsigned int __udivsi3(unsigned int n, unsigned int d) {
  unsigned int r;
  return divmod(n, d, &r);
}

unsigned int __umodsi3(unsigned int n, unsigned int d) {
  unsigned int r;
  divmod(n, d, &r);
  return r;
}

int __divsi3(int n, int d) {
  unsigned int r;
  /* Negating as unsigned gives the most negative int its magnitude, 0x80000000, without signed
     overflow. */
  unsigned int q = divmod(n < 0 ? 0u - (unsigned int)n : (unsigned int)n,
                          d < 0 ? 0u - (unsigned int)d : (unsigned int)d, &r);
  return (n < 0) != (d < 0) ? -(int)q : (int)q;
}

int __modsi3(int n, int d) {
  unsigned int r;
  divmod(n < 0 ? 0u - (unsigned int)n : (unsigned int)n, d < 0 ? 0u - (unsigned int)d : (unsigned int)d, &r);
  /* The remainder takes the dividend's sign: -7 and 2 give -1. */
  return n < 0 ? -(int)r : (int)r;
}
