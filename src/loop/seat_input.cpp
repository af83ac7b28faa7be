#include "src/loop/seat_input.h"

#include <cmath>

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
  for (int seat = 0; seat < rt.seat_count(); ++seat) {
    if (!wanted(seat)) continue;
    game::Runtime::GunInput& in = rt.gunInput[static_cast<std::size_t>(seat)];
    in.fire = 1;
    in.onScreen = 0;
    ++reloads[static_cast<std::size_t>(seat)];
  }
}

}  // namespace vesk
