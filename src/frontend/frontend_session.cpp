#include "src/frontend/frontend_session.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <utility>

#include "game/audio/audio.h"
#include "game/frontend/frontend.h"
#include "game/frontend/jukebox_codes.h"
#include "game/frontend/remake_layers.h"
#include "game/frontend/splash.h"
#include "game/hud/hud.h"
#include "game/input/wiimotes.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "render/gl.h"
#include "src/start/changelog.h"
#include "src/frontend/frontend_wiring.h"
#include "src/frontend/live_wiring.h"
#include "src/frontend/preview_wiring.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/main_loop.h"
#include "src/loop/menu_glue.h"
#include "src/menus/menu_pass.h"
#include "src/frontend/pc_mode_wiring.h"
#include "src/frontend/pc_portraits_wiring.h"
#include "src/frontend/practice_pass.h"
#include "src/frontend/range_pass.h"
#include "src/menus/remake_menu.h"
#include "src/game_screen/window_hud.h"
#include "src/vr/vr_frames.h"
#include "util/version.h"

namespace vesk {

void MenuPicture::draw(MainLoop& l, FrontendWiring& wiring) {
  game::Frontend& f = *wiring.frontend;
  layersDrawn = false;
  makeGalleryThumbs(l, wiring);
  f.frame(pixels);
  const int w = f.canvasPixelsW(), h = f.canvasPixelsH();
  gl::BindFramebuffer(GL_FRAMEBUFFER, menuFramebuffer(l));
  gl::Viewport(0, 0, l.width, l.height);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The portraits layout spreads the page over the whole window.
  if (drawGallerySplitPage(l, wiring, pixels)) return;
  game::Hud* gpu = hud ? hud->hud : nullptr;
  // The page's place first: the gallery's view goes under the remake
  // layers and over the classic canvas, both at the page's place.
  const bool layers = remakeLayersShown(f, gpu);
  int whole = 0;  // the overlay's scale, without a HUD
  if (layers) {
    place = game::fitInWindow(static_cast<float>(f.remakeLayers().logicalWidth), 480, l.width, l.height);
  } else {
    // The canvas is 480 units high whatever its pixels a unit.
    const float perUnit = static_cast<float>(std::max(h, 1)) / 480;
    game::WindowFit pixelsFit = game::fitInWindow(static_cast<float>(w), static_cast<float>(h), l.width, l.height);
    if (!gpu) {
      whole = std::max(1, std::min(l.width / std::max(w, 1), l.height / std::max(h, 1)));
      pixelsFit = {static_cast<float>(whole), static_cast<float>((l.width - w * whole) / 2),
                   static_cast<float>((l.height - h * whole) / 2)};
    }
    place = {pixelsFit.scale * perUnit, pixelsFit.left, pixelsFit.top};
  }
  // The remake look's Gallery page leaves its backdrop out: the gallery's
  // view goes under its layers.
  if (f.pageLook >= 2) drawGalleryView(l, wiring, *this);
  if ((layersDrawn = drawRemakeLayers(f, gpu, l.width, l.height, place))) return;
  if (gpu) {
    // The classic Gallery and Scenes pages of the remake look leave their
    // canvas a clear shade over the remake backdrop, drawn first.
    if (f.classicBackdrop()) {
      const game::Frontend::RemakeLayers& backdrop = *f.backdropLayers();
      gpu->drawRemake(backdrop, l.width, l.height,
                      game::fitInWindow(static_cast<float>(backdrop.logicalWidth), 480, l.width, l.height));
    }
    gpu->upload(pixels, w, h, l.width, l.height, 0, true, 0, 0);
  } else {
    if (!ready) {
      std::string error;
      if (!overlay.init(error)) {
        SDL_Log("the menus cannot be drawn: %s", error.c_str());
        return;
      }
      ready = true;
    }
    overlay.setImage(pixels, w, h);
    overlay.unscaled = false;
    overlay.scale = whole;
    overlay.drawAnchored(l.width, l.height, place.left, place.top, 0, 0);
  }
  if (f.pageLook < 2) drawGalleryView(l, wiring, *this);
}

MenuView menuView(const MainLoop& l, const FrontendWiring& wiring, const MenuPicture& picture) {
  MenuView v;
  game::Frontend* f = wiring.frontend.get();
  if (!f) return v;
  v.page = f->pageId;
  v.group = f->mainGroup;
  v.firstItem = [f] { return f->mainMenuHead(); };
  v.cheats = f->cheatShown;
  v.remake = f->pageLook == 2;
  // The classic look's one page with tabs: Q / E and the pad's shoulders
  // step the player count.
  v.playersTabs = !v.remake && f->pageId == game::Frontend::kPlayers;
  v.menuWidth = f->logicalWidth;
  v.jukeboxHook = static_cast<bool>(f->openJukebox);
  v.jukebox = jukeboxView(wiring);
  const game::Gallery& gallery = wiring.gallery.gallery;
  v.galleryOpen = gallery.isOpen;
  v.galleryFocus = wiring.gallery.uiHidden;  // the model alone, the page's controls hidden
  v.galleryLayout = l.w.setupSettings.gallerylayout;
  if (f->pageId == game::Frontend::kGallery) {
    const int* r = wiring.frontend->galleryRect();
    std::copy(r, r + 4, v.galleryRect.begin());
  }
  v.galleryGroup = game::galleryEntries()[gallery.current].category;
  v.nameEntry = f->pageId == game::Frontend::kNameEntry;
  // PC Mode's four-panel page takes the seats' own keys and pads. The
  // Character Select keeps the menu's keys, which reach its Start entry.
  v.pcModeSelect = f->pageId == game::Frontend::kPcMode && f->pcPanels == 4 && f->charSelectMode == 0;
  // A Wii Remote calibration started from its page takes the menu's input.
  v.calibrating = wiring.wiimotes && wiring.wiimotes->calibrationSlot() >= 0;
  rangeView(v, *f);
  // Events come in window points, the page's place is in pixels.
  const float points =
      l.width > 0 && l.windowWidth > 0 ? static_cast<float>(l.windowWidth) / l.width : 1;
  v.scale = picture.place.scale * points;
  v.offsetX = picture.place.left * points;
  v.offsetY = picture.place.top * points;
  return v;
}

bool menuPointInWindow(const MenuView& v, float cx, float cy, float& x, float& y) {
  if (!(v.scale > 0)) return false;
  x = v.offsetX + cx * v.scale;
  y = v.offsetY + cy * v.scale;
  return true;
}

void startOpeningSplash(MainLoop& l, const ScreenHooks& screens, game::Frontend& f) {
  const game::LaunchConfig& settings = l.s.settings;
  const bool picture = splashModLoad(screens.splash, l.s.splashModDir);
  if (!picture && settings.menustyle != 1 && !settings.pcsplash && !settings.title) return;
  if (screens.silence) screens.silence();
  if (l.hooks.start.stopMenuSong) l.hooks.start.stopMenuSong();  // the menus' song on the board
  f.splashStart(static_cast<unsigned>(l.clock.now() / 1'000'000), false,
                settings.menustyle == 1 && !settings.pcsplash);
}

namespace {

// The menu tour's pages opened on the front end, its keys as the window's
// key events.
// A page of the front end opened, once there is a front end.
std::function<void()> pageOpener(FrontendWiring& wiring, void (game::Frontend::*open)()) {
  return [&wiring, open] {
    if (wiring.frontend) (wiring.frontend.get()->*open)();
  };
}

void bindTour(TourHooks& tour, FrontendWiring& wiring) {
  const auto page = [&wiring](void (game::Frontend::*open)()) { return pageOpener(wiring, open); };
  const auto callback = [&wiring](std::function<void()> game::Frontend::*member) {
    return [&wiring, member] {
      if (wiring.frontend && (*wiring.frontend).*member) ((*wiring.frontend).*member)();
    };
  };
  const auto hook = [&wiring](std::function<void()> game::MenuHooks::*member) {
    return [&wiring, member] {
      if (wiring.hooks.*member) (wiring.hooks.*member)();
    };
  };
  tour.mainMenu = [&wiring](int section) {
    if (!wiring.frontend) return;
    if (section >= 0) wiring.frontend->mainGroup = section;
    wiring.frontend->screenMainMenu();
  };
  tour.options = page(&game::Frontend::screenOptions);
  tour.chapters = page(&game::Frontend::screenChapters);
  tour.bossMode = page(&game::Frontend::screenBossMode);
  tour.ranking = page(&game::Frontend::screenRanking);
  tour.pcMode = callback(&game::Frontend::openPcMode);
  // The Jukebox page with its list's first entry playing.
  tour.jukebox = [&wiring] {
    game::Frontend* f = wiring.frontend.get();
    if (!f) return;
    if (f->openJukebox) f->openJukebox();
    if (f->jukeboxCommand) f->jukeboxCommand(game::kJukeboxFirstRow);
    f->screenJukebox();
  };
  tour.gallery = callback(&game::Frontend::openGallery);
  tour.firingRange = hook(&game::MenuHooks::openRangePage);
  tour.language = hook(&game::MenuHooks::openLanguagePage);
  tour.typing = hook(&game::MenuHooks::openTypingPage);
  tour.typingStats = [] {
    if (gQwelPages.stats) gQwelPages.stats();
  };
  tour.optionsTabs = [&wiring] {
    return wiring.frontend ? wiring.frontend->tabNames : std::vector<std::string>{};
  };
  tour.optionsTab = [&wiring](int tab) {
    if (wiring.openCategory) wiring.openCategory(tab);
  };
  tour.key = [&wiring](SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    e.key.key = key;
    e.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
    e.key.down = down;
    if (wiring.loop && wiring.loop->w.window) e.key.windowID = SDL_GetWindowID(wiring.loop->w.window);
    SDL_PushEvent(&e);
  };
}

}  // namespace

void installFrontend(MenuPass& menus, MenuPassHooks& hooks, FrontendWiring& wiring,
                     MenuPicture& picture, LoopHooks& loop, bool setupWindowBuilt) {
  menus.install(loop);
  // Each pass tells the wiring its loop, which the hooks without one reach
  // through it.
  for (std::function<void(MainLoop&)>* pass :
       {&loop.setupPass, &loop.menuPass, &loop.endScreenPass})
    *pass = [&wiring, inner = *pass](MainLoop& l) {
      wiring.loop = &l;
      inner(l);
    };
  wiring.menuRate = &menus.rate;
  wiring.gallery.events = &menus.events;
  auto on = [&wiring] { return wiring.loop != nullptr && wiring.frontend != nullptr; };

  FrontPassHooks& front = hooks.front;
  front.update = [&wiring, &picture, &menus](const game::FrontendInput& in, std::uint64_t ms) {
    // The crosshair pictures show the Firing Range page's player; the hand
    // dims over the gallery's model and gives way to the system cursor
    // where the Gallery page has no menu point for the mouse.
    wiring.frontend->rangeSeat = wiring.rangeSeat;
    wiring.frontend->handAlpha = menus.events.pointerBright;
    wiring.frontend->handHidden = menus.events.cursorShown;
    // While a headset session runs, the prompts name its controllers' buttons.
    wiring.frontend->vrStyle = vrPromptStyle(wiring.loop->w.vr.get());
    remakeFrameMode(*wiring.frontend, wiring.loop ? wiring.loop->height : 0, picture.hud && picture.hud->hud);
    // Regions that a game start settled give the splashes the arcade's art.
    if (!wiring.loop->s.run.regions.empty()) wiring.frontend->setArcadeRegions(wiring.loop->s.run.regions);
    wiring.frontend->update(in, static_cast<unsigned>(ms));
    // Idle long enough on the main menu, or the Scenes page's Attract Demo:
    // the attract, once the frame is over.
    if (game::Frontend& f = *wiring.frontend; f.attractWanted)
      (f.pageId == game::Frontend::kMainMenu ? wiring.asks.idleAttract : wiring.asks.attractItem) = true;
  };
  front.draw = [&wiring, &picture](MainLoop& l) { picture.draw(l, wiring); };
  // The mask check: this frame's remake layers, when they were drawn with
  // their backdrop, drawn once more over the frame.
  front.layersDrawn = [&wiring, &picture] {
    return picture.layersDrawn && wiring.frontend && !wiring.frontend->remakeLayers().noBackdrop;
  };
  front.drawLayersAgain = [&wiring, &picture] {
    if (wiring.loop && wiring.frontend && picture.hud)
      drawRemakeLayers(*wiring.frontend, picture.hud->hud, wiring.loop->width, wiring.loop->height, picture.place);
  };
  // The pages whose rows show live readings.
  front.liveRows = [&wiring] {
    wiring.bindRefresh();
    wiring.aimTestRefresh();
  };
  front.resolutionKeep = [&wiring] { wiring.resolutionCountdown(); };
  front.dataChecked = [&wiring] { return wiring.pcPassed; };
  front.splashOver = [&wiring] { return !wiring.frontend || wiring.frontend->splashStage < 0; };
  front.inGameSettings = [&wiring] { return wiring.loop && wiring.loop->overGame; };
  front.closeInGameSettings = [&wiring] { wiring.closeOverGame(); };
  front.pausedBackdrop = [&wiring](const PauseBackdrop& backdrop) {
    wiring.overGameBackdrop(backdrop);
  };
  front.followWindow = [&wiring](int width, int height) {
    if (!wiring.frontend) return;
    wiring.frontend->setStyle(wiring.loop->w.setupSettings.menustyle);
    if (width > 0 && height > 0)
      wiring.frontend->setViewAspect(static_cast<float>(width) / static_cast<float>(height));
  };
  loop.game.openInGameSettings = [&wiring](const InGameSettings& open) {
    return wiring.openOverGame(open);
  };
  hooks.menu.view = [&wiring, &picture, on] {
    return on() ? menuView(*wiring.loop, wiring, picture) : MenuView{};
  };
  // The light-gun assignment sees every event first and refreshes its page
  // once a frame, after the other live pages.
  hooks.menu.assignGun = [&wiring](const SDL_Event& e) { return wiring.gunAssignEvent(e); };
  front.liveRows = [&wiring, before = std::move(front.liveRows)] {
    if (before) before();
    wiring.wiimoteMenuRefresh();
    wiring.gunAssignRefresh();
  };
  // A running binding capture takes the events first.
  hooks.menu.captureBinding = [&wiring](const SDL_Event& e) { return wiring.bindEvent(e); };
  hooks.menu.cancelCalibration = [&wiring] {
    if (wiring.wiimotes) wiring.wiimotes->CancelCalibration();
  };
  hooks.menu.langChanged = [&wiring] {
    if (wiring.frontend) wiring.frontend->langChanged();
  };
  // The pages that read their own input are built again through the front
  // end, and their clicks are the menu music's cues.
  hooks.menu.screenScenes = pageOpener(wiring, &game::Frontend::screenScenes);
  hooks.menu.screenGallery = pageOpener(wiring, &game::Frontend::screenGallery);
  hooks.menu.screenExtras = pageOpener(wiring, &game::Frontend::screenExtras);
  hooks.menu.menuSound = [&wiring](int code) {
    if (wiring.frontend && wiring.frontend->menuSound) wiring.frontend->menuSound(code);
  };
  // New PC Mode portraits show at once on a page that shows portraits.
  hooks.portraits.changed = [&wiring] {
    if (wiring.frontend) wiring.frontend->pcPortraitsChanged();
  };

  bindTour(hooks.tour, wiring);

  ScreenHooks& screens = hooks.screens;
  screens.buildFrontend = [&wiring] { return wiring.build(*wiring.loop); };
  screens.enterFrontend = [&menus, &hooks, &wiring] {
    MainLoop& l = *wiring.loop;
    // Without the character select in this build a start goes straight on.
    menus.requests.charSelect = hooks.requests.charSelectOpen != nullptr;
    menus.requests.inputTest = l.inputTest();
    if (!std::exchange(wiring.entered, true) && l.w.openingSplash)
      startOpeningSplash(l, hooks.screens, *wiring.frontend);
  };
  screens.splash.clear = [&wiring](int slot) {
    if (wiring.frontend) wiring.frontend->setCustomSplash(slot, {}, 0, 0);
  };
  screens.splash.loadFolder = [&wiring](const std::string& folder, std::string& message) {
    return wiring.frontend ? game::loadSplashFolder(*wiring.frontend, folder, message) : 0;
  };
  screens.silence = [&wiring] {
    if (wiring.loop && wiring.loop->s.audio) wiring.loop->s.audio->silence();
  };
  screens.paceMenuFrame = [&menus, &wiring] { menus.paceMenuFrame(*wiring.loop); };
  // The end screen goes back to the menus as a left game does.
  screens.backToMenu = [&wiring] {
    MainLoop& l = *wiring.loop;
    return l.hooks.game.backToMenu ? l.hooks.game.backToMenu(l) : kSetupScreen;
  };
  if (!setupWindowBuilt)
    screens.launcherFrame = [&wiring](int, int) {
      MainLoop& l = *wiring.loop;
      if (l.w.readyToPlay) return 1;
      l.noOwnPass();
      return 0;
    };

  installJukeboxPass(hooks, wiring);
  installGalleryPass(hooks, wiring);
  installPcPortraitPass(hooks, wiring);
  installPcModePass(menus, hooks, wiring);
  installRangePass(menus, hooks, wiring, picture);
  installPracticePass(hooks, wiring);
  installLivePass(hooks, wiring, loop);
  installPreviewPass(hooks, wiring, loop);

  RequestHooks& requests = hooks.requests;
  requests.inGameMenu = front.inGameSettings;
  requests.onlineGame = [&wiring] { return wiring.loop->online(); };
  requests.startGame = [&wiring] {
    MainLoop& l = *wiring.loop;
    return l.hooks.startGameFromMenu && l.hooks.startGameFromMenu(l);
  };
  requests.toAttract = [&wiring](bool item) {
    MainLoop& l = *wiring.loop;
    const bool started = l.hooks.game.toAttract && l.hooks.game.toAttract(l, item);
    wiring.frontend->attractWanted = false;
    return started;
  };
  requests.dropAttract = [&wiring] { wiring.frontend->attractWanted = false; };
  requests.menuSong = [&wiring] {
    if (wiring.hooks.menuMusicChanged) wiring.hooks.menuMusicChanged();
  };
  requests.restartIdle = [&wiring] { wiring.frontend->idleReset = true; };
  requests.showCursor = [] { SDL_ShowCursor(); };
  requests.silence = screens.silence;
  requests.vr = [&wiring] { return wiring.loop->w.vr != nullptr; };  // a VR scene runs
  requests.screenScenes = hooks.menu.screenScenes;
  requests.openSetup = [&screens](int mode) {
    if (screens.launcherOpen) screens.launcherOpen(mode);
  };
  // The setup window's what's-new page shows this version's changes.
  requests.whatsNew = [&wiring, &screens] {
    if (screens.shots.whatsNew) screens.shots.whatsNew(changelogSection(wiring.loop->s.root, kVersion));
  };

  loop.leave.frontendStart = [&wiring](int song) {
    if (!wiring.frontend) return;
    wiring.frontend->menuSong = song;
    wiring.frontend->start();
  };
  loop.leave.rankingTable = [&wiring](int table) {
    if (wiring.frontend) wiring.frontend->rankingTable = table;
  };
  loop.leave.attractRequested = [&wiring] {
    return wiring.frontend && wiring.frontend->attractWanted;
  };
}

}  // namespace vesk
