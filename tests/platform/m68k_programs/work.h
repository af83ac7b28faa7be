/* Work that runs both on the host and, compiled by the m68k cross
   compiler, on the emulated 68000; the tests compare the two. */
#ifndef VESK_TEST_M68K_WORK_H
#define VESK_TEST_M68K_WORK_H

#ifdef __cplusplus
extern "C" {
#endif

enum { kWorkResults = 16 };

/* Packed decimal on eight digits (the carry out is dropped); on the 68000
   these are ABCD, SBCD and NBCD chains in bcd.S. */
unsigned int bcd_add(unsigned int a, unsigned int b);
unsigned int bcd_sub(unsigned int a, unsigned int b);
unsigned int bcd_neg(unsigned int a);
/* DIVU.W and DIVS.W: remainder << 16 | quotient, or the dividend unchanged
   when the quotient does not fit in 16 bits. */
unsigned int divu_w(unsigned int dividend, unsigned int divisor);
unsigned int divs_w(unsigned int dividend, unsigned int divisor);

void work(unsigned int* out);

#ifdef __cplusplus
}
#endif

#endif
