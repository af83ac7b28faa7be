// SHA-1 (FIPS 180-4) as 40 lower-case hexadecimal digits.
#pragma once

#include <cstddef>
#include <string>

namespace vesk {

// Uses the fastest path this processor runs.
std::string sha1Hex(const void* data, std::size_t length);

// The ways of compressing blocks: plain integer code, or the processor's
// SHA instructions. Tests and benchmarks pin one; every path gives the same digest.
enum class Sha1Path { Portable, ShaInstructions };
bool sha1PathAvailable(Sha1Path path);
std::string sha1Hex(const void* data, std::size_t length, Sha1Path path);

}  // namespace vesk
