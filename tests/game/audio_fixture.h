// What the audio object's tests share: the tone program of the board tests
// built for this test program, a sample record, and an environment variable
// for one scope.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// Key on slot 0 of the tone program: centre, octave 0.
inline constexpr std::uint32_t kToneOn = 0xA04000;

inline std::vector<std::uint8_t> toneProgram() {
  const std::string bytes = readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "board_tone.bin");
  return {bytes.begin(), bytes.end()};
}

// A sample record marked present in the bank.
inline game::Audio::SampleInfo sampleRecord(std::uint32_t rate, std::uint16_t volume, std::uint32_t length,
                                            std::uint32_t offset, std::uint32_t loopStart = 0,
                                            std::uint8_t flags = 0) {
  game::Audio::SampleInfo r{};
  r.volume = volume;
  r.length = length;
  r.rate = rate;
  r.present = 1;
  r.offset = offset;
  r.loopStart = loopStart;
  r.flags = flags;
  return r;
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
