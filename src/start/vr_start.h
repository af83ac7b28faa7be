// VR at start: the folder of the VR scene's data among the data roots, and
// the scene made on the chosen back end once the window and its GL context
// exist.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "src/start/session_hooks.h"

namespace vesk {

struct RunOptions;

// The first root's data/vr that is a folder; without one, the first root's
// (which does not exist), or "data/vr" when there are no roots.
std::string vrDataDir(const std::vector<std::string>& roots);

// Makes the run's VR scene into scene; false (and scene left as it was)
// when the back end is not available or the scene cannot be built. Says so
// in the log; the line of a scene that is on goes to out. A scene that does
// not start leaves the run flat: its back end is dropped from run, so that
// nothing after it (the menus' VR rows and headset hint, the boot's one
// player) takes the run for a VR one.
bool vrStart(const SessionHooks& hooks, RunOptions& run, const std::string& dataFolder,
             std::unique_ptr<VrScene>& scene, std::FILE* out);

}  // namespace vesk
