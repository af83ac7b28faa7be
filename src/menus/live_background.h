// The live menu background: a private run of the arcade game's attract,
// booted on a worker, ticked at the game's rate while the menus show, drawn
// into an off-screen target of three textures and handed to the front end's
// background record. With the live attract off it shows the start still and
// the slideshow instead, and runs the attract hidden once to take the
// slides. Main thread only; the boot and the stage load run as tasks.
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
#include "src/menus/live_stills.h"

namespace vesk {

namespace game {
class LaunchConfig;
}
struct MenuRate;

// The developer switches of the live background, read once a run.
struct LiveSwitches {
  bool off = false;           // VESK_NO_LIVE_ATTRACT
  bool fixed = false;         // a fixed number of ticks a call, no snapshots
  int fixedTicks = 1;         // VESK_LIVE_TICKS, at least 1
  bool noHold = false;        // VESK_LIVE_NO_HOLD
  bool trace = false;         // VESK_LIVE_TRACE
  bool noSnapshots = false;   // VESK_BUGS4_BEFORE
  std::string dumpFolder;     // VESK_LIVE_DUMP's folder, empty: no dump
  int dumpEvery = 60;         // and every how many pictures
  // From the environment; an input-test script turns on fixed ticking as
  // VESK_MENU_SHOT and VESK_LIVE_DUMP do (not under VESK_MENU_PERF).
  static LiveSwitches read(bool inputTest);
};
// VESK_LIVE_TICKS's value: 2 or more as it is, anything else (unset too) 1.
int liveTicksOf(const char* value);
// VESK_LIVE_DUMP's "folder" or "folder,N" (N at least 1; 60 without it).
void liveDumpOf(const char* value, std::string& folder, int& every);
// VESK_LIVE_SKIP, read at each run's start: the frames run at once, 0 for
// anything but a positive number.
int liveSkipOf(const char* value);

// What is shown, from the settings: the PC folder (empty: arcade models),
// the mix tag of the file names, the view's model mix and the blood code.
struct LiveIdentity {
  std::string pcFolder;
  std::string mixTag;
  game::ModelMix mix;
  int blood = 0;
};
// pcUsable: the setup window's last check of the chosen data passed.
LiveIdentity liveIdentityOf(const game::LaunchConfig& settings, bool pcUsable, bool questMenus, int bloodCode);
std::string liveKeyOf(const std::string& pcFolder, int blood, const std::string& mixTag);

// Holds a blood colour back while it keeps changing, so that a colour
// dragged on a slider does not start a world on every step: a new colour
// code is used once 800 ms passed without another change.
struct BloodDebounce {
  static constexpr std::uint64_t kHoldMs = 800;
  int seen = -1;
  std::uint64_t since = 0;
  int used = -1;
  int adjust(int code, std::uint64_t nowMs);
};

// The render target's size: the window's, at most 1080 lines on a weak GPU.
std::array<int, 2> liveTargetSize(int width, int height, bool weak);

// A booted attract with its view, as the background steps and draws it.
// The real one stands over a Host and a GameView; tests give doubles.
class LiveWorld {
 public:
  virtual ~LiveWorld() = default;
  // The GPU half of the view's set-up, on the main thread.
  virtual bool finish(std::string& error) = 0;
  // The game boot's start settings (silent, no note callback), then the
  // attract's start.
  virtual void begin(const game::LaunchConfig& settings, bool pcModels, bool questMenus) = 0;
  // The view settings the game takes every call.
  virtual void viewSettings(const game::LaunchConfig& settings) = 0;
  // One game frame with no player input; snapshot: the frame before is
  // kept for the blending.
  virtual void tick(bool snapshot) = 0;
  virtual void dropSnapshot() = 0;
  // The snapshot's frame, or none.
  virtual bool snapshotOf(std::uint64_t& frame) const = 0;
  enum class End { None, GameOver, ChapterEnd };
  virtual End ended() const = 0;
  virtual int mode() const = 0;
  virtual std::uint64_t frame() const = 0;
  virtual std::uint32_t subMode() const = 0;
  virtual std::array<float, 12> camera() const = 0;
  // The background's game, for the scripted tests; none in a double.
  virtual game::Runtime* runtime() { return nullptr; }
  // The view that draws the world once finished, for the VR panel's hands;
  // none in a double.
  virtual game::GameView* view() { return nullptr; }
  // The view's blood colour: an RGB, or -1 for the setting's own.
  virtual void bloodColour(int rgb) = 0;
  // A frame into the bound framebuffer; factor -1: no blending.
  struct Drawn {
    std::uint64_t calls = 0;  // the growth of the view's draw counter
    std::size_t models = 0, bodies = 0;
    int cover = 0, white = 0;
  };
  virtual Drawn draw(int width, int height, float factor) = 0;
};

// What the preparation task hands back: a world ready for finish, or why not.
struct LivePrep {
  std::unique_ptr<LiveWorld> world;
  std::string error;
};
// The task's body, on copies of the three arcade paths, the PC folder, the
// blood code and the mix. It must not throw.
using LivePrepare = std::function<LivePrep(const std::string& regions, const std::string& texsets,
                                           const std::string& dumps, const std::string& pcFolder, int blood,
                                           game::ModelMix mix, bool rainbowBlood)>;
// The real preparation: the arcade program booted into a Host, chapter 1's
// world prepared from the sources that makers make; every failure is
// caught into the error.
LivePrepare livePreparation(game::GameView::SourceMakers makers = game::GameView::realSources());

// What the background needs of the session.
struct LiveHooks {
  LivePrepare prepare = livePreparation();
  // Fills the three arcade paths when empty; false with why.
  std::function<bool(std::string& regions, std::string& texsets, std::string& dumps, std::string& error)>
      chooseArcadeRoms;
  // Whether the live attract runs (the GPU class and the setting).
  std::function<bool()> liveOn;
  std::function<std::uint64_t()> nowNs, nowMs;
  // The game tick's period in ns.
  std::function<std::uint64_t()> tickPeriod;
};

class LiveBackground {
 public:
  LiveBackground(LiveStills& stills, LiveHooks hooks, LiveSwitches switches);
  ~LiveBackground();
  LiveBackground(const LiveBackground&) = delete;
  LiveBackground& operator=(const LiveBackground&) = delete;

  // What the call reads besides its arguments.
  struct Inputs {
    const game::LaunchConfig* settings = nullptr;
    const MenuRate* rate = nullptr;
    bool frontendBuilt = false;
    bool pcUsable = false;
    bool questMenus = false;
    int bloodCode = 0;  // the setting's blood code (bit 24: a colour)
    std::string regions, texsets, dumps;  // the arcade paths; chosen once when empty
  };
  Inputs in;

  // One rendered menu frame: starts, steps and draws the attract and fills
  // the front end's record. visible: the background can be seen; width and
  // height: the drawable's size.
  void liveBackground(bool visible, int width, int height);
  // Waits for a pending preparation and drops the world; the render target
  // and its picture stay with keepTargets.
  void releaseLiveWorld(bool keepTargets);

  BackgroundRecord record;
  double mainMs = 0;  // the main thread's time of the last call

  // For the tests and the tour.
  const std::string& liveKey() const { return key_; }
  const std::string& failedKey() const { return failed_; }
  bool running() const { return world_ != nullptr; }
  bool loading() const { return prep_.valid(); }
  bool captureRun() const { return capture_; }
  int modeChanges() const { return modeChanges_; }
  GLuint target(int i) const { return textures_[static_cast<std::size_t>(i)]; }
  int shownIndex() const { return shown_; }
  const Slideshow& slideshow() const { return stills_.slideshow(); }
  std::array<int, 2> targetSize() const { return {targetW_, targetH_}; }
  std::uint64_t pictures() const { return pictures_; }
  bool liveShown() const { return liveShown_; }
  LiveWorld* world() const { return world_.get(); }
  // The key of the world that runs (empty: none).
  const std::string& runningKey() const { return runningKey_; }

 private:
  void draw(bool weak, bool slow, float factor, int width, int height);
  bool makeTarget(int width, int height);
  void dropTarget();
  void startFade(std::uint64_t now);
  void display(std::uint64_t now);
  void dump();

  LiveStills& stills_;
  LiveHooks hooks_;
  LiveSwitches sw_;
  BloodDebounce blood_;
  LiveIdentity id_;
  std::string key_, loadingKey_, runningKey_, failed_;
  std::future<LivePrep> prep_;
  std::unique_ptr<LiveWorld> world_;
  bool justStarted_ = true;
  bool capture_ = false;
  int modeSeen_ = -1, modeChanges_ = 0;
  std::uint64_t modeEntry_ = 0, runStart_ = 0, schedule_ = 0;
  bool halfRate_ = false;
  GLuint fbo_ = 0, depth_ = 0;
  std::array<GLuint, 3> textures_{};
  int targetW_ = 0, targetH_ = 0, shown_ = 0, fadeFrom_ = -1;
  std::uint64_t pictures_ = 0;
  std::array<float, 12> lastCamera_{};
  int lastMode_ = -1;
  std::uint64_t lastFrame_ = 0;
  bool liveShown_ = false, fading_ = false;
  std::uint64_t fadeStart_ = 0;
  GLuint fadeTex_ = 0;
  int fadeW_ = 0, fadeH_ = 0;
};

}  // namespace vesk
