// What the input self-tests share: the scripted run's check callbacks and
// the settings and players they put right between their steps.
#pragma once

#include <functional>
#include <string>

namespace vesk::game {

class Pads;
class Runtime;
class LaunchConfig;

// Records one check of the scripted run.
using CheckFn = std::function<void(bool ok, const std::string& text)>;
// Compares the frame's shots, reloads and starts of players 1 and 2 with the
// wanted ones and records the result.
using CountCheckFn = std::function<void(int shots1, int shots2, int reloads1, int reloads2,
                                        int starts1, int starts2, const std::string& label)>;

// Players 1 and 2 in play with fewer than 5 lives get 9, so no check meets
// a game over.
void keepPlayersAlive(Runtime& runtime);
// A seat's pad block back to the defaults with an aim style, applied.
void resetPadBlock(LaunchConfig& config, Pads& pads, int seat, int style);

}  // namespace vesk::game
