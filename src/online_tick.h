// The network step of an online game's tick: a host that waits for players
// who left goes on without them at a seat's join request, the test switch
// that closes the window at a frame, and this computer's input for the
// network frame gathered by the input provider and handed to the online
// game, which says whether the tick's game frame may run.
#pragma once

#include <cstdint>

#include "src/online_input.h"

namespace vesk {
namespace game {
class Pads;
}  // namespace game
struct LoopHooks;
struct MainLoop;
struct PadSession;
class OnlineGame;

struct OnlineTick {
  std::uint64_t quitAt = 0;  // VESK_NET_QUIT_AT: the game frame the window closes at; 0 never

  // True when the tick's game frame runs: this computer's input went out
  // and every input of the frame is in; false while the game waits for the
  // other computers or after the online game ended.
  bool step(MainLoop& l, OnlineGame& net, game::Pads& pads);
};

// The online games' network step of each tick, over the session's pads.
void installOnlineTick(PadSession& pads, LoopHooks& hooks);

}  // namespace vesk
