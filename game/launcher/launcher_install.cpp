// The install page's action: an install (or, in an installed copy's game
// files mode, an import into it) on a thread of its own, its progress and
// result handed back under the zone mutex.
#include <vector>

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
  std::vector<ArcadeRomId> ids;
  for (const RomFile& rom : roms().roms) ids.push_back({rom.file, rom.size, rom.crc32});
  // The settings carried into the copy are the ones on screen.
  saveSettings();
  workers[3] = std::thread([this, o, ids = std::move(ids), pc = &pcs()] {
    const InstallResult r = installGame(
        o,
        [this](float fraction, const std::string& text) {
          installProgress.store(fraction);
          std::lock_guard<std::mutex> lock(zoneMutex);
          installText = text;
        },
        {ids, pc});
    std::lock_guard<std::mutex> lock(zoneMutex);
    installError = r.error;
    installExe = r.exe;
    installState.store(r.ok ? 2 : 3);
  });
}

}  // namespace vesk::game
