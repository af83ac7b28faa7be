/*
 * Takes a configured process to a session ready for its first frame, in steps that openSession
 * runs one after another over the same Startup and Session. Each step but the last hands back -1
 * to go on or an exit code of 0 or more to stop, which is also how the test switches end a run
 * early. The window comes before the OpenGL context, the context before the objects built
 * afterwards, and the destructor undoes this in the opposite direction. A run whose frames option
 * is not -1 is headless: it passes through with no video, window or objects. The smaller functions
 * decide names, modes and window form from the command line, the settings and the environment.
 */
#include "src/start/session.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/audio/audio.h"
#include "lang/language.h"
#include "net/address.h"
#include "net/text.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/start/changelog.h"
#include "src/start/dev_switches.h"
#include "src/start/vr_session_settings.h"
#include "src/start/vr_start.h"
#include "util/crash_report.h"
#include "util/display.h"
#include "util/utf8.h"
#include "util/version.h"

namespace vesk {
namespace {

constexpr const char* kTitle = "Dunmarrow: Ossuvane";

// Switches of the environment that scripted runs, captures and self-tests
// set; any of them, whatever its value, makes the run automated.
constexpr const char* kAutomatedSwitches[] = {
    "VESK_ONLINE_TEST", "VESK_NET_KEYAIM_TEST", "VESK_NET_EDGE_TEST", "VESK_MENU_TYPE",
    "VESK_MENU_SHOT",   "VESK_PREVIEW_TEST",    "VESK_GALLERY_SHOT",  "VESK_JUKEBOX_SHOT",
    "VESK_SCENE_TEST",  "VESK_CURSOR_TEST",     "VESK_STARTUP_TIME",  "VESK_VR_BUTTONS",
    "VESK_RES_LOG",     "VESK_MENU_SEQ",        "VESK_MENU_PERF",     "VESK_SETUP_SHOTS",
    "VESK_ZONE_TEST",   "VESK_UPDATE_AUTO",     "VESK_KEYS",          "VESK_REC",
    "VESK_SETUP_TEST",
};

bool set(const char* name) { return devSwitchOn(name); }

// The steps return this value as their exit code, so it has to be 0 or more: openSession reads a
// negative one as permission to go on.
int fatal(Startup& s, const std::string& message) {
  return util::fatalError(message, s.interactive);
}

// Strips every slash and backslash at the end, so "C:\Game\\" and "C:\Game" give isInstall the
// same text. A folder made of separators alone comes back empty.
std::string withoutTrailingSeparators(std::string folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// The hidden window of an automated run goes to another display, shown,
// where it does not cover the player's screen.
void showOnOtherDisplay(SDL_Window* window) {
  // Display 1 is the second in SDL's list, the default. Text that is no number becomes 0 through
  // atoi, fails the range test and leaves the window hidden, as does a PC with a single display.
  const char* index = devSwitch("VESK_WINDOW_DISPLAY");
  const int wanted = index ? std::atoi(index) : 1;
  int count = 0;
  SDL_DisplayID* ids = SDL_GetDisplays(&count);
  if (ids && wanted >= 1 && wanted < count) {
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(ids[wanted]),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(ids[wanted]));
    SDL_ShowWindow(window);
  }
  // SDL hands the array over to the caller. A null one from a failed query is fine to free.
  SDL_free(ids);
}

}  // namespace

// Reads the session as it stands at the call, so the answer changes once w.vr is filled; without a
// scene all three VR fields are false.
PacingRun pacingRun(const Startup& s, const Session& w) {
  PacingRun p;
  p.renderFps = s.run.renderFps;
  p.inputTest = !s.run.inputTest.empty();
  p.window = w.window;
  p.vr = w.vr != nullptr;
  p.vrPacesFrames = w.vr && w.vr->pacesFrames();
  p.vrMenuPanel = w.vr && w.vr->menuPanel();
  p.pcMode = s.run.start.pcMode;
  p.qwel = s.run.start.typing;
  return p;
}

// Members are destroyed only after this body has run, when the context and window would already be
// gone. The parts are therefore reset by hand first, while the context they may draw with still
// exists. A new member that owns graphics objects needs its reset here too, above the context's
// line.
Session::~Session() {
  bot.reset();
  onlineMenu.reset();
  previewRun.reset();
  liveBackground.reset();
  statusLines.reset();
  endLines.reset();
  vr.reset();
  hud.reset();
  setupWindow.reset();
  for (SDL_Cursor* c : cursors)
    if (c) SDL_DestroyCursor(c);
  if (context) SDL_GL_DestroyContext(context);
  if (window) SDL_DestroyWindow(window);
}

// Checks one path at a time, waiting for each background check to end before the next line is
// read, so the reports come out in the file's order.
void zoneTest(SetupWindow& setup, const std::string& file, std::FILE* out) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // A file with Windows line ends may leave a carriage return that would become part of the
    // path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    int zone = 1;
    std::string path = line;
    // "A:roms" checks "roms" in box 0 and "S:es" checks "es" in box 2. A line such as "C:\pc" has
    // neither prefix, so it goes whole to box 1.
    if (line.rfind("A:", 0) == 0 || line.rfind("S:", 0) == 0) {
      zone = line[0] == 'A' ? 0 : 2;
      path = line.substr(2);
    }
    setup.checkZone(zone, path);
    while (setup.zoneState(zone) == 1) SDL_Delay(50);
    std::fprintf(out, "ZONE: %s => %s\n", path.c_str(), setup.zoneReport(zone).c_str());
    std::fflush(out);
  }
}

// The options are tested first and the environment last; one hit is enough. The answer hides the
// window, makes the settings read-only and holds back the update check and the what's new screen.
bool automatedRun(const RunOptions& run, bool checkpoints) {
  if (!run.inputTest.empty() || !run.shotAt.empty() || run.autoStart || checkpoints ||
      run.qwelPlay || startSwitches().menuPerfTour >= 1)
    return true;
  return std::any_of(std::begin(kAutomatedSwitches), std::end(kAutomatedSwitches), set);
}

// The order of the tests is the priority: an automated run stays windowed even with the
// full-screen option, except in the setup test. After that full screen beats windowed, and the
// saved setting counts only when the launcher is used.
bool startsFullscreen(const RunOptions& run, const game::LaunchConfig& settings, bool launcher,
                      bool automated, bool setupTest) {
  if (automated && !setupTest) return false;
  if (run.fullscreen) return true;
  if (run.windowed) return false;
  return launcher && settings.fullscreen;
}

// In general the command line beats the settings, and the settings beat the built-in values. A
// null userName is treated as empty and leaves the room title unset.
OnlineDefaults onlineDefaults(const net::NetArgs& args, const GameStart& start,
                              const game::LaunchConfig& settings, const char* userName) {
  OnlineDefaults d;
  d.args = args;
  d.port = args.port;
  const std::string user = userName ? userName : "";
  if (!user.empty()) d.roomTitle = util::utf8Head(user, 16) + "'s game";
  // Sanitising may leave nothing of a name, so the fallback is tested on the result and not on the
  // three sources.
  d.playerName = net::sanitiseName(!args.netName.empty()      ? args.netName
                                   : !settings.netname.empty() ? settings.netname
                                                               : user);
  if (d.playerName.empty()) d.playerName = "Player";
  d.netinfo = settings.netinfo;
  d.stun = args.stun;
  // A list equal to the default counts as not given, which lets the settings decide. Typing the
  // default on the command line therefore cannot override a saved "off".
  if (args.stun == net::NetArgs::defaultStun())
    d.stun = !settings.netstun             ? "off"
             : !settings.stunservers.empty() ? settings.stunservers
                                             : args.stun;
  d.savedStun = settings.stunservers;
  // --pc-mode and --boss-mode are the command line's mode, online too.
  d.pcMode = args.pcMode || start.pcMode || settings.netpcmode;
  d.bossMode = start.bossMode != 0 ? start.bossMode : args.bossMode;
  // The saved boss mode applies only when neither mode has been chosen yet. With PC mode on and a
  // saved boss mode of 2, bossMode stays 0.
  if (!d.pcMode && d.bossMode == 0) d.bossMode = settings.netbossmode;
  d.pcChar1 = args.pcChar1;
  d.pcChar2 = args.pcChar2;
  // The two characters are replaced as a pair: 0 and 3 on the command line stay 0 and 3, with no
  // saved value filling in the 0.
  if (args.pcChar1 == 0 && args.pcChar2 == 0) {
    d.pcChar1 = settings.netpcchar[0];
    d.pcChar2 = settings.netpcchar[1];
  }
  return d;
}

int startVideo(Startup& s, Session& w) {
  RunOptions& run = s.run;
  // The frames test comes first, so a headless run does not touch SDL's video at all.
  if (run.frames == -1 && !SDL_Init(SDL_INIT_VIDEO))
    return fatal(s, std::string("Windows' video could not be started (SDL: ") + SDL_GetError() +
                        ").\nUpdate the graphics driver and start the game again.");
  if (s.audio) s.audio->log = [](const std::string& line) { SDL_Log("[sound] %s", line.c_str()); };
  // The audio log above is set for headless runs too; the CPU player and checkpoints below are for
  // windowed runs only.
  if (run.frames != -1) return -1;
  if (run.bot >= 0) {
    w.bot = w.hooks.bot(run.bot, run.botPlayers, run.botSkill);
  }
  if (!run.checkpoints.empty()) {
    w.checkpoints = readCheckpoints(run.checkpoints);
    if (w.checkpoints.empty()) {
      std::fprintf(s.err, "no checkpoints in %s\n", run.checkpoints.c_str());
      return 1;
    }
    // Checkpoints go straight into the game: with the launcher off, makeObjects picks screen 2 and
    // chooseFirstScreen leaves the setup window alone.
    s.launcher = false;
  }
  return -1;
}

int openWindow(Startup& s, Session& w) {
  RunOptions& run = s.run;
  game::LaunchConfig& c = s.settings;
  const bool checkpoints = !w.checkpoints.empty();
  if (!run.shotAt.empty() || run.autoStart || checkpoints || run.qwelPlay || set("VESK_REC"))
    SDL_SetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, "0");
  // OpenGL attributes shape the window's pixel format, so they must be set before
  // SDL_CreateWindow.
  gl::contextAttributes();
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SYSTEM_SCALE, "1");

  w.automated = automatedRun(run, checkpoints);
  w.setupTest = set("VESK_SETUP_TEST");
  // Automated runs leave the player's settings alone as test runs do.
  if (w.automated && !set("VESK_PREF_DIR")) game::LaunchConfig::readOnly = true;
  w.startFullscreen = startsFullscreen(run, c, s.launcher, w.automated, w.setupTest);
  // Prints the decision and ends with code 0 before any window exists.
  if (set("VESK_FS_LOG")) {
    std::fprintf(s.out, "start fullscreen: %d (automated %d)\n", w.startFullscreen, w.automated);
    return 0;
  }

  gl::setShaderCacheFile(s.settingsFolder + "angle_shaders.bin");
  gl::prepareWindow(c.renderer);
  // The saved choice counts only for runs that are not automated; VESK_UPDATE_URL asks for the
  // check in either case.
  if (w.hooks.updateCheck && ((c.updatecheck && !w.automated) || set("VESK_UPDATE_URL")))
    w.hooks.updateCheck(kVersion);

  const int width = run.sizeGiven ? run.width : 992, height = run.sizeGiven ? run.height : 768;
  const SDL_WindowFlags flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (w.automated ? SDL_WINDOW_HIDDEN : 0);
  // A local copy, because the fallback below may change it from 2 to 1 while c.renderer keeps the
  // player's choice for the error text.
  int renderer = c.renderer;
  w.window = SDL_CreateWindow(kTitle, width, height, flags);
  if (!w.window && renderer == 2) {
    SDL_Log("renderer: DirectX (ANGLE): %s (the graphics need DirectX 10.1); trying OpenGL",
            SDL_GetError());
    gl::prepareWindow(1);
    renderer = 1;
    w.window = SDL_CreateWindow(kTitle, width, height, flags);
  }
  if (!w.window)
    return fatal(s, std::string("The game's window could not be opened (SDL: ") + SDL_GetError() +
                        ").\nThe game needs OpenGL 3.3: update the graphics driver (NVIDIA, AMD "
                        "or Intel) and start the game again.");
  SDL_SetWindowMinimumSize(w.window, 320, 240);
  // The context comes before the window takes its full-screen form: the
  // driver sizes its buffers to the window it is made on, and a first
  // screen in a smaller form (the setup window) then never holds buffers
  // of the whole display.
  std::string error;
  w.context = gl::createContext(w.window, renderer, error);
  if (!w.context)
    return fatal(s, "This PC's graphics cannot run the game: it needs OpenGL 3.3 or DirectX 10.1 (" +
                        error +
                        ").\nUpdate the graphics driver (from NVIDIA, AMD or Intel, not only "
                        "Windows Update). Older graphics (DirectX 10.0 or 9 only) or virtual "
                        "graphics adapters (remote desktop, some virtual machines) cannot run it." +
                        (c.renderer == 1 ? "\nVideo > Renderer is OpenGL: Auto (launcher.ini "
                                           "renderer=auto) also tries DirectX."
                                         : ""));
  if (w.hooks.typingWindow) w.hooks.typingWindow(SDL_GetWindowID(w.window));
  if (w.hooks.windowIcon) w.hooks.windowIcon(w.window, c.pc);
  // Filled before the full-screen and resolution calls further down.
  util::ResolutionLive& live = util::resolutionLive();
  live.fullscreen = c.resolution_fullscreen;
  live.window = c.resolution_window;
  live.exclusive = c.exclusive != 0;
  const bool placed = !w.automated && s.launcher;
  if (placed && !c.display.empty()) {
    if (const SDL_DisplayID id = util::displayByKey(c.display)) {
      SDL_SetWindowPosition(w.window, SDL_WINDOWPOS_CENTERED_DISPLAY(id),
                            SDL_WINDOWPOS_CENTERED_DISPLAY(id));
      // SDL may move a window asynchronously. Waiting here lets the move finish before the window
      // goes full screen or is resized, so that happens on the chosen display.
      SDL_SyncWindow(w.window);
    }
  }
  if (w.startFullscreen)
    util::toggleFullscreen(w.window);
  else if (placed)
    util::applyResolution(w.window);
  util::logWindowState(w.window, "start");
  if (set("VESK_RES_LOG")) {
    resolutionTest(w.window, s.out);
    return 0;
  }
  if (w.automated && run.inputTest.empty() && !w.setupTest) showOnOtherDisplay(w.window);

  const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  SDL_Log("renderer: %s (%s)", gl::backendInUse().c_str(), version ? version : "?");
  gl::debugInit();
  gl::logDriver("graphics");
  util::crashHandlerCheck();
  if (w.hooks.depthPrepassAuto) w.hooks.depthPrepassAuto();

  w.pacing = Pacing{};
  w.pacing.oldPacing = set("VESK_OLD_PACING");
  // No earlier step of openSession makes a VR scene, so this sets the pacing of a plain window.
  // makeObjects repeats the call when a scene paces the frames itself.
  setUpPacing(w.pacing, c, pacingRun(s, w), SDL_GL_SetSwapInterval);
  return -1;
}

int makeObjects(Startup& s, Session& w) {
  const SessionHooks& h = w.hooks;
  RunOptions& run = s.run;
  w.cursors = {SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR),
               SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_DEFAULT)};
  // The copy must be made before the setup window, which gets a pointer to it and edits it in
  // place.
  w.setupSettings = s.settings;
  if (h.setupWindow) {
    SetupWindowStart start;
    start.settings = &w.setupSettings;
    start.settingsFolder = s.settingsFolder;
    start.wordmarkFile = s.wordmarkFile;
    start.packageFolder = withoutTrailingSeparators(s.package);
    start.installed = h.isInstall && h.isInstall(start.packageFolder);
    start.version = kVersion;
    if (const char* args = devSwitch("VESK_UPDATE_RESTART_ARGS")) start.restartArgs = args;
    if (w.setupTest) start.testOut = s.out;
    if (!run.snapshot.empty()) {
      std::error_code ec;
      start.developerLine =
          "Developer: work RAM from " + std::filesystem::path(run.snapshot).filename().string() +
          (std::filesystem::exists(run.snapshot, ec) ? "" : " (NOT FOUND)");
    }
    w.setupWindow = h.setupWindow(std::move(start));
    // Runs before the setup window's init, so the file boxes are checked without its drawing being
    // set up.
    if (const char* zones = devSwitch("VESK_ZONE_TEST")) {
      zoneTest(*w.setupWindow, zones, s.out);
      return 0;
    }
    std::string error;
    if (!w.setupWindow->init(error)) return fatal(s, "The launcher could not be drawn: " + error);
  }
  if (h.hud) {
    w.hud = h.hud();
    if (std::string error; !w.hud->init(error)) {
      SDL_Log("%s", error.c_str());
      return 1;
    }
  }
  // A headset that does not start only turns VR off and the game goes on flat; a VR test run ends
  // with code 1 instead.
  if (!run.vrBackend.empty() && !w.vr &&
      !vrStart(h, run, vrDataDir(lang::dataDirs()), w.vr, s.out)) {
    SDL_Log("vr: off");
    if (run.vrTest) return 1;
  }
  if (w.vr) {
    vrSettingsFrom(s.settings);
    // With the arcade's draw order off the scene relies on the depth buffer, so a Draw Depth
    // setting still on is set to 0.
    if (!w.vr->arcadeSort() && drawDepth()) {
      setDrawDepth(0);
      SDL_Log("vr: Draw Depth: the depth buffer (vr.ini arcade_sort off)");
    }
    if (w.vr->pacesFrames()) setUpPacing(w.pacing, s.settings, pacingRun(s, w), SDL_GL_SetSwapInterval);
  }
  w.endLines = std::make_unique<Overlay>();
  w.statusLines = std::make_unique<Overlay>();
  const struct {
    Overlay* overlay;
    std::uint8_t alpha, colour[3];
  } kLooks[] = {{w.endLines.get(), 190, {255, 240, 200}}, {w.statusLines.get(), 200, {255, 230, 150}}};
  for (const auto& look : kLooks) {
    std::string error;
    if (!look.overlay->init(error, w.endLines.get())) {
      SDL_Log("%s", error.c_str());
      return 1;
    }
    look.overlay->backAlpha = look.alpha;
    std::copy(std::begin(look.colour), std::end(look.colour), look.overlay->color);
    look.overlay->width = 0;
  }
  w.screenState = s.launcher ? 0 : 2;
  if (h.onlineMenu)
    w.onlineMenu =
        h.onlineMenu(onlineDefaults(s.net, s.run.start, s.settings, SDL_getenv("USERNAME")));
  return -1;
}

void chooseFirstScreen(Startup& s, Session& w) {
  RunOptions& run = s.run;
  // The splash is left out when a run has to reach a given place at once: an input test, an
  // automatic start, a scene entry or a gallery or jukebox capture.
  w.openingSplash = run.title != 0 && run.inputTest.empty() && !run.autoStart &&
                    run.start.sceneEntry < 0 && !set("VESK_GALLERY_SHOT") && !set("VESK_JUKEBOX_SHOT");
  if (const char* passes = devSwitch("VESK_ATTRACT_EXIT")) w.attractExit = std::atoi(passes);
  // Both game folders must be set for the game to start without showing the setup window.
  w.readyToPlay = s.launcher && run.inputTest.empty() && !s.settings.arcade.empty() &&
                  !s.settings.pc.empty() && !set("VESK_SETUP_SHOTS") && !run.forceSetup;
  if (!s.launcher) return;
  SetupWindow* setup = w.setupWindow.get();
  if (run.forceSetup && setup && w.hooks.isInstall &&
      w.hooks.isInstall(withoutTrailingSeparators(s.package)))
    setup->open(1);
  if (w.readyToPlay && !w.setupTest && setup) setup->checkSilently();
  const bool whatsNewTest = set("VESK_WHATSNEW_TEST");
  // Leaves before the version is recorded below, so an automated run does not use up the player's
  // what's new notice.
  if ((w.automated && !whatsNewTest) || !run.inputTest.empty()) return;
  // Without a settings file that was read there is no earlier version to compare with, so a first
  // start shows no notice.
  const bool due = (s.settingsRead && s.settings.lastversion != kVersion) || whatsNewTest;
  const std::string section = changelogSection(s.root, kVersion);
  if (setup) setup->setChangelog(section);
  // Clearing readyToPlay keeps the game from starting over the notice.
  if (due && !section.empty()) {
    if (setup) setup->open(2);
    w.readyToPlay = false;
  }
  // Recorded even when the changelog has no section for this version. The next start then finds
  // equal versions, and the notice appears once per version.
  if (w.setupSettings.lastversion != kVersion) {
    w.setupSettings.lastversion = kVersion;
    w.setupSettings.save(s.settingsFolder + "launcher.ini");
  }
}

// An exit code from one step skips the rest. A result of -1 means the session is ready, or that
// the run is headless and needs none of it.
int openSession(Startup& s, Session& w) {
  int code = startVideo(s, w);
  if (code < 0 && s.run.frames == -1) code = openWindow(s, w);
  if (code < 0 && s.run.frames == -1) code = makeObjects(s, w);
  if (code >= 0) return code;
  if (s.run.frames == -1) chooseFirstScreen(s, w);
  return -1;
}

}  // namespace vesk
