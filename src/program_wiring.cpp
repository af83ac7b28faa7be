// The program's one wiring: every hook record of the parts that main makes
// is bound here, and the slots left empty on purpose are listed here with
// their reasons. A test walks every record after wireProgram and fails on an
// empty slot that the table does not name.
#include "src/program.h"

#include "game/frontend/frontend.h"
#include "game/hud/sight_catalogue.h"
#include "game/input/prompt_icons.h"
#include "game/install/install_folders.h"
#include "game/menu_pages/menu_pages.h"
#include "game/session/session_helpers.h"
#include "game/modes/survival_arenas.h"
#include "game/session/autofire.h"
#include "game/view/game_view.h"
#include "port/game.h"
#include "peicon/peicon.h"
#include "render/gl.h"
#include "src/online/catch_up.h"
#include "src/game_screen/chapter_retry.h"
#include "src/loop/chapter_worlds.h"
#include "src/frontend/cursor_test.h"
#include "src/start/dev_tools.h"
#include "src/start/folders.h"
#include "src/tools/frontend_shot_tool.h"
#include "src/start/game_boot.h"
#include "src/loop/game_leave.h"
#include "src/loop/game_start.h"
#include "src/headless/headless_run.h"
#include "src/headless/headless_runner.h"
#include "src/input_test/input_test.h"
#include "src/tools/install_tools.h"
#include "src/tools/jukebox_tools.h"
#include "src/tools/lang_tools.h"
#include "src/game_screen/layout_reports.h"
#include "src/menus/live_background.h"
#include "src/frontend/live_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/mod_wiring.h"
#include "src/online/net_game_wiring.h"
#include "src/online/online_menu_wiring.h"
#include "src/online/online_tick.h"
#include "src/game_screen/overlay_notices.h"
#include "src/loop/pace_model.h"
#include "src/frontend/result_pages.h"
#include "src/headless/photo_test_frames.h"
#include "src/start/run_options.h"
#include "src/frontend/scene_test.h"
#include "src/menus/scene_view_wiring.h"
#include "src/loop/skip_rules.h"
#include "src/tools/steam_tool.h"
#include "src/typing/typing_loop.h"
#include "src/vr/vr_dual_test.h"
#include "util/game_exe.h"
#include "util/slots.h"
#include "util/update.h"
#include "util/winshell.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vesk {

namespace {

// The slots that stay empty after the wiring, each with its reason: a part
// that is made elsewhere, a test's stand-in, or the area of the open work
// that binds it (that work takes its rows out).
constexpr UnboundSlot kUnboundSlots[] = {
    {"FrontendWiring::hooks.openBindPageFor",
     "a member of the Keys & Buttons page's own record (bindPageHooks), made when that page opens"},
    {"FrontendWiring::hooks.defaultBinds",
     "a member of the Keys & Buttons page's own record (bindPageHooks), made when that page opens"},
    {"FrontendWiring::hooks.padPromptStyle",
     "a member of the Keys & Buttons page's own record (bindPageHooks), made when that page opens"},
    {"FrontendWiring::hooks.vrDualDefault", "bound only while a VR back end is in use: no headset here"},
    {"FrontendWiring::hooks.vrLaserDefault", "bound only while a VR back end is in use: no headset here"},
    {"FrontendWiring::hooks.vrCrosshairDefault", "bound only while a VR back end is in use: no headset here"},
    {"FrontendWiring::hooks.vrGunHandDefault", "bound only while a VR back end is in use: no headset here"},
    {"FrontendWiring::hooks.vrComfortDefault", "bound only while a VR back end is in use: no headset here"},
    {"LoopHooks::inputTestStep",
     "installed by --input-test once the loop is made (parts.inputTest); a run without the test "
     "has no test step"},
};

// The game screen's ends: the restart after a game over and the Chapter
// Retry with its offer, the online game's keys, the cheat keys' flag and
// the way back to the Cut-scenes page.
void bindGameScreenEnds(Program& p) {
  GameHooks& h = p.parts.loop.game;
  h.bootGame = restartGame;
  h.retryOffered = [&p](const game::Runtime& rt) {
    return retryOffered(p.start, rt, p.parts.loop.game.sceneViewer && p.parts.loop.game.sceneViewer());
  };
  h.retryChapter = [](MainLoop& l) {
    const bool retried = retryChapter(l.s);
    takeBootedGame(l);
    return retried;
  };
  h.awaitedPlayers = [&p] { return p.start.online && p.start.online->dropWaiting(); };
  h.dropContinue = [&p] {
    if (p.start.online) p.start.online->dropContinue();
  };
  h.cycleNetInfo = cycleNetInfo;
  h.cheatsOn = [&p] { return p.frontend.frontend && p.frontend.frontend->cheatShown; };
  // Back from what the Cut-scenes page started (the viewer, the attract):
  // the page again, its Exit leading to the Extras list that holds the
  // Gallery and the page, not to the top list of the menus' new start.
  h.screenScenes = [&p] {
    if (!p.frontend.frontend) return;
    p.frontend.frontend->mainGroup = game::Frontend::kExtrasGroup;
    p.frontend.frontend->screenScenes();
  };
}

}  // namespace

std::span<const UnboundSlot> unboundSlots() { return kUnboundSlots; }

void wireProgram(Program& p) {
  p.parts.modeTables = &p.modeTables;
  bindModeFinishes(p.parts.loop.game, p.finishes, p.modeTables, p.start);
  p.parts.entry.netArgs = [&p](const std::string& arg, const std::function<std::string()>& next,
                               std::string& error) { return p.start.net.parse(arg, next, error); };
  // The jukebox test runs over the start-up's arcade choice and folders.
  p.parts.start.jukeboxTest = [&p](const RunOptions&, const game::LaunchConfig&) {
    return jukeboxTestRun(p.start);
  };
  p.parts.loop.joinerCatchUp = [&p](std::string& error) { return joinerCatchUp(p.start, error); };
  p.parts.entry.backendFromKey = gl::backendFromKey;
  p.parts.entry.sightStyleFromWord = game::sightStyleFromWord;
  p.parts.entry.padIcon = game::padIcon;
  p.parts.entry.keyIcon = game::keyIcon;
  p.parts.entry.survivalArenaParse = game::survivalArenaParse;
  for (const game::SurvivalArena& arena : game::survivalArenas())
    p.parts.entry.survivalArenas.push_back(arena.key);
  // The PC Mode extra characters' keys name the picks 7 to 19 in the game's
  // table order.
  for (int pick = 0; pick < 20; ++pick)
    if (const port::PmExtra* extra = port::Game<port::A>::pm_extra(pick))
      p.parts.entry.extraCharacterKeys.push_back(extra->key);
  p.parts.start.frontendShot = frontendShotTool;
  p.parts.session.windowIcon = [](SDL_Window* window, const std::string& pc) {
    setWindowIconFromPc(window, pc);
  };
  p.parts.start.steam = [](const RunOptions& run, const game::LaunchConfig& settings) {
    return steamTool(run, settings);
  };
  p.parts.entry.makeGameExe = util::makeGameExe;
  p.parts.start.setupTest = [](const RunOptions& run, const game::LaunchConfig& settings) {
    return setupTestTool(run, settings);
  };
  p.parts.start.uninstall = uninstallTool;
  p.parts.start.setupShot = [](const RunOptions& run, const game::LaunchConfig& settings) {
    return setupShotTool(run, settings);
  };
  p.parts.start.createShortcut = [](const std::string& folder, bool standardPlaces,
                                    const std::string&, bool replace, std::string& message) {
    return winshell::createShortcut(folder, standardPlaces, programPath(), replace, message);
  };
  p.parts.session.isInstall = game::isInstall;
  p.parts.session.depthPrepassAuto = game::depthPrepassAuto;
  p.parts.session.updateCheck = [](const std::string& version) {
    util::updateCheckStart(version.c_str());
  };
  bindJukeboxTools(p.parts.start);
  bindOnlineGame(p.parts.start);
  bindOnlineMenu(p.parts.session);
  p.parts.entry.modsPageTest = [] { return game::modsPageTest(stdout, modsSelfTests()); };
  // The developer tools.
  p.parts.entry.glCheck = [] { return glCheck(stdout); };
  p.parts.entry.aimAreaTest = [] { return aimAreaTest(stdout); };
  p.parts.entry.textFit = startTextFit;
  p.parts.entry.hudCover = startHudCover;
  p.parts.entry.paceModel = [](bool current, double displayHz, double gameHz, double capFps,
                               unsigned seed) {
    return game::paceModel(current, displayHz, gameHz, static_cast<int>(capFps), seed);
  };
  p.parts.start.checkFiles = checkFilesTool;
  p.parts.start.qwelPracticeTest = qwelPracticeTool;
  p.parts.start.langTool = langToolRun;
  bindMods(p.parts.start);
  installCpuPlayer(p.cpuPlayer, p.parts);
  installVr(p.vr, p.parts);
  p.parts.start.boot.boss = startBossMode;
  p.parts.start.boot.horde = startHorde;
  p.parts.headless.runHeadless = [](const HeadlessRun& run) { return runHeadless(run); };
  p.parts.headless.prepareView = offscreenView;
  p.parts.headless.photoRender = PhotoTestFrames();  // --photo-test's pictures in a --render run
  p.parts.headless.dualScriptSteps = [] { return vrDualTest().pulses; };
  p.parts.headless.hordeSummary = [](const game::Runtime& rt) { return rt.horde.summary(); };
  p.parts.headless.weaponsSummary = [](const game::Runtime& rt) { return rt.weapons.summary(); };
  p.parts.headless.survivalSummary = [](const game::Runtime& rt) { return rt.survival.summary(rt); };
  p.parts.headless.hordeCounters = [](const game::Runtime& rt) {
    const auto& c = rt.weaponCounts;
    return std::array<int, 7>{c.blasts, c.struckOne, c.struckTwo, c.objectsStruck, c.stageBolts, c.items, c.kills};
  };
  // A survival test is done once the break after its target round is reached.
  p.parts.headless.survivalFinished = [&p](const game::Runtime& rt) {
    return rt.survival.state == 2 && rt.survival.round >= p.run.survivalTest;
  };
  installSceneViewer(
      p.parts.entry,
      p.parts.headless);  // the cut-scene viewer's table, cast words and --scene-view
  p.parts.start.boot.survival = startSurvival;
  installTyping(p.parts);
  p.parts.loop.startGameFromMenu = startGameFromMenu;
  p.parts.loop.chapterView = chapterView;
  bindGameScreenEnds(p);
  p.parts.loop.leaveGame = leaveGame;
  p.parts.loop.game.backToMenu = backToMenu;
  p.parts.loop.game.clearSurvivalArena = [&p] { p.run.start.survivalArena = -1; };
  p.parts.loop.leave.photoLeave = [&p] {
    if (p.photo.loop) p.photo.leave(*p.photo.loop);
  };
  p.parts.loop.game.toAttract = toAttract;
  p.parts.loop.game.canSkipCutscene = [](const MainLoop& l) { return canSkipCutscene(l); };
  p.parts.loop.overlayNotices = drawOverlayNotices;
  p.parts.loop.game.canHoldSkip = [](const MainLoop& l) { return canHoldSkip(l); };
  installHud(p.hud, p.parts.session, p.parts.loop);
  p.vr.windowHud = &p.hud;
  installPads(p.pads, p.parts.loop);
  installOnlineTick(p.pads, p.parts.loop);
  // The menus: the front end and its wiring in the menu pass, the setup
  // window's and the end screen's passes, and the pads' menu part.
  installSetupWindow(p.setupWindow, p.parts.session, p.parts.loop, p.menuHooks.screens);
  installVrScreens(p.menuHooks.screens);
  p.frontend.pads = &p.pads;
  p.frontend.steam = steamServices();
  p.menuPicture.hud = &p.hud;
  installFrontend(p.menus, p.menuHooks, p.frontend, p.menuPicture, p.parts.loop,
                  static_cast<bool>(p.parts.session.setupWindow));
  installOnlineMenu(p.menuHooks, p.frontend, p.setupWindow, p.parts.loop);
  bindResultPages(p.parts.loop.game, p.parts.loop.leave, p.finishes, p.frontend);
  installMenuPads(p.pads, p.menuHooks.menu, p.menuHooks.range);
  installCursorTest(p.menuHooks, p.frontend, p.pads);
  installSceneViewSession(p.scenes, p.frontend, p.menuHooks, p.parts.loop);
  installSceneTest(p.scenes, p.menuHooks, p.parts.loop);
  p.photo.bind(p.parts.loop.game);
  p.parts.loopMade = [&p](MainLoop& l) { p.photo.loop = &l; };
  bindPhotoLines(p.photoMode, p.parts.loop.game);
  // --input-test: the scripted test drives the session's own objects.
  p.parts.inputTest = [&p](MainLoop& l) { return installInputTest(p.parts.loop, inputTestLinks(p, l)); };
}

InputTestLinks inputTestLinks(Program& p, MainLoop& l) {
  InputTestLinks links;
  links.loop = &l;
  // The menus' pages read and write the edited record; the running game
  // reads the one taken from it at the game's start.
  links.settings = &l.w.setupSettings;
  links.live = &l.s.settings;
  links.frontend = [&p] { return p.frontend.frontend.get(); };
  links.pads = &p.pads.pads;
  links.bindCapture = &p.pads.capture;
  links.photo = &p.photoMode.photo;
  links.hud = &p.hud;
  links.menuPoint = [&l, &p](float cx, float cy, float& x, float& y) {
    return menuPointInWindow(menuView(l, p.frontend, p.menuPicture), cx, cy, x, y);
  };
  links.rangeGuns = &p.menus.range.guns;
  links.start = &p.menus.start;
  links.pcModeTakePicks = p.menuHooks.requests.pcModeTakePicks;
  links.gallery = [&p] { return &p.frontend.gallery.gallery; };
  links.liveBackground = [&l] {
    InputTestLive live;
    if (const LiveBackground* bg = liveBackgroundOf(l.w)) {
      live.runtime = bg->world() ? bg->world()->runtime() : nullptr;
      live.view = bg->running();
      live.loading = bg->loading();
      live.world = bg->runningKey();
    }
    return live;
  };
  links.setDisplayMode = [&p](int mode) {
    if (p.frontend.hooks.setDisplayMode) p.frontend.hooks.setDisplayMode(mode);
  };
  links.reportName = l.s.run.inputTest;
  return links;
}

void forEachSlot(Program& p, const std::function<void(const std::string& slot, bool bound)>& slot) {
  slots::walk(p.parts, slot);
  slots::walk(p.menuHooks, slot);
  slots::walk(p.frontend.steam, slot);
  slots::walk(game::autofireServices(), slot);
  // The settings rows' record, bound when the front end is built (on the
  // first choice to play), named by its holder.
  if (p.frontend.loaded)
    slots::walk(p.frontend.hooks, [&slot](const std::string& name, bool bound) {
      slot("FrontendWiring::hooks." + name.substr(name.find("::") + 2), bound);
    });
}

int wiringReport(Program& p, std::FILE* out) {
  struct Count {
    std::string record;
    int bound = 0, all = 0;
  };
  std::vector<Count> counts;
  std::vector<std::string> missing;
  forEachSlot(p, [&](const std::string& slot, bool bound) {
    const std::string record = slot.substr(0, slot.find("::"));
    auto c = std::find_if(counts.begin(), counts.end(),
                          [&](const Count& c) { return c.record == record; });
    if (c == counts.end()) c = counts.insert(c, Count{record});
    ++c->all;
    c->bound += bound;
    if (bound) return;
    for (const UnboundSlot& left : kUnboundSlots)
      if (slot == left.slot) return;
    missing.push_back(slot);
  });
  for (const Count& c : counts)
    std::fprintf(out, "%s: %d of %d slots bound\n", c.record.c_str(), c.bound, c.all);
  for (const std::string& slot : missing) std::fprintf(out, "%s is not bound\n", slot.c_str());
  return static_cast<int>(missing.size());
}

}  // namespace vesk
