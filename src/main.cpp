// vesk: the game.
//
// Usage: vesk [options]
//
// Every option is one whole argument; its value, when it takes one, is the
// next argument ("--players 2", never "--players=2"). The options, one row
// each with what it records, are the table in src/options.cpp, in families:
//   settings for this run   --players --difficulty --lives --blood --gamma --crt --renderer --size
//   ... game data               --arcade PATH --pc PATH --spanish-pc PATH --models --sound --voice
//   ... modes                   --qwel --horde-mode --survival --boss-mode --pc-mode --chapter ...
//   VR                      --vr NAME --vr-set KEY=VALUE --vr-preview-test ...
//   setup and installation  --setup --no-launcher --uninstall --create-shortcut --add-to-steam ...
//   tools and tests         --frames N --render --check-files --gl-check --pace-check ...
// plus the online-play options. --version prints the title and version.
// An option that the program does not know ends the run with exit code 1.
#include "game/hud/sight_catalogue.h"
#include "game/input/prompt_icons.h"
#include "game/install/install_folders.h"
#include "game/menu_pages/menu_pages.h"
#include "game/modes/survival_arenas.h"
#include "game/view/game_view.h"
#include "peicon/peicon.h"
#include "render/gl.h"
#include "src/chapter_retry.h"
#include "src/chapter_worlds.h"
#include "src/cpu_player_wiring.h"
#include "src/dev_tools.h"
#include "src/frontend_session.h"
#include "src/frontend_shot_tool.h"
#include "src/frontend_wiring.h"
#include "src/game_boot.h"
#include "src/folders.h"
#include "src/game_leave.h"
#include "src/game_main.h"
#include "src/game_start.h"
#include "src/headless_runner.h"
#include "src/input_test.h"
#include "src/install_tools.h"
#include "src/jukebox_tools.h"
#include "src/lang_tools.h"
#include "src/layout_reports.h"
#include "src/live_background.h"
#include "src/live_wiring.h"
#include "src/main_loop.h"
#include "src/menu_pass.h"
#include "src/mod_wiring.h"
#include "src/mode_tables.h"
#include "src/net_game_wiring.h"
#include "src/online_menu_wiring.h"
#include "src/online_tick.h"
#include "src/overlay_notices.h"
#include "src/pace_model.h"
#include "src/pad_session.h"
#include "src/photo_mode_part.h"
#include "src/photo_test_frames.h"
#include "src/run_options.h"
#include "src/scene_view_session.h"
#include "src/scene_view_wiring.h"
#include "src/setup_window.h"
#include "src/skip_rules.h"
#include "src/steam_tool.h"
#include "src/typing_loop.h"
#include "src/vr_wiring.h"
#include "src/window_hud.h"
#include "util/game_exe.h"
#include "util/update.h"
#include "util/winshell.h"

int main(int argc, char** argv) {
  vesk::startSwitches();  // read at start, before anything can change the environment
  vesk::GameParts parts;  // the parts built apart that this build carries
  vesk::ExtraModeTables modeTables;
  parts.modeTables = &modeTables;
  parts.entry.backendFromKey = gl::backendFromKey;
  parts.entry.sightStyleFromWord = vesk::game::sightStyleFromWord;
  parts.entry.padIcon = vesk::game::padIcon;
  parts.entry.keyIcon = vesk::game::keyIcon;
  parts.entry.survivalArenaParse = vesk::game::survivalArenaParse;
  for (const vesk::game::SurvivalArena& arena : vesk::game::survivalArenas())
    parts.entry.survivalArenas.push_back(arena.key);
  parts.start.frontendShot = vesk::frontendShotTool;
  parts.session.windowIcon = [](SDL_Window* window, const std::string& pc) { setWindowIconFromPc(window, pc); };
  parts.start.steam = [](const vesk::RunOptions& run, const vesk::game::LaunchConfig& settings) {
    return vesk::steamTool(run, settings);
  };
  parts.entry.makeGameExe = vesk::util::makeGameExe;
  parts.start.setupTest = [](const vesk::RunOptions& run, const vesk::game::LaunchConfig& settings) {
    return vesk::setupTestTool(run, settings);
  };
  parts.start.uninstall = vesk::uninstallTool;
  parts.start.setupShot = [](const vesk::RunOptions& run, const vesk::game::LaunchConfig& settings) {
    return vesk::setupShotTool(run, settings);
  };
  parts.start.createShortcut = [](const std::string& folder, bool standardPlaces, const std::string&,
                                  bool replace, std::string& message) {
    return vesk::winshell::createShortcut(folder, standardPlaces, vesk::programPath(), replace,
                                          message);
  };
  parts.session.isInstall = vesk::game::isInstall;
  parts.session.updateCheck = [](const std::string& version) {
    vesk::util::updateCheckStart(version.c_str());
  };
  vesk::bindJukeboxTools(parts.start);
  vesk::bindOnlineGame(parts.start);
  vesk::bindOnlineMenu(parts.session);
  parts.entry.modsPageTest = [] { return vesk::game::modsPageTest(stdout, vesk::modsSelfTests()); };
  // The developer tools.
  parts.entry.glCheck = [] { return vesk::glCheck(stdout); };
  parts.entry.aimAreaTest = [] { return vesk::aimAreaTest(stdout); };
  parts.entry.paceModel = [](bool current, double displayHz, double gameHz, double capFps,
                             unsigned seed) {
    return vesk::game::paceModel(current, displayHz, gameHz, static_cast<int>(capFps), seed);
  };
  parts.start.checkFiles = vesk::checkFilesTool;
  parts.start.qwelPracticeTest = vesk::qwelPracticeTool;
  parts.start.langTool = vesk::langToolRun;
  vesk::bindMods(parts.start);
  vesk::CpuPlayerWiring cpuPlayer;  // the --bot player, the CPU teammates and the aim rules
  vesk::installCpuPlayer(cpuPlayer, parts);
  vesk::VrWiring vr;  // --vr-check, the VR scene of --vr and its back end's events
  vesk::installVr(vr, parts);
  parts.start.boot.boss = vesk::startBossMode;
  parts.start.boot.horde = vesk::startHorde;
  parts.headless.runHeadless = [](const vesk::HeadlessRun& run) { return vesk::runHeadless(run); };
  parts.headless.photoRender = vesk::PhotoTestFrames();  // --photo-test's pictures in a --render run
  parts.headless.hordeSummary = [](const vesk::game::Runtime& rt) { return rt.horde.summary(); };
  vesk::installSceneViewer(parts.entry, parts.headless);  // the cut-scene viewer's table, cast words and --scene-view
  parts.start.boot.survival = vesk::startSurvival;
  vesk::installTyping(parts);
  parts.loop.startGameFromMenu = vesk::startGameFromMenu;
  parts.loop.chapterView = vesk::chapterView;
  parts.loop.game.retryChapter = [](vesk::MainLoop& l) { return vesk::retryChapter(l.s); };
  parts.loop.leaveGame = vesk::leaveGame;
  parts.loop.game.backToMenu = vesk::backToMenu;
  parts.loop.game.toAttract = vesk::toAttract;
  parts.loop.game.canSkipCutscene = [](const vesk::MainLoop& l) { return vesk::canSkipCutscene(l); };
  parts.loop.overlayNotices = vesk::drawOverlayNotices;
  parts.loop.game.canHoldSkip = [](const vesk::MainLoop& l) { return vesk::canHoldSkip(l); };
  vesk::WindowHud hud;  // the HUD over the game's frames
  vesk::installHud(hud, parts.session, parts.loop);
  vr.windowHud = &hud;
  vesk::PadSession pads;  // the gamepads, the menu cursor, the binding capture and the Wii Remotes
  vesk::installPads(pads, parts.loop);
  vesk::installOnlineTick(pads, parts.loop);
  // The menus: the front end and its wiring in the menu pass, the setup
  // window's and the end screen's passes, and the pads' menu part.
  vesk::MenuPassHooks menuHooks;
  vesk::WindowSetup setupWindow;  // the setup window, the first screen
  vesk::installSetupWindow(setupWindow, parts.session, parts.loop, menuHooks.screens);
  vesk::installVrScreens(menuHooks.screens);
  vesk::MenuPass menus(menuHooks);
  vesk::FrontendWiring frontend(menus.asks, menus.start, menus.music);
  frontend.pads = &pads;
  frontend.steam = vesk::steamServices();
  vesk::MenuPicture menuPicture;
  menuPicture.hud = &hud;
  vesk::installFrontend(menus, menuHooks, frontend, menuPicture, parts.loop,
                        static_cast<bool>(parts.session.setupWindow));
  vesk::installOnlineMenu(menuHooks, frontend, setupWindow);
  vesk::installMenuPads(pads, menuHooks.menu, menuHooks.range);
  vesk::SceneViewSession scenes;  // the cut-scene viewer of the Scenes page
  vesk::installSceneViewSession(scenes, frontend, menuHooks, parts.loop);
  vesk::PhotoModeOf photoMode;  // F8: the free camera over the paused game
  vesk::PhotoSession photo(photoMode);
  parts.loopMade = [&photo, &parts](vesk::MainLoop& l) { photo.bind(parts.loop.game, l); };
  vesk::bindPhotoLines(photoMode, parts.loop.game);
  // --input-test: the scripted test drives the session's own objects.
  parts.inputTest = [&](vesk::MainLoop& l) {
    vesk::InputTestLinks links;
    links.loop = &l;
    links.settings = links.live = &l.s.settings;
    links.frontend = [&frontend] { return frontend.frontend.get(); };
    links.pads = &pads.pads;
    links.bindCapture = &pads.capture;
    links.photo = &photoMode.photo;
    links.menuPoint = [&l, &frontend, &menuPicture](float cx, float cy, float& x, float& y) {
      return vesk::menuPointInWindow(vesk::menuView(l, frontend, menuPicture), cx, cy, x, y);
    };
    links.start = &menus.start;
    links.pcModeTakePicks = menuHooks.requests.pcModeTakePicks;
    links.gallery = [&frontend] { return &frontend.gallery.gallery; };
    links.liveBackground = [&l] {
      vesk::InputTestLive live;
      if (const vesk::LiveBackground* bg = vesk::liveBackgroundOf(l.w)) {
        live.runtime = bg->world() ? bg->world()->runtime() : nullptr;
        live.view = bg->running();
        live.loading = bg->loading();
        live.world = bg->runningKey();
      }
      return live;
    };
    links.setDisplayMode = [&frontend](int mode) {
      if (frontend.hooks.setDisplayMode) frontend.hooks.setDisplayMode(mode);
    };
    links.reportName = l.s.run.inputTest;
    return vesk::installInputTest(parts.loop, links);
  };
  return vesk::gameMain(argc, argv, parts);
}
