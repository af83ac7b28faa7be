#include <array>

#include "game/menu_pages/menu_pages.h"

namespace vesk::game {

namespace {

using Builder = void (*)(Rows&, LaunchConfig&, const MenuHooks&);

struct Category {
  const char* name;
  Builder rows;
};

constexpr std::array<Category, 6> kCategories = {{
    {"Video", videoRows},
    {"Audio", audioRows},
    {"Controls", controlsRows},
    {"Gameplay", gameplayRows},
    {"Mods", modsRows},
    {"System", systemRows},
}};

constexpr int kControls = 2;
constexpr int kMods = 4;
constexpr int kSystem = 5;

bool known(int category) {
  return category >= 0 && category < static_cast<int>(kCategories.size());
}

}  // namespace

const char* menuCategoryName(int category) {
  return known(category) ? kCategories[category].name : "";
}

Rows menuCategoryRows(int category, LaunchConfig& config, const MenuHooks& hooks) {
  const MenuHooks own = hooks;
  Rows rows;
  if (category == kControls && menuQuest) {
    // The headset's Controls page holds the VR settings in place of the
    // desktop's.
    vrRows(rows, config, own);
  } else if (known(category)) {
    kCategories[category].rows(rows, config, own);
  }
  if (category == kMods) return rows;  // the mods page's own rows, as they are
  // Every page but Mods and System ends with its reset row, a page of any
  // other number too.
  if (category != kSystem) resetRow(rows, own, category);
  questRows(rows);
  return rows;
}

}  // namespace vesk::game
