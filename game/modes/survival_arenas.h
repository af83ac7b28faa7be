// Survival's arenas: the three fixed spots of the game's chapters where a
// survival game is played, in their fixed order; and the borrowed creature
// types, creatures of other chapters that survival and the horde send into a
// chapter that does not have them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::game {

class Runtime;

struct SurvivalArena {
  struct Spot {
    float x = 0, y = 0, z = 0;
  };
  std::string key;    // the arena's word
  std::string title;  // the display title
  std::int32_t chapter = 0;  // chapter index 0-3 of the chapter start
  std::int32_t event = 0;    // event number of the chapter start
  std::int32_t waits = 0;    // lead-in waits to let pass before the arena starts
  std::vector<std::int32_t> types;  // creature body types, in the type choice's order
  std::vector<Spot> points;         // fixed spawn points; empty: the captured spawns' places
  std::vector<std::string> aliases;  // other words that select the arena
  std::int32_t markKind = -1;   // spawn kind that marks a lead-in wait as reached; -1 none
  std::int32_t entryKind = -1;  // spawn kind whose spawn records become entries; -1 none
  std::int32_t entryChance = 0;  // percent of spawns made through an entry record
  std::array<float, 6> camera{};  // eye x, y, z, look-at x, y, z; all 0: the game's camera
};

// The arenas in index order, made on first use and kept for the run.
const std::vector<SurvivalArena>& survivalArenas();

// The arena index of a word (an arena's key or alias, or its number 1-3; the
// empty word is the first arena), or -1.
int survivalArenaParse(const std::string& text);

// A creature type borrowed from another chapter: the stage whose data holds
// its models, the native type whose game tables it takes over (0 none), its
// base life and the set-up number a spawned one gets.
struct SurvivalCut {
  std::int32_t type = 0;
  std::string name;
  std::int32_t stage = 0;
  std::int32_t like = 0;
  std::int32_t life = 0;
  std::int32_t setup = 0;
};

const std::vector<SurvivalCut>& survivalCuts();

// Undoes the runtime's earlier table patches, then patches the game's
// per-type tables so that every borrowed type with a `like` moves, draws and
// takes damage like that type; each changed word goes to the patch list.
void survivalCutTables(Runtime& rt);

// Fills the runtime's model maps (model -> stage, stage -> type, stage ->
// colour rows) for the borrowed types when `useCuts`, and, while a survival
// game starts (`starting`) in `arena`, for the dogs outside the first
// chapter and the arena's own colour looks. Adds and overwrites; clears
// nothing.
void survivalModelMaps(Runtime& rt, bool useCuts, bool starting, int arena);

}  // namespace vesk::game
