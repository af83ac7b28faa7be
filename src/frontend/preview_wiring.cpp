/*
 * Ties the run that makes the settings pictures to the session and the menu pass. The pass hook
 * makes the run on first use, refreshes its inputs, lets it work and copies its generation and
 * failure state into the wiring. The report hook can also write the pictures as PNG files, and the
 * game start hook releases the preview world.
 */
#include "src/frontend/preview_wiring.h"

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/menu_pages/previews.h"
#include "render/png.h"
#include "render/renderer.h"
#include "src/start/arcade_choice.h"
#include "src/start/dev_switches.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_pass.h"
#include "src/menus/preview_run.h"
#include "src/start/session.h"
#include "src/menus/settings_pictures.h"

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
  // std::ref keeps the Startup itself and not a copy, so it has to outlive the run.
  h.chooseArcadeRoms = std::bind_front(chooseArcadePaths, std::ref(s));
  h.nowNs = [] { return SDL_GetTicksNS(); };
  h.readBack = [](int width, int height) { return Renderer::readBack(width, height); };
  return std::make_unique<PreviewPart>(std::move(h));
}

// The settings rows' preview names whose pictures VESK_PREVIEW_OUT writes.
constexpr std::array kPreviewNames = {"models_0", "models_1", "blood_0", "blood_1",  "blood_2",  "blood_3",
                                      "blood_4",  "blood_5",  "marks_0", "marks_1",  "transp_0", "transp_1",
                                      "transp_2", "transp_3"};

}  // namespace

bool writeSettingsPictures(const std::string& out, const std::string& previews, const game::LaunchConfig& settings,
                           bool pcUsable, const game::MenuHooks& hooks) {
  bool ok = true;
  for (const char* name : kPreviewNames) {
    const std::string key = game::previewKey(name, settings, pcUsable);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // A name with no key or no rendered picture is passed over and leaves the result true; only a
    // failed write makes it false.
    if (key.empty() || !game::previewRender(key, previews, settings, hooks, rgba, w, h)) continue;
    const std::string path = out + "/preview_" + name + ".png";
    if (!writePngRgba(path, w, h, rgba)) {
      SDL_Log("settings pictures: cannot write %s", path.c_str());
      ok = false;
    }
  }
  return ok;
}

PreviewRun* previewRunOf(Session& session) {
  SessionPart* part = session.previewRun.get();
  // The cast is unchecked, so whatever fills previewRun must store a PreviewPart, as makePreviews
  // does.
  return part ? &static_cast<PreviewPart*>(part)->run : nullptr;
}

void installPreviewPass(MenuPassHooks& hooks, FrontendWiring& wiring, LoopHooks& loop) {
  FrontPassHooks& front = hooks.front;
  front.settingsPictures = [&wiring] {
    MainLoop* l = wiring.loop;
    if (!l || !wiring.frontend) return false;
    if (!l->w.previewRun) l->w.previewRun = makePreviews(l->s);
    PreviewRun& run = *previewRunOf(l->w);
    // The inputs are set anew before the run works, so a change of pcPassed or frontendBuilt
    // counts from the next pass.
    run.in.settings = &l->s.settings;
    run.in.frontendBuilt = l->frontendBuilt;
    run.in.pcUsable = wiring.pcPassed;
    run.in.folder = previewsFolder(l->s.settingsFolder);
    const bool busy = run.settingsPictures();
    // Read after the work, so a picture made in this pass is already in the generation.
    wiring.pictures.generation = run.made();
    wiring.pictures.cannotRender = run.cannotRender();
    return busy;
  };
  front.settingsPicturesReport = [&wiring] {
    MainLoop* l = wiring.loop;
    PreviewRun* run = l ? previewRunOf(l->w) : nullptr;
    if (!run) return std::string();
    // Looked up once, on the first report that finds a run.
    static const char* const out = devSwitch("VESK_PREVIEW_OUT");
    if (out && !writeSettingsPictures(out, run->in.folder, l->s.settings, wiring.pcPassed, wiring.hooks))
      l->exitCode = 1;  // a picture not written fails the check
    return run->report();
  };
  // A game from the menus takes the one view slot.
  loop.start.releasePreviewWorld = [&wiring] {
    // The run itself stays in the session; before the menus' first frame there is none and nothing
    // happens.
    if (PreviewRun* run = wiring.loop ? previewRunOf(wiring.loop->w) : nullptr) run->releasePreviewWorld();
  };
}

}  // namespace vesk
