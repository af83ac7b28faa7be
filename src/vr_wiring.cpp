/*
 * Connects the VR code to the program through hooks that installVr fills in. The session factory
 * makes a back end and wraps it in a VrSession, whose init hands the back end to the scene and
 * then publishes that scene in wiring.current. The event and menu hooks reach the scene through
 * that shared pointer, so they do nothing before init succeeds or after the session is destroyed.
 * During flat screens flatFrame works the launch config into the scene's settings before it draws
 * the panel. The test counts and the control check only read state.
 */
#include "src/vr_wiring.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/screen_passes.h"
#include "src/vr_frames.h"
#include "vr/vr_backend.h"
#include "vr/vr_scene.h"
#include "vr/vr_self_test.h"

namespace vesk {
namespace {

// The session's VR scene: made on its back end, started by init, shut down
// (with the GL context still current) when the session lets it go.
class VrSession final : public VrScene {
 public:
  // The back end must not be null, as it is used at once; the factory in installVr returns before
  // this when it has none. The overrides are set here because init starts the scene later.
  VrSession(VrWiring& wiring, std::unique_ptr<vr::Backend> backend, const VrStart& start)
      : wiring_(wiring), backend_(std::move(backend)), start_(start) {
    backend_->desktopEye = start.eye;
    scene_.overrides = start.settings;
  }
  ~VrSession() override {
    // The pointer is cleared before the shutdown, so no hook reaches a scene that is being taken
    // down. The test leaves the pointer alone when it already names another scene.
    if (wiring_.current == &scene_) wiring_.current = nullptr;
    scene_.shutdown();
  }

  bool init(std::string& error) override {
    // On failure wiring_.current is not touched, so the hooks do not see a scene that did not
    // start.
    if (!scene_.init(std::move(backend_), start_.dataFolder, error)) return false;
    scene_.testRun = start_.test;
    if (start_.headSet) {
      const float at[3] = {0, 0, 0};
      // This goes through the scene's own back end pointer, so it has to come after scene_.init.
      scene_.backend->scriptHead(start_.head.data(), at);
    }
    wiring_.current = &scene_;
    return true;
  }
  bool pacesFrames() const override { return scene_.backend && scene_.backend->pacesFrames(); }
  bool arcadeSort() const override { return scene_.settings.arcadeSort; }
  bool menuPanel() const override { return scene_.settings.menuPanel; }
  // With no back end this answers true while pacesFrames answers false: nothing can hold the focus
  // back, and nothing paces the loop.
  bool sessionFocused() const override { return !scene_.backend || scene_.backend->focused(); }
  VrTestCounts testCounts() const override { return vrTestCounts(scene_); }
  bool lost() const override { return scene_.lost(); }
  bool exitAsked() const override { return scene_.exitAsked(); }
  bool takeMenu() override { return scene_.takeMenu(); }

  VrPointer flatFrame(unsigned framebuffer, int pw, int ph, int ww, int wh, const game::LaunchConfig& c,
                      const char* screen) override {
    // The phase is noted before the early return, so the scene knows the screen even when the menu
    // panel is off.
    scene_.phase = screen;
    if (!scene_.backend || !scene_.settings.menuPanel) return {};
    // Done on each flat frame, so a choice changed in a menu shows on the next one. Passing false
    // leaves the scene's laser and crosshair as they are.
    applyVrSettings(scene_, c, false);
    const vr::Scene::MenuPointer m = scene_.panelFrame(framebuffer, pw, ph, ww, wh, nullptr);
    // The values are matched by position, so their order must follow VrPointer's fields.
    return VrPointer{m.onPanel, m.x, m.y, m.press, m.release, m.back, m.ok};
  }

 private:
  VrWiring& wiring_;
  std::unique_ptr<vr::Backend> backend_;  // until init hands it to the scene
  VrStart start_;
  vr::Scene scene_;
};

}  // namespace

// Gathers the counts from the scene's stats, its own counters and its live settings. The settings
// are those in force at the time of the call, after applyVrSettings, and not the ones loaded from
// the file.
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
  // The four slots of cpuRayMisses each count one kind of disagreement, so the indexes here must
  // match those used where they are counted.
  c.cpuMissed = st.cpuRayMisses[0];
  c.depthMissed = st.cpuRayMisses[1];
  c.cpuNearer = st.cpuRayMisses[2];
  c.cpuFarther = st.cpuRayMisses[3];
  c.rayNs = double(st.cpuRayNs);
  c.flashesMoved = st.shotEffectsMoved;
  // The mean is 0 when no effect was moved, which avoids dividing by zero; 6 metres over 3 effects
  // give 2.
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

bool vrPlayerInControl(game::Runtime& rt) {
  using port::A;
  port::Mem& m = rt.mem;
  // All four addresses are checked before the first read, so an unmapped one gives false instead
  // of a read through nothing.
  for (const std::uint32_t a : {A::kMode, A::kShotsLive, A::kSubMode, A::kSeats})
    if (!m.host(a)) return false;
  if (m.u16(A::kMode) != 4 || rt.clearState.active || m.u32(A::kShotsLive) == 0) return false;
  const std::uint32_t sub = m.u32(A::kSubMode), player = m.u32(A::kSeats);
  // For example, sub-mode 3 with player 5 gives true, while sub-mode 7 with the same player gives
  // false.
  return sub != 7 && sub != 8 && (player == 5 || player == 8);
}

// Works each setting out afresh from the launch config and scene.loaded, not from the value an
// earlier call left in scene.settings. Calling it every frame therefore changes nothing further
// while the config stays the same.
void applyVrSettings(vr::Scene& scene, const game::LaunchConfig& c, bool pointers) {
  static constexpr float kSizeRatios[3] = {0.9f, 1.3333f, 1.8f};
  const vr::Settings& file = scene.loaded;
  vr::Settings& s = scene.settings;
  // A negative choice means none was made and the file's value holds; 0 is off and anything above
  // is on.
  const auto pick = [](int chosen, bool fallback) { return chosen >= 0 ? chosen != 0 : fallback; };
  if (pointers) {
    scene.laser = pick(c.vrlaser, file.laser);
    scene.crosshair = pick(c.vrcrosshair, file.crosshair);
  }
  scene.leftHanded = pick(c.vrgunhand, file.leftHanded);
  s.view = c.vrview >= 0 ? c.vrview : file.view;
  s.cutscenes = c.vrcutscenes >= 0 ? c.vrcutscenes : file.cutscenes;
  s.vignette = pick(c.vrvignette, file.vignette);
  // Here 0 also means no choice, since a screen cannot stand at distance 0. Both distances must be
  // set before the widths below, which are worked out from them.
  s.cinemaDistance = c.vrscreendist > 0 ? float(c.vrscreendist) : file.cinemaDistance;
  s.menuDistance = c.vrscreendist > 0 ? float(c.vrscreendist) : file.menuDistance;
  if (c.vrscreensize >= 0) {
    // A size above 2 counts as 2. With size 1 at distance 3 the cinema screen is about 4 wide and
    // the menu 0.96 of that, about 3.84.
    const float ratio = kSizeRatios[std::min(c.vrscreensize, 2)];
    s.cinemaWidth = ratio * s.cinemaDistance;
    s.menuWidth = 0.96f * ratio * s.menuDistance;
  } else {
    // The file's width over its distance is kept.
    s.cinemaWidth = file.cinemaDistance > 0 ? s.cinemaDistance * file.cinemaWidth / file.cinemaDistance
                                            : file.cinemaWidth;
    // A menu 2.4 wide at distance 2 in the file becomes 3.6 wide at distance 3, so it looks the
    // same size. A file distance of 0 would divide by zero, so the file's width is then taken as
    // it is.
    s.menuWidth = file.menuDistance > 0 ? s.menuDistance * file.menuWidth / file.menuDistance : file.menuWidth;
  }
}

void installVrScreens(ScreenHooks& screens) { screens.flatFrame = vrFlatFrame; }

// The hooks keep a reference to wiring, so it must outlive the parts that hold them.
void installVr(VrWiring& wiring, GameParts& parts) {
  parts.start.vrCheck = [] { return vr::checkOpenXr(); };
  parts.entry.vrSelfTest = [] {
    // selfTest needs somewhere to count its checks; only its result is passed on.
    int checks = 0;
    return vr::selfTest(checks);
  };
  parts.session.vr = [&wiring](const VrStart& start) -> std::unique_ptr<VrScene> {
    std::unique_ptr<vr::Backend> backend = vr::make(start.backend);
    // Without a back end there is no session, and the caller gets null. Otherwise the session
    // returned is not started yet: the caller still has to call init.
    if (!backend) return nullptr;
    return std::make_unique<VrSession>(wiring, std::move(backend), start);
  };
  // Both pointers are tested because this hook can be called at any time, also with no session;
  // the event then counts as not taken.
  parts.loop.game.vrEvent = [&wiring](const SDL_Event& e) {
    return wiring.current && wiring.current->backend && wiring.current->backend->event(e);
  };
  parts.loop.game.vrMenuPressed = [&wiring] { return wiring.current && wiring.current->takeMenu(); };

}

}  // namespace vesk
