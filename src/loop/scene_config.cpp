/*
 * Rewrites the launch settings and the run's routes in place for one scene. Both route containers
 * are cleared before the entry is looked up, so an index outside the list leaves them empty
 * instead of keeping the previous routes.
 */
#include "src/loop/scene_config.h"

#include "game/settings/launch_config.h"
#include "src/start/options.h"
#include "src/start/run_options.h"
#include "src/start/startup.h"

namespace vesk {

void sceneConfig(game::LaunchConfig& settings, RunOptions& run, const SceneRequest& scene,
                 const std::vector<SceneEntry>& entries) {
  settings.players = scene.players;
  settings.models = scene.models;
  settings.whizzomode = 0;
  settings.bots[1] = settings.bots[2] = settings.bots[3] = 0;
  run.route.clear();
  run.routeRefused.clear();
  if (scene.entry >= 0 && static_cast<std::size_t>(scene.entry) < entries.size())
    readRoutes(entries[static_cast<std::size_t>(scene.entry)].routes, run.route, run.routeRefused);
}

}  // namespace vesk
