#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "port/mem.h"

namespace vesk::test {

// The data ROM of ror Azavedu for tests: its two bodies (armoured type 35 and
// type 36) with their role classes, the frame counts of its motions, the act
// tables (walks, retreat, attacks, reactions, landing, push-back limits), the
// armour-off tables (hit counts, damage, mirrored roles, column models, draw
// routines, decorations, pieces) and a spawn record with its act scripts,
// distance and point tables.
//
// The armoured body: role 1 (model 3501, class 8: the hit box and hand A),
// role 2 (3502, class 9: hand B), role 3 (3503, the reference class 3) under
// the root. The body with the armour off: role 1 the chest (class 1), role 9
// the waist (class 2), roles 12 and 13 a pair (classes 4 and 5), role 4 a
// plate (class 6); hit counts 4, 5, 3, 0, 2.
class ChariotRom {
 public:
  using U = std::uint32_t;
  using Entry = std::array<std::int16_t, 4>;  // act, A, B, C

  static constexpr U kSpawn = 0x180000;
  static constexpr U kScriptTable = kSpawn + 12;
  static constexpr U kDistances = 0x180400, kPoints = 0x180480;
  static constexpr std::int16_t kArmourHp = 200, kHoldHp = 100;
  // Motions and their frame counts.
  static constexpr int kWalkA = 30, kWalkB = 31, kRetreat = 32, kAttackA = 40, kAttackB = 41, kAttackR = 42;
  static constexpr int kReactionFirst = 50;

  explicit ChariotRom(port::Mem& mem);

  // Script n: its entries from entry 1 on (entry 0 is never read).
  void script(int n, const std::vector<Entry>& entries);
  void frames(int motion, U count);

  port::Mem& mem;

 private:
  U nextScript_ = 0x180800;
};

}  // namespace vesk::test
