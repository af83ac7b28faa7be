/*
 * Asks the processor once for its optional instruction sets and hands every caller the same
 * result.
 */
#include "util/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace vesk {

namespace {

CpuFeatures probe() {
  // All flags start false, so an early return or another architecture reports nothing.
  CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
  f.ssse3 = c & (1u << 9);
  f.sse41 = c & (1u << 19);
  f.pclmul = c & (1u << 1);
  const bool osxsave = c & (1u << 27), avx = c & (1u << 28);
  bool wideRegisters = false;
  // xgetbv faults unless the system has enabled it, so the osxsave bit is tested first.
  if (osxsave && avx) {
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    wideRegisters = (lo & 6) == 6;  // the SSE and AVX states
  }
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) {
    f.sha = b & (1u << 29);
    f.avx2 = wideRegisters && (b & (1u << 5));
  }
#endif
  return f;
}

}  // namespace

const CpuFeatures& cpuFeatures() {
  static const CpuFeatures features = probe();
  return features;
}

}  // namespace vesk
