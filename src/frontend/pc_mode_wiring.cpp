// The PC Mode page in the session. The front end only edits the seats'
// picks; the session opens the page with the players and computer
// teammates of the settings, turns its start into the PC Mode request
// (which takes the picks) and the Character Select's end into the request
// that carries on with the start it held back.
#include "src/frontend/pc_mode_wiring.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>

#include "game/frontend/frontend.h"
#include "game/settings/launch_config.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/loop/menu_glue.h"
#include "src/menus/menu_pass.h"
#include "src/menus/pad_session.h"
#include "src/menus/pc_mode_select.h"

namespace vesk {
namespace {

// The front end's seats as the seat input sees them.
class FrontendSeats final : public PcModeSeats {
 public:
  explicit FrontendSeats(game::Frontend& f) : f(f) {}
  bool picked(int seat) const override { return inRange(seat) && f.pcReady[seat] != 0; }
  bool cpuPlayed(int seat) const override { return inRange(seat) && f.pcCpu[seat] != 0; }
  void act(int seat, PcModeAction action) override { f.pcModeSeat(seat, action); }

 private:
  static bool inRange(int seat) { return seat >= 0 && seat < 4; }
  game::Frontend& f;
};

std::array<int, 4> picksOf(const game::Frontend& f) { return {f.pcPick[0], f.pcPick[1], f.pcPick[2], f.pcPick[3]}; }

}  // namespace

void FrontendWiring::bindPcMode(MainLoop& l) {
  game::Frontend& f = *frontend;
  const game::LaunchConfig& edited = l.w.setupSettings;
  // Seats 2 to 4 are the computer's when the players page made them so;
  // an online game has two seats, both people.
  f.openPcMode = [&l, &f, &edited] {
    const bool online = l.online();
    const bool cpu[4] = {false, !online && edited.bots[1] > 0, !online && edited.bots[2] > 0,
                         !online && edited.bots[3] > 0};
    f.pcModeOpen(online ? 2 : edited.players, cpu, static_cast<unsigned>(SDL_GetTicks()));
  };
  f.onPcModeStart = [this] { asks.request = kStartPcMode; };
  f.openPcModePage = [&f] { f.screenPcMode(); };
}

void installPcModePass(MenuPass& menus, MenuPassHooks& hooks, FrontendWiring& wiring) {
  RequestHooks& requests = hooks.requests;
  requests.pcModeTakePicks = [&wiring](std::array<int, 4>& chars, std::uint32_t& cpuSeats) {
    const game::Frontend& f = *wiring.frontend;
    PcModePage page;
    page.seats = f.pcPanels;
    page.picks = picksOf(f);
    for (int seat = 1; seat < 4; ++seat) page.computer[static_cast<std::size_t>(seat - 1)] = f.pcCpu[seat] != 0;
    pcModeTakePicks(page, chars, cpuSeats);
  };
  requests.picks = [&wiring] { return picksOf(*wiring.frontend); };
  requests.setPicks = [&wiring](const std::array<int, 4>& chosen) {
    std::copy(chosen.begin(), chosen.end(), wiring.frontend->pcPick);
  };
  // The Character Select's end goes back to the request it held back, with
  // the picks or the arcade's characters.
  requests.charSelectOpen = [&menus, &wiring](int players) {
    game::Frontend& f = *wiring.frontend;
    f.onCharSelectStart = [&menus, &wiring](bool defaults) {
      menus.requests.charSelectDone(wiring.asks, defaults, picksOf(*wiring.frontend));
    };
    f.charSelectOpen(players);
  };
  requests.saveCharPick = [&wiring](const std::string& characters) {
    MainLoop& l = *wiring.loop;
    l.s.settings.characters = characters;
    l.w.setupSettings.characters = characters;
    l.w.setupSettings.save(l.s.settingsFolder + "launcher.ini");
  };

  hooks.menu.pcModeSelectEvent = [&wiring](const SDL_Event& e) {
    if (!wiring.frontend || !wiring.loop || !wiring.pads) return false;
    FrontendSeats seats(*wiring.frontend);
    return pcModeSelectEvent(e, wiring.loop->w.setupSettings, wiring.pads->pads, seats);
  };

  hooks.scripts.openPcMode = [&wiring](const std::array<int, 4>& chars, int players) {
    if (!wiring.frontend) return;
    std::copy(chars.begin(), chars.end(), wiring.frontend->pcPick);
    wiring.frontend->pcModeOpen(players, nullptr, static_cast<unsigned>(SDL_GetTicks()));
  };
  hooks.scripts.pcModeChars = [&wiring](int a, int b) {
    if (!wiring.frontend) return;
    game::Frontend& f = *wiring.frontend;
    f.pcPick[0] = a;
    f.pcPick[1] = b;
    f.pcPanels = 2;
    f.charSelectMode = 0;
  };
}

}  // namespace vesk
