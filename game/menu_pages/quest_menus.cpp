/*
 * Sets a global from the environment during static initialisation; later environment changes go
 * unseen.
 */
#include "game/menu_pages/quest_menus.h"

#include <cstdlib>

namespace vesk::game {

bool questMenusOn(const char* value) { return value && value[0] != '\0' && value[0] != '0'; }

bool menuQuest = questMenusOn(std::getenv("VESK_QUEST_MENUS"));

}  // namespace vesk::game
