// The session's frames while a VR scene runs: the flat screens (setup
// window, menus, end screen) shown on the headset's panel with the
// controller's pointer turned into mouse and key events, and the end of the
// headset session, after which the game goes on flat.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "src/session_hooks.h"

namespace vesk {

struct MainLoop;
namespace game {
class Hud;
struct FrameSnapshot;
}  // namespace game

// The game's drawn frame in the headset (when a scene runs): the window's
// picture as the desktop one, the window's HUD drawn into the scene's
// panel; the session ends here when the headset's did.
void vrGameFrame(MainLoop& loop, float alpha, const game::FrameSnapshot* from, game::Hud* hud);
// The flat screen's frame on the headset's panel (when a scene runs), then
// the window's buffer swap.
void vrFlatFrame(MainLoop& loop, const char* screen);
// When the scene's headset session has ended: logs it, destroys the scene
// and, when the run time asked for it, pushes a quit event. True when the
// scene went.
bool vrSessionEnded(std::unique_ptr<VrScene>& scene);
// VESK_VR_PANEL_POINT: two fractions of the window's width and height,
// separated by a comma; none when the text is not that.
std::optional<std::array<float, 2>> panelPointOf(const char* text);

}  // namespace vesk
