// Records of the arcade program's work memory seen as host structures, with
// the program's offsets. The game logic reads and writes them through Mem
// (recordLoad, recordStore), so that an unmapped address follows the memory's
// fault rule like every other access.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "port/mem.h"

namespace vesk::port::a {

// A seat's shot ray: the direction of the shot in the world and in view
// space, with its pitch and heading (negated, 16-bit angle units in a word)
// and their sines and cosines, and the screen point it was made from.
struct ShotRay {
  std::int32_t pitch;  // world
  std::int32_t heading;
  float sinPitch, cosPitch;
  float sinHeading, cosHeading;
  std::array<float, 3> origin;  // the camera's position
  std::array<float, 3> dir;     // unit direction
  std::int32_t viewPitch;
  std::int32_t viewHeading;
  float sinViewPitch, cosViewPitch;
  float sinViewHeading, cosViewHeading;
  std::array<float, 3> viewOrigin;  // always (0, 0, 0)
  std::array<float, 3> viewDir;
  float screenX, screenY;
};
static_assert(std::is_standard_layout_v<ShotRay> && sizeof(ShotRay) == 104);
static_assert(offsetof(ShotRay, origin) == 24 && offsetof(ShotRay, viewPitch) == 48);
static_assert(offsetof(ShotRay, viewOrigin) == 72 && offsetof(ShotRay, screenX) == 96);

// A record of whole words read from or written to emulated memory.
template <class R>
R recordLoad(Mem& mem, std::uint32_t at) {
  static_assert(sizeof(R) % 4 == 0);
  std::array<std::uint32_t, sizeof(R) / 4> words;
  for (std::size_t k = 0; k < words.size(); ++k) words[k] = mem.u32(at + 4 * static_cast<std::uint32_t>(k));
  return std::bit_cast<R>(words);
}

template <class R>
void recordStore(Mem& mem, std::uint32_t at, const R& record) {
  const auto words = std::bit_cast<std::array<std::uint32_t, sizeof(R) / 4>>(record);
  for (std::size_t k = 0; k < words.size(); ++k) mem.set32(at + 4 * static_cast<std::uint32_t>(k), words[k]);
}

}  // namespace vesk::port::a
