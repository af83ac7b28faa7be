// Routines of the player and camera logic that the core's play flow and
// chapter set-up call: the HUD's sprite banks and the camera reset.
#include <utility>

#include "port/game.h"

namespace vesk::port {

template <class L>
void Game<L>::hud_sprites_load() {
  constexpr std::pair<I, I> kHud[] = {{26, 14}, {31, 20}, {29, 168}, {30, 183},
                                      {32, 16}, {4, 40},  {76, 625}, {55, 54}};
  for (auto [bank, set] : kHud) sprite_bank_load(bank, set);
  if (text_region() != 0)
    sprite_bank_load(79, 621);
  else
    sprite_bank_load(56, 55);
  sprite_bank_load(25, 263);
  sprite_draw_anim(0x1002000, 1, 0, 0, 0, 162);
  mem.set8(L::kShotState, 0);
}

template <class L>
void Game<L>::camera_reset() {
  for (U k = 0; k < 6; ++k) mem.set32(L::kCameraPosition + 4 * k, 0);
  mem.setf32(L::kDefaultFloor, 0.0f);
  camera_mode_routine_clear();
}

template void Game<A>::hud_sprites_load();
template void Game<A>::camera_reset();

}  // namespace vesk::port
