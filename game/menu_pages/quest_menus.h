// The Quest layout of the menus: on when VESK_QUEST_MENUS is set, not empty
// and does not begin with "0". Read once when the program starts; the menu
// builders leave out what a headset-only device cannot offer.
#pragma once

namespace vesk::game {

extern bool menuQuest;

// Whether a value of VESK_QUEST_MENUS (null: not set) turns the layout on.
bool questMenusOn(const char* value);

}  // namespace vesk::game
