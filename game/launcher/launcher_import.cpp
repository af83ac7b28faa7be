// A box's import worker: one thread a box that turns the dropped path into
// something the data checks read, refuses what is plainly the wrong thing,
// runs the arcade or PC check and hands its verdict to the box. The box's
// path is the key of a run: progress and result land only while the box
// still holds the path the worker was given.
#include <SDL3/SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "game/checks/arcade_check.h"
#include "game/checks/disc_image.h"
#include "game/checks/pc_check.h"
#include "game/checks/spanish_release.h"
#include "game/install/music_files.h"
#include "game/launcher/launcher.h"
#include "game/launcher/launcher_paint.h"
#include "game/launcher/launcher_unpack.h"
#include "game/launcher/verdicts.h"
#include "lang/language.h"

namespace fs = std::filesystem;

namespace vesk::game {
namespace {

// The error_code form makes a missing or unreadable path count as "not a folder". The throwing
// form could let an exception leave the worker thread, which ends the program.
bool isFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The file work on the given path; false with the failure that ends the run.
bool prepare(unpack::Work& w, unpack::Failure& failure) {
  using unpack::extension;
  const bool pcBox = w.zone != 0;
  // The game's program file may be given instead of its folder: "/games/qarne.exe" becomes
  // "/games".
  if (pcBox && unpack::lower(fs::path(w.workPath).filename().string()) == "qarne.exe")
    w.workPath = fs::path(w.workPath).parent_path().string();
  // This may put another path in workPath, so it has to run before source and the extension are
  // taken from it.
  if (extension(w.workPath) == ".zip") unpack::takeInnerArchive(w);
  w.source = w.dataFolder = w.imagePath = w.workPath;
  const std::string ext = extension(w.workPath);
  // The folder test comes first, so in a PC box a folder whose name ends in ".7z" is searched for
  // a disc image and not unpacked.
  if (pcBox && isFolder(w.workPath)) {
    w.imagePath = unpack::findDiscImage(w.workPath);
  } else if (ext == ".7z" || ext == ".rar") {
    std::string folder;
    if (!unpack::unpackArchive(w, folder, failure)) return false;
    w.source = w.dataFolder = folder;
    w.progress("", 0.35f);
    w.imagePath = pcBox ? unpack::findDiscImage(folder) : std::string();
    // The unpacked folder is given to the clean-up only when a disc image was found in it. Without
    // one, the folder itself is still the data folder at this point.
    if (!w.imagePath.empty()) w.cleanup.folder = folder;
  }
  if (pcBox && ext == ".zip" && !unpack::takeImageFromZip(w, failure)) return false;
  // A .bin is swapped for its cue sheet when one is found; otherwise the .bin goes on as it is.
  if (extension(w.imagePath) == ".bin") {
    const std::string cue = disc::cueFor(w.imagePath);
    if (!cue.empty()) w.imagePath = cue;
  }
  if (!w.imagePath.empty() && disc::isDiscImage(w.imagePath) && !unpack::copyDiscImage(w, failure)) return false;
  if (pcBox && !unpack::layOutCabinets(w, failure)) return false;
  return true;
}

// Runs on the box's thread. The path and folder are copies that the thread owns, while the
// Launcher is a reference and must outlive it. Both ways out publish a result, as the box would
// otherwise stay at state 1.
void importWorker(Launcher& l, int zone, std::string given, std::string prefDir) {
  Launcher::Zone result;
  result.path = result.source = given;
  unpack::Work w;
  w.zone = zone;
  w.prefDir = std::move(prefDir);
  w.given = given;
  w.workPath = given;
  // Capturing `given` by reference holds because it is a parameter and so outlives w, which keeps
  // this function.
  w.progress = [&l, zone, &given](const std::string& text, float fraction) {
    l.reportProgress(zone, given, text, fraction);
  };
  w.progress("", 0.05f);
  unpack::Failure failure;
  if (!prepare(w, failure)) {
    result.source = w.source.empty() ? given : w.source;
    result.state = 4;
    result.message = failure.message;
    result.lines = failure.lines;
    l.publish(zone, result);
    return;  // the clean-up runs as w goes
  }
  result.source = w.source;
  w.progress("Checking the files ...", 0.9f);
  Verdict v;
  if (zone == 0) {
    const CheckReport report = checkArcadeSet(l.roms(), w.dataFolder, w.prefDir + "arcade_regions", false, nullptr);
    for (const std::string& line : report.lines) SDL_Log("[files] %s", line.c_str());
    v = arcadeVerdict(w.dataFolder, report);
  } else {
    // A local map, because pcFiles belongs to the main thread, where runCheck fills it.
    std::map<std::string, std::string> files;
    const CheckReport report =
        checkPc(w.dataFolder, w.prefDir + (zone == 1 ? "pc_files.tsv" : "pces_files.tsv"), files, nullptr, l.pcs());
    for (const std::string& line : report.lines) SDL_Log("[files] %s", line.c_str());
    v = pcVerdict(w.dataFolder, report);
    if (zone == 1) result.tracks = musicTracks(w.dataFolder);
    // The release is looked at only when the PC check passed, with or without a note.
    if (zone == 2) v = spanishVerdict(v, (v.state == 2 || v.state == 3) && isSpanishRelease(w.dataFolder));
  }
  result.state = v.state;
  result.message = v.message;
  result.lines = v.lines;
  if (zone == 2 && result.state == 4) {
    std::error_code ec;
    // A refused folder is deleted only when it holds the marker file; a folder without the marker
    // is left alone.
    if (fs::is_regular_file(fs::path(w.dataFolder) / unpack::kMarker, ec)) fs::remove_all(w.dataFolder, ec);
  }
  l.publish(zone, result);
}

}  // namespace

void Launcher::checkZone(int zone, const std::string& path) {
  if (zone < 0 || zone > 2) return;
  // Waits for the box's previous run, so the caller blocks until it ends. Assigning to a thread
  // that is still joinable would end the program, and the wait must not hold zoneMutex, which the
  // worker needs.
  if (workers[zone].joinable()) workers[zone].join();
  {
    std::lock_guard<std::mutex> lock(zoneMutex);
    Zone& z = zones[zone];
    z = Zone();
    // Path and state are set before the thread starts: a worker's reports are dropped unless the
    // box already holds its path.
    z.path = path;
    z.state = 1;
    z.message = lang::tr("Checking ...");
  }
  workers[zone] = std::thread(importWorker, std::ref(*this), zone, path, prefDir);
}

void Launcher::reportProgress(int zone, const std::string& given, const std::string& text, float fraction) {
  const std::string shown = text.empty() ? std::string() : lang::tr(text);
  std::lock_guard<std::mutex> lock(zoneMutex);
  Zone& z = zones[zone];
  if (z.path != given) return;
  if (!shown.empty()) z.message = shown;
  // The bar never moves back: after 0.35 a report of 0.05 leaves 0.35, and 1.5 counts as 1.
  z.progress = std::max(z.progress, std::clamp(fraction, 0.0f, 1.0f));
}

void Launcher::publish(int zone, const Zone& result) {
  std::lock_guard<std::mutex> lock(zoneMutex);
  // result.path has to be the path as given, not the unpacked folder, or the verdict would be
  // dropped and the box would go on showing the check.
  if (zones[zone].path == result.path) zones[zone] = result;
}

}  // namespace vesk::game
