// The cut-scene viewer's start from the Scenes page: the game booted at the
// chosen scene's chapter along the routes that lead to it, the viewer begun
// on it, and the reason on the page when it cannot start.
#pragma once

#include <functional>
#include <string>

namespace vesk {
namespace game {
class Runtime;
}
struct MainLoop;

// The viewer (built apart): its selected entry, its beginning on the
// booted game, whether it plays from its kept save-state, its prompt style,
// and its failure (the error text shown, its state and free camera
// stopped).
struct SceneViewerHooks {
  std::function<int()> selected;
  std::function<void(game::Runtime&)> begin;
  std::function<bool()> fromSaveState;
  std::function<void(int padStyle)> promptStyle;
  std::function<void(const std::string& error)> failed;
};

// Starts the game of the selected scene; the routes, the keep-lives flag,
// the apply-routes flag and the boot request are the session's again
// afterwards, whatever the result. True when the viewer runs.
bool startSceneViewer(MainLoop& l, const SceneViewerHooks& viewer);

}  // namespace vesk
