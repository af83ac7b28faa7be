// --frontend-shot: one menu page written to a picture by the front end's
// screenshot harness.
#pragma once

#include "game/settings/launch_config.h"
#include "src/start/run_options.h"

namespace vesk {

// The page of --frontend-screen with the hand at --frontend-cursor, at the
// window size given (1280 x 720 without one), in the settings' menu look,
// over the settings' PC files; the run's exit code.
int frontendShotTool(const RunOptions& run, const game::LaunchConfig& settings);

}  // namespace vesk
