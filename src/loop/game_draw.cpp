// The game's part of a pass after the ticks: the picture drawn in its order,
// a due screenshot, the swap, the pacing sleep, the phase lock and the
// detector of a swap that does not wait.
#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <filesystem>

#include "game/runtime/runtime.h"
#include "game/session/session_helpers.h"
#include "game/session/whizzo_clock.h"
#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gamma.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "game/session/gun_area.h"
#include "src/start/dev_switches.h"
#include "src/loop/main_loop.h"
#include "src/start/world_choices.h"
#include "util/black_level.h"

namespace vesk {

void MainLoop::drawScene(float alpha, const game::FrameSnapshot* from) {
  game::Runtime& rt = *game.runtime;
  sceneAlpha = alpha;
  // While the cut-scene viewer seeks, its own picture stands in for the
  // fast-forwarding game's.
  if (hooks.game.sceneViewerPicture && hooks.game.sceneViewerPicture(*this, width, height)) return;
  // The under-layer clears to the colour the view was given for the pass.
  const std::array<float, 3> clear = game::GameView::clearColourFor(rt);
  const bool cleared = hooks.hudDrawUnder && hooks.hudDrawUnder(*this, width, height, clear);
  if (!cleared) {
    gl::ClearColor(clear[0], clear[1], clear[2], 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (game.view) {
    // Over the layers the view clears its depth alone.
    game.view->options.clearColorBuffer = cleared ? 0 : 1;
    // The weapons' shop items, pickups and bolts join the frame's models.
    game.view->overlayWeapons(rt);
    game.view->draw(rt, width, height, from, alpha);
  }
  clearPillarBars(s.settings.aspect, width, height);
  if (hooks.hudDraw) hooks.hudDraw(*this, width, height);
}

void MainLoop::drawAids() {
  const GameHooks& h = hooks.game;
  // Photo mode's clean view leaves out the typing mode's boxes, the notices
  // and the gun aids too.
  if (h.photoHudHidden && h.photoHudHidden()) return;
  // The typing mode's boxes: not online, nor over the pause or the
  // cut-scene viewer.
  if (h.typingHud && game.runtime && game.view && !online() && !pause.open && !(h.sceneViewer && h.sceneViewer()))
    h.typingHud(*game.runtime, width, height, windowWidth, windowHeight, sceneAlpha);
  if (hooks.overlayNotices) hooks.overlayNotices(*this, width, height);
  game::drawGunAids(s.settings, width, height, flash.on && !pause.open);
}

void MainLoop::cursorVisibility() {
  const bool photo = hooks.game.photoMode && hooks.game.photoMode();
  // Nothing is pointed at while the cut-scene viewer's status lines show.
  const bool viewerLines = hooks.game.sceneViewerLines && !hooks.game.sceneViewerLines(*this).empty();
  const bool hide = (hooks.hudMouseSight && hooks.hudMouseSight()) || viewerLines || photo || (trailer && !paused) ||
                    screen.typingInPlay;
  if (hide != SDL_CursorVisible()) return;
  if (hide)
    SDL_HideCursor();
  else
    SDL_ShowCursor();
}

std::pair<float, const game::FrameSnapshot*> MainLoop::frameBlend() {
  if (!s.settings.smooth || w.pacing.paceByTick || paused || !snapshot->valid || inputTest())
    return {1.0f, nullptr};
  // In the cut-scene viewer's slow motion a tick lasts two advances.
  const bool slow = hooks.game.sceneViewerSlow && hooks.game.sceneViewerSlow();
  const std::uint64_t advance = slow ? 2 * ticks.lastAdvance : ticks.lastAdvance;
  return {interpolationAlpha(now, ticks.next, ticks.period, advance, w.pacing.oldPacing, clock.now()),
          snapshot.get()};
}

void MainLoop::presentationSettings(game::Runtime& rt) {
  const game::LaunchConfig& c = s.settings;
  // The trailer setting switches trailer mode when it changes, and at the
  // first pass when it is on; F7 switches it in between.
  if (c.trailer != trailerSetting) {
    if (trailerSetting != -1 || c.trailer) trailer = c.trailer != 0;
    trailerSetting = c.trailer;
  }
  game::effectSettings(rt, c, s.run.start.typing && !online());
  // The view's background, flat or in the headset, whose flat picture
  // clears to it too.
  if (game.view) {
    const std::array<float, 3> clear = game::GameView::clearColourFor(rt);
    std::copy(clear.begin(), clear.end(), game.view->options.clearColor);
  }
  // The cut-scene viewer shows its scenes whole, trailer mode or not.
  rt.trailerMode = trailer && !(hooks.game.sceneViewer && hooks.game.sceneViewer());
}

void MainLoop::drawGame() {
  tests.drawnPass(*this);
  presentationSettings(*game.runtime);
  if (vrDrawn && !w.vr) paceGame();
  vrDrawn = w.vr != nullptr;
  const CrtGrid grid = crtGrid(s.settings.models, s.settings.mixedmodels, questMenus(s));
  crt.configure(s.settings.crt, grid.lines, grid.columns);
  setGamma100(s.settings.gamma);
  setBlackLevel(s.settings.blacklevel);

  const auto [alpha, from] = frameBlend();
  if (hooks.game.sceneTest) hooks.game.sceneTest(*this);

  // A screenshot that does not go through the filter (a headset frame's
  // never does) is the plain picture with the HUD, drawn once more on its
  // own.
  const bool shotFiltered = !w.vr && crt.active() && s.settings.crt.shotFiltered;
  if (shot.due && !shotFiltered) {
    shot.pixels = Renderer::offscreenImageIn(width, height, [&](unsigned framebuffer) {
      gl::Viewport(0, 0, width, height);
      if (w.vr && hooks.game.vrShotFrame) {
        // In VR the picture is the headset frame's window picture alone.
        hooks.game.vrShotFrame(*this, framebuffer);
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return;
      }
      drawScene(1, nullptr);
      drawAids();
    });
  }

  // With VR the headset frame draws the window's picture itself (its
  // preview of the eyes or the spectator's view): no filter, no flat
  // picture and no gamma pass go under it. It may end the headset session.
  const bool vr = w.vr && hooks.game.vrFrame;
  const bool filter = !vr && crt.begin(width, height);
  crispSights = filter && s.settings.crt.crispSights;
  gl::Viewport(0, 0, width, height);
  if (vr)
    hooks.game.vrFrame(*this, alpha, from);
  else
    drawScene(alpha, from);
  if (filter) {
    // Crisp sights: the HUD left them out, and they go over the filtered
    // picture, sharp.
    const auto sights = [this] {
      if (crispSights && hooks.hudSights) hooks.hudSights(*this, width, height);
    };
    if (shot.due && shotFiltered) shot.pixels = crt.presentToImage(width, height, sights);
    crt.present(width, height, 0);
    sights();
  }
  crispSights = false;
  if (vr) {
    // The notices and the gun aids go over the window's picture that the
    // headset frame left, as over the flat one.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
  }
  drawAids();
  if (!vr) {
    // Photo mode's help and note go over the finished picture, never into
    // a screenshot's, which was taken above (with a headset, over the
    // panel's HUD).
    if (hooks.game.photoDraw) hooks.game.photoDraw(*this, width, height);
    gammaApply(0, width, height);
  }
  cursorVisibility();
  tests.interpDump(*this, alpha, from);
  if (shot.due) writeScreenshot();
  tests.record(*this);
  openSettings();
  clock.swap();
  if (renders == 0 && devSwitch("VESK_STARTUP_TIME")) {
    std::fprintf(s.out, "startup: the game's first frame at %.0f ms\n",
                 static_cast<double>(clock.now() - startedAt) / 1e6);
    running = false;
  }
  present();
}

void MainLoop::writeScreenshot() {
  game::Runtime& rt = *game.runtime;
  if (shot.pixels.empty()) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    shot.pixels = Renderer::readBack(width, height);
  } else if (!w.vr) {
    // The headset frame's window picture is written as the scene drew it.
    gammaImage(shot.pixels, 3);
  }
  const std::string folder = !shot.folder.empty()     ? shot.folder
                             : !s.run.shotDir.empty() ? s.run.shotDir
                                                      : s.screenshots;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::optional<std::string> path =
      screenshotPath(folder, shot.name, timestamp(clock.calendar()), rt.frameNumber);
  bool written = false;
  if (!path) {
    SDL_Log("screenshot: %s: a screenshot takes a plain file name", shot.name.c_str());
  } else if (const std::string file = writeShot(*path, shot.name.empty(), width, height, shot.pixels);
             !file.empty()) {
    written = true;
    SDL_Log("screenshot: %s (frame %llu, event %d)", file.c_str(),
            static_cast<unsigned long long>(rt.frameNumber), rt.mem.u8(port::A::kArea));
    if (hooks.game.screenshotSaved) hooks.game.screenshotSaved(*this);
  }
  if (shot.required && !written) {
    // A check whose picture is missing has failed; the writer said why.
    exitCode = 1;
    running = false;
  }
  shot.due = shot.required = false;
  shot.name.clear();
  shot.folder.clear();
  tests.afterShot(*this);
}

void MainLoop::present() {
  const std::uint64_t clockNow = clock.now();
  const bool byTick = w.pacing.paceByTick && !paused && !online() && !inputTest();
  if (byTick) {
    if (ticks.next > clockNow && ticks.next - clockNow <= 2 * ticks.period) clock.sleep(ticks.next - clockNow);
  } else if (w.pacing.limiterPeriod != 0 && clockNow - passStart < w.pacing.limiterPeriod) {
    clock.sleep(passStart + w.pacing.limiterPeriod - clockNow);
  }
  lastPresent = clock.now();
  if (vsync != 0) estimate = presentEstimate(estimate, lastPresent, vsync);
  if (!paused) detector.pass(lastPresent, vsync, w.pacing);  // may hand the pacing to the limiter

  if (!paused && previousPass != 0)
    game::gWhizzo.displayNs[static_cast<std::size_t>(game::gWhizzo.lastPhase)] += lastPresent - previousPass;
  previousPass = lastPresent;
  ++renders;
  if (firstPresent == 0) firstPresent = lastPresent;
  latestPresent = lastPresent;
  if (!paused && ticks.passTicks != 1) ++notOneTick;
  shot.pixels.clear();
  if (timingOn)
    if (const auto line = timing.consider(lastPresent, ticks.totalTicks, renders, notOneTick))
      SDL_Log("%s", line->c_str());
}

}  // namespace vesk
