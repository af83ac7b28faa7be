#include "src/loop/seat_input.h"

#include <cmath>

#include "game/session/gun_rules.h"

namespace vesk {

int sourceSeat(int seat, bool soloSecondSeat) {
  return soloSecondSeat && seat < 2 ? 1 - seat : seat;
}

void seatInput(const game::GunState& gun, float x, float y, float halfW, bool atEdge, bool edgeReload,
               game::Runtime::GunInput& in) {
  in.onScreen = !atEdge && !gun.reload && std::abs(x) < halfW && std::abs(y) < 192;
  in.fire = gun.trigger || gun.reload || edgeReload;
  in.x = x;
  in.y = y;
  in.extra = gun.held && !gun.reload;
}

void autoReloadSeats(game::Runtime& rt, bool on, const std::function<bool(int)>& wanted,
                     std::array<int, 4>& reloads) {
  rt.autoReload = on;
  if (!on) return;
  const auto reload = [&rt, &reloads](int seat) {
    game::Runtime::GunInput& in = rt.gunInput[static_cast<std::size_t>(seat)];
    in.fire = 1;
    in.onScreen = 0;
    ++reloads[static_cast<std::size_t>(seat)];
  };
  // The first seat waits while its left VR gun has a reload pending: that
  // frame's pull belongs to the left gun.
  bool firstReloaded = false;
  for (int seat = 0; seat < rt.seat_count(); ++seat) {
    if ((seat == 0 && rt.vrLeftPending) || !wanted(seat)) continue;
    reload(seat);
    firstReloaded = firstReloaded || seat == 0;
  }
  // With two VR pistols the left gun, empty on its reload prompt, reloads
  // in a frame of its own: the pull goes to its magazine. A weapon of the
  // extra modes in the hand keeps its own magazine.
  if (rt.vrDual && !rt.vrLeftPending && !firstReloaded && rt.vrLeftRounds == 0 && rt.vrLeftExtra != 0 &&
      rt.fullRoundsOverride[0] == 0 && game::gun::reloadsOffered(rt) &&
      rt.mem.u32(rt.seat_record(0) + game::gun::kState) == game::gun::kInPlay) {
    rt.vrLeftPending = true;
    reload(0);
  }
}

}  // namespace vesk
