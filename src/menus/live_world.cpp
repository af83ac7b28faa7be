// The live background's world over the real game: a Host booted from the
// arcade files and the game view of chapter 1's world.
#include <SDL3/SDL.h>

#include <exception>

#include "game/hud/hud.h"
#include "game/runtime/host.h"
#include "game/session/session_helpers.h"
#include "game/settings/launch_config.h"
#include "game/view/frame_snapshot.h"
#include "port/layout.h"
#include "src/menus/live_background.h"

namespace vesk {
namespace {

using A = port::A;

// Owns the booted host, and holds the prepared view data until finish turns it into a drawable
// view. The calls go finish, begin, then tick and draw; draw reads the state that tick last left
// in the runtime.
class HostWorld final : public LiveWorld {
 public:
  HostWorld(std::unique_ptr<game::Host> host, std::unique_ptr<game::GameView::Prepared> prepared)
      : host_(std::move(host)), prepared_(std::move(prepared)) {}
  ~HostWorld() override {
    if (finished_) view_.renderer.shutdown();
  }

  bool finish(std::string& error) override {
    // The prepared data is given up by the move, so finish is a one-time call. On failure
    // finished_ stays false, so view() gives null and the destructor leaves the renderer alone.
    finished_ = view_.finish(std::move(prepared_), error);
    return finished_;
  }
  // Writes the settings into the runtime first, then applies them, then starts the attract, so
  // that its first frame already runs with them.
  void begin(const game::LaunchConfig& c, bool pcModels, bool questMenus) override {
    game::Runtime& rt = rt_();
    rt.audio = nullptr;
    rt.logLine = {};
    rt.difficulty = c.difficulty;
    rt.lives = c.lives;
    rt.blood = game::runtimeBlood(c);
    game::runtimeModels(rt, c, pcModels, questMenus);
    rt.fbiScreen = false;
    rt.fixedTextRegion = c.gametext == 1;
    rt.apply_settings();
    rt.attract_begin();
  }
  void viewSettings(const game::LaunchConfig& c) override { game::effectSettings(rt_(), c, false); }
  void tick(bool snapshot) override {
    game::Runtime& rt = rt_();
    // Taken before the frame is stepped, so the snapshot holds the older state and draw can blend
    // from it to the new one.
    if (snapshot) snapshot_.take(rt);
    rt.gunInput = {};
    rt.frame();
    rt.startedChapter = -1;
  }
  void dropSnapshot() override { snapshot_.valid = false; }
  bool snapshotOf(std::uint64_t& frame) const override {
    frame = snapshot_.frame;
    return snapshot_.valid;
  }
  End ended() const override {
    const game::Runtime& rt = *host_->runtime;
    // Game over is tested first, so it wins when a chapter end is flagged in the same frame.
    if (rt.gameEnded != 0) return End::GameOver;
    return host_->mem->u32(A::kChapterEndGo) != 0 ? End::ChapterEnd : End::None;
  }
  int mode() const override { return host_->mem->s16(A::kMode); }
  std::uint64_t frame() const override { return host_->runtime->frameNumber; }
  std::uint32_t subMode() const override { return host_->mem->u32(A::kSubMode); }
  std::array<float, 12> camera() const override { return host_->runtime->camera; }
  void bloodColour(int rgb) override { view_.customBlood = rgb; }
  Drawn draw(int width, int height, float factor) override {
    const game::Runtime& rt = *host_->runtime;
    const std::uint64_t calls = view_.renderer.drawCalls + view_.renderer.stateCalls;
    // A negative factor turns blending off: no snapshot and a factor of 1. With 0.5 the snapshot
    // is passed only while it is valid.
    view_.draw(rt, width, height, factor >= 0 && snapshot_.valid ? &snapshot_ : nullptr, factor >= 0 ? factor : 1.0f);
    Drawn d;
    // The renderer's counters keep running, so this draw's share is the difference from the sum
    // taken before it.
    d.calls = view_.renderer.drawCalls + view_.renderer.stateCalls - calls;
    d.models = rt.drawModels.size();
    for (const auto& m : rt.drawModels) d.bodies += m.body != 0;
    d.cover = game::Hud::coverShown(rt);
    d.white = rt.whiteFade;
    return d;
  }

 private:
  game::Runtime* runtime() override { return host_->runtime.get(); }
  game::GameView* view() override { return finished_ ? &view_ : nullptr; }
  game::Runtime& rt_() { return *host_->runtime; }
  // Members are destroyed in reverse order, so the view and the snapshot go before the host.
  std::unique_ptr<game::Host> host_;
  std::unique_ptr<game::GameView::Prepared> prepared_;
  game::GameView view_;
  game::FrameSnapshot snapshot_;
  bool finished_ = false;
};

}  // namespace

// The returned function keeps its own copy of the makers and can be called more than once. A
// failure comes back as a null world with the error set, exceptions included.
LivePrepare livePreparation(game::GameView::SourceMakers makers) {
  return [makers = std::move(makers)](const std::string& regions, const std::string& texsets,
                                      const std::string& dumps, const std::string& pcFolder, int blood,
                                      game::ModelMix mix, bool rainbowBlood) {
    LivePrep p;
    try {
      auto host = std::make_unique<game::Host>();
      if (!host->load(regions, "", "", p.error)) return p;
      auto prepared =
          game::GameView::prepare(regions, texsets, dumps, 0, pcFolder, blood, true, mix, rainbowBlood, makers);
      if (!prepared->ok) {
        p.error = prepared->error;
        return p;
      }
      p.world = std::make_unique<HostWorld>(std::move(host), std::move(prepared));
    } catch (const std::exception& e) {
      p.world.reset();
      p.error = e.what();
    }
    return p;
  };
}

}  // namespace vesk
