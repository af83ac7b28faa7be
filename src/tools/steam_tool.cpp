/*
 * Turns the run's options and settings into one request to the Steam writer, prints its report,
 * and hands the same writer's functions to the menus.
 */
#include "src/tools/steam_tool.h"

#include "game/settings/launch_config.h"
#include "src/start/folders.h"
#include "steam/artwork.h"
#include "steam/shortcuts.h"

namespace vesk {
namespace {

// The order must match settings.steamart, because the loop in steamTool pairs the two by index.
constexpr const char* kKinds[] = {"cover", "banner", "hero", "logo", "icon"};

}  // namespace

int steamTool(const RunOptions& run, const game::LaunchConfig& settings, std::FILE* out) {
  steam::Options o;
  o.exe = programPath();
  o.pcFolder = settings.pc;
  for (std::size_t k = 0; k < std::size(kKinds); ++k) o.pictures[kKinds[k]] = settings.steamart[k];
  o.testVdf = run.steamTestVdf;
  o.testGridFolder = run.steamGridOut;
  steam::Result result;
  // The value 1 adds; any other value that reaches this function removes.
  if (run.steam == 1) {
    // The picture lines go into the report first and the adding's lines follow, but success is
    // taken from the adding alone.
    steam::writeDefaultPictures(o, result.lines);
    const steam::Result added = steam::addToSteam(o);
    result.ok = added.ok;
    result.lines.insert(result.lines.end(), added.lines.begin(), added.lines.end());
  } else {
    result = steam::removeFromSteam(o);
  }
  for (const std::string& line : result.lines) std::fprintf(out, "%s\n", line.c_str());
  return result.ok ? 0 : 1;
}

SteamServices steamServices() {
  SteamServices s;
  s.artDir = steam::artDir;
  s.artChoices = steam::artChoices;
  s.writeDefaultPictures = steam::writeDefaultPictures;
  s.addToSteam = steam::addToSteam;
  return s;
}

}  // namespace vesk
