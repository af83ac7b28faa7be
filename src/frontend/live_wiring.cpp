#include "src/frontend/live_wiring.h"

#include <SDL3/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "assets/texture_packs.h"
#include "game/frontend/frontend.h"
#include "game/session/session_helpers.h"
#include "src/start/arcade_choice.h"
#include "src/start/world_choices.h"
#include "src/frontend/frontend_wiring.h"
#include "src/menus/gpu_class.h"
#include "src/menus/live_backdrop.h"
#include "src/menus/live_background.h"
#include "src/menus/live_stills.h"
#include "src/loop/game_start.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_pass.h"
#include "src/start/session.h"
#include "src/start/ticks.h"

namespace vesk {
namespace {

// The stills and the background of one run, made on the first menu frame
// and kept by the session, which drops them while its GL context lives.
struct LivePart : SessionPart {
  LivePart(StillNames names, LiveHooks hooks, LiveSwitches switches)
      : stills(std::move(names)), background(stills, std::move(hooks), std::move(switches)) {}
  LiveStills stills;
  LiveBackground background;
};

// The background shows what the menus' settings (the edited ones) would
// start, never what the last game, a cut-scene viewer or an online host
// left in the running ones.
std::unique_ptr<LivePart> makeLive(MainLoop& l, FrontendWiring& wiring) {
  Startup& s = l.s;
  LiveHooks h;
  h.chooseArcadeRoms = std::bind_front(chooseArcadePaths, std::ref(s));
  h.liveOn = [&l, &wiring] {
    return wiring.menuRate && gpuClassOfRenderer(*wiring.menuRate, startSettings(l).livebg, l.questVr());
  };
  h.nowNs = [] { return SDL_GetTicksNS(); };
  h.nowMs = [] { return SDL_GetTicks(); };
  h.tickPeriod = [&l] {
    const TickPeriod p = gameTickPeriod(startSettings(l).gamespeed, {});
    return p.numerator / p.divisor;
  };
  // The mix tag of the file names follows the identity shown, call by call.
  return std::make_unique<LivePart>(StillNames{s.settingsFolder, {}}, std::move(h),
                                    LiveSwitches::read(l.inputTest()));
}

// The background can be seen: no splash, and neither the gallery's nor the
// cut-scene page's own view covers it.
bool backgroundVisible(const FrontendWiring& wiring) {
  const game::Frontend& f = *wiring.frontend;
  if (f.splashStage >= 0) return false;
  const bool ownView = f.pageId == game::Frontend::kGallery || f.pageId == game::Frontend::kScenes;
  return !(ownView && wiring.gallery.gallery.isOpen);
}

}  // namespace

LiveBackground* liveBackgroundOf(Session& session) {
  SessionPart* part = session.liveBackground.get();
  return part ? &static_cast<LivePart*>(part)->background : nullptr;
}

void installLivePass(MenuPassHooks& hooks, FrontendWiring& wiring, LoopHooks& loop) {
  FrontPassHooks& front = hooks.front;
  // Before the front end draws: the background's frame (not over a paused
  // game), its picture handed to the front end's backdrop.
  front.draw = [&wiring, inner = std::move(front.draw)](MainLoop& l) {
    if (wiring.frontend && !l.overGame) {
      if (!l.w.liveBackground) l.w.liveBackground = makeLive(l, wiring);
      LiveBackground& bg = static_cast<LivePart&>(*l.w.liveBackground).background;
      const game::LaunchConfig& settings = startSettings(l);
      bg.in.settings = &settings;
      bg.in.rate = wiring.menuRate;
      bg.in.frontendBuilt = l.frontendBuilt;
      bg.in.pcUsable = wiring.pcPassed;
      bg.in.questMenus = questMenus(l.s);
      bg.in.bloodCode = game::bloodColour(settings, texturePacks());
      bg.liveBackground(backgroundVisible(wiring), l.width, l.height);
      liveBackdropInputs(bg.record, *wiring.frontend);
    }
    if (inner) inner(l);
  };
  const auto background = [&wiring] { return wiring.loop ? liveBackgroundOf(wiring.loop->w) : nullptr; };
  front.liveCapture = [background] { return background() && background()->captureRun(); };
  // The budget counts the frames that show the live pictures as the
  // background: not those of the gallery's or the cut-scene page's own view.
  front.liveCounts = [&wiring, background] {
    const LiveBackground* bg = background();
    return bg && bg->running() && bg->liveShown() && bg->record.texture != 0 && wiring.frontend &&
           backgroundVisible(wiring);
  };
  front.liveMs = [background] { return background() ? background()->mainMs : 0.0; };
  front.liveView = [background]() -> game::GameView* {
    LiveWorld* world = background() ? background()->world() : nullptr;
    return world ? world->view() : nullptr;
  };
  front.gpuSpike = [&wiring, background] {
    GpuSpikeView view;
    if (wiring.frontend) view.mix = wiring.frontend->liveFade;
    if (const LiveBackground* bg = background()) {
      view.slide = bg->slideshow().shown;
      view.previous = bg->slideshow().previous;
      view.live = bg->running();
      view.capture = bg->captureRun();
    }
    return view;
  };
  front.liveLoading = [background] { return background() && background()->loading(); };
  front.liveRunning = [background] { return background() && background()->running(); };
  front.liveShown = [background] { return background() && background()->liveShown(); };
  front.backgroundShown = [background] { return background() && background()->record.texture != 0; };
  // The menu performance line's look: how the remake layers are composed,
  // whether the live attract runs, and the models the menus show.
  front.perfHead = [&wiring, background] {
    MenuPerfLook look;
    look.cpuComposing = wiring.frontend && !wiring.frontend->layered;
    if (wiring.loop) {
      const MainLoop& l = *wiring.loop;
      look.pcModels = !liveIdentityOf(startSettings(l), wiring.pcPassed, questMenus(l.s), 0).pcFolder.empty();
    }
    if (const LiveBackground* bg = background()) {
      look.liveAttract = bg->running();
      look.livePictures = bg->pictures();
      if (const LiveWorld* world = bg->world()) look.gameFrame = world->frame();
    }
    return look;
  };
  // A game from the menus takes the one view slot: the background's world
  // and its targets go.
  loop.start.releaseLiveWorld = [background] {
    if (LiveBackground* bg = background()) bg->releaseLiveWorld(false);
  };
}

}  // namespace vesk
