/*
 * Sends a join press either straight to the runtime or, online, into a JoinRequests flag. Repeated
 * presses before the flag is read count as one.
 */
#include "game/session/seat_join.h"

#include "game/runtime/runtime.h"

namespace vesk::game {

void seatJoin(Runtime& rt, const JoinContext& net, JoinRequests& requests, int seat) {
  if (!net.online) {
    rt.player_join(seat);
  } else if (seat == 1 && rt.coop4_on()) {
    requests.secondSeat = true;
  } else {
    // Online, a seat other than 1 ends here, and so does seat 1 outside four-seat co-op.
    requests.local = true;
  }
}

// Unlike seatJoin, this asks for the second seat only if this computer has one.
void keyStartJoin(Runtime& rt, const JoinContext& net, JoinRequests& requests) {
  if (!net.online)
    rt.player_join(1);
  else if (rt.coop4_on() && net.secondLocalSeat)
    requests.secondSeat = true;
  else
    requests.local = true;
}

void joinDropContinue(JoinRequests& requests, bool hostDropWaiting,
                      const std::function<void()>& dropContinue) {
  if (!hostDropWaiting || !requests.local) return;
  // Cleared first, so the press is used up and does not also go out as a join.
  requests.local = false;
  if (dropContinue) dropContinue();
}

std::function<void(int seat)> seatJoinCallback(Runtime& rt, const JoinContext& net,
                                               JoinRequests& requests) {
  // Captures references: all three objects must outlive the callback, and net is read at each
  // press.
  return [&rt, &net, &requests](int seat) { seatJoin(rt, net, requests, seat); };
}

}  // namespace vesk::game
