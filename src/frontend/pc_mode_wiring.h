// The PC Mode page and the Character Select in the session: the menu
// pass's requests that read and preset the page's picks, open the
// Character Select and take its end, the seats' keys and pads while the
// four-panel page shows, and the scripted PC Mode openings.
#pragma once

namespace vesk {
struct FrontendWiring;
struct MenuPass;
struct MenuPassHooks;

void installPcModePass(MenuPass& menus, MenuPassHooks& hooks, FrontendWiring& wiring);

}  // namespace vesk
