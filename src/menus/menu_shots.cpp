/*
 * Builds the paths of menu pictures as strings, without touching the disk. Both functions share
 * one choice of folder, the shot folder or else the screenshots folder, and refuse a name that
 * fails plainFileName.
 */
#include "src/menus/menu_shots.h"

#include "src/loop/present.h"

namespace vesk {
namespace {

const std::string& shotFolder(const std::string& shotDir, const std::string& screenshots) {
  return shotDir.empty() ? screenshots : shotDir;
}

}  // namespace

std::optional<std::string> menuShotPath(const MenuShotAsk& ask) {
  const std::string& folder = shotFolder(ask.shotDir, ask.screenshots);
  // The environment's name wins over a scripted one, and a refused name ends here instead of
  // falling through to the next choice.
  if (ask.envFrame && !ask.envPng.empty()) {
    if (!plainFileName(ask.envPng)) return std::nullopt;
    return folder + "/" + ask.envPng;
  }
  if (!ask.name.empty()) {
    if (!plainFileName(ask.name)) return std::nullopt;
    return folder + "/" + ask.name + ".png";
  }
  return ask.screenshots + "/vesk_menu_" + ask.stamp + ".png";
}

std::optional<std::string> menuSequenceFolder(const std::string& name, const std::string& shotDir,
                                              const std::string& screenshots) {
  if (!plainFileName(name)) return std::nullopt;
  return shotFolder(shotDir, screenshots) + "/" + name;
}

}  // namespace vesk
