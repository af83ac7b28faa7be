// The addresses of the props: the words that props, their pieces, their
// drops and the prop groups share in work memory, and the program ROM's
// tables they read. A derives from it, so the game logic writes L::kPropRows.
#pragma once

#include <cstdint>

namespace vesk::port {

struct PropLayout {
  // Program ROM: a prop number's 76-byte row (+0 five stage models, +20 five
  // hit radii, +40 the scale, +44 the height above the floor, +48 five
  // hit-centre heights, +68 the hit cue, +72 flags), its routine, the
  // schedules (eight 16-bit camera frames a number, -1 ends) and the nine
  // words of the screen-facing rotation.
  static constexpr std::uint32_t kPropRows = 0xAC2E0;
  static constexpr std::uint32_t kPropRowBytes = 76;
  static constexpr std::uint32_t kPropRoutines = 0xAF960;
  static constexpr std::uint32_t kPropSchedules = 0xAE840;
  static constexpr std::uint32_t kBillboardWords = 0xAA690;

  // The scene words that props read: the camera frame (a float), and the
  // eye and aim points of camera slot 0 (three floats each).
  static constexpr std::uint32_t kCameraFrame = 0x51EB9C;
  static constexpr std::uint32_t kCameraEye = 0x51EAB0;
  static constexpr std::uint32_t kCameraAim = 0x51EAC8;
  // The light sets, three words each, sent before a model draw.
  static constexpr std::uint32_t kLightSets = 0x520A40;
  // An item group's count of broken members and the member that drops (bytes).
  static constexpr std::uint32_t kItemGroupCount = 0x53E3B0;
  static constexpr std::uint32_t kItemGroupPick = 0x53E3B1;
  // The sparkles' animated colour word (16-bit).
  static constexpr std::uint32_t kSparkleColour = 0x5206AC;

  // The records that prop groups leave for their children: the clock's two
  // state bytes; the crate stacks' level marks (a byte a level, 5 a stack)
  // and each stack's z (floats); the balls' records (24 bytes a ball, 120 a
  // set); the leaves' records (24 bytes each) and a random word for each of
  // the first 24.
  static constexpr std::uint32_t kClockState = 0x53E3B2;
  static constexpr std::uint32_t kCrateMarks = 0x53E840;
  static constexpr std::uint32_t kCrateLevels = 5;
  static constexpr std::uint32_t kCrateZ = 0x53E850;
  static constexpr std::uint32_t kBallRecords = 0x53E3C0;
  static constexpr std::uint32_t kLeafRecords = 0x53E4C0;
  static constexpr std::uint32_t kLeafWords = 0x53E7C0;

  // Routines that props start by address.
  static constexpr std::uint32_t kPropDefault = 0x3B160;
  static constexpr std::uint32_t kSparkleTask = 0x42C20;
};

}  // namespace vesk::port
