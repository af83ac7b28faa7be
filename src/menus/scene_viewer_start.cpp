#include "src/menus/scene_viewer_start.h"

#include <SDL3/SDL.h>

#include <cstddef>

#include "game/input/pad_style.h"
#include "game/view/frame_snapshot.h"
#include "src/start/dev_switches.h"
#include "src/loop/game_start.h"
#include "src/loop/main_loop.h"
#include "util/restore.h"

namespace vesk {

bool startSceneViewer(MainLoop& l, const SceneViewerHooks& viewer) {
  Startup& s = l.s;
  RunOptions& run = s.run;
  // The viewer plays its scene alone: the command line's scene is one
  // viewer run, and the menus' starts after it are plain games.
  run.start.forgetGame();

  const int entry = viewer.selected ? viewer.selected() : 0;
  const std::vector<SceneEntry>& entries = s.entry.sceneEntries;
  const SceneEntry chosen =
      entry >= 0 && static_cast<std::size_t>(entry) < entries.size() ? entries[static_cast<std::size_t>(entry)]
                                                                     : SceneEntry{};
  std::string error;
  bool started = false;
  {
    // The session's routes and keep-lives flag come back whatever the start
    // does, and the scene's chapter and the boot request end with it.
    const util::Restore kept(run.route, run.routeRefused, run.livesKept, run.start.sceneEntry, run.start.chapter,
                             run.start.request);
    run.livesKept = true;
    run.start.sceneEntry = entry;  // the entry's routes are applied
    run.start.chapter = chosen.chapter;
    run.start.request = kBootTheGame;
    started = startGame(l, nullptr, error);
  }

  if (!started) {
    if (viewer.failed) viewer.failed(std::string("The game could not start: ") + error);
    return false;
  }
  if (viewer.begin) viewer.begin(*l.game.runtime);
  if (const char* prompts = devSwitch("VESK_SCENE_PROMPTS"); prompts && viewer.promptStyle)
    viewer.promptStyle(game::padStyleByKey(prompts));
  if (l.snapshot) l.snapshot->valid = false;
  SDL_Log("cut-scene viewer: Chapter %d scene %02d, %d players, %s models%s", chosen.chapter + 1, chosen.scene,
          s.scene.players, s.scene.models != 0 ? "PC" : "arcade",
          viewer.fromSaveState && viewer.fromSaveState() ? " (the kept save-state)" : "");
  return true;
}

}  // namespace vesk
