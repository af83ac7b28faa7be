/*
 * Makes the session's run on first need and ties it to the menus and the game start through three
 * hooks. The hooks capture the wiring by reference and look up its loop on each call, so they can
 * be installed before a loop exists. Until then they report no work, return an empty text or do
 * nothing.
 */
#include "src/preview_wiring.h"

#include <SDL3/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "render/renderer.h"
#include "src/arcade_choice.h"
#include "src/frontend_wiring.h"
#include "src/loop_hooks.h"
#include "src/main_loop.h"
#include "src/menu_pass.h"
#include "src/preview_run.h"
#include "src/session.h"
#include "src/settings_pictures.h"

namespace vesk {
namespace {

// The run of one session, kept by the session, which drops it while its GL
// context lives.
struct PreviewPart : SessionPart {
  explicit PreviewPart(PreviewHooks hooks) : run(std::move(hooks)) {}
  PreviewRun run;
};

std::unique_ptr<PreviewPart> makePreviews(Startup& s) {
  PreviewHooks h;
  // The run keeps a reference to the start-up record, which must therefore outlive it.
  h.chooseArcadeRoms = std::bind_front(chooseArcadePaths, std::ref(s));
  h.nowNs = [] { return SDL_GetTicksNS(); };
  h.readBack = [](int width, int height) { return Renderer::readBack(width, height); };
  return std::make_unique<PreviewPart>(std::move(h));
}

}  // namespace

PreviewRun* previewRunOf(Session& session) {
  SessionPart* part = session.previewRun.get();
  // The cast is unchecked, so session.previewRun may hold nothing but a PreviewPart.
  return part ? &static_cast<PreviewPart*>(part)->run : nullptr;
}

void installPreviewPass(MenuPassHooks& hooks, FrontendWiring& wiring, LoopHooks& loop) {
  FrontPassHooks& front = hooks.front;
  front.settingsPictures = [&wiring] {
    MainLoop* l = wiring.loop;
    if (!l || !wiring.frontend) return false;
    // Made once and then reused; the inputs below are refreshed on each call, so the run follows a
    // changed settings folder or a rebuilt front end.
    if (!l->w.previewRun) l->w.previewRun = makePreviews(l->s);
    PreviewRun& run = *previewRunOf(l->w);
    run.in.settings = &l->s.settings;
    run.in.frontendBuilt = l->frontendBuilt;
    run.in.pcUsable = wiring.pcPassed;
    run.in.folder = previewsFolder(l->s.settingsFolder);
    const bool busy = run.settingsPictures();
    wiring.pictures.generation = run.made();
    return busy;
  };
  front.settingsPicturesReport = [&wiring] {
    PreviewRun* run = wiring.loop ? previewRunOf(wiring.loop->w) : nullptr;
    return run ? run->report() : std::string();
  };
  // A game from the menus takes the one view slot.
  loop.start.releasePreviewWorld = [&wiring] {
    if (PreviewRun* run = wiring.loop ? previewRunOf(wiring.loop->w) : nullptr) run->releasePreviewWorld();
  };
}

}  // namespace vesk
