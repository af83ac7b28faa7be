/*
 * Builds the session's one launcher and lets the rest of the program reach it through hooks. The
 * session calls the factory stored here; the part's init puts the launcher's address into the
 * shared WindowSetup and its destructor takes it out. Each hook that needs the launcher looks that
 * pointer up when it runs, so outside that span it does nothing or gives an empty answer. The
 * hooks hold the WindowSetup by reference, so it must outlive them. The screenshot tool at the end
 * stands apart and uses a launcher of its own.
 */
#include "src/menus/setup_window.h"

#include <map>
#include <memory>
#include <string>

#include "game/frontend/frontend.h"
#include "game/install/install_folders.h"
#include "game/launcher/launcher.h"
#include "src/start/folders.h"
#include "src/loop/loop_hooks.h"
#include "src/start/run_options.h"
#include "src/loop/screen_passes.h"
#include "src/start/session_hooks.h"
#include "util/update.h"

namespace vesk {
namespace {

using Mode = game::Launcher::Mode;

// Owns the launcher. The holder is kept by reference and written again in the destructor, so it
// must outlive this part.
class LauncherPart final : public SetupWindow {
 public:
  // start.settings must be set, as it is dereferenced first. Nothing is published here: hooks
  // still find no launcher until init succeeds.
  LauncherPart(WindowSetup& holder, SetupWindowStart start) : holder_(holder), launcher_(*start.settings) {
    game::Launcher& l = launcher_;
    l.prefDir = std::move(start.settingsFolder);
    // "/a/b" becomes "/a/b/", so file names can be appended directly. An empty folder stays empty,
    // because a lone slash would mean the root.
    if (!l.prefDir.empty() && l.prefDir.back() != '/') l.prefDir += '/';
    l.wordmarkFile = std::move(start.wordmarkFile);
    l.packageDir = std::move(start.packageFolder);
    l.installedCopy = start.installed;
    l.version = std::move(start.version);
    l.restartArgs = std::move(start.restartArgs);
    if (!start.developerLine.empty()) l.notices.push_back(std::move(start.developerLine));
    holder.form.testOut = start.testOut;
  }
  ~LauncherPart() override {
    // Cleared only when it is still this launcher: a newer part that has published its own keeps
    // it.
    if (holder_.launcher == &launcher_) holder_.launcher = nullptr;
  }
  // The holder stores the address of launcher_, so the part must stay where it was built.
  LauncherPart(const LauncherPart&) = delete;
  LauncherPart& operator=(const LauncherPart&) = delete;

  // The hooks reach the window once it can be drawn.
  bool init(std::string& error) override {
    // A failed init leaves the holder as it was, so the hooks go on without a window.
    if (!launcher_.init(error)) return false;
    holder_.launcher = &launcher_;
    return true;
  }
  void open(int mode) override { launcher_.open(static_cast<Mode>(mode)); }
  void setChangelog(const std::string& text) override { launcher_.whatsNew = text; }
  // Behind a black screen: the start action as the Return key gives it.
  void checkSilently() override {
    // While this is set the window hooks do not take the setup form. The launcherFrame hook clears
    // it at the first nonzero result.
    launcher_.hidden = true;
    launcher_.click(21, nullptr);
  }
  void checkZone(int zone, const std::string& path) override { launcher_.checkZone(zone, path); }
  int zoneState(int zone) override { return launcher_.zoneState(zone); }
  std::string zoneReport(int zone) override { return launcher_.zoneReport(zone); }

 private:
  WindowSetup& holder_;
  game::Launcher launcher_;
};

bool releaseKnown() {
  std::string version;
  return util::updateAvailable(version);
}

// The screenshot run's calls, each a no-op while there is no window.
void bindShots(WindowSetup& setup, SetupShotHooks& shots) {
  // Wraps a body that takes the launcher first into a hook that looks the launcher up at each
  // call. The wrapper returns nothing, which is why the hooks with an answer, handle and checking,
  // are written out with their own test.
  const auto with = [&setup](auto body) {
    return [&setup, body](auto&&... args) {
      if (setup.launcher) body(*setup.launcher, args...);
    };
  };
  shots.open = with([](game::Launcher& l, int mode) { l.open(static_cast<Mode>(mode)); });
  shots.page = with([](game::Launcher& l, int page) { l.page = page; });
  shots.handle = [&setup](const SDL_Event& e, SDL_Window* window) {
    if (!setup.launcher) return false;
    setup.launcher->handle(e, window);
    return true;
  };
  shots.checkZone = with([](game::Launcher& l, int box, const std::string& path) { l.checkZone(box, path); });
  shots.checking = [&setup](int box) { return setup.launcher && setup.launcher->zoneState(box) == 1; };
  shots.choose = with([](game::Launcher& l, const std::string& arcade, const std::string& pc) {
    l.cfg.arcade = arcade;
    l.cfg.pc = pc;
  });
  shots.installProgress =
      with([](game::Launcher& l, float progress, const std::string& text) { l.testInstallProgress(progress, text); });
  shots.installDone = with([](game::Launcher& l, const std::string& folder) { l.testDone(folder); });
  shots.defaultInstallDir = [] { return game::defaultInstallDir(); };
  shots.updateAvailable = releaseKnown;
  shots.whatsNew = with([](game::Launcher& l, const std::string& text) { l.whatsNew = text; });
}

}  // namespace

// Only stores the hooks; no launcher is built until the session calls the factory.
void installSetupWindow(WindowSetup& setup, SessionHooks& session, LoopHooks& loop, ScreenHooks& screens) {
  session.setupWindow = [&setup](SetupWindowStart start) {
    return std::make_unique<LauncherPart>(setup, std::move(start));
  };
  screens.launcherHandle = [&setup](const SDL_Event& e, SDL_Window* window) {
    if (!setup.launcher) return false;
    setup.launcher->handle(e, window);
    return true;
  };
  // A frame that leaves the window (or ends the run) shows it again next time.
  screens.launcherFrame = [&setup](int width, int height) {
    if (!setup.launcher) return 0;
    const int result = setup.launcher->frame(width, height);
    if (result != 0) setup.launcher->hidden = false;
    return result;
  };
  screens.launcherOpen = [&setup](int mode) {
    if (setup.launcher) setup.launcher->open(static_cast<Mode>(mode));
  };
  screens.launcherHidden = [&setup] { return setup.launcher && setup.launcher->hidden; };
  screens.updateAvailable = releaseKnown;
  loop.start.setupPcPassed = [&setup] { return setup.launcher && setup.launcher->pcOk; };
  loop.start.setupPcFiles = [&setup] {
    return setup.launcher ? setup.launcher->pcFiles : std::map<std::string, std::string>{};
  };
  // Without a launcher the text is dropped, not kept for a later one.
  loop.start.setupMessage = [&setup](const std::string& text) {
    if (setup.launcher) setup.launcher->notices.push_back(text);
  };
  bindShots(setup, screens.shots);
  // Reads the launcher without a test, so both callers check it first. The page size is copied
  // anew each time, since the launcher's may have changed since the last call.
  const auto form = [&setup](SDL_Window* window, bool on) {
    setup.form.pageWidth = static_cast<int>(setup.launcher->pageWidth);
    setup.form.pageHeight = static_cast<int>(setup.launcher->pageHeight);
    setupWindowForm(window, setup.form, on);
  };
  loop.setupWindowForm = [&setup, form](SDL_Window* window, bool on) {
    // Asking for the form the window already has changes nothing, so this may be called
    // repeatedly.
    if (!window || !setup.launcher || on == setup.form.setupForm) return;
    // Only taking the form is held back; giving it up works while hidden too.
    if (on && setup.launcher->hidden) return;  // taken once the window shows
    form(window, on);
  };
  loop.fitSetupWindow = [&setup, form](SDL_Window* window) {
    if (!window || !setup.launcher || setup.launcher->hidden) return;
    // This is where a form refused during a hidden check is taken at last: once hidden is cleared,
    // the first call takes it and later ones only fit the window.
    if (!setup.form.setupForm) form(window, true);
    else fitSetupWindow(window, setup.form);
  };
}

int setupShotTool(const RunOptions& run, const game::LaunchConfig& settings, std::FILE* out) {
  // The launcher works on a copy, so nothing it changes reaches the caller's settings.
  game::LaunchConfig edited = settings;
  game::Launcher l{edited};
  l.prefDir = cacheDir();
  l.wordmarkFile = game::Frontend::wordmarkFile;
  const bool ok = l.shotPage(run.setupShot);
  std::fprintf(out, "setup shot: %s (%s)\n", run.setupShot.c_str(), ok ? "OK" : "CANNOT START");
  // The check's lines are printed on success as well as on failure.
  for (const std::string& line : l.checkLines) std::fprintf(out, "  %s\n", line.c_str());
  std::fflush(out);
  return ok ? 0 : 1;
}

}  // namespace vesk
