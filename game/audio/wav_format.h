// The WAV capture's format: 16-bit stereo PCM at 44100 Hz behind a 44-byte
// header.
#pragma once

#include <array>
#include <cstdint>

namespace vesk::game {

// A mixed sample as a 16-bit one: beyond ±1 it is ±32767.
std::int16_t wavSample(float x);
// The header of a file of `frames` stereo frames.
std::array<unsigned char, 44> wavHeader(std::uint32_t frames);

}  // namespace vesk::game
