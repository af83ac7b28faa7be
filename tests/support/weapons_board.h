#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/modes/weapons.h"
#include "game/runtime/mode_steps.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

// A runtime's game in play with the weapon set out: shots live and the
// seats' player records playing with the handgun loaded.
inline void weaponsInPlay(game::Runtime& rt, game::Weapons::Mode mode) {
  constexpr std::uint32_t kMode = 0x51F494, kShotsLive = 0x51F5F0;
  game::loadWeapons("", nullptr);
  rt.mem.set16(kMode, 4);
  rt.mem.set32(kShotsLive, 1);
  for (int s = 0; s < 4; ++s) {
    rt.mem.set32(rt.seat_record(s), 5);
    rt.mem.set32(rt.seat_record(s) + 0x0C, 3);
    rt.mem.set8(rt.seat_record(s) + 0x3D, 6);
  }
  rt.weapons.begin(rt, mode);
  rt.weapons.active = true;
}

// The shots that a seat with the SMG in hand fires over `ticks` game
// ticks, `input(tick)` writing each tick's gun input before the game reads
// it (the extra modes first, as the game logic's input step does).
template <class Input>
int smgShots(game::Runtime& rt, int seat, int ticks, Input input) {
  constexpr int kSmg = 1;
  rt.weapons.give(rt, seat, kSmg);
  rt.weapons.select(rt, seat, kSmg);
  for (int tick = 0; tick < ticks; ++tick) {
    input(tick);
    game::modes::gunInput(rt, seat);
    ++rt.frameNumber;
  }
  return rt.weapons.seats[static_cast<std::size_t>(seat)].shots[kSmg];
}

// A runtime on a synthetic board with a weapon set (`weaponsInPlay`), and
// the sound commands the runtime passes on kept in `cues`.
struct WeaponsBoard : RuntimeBoard {
  static constexpr std::uint32_t kMode = 0x51F494, kShotsLive = 0x51F5F0;
  game::Weapons& w = rt.weapons;
  std::vector<std::uint32_t> cues;

  explicit WeaponsBoard(game::Weapons::Mode mode = game::Weapons::Mode::Survival) {
    rt.cueLog = &cues;
    weaponsInPlay(rt, mode);
    logged.clear();
  }
  std::uint32_t record(int seat) const { return rt.seat_record(seat); }
  int bullets(int seat) { return mem.u8(record(seat) + 0x3D); }
  int emptyFlag(int seat) { return mem.u8(record(seat) + 0x3E); }
  void setBullets(int seat, int n) { mem.set8(record(seat) + 0x3D, static_cast<std::uint8_t>(n)); }
  game::Weapons::Seat& seat(int s) { return w.seats[static_cast<std::size_t>(s)]; }
  // Gives a seat a weapon and puts it in hand.
  void hold(int s, int weapon) {
    w.give(rt, s, weapon);
    w.select(rt, s, weapon);
  }
  // One frame of a seat's gun: the weapon set sees the input, then the game
  // fires from the fire flag it left (a bullet gone per shot, the gun
  // filled to the magazine on an off-screen pull) and the frame ends.
  // True when the frame made a counted shot (with any weapon).
  bool frame(int s, bool press, bool held, bool onScreen = true, float x = 0, float y = 0) {
    std::uint8_t fire = press ? 1 : 0;
    const int shotsBefore = shotCount(s);
    w.gunInput(rt, s, fire, onScreen ? 1 : 0, held ? 1 : 0, x, y);
    if (fire && onScreen && bullets(s) > 0) setBullets(s, bullets(s) - 1);
    if (fire && !onScreen) setBullets(s, rt.fullRoundsOverride[static_cast<std::size_t>(s)]);
    lastFire = fire;
    w.afterFrame(rt);
    ++rt.frameNumber;
    return shotCount(s) != shotsBefore;
  }
  std::uint8_t lastFire = 0;
  int shotCount(int s) {
    int n = 0;
    for (int k : seat(s).shots) n += k;
    return n;
  }
};

}  // namespace vesk::test
