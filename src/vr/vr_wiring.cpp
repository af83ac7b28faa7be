/*
 * Joins the VR library's scene to the program. installVr fills the tools, the session factory and
 * the loop's hooks; the factory makes a VrSession, whose init hands the back end to its vr::Scene
 * and publishes that scene in wiring.current, and whose destructor withdraws it. The hooks look at
 * wiring.current when they are called, so they can be installed before a scene exists and outlast
 * it. Game frames, and flat frames while the menu panel is on, first merge the launcher's choices
 * over the file's settings, so a changed choice counts from the next frame.
 */
#include "src/vr/vr_wiring.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/game_screen/hud_settings.h"
#include "src/loop/main_loop.h"
#include "src/loop/screen_passes.h"
#include "src/vr/vr_dual_test.h"
#include "src/vr/vr_frames.h"
#include "src/start/vr_gun_input.h"
#include "src/start/vr_session_settings.h"
#include "src/game_screen/window_hud.h"
#include "vr/vr_backend.h"
#include "vr/vr_scene.h"
#include "vr/vr_self_test.h"

namespace vesk {
namespace {

// The two-gun test's hands: the scene's dual flag, its back end's scripted
// triggers, its scripted aim and its aim as player 1's gun.
struct SceneHands final : VrDualHands {
  vr::Scene& scene;
  explicit SceneHands(vr::Scene& s) : scene(s) {}
  bool dual(game::Runtime& rt) override {
    // The result is stored in the scene as well as returned, so the scene and the test work from
    // the same answer.
    scene.dual = vrUpdateDual(rt, scene.settings.dualPistols);
    return scene.dual;
  }
  void trigger(int hand, float value) override { scene.backend->scriptTrigger(hand, value); }
  void aim(float x, float y) override {
    scene.scriptedAim = true;
    scene.scriptedAimX = x;
    scene.scriptedAimY = y;
  }
  void gunInput(game::Runtime& rt) override {
    vrGunInput(rt, scene.takeAim(), false, scene.settings.dualPistols);
  }
};

// The session's VR scene: made on its back end, started by init, shut down
// (with the GL context still current) when the session lets it go.
class VrSession final : public VrScene {
 public:
  VrSession(VrWiring& wiring, std::unique_ptr<vr::Backend> backend, const VrStart& start)
      : wiring_(wiring), backend_(std::move(backend)), start_(start) {
    // Set while the session still owns the back end; after init it is reached through
    // scene_.backend. The pointer must not be null here, which the factory checks.
    backend_->desktopEye = start.eye;
    scene_.overrides = start.settings;
  }
  ~VrSession() override {
    // Withdrawn before the shutdown, so that no hook reaches a scene being taken down. A pointer
    // that names another scene is left alone.
    if (wiring_.current == &scene_) wiring_.current = nullptr;
    scene_.shutdown();
  }

  bool init(std::string& error) override {
    // The back end is moved away here, so init can be called only once and later code must use
    // scene_.backend. On failure the scene is never published.
    if (!scene_.init(std::move(backend_), start_.dataFolder, error)) return false;
    scene_.testRun = start_.test;
    if (start_.headSet) {
      const float at[3] = {0, 0, 0};
      scene_.backend->scriptHead(start_.head.data(), at);
    }
    // Last, so that the hooks see only a scene that has started.
    wiring_.current = &scene_;
    return true;
  }
  bool pacesFrames() const override { return scene_.backend && scene_.backend->pacesFrames(); }
  bool arcadeSort() const override { return scene_.settings.arcadeSort; }
  bool menuPanel() const override { return scene_.settings.menuPanel; }
  // Without a back end the session counts as focused, so its absence does not look like a headset
  // laid aside.
  bool sessionFocused() const override { return !scene_.backend || scene_.backend->focused(); }
  VrTestCounts testCounts() const override { return vrTestCounts(scene_); }
  bool lost() const override { return scene_.lost(); }
  bool exitAsked() const override { return scene_.exitAsked(); }
  bool takeMenu() override { return scene_.takeMenu(); }
  bool attractButton() override {
    const vr::Scene::Aim aim = scene_.takeAim();
    // Both are taken before the test: written inside the ||, takeMenu would be skipped whenever
    // select or reload had already decided it.
    const bool menu = scene_.takeMenu();
    return aim.select || aim.reload || menu;
  }
  bool pauseAim(PauseAim& out) override {
    const vr::Scene::Aim aim = scene_.takeAim();
    // An aim that is not valid leaves `out` as the caller had it.
    if (!aim.valid) return false;
    // Several pulls since the last call count as one press.
    out = {aim.x, aim.y, aim.pulls > 0, scene_.panelHeight};
    return true;
  }
  VrFrameGaps frameGaps() const override { return {scene_.gapCount, scene_.worstGap, scene_.worstPhase}; }
  void gunTick(game::Runtime& rt, bool reload) override {
    if (scene_.backend) vrGunTick(scene_, rt, reload);
  }
  void dualTestTick(game::Runtime& rt, VrDualTest& test) override {
    if (!scene_.backend) return;
    // Holds just a reference, so a new one for each step loses nothing: the scripted state lives
    // in the scene and the test.
    SceneHands hands{scene_};
    test.step(rt, hands);
  }

  void gameFrame(const VrGameFrame& g) override {
    if (!scene_.backend || !g.runtime || !g.view) return;
    game::Runtime& rt = *g.runtime;
    vr::Scene::Frame f;
    f.view = g.view;
    f.runtime = g.runtime;
    f.hud = g.hud;
    f.snapshot = g.snapshot;
    f.alpha = g.alpha;
    f.screenHalfWidth = vrScreenHalfWidth(g.settings ? g.settings->aspect : 0);
    f.outputFbo = g.framebuffer;
    f.outputWidth = g.width;
    f.outputHeight = g.height;
    f.cutScene = vrGameRunning(rt);
    // Captures the caller's frame by reference, so the scene may call it only during scene_.frame
    // below.
    f.drawPanel = [&g, &rt](int w, int h) {
      const VrSights sights = gameAims(rt, w, h);
      // VR draws the first seat's sight in the world.
      game::Hud* hud = g.hud;
      // The flag is put back after the drawing, so hiding the sight on the panel does not change
      // the HUD for other users.
      const bool first = hud && hud->sightShown[0];
      if (hud) {
        hud->sightShown[0] = false;
        // host tells whether the mode is mapped before u16 reads it. This drawing comes before the
        // hook, so what the hook draws lies over it.
        if (rt.mem.host(port::A::kMode) && rt.mem.u16(port::A::kMode) == 5) hud->drawUnder(rt, w, h, {0, 0, 0});
      }
      if (g.hudHook) g.hudHook(w, h, sights);
      if (hud) hud->sightShown[0] = first;
    };
    // Merged before the frame is drawn; true takes in the laser and the crosshair as well.
    applyVrSettings(scene_, true);
    scene_.frame(f);
  }

  VrPointer flatFrame(unsigned framebuffer, int pw, int ph, int ww, int wh, game::GameView* panelView,
                      const char* screen) override {
    scene_.phase = screen;
    // With the panel off, an empty pointer goes back and vrFlatFrame pushes no input from it; the
    // phase has been set all the same.
    if (!scene_.backend || !scene_.settings.menuPanel) return {};
    // False leaves the laser and the crosshair as the last game frame set them.
    applyVrSettings(scene_, false);
    const vr::Scene::MenuPointer m = scene_.panelFrame(framebuffer, pw, ph, ww, wh, panelView);
    return VrPointer{m.onPanel, m.x, m.y, m.press, m.release, m.back, m.ok};
  }
  void setScreen(const char* name) override { scene_.phase = name; }
  bool leftHanded() const override { return scene_.leftHanded; }
  std::string interactionProfile() const override {
    return scene_.backend ? scene_.backend->interactionProfile() : std::string();
  }
  // These are the values applyVrSettings falls back to, not the merged ones in scene_.settings.
  // The pointer is good for as long as the session lives.
  const vr::Settings* fileSettings() const override { return scene_.backend ? &scene_.loaded : nullptr; }

 private:
  // Used in the destructor too, so the wiring must outlive the session.
  VrWiring& wiring_;
  std::unique_ptr<vr::Backend> backend_;  // until init hands it to the scene
  VrStart start_;
  vr::Scene scene_;
};

}  // namespace

VrTestCounts vrTestCounts(const vr::Scene& scene) {
  const vr::Scene::Stats& st = scene.stats;
  const vr::Settings& set = scene.settings;
  VrTestCounts c;
  c.frames = st.testFrames;
  c.cinemaFrames = st.cinemaFrames;
  c.roundTrips = st.roundTrips;
  c.over6 = st.roundTripsOver6;
  c.blocked = st.gunViewBlocked;
  c.depthHits = st.gunRayHits;
  c.errorSum = st.errorSum;
  c.worst = st.worstError;
  c.pullsShot = scene.pullsShot;
  c.pullsReload = scene.pullsReload;
  c.pullsIgnored = scene.pullsIgnored;
  c.aimOnScreen = st.aimOnScreenFrames;
  c.aimTakenOff = st.takenAsOff;
  c.offscreenReloadAny = set.offscreenReload != 0;
  c.cpuRay = set.aimDepth == 2;
  c.rays = st.cpuRays;
  c.raysAgree = st.cpuRaysAgree;
  // The four kinds of miss are told apart by index alone, so this order must match the one the
  // scene counts in.
  c.cpuMissed = st.cpuRayMisses[0];
  c.depthMissed = st.cpuRayMisses[1];
  c.cpuNearer = st.cpuRayMisses[2];
  c.cpuFarther = st.cpuRayMisses[3];
  c.rayNs = double(st.cpuRayNs);
  c.flashesMoved = st.shotEffectsMoved;
  // The mean per moved flash: 1.5 metres over 3 flashes gives 0.5. With none moved it is 0 rather
  // than a division by zero.
  c.flashMovedMean = st.shotEffectsMoved > 0 ? st.shotEffectMetres / st.shotEffectsMoved : 0;
  c.shotFlashAtHit = set.shotFlashAtHit;
  c.fadeFrames = scene.fadeFrames;
  c.handsShown = scene.handsShownFrames;
  c.handsOutsideControl = scene.handsOutsideControl;
  c.handsHiddenInControl = scene.handsHiddenInControl;
  c.handsPaused = scene.pausedFrames;
  c.handsFirstPerson = scene.firstPersonFrames;
  c.fireballsMoved = st.fireballsMoved;
  c.pitchHeld = st.pitchHeldFrames;
  c.bigScreenFrames = scene.panelFrames;
  c.bigScreenHands = scene.panelHandFrames;
  // The same test as in vrFlatFrame: any value but 0 is on.
  c.handsInMenus = gVrMenuHandsCfg != 0;
  c.fadedIn = st.fadeInBodies;
  c.fadingFrames = st.fadeInFrames;
  c.fadeIn = set.fadeIn;
  c.fadeInAll = set.fadeInAll;
  c.leftHanded = scene.leftHanded;
  c.gunTracked = st.gunTrackedFrames;
  c.gunOnLeft = st.gunLeftOfHeadFrames;
  c.vignette = set.vignette;
  c.cutsIgnored = st.vignetteCuts;
  c.vignetteHalf = st.vignetteHalfFrames;
  c.panelCreature = st.hudCreatureFrames;
  c.nearerPanelDistance = st.hudNearerThanPanel;
  c.nearerPanelDrawn = st.hudNearerThanDrawn;
  c.nearerHudMin = st.hudNearerThanMin;
  c.panelPulled = st.hudPulledInFrames;
  c.hudAdaptive = set.hudDistance == 1;
  c.nearest = st.hudNearest;
  c.panelDistance = set.panelDistance;
  c.leftRoundTrips = st.offRoundTrips;
  c.leftDepthHits = st.offRayHits;
  c.leftErrorSum = st.offErrorSum;
  c.cinema = set.cutscenes == 1;
  c.screenView = set.view == 1;
  c.screenPlay = st.screenPlayFrames;
  c.screenTrips = st.screenRoundTrips;
  c.screenOver2 = st.screenRoundTripsOver2;
  c.screenDistance = set.cinemaDistance;
  c.screenWidth = set.cinemaWidth;
  c.screenErrorSum = st.screenErrorSum;
  c.screenWorst = st.screenWorstError;
  return c;
}

bool vrPlayerInControl(game::Runtime& rt) { return vr::Scene::playerInControl(rt); }

bool vrGameRunning(game::Runtime& rt) {
  using port::A;
  port::Mem& m = rt.mem;
  // host comes before the read, so an unmapped mode answers false.
  if (rt.clearState.active || !m.host(A::kMode) || m.u16(A::kMode) != 4) return false;
  if (!m.host(A::kLetterboxTarget) || !m.host(A::kSubMode)) return true;
  // One of the three is enough. The second keeps the answer true while the letterbox is still
  // shown after its target has changed.
  return m.u8(A::kLetterboxTarget) == 4 || rt.letterbox > 0 || m.u32(A::kSubMode) == 7;
}

void applyVrSettings(vr::Scene& scene, bool pointers) {
  // Values are read from the loaded file and written to the settings, so calling this every frame
  // does not build one result upon the last.
  const vr::Settings& file = scene.loaded;
  vr::Settings& s = scene.settings;
  // For an on/off choice, -1 takes the file's value, 0 is off and 1 is on.
  const auto pick = [](int chosen, bool fallback) { return chosen >= 0 ? chosen != 0 : fallback; };
  if (pointers) {
    scene.laser = pick(gVrLaserCfg, file.laser);
    scene.crosshair = pick(gVrCrossCfg, file.crosshair);
  }
  // Bound by position: the names must follow the order of the members of gVrComfort.
  const auto [view, distance, size, cutscenes, vignette] = gVrComfort;
  scene.leftHanded = pick(gVrGunHandCfg, file.leftHanded);
  s.view = view >= 0 ? view : file.view;
  s.cutscenes = cutscenes >= 0 ? cutscenes : file.cutscenes;
  s.vignette = pick(vignette, file.vignette);
  // Unlike the other choices, a distance of 0 also means the file's. Both distances are set before
  // the widths, which are worked out from them.
  s.cinemaDistance = distance > 0 ? float(distance) : file.cinemaDistance;
  s.menuDistance = distance > 0 ? float(distance) : file.menuDistance;
  if (size >= 0) {
    // A size above 2 uses the third ratio, which keeps the index inside the table.
    const float ratio = kVrScreenRatios[static_cast<std::size_t>(std::min(size, 2))];
    s.cinemaWidth = ratio * s.cinemaDistance;
    s.menuWidth = 0.96f * ratio * s.menuDistance;
  } else {
    // The file's width over its distance is kept.
    s.cinemaWidth = file.cinemaDistance > 0 ? s.cinemaDistance * file.cinemaWidth / file.cinemaDistance
                                            : file.cinemaWidth;
    // A file with width 1.6 at distance 2 and a chosen distance of 3 gives 3 * 1.6 / 2 = 2.4. A
    // file distance of 0 cannot be divided by, so the file's width stands.
    s.menuWidth = file.menuDistance > 0 ? s.menuDistance * file.menuWidth / file.menuDistance : file.menuWidth;
  }
}

// The default for panelView is not part of the function's type, so a call through the hook has to
// pass that argument itself.
void installVrScreens(ScreenHooks& screens) { screens.flatFrame = vrFlatFrame; }

// The hooks keep a reference to the wiring, so it must live as long as the parts that hold them.
void installVr(VrWiring& wiring, GameParts& parts) {
  parts.start.vrCheck = [] { return vr::checkOpenXr(); };
  parts.entry.vrSelfTest = [] {
    int checks = 0;
    return vr::selfTest(checks);
  };
  parts.session.vr = [&wiring](const VrStart& start) -> std::unique_ptr<VrScene> {
    std::unique_ptr<vr::Backend> backend = vr::make(start.backend);
    // Without a back end there is no session, and the caller gets null.
    if (!backend) return nullptr;
    // Only made here: the caller must call init, and wiring.current stays unset until that
    // succeeds.
    return std::make_unique<VrSession>(wiring, std::move(backend), start);
  };
  parts.loop.game.vrEvent = [&wiring](const SDL_Event& e) {
    // vrPanelMotion is asked before the back end, so a motion pushed for the panel's pointer is
    // used up here and never moves the preview's cursor.
    return wiring.current && wiring.current->backend && !vrPanelMotion(e) && wiring.current->backend->event(e);
  };
  parts.loop.game.vrMenuPressed = [&wiring] { return wiring.current && wiring.current->takeMenu(); };
  // The headset frame is the game frame's only picture: the window's HUD
  // takes the frame's settings and flags (the pause menu among them) here,
  // as the flat picture's drawing gives them otherwise.
  const auto frameHud = [&wiring](MainLoop& l) -> game::Hud* {
    WindowHud* h = wiring.windowHud;
    if (!h || !h->hud || !l.game.runtime) return nullptr;
    // The flags are written before the HUD is handed out, so the panel draws with this frame's
    // values.
    hudFrameFlags(*h, l);
    return h->hud;
  };
  // frameHud is copied into the hook because the local one ends with this function.
  parts.loop.game.vrFrame = [frameHud](MainLoop& l, float alpha, const game::FrameSnapshot* from) {
    vrGameFrame(l, alpha, from, frameHud(l));
  };
  parts.loop.game.vrShotFrame = [frameHud](MainLoop& l, unsigned framebuffer) {
    vrShotFrame(l, framebuffer, frameHud(l));
  };
  parts.loop.start.vrLoading = [&wiring] {
    if (wiring.current) wiring.current->phase = "loading";
    // Armed even without a scene, so each loading starts the hint afresh.
    vrPauseHintArm();
  };

}

}  // namespace vesk
