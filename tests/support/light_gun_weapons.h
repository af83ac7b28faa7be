#pragma once

#include <string>

#include "game/modes/weapon_defs.h"
#include "game/modes/weapons.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "port/layout.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// A data root whose weapons.ini sets only the light-gun option, and a weapon
// set begun from it over a game in play: seat 0 playing with the handgun in
// hand and a loaded SMG, the better weapon, that it owns.
struct LightGunWeapons {
  static constexpr int kSmg = 1;
  TempDir data;
  game::Runtime& rt;

  LightGunWeapons(game::Runtime& runtime, game::Weapons::Mode mode, bool autoBest) : rt(runtime) {
    data.write("data/weapons.ini", std::string("[options]\nauto_best_light_gun = ") + (autoBest ? "1" : "0") + "\n");
    lang::setDataDirs({data.path().string()});
    rt.mem.set16(port::A::kMode, 4);
    rt.mem.set32(port::A::kShotsLive, 1);
    for (int s = 0; s < 4; ++s) {
      rt.mem.set32(rt.seat_record(s), 5);
      rt.mem.set8(rt.seat_record(s) + 0x3D, 6);
    }
    rt.weapons.begin(rt, mode);
    rt.weapons.active = true;
    rt.weapons.give(rt, 0, kSmg);
  }
  ~LightGunWeapons() {
    lang::setDataDirs({});
    game::loadWeapons("", nullptr);
  }
  int current() const { return rt.weapons.seats[0].current; }
};

}  // namespace vesk::test
