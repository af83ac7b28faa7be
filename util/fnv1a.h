// The 64-bit FNV-1a hash: h = (h ^ byte) x prime over the bytes, from the
// published offset basis or a start value of one's own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

inline constexpr std::uint64_t kFnv1aBasis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnv1aPrime = 0x100000001b3ull;

inline std::uint64_t fnv1a(std::uint64_t h, const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * kFnv1aPrime;
  return h;
}

}  // namespace vesk
