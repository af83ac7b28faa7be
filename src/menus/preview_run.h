// The run that makes the settings pages' base pictures: a private boot of
// the game for one model source at a time, played on a worker-booted host
// to fixed frames a little each menu frame, drawn off screen at 960 x 540
// and saved cropped into the previews folder. Main thread only; the boot
// and the world's preparation run as a task.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "game/view/game_view.h"
#include "render/gl.h"
#include "src/menus/settings_pictures.h"

namespace vesk {

namespace game {
class LaunchConfig;
class Runtime;
}

// The booted arcade program of one plan's run.
class PreviewHost {
 public:
  virtual ~PreviewHost() = default;
  // The runtime's start: silent, blood 0, the PC models with source 1;
  // plan 0 the attract, else chapter 1.
  virtual void begin(int plan, bool pcModels) = 0;
  virtual std::uint64_t frame() const = 0;
  // One game frame with no player input; fire: automatic fire at count.
  virtual void tick(bool fire, std::uint64_t count) = 0;
  virtual int transparency() const = 0;
  virtual void setTransparency(int value) = 0;
  // The real game's runtime, for the real view; null for stand-ins.
  virtual game::Runtime* runtime() { return nullptr; }
};

// The view of chapter 1's world, kept for a source's runs.
class PreviewView {
 public:
  virtual ~PreviewView() = default;
  // Its GPU half, on the main thread.
  virtual bool finish(std::string& error) = 0;
  // The host's frame into the bound framebuffer; marks 0 or 1: with the
  // HUD, its hit marks off or on; -1 the view alone.
  virtual void draw(PreviewHost& host, int width, int height, int marks) = 0;
};

struct PrvPrep {
  std::unique_ptr<PreviewHost> host;  // null: the boot failed
  std::unique_ptr<PreviewView> view;  // null unless asked for
  std::string error;
};
// The task's body, on copies: the three arcade paths, the PC folder and
// whether the view is prepared too. It must not throw.
using PreviewPrepare = std::function<PrvPrep(const std::string& regions, const std::string& texsets,
                                             const std::string& dumps, const std::string& pcFolder, bool view)>;
// The real one: a Host booted from the arcade files and, when asked, the
// game view of chapter 1 (no mix, blood 0) from the sources that makers
// make; failures caught into the error.
PreviewPrepare previewPreparation(game::GameView::SourceMakers makers = game::GameView::realSources());

struct PreviewHooks {
  PreviewPrepare prepare = previewPreparation();
  std::function<bool(std::string& regions, std::string& texsets, std::string& dumps, std::string& error)>
      chooseArcadeRoms;
  std::function<std::uint64_t()> nowNs;
  // The bound framebuffer's RGB, rows top first.
  std::function<std::vector<std::uint8_t>(int width, int height)> readBack;
};

class PreviewRun {
 public:
  static constexpr int kWidth = 960, kHeight = 540, kSmallWidth = 128, kSmallHeight = 72;
  static constexpr std::uint64_t kTickBudgetNs = 3'000'000;

  explicit PreviewRun(PreviewHooks hooks, PreviewFrames frames = PreviewFrames::fromSwitches());
  ~PreviewRun();
  PreviewRun(const PreviewRun&) = delete;
  PreviewRun& operator=(const PreviewRun&) = delete;

  struct Inputs {
    const game::LaunchConfig* settings = nullptr;
    bool frontendBuilt = false;
    bool pcUsable = false;  // the setup window's last data check passed
    std::string folder;     // the previews folder
    std::string regions, texsets, dumps;  // chosen once when empty
  };
  Inputs in;

  // One front-end frame's share of the work; true while some is under way.
  bool settingsPictures();
  // Waits for a pending preparation and drops the run, its view and target.
  void releasePreviewWorld();
  // "settings pictures: %d of %d made in %s\n": the sources with every
  // picture of the sources that apply.
  std::string report() const;

  int made() const { return made_; }
  // The run gave up on a source: no arcade files, or its world or boot
  // failed. The preview panel then says that there is no picture.
  bool cannotRender() const { return cannotRender_; }
  bool loading() const { return prep_.valid(); }
  int source() const { return source_; }
  int plan() const { return plan_; }
  bool done(int source) const { return done_[static_cast<std::size_t>(source)]; }

 private:
  bool pick();
  bool take();
  void work(std::uint64_t began);
  bool target(int width, int height);
  std::vector<std::uint8_t> drawn(int width, int height, int marks);
  void save(int kind, int variant, const std::vector<std::uint8_t>& rgb, int frame);
  // A frame of the bridge and hit-mark run into the developer's dump.
  void dump(const std::vector<std::uint8_t>& rgb, int frame) const;
  void previewWorker(bool view);
  bool pcAvailable() const;
  const char* sourceWord() const { return source_ == game::kPreviewPc ? "pc" : "arcade"; }

  PreviewHooks hooks_;
  PreviewFrames frames_;
  bool started_ = false;
  std::array<bool, 2> done_{};
  int source_ = -1, plan_ = 0;
  std::uint64_t runStart_ = 0;
  double runMs_ = 0;
  std::future<PrvPrep> prep_;
  std::unique_ptr<PreviewHost> host_;
  std::unique_ptr<PreviewView> view_;
  std::uint64_t runFrame_ = 0, progress_ = 0;
  GLuint fbo_ = 0, texture_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  int made_ = 0;
  bool cannotRender_ = false;
};

}  // namespace vesk
