// The Light Guns page in the session: each player's row waits up to 10
// seconds for the trigger of a gun (or the click of a mouse) that is to be
// theirs, and the device taken is stored in the settings. While a row waits
// the page's keys and buttons are the wait's (Esc or the pad's east button
// cancel it); after a device was taken the menus miss its trigger's release.
// Time is the loop's clock, so the wait runs on whatever clock the loop has.
#include <utility>

#include "game/frontend/frontend.h"
#include "game/input/light_guns.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

constexpr const char* kGunPage = "Light Guns";
constexpr int kControlsPage = 2, kPlayers = 4;
constexpr std::uint64_t kWaitMs = 10'000;  // how long a row waits for a trigger
constexpr std::uint64_t kPaceMs = 250;     // the countdown's rebuilds while waiting
constexpr std::uint64_t kEatMs = 400;      // mouse buttons swallowed after an assignment

bool shown(const game::Frontend& f) {
  return f.pageId == game::Frontend::kSettingsList && f.rowsTitle == kGunPage;
}

bool mouseButton(const SDL_Event& e) {
  return e.type == SDL_EVENT_MOUSE_BUTTON_DOWN || e.type == SDL_EVENT_MOUSE_BUTTON_UP;
}

}  // namespace

void FrontendWiring::bindLightGunPage(MainLoop& l) {
  game::LaunchConfig& edited = l.w.setupSettings;
  game::LightGuns& guns = l.lightGuns;
  hooks.openLightGunPage = [this, &edited, &guns] {
    guns.configure(edited);
    guns.evdevPoll(true);  // opens the devices, so their state and errors are current
    openList(game::menuGunAssignRows(edited, hooks), kGunPage, -1, [this, &guns] {
      guns.assignSeat = -1;
      openCategory(kControlsPage);
    });
  };
  hooks.awaitGun = [this, &l, &edited, &guns](int player) {
    if (player < 0 || player >= kPlayers) return;
    guns.configure(edited);
    // What the devices did before the wait (the click that chose this row
    // among it) is read now, so it is not taken for the trigger.
    guns.evdevPoll(true);
    guns.assignSeat = player;
    guns.lastAssignment = {};
    gunWait.since = gunWait.shownAt = l.clock.nowMs();
    frontend->screenExtras();
  };
  hooks.gunAwaited = [&guns] { return guns.assignSeat; };
  hooks.gunWaitSeconds = [this, &l] {
    const std::uint64_t seconds = (l.clock.nowMs() - gunWait.since) / 1000;
    return seconds >= kWaitMs / 1000 ? 0 : static_cast<int>(kWaitMs / 1000 - seconds);
  };
  hooks.gunConnected = [&guns](const std::string& device) { return guns.connected(device); };
  hooks.miceUnreadable = [&guns] { return guns.readError(); };
}

bool FrontendWiring::gunAssignEvent(const SDL_Event& e) {
  if (!loaded || !loop) return false;
  game::LightGuns& guns = loop->lightGuns;
  if (guns.assignSeat < 0)
    return mouseButton(e) && (guns.lastAssignment.seat >= 0 || loop->clock.nowMs() < gunWait.eatUntil);
  if ((e.type == SDL_EVENT_KEY_DOWN && e.key.key == SDLK_ESCAPE) ||
      (e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && e.gbutton.button == SDL_GAMEPAD_BUTTON_EAST)) {
    guns.assignSeat = -1;
    if (shown(*frontend)) frontend->screenExtras();
    return true;
  }
  switch (e.type) {
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
      return true;
    default:
      return false;
  }
}

void FrontendWiring::gunAssignRefresh() {
  if (!loaded || !loop) return;
  MainLoop& l = *loop;
  game::LightGuns& guns = l.lightGuns;
  game::Frontend& f = *frontend;
  // The menus do not read the devices otherwise: the trigger pull comes in
  // here.
  if (guns.assignSeat >= 0) guns.evdevPoll(true);
  const std::uint64_t now = l.clock.nowMs();
  if (guns.lastAssignment.seat >= 0) {
    const game::LightGuns::Assignment got = std::exchange(guns.lastAssignment, {});
    if (got.seat < kPlayers) {
      game::LaunchConfig& edited = l.w.setupSettings;
      // One device serves one player.
      for (int p = 0; p < kPlayers; ++p) {
        if (edited.gunDev[p] != got.key) continue;
        edited.gunDev[p].clear();
        edited.gunName[p].clear();
      }
      edited.gunDev[got.seat] = got.key;
      edited.gunName[got.seat] = got.name;
      hooks.commit();
      gunWait.eatUntil = now + kEatMs;
    }
    if (shown(f)) f.screenExtras();
    return;
  }
  if (guns.assignSeat < 0) return;
  if (shown(f) && now < gunWait.since + kWaitMs) {
    if (now >= gunWait.shownAt + kPaceMs) {
      gunWait.shownAt = now;
      f.screenExtras();
    }
    return;
  }
  guns.assignSeat = -1;
  if (shown(f)) f.screenExtras();
}

}  // namespace vesk
