// The install page's action: an install (or, in an installed copy's game
// files mode, an import into it) on a thread of its own, its progress and
// result handed back under the zone mutex.
#include "game/install/installer.h"
#include "game/launcher/launcher.h"

namespace vesk::game {

void Launcher::startInstall() {
  if (installState.load() == 1) return;
  if (workers[3].joinable()) workers[3].join();
  const bool import = mode == GameFiles && installedCopy;
  InstallOptions o;
  o.dir = import ? packageDir : installDir;
  o.packageDir = packageDir;
  o.arcade = cfg.arcade;
  o.pc = cfg.pc;
  o.spanishPc = cfg.spanishpc;
  o.settingsFile = prefDir + "launcher.ini";
  o.desktop = optDesktop && !import;
  o.startMenu = optStartMenu && !import;
  o.steam = optSteam && !import;
  o.music = optMusic;
  o.vr = optVr && !import;
  o.version = version;
  installState.store(1);
  installProgress.store(0.0f);
  {
    std::lock_guard<std::mutex> lock(zoneMutex);
    installError.clear();
  }
  workers[3] = std::thread([this, o] {
    const InstallResult r = installGame(o, [this](float fraction, const std::string& text) {
          installProgress.store(fraction);
          std::lock_guard<std::mutex> lock(zoneMutex);
          installText = text;
        });
    std::lock_guard<std::mutex> lock(zoneMutex);
    installError = r.error;
    installExe = r.exe;
    installState.store(r.ok ? 2 : 3);
  });
}

}  // namespace vesk::game
