#include "src/menus/menu_pass.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/audio.h"
#include "game/hud/hud.h"
#include "game/session/gun_area.h"
#include "game/session/view_prefetch.h"
#include "game/settings/launch_config.h"
#include "render/gamma.h"
#include "render/renderer.h"
#include "src/start/arcade_choice.h"
#include "src/start/world_choices.h"
#include "src/start/dev_switches.h"
#include "src/menus/gpu_class.h"
#include "src/loop/game_start.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_shots.h"
#include "src/game_screen/overlay_notices.h"
#include "src/loop/present.h"
#include "util/black_level.h"
#include "util/display.h"
#include "util/restore.h"

namespace vesk {
namespace {

void call(const std::function<void()>& f) {
  if (f) f();
}
bool ask(const std::function<bool()>& f) { return f && f(); }

bool focused(SDL_Window* window) {
  if (!window) return true;
  const SDL_WindowFlags mask = SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN | SDL_WINDOW_OCCLUDED;
  return (SDL_GetWindowFlags(window) & mask) == SDL_WINDOW_INPUT_FOCUS;
}

constexpr int kMenuLines = 480;  // the front end's picture is 480 lines high

}  // namespace

unsigned menuFramebuffer(const MainLoop& loop) { return loop.crt.active() ? loop.crt.sceneFramebuffer() : 0; }

MenuPass::MenuPass(const MenuPassHooks& hooks, GameStart& start, int tourFrames)
    : hooks(hooks), events(hooks.menu), start(start), requests(hooks.requests, start), screens(hooks.screens, hooks.menu) {
  if (const char* add = devSwitch("VESK_MENU_GPU_ADD")) gpuAdd = std::atof(add);
  gpuLog = devSwitchOn("VESK_MENU_GPU_LOG");
  portraits.off = devSwitch("VESK_NO_PM_PORTRAITS") != nullptr;
  if (const char* sheet = devSwitch("VESK_PM_PORTRAIT_SHEET")) portraits.sheetPath = sheet;
  if (const char* seq = devSwitch("VESK_MENU_SEQ")) sequence = parseMenuSequence(seq);
  if (const char* n = devSwitch("VESK_MENU_SHOT")) shotFrame = std::atoi(n);
  if (const char* png = devSwitch("VESK_MENU_SHOT_PNG")) shotPng = png;
  if (const char* n = devSwitch("VESK_MENU_PERF")) perf.emplace().frames = menuPerfFrames(n);
  startupTime = devSwitch("VESK_STARTUP_TIME") != nullptr;
  previewTest = devSwitchOn("VESK_PREVIEW_TEST");
  requests.charSelHold = devSwitchOn("VESK_CHARSEL_HOLD");
  if (const char* wait = devSwitch("VESK_MENU_WAIT")) timedStart.waitMs = std::atof(wait);
  if (tourFrames > 0) tour.emplace(tourFrames, hooks.tour);
  mask.on = devSwitchOn("VESK_MENU_MASK_CHECK");
  mask.same = devSwitchOn("VESK_MENU_MASK_SAME");
  mask.folder = envText("VESK_MENU_MASK_PNG");
  scripts.read();
}

bool MenuPass::tourStep(MainLoop& loop) {
  if (!tour || !loop.running || !splashOver() || tour->done()) return false;
  if (!tour->started() &&
      !tour->waitToStart(ask(hooks.front.backgroundShown), ask(hooks.front.liveShown),
                         gpuClassOfRenderer(rate, startSettings(loop).livebg, loop.questVr()),
                         devSwitchOn("VESK_NO_LIVE_ATTRACT"), loop.s.out))
    return false;
  tour->step();
  return true;
}

void MenuPass::tourMeasure(MainLoop& loop) {
  const std::uint64_t now = loop.clock.now();
  const std::uint64_t upload =
      game::Hud::remakeUploadBytes - uploadSeen - std::exchange(maskUpload, 0);
  const std::uint64_t fill = game::Hud::remakeFillPixels - fillSeen - std::exchange(maskFill, 0);
  const std::uint64_t cpuNs = now - frameStart - std::exchange(maskNs, 0);
  uploadSeen = game::Hud::remakeUploadBytes;
  fillSeen = game::Hud::remakeFillPixels;
  const double gapMs = tourGapAt == 0 ? 0 : static_cast<double>(now - tourGapAt) / 1e6;
  tourGapAt = now;
  if (!touring) return;
  const double pixels = std::max(1.0, static_cast<double>(loop.width) * static_cast<double>(loop.height));
  tour->measured(static_cast<double>(cpuNs) / 1e6, gapMs,
                 hooks.front.liveMs ? hooks.front.liveMs() : 0, upload,
                 static_cast<double>(fill) / pixels);
}

void MenuPass::checkMask(MainLoop& loop) {
  if (!ask(hooks.front.layersDrawn) || !hooks.front.drawLayersAgain) return;
  const std::uint64_t began = loop.clock.now();
  const std::uint64_t upload = game::Hud::remakeUploadBytes, fill = game::Hud::remakeFillPixels;
  gl::BindFramebuffer(GL_FRAMEBUFFER, menuFramebuffer(loop));
  const std::vector<std::uint8_t> partial = Renderer::readBack(loop.width, loop.height);
  {
    // Whole layers for the second drawing only: nothing after it draws them so.
    const util::Restore keep(game::Hud::fullLayers);
    game::Hud::fullLayers = !mask.same;
    hooks.front.drawLayersAgain();
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, menuFramebuffer(loop));
  const std::vector<std::uint8_t> whole = Renderer::readBack(loop.width, loop.height);
  mask.compare(tour->pageName(), tour->page(), partial, whole, loop.width, loop.height, loop.s.out);
  // The check is no part of the page's frame.
  maskNs = loop.clock.now() - began;
  maskUpload = game::Hud::remakeUploadBytes - upload;
  maskFill = game::Hud::remakeFillPixels - fill;
}

void MenuPass::tourReport(MainLoop& loop) {
  if (!tour || !tour->done() || !loop.running) return;
  gl::Finish();
  gpu.collect([&](int tag, double ms) { tour->gpuSample(tag, ms); });
  TourReportHead head;
  head.width = loop.width;
  head.height = loop.height;
  head.renderer = rate.renderer;
  head.models = loop.s.settings.models == 1 ? "PC" : "arcade";
  const bool running = ask(hooks.front.liveRunning);
  head.live = running && rate.live30                      ? "on, 30 a second"
              : running                                   ? "on"
              : ask(hooks.front.backgroundShown) ? "off, the still"
                                                          : "off";
  std::fputs(menuTourReport(head, tour->stats()).c_str(), loop.s.out);
  std::fflush(loop.s.out);
  loop.running = false;
}

void MenuPass::measurePerf(MainLoop& loop, const MenuView& view) {
  if (!perf || !view.remake || ask(hooks.front.liveLoading)) return;
  const double cpuMs = static_cast<double>(loop.clock.now() - frameStart) / 1e6;
  gl::Finish();
  const double bothMs = static_cast<double>(loop.clock.now() - frameStart) / 1e6;
  MenuPerfLook head = hooks.front.perfHead ? hooks.front.perfHead() : MenuPerfLook{};
  head.width = loop.width;
  head.height = loop.height;
  if (const std::optional<std::string> line =
          perf->frame(cpuMs, hooks.front.liveMs ? hooks.front.liveMs() : 0, bothMs, head))
    std::fputs(line->c_str(), loop.s.out);
}

void MenuPass::cheatFlags(MainLoop& loop) {
  std::array<std::uint8_t, 4>& cheats = game::cheats();
  const bool online = loop.online() || ask(hooks.requests.onlineConnected);
  cheats[game::kCheatInGame] = ask(hooks.requests.inGameMenu) ? 1 : 0;
  cheats[game::kCheatOnline] = online ? 1 : 0;
  if (online) cheats[game::kCheatInvincible] = cheats[game::kCheatInfiniteAmmo] = 0;
}

void MenuPass::replayedBoot(const MainLoop& loop, bool splashShown) {
  // The opening splash's end brings the boot's attract once a run; a
  // replayed boot's, each time the boot is replayed.
  if (!loop.replayBoot && !(loop.w.openingSplash && !openingAttract)) {
    bootReplay = 0;
  } else if (!splashOver()) {
    bootReplay = 1;
  } else if (bootReplay == 1 || splashShown) {
    bootReplay = 2;
    openingAttract = true;
    asks.bootAttract = true;
  }
}

void MenuPass::pictures(MainLoop& loop, const MenuView& view) {
  if (startupTime) {
    startupTime = false;
    std::fprintf(loop.s.out, "startup: the menu's first frame at %.0f ms\n",
                 static_cast<double>(loop.clock.now() - loop.startedAt) / 1e6);
    // A timed start from the menus is still to come with --auto-start.
    if (!loop.s.run.autoStart) loop.running = false;
  }
  const bool afterSplash = splashOver();
  if (afterSplash) ++shown;
  auto write = [&](const std::string& path, bool automatic = false) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return !writeShot(path, automatic, loop.width, loop.height, Renderer::readBack(loop.width, loop.height)).empty();
  };
  if (sequence && afterSplash && !sequenceReady) {
    sequenceReady = true;
    const std::optional<std::string> folder =
        menuSequenceFolder(sequence->folder, loop.s.run.shotDir, loop.s.screenshots);
    std::error_code ec;
    if (!folder) {
      SDL_Log("VESK_MENU_SEQ: %s: the pictures' folder takes a plain name", sequence->folder.c_str());
      sequence.reset();
    } else if (std::filesystem::create_directories(*folder, ec); ec) {
      SDL_Log("VESK_MENU_SEQ: cannot make %s (%s)", folder->c_str(), ec.message().c_str());
    }
    if (folder && sequence) sequence->folder = *folder;
  }
  if (sequence && afterSplash && sequence->wants(shown))
    write(sequence->file(shown, static_cast<std::uint32_t>(SDL_GetTicks())));

  const bool envFrame = afterSplash && shotFrame >= 0 && shown == shotFrame;
  if (!loop.shot.due && !envFrame) return;
  MenuShotAsk ask{envFrame, shotPng, loop.shot.name, loop.s.run.shotDir, loop.s.screenshots,
                  timestamp(loop.clock.calendar())};
  if (const std::optional<std::string> path = menuShotPath(ask)) {
    // Only the folder the picture goes to is made: a named picture of
    // --shot-dir leaves the screenshots folder unmade.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), ec);
    if (write(*path, !envFrame && loop.shot.name.empty()) && (envFrame || !loop.shot.name.empty()))
      SDL_Log("screenshot: %s (menu screen %d, group %d, cheats %d, first item \"%s\")", path->c_str(),
              view.page, view.group, view.cheats ? 1 : 0,
              (view.firstItem ? view.firstItem() : std::string()).c_str());
  } else {
    SDL_Log("screenshot: %s: a screenshot takes a plain file name",
            (envFrame && !shotPng.empty() ? shotPng : loop.shot.name).c_str());
  }
  loop.shot.due = false;
  loop.shot.name.clear();
  if (envFrame) loop.running = false;
}

void MenuPass::install(LoopHooks& loop) {
  loop.menuPass = [this](MainLoop& l) { pass(l); };
  loop.setupPass = [this](MainLoop& l) { screens.setupPass(l); };
  loop.endScreenPass = [this](MainLoop& l) { screens.endScreenPass(l); };
  loop.start.stopMenuSong = [this] { music.stop(); };
  loop.remoteClick = [this] { events.remoteClick = true; };
}

bool MenuPass::overPausedGame(MainLoop& loop) {
  const int page = hooks.menu.view ? hooks.menu.view().page : -1;
  if (page == kMainMenuPage || page == kQuitPage) {
    call(hooks.front.closeInGameSettings);
    loop.closeSettings();
    return true;
  }
  // The online game waits while the menus show over it.
  if (loop.s.online) {
    loop.s.online->setPaused(true);
    loop.s.online->idle();
  }
  if (hooks.front.pausedBackdrop) hooks.front.pausedBackdrop(loop.backdrop);
  return false;
}

void MenuPass::pass(MainLoop& loop) {
  const FrontPassHooks& front = hooks.front;
  const bool inGameSettings = ask(front.inGameSettings);
  if (inGameSettings && overPausedGame(loop)) return;
  screens.online = loop.online();
  if (screens.updateNotice(loop, inGameSettings)) return;
  frameStart = loop.clock.now();
  touring = tourStep(loop);
  gpu.begin(touring ? tour->tag() : -1);
  events.begin();
  if (front.portraitSource) portraits.pass(hooks.portraits, front.portraitSource());
  if (front.followWindow) front.followWindow(loop.windowWidth, loop.windowHeight);

  // The scripted input test's menu step; the events it pushes arrive below.
  if (loop.hooks.inputTestStep && loop.game.runtime)
    loop.hooks.inputTestStep(2, *loop.game.runtime, loop.windowWidth, loop.windowHeight);
  // The pointing Wii Remote moves the pointer before this pass's mouse
  // motion, so that the last to move wins.
  const MenuView shown = hooks.menu.view ? hooks.menu.view() : MenuView{};
  // The pass's points go through the filter the menus draw with, not the
  // one a game pass left configured.
  menuFilter(loop, shown);
  if (float x = 0, y = 0; hooks.menu.remotePointer && hooks.menu.remotePointer(x, y))
    events.remotePoint(loop, x * static_cast<float>(loop.windowWidth), y * static_cast<float>(loop.windowHeight),
                       shown);
  for (SDL_Event e; SDL_PollEvent(&e);) events.route(loop, e);
  const MenuView view = hooks.menu.view ? hooks.menu.view() : MenuView{};
  events.afterEvents(view);
  scripts.typeStep(events.in);
  // The left button as SDL knows it is held or not; the scripted input
  // test's pushed clicks never reach SDL's own state.
  if (!loop.inputTest()) events.in.buttonHeld = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
  const std::uint64_t now = loop.clock.now();
  const double sinceSeconds = lastPass == 0 ? 0 : static_cast<double>(now - lastPass) / 1e9;
  events.galleryMotion(view, sinceSeconds, (SDL_GetModState() & SDL_KMOD_SHIFT) != 0);
  events.galleryCursor(view);
  lastPass = now;
  if (view.firingRange) {
    range.pass(hooks.range, events.range, loop.windowWidth, loop.windowHeight, now, rangeOut);
  } else {
    range.leave(events.range, rangeOut);
  }
  if (front.rangeInput) front.rangeInput(rangeOut);

  const bool splashShown = !splashOver();
  if (front.update) front.update(events.in, now / 1'000'000);
  replayedBoot(loop, splashShown);
  const int page = hooks.menu.view ? hooks.menu.view().page : view.page;
  if (inGameSettings && (page == kMainMenuPage || page == kQuitPage)) {
    gpu.end();  // the next pass closes the settings and goes back to the game
    return;
  }
  if (page == kJukeboxPage) {
    const bool stream = ask(front.jukeboxStream);
    if (stream && loop.s.audio) loop.s.audio->renderFrame();
    const double dt = jukebox.step(loop.clock.now(), stream);
    if (front.jukeboxUpdate) front.jukeboxUpdate(dt);
    call(front.refreshJukebox);
  } else {
    jukebox.last = 0;
    call(front.jukeboxStop);
  }
  call(front.liveRows);
  call(front.resolutionKeep);
  call(front.onlineFrame);
  // The song's upkeep after the page's own work, on the audio of this frame.
  music.audio = loop.s.audio.get();
  music.sound = loop.s.audioRunning;
  music.toFile = music.audio && music.audio->capturing();
  music.tick(loop.w.setupSettings.musicvolume, loop.clock.now());
  // Not over a paused game, nor while the gallery shows its own view.
  if (front.settingsPictures && !inGameSettings && !view.galleryOpen && !front.settingsPictures() && previewTest) {
    if (front.settingsPicturesReport) std::fputs(front.settingsPicturesReport().c_str(), loop.s.out);
    loop.running = false;
  }
  if (front.typingDrill) front.typingDrill(view, sinceSeconds * 1000);
  pictureSettings(loop, view);
  if (front.draw) front.draw(loop);
  if (touring && mask.on && tour->maskFrame()) checkMask(loop);
  if (front.typingDrillDraw) front.typingDrillDraw(loop.width, loop.height);
  tail(loop, view);
}

void MenuPass::prepareFirstChapter(MainLoop& loop) {
  if (++tails < 3 || loop.inputTest() || ask(hooks.front.inGameSettings) ||
      !ask(hooks.front.dataChecked))
    return;
  Startup& s = loop.s;
  if (s.run.regions.empty() && !std::exchange(arcadeLooked, true)) {
    std::string error;
    chooseArcadeRoms(s, error);
  }
  if (s.run.regions.empty()) return;
  // The world as the next Start will make it: its settings (the edited ones,
  // which a game's pause settings may have changed) and the setup window's
  // check of the PC files.
  const WorldChoices w = worldChoices(s, startSettings(loop), pcFilesUsable(loop));
  game::viewPrefetch().start(s.run.regions, s.run.texsets, s.run.dumps, 0, w.pcDir, w.blood, w.mix);
}

void MenuPass::menuFilter(MainLoop& loop, const MenuView& view) {
  loop.crt.configure(loop.s.settings.crt, kMenuLines, view.menuWidth > 0 ? view.menuWidth : 640);
}

void MenuPass::pictureSettings(MainLoop& loop, const MenuView& view) {
  // The menus' own picture settings, over a paused game too: the menus are
  // not the game, whose own gamma is its row's.
  const game::LaunchConfig& c = startSettings(loop);
  menuFilter(loop, view);
  setGamma100(c.menugamma);
  setBlackLevel(c.blacklevel);
  // The setup window's record: the choice shows on the window at once.
  util::setBorderlessExact(loop.w.window, loop.w.setupSettings.vrr != 0);
  if (!loop.crt.begin(loop.width, loop.height)) gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void MenuPass::present(MainLoop& loop) {
  if (loop.crt.active() && loop.width > 0 && loop.height > 0) loop.crt.present(loop.width, loop.height, 0);
  gammaApply(0, loop.width, loop.height);
}

void MenuPass::tail(MainLoop& loop, const MenuView& view) {
  // What the front end's drawing left bound, the frame's own target again.
  gl::BindFramebuffer(GL_FRAMEBUFFER, menuFramebuffer(loop));
  drawCalibrationNotice(loop, loop.width, loop.height);
  if (hooks.front.galleryShot && splashOver()) hooks.front.galleryShot(loop, view);
  measurePerf(loop, view);
  present(loop);
  if (hooks.front.jukeboxShot && splashOver()) hooks.front.jukeboxShot(loop, view);
  if (hooks.front.cursorTest && splashOver()) hooks.front.cursorTest(loop, view);
  prepareFirstChapter(loop);
  pictures(loop, view);
  if (hooks.front.scenePage && splashOver()) hooks.front.scenePage(loop, view);
  gpu.end();
  const std::uint64_t now = loop.clock.now();
  const double gapMs = lastMeasure == 0 ? 0 : static_cast<double>(now - lastMeasure) / 1e6;
  lastMeasure = now;
  const bool capture = ask(hooks.front.liveCapture), counted = ask(hooks.front.liveCounts) && view.remake;
  const bool late = lateMenuFrame(gapMs, focused(loop.w.window), loop.w.pacing.framePeriod);
  // The menus' governors follow the settings the menus edit, also over a
  // paused game.
  const game::LaunchConfig& c = startSettings(loop);
  if (!capture) tier.frame(late, rate, c.menufps);
  live.frame(counted, late, rate, c.livebg);
  gpu.collect([&](int tag, double ms) { gpuSample(loop, tag, ms, counted, capture); });
  tourMeasure(loop);
  // The menus' own settings, also over a paused game: a changed light-gun
  // row shows its border at once.
  game::drawGunAids(startSettings(loop), loop.width, loop.height, false);
  loop.tests.record(loop);
  // The VR panel's hands drawn with the live background's view, else the
  // game's.
  game::GameView* liveView = hooks.front.liveView ? hooks.front.liveView() : nullptr;
  if (hooks.screens.flatFrame) hooks.screens.flatFrame(loop, "menu", liveView);
  else loop.clock.swap();
  paceMenuFrame(loop);
  tourReport(loop);
  const std::size_t stepsBefore = scripts.nextStep;
  scripts.frame(view, splashOver(), loop.clock.now() / 1'000'000, asks, hooks.scripts, hooks.requests);
  // The game a step starts goes back to the menus at its frame.
  if (scripts.nextStep != stepsBefore) loop.scriptedMenuGame = true;
  cheatFlags(loop);
  if (timedStart.due(loop.s.run.autoStart || loop.inputTest(), loop.clock.now()))
    timedStart.raise(asks, start, loop.s.run.start.hordeSize);
  requests.handle(loop, asks);
}

void MenuPass::gpuSample(MainLoop& loop, int tag, double ms, bool counted, bool capture) {
  if (gpuLog)
    std::fputs(gpuSpikeLine(tag, ms, hooks.front.gpuSpike ? hooks.front.gpuSpike() : GpuSpikeView{},
                            game::Hud::remakeUploadBytes)
                   .c_str(),
               loop.s.out);
  if (counted) live.sample(ms);
  if (ms < 1000 && !capture) tier.sample(ms + gpuAdd);
  if (tour) tour->gpuSample(tag, ms);
}

void MenuPass::paceMenuFrame(MainLoop& loop) {
  // The menus' rate is the settings' they edit, over a paused game too.
  const game::LaunchConfig& c = startSettings(loop);
  if (!loop.inputTest() && loop.s.run.renderFps < 0) {
    // Auto's rate follows the GPU's class, which the classic look's menus
    // (no live background asks for it) would otherwise never decide.
    if (c.menufps <= 0) gpuClassOfRenderer(rate, c.livebg, loop.questVr());
    applyMenuFrameRate(rate, loop.w.pacing, c.menufps, c.vsync != 0, c.framerate, displayRefresh(loop.w.window),
                       [](int interval) { return SDL_GL_SetSwapInterval(interval); });
  }
  // Without the menus' own rate (a forced render rate, the input test) they
  // keep the render rate's period.
  const std::uint64_t period = loop.w.pacing.framePeriod;
  const std::uint64_t now = loop.clock.now();
  const std::uint64_t next = deadline + period;
  deadline = deadline == 0 || next < now ? now + period : next;
  if (deadline > now) loop.clock.sleep(deadline - now);
}

}  // namespace vesk
