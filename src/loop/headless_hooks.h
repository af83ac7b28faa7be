// What a headless run (--frames) calls of parts that are built apart: the
// runner of its frames, the offscreen view, the extra modes' summaries and
// the cut-scene viewer. Each is filled by the part that owns it, all of
// them by the program's wiring (wireProgram).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "util/slots.h"

namespace vesk {
namespace game {
class Audio;
class FreeCam;
class Runtime;
struct Host;
}  // namespace game
struct RenderRun;
struct SceneRequest;
struct Startup;
struct GameHooks;
class CpuPlayer;
class CpuTeam;
class OnlineGame;
class VrScene;
class RunWatchdog;

// What the headless runner is given.
struct HeadlessRun {
  game::Host& host;
  long long frames = 0;
  bool autofire = false, autoreload = false;
  const std::vector<std::uint64_t>& shotAt;
  const std::vector<std::uint64_t>& livesOut;
  game::Audio* audio = nullptr;
  // The settings' score display, which every game of the run shows offline
  // (a restart's fresh runtime among them).
  bool scoreDisplay = false;
  // The --start-at entries: the seat in the upper 32 bits, the game frame
  // at which it presses start in the lower 32 bits.
  const std::vector<std::uint64_t>* joins = nullptr;
  // A CPU player's run (bot: it plays the whole game), its watchdog and the
  // handler of its crashes.
  CpuPlayer* bot = nullptr;
  // The CPU teammates of the boot's seats: the boot's own holder, since
  // each boot (a restart, a Chapter Retry) makes them again. cpuTeam() is
  // the team of the game that runs now, null for none.
  const std::unique_ptr<CpuTeam>* team = nullptr;
  CpuTeam* cpuTeam() const { return team ? team->get() : nullptr; }
  const std::uint32_t* teamMask = nullptr;  // the seats the team plays, the boot's too
  RunWatchdog* watchdog = nullptr;
  std::function<void(const std::uint64_t& frames)> crashHandler{};
  int botGameOvers = 2;
  // The survival test's round (0 none) and the typing mode's test.
  int survivalTest = 0;
  bool qwelTest = false;
  // --photo-test F:N: at game frame F, N frozen photo-mode frames.
  std::uint64_t photoTestAt = 0;
  int photoTestFor = 0;
  // The online game of --host or --join (null offline): the online frame
  // the run ends at (-1 none), the seconds of silence that stop it and the
  // online frame at which this computer leaves (VESK_NET_QUIT_AT, 0 never).
  OnlineGame* online = nullptr;
  long long netFrames = -1;
  int netTimeout = 20;
  std::uint64_t netQuitAt = 0;
  // The VR scene (null without one) and whether its self-test runs.
  VrScene* vr = nullptr;
  bool vrTest = false;
  // The extra modes' finishes and the typing test's chapter end.
  const GameHooks* game = nullptr;
  std::function<bool(const game::Runtime&)> survivalFinished{};
  std::FILE* out = stdout;
  // Whether each frame's game step and sound are timed for the perf lines
  // (a render run, VESK_PERF); a CPU player's run times its steps anyway,
  // for its verdict line. Untimed, a frame reads no clock.
  bool timed = false;
};

// The cut-scene viewer as the scene test of --scene-view drives it.
class SceneViewer {
 public:
  enum State : int { kOff = 0, kSeeking = 1, kPlaying = 2, kOver = 3 };
  virtual ~SceneViewer() = default;
  virtual void begin(game::Runtime& rt, int entry) = 0;
  // Runs the game towards the watched frame, at most `frames` frames, each
  // passed to `frame`.
  virtual void seek(game::Runtime& rt, double frames, const std::function<void(game::Runtime&)>& frame) = 0;
  virtual void afterFrame(game::Runtime& rt) = 0;
  virtual void replay(game::Runtime& rt) = 0;
  virtual bool endingScene() const = 0;
  virtual State state() const = 0;
  virtual std::string message() const = 0;
  // The scene: its chapter (0-based), number and name, the players, PC
  // models or the arcade's, the frame where it starts and the frame from
  // which it is watched; whether the game has reached its start.
  struct Scene {
    int chapter = 0, number = 0, players = 1;
    std::string name;
    bool pcModels = false;
    std::uint64_t startFrame = 0, watchFrom = 0;
  };
  virtual Scene scene() const = 0;
  virtual bool started(const game::Runtime& rt) const = 0;
  // The viewer's free camera; null for a viewer without one.
  virtual game::FreeCam* freeCam() { return nullptr; }
};

struct HeadlessHooks {
  // Runs the run's frames; the run's exit code.
  std::function<int(const HeadlessRun&)> runHeadless;
  // The offscreen run's view of the chapter, bound to the run's drawing;
  // false with the error when it cannot be prepared: the game view of the
  // chapter (offscreenView).
  std::function<bool(RenderRun&, Startup&, int chapter, std::string& error)> prepareView;
  // The extra modes' summaries, the horde counters (three blast counts,
  // hits, stage, items, blast kills) and whether the survival test is done.
  std::function<std::string(const game::Runtime&)> hordeSummary, weaponsSummary, survivalSummary;
  std::function<std::array<int, 7>(const game::Runtime&)> hordeCounters;
  std::function<bool(const game::Runtime&)> survivalFinished;
  // The cut-scene viewer for the run's scene request (players, models,
  // cast).
  std::function<std::unique_ptr<SceneViewer>(const SceneRequest& request)> sceneViewer;
  // The steps that the runner's two-gun script has made so far.
  std::function<int()> dualScriptSteps;
  // The session's photo pictures (frozen frame k of n) over the offscreen
  // run's record.
  std::function<void(RenderRun&, game::Runtime&, int k, int n)> photoRender;
};
VESK_SLOTS(HeadlessHooks, runHeadless, prepareView, hordeSummary, weaponsSummary, survivalSummary,
           hordeCounters, survivalFinished, sceneViewer, dualScriptSteps, photoRender)

// Hooks that the headless runner calls: one offscreen frame (set with
// --render), a chapter change and a chapter retry (false when it is not
// allowed or failed), both set for every headless run.
extern std::function<void(game::Runtime&)> gRenderFrame;
extern std::function<void(int chapter)> gChapterChanged;
extern std::function<bool()> gRetry;
// Boots the game again after a game over of a CPU player's run; false when
// it could not. Set for every CPU player's run.
extern std::function<bool()> gRestart;
// Hooks of the offscreen run that other parts call while it runs: the photo
// picture of frozen frame k of n, and the view's step after each tick (the next
// chapter's world prepared ahead during a chapter-clear screen, then the
// session's own step).
extern std::function<void(game::Runtime&, int k, int n)> gPhotoRender;
extern std::function<void(game::Runtime&)> gViewTick;

}  // namespace vesk
