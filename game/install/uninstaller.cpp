// Removing an installed copy by its manifest: the listed files, the game's
// shortcuts, its Steam entry, the update folder, on request the settings,
// and the folders left empty. Nothing the manifest does not name goes, and a
// damaged manifest cannot reach outside the copy.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "assets/imported_model.h"
#include "game/install/install_folders.h"
#include "game/install/installer.h"
#include "game/install/manifest.h"
#include "steam/shortcuts.h"
#include "util/ascii.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShortcutName = "dunmarrow - ossuvane";

// Shows a two-button warning; true when the first (Return) button was pressed.
bool ask(const char* title, const std::string& text, const char* yes, const char* no) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING, nullptr, title, text.c_str(), 2, buttons, nullptr};
  int pressed = -1;
  return SDL_ShowMessageBox(&box, &pressed) && pressed == 1;
}

bool gameShortcut(const fs::path& path) {
  const std::string ext = util::asciiLower(path.extension().string());
  const std::string stem = util::asciiLower(path.stem().string());
  return (ext == ".lnk" || ext == ".desktop") &&
         (stem == kShortcutName || stem == std::string(kShortcutName) + " (vr)");
}

// A folder that is really one, not a link to one elsewhere.
bool ownFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec) && !fs::is_symlink(path, ec);
}

// Removes the first link on the way from root to the entry, the entry
// itself included, as a link: never anything it leads to.
void removeLinkOnTheWay(const fs::path& root, const std::string& entry) {
  fs::path way = root;
  for (const fs::path& part : fs::path(entry)) {
    way /= part;
    std::error_code ec;
    if (fs::is_symlink(way, ec)) {
      fs::remove(way, ec);
      return;
    }
  }
}

void removeEmptyDirs(const fs::path& root) {
  std::vector<std::string> dirs;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) dirs.push_back(it->path().string());
  }
  std::stable_sort(dirs.begin(), dirs.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& dir : dirs)
    if (fs::is_empty(dir, ec) && !ec) fs::remove(dir, ec);
  if (fs::is_empty(root, ec) && !ec) fs::remove(root, ec);
}

}  // namespace

int uninstallGame(const std::string& dir, bool quiet, int settingsChoice) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(dir, ec);
  if (ec) root = fs::absolute(dir, ec);
  const std::string rootText = root.string();

  if (!isInstall(rootText) || !fs::exists(root / "vesk_package.txt", ec)) {
    const std::string message = std::string("This is not an installed copy of Dunmarrow: Ossuvane (no ") +
                                kInstallMarker + " in " + rootText +
                                "): nothing was removed. A portable copy is removed by deleting its folder.";
    std::printf("uninstall: %s\n", message.c_str());
    std::fflush(stdout);
    if (!quiet) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Uninstall", message.c_str(), nullptr);
    return 2;
  }

  if (quiet) {
    if (settingsChoice < 0) settingsChoice = 0;
  } else {
    if (!ask("Uninstall Dunmarrow: Ossuvane",
             "Remove Dunmarrow: Ossuvane from\n" + rootText +
                 "?\n\nThe program, its shortcuts and the game files the setup imported are removed. Your own "
                 "originals (ROM zip, PC game) are not touched.",
             "Uninstall", "Cancel"))
      return 1;
    if (settingsChoice < 0)
      settingsChoice = ask("Uninstall",
                           "Also delete your settings and high scores (the settings folder)?\n\nNo keeps them in " +
                               (root / "settings").string() + " for a later install.",
                           "Delete them", "Keep them")
                           ? 1
                           : 0;
  }

  const Manifest manifest = readManifest(rootText);
  for (const std::string& shortcut : manifest.shortcuts)
    if (gameShortcut(shortcut)) fs::remove(shortcut, ec);

  if (manifest.steam) {
    steam::Options request;
    request.exe = programExe(rootText);
    steam::removeFromSteam(request);
  }

  std::vector<std::string> leftover;
  const auto removeListed = [&](const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
      if (entry.empty() || entry.find("..") != std::string::npos || fs::path(entry).has_root_directory())
        continue;
      const fs::path path = root / entry;
      std::error_code kind;
      if (!fs::is_regular_file(path, kind)) continue;
      // A file reached through a link that leads out of the copy is not the
      // copy's: the link goes, what it leads to stays.
      if (importInsideDir(rootText, entry).empty()) {
        removeLinkOnTheWay(root, entry);
        continue;
      }
      std::error_code removed;
      if (!fs::remove(path, removed) || removed) leftover.push_back(path.string());
    }
  };
  removeListed(manifest.data);
  removeListed(manifest.files);

  if (ownFolder(root / "settings" / "update") && ownFolder(root / "settings"))
    fs::remove_all(root / "settings" / "update", ec);
  if (settingsChoice == 1 && ownFolder(root / "settings")) fs::remove_all(root / "settings", ec);
  fs::remove(root / kInstallMarker, ec);
  removeEmptyDirs(root);

  std::printf("uninstall: %s removed (%zu file(s) after the program exits, settings %s)\n", rootText.c_str(),
              leftover.size(), settingsChoice == 1 ? "deleted" : "kept");
  std::fflush(stdout);
  if (!quiet)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Uninstall",
                             settingsChoice == 1
                                 ? "Dunmarrow: Ossuvane was removed."
                                 : "Dunmarrow: Ossuvane was removed. Your settings and high scores are kept in its "
                                   "settings folder.",
                             nullptr);
  return 0;
}

}  // namespace vesk::game
