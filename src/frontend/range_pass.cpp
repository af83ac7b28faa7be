/*
 * Feeds the front end's firing range from the menu pass and answers the pass's questions about it.
 * The callbacks look up the loop and the front end through the wiring at each call, since either
 * may be null, and then do nothing or give a neutral answer such as false or 0.
 */
#include "src/frontend/range_pass.h"

#include <algorithm>
#include <array>

#include "game/frontend/frontend.h"
#include "game/settings/launch_config.h"
#include "src/frontend/frontend_session.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_pass.h"

namespace vesk {
namespace {

constexpr int kMouseInput = 0, kGunInput = 3;

bool pointerInput(int input) { return input == kMouseInput || input == kGunInput; }

}  // namespace

int rangePointerSeat(const game::LaunchConfig& settings) {
  // Seat 0 also stands for both and for neither: inputs 0 and 3 give 0, inputs 1 and 0 give 1.
  return !pointerInput(settings.p1input) && pointerInput(settings.p2input) ? 1 : 0;
}

void rangeView(MenuView& view, const game::Frontend& f) {
  view.firingRange = f.rangeOn;
  view.rangeKeys = f.rangeOn && f.rangeLive();
}

void installRangePass(MenuPass& menus, MenuPassHooks& hooks, FrontendWiring& wiring,
                      const MenuPicture& picture) {
  RangeHooks& range = hooks.range;
  range.keyboardDrives = [&menus] { return menus.events.range.on; };
  // A seat aims by keys when any of its four aim actions has a key.
  range.aimBound = [&wiring](int seat) {
    if (!wiring.loop || seat < 0 || seat > 3) return false;
    const auto& keys = wiring.loop->w.setupSettings.keyBinds[static_cast<std::size_t>(seat)].keys;
    // The aim actions are the first four of keys, each with two bindings where 0 is unbound.
    return std::any_of(keys.begin(), keys.begin() + 4,
                       [](const auto& action) { return action[0] != 0 || action[1] != 0; });
  };
  range.hits = [&wiring](int seat) {
    return wiring.frontend && seat >= 0 && seat < 4 ? wiring.frontend->rangeHits[seat] : 0;
  };
  // Window points to the front end's canvas units.
  range.toCanvas = [&wiring, &picture](float& x, float& y) {
    if (!wiring.loop || !wiring.frontend) return;
    const MenuView v = menuView(*wiring.loop, wiring, picture);
    // Without a positive scale the point stays as it was. With scale 2 and offsetX 100, a window x
    // of 500 becomes 200.
    if (v.scale <= 0) return;
    x = (x - v.offsetX) / v.scale;
    y = (y - v.offsetY) / v.scale;
  };
  hooks.front.rangeInput = [&menus, &wiring](const std::array<RangeInput, 4>& in) {
    if (!wiring.frontend) return;
    game::Frontend& f = *wiring.frontend;
    for (std::size_t seat = 0; seat < in.size(); ++seat)
      f.rangeIn[seat] = {in[seat].active, in[seat].x, in[seat].y, in[seat].fire};
    f.rangeKeys = menus.events.range.on;
    if (wiring.loop) {
      const game::LaunchConfig& edited = wiring.loop->w.setupSettings;
      f.rangeFlash = edited.teamflash;
      f.rangeMouseSeat = rangePointerSeat(edited);
    }
  };
  // The keyboard aim reads the bindings being edited.
  hooks.menu.editedKeys = [&wiring]() -> const game::KeyBinds* {
    return wiring.loop ? wiring.loop->w.setupSettings.keyBinds.data() : nullptr;
  };
}

}  // namespace vesk
