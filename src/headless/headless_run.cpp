/*
 * Carries one headless run from its start to its exit code. headlessRun starts the session, sets
 * up the offscreen renderer when drawing is asked for, and fills the global hooks for drawing,
 * chapter changes, retries and restarts. From there it goes one of two ways: the cut-scene test,
 * which ticks the game itself and returns its own code, or a HeadlessRun handed to
 * hooks.runHeadless, whose code reports() may change. The render run lives on headlessRun's stack
 * and the hooks refer to it, so they are cleared before it goes.
 */
#include "src/headless/headless_run.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>

#include "assets/texture_packs.h"
#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "game/session/autofire.h"
#include "game/session/session_helpers.h"
#include "game/session/view_prefetch.h"
#include "game/view/game_view.h"
#include "lang/language.h"
#include "port/layout.h"
#include "render/crt_settings.h"
#include "render/gl.h"
#include "src/game_screen/chapter_retry.h"
#include "src/loop/chapter_worlds.h"
#include "src/headless/clip_encoder.h"
#include "src/start/dev_switches.h"
#include "src/start/game_boot.h"
#include "src/headless/headless_start.h"
#include "src/game_screen/hud_settings.h"
#include "src/loop/loop_hooks.h"
#include "src/headless/perf_lines.h"
#include "src/headless/render_run.h"
#include "src/start/run_options.h"
#include "src/headless/scene_view_run.h"
#include "src/start/session.h"
#include "src/start/startup.h"
#include "src/vr/vr_dual_test.h"
#include "src/vr/vr_frames.h"
#include "src/start/vr_session_settings.h"
#include "src/start/vr_start.h"
#include "src/start/world_choices.h"
#include "vr/vr_settings.h"

namespace vesk {

// These hooks are filled during headlessRun and emptied when it returns. An empty one means the
// feature is absent, as gRenderFrame is without an offscreen renderer.
std::function<void(game::Runtime&)> gRenderFrame;
std::function<void(int chapter)> gChapterChanged;
std::function<bool()> gRetry;
std::function<bool()> gRestart;
std::function<void(game::Runtime&, int k, int n)> gPhotoRender;
std::function<void(game::Runtime&)> gViewTick;

namespace {

constexpr const char* kMemory = "memory=unknown";
constexpr int kClipFrames = 6000;        // the most frames a clip records
constexpr std::uint64_t kClipLead = 15;  // frames recorded before the watched one
constexpr double kSeekAll = 1e9;

// Nanoseconds to milliseconds: 2,500,000 give 2.5. The start must not lie in the future, as the
// unsigned difference would wrap.
double msSince(std::uint64_t from) { return static_cast<double>(SDL_GetTicksNS() - from) / 1e6; }

// The chapter the booted game is in: the stage byte, 6 standing for 3.
int bootedChapter(const game::Runtime& rt) {
  const int stage = rt.mem.u8(port::A::kChapter);
  // The result counts from 0, so messages add 1. A stage byte of 4, 5 or above 6 falls back to
  // chapter 0.
  return stage == 6 ? 3 : (stage >= 0 && stage <= 3 ? stage : 0);
}

}  // namespace

// Builds the view for one chapter, at set-up and again at a chapter change. False leaves the
// reason in error, and rr.view is then set but not ready to draw.
bool offscreenView(RenderRun& rr, Startup& s, int chapter, std::string& error) {
  // The old renderer is shut down while its view still exists, as the assignment below destroys
  // that view.
  if (rr.view) rr.view->renderer.shutdown();
  rr.view = std::make_unique<game::GameView>();
  // The lambda looks up rr.view when it draws instead of holding the view's address, so it follows
  // a view that is replaced later. It refers to rr, which must outlive it.
  rr.draw = [&rr](const game::Runtime& rt, int width, int height) {
    return drawnBy(rr.view.get(), rt, [&rr, &rt, width, height] {
      rr.view->overlayWeapons(rt);
      rr.view->draw(rt, width, height, nullptr, 1.0f);
    });
  };
  const WorldChoices w = worldChoices(s);
  // A view prepared ahead is asked for by the chapter and the model choices together. When there
  // is none to take, the full init below does the work.
  if (auto ahead = game::viewPrefetch().take(chapter, w.pcDir, w.blood, w.mix)) {
    std::fprintf(s.out, "render: chapter %d's view was prepared ahead\n", chapter + 1);
    return rr.view->finish(std::move(ahead), error);
  }
  return rr.view->init(s.run.regions, s.run.texsets, s.run.dumps, chapter, error, w.pcDir, w.blood, w.mix);
}

namespace {

// The offscreen renderer, its view and the frame hook: -1 when ready.
int setUpOffscreen(RenderRun& rr, Startup& s, Session& w, const HeadlessHooks& hooks) {
  // The drawing hooks are assigned last, so an early return with an exit code leaves them unset.
  // prepareView is called without a test and must be filled in, whereas photoRender is optional.
  const RunOptions& run = s.run;
  const game::LaunchConfig& c = s.settings;
  if (run.sizeGiven) {
    rr.width = run.width;
    rr.height = run.height;
  }
  if (const int code = openOffscreen(rr, c.renderer, s.settingsFolder + "angle_shaders.bin", s.out, s.err);
      code >= 0)
    return code;
  if (w.hooks.depthPrepassAuto) w.hooks.depthPrepassAuto();
  const std::uint64_t start = SDL_GetTicksNS();
  std::string error;
  const int chapter = bootedChapter(*s.boot.host.runtime);
  bool ready = hooks.prepareView(rr, s, chapter, error);
  if (ready) {
    // The HUD is started only once the view is ready. Both report through the same error text, so
    // one failure branch serves them.
    rr.hud = std::make_unique<game::Hud>();
    ready = rr.hud->init(error);
  }
  if (!ready) {
    std::fprintf(s.err, "render: %s\n", error.c_str());
    return 1;
  }
  rr.hud->setPcDir(game::hudPcDirOf(c, s.boot.pcUsable), game::bloodColour(c, texturePacks()));
  bindViewQueries(*s.boot.host.runtime, rr.view);
  applyHudSettings(*rr.hud, c, s.crosshairFolders, s.run.start.typing && !s.online);
  rr.aspect = c.aspect;
  rr.shotFrames = run.shotAt;
  rr.shotFolder = !run.shotDir.empty() ? run.shotDir : s.screenshots;
  rr.shotEvery = shotEveryOf(devSwitch("VESK_SHOT_EVERY"));
  rr.out = s.out;
  // A VR scene that already exists is kept. A failed start ends the run with 1 only for a VR test;
  // otherwise the run goes on with the flat picture.
  if (!run.vrBackend.empty() && !w.vr && !vrStart(w.hooks, s.run, vrDataDir(lang::dataDirs()), w.vr, s.out)) {
    if (run.vrTest) return 1;
    std::fputs("vr: off (the flat picture)\n", s.out);
  }
  rr.vr = w.vr != nullptr;
  if (rr.vr) vrSettingsFrom(s.settings);
  if (rr.vr)
    rr.vrFrame = [&rr, &w, &s](game::Runtime& rt) {
      if (!w.vr) return;
      VrGameFrame g;
      g.runtime = &rt;
      g.view = rr.view.get();
      g.hud = rr.hud.get();
      g.settings = &s.settings;
      g.framebuffer = rr.framebuffer;
      g.width = rr.width;
      g.height = rr.height;
      // This hook refers to the runtime and render run of the present frame, so it is good only
      // while gameFrame runs.
      g.hudHook = [&rr, &rt](int width, int height, const VrSights& sights) {
        if (rr.hud) rr.hud->draw(rt, width, height, sights, false, {});
      };
      w.vr->gameFrame(g);
      // Only the flag is cleared; the scene object stays, since reports() still reads its settings
      // and test counts.
      if (vrSessionEnded(w.vr)) rr.vr = false;
    };
  rr.questSim = s.questSim;
  rr.team = &s.boot.team;
  rr.online = s.online.get();
  std::fprintf(s.out, "render: view ready in %.0f ms (%s)\n", msSince(start), kMemory);
  // GL hands out one recorded error a call, so the loop drains them all. What is left over would
  // otherwise be blamed on a later step.
  for (GLenum e = gl::GetError(); e != GL_NO_ERROR; e = gl::GetError())
    std::fprintf(s.out, "render: GL error 0x%X after the set-up\n", e);

  const CrtGrid grid = crtGrid(c.models, c.mixedmodels, questMenus(s));
  rr.crt.configure(c.crt, grid.lines, grid.columns);
  rr.crtSettings = c.crt;
  rr.crtLines = grid.lines;
  rr.crtColumns = grid.columns;
  rr.crtShotsAll = run.crtShotsAll;
  if (c.crt.preset != 0)
    std::fprintf(s.out, "render: CRT filter %s (%s), %d lines, sights %s\n", crtPresetName(c.crt.preset),
                 rr.crt.active() ? "on" : "failed", grid.lines, c.crt.crispSights ? "crisp" : "filtered");
  gRenderFrame = [&rr](game::Runtime& rt) { renderFrame(rr, rt); };
  if (hooks.photoRender)
    gPhotoRender = [&rr, &hooks](game::Runtime& rt, int k, int n) { hooks.photoRender(rr, rt, k, n); };
  // Preparing the next chapter here is what lets offscreenView find a view ready when the chapter
  // changes.
  gViewTick = [&rr, &s](game::Runtime& rt) { prefetchNextChapter(s, rt, rr.view != nullptr); };
  return -1;
}

// The chapter loads of the offscreen view, timed for the PERF lines; a
// view that cannot be loaded ends the drawing, not the run.
void chapterChanges(RenderRun& rr, Startup& s, const HeadlessHooks& hooks) {
  gChapterChanged = [&rr, &s, &hooks](int chapter) {
    // The hook is set in runs without rendering too, where neither a view nor a draw function
    // exists and a chapter change needs no work.
    if (!rr.view && !rr.draw) return;
    const std::uint64_t start = SDL_GetTicksNS();
    std::string error;
    const bool ok = hooks.prepareView(rr, s, chapter, error);
    if (!ok) {
      std::fprintf(s.out, "render: chapter %d: %s (drawing stops)\n", chapter + 1, error.c_str());
      // With the hook empty the game keeps ticking without a picture.
      gRenderFrame = nullptr;
    }
    gPerf.chapterLoads.emplace_back(chapter, msSince(start));
    std::fprintf(s.out, "render: chapter %d's view loaded in %.0f ms\n", chapter + 1, gPerf.chapterLoads.back().second);
  };
}

// The clip of the watched scene: -1 when there is none to make, else the
// run's exit code.
int sceneClip(RenderRun& rr, Startup& s, SceneViewer& viewer, const char* path) {
  // Records by ticking the game itself. The result is 0 when the encoder closes with status 0, and
  // 2 when it did not start or closed with another status.
  game::Runtime& rt = *s.boot.host.runtime;
  ClipEncoder encoder;
  std::string error;
  if (!encoder.start(
          ffmpegClipArgs(path, rr.width, rr.height, clipRateFactor(devSwitch("VESK_SCENE_CLIP_CRF"))), error)) {
    std::fputs("scene view: ffmpeg did not start\n", s.out);
    return 2;
  }
  rr.clip = &encoder;
  const SceneViewer::Scene scene = viewer.scene();
  // Recording starts 15 frames early: a scene watched from 1000 records from 985. Below 15 the
  // unsigned subtraction would wrap to a huge number and nothing would be recorded, so 10 stays
  // 10. An ending scene gets no lead either.
  const std::uint64_t from = viewer.endingScene() || scene.watchFrom < kClipLead ? scene.watchFrom
                                                                                 : scene.watchFrom - kClipLead;
  std::uint64_t first = 0, last = 0;
  bool recorded = false;
  // The limit counts ticks, those before the recording starts included. A scene that ends or an
  // encoder that breaks stops the loop sooner.
  for (int i = 0; i < kClipFrames && viewer.state() == SceneViewer::kPlaying && !encoder.broken(); ++i) {
    // Decided from the frame number before the tick, while first and last are taken after it.
    rr.clipOn = rt.frameNumber >= from;
    sceneFrameInput(rt, viewer);
    rt.frame();
    viewer.afterFrame(rt);
    renderFrame(rr, rt);
    if (rr.clipOn) {
      if (!recorded) first = rt.frameNumber;
      recorded = true;
      last = rt.frameNumber;
    }
  }
  // The render run must let go of the encoder, a local of this function, before it is closed and
  // destroyed.
  rr.clip = nullptr;
  rr.clipOn = false;
  const int status = encoder.close();
  std::fprintf(s.out, "scene view: clip %s: frames %llu..%llu (ffmpeg %d)\n", path,
               static_cast<unsigned long long>(first), static_cast<unsigned long long>(last), status);
  return status == 0 ? 0 : 2;
}

// The cut-scene viewer test of --scene-view: the scene sought, then its
// clip or the replay check. The run's exit code.
int sceneTest(RenderRun* rr, Startup& s, const HeadlessHooks& hooks) {
  // Plays the scene three times: after the first seek, as a replay, and after a new boot with a
  // second seek. Equal state hashes show that neither way of starting changes the outcome. The
  // code is 0 for a match, 3 for a mismatch, 2 when the scene cannot be shown and 1 when the boot
  // fails.
  game::Runtime& rt = *s.boot.host.runtime;
  std::unique_ptr<SceneViewer> viewer = hooks.sceneViewer(s.scene);
  // The offscreen frames see the viewer (its free camera) while it runs.
  struct Watched {
    RenderRun* rr;
    // The guard is declared after the viewer and so destroyed before it: rr->scene is cleared on
    // each return while the viewer still exists.
    ~Watched() {
      if (rr) rr->scene = nullptr;
    }
  } watched{rr};
  if (rr) rr->scene = viewer.get();
  game::gAutofireQuiet = true;
  const std::uint64_t began = SDL_GetTicksNS();
  // Takes the runtime as a parameter because the second seek runs on the one that bootGame leaves
  // behind.
  const auto seekScene = [&](game::Runtime& r) {
    viewer->begin(r, s.run.start.sceneEntry);
    // Kept outside the loop so that the autofire's held state carries over from one seek call to
    // the next.
    std::array<bool, 4> held{};
    while (viewer->state() == SceneViewer::kSeeking)
      viewer->seek(r, kSeekAll, [&held](game::Runtime& g) { game::autofire(g, g.frameNumber, held); });
  };
  seekScene(rt);
  if (viewer->state() == SceneViewer::kOff) {
    std::fprintf(s.out, "scene view: %s\n", viewer->message().c_str());
    return 2;
  }
  const SceneViewer::Scene scene = viewer->scene();
  std::fprintf(s.out,
               "scene view: Chapter %d scene %02d (%s), %d players, %s models: starts at frame %llu, watched from "
               "%llu (seek %llu frames, %.1f s)\n",
               scene.chapter + 1, scene.number, scene.name.c_str(), scene.players, scene.pcModels ? "PC" : "arcade",
               static_cast<unsigned long long>(scene.startFrame), static_cast<unsigned long long>(scene.watchFrom),
               static_cast<unsigned long long>(rt.frameNumber), msSince(began) / 1000.0);
  if (const char* clip = devSwitch("VESK_SCENE_CLIP"); clip && *clip && rr) return sceneClip(*rr, s, *viewer, clip);

  SceneDiff& diff = SceneDiff::process();
  // A play-through's digest: its state hash.
  const auto play = [&](const char* label) {
    // Fetches the runtime from the host at each play instead of using rt, which was taken before
    // the second boot.
    return std::to_string(sceneViewRun(*s.boot.host.runtime, *viewer, label, diff, s.out));
  };
  const std::string first = play("first");
  viewer->replay(rt);
  const std::string replay = play("replay");
  if (!bootGame(s)) return 1;
  // The view queries were bound to the earlier runtime, so the newly booted one has to be bound
  // again.
  if (rr) bindViewQueries(*s.boot.host.runtime, rr->view);
  seekScene(*s.boot.host.runtime);
  const std::string again = play("new start, seek again");
  const bool ok = first == replay && replay == again && viewer->state() == SceneViewer::kOver;
  std::fprintf(s.out, "SCENE VIEW: result=%s\n", ok ? "ok" : "MISMATCH");
  return ok ? 0 : 3;
}

// Whether the run ends with the perf lines: a render run or VESK_PERF.
bool perfLinesShown(const RunOptions& run) { return run.render || devSwitch("VESK_PERF"); }

// The result lines after the run's frames; the run's exit code.
int reports(int code, long long frames, const RenderRun* rr, Startup& s, const Session& w, const HeadlessHooks& hooks,
            const std::vector<std::string>& args) {
  // The order decides the code: an unfinished survival test sets 6 whatever came before, while the
  // online result (4) and the VR test (1) replace only a 0.
  const RunOptions& run = s.run;
  game::Runtime& rt = *s.boot.host.runtime;
  const auto text = [&rt](const std::function<std::string(const game::Runtime&)>& f) {
    return f ? f(rt) : std::string("-");
  };
  if (run.start.hordeSize >= 1) {
    const std::array<int, 7> n = hooks.hordeCounters ? hooks.hordeCounters(rt) : std::array<int, 7>{};
    std::fprintf(s.out, "HORDE: %s bad_access=%d frame=%llu %s blasts=%d/%d/%d hits=%d stage=%d items=%d blastkills=%d\n",
                 text(hooks.hordeSummary).c_str(), rt.mem.fault ? 1 : 0,
                 static_cast<unsigned long long>(rt.frameNumber), text(hooks.weaponsSummary).c_str(), n[0], n[1],
                 n[2], n[3], n[4], n[5], n[6]);
  }
  // Without a survivalFinished hook the test counts as not done.
  if (run.survivalTest >= 1 && !(hooks.survivalFinished && hooks.survivalFinished(rt))) {
    std::fprintf(s.out, "SURVIVAL TEST: result=FAIL (not done in %lld frames) %s\n", frames,
                 text(hooks.survivalSummary).c_str());
    code = 6;
  }
  if (s.online) {
    const std::string result = s.online->finish(rt, 5000);
    std::fprintf(s.out, "%s\n", result.c_str());
    if (code == 0 && result.find("result=ok") == std::string::npos) code = 4;
  }
  gl::debugSummary();
  if (rr && !rr->frames.ms.empty()) {
    std::fputs(renderLine(rr->frames).c_str(), s.out);
    std::fprintf(s.out, "MEMORY: %s\n", kMemory);
  }
  if (s.questSim && !run.vrBackend.empty() && !gQuestBudget.empty() && rr && rr->view) {
    // The eye buffers the simulated headset asks for: vr.ini's scale.
    const vr::Settings* vrFile = w.vr ? w.vr->fileSettings() : nullptr;
    const double scale = vrFile ? vrFile->resolutionScale : 1.0;
    std::fputs(
        questLines(gQuestBudget, scale, rr->view->renderer.textureBytes, rr->view->renderer.vertexBytes).c_str(),
        s.out);
  }
  if (!run.vrBackend.empty() && run.vrTest && w.vr) {
    const bool dual = run.vrDualForce || (hooks.dualScriptSteps && hooks.dualScriptSteps() >= 1);
    // Copies the scene's counts, then lets the dual test add its own before the report judges them
    // together.
    VrTestCounts counts = w.vr->testCounts();
    vrDualTest().fill(counts);
    const VrTestReport vr = vrTestReport(counts, s.questSim, dual);
    std::fputs(vr.lines.c_str(), s.out);
    if (!vr.ok && code == 0) code = 1;
  }
  if (perfLinesShown(run)) std::fputs(perfLines(gPerf).c_str(), s.out);
  // A report that cannot be written is told on the error stream and leaves the exit code as it is.
  if (!run.boundaryReport.empty() && !rt.writeBoundaryReport(run.boundaryReport, boundaryCommandLine(args)))
    std::fprintf(s.err, "boundary report: could not write %s\n", run.boundaryReport.c_str());
  return code;
}

}  // namespace

std::string boundaryCommandLine(const std::vector<std::string>& args) {
  std::string line = "vesk";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--root" || args[i] == "--boundary-report") {
      // Steps over the option's value as well: "--root X --frames 600" becomes "vesk --frames
      // 600". When the option comes last, the index just passes the end and the loop stops.
      ++i;
      continue;
    }
    line += " " + args[i];
  }
  return line;
}

int headlessRun(Startup& s, Session& w, const LoopHooks& loop, const HeadlessHooks& hooks,
                const std::vector<std::string>& args) {
  // Here and in setUpOffscreen a negative result means go on; 0 or more is the exit code.
  if (const int code = startHeadless(s, w, loop); code >= 0) return code;
  RunOptions& run = s.run;
  // Frames already replayed for the online game count towards the limit: 600 with 40 replayed
  // leaves 560, and 30 with 40 leaves 0 instead of a negative count.
  const long long frames = std::max(0LL, run.frames - static_cast<long long>(s.netReplayed));
  RenderRun rr;
  // The hooks and the game's view queries hold the render run: they end
  // with it. So does the VR scene that started in its context: its GL
  // objects (and its back end's) go while that context is current.
  struct Unhook {
    Startup& s;
    Session& w;
    RenderRun& rr;
    // unhook is declared after rr, so this runs first, on each return below, while the window and
    // context still exist. Without an offscreen context the VR scene is left to the session.
    ~Unhook() {
      if (w.vr && rr.context) {
        SDL_GL_MakeCurrent(rr.window, rr.context);
        w.vr.reset();
      }
      gRenderFrame = nullptr;
      gChapterChanged = nullptr;
      gRetry = nullptr;
      gRestart = nullptr;
      gPhotoRender = nullptr;
      gViewTick = nullptr;
      if (s.boot.host.runtime) unbindViewQueries(*s.boot.host.runtime);
    }
  } unhook{s, w, rr};
  if (run.render)
    if (const int code = setUpOffscreen(rr, s, w, hooks); code >= 0) return code;
  RenderRun* offscreen = run.render ? &rr : nullptr;
  chapterChanges(rr, s, hooks);
  // A game that a restart or a Chapter Retry boots is set up as the
  // window sets up each of its games: the offscreen view's questions and
  // the CPU player's new game.
  const auto setUp = [&s, &w, offscreen](bool booted) {
    if (booted) setUpBootedRuntime(*s.boot.host.runtime, offscreen ? &offscreen->view : nullptr, w.bot.get());
    return booted;
  };
  gRetry = [&s, setUp] { return setUp(retryIfAllowed(s)); };
  // Stays empty when the boot offers no restart, so a caller can tell that none is possible.
  if (s.boot.restart) gRestart = [&s, setUp] { return setUp(s.boot.restart()); };
  if (run.start.sceneEntry >= 0) return sceneTest(offscreen, s, hooks);

  // Filled by position, so the order here must follow the fields of HeadlessRun.
  HeadlessRun given{s.boot.host, frames, run.autofire, s.settings.autoreload != 0, run.shotAt,
                    run.livesOut, s.audio.get()};
  given.scoreDisplay = s.settings.scoredisplay != 0;
  given.joins = &run.startAt;
  given.bot = w.bot.get();
  given.team = &s.boot.team;
  given.teamMask = &s.boot.teamMask;
  given.watchdog = w.watchdog.get();
  given.crashHandler = w.hooks.crashHandler;
  given.botGameOvers = run.botGameOvers;
  given.survivalTest = run.survivalTest;
  given.qwelTest = run.qwelTest;
  given.photoTestAt = run.photoTestAt;
  given.photoTestFor = run.photoTestFor;
  given.vr = w.vr.get();
  given.vrTest = run.vrTest;
  if (s.online) {
    given.online = s.online.get();
    // The full count, not the shortened one: the online limit is compared with the online game's
    // own frame number.
    given.netFrames = run.frames;
    given.netTimeout = s.netTimeout;
    given.netQuitAt = startSwitches().netQuitAt;
  }
  given.game = &loop.game;
  given.survivalFinished = hooks.survivalFinished;
  given.out = s.out;
  given.timed = perfLinesShown(run);
  game::gAutofireEvery = run.autofireEvery;
  const int code = hooks.runHeadless(given);
  // Runs before the guard's destructor, so the VR scene, the view and the GL context can still be
  // asked for their results.
  return reports(code, frames, offscreen, s, w, hooks, args);
}

}  // namespace vesk
