// The cut-scene viewer bound into the program: the command line's scene
// table, cast and actor words, and the viewer that the headless run's scene
// test (--scene-view) drives.
#pragma once

#include <memory>

#include "src/loop/headless_hooks.h"

namespace vesk {
struct EntryHooks;
struct SceneRequest;

// The viewer for a scene request: its players, model set and cast (a cast
// text that names no actor leaves every role its own).
std::unique_ptr<SceneViewer> makeSceneViewer(const SceneRequest& request);

// Fills the entry's and the headless run's hooks of the viewer.
void installSceneViewer(EntryHooks& entry, HeadlessHooks& headless);

}  // namespace vesk
