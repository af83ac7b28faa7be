// The "Steam" page: the five pictures of the Steam shortcut, each the
// game's default or one of the player's files in the Steam art folder, and
// the row that adds the game to Steam with them and shows how that went.
#include <SDL3/SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "src/start/folders.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

constexpr int kSystemPage = 5;
constexpr int kPictures = 5;
// The pictures' labels on the page, and their kinds for the Steam writer.
constexpr const char* kNames[kPictures] = {"Cover", "Wide Cover", "Background", "Logo", "Icon"};
constexpr const char* kKinds[kPictures] = {"cover", "banner", "hero", "logo", "icon"};

// A picture downloaded from SteamGridDB: its file name (after the first
// "/") begins with "steamgriddb" in any case.
bool gridPicture(const std::string& file) {
  const std::size_t slash = file.find('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return name.rfind("steamgriddb", 0) == 0;
}

// "Yours n" or "SteamGridDB n" for the chosen file, n counting the files of
// its own sort up to it; "Default" (with the number of files to choose
// from) while none of the list is chosen.
std::string pictureText(const std::vector<std::string>& list, const std::string& chosen) {
  const auto at = chosen.empty() ? list.end() : std::find(list.begin(), list.end(), chosen);
  if (at == list.end())
    return list.empty() ? "Default" : "Default (+" + std::to_string(list.size()) + ")";
  const bool grid = gridPicture(*at);
  const auto n = std::count_if(list.begin(), at + 1,
                               [grid](const std::string& f) { return gridPicture(f) == grid; });
  return (grid ? "SteamGridDB " : "Yours ") + std::to_string(n);
}

// The choice after `chosen`: the next file, the default after the last, the
// first file when the default (or a file no longer there) was chosen.
std::string nextPicture(const std::vector<std::string>& list, const std::string& chosen) {
  const auto at = chosen.empty() ? list.end() : std::find(list.begin(), list.end(), chosen);
  if (at == list.end()) return list.empty() ? std::string() : list.front();
  return at + 1 == list.end() ? std::string() : *(at + 1);
}

void logLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) SDL_Log("[steam] %s", line.c_str());
}

}  // namespace

void FrontendWiring::bindSteamPage(MainLoop& l) {
  if (!steam.artDir || !steam.artChoices || !steam.addToSteam) return;
  game::LaunchConfig& edited = l.w.setupSettings;
  hooks.openSteamPage = [this, &edited] {
    const std::string exe = programPath();
    const std::string art = steam.artDir(exe);
    if (steam.writeDefaultPictures) {
      steam::Options options;
      options.exe = exe;
      options.pcFolder = edited.pc;
      std::vector<std::string> log;
      steam.writeDefaultPictures(options, log);
      logLines(log);
    }
    game::Rows rows;
    for (int k = 0; k < kPictures; ++k) {
      std::string& chosen = edited.steamart[static_cast<std::size_t>(k)];
      const std::string kind = kKinds[k];
      game::addRow(
          rows, kNames[k],
          [this, &chosen, art, kind] { return pictureText(steam.artChoices(art, kind), chosen); },
          [this, &chosen, art, kind] {
            chosen = nextPicture(steam.artChoices(art, kind), chosen);
            game::applyEdit(hooks);
          },
          std::string("The Steam ") + kNames[k] +
              ": the game's own picture or one from the steam art folder");
    }
    game::addRow(
        rows, "Add to Steam", [this] { return steamMsg.empty() ? std::string("Add") : steamMsg; },
        [this, &edited, exe] {
          steam::Options options;
          options.exe = exe;
          options.pcFolder = edited.pc;
          for (int k = 0; k < kPictures; ++k)
            options.pictures[kKinds[k]] = edited.steamart[static_cast<std::size_t>(k)];
          const steam::Result result = steam.addToSteam(options);
          steamMsg = result.message;
          logLines(result.lines);
        },
        "Add the game to Steam with these pictures (close Steam first)");
    openList(std::move(rows), "Steam", -1, [this] { openCategory(kSystemPage); });
  };
}

}  // namespace vesk
