// Where the menus' pictures go: a menu screenshot (the screenshot key, a
// scripted name, VESK_MENU_SHOT with VESK_MENU_SHOT_PNG) and the folder of
// the VESK_MENU_SEQ pictures. Every name the environment or a script gives
// is a plain file name in the shot folder.
#pragma once

#include <optional>
#include <string>

namespace vesk {

struct MenuShotAsk {
  bool envFrame = false;  // the VESK_MENU_SHOT frame
  std::string envPng;     // VESK_MENU_SHOT_PNG
  std::string name;       // a scripted shot's name
  std::string shotDir;    // --shot-dir
  std::string screenshots;
  std::string stamp;  // local time, "%Y%m%d_%H%M%S"
};

// The picture's path; none for a name that is not a plain file name.
std::optional<std::string> menuShotPath(const MenuShotAsk& ask);

// The VESK_MENU_SEQ folder under the shot folder; none when not plain.
std::optional<std::string> menuSequenceFolder(const std::string& name, const std::string& shotDir,
                                              const std::string& screenshots);

}  // namespace vesk
