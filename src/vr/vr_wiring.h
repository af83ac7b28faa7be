// VR in the program: the --vr-check tool, the self-test of
// --vr-preview-test, the session's VR scene on the back end named by --vr,
// and the back end's first look at every event.
#pragma once

#include "src/loop/game_parts.h"

namespace vesk {

namespace game {
class Runtime;
}  // namespace game
namespace game {
class Runtime;
}  // namespace game
namespace vr {
class Scene;
}  // namespace vr
struct ScreenHooks;
struct WindowHud;

// The VR scene alive now, for the loop's hooks, and the window's HUD that
// its game frames write their flags into and draw into the panel; main
// keeps it.
struct VrWiring {
  vr::Scene* current = nullptr;
  WindowHud* windowHud = nullptr;
};

// Fills the VR tool, factory and hooks in the parts.
void installVr(VrWiring& wiring, GameParts& parts);
// The flat screens' frames go to the headset's panel too.
void installVrScreens(ScreenHooks& screens);

// Whether the player controls the game now: a game is played, no chapter's
// clear sequence runs, shots are live, the chapter is not ending and the
// first seat's player is in play. False when that memory is not mapped.
bool vrPlayerInControl(game::Runtime& rt);

// The session's VR choices of launcher.ini over vr.ini's values (a choice
// of -1 leaves vr.ini's): the beam and the sight (with `pointers`), the gun
// hand, the view, the cut-scenes, the vignette, and the screens' distance
// and size, which keep vr.ini's width over distance when no size is chosen.
void applyVrSettings(vr::Scene& scene, bool pointers);
// A cut-scene plays inside the game: no chapter clear, the game mode, and
// the letterbox asked for or shown or the chapter's end; the mode alone
// decides when the rest of that memory is not mapped.
bool vrGameRunning(game::Runtime& rt);
// What the scene counted for the self-test's report, with the settings its
// lines name.
VrTestCounts vrTestCounts(const vr::Scene& scene);

}  // namespace vesk
