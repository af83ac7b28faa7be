// Switches of the render run that put on the picture what a headless run
// never shows by itself, for screenshots and trailers: a fixed developer
// camera (VESK_DEV_CAM), the pause box (VESK_PAUSE_TEST, with
// VESK_PAUSE_TEST_SETTINGS and VESK_PAUSE_TEST_OVER) and the cut scenes'
// hold-to-skip ring at 60 % (VESK_SKIP_SHOT).
#pragma once

#include "render/renderer.h"

namespace vesk::game {
class GameView;
class Hud;
class Runtime;
}  // namespace vesk::game

namespace vesk {

struct RenderRun;

// The developer camera of a "x,y,z,yaw,pitch,fov" text (degrees; missing
// values 0, the field of view 46) over a copy of the view's camera.
Camera devCamera(const char* value, const Camera& from);

// The pause box of a selected row: the Settings item offered or else Retry
// Chapter, and the game-over menu when asked; a row below 0 hides it.
void pauseTestBox(game::Hud& hud, int row, bool settings, bool gameOver);

// Before the world of a frame: the developer camera over the view's.
void renderCameraChecks(game::GameView* view);
// Before the HUD of a frame: the pause box.
void renderOverlayChecks(game::Hud& hud);
// After the CRT filter, before gamma: the hold-to-skip ring in a cut scene
// that a player may skip.
void renderSkipRing(RenderRun& rr, const game::Runtime& rt);

}  // namespace vesk
