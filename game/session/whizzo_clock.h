// The fast-play mode's tick clock: every game tick is worth 42 units at
// normal speed and fewer in Whizzo Mode, by level and by the phase of play;
// the tick schedule advances by the units, so fewer units run the game
// faster. One clock for the process.
#pragma once

#include <array>
#include <cstdint>

namespace vesk::game {

// 0 not in play (menus, cut-scenes, a chapter's end), 1 play, 2 a boss
// fight, 3 the last chapter's final boss.
enum WhizzoPhase { kWhizzoNormal, kWhizzoPlay, kWhizzoBoss, kWhizzoMagician };

struct WhizzoClock {
  int level = 0;  // 0 off, 1 frenzy, 2 overkill, 3 nightmare
  std::uint64_t units = 0;
  std::array<std::uint64_t, 4> phaseTicks{}, phaseUnits{};
  std::uint64_t carry = 0;  // the schedule's remainder, from tick to tick
  int lastPhase = 0;
  std::array<std::uint64_t, 4> displayNs{};  // time shown in each phase

  // The units of one tick in the phase, counted.
  std::uint16_t account(int phase);
  // The units of a tick at a level and phase, counting nothing.
  static std::uint16_t unitsOf(int level, int phase);
};

extern WhizzoClock gWhizzo;

// The rate number of a tick at a level and phase: 20 at normal speed, more
// is faster. The typing mode's typist and the headless runs scale by it too.
int whizzoRate(int level, int phase);

class Runtime;
// The phase of play the running game is in, from its work memory: play
// only while the players are in the game's own play with nothing shown over
// it; a boss fight; the last chapter's final boss.
int whizzoPhase(Runtime& runtime);

}  // namespace vesk::game
