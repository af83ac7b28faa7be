#pragma once

// What the processor running the program offers beyond the x86-64 baseline,
// read once with CPUID. Code built for such a feature (with a target
// attribute on its own functions) runs only where this says it may; on other
// processors everything reports false.

namespace vesk {

struct CpuFeatures {
  bool ssse3 = false;
  bool sse41 = false;
  bool pclmul = false;  // carry-less multiply
  bool sha = false;     // the SHA-1 and SHA-256 instructions
  bool avx2 = false;    // with the operating system saving the wide registers
};

const CpuFeatures& cpuFeatures();

}  // namespace vesk
