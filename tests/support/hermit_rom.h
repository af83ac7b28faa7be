#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "port/game.h"
#include "tests/support/body_rom.h"

namespace vesk::test {

// The data ROM of the Hermit for tests: body type 64 (role 1 the spitting
// part of class 1, role 2 a body part of class 27, role 3 an attacking part
// of class 5; each class, as the part's hit kind, worth 10 a shot), the frame
// counts of its motions, the act tables, the wall and floor places, sound
// codes 0xA0F000 + the word's offset from 0xC9FD0, and a spawn record (drop
// threshold 100) with its distance table (T[k] = 50 k), spit table and
// scripts (each script n starts as one long pose).
class HermitRom {
 public:
  using U = std::uint32_t;
  using I = std::int32_t;
  using F = float;
  using Entry = std::array<std::int16_t, 4>;  // act, p1, p2, p3
  static constexpr U kSpawn = 0x180000, kDistances = 0x180400, kSpitTable = 0x180480;
  static constexpr I kType = 64, kThreshold = 100;
  // Motions of the tables: turns 70-72, side steps 73-75, walks 76-79,
  // attacks 80-83, hit reactions 84 and 85.
  static constexpr I kTurnMotion = 70, kStepMotion = 73, kWalkMotion = 76, kAttackMotion = 80, kReactionMotion = 84;
  static constexpr U cue(U word) { return 0xA0F000 + (word - 0xC9FD0); }

  explicit HermitRom(port::Mem& m) : mem(m) {
    BodyRom bodies(mem);
    bodies.body(kType, 0, {{.model = 6401, .joint = 1}, {.model = 6402, .joint = 2}, {.model = 6403, .joint = 3}}, 4);
    const std::pair<U, std::int8_t> classes[] = {{1, 1}, {2, 27}, {3, 5}};
    for (const auto& [role, c] : classes) {
      mem.set8(port::A::kPartTable + 248 * kType + 8 * role + 3, static_cast<std::uint8_t>(c));
      // The damage of a shot by the class as the part's hit kind.
      for (U n = 0; n < 4; ++n) mem.set16(0x12F9F0 + 16 * static_cast<U>(c) + 256 * kType + 2 * n, 10);
    }
    for (I m = 40; m < 90; ++m) frames(m, 60);
    frames(61, 30);
    frames(62, 40);
    frames(47, 80);
    for (U w = 0xC9FD0; w <= 0xC9FF8; w += 4) mem.set32(w, cue(w));
    const std::array<U, 4> wall = {bits(100), bits(-200), bits(2400), 0x100};
    for (U k = 0; k < 4; ++k) mem.set32(0xCA000 + 4 * k, wall[k]);
    mem.set32(0xCA010, 0x2000);
    mem.set32(0xCA014, 0x3000);
    const std::array<U, 4> floor = {bits(50), bits(-314), bits(2500), 0x400};
    for (U k = 0; k < 4; ++k) mem.set32(0xCA0B0 + 4 * k, floor[k]);
    mem.set32(0xCA0C0, 0x500);
    mem.set32(0xCA0C4, 0x600);
    mem.setf32(0xCA110, 55.0f);  // floor pins x, y
    mem.setf32(0xCA114, -314.0f);
    mem.setf32(0xCA11C, 105.0f);  // wall pins x, z
    mem.setf32(0xCA124, 2405.0f);
    for (U k = 0; k < 3; ++k) {
      const U turn = 0xCA020 + 16 * k;
      mem.set32(turn, static_cast<U>(kTurnMotion) + k);
      mem.set32(turn + 4, 0x800 * (k + 1));
      mem.set32(turn + 8, 5);
      mem.set32(turn + 12, 15);
      const U step = 0xCA050 + 12 * k;
      mem.set16(step, static_cast<std::uint16_t>(kStepMotion + static_cast<I>(k)));
      mem.set16(step + 2, static_cast<std::uint16_t>(4 + k));
      mem.set16(step + 4, static_cast<std::uint16_t>(12 + k));
      mem.setf32(step + 8, 1.5f * static_cast<F>(k + 1));
    }
    for (U k = 0; k < 4; ++k) {
      const U walk = 0xCA080 + 8 * k;
      mem.set16(walk, static_cast<std::uint16_t>(kWalkMotion + static_cast<I>(k)));
      for (U f = 0; f < 3; ++f) mem.set16(walk + 2 + 2 * f, static_cast<std::uint16_t>(3 + 6 * f + k));
      const U attack = 0xCA0D0 + 12 * k;
      mem.set16(attack, static_cast<std::uint16_t>(kAttackMotion + static_cast<I>(k)));
      mem.set8(attack + 2, 5);
      mem.set32(attack + 4, 20 + k);
      mem.setf32(attack + 8, 60.0f + 10.0f * static_cast<F>(k));
    }
    mem.set16(0xCA100, kReactionMotion);
    mem.set16(0xCA102, kReactionMotion + 1);
    mem.setf32(0xCA104, 4.0f);
    mem.setf32(0xCA0A0, 2.0f);
    mem.setf32(0x85420, 3.0f);  // ball speed
    mem.setf32(0xCA108, 1.25f);  // ball radius
    for (U k = 0; k < 3; ++k) mem.setf32(0xCA130 + 4 * k, 0.5f * static_cast<F>(k + 1));
    for (U k = 0; k < 3; ++k) mem.setf32(0xCA140 + 4 * k, 10.0f * static_cast<F>(k + 1));
    mem.setf32(0xCA14C, 2.5f);

    mem.set16(kSpawn, kThreshold);
    mem.set32(kSpawn + 4, kDistances);
    mem.set32(kSpawn + 8, kSpitTable);
    for (U k = 0; k < 8; ++k) mem.setf32(kDistances + 4 * k, 50.0f * static_cast<F>(k));
    // Ball counts n + 1 (one or three players) and n + 11 (two); intervals
    // 10 + n and 20 + n.
    for (U half = 0; half < 2; ++half)
      for (U n = 0; n < 6; ++n) {
        mem.set16(kSpitTable + 24 * half + 2 * n, static_cast<std::uint16_t>(n + 1 + 10 * half));
        mem.set16(kSpitTable + 24 * half + 12 + 2 * n, static_cast<std::uint16_t>(10 + n + 10 * half));
      }
    for (int n = 0; n < 32; ++n) script(n, {{1, 1000, 0, 0}});
  }
  void frames(I motion, U count) { mem.set32(0xC7FD0 + 4 * static_cast<U>(motion), count); }
  static U bits(F f) { return std::bit_cast<U>(f); }
  // Script n: its entries from entry 1 on (entry 0 is never read), ended by -1.
  void script(int n, const std::vector<Entry>& entries) {
    mem.set32(kSpawn + 12 + 4 * static_cast<U>(n), nextScript_);
    U at = nextScript_ + 8;
    for (const Entry& e : entries) {
      for (U k = 0; k < 4; ++k) mem.set16(at + 2 * k, static_cast<std::uint16_t>(e[k]));
      at += 8;
    }
    mem.set16(at, 0xFFFF);
    nextScript_ = at + 8;
  }

  port::Mem& mem;

 private:
  U nextScript_ = 0x180800;
};

}  // namespace vesk::test
