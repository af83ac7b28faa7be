// The Scenes page's side of the cut-scene viewer: the action codes that the
// page's controls send, applied to the viewer's choices, and the page's
// text record made from them.
#pragma once

#include "game/frontend/gallery_text.h"

namespace vesk::game {
class SceneView;

// The codes the Scenes page sends.
enum ScenesCode : int {
  kScenesPlayers = 0,     // 1, 2, 3, 4 players, then 1 again
  kScenesModels = 1,      // the arcade's models or the PC edition's
  kScenesPlay = 2,        // watch the chosen scene
  kScenesBack = 3,        // the page goes to the main menu itself
  kScenesCleanView = 4,
  kScenesSubtitles = 5,
  kScenesNextActor = 10,  // + role
  kScenesPrevActor = 20,  // + role
  kScenesPickActor = -1000,  // - 100 x role - actor
  kScenesRow = 100,       // + row
};

// What the caller does after a code beyond the viewer's fields.
struct ScenesOutcome {
  bool play = false;         // start the viewer on the chosen scene
  bool castChanged = false;  // store the cast text in the settings
};

// Applies one code; pcModels says whether the PC model set can be chosen.
ScenesOutcome scenesChoice(SceneView& view, int code, bool pcModels);

// The page's texts from the viewer's choices.
Frontend::ScenesText scenesText(const SceneView& view, bool pcReady);

}  // namespace vesk::game
