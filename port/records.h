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

// The 968-byte task record of every creature, enemy, actor and scene object,
// with the fields that the enemy routines share; the rest is the kinds' own.
struct Enemy {
  std::uint32_t routine;                // run next frame
  std::array<std::uint32_t, 7> task;    // the task system's words
  std::array<float, 3> pos;             // y up
  std::uint32_t spawnSeat;              // +44
  std::int32_t heading;                 // +48, low 16 bits about the y axis
  std::uint32_t angleZ;                 // +52
  std::array<float, 3> view;            // +56, the hit centre in view space
  std::array<std::uint8_t, 12> pad68;
  std::uint32_t counter;                // +80, a kind's scratch counter
  std::uint32_t model;                  // +84, a single model drawn instead of the body
  std::uint32_t flags;                  // +88
  std::int16_t aiState;                 // +92
  std::uint16_t pad94;
  std::int16_t motionIndex;             // +96
  std::uint16_t pad98;
  std::int16_t setup;                   // +100
  std::uint16_t pad102;
  std::uint16_t drawKind;               // +104
  std::uint16_t lightSet;               // +106
  std::uint8_t partTest;                // +108, bit 0: hit-test the body's parts
  std::uint8_t pad109;
  std::uint16_t deathStyle;             // +110, bits 0-1
  std::int16_t life;                    // +112
  std::int16_t lifeCopy;                // +114
  std::array<std::uint8_t, 8> pad116;
  float fallSpeed;                      // +124
  std::array<std::uint8_t, 8> pad128;
  float gravity;                        // +136
  std::uint32_t pad140;
  float radius;                         // +144, the hit radius
  float scale;                          // +148
  std::array<std::uint8_t, 48> pad152;
  std::uint32_t body;                   // +200
  std::int16_t type;                    // +204, the creature type
  std::uint16_t pad206;
  std::int16_t motion;                  // +208
  std::int16_t previousMotion;          // +210
  std::array<std::uint8_t, 32> pad212;
  std::int16_t motionFrame;             // +244
  std::uint16_t pad246;
  std::uint32_t motionFrames;           // +248, frames since the motion started
  std::array<std::uint8_t, 16> pad252;
  std::uint32_t layerFrames;            // +268
  std::array<std::uint8_t, 68> pad272;
  std::array<float, 12> matrix;         // +340
  std::array<std::uint8_t, 352> pad388;
  std::uint8_t attackMode;              // +740
  std::int8_t attack;                   // +741
  std::uint8_t pad742;
  std::int8_t place;                    // +743
  std::int8_t target;                   // +744
  std::array<std::uint8_t, 2> pad745;
  std::int8_t killer;                   // +747
  std::int32_t delay;                   // +748
  std::array<std::uint8_t, 20> pad752;
  std::uint32_t attackAtOnce;           // +772
  std::uint32_t killWord;               // +776
  std::array<std::uint8_t, 20> pad780;
  std::int32_t spawnA;                  // +800
  std::int32_t spawnB;                  // +804
  std::array<std::uint8_t, 8> pad808;
  std::int32_t walkLevel;               // +816
  std::int32_t targetMode;              // +820
  std::int32_t wantedPlace;             // +824
  std::array<std::uint8_t, 32> pad828;
  std::uint32_t spawnParams;            // +860
  std::array<std::uint8_t, 64> pad864;
  std::array<float, 3> targetPoint;     // +928
  std::array<std::uint8_t, 24> pad940;
  std::uint8_t countFlags;              // +964, bit 3: leaves the live count at death
  std::uint8_t motionFlags;             // +965
  std::uint8_t layerFlags;              // +966
  std::uint8_t stepFlags;               // +967
};
static_assert(std::is_standard_layout_v<Enemy> && sizeof(Enemy) == 968);
static_assert(offsetof(Enemy, flags) == 88 && offsetof(Enemy, life) == 112 && offsetof(Enemy, body) == 200);
static_assert(offsetof(Enemy, motionFrames) == 248 && offsetof(Enemy, matrix) == 340);
static_assert(offsetof(Enemy, attackMode) == 740 && offsetof(Enemy, killer) == 747 && offsetof(Enemy, delay) == 748);
static_assert(offsetof(Enemy, killWord) == 776 && offsetof(Enemy, spawnA) == 800 && offsetof(Enemy, walkLevel) == 816);
static_assert(offsetof(Enemy, spawnParams) == 860 && offsetof(Enemy, targetPoint) == 928);
static_assert(offsetof(Enemy, countFlags) == 964 && offsetof(Enemy, stepFlags) == 967);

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
