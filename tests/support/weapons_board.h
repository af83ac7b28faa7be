#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/modes/weapons.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

// A runtime on a synthetic board with a weapon set: the game in play with
// shots live, the seats' player records playing with the handgun loaded,
// and the sound commands the runtime passes on kept in `cues`.
struct WeaponsBoard : RuntimeBoard {
  static constexpr std::uint32_t kMode = 0x51F494, kShotsLive = 0x51F5F0;
  game::Weapons& w = rt.weapons;
  std::vector<std::uint32_t> cues;

  explicit WeaponsBoard(game::Weapons::Mode mode = game::Weapons::Mode::Survival) {
    game::loadWeapons("", nullptr);
    rt.cueLog = &cues;
    mem.set16(kMode, 4);
    mem.set32(kShotsLive, 1);
    for (int s = 0; s < 4; ++s) {
      mem.set32(record(s), 5);
      mem.set32(record(s) + 0x0C, 3);
      mem.set8(record(s) + 0x3D, 6);
    }
    w.begin(rt, mode);
    w.active = true;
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
