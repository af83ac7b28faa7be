// The settings and route choices of the cut scene the viewer chose: its
// player count and model choice, no fast play and no CPU players, and the
// route choices that lead to the scene.
#pragma once

#include <vector>

#include "src/start/entry_hooks.h"

namespace vesk {

namespace game {
class LaunchConfig;
}
struct RunOptions;
struct SceneRequest;

// The route map is replaced by the entry's routes (none for an entry the
// list does not hold).
void sceneConfig(game::LaunchConfig& settings, RunOptions& run, const SceneRequest& scene,
                 const std::vector<SceneEntry>& entries);

}  // namespace vesk
