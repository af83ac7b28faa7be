/*
 * Copies one row of the game logic's character table, and the extra row if `pm_extra` returns one,
 * into a plain record.
 */
#include "game/frontend_remake/pc_characters.h"

#include "port/game.h"

namespace vesk::game {

PcCharacter pcCharacter(int id) {
  using Table = port::Game<port::A>;
  const port::PmRow& row = Table::pm_table(id);
  PcCharacter c;
  c.name = row.name;
  c.bigPortrait = row.portrait;
  c.smallPortrait = row.portrait2;
  c.hitPoints = row.lives;
  c.chamber = row.magazine & 0xFF;  // the game reads only its low byte
  c.bulletDamage = row.power;
  c.reloadTime = row.rating;
  c.hitSize = row.reach;
  // With no extra row, `base` and `bodyType` keep their default of -1.
  if (const port::PmExtra* extra = Table::pm_extra(id)) {
    c.base = extra->rulesChar;
    c.ownModel = extra->flag != 0;
    c.bodyType = extra->bodyType;
  }
  return c;
}

}  // namespace vesk::game
