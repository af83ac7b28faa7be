// PC Mode's characters as the menus show them: the game logic's character
// table read through one function, so that the pages need not know the
// game-logic class. Ids 0 to 6 are the built-in characters (0 no player),
// 7 to 19 the extra characters, which play by a built-in character's rules.
#pragma once

namespace vesk::game {

struct PcCharacter {
  const char* name = "";  // English, as the table holds it
  int bigPortrait = 0, smallPortrait = 0;  // PC sprite numbers of the built-in portraits
  int hitPoints = 0;
  int chamber = 0;
  float bulletDamage = 0;
  int reloadTime = 0;
  float hitSize = 0;
  int base = -1;          // an extra character's built-in character, -1 for the others
  bool ownModel = false;  // an extra character has a PC model of its own
  int bodyType = -1;      // an extra character's arcade body type, -1 for the others
};

constexpr int kFirstExtraCharacter = 7, kLastCharacter = 19;

// The record of character `id`; any id outside 0 to 19 reads character 1's.
PcCharacter pcCharacter(int id);

}  // namespace vesk::game
