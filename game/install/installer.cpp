// The install of a copy, step by step: where it goes, the folder, the
// manifest record, the program files, the data import, the settings, the
// program to start, the icon picture, the shortcuts, Steam and the end.
#include "game/install/installer.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "assets/pcfs.h"
#include "game/install/install_folders.h"
#include "game/install/install_steps.h"
#include "peicon/peicon.h"
#include "render/png.h"
#include "steam/shortcuts.h"
#include "util/ascii.h"
#include "util/game_exe.h"
#include "util/winshell.h"

namespace vesk::game {
namespace install {

namespace fs = std::filesystem;

// The text goes into the result's notes, in the order of the calls, and into the log under the
// same wording.
void Install::note(const std::string& text) {
  result.notes.push_back(text);
  SDL_Log("[setup] %s", text.c_str());
}

// An empty std::function throws when called, so a caller that passes no progress function is
// simply not told.
void Install::report(float fraction, const std::string& text) const {
  if (progress) progress(fraction, text);
}

void Install::saveManifest() const { writeManifest(dir.string(), manifest); }

// Stops the install with a reason. The manifest is written even so, which lets the uninstaller
// find the files that were already copied. The false it returns lets a step end with "return
// in.fail(...)".
bool Install::fail(const std::string& error) {
  result.error = error;
  saveManifest();
  return false;
}

// True only when both paths exist and lead to the same file or folder, links followed. A folder
// still to be made is therefore never the same as the package, and an error counts as different.
bool samePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  const fs::file_status sa = fs::status(a, ec);
  if (ec || !fs::exists(sa)) return false;
  const fs::file_status sb = fs::status(b, ec);
  if (ec || !fs::exists(sb)) return false;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

// Writes beside the target and renames over it, so a failed write leaves the earlier file as it
// was. The folder's error is not looked at here: without the folder the stream fails to open and
// the check after close() catches it.
bool writeAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".new";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only now: the stream has to be tested
  // after this, not before.
  out.close();
  if (!out) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// A folder that stands in for the player's own places: makeShortcuts puts its Desktop and Start
// Menu folders in there. Unset and set to nothing both mean no sandbox.
std::string sandbox() {
  const char* dir = std::getenv("VESK_SETUP_SANDBOX");
  return dir && *dir ? dir : "";
}

namespace {

// copyProgram adds this to the bytes to copy, so the bar keeps room for the later steps. With a
// 300 MiB package the total is 500 MiB, and the copy ends at 0.6.
constexpr std::uint64_t kAfterCopy = 209715200;  // 200 MiB: the rest of the install's share
// The uninstaller deletes only shortcuts whose name, in lower case, is this one or this one with "
// (vr)". A new name here needs the same change there, or the shortcuts stay behind.
constexpr const char* kShortcutName = "Dunmarrow - Ossuvane";
constexpr const char* kVrShortcutName = "Dunmarrow - Ossuvane (VR)";

// A single "/" is left alone, so the root folder does not turn into an empty string.
std::string stripSlashes(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The install folder is the source folder or lies inside it.
std::string insideSource(const std::string& dir, const std::string& source) {
  // Returns the source folder in its resolved form for the error text, or empty when there is no
  // conflict. A source that is a zip or a single file has no inside and gives empty too.
  if (source.empty()) return "";
  std::error_code ec;
  const fs::path src = fs::weakly_canonical(source, ec);
  if (ec || !fs::is_directory(src, ec)) return "";
  // weakly_canonical resolves links in the part that exists and accepts a rest that does not,
  // which a new install folder needs.
  const fs::path target = fs::weakly_canonical(dir, ec);
  if (ec) return "";
  const std::string a = stripSlashes(util::asciiLower(target.string()));
  const std::string b = stripSlashes(util::asciiLower(src.string()));
  // The added slash keeps neighbours apart: /games/pc2 starts with /games/pc but not with
  // /games/pc/. The last case is a source that is the root itself, which already ends in a slash.
  // Letter case is ignored, so folders that differ only in case are refused as well.
  const bool inside = a == b || a.starts_with(b + "/") || (b.ends_with("/") && a.starts_with(b));
  return inside ? src.string() : "";
}

// Takes a relative path already in lower case and tells whether it lies where game data is kept.
// copyPlan leaves such files out, apart from text files near the top.
bool dataOnlyText(const std::string& lower) {
  static constexpr const char* kData[] = {"data/arcade/", "data/pc/", "data/music/",
                                          "data/pc_spanish/", "data/steam/"};
  bool data = lower == "data/vesk.zip";
  for (const char* prefix : kData) data = data || lower.starts_with(prefix);
  return data;
}

// The package's files that an installed copy carries, relative and sorted.
std::vector<std::string> copyPlan(const std::string& package) {
  std::vector<std::string> plan;
  std::error_code ec;
  const std::string exe = util::asciiLower(util::kGameExeName);
  const std::string vrExe = util::asciiLower(util::kGameVrExeName);
  fs::recursive_directory_iterator it(package, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string rel = relTo(it->path().string(), package);
    if (rel.empty()) continue;
    const std::string lower = util::asciiLower(rel);
    std::error_code kind;
    // Only the top-level folders of these names are the running copy's own state; a deeper folder
    // called settings is copied. Recursion is switched off before the continue, or the files
    // inside would still be visited.
    if (it.depth() == 0 && (lower == "settings" || lower == "screenshots") && it->is_directory(kind)) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(kind)) continue;
    // The two game programs are made anew by makeGameExe, and the marker is the manifest, which a
    // copy has to write for itself.
    if (lower == exe || lower == vrExe || lower == kInstallMarker) continue;
    if (dataOnlyText(lower)) {
      const fs::path p(lower);
      // data/pc/readme.txt has three parts and is kept; data/pc/maps/readme.txt has four and is
      // left out, like any file there that is not a .txt.
      const auto parts = std::distance(p.begin(), p.end());
      if (p.extension() != ".txt" || parts > 3) continue;
    }
    plan.push_back(rel);
  }
  std::sort(plan.begin(), plan.end());
  return plan;
}

// Copies the plan and hands back the bytes copied and the total, from which installGame works out
// the bar's remaining share. The first file that fails ends the install.
bool copyProgram(Install& in, const std::string& package, std::uint64_t& copied, std::uint64_t& total) {
  const std::vector<std::string> plan = copyPlan(package);
  // Starting from this share also keeps the total above zero, so the division below holds for an
  // empty plan or one of empty files.
  total = kAfterCopy;
  std::error_code ec;
  for (const std::string& rel : plan) {
    const std::uintmax_t size = fs::file_size(fs::path(package) / rel, ec);
    if (!ec) total += size;
  }
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const std::string& rel = plan[i];
    // Reports at every eighth file: 20 files give reports at 0, 8 and 16.
    if (i % 8 == 0)
      in.report(static_cast<float>(static_cast<double>(copied) / static_cast<double>(total)), "Copying " + rel);
    const fs::path source = fs::path(package) / rel, target = in.dir / rel;
    fs::create_directories(target.parent_path(), ec);
    std::error_code copyError;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, copyError);
    if (copyError) {
      std::string error = "Cannot copy " + rel + ": " + copyError.message();
      // A program file that is running cannot be replaced.
      if (copyError.value() == ETXTBSY) error += " (close the game in that folder first)";
      return in.fail(error);
    }
    // Listed only once the copy has succeeded, so fail() saves exactly what is there. Installing
    // over an older copy can list a file twice; writeManifest drops the repeats.
    in.manifest.files.push_back(rel);
    const std::uintmax_t size = fs::file_size(source, ec);
    if (!ec) copied += size;
  }
  in.note("program: " + std::to_string(plan.size()) + " files copied to " + in.dir.string());
  return true;
}

// The settings without their data paths, so that the copy finds its own.
void carrySettings(Install& in, const std::string& settingsFile) {
  const fs::path target = in.dir / "settings" / "launcher.ini";
  std::error_code ec;
  // Settings already in the folder win, so installing again over a copy does not overwrite them.
  if (fs::exists(target, ec) || !fs::exists(settingsFile, ec)) return;
  std::ifstream from(settingsFile, std::ios::binary);
  std::string text, line;
  while (std::getline(from, line)) {
    if (line.starts_with("arcade=") || line.starts_with("pc=") || line.starts_with("spanishpc=")) continue;
    text += line;
    text += '\n';
  }
  fs::create_directories(target.parent_path(), ec);
  std::ofstream(target, std::ios::binary) << text;
  in.note("settings: carried over from " + settingsFile);
}

// The comparison is exact, letter case included. It keeps entries from a manifest read back at the
// start from piling up with each install.
void addOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The program file's largest icon as the copy's picture; its path, or empty.
std::string iconPicture(Install& in) {
  std::vector<std::uint8_t> exe;
  peicon::Rgba image;
  // Reads the program from the copy's own data folder, so this has to run after the PC import. Any
  // failure gives an empty path, and the shortcuts then take the program itself as their icon.
  if (!pcfs::readFile((in.dir / "data" / "pc" / "QARNE.EXE").string(), exe, nullptr)) return "";
  if (!peicon::largestImage(std::move(exe), image)) return "";
  const std::string png = (in.dir / "vesk-ossuvane.png").string();
  if (!writePngRgba(png, image.width, image.height, image.pixels)) return "";
  addOnce(in.manifest.files, "vesk-ossuvane.png");
  return png;
}

void makeShortcuts(Install& in, const InstallOptions& o, const std::string& icon) {
  const std::string box = sandbox();
  struct Pass {
    bool run, own;
    std::string folder;
  };
  // VR chosen with neither place ticked still needs somewhere to go: the desktop pass then runs
  // with own false and makes the VR shortcut alone.
  const bool vrOnly = o.vr && !o.desktop && !o.startMenu;
  const Pass passes[] = {
      {o.desktop || vrOnly, o.desktop,
       box.empty() ? winshell::desktopFolder() : (fs::path(box) / "Desktop").string()},
      {o.startMenu, o.startMenu,
       box.empty() ? winshell::startMenuFolder() : (fs::path(box) / "Start Menu").string()},
  };
  for (const Pass& pass : passes) {
    if (!pass.run || pass.folder.empty()) continue;
    const auto make = [&](const char* name, const std::string& arguments) {
      std::string made, message;
      // Only a shortcut that was really made is listed for removal; the message is noted either
      // way.
      if (winshell::createShortcutTo(pass.folder, name, in.result.exe, icon, made, message, arguments) ==
          winshell::kShortcutMade)
        addOnce(in.manifest.shortcuts, made);
      in.note(message);
    };
    if (pass.own) make(kShortcutName, "");
    if (o.vr) make(kVrShortcutName, "--vr openxr");
  }
}

}  // namespace
}  // namespace install

InstallTables installTables() {
  // The result holds a span, which owns nothing, so the vector is static and stays alive for
  // whoever keeps the tables.
  static const std::vector<ArcadeRomId> ids = [] {
    int count = 0;
    const ArcadeRomId* first = arcadeRomIds(count);
    return std::vector<ArcadeRomId>(first, first + count);
  }();
  return {ids, &pcTables()};
}

std::string programExe(const std::string& dir) {
  return (std::filesystem::path(dir) / "bin" / "vesk").string();
}

InstallResult installGame(const InstallOptions& options, const InstallProgress& progress) {
  return installGame(options, progress, installTables());
}

InstallResult installGame(const InstallOptions& o, const InstallProgress& progress,
                          const InstallTables& tables) {
  namespace fs = std::filesystem;
  using namespace install;
  Install in;
  in.dir = o.dir;
  in.progress = progress;
  in.tables = tables;
  std::error_code ec;

  // The package may be installed onto itself. The folder checks, the program copy and the carrying
  // of settings are then skipped, and the other steps run as usual.
  const bool inPlace = !o.packageDir.empty() && samePath(o.dir, o.packageDir);
  if (!inPlace) {
    if (std::string problem = installDirProblem(o.dir, o.packageDir); !problem.empty()) {
      in.result.error = problem;
      return in.result;
    }
    for (const std::string* source : {&o.arcade, &o.pc}) {
      if (const std::string folder = insideSource(o.dir, *source); !folder.empty()) {
        in.result.error = "The new copy cannot go into the folder of your own game files (" + folder +
                          "): choose another folder.";
        return in.result;
      }
    }
  }

  std::error_code made;
  fs::create_directories(o.dir, made);
  // The folder's presence decides, not the error code of the call above, which only supplies the
  // text.
  if (!fs::is_directory(o.dir, ec)) {
    in.result.error = "Cannot make the folder " + o.dir + " (" + made.message() + ").";
    return in.result;
  }

  // Entries from an earlier install are kept, so that files this version no longer brings are
  // still removed by the uninstaller.
  if (isInstall(o.dir)) in.manifest = readManifest(o.dir);
  in.manifest.version = o.version;

  std::uint64_t copied = 0, total = 209715200;
  if (!inPlace) {
    if (o.packageDir.empty() || !fs::exists(fs::path(o.packageDir) / "vesk_package.txt", ec)) {
      in.result.error =
          "This copy is not a package (no vesk_package.txt): build it with tools\\make_portable_vesk.ps1.";
      return in.result;
    }
    if (!copyProgram(in, o.packageDir, copied, total)) return in.result;
  }

  // Saved before the long import, so a copy cut short there already has its list.
  in.saveManifest();
  // In place nothing was copied, so base is 0 and span is 1; after the 300 MiB example base is 0.6
  // and span 0.4.
  in.base = static_cast<float>(static_cast<double>(copied) / static_cast<double>(total));
  in.span = 1.0f - in.base;

  if (!importArcade(in, o.arcade) || !importPc(in, o.pc)) return in.result;
  if (!o.spanishPc.empty() && !importSpanish(in, o.spanishPc)) return in.result;
  if (o.music) importMusic(in, o.pc);

  if (!o.settingsFile.empty() && !inPlace) carrySettings(in, o.settingsFile);

  in.report(0.97f, "Making the game's shortcut ...");
  std::string message;
  // Needs the imported PC files, hence its place after the import. Without a game exe the install
  // goes on, and the shortcuts start bin/vesk.
  if (util::makeGameExe(o.dir, (in.dir / "data" / "pc").string(), message)) {
    in.result.exe = (in.dir / util::kGameExeName).string();
    addOnce(in.manifest.files, util::kGameExeName);
    if (fs::exists(in.dir / util::kGameVrExeName, ec)) addOnce(in.manifest.files, util::kGameVrExeName);
  } else {
    in.result.exe = programExe(o.dir);
  }
  in.note("game exe: " + message);

  const std::string picture = iconPicture(in);
  makeShortcuts(in, o, picture.empty() ? in.result.exe : picture);

  if (o.steam) {
    steam::Options request;
    // uninstallGame asks for the entry's removal with programExe too, so both sides have to name
    // the same program, not result.exe.
    request.exe = programExe(o.dir);
    request.pcFolder = (in.dir / "data" / "pc").string();
    const steam::Result added = steam::addToSteam(request);
    if (added.ok) in.manifest.steam = true;
    in.note("Steam: " + added.message);
  }

  // The second save adds the game exe, icon, shortcuts and Steam entry. Success is reported only
  // after it, since a copy without its list could not be uninstalled.
  if (writeManifest(o.dir, in.manifest)) {
    in.report(1.0f, "Done");
    in.result.ok = true;
  } else {
    in.result.error = "Cannot write " + (in.dir / kInstallMarker).string();
  }
  return in.result;
}

}  // namespace vesk::game
