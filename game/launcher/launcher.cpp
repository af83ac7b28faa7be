// The setup window's state: its modes and pages, the forward and backward
// steps, the per-frame operation main calls, and the small queries and test
// hooks of the scripted setup tests.
#include "game/launcher/launcher.h"

#include <cstdio>
#include <cstdlib>

#include "game/install/install_folders.h"

namespace vesk::game {

// Destroying a thread that is still joinable ends the program, so closing the window waits here
// for each worker to finish.
Launcher::~Launcher() {
  for (std::thread& worker : workers)
    if (worker.joinable()) worker.join();
}

bool Launcher::init(std::string& error) {
  installDir = defaultInstallDir();
  return overlay.init(error);
}

void Launcher::saveSettings() const { cfg.save(prefDir + "launcher.ini"); }

// Hands out a copy, which the caller can read at leisure without holding the lock. The index is
// not checked here and must be 0 to 2.
Launcher::Zone Launcher::zoneCopy(int zone) {
  std::lock_guard<std::mutex> lock(zoneMutex);
  return zones[zone];
}

int Launcher::zoneState(int zone) {
  if (zone < 0 || zone > 2) return 0;
  std::lock_guard<std::mutex> lock(zoneMutex);
  return zones[zone].state;
}

namespace {
// Takes no lock itself: callers hold zoneMutex while they pass in a live zone.
bool passed(const Launcher::Zone& zone) { return zone.state == 2 || zone.state == 3; }
}  // namespace

bool Launcher::zonesReady() {
  std::lock_guard<std::mutex> lock(zoneMutex);
  return passed(zones[0]) && passed(zones[1]);
}

// The third zone is optional, so an empty or failed one does not block; only state 1 does, just as
// in next().
bool Launcher::extrasReady() {
  std::lock_guard<std::mutex> lock(zoneMutex);
  return zones[2].state != 1;
}

void Launcher::open(Mode to) {
  mode = to;
  scroll = 0;
  hidden = false;
  updateMessage.clear();
  if (mode == Update) {
    util::updateInfo(update);
    download.reset();
    if (std::getenv("VESK_UPDATE_AUTO")) {
      // Clears any older result first, so that frame() returns only what this click sets.
      result = 0;
      click(17, nullptr);
      return;
    }
  }
  // Page 0 chooses the install folder, which this mode does not use; back() stops at page 1 for
  // the same reason.
  if (mode == GameFiles) page = 1;
}

void Launcher::next(SDL_Window*) {
  switch (page) {
    case 0:
      if (packageDir.empty() || installDirProblem(installDir, packageDir).empty()) page = 1;
      break;
    case 1: {
      std::unique_lock<std::mutex> lock(zoneMutex);
      // Leaving here releases the lock through its destructor.
      if (!passed(zones[0]) || !passed(zones[1])) return;
      cfg.arcade = zones[0].source;
      cfg.pc = zones[1].source;
      // Unlocked before the settings are written, so the disk does not hold up threads that want
      // the zones.
      lock.unlock();
      saveSettings();
      page = 2;
      break;
    }
    case 2: {
      std::unique_lock<std::mutex> lock(zoneMutex);
      if (zones[2].state == 1) return;
      // A zone that did not pass clears the path saved earlier.
      cfg.spanishpc = passed(zones[2]) ? zones[2].source : std::string();
      lock.unlock();
      saveSettings();
      // Setup goes on to page 3. GameFiles skips it: an installed copy goes straight to page 4,
      // any other starts the check.
      if (mode == Setup) page = 3;
      else if (mode == GameFiles && installedCopy) page = 4;
      else if (mode == GameFiles) startAction();
      break;
    }
    case 3:
      page = 4;
      break;
    default:
      break;
  }
}

void Launcher::back() {
  // No way back while state 1, an install in progress, lasts. State 3 is cleared when page 4 is
  // left, so it does not linger on the next visit.
  if (installState.load() == 1) return;
  if (page == 4 && installState.load() == 3) installState.store(0);
  if (mode == GameFiles) {
    if (page == 4) page = 2;
    else if (page == 2) page = 1;
  } else if (page >= 1 && page <= 4) {
    --page;
  }
}

// Only raises the flags and sets the waiting text; the check itself does not run in this call.
void Launcher::startAction() {
  checkWanted = true;
  startAfterCheck = true;
  checkLines = {"Checking the files ..."};
}

int Launcher::frame(int width, int height) {
  {
    // The chosen path is taken over once and then emptied. Only a choice made for 3 changes the
    // install folder here.
    std::lock_guard<std::mutex> lock(dialogMutex);
    if (!pendingPath.empty()) {
      if (pendingFor == 3) installDir = installDirFor(pendingPath);
      pendingPath.clear();
    }
  }
  if (download && download->state.load() == 2) {
    // The path is copied out so that the lock ends with the inner block: download.reset() below
    // may destroy the mutex, which must not be held then.
    std::string archive;
    {
      std::lock_guard<std::mutex> lock(download->mutex);
      archive = download->archivePath;
    }
    std::string message;
    if (util::handOverUpdate(packageDir, archive, restartArgs, message)) {
      SDL_Log("update: %s (%s)", message.c_str(), archive.c_str());
      std::printf("UPDATE: downloaded and verified %s, handed over to the updater\n", archive.c_str());
      std::fflush(stdout);
      result = 2;
    } else {
      updateMessage = "The updater could not start: ";
      updateMessage += message;
    }
    // Dropped after success and failure alike, or the next frame would hand over the same archive
    // again.
    download.reset();
  }
  if (std::getenv("VESK_UPDATE_AUTO") && download && download->state.load() == 3) {
    std::printf("UPDATE: failed: %s\n", download->message().c_str());
    std::fflush(stdout);
    result = 2;
    download.reset();
  }
  // The start check is asked for in one frame, shown as waiting in the next.
  static bool drawnChecking = false;
  if (checkWanted && !drawnChecking) drawnChecking = true;
  if (!hidden) render(width, height);
  // Each result is returned once and then set back to 0.
  const int next = result;
  result = 0;
  return next;
}

void Launcher::testZone(int zone, const std::string& path, int state, const std::string& message,
                        const std::vector<std::string>& lines) {
  if (zone < 0 || zone > 2) return;
  std::lock_guard<std::mutex> lock(zoneMutex);
  Zone& z = zones[zone];
  z.path = path;
  z.source = path;
  z.state = state;
  z.message = message;
  z.lines = lines;
  z.tracks = zone == 1 ? 11 : 0;
  z.progress = 0;
}

void Launcher::testInstallProgress(float fraction, const std::string& text) {
  installState.store(1);
  installProgress.store(fraction);
  // The two values above are atomic; the text is not and needs the lock.
  std::lock_guard<std::mutex> lock(zoneMutex);
  installText = text;
}

void Launcher::testDone(const std::string& folder) {
  installState.store(2);
  installDir = folder;
  page = 5;
}

}  // namespace vesk::game
