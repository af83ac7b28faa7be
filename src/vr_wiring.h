// VR in the program: the --vr-check tool, the self-test of
// --vr-preview-test, the session's VR scene on the back end named by --vr,
// and the back end's first look at every event.
#pragma once

#include "src/game_main.h"

namespace vesk {

namespace game {
class Runtime;
}  // namespace game
namespace vr {
class Scene;
}  // namespace vr

// The VR scene alive now, for the loop's hooks; main keeps it.
struct VrWiring {
  vr::Scene* current = nullptr;
};

// Fills the VR tool, factory and hooks in the parts.
void installVr(VrWiring& wiring, GameParts& parts);

// Whether the player controls the game now: a game is played, no chapter's
// clear sequence runs, shots are live, the chapter is not ending and the
// first seat's player is in play. False when that memory is not mapped.
bool vrPlayerInControl(game::Runtime& rt);

}  // namespace vesk
