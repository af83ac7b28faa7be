// The remake look's frames in the menu window: before each update the front
// end's pixel scale follows the window height and the frame is sent either
// to the GPU, as layers the HUD composes, or to the CPU, as one picture the
// menu overlay shows; after the frame the layers are drawn through the HUD.
#pragma once

namespace vesk {
namespace game {
class Frontend;
class Hud;
struct WindowFit;
}  // namespace game

// Whether the next frame goes to the GPU: on remake pages while a HUD can
// compose it; with the CPU switch (VESK_MENU_CPU) only on the Gallery and
// Scenes pages while their model view shows.
bool remakeLayered(const game::Frontend& f, bool hudReady, bool cpuSwitch);

// Before the front end's update: the scale from the window height and the
// frame's mode (the switch read once).
void remakeFrameMode(game::Frontend& f, int windowHeight, bool hudReady);

// The frame the front end drew is a layered remake frame the HUD draws.
bool remakeLayersShown(const game::Frontend& f, const game::Hud* hud);
// After the front end drew its frame: a layered remake frame drawn by the
// HUD over the window at the page's place; false when there was none.
bool drawRemakeLayers(game::Frontend& f, game::Hud* hud, int windowW, int windowH, const game::WindowFit& place);

}  // namespace vesk
