#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tests/support/hostage_stage.h"

// The kind-64 researchers' stage: the ROM tables as the arcade data has them
// and a fixture over the hostage stage.
namespace vesk::test::researcher {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSetups = 0xC6950, kStates = 0xC68D0, kHoldUp = 0xC6980;
constexpr U kFrame = 0x6DBD0;
constexpr U kFlags = 0x51E940, kFloor = 0x51EA40, kLetterbox = 0x51F4B4, kHold = 0x51FE24,
            kZone = 0x51FDD4;
constexpr U kEnemies = 0x51FB30, kLive = 0x520792, kRescued = 0x51F424, kChapterRescued = 0x520796;
constexpr U kPresent = 0x520794, kArea = 0x51F9D0, kChapter = 0x51F9D1, kRoute = 0x51F270;
constexpr U kCamera = 0x51F250, kCameraFrame = 0x51EB9C, kPlaces = 0x51F9F0, kVoice = 0x9B380;

// The arcade data's rows: the first routine of sets 0 to 8 and the routines
// of states 0 to 29.
constexpr std::array<U, 9> kSetupRows = {0x6DC30, 0x6E0A0, 0x6E5D0, 0x6E9C0, 0x6EEC0,
                                         0x6F5D0, 0x6FB40, 0x6F280, 0x6F480};
constexpr std::array<U, 30> kStateRows = {
    0x6DBC0, 0x6DC20, 0x6DC30, 0x6DE10, 0x6DF10, 0x6E020, 0x6E9C0, 0x6EBE0, 0x6EE00, 0x6EEC0,
    0x6F140, 0x6F1E0, 0x6E0A0, 0x6E200, 0x6E290, 0x6E540, 0x6E5D0, 0x6E750, 0x6E850, 0x6E930,
    0x6F5D0, 0x6F8F0, 0x6F970, 0x6FB40, 0x6FCB0, 0x6FD60, 0x6FF50, 0x6F280, 0x6F480, 0x6FFE0};

// The hostage stage with the researchers' ROM tables as the arcade data has
// them, two enemies alive, sub-list 3 of chapter 1.
struct Researchers : ::testing::Test, HostageStage {
  vesk::port::Mem& mem = board.mem;

  Researchers() {
    for (U k = 0; k < kSetupRows.size(); ++k) mem.set32(kSetups + 4 * k, kSetupRows[k]);
    for (U k = 0; k < kStateRows.size(); ++k) mem.set32(kStates + 4 * k, kStateRows[k]);
    // A synthetic hold-up point, far down the room.
    mem.setf32(kHoldUp, -140.0f);
    mem.setf32(kHoldUp + 4, 0.0f);
    mem.setf32(kHoldUp + 8, 50.0f);
    enemies(2);
    mem.set8(kArea, 3);
    mem.set8(kChapter, 1);
  }
  void enemies(std::uint16_t n) {
    mem.set16(kEnemies, n);
    mem.set16(kLive, n);
  }
  // A researcher as the event scripts spawn one: hittable, in front of the
  // camera, with its set-up number and body type, no place, sex word 7.
  U spawn(I set, I body = 17, std::array<F, 3> at = {0, 5, 100}) {
    const U t = game.task_create(0x6DAC0, 968);
    game.task_clear_work(t);
    mem.set32(t + 88, 1);
    mem.set16(t + 100, static_cast<std::uint16_t>(set));
    mem.set16(t + 204, static_cast<std::uint16_t>(body));
    mem.set8(t + 743, 0xFF);
    mem.set32(t + 808, 7);
    for (U k = 0; k < 3; ++k) mem.setf32(t + 32 + 4 * k, at[k]);
    return t;
  }
  // Spawned and through its spawn frame.
  U entered(I set, I body = 17) {
    const U t = spawn(set, body);
    frame();
    return t;
  }
  void raise(U n) { mem.set8(kFlags + n, 1); }
  bool flag(U n) { return mem.u8(kFlags + n) == 1; }
  I state(U t) { return mem.s16(t + 92); }
  // Holds attack place 3, which is marked used.
  void placed(U t) {
    mem.set8(t + 743, 3);
    mem.set8(kPlaces + 60, 1);
  }
  int rescues() { return mem.u16(kRescued); }
  // Frames run while the researcher is in `s` (at most `limit`); the number.
  int framesIn(U t, I s, int limit = 400) {
    int n = 0;
    while (n < limit && alive(t) && state(t) == s) {
      frame();
      ++n;
    }
    return n;
  }
};

}  // namespace vesk::test::researcher
