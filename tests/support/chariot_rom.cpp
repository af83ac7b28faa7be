#include "tests/support/chariot_rom.h"

#include "port/layout.h"
#include "tests/support/body_rom.h"

namespace vesk::test {

namespace {

using U = std::uint32_t;
using L = port::A;

void roleClass(port::Mem& mem, int type, U role, std::int8_t c) {
  mem.set8(L::kPartTable + 248 * static_cast<U>(type) + 8 * role + 3, static_cast<std::uint8_t>(c));
}

// A row of four signed-byte footstep frames.
void footsteps(port::Mem& mem, U at, std::array<std::int8_t, 4> frames) {
  for (U k = 0; k < 4; ++k) mem.set8(at + k, static_cast<std::uint8_t>(frames[k]));
}

}  // namespace

ChariotRom::ChariotRom(port::Mem& m) : mem(m) {
  BodyRom bodies(mem);
  bodies.body(35, 0, {{.model = 3501, .joint = 1}, {.model = 3502, .joint = 2}, {.model = 3503, .joint = 3}}, 4);
  roleClass(mem, 35, 1, 8);
  roleClass(mem, 35, 2, 9);
  roleClass(mem, 35, 3, 3);
  bodies.body(36, 0,
              {{.model = 3601, .joint = 1}, {.model = 3609, .joint = 9}, {.model = 3612, .joint = 12},
               {.model = 3613, .joint = 13}, {.model = 3604, .joint = 4}},
              14);
  const std::pair<U, std::int8_t> offClasses[] = {{1, 1}, {9, 2}, {12, 4}, {13, 5}, {4, 6}};
  for (const auto& [role, c] : offClasses) {
    roleClass(mem, 36, role, c);
    // The hit rules read the armoured type's classes for every role.
    roleClass(mem, 35, role, c == 1 ? 8 : c);
  }
  mem.set32(0x14A4BC, 3);  // the reference class

  for (const auto& [motion, count] : std::initializer_list<std::pair<int, U>>{
           {4, 60}, {5, 40}, {6, 300}, {16, 100}, {17, 40}, {19, 30}, {20, 20}, {21, 20},
           {kWalkA, 50}, {kWalkB, 50}, {kRetreat, 50}, {kAttackA, 200}, {kAttackB, 50}, {kAttackR, 40}})
    frames(motion, count);
  for (int k = 0; k < 8; ++k) {
    frames(kReactionFirst + k, 25);
    mem.set32(0xCADB0 + 4 * static_cast<U>(k), static_cast<U>(kReactionFirst + k));
  }

  // Landing: acceleration, starting speed; push-back limits by chapter.
  mem.setf32(0xCAD40, -0.5f);
  mem.setf32(0xCAD44, 0.0f);
  mem.setf32(0xCAD50, 30.0f);
  mem.setf32(0xCAD58, 60.0f);
  // Walks by direction: motion, step, footsteps.
  mem.set16(0xCAD60, kWalkA);
  mem.setf32(0xCAD64, 1.5f);
  footsteps(mem, 0xCAD68, {5, 20, -1, -1});
  mem.set16(0xCAD6C, kWalkB);
  mem.setf32(0xCAD70, -1.0f);
  footsteps(mem, 0xCAD74, {7, 22, -1, -1});
  // The retreat: motion and footsteps; its first word as a float is a
  // denormal (the second footstep frame is 0).
  mem.set16(0xCAD78, kRetreat);
  footsteps(mem, 0xCAD7A, {10, 0, -1, -1});
  // Attacks a, b, r: motion, hit frame, strength, footsteps.
  const struct {
    int motion;
    std::int16_t hit, strength;
    std::array<std::int8_t, 4> steps;
  } attacks[] = {{kAttackA, 100, 2, {50, 60, -1, -1}}, {kAttackB, 20, 1, {10, -1, -1, -1}},
                 {kAttackR, 15, 3, {12, -1, -1, -1}}};
  for (U k = 0; k < 3; ++k) {
    const U row = 0xCAD80 + 12 * k;
    mem.set16(row, static_cast<std::uint16_t>(attacks[k].motion));
    mem.set16(row + 2, static_cast<std::uint16_t>(attacks[k].hit));
    mem.set16(row + 4, static_cast<std::uint16_t>(attacks[k].strength));
    footsteps(mem, row + 6, attacks[k].steps);
  }

  // Armour off: hit counts by role, damage and armour hit values by class.
  const std::pair<U, std::int8_t> counts[] = {{1, 4}, {9, 5}, {12, 3}, {13, 0}, {4, 2}};
  for (const auto& [role, h] : counts) mem.set8(0x97782 + 8 * role, static_cast<std::uint8_t>(h));
  for (U c = 0; c < 10; ++c) {
    mem.set16(0xCAC40 + 16 * c, static_cast<std::uint16_t>(10 + c));
    mem.set8(0x1357F0 + c, static_cast<std::uint8_t>(c < 8 ? c : 0));
  }
  // Plate counters 2 to 8 and 11, 12, 14, 15 follow role 4.
  for (U n = 0; n < 17; ++n) mem.set8(0xCAC20 + n, 4);
  // Draw routines by class: chest, waist, pair, pair, plate.
  const std::pair<U, U> routines[] = {{1, 0x9A2E0}, {2, 0x9A450}, {4, 0x9A550}, {5, 0x9A550}, {6, 0x9A2A0}};
  for (const auto& [c, r] : routines) mem.set32(0xCABB0 + 4 * c, r);
  // Column models: class c, column k gives 100 c + k.
  for (U c = 0; c < 10; ++c)
    for (U k = 0; k < 6; ++k) mem.set16(0xCA920 + 12 * c + 2 * k, static_cast<std::uint16_t>(100 * c + k));
  // Every class's decoration list is empty but class 6's: rows 0 and 1.
  for (U c = 0; c < 10; ++c) mem.set8(0xCAA00 + 6 * c, 0xFF);
  mem.set8(0xCAA00 + 6 * 6, 0);
  mem.set8(0xCAA00 + 6 * 6 + 1, 1);
  mem.set8(0xCAA00 + 6 * 6 + 2, 0xFF);
  for (U r = 0; r < 2; ++r) {
    const U row = 0xCAA70 + 24 * r;
    mem.setf32(row, 1.0f + static_cast<float>(r));
    mem.setf32(row + 4, 2.0f);
    mem.setf32(row + 8, 3.0f);
    mem.set32(row + 12, 0x1000);
    mem.set32(row + 16, 0x2000);
    mem.set32(row + 20, 0x3000);
  }
  // Pair classes 4 and 5 use counters 13 and 16, with neighbours 2 and none.
  mem.set8(0xCAC00 + 4, 13);
  mem.set8(0xCAC00 + 5, 16);
  for (U b : {13u, 16u}) {
    mem.set16(0xCA8D0 + 4 * b, 2);
    mem.set16(0xCA8D0 + 4 * b + 2, 0xFFFF);
  }
  // Armour pieces by class: base model 7000 + 100 c; class 9 shows none.
  for (U c = 0; c < 10; ++c) {
    mem.set16(0xCA7B0 + 16 * c, static_cast<std::uint16_t>(7000 + 100 * c));
    mem.set16(0xCA7B2 + 16 * c, c == 9 ? 1 : 0);
  }

  // The spawn record and its tables.
  mem.set16(kSpawn, static_cast<std::uint16_t>(kArmourHp));
  mem.set16(kSpawn + 2, static_cast<std::uint16_t>(kHoldHp));
  mem.set32(kSpawn + 4, kDistances);
  mem.set32(kSpawn + 8, kPoints);
  for (U k = 0; k < 8; ++k) mem.setf32(kDistances + 4 * k, 10.0f * static_cast<float>(k));
  for (U k = 0; k < 4; ++k) {
    mem.setf32(kPoints + 12 * k, 100.0f * static_cast<float>(k));
    mem.setf32(kPoints + 12 * k + 4, 0.0f);
    mem.setf32(kPoints + 12 * k + 8, 50.0f);
  }
  for (int n = 0; n < 16; ++n) script(n, {{17, 0, 0, 0}});
}

void ChariotRom::script(int n, const std::vector<Entry>& entries) {
  mem.set32(kScriptTable + 4 * static_cast<U>(n), nextScript_);
  U at = nextScript_ + 8;  // entry 0 stays unread
  for (const Entry& e : entries) {
    for (U k = 0; k < 4; ++k) mem.set16(at + 2 * k, static_cast<std::uint16_t>(e[k]));
    at += 8;
  }
  mem.set16(at, 0xFFFF);
  at += 8;
  nextScript_ = at;
}

void ChariotRom::frames(int motion, U count) { mem.set32(0xC7FD0 + 4 * static_cast<U>(motion), count); }

}  // namespace vesk::test
