// The Keys & Buttons page in the session: its opening on the settings list
// page with a hook record of its own, the menu events handed to the one
// binding capture while it runs, and the page rebuilt so that its countdown
// moves. A changed binding is applied and saved once, when the capture's
// change count moves; leaving the page stops the capture.
#include <SDL3/SDL.h>

#include "game/input/bind_capture.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/pad_session.h"

namespace vesk {
namespace {

constexpr int kControlsPage = 2;
constexpr const char* kBindTitle = "Keys & Buttons";
// While a capture runs the page is rebuilt at least this often (ms).
constexpr std::uint64_t kBindRefreshMs = 250;

}  // namespace

void FrontendWiring::bindKeyPages(MainLoop& l) {
  if (!pads) return;
  game::LaunchConfig& edited = l.w.setupSettings;
  game::Pads& p = pads->pads;
  bindPageHooks = {};
  bindPageHooks.commit = hooks.commit;
  bindPageHooks.openBindPageFor = [this](int player) { bindPage(player); };
  bindPageHooks.defaultBinds = [&p](int player) { return p.defaultBinds(player); };
  bindPageHooks.padPromptStyle = [&p](int player) { return p.promptStyle(player); };
  bindPageHooks.configurePads = [&p, &edited] { p.configure(edited); };
  hooks.openBindPage = [this] { bindPage(0); };
  // The style whose buttons the controls rows show: the legend's while it
  // is held to one, else the pad of the first player who has one.
  hooks.promptStyle = [this, &p] {
    if (frontend && frontend->promptsLocked && frontend->promptStyle > 0) return frontend->promptStyle;
    for (int seat = 0; seat < 4; ++seat)
      if (p.padOf(seat) != 0) return p.promptStyle(seat);
    return 0;
  };
}

bool FrontendWiring::showsBindPage() const {
  return frontend && frontend->pageId == game::Frontend::kSettingsList &&
         frontend->rowsTitle == kBindTitle;
}

void FrontendWiring::bindPage(int player) {
  game::LaunchConfig& edited = loop->w.setupSettings;
  game::BindCapture& capture = pads->capture;
  pads->pads.configure(edited);
  openList(game::menuBindRows(player, edited, capture, bindPageHooks), kBindTitle, -1,
           [this, &capture] {
             capture.cancel("");
             capture.message.clear();
             openCategory(kControlsPage);
           });
}

bool FrontendWiring::bindEvent(const SDL_Event& e) {
  if (!pads || !loaded || !loop) return false;
  game::BindCapture& capture = pads->capture;
  if (capture.player < 0) return false;
  game::LaunchConfig& edited = loop->w.setupSettings;
  game::Pads& p = pads->pads;
  const int q = capture.player;
  // The capture's time limit was set on SDL's ticks by the row that began it.
  const bool used = capture.event(e, edited.keyBinds, edited.padBinds[static_cast<std::size_t>(q)],
                                  p.defaultBinds(q), p.promptStyle(q), SDL_GetTicks());
  if (capture.changes != bindSaved) {
    bindSaved = capture.changes;
    hooks.commit();
    p.configure(edited);
  }
  if (showsBindPage()) frontend->screenExtras();
  return used;
}

void FrontendWiring::bindRefresh() {
  if (!pads || !loaded || !loop) return;
  game::BindCapture& capture = pads->capture;
  if (capture.player < 0) return;
  if (!showsBindPage()) {
    capture.cancel("");
    return;
  }
  const bool ended = capture.tick(SDL_GetTicks());
  const std::uint64_t now = loop->clock.now() / 1'000'000;
  if (ended || now - bindRefreshedAt >= kBindRefreshMs) {
    bindRefreshedAt = now;
    frontend->screenExtras();
  }
}

}  // namespace vesk
