/*
 * Makes one network step of an online game per call, after dealing with a join request during a
 * wait for dropped players and with the switch that closes the window at a set frame. The input
 * provider is built anew from the loop's state in each call and handed to the online game as a
 * callback. The tick object is shared with the installed hook, so its quit frame lasts between
 * calls.
 */
#include "src/online_tick.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <memory>

#include "game/modes/weapon_defs.h"
#include "game/modes/weapons.h"
#include "game/runtime/runtime.h"
#include "src/main_loop.h"
#include "src/pad_session.h"
#include "src/run_options.h"

namespace vesk {

bool OnlineTick::step(MainLoop& l, OnlineGame& net, game::Pads& pads) {
  game::Runtime& rt = *l.game.runtime;
  // A seat's Start while the host waits for players who left: the game goes
  // on without them, and the request joins nobody.
  if (net.dropWaiting() && (l.joins.local || l.joins.secondSeat)) {
    // Both requests are cleared before the provider below is given l.joins, so it does not see
    // them as joins.
    l.joins.local = l.joins.secondSeat = false;
    net.dropContinue();
  }
  if (quitAt != 0 && rt.frameNumber >= quitAt) {
    // Zero turns the switch off, so later frames past the mark push no second quit event.
    quitAt = 0;
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    SDL_PushEvent(&quit);
    std::printf("frame %llu: VESK_NET_QUIT_AT: the window is closed\n", static_cast<unsigned long long>(rt.frameNumber));
    std::fflush(stdout);
  }
  const OnlineWeapons weapons{
      .exists = [](game::Runtime& r) { return r.weapons.mode != game::Weapons::Mode::Off; },
      .running = [](game::Runtime& r) { return r.weaponsOn != 0; },
      .lightGunOption = [] { return game::weaponOptions().autoBestLightGun; },
  };
  OnlineInput provider{.autofire = l.s.run.autofire,
                       .rt = rt,
                       .online = net,
                       .joins = l.s.run.startAt,
                       .aimKeys = l.aimKeys,
                       .settings = l.s.settings,
                       .width = l.windowWidth,
                       .height = l.windowHeight,
                       .guns = l.guns,
                       .crt = l.crt,
                       .starts = l.joins,
                       .pads = pads,
                       .pauseOpen = l.pause.open,
                       .lightGuns = l.lightGuns,
                       .weapons = weapons,
                       .team = {l.s.boot.team.get(), l.s.boot.teamMask},
                       .bugs4Before = startSwitches().bugs4Before,
                       .reloads = l.reloads,
                       .state = l.onlineInput,
                       .nowMs = l.clock.now() / 1'000'000};
  // The lambda refers to the local provider, so it is valid only while this call runs. A result of
  // 0 lets the game frame run.
  return net.step(rt, [&provider] { return provider(); }, 0) == 0;
}

void installOnlineTick(PadSession& pads, LoopHooks& hooks) {
  auto tick = std::make_shared<OnlineTick>();
  tick->quitAt = startSwitches().netQuitAt;
  // The lambda owns a share of the tick, but holds the pads by reference, so they must outlive the
  // hook.
  hooks.game.onlineStep = [&pads, tick](MainLoop& l, OnlineGame& net) { return tick->step(l, net, pads.pads); };
}

}  // namespace vesk
