// The CPU player in the program: the --bot player, the CPU teammates of a
// game, the aim rules the autofire aid shares with them and what autofire
// reads of the extra modes.
#pragma once

#include "src/loop/game_parts.h"

namespace vesk {

namespace game {
class Bot;
}  // namespace game

// The --bot player alive now, for the game-over hooks; main keeps it.
struct CpuPlayerWiring {
  game::Bot* current = nullptr;
};

// Fills the CPU player's factories and hooks in the parts, and autofire's
// services.
void installCpuPlayer(CpuPlayerWiring& wiring, GameParts& parts);

}  // namespace vesk
