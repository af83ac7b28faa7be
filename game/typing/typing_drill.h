// The simulated typists: the scripted typist of the typing mode's scripted
// runs, which plays a typing game with a set speed, accuracy and
// keyboard-neighbour typos, and the simpler typist of the practice drill.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>

namespace vesk::game {

class Runtime;
class Typing;

// The key next to ch on its keyboard row, to the left for an even r and to
// the right for an odd one (the one neighbour at a row's end); a character
// on no letter row gives 'a' + r mod 26.
char typoOf(char ch, std::uint64_t r);

class Typist {
 public:
  Typist(std::uint64_t seed, float wpm, float accuracy);
  // One game tick: in play, chooses a word box, waits a human-like time and
  // sends its next letter (or Escape for a word left without its box).
  void tick(Runtime& runtime, const Typing& typing, double ms, const std::function<void(std::uint32_t)>& press);

  std::mt19937_64 rng;
  float wpm, accuracy;
  double keyTimer = 0, clockMs = 0;
  std::uint64_t pauseUntil = 0, ticks = 0;
  std::map<std::uint32_t, double> seen;  // box id -> clock when first seen
  double stuckSince = -1;                // -1: no word is stuck
};

// The practice drill's typist: types the word farthest along (an urgent one
// first) at the speed given, with right-hand neighbour typos.
struct QwelDrillTypist {
  std::mt19937_64 rng;
  float wpm = 70, accuracy = 0.95f;
  std::map<std::uint32_t, std::uint32_t> firstCall;  // box id -> call when first seen
  double budget = 0;                                 // keys it may send
  std::uint32_t calls = 0;

  // The key to type in this drill tick; 0 for none.
  std::uint32_t next(const Typing& typing);
};

}  // namespace vesk::game
