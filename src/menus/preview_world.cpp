// The settings pictures' run over the real game: a Host booted from the
// arcade files, and the game view of chapter 1 with the HUD over it.
#include <SDL3/SDL.h>

#include <exception>

#include "game/hud/hud.h"
#include "game/runtime/host.h"
#include "game/session/autofire.h"
#include "game/view/game_view.h"
#include "src/menus/preview_run.h"

namespace vesk {
namespace {

class HostRun final : public PreviewHost {
 public:
  explicit HostRun(std::unique_ptr<game::Host> host) : host_(std::move(host)) {}
  void begin(int plan, bool pcModels) override {
    game::Runtime& rt = *host_->runtime;
    // These choices come before apply_settings and the start call below, so the attract or the
    // chapter begins with them already in place.
    rt.audio = nullptr;
    rt.logLine = {};
    rt.blood = 0;
    rt.pcModels = pcModels;
    rt.fbiScreen = false;
    rt.apply_settings();
    if (plan == 0) rt.attract_begin();
    else rt.chapter_start(0, 0, 1, 4);
  }
  std::uint64_t frame() const override { return host_->runtime->frameNumber; }
  void tick(bool fire, std::uint64_t count) override {
    game::Runtime& rt = *host_->runtime;
    // Cleared on every tick, so the gun input that automatic fire set on one frame does not carry
    // over into a frame without fire.
    rt.gunInput = {};
    if (fire) {
      // The quiet flag is global and not part of this host, so it is raised only around the call
      // and then put back to what it was.
      const bool quiet = game::gAutofireQuiet;
      game::gAutofireQuiet = true;
      game::autofire(rt, count, held_);
      game::gAutofireQuiet = quiet;
    }
    rt.frame();
    rt.startedChapter = -1;
  }
  int transparency() const override { return host_->runtime->transparency; }
  void setTransparency(int value) override { host_->runtime->transparency = value; }
  game::Runtime* runtime() override { return host_->runtime.get(); }

 private:
  std::unique_ptr<game::Host> host_;
  std::array<bool, 4> held_{};
};

class ViewRun final : public PreviewView {
 public:
  // pcFolder: the PC source's folder, whose 2D art the HUD draws; empty for
  // the arcade source.
  ViewRun(std::unique_ptr<game::GameView::Prepared> prepared, std::string pcFolder)
      : prepared_(std::move(prepared)), pcFolder_(std::move(pcFolder)) {}
  ~ViewRun() override {
    if (finished_) view_.renderer.shutdown();
  }
  bool finish(std::string& error) override {
    // Takes prepared_ away, so this can be done once only. The HUD is set up only after the view
    // has finished, and error comes from whichever of the two failed.
    finished_ = view_.finish(std::move(prepared_), error) && hud_.init(error);
    return finished_;
  }
  void draw(PreviewHost& host, int width, int height, int marks) override {
    const game::Runtime* rt = host.runtime();
    if (!rt) return;
    view_.draw(*rt, width, height, nullptr, 1.0f);
    // With -1 the HUD is skipped; 0 and 1 both draw it, and only 1 turns its hit marks on.
    if (marks >= 0) drawHud(*rt, width, height, marks == 1);
  }

 private:
  // The HUD with its hit marks on or off and no sights; its own flags as
  // they were afterwards.
  void drawHud(const game::Runtime& rt, int width, int height, bool marks) {
    if (!pcFolder_.empty()) hud_.setPcDir(pcFolder_, 0);
    const bool keptMarks = hud_.smoothHitMarks, keptSight = hud_.sightShown[0];
    hud_.sightShown.fill(false);
    hud_.smoothHitMarks = marks;
    hud_.draw(rt, width, height, game::Hud::Aims{}, false, {});
    hud_.smoothHitMarks = keptMarks;
    hud_.sightShown.fill(keptSight);
  }

  std::unique_ptr<game::GameView::Prepared> prepared_;
  std::string pcFolder_;
  game::GameView view_;
  game::Hud hud_;
  bool finished_ = false;
};

}  // namespace

// The makers are moved into the returned function, which can therefore run later on a worker
// without touching the caller's copy.
PreviewPrepare previewPreparation(game::GameView::SourceMakers makers) {
  return [makers = std::move(makers)](const std::string& regions, const std::string& texsets,
                                      const std::string& dumps, const std::string& pcFolder, bool view) {
    PrvPrep p;
    try {
      auto host = std::make_unique<game::Host>();
      // Loaded first, so missing arcade files end the task before the view's longer preparation;
      // both pointers are then null and p.error has the reason.
      if (!host->load(regions, "", "", p.error)) return p;
      if (view) {
        auto prepared = game::GameView::prepare(regions, texsets, dumps, 0, pcFolder, 0, true, game::ModelMix{},
                                                false, makers);
        if (!prepared->ok) {
          p.error = prepared->error;
          return p;
        }
        p.view = std::make_unique<ViewRun>(std::move(prepared), pcFolder);
      }
      // The host is handed over last: a result with a host means that everything asked for
      // succeeded, and every early return leaves it null.
      p.host = std::make_unique<HostRun>(std::move(host));
    } catch (const std::exception& e) {
      // Starts from an empty result again, so that a view already made before the exception is
      // dropped and does not come back without its host.
      p = PrvPrep{};
      p.error = e.what();
    }
    return p;
  };
}

}  // namespace vesk
