// Switches of the render run that put on the picture what a headless run
// never shows by itself, for screenshots and trailers: a scripted free
// camera move in a viewed cut scene (VESK_SCENE_FREECAM), a fixed developer
// camera (VESK_DEV_CAM), the pause box (VESK_PAUSE_TEST, with
// VESK_PAUSE_TEST_SETTINGS and VESK_PAUSE_TEST_OVER) and the cut scenes'
// hold-to-skip ring at 60 % (VESK_SKIP_SHOT).
#pragma once

#include <cstdint>

#include "render/renderer.h"

namespace vesk::game {
class GameView;
class Hud;
class Runtime;
}  // namespace vesk::game

namespace vesk {

struct RenderRun;
class SceneViewer;

// The developer camera of a "x,y,z,yaw,pitch,fov" text (degrees; missing
// values 0, the field of view 46) over a copy of the view's camera.
Camera devCamera(const char* value, const Camera& from);

// The pause box of a selected row: the Settings item offered or else Retry
// Chapter, and the game-over menu when asked; a row below 0 hides it.
void pauseTestBox(game::Hud& hud, int row, bool settings, bool gameOver);

// The cut-scene viewer's free camera under VESK_SCENE_FREECAM's text
// ("offset,right,up,forward,yaw,pitch,zoom", degrees; missing values 0):
// at the watched start frame + offset, unless it flies already, the free
// camera starts at the view's camera and makes its scripted move. Every
// frame the view's camera override becomes the free camera while it flies
// in a playing or finished scene, and none otherwise. No text: no move.
void sceneFreeCam(SceneViewer* scene, game::GameView& view, std::uint64_t frame, const char* value);

// Before the world of a frame: the scene's free camera, then the developer
// camera over both.
void renderCameraChecks(RenderRun& rr, const game::Runtime& rt);
// Before the world of a frame, whose HUD the headset draws with it, and
// so before the HUD of the flat picture: the pause box.
void renderOverlayChecks(game::Hud& hud);
// After the CRT filter, before gamma: the hold-to-skip ring in a cut scene
// that a player may skip.
void renderSkipRing(RenderRun& rr, const game::Runtime& rt);

}  // namespace vesk
