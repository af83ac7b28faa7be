// The one way every input device makes a player join: offline the runtime
// joins the seat at once; online the press becomes a request that this
// computer's input carries to the others.
#pragma once

#include <functional>

namespace vesk::game {

class Runtime;

// Join requests of this computer in an online game, read by the online
// input provider.
struct JoinRequests {
  bool local = false;       // this computer's player joins or continues
  bool secondSeat = false;  // its second seat joins (four-seat co-op)
};

// What the seat join needs of the online game; `online` false offline.
struct JoinContext {
  bool online = false;
  bool secondLocalSeat = false;  // the online game gives this computer a second seat
};

// A device's join press for a seat.
void seatJoin(Runtime& rt, const JoinContext& net, JoinRequests& requests, int seat);
// A start key of the keyboard, which belongs to the second seat offline.
void keyStartJoin(Runtime& rt, const JoinContext& net, JoinRequests& requests);
// Once a tick online: while the host waits after computers left, a raised
// local join request is taken as the host's word to go on without them.
void joinDropContinue(JoinRequests& requests, bool hostDropWaiting,
                      const std::function<void()>& dropContinue);

// The callback that the pads, the light guns and the Wii Remotes share.
std::function<void(int seat)> seatJoinCallback(Runtime& rt, const JoinContext& net,
                                               JoinRequests& requests);

}  // namespace vesk::game
