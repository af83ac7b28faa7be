// What the audio object's tests share: the tone program of the board tests
// built for this test program, and an environment variable for one scope.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vesk::test {

// Key on slot 0 of the tone program: centre, octave 0.
inline constexpr std::uint32_t kToneOn = 0xA04000;

inline std::vector<std::uint8_t> toneProgram() {
  const std::string bytes = readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "board_tone.bin");
  return {bytes.begin(), bytes.end()};
}

// Sets (or, given none, removes) an environment variable until the scope ends.
struct ScopedEnv {
  const char* name;
  ScopedEnv(const char* n, const char* value) : name(n) {
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~ScopedEnv() { unsetenv(name); }
};

}  // namespace vesk::test
