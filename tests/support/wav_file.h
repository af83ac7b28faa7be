#pragma once

#include <cstdint>
#include <string>

namespace vesk::test {

// The bytes of an 8-bit mono PCM WAV file of a short rising tone.
inline std::string toneWav() {
  const std::uint32_t n = 400, rate = 11025;
  std::string b;
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  b += "RIFF";
  u32(36 + n);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate);
  u16(1);
  u16(8);
  b += "data";
  u32(n);
  for (std::uint32_t i = 0; i < n; ++i) b.push_back(static_cast<char>(128 + static_cast<int>(i % 40) * 2 - 40));
  return b;
}

}  // namespace vesk::test
