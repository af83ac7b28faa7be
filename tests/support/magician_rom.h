#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "port/game.h"
#include "tests/support/body_rom.h"

namespace vesk::test {

// The data ROM of the Magician for tests: body type 76 whose part tree holds
// roles 1 (with 4 below it and 6 below that), 11, 13, 2 and the other odd
// roles to 15; the frame counts of motions 60-99; the entry table (set-up 0
// the fight, 1 the intro, 2 another routine), the state table, a pattern
// table (row 0: state 4 at share 5.0, row 1: state 5 at 1.0, row 2: state 6
// at 5.0, then the end); the spawn parameters of the fight (600 hit points,
// 5 a hit, 3 hits to break a lunge, flights that arrive at once, lunges at 2
// and 1 a frame) and of the intro figure, each at their own address; the
// hover positions about the camera, series of 2 and 3 swoops, the lunge rows
// (wait 3 + count) and the barrage's volley rows (factors 1, wait 5).
class MagicianRom {
 public:
  using U = std::uint32_t;
  using I = std::int32_t;
  using F = float;
  static constexpr I kType = 76;
  static constexpr U kSpawn = 0x180000, kIntroSpawn = 0x180200;
  static constexpr U kIntro = 0x70AE0, kFightInit = 0x70E80, kOther = 0x70AD0;
  static constexpr U kStates[] = {0x70AD0, 0x71620, 0x71C80, 0x71F40, 0x72210, 0x72680, 0x72DE0};
  static constexpr U kFireHover = 0xC69F0, kSwoopHover = 0xC6A20, kVolleys = 0xC6AA0;

  explicit MagicianRom(port::Mem& m) : mem(m) {
    BodyRom bodies(mem);
    const auto part = [](U role, std::vector<PartDef> below = {}) {
      return PartDef{.model = 7000 + role, .joint = role, .children = std::move(below)};
    };
    bodies.body(kType, 0,
                {part(1, {part(4, {part(6)})}), part(11), part(13), part(2), part(3), part(5), part(7), part(9),
                 part(15)},
                16);
    for (I m = 60; m < 100; ++m) frames(m, 60);
    mem.set32(0xC69B0, kFightInit);
    mem.set32(0xC69B4, kIntro);
    mem.set32(0xC69B8, kOther);
    for (U k = 0; k < 7; ++k) mem.set32(0xC6990 + 4 * k, kStates[k]);
    const std::array<std::pair<I, F>, 3> rows = {{{4, 5.0f}, {5, 1.0f}, {6, 5.0f}}};
    for (U k = 0; k < rows.size(); ++k) {
      mem.set32(0xC69C0 + 8 * k, static_cast<U>(rows[k].first));
      mem.setf32(0xC69C4 + 8 * k, rows[k].second);
    }
    mem.set32(0xC69C0 + 8 * rows.size(), 0xFFFFFFFF);
    for (U at : {kSpawn, kIntroSpawn}) {
      mem.set16(at, 600);
      mem.set16(at + 2, 5);
      mem.set8(at + 4, kType);
    }
    mem.set8(kSpawn + 9, 3);
    mem.set8(kSpawn + 11, 1);   // fireball hit points
    mem.set8(kSpawn + 13, 6);   // trail periods: fireballs of kinds 0 and 1, and 2
    mem.set8(kSpawn + 17, 7);
    mem.set8(kSpawn + 15, 4);   // an afterimage every fourth frame of flight
    mem.set8(kSpawn + 18, 2);   // barrage shot hit points
    mem.set8(kSpawn + 19, 4);   // barrage shots alive at most
    mem.set8(kSpawn + 20, 2);   // tracker: steps a jump, frames a step
    mem.set8(kSpawn + 21, 3);
    mem.setf32(kSpawn + 36, 1000.0f);  // flights arrive at once
    mem.setf32(kSpawn + 60, 1000.0f);
    mem.setf32(kSpawn + 68, 2.0f);  // lunge speeds, aggressive and calm
    mem.setf32(kSpawn + 72, 1.0f);
    for (U k = 0; k < 4; ++k) {
      const F n = static_cast<F>(k);
      for (U c = 0; c < 3; ++c) {
        mem.setf32(kFireHover + 12 * k + 4 * c, std::array<F, 3>{100 + n, 50, 200 + n}[c]);
        mem.setf32(kSwoopHover + 12 * k + 4 * c, std::array<F, 3>{-100 - n, 60, 150 + n}[c]);
      }
    }
    const std::array<I, 3> series = {2, 3, -1};
    for (U k = 0; k < series.size(); ++k) mem.set32(0xC6A50 + 4 * k, static_cast<U>(series[k]));
    for (U k = 0; k < 8; ++k) {
      mem.setf32(0xC6A60 + 8 * k, 1.0f);
      mem.set32(0xC6A64 + 8 * k, 3 + k);
    }
    mem.set8(kIntroSpawn + 7, static_cast<std::uint8_t>(-4));
    for (U k = 0; k < 8; ++k) {
      mem.setf32(kVolleys + 12 * k, 1.0f);
      mem.setf32(kVolleys + 12 * k + 4, 1.0f);
      mem.set32(kVolleys + 12 * k + 8, 5);
    }
  }
  void frames(I motion, U count) { mem.set32(0xC7FD0 + 4 * static_cast<U>(motion), count); }

  port::Mem& mem;
};

}  // namespace vesk::test
