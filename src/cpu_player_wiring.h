// The CPU player in the program: the --bot player, the CPU teammates of a
// game and the aim rules the autofire aid shares with them.
#pragma once

#include "src/game_main.h"

namespace vesk {

namespace game {
class Bot;
}  // namespace game

// The --bot player alive now, for the game-over hooks; main keeps it.
struct CpuPlayerWiring {
  game::Bot* current = nullptr;
};

// Fills the CPU player's factories and hooks in the parts.
void installCpuPlayer(CpuPlayerWiring& wiring, GameParts& parts);

}  // namespace vesk
