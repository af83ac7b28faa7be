// The network step of an online game's tick: a host that waits for players
// who left goes on without them at a seat's join request, the test switch
// that closes the window at a frame, the two online input tests (key aim and
// the second seat's edge reload), and this computer's input for the network
// frame gathered by the input provider and handed to the online game, which
// says whether the tick's game frame may run.
#pragma once

#include <cstdint>
#include <cstdio>

#include "src/loop/online_input.h"

namespace vesk {
namespace game {
class Pads;
class Runtime;
}  // namespace game
struct LoopHooks;
struct MainLoop;
struct PadSession;
class OnlineGame;

struct OnlineTick {
  std::uint64_t quitAt = 0;  // VESK_NET_QUIT_AT: the game frame the window closes at; 0 never
  // VESK_NET_EDGE_TEST: the network frame the second seat's edge-reload
  // test runs until; -1 off.
  std::int64_t edgeTestEnd = -1;
  // VESK_NET_KEYAIM_TEST: the key-aim test's first and last network frames;
  // -1 off.
  std::int64_t keyAimStart = -1, keyAimEnd = -1;

  // True when the tick's game frame runs: this computer's input went out
  // and every input of the frame is in; false while the game waits for the
  // other computers or after the online game ended.
  bool step(MainLoop& l, OnlineGame& net, game::Pads& pads);

 private:
  // The key-aim test's step of a network frame: player 2's first Aim Left
  // key pressed at its start and let go 60 frames later, player 2's gun
  // input printed at its start and 90 frames later.
  void keyAimStep(MainLoop& l, std::int64_t frame);
  // At a test's end: the online game settles (at most 3000 ms) and the run
  // ends.
  static void endTest(MainLoop& l, OnlineGame& net);
};

// "NET KEYAIM: frame %lld player 2 gun x=%.3f y=%.3f on_screen=%d": player
// 2's gun input in the runtime at a network frame.
void netKeyAimPrint(std::FILE* out, const game::Runtime& rt, std::int64_t frame);

// VESK_NET_KEYAIM_TEST's "start:end"; false (the test off) for any other
// text.
bool keyAimFrames(const char* text, std::int64_t& start, std::int64_t& end);

// The online games' network step of each tick, over the session's pads.
void installOnlineTick(PadSession& pads, LoopHooks& hooks);

}  // namespace vesk
