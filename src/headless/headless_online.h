// What a headless run does differently while an online game runs: the run
// ends at the online frame limit or when this computer leaves, the input
// comes from the online step (autofire's input for this computer's seats,
// exchanged with the other computers, waiting while they are behind), the
// key-aim test's lines, the settle points and the PC Mode lines.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "src/loop/online_input.h"

namespace vesk {
namespace game {
class Runtime;
}
struct HeadlessRun;
class OnlineGame;

class HeadlessOnline {
 public:
  // The key-aim test's frames of a "%lld:%lld" text; both -1 unless it
  // gives two numbers.
  static std::array<long long, 2> keyAimFrames(const char* text);

  // The online frame limit has been reached.
  static bool limitReached(const HeadlessRun& run);
  // VESK_NET_QUIT_AT's frame has come: the line, the goodbye and true (the
  // run ends).
  static bool leaves(const HeadlessRun& run, int i, std::FILE* out);
  // Settles the online game unless every played frame is confirmed.
  static void settle(const HeadlessRun& run, game::Runtime& rt);

  // The online step before the tick, the automatic reloads of this
  // computer's seats counted in `reloads`: true when the tick may run;
  // false when the online game stopped or went silent, its line printed
  // (the run ends).
  bool step(const HeadlessRun& run, game::Runtime& rt, int i, std::FILE* out, std::array<int, 4>& reloads);
  // After each tick in PC Mode: the seats' characters, the credits and the
  // seats' player states when they change.
  void pcModeLines(game::Runtime& rt, std::FILE* out);

 private:
  std::string shownPause;
  OnlineInputState input;
  bool keyAimRead = false;
  std::array<long long, 2> keyAim{-1, -1};
  std::array<int, 4> characters{-1, -1, -1, -1}, states{-1, -1, -1, -1};
  int credits = -1;
};

}  // namespace vesk
